#pragma once
// The rules that change equipment after it was made: strengthening worn
// positions, setting, taking out and feeding gems, decomposing equipment into
// materials, the worn equipment's property sum and the weapon's skills.
// Stateless: everything lives in the items, slots and bags. Money is taken
// only when the whole operation can be done (see equip_rules.h). Main thread
// only.
#include <vector>

#include "data/prop_data.h"

namespace zib {

class DiamondSlot;
class EquipItem;
class Slot;

class EquipPropMgr {
public:
    // Made on first use, kept for the process.
    static EquipPropMgr* instance();
    void init() {}

    // Rolls the three weapon skills of the equipment from the draws its row
    // names in "skillLotto1" .. "skillLotto3" (the columns are read in order
    // until one is missing), each with the engine's random source; a skill
    // whose draw is 0, unknown or empty stays 0.
    void equipRandomSkills(EquipItem* equipment);
    // Moves every gem out of the sockets of the equipment in the slot into
    // new slots of the gem bag, in socket order; a gem the bag cannot take
    // stays in its socket. Returns how many moved, -1 when the slot holds no
    // equipment. With save, the change is stored: for a worn slot the hero's
    // properties are recomputed and "Equip" rewritten, else the equipment
    // bag is marked dirty; then the bag documents are rewritten.
    int removeEquipDiamond(Slot* slot, bool save);

    // Adds what the worn equipment gives, position by position: the
    // strengthen gain x (level - 1), the row's atk, def and maxHp, the
    // attribute points of its weapon skills (each only above 0), then each
    // socketed gem's strength gain and properties. Power is the caller's.
    void calcProp(PropData& sum);
    // Skill n of the worn weapon; 0 without one or past its list.
    int getWeaponSkill(int n);
    // "buffId" of the record of weapon skill 1; 0 for none.
    int getWeaponBuff();
    // Strengthens the worn position of the equipment's type (hero level + 1 at
    // most, cut to the cost rows, both costs covered or nothing paid), stores
    // "Equip" and feeds the strengthening achievement with the total level.
    bool equipStrength(EquipItem* equipment, int times);
    // Sets the gem of a gem-bag slot into the socket (an old gem goes back to
    // the gem bag), or with no gem slot takes the socket's gem out. False,
    // nothing changed, for an empty or foreign gem slot, an empty socket to
    // empty, or a gem bag that refuses a gem.
    bool equipSetDiamond(DiamondSlot* socket, Slot* gemSlot, bool save);
    // Feeds material gems of the gem bag to the target gem, exp x 100 gold
    // each, in order, stopping at the first that cannot be paid; a material
    // is taken before it is paid for. False for a target without a gem or a
    // list naming a slot twice or the target itself (nothing fed or paid).
    bool equipDiamondStrength(Slot* target, const std::vector<Slot*>& materials);
    // Turns the equipment of a slot (worn or in the equipment bag) into the
    // rewards of its "decompose" lotteries; its gems go to the gem bag. 1 on
    // success, 0 (nothing changed) without equipment or rewards.
    int equipDecompose(Slot* slot, bool save);
    // Decomposes every sellable equipment of the equipment bag whose colour c
    // has colours[c - 1] set and whose draw gives something. False when none.
    bool quickDecompose(const std::vector<bool>& colours, bool showPrompt);

    // Achievement kinds fed here: total strengthen level, gem level.
    static constexpr int ACHIEVE_STRENGTH = 12;
    static constexpr int ACHIEVE_GEM_LEVEL = 13;

    EquipPropMgr(const EquipPropMgr&) = delete;
    EquipPropMgr& operator=(const EquipPropMgr&) = delete;

private:
    EquipPropMgr() = default;
};

}  // namespace zib
