#pragma once
// What the account state asks of parts of the game that are not built yet,
// each behind one function here so GlobalInfo's own rules are complete and each
// part replaces its seam when it lands. Every seam says what it stands for and
// what it does meanwhile. Main thread only.
#include <cstdint>

namespace zib::account_seam {

// The consume manager's money and cash totals (every wallet change).
void consumeMoney(int64_t amount);
void consumeCash(int64_t amount);

}  // namespace zib::account_seam
