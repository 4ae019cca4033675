/*
 * Draws raw 32-bit values, scripted ones first, and maps them to integer and real ranges, so a
 * script steers those mappings too.
 */
#include "engine/platform/random.h"

namespace eng {

uint32_t Random::next32() {
    if (!script_.empty()) {
        uint32_t v = script_.front();
        script_.pop_front();
        return v;
    }
    return static_cast<uint32_t>(engine_());
}

int64_t Random::intIn(int64_t lo, int64_t hi) {
    if (hi <= lo) return lo;
    uint64_t n = static_cast<uint64_t>(hi - lo) + 1;
    if (n >= (1ull << 32)) {
        // The whole 32-bit range (or more) is asked: one raw draw.
        return lo + static_cast<int64_t>(next32());
    }
    // For n = 6, bucket is 715827882 and limit 4294967292: the top four values are drawn again,
    // which leaves each result equally many draws.
    uint64_t bucket = 0xFFFFFFFFull / n;
    uint64_t limit = n * bucket;
    uint64_t c = next32();
    while (c >= limit) c = next32();
    return lo + static_cast<int64_t>(c / bucket);
}

double Random::real01() { return static_cast<double>(next32()) * (1.0 / 4294967296.0); }

double Random::realIn(double a, double b) { return a + (b - a) * real01(); }

void Random::setScript(std::vector<uint32_t> values) {
    script_.assign(values.begin(), values.end());
}

}  // namespace eng
