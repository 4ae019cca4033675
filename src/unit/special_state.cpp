/*
 * Sets and clears bits in a 64-bit mask, with a map of use counts that keeps a counted state on
 * until its last release.
 */
#include "unit/special_state.h"

namespace zib {

void SpecialState::setState(int s) {
    if (s < 0 || s >= 64) return;
    if (isCounted(s)) ++counts_[s];
    bits_ |= uint64_t{1} << s;
}

void SpecialState::clearState(int s) {
    if (s < 0 || s >= 64) return;
    if (isCounted(s)) {
        auto it = counts_.find(s);
        if (it == counts_.end()) return;
        // Two sets need two clears: the first takes 2 to 1 and leaves here.
        if (--it->second > 0) return;
        counts_.erase(it);
    }
    bits_ &= ~(uint64_t{1} << s);
}

int SpecialState::useCount(int s) const {
    auto it = counts_.find(s);
    return it == counts_.end() ? 0 : it->second;
}

}  // namespace zib
