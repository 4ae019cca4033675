#pragma once
// A picture mirrored into the four corners of the screen: the battle's
// low-hit-point warning and charm flash.
#include <string>

#include "engine/core/node.h"

namespace zib {

class ScreenSqureEffect : public eng::Node {
public:
    // Autoreleased; null when the picture cannot be loaded.
    static ScreenSqureEffect* create(const std::string& picture);
    bool init(const std::string& picture);
    using eng::Node::init;
};

}  // namespace zib
