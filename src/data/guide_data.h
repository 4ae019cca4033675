#pragma once
// The tutorial as data: guide steps that point at a part of the screen and
// chain to the next step (rows of "GuideData"), and the triggers that start a
// guide at a game moment (rows of "GuideTriggerData"). Built once by the
// content store's loaders and owned by the store.
#include <string>

#include "engine/base/geometry.h"

namespace eng {
class ValueMap;
}

namespace zib {

class CellReader;

// One tutorial step. The -1 values are those of a step no row filled; a row
// overwrites every field, an absent column with 0.
struct GuideData {
    int id = -1;
    int type = -1;
    int handType = 0;
    // "posX", "posY", "width", "height", each read as an integer.
    eng::Rect rect;
    // The following step.
    int nextId = -1;
    int introPos = 0;
    std::string content1;
    std::string content2;
    // Where the step is shown.
    int scene = 0;
    int isDelay = 0;
    float time = 0.0f;
    std::string saveGuideId;
    // "isBlack" is 1.
    bool isBlack = false;
};

struct GuideTriggerData {
    int id = 0;
    // The kind of moment.
    int type = 0;
    std::string var;
    // The guide to start.
    int guideID = 0;
    int levelRequire = 0;
    int sixRequire = 0;
};

namespace record {

GuideData readGuide(CellReader& c, const eng::ValueMap& row);
GuideTriggerData readGuideTrigger(CellReader& c, const eng::ValueMap& row);

}  // namespace record

}  // namespace zib
