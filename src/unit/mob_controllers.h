#pragma once
// The controllers of the mobs, one per AI template of "MobData": each
// registers the mob states that make its kind of behaviour (wandering,
// archers, followers, bosses that change form) over those of the base
// controller, and the mobs' global state.
#include "unit/ai_controller.h"

namespace zib {

class Mob;

class MobController : public AIController {
public:
    // The base states, then the mob states; a flying mob idles in the air
    // and returns to its height, a ground mob that is no boss may provoke.
    // warningRange is read from the mob's templateParams.
    void setupStates() override;
    // The destination 100 behind the mob (its y and z stay).
    void initBackAwayDest(const Unit* unit);
    // How near an enemy must come for a wandering mob to notice it.
    float getWarningRange() const { return warningRange_; }

protected:
    // The bound unit as a mob; null for any other unit.
    Mob* mob() const;

    float warningRange_ = 0.0f;
};

// No unit is given one: the flying mobs take theirs from MobController.
class MobFlyController : public MobController {};

// Archers never wander: they shoot from where they stand.
class ArcherMobController : public MobController {
public:
    void setupStates() override;
};

// Followers close in on their target before they attack.
class FollowMobController : public MobController {
public:
    void setupStates() override;
};

class TrialMobController : public MobController {
public:
    void setupStates() override;
};

// The base of the boss controllers; never made itself.
class BossController : public MobController {
protected:
    BossController() = default;
};

// Chains its skills while the target stays in range and in front.
class AdvancedMobController : public BossController {
public:
    void setupStates() override;
};

// Attacks whenever its animation ends, and never turns.
class SnakeEvolutionController : public BossController {
public:
    void setupStates() override;
};

// A boss of several forms: the form shows in the animation names (suffix
// "_<form>") and chooses the skill lists.
class SwitchMobFormController : public BossController {
public:
    void setupStates() override;
    // Nothing for the current form; otherwise it becomes current and the
    // display plays that form's animations.
    void switchForm(int form);
    // switchForm to the form a transformation ends in, then none is pending.
    void swithNext();
    int getCurrentForm() const { return currentForm_; }
    int getNextForm() const { return nextForm_; }
    void setNextForm(int form) { nextForm_ = form; }

protected:
    int currentForm_ = 0;
    // -1: no transformation runs.
    int nextForm_ = -1;
};

class JingXiangMobController : public AdvancedMobController {
public:
    void setupStates() override;
};

// A form boss hit only on its named bones.
class ChiYouBossController : public SwitchMobFormController {
public:
    void setupStates() override;
};

}  // namespace zib
