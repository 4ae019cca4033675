/*
 * Turns a touch near the on-screen control into one held direction key. A touch reaches
 * SneakyJoystick first: it converts the point to its own space, updates its velocity, and then
 * calls back into JoystickPad, which reads that velocity, picks the key and swaps it on the shared
 * Joystick. Ending or cancelling the touch runs goHome, which releases the key and puts the pad
 * back. The sizes build on each other, so updateView sets the radii before it sizes the stick, and
 * takeHome comes after it because the limits use the activation radius.
 */
#include "gui/joystick_pad.h"

#include <cmath>
#include <numbers>

#include "engine/core/engine.h"
#include "engine/input/event_hub.h"
#include "engine/input/listeners.h"
#include "engine/input/touch.h"
#include "engine/nodes/sprite.h"
#include "meta/guide_manager.h"
#include "unit/joystick.h"
#include "world/level_manager.h"

namespace zib {

namespace {

constexpr float kPi = std::numbers::pi_v<float>;
constexpr float kThumbRadius = 32;
constexpr float kDPadDeadRadius = 10;
// The velocity the pad reads is the stick's times this.
constexpr float kVelocityScale = 50;
constexpr float kKnobRest = 0.8f;
constexpr float kKnobHeld = 0.9f;
// The floating pad's activation reach, in radii (less in the home town).
constexpr float kActivation = 3;
constexpr float kActivationHome = 2;
constexpr float kLimitFraction = 0.45f;
constexpr int kGuideJoystick = 1;

constexpr const char* kFixedBase = "Input/point.png";
constexpr const char* kFloatingBase = "Input/back1.png";
constexpr const char* kKnob = "Input/padStick.png";

// Arrow i stands for this key: up, right, down, left.
constexpr int kArrowKeys[4] = {Joystick::UP, Joystick::RIGHT, Joystick::DOWN, Joystick::LEFT};
struct ArrowPlace {
    eng::Vec2 offset;
    float rotation;
};
constexpr ArrowPlace kFixedArrows[4] = {{{0, 36}, 0}, {{62, 0}, 0}, {{0, -36}, 0}, {{-62, 0}, 0}};
// These four share one picture, so each place turns it; unrotated it serves as the right arrow.
// The fixed arrows have a picture per direction and need no turn.
constexpr ArrowPlace kFloatingArrows[4] = {
    {{0, 50}, -90}, {{50, 0}, 0}, {{0, -50}, 90}, {{-50, 0}, 180}};

float length(eng::Vec2 v) {
    return std::sqrt(v.x * v.x + v.y * v.y);
}

}  // namespace

// 2.5 gives floor(3.0) = 3 and -2.5 gives ceil(-3.0) = -3.
float round(float x) {
    return x > 0 ? std::floor(x + 0.5f) : std::ceil(x - 0.5f);
}

// ---- SneakyJoystick --------------------------------------------------------------------

SneakyJoystick* SneakyJoystick::create(const eng::Rect& rect) {
    auto* stick = new (std::nothrow) SneakyJoystick();
    if (!stick) return nullptr;
    if (!stick->init() || !stick->initWithRect(rect)) {
        delete stick;
        return nullptr;
    }
    stick->autorelease();
    return stick;
}

// The listener's lambdas hold a bare this, so a listener still registered has to go before the
// object does.
SneakyJoystick::~SneakyJoystick() {
    if (listener_) eng::Engine::get().eventHub().remove(listener_);
}

// Can be run again on a live stick: it resets motion, options and radii but leaves the callbacks
// and the listener alone. The range is half the rect's width; the height is not used.
bool SneakyJoystick::initWithRect(const eng::Rect& rect) {
    stickPosition_ = {0, 0};
    degrees_ = 0;
    velocity_ = {0, 0};
    autoCenter_ = true;
    isDPad_ = false;
    hasDeadzone_ = false;
    directions_ = 4;
    setJoystickRadius(rect.size.width * 0.5f);
    setThumbRadius(kThumbRadius);
    setDeadRadius(0);
    setPosition(rect.origin);
    return true;
}

void SneakyJoystick::setIsDPad(bool on) {
    isDPad_ = on;
    if (on) {
        hasDeadzone_ = true;
        setDeadRadius(kDPadDeadRadius);
    }
}

// The square is stored with the radius so that distance tests need no square root; both have to
// change together.
void SneakyJoystick::setJoystickRadius(float r) {
    joystickRadius_ = r;
    joystickRadiusSq_ = r * r;
}

void SneakyJoystick::setThumbRadius(float r) {
    thumbRadius_ = r;
    thumbRadiusSq_ = r * r;
}

void SneakyJoystick::setDeadRadius(float r) {
    deadRadius_ = r;
    deadRadiusSq_ = r * r;
}

bool SneakyJoystick::updateVelocity(eng::Vec2 p) {
    const float d2 = p.x * p.x + p.y * p.y;
    // The comparison is inclusive, so with a dead radius of 0 the exact centre still counts as
    // still.
    if (d2 <= deadRadiusSq_) {
        velocity_ = {0, 0};
        degrees_ = 0;
        stickPosition_ = p;
        return false;
    }
    float angle = std::atan2(p.y, p.x);
    // atan2 gives -pi to pi; this moves the lower half up, so straight down reads 270 degrees and
    // not -90.
    if (angle < 0) angle += 2 * kPi;
    if (isDPad_ && directions_ > 0) {
        const float sector = (360.0f / static_cast<float>(directions_)) * kPi / 180.0f;
        // With 4 directions a sector is 90 degrees: 50 / 90 = 0.56 rounds to 1, giving 90. An
        // angle of 350 rounds to 4 sectors and is reported as 360.
        angle = zib::round(angle / sector) * sector;
    }
    // Beyond the range the thumb is pulled back to the rim along its angle: with a radius of
    // 137.5, (275, 0) becomes (137.5, 0) and the velocity (1, 0).
    if (d2 > joystickRadiusSq_ || isDPad_)
        p = {std::cos(angle) * joystickRadius_, std::sin(angle) * joystickRadius_};
    // A zero radius has no range to speak of: the stick stays still.
    velocity_ = joystickRadius_ > 0 ? eng::Vec2{p.x / joystickRadius_, p.y / joystickRadius_}
                                    : eng::Vec2{0, 0};
    degrees_ = angle * 180.0f / kPi;
    stickPosition_ = p;
    return true;
}

bool SneakyJoystick::onTouchBegan(eng::Touch* touch, eng::Event* event) {
    if (!touch) return false;
    const eng::Vec2 p = convertToNodeSpace(touch->location());
    const float r = joystickRadius_;
    if (p.x < -r || p.x > r || p.y < -r || p.y > r) return false;
    // The box test above is a cheap first cut; this one is strict, so a touch exactly on the rim
    // is refused, and a zero radius accepts none.
    if (!(p.x * p.x + p.y * p.y < joystickRadiusSq_)) return false;
    // A touch that lands in the dead zone is accepted without calling began_; the owner first
    // hears of it from moved_, once the thumb is outside the zone.
    if (!updateVelocity(p) || !began_) return true;
    return began_(touch, event);
}

void SneakyJoystick::onTouchMoved(eng::Touch* touch, eng::Event* event) {
    if (!touch) return;
    if (updateVelocity(convertToNodeSpace(touch->location())) && moved_) moved_(touch, event);
}

void SneakyJoystick::onTouchEnded(eng::Touch* touch, eng::Event* event) {
    eng::Vec2 p{0, 0};
    // With auto-centre, or without a touch, p stays at the origin, which lies in the dead zone and
    // so zeroes the velocity. ended_ is called either way.
    if (!autoCenter_ && touch) p = convertToNodeSpace(touch->location());
    updateVelocity(p);
    if (ended_) ended_(touch, event);
}

void SneakyJoystick::onTouchCancelled(eng::Touch* touch, eng::Event* event) {
    onTouchEnded(touch, event);
}

void SneakyJoystick::onEnterTransitionFinished() {
    eng::Node::onEnterTransitionFinished();
    if (listener_) return;
    auto* listener = eng::TouchListener::create();
    listener->setSwallowTouches(false);
    listener->onBegan = [this](eng::Touch* t, eng::Event* e) { return onTouchBegan(t, e); };
    listener->onMoved = [this](eng::Touch* t, eng::Event* e) { onTouchMoved(t, e); };
    listener->onEnded = [this](eng::Touch* t, eng::Event* e) { onTouchEnded(t, e); };
    listener->onCancelled = [this](eng::Touch* t, eng::Event* e) { onTouchCancelled(t, e); };
    // The pointer is kept only if the hub took the listener, so a non-null listener_ means
    // registered.
    if (eng::Engine::get().eventHub().addWithNodePriority(listener, this, this))
        listener_ = listener;
}

void SneakyJoystick::onExit() {
    if (listener_) {
        eng::Engine::get().eventHub().remove(listener_);
        // Clearing it keeps the destructor from removing the listener a second time and lets the
        // next entry register a new one.
        listener_ = nullptr;
    }
    eng::Node::onExit();
}

// ---- JoystickPad -----------------------------------------------------------------------

JoystickPad* JoystickPad::create() {
    return eng::createAuto<JoystickPad>();
}

bool JoystickPad::init() {
    if (!eng::ui::Widget::init()) return false;
    setName(kName);
    base_ = eng::Sprite::createWithSpriteFrameName(kFixedBase);
    addChild(base_, 0);
    // Entries 0-3 are the fixed arrows in the order up, right, down, left; 4 and 5 are the
    // floating arrow at rest and pressed. They must be filled before updateView, which builds
    // frame names from them.
    pictures_ = {"input_1", "input_4", "input_2", "input_3", "arrow1", "arrow"};
    updateView();
    return true;
}

std::string JoystickPad::arrowName(int i, bool pressed) const {
    if (floating_) return "Input/" + pictures_[pressed ? 5 : 4] + ".png";
    return "Input/" + pictures_[i] + (pressed ? "_down" : "") + ".png";
}

void JoystickPad::updateView() {
    // The knob is made the first time the pad floats and is afterwards just hidden or shown. Its
    // half width has to be known before the floating radius is worked out.
    if (floating_ && !knob_) {
        knob_ = eng::Sprite::createWithSpriteFrameName(kKnob);
        knob_->setName("padStick");
        addChild(knob_, 1);
        knobHalfWidth_ = knob_->contentSize().width * 0.5f;
        knob_->setScale(kKnobRest);
    }
    if (knob_) knob_->setVisible(floating_);
    if (!floating_) {
        base_->setSpriteFrame(kFixedBase);
        radius_ = FIXED_RADIUS;
    } else {
        base_->setSpriteFrame(kFloatingBase);
        // With a base 200 wide and a knob 80 wide the radius is 100 - 20 = 80, and the reach is
        // 240, or 160 at home.
        radius_ = base_->contentSize().width * 0.5f - knobHalfWidth_ * 0.5f;
        const bool home = LevelManager::instance()->isHome();
        activationRadius_ = radius_ * (home ? kActivationHome : kActivation);
    }
    updateSneakyJoy();
    const ArrowPlace* places = floating_ ? kFloatingArrows : kFixedArrows;
    for (int i = 0; i < 4; ++i) {
        if (!arrows_[i]) {
            arrows_[i] = eng::Sprite::create();
            addChild(arrows_[i]);
        }
        arrows_[i]->setPosition(base_->position() + places[i].offset);
        arrows_[i]->setRotation(places[i].rotation);
    }
    currentKey_ = -1;
    touchOffset_ = {0, 0};
    showArrows();
}

void JoystickPad::updateSneakyJoy() {
    if (!stick_) {
        stick_ = SneakyJoystick::create(eng::Rect(0, 0, 0, 0));
        if (!stick_) return;
        stick_->setName("sneakyJoystick");
        stick_->setTouchBeganCallback(
            [this](eng::Touch* t, eng::Event* e) { return onTouchBegan(t, e); });
        stick_->setTouchMoveCallback([this](eng::Touch* t, eng::Event* e) { onTouchMoved(t, e); });
        stick_->setTouchEndCallback([this](eng::Touch* t, eng::Event* e) { onTouchEnded(t, e); });
        addChild(stick_);
    }
    // The stick halves this side, so the fixed range is 2.5 * 110 / 2 = 137.5, somewhat beyond the
    // pad's own radius.
    const float side = floating_ ? RANGE_SIDE * activationRadius_ : RANGE_SIDE * radius_;
    stick_->initWithRect(eng::Rect(0, 0, side, side));
    stick_->setAutoCenter(true);
    stick_->setHasDeadzone(true);
    // Has to follow initWithRect, which sets the dead radius back to 0.
    stick_->setDeadRadius(DEAD_RADIUS);
}

void JoystickPad::setPadMode(bool floating) {
    if (floating == floating_) return;
    floating_ = floating;
    updateView();
    takeHome();
}

void JoystickPad::takeHome() {
    home_ = position();
    if (floating_) {
        // With a base 200 wide w is 90; a home of (150, 150) and a reach of 240 then give limits
        // from (90, 90) to (300, 300). The lower limit does not depend on the home.
        const float w = base_->contentSize().width * kLimitFraction;
        lower_ = {w, w};
        upper_ = {activationRadius_ + home_.x - w, activationRadius_ + home_.y - w};
    }
}

bool JoystickPad::updateJoystick(eng::Vec2 v, bool /*flag*/) {
    if (floating_ && knob_) {
        knob_->setPosition(v);
        knob_->setScale(kKnobHeld);
    }
    // The cast drops the fraction, so the whole-degree ranges below leave no gaps: 50.9 becomes 50
    // and is still right, 51 is up. What remains, from 130 round to -130, is left. A zero vector
    // would read as 0 degrees, that is right.
    const int deg = static_cast<int>(std::atan2(v.y, v.x) * 57.29578f);
    int key = Joystick::LEFT;
    if (deg >= -50 && deg <= 50)
        key = Joystick::RIGHT;
    else if (deg >= 51 && deg <= 129)
        key = Joystick::UP;
    else if (deg >= -129 && deg <= -51)
        key = Joystick::DOWN;
    if (key != currentKey_) {
        Joystick* joy = Joystick::instance();
        // The old key is released before the new one is pressed, so the pad holds at most one
        // direction. An unchanged key sends nothing.
        if (currentKey_ != -1) joy->releaseButton(currentKey_);
        currentKey_ = key;
        joy->pressButton(key);
    }
    showArrows();
    return true;
}

void JoystickPad::showArrows() {
    for (int i = 0; i < 4; ++i) {
        if (!arrows_[i]) continue;
        const std::string name = arrowName(i, kArrowKeys[i] == currentKey_);
        // Skips the sprite when its frame is already showing, since this runs on every update of
        // the thumb.
        if (name == arrowShown_[i]) continue;
        arrowShown_[i] = name;
        arrows_[i]->setSpriteFrame(name);
    }
}

bool JoystickPad::onTouchBegan(eng::Touch* touch, eng::Event* /*event*/) {
    if (!touch || !stick_) return false;
    if (floating_) {
        // The reach is measured from the home and not from where the pad stands now; home_ is in
        // the parent's space, hence the conversion.
        const eng::Vec2 homeWorld = parent() ? parent()->convertToWorldSpace(home_) : home_;
        if (length(touch->location() - homeWorld) > activationRadius_) return false;
        const eng::Vec2 local = convertToNodeSpace(touch->location());
        touchOffset_ = local;
        const float d = length(local);
        if (d > radius_) {
            const eng::Vec2 pull = local * (radius_ / d);
            // Moves the pad just far enough to put the thumb on its rim: with a radius of 80 and a
            // touch at (200, 0), pull is (80, 0) and the pad shifts by 120, before the limits cut
            // it back.
            eng::Vec2 next = position() + local - pull;
            next.x = std::min(std::max(next.x, lower_.x), upper_.x);
            next.y = std::min(std::max(next.y, lower_.y), upper_.y);
            setPosition(next);
            touchOffset_ = pull;
        }
    }
    GuideManager::instance()->guideCanel(kGuideJoystick);
    // The stick set this velocity before calling here, so it is measured from the pad's place
    // before the jump.
    updateJoystick(stick_->getVelocity() * kVelocityScale, false);
    return true;
}

void JoystickPad::onTouchMoved(eng::Touch* touch, eng::Event* /*event*/) {
    if (!touch || !stick_) return;
    if (floating_) {
        const eng::Vec2 local = convertToNodeSpace(touch->location());
        if (local == touchOffset_) return;
        touchOffset_ = local;
    }
    updateJoystick(stick_->getVelocity() * kVelocityScale, false);
}

void JoystickPad::onTouchEnded(eng::Touch* /*touch*/, eng::Event* /*event*/) {
    goHome(true);
}

// The stick forwards a cancelled touch to its own onTouchEnded, whose callback leads to the pad's
// onTouchEnded and so to goHome.
void JoystickPad::onTouchCancelled(eng::Touch* /*touch*/, eng::Event* /*event*/) {}

void JoystickPad::releaseKey() {
    goHome(false);
}

void JoystickPad::goHome(bool always) {
    if (floating_) {
        if (knob_) {
            knob_->setPosition(0, 0);
            knob_->setScale(kKnobRest);
        }
        if (position() != home_) setPosition(home_);
    }
    // A touch end lets go of whatever is held (-1 when nothing is); the
    // controls' own release (hidden, paused) only of a held key.
    if (always || currentKey_ != -1) Joystick::instance()->releaseButton(currentKey_);
    currentKey_ = -1;
    showArrows();
}

void JoystickPad::update(float /*dt*/) {}

void JoystickPad::onEnter() {
    eng::ui::Widget::onEnter();
    updateSneakyJoy();
    // Nothing held survives a change of stage.
    Joystick::instance()->clear();
    // Matches the cleared key state; with the old key left here, a new touch in the same direction
    // would press nothing.
    currentKey_ = -1;
    showArrows();
}

}  // namespace zib
