#pragma once
// A render node that draws a distorted after-image of a skeleton while the
// skeleton's current animation on track 0 runs: it holds the skeleton, counts
// the animation's length down in update and then reports itself finished and
// lets the skeleton go. Main thread only.
#include "engine/base/ref_containers.h"
#include "engine/core/node.h"

namespace skel {
class SkeletonNode;
}

namespace zib {

class Unit;

// not built yet: the distortion shader and its drawing. Until then create
// answers null, as it does when the shader cannot be set up, and the unit
// displays show no distortion.
class AfterimageDistort : public eng::Node {
public:
    // Autoreleased, or null when the shader cannot be set up.
    static AfterimageDistort* create(skel::SkeletonNode* skeleton, Unit* unit);

    void update(float dt) override;
    bool isFinished() const { return finished_; }

private:
    eng::RefPtr<skel::SkeletonNode> skeleton_;
    float timeLeft_ = 0.0f;
    bool finished_ = false;
};

}  // namespace zib
