#pragma once
// Steps both skeleton readers share once the model is read.
#include <string>

#include "skeleton/skeleton_data.h"

namespace skel::detail {

// Durations from the keys; region and mesh attachments looked up in the
// atlas (when there is one) and their geometry computed. False, with the
// name of the first region missing from the atlas, on failure.
bool finishData(SkeletonData& data, std::string& missingRegion);

// Builds the full draw order from (slot, offset) pairs given in slot order;
// false when the pairs are inconsistent.
bool drawOrderFromOffsets(int slotCount, const std::vector<std::pair<int, int>>& offsets,
                          std::vector<int>& order);

// Clamps a read number to the float range, so a huge value cannot overflow
// the conversion.
float toFloat(double d);

}  // namespace skel::detail
