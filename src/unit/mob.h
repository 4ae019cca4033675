#pragma once
// An enemy built from its "MobData" record: its numbers, display, skills
// and controller; drops on hit; the boss bar; and the iron-body (super
// armour) gauge that hits wear down and that breaks for 10 s. SpecialMob is
// a scripted mob that cannot be hurt and only flinches; FriendlyMob fights
// on the hero's side. The battle world makes mobs (genMob), enters and
// removes them; their states and controllers say how they behave.
#include <set>
#include <string>
#include <vector>

#include "engine/base/ref_containers.h"
#include "unit/ai_unit.h"

namespace skel {
class SkeletonNode;
}

namespace zib {

class MobSprite;
struct MobData;

class Mob : public AIUnit {
public:
    // How long a broken iron body stays broken, and the first part of it
    // during which nothing restores it.
    static constexpr float IRON_BREAK_SECONDS = 10.0f;
    static constexpr float IRON_BREAK_MIN_SECONDS = 5.0f;
    // Shader program of a friendly mob's display.
    static constexpr int FRIENDLY_SHADER = 7;

    // Type 4, side 250, 1000 hit points until init; its own physics.
    Mob(int templateId, int number);
    ~Mob() override;

    // From the record of templateId: numbers, display, skills, controller.
    // False (the caller deletes the mob) when the record or the display
    // cannot be had.
    virtual bool init();

    virtual const MobData* getData() const { return data_; }
    virtual void setData(const MobData* data) { data_ = data; }
    virtual bool getIsEnteringScene() const { return isEnteringScene_; }
    virtual void setIsEnteringScene(bool entering) { isEnteringScene_ = entering; }
    // "weak_idle" when the mob idles by that name, else "".
    virtual std::string getCurrentIdleAnimName() const;

    int getTemplateId() const { return templateId_; }
    const MobData* getMobData() const override { return data_; }
    // Rank 2 is a boss, 1 an elite.
    bool isBoss() const override { return rank_ == 2; }
    bool isElite() const { return rank_ == 1; }
    bool canotFall() const override;
    bool canBodyCollision() const;
    bool ignoresKnockBack() const override { return ignoresKnockBack_; }
    // The controller has a target and the mob does not face away from it.
    bool isFaceToHero() const;
    // The hero of the battle world while it lives.
    Unit* findNearestEnemy() override;

    // "normal,ids|skill,ids|runAway": the normal attacks, the skills and,
    // when the text has exactly three parts, the run-away skill. Empty
    // pieces are skipped; a piece that is no number, or names a skill the
    // content store lacks, is skipped with a log line.
    void loadSkillIds(const std::string& text);
    // The lists of a boss form: skillId2 for form 2, skillId3 for 3,
    // skillId otherwise.
    void switchLoadSkillIds(int form);
    // A stat of a boss-rush level: base x rate x factor, truncated, in the
    // int range (the largest value for a product past it; 0 for NaN).
    static int scaledStat(int base, float rate, float factor);
    // Entry index of the record's "templateParams" as a number; a missing
    // entry reads 0 (logged once per mob and index).
    float templateParam(size_t index) const;

    // ---- Iron body -----------------------------------------------------------
    // Wears the gauge (of a living mob whose value is neither 0 nor -1); at 0
    // it breaks: 10 s, armour halved, the break effect.
    void reduceIronBodyValue(int amount) override;
    // The gauge and the armour back, unless within the first 5 s of a break.
    void resetIronBodyValue();
    bool hasIronBodyValue() const;
    bool isInMinIronBodyTime() const;
    // A boss's gauge on the HUD.
    void updateBattleUIIronBody();
    // Hit-stop, then a short slow motion, the "breakiron" skeleton at the
    // hit point, a camera shake, its sound and a white flash of the HUD.
    void playBreakIronEffect();
    int getIronBodyValue() const { return ironBodyValue_; }
    float getIronBodyTimer() const { return ironBodyTimer_; }

    // Mode 1 plays "skeleton|animation|scale" where the mob stands, the mob
    // hidden until it ends; other modes show nothing. An effect text that is not
    // three parts, or a skeleton the store lacks, is logged and the mob
    // enters plainly.
    void playEnterSceneEffect(int mode, const std::string& effect);

