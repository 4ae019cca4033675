#pragma once
// Moves one unit: walking speed from the held keys, slides, dashes,
// knock-down falls, jumps (straight, delayed, parabolic), blinks and free
// flight, under gravity with a lift and wall friction, clamped to the
// world's walkable range. refresh() turns the platform contact of the frame
// (Unit::checkPlatform) into landings, head bumps and wall contact.
// x horizontal (right +), y height (up +), z depth lane. Main thread only.
namespace zib {

class Unit;

// What one kind of surface (the ground, or any other platform) did to the
// unit this frame.
struct PlatformContact {
    enum State { NEW = 0, TOUCHING = 1, STANDING = 2, WALL = 3, CLIMBING = 4, JUST_JUMPED = 99 };

    bool contact = false;
    // Where to put the unit.
    float y = 50.0f;
    float x = 50.0f;
    // 1 a wall on the right, -1 on the left.
    float hdir = 0.0f;
    // -1 standing on it, 1 head against it.
    float vdir = 0.0f;
    int state = NEW;
    int platformType = 1;
    // A climbable wall (type 3) allows this side.
    int sideMatches = 0;
};

class UnitPhysics {
public:
    enum Stance {
        NONE = 0,
        STAND = 1,
        WALK = 2,
        SHIFT = 3,
        STOP = 4,
        JUMP_PENDING = 5,
        IN_AIR = 6,
        JUMP_DOWN = 7,
        HELD = 8,
        LANDED = 9,
        FALLING = 10,
        BLINK = 11,
        DASH = 12
    };

    explicit UnitPhysics(Unit* owner);
    UnitPhysics(const UnitPhysics&) = delete;
    UnitPhysics& operator=(const UnitPhysics&) = delete;
    virtual ~UnitPhysics() = default;

    // The forced stance, or else 6 in the air, 2 moving, 1 standing.
    virtual int stance() const;
    int getForcedStance() const { return stance_; }
    void setForcedStance(int s) { stance_ = s; }

    // One frame (Unit::update calls it).
    void update(float dt);
    // After the update: the contact of this frame applied (the owner's
    // checkPlatform), then the owner placed.
    virtual void refresh(float dt);
    virtual void calXY(bool moveX, bool moveZ, float step);
    void refreshVxVy(float dt);
    void refreshVy(float dt);
    // Clamps into the world's walkable x range and depth range.
    void trimXZ(float& x, float& z) const;

    // Motion setters.
    void stop();
    void stand();
    void walk() { stance_ = WALK; }
    // stop: the speed lost per frame while sliding; -1 takes ground friction.
    void shift(float vx, float stop);
    // distance -1: no limit.
    void dash(float vx, float vy, float distance);
    void fall(float vx, float vy);
    void jumpDown() { stance_ = JUMP_DOWN; }
    // Only without a forced stance.
    bool blink(float x, float y, float z);
    // Landed: event 105 on the owner.
    void land();
    void doJump();
    // delayed: lifted by 10 and pending (the pre-jump animation runs first).
    bool jump(float vx, float vy, float vz, bool delayed);
    // A parabolic jump to (x, z) rising to height; false closer than 1.
    bool jumpTo(float x, float z, float height, bool delayed);
    // toNone: no forced stance; otherwise stance 4 (stop).
    void stopForcedStance(bool toNone) { stance_ = toNone ? NONE : STOP; }
    // Ends a pending jump (speeds zeroed), the air, a landing or a blink.
    void stopInterruptableStance();
    void reset(float x, float y, float z);

    void setPause(bool p) { paused_ = p; }
    bool isPaused() const { return paused_; }
    virtual void clearKeys();
    void setDirX(int f) { dirX_ = f == -1 ? -1 : 1; }
    int getDirX() const { return dirX_; }
    int getDirZ() const { return dirZ_; }
    bool onGround() const;

    virtual float getFloated() const { return floated_; }
    virtual void setFloated(float f) { floated_ = f; }
    virtual float getFrictionWall() const { return frictionWall_; }
    virtual void setFrictionWall(float f) { frictionWall_ = f; }

    Unit* getOwner() const { return owner_; }

    float x = 0.0f, y = 0.0f, z = 0.0f;
    float vx = 0.0f, vy = 0.0f, vz = 0.0f;
    float blinkX = 0.0f, blinkY = 0.0f, blinkZ = 0.0f;
    bool gravityOn = true;
    bool disabled = false;
    bool movingX = false;
    bool movingZ = false;
    // Held direction keys; the controllers write them.
    bool keyMinusX = false, keyPlusX = false, keyPlusZ = false, keyMinusZ = false;
    float jumpFromX = 0.0f, jumpFromY = 0.0f, jumpFromZ = 0.0f;
    float jumpToX = 0.0f, jumpToY = 0.0f, jumpToZ = 0.0f;
    float jumpHeight = 0.0f;
    float jumpDistance = 0.0f;
    float shiftStop = -1.0f;
    float dashDistance = 0.0f;
    float dashTravelled = 0.0f;

private:
    // The engine's frame interval times the game scheduler's time scale:
    // slides and dashes step by it, not by dt.
    static float frameStep();
    static double frameInterval();
    float walkingSpeed() const;

    float floated_ = 0.0f;
    float frictionWall_ = 0.0f;
    int dirX_ = 1;
    int dirZ_ = 1;
    bool paused_ = false;
    Unit* owner_;
    int stance_ = NONE;
};

}  // namespace zib
