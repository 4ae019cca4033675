#pragma once
// A magic weapon the hero owns: a row of "MagicWeapenData" with a colour
// (0 to 4), a level capped by the colour and experience inside that level.
// Level and colour give it growth properties that add to the hero's; its
// kind ("skillID" 1 to 9) gives it one battle effect, which the magic-weapon
// manager runs for the battle code. Reference counted; the manager holds the
// weapons. Main thread only.
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "data/prop_data.h"
#include "engine/base/ref.h"
#include "engine/base/value.h"

namespace zib {

struct MagicWeaponRecord;
struct PetSlot;
class Unit;

class MagicWeapon : public eng::Ref {
public:
    static constexpr int COLOR_COUNT = 5;
    // The level cap of each colour.
    static constexpr int MAXLEVEL[COLOR_COUNT] = {10, 20, 40, 60, 100};

    // Kinds ("skillID") and the battle effect each has.
    enum Kind {
        WEALTH = 1,
        PET = 2,
        DES_GUARD = 3,
        REVIVE = 4,
        ATK_MOB = 5,
        SAVE_SP = 6,
        ATK_SKILL = 7,
        ATK_HP = 8,
        CRT_SP = 9,
    };

    // What breakColor answers.
    enum BreakResult {
        BREAK_DONE = 0,
        BREAK_TOP_COLOR = 1,
        BREAK_NOT_AT_CAP = 3,
        BREAK_WRONG_PETS = 4,
        BREAK_PETS_NOT_FREE = 5,
    };

    // Made by MagicWeaponManager::createMagicWeapon for a row of its kind.
    MagicWeapon(int id, const eng::ValueMap& data);

    // The battle effect of the weapon's kind for the argument; empty when
    // it gives nothing.
    virtual eng::Value exec(int argument);

    // MAXLEVEL of the colour (a colour outside 0 to 4 is clamped into it).
    static int getMaxLevel(int color);
    // 2L^2 + 20L + 100: the experience that takes level L to the next.
    static int getMaxExp(int level);
    bool isMaxLevel() const { return level >= getMaxLevel(color); }

    // The weapon's "MagicWeapenData" row (owned by the content store).
    const eng::ValueMap& getData() const { return *data_; }
    // The row of an id; null when the table has none.
    static const eng::ValueMap* getMagicWeaponData(int id);
    // The piece item ids of the row's "item" list (the id's own row when
    // record is null); empty without a row.
    static std::vector<int> getWeaponItemPieces(int id, const eng::ValueMap* record);
    // The "|" list of a per-colour key, each part read as a number; parsed
    // once per weapon id and key and kept for the process. Empty when the
    // row lacks the key.
    static const std::vector<float>& getWeaponDataVar(int id, const std::string& key);
    // Entry [colour] of that list; 0 when the list is shorter.
    float getWeaponDataColorVar(const std::string& key) const;

    // Levelling with the account's magic-weapon score. False, and nothing
    // spent, when the weapon is not below the hero's level (prompt 586 as a
    // queued tip), at its colour's cap, or the score is short (prompt 582).
    // Experience runs over level after level; at the cap it stops with exp
    // 0 and only the score that reached the cap is spent. The record is
    // written.
    bool addExp(int amount, bool prompt);
    // The next colour, paid with pets: every position of the colour's "pet"
    // list that names a pet needs the slot of exactly that pet template in
    // pets (position -> slot), and no slot may be given for a position that
    // needs none. All of it is checked before any pet is given up: a wrong
    // or missing pet answers BREAK_WRONG_PETS (prompt 583 as a tip), a pet
    // the pet manager cannot give up (not owned, busy, given twice)
    // BREAK_PETS_NOT_FREE; then the pets go, the colour rises, breakTime is
    // 0 and the record is written. flag is not used.
    int breakColor(bool flag, bool prompt, const std::map<int, PetSlot*>& pets);
    // The growth properties: stat x "growth"[colour] x level for atk, def,
    // maxHp and crtRate. With refreshHero, an equipped weapon recomputes the
    // hero's properties (showing the gain with heroFlag).
    void updateProp(bool refreshHero, bool heroFlag);
    // The growth properties, computed (without refreshing the hero) on first
    // use.
    const PropData& getPropData(bool flag);

    // What the save document keeps of it.
    MagicWeaponRecord getRecord() const;
    // Writes the record into the open archive's magic-weapon document.
    void saveRecord() const;

