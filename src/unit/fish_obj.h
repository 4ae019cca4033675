#pragma once
// The caught fish on the hero's fishing line: a display node that rides the
// hero skeleton's "bone_fish" bone while the catch animation plays, then
// flies up and goes with a sound.
#include "engine/core/node.h"

namespace zib {

class Unit;
struct Fish;

// not built yet: the fish's icon, riding the bone and the flight away; it
// keeps what it is given and logs its entry and exit.
class FishObj : public eng::Node {
public:
    static FishObj* create() { return eng::createAuto<FishObj>(); }
    using eng::Node::init;

    void setData(const Fish* fish) { fish_ = fish; }
    void setTarget(Unit* unit) { target_ = unit; }
    void enterScene();
    void exitScene();

    const Fish* getFish() const { return fish_; }
    Unit* getTarget() const { return target_; }
    bool isActive() const { return active_; }

private:
    const Fish* fish_ = nullptr;
    Unit* target_ = nullptr;
    bool active_ = false;
};

}  // namespace zib
