#pragma once
// A scene object of the battle: identity (type code and number), side,
// position, facing, the battle world it lives in, and the attack bookkeeping
// that lets one attack sequence hit each target once.
#include <cstdint>
#include <map>

#include "world/eventable_object.h"
#include "world/rect2d.h"

namespace zib {

class GameScene;
struct SpriteEvent;

struct GUID {
    uint32_t type = 0;
    uint32_t id = 0;
    // Number in the high 32 bits, type code in the low 32 bits.
    uint64_t key() const { return (static_cast<uint64_t>(id) << 32) | type; }
    bool operator==(const GUID&) const = default;
};

// not built yet: the in-range set, the moves and the dungeon queries of the
// scene objects.
class Object : public EventableObject {
public:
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
    enum Camp {
        CAMP_HERO = 100,
        CAMP_COMPANION = 102,
        CAMP_MOB = 250,
        CAMP_FRIENDLY_MOB = 251,
        CAMP_AID = 999
    };

    // The attack sequence number comes from a process-wide counter, so no
    // two objects start with the same one.
    Object(int type, int id);

    const GUID& getGuid() const { return guid_; }
    int getType() const { return static_cast<int>(kind_); }
    int getId() const { return static_cast<int>(id_); }

    GameScene* getScene() const { return scene_; }
    // Stores the world, then onEnterScene.
    void enterScene(GameScene* scene, const float* position = nullptr);
    // preExitScene, the world forgotten, postExitScene.
    void exitScene();
    void setScene(GameScene* scene) { scene_ = scene; }

    float getPositionX() const { return x_; }
    float getPositionY() const { return y_; }
    float getPositionZ() const { return z_; }
    virtual void setPos(float x, float y, float z);
    void initPos(float x, float y) {
        x_ = x;
        y_ = y;
    }
    // The display position: x and y (depth is not added).
    float getViewX() const { return x_; }
    float getViewY() const { return y_; }

    float distance(const Object& o) const;
    float distanceX(const Object& o) const;
    float distanceY(const Object& o) const;
    float distanceZ(const Object& o) const;

    int getCamp() const { return camp_; }
    void setCamp(int camp) { camp_ = camp; }
    // Whether other is this object's enemy (one-sided: see the camp rules).
    bool isHostile(const Object& other) const;

    int getFacing() const { return facing_; }
    virtual void setFacing(int facing) { facing_ = facing; }
    bool isFacingChanged() const { return facingChanged_; }
    // Faces -1 when other lies at a smaller x, else 1; only while allowed.
    void setFacingTo(const Object* other);
    virtual bool getCanChangeFacing() const { return canChangeFacing_; }
    virtual void setCanChangeFacing(bool can) { canChangeFacing_ = can; }

    uint32_t getAttackSeqno() const { return attackSeqno_; }
    void nextAttackSeqno() { ++attackSeqno_; }
    // 0 when attacker never hit this object.
    uint32_t lastHitSeqno(const GUID& attacker) const;
    void recordHit(const GUID& attacker, uint32_t seqno) { hitRecords_[attacker.key()] = seqno; }

    virtual void update(float dt);
    virtual Rect2D getBodyBox() const { return {}; }
    // A skeleton "sound" event: plays the sound its text names, a group name
    // through its picker; an empty text plays nothing.
    virtual void handleSound(const SpriteEvent& event);

protected:
    virtual void onEnterScene(const float* position);
    virtual void preExitScene() {}
    virtual void postExitScene() {}

    float x_ = 0.0f;
    float y_ = 0.0f;
    float z_ = 0.0f;
    int facing_ = 1;
    bool facingChanged_ = false;

private:
    GUID guid_;
    uint32_t id_;
    uint32_t kind_;
    GameScene* scene_ = nullptr;
    int camp_ = 0;
    bool canChangeFacing_ = true;
    uint32_t attackSeqno_;
    std::map<uint64_t, uint32_t> hitRecords_;
};

}  // namespace zib
