#pragma once
// Random rewards as data: reward draws (rows of "LottoData": level rewards,
// drops of mobs and scene objects, item use, the lottery). Built once by the
// content store's loader and owned by the store; how a draw is rolled
// belongs to its users. (The skill draws of equipment are in equip_data.h.)
#include <array>

namespace eng {
class ValueMap;
}

namespace zib {

class CellReader;

// One entry of a reward draw: "itemId" + i, "itemNum" + i, "itemChance" + i.
struct LottoItem {
    int itemId = 0;
    int itemNum = 0;
    // A percent or a weight, as the draw's type says.
    int itemChance = 0;
    // The running sum of the chances up to this entry x 100 / their total.
    float percent = 0.0f;
};

struct LottoData {
    static constexpr int kMaxItems = 50;

    int id = 0;
    // 1 picks one entry; any other type rolls every entry.
    int type = 0;
    // The entries in use come first; the rest stay zero.
    std::array<LottoItem, kMaxItems> items;
    int itemCount = 0;

    // Fills the cumulative percents of the entries in use; the last one is
    // 100. False when their chances add up to nothing above 0: the percents
    // are then all 0 (there is nothing to divide by), and a pick-one draw of
    // this table can take nothing by its percents.
    bool init();
};

namespace record {

// Every entry up to the first without "itemId" + i or with nothing in it; a
// row with no entry in use gives itemCount 0 (the loader drops it). init()
// has not run.
LottoData readLotto(CellReader& c, const eng::ValueMap& row);

}  // namespace record

}  // namespace zib
