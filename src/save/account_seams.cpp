#include "save/account_seams.h"

namespace zib::account_seam {

void consumeMoney(int64_t /*amount*/) {}

void consumeCash(int64_t /*amount*/) {}

}  // namespace zib::account_seam
