#pragma once
// The hero's combo graph: from each action, which joystick key leads to which
// next action and how the switch happens; and which skill an attack action
// casts. Built once by the content store's loaders and owned by the store.
#include <map>
#include <string>

namespace eng {
class ValueMap;
}

namespace zib {

class CellReader;

struct InputData {
    // The name of the next action; empty when the row names none.
    std::string action;
    // How the switch happens.
    int transmode = 0;
};

// One action of the graph (a row of "ActionData").
struct HeroActionData {
    int id = 0;
    // The action's name, also its key in the store.
    std::string action;
    // The hero state entered for this action.
    int state = 0;
    // By joystick key. Keys 4 to 7, 19 and 20 are always present; skill keys
    // 11 to 18 and weapon-skill keys 51 to 80 only when the row names them.
    std::map<int, InputData> inputs;
};

// Which skill an attack action casts (a row of "Act2skillData").
struct HeroAct2SkillData {
    std::string action;
    int skill = 0;
};

namespace record {

HeroActionData readHeroAction(CellReader& c, const eng::ValueMap& row);
HeroAct2SkillData readAct2Skill(CellReader& c, const eng::ValueMap& row);

}  // namespace record

}  // namespace zib
