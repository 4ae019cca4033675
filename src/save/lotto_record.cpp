/*
 * Prepares lottery records for drawing and keeps them in a table by id. The table stores a copy
 * and hands it out as const, so a record's init has to run before add.
 */
#include "save/lotto_record.h"

#include <algorithm>

namespace zib {

std::map<int, LottoRecord> LottoRecordTable::records_;

void LottoRecord::init() {
    const long long total = totalChance();
    // Keeps a bad itemCount inside the array: -1 uses no entry and 60 uses 50.
    const int n = std::clamp(itemCount, 0, MAX_ITEMS);
    float s = 0.0f;
    for (int j = 0; j < n; ++j) {
        s += static_cast<float>(items[j].chance);
        // Chances 1, 1 and 2 total 4 and give the running percents 25, 50 and 100.
        items[j].percent = total != 0 ? s * 100.0f / static_cast<float>(total) : 0.0f;
    }
    // Exactly 100 whatever the rounding of a large total, so the highest roll
    // still lands on the last entry.
    if (n > 0 && total != 0) items[n - 1].percent = 100.0f;
}

long long LottoRecord::totalChance() const {
    const int n = std::clamp(itemCount, 0, MAX_ITEMS);
    long long total = 0;
    for (int j = 0; j < n; ++j) total += items[j].chance;
    return total;
}

const LottoRecord* LottoRecordTable::get(int id) {
    auto it = records_.find(id);
    return it == records_.end() ? nullptr : &it->second;
}

bool LottoRecordTable::add(const LottoRecord& record) {
    return records_.emplace(record.id, record).second;
}

void LottoRecordTable::clear() {
    records_.clear();
}

}  // namespace zib
