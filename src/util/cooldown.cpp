/*
 * Counts cooldowns down by elapsed milliseconds, with CooldownManager handing each call to the
 * record of one id or to all of them.
 */
#include "util/cooldown.h"

namespace zib {

void Cooldown::start(int id_, int durationMs, int startTimeMs) {
    id = id_;
    state = kRunning;
    progress = 0.0f;
    remaining = durationMs;
    startTime = startTimeMs;
    duration = durationMs;
}

// Goes straight to ready, so no update reports this cooldown as finished.
void Cooldown::reset() {
    state = kReady;
    progress = 1.0f;
    remaining = 0;
}

void Cooldown::update(int elapsedMs) {
    if (elapsedMs < 0) elapsedMs = 0;
    switch (state) {
        case kRunning:
            // remaining > elapsed >= 0 here implies duration > 0.
            if (elapsedMs < remaining) {
                remaining -= elapsedMs;
                // With duration 1000 and 1000 left, an elapsed 250 leaves 750 and gives progress
                // 0.25.
                progress = 1.0f - static_cast<float>(remaining) / static_cast<float>(duration);
            } else {
                // A duration of 0 also lands here, at the next update even when no time has
                // passed.
                progress = 1.0f;
                state = kFinished;
                remaining = 0;
            }
            break;
        case kFinished:
            state = kReady;
            break;
        default:
            break;
    }
}

void CooldownManager::start(int id, int durationMs, int startTimeMs) {
    // The map makes a missing record, and a start on a running cooldown overwrites it with the
    // full new duration.
    cooldowns_[id].start(id, durationMs, startTimeMs);
}

void CooldownManager::reset(int id) {
    Cooldown& cd = cooldowns_[id];
    cd.id = id;
    cd.reset();
}

void CooldownManager::resetAll() {
    for (auto& [id, cd] : cooldowns_) cd.reset();
}

void CooldownManager::update(int elapsedMs) {
    for (auto& [id, cd] : cooldowns_) cd.update(elapsedMs);
}

Cooldown* CooldownManager::getCooldown(int id) {
    auto it = cooldowns_.find(id);
    return it == cooldowns_.end() ? nullptr : &it->second;
}

const Cooldown* CooldownManager::getCooldown(int id) const {
    auto it = cooldowns_.find(id);
    return it == cooldowns_.end() ? nullptr : &it->second;
}

}  // namespace zib
