#pragma once
// The rules that change equipment after it was made. Stateless: everything
// lives in the items, slots and bags. Main thread only.
//
// not built yet: strengthening, setting and feeding gems, decomposing and the
// worn equipment's property sum; this holds the weapon-skill roll and taking
// gems out of an equipment.
#include <vector>

namespace zib {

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

    EquipPropMgr(const EquipPropMgr&) = delete;
    EquipPropMgr& operator=(const EquipPropMgr&) = delete;

private:
    EquipPropMgr() = default;
};

}  // namespace zib
