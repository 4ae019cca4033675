#pragma once
// What drives a unit: bound to its unit, it registers which shared state
// serves each state id and starts the unit in its idle state; every frame
// the unit runs its update. The unit owns its controller. The kinds of
// controller (the hero's input, the AI units', plots) decide how a unit
// behaves by the states they register.
#include "unit/unit.h"

namespace zib {

class BaseController {
public:
    BaseController() = default;
    BaseController(const BaseController&) = delete;
    BaseController& operator=(const BaseController&) = delete;
    virtual ~BaseController() = default;

    // me = unit, then setupStates and setCurrentState.
    void setMe(Unit* unit);
    Unit* getMe() const { return me_; }
    // Null once the target has left the battle (it is looked up again).
    Unit* getTarget() const { return target_.get(); }

    virtual void update(float /*dt*/) {}
    virtual void setTarget(Unit* unit) { target_ = UnitRef(unit); }
    // 0 State, 2 attack, 1 idle, 14 land, 3 be-hurt, 4 die, 6 defend, 9 run,
    // 8 jump, in that order.
    virtual void setupStates();
    // The unit starts in state 1, no earlier state exited.
    virtual void setCurrentState();

protected:
    UnitRef target_;
    Unit* me_ = nullptr;
};

}  // namespace zib
