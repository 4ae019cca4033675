/*
 * Hands each child the layer's scheduler before the base class attaches it, so that whatever the
 * child schedules on entering already runs on that one.
 */
#include "gui/battle_layer.h"

namespace zib {

bool BattleLayer::init() {
    if (!eng::Layer::init()) return false;
    setName("BattleLayer");
    return true;
}

void BattleLayer::addChild(eng::Node* child, int localZ, int tag) {
    if (child && scheduler()) child->setScheduler(scheduler());
    eng::Layer::addChild(child, localZ, tag);
}

void BattleLayer::addChild(eng::Node* child, int localZ, const std::string& name) {
    if (child && scheduler()) child->setScheduler(scheduler());
    eng::Layer::addChild(child, localZ, name);
}

}  // namespace zib
