#pragma once
// not built yet: the content store's lottery record (LottoData) and its
// look-up by id (ResourceManager::getLottoData). This stand-in has the
// record's shape and the store's answers (the record, or null for an id the
// table lacks), so the draws can be built and tested now; the record type and
// the table go when the store's lottery records land.
#include <array>
#include <map>

namespace zib {

struct LottoRecord {
    static constexpr int MAX_ITEMS = 50;
    // Type 1 picks one entry; any other type rolls every entry.
    static constexpr int PICK_ONE = 1;

    struct Item {
        int itemId = 0;
        int itemNum = 0;
        // A percent for the roll-every draw, a weight for the pick-one draw.
        int chance = 0;
        // Running sum of the chances x 100 / their total; the last entry in
        // use holds 100.
        float percent = 0.0f;
    };

    int id = 0;
    int type = 0;
    std::array<Item, MAX_ITEMS> items{};
    // Entries in use, from the first.
    int itemCount = 0;

    // Computes the cumulative percents of the entries in use. With a total
    // chance of 0 they all stay 0: such a table cannot be drawn from.
    void init();
    // The sum of the chances of the entries in use, in 64 bits.
    long long totalChance() const;
};

class LottoRecordTable {
public:
    // Null when no record has this id.
    static const LottoRecord* get(int id);
    // Keeps the first record of an id; false when the id was present.
    static bool add(const LottoRecord& record);
    static void clear();

private:
    static std::map<int, LottoRecord> records_;
};

}  // namespace zib
