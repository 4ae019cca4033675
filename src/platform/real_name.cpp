/*
 * Pure decisions with no stored state: an age becomes a class, and that class with a cost becomes
 * a tip or null, so both methods must agree on the class numbers.
 */
#include "platform/real_name.h"

#include "util/utils.h"

namespace zib {

int RealName::levelForAge(int age) {
    if (age < 0) return -1;
    // Tested from the oldest down, so each line needs only its lower bound: 17 fails here and
    // gives 1.
    if (age >= 18) return 0;
    if (age >= 16) return 1;
    if (age >= 8) return 2;
    return 3;
}

const char* RealName::payRefusal(int level, int cost) {
    switch (level) {
        case 0:
            return nullptr;
        case 1:
            // A cost equal to the cap passes: 100 gives null, 101 the tip.
            return cost > kCapUnder18 ? kTipUnder18 : nullptr;
        case 2:
            return cost > kCapUnder16 ? kTipUnder16 : nullptr;
        case 3:
            return kTipUnder8;
        default:
            // Not verified, or a class no answer gives: nothing is sold.
            return kTipNotVerified;
    }
}

bool RealName::inLoginHours(int64_t refreshTimestamp) {
    int hour = getCurHour(refreshTimestamp);
    return hour >= kFirstHour && hour <= kLastHour;
}

}  // namespace zib
