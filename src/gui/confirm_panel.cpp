/*
 * Lays out a small question box centred on its own origin: a stretched frame over a dark plate, a
 * line of text and two buttons side by side. The buttons do the touch handling, and the setters
 * only pass listeners and colours on to them. The panel does not close itself, so that is left to
 * the listeners.
 */
#include "gui/confirm_panel.h"

#include "app/consts.h"
#include "data/resource_manager.h"
#include "engine/nodes/label.h"
#include "engine/nodes/nine_slice.h"
#include "engine/nodes/sprite.h"
#include "engine/render/render_target.h"

namespace zib {

namespace {

constexpr float kWidth = 360;
constexpr float kHeight = 150;

}  // namespace

ConfirmPanel* ConfirmPanel::create(const std::string& text, const std::string& leftLabel,
                                   const std::string& rightLabel) {
    return eng::createAuto<ConfirmPanel>(text, leftLabel, rightLabel);
}

bool ConfirmPanel::init(const std::string& text, const std::string& leftLabel,
                        const std::string& rightLabel) {
    if (!eng::Node::init()) return false;
    setName("ConfirmPanel");
    eng::NineSlice* frame = eng::NineSlice::createWithSpriteFrameName("Common/30.png");
    // Centred on the node, the frame covers -180 to 180 across and -75 to 75 up; the positions
    // below are offsets from that centre.
    frame->setContentSize(eng::Size(kWidth, kHeight));
    frame->setAnchorPoint({0.5f, 0.5f});
    addChild(frame, 0);

    // A dark translucent plate behind the frame (one colour, so the target's
    // bottom-up rows do not show).
    if (eng::RenderTarget* plate =
            eng::RenderTarget::create(static_cast<int>(kWidth), static_cast<int>(kHeight))) {
        // The clear alone fills the plate, so nothing is drawn between begin and end.
        plate->beginWithClear(eng::Color4F(0, 0, 0, 0.8f));
        plate->end();
        addChild(eng::Sprite::createWithTexture(plate->texture()), -1);
    }

    // A copy, so the sizes set here do not change the shared font configuration.
    eng::TtfConfig font = ResourceManager::instance().getFontConfig();
    font.fontSize = 28;
    font.outlineSize = 1;
    eng::Label* label = eng::Label::createWithTTF(font, text, eng::TextHAlignment::Center);
    label->setTextColor(Consts::TUHAO_GOLD);
    label->enableOutline(eng::Color4B(0, 0, 0, 255), 1);
    label->setAnchorPoint({0.5f, 0.5f});
    label->setPosition(0, 30);
    addChild(label, 1);

    // The text above already has its 28; the smaller size applies to the button labels only.
    font.fontSize = 24;
    // With zero insets the whole picture takes touches.
    left_ = Button::create("Common/Button1.png", Button::MODE_PRESS_IMAGE, 0, 0, 0, 0, false);
    right_ = Button::create("Common/Button1.png", Button::MODE_PRESS_IMAGE, 0, 0, 0, 0, false);
    // A button that could not be made is left out and init still succeeds, so the setters below
    // check for null.
    if (left_) {
        left_->setLabel(leftLabel, font);
        left_->setPosition(-80, -20);
        addChild(left_, 1);
    }
    if (right_) {
        right_->setLabel(rightLabel, font);
        right_->setPosition(80, -20);
        addChild(right_, 1);
    }
    return true;
}

void ConfirmPanel::setLeftEndListener(Button::TouchEndListener listener) {
    // The panel sets no key on its buttons, so the listener gets -1 as its key.
    if (left_) left_->setTouchEndListener(std::move(listener));
}

void ConfirmPanel::setRightEndListener(Button::TouchEndListener listener) {
    if (right_) right_->setTouchEndListener(std::move(listener));
}

void ConfirmPanel::setLeftColor(const eng::Color3B& color) {
    // Tints the button's picture and label alike through colour cascading; a later change of its
    // enabled state replaces the tint with white or red.
    if (left_) left_->setColor(color);
}

void ConfirmPanel::setRightColor(const eng::Color3B& color) {
    if (right_) right_->setColor(color);
}

}  // namespace zib
