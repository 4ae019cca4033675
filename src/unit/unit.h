#pragma once
// The fighting scene object under the hero, mobs, pets and companions: its
// numbers (hit points, SP, attack, armour, crit, reflect) over the sums of
// its buffs, its skills, cooldowns, buffs, pets and special states, and the
// pieces it owns: physics, state machine, controller and the two platform
// contact records. Its display is a UnitSprite held by the scene graph and
// by the unit. The battle world calls update once per battle frame; the
// kinds of unit run the state machine, the physics refresh and the display
// around it. Main thread only.
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "engine/base/ref_containers.h"
#include "unit/special_state.h"
#include "unit/unit_physics.h"
#include "util/shader_manager.h"
#include "world/game_object.h"

namespace zib {

class BaseController;
class Buff;
class CooldownManager;
class GroupBuff;
class PlatForm;
class Skill;
class StateManager;
class TalkPop;
class UnitSprite;
struct BuffData;
struct MobData;
struct SpriteEvent;

// A unit looked up again on every use: null once the unit is deleted.
class UnitRef {
public:
    UnitRef() = default;
    UnitRef(Unit* unit);
    Unit* get() const;
    // Whether a unit was given (it may be gone since).
    bool isSet() const { return unit_ != nullptr; }
    void reset() { *this = UnitRef(); }
    explicit operator bool() const { return get() != nullptr; }

private:
    Unit* unit_ = nullptr;
    std::weak_ptr<const char> alive_;
};

// What a hit hands to the be-hurt state, alive only while the state changes.
struct HitRecord {
    GameObject* attacker = nullptr;
    int damage = 0;
    float xforce = 0.0f;
    float yforce = 0.0f;
    int type = 0;
    float xoffset = 0.0f;
    // 0 lifts by 10.
    float yoffset = 0.0f;
    int isBreak = 0;
    bool reflectable = false;
    bool secondFlag = false;
};

class Unit : public GameObject, public ShadedUnit {
public:
    // Shader states the unit sets on itself.
    static constexpr int SHADER_IRON = 2;
    static constexpr int SHADER_HURT = 6;
    static constexpr float HURT_FLASH_SECONDS = 0.15f;

    Unit(int type, int id);
    ~Unit() override;

    // ---- Numbers over the buff property map (a missing key counts 0) -----
    int attack() const;
    int armor() const;
    int maxHp() const;
    int crtRate() const;
    int antiPer() const;
    int antiDamagePer() const;
    int antiDamage() const;
    int maxSp() const { return spMax; }
    // The buff property sum of prop (Buff::PROP); 0 when absent.
    int buffProp(int prop) const;
    std::map<int, int>& getBuffProps() { return buffProps_; }

    // ---- Life --------------------------------------------------------------
    virtual void addHp(int delta);
    // Unless SP is switched off: sp + delta within 0..spMax, the battle
    // world told the old and new value.
    virtual void addSp(int delta);
    virtual void addExp(int /*amount*/) {}
    // Whether the items were taken; a plain unit takes none.
    virtual bool addItem(int /*itemId*/, int /*count*/) { return false; }
    // Held keys cleared, state 4, buffs ended.
    virtual void die();
    virtual bool isAlive() const;
    bool isInvincible() const;
    virtual bool isIronBody() const;
    bool canBeAttacked() const override;
    bool isHero() const { return getType() == HERO; }
    bool isMob() const { return getType() == MOB; }
    // The kind's record of a mob; null for every other unit.
    virtual const MobData* getMobData() const { return nullptr; }
    // The data id of a non-player character; 0 for every other unit.
    virtual int getNpcId() const { return 0; }
    // Bosses show no hit-point bar over them.
    virtual bool isBoss() const { return false; }

    // ---- Movement verbs (each answers whether it acted) -------------------
    virtual bool provoke();
    virtual bool defend();
    virtual bool blink(float x, float y, float z);
    virtual bool jump() { return true; }
    virtual bool jumpTo(float x, float y, float height);
    virtual void idle();
    virtual bool canWalk() const;
    virtual bool canAttack(int skillId) const;
    virtual void changeState(int id, void* data = nullptr);