    // ---- What the states keep on the mob ---------------------------------------
    // Counts down in update (the flee time of the flee state).
    float getTimer() const { return timer_; }
    void setTimer(float t) { timer_ = t; }
    // The height the mob entered at: a flying mob returns to it.
    float getSceneY() const { return sceneY_; }
    void setSceneY(float y) { sceneY_ = y; }
    // With the flag set the mob is hit only on the named bones' boxes.
    void setUseBoneBoxes(bool on) {
        hasCustomHitBoxes_ = on;
        forgetHitBoxes();
    }
    bool usesBoneBoxes() const { return hasCustomHitBoxes_; }
    // For a change of the names: the boxes are measured anew.
    std::vector<std::string>& hitBoneNames() {
        forgetHitBoxes();
        return customHitBoxNames_;
    }
    // Set for a mob summoned by a "rand_mob" event.
    void setSummoner(int type, int id) {
        summonerType_ = type;
        summonerId_ = id;
    }
    MobSprite* getMobSprite() const;

    // ---- The unit's operations -------------------------------------------------
    // Nothing while entering; else the hit test, the states, the AI timers,
    // the physics, the animation and the display, then the mob's timers.
    void update(float dt) override;
    bool canBeAttacked() const override;
    // The named bone's box (its hit-collision attachment centred on the
    // bone), mirrored when facing left, scaled; in unit space.
    Rect2D getHitBox(const std::string& name) const;
    void getHitTrigPos(const std::string& name, float& x, float& y) const override;
    void playBeHurt(GameObject* attacker, float xforce, float yforce, float xoffset, float yoffset,
                    int isBreak) override;
    // Hit points within 0..maxHp; at 0 the mob dies and its bar goes; the
    // bar, or the boss bars of the HUD, show the rest.
    void addHp(int delta) override;
    void die() override;
    void playIronShader() override;
    void handleBeAttacked(GameObject* attacker, int damage, float xforce, float yforce, int type,
                          float xoffset, float yoffset, int isBreak, bool reflectable,
                          bool secondFlag) override;
    using AIUnit::handleBeAttacked;
    void updateFacing() override;
    bool isIronBody() const override;
    // The unit's change, logged (debug) with the state left and entered.
    void changeState(int id, void* data = nullptr) override;

protected:
    // With bone boxes on, the named bones' boxes; else the body box.
    void measureHitBoxes(std::vector<HitBox>& out) override;
    void onEnterScene(const float* position) override;
    // Places the mob and tells the world; the kinds differ in how the world
    // takes them in.
    void placeOnEntry(const float* position);
    virtual void joinWorld();
    void afterEntry();
    void stopEntryEffect();

    int summonerType_ = 0;
    int summonerId_ = 0;
    bool useIdleName_ = false;
    const MobData* data_ = nullptr;
    bool isEnteringScene_ = false;
    float timer_ = 0.0f;
    float sceneY_ = 0.0f;
    int templateId_;
    std::string idleName_ = "weak_idle";
    int maxHpSeen_ = 0;
    int rank_ = 0;
    bool hasCustomHitBoxes_ = false;
    std::vector<std::string> customHitBoxNames_;
    eng::RefPtr<skel::SkeletonNode> entryEffect_;
    int ironBodyValue_ = 0;
    float ironBodyTimer_ = 0.0f;
    int savedArmor_ = 0;
    bool ignoresKnockBack_ = false;

private:
    // Template-param indexes already reported missing.
    mutable std::set<size_t> missingParams_;
};

// A scripted mob: hits never hurt it; it flinches for 5 s instead.
class SpecialMob : public Mob {
public:
    static constexpr float FLINCH_SECONDS = 5.0f;

    using Mob::Mob;
    void update(float dt) override;
    bool canBeAttacked() const override;
    void handleBeAttacked(GameObject* attacker, int damage, float xforce, float yforce, int type,
                          float xoffset, float yoffset, int isBreak, bool reflectable,
                          bool secondFlag) override;
    using Mob::handleBeAttacked;
    float getFlinchTimer() const { return flinchTimer_; }

protected:
    void joinWorld() override;

private:
    // The flinch ends: special state 15 goes and it stands again.
    void resetState();

    float flinchDuration_ = FLINCH_SECONDS;
    float flinchTimer_ = 0.0f;
};

// A mob on the hero's side (side 251): it hunts the nearest living mob and
// leaves the battle at once at 0 hit points.
class FriendlyMob : public Mob {
public:
    // The one friendly kind that keeps its own look.
    static constexpr int PLAIN_LOOK_TEMPLATE = 500232;

    FriendlyMob(int templateId, int number);
    Unit* findNearestEnemy() override;
    void addHp(int delta) override;
    void die() override;
    bool isAlive() const override;

protected:
    void joinWorld() override;

private:
    bool dead_ = false;
};

}  // namespace zib
