#pragma once
// The fishing mini-game bar, shown through ActionCaster::showFishingProgress.
#include "engine/base/log.h"
#include "engine/core/node.h"

namespace zib {

// not built yet: the bar, the fish and the treasure marks and their race.
// Meanwhile an empty node that logs the values it starts with.
class FishingProgress : public eng::Node {
public:
    // Autoreleased; null when init fails.
    static FishingProgress* create() { return eng::createAuto<FishingProgress>(); }
    bool init() override {
        if (!eng::Node::init()) return false;
        setName("FishingProgress");
        return true;
    }
    void setData(float fishWidth, float treasureWidth, float speed, float time) {
        ENG_LOGI("fishing", "FishingProgress is not built yet: %g %g %g %g",
                 static_cast<double>(fishWidth), static_cast<double>(treasureWidth),
                 static_cast<double>(speed), static_cast<double>(time));
    }
};

}  // namespace zib
