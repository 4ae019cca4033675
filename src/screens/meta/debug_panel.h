#pragma once
// The developer panel.
#include "engine/core/node.h"

namespace zib {

// not built yet: the developer panel's switches; an empty node until then.
class DebugPanel : public eng::Node {
public:
    // Autoreleased; null when init fails.
    static DebugPanel* create() { return eng::createAuto<DebugPanel>(); }
    bool init() override {
        if (!eng::Node::init()) return false;
        setName("DebugPanel");
        return true;
    }
};

}  // namespace zib
