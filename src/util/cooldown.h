#pragma once
// Cooldown timers in milliseconds of battle time, kept per skill id by each
// unit. A cooldown goes ready (2) -> running (0) by start -> finished (1) in
// the update its time runs out -> ready (2) at the next update, so a reader
// sees the moment of completion for exactly one update.
#include <map>

namespace zib {

struct Cooldown {
    enum State { kRunning = 0, kFinished = 1, kReady = 2 };

    int id = 0;
    int state = kReady;
    float progress = 1.0f;  // 0 at start, 1.0 when ready
    int remaining = 0;      // milliseconds left
    int startTime = 0;      // milliseconds, as the caller gave it
    int duration = 0;       // milliseconds

    void start(int id, int durationMs, int startTimeMs);
    // Ready at once.
    void reset();
    // Advances by the milliseconds since the last update (a negative value,
    // a clock going back, counts as 0).
    void update(int elapsedMs);
};

// Owned by a unit; cooldowns are made on first use and kept in id order.
class CooldownManager {
public:
    void start(int id, int durationMs, int startTimeMs);
    void reset(int id);
    void resetAll();
    void update(int elapsedMs);
    // Null for an id never started or reset. Valid until the manager goes.
    Cooldown* getCooldown(int id);
    const Cooldown* getCooldown(int id) const;

private:
    std::map<int, Cooldown> cooldowns_;
};

}  // namespace zib
