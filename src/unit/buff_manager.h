#pragma once
// The one way buffs enter a battle: the buff of a BuffData row, made by its
// class, and the rules that decide whether a unit takes it (its chance, the
// refusals of its class word, and the states of the buffs the unit already
// carries). Main thread only.
#include <functional>

namespace zib {

class Buff;
class Unit;

class BuffManager {
public:
    // Called with the new buff before it is attached (to set its values).
    using Callback = std::function<void(Buff*)>;

    // A new buff of the class its BuffData "type" names, owned by the caller;
    // null when the content has no BuffData of that id.
    static Buff* createBuff(int buffId, int level, Unit* target, Unit* sender);

    // The new buff, now carried (and owned) by target; null when it is
    // refused: a target that is not alive, an unknown id, a failed chance
    // ("rate" 1 to 99 against a draw of 1 to 100 from the engine's random
    // source), a class-2 buff on an invincible target or on a mob whose
    // record names a buff, or a running buff whose "destate" holds the new
    // buff's state. A running buff of the same state is replaced (the new
    // one is attached as a replacement); running buffs whose state the new
    // one's "destate" holds are dispelled. Nothing changes when it is
    // refused.
    static Buff* addBattleBuff(int buffId, int level, Unit* target, Unit* sender,
                               const Callback& callback = {});
};

}  // namespace zib
