#include "save/save_context.h"

namespace zib {

CharInfo* SaveContext::charInfo = nullptr;
DataCenter* SaveContext::dataCenter = nullptr;
BagMgr* SaveContext::bagMgr = nullptr;
int SaveContext::curSave_ = 0;
int SaveContext::multyAccount = 0;
std::string SaveContext::accountId;
bool SaveContext::isWaitingFlush_ = false;

void SaveContext::reset() {
    charInfo = nullptr;
    bagMgr = nullptr;
    curSave_ = 0;
    multyAccount = 0;
    accountId.clear();
    isWaitingFlush_ = false;
}

}  // namespace zib
