#pragma once
// The skeleton fixture: tests/fixtures/skeleton/ holds a small skeleton in
// JSON and in our binary form, its atlas and a companion atlas.
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "skeleton/atlas.h"
#include "skeleton/skeleton_data.h"

namespace skel_test {

std::string fixturePath(const std::string& name);
std::string readText(const std::string& path);
std::vector<uint8_t> readBytes(const std::string& path);

// Pages get a texture of the size their block states (64 x 64 unless
// said otherwise), made on the calling (main) thread.
skel::Atlas::PageLoader textureLoader();
std::shared_ptr<skel::Atlas> fixtureAtlas();
std::shared_ptr<const skel::SkeletonData> fixtureJson(std::shared_ptr<const skel::Atlas> atlas,
                                                      float scale = 1);
std::shared_ptr<const skel::SkeletonData> fixtureBinary(std::shared_ptr<const skel::Atlas> atlas,
                                                        float scale = 1);

}  // namespace skel_test
