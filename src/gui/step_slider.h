#pragma once
// The slider of the sell and exchange pop-ups: the engine's slider, which
// may move in steps. Without a step (-1) it follows the finger. With a step
// a touch does not move the ball; each drag move moves the stepped value one
// step towards the finger when the finger is a whole step or more away, and
// the percent follows it. Every move reports a change, moved or not. Main
// thread only.
#include "engine/ui/slider.h"

namespace zib {

class StepSlider : public eng::ui::Slider {
public:
    static StepSlider* create();
    // A stepped slider in the place of a layout's slider (same name, tag,
    // place, size, look and pictures), which leaves its parent; null for
    // no slider.
    static StepSlider* replace(eng::ui::Slider* model);

    // Percent per step; 0 or less follows the finger.
    void setStep(int percent) { step_ = percent > 0 ? percent : -1; }
    int step() const { return step_; }
    int steppedValue() const { return stepped_; }
    // The percent and the stepped value together.
    void setSteppedPercent(int percent);

    int percentForTouch(eng::Vec2 worldPoint, eng::ui::TouchKind phase) override;

protected:
    eng::ui::Widget* createCloneInstance() const override;
    void copySpecialProperties(const eng::ui::Widget* model) override;

private:
    int step_ = -1;
    int stepped_ = 0;
};

}  // namespace zib
