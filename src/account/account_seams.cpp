/*
 * Passes each signed wallet change on unchanged; the consume manager sorts it into gained or
 * spent.
 */
#include "account/account_seams.h"

#include "account/consume_manager.h"

namespace zib::account_seam {

void consumeMoney(int64_t amount) {
    ConsumeManager::instance()->updateMoneyTotal(amount);
}

void consumeCash(int64_t amount) {
    ConsumeManager::instance()->updateCashTotal(amount);
}

}  // namespace zib::account_seam
