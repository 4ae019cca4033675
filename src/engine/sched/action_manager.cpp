/*
 * Books, finds and stops the actions of a target in records that the scheduler owns; the manager
 * keeps no list of its own. Stopping only marks a slot and lowers the counts, so the indexes of
 * the other slots stay valid while a loop or a callback is still using them. Searches therefore
 * have to skip marked slots.
 */
#include "engine/sched/action_manager.h"

#include "engine/base/log.h"
#include "engine/sched/action.h"
#include "engine/sched/scheduler.h"

namespace eng {
void Scheduler::addActionSlot(TargetRec* rec, ActionSlot slot) {
    // stopAction finds the slot by this index, so it must equal the position push_back gives. It
    // is read before the move empties slot.
    slot.action->slot_ = rec->actions.size();
    rec->actions.push_back(std::move(slot));
    ++rec->liveActions;
    ++liveActions_;
}

void Scheduler::removeActionAt(TargetRec* rec, size_t index, bool callStop) {
    ActionSlot& slot = rec->actions[index];
    // A second removal of the same slot would lower both counts twice.
    if (slot.removed || !slot.action) return;
    slot.removed = true;
    rec->removedActions.push_back(index);
    --rec->liveActions;
    --liveActions_;
    markDirty(rec);
    // Own reference for the call below: stop() may add actions and reallocate the vector, which
    // leaves slot dangling.
    RefPtr<Action> action = slot.action;
    action->managed_ = false;
    // Marked first: stop() may call back into the manager.
    if (callStop && action->target()) action->stop();
}

void ActionManager::addAction(Action* action, Ref* target, bool paused) {
    if (!action || !target) {
        ENG_LOGW("actions", "addAction without an action or a target ignored");
        return;
    }
    if (action->managed_) {
        ENG_LOGW("actions", "an action that is already running was added again; ignored");
        return;
    }
    Scheduler::TargetRec* rec = owner_.findOrCreate(target, paused);
    action->managed_ = true;
    // Booked before it starts, so a startWithTarget that stops the action again finds its slot.
    owner_.addActionSlot(
        rec, Scheduler::ActionSlot{RefPtr<Action>(action), Scheduler::actionStamp(), 0, false});
    action->startWithTarget(target);
}

void ActionManager::stopAction(Action* action) {
    if (!action || !action->managed_) return;
    Scheduler::TargetRec* rec = owner_.find(action->target());
    if (!rec) return;
    const size_t i = action->slot_;
    // The pointer check matters when another manager runs the action: its slot_ of 0 could name a
    // different action here.
    if (i < rec->actions.size() && rec->actions[i].action.get() == action)
        owner_.removeActionAt(rec, i, true);
    owner_.purgeIfIdle();
}

void ActionManager::stopAllActions(Ref* target) {
    Scheduler::TargetRec* rec = owner_.find(target);
    if (!rec) return;
    // Only those running now: a stop() that starts another action keeps it.
    const size_t n = rec->actions.size();
    for (size_t i = 0; i < n; ++i)
        if (!rec->actions[i].removed && rec->actions[i].action) owner_.removeActionAt(rec, i, true);
    owner_.purgeIfIdle();
}

void ActionManager::stopActionByTag(int tag, Ref* target) {
    Scheduler::TargetRec* rec = owner_.find(target);
    if (!rec) return;
    for (size_t i = 0; i < rec->actions.size(); ++i) {
        const auto& slot = rec->actions[i];
        if (!slot.removed && slot.action && slot.action->tag() == tag) {
            owner_.removeActionAt(rec, i, true);
            break;
        }
    }
    owner_.purgeIfIdle();
}

void ActionManager::stopAllActionsByTag(int tag, Ref* target) {
    Scheduler::TargetRec* rec = owner_.find(target);
    if (!rec) return;
    // The bound is fixed first, or a stop() that starts another action with this tag would keep
    // the loop going. Tag -1 matches untagged actions too.
    const size_t n = rec->actions.size();
    for (size_t i = 0; i < n; ++i) {
        const auto& slot = rec->actions[i];
        if (!slot.removed && slot.action && slot.action->tag() == tag)
            owner_.removeActionAt(rec, i, true);
    }
    owner_.purgeIfIdle();
}

Action* ActionManager::getActionByTag(int tag, const Ref* target) const {
    Scheduler::TargetRec* rec = owner_.find(target);
    if (!rec) return nullptr;
    for (const auto& slot : rec->actions)
        if (!slot.removed && slot.action && slot.action->tag() == tag) return slot.action.get();
    return nullptr;
}

size_t ActionManager::runningActionCount(const Ref* target) const {
    Scheduler::TargetRec* rec = owner_.find(target);
    // actions.size() would also count slots that are marked but still in the vector.
    return rec ? rec->liveActions : 0;
}

size_t ActionManager::totalActionCount() const {
    return owner_.liveActions_;
}

}  // namespace eng
