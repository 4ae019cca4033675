#pragma once
// The frame the quantity-for-cash pop-ups share (pet souls, trial times): a
// transparent layer of the visible size over a white veil of alpha 100 that
// swallows every touch, the layout with its slider "Slidernb" (its own bar
// picture hidden), the quantity "txNum" and price "txGold", "BtnSell" for a
// purchase and "BtnQuXiao" to close. What a percent of the slider buys and
// what a purchase does is the derived pop-up's. Main thread only.
#include <functional>
#include <initializer_list>

#include "engine/core/scene.h"

namespace eng::ui {
class Text;
class Widget;
}  // namespace eng::ui

namespace zib {

class StepSlider;

class BuyPopLayer : public eng::ColorLayer {
public:
    using Callback = std::function<void()>;

    // "BtnSell".
    virtual void exchange() = 0;
    // "BtnQuXiao": the click, the cancel callback, then the pop-up leaves
    // its parent.
    void cancel();

    // The slider moved to percent (0..100).
    virtual void sliderChanged(int percent) = 0;

    StepSlider* slider() const { return slider_; }

    // Run after each successful purchase, and on cancel.
    Callback exchangedCallback;
    Callback cancelCallback;

protected:
    // The frame, named name, with the layout document; a slider step in
    // percent (0: the slider follows the finger) and the texts, besides the
    // quantity and the price, that get a black outline of 2. False only when
    // the layer cannot be made; a document that cannot be built leaves an
    // empty veil (logged), which still closes on nothing and swallows.
    bool initPop(const char* name, const char* layout, int stepPercent,
                 std::initializer_list<const char*> outlined);
    // The quantity and price texts.
    void showSelection(long long num, long long price);
    // The purchase callback, kept alive through the call.
    void runExchanged();

    eng::ui::Widget* root() const { return root_; }

private:
    eng::ui::Widget* root_ = nullptr;
    eng::ui::Text* numText_ = nullptr;
    eng::ui::Text* goldText_ = nullptr;
    StepSlider* slider_ = nullptr;
};

}  // namespace zib