    // ---- Facing and position ----------------------------------------------
    void setFacing(int facing) override;
    virtual void updateFacing();
    void faceToAttacker(const Object* attacker);
    // The physics position, then the object's.
    void setPos(float x, float y, float z) override;
    // (x, y, 0), then the display.
    void setPosTo(float x, float y);
    // The display position in world (screen) space.
    void getScreenPos(float& x, float& y) const;

    // ---- Boxes, in world coordinates ----------------------------------------
    // Mirrored when facing left, scaled, moved to the unit.
    virtual Rect2D getAttackBox() const;
    Rect2D getBodyBox() const override;
    // The boxes a hit lands on. Every hostile projectile asks for them each
    // frame, so they are measured once and kept while the unit's position,
    // facing, scale, sprite, box offset and skeleton pose stay as they were;
    // any change to one of those (a knock-back in the middle of a frame
    // too) measures them anew on the next call. The reference holds until
    // the next call. Kinds measure their own boxes in measureHitBoxes.
    const std::vector<HitBox>& getHitBoxes() final;
    // The box around every hit box (taken with them): a box that misses it
    // misses them all.
    const Rect2D& getHitBounds();
    // Measures anew on the next call: for a change the kept boxes cannot see
    // (which boxes a kind measures).
    void forgetHitBoxes() { boxesKept_ = false; }
    virtual void getHitTrigPos(const std::string& name, float& x, float& y) const;
    // In unit space; all 0 = none.
    Rect2D attackBox;

    // ---- Skills -------------------------------------------------------------
    virtual Skill* getSkill(int id) const;
    bool isSkillCooling(int id) const;
    // The first skill, in id order, that is not cooling; null when all are.
    virtual Skill* getCastableSkill() const;
    // Takes the skill and binds it (its hits per cast are counted on the
    // display the unit has then); a held id keeps the held skill (false).
    bool addSkill(std::unique_ptr<Skill> skill);
    Skill* getCurSkill() const { return curSkill_; }
    void setCurSkill(Skill* skill) { curSkill_ = skill; }
    bool isAttacking() const { return curSkill_ != nullptr; }

    // ---- Attacking ------------------------------------------------------------
    // The skill's cooldown (less PROP 9, at least 0) starts at the battle
    // clock, its cast starts, it becomes the current skill and the display
    // plays its chain of steps. The caller has put the unit into its attack
    // state.
    virtual void startAttack(Skill* skill);
    // Once a frame: the open attack box against the hit boxes of the
    // hostile units, each target hit at most once per attack sequence.
    virtual void updateAttack();
    // Ends the current cast (if any) and closes the attack box.
    virtual void finishAttack();
    // Called with every hit this unit makes; nothing in the base unit.
    virtual void doAttack(Unit* /*target*/, Skill* /*skill*/) {}
    void castProjectile(int id, float x, float y, float z);
    void castProjectile(Skill* skill, int id, float x, float y, float z);
    virtual Unit* findNearestEnemy() { return nullptr; }
    // The living hostile units with |dx| < rangeX and |dy| < rangeY.
    virtual void getTargets(int type, std::vector<Unit*>& out, float rangeX, float rangeY);
    // The nearest of those by |dx| (the earlier on a tie); null for none.
    virtual Unit* getNearestTarget(int type, float rangeX, float rangeY);

