#pragma once
// Shared by the skeleton fuzz targets.
#include <memory>

#include "skeleton/atlas.h"
#include "skeleton/skeleton_data.h"

namespace skel_fuzz {

// Silences the engine log (bad input logs by design).
void quietLog();
// The fixture atlas without pictures, parsed once.
std::shared_ptr<const skel::Atlas> fixtureAtlas();
// Round-trips the data through the binary encoding and plays every
// animation on a skeleton made from it; traps when the round trip differs.
void exercise(const std::shared_ptr<const skel::SkeletonData>& data);

}  // namespace skel_fuzz
