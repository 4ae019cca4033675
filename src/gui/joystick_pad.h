#pragma once
// The on-screen direction control of a level. SneakyJoystick is the stick
// model: it owns the touch listener (registered once its scene's entry has
// finished, removed when it leaves the stage; it never swallows), clamps the
// thumb to its range and reports a velocity of length at most 1 and an
// angle. JoystickPad is the visible control that holds one of the four
// direction keys of the joystick key state pressed while the thumb is out
// of the dead zone: the fixed kind, a round base with four arrows, or the
// floating pad, whose base and knob jump towards a thumb that lands near
// it and return home when it lets go. Main thread only.
#include <array>
#include <functional>
#include <string>

#include "engine/base/geometry.h"
#include "engine/ui/widget.h"

namespace eng {
class Event;
class Sprite;
class Touch;
class TouchListener;
}  // namespace eng

namespace zib {

// Rounds half away from zero.
float round(float x);

class SneakyJoystick : public eng::Node {
public:
    using BeganCallback = std::function<bool(eng::Touch*, eng::Event*)>;
    using TouchCallback = std::function<void(eng::Touch*, eng::Event*)>;

    static SneakyJoystick* create(const eng::Rect& rect);
    ~SneakyJoystick() override;
    bool initWithRect(const eng::Rect& rect);

    virtual eng::Vec2 getStickPosition() const { return stickPosition_; }
    virtual float getDegrees() const { return degrees_; }
    virtual eng::Vec2 getVelocity() const { return velocity_; }
    virtual bool getAutoCenter() const { return autoCenter_; }
    virtual void setAutoCenter(bool on) { autoCenter_ = on; }
    virtual bool getIsDPad() const { return isDPad_; }
    virtual bool getHasDeadzone() const { return hasDeadzone_; }
    virtual void setHasDeadzone(bool on) { hasDeadzone_ = on; }
    virtual int getNumberOfDirections() const { return directions_; }
    virtual void setNumberOfDirections(int n) { directions_ = n; }
    virtual float getJoystickRadius() const { return joystickRadius_; }
    virtual float getThumbRadius() const { return thumbRadius_; }
    virtual float getDeadRadius() const { return deadRadius_; }

    // A d-pad snaps the angle to its directions, keeps the stick on the rim
    // and has a dead radius of 10.
    void setIsDPad(bool on);
    void setJoystickRadius(float r);
    void setThumbRadius(float r);
    void setDeadRadius(float r);

    void setTouchBeganCallback(BeganCallback cb) { began_ = std::move(cb); }
    void setTouchMoveCallback(TouchCallback cb) { moved_ = std::move(cb); }
    void setTouchEndCallback(TouchCallback cb) { ended_ = std::move(cb); }

    // p relative to the model's origin; false (and a still stick) inside
    // the dead zone.
    bool updateVelocity(eng::Vec2 p);

    virtual bool onTouchBegan(eng::Touch* touch, eng::Event* event);
    virtual void onTouchMoved(eng::Touch* touch, eng::Event* event);
    virtual void onTouchEnded(eng::Touch* touch, eng::Event* event);
    virtual void onTouchCancelled(eng::Touch* touch, eng::Event* event);

    void onEnterTransitionFinished() override;
    void onExit() override;

    bool isListening() const { return listener_ != nullptr; }

private:
    float joystickRadiusSq_ = 0;
    float thumbRadiusSq_ = 0;
    float deadRadiusSq_ = 0;
    eng::Vec2 stickPosition_;
    float degrees_ = 0;
    eng::Vec2 velocity_;
    bool autoCenter_ = true;
    bool isDPad_ = false;
    bool hasDeadzone_ = false;
    int directions_ = 4;
    float joystickRadius_ = 0;
    float thumbRadius_ = 0;
    float deadRadius_ = 0;
    eng::TouchListener* listener_ = nullptr;  // held by the event hub while registered
    BeganCallback began_;
    TouchCallback ended_;
    TouchCallback moved_;
};

class JoystickPad : public eng::ui::Widget {
public:
    static constexpr const char* kName = "JoystickPad";
    static constexpr float FIXED_RADIUS = 110;
    static constexpr float DEAD_RADIUS = 30;
    // The stick's range is this many radii wide.
    static constexpr float RANGE_SIDE = 2.5f;

    static JoystickPad* create();
    bool init() override;

    // false: the fixed joystick, true: the floating pad. A change rebuilds
    // the pictures and the stick's range and takes the pad's position as its
    // home (the controls place the pad first).
    void setPadMode(bool floating);
    // The pad's position becomes its home (and, floating, the limits follow
    // it), even without a change of kind.
    void takeHome();
    void updateView();
    void updateSneakyJoy();
    // v = the stick's velocity x 50. Presses the key of v's direction,
    // releasing the one held before.
    bool updateJoystick(eng::Vec2 v, bool flag);
    // Lets go of the held key (touch end, a cancelled touch, the controls
    // hidden or paused): the knob and the pad go home, the arrows rest.
    void releaseKey();

    bool onTouchBegan(eng::Touch* touch, eng::Event* event) override;
    void onTouchMoved(eng::Touch* touch, eng::Event* event) override;
    void onTouchEnded(eng::Touch* touch, eng::Event* event) override;
    void onTouchCancelled(eng::Touch* touch, eng::Event* event) override;
    void update(float dt) override;
    void onEnter() override;

    bool isFloating() const { return floating_; }
    int currentKey() const { return currentKey_; }
    float radius() const { return radius_; }
    float activationRadius() const { return activationRadius_; }
    const eng::Vec2& homePosition() const { return home_; }
    const eng::Vec2& lowerLimit() const { return lower_; }
    const eng::Vec2& upperLimit() const { return upper_; }
    eng::Sprite* base() const { return base_; }
    eng::Sprite* knob() const { return knob_; }
    SneakyJoystick* stick() const { return stick_; }
    // The frame name arrow i (up, right, down, left) shows.
    const std::string& arrowPicture(int i) const { return arrowShown_[i]; }

private:
    // The arrows' pictures for the current key.
    void showArrows();
    std::string arrowName(int i, bool pressed) const;
    // The knob and the floating pad home, the arrows at rest; the held key
    // released (always: even none, as a touch end does).
    void goHome(bool always);

    eng::Sprite* base_ = nullptr;  // children
    eng::Sprite* knob_ = nullptr;
    std::array<eng::Sprite*, 4> arrows_ = {};
    std::array<std::string, 4> arrowShown_;
    float radius_ = FIXED_RADIUS;
    float knobHalfWidth_ = 0;
    int currentKey_ = -1;
    eng::Vec2 touchOffset_;
    std::array<std::string, 6> pictures_;
    bool floating_ = false;
    eng::Vec2 home_;
    float activationRadius_ = 0;
    eng::Vec2 lower_;
    eng::Vec2 upper_;
    SneakyJoystick* stick_ = nullptr;  // a child
};

}  // namespace zib
