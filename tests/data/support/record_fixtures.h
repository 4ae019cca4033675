#pragma once
// Building template tables for record tests: rows from column lists, tables
// keyed "1", "2", ... in the order given (document order), and the tables of
// a real package handed to a store as the start-up loading does.
#include <initializer_list>
#include <string>
#include <vector>

#include "engine/base/value.h"

namespace zib {
class ResourceManager;
}

namespace recfix {

inline eng::ValueMap row(std::initializer_list<eng::ValueMap::Entry> cells) {
    return eng::ValueMap(cells);
}

inline eng::ValueMap table(const std::vector<eng::ValueMap>& rows) {
    eng::ValueMap t;
    int key = 1;
    for (const eng::ValueMap& r : rows) t.set(std::to_string(key++), eng::Value(r));
    return t;
}

// Stores every ".plist" of the package (found through the search paths)
// under its file name; the number stored.
size_t loadPackageTables(const std::string& package, zib::ResourceManager& store);

// The game's resource search paths, in their order.
const std::vector<std::string>& searchPaths();

}  // namespace recfix
