#pragma once
// A one-shot highlight over a picture: three shrinking waves of it, a white
// blink inside its outline and an arrow that rises; the whole flash removes
// itself about 1.3 s after it enters the stage. The feedback caster shows it
// for an item's level-up. Main thread only.
#include <string>

#include "engine/base/ref_containers.h"
#include "engine/core/node.h"

namespace eng {
class ClipNode;
class IntervalAction;
class Sprite;
}  // namespace eng

namespace zib {

class SingleFlash : public eng::Node {
public:
    // Autoreleased; null when init fails.
    static SingleFlash* createWithSpriteName(const std::string& frameName, float scale);
    bool init(const std::string& frameName, float scale);
    void onEnter() override;

    int finishedWaves() const { return finished_; }
    eng::ClipNode* clip() const { return clip_; }

private:
    using eng::Node::init;
    void waveEnded();

    eng::ClipNode* clip_ = nullptr;  // a child until its blink ends
    eng::Sprite* base_ = nullptr;    // a child
    eng::RefPtr<eng::Sprite> arrow_;
    eng::RefVector<eng::Sprite> waves_;
    int finished_ = 0;
    eng::RefPtr<eng::IntervalAction> scaleAction_;
    bool started_ = false;
};

}  // namespace zib
