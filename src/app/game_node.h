#pragma once
// A scene-graph node that runs on the game scheduler, and hands that
// scheduler to every child added to it, so pausing or slowing the battle
// freezes or slows the node and its direct children (their actions and
// timers). Grandchildren added through an ordinary node keep the scheduler
// they had, and a child moved from here to an ordinary node goes back to its
// own. Made after the game scheduler exists (GameContext).
#include <string>

#include "engine/core/node.h"

namespace zib {

class GameNode : public eng::Node {
public:
    // Autoreleased; null when init fails.
    static GameNode* create();
    bool init() override;

    // Both long forms (and so every short form) hand the child this node's
    // scheduler, then add it.
    using eng::Node::addChild;
    void addChild(eng::Node* child, int localZ, int tag) override;
    void addChild(eng::Node* child, int localZ, const std::string& name) override;
};

}  // namespace zib
