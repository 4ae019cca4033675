#pragma once
// The hero in battle: the unit the player steers, built from the hero
// profile when a battle starts (the profile points to it meanwhile,
// CharInfo::player). It adds to the unit its jump and air-rush counters,
// the input buffer of the action graph, SP refill over time, a timer of
// invincibility, the push-back from mobs it walks into, hits on attackable
// characters, money, experience and items picked up in battle, the
// passive-skill values of the profile, the pet-skill warning overlay, the
// fishing marks and a pool of pick-up effects. Its controller
// (PlayerController) turns the joystick into actions; its states are the
// hero states. Main thread only.
#include <memory>
#include <string>
#include <vector>

#include "engine/base/geometry.h"
#include "engine/base/ref_containers.h"
#include "hero/char_info.h"
#include "unit/unit.h"

namespace skel {
class SkeletonNode;
}

namespace zib {

class EventListener;
struct Cooldown;
class FishObj;
class PlayerSprite;
struct Event;

class Player : public Unit {
public:
    // The action of the HUD's buff icons refreshed later.
    static constexpr int BUFF_REFRESH_TAG = 100;
    // Skills from this id on are no normal attacks.
    static constexpr int FIRST_SPECIAL_SKILL = 10014;
    // The tutorial copy's fixed numbers.
    static constexpr int FIXED_ATTACK = 200;
    static constexpr int FIXED_ARMOR = 2900;
    static constexpr int FIXED_HP = 15000;
    // How long invincibility lasts after a knock-down or a revive, and the
    // period of the flicker that shows it.
    static constexpr float INVINCIBLE_SECONDS = 2.0f;
    static constexpr float FLICKER_PERIOD = 0.06f;
    // The items that are gold when picked up.
    static constexpr int GOLD_ITEM = 200007;
    static constexpr int GOLD_ITEM_2 = 200010;
    // The reason of gold picked up in battle.
    static constexpr int MONEY_REASON = 1011;
    // The language text shown when SP is short.
    static constexpr int TEXT_SP_SHORT = 503;

    // A hero of that number: side 100, its own physics, the climb listener
    // (wall contact, unit event 103) registered.
    explicit Player(int id = 0);
    ~Player() override;

    // At battle start: the display of the profile's avatar at playerScale
    // (facing left, at the centre of the visible screen, shadow kind 1), the
    // weapon look of the job, the hurt animations, the weapon buff and
    // skill, the passive values, then the numbers: the tutorial copy's fixed
    // ones, or the profile's with full hp and SP, facing right. A null
    // profile fights with the tutorial copy's numbers (logged). False when
    // the avatar's skeleton is missing (the hero then has no display).
    bool init(CharInfo* charInfo);
    CharInfo* getCharInfo() const { return charInfo_.get(); }
    PlayerSprite* getPlayerSprite() const { return playerSprite_; }

    // Passive 3 as extra rushes (2 in trials), 4 as max-SP bonus, 5 as the
    // SP refill bonus.
    void updateSomePassiveSkillsValue();
    // Attack, armour, max hp, crit and max SP (plus its bonus) from the
    // profile, then the combat power.
    void refreshProps();
    // 1 for the tutorial copy (or without a profile), else the profile's.
    int level() const;
    int jobId() const;
    // The current state's id (-1 before the machine starts).
    int getState() const;
    // The cooldown record of the skill; null when none runs.
    const Cooldown* getSkillCooldown(int skillId) const;
    // In one of the fishing states 30-33.
    bool isFishing() const;
    // What the display plays: a state animation or a skill step's.
    std::string getActionName() const;
    // At the map's hero spawn point (z 0), the display with it.
    void resetPos();
    void resumeMove();

    // The skill (made on first use) unless cooling (option disableCD), its
    // SP paid (passive 7 added to its "conSp"; unless disableSP or magic
    // weapon 6 makes it free; short: prompt 503), then started. False,
    // nothing changed, otherwise.
    virtual bool normalAttack(int skillId);
    void startAttack(Skill* skill) override;
    // A magic item's skill: the hero enters its attack state with the
    // action that casts the skill (its first step); false when it cannot
    // turn, already attacks or no action casts the skill.
    bool castItemSkill(int skillId);

