#include "world/world_seams.h"

namespace zib::world_seam {

std::string pickSound(const std::string& group) {
    // The shot group's first variant is the bare name.
    if (group == "shoot") return group;
    return group + "1";
}

}  // namespace zib::world_seam
