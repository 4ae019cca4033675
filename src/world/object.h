#pragma once
// A scene object of the battle: identity (type code and number), side,
// position, facing, the battle world it lives in, the objects in its range,
// and the attack bookkeeping that lets one attack sequence hit each target
// once. The battle world owns the objects it holds and calls enterScene,
// update and exitScene on them.
#include <atomic>
#include <compare>
#include <cstdint>
#include <map>
#include <set>

#include "engine/base/ref_containers.h"
#include "world/eventable_object.h"
#include "world/rect2d.h"
#include "world/vector3.h"

namespace eng {
class Node;
}

namespace zib {

class GameScene;
struct SpriteEvent;

// The identity of a scene object: its type code and its number. Ordered by
// number first, then type (as the 64-bit number id * 2^32 + type).
struct GUID {
    uint32_t type = 0;
    uint32_t id = 0;
    uint64_t key() const { return (static_cast<uint64_t>(id) << 32) | type; }
    bool operator==(const GUID&) const = default;
    std::strong_ordering operator<=>(const GUID& o) const { return key() <=> o.key(); }
};

class Object : public EventableObject {
public:
    // The type codes (kind and the GUID's type word).
    enum Type {
        HERO = 3,
        MOB = 4,
        PROJECTILE = 5,
        PICKUP = 6,
        REACTOR = 7,
        PET = 8,
        AID = 9,
        PORTAL = 10,
        NPC = 11,
        ELVES = 12
    };
    // The sides; portals and pickups keep 0.
    enum Camp {
        CAMP_NONE = 0,
        CAMP_HERO = 100,
        CAMP_COMPANION = 102,
        CAMP_MOB = 250,
        CAMP_FRIENDLY_MOB = 251,
        CAMP_AID = 999
    };
    enum Facing { FACING_LEFT = -1, FACING_RIGHT = 1 };

    // The attack sequence number comes from a process-wide counter that
    // starts at 1 and is never reset, so no two objects start with the same
    // one.
    Object(int type, int id);
    ~Object() override;

    const GUID& getGuid() const { return guid_; }
    int getType() const { return static_cast<int>(kind_); }
    int getId() const { return static_cast<int>(id_); }

    // ---- The battle world ----------------------------------------------------
    GameScene* getScene() const { return scene_; }
    // Stores the world, then onEnterScene (where the kinds register with it).
    void enterScene(GameScene* scene, const float* position = nullptr);
    // preExitScene, the world forgotten, postExitScene.
    void exitScene();
    // Stores the world without any call.
    void setScene(GameScene* scene) { scene_ = scene; }
    // In a world whose level is a dungeon (any kind but 0).
    bool isInDungeon() const;
    bool isInTown() const { return false; }
    bool isInField() const { return false; }

    virtual void update(float dt);

    // ---- Position ------------------------------------------------------------
    float getPositionX() const { return x_; }
    float getPositionY() const { return y_; }
    float getPositionZ() const { return z_; }
    Vector3 getPosition() const { return {x_, y_, z_}; }
    // Sets x and y; z stays.
    virtual void initPos(float x, float y);
    // The virtual initPos with v.x and v.y (v.z is ignored).
    void initPos(const Vector3& v) { initPos(v.x, v.y); }
    virtual void setPos(float x, float y, float z);
    // All three, directly (no virtual is called).
    void setPos(const Vector3& v);
    void setX(float x) { x_ = x; }
    void setY(float y) { y_ = y; }
    // The display position: x and y (depth is not added).
    float getViewX() const { return x_; }
    float getViewY() const { return y_; }

    float distance(const Object& o) const;
    float distanceX(const Object& o) const;
    float distanceY(const Object& o) const;
    float distanceZ(const Object& o) const;

    // Do nothing here; the kinds that move override them.
    virtual void moveForward(float /*d*/) {}
    virtual void moveBackward(float /*d*/) {}
    virtual void moveX(float /*d*/) {}
    virtual void moveY(float /*d*/) {}
    virtual void moveZ(float /*d*/) {}

