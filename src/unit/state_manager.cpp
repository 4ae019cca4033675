/*
 * Runs one unit's state machine: ids are looked up in a table of borrowed states, and a change
 * runs exit on the old state, then enter on the new one. setCurrentState has to succeed first, as
 * change refuses to work without a current state. A frozen owner stops the updates but not the
 * changes.
 */
#include "unit/state_manager.h"

#include "engine/base/log.h"
#include "unit/special_state.h"
#include "unit/unit.h"

namespace zib {

namespace {
constexpr const char* kTag = "unit";
}

void StateManager::add(int id, State* state) {
    states_.erase(id);
    if (!state) return;
    // isInState compares this field, not the table key, so one object registered under two ids
    // answers only to the later.
    state->id = id;
    states_[id] = state;
}

State* StateManager::stateOf(int id) const {
    auto it = states_.find(id);
    return it == states_.end() ? nullptr : it->second;
}

void StateManager::change(int id, void* data) {
    State* next = stateOf(id);
    if (!next) {
        ENG_LOGW(kTag, "unit %d/%d: no state %d registered; the change is ignored",
                 owner_ ? owner_->getType() : 0, owner_ ? owner_->getId() : 0, id);
        return;
    }
    if (!current_) {
        ENG_LOGW(kTag, "unit %d/%d: change to state %d before the machine started; ignored",
                 owner_ ? owner_->getType() : 0, owner_ ? owner_->getId() : 0, id);
        return;
    }
    // Both pointers are moved before enter runs, so a change made inside enter exits the state
    // just entered.
    previous_ = current_;
    current_->exit(owner_);
    current_ = next;
    // The entry may change the state again (a hurt that kills): whatever it
    // leaves current stays so.
    next->enter(owner_, data);
}

void StateManager::setCurrentState(int id) {
    State* next = stateOf(id);
    if (!next) {
        ENG_LOGW(kTag, "unit %d/%d: no state %d registered to start in; ignored",
                 owner_ ? owner_->getType() : 0, owner_ ? owner_->getId() : 0, id);
        return;
    }
    current_ = next;
    next->enter(owner_, nullptr);
}

void StateManager::setGlobalState(State* state) {
    global_ = state;
    if (global_) global_->enter(owner_, nullptr);
}

void StateManager::update(float dt) {
    if (owner_ && owner_->getSpecialState().isState(SpecialState::FROZEN)) return;
    if (global_) global_->update(dt, owner_);
    if (current_) current_->update(dt, owner_);
}

}  // namespace zib
