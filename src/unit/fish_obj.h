#pragma once
// The caught fish on the hero's fishing line: a display node showing the
// fish's item icon that rides the hero skeleton's "bone_fish" bone while the
// catch animation plays, then flies up 80 in 0.3 s and goes with the sound
// "get". It removes itself. Main thread only.
#include "engine/core/node.h"

namespace skel {
class Bone;
}

namespace zib {

class Unit;
struct Fish;

class FishObj : public eng::Node {
public:
    static constexpr int Z_ORDER = 999;
    static constexpr float LEAVE_SECONDS = 0.3f;
    static constexpr float LEAVE_RISE = 80.0f;

    static FishObj* create() { return eng::createAuto<FishObj>(); }
    using eng::Node::init;

    // Keeps the fish and shows its item's icon.
    void setData(const Fish* fish);
    // Keeps the unit and finds the bone "bone_fish" of its display.
    void setTarget(Unit* unit);
    // Per-frame placement on the bone, on the battle layer at z 999.
    void enterScene();
    // Stops riding the bone, rises 80 over 0.3 s, plays "get" and goes.
    void exitScene();

    // While active: at the target plus its scale times the bone's place.
    void update(float dt) override;

    const Fish* getFish() const { return fish_; }
    Unit* getTarget() const { return target_; }
    bool isActive() const { return active_; }

private:
    const Fish* fish_ = nullptr;
    Unit* target_ = nullptr;
    skel::Bone* bone_ = nullptr;
    bool active_ = false;
};

}  // namespace zib
