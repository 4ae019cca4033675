/*
 * Supplies time either from the system or from a hand-driven fake. The fake keeps two microsecond
 * counters, one for wall time and one for elapsed time, and derives all its readings from them.
 */
#include "engine/platform/clock.h"

#include <chrono>
#include <cmath>

namespace eng {

// Uses the reentrant call, which fills the caller's struct instead of a shared static one.
std::tm Clock::localTime(int64_t t) {
    std::tm out{};
    time_t tt = static_cast<time_t>(t);
    localtime_r(&tt, &out);
    return out;
}

std::tm Clock::utcTime(int64_t t) {
    std::tm out{};
    time_t tt = static_cast<time_t>(t);
    gmtime_r(&tt, &out);
    return out;
}

int64_t SystemClock::unixSeconds() const {
    using namespace std::chrono;
    return duration_cast<seconds>(system_clock::now().time_since_epoch()).count();
}

int64_t SystemClock::unixMicros() const {
    using namespace std::chrono;
    return duration_cast<microseconds>(system_clock::now().time_since_epoch()).count();
}

// steady_clock does not follow changes to the system's wall time.
int64_t SystemClock::monotonicMillis() const {
    using namespace std::chrono;
    return duration_cast<milliseconds>(steady_clock::now().time_since_epoch()).count();
}

int64_t SystemClock::cpuTicks() const { return static_cast<int64_t>(std::clock()); }

FakeClock::FakeClock(int64_t startUnixSeconds) : wallMicros_(startUnixSeconds * 1000000) {}

void FakeClock::advance(double seconds) {
    // Written as a negated test so that NaN is ignored along with zero and negative steps.
    if (!(seconds > 0)) return;
    auto us = static_cast<int64_t>(std::llround(seconds * 1e6));
    wallMicros_ += us;
    elapsedMicros_ += us;
}

// Moves wall time only, in either direction; the monotonic and processor readings stay put.
void FakeClock::setUnixSeconds(int64_t t) { wallMicros_ = t * 1000000; }

// For example, -1500000 microseconds gives -2, while -1000000 gives exactly -1.
int64_t FakeClock::unixSeconds() const {
    // Floor division, so times before 1970 still round down.
    return wallMicros_ >= 0 ? wallMicros_ / 1000000 : -((-wallMicros_ + 999999) / 1000000);
}
int64_t FakeClock::unixMicros() const { return wallMicros_; }
int64_t FakeClock::monotonicMillis() const { return elapsedMicros_ / 1000; }
int64_t FakeClock::cpuTicks() const {
    return static_cast<int64_t>(static_cast<double>(elapsedMicros_) * CLOCKS_PER_SEC / 1e6);
}

}  // namespace eng
