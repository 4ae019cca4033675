#pragma once
// A missile a unit fires during a skill (object type 5): an arrow, a spell,
// a bomb, a falling strike. It waits its fire delay, then flies (or stays)
// under its movement behaviour, tests its box against the units hostile to
// its owner once per attack sequence, and deals the skill's damage with its
// own crit roll, knock-back, hit effect, buff and hit-stop. Made only by
// ProjectileFactory::make from a ProjectileData record; the battle world
// updates it every frame and deletes it in the frame after it destroyed
// itself. Main thread only.
#include <memory>
#include <string>

#include "engine/base/ref_containers.h"
#include "unit/unit.h"
#include "world/game_object.h"

namespace eng {
class Node;
class Sprite;
}  // namespace eng

namespace skel {
class SkeletonNode;
struct Event;
}  // namespace skel

namespace zib {

class ProjectileBehavior;
struct ProjectileData;

class Projectile : public GameObject {
public:
    // Bits of the record's "flags".
    static constexpr int FLAG_REHIT = 1 << 1;
    static constexpr int FLAG_DESTROY_AFTER_HITS = 1 << 3;
    static constexpr int FLAG_OWNER_OFFSET = 1 << 4;
    static constexpr int FLAG_HARMLESS = 1 << 5;
    static constexpr int FLAG_KEEP_FACING = 1 << 6;
    // A fire delay of 0 waits one frame at 60 frames a second.
    static constexpr float ONE_FRAME = 0.016666668f;

    Projectile(int id, const ProjectileData& data);
    ~Projectile() override;

    // Owner, crit rate, side and facing from the owner, the position (with
    // FLAG_OWNER_OFFSET the owner's plus the record's offsets), a hidden
    // display, the behaviour. The kinds add their display.
    virtual bool init(Unit* owner, float x, float y, float z);
    // A unit's cast: damage from baseAttack and factor over hits (at least
    // 1). A harmless projectile keeps no damage values.
    virtual void startCast(int baseAttack, float factor, int hits);
    // Damage as percent of the target's max hp.
    virtual void startCastPrc(float percent, int hits);
    virtual int calcDamage(Unit* target);
    virtual void attack(Unit* target);
    // Once only: the battle world removes it in its next frame.
    virtual void destroy();
    // The behaviour's step.
    virtual void updatePhysics(float dt);
    // Shows the display once the fire delay is over.
    virtual void play();

    void update(float dt) override;
    void setFacing(int facing) override;
    Rect2D getBodyBox() const override;

    // Opens a new attack; with FLAG_DESTROY_AFTER_HITS the budget's end
    // destroys it.
    void incHitTimes();
    // The hit test of one frame.
    void updateAttack();

    Unit* getOwner() const;
    const ProjectileData& getData() const { return *data_; }
    int flags() const { return flags_; }
    bool hasFlag(int flag) const { return (flags_ & flag) != 0; }
    bool isDestroyed() const { return destroyed_; }
    bool isPlaying() const { return fireDelay_ <= 0.0f; }
    int kind() const { return kind_; }
    float factor() const { return factor_; }
    int hits() const { return hits_; }
    int baseAttack() const { return baseAttack_; }
    bool isPercentMode() const { return percentMode_; }
    uint32_t startSeq() const { return startSeq_; }
    float traceDur() const { return traceDur_; }
    ProjectileBehavior* getBehavior() const { return behavior_.get(); }
    // The body box relative to the position.
    const Rect2D& localBodyBox() const { return bodyBox_; }
    void setLocalBodyBox(const Rect2D& box) { bodyBox_ = box; }
    eng::Node* display() const { return getDisplayNode(); }
    // Number of units hit so far (every hit counts).
    int hitCount() const { return hitCount_; }

    // The camera-shake level of an event name that begins "camera_shake":
    // 0 light, 3 medium, 6 heavy or anything else; + 1 for "_x", + 2 for
    // "_y" after that.
    static int cameraShakeLevel(const std::string& name);

protected:
    void onEnterScene(const float* position) override;
    void preExitScene() override;
    // The display follows the position.
    void refreshDisplay();

