#pragma once
// Reads skeleton JSON into skeleton data.
#include <memory>
#include <string_view>

#include "skeleton/skeleton_data.h"

namespace skel {

class JsonReader {
public:
    // A pure function: no globals, no reference counting, only thread-safe
    // logging, so worker threads may call it over an atlas made on the main
    // thread. Lengths and positions are multiplied by scale. Region and mesh
    // attachments are resolved against the atlas; a missing region fails the
    // read. With a null atlas they stay unresolved (what the converter
    // needs). Null and one log line on malformed or inconsistent input.
    static std::shared_ptr<const SkeletonData> read(std::string_view text,
                                                    std::shared_ptr<const Atlas> atlas,
                                                    float scale = 1.0f);
};

}  // namespace skel
