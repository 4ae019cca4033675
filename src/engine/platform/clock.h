#pragma once
// The injectable clock every time reading of the engine and the game goes
// through, so tests and scripted runs see the same time twice.
#include <cstdint>
#include <ctime>

namespace eng {

class Clock {
public:
    virtual ~Clock() = default;
    virtual int64_t unixSeconds() const = 0;
    virtual int64_t unixMicros() const = 0;
    // Monotonic milliseconds since an arbitrary start; never goes back.
    virtual int64_t monotonicMillis() const = 0;
    // Processor-clock ticks (CLOCKS_PER_SEC per second).
    virtual int64_t cpuTicks() const = 0;

    // Calendar breakdowns of a Unix time, in the process's time zone and in UTC.
    static std::tm localTime(int64_t t);
    static std::tm utcTime(int64_t t);
};

class SystemClock final : public Clock {
public:
    int64_t unixSeconds() const override;
    int64_t unixMicros() const override;
    int64_t monotonicMillis() const override;
    int64_t cpuTicks() const override;
};

// Starts at 2026-01-01 00:00:00 UTC and moves only when told. Every reading
// (wall, monotonic, processor) advances together.
class FakeClock final : public Clock {
public:
    static constexpr int64_t kDefaultStart = 1767225600;

    explicit FakeClock(int64_t startUnixSeconds = kDefaultStart);
    void advance(double seconds);
    void setUnixSeconds(int64_t t);

    int64_t unixSeconds() const override;
    int64_t unixMicros() const override;
    int64_t monotonicMillis() const override;
    int64_t cpuTicks() const override;

private:
    int64_t wallMicros_;
    int64_t elapsedMicros_ = 0;
};

}  // namespace eng