    int id = 0;
    // Experience inside the current level.
    int exp = 0;
    int level = 1;
    int color = 0;
    // Stored as "time"; 0 at creation and after a colour break.
    int breakTime = 0;
    // "time"[0] hours in seconds.
    int unlockSeconds = 0;
    int kind = 0;
    // The kind's battle state: revives left, SP saving on, attacks counted.
    int counter = 0;

protected:
    // True when x reaches a uniform real in [0, 1) of the engine's random
    // source.
    static bool chance(float x);
    // The hero unit of the running battle; null outside one.
    static Unit* hero();
    // The colour entry of "var" + n.
    float var(int n) const;
    // Adds the weapon's buff at a stack one above the running one's level
    // (1 without one), at most "var1" (at least 1), valued stack x "var0"
    // with the time given to MagicWeaponBuff::setData.
    void stackBuff(int buffId, float time);
    // The running weapon buff's value; empty when none runs.
    static eng::Value runningBuffValue(int buffId);

private:
    const eng::ValueMap* data_;
    std::unique_ptr<PropData> props_;
};

// Kind 1: a count multiplier for the rewards of a drop.
class MagicWeaponWealth : public MagicWeapon {
public:
    using MagicWeapon::MagicWeapon;
    // Argument n (0 money, 1 items of type 14, 2 NPC drop copies): with
    // chance "var"n, {5, 2, 3}[n].
    eng::Value exec(int argument) override;
};

// Kind 2: now and then a formation pet fights beside the hero as a friendly
// mob.
class MagicWeaponPet : public MagicWeapon {
public:
    using MagicWeapon::MagicWeapon;
    // 0 (a map change): the candidates are the formation's pet templates
    // again. 1 (an attack starts): with chance "var0" one candidate, drawn
    // uniformly, joins with "var1" x the hero's attack; the pick leaves the
    // candidates unless it is one that may come again.
    eng::Value exec(int argument) override;

    // Pet templates that may join.
    std::vector<int> candidates;
};

// Kind 3: wears a mob's iron body down faster.
class MagicWeaponDesGuard : public MagicWeapon {
public:
    using MagicWeapon::MagicWeapon;
    // 0: "var0". 1: with chance "var1" the hero's SP is filled.
    eng::Value exec(int argument) override;
};

// Kind 4: keeps the hero alive once a battle.
class MagicWeaponRevive : public MagicWeapon {
public:
    using MagicWeapon::MagicWeapon;
    // 0 (battle start): one revive. 1 (hp reached 0): while one is left,
    // buff 8004 on the hero and the share of max hp it keeps ("var0");
    // empty otherwise.
    eng::Value exec(int argument) override;
};

// Kind 5: stacks an attack bonus on the hero with every normal hit.
class MagicWeaponAtkMob : public MagicWeapon {
public:
    using MagicWeapon::MagicWeapon;
    static constexpr int BUFF = 8001;
    // 0 (an attack ends): the stack goes. 1 (a normal hit): one stack more,
    // for as long as it lasts. 2: the bonus of the running stack.
    eng::Value exec(int argument) override;
};

// Kind 6: for a while skills cost no SP.
class MagicWeaponSaveSP : public MagicWeapon {
public:
    using MagicWeapon::MagicWeapon;
    static constexpr int BUFF = 8002;
    // 1 (a magic item used): with chance "var0", buff 8002 for "var1" s and
    // the saving on. 2: 1 while the saving is on. 3 (the buff ended): off.
    eng::Value exec(int argument) override;
};

// Kind 7: from the second attack on, stacks a skill bonus.
class MagicWeaponAtkSKill : public MagicWeapon {
public:
    using MagicWeapon::MagicWeapon;
    static constexpr int BUFF = 8003;
    // 1 (an attack starts): counted; from the second, one stack more of
    // 8003 (with its own timing). 2: the bonus of the running stack.
    eng::Value exec(int argument) override;
};

// Kind 8: the lower the hero's hp, the harder it hits.
class MagicWeaponAtkHP : public MagicWeapon {
public:
    using MagicWeapon::MagicWeapon;
    // "var0" x (1 - min(hp / maxHp, 1)); 0 without a maximum.
    eng::Value exec(int argument) override;
};

// Kind 9: critical hits may give SP.
class MagicWeaponCrtSP : public MagicWeapon {
public:
    using MagicWeapon::MagicWeapon;
    // Argument: the skill's hits per cast (below 1 counts 1); with chance
    // "var0" / hits the hero gains 1 SP.
    eng::Value exec(int argument) override;
};

}  // namespace zib
