#pragma once
// A unit's special states: one bit per state number, and use counts for the
// two states that several buffs may hold at once (11 and 12), so the state
// ends only when its last holder lets go.
#include <cstdint>
#include <map>

namespace zib {

class SpecialState {
public:
    enum State {
        ATTACK_HOLD = 0,
        ATTACK_SEQUENCE = 1,
        INVINCIBLE = 2,
        IRON_BODY_SKILL = 3,
        ROOT_LOCKED = 4,
        SWALLOW = 5,
        INPUT_BUFFER = 6,
        INVINCIBLE_COUNTED = 11,
        IRON_BODY_COUNTED = 12,
        FROZEN = 13,
        NO_BODY_PUSH = 14,
        FLINCH = 15,
    };

    // States outside 0..63 are ignored.
    void setState(int s);
    // For 11 and 12: one use less (nothing when the state was never
    // counted); the bit clears when no use is left. Others clear at once.
    void clearState(int s);
    bool isState(int s) const { return s >= 0 && s < 64 && (bits_ >> s) & 1u; }
    uint64_t bits() const { return bits_; }
    int useCount(int s) const;

private:
    static bool isCounted(int s) { return s == INVINCIBLE_COUNTED || s == IRON_BODY_COUNTED; }

    uint64_t bits_ = 0;
    std::map<int, int> counts_;
};

}  // namespace zib