    // ---- Being hit ----------------------------------------------------------
    // A hit: an iron body only loses the damage; anyone else enters state 3
    // with the record.
    virtual void handleBeAttacked(GameObject* attacker, int damage, float xforce, float yforce,
                                  int type, float xoffset, float yoffset, int isBreak,
                                  bool reflectable, bool secondFlag);
    using GameObject::handleBeAttacked;
    // The be-hurt state's entry: faces the attacker, takes the damage, is
    // knocked about, may reflect.
    virtual void beAttacked(const HitRecord& hit);
    virtual void takeDamage(GameObject* attacker, int damage);
    void playBeHurt(GameObject* attacker, float xforce, float yforce, float xoffset, float yoffset,
                    int isBreak) override;
    void playBeHurtMusic(GameObject* attacker) override;
    // A zero-damage hit without attacker: the hurt reaction alone.
    void bePalsy();
    // Hurt animations to choose from by the attacker's sequence number.
    std::vector<std::string> hitAnimNames;
    // What the mob kinds answer of their record; the base unit: knocked
    // about, can fall, no iron-body value to wear down.
    virtual bool ignoresKnockBack() const { return false; }
    virtual bool canotFall() const { return false; }
    virtual void reduceIronBodyValue(int /*amount*/) {}
    // The buff the hero's weapon puts on the mobs it hits; 0 for none.
    virtual int getWeaponBuffId() const { return 0; }

    // ---- Buffs (the unit owns its buffs) ------------------------------------
    // Takes the buff when its id is free, then its add; a held id keeps the
    // held buff and refuses this one (false: it stays the caller's, and its
    // add has not run).
    bool addBuff(Buff* buff, bool silent);
    // Ends the buff and deletes it (after the walk, while the buffs are
    // being walked). A buff that ended already is not undone again; it is
    // only deleted.
    void removeBuff(int id, bool notify);
    // onlyClass2: only buffs whose class word (sType) is 2.
    void removeAllBuff(bool onlyClass2);
    // Every buff ended, every group buff left; nothing during the walk.
    void dieRemoveBuff();
    void removeAllGroupBuff(bool onlyClass2);
    Buff* hasBuff(int id) const;
    std::vector<Buff*> getBuffsByType(int type) const;
    std::vector<int> getGroupBuffIdsByType(int type) const;
    const std::map<int, Buff*>& getBuffs() const { return buffs_; }
    // The buff at that level with no sender.
    void triggerBuffBeHurt(Unit* sender, int buffId, int level);
    // The display's view of the buffs changed (the hero's HUD icons).
    virtual void updateBuffState(const BuffData* /*data*/, bool /*fresh*/) {}
    std::set<int> groupBuffsIn;
    std::set<int> groupBuffsOut;

    // ---- Pets ---------------------------------------------------------------
    // Stores a pet of a number not held and makes this unit its owner.
    void addPet(Unit* pet);
    void removePet(Unit* pet);
    // A pet of the template beside this unit (dx to the side), facing right,
    // in the battle world; false when none could be made.
    bool spawnPet(int petId, float dx);
    // The pet is going: the unit no longer holds it.
    void forgetPet(const Unit* pet);
    const std::map<int, Unit*>& getPets() const { return pets_; }

    // ---- Display ------------------------------------------------------------
    // Holds the display (the scene graph holds it too).
    void setSprite(UnitSprite* sprite);
    UnitSprite* getSprite() const { return sprite_.get(); }
    virtual void playStateAnimation(const std::string& name, int loop, bool change);
    void changeAnim(const std::string& name);
    // The animation the current state wants; "" for none.
    void setChangeAnimName(const std::string& name) { changeAnimName_ = name; }
    const std::string& getChangeAnimName() const { return changeAnimName_; }
    const std::string& getCurAnimName() const { return curAnimName_; }
    bool getIsForceChangeAnim() const { return isForceChangeAnim_; }
    void setIsForceChangeAnim(bool on) { isForceChangeAnim_ = on; }
    float getRunSpeedUpTime() const { return runSpeedUpTime_; }
    void setRunSpeedUpTime(float t) { runSpeedUpTime_ = t; }
    // -1 (loop) for the standing, running, jumping, walking and wall
    // animations, 1 for the rest.
    static int getAnimLoop(const std::string& name);
    // The loop count this kind of unit plays an animation with
    // (getAnimLoop unless the kind has animations of its own).
    virtual int animLoop(const std::string& name) const { return getAnimLoop(name); }
    // Starts the animation the state wants, unless it plays already.
    virtual void updateAnimation();
    void setTimeScale(float scale);
    void resumeTimeScale();
    void setIceScale(float s) { iceScale = s; }
    virtual void playIronShader();
    virtual void clearIronShader();
    void shake(float ax, float ay, float duration);
    // The display at the view position plus the shake, at the depth.
    virtual void refreshDisplay(float dt);
    virtual void playHit(const std::string& effect, float scale, float rotation, bool onlyOne,
                         const std::string& trigName);
    virtual void playOnScene(const std::string& skeleton, const std::string& animation, float scale,
                             float rotation, bool onlyOne, float dx, float dy);
    // A speech bubble over the unit on the plot layer (only inside a battle
    // world; outside one nothing happens and the callback never runs):
    // duration is the seconds per character, picture the bubble's frame,
    // type the font size; callback 0.2 s after the text has been typed.
    void talkPop(const std::string& text, float duration, const std::string& picture, float offsetX,
                 float offsetY, int type, std::function<void()> callback = {});
    // Hides every bubble of the unit.
    void closeTalkPop();
    const eng::RefVector<TalkPop>& talkPops() const { return talkPops_; }

