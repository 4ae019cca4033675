#pragma once
// Readable text dumps of the loaded content records, one per table kind, for
// the golden tests: every field of every record, in the record's field
// order, texts quoted (so "" and an absent text differ), reals in their
// shortest form.
#include <string>
#include <utility>
#include <vector>

namespace zib {
class ResourceManager;
}

namespace recdump {

// (file name under the golden folder, dump text) for every record kind of
// the store. Records are found through the store's getters, by the ids (or
// names) that the store's raw template tables list, in ascending order.
std::vector<std::pair<std::string, std::string>> dumpAll(zib::ResourceManager& store);

// The option and physics globals as they stand, and the store's preload
// lists of the given ids.
std::string dumpOptions(const zib::ResourceManager& store, const std::vector<int>& preloadIds);

}  // namespace recdump
