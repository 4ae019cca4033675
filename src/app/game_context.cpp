#include "app/game_context.h"

#include "engine/core/engine.h"

namespace zib {

eng::Scheduler* GameContext::rootScheduler = nullptr;
eng::Scheduler* GameContext::gameScheduler = nullptr;

int GameContext::curSave_ = 0;
std::string GameContext::accountId;
int GameContext::multyAccount = 0;
bool GameContext::isWaitingFlush_ = false;

DataCenter* GameContext::dataCenter = nullptr;
GlobalInfo* GameContext::globalInfo = nullptr;
CharInfo* GameContext::charInfo = nullptr;
BagMgr* GameContext::bagMgr = nullptr;
PetMgr* GameContext::petMgr = nullptr;

void GameContext::initSchedulers() {
    rootScheduler = &eng::Engine::get().scheduler();
    if (!gameScheduler) {
        gameScheduler = eng::Scheduler::create();
        gameScheduler->retain();
    }
    // Registered once per root: asking the root (not remembering it) also
    // covers a root that is new since the last call.
    if (!rootScheduler->isUpdateScheduled(gameScheduler))
        rootScheduler->scheduleUpdate(gameScheduler, eng::Scheduler::kSystemPriority, false);
}

void GameContext::releaseSchedulers() {
    if (gameScheduler) {
        if (rootScheduler) rootScheduler->unscheduleUpdate(gameScheduler);
        gameScheduler->release();
    }
    gameScheduler = nullptr;
    rootScheduler = nullptr;
}

}  // namespace zib