    // ---- Sides and facing ------------------------------------------------------
    int getCamp() const { return camp_; }
    void setCamp(int camp) {
        if (camp == camp_) return;
        camp_ = camp;
        campChanges_.fetch_add(1, std::memory_order_relaxed);
    }
    // Counts every change of any object's side: what was worked out from the
    // sides holds while the count is the same.
    static uint64_t campChanges() { return campChanges_.load(std::memory_order_relaxed); }
    // Whether other is this object's enemy. One-sided: a friendly mob takes
    // mobs for enemies while mobs ignore it; nobody is hostile to an assist
    // unit or a companion.
    bool isHostile(const Object& other) const;

    int getFacing() const { return facing_; }
    virtual void setFacing(int facing) { facing_ = facing; }
    bool isFacingChanged() const { return facingChanged_; }
    // Faces -1 when other lies at a smaller x, else 1; only while allowed,
    // nothing for null.
    void setFacingTo(const Object* other);
    virtual bool getCanChangeFacing() const { return canChangeFacing_; }
    virtual void setCanChangeFacing(bool can) { canChangeFacing_ = can; }

    // ---- Objects in range --------------------------------------------------------
    // Null is ignored; a GUID is held once.
    virtual void addInRangeObject(const Object* object);
    void removeInRangeObject(const Object* object);
    const std::set<GUID>& getInRangeObjects() const { return inRangeObjects_; }

    // ---- Attack sequences ----------------------------------------------------------
    uint32_t getAttackSeqno() const { return attackSeqno_; }
    // Opens a new hit sequence: the same targets can be hit again.
    void nextAttackSeqno() { ++attackSeqno_; }
    // The sequence number of attacker's last hit on this object; 0 when it
    // never hit it.
    uint32_t lastHitSeqno(const GUID& attacker) const;
    void recordHit(const GUID& attacker, uint32_t seqno) { hitRecords_[attacker.key()] = seqno; }
    // Whether attacker's current sequence has not hit this object yet.
    bool canBeHitBy(const Object& attacker) const {
        return attacker.getAttackSeqno() > lastHitSeqno(attacker.getGuid());
    }

    // ---- Boxes and sounds ------------------------------------------------------------
    // All zero here.
    virtual Rect2D getBodyBox() const { return {}; }
    // Plays the sound a skeleton "sound" event names: one of a group's
    // variants for the attack groups ("sword", "swordthrow", "warior",
    // "warior_special", "arrow", "shoot", "nvyao_atk", "nvyao_satk"), the
    // name itself otherwise.
    virtual void handleSound(const SpriteEvent& event);

    // ---- What the battle layer shows of a non-unit object ------------------------------
    // The kinds that are not units (projectiles, reactors, pickups) set their
    // display here, and a kind with a ground shadow its shadow; the world
    // puts them on the battle layer when the object enters and takes them
    // off when it exits. An NPC's display node rides along with its sprite.
    // Both are retained while set.
    void setDisplayNode(eng::Node* node);
    eng::Node* getDisplayNode() const { return displayNode_.get(); }
    void setShadowNode(eng::Node* node);
    eng::Node* getShadowNode() const { return shadowNode_.get(); }

protected:
    virtual void onEnterScene(const float* position);
    virtual void preExitScene() {}
    virtual void postExitScene() {}

    float x_ = 0.0f;
    float y_ = 0.0f;
    float z_ = 0.0f;
    int facing_ = FACING_RIGHT;
    // Written by the kinds' own facing operation: whether their last facing
    // request changed the facing.
    bool facingChanged_ = false;

private:
    inline static std::atomic<uint64_t> campChanges_{0};

    GUID guid_;
    uint32_t id_;
    uint32_t kind_;
    GameScene* scene_ = nullptr;
    std::set<GUID> inRangeObjects_;
    int camp_ = CAMP_NONE;
    bool canChangeFacing_ = true;
    uint32_t attackSeqno_;
    // Attacker GUID key -> the sequence number of its last hit on this.
    std::map<uint64_t, uint32_t> hitRecords_;
    eng::RefPtr<eng::Node> displayNode_;
    eng::RefPtr<eng::Node> shadowNode_;
};

using ObjectType = Object::Type;

}  // namespace zib