    // ---- Sprite events ------------------------------------------------------
    // By the event's type (1-40); other types do nothing. A text that should
    // hold numbers and does not is ignored with a log line (an empty one
    // reads as 0).
    virtual void handleAnimationEvent(const SpriteEvent& event);
    // The current state's message 0, then unit event 500.
    virtual void handleAnimationComplete(const SpriteEvent& event);
    // The current state's message 5.
    virtual void handleAllAnimationComplete(const SpriteEvent& event);
    // A new attack sequence with the event's box; the cast's hit count 0.
    virtual void handleAnimationAttackBegin(const SpriteEvent& event);
    virtual void handleAnimationAttackEnd(const SpriteEvent& event);
    // The skill's iron body ends; the current state's message 2.
    virtual void handleAnimationStunEnd(const SpriteEvent& event);
    // A new step of the skill's chain: its move by moveType.
    virtual void handleNextAttackAction(const SpriteEvent& event);
    virtual void handleProjectile(const SpriteEvent& event);
    virtual void handleRelocate(const SpriteEvent& /*event*/) {}
    // Camera shake of kind type - 10 for the event's seconds, at least 0.2.
    virtual void handleCameraShake(const SpriteEvent& event);
    // "id_mode": mode 1 this unit, 2 the hero or one living mob, 3 the hero
    // or every living mob; a removal acts only in mode 1.
    virtual void handleBuffEvent(const SpriteEvent& event);
    virtual void handleAddHpEvent(const SpriteEvent& event);
    virtual void handleCooldownCdEvent(const SpriteEvent& /*event*/) {}
    // Unit event 401 with the event's box.
    virtual void handleGatherMobStart(const SpriteEvent& event);
    virtual void handleSkillPause(const SpriteEvent& /*event*/) {}
    virtual void handleAttackMove(const SpriteEvent& event);
    virtual void handleBlinkCenter(const SpriteEvent& event);
    // Unit event 400: the event's int, then "dx,dy,facing,entryType,name".
    virtual void handleSummon(const SpriteEvent& event);
    // Unless invincible: the whole of the max hp lost.
    virtual void handleKillSelf(const SpriteEvent& event);
    virtual void handleRandProjectile(const SpriteEvent& event);
    // The phone vibrates for the event's seconds (none when not positive).
    virtual void handlePhoneShake(const SpriteEvent& event);
    virtual void handleRandMob(const SpriteEvent& event);
    virtual void handleAddWave(const SpriteEvent& event);
    // "buffer_begin" / "buffer_end": the input buffer window (special 6).
    virtual void handleInputBuffer(const SpriteEvent& event);
    virtual void handleStaticStart(const SpriteEvent& /*event*/) {}
    virtual void handleStaticEnd(const SpriteEvent& /*event*/) {}
    // "effect|animation" played at the bone "effect_pos".
    virtual void handleAddEffect(const SpriteEvent& event);
    // Unit event 402.
    virtual void handleSpitStart(const SpriteEvent& event);

