#pragma once
// Per-frame updates, keyed timers and (through its ActionManager) running
// actions for a set of targets. There are several schedulers: the engine owns
// the root one, and a game can make another and step it from the root.
//
// A "tick" below is one outermost update(): the engine steps the root once per
// frame, so a tick is a frame. Main thread only.
//
// Targets are Refs, named by Ref::targetId(). A scheduler retains a target
// while it has an update entry, a timer or an action here, and while it calls
// it, so a target that unschedules and releases itself inside its own
// callback stays valid until the call returns.
//
// Pause state is per target and covers its update entry, timers and actions
// together. It has two parts:
//  - the target's own pause (pauseTarget / resumeTarget; a node leaving and
//    entering the stage): it exists while the target has anything here. The
//    first entry of a target takes the `paused` it is given, and later
//    entries join the target's current state (so a new timer of a paused
//    target stays paused). Pausing a target that has nothing here does
//    nothing;
//  - a pause set's (pauseAllTargets / resumeTargets): it holds until a
//    resumeTargets that lists the target, whatever happens meanwhile. A
//    target that loses its last entry while paused by a set and is
//    scheduled again here is paused again, and resumeTarget (a node
//    entering the stage) does not lift it. It belongs to this scheduler: a
//    target moved to another one is not paused there by this one's set.
// A target runs when neither part pauses it.
#include <climits>
#include <cstdint>
#include <functional>
#include <list>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <unordered_map>
#include <utility>
#include <vector>

#include "engine/base/ref.h"
#include "engine/base/ref_containers.h"
#include "engine/sched/action_manager.h"

namespace eng {

class Action;
class Engine;

using TargetId = uint64_t;
// An update entry's callback; receives this scheduler's scaled dt.
using UpdateFn = std::function<void(float dt)>;
// A timer's callback; receives the time since its previous call (since it
// started counting, for the first call).
using TimerFn = std::function<void(float elapsed)>;

class Scheduler : public Ref {
public:
    // Runs before every other update entry.
    static constexpr int kSystemPriority = INT32_MIN;
    // `repeat` value for a timer that never ends.
    static constexpr unsigned kRepeatForever = UINT_MAX;

    // Autoreleased; belongs to the current engine (if any).
    static Scheduler* create();
    // Belongs to the current engine, or to none without one.
    Scheduler();
    // Belongs to `engine` (null: to none).
    explicit Scheduler(const Engine* engine);
    ~Scheduler() override;
    Scheduler(const Scheduler&) = delete;
    Scheduler& operator=(const Scheduler&) = delete;

    // One step: dt' = dt x timeScale(); then (1) the action manager's actions,
    // (2) the update entries by priority ascending (ties in registration
    // order), (3) the timers, by target in registration order and per target
    // in schedule order. Paused targets are skipped. Entries made during a
    // pass first run (or first count time) in the next tick; entries made
    // outside a pass (input, queued tasks) skip the next tick too, so either
    // way an entry made in frame N first runs in frame N+1. Nothing runs twice
    // in one tick, also after moving to another scheduler.
    void update(double dt);

    // A negative or non-finite scale counts as 0 (time stands still).
    void setTimeScale(double scale);
    double timeScale() const { return timeScale_; }

    // ---- Update entries: at most one per target.
    // Scheduling again with the same priority keeps the entry as it is
    // (callback included); another priority moves it, with its new callback,
    // to the end of that priority's ties.
    void scheduleUpdate(Ref* target, int priority, bool paused, UpdateFn fn);
    // Calls target->update(dt) (e.g. a Node's virtual update).
    template <typename T>
    void scheduleUpdate(T* target, int priority, bool paused) {
        scheduleUpdate(static_cast<Ref*>(target), priority, paused,
                       [target](float dt) { target->update(dt); });
    }
    // Steps another scheduler with this one's scaled dt (at full precision).
    void scheduleUpdate(Scheduler* child, int priority, bool paused);
    void unscheduleUpdate(Ref* target);
    bool isUpdateScheduled(const Ref* target) const;

