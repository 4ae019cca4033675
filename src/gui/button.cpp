/*
 * Builds picture, text and skill buttons around the node's origin and turns raw touches into
 * listener calls. A touch listener is registered with the event hub when a button enters the stage
 * and taken off when it leaves, and a touch has to pass onTouchBegan before onTouchEnded reports
 * its release. Listeners and the key have to be set after initButton, which clears the began
 * listener and the key. Skill buttons bake a dark shape into a texture at init and cut it down as
 * a cooldown runs. The shade's visibility is the state they share: the cooldown methods set it and
 * onTouchBegan refuses touches by it.
 */
#include "gui/button.h"

#include <new>

#include "engine/core/engine.h"
#include "engine/input/event_hub.h"
#include "engine/input/listeners.h"
#include "engine/input/touch.h"
#include "engine/nodes/progress.h"
#include "engine/nodes/shape.h"
#include "engine/nodes/sprite.h"
#include "engine/render/render_target.h"
#include "engine/sched/actions.h"
#include "gui/action_caster.h"
#include "gui/blend_sprite.h"
#include "util/cooldown.h"

namespace zib {

namespace {

constexpr eng::Color3B kWhite{255, 255, 255};
constexpr eng::Color3B kRed{255, 0, 0};
constexpr eng::Color4B kLabelGold(255, 225, 169, 255);
constexpr eng::Color4B kBlack(0, 0, 0, 255);
constexpr eng::Color4F kShadeColor(0, 0, 0, 0.7f);
constexpr eng::Color4F kHighlight(1, 1, 1, 0.3f);
constexpr float kRefresh = 0.1f;

// The create convention over an init that is not called init.
template <class T, class Init>
T* build(Init&& init) {
    T* button = new (std::nothrow) T();
    if (!button) return nullptr;
    // A failed init leaves the object outside the autorelease pool with no other owner, so it is
    // deleted directly here.
    if (!init(*button)) {
        delete button;
        return nullptr;
    }
    // From here the pool owns the button, so a caller has to add it to a parent or retain it
    // before the pool drains.
    button->autorelease();
    return button;
}

}  // namespace

// ---- Button ---------------------------------------------------------------------

Button* Button::create(const std::string& picture, int mode, float left, float bottom, float right,
                       float top, bool highlight) {
    return build<Button>([&](Button& b) {
        // The order changes here from left, bottom, right, top to left, top, right, bottom. All
        // four are floats, so a mix-up would still compile.
        return b.initButton(picture, mode, left, top, right, bottom, highlight);
    });
}

bool Button::initButton(const std::string& picture, int mode, float left, float top, float right,
                        float bottom, bool highlight) {
    if (!eng::Node::init()) return false;
    // The pictures are children, so the red tint of setIsEnabled and the opacity of setLight reach
    // them only through cascading.
    setCascadeColorEnabled(true);
    setCascadeOpacityEnabled(true);
    mode_ = mode;
    highlight_ = highlight;
    pressed_ = false;
    key_ = -1;
    began_ = nullptr;
    makeImages(picture);
    const eng::Size size = normal_ ? normal_->contentSize() : eng::Size();
    const float w = size.width;
    const float h = size.height;
    // The rectangle is centred on the node's origin, in its own coordinates. A 100 x 80 picture
    // with left and right 10 and bottom and top 5 gives x = -40, y = -35, width 80, height 70.
    touchRect_ = eng::Rect(-w / 2 + left, -h / 2 + bottom, w - left - right, h - bottom - top);
    return true;
}

// Also serves changeIconRes on a live button. The new sprites start unscaled and with the normal
// one showing, and touchRect_ keeps the size of the first picture.
void Button::makeImages(const std::string& picture) {
    if (normal_) normal_->removeFromParent();
    if (pressedImage_) pressedImage_->removeFromParent();
    eng::Sprite* normal = eng::Sprite::createWithSpriteFrameName(picture);
    eng::Node* pressed = nullptr;
    // Without highlighting the pressed image is a second copy of the same frame, so a press looks
    // no different.
    if (highlight_)
        pressed = BlendSprite::createWithContent(picture, kHighlight);
    else
        pressed = eng::Sprite::createWithSpriteFrameName(picture);
    normal_ = normal;
    pressedImage_ = pressed;
    addChild(normal, 0);
    if (pressed) {
        pressed->setVisible(false);
        addChild(pressed, 0);
    }
}

Button* Button::createWithLabel(const eng::TtfConfig& config, const std::string& text, float width,
                                float height, int mode) {
    return build<Button>(
        [&](Button& b) { return b.initLabelButton(config, text, width, height, mode); });
}

// No pictures are made, so a press in mode 0 sets pressed_ but swaps nothing. The touch area comes
// from the given size alone: 200 x 60 reaches from -100 to 100 and from -30 to 30, however long
// the text is.
bool Button::initLabelButton(const eng::TtfConfig& config, const std::string& text, float width,
                             float height, int mode) {
    if (!eng::Node::init()) return false;
    mode_ = mode;
    pressed_ = false;
    key_ = -1;
    label_ = eng::Label::createWithTTF(config, text);
    label_->setAnchorPoint({0.5f, 0.5f});
    addChild(label_, 1);
    touchRect_ = eng::Rect(-width / 2, -height / 2, width, height);
    return true;
}

void Button::setIsEnabled(bool enabled) {
    // Repeating the current state must not touch the colour, or it would wipe a tint set from
    // outside. A real change does replace such a tint.
    if (enabled == enabled_) return;
    enabled_ = enabled;
    setColor(enabled ? kWhite : kRed);
}

void Button::setLabel(const std::string& text, const eng::TtfConfig& config) {
    // An existing label keeps its font, colour and outline; config counts only when the label is
    // first made.
    if (label_) {
        label_->setString(text);
        return;
    }
    label_ = eng::Label::createWithTTF(config, text);
    label_->setAnchorPoint({0.5f, 0.5f});
    label_->setTextColor(kLabelGold);
    label_->enableOutline(kBlack, config.outlineSize > 0 ? config.outlineSize : 1);
    addChild(label_, 3);
}

void Button::setLabel(const std::string& frameName, float x, float y) {
    // labelIcon_ holds no reference, so the old sprite may be gone after this call and the pointer
    // has to be replaced at once.
    if (labelIcon_) labelIcon_->removeFromParent();
    labelIcon_ = eng::Sprite::createWithSpriteFrameName(frameName);
    labelIcon_->setPosition(x, y);
    addChild(labelIcon_, 10);
}

void Button::setLabelColor(const eng::Color4B& text, const eng::Color4B& outline) {
    if (!label_) return;
    label_->setTextColor(text);
    // Keeps the current outline width, so a recolour does not thin or thicken the text; a label
    // without an outline gets one of 1.
    label_->enableOutline(outline, label_->outlineSize() > 0 ? label_->outlineSize() : 1);
}

void Button::setLight(int value) {
    // The value wraps instead of clamping: 255 is opaque, 256 is fully transparent and 300 gives
    // 44.
    setOpacity(static_cast<uint8_t>(value & 255));
}

void Button::tuneSpriteScale(float sx, float sy) {
    // Scales the pictures only; the touch rectangle stays as it was.
    if (normal_) normal_->setScale(sx, sy);
    if (pressedImage_) pressedImage_->setScale(sx, sy);
}

bool Button::isShown() const {
    for (const eng::Node* n = this; n; n = n->parent())
        if (!n->isVisible()) return false;
    return true;
}

bool Button::onTouchBegan(eng::Touch* touch, eng::Event* event) {
    if (!enabled_ || !isShown() || !touch) return false;
    // The touch is brought into the button's own coordinates, so the rectangle stays right when
    // the button or a parent is moved or scaled.
    if (!touchRect_.containsPoint(convertToNodeSpace(touch->location()))) return false;
    // Asked last, so the listener hears only of touches that could press the button. Its false
    // refuses the touch before any picture changes.
    if (began_ && !began_(touch, event, key_)) return false;
    // In other modes pressed_ stays false even while a touch is held.
    if (mode_ == MODE_PRESS_IMAGE) {
        pressed_ = true;
        if (pressedImage_ && normal_) {
            pressedImage_->setVisible(true);
            normal_->setVisible(false);
        }
    }
    return true;
}

// Does not look at enabled_ or visibility, so a button disabled or hidden during a press still
// reports its release.
void Button::onTouchEnded(eng::Touch* touch, eng::Event* event) {
    // The pictures are put back before the listener runs, as the button may not exist afterwards.
    if (mode_ == MODE_PRESS_IMAGE) {
        pressed_ = false;
        if (pressedImage_ && normal_) {
            pressedImage_->setVisible(false);
            normal_->setVisible(true);
        }
    }
    if (ended_) {
        // The listener may remove the button.
        TouchEndListener call = ended_;
        // The local copy keeps the listener's captures alive even if the call destroys the button
        // or replaces ended_. No member may be used after this line.
        call(touch, event, key_);
    }
}

void Button::onEnter() {
    eng::Node::onEnter();
    // A registered listener is not added twice; onExit clears the pointer, so the next entry
    // registers a new one.
    if (listener_) return;
    auto* listener = eng::TouchListener::create();
    listener->setSwallowTouches(true);
    // The callbacks capture a bare this, so the listener must leave the hub before the button
    // dies; onExit sees to that.
    listener->onBegan = [this](eng::Touch* touch, eng::Event* event) {
        return onTouchBegan(touch, event);
    };
    listener->onEnded = [this](eng::Touch* touch, eng::Event* event) {
        onTouchEnded(touch, event);
    };
    // A cancelled touch (a scene change, the system taking the touch)
    // releases the button as an end does, so no key stays held.
    listener->onCancelled = [this](eng::Touch* touch, eng::Event* event) {
        onTouchEnded(touch, event);
    };
    // The pointer is kept only when the hub took the listener. Otherwise it stays null, onExit has
    // nothing to remove and the next onEnter tries again.
    if (eng::Engine::get().eventHub().addWithNodePriority(listener, this, this))
        listener_ = listener;
}

void Button::onExit() {
    if (listener_) {
        eng::Engine::get().eventHub().remove(listener_);
        listener_ = nullptr;
    }
    eng::Node::onExit();
}

// ---- SkillButton ---------------------------------------------------------------------

SkillButton* SkillButton::create(const std::string& icon, const std::string& frame, float radius,
                                 float left, float top, float right, float bottom) {
    // Insets already come in initRound's order here, unlike in Button::create.
    return build<SkillButton>(
        [&](SkillButton& b) { return b.initRound(icon, frame, radius, left, top, right, bottom); });
}

SkillButton* SkillButton::create(const std::string& icon, const std::string& frame, float width,
                                 float height, int /*kind*/, float left, float top, float right,
                                 float bottom) {
    return build<SkillButton>([&](SkillButton& b) {
        return b.initRect(icon, frame, width, height, left, top, right, bottom);
    });
}

bool SkillButton::initCommon(const std::string& icon, const std::string& frame, float left,
                             float top, float right, float bottom) {
    if (!initButton(icon, MODE_PRESS_IMAGE, left, top, right, bottom, true)) return false;
    // An empty name means no frame, and tuneFramePos then does nothing. The layers from back to
    // front are frame -1, icon 0, shade 2, counter 3.
    if (!frame.empty()) {
        frame_ = eng::Sprite::createWithSpriteFrameName(frame);
        addChild(frame_, -1);
    }
    return true;
}

void SkillButton::addShade(eng::Sprite* picture, bool radial) {
    shade_ = eng::ProgressNode::create(picture);
    // Without a shade the button still works but no longer refuses touches while cooling, which is
    // why the other methods check shade_.
    if (!shade_) return;
    shade_->setType(radial ? eng::ProgressType::Radial : eng::ProgressType::Bar);
    if (!radial) {
        // Anchors the bar at the bottom and lets only its height change, so at 25 % the lowest
        // quarter is still dark.
        shade_->setMidpoint({0, 0});
        shade_->setBarChangeRate({0, 1});
    }
    // Mirroring reverses the direction in which a radial shade sweeps.
    shade_->setScaleX(-1);
    shade_->setPercentage(100);
    // A hidden shade means not cooling, so a new button accepts touches.
    shade_->setVisible(false);
    addChild(shade_, 2);
}

bool SkillButton::initRound(const std::string& icon, const std::string& frame, float radius,
                            float left, float top, float right, float bottom) {
    if (!initCommon(icon, frame, left, top, right, bottom)) return false;
    // The fraction is cut off, so a radius of 30.3 gives a side of 60. The target below gets at
    // least 1 pixel, even for radius 0.
    const int side = static_cast<int>(2 * radius);
    shadeShape_ = eng::ShapeNode::create();
    shadeShape_->drawDot(eng::Vec2(radius, radius), radius, kShadeColor);
    shadeTexture_ = eng::RenderTarget::create(side > 0 ? side : 1, side > 0 ? side : 1);
    if (!shadeTexture_) return false;
    // Cleared to transparent, so the corners outside the disc do not darken the icon.
    shadeTexture_->beginWithClear(eng::Color4F(0, 0, 0, 0));
    shadeTexture_->visitInto(shadeShape_.get());
    shadeTexture_->end();
    addShade(eng::Sprite::createWithTexture(shadeTexture_->texture()), true);
    seconds_ = eng::Label::createWithTTF("0", "STXINGKA.TTF", 30);
    seconds_->setAnchorPoint({0.5f, 0.5f});
    seconds_->setVisible(false);
    addChild(seconds_, 3);
    return true;
}

// Takes the same path as initRound, but with a filled rectangle, a bar shade and a red counter.
bool SkillButton::initRect(const std::string& icon, const std::string& frame, float width,
                           float height, float left, float top, float right, float bottom) {
    if (!initCommon(icon, frame, left, top, right, bottom)) return false;
    const int w = static_cast<int>(width);
    const int h = static_cast<int>(height);
    shadeShape_ = eng::ShapeNode::create();
    shadeShape_->drawPolygon({{0, 0}, {width, 0}, {width, height}, {0, height}}, kShadeColor, 1,
                             kShadeColor);
    shadeTexture_ = eng::RenderTarget::create(w > 0 ? w : 1, h > 0 ? h : 1);
    if (!shadeTexture_) return false;
    shadeTexture_->beginWithClear(eng::Color4F(0, 0, 0, 0));
    shadeTexture_->visitInto(shadeShape_.get());
    shadeTexture_->end();
    addShade(eng::Sprite::createWithTexture(shadeTexture_->texture()), false);
    seconds_ = eng::Label::createWithTTF("0", "STXINGKA.TTF", 30);
    seconds_->setAnchorPoint({0.5f, 0.5f});
    seconds_->setTextColor(eng::Color4B(255, 0, 0, 255));
    seconds_->setVisible(false);
    addChild(seconds_, 3);
    return true;
}

bool SkillButton::onTouchBegan(eng::Touch* touch, eng::Event* event) {
    // Refused before the base class runs, so the began listener is not called and no picture
    // changes.
    if (shade_ && shade_->isVisible()) return false;
    return Button::onTouchBegan(touch, event);
}

void SkillButton::updateCooldown(const Cooldown* cooldown, float dt) {
    if (!cooldown) return;
    switch (cooldown->state) {
        case Cooldown::kReady:
            // Null is passed so that a skill that is simply ready hides its counter without a
            // flash.
            resetCool(nullptr);
            break;
        case Cooldown::kFinished:
            // Lets the next cooldown draw its first value at once instead of waiting out the rest
            // of the last interval.
            refresh_ = 0;
            if (seconds_) {
                seconds_->setString("0");
                seconds_->setVisible(false);
            }
            if (shade_) shade_->setVisible(false);
            // Plays on each call that sees kFinished; nothing here remembers an earlier flash.
            playSlash();
            break;
        case Cooldown::kRunning: {
            // Shown on each running call, ahead of the throttle below, so touches are refused from
            // the first one.
            if (seconds_) seconds_->setVisible(true);
            if (shade_) shade_->setVisible(true);
            // With dt 0.016 an interval of 0.1 is used up on the seventh call (0.1 - 0.112 < 0),
            // which redraws and starts a full interval again.
            refresh_ -= dt;
            if (refresh_ > 0) break;
            refresh_ = kRefresh;
            // Progress counts up while the shade shrinks: 0.25 done leaves 75 % covered.
            if (shade_) shade_->setPercentage((1 - cooldown->progress) * 100);
            // Whole seconds, rounded up: 2500 ms shows 3, 2000 ms 2, 1 ms 1.
            const int left = cooldown->remaining > 0 ? (cooldown->remaining + 999) / 1000 : 0;
            if (seconds_) seconds_->setString(std::to_string(left));
            break;
        }
        default:
            break;
    }
}

void SkillButton::resetCool(const Cooldown* cooldown) {
    // The counter's visibility stands for the shade too, as updateCooldown and enterCD show both
    // together.
    if (seconds_ && seconds_->isVisible()) {
        seconds_->setString("0");
        seconds_->setVisible(false);
        if (shade_) shade_->setVisible(false);
    }
    if (cooldown && cooldown->state == Cooldown::kRunning) playSlash();
}

void SkillButton::playSlash() {
    ActionCaster::instance()->castFrameAnimation("slash", this, 6, 0.1f, effectPos_, 0, false);
}

void SkillButton::enterCD(float seconds) {
    if (!shade_) return;
    // An earlier run would otherwise go on setting the percentage against the new one.
    shade_->stopAllActions();
    shade_->runAction(eng::ProgressFromTo::create(seconds, 100, 0));
    // Nothing here hides the shade once it reaches 0 %, so touches stay refused until
    // updateCooldown or resetCool hides it.
    shade_->setVisible(true);
    if (seconds_) seconds_->setVisible(true);
}

void SkillButton::changeIconRes(const std::string& icon) {
    // Frame, shade, counter and touch rectangle stay, so a cooldown in progress goes on over the
    // new icon.
    makeImages(icon);
}

void SkillButton::tuneFramePos(float x, float y) {
    if (frame_) frame_->setPosition(x, y);
}

void SkillButton::tuneShieldPos(float x, float y) {
    if (shade_) shade_->setPosition(x, y);
}

void SkillButton::tuneLabelPos(float x, float y) {
    if (seconds_) seconds_->setPosition(x, y);
}

}  // namespace zib
