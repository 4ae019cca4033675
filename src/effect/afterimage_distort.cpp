#include "effect/afterimage_distort.h"

#include "skeleton/skeleton_node.h"

namespace zib {

AfterimageDistort* AfterimageDistort::create(skel::SkeletonNode* /*skeleton*/, Unit* /*unit*/) {
    return nullptr;
}

void AfterimageDistort::update(float dt) {
    if (finished_) return;
    timeLeft_ -= dt;
    if (timeLeft_ > 0.0f) return;
    finished_ = true;
    skeleton_ = nullptr;
}

}  // namespace zib
