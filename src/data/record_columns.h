#pragma once
// Small helpers of the record loaders: numbered column names and flag
// columns.
#include <string>
#include <string_view>

#include "data/template_reader.h"
#include "engine/base/log.h"

namespace zib::record {

// "equal to 1": a flag column that holds anything but 1 is off.
inline bool isOne(CellReader& cells, const eng::ValueMap& row, std::string_view column) {
    return cells.intOf(row, column) == 1;
}

// The column name of a numbered group: "mobs" + 3 -> "mobs3".
inline std::string numbered(std::string_view base, int n) {
    std::string out(base);
    out += std::to_string(n);
    return out;
}

// Calls f(row) for every row of a template table, in table order. A row that
// is not a dictionary is logged and passed over.
template <class F>
void forEachRow(const eng::ValueMap& table, const CellReader& cells, F&& f) {
    for (const auto& [key, value] : table) {
        if (!value.isMap()) {
            ENG_LOGW("zib", "table %s: row %s is not a dictionary; skipped", cells.table().c_str(),
                     key.c_str());
            continue;
        }
        f(value.asValueMap());
    }
}

}  // namespace zib::record
