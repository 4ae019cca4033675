#include "app/game_context.h"

namespace zib {

int GameContext::curSave_ = 0;
std::string GameContext::accountId;
int GameContext::multyAccount = 0;
bool GameContext::isWaitingFlush_ = false;

DataCenter* GameContext::dataCenter = nullptr;
BagMgr* GameContext::bagMgr = nullptr;
PetMgr* GameContext::petMgr = nullptr;

}  // namespace zib
