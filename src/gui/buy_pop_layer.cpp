/*
 * Sets up a modal quantity pop-up from a layout and passes its slider and buttons on to the
 * derived class. initPop has to run first, as it finds the widgets the other methods use. After
 * that a slider move reaches sliderChanged, the sell button exchange and the other button cancel,
 * while showSelection and runExchanged are there for the derived class to call back.
 */
#include "gui/buy_pop_layer.h"

#include <string>

#include "app/audio.h"
#include "app/layout_lookup.h"
#include "app/visible_rect.h"
#include "engine/base/log.h"
#include "engine/base/ref_containers.h"
#include "engine/core/engine.h"
#include "engine/input/event_hub.h"
#include "engine/input/listeners.h"
#include "engine/ui/slider.h"
#include "engine/ui/text.h"
#include "gui/layout_widget.h"
#include "gui/step_slider.h"

namespace zib {

namespace {

constexpr eng::Color4B kBlack{0, 0, 0, 255};
constexpr uint8_t kVeilAlpha = 100;

}  // namespace

bool BuyPopLayer::initPop(const char* name, const char* layout, int stepPercent,
                          std::initializer_list<const char*> outlined) {
    const eng::Size& size = VisibleRect::getLayerSize();
    if (!eng::ColorLayer::initWithColor(eng::Color4B(255, 255, 255, 0), size.width, size.height))
        return false;
    setName(name);
    eng::ColorLayer* veil =
        eng::ColorLayer::create(eng::Color4B(255, 255, 255, kVeilAlpha), size.width, size.height);
    if (veil) {
        // Shifts the veil back by the content origin: with an origin of (0, 40) it sits at (0,
        // -40).
        veil->setPosition(eng::Vec2(0, 0) - VisibleRect::getContentOrigin());
        addChild(veil);
    }
    // Nothing beneath the pop-up receives a touch while it is shown.
    auto* touches = eng::TouchListener::create();
    touches->setSwallowTouches(true);
    touches->onBegan = [](eng::Touch*, eng::Event*) { return true; };
    eng::Engine::get().eventHub().addWithNodePriority(touches, this, this);

    root_ = zccs::getCCSUICfg(layout);
    if (!root_) {
        ENG_LOGW("panel", "%s cannot be built: %s sells nothing", layout, name);
        // Still a success: the veil and the touch listener are already in place, but the slider,
        // text and root pointers stay null, so derived classes must check slider() and root().
        return true;
    }
    addChild(root_);
    slider_ = StepSlider::replace(layout::find<eng::ui::Slider>(root_, layout, "Slidernb"));
    if (slider_) {
        if (slider_->barRenderer()) slider_->barRenderer()->setVisible(false);
        slider_->setStep(stepPercent);
        // Attached after setStep, so only later events are reported. sliderChanged is not called
        // during set-up, which leaves the first selection for the derived class to show.
        slider_->addEventListener(
            [this](eng::Ref*, eng::ui::SliderEvent) { sliderChanged(slider_->percent()); });
    }
    goldText_ = layout::find<eng::ui::Text>(root_, layout, "txGold");
    numText_ = layout::find<eng::ui::Text>(root_, layout, "txNum");
    if (goldText_) goldText_->enableOutline(kBlack, 2);
    if (numText_) numText_->enableOutline(kBlack, 2);
    for (const char* other : outlined)
        if (auto* text = layout::find<eng::ui::Text>(root_, layout, other))
            text->enableOutline(kBlack, 2);
    if (auto* button = layout::find<eng::ui::Widget>(root_, layout, "BtnQuXiao"))
        button->addClickEventListener([this](eng::Ref*) { cancel(); });
    if (auto* button = layout::find<eng::ui::Widget>(root_, layout, "BtnSell"))
        button->addClickEventListener([this](eng::Ref*) { exchange(); });
    return true;
}

void BuyPopLayer::showSelection(long long num, long long price) {
    // Either text may be missing from the layout; the other one is still updated.
    if (numText_) numText_->setString(std::to_string(num));
    if (goldText_) goldText_->setString(std::to_string(price));
}

void BuyPopLayer::runExchanged() {
    if (!exchangedCallback) return;
    // The callback may remove the pop-up, so this reference holds it until the call is over. The
    // copy below lets the callback replace or clear exchangedCallback while it runs.
    eng::RefPtr<BuyPopLayer> keep(this);
    Callback call = exchangedCallback;
    call();
}

void BuyPopLayer::cancel() {
    Audio::playEffect("BtnClick");
    // Needed beyond the callback: if that already dropped the last other reference,
    // removeFromParent below would run on a destroyed object.
    eng::RefPtr<BuyPopLayer> keep(this);
    if (cancelCallback) {
        Callback call = cancelCallback;
        call();
    }
    removeFromParent();
}

}  // namespace zib