    // ---- Machinery ----------------------------------------------------------
    // The current state is exited before the old controller goes; c may be
    // null.
    void changeController(BaseController* c);
    BaseController* getController() const { return controller_.get(); }
    StateManager* getStateManager() const { return stateManager_.get(); }
    UnitPhysics* getPhysics() const { return physics_.get(); }
    // Takes the physics (the unit kinds make their own).
    void setPhysics(std::unique_ptr<UnitPhysics> physics);
    CooldownManager* getCooldowns() const { return cooldowns_.get(); }
    SpecialState& getSpecialState() { return specialState_; }
    const SpecialState& getSpecialState() const { return specialState_; }
    PlatformContact& groundContact() { return *groundContact_; }
    PlatformContact& platformContact() { return *platformContact_; }
    const PlatformContact& groundContact() const { return *groundContact_; }
    const PlatformContact& platformContact() const { return *platformContact_; }

    // The 9 steps of a battle frame.
    void update(float dt) override;
    // The physics stance as the world saw it after the unit's last update.
    int curStance() const { return curStance_; }
    void refreshCurStance() { curStance_ = physics_ ? physics_->stance() : 0; }

    // ---- Platform contact ---------------------------------------------------
    // Resolves this frame's movement against the map's platforms and ground
    // into the two contact records.
    void checkPlatform(float dt);
    // In the frame the world changes its map: contact computed afresh.
    void checkChangeMap(float dt);
    bool checkClimbState() const;
    // The height of what lies below the unit (its shadow's ground).
    float getBelowPlatFormPosy() const;
    PlatForm* standPlatform = nullptr;
    bool onGround = false;

    // ---- Swallowing -----------------------------------------------------------
    // The prey disappears into this unit: its sprite, hp bar and shadow are
    // hidden, it takes special state 5 and this unit as its absorber.
    void swallow(Unit* prey);
    // Every unit this one swallowed comes back: shown, special state 5 and
    // its absorber cleared. A unit that dies or leaves the world lets its
    // prey go, so nothing stays hidden and out of reach.
    void releasePrey();
    bool hasPrey() const;
    // A skill outside the skill map (a swallow's follow-up), made on first
    // use and kept, bound to the unit, for as long as it lives; null when
    // the content store has no such skill.
    Skill* adoptSkill(int id);

    // ---- Plain numbers ------------------------------------------------------
    // Null once the absorber is gone.
    Unit* getAbsorber() const { return absorber_.get(); }
    bool hasAbsorberSet() const { return absorber_.isSet(); }
    void setAbsorber(Unit* u) { absorber_ = UnitRef(u); }
    std::weak_ptr<const char> aliveToken() const { return alive_; }

    bool isFly = false;
    bool untouchable = false;
    int hp = 0;
    int baseMaxHp = 0;
    int sp = 0;
    int spMax = 0;
    int baseAttack = 1;
    int baseArmor = 0;
    int baseCrtRate = 0;
    int antiDamageBase = 0;
    int antiDamagePerBase = 0;
    int antiPerBase = 0;
    int combatPower = 0;
    // An attacked buff's trigger, level and value while one runs; all 0
    // otherwise.
    int attackedBuffTrigger = 0;
    int attackedBuffLevel = 0;
    int attackedBuffValue = 0;
    int runSpeed;
    float attackMoveSpeed = 0.0f;
    float scale = 1.0f;
    float iceScale = 1.0f;
    float scaleWord = 1.0f;
    float hitScale = 0.0f;
    float scaleWord2 = 1.0f;
    // The ground shadow's size against the picture's.
    float shadowScale = 1.0f;
    int dataFlags = 0;
    int fellCount = 0;
    bool canMoveWhileAttacking = false;
    float hurtShaderTime = 0.0f;
    // Set while the buffs are walked: a buff removed meanwhile is only
    // ended, and the walk deletes it.
    bool buffsLocked = false;

