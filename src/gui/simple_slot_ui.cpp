/*
 * Shows one item by id as a cell: a back, an icon button and a count. Creation looks up the item's
 * data row, stores the count, back type and bag slot id, and hands the row to the base class,
 * which supplies row_ and rowId_ to the drawing code. initView makes the child nodes once;
 * updateView fills them from the current values and can run again after updateData. A tap goes
 * through the click listener to openTips, which looks the item up in the bag at that moment.
 */
#include "gui/simple_slot_ui.h"

#include <new>

#include "app/audio.h"
#include "data/resource_manager.h"
#include "engine/core/engine.h"
#include "engine/nodes/label.h"
#include "engine/nodes/sprite.h"
#include "engine/render/frame_store.h"
#include "engine/ui/button.h"
#include "gui/base_tips_ui.h"
#include "items/bag_mgr.h"
#include "items/item.h"
#include "items/item_factory.h"
#include "items/slot.h"

namespace zib {

namespace {

constexpr float kCountRight = 10;
constexpr float kCountBottom = 8;
// The back is drawn a little smaller than the cell.
constexpr float kBackMargin = 8;

// Compares addresses, not contents: an id without data is recognised by getting the shared empty
// map itself, so a copy of that map would pass as a real row.
bool hasRow(const eng::ValueMap& row) {
    return &row != &ResourceManager::emptyTemplate();
}

}  // namespace

SimpleSlotUI* SimpleSlotUI::create(int itemId, int count, int backType, int bagSlotId) {
    const eng::ValueMap& row = Item::getData(itemId);
    if (!hasRow(row)) return nullptr;
    auto* cell = new (std::nothrow) SimpleSlotUI();
    if (!cell) return nullptr;
    if (!cell->init(&row, count, backType, bagSlotId)) {
        delete cell;
        return nullptr;
    }
    cell->autorelease();
    return cell;
}

bool SimpleSlotUI::init(const eng::ValueMap* row, int count, int backType, int bagSlotId) {
    // Stored before the base's init, so that whatever it triggers through the overrides already
    // finds these values.
    count_ = count;
    backType_ = backType;
    bagSlotId_ = bagSlotId;
    setName("SimpleSlotUI");
    return CustomListItemUI::init(row);
}

bool SimpleSlotUI::initView() {
    setContentSize(eng::Size(CELL_SIZE, CELL_SIZE));
    const eng::Vec2 centre(CELL_SIZE / 2, CELL_SIZE / 2);
    back_ = eng::Sprite::create();
    back_->setPosition(centre);
    addChild(back_, 0);
    icon_ = eng::ui::Button::create();
    // The button lets touches through, so the click listener on the cell itself can still receive
    // the tap.
    icon_->setSwallowTouches(false);
    icon_->setPosition(centre);
    addChild(icon_, 1);
    countText_ = eng::Label::createWithTTF("", FONT, 18);
    if (countText_) {
        countText_->enableOutline(eng::Color4B(0, 0, 0, 255), 1);
        countText_->setHorizontalAlignment(eng::TextHAlignment::Right);
        countText_->setAnchorPoint({1, 0});
        countText_->setPosition(CELL_SIZE - kCountRight, kCountBottom);
        addChild(countText_, 2);
    }
    addClickEventListener([this](eng::Ref*) { openTips(); });
    return CustomListItemUI::initView();
}

void SimpleSlotUI::setTouchEnabled(bool on) {
    CustomListItemUI::setTouchEnabled(on);
    if (icon_) icon_->setTouchEnabled(on);
}

void SimpleSlotUI::updateView() {
    if (row_ && icon_) {
        std::string frame = "Icon/" + Item::getIconId(rowId_) + ".png";
        // The frame is looked up first, because an item's icon may not be among the loaded frames;
        // the fallback picture then stands in for it.
        if (!eng::Engine::get().frames().find(frame)) frame = Item::ICON_FALLBACK;
        icon_->loadTextureNormal(frame, eng::ui::ResType::Frame);
        const float width = icon_->contentSize().width;
        // Wide icons shrink to 70 points and narrow ones keep their size: a width of 140 gives
        // 0.5, a width of 60 gives 1. The width is read after the load, since it belongs to the
        // new picture.
        icon_->setScale(width > ICON_WIDTH ? ICON_WIDTH / width : 1.0f);
    }
    if (back_) {
        if (backType_ != 0) {
            back_->setSpriteFrame(getBackPath());
            const float width = back_->contentSize().width;
            // With a picture 73 wide the scale is 73 / 81, about 0.9, which leaves a thin border
            // inside the cell.
            back_->setScale(CELL_SIZE / (width + kBackMargin));
            back_->setVisible(true);
        } else {
            back_->setVisible(false);
        }
    }
    if (countText_) countText_->setString(count_ > 1 ? std::to_string(count_) : std::string());
    CustomListItemUI::updateView();
}

// Back type and bag slot id stay as they were. For an id without a row the stored count stays too,
// and only the base's null-row path runs.
void SimpleSlotUI::updateData(int itemId, int count) {
    const eng::ValueMap& row = Item::getData(itemId);
    if (!hasRow(row)) {
        updateData(nullptr);
        return;
    }
    count_ = count;
    updateData(&row);
}

std::string SimpleSlotUI::getBackPath() const {
    if (backType_ == 0 || !row_) return {};
    return "Common/ditu" + std::to_string(backType_) + "_" +
           std::to_string(item_row::intOf(*row_, "color")) + ".png";
}

void SimpleSlotUI::openTips() {
    Audio::playEffect("BtnChoose");
    // The tips get a slot of their own. It shares the bag's item (a slot
    // holds a reference to its item, so the bag's copy stays the bag's), or
    // holds a copy made for showing; the tips' callback keeps it, so it goes
    // with the tips however they close.
    eng::RefPtr<Slot> shown;
    // The lookup happens at each tap, so the tips follow what the bag holds now rather than what
    // it held when the cell was made.
    Slot* owned = BagMgr::instance()->getSlotById(rowId_, bagSlotId_);
    if (owned && owned->getItem()) {
        shown = Slot::create(owned->getItem());
    } else if (Item* copy = ItemFactory::make(rowId_, nullptr, "!s")) {
        shown = Slot::create(copy);
    }
    if (!shown) return;
    BaseTipsUI::open(
        shown.get(), false, [shown](Slot*) { (void)shown; }, false, false);
}

}  // namespace zib
