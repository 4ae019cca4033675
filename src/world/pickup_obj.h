#pragma once
// A dropped reward on its way to the hero. The reward is credited to the
// hero when the pickup is made (the flight is only its picture): an
// ordinary item is thrown out of the dropper, falls under gravity, lands
// once with a bounce on the ground or a box platform (it follows a slope
// until it drops below it) and then moves into the hero's body over about
// 30 frames; a soul (item types 14 and 15) flies straight at the hero on a
// curving path with a light trail. When it reaches the hero the item's
// collect burst plays and the pickup asks the world to remove it.
//
// Pickups are made by PickupObjFactory::make and handed to the battle world,
// which owns and deletes them. The hero is the current battle world's
// (GameContext::gameScene at creation, the pickup's own world afterwards).
// Main thread only.
#include <cstdint>

#include "engine/base/ref_containers.h"
#include "world/object.h"
#include "world/rect2d.h"

namespace eng {
class Node;
class Trail;
}  // namespace eng

namespace zib {

class PlatForm;
class Unit;

class PickupObj : public Object {
public:
    enum State { DROPPING = 0, COLLECTING = 1, REMOVED = 2 };
    // Soul items: homing flight, no fall.
    static constexpr int TYPE_MONEY = 2;
    static constexpr int TYPE_SOUL_1 = 14;
    static constexpr int TYPE_SOUL_2 = 15;
    // Every pickup starts this far above the point it was dropped at.
    static constexpr float START_HEIGHT = 150.0f;
    // Frames an ordinary item takes to reach the hero at 60 frames a second.
    static constexpr int APPROACH_FRAMES = 30;
    // The bounce of a landing, straight up.
    static constexpr float BOUNCE_SPEED = 600.0f;
    // The height of a landing where nothing lies below.
    static constexpr float EMPTY_GROUND = 0.1f;

    explicit PickupObj(int id);
    ~PickupObj() override;

    // The data row, the hero, the picture, the reward credited to the hero
    // (hero->addItem), the throw or the soul's start. False, with nothing
    // credited, when the item has no data row or the world has no hero. z
    // and w are not used.
    virtual bool init(int itemId, int count, float x, float y, float z, float w, float scale);

    // Dropping, collecting, then fading once removed.
    void update(float dt) override;
    // The picture's box at creation, moved to the pickup.
    Rect2D getBodyBox() const override;
    // The item icon or the soul skeleton.
    eng::Node* getSprite() const { return sprite_.get(); }
    // Null for ordinary items.
    eng::Trail* getTrail() const { return trail_.get(); }
    // State 2 and the world asked to remove the pickup; a second call does
    // nothing.
    void destroy();
    // The picture at (x, y).
    void refreshDisplay();

    // ---- The steps of a frame --------------------------------------------------
    void updateDropPhysics(float dt);
    void autoPickup(float dt, Unit* hero);
    void updateFollow(float dt, Unit* hero);
    void updatePickPhysics(float dt);
    // An idle bob between 0 and 10 (not used by the frame).
    void updateIdlePhysics(float dt);

    // ---- What it is ---------------------------------------------------------------------
    int getItemId() const { return itemId_; }
    int getCount() const { return count_; }
    int getState() const { return state_; }
    float getGroundY() const { return groundY_; }
    float getVelocityX() const { return vx_; }
    float getVelocityY() const { return vy_; }
    void setVelocity(float vx, float vy) {
        vx_ = vx;
        vy_ = vy;
    }
    // 0 for ordinary items; 3 to 7 for souls.
    int getHoming() const { return homing_; }
    void setHoming(int homing) { homing_ = homing; }
    int getApproachFrames() const { return approachFrames_; }
    // The sloped platform met during the fall.
    PlatForm* getPlatform() const { return platform_; }
    float getTargetX() const { return targetX_; }
    float getTargetY() const { return targetY_; }

protected:
    void onEnterScene(const float* position) override;
    void preExitScene() override;

private:
    // Whether the pickup has reached the hero this frame.
    bool collecting(float dt, Unit* hero);
    // The hero's addItem, logged either way.
    void credit(Unit* hero);
    // Lands at height h: one bounce straight up.
    void land(float h);
    GameScene* world() const;

    int itemId_ = 0;
    int count_ = 0;
    float groundY_ = 0.0f;
    int state_ = DROPPING;
    eng::RefPtr<eng::Node> sprite_;
    eng::RefPtr<eng::Trail> trail_;
    float vx_ = 0.0f;
    float vy_ = 0.0f;
    Rect2D bodyBox_;
    int homing_ = 0;
    int approachFrames_ = APPROACH_FRAMES;
    PlatForm* platform_ = nullptr;
    float targetOffsetX_ = 0.0f;
    float targetOffsetY_ = 0.0f;
    float targetX_ = 0.0f;
    float targetY_ = 0.0f;
};

class PickupObjFactory {
public:
    // A pickup numbered from a process-wide counter that starts at 1000,
    // initialised with the arguments; null (deleted) when init fails. The
    // caller enters it into the battle world, which then owns it.
    static PickupObj* make(int itemId, int count, float x, float y, float z, float w, float scale);
};

}  // namespace zib