    // Damage (delta < 0) is scaled by PROP 15 and is at least 1; none once
    // the battle is complete. Healing is unchanged.
    void addHp(int delta) override;
    void addExp(int amount) override;
    // Gold scaled by PROP 13 and, outside home and safe levels, passive 9;
    // 0 is accepted and does nothing.
    bool addMoney(int amount);
    // Gold items go to addMoney; others into the bag when it has room (the
    // HUD's item log and the battle's rewards told). False when refused.
    bool addItem(int itemId, int count) override;
    // Full hp and SP, idle, cooldowns reset, 2 s of invincibility.
    void revive();
    // Nothing while a period runs; else invincible (special 2) for t
    // seconds, flickering.
    void setInvincible(float t);
    float getInvincibleTime() const { return invincibleTime_; }

    bool canBeAttacked() const override;
    void playBeHurt(GameObject* attacker, float xforce, float yforce, float xoffset, float yoffset,
                    int isBreak) override;
    void updateFacing() override;
    // Whether held directions may move and turn the hero now.
    bool canChangeFacing() const;
    // Jumps and rushes refilled, then the unit's idle.
    void idle() override;
    void changeState(int id, void* data = nullptr) override;
    // The unit's, then a buffered action starts once the attack has let go
    // while the skill's chain still plays.
    void updateAnimation() override;
    void updateBuffState(const BuffData* data, bool fresh) override;
    void playIronShader() override {}
    void clearIronShader() override {}
    int getWeaponBuffId() const override { return weaponBuff_; }
    int getWeaponSkillId() const { return weaponSkill_; }

    // A blessing bought in town: its buff (level 0, the hero its own sender)
    // already running for elapsedSeconds.
    void addNpcBuff(int buffId, float elapsedSeconds);

    // The skeleton of the name played once ("play") where the hero stands,
    // facing as it does, at z 1000; nothing for an empty or unknown name.
    void playStateEffect(const std::string& name);
    // The bite mark "gantanhao" over the hero and its sound.
    void playFishStateAnim();
    // A pick-up burst ("baodian_fx") at the screen point, from the pool.
    void playItemEffect(int itemId, eng::Vec2 screenPoint);
    size_t itemEffectPoolSize() const { return itemEffectPool_.size(); }

    // Each battle frame: SP refill, the air-attack and invincibility timers,
    // the hit tests, the states, the unit's frame, the physics with the
    // push-back, the animation, the display.
    void update(float dt) override;
    void updateAttack() override;

    // ---- Sprite events beyond the unit's ---------------------------------
    void handleAnimationEvent(const SpriteEvent& event) override;
    void handleAnimationStunEnd(const SpriteEvent& event) override;
    void handleCooldownCdEvent(const SpriteEvent& event) override;
    void handleNextAttackAction(const SpriteEvent& event) override;
    // The pet-skill warning: the battle pauses under the input shield for
    // 1 s with the warning and the pet's picture (the event's text).
    void handleSkillPause(const SpriteEvent& event) override;
    void handleStaticStart(const SpriteEvent& event) override;
    void handleStaticEnd(const SpriteEvent& event) override;

    // ---- The hero's counters (read and written by its states) -----------
    float getAirAttackTime() const { return airAttackTime; }
    void setAirAttackTime(float t) { airAttackTime = t; }
    // Null once the target has left the battle.
    Object* getAttackTarget() const { return attackTarget_.get(); }
    void setAttackTarget(Unit* target) { attackTarget_ = UnitRef(target); }

    float airAttackTime = 0.0f;
    eng::Vec2 jumpStartPos{0.0f, 0.0f};
    int lastNormalAttackEnd = 0;
    int extraRushTimes = 0;
    int spMaxBonus = 0;
    float spRefillBonus = 0.0f;
    float spRefillTimer = 0.0f;
    int jumpTimes = 0;
    int rushTimes = 0;
    // The action asked for while the input window was open; "" for none.
    std::string bufferedAction;
    // -1, 1, or 0 for none: the facing a left or right press asked for
    // during an attack.
    int bufferedFacing = 0;

protected:
    void onEnterScene(const float* position) override;
    void preExitScene() override;

private:
    // The physics refresh, then the push-back from the first mob it
    // overlaps (unless special state 14).
    void updatePhysics(float dt);
    void updateSpRefill(float dt);
    void handleClimb(Event& event);
    void refreshBuffIcons();

    // Held while the hero lives: the archive may close before the battle
    // world goes.
    eng::RefPtr<CharInfo> charInfo_;
    PlayerSprite* playerSprite_ = nullptr;
    UnitRef attackTarget_;
    std::unique_ptr<EventListener> climbListener_;
    float invincibleTime_ = 0.0f;
    int weaponBuff_ = 0;
    int weaponSkill_ = 0;
    std::vector<eng::RefPtr<skel::SkeletonNode>> itemEffectPool_;
    eng::RefPtr<FishObj> fishObj_;
};

}  // namespace zib
