#include "gui/alert_panel.h"

#include <utility>

#include "app/audio.h"
#include "app/game_context.h"
#include "app/layout_lookup.h"
#include "app/visible_rect.h"
#include "engine/base/log.h"
#include "engine/core/engine.h"
#include "engine/input/event.h"
#include "engine/input/event_hub.h"
#include "engine/input/listeners.h"
#include "engine/ui/button.h"
#include "engine/ui/lookup.h"
#include "engine/ui/panel.h"
#include "engine/ui/text.h"
#include "engine/ui/widget.h"

namespace zib {

namespace {

constexpr const char* kTag = "alert";
constexpr const char* kBoxLayout = "PopPanel.ExportJson";
// The OK button alone stands in the middle of the box (of its group of
// buttons, 220 wide, centred in the box).
constexpr float kSimpleOkX = 110;

// The box of the content's layout, drawn in code: what an alert shows when
// the content lacks its layout, so it can still be answered.
eng::ui::Widget* makePlainBox() {
    auto* box = eng::ui::Panel::create();
    box->setName("PopPanel");
    box->setContentSize(eng::Size(440, 220));
    box->setBackGroundColorType(eng::ui::BackgroundColorType::Solid);
    box->setBackGroundColor(eng::Color3B{40, 32, 24});
    box->setBackGroundColorOpacity(230);
    auto* text = eng::ui::Text::create("", "", 20);
    text->setName("Txt1");
    text->setTextAreaSize(eng::Size(400, 0));
    text->setTextHorizontalAlignment(eng::TextHAlignment::Center);
    text->setPosition(220, 140);
    box->addChild(text);
    auto* buttons = eng::ui::Panel::create();
    buttons->setName("GrpBtns");
    buttons->setContentSize(eng::Size(220, 60));
    buttons->setPosition(110, 20);
    box->addChild(buttons);
    const std::pair<const char*, const char*> named[] = {{"BtnOk", "OK"}, {"BtnCancel", "Cancel"}};
    float x = 50;
    for (const auto& [name, title] : named) {
        auto* button = eng::ui::Button::create();
        button->setName(name);
        button->setTitleText(title);
        button->ignoreContentAdaptWithSize(false);
        button->setContentSize(eng::Size(90, 44));
        button->setPosition(x, 30);
        buttons->addChild(button);
        x += 120;
    }
    return box;
}

}  // namespace

bool AlertPanel::init() {
    const eng::Size& size = VisibleRect::getLayerSize();
    if (!eng::ColorLayer::initWithColor(eng::Color4B(255, 255, 255, 100), size.width, size.height))
        return false;
    setName("AlertPanel");
    eng::EventHub& hub = eng::Engine::get().eventHub();

    // Nothing beneath the alert receives a touch while it is shown.
    auto* touches = eng::TouchListener::create();
    touches->setSwallowTouches(true);
    touches->onBegan = [](eng::Touch*, eng::Event*) { return true; };
    hub.addWithNodePriority(touches, this, this);

    eng::ui::Widget* box = zccs::getCCSUICfg(kBoxLayout);
    if (!box) {
        ENG_LOGW(kTag, "the box %s cannot be built; a plain one stands in", kBoxLayout);
        box = makePlainBox();
    }
    box->setAnchorPoint({0.5f, 0.5f});
    box->setPosition(size.width / 2, size.height / 2);
    addChild(box);
    msgText_ = eng::ui::findByName<eng::ui::Text>(box, "Txt1");
    okButton_ = eng::ui::findByName<eng::ui::Widget>(box, "BtnOk");
    cancelButton_ = eng::ui::findByName<eng::ui::Widget>(box, "BtnCancel");
    if (!msgText_) missing("Txt1");
    if (okButton_) {
        okButton_->addTouchEventListener([this](eng::Ref*, eng::ui::TouchKind kind) {
            if (!GameContext::isTouchEventEnd(static_cast<int>(kind))) return;
            Audio::playEffect("BtnClick");
            handleClick(true);
        });
    } else {
        missing("BtnOk");
    }
    if (cancelButton_) {
        cancelButton_->addTouchEventListener([this](eng::Ref*, eng::ui::TouchKind kind) {
            if (!GameContext::isTouchEventEnd(static_cast<int>(kind))) return;
            Audio::playEffect("BtnClose");
            handleClick(false);
        });
    } else {
        missing("BtnCancel");
    }

    if (GameContext::channelDes == "brindo") {
        auto* keys = eng::KeyListener::create();
        keys->onKeyReleased = [this](eng::Key key, eng::Event* event) {
            onKeyReleased(key, event);
        };
        hub.addWithNodePriority(keys, this, this);
    }
    return true;
}

void AlertPanel::missing(const char* widget) const {
    ENG_LOGW(kTag, "%s: the box %s has no \"%s\"", name().c_str(), kBoxLayout, widget);
}

void AlertPanel::setMsg(const std::string& text) {
    if (msgText_) msgText_->setString(text);
}

void AlertPanel::handleClick(bool ok) {
    // A second press (both buttons in one moment, a button and the back key)
    // finds the alert handled.
    if (handled_) return;
    handled_ = true;
    // The callback may empty the layer the alert stands on: it stays alive
    // until the end of this call, and hears no further input meanwhile.
    retain();
    if (eng::Engine* engine = eng::Engine::current()) engine->eventHub().removeForNode(this, true);
    Callback callback = ok ? okCallback_ : cancelCallback_;
    if (callback) callback();
    removeFromParent();
    release();
}

void AlertPanel::onKeyReleased(eng::Key key, eng::Event* event) {
    if (key != eng::Key::Back && key != eng::Key::Backspace) return;
    if (event) event->stopPropagation();
    handleClick(false);
}

bool SimpleAlertPanel::init() {
    if (!AlertPanel::init()) return false;
    setName("SimpleAlertPanel");
    if (cancelButton()) cancelButton()->setVisible(false);
    if (okButton()) okButton()->setPositionX(kSimpleOkX);
    return true;
}

}  // namespace zib
