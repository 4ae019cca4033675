#pragma once
// Portals: rectangles of a map through which the hero leaves the scene for
// another scene of the level, for the world map or out of the battle. The
// stage makes them from the tile map's "port" objects and keeps them by
// name; the battle world steps them and the level flow asks each whether the
// hero may pass (canChangeScene).
//
//  - Portal: a plain area, passable on the frame the hero walks into it. A
//    hero placed inside it must step out and back first.
//  - ActivePortal: shown by a skeleton; used once, by holding Up inside it
//    or by touching it while the hero stands inside.
//  - ActiveStatePortal: an active portal that stays shut until the hero's
//    skill of the right target type hits it.
//
// A portal whose target scene's one-time reward was taken stays shut. One
// with a combat-power limit above the hero's says so (prompt 517) instead of
// letting him pass. Main thread only.
#include <memory>
#include <string>

#include "engine/base/ref_containers.h"
#include "engine/base/value.h"
#include "world/game_object.h"

namespace eng {
class Node;
namespace ui {
class Widget;
}
}  // namespace eng

namespace skel {
class SkeletonNode;
}

namespace zib {

class Portal : public GameObject {
public:
    static constexpr int TOUCH_OUTSIDE = 0;
    static constexpr int TOUCH_ENTERED = 1;
    static constexpr int TOUCH_INSIDE = 2;
    // The prompt shown when the hero's combat power is below the limit.
    static constexpr int TEXT_POWER_LIMIT = 517;

    // The kinds of "port" objects by their "type".
    static constexpr int KIND_ACTIVE = 1;
    static constexpr int KIND_ACTIVE_STATE = 2;
    // A portal of the kind a "port" object's type names (1 active, 2
    // active-state, anything else plain), with object type 10, not yet read.
    static std::unique_ptr<Portal> make(int kind, int id);

    explicit Portal(int id);
    ~Portal() override;

    // Reads "x", "y", "width", "height", "goRes", "goPos", "passFlag" and
    // "limit" from the "port" object and makes the display nodes.
    virtual bool init(const eng::ValueMap& properties);
    virtual void setRect(float x, float y, float width, float height);
    // Moves the rect's origin there too.
    void setPos(float x, float y, float z) override;
    const Rect2D& getRect() const { return rect_; }

    // Steps the touch state by the hero's position, then the display.
    void update(float dt) override;
    // Whether the hero may go through now (the level flow asks every frame).
    virtual bool canChangeScene();
    // Not when the target scene's reward has been taken.
    bool isOpen() const;
    // The hero's combat power reaches the limit (always without one).
    bool isLimit() const;

    virtual int getTargetScene() const { return targetScene_; }
    virtual void setTargetScene(int id) { targetScene_ = id; }
    virtual const std::string& getTargetPortalName() const { return targetPortalName_; }
    virtual void setTargetPortalName(const std::string& name) { targetPortalName_ = name; }
    void setActivate(int on) { activate_ = on; }
    int getActivate() const { return activate_; }
    int getTouchState() const { return touchState_; }
    int getLimit() const { return limit_; }
    bool isPassFlag() const { return passFlag_; }
    const std::string& getGoSkeleton() const { return goSkeleton_; }
    const std::string& getGoAnimation() const { return goAnimation_; }
    eng::Vec2 getGoPos() const { return goPos_; }

    // The go effect (an open portal with one, on its display): one per
    // portal, restarted by every call.
    virtual void playGo();
    // The go effect now shown, or null.
    skel::SkeletonNode* getGoEffect() const { return goEffect_.get(); }
    // The display nodes at the bottom centre of the rect.
    virtual void refreshDisplay();
    eng::Node* getPortalDisplay() const { return displayNode_.get(); }
    eng::Node* getEffectNode() const { return effectNode_.get(); }

protected:
    void onEnterScene(const float* position) override;
    void preExitScene() override;
    // The hero's position when a hero exists.
    bool heroPosition(float& x, float& y) const;
    bool rectContains(float x, float y) const;
    void promptLimit() const;

    int targetScene_ = 0;
    std::string targetPortalName_;
    Rect2D rect_;
    int activate_ = 0;
    int touchState_ = TOUCH_INSIDE;
    std::string goSkeleton_;
    std::string goAnimation_;
    eng::Vec2 goPos_{-30.0f, 200.0f};
    eng::RefPtr<eng::Node> displayNode_;
    eng::RefPtr<eng::Node> effectNode_;
    eng::RefPtr<skel::SkeletonNode> goEffect_;
    int limit_ = -1;
    bool limitPrompted_ = false;
    bool passFlag_ = false;
    // Expires with the portal: skeleton and touch callbacks check it.
    std::shared_ptr<char> alive_ = std::make_shared<char>();
};

class ActivePortal : public Portal {
public:
    using Portal::Portal;
    ~ActivePortal() override;

    // Also "res": the skeleton that shows the portal ("open" looping) and
    // the touch area over the rect.
    bool init(const eng::ValueMap& properties) override;
    void setRect(float x, float y, float width, float height) override;
    // Up held inside the rect while the scene is not locked triggers it.
    void update(float dt) override;
    Rect2D getBodyBox() const override;
    bool canChangeScene() override;

    // Once: with the hero inside the rect (and enough combat power) the
    // portal is used and the level flow is told.
    void trigger();
    // A touch-began on the touch area, when the scene is not locked.
    virtual void onTouchBody(int touchKind);
    bool isTriggered() const { return triggered_; }
    skel::SkeletonNode* getSkeleton() const { return skeleton_.get(); }
    eng::ui::Widget* getTouchArea() const { return touchArea_.get(); }

protected:
    // Whether the Up key is held inside the rect this frame.
    void updateUp();

    eng::RefPtr<skel::SkeletonNode> skeleton_;
    bool canChange_ = false;
    bool triggered_ = false;
    eng::RefPtr<eng::ui::Widget> touchArea_;
    // The current press of Up has been told the limit already.
    bool upPrompted_ = false;
    // Trigger called from a touch (each touch is its own attempt).
    bool touchAttempt_ = false;
};

class ActiveStatePortal : public ActivePortal {
public:
    using ActivePortal::ActivePortal;

    // Also "skillTarget"; "close" until opened, or looking open in a scene
    // already passed.
    bool init(const eng::ValueMap& properties) override;
    // A hit of the hero's attack box breaks it open; once open it is used
    // like an active portal.
    void update(float dt) override;
    // The hero's current skill has the portal's target type.
    bool canBeAttacked() const override;
    // Never shows the go effect on its own (it comes with the opening).
    void playGo() override;
    void onTouchBody(int touchKind) override;

    // "break", then looking open; once.
    void open();
    void playOpenAnim();
    bool isOpened() const { return opened_; }
    int getSkillTarget() const { return skillTarget_; }

private:
    bool opened_ = false;
    int skillTarget_ = 0;
};

}  // namespace zib
