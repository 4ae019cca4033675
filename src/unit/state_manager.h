#pragma once
// Each unit's state machine: a current, a previous and a global state, and
// the table of which shared state serves each id for this unit (filled by
// its controller). The states are borrowed, never deleted here.
#include <map>

#include "unit/state.h"

namespace zib {

class StateManager {
public:
    explicit StateManager(Unit* owner) : owner_(owner) {}
    StateManager(const StateManager&) = delete;
    StateManager& operator=(const StateManager&) = delete;

    // Replaces any entry under id; the state takes the id.
    void add(int id, State* state);
    // previous = current; current's exit; current = the state of id; its
    // enter. Changing to the current id exits and enters it again. A change
    // made inside an enter stays current: nothing is touched after enter.
    // An id without a state, or a machine never started, is logged and the
    // change ignored.
    void change(int id, void* data = nullptr);
    // current = the state of id and its enter(null); the old current state is
    // neither exited nor remembered. An unknown id is logged and ignored.
    void setCurrentState(int id);
    void setGlobalState(State* state);
    // The global state's update, then the current one's; nothing while the
    // owner is frozen.
    void update(float dt);

    bool isInState(int id) const { return current_ && current_->id == id; }
    bool isStarted() const { return current_ != nullptr; }
    bool hasState(int id) const { return states_.count(id) > 0; }
    State* getCurrentState() const { return current_; }
    State* getPreviousState() const { return previous_; }
    State* getGlobalState() const { return global_; }
    // -1 without a current state.
    int currentId() const { return current_ ? current_->id : -1; }
    State* stateOf(int id) const;

private:
    State* current_ = nullptr;
    State* previous_ = nullptr;
    State* global_ = nullptr;
    Unit* owner_;
    std::map<int, State*> states_;
};

}  // namespace zib