    // ---- Timers, keyed per target.
    // The first call comes once delay has passed (or interval, when delay is
    // 0), later calls every interval; `repeat` counts the calls after the
    // first (0 = one call). A timer fires at most once per tick and keeps the
    // time beyond its period for the next call, less the whole intervals a
    // long frame skipped; an interval of 0 (or shorter than a frame) fires
    // once per tick. A key that is running is not restarted: scheduling it
    // again only changes its interval.
    void schedule(TimerFn fn, Ref* target, double interval, unsigned repeat, double delay,
                  bool paused, const std::string& key);
    void schedule(TimerFn fn, Ref* target, double interval, bool paused, const std::string& key) {
        schedule(std::move(fn), target, interval, kRepeatForever, 0.0, paused, key);
    }
    // One call after delay (repeat 0).
    void scheduleOnce(TimerFn fn, Ref* target, double delay, bool paused, const std::string& key) {
        schedule(std::move(fn), target, 0.0, 0, delay, paused, key);
    }
    // Safe inside any callback, the timer's own included: the timer is
    // marked at once (isScheduled answers false, a new schedule under the key
    // makes a fresh timer) and purged after the pass.
    void unschedule(const std::string& key, Ref* target);
    // The target's update entry and timers (not its actions).
    void unscheduleAll(Ref* target);
    bool isScheduled(const std::string& key, const Ref* target) const;

    // Drops every update entry, timer and action of every target (no stop()
    // calls), releasing the targets, and forgets every pause set. Safe during
    // a pass.
    void clear();
    // clear() on every live scheduler of the engine: breaks the cycles of
    // nodes that hold their scheduler while it holds them. The engine calls
    // it at its end; schedulers of another engine (a nested one in a test)
    // are left alone.
    static void clearSchedulersOf(const Engine* engine);
    // clear() on every live scheduler, whatever engine it belongs to (tests
    // without an engine).
    static void clearAllSchedulers();

    // ---- Pausing.
    // The target's own pause; resumeTarget leaves a pause set's pause alone.
    void pauseTarget(Ref* target);
    void resumeTarget(Ref* target);
    // Paused by either part, also while a pause set holds a target that has
    // nothing here right now.
    bool isTargetPaused(const Ref* target) const;
    // Pauses every target whose update priority is >= minPriority and every
    // target without an update entry, and returns all of them, those already
    // paused included, in registration order, followed by the targets an
    // earlier set still holds while they have nothing here. The action
    // manager itself is never paused.
    std::vector<TargetId> pauseAllTargets(int minPriority = kSystemPriority);
    // Lifts the sets' pause from the listed targets; ids of targets gone
    // meanwhile are skipped, and nodes that are not running (off the stage)
    // stay paused until they enter.
    void resumeTargets(const std::vector<TargetId>& ids);

    // Moves the target's update entry, timers and actions, with their state
    // and the target's own pause, to `to` (a pause set of this scheduler
    // stays here: see above). Timers under a key `to` already runs for the
    // target are replaced, as is its update entry. Safe during a pass of
    // either scheduler.
    void moveTarget(Ref* target, Scheduler& to);

    // Whether the target has an update entry, a timer or an action here.
    bool hasTarget(const Ref* target) const;
    // Live timers of all targets (for benchmarks and tests).
    size_t timerCount() const;
    // Work that stepping will bring to an end: timers with a last call and
    // actions that finish, of targets that are not paused, here and in the
    // schedulers this one steps (while their entry is not paused). Timers
    // that repeat for ever and endless actions (RepeatForever) do not count.
    size_t finiteWorkCount() const;

    const Engine* engine() const { return engine_; }

    ActionManager& actionManager() { return actions_; }
    const ActionManager& actionManager() const { return actions_; }

private:
    friend class ActionManager;
    struct TargetRec;

    struct UpdateEntry {
        TargetRec* rec = nullptr;
        int priority = 0;
        uint64_t seq = 0;
        UpdateFn fn;
        Scheduler* child = nullptr;  // set when the entry steps another scheduler
        uint64_t stamp = 0;          // eligible in ticks after this one
        uint64_t lastTick = 0;       // the tick it last ran in
        bool removed = false;
    };
    using UpdateKey = std::pair<int, uint64_t>;  // (priority, registration seq)

