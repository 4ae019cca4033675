// The workshop's mount tab and the pop-up that lists the gems for a socket.
#include <algorithm>

#include "app/audio.h"
#include "app/layout_lookup.h"
#include "data/prop_data.h"
#include "engine/base/log.h"
#include "engine/ui/scroll_pane.h"
#include "engine/ui/text.h"
#include "gui/item_tips_ui.h"
#include "gui/layout_widget.h"
#include "gui/slot_list_view.h"
#include "gui/slot_ui.h"
#include "hero/equip_prop_mgr.h"
#include "items/bag_mgr.h"
#include "items/diamond_item.h"
#include "items/equip_item.h"
#include "items/slot.h"
#include "screens/hero/equip_strengthen_panel.h"
#include "screens/hero/equip_workshop_parts.h"

namespace zib {

namespace {

constexpr int OUTLINE = 2;
constexpr int SHOWN_PROPS = 4;
constexpr int BACK_LARGE = 0;
constexpr int BACK_GEM = 3;
constexpr float GEM_SCALE = 0.85f;
// The equipment list: one column of rows.
constexpr int LIST_CELL = 80;
// The pop-up's gem list and its button's touch area.
constexpr int GEM_LIST_CELL = 80;
constexpr int GEM_LIST_VGAP = -5;
const eng::Rect kSetHit{50, 5, 90, 30};

// Goes from cell to slot to equipment and gives null when a step is missing, so mountCell_ can be
// passed without a check.
EquipItem* equipmentOf(const SlotUI* cell) {
    return cell && cell->slot() ? Item::toEquipItem(cell->slot()->getItem()) : nullptr;
}

}  // namespace

void EquipStrengthenPanel::initMountset(eng::ui::Widget* layout) {
    for (int i = 0; i < SOCKETS; ++i) {
        const std::string n = std::to_string(i);
        // The first four rounds also fetch a property name and value. The first value text has no
        // number in its name: "TxtPropNum", then "TxtPropNum1" to "TxtPropNum3".
        if (i < SHOWN_PROPS) {
            mtNames_[static_cast<size_t>(i)] = getUIText(layout, "TxtProp" + n, true, OUTLINE);
            mtValues_[static_cast<size_t>(i)] =
                getUIText(layout, i == 0 ? "TxtPropNum" : "TxtPropNum" + n, true, OUTLINE);
        }
        mtLocks_[static_cast<size_t>(i)] =
            layout::find<eng::ui::Widget>(layout, LAYOUT, "Lock" + n);
        auto* holder = layout::find<eng::ui::Widget>(layout, LAYOUT, "SlotGem" + n);
        mtSockets_[static_cast<size_t>(i)] = holder;
        if (holder) {
            holder->setTouchEnabled(true);
            holder->addClickEventListener([this, i](eng::Ref* s) { mountGemHandle(s, i); });
        }
    }
    auto* view = layout::find<eng::ui::ScrollPane>(layout, LAYOUT, "RGrpEquip");
    slideIn_[EQUIP_TAB_MOUNT] = view;
    // Despite its name this holder shows the equipment itself; the gem holders are the ones found
    // in the loop above.
    mtEquipHolder_ = layout::find<eng::ui::Widget>(layout, LAYOUT, "SlotGem5");
    if (view)
        equipList_ = SlotListView::create(
            {}, view, [this](SlotUI* c) { mountSetEquip(c); }, 0, 1, LIST_CELL, 0, 0,
            SLOT_UI_EQUIP);
}

// Starts the tab afresh: with no cell selected mountSetUpdateEquip blanks the view, and the list
// then picks an equipment and fills it again. With nothing to pick the view stays blank.
void EquipStrengthenPanel::updateMountset() {
    if (mountCell_ && mountCell_->isSelected()) mountCell_->setSelected(false);
    mountCell_ = nullptr;
    mountSetUpdateEquip();
    mountSetUpdateEquipList(false);
}

void EquipStrengthenPanel::mountSetUpdateEquipList(bool selectFirst) {
    if (!equipList_) return;
    std::vector<Slot*> slots;
    BagMgr::instance()->getAllEquip(slots, false, 1);
    equipList_->updateList(slots, false, false, false);
    // A request for a certain slot wins over the first row unless selectFirst is set. It serves
    // once: requested_ is cleared below, so the next refresh without a new request goes to the
    // first row.
    if (!slots.empty() && (selectFirst || !requested_)) requested_ = slots.front();
    // mountSetEquip ignores the cell it already has, so the old one is forgotten first; otherwise
    // the same cell would not be drawn again.
    mountCell_ = nullptr;
    if (requested_) {
        if (SlotUI* cell = equipList_->jumpToSlotUI(requested_.get())) mountSetEquip(cell);
        requested_.reset();
    }
}

void EquipStrengthenPanel::mountSetEquip(SlotUI* cell) {
    if (!cell || cell == mountCell_ || !equipmentOf(cell)) return;
    if (mountCell_) mountCell_->setSelected(false);
    cell->setSelected(true);
    mountCell_ = cell;
    mountSetUpdateEquip();
}

// Draws the selected equipment, its gems and the sum of their properties. The view is cleared
// first, so without a selection the method serves as the way to blank the tab.
void EquipStrengthenPanel::mountSetUpdateEquip() {
    using workshop::setText;
    if (mtEquipHolder_) mtEquipHolder_->removeAllChildren();
    for (eng::ui::Widget* lock : mtLocks_)
        if (lock) lock->setVisible(false);
    for (eng::ui::Widget* holder : mtSockets_)
        if (holder) holder->removeAllChildren();
    for (size_t j = 0; j < mtNames_.size(); ++j) {
        setText(mtNames_[j], "");
        setText(mtValues_[j], "");
    }
    EquipItem* equipment = equipmentOf(mountCell_);
    if (!equipment) return;
    Slot* slot = mountCell_->slot();
    if (mtEquipHolder_) {
        if (SlotUI* cell = SlotUI::create(slot, nullptr, BACK_LARGE, true)) {
            cell->setAnchorPoint(eng::Vec2(0.5f, 0.5f));
            const eng::Size& size = mtEquipHolder_->contentSize();
            cell->setPosition(size.width / 2, size.height / 2);
            mtEquipHolder_->addChild(cell, 1, CELL_TAG);
        }
    }
    // The total is the equipment's own properties, its strengthening times level less one, and the
    // gems. At level 4 the strengthening counts three times; levels 0 and 1 add none, since max
    // stops the factor at 0.
    PropData sum = equipment->getProp();
    // A worn position adds its strengthening; in the bag there is none.
    if (EquipSlot* worn = slot->toEquipSlot())
        sum += equipment->getStrengthProp() * std::max(0, worn->getStrengthLevel() - 1);
    const auto& sockets = equipment->getSockets();
    for (int p = 0; p < SOCKETS; ++p) {
        // Places past the end of the socket list are locked: with two sockets, 0 and 1 are open
        // and 2 onwards show a lock. mountGemHandle reads that visibility to refuse a tap.
        if (p >= static_cast<int>(sockets.size())) {
            if (eng::ui::Widget* lock = mtLocks_[static_cast<size_t>(p)]) lock->setVisible(true);
            continue;
        }
        DiamondSlot* socket = sockets.at(static_cast<size_t>(p));
        DiamondItem* gem = socket ? socket->getItem() : nullptr;
        if (!gem) continue;
        if (eng::ui::Widget* holder = mtSockets_[static_cast<size_t>(p)]) {
            if (SlotUI* cell = SlotUI::create(socket, nullptr, BACK_GEM, true)) {
                cell->setScale(GEM_SCALE);
                // The gem's cell takes no touch, so the tap reaches the holder, whose listener
                // opens the tips.
                cell->setTouchEnabled(false);
                holder->addChild(cell, 1, CELL_TAG);
            }
        }
        sum += gem->getProp();
        // A gem above level 1 adds its strengthening once, with no factor for the level here.
        if (gem->getLevel() > 1) sum += gem->getStrengthProp();
    }
    // The total is worked out after the last part is added and before the keys are read.
    sum.calculate();
    for (int j = 0; j < SHOWN_PROPS; ++j) {
        const std::string key = PropData::getPropKey(j + 1);
        setText(mtNames_[static_cast<size_t>(j)], PropData::getPropName(key));
        setText(mtValues_[static_cast<size_t>(j)], "+" + std::to_string(sum[key]));
    }
}

void EquipStrengthenPanel::mountGemHandle(eng::Ref* /*sender*/, int index) {
    // An empty socket opens the list of gems, a filled one the gem's tips. Besides the visible
    // lock the index is checked against the equipment's own socket list, which may be shorter than
    // the row of holders.
    if (index < 0 || index >= SOCKETS) return;
    eng::ui::Widget* lock = mtLocks_[static_cast<size_t>(index)];
    if (lock && lock->isVisible()) return;
    EquipItem* equipment = equipmentOf(mountCell_);
    if (!equipment) return;
    const auto& sockets = equipment->getSockets();
    if (index >= static_cast<int>(sockets.size())) return;
    DiamondSlot* socket = sockets.at(static_cast<size_t>(index));
    if (!socket) return;
    if (!socket->getItem()) {
        mountSetOpenGemPanel(socket);
        return;
    }
    ItemTipsUI* tips = ItemTipsUI::open(socket, true, nullptr, true, false);
    if (!tips) return;
    // The tips may outlive a close of the screen: they hold it while open.
    eng::RefPtr<EquipStrengthenPanel> keep(this);
    tips->setGemCallback([keep](Slot* chosen, int action) {
        DiamondSlot* gemSocket = chosen ? chosen->toDiamondSlot() : nullptr;
        // Nothing is done once the screen has left the scene, though keep still holds it.
        if (!gemSocket || !keep->parent()) return;
        if (action == ItemTipsUI::GEM_REMOVE) {
            // A gem bag without room keeps the gem in its socket.
            if (EquipPropMgr::instance()->equipSetDiamond(gemSocket, nullptr, true)) {
                Audio::playEffect("xiangqian");
                keep->mountSetUpdateEquip();
            }
        } else if (action == ItemTipsUI::GEM_SWALLOW) {
            keep->showTab(EQUIP_TAB_SWALLOW, gemSocket);
        }
    });
}

void EquipStrengthenPanel::mountSetOpenGemPanel(DiamondSlot* socket) {
    DiamondSetPanel* pop = DiamondSetPanel::create();
    if (!pop) return;
    // The socket goes in before show, because the gem list is filtered by the socket's owner and
    // is not filled without it.
    pop->setSocket(socket);
    eng::RefPtr<EquipStrengthenPanel> keep(this);
    pop->setCloseCallback([keep](PopPanel* confirmed) {
        if (confirmed && keep->parent()) keep->mountSetUpdateEquip();
    });
    pop->show(nullptr);
}

// --- DiamondSetPanel -------------------------------------------------------------

DiamondSetPanel::~DiamondSetPanel() {
    // The list goes while the panel's other members still exist, since its callback captures this.
    list_.reset();
}

void DiamondSetPanel::initUI() {
    setName("DiamondSetPanel");
    PopPanel::initUI();
    root_ = zccs::getCCSUICfg(LAYOUT);
    // Without a layout the pop-up has neither list nor button; updateDiamondList and updateBtns
    // check for that.
    if (!root_) {
        ENG_LOGW(workshop::kTag, "%s cannot be built: no gem can be set", LAYOUT);
        return;
    }
    root_->setTouchEnabled(false);
    addChild(root_, 1);
    content_ = root_;
    auto* group = layout::find<eng::ui::Widget>(root_, LAYOUT, "GrpBeset");
    mountButton_ = layout::find<eng::ui::Widget>(group, LAYOUT, "BtnSell");
    if (mountButton_) {
        mountButton_->addClickEventListener([this](eng::Ref* s) { diamondHandle(s); });
        mountButton_->setHitRect(kSetHit);
    }
    if (auto* back = layout::find<eng::ui::Widget>(group, LAYOUT, "ImgIcon1"))
        back->setTouchEnabled(true);
    if (auto* view = layout::find<eng::ui::ScrollPane>(group, LAYOUT, "RGrpSet"))
        list_ = SlotListView::create(
            {}, view, [this](SlotUI* c) { selectDiamond(c); }, 0, 1, GEM_LIST_CELL, 0,
            GEM_LIST_VGAP, SLOT_UI_DIAMOND);
}

void DiamondSetPanel::setSocket(DiamondSlot* socket) {
    socket_ = socket;
}

void DiamondSetPanel::updatePanel() {
    updateDiamondList();
}

void DiamondSetPanel::updateDiamondList() {
    if (!socket_ || !socket_->getOwner() || !list_) return;
    const int type = socket_->getOwner()->getMatchDiamondType();
    std::vector<Slot*> all;
    BagMgr::instance()->getBagDiamond(all, false, 0);
    std::vector<Slot*> fitting;
    for (Slot* s : all)
        if (s && s->getItem() && s->getItem()->getType() == type) fitting.push_back(s);
    BagMgr::sortSlots(fitting, 2);
    list_->updateList(fitting, false, false, true);
    SlotUI* first = list_->jumpToTop();
    // A missing first cell or one without a slot clears the selection, which also hides the
    // button.
    selectDiamond(first && first->slot() ? first : nullptr);
}

void DiamondSetPanel::selectDiamond(SlotUI* cell) {
    // A second tap on the selected cell leaves it selected and merely updates the button; null
    // drops the selection.
    if (cell != selected_ || !cell) {
        if (selected_) selected_->setSelected(false);
        if (cell) cell->setSelected(true);
        selected_ = cell;
    }
    updateBtns();
}

void DiamondSetPanel::updateBtns() {
    DiamondItem* gem = selected_ && selected_->slot()
                           ? Item::toDiamondItem(selected_->slot()->getItem())
                           : nullptr;
    if (mountButton_) mountButton_->setVisible(gem && !gem->isInSocket());
}

void DiamondSetPanel::diamondHandle(eng::Ref* /*sender*/) {
    // isClosing turns away another tap while the pop-up is going, which could set a gem twice. A
    // refused gem leaves the pop-up open without the prompt, so another can be tried.
    if (!socket_ || !selected_ || !selected_->slot() || isClosing()) return;
    Audio::playEffect("BtnClick");
    if (!EquipPropMgr::instance()->equipSetDiamond(socket_.get(), selected_->slot(), true)) return;
    workshop::prompt(EquipStrengthenPanel::TEXT_GEM_SET);
    close(false);
}

}  // namespace zib
