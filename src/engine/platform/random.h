#pragma once
// The engine's one seedable random source: the 32-bit Mersenne twister with
// our own mappings, so results do not depend on the standard library's
// distributions. Main thread only.
#include <cstdint>
#include <deque>
#include <random>
#include <vector>

namespace eng {

class Random {
public:
    explicit Random(uint32_t seed = 5489u) { seed_(seed); }
    void seed(uint32_t s) { seed_(s); }

    uint32_t next32();
    // Uniform in [lo, hi], by rejection: bucket = floor((2^32 - 1) / n), draws
    // at or above n * bucket are drawn again. lo > hi gives lo.
    int64_t intIn(int64_t lo, int64_t hi);
    // [0, 1): next32 * 2^-32.
    double real01();
    // a + (b - a) * real01().
    double realIn(double a, double b);

    // The next raw values next32() returns, before the generator's own.
    void setScript(std::vector<uint32_t> values);
    size_t scriptLeft() const { return script_.size(); }

private:
    void seed_(uint32_t s) {
        engine_.seed(s);
        script_.clear();
    }
    std::mt19937 engine_;
    std::deque<uint32_t> script_;
};

}  // namespace eng
