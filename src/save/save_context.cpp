#include "save/save_context.h"

namespace zib {

// Every static with the value it starts with (dataCenter apart): the
// definitions and reset() both come from this list.
#define ZIB_SAVE_CONTEXT_STATE(X)   \
    X(CharInfo*, charInfo, nullptr) \
    X(BagMgr*, bagMgr, nullptr)     \
    X(int, curSave_, 0)             \
    X(int, multyAccount, 0)         \
    X(std::string, accountId, {})   \
    X(bool, isWaitingFlush_, false)

#define ZIB_DEFINE_STATE(type, name, start) type SaveContext::name = start;
ZIB_SAVE_CONTEXT_STATE(ZIB_DEFINE_STATE)
#undef ZIB_DEFINE_STATE

DataCenter* SaveContext::dataCenter = nullptr;

void SaveContext::reset() {
#define ZIB_RESET_STATE(type, name, start) name = start;
    ZIB_SAVE_CONTEXT_STATE(ZIB_RESET_STATE)
#undef ZIB_RESET_STATE
}

}  // namespace zib
