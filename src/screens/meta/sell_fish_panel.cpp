/*
 * Shows the bag's fish in a grid and sells them all after a confirmation. init loads the layout
 * and initSlots builds the grid, which updateSlots refills from the bag after the tips report back
 * and after a sale. sellAll asks first and hands over to sellAllNow, which collects its own list
 * from the bag and does not use the grid's. Callbacks that can run later hold a counted reference
 * to the panel, so it stays alive until they are done.
 */
#include "screens/meta/sell_fish_panel.h"

#include <cstdint>
#include <vector>

#include "app/audio.h"
#include "app/layout_lookup.h"
#include "app/visible_rect.h"
#include "data/template_reader.h"
#include "engine/base/log.h"
#include "engine/base/ref_containers.h"
#include "engine/ui/scroll_pane.h"
#include "engine/ui/widget.h"
#include "gui/action_caster.h"
#include "gui/item_tips_ui.h"
#include "gui/layout_widget.h"
#include "gui/slot_list_view.h"
#include "gui/slot_ui.h"
#include "items/bag_mgr.h"
#include "items/slot.h"
#include "meta/prompt_tips.h"

namespace zib {

namespace {

constexpr int kRows = 5;
constexpr int kColumns = 4;
constexpr int kCellSize = 63;
constexpr int kHGap = 0;
constexpr int kVGap = 5;

}  // namespace

SellFishPanel::~SellFishPanel() {
    // Balances the retain in initSlots.
    if (list_) list_->release();
    list_ = nullptr;
}

bool SellFishPanel::init() {
    // Not the base's set-up: no frame, no open sound, a close of its own.
    if (!eng::Node::init()) return false;
    setName(kName);
    const eng::Size size = VisibleRect::getVisibleRect().size;
    setContentSize(size);
    setPosition(VisibleRect::getContentOrigin());
    root_ = zccs::getCCSUICfg(LAYOUT);
    if (!root_) {
        // Still a success: the panel exists without widgets, list_ stays null and updateSlots
        // returns early.
        ENG_LOGW("fishing", "%s cannot be built: no fish to sell", LAYOUT);
        return true;
    }
    root_->setAnchorPoint({0.5f, 0.5f});
    root_->setPosition({size.width / 2, size.height / 2});
    addChild(root_);
    // A touch that reaches the root (none of its widgets took it) closes.
    root_->setTouchEnabled(true);
    root_->setSwallowTouches(true);
    root_->addClickEventListener([this](eng::Ref*) { close(); });
    if (auto* button = layout::find<eng::ui::Widget>(root_, LAYOUT, "BtnClose"))
        button->addClickEventListener([this](eng::Ref*) { close(); });
    initSlots();
    return true;
}

void SellFishPanel::initSlots() {
    auto* view = layout::find<eng::ui::ScrollPane>(root_, LAYOUT, "RGrpEquip");
    // The trailing integers go in as rows, columns, cell size and two gaps; the compiler would
    // accept them in another order.
    list_ = SlotListView::create(
        {}, view, [this](SlotUI* cell) { selectSlotUI(cell); }, kRows, kColumns, kCellSize, kHGap,
        kVGap, SLOT_UI_NORMAL);
    if (list_) {
        list_->retain();
        list_->jumpToTop();
    }
    if (auto* sell = layout::find<eng::ui::Widget>(root_, LAYOUT, "BtnDecompose"))
        sell->addClickEventListener([this](eng::Ref*) { sellAll(); });
    updateSlots();
}

void SellFishPanel::updateSlots() {
    if (!list_) return;
    std::vector<Slot*> fish;
    // The last argument is 1 here but 0 in sellAllNow, so don't assume both calls give the same
    // list.
    BagMgr::instance()->getFishItems(fish, false, 1);
    list_->updateList(fish, false, false, false);
}

void SellFishPanel::selectSlotUI(SlotUI* cell) {
    if (!cell || !cell->slot() || !cell->slot()->getItem()) return;
    // The tips callback captures this reference, so closeTips has a live panel even if it was
    // removed meanwhile.
    eng::RefPtr<SellFishPanel> keep(this);
    ItemTipsUI::open(
        cell->slot(), true, [keep](Slot* slot) { keep->closeTips(slot); }, true, false);
}

void SellFishPanel::closeTips(Slot* /*slot*/) {
    updateSlots();
}

void SellFishPanel::sellAll() {
    eng::RefPtr<SellFishPanel> keep(this);
    ActionCaster::instance()->showAlert(
        this, languageText(TEXT_CONFIRM),
        [keep] {
            keep->sellAllNow();
            Audio::playEffect("perchaseSuccess");
            keep->updateSlots();
        },
        nullptr);
}

int SellFishPanel::sellAllNow() {
    BagMgr* bags = BagMgr::instance();
    std::vector<Slot*> found;
    bags->getFishItems(found, false, 0);
    // A sold stack leaves the bag: the slots are held, and what each sale is
    // worth is read before it happens.
    std::vector<eng::RefPtr<Slot>> fish(found.begin(), found.end());
    int64_t total = 0;
    for (const eng::RefPtr<Slot>& slot : fish) {
        // A slot may have lost its item since the list was collected.
        if (!slot->getItem()) continue;
        const int count = slot->getNum();
        const int price = bags->calPrice(slot.get());
        if (count <= 0) continue;
        // Failed sales add nothing: 3 fish at 20 sold and 2 at 15 refused give 60, not 90.
        if (bags->sellBagItem(slot.get(), count, false, true))
            total += static_cast<int64_t>(count) * price;
    }
    castLanguageTip(TEXT_SOLD, {{"num", std::to_string(total)}});
    return static_cast<int>(total);
}

void SellFishPanel::close() {
    // Removal may drop the last outside reference while a click handler of this panel is still
    // running.
    eng::RefPtr<SellFishPanel> keep(this);
    removeFromParent();
}

}  // namespace zib
