/*
 * Binds a controller to its unit and fills the unit's state manager. States are registered before
 * the idle one is selected by id.
 */
#include "unit/base_controller.h"

#include "unit/base_states.h"
#include "unit/state_manager.h"
#include "unit/unit.h"

namespace zib {

void BaseController::setMe(Unit* unit) {
    me_ = unit;
    // Passing null only unbinds; the previous unit's state manager is left untouched.
    if (!me_) return;
    setupStates();
    setCurrentState();
}

void BaseController::setupStates() {
    // One object serves all units, so it cannot hold values of a single unit.
    static State base;
    StateManager* m = me_->getStateManager();
    m->add(STATE_BASE, &base);
    m->add(STATE_ATTACK, &AttackState::instance());
    m->add(STATE_IDLE, &IdleState::instance());
    m->add(STATE_LAND, &LandState::instance());
    m->add(STATE_BE_HURT, &BeHurtState::instance());
    m->add(STATE_DIE, &DieState::instance());
    m->add(STATE_DEFEND, &DefendState::instance());
    m->add(STATE_RUN, &RunState::instance());
    m->add(STATE_JUMP, &JumpState::instance());
}

void BaseController::setCurrentState() {
    me_->getStateManager()->setCurrentState(STATE_IDLE);
}

}  // namespace zib