    int isBreak_ = 0;
    int ownerAttackedBuff_[3] = {0, 0, 0};
    // Looked up on every use: the owner may die and go first.
    UnitRef owner_;
    int flags_ = 0;
    int crtRate_ = 0;
    std::string spriteName_;
    int kind_ = 0;
    float zTolerance_ = 0.0f;
    float factor_ = 0.0f;
    float traceDur_ = 0.0f;
    const ProjectileData* data_;
    Rect2D bodyBox_;
    uint32_t startSeq_ = 0;
    // A divisor: at least 1 even before a cast sets it.
    int hits_ = 1;
    uint32_t hitTimes_ = 0;
    int baseAttack_ = 0;
    float reHitTimer_ = 0.0f;
    bool hitOnce_ = false;
    bool destroyed_ = false;
    bool ownerIsHero_ = false;
    bool percentMode_ = false;
    std::unique_ptr<ProjectileBehavior> behavior_;
    float fireDelay_ = ONE_FRAME;
    int hitCount_ = 0;
};

// Kind 0: the picture "projectile/<sprite>.png"; its box is the picture's.
class NormalProjectile : public Projectile {
public:
    using Projectile::Projectile;
    bool init(Unit* owner, float x, float y, float z) override;
    // A picture has no skeleton events to open its attack: showing it does.
    void play() override;

private:
    eng::Sprite* picture_ = nullptr;
};

// Kind 1: a skeleton "<skeleton>|<animation>" played once; its end destroys
// the projectile. Its events open attacks, play sounds and shake the camera.
class AnimProjectile : public Projectile {
public:
    using Projectile::Projectile;
    ~AnimProjectile() override;
    bool init(Unit* owner, float x, float y, float z) override;
    void play() override;
    const std::vector<HitBox>& getHitBoxes() override;
    virtual void animEndListener(int track);
    skel::SkeletonNode* skeleton() const { return skeleton_.get(); }
    const std::string& animName() const { return animName_; }

protected:
    virtual bool loops() const { return false; }
    void handleEvent(const skel::Event& event);

    eng::RefPtr<skel::SkeletonNode> skeleton_;
    std::string animName_;
};

// Kind 2: as kind 1, looped; it ends by its behaviour only.
class AnimLoopProjectile : public AnimProjectile {
public:
    using AnimProjectile::AnimProjectile;
    void animEndListener(int track) override;

protected:
    bool loops() const override { return true; }
};

// Kind 3: flies with "fly" looped and explodes with "explode" on a hit or on
// touching a platform or the ground; the explosion's end destroys it.
class AnimExplodeProjectile : public AnimProjectile {
public:
    static constexpr const char* FLY_ANIM_NAME = "fly";
    static constexpr const char* EXPLODE_ANIM_NAME = "explode";

    using AnimProjectile::AnimProjectile;
    bool init(Unit* owner, float x, float y, float z) override;
    void play() override;
    void update(float dt) override;
    void attack(Unit* target) override;
    void animEndListener(int track) override;
    void explode();
    bool isExploding() const { return exploding_ != 0; }

private:
    bool touchesPlatform();

    int exploding_ = 0;
};

// Kind 4: a looped "ring" over the target while it follows, then the
// skeleton's strike once; the strike's end destroys it.
class AnimFollowTargetProjectile : public AnimProjectile {
public:
    using AnimProjectile::AnimProjectile;
    ~AnimFollowTargetProjectile() override;
    bool init(Unit* owner, float x, float y, float z) override;
    void play() override;
    void animEndListener(int track) override;
    // Shows the skeleton and plays the strike once.
    void fire();
    skel::SkeletonNode* ring() const { return ring_.get(); }
    bool hasFired() const { return fired_; }

private:
    eng::RefPtr<skel::SkeletonNode> ring_;
    bool fired_ = false;
};

class ProjectileFactory {
public:
    // The projectile of that record's kind, numbered from 100 on, initialised;
    // null when the record is missing, its kind unknown or its init fails.
    static Projectile* make(int projectileId, Unit* owner, float x, float y, float z);
};

}  // namespace zib
