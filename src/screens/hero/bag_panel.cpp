/*
 * Shows the bag as five tabs over one cell list, with the selected item's tips embedded in the
 * panel. switchTab sets tab_ and the button pictures and calls updateTab, which asks the managers
 * for that tab's slots, refills the list and selects the top cell through selectSlotUI. That
 * method keeps the selection: it moves the cell mark and opens, updates or drops the tips. A
 * change reported by the tips runs updateTab again.
 */
#include "screens/hero/bag_panel.h"

#include <vector>

#include "app/audio.h"
#include "app/game_context.h"
#include "app/layout_lookup.h"
#include "app/visible_rect.h"
#include "data/template_reader.h"
#include "engine/base/log.h"
#include "engine/nodes/label.h"
#include "engine/ui/button.h"
#include "engine/ui/scroll_pane.h"
#include "engine/ui/widget.h"
#include "gui/base_tips_ui.h"
#include "gui/layout_widget.h"
#include "gui/slot_list_view.h"
#include "gui/slot_ui.h"
#include "items/bag_mgr.h"
#include "items/bagua_mgr.h"
#include "items/slot.h"
#include "util/utils.h"

namespace zib {

namespace {

constexpr const char* kTag = "panel";
// These three arrays run in parallel: index i belongs to tab i + 1. kShown holds the picture of
// the open tab's button, kOther that of a closed one.
constexpr const char* kButtons[] = {"BtnEquip", "BtnBaGua", "BtnDiamond", "BtnItem", "BtnOther"};
constexpr const char* kShown[] = {"equip1.png", "bagua.png", "gem.png", "item.png", "zawu.png"};
constexpr const char* kOther[] = {"equip2.png", "bagua1.png", "gem1.png", "item1.png", "zawu1.png"};
// The grid: at least 5 rows of 6, cells of 58, gaps 5 and 10, cell type 1.
constexpr int kRows = 5;
constexpr int kColumns = 6;
constexpr int kCellSize = 58;
constexpr int kHGap = 5;
constexpr int kVGap = 10;
constexpr int kCellType = 1;
// Sort kinds: by colour; by colour, then gem experience.
constexpr int kSortColour = 1;
constexpr int kSortGem = 2;
const eng::Vec2 kTipsShift{-40, -15};
const eng::Vec2 kNoteShift{-180, 40};
constexpr float kNoteSize = 30;

int tabOf(const std::string& param) {
    if (param.empty()) return BAG_TAB_EQUIP;
    const int tab = to_int(param);
    if (tab < BAG_TAB_EQUIP || tab > BAG_TAB_OTHER) {
        ENG_LOGW(kTag, "bag: no tab \"%s\": the equipment tab opens", param.c_str());
        return BAG_TAB_EQUIP;
    }
    return tab;
}

}  // namespace

BagPanel::~BagPanel() = default;

bool BagPanel::init() {
    if (!BasePanel::init()) return false;
    setName(kName);
    GameContext::isShowItemTips = true;
    root_ = layout::attach(this, LAYOUT, kPanelId);
    // Without the layout the panel still opens, but with no list and no tab filled, so the other
    // methods check their pointers before use.
    if (!root_) return true;

    if (auto* area = layout::find<eng::ui::Widget>(root_, LAYOUT, "GrpTips")) {
        const eng::Size& size = area->contentSize();
        const eng::Size& whole = root_->contentSize();
        // Turns the middle of GrpTips into an offset from the middle of the root, then shifts it.
        // An area at (500, 100) of 200 x 300 in a 960 x 640 root gives (500 + 100 - 480 - 40, 100
        // + 150 - 320 - 15) = (80, -85).
        tipsPos_ = area->position() + eng::Vec2(size.width / 2, size.height / 2) -
                   eng::Vec2(whole.width / 2, whole.height / 2) + kTipsShift;
    }
    eng::ui::Widget* left = layout::find<eng::ui::Widget>(root_, LAYOUT, "GrpLeft");
    for (int i = 0; i < TABS; ++i) {
        auto* button = layout::find<eng::ui::Button>(left, LAYOUT, kButtons[i]);
        buttons_[static_cast<size_t>(i)] = button;
        if (button)
            button->addClickEventListener(
                [this, i](eng::Ref* sender) { switchTab(sender, i + 1); });
    }
    list_ = SlotListView::create(
        {}, layout::find<eng::ui::ScrollPane>(root_, LAYOUT, "ItemList"),
        [this](SlotUI* cell) { selectSlotUI(cell, false); }, kRows, kColumns, kCellSize, kHGap,
        kVGap, kCellType);
    // The null sender matters: tab_ already starts as the equipment tab, so a call with a sender
    // would return early and leave that tab unfilled.
    switchTab(nullptr, tabOf(openParam()));
    return true;
}

void BagPanel::switchTab(eng::Ref* sender, int tab) {
    if (sender) {
        if (tab == tab_) return;
        Audio::playEffect("BtnClick");
    }
    if (tab < BAG_TAB_EQUIP || tab > BAG_TAB_OTHER) tab = BAG_TAB_EQUIP;
    tab_ = tab;
    for (int i = 0; i < TABS; ++i)
        if (eng::ui::Button* button = buttons_[static_cast<size_t>(i)])
            button->loadTextureNormal(tab == i + 1 ? kShown[i] : kOther[i],
                                      eng::ui::ResType::Frame);
    updateTab(true);
}

void BagPanel::switchPage(int page) {
    BasePanel::switchPage(page);
    // Pages of 0 or less, above 5 or equal to the open tab are ignored here, so the list and its
    // selection stay as they are.
    if (page > 0 && page != tab_ && page <= BAG_TAB_OTHER) switchTab(nullptr, page);
}

void BagPanel::updateTab(bool select) {
    std::vector<Slot*> slots;
    BagMgr* bags = BagMgr::instance();
    switch (tab_) {
        case BAG_TAB_EQUIP:
            SlotUI::showStrenth = true;
            bags->getBagEquip(slots, false, kSortColour);
            break;
        case BAG_TAB_BAGUA:
            BaguaMgr::instance()->getBagPieceAll(slots, kSortColour);
            break;
        case BAG_TAB_DIAMOND:
            bags->getBagDiamond(slots, false, kSortGem);
            break;
        case BAG_TAB_ITEM:
            bags->getBagMagicItems(slots, false, kSortColour);
            break;
        default:
            bags->getBagItem(slots, false, kSortColour);
            break;
    }
    // The cells take the strengthening switch as they are pointed at their
    // slots.
    if (list_) list_->updateList(slots, false, false, select);
    // The switch is static, shared by all SlotUI cells, so it is on only while the equipment list
    // is being filled; left on, it would carry over to the next tab.
    SlotUI::showStrenth = false;
    // Forced because the list may hand back the very cell that is selected_, now pointing at
    // another slot; unforced, selectSlotUI would return and keep the old tips.
    if (select && list_) selectSlotUI(list_->jumpToTop(), true);
}

void BagPanel::dropTips() {
    if (!tips_) return;
    // The extra reference has to be taken before the removal, because the parent may hold the last
    // one.
    tips_->retain();
    tips_->autorelease();
    tips_->removeFromParent();
    tips_ = nullptr;
}

void BagPanel::selectSlotUI(SlotUI* cell, bool force) {
    if (!force && cell == selected_) return;
    const bool brindo = GameContext::channelDes == "brindo";
    if (brindo && note_) note_->setVisible(false);
    // Selection is a toggle, so the state is checked first; toggling an unmarked cell would mark
    // it instead.
    if (selected_ && selected_->isSelected()) selected_->toggleSelected();
    selected_ = cell;
    Slot* slot = cell ? cell->slot() : nullptr;
    // An empty cell still becomes selected_, but it gets no mark and closes the tips. On one
    // channel a red note also appears; it is created once, then only shown and hidden.
    if (!slot || !slot->getItem()) {
        dropTips();
        if (!brindo) return;
        if (!note_) {
            note_ = eng::Label::createWithSystemFont(languageText(TEXT_EMPTY_CELL), "", kNoteSize);
            if (!note_) return;
            note_->setTextColor(eng::Color4B(255, 0, 0, 255));
            note_->enableOutline(eng::Color4B(0, 0, 0, 255), 1);
            const eng::Rect& visible = VisibleRect::getVisibleRect();
            note_->setPosition(eng::Vec2(visible.origin.x + visible.size.width,
                                         visible.origin.y + visible.size.height / 2) +
                               kNoteShift);
            addChild(note_);
        }
        note_->setVisible(true);
        return;
    }
    if (!cell->isSelected()) cell->toggleSelected();
    // Moving to another filled cell reuses the open tips with the new slot; a forced selection
    // falls through and builds them anew.
    if (!force && tips_) {
        tips_->updateData(slot);
        return;
    }
    dropTips();
    // Keeps the panel alive to the end of the method, so the member writes below stay valid even
    // if opening the tips releases it.
    eng::RefPtr<BagPanel> keep(this);
    BaseTipsUI* tips = BaseTipsUI::open(
        slot, true, [this](Slot* s) { tipsReport(s); }, false, true);
    if (!tips) return;
    tips_ = tips;
    if (tips->parent() != this) {
        // Removal from the other parent could free the tips, so they are held until this panel has
        // adopted them as a child.
        eng::RefPtr<BaseTipsUI> hold(tips);
        tips->removeFromParent();
        addChild(tips);
    }
    tips->setPosition(tipsPos_);
}

void BagPanel::tipsReport(Slot* slot) {
    // The refill selects the top cell by force, which drops the very tips that sent this report
    // and opens new ones. A report without a slot changes nothing.
    if (slot) updateTab(true);
}

}  // namespace zib
