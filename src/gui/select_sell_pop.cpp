/*
 * Asks how many items of a stack to sell. The data pointer carries both directions: updatePanel
 * reads it as the slot on offer, and the sell button points it at the chosen number before
 * closing. Slider movements go through sliderChanged to setSelectNum, which keeps the number in
 * range and refreshes both texts. updatePanel must set the maximum and the price before it selects
 * a number, since setSelectNum uses both.
 */
#include "gui/select_sell_pop.h"

#include <algorithm>

#include "app/layout_lookup.h"
#include "engine/base/log.h"
#include "engine/ui/image.h"
#include "engine/ui/slider.h"
#include "engine/ui/text.h"
#include "gui/layout_widget.h"
#include "gui/simple_slot_ui.h"
#include "gui/step_slider.h"
#include "items/item.h"
#include "items/slot.h"

namespace zib {

namespace {

// The item's cell in "laicon": a plain back, shrunk.
constexpr int kCellBack = 4;
constexpr float kCellScale = 0.65f;
constexpr eng::Color4B kBlack{0, 0, 0, 255};

}  // namespace

void SelectSellPop::initUI() {
    setName("SelectSellPop");
    PopPanel::initUI();
    eng::ui::Widget* root = zccs::getCCSUICfg(LAYOUT);
    if (!root) {
        ENG_LOGW("pop", "%s cannot be built: the pop-up shows nothing to choose", LAYOUT);
        return;
    }
    // The full layout ignores touches, so it does not swallow a tap beside the box.
    root->setTouchEnabled(false);
    addChild(root, 1);
    content_ = root;
    for (const char* name : {"laGold", "TxtTitle", "txNum", "txGold"})
        if (auto* text = layout::find<eng::ui::Text>(root, LAYOUT, name))
            text->enableOutline(kBlack, 2);
    numText_ = eng::ui::findByName<eng::ui::Text>(root, "txNum");
    goldText_ = eng::ui::findByName<eng::ui::Text>(root, "txGold");
    iconHolder_ = layout::find<eng::ui::Widget>(root, LAYOUT, "laicon");
    // The box takes the taps on it, so only a tap beside it cancels.
    if (auto* back = layout::find<eng::ui::Widget>(root, LAYOUT, "ImgBack"))
        back->setTouchEnabled(true);
    if (auto* cancel = layout::find<eng::ui::Widget>(root, LAYOUT, "BtnQuXiao"))
        cancel->addClickEventListener([this](eng::Ref*) { close(true); });
    if (auto* sell = layout::find<eng::ui::Widget>(root, LAYOUT, "BtnSell")) {
        sell->addClickEventListener([this](eng::Ref*) {
            // The data now points into this pop-up and no longer at a slot, so the number must be
            // read while the pop-up is alive. It is set first because close() may lead straight to
            // the reader.
            setData(&selectNum_);
            close(false);
        });
    }
    // Only the slider that replace() returns is used from here on, and it may be null.
    slider_ = StepSlider::replace(layout::find<eng::ui::Slider>(root, LAYOUT, "Slidernb"));
    if (slider_) {
        if (slider_->barRenderer()) slider_->barRenderer()->setVisible(false);
        slider_->addEventListener([this](eng::Ref*, eng::ui::SliderEvent) { sliderChanged(); });
    }
}

void SelectSellPop::updatePanel() {
    auto* slot = static_cast<Slot*>(getData());
    Item* item = slot ? slot->getItem() : nullptr;
    if (!item) {
        ENG_LOGW("pop", "SelectSellPop: no item to sell");
        return;
    }
    // At least 1, so a slot reporting 0 still gives a usable upper bound.
    maxNum_ = std::max(1, slot->getNum());
    goldPerItem_ = item->getGold();
    if (iconHolder_) {
        // Removes the cell of an earlier item, which would otherwise stay beneath the new one.
        iconHolder_->removeAllChildren();
        if (SimpleSlotUI* cell = SimpleSlotUI::create(item->getId(), 1, kCellBack, 0)) {
            const eng::Size& room = iconHolder_->contentSize();
            cell->setAnchorPoint({0.5f, 0.5f});
            cell->setPosition(room.width / 2, room.height / 2);
            // The cell is only a picture here and must not take taps.
            cell->setTouchEnabled(false);
            cell->setScale(kCellScale);
            iconHolder_->addChild(cell);
        }
    }
    setSelectNum(1);
    if (slider_) slider_->setSteppedPercent(1);
}

void SelectSellPop::setSelectNum(int n) {
    // The lower bound is applied last, so it wins if the two ever cross.
    const int value = std::max(minNum_, std::min(n, maxNum_));
    if (value == selectNum_) return;
    selectNum_ = value;
    // The price is for the whole choice: 3 items at 20 gold each show 60.
    if (goldText_) goldText_->setString(std::to_string(goldPerItem_ * value));
    if (numText_) numText_->setString("x " + std::to_string(value));
}

void SelectSellPop::sliderChanged() {
    if (!slider_) return;
    // The cast drops the fraction, then the minimum is added. For a minimum of 1 and a maximum of
    // 10, 37 percent gives 3 + 1 = 4, and 100 percent gives 11, which setSelectNum brings back to
    // 10.
    const int n = static_cast<int>(slider_->percent() / 100.0 * maxNum_) + minNum_;
    setSelectNum(n);
}

}  // namespace zib
