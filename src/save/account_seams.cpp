/*
 * Passes money and cash amounts unchanged to the matching totals of the one shared ConsumeManager.
 */
#include "save/account_seams.h"

#include "save/consume_manager.h"

namespace zib::account_seam {

void consumeMoney(int64_t amount) {
    ConsumeManager::instance()->updateMoneyTotal(amount);
}

void consumeCash(int64_t amount) {
    ConsumeManager::instance()->updateCashTotal(amount);
}

}  // namespace zib::account_seam
