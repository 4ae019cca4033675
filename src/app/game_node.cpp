#include "app/game_node.h"

#include "app/game_context.h"
#include "engine/base/log.h"

namespace zib {

GameNode* GameNode::create() {
    return eng::createAuto<GameNode>();
}

bool GameNode::init() {
    if (!eng::Node::init()) return false;
    if (GameContext::gameScheduler)
        setScheduler(GameContext::gameScheduler);
    else
        ENG_LOGW("zib", "GameNode made before the game scheduler; it runs on the root");
    return true;
}

// A child the base refuses (it has a parent already) keeps its scheduler.
// It is handed for as long as the child stays here (see eng::Node).
void GameNode::addChild(eng::Node* child, int localZ, int tag) {
    if (child && !child->parent()) child->setSchedulerFromParent(scheduler());
    eng::Node::addChild(child, localZ, tag);
}

void GameNode::addChild(eng::Node* child, int localZ, const std::string& name) {
    if (child && !child->parent()) child->setSchedulerFromParent(scheduler());
    eng::Node::addChild(child, localZ, name);
}

}  // namespace zib
