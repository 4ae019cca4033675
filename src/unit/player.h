#pragma once
// The hero in battle: the unit the player steers, built from the hero
// profile when a battle starts, which copies its combat values from the
// profile and carries the hero's battle buffs and states. The profile points
// to it while a battle runs (CharInfo::player). Main thread only.
#include "meta/item_use_manager.h"

namespace zib {

// not built yet: the hero unit (the unit core, its sprite, controller, input,
// skills and states). What the profile and the managers ask of it meanwhile:
// it keeps the state it is put in (0 at first; each change logged
// "heroState <n>"), has no hit points or SP (a magic item finds nothing to
// heal and cannot cast its skill), takes no buff and copies nothing.
class Player : public ItemUser {
public:
    Player() = default;
    Player(const Player&) = delete;
    Player& operator=(const Player&) = delete;

    // The state machine: the current state id, and a change to another.
    int getState() const override { return state_; }
    void changeState(int id, void* data = nullptr);

    // What a magic item asks of its user.
    int getHp() const override { return 0; }
    int getMaxHp() const override { return 0; }
    int getMp() const override { return 0; }
    int getMaxMp() const override { return 0; }
    void addHp(int /*amount*/) override {}
    void addMp(int /*amount*/) override {}
    void addBattleBuff(int /*buffId*/, ItemUser* /*from*/) override {}
    bool isHero() const override { return true; }

    // Detaches the buff of that id (notify: the HUD's buff icons refresh).
    void removeBuff(int id, bool notify);
    // A blessing the hero bought: the buff (level 0, the hero its own sender)
    // through the buff manager, already running for elapsedSeconds.
    void addNpcBuff(int buffId, float elapsedSeconds);

    // Attack, armour, max hp, crit and max SP from the profile.
    void refreshProps();
    // The passive values 3 to 5 of the profile (rushes, SP bonuses).
    void updateSomePassiveSkillsValue();

private:
    int state_ = 0;
};

}  // namespace zib
