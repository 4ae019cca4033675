/*
 * Turns touches into percents that move by a fixed step, keeping the last accepted value beside
 * the base class's own percent. Stepped touches work from that stored value, so replace and
 * setSteppedPercent copy the percent into it; a plain setPercent would leave it behind.
 */
#include "gui/step_slider.h"

#include <algorithm>

namespace zib {

StepSlider* StepSlider::create() {
    return eng::createAuto<StepSlider>();
}

StepSlider* StepSlider::replace(eng::ui::Slider* model) {
    if (!model) return nullptr;
    StepSlider* slider = create();
    if (!slider) return nullptr;
    slider->setName(model->name());
    slider->setTag(model->tag());
    slider->setAnchorPoint(model->anchorPoint());
    slider->setPosition(model->position());
    slider->setScale(model->scaleX(), model->scaleY());
    slider->setRotation(model->rotation());
    slider->setVisible(model->isVisible());
    slider->setOpacity(model->opacity());
    slider->setColor(model->color());
    slider->ignoreContentAdaptWithSize(model->isIgnoreContentAdaptWithSize());
    slider->setContentSize(model->customSize());
    if (model->hasHitRect()) slider->setHitRect(model->hitRect());
    slider->setTouchEnabled(model->isTouchEnabled());
    slider->copySpecialProperties(model);
    // Set after copySpecialProperties, which gives a plain Slider's replacement no stepped value,
    // so it would stay 0 whatever the percent.
    slider->stepped_ = model->percent();
    if (eng::Node* parent = model->parent()) {
        // Read before the removal, since leaving the parent may drop the last reference to model;
        // model must not be used after that.
        const int z = model->localZOrder();
        model->removeFromParent();
        parent->addChild(slider, z);
    }
    return slider;
}

void StepSlider::setSteppedPercent(int percent) {
    setPercent(percent);
    stepped_ = this->percent();
}

int StepSlider::percentForTouch(eng::Vec2 worldPoint, eng::ui::TouchKind phase) {
    if (step_ <= 0) return Slider::percentForTouch(worldPoint, phase);
    if (phase == eng::ui::TouchKind::Moved) {
        const int finger = fingerPercent(worldPoint);
        // At most one step per move: with step 10 at 50, a finger at 59 changes nothing, and one
        // at 85 gives 60, then 70 on the next move.
        if (finger >= stepped_ + step_)
            stepped_ += step_;
        else if (finger <= stepped_ - step_)
            stepped_ -= step_;
    }
    stepped_ = std::clamp(stepped_, 0, 100);
    return stepped_;
}

eng::ui::Widget* StepSlider::createCloneInstance() const {
    return StepSlider::create();
}

void StepSlider::copySpecialProperties(const eng::ui::Widget* model) {
    Slider::copySpecialProperties(model);
    if (const auto* m = dynamic_cast<const StepSlider*>(model)) {
        step_ = m->step_;
        stepped_ = m->stepped_;
    }
}

}  // namespace zib