    struct Timer {
        TimerFn fn;
        std::string key;
        size_t slot = 0;  // index in its target's timers
        double interval = 0;
        double delay = 0;
        unsigned repeat = 0;   // calls after the first; kRepeatForever
        unsigned calls = 0;    // made so far
        double elapsed = 0;    // towards the next call
        double sinceLast = 0;  // handed to the next call
        uint64_t stamp = 0;
        uint64_t lastTick = 0;
        bool removed = false;
    };

    struct ActionSlot {
        RefPtr<Action> action;
        uint64_t stamp = 0;
        uint64_t lastTick = 0;
        bool removed = false;
    };

    // Timers and actions keep the order they were added in. A removed one
    // stays in its slot, marked, until the purge after the pass; the purge
    // empties the slot (null), and the holes are closed up once they are as
    // many as the rest, so a removal costs the same however many there are.
    struct TargetRec {
        RefPtr<Ref> target;
        TargetId id = 0;
        bool ownPaused = false;                              // pauseTarget, the stage
        bool setPaused = false;                              // a pause set
        bool dirty = false;                                  // queued for purge
        UpdateEntry* update = nullptr;                       // the live entry, if any
        std::vector<std::unique_ptr<Timer>> timers;          // schedule order; may hold null
        std::unordered_map<std::string, Timer*> timerByKey;  // the live timers
        std::vector<size_t> removedTimers;                   // slots to purge
        size_t timerHoles = 0;
        std::vector<ActionSlot> actions;     // run order; a purged slot has no action
        std::vector<size_t> removedActions;  // slots to purge
        size_t actionHoles = 0;
        std::list<TargetRec>::iterator pos;
        size_t liveTimers = 0;
        size_t liveActions = 0;
        bool empty() const { return !update && liveTimers == 0 && liveActions == 0; }
        bool paused() const { return ownPaused || setPaused; }
    };

    // The tick an action is stamped with: it first steps in the tick after
    // it, whether it was added inside a pass or before one.
    static uint64_t actionStamp();
    TargetRec* find(const Ref* target) const;
    TargetRec* findOrCreate(Ref* target, bool paused);
    void addUpdate(TargetRec* rec, int priority, UpdateFn fn, Scheduler* child, uint64_t stamp,
                   uint64_t lastTick);
    void removeUpdate(TargetRec* rec);
    void addTimer(TargetRec* rec, std::unique_ptr<Timer> t);
    void removeTimer(TargetRec* rec, Timer* t);
    void addActionSlot(TargetRec* rec, ActionSlot slot);
    // Moves a purged record's removed timers and actions out and closes up
    // its holes when they are many.
    void purgeRecord(TargetRec* rec, std::vector<std::unique_ptr<Timer>>& deadTimers,
                     std::vector<ActionSlot>& deadActions);
    void removeActionAt(TargetRec* rec, size_t index, bool callStop);
    void markDirty(TargetRec* rec);
    // Erases marked entries and empty targets (at once outside a pass,
    // after the outermost pass of this scheduler otherwise).
    void purgeIfIdle();
    void purge();
    void runActions(double dt, uint64_t tick);
    void runUpdates(double dt, uint64_t tick);
    void runTimers(double dt, uint64_t tick);
    static void clearWhere(const Engine* engine, bool anyEngine);

    // All targets with anything here, in registration order. Entries are
    // only appended during a pass; erasing waits for purge().
    std::list<TargetRec> records_;
    std::unordered_map<TargetId, TargetRec*> byId_;
    // Update entries in run order; owns them.
    std::map<UpdateKey, std::unique_ptr<UpdateEntry>> updates_;
    std::vector<UpdateKey> removedUpdates_;
    std::vector<TargetRec*> dirty_;
    // Targets a pause set holds while they have nothing here; ids only (the
    // targets are not retained), dropped by the resumeTargets listing them.
    std::set<TargetId> heldBySet_;
    const Engine* engine_ = nullptr;
    uint64_t nextSeq_ = 1;
    int passDepth_ = 0;
    double timeScale_ = 1.0;
    size_t liveTimers_ = 0;
    size_t liveActions_ = 0;
    ActionManager actions_;
};

}  // namespace eng
