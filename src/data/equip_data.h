#pragma once
// The two equipment-side records: the weapon-skill draws an equipment rolls
// its skills from ("EquipSkillLottoData") and the experience curves of gem
// levels ("DiamondStrengthExpData"). Built once by the content store's
// loaders and owned by the store.
#include <vector>

namespace eng {
class ValueMap;
}

namespace zib {

class CellReader;

// One weapon-skill draw: the skills with a positive chance, in column order,
// each with the running total of the chances up to and including it.
struct EquipSkillLottoData {
    int id = 0;
    // The sum of the chances; a draw picks f in 0 .. total - 1.
    int total = 0;
    std::vector<int> skills;
    std::vector<int> cumulative;
};

// One gem experience curve: entry k is the experience that leaves level
// k + 1 (the running sum of "lv1" .. "lv(k+1)").
struct DiamondStrengthData {
    int id = 0;
    std::vector<int> exps;
};

namespace record {

EquipSkillLottoData readEquipSkillLotto(CellReader& c, const eng::ValueMap& row);
DiamondStrengthData readDiamondStrength(CellReader& c, const eng::ValueMap& row);

}  // namespace record

}  // namespace zib
