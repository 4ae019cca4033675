#pragma once
// A timed effect on a unit (a row of "BuffData"). Built once by the content
// store's loader and owned by the store.
#include <optional>
#include <string>
#include <vector>

namespace eng {
class ValueMap;
}

namespace zib {

class CellReader;

struct BuffData {
    int id = 0;
    std::string name;
    // "Icon/<icon>.png"; absent when the row gives no icon.
    std::optional<std::string> icon;
    std::optional<std::string> icon1;
    int sType = 0;
    // The buff class.
    int type = 0;
    float lastTime = 0.0f;
    float duration = 0.0f;
    int maxCount = 0;
    int attackTrigger = 0;
    int rate = 0;
    int shaderState = 0;
    int isLoop = 0;
    std::string spineName;
    std::string spineBoneName;
    // Effect slots 1 to 3, always three entries each.
    std::vector<int> prop;
    std::vector<float> value;
    std::vector<float> delta;
    // States this buff blocks and dispels; an empty cell gives none.
    std::vector<int> destate;
    int state = 0;
};

namespace record {

BuffData readBuff(CellReader& c, const eng::ValueMap& row);

}  // namespace record

}  // namespace zib