    // ShadedUnit.
    int shaderObjectType() const override { return getType(); }
    void showShaderProgram(ShaderProgramHandle program) override;
    void shaderViewPos(float& x, float& y) const override {
        x = getViewX();
        y = getViewY();
    }
    void shaderScreenPos(float& x, float& y) const override { getScreenPos(x, y); }

protected:
    // The hit boxes as they are now: the body box.
    virtual void measureHitBoxes(std::vector<HitBox>& out);
    // The world takes the unit in.
    void onEnterScene(const float* position) override;
    void preExitScene() override;
    // The shake's offset of this frame.
    void updateShake(float dt, float& x, float& y);
    // (h, v): h a wall side (1 right, -1 left) or, with v -1, the height to
    // stand at; v 1 head, -1 feet; (0, 0) no contact.
    struct Contact {
        float h = 0.0f;
        float v = 0.0f;
        bool none() const { return h == 0.0f && v == 0.0f; }
    };
    Contact intersectCheck(const Rect2D& body, const PlatForm& platform, const Rect2D& swept,
                           bool skipH, bool skipV) const;

private:
    // What the kept hit boxes were measured from; floats by their bits, so
    // that a kept box is one the measure would give again.
    struct BoxKey {
        const void* sprite = nullptr;
        uint64_t pose = 0;
        uint32_t x = 0, y = 0, scale = 0, offsetX = 0, offsetY = 0;
        int facing = 0;
        bool operator==(const BoxKey&) const = default;
    };
    BoxKey boxKey() const;
    // The kept key's own fields (all but the pose and the box offset) as the
    // unit has them now.
    bool keptKeyHoldsHere() const;

    void leaveGroupBuffs();
    void deleteBuffsQuietly();
    GroupBuff* findGroupBuff(int id) const;

    std::map<int, int> buffProps_;
    int curStance_ = 0;
    bool isForceChangeAnim_ = false;
    float runSpeedUpTime_ = 0.0f;
    std::string curAnimName_;
    std::string changeAnimName_;
    UnitRef absorber_;
    std::vector<UnitRef> prey_;
    std::vector<std::unique_ptr<Skill>> adoptedSkills_;
    eng::RefPtr<UnitSprite> sprite_;
    // The speech bubbles shown on the plot layer.
    eng::RefVector<TalkPop> talkPops_;
    std::unique_ptr<UnitPhysics> physics_;
    SpecialState specialState_;
    std::unique_ptr<BaseController> controller_;
    bool shaking_ = false;
    float shakeX_ = 0.0f;
    float shakeY_ = 0.0f;
    float shakeDuration_ = 0.0f;
    float shakeElapsed_ = 0.0f;
    Skill* curSkill_ = nullptr;
    std::map<int, std::unique_ptr<Skill>> skills_;
    std::unique_ptr<CooldownManager> cooldowns_;
    // Milliseconds of battle time not yet handed to the cooldowns.
    float cooldownCarry_ = 0.0f;
    // Owned by the battle world.
    std::map<int, Unit*> pets_;
    // Owned: deleted when removed (after the walk), on death, and with the
    // unit.
    std::map<int, Buff*> buffs_;
    std::unique_ptr<StateManager> stateManager_;
    std::unique_ptr<PlatformContact> groundContact_;
    std::unique_ptr<PlatformContact> platformContact_;
    // Expires with the unit; UnitRef watches it.
    std::shared_ptr<const char> alive_;
    BoxKey boxKey_;
    // Skeleton stamps issued and box offsets set, anywhere, when the kept
    // key was last checked whole: while neither count moved, the pose and
    // the box offset cannot have changed.
    uint64_t stampsSeen_ = 0;
    uint64_t offsetsSeen_ = 0;
    bool boxesKept_ = false;
    Rect2D hitBounds_;
};

}  // namespace zib
