#include "engine/sched/scheduler.h"

#include <algorithm>
#include <cmath>

#include "engine/base/log.h"
#include "engine/core/engine.h"
#include "engine/core/node.h"
#include "engine/sched/action.h"
#include "engine/sched/timing.h"

namespace eng {
namespace {

// Ticks are counted over all schedulers: one per outermost update(), so a
// scheduler stepped by another shares its parent's tick.
uint64_t g_tick = 0;
// Schedulers inside update() right now (nested ones included).
int g_depth = 0;

std::vector<Scheduler*>& liveSchedulers() {
    static std::vector<Scheduler*> list;
    return list;
}

// Updates and timers made during a pass wait for the next tick; made outside
// one (before the root's update in the same frame), they wait one more.
uint64_t entryStamp() {
    return g_depth > 0 ? g_tick : g_tick + 1;
}

double sanitize(double seconds) {
    return std::isfinite(seconds) && seconds > 0 ? seconds : 0.0;
}

// Nodes off the stage stay paused through a resume by set; entering resumes them.
bool isOffStageNode(Ref* target) {
    auto* node = dynamic_cast<Node*>(target);
    return node && !node->isRunning();
}

}  // namespace

uint64_t Scheduler::actionStamp() {
    return g_tick;
}

Scheduler* Scheduler::create() {
    auto* s = new (std::nothrow) Scheduler();
    if (s) s->autorelease();
    return s;
}

Scheduler::Scheduler() : Scheduler(Engine::current()) {}

Scheduler::Scheduler(const Engine* engine) : engine_(engine), actions_(*this) {
    liveSchedulers().push_back(this);
}

Scheduler::~Scheduler() {
    auto& live = liveSchedulers();
    live.erase(std::remove(live.begin(), live.end(), this), live.end());
    // Empty the containers before anything they hold is destroyed: a target's
    // destructor may call back into this scheduler (to unschedule itself).
    auto records = std::move(records_);
    auto updates = std::move(updates_);
    records_.clear();
    updates_.clear();
    byId_.clear();
    dirty_.clear();
    removedUpdates_.clear();
    for (auto& rec : records)
        for (auto& slot : rec.actions)
            if (slot.action && !slot.removed) slot.action->managed_ = false;
}

Scheduler::TargetRec* Scheduler::find(const Ref* target) const {
    if (!target) return nullptr;
    auto it = byId_.find(target->targetId());
    return it == byId_.end() ? nullptr : it->second;
}

Scheduler::TargetRec* Scheduler::findOrCreate(Ref* target, bool paused) {
    if (TargetRec* rec = find(target)) return rec;
    TargetRec* raw = &records_.emplace_back();
    raw->target = target;
    raw->id = target->targetId();
    raw->ownPaused = paused;
    // A set that paused the target before it lost its last entry still holds.
    raw->setPaused = heldBySet_.erase(raw->id) > 0;
    raw->pos = std::prev(records_.end());
    byId_.emplace(raw->id, raw);
    return raw;
}

void Scheduler::markDirty(TargetRec* rec) {
    if (rec->dirty) return;
    rec->dirty = true;
    dirty_.push_back(rec);
}

void Scheduler::purgeIfIdle() {
    if (passDepth_ == 0) purge();
}

void Scheduler::purge() {
    // What leaves is collected first and destroyed last, when the containers
    // are consistent again: destroying a callback or releasing a target may
    // call back into this scheduler.
    std::vector<std::unique_ptr<UpdateEntry>> deadUpdates;
    std::vector<std::unique_ptr<Timer>> deadTimers;
    std::vector<ActionSlot> deadActions;
    std::list<TargetRec> deadRecs;

    std::vector<UpdateKey> keys;
    keys.swap(removedUpdates_);
    for (const UpdateKey& key : keys) {
        auto it = updates_.find(key);
        if (it == updates_.end()) continue;
        deadUpdates.push_back(std::move(it->second));
        updates_.erase(it);
    }

    std::vector<TargetRec*> dirty;
    dirty.swap(dirty_);
    for (TargetRec* rec : dirty) {
        rec->dirty = false;
        purgeRecord(rec, deadTimers, deadActions);
        if (rec->empty()) {
            if (rec->setPaused) heldBySet_.insert(rec->id);
            byId_.erase(rec->id);
            deadRecs.splice(deadRecs.end(), records_, rec->pos);
        }
    }
}

void Scheduler::purgeRecord(TargetRec* rec, std::vector<std::unique_ptr<Timer>>& deadTimers,
                            std::vector<ActionSlot>& deadActions) {
    auto& timers = rec->timers;
    for (size_t i : rec->removedTimers) {
        if (i < timers.size() && timers[i] && timers[i]->removed) {
            deadTimers.push_back(std::move(timers[i]));
            ++rec->timerHoles;
        }
    }
    rec->removedTimers.clear();
    if (rec->timerHoles > 0 && (rec->liveTimers == 0 || rec->timerHoles > rec->liveTimers)) {
        timers.erase(std::remove(timers.begin(), timers.end(), nullptr), timers.end());
        for (size_t i = 0; i < timers.size(); ++i) timers[i]->slot = i;
        rec->timerHoles = 0;
    }

    auto& actions = rec->actions;
    for (size_t i : rec->removedActions) {
        if (i < actions.size() && actions[i].action && actions[i].removed) {
            deadActions.push_back(std::move(actions[i]));
            actions[i].action = nullptr;
            ++rec->actionHoles;
        }
    }
    rec->removedActions.clear();
    if (rec->actionHoles > 0 && (rec->liveActions == 0 || rec->actionHoles > rec->liveActions)) {
        actions.erase(std::remove_if(actions.begin(), actions.end(),
                                     [](const ActionSlot& a) { return !a.action; }),
                      actions.end());
        for (size_t i = 0; i < actions.size(); ++i) actions[i].action->slot_ = i;
        rec->actionHoles = 0;
    }
}

// ---- Stepping ------------------------------------------------------------

void Scheduler::setTimeScale(double scale) {
    timeScale_ = std::isfinite(scale) && scale > 0 ? scale : 0.0;
}

void Scheduler::update(double dt) {
    RefPtr<Scheduler> self(this);
    if (!std::isfinite(dt) || dt < 0) dt = 0;
    if (g_depth == 0) ++g_tick;
    ++g_depth;
    ++passDepth_;
    const uint64_t tick = g_tick;
    const double scaled = dt * timeScale_;
    runActions(scaled, tick);
    runUpdates(scaled, tick);
    runTimers(scaled, tick);
    --passDepth_;
    --g_depth;
    purgeIfIdle();
}

void Scheduler::runActions(double dt, uint64_t tick) {
    for (auto it = records_.begin(); it != records_.end(); ++it) {
        TargetRec* rec = &*it;
        if (rec->liveActions == 0) continue;
        // Actions added during the pass are appended; erasing waits for purge,
        // so indices stay valid while the slots vector grows.
        for (size_t i = 0; i < rec->actions.size(); ++i) {
            if (rec->paused()) break;
            ActionSlot& slot = rec->actions[i];
            if (slot.removed || !slot.action || slot.stamp >= tick || slot.lastTick == tick)
                continue;
            slot.lastTick = tick;
            // Plain pointers: the slot holds the action and the record its
            // target until the purge, which waits for the end of the pass,
            // whatever the step stops, removes or adds (a slot added now may
            // move the vector, so it is looked up again after the step).
            Action* action = slot.action.get();
            action->step(dt);
            // Stopped or moved to another scheduler during its own step.
            if (rec->actions[i].removed) continue;
            if (action->isDone()) removeActionAt(rec, i, true);
        }
    }
}

void Scheduler::runUpdates(double dt, uint64_t tick) {
    // std::map iterators survive insertions; erasing waits for purge.
    for (auto it = updates_.begin(); it != updates_.end(); ++it) {
        UpdateEntry* e = it->second.get();
        if (e->removed || e->stamp >= tick || e->lastTick == tick || e->rec->paused()) continue;
        e->lastTick = tick;
        // The entry and its record (holding the target) live until the purge
        // after the pass.
        if (e->child)
            e->child->update(dt);
        else
            e->fn(static_cast<float>(dt));
    }
}

void Scheduler::runTimers(double dt, uint64_t tick) {
    for (auto it = records_.begin(); it != records_.end(); ++it) {
        TargetRec* rec = &*it;
        if (rec->liveTimers == 0) continue;
        for (size_t i = 0; i < rec->timers.size(); ++i) {
            if (rec->paused()) break;
            Timer* t = rec->timers[i].get();
            if (!t || t->removed || t->stamp >= tick || t->lastTick == tick) continue;
            t->lastTick = tick;
            t->elapsed += dt;
            t->sinceLast += dt;
            const double period = (t->calls == 0 && t->delay > 0) ? t->delay : t->interval;
            if (t->elapsed < period - kTimeEpsilon) continue;
            // One call per tick; the time beyond the period is kept, less the
            // whole intervals a long frame covered.
            double rest = std::max(0.0, t->elapsed - period);
            if (t->interval <= kTimeEpsilon) {
                rest = 0;
            } else if (rest >= t->interval - kTimeEpsilon) {
                rest = std::fmod(rest, t->interval);
                if (rest >= t->interval - kTimeEpsilon) rest = 0;
            }
            t->elapsed = rest;
            const double handed = t->sinceLast;
            t->sinceLast = 0;
            ++t->calls;
            // A finished timer is unscheduled before its last call, so the
            // callback can schedule a fresh one under the same key.
            if (t->repeat != kRepeatForever && t->calls > t->repeat) removeTimer(rec, t);
            // The timer and its record live until the purge after the pass.
            t->fn(static_cast<float>(handed));
        }
    }
}

// ---- Update entries --------------------------------------------------------

void Scheduler::addUpdate(TargetRec* rec, int priority, UpdateFn fn, Scheduler* child,
                          uint64_t stamp, uint64_t lastTick) {
    auto e = std::make_unique<UpdateEntry>();
    e->rec = rec;
    e->priority = priority;
    e->seq = nextSeq_++;
    e->fn = std::move(fn);
    e->child = child;
    e->stamp = stamp;
    e->lastTick = lastTick;
    rec->update = e.get();
    updates_.emplace(UpdateKey{priority, e->seq}, std::move(e));
}

void Scheduler::removeUpdate(TargetRec* rec) {
    UpdateEntry* e = rec->update;
    if (!e) return;
    e->removed = true;
    rec->update = nullptr;
    removedUpdates_.push_back({e->priority, e->seq});
    markDirty(rec);
}

void Scheduler::scheduleUpdate(Ref* target, int priority, bool paused, UpdateFn fn) {
    if (!target || !fn) {
        ENG_LOGW("scheduler", "scheduleUpdate without a target or callback ignored");
        return;
    }
    TargetRec* rec = findOrCreate(target, paused);
    if (UpdateEntry* old = rec->update) {
        if (old->priority == priority) return;
        // Moving to another priority keeps its eligibility for this tick.
        uint64_t stamp = old->stamp, last = old->lastTick;
        removeUpdate(rec);
        addUpdate(rec, priority, std::move(fn), nullptr, stamp, last);
        purgeIfIdle();
        return;
    }
    addUpdate(rec, priority, std::move(fn), nullptr, entryStamp(), 0);
}

void Scheduler::scheduleUpdate(Scheduler* child, int priority, bool paused) {
    if (!child || child == this) {
        ENG_LOGW("scheduler", "a scheduler cannot step itself or nothing");
        return;
    }
    TargetRec* rec = findOrCreate(child, paused);
    if (UpdateEntry* old = rec->update) {
        if (old->priority == priority) return;
        uint64_t stamp = old->stamp, last = old->lastTick;
        removeUpdate(rec);
        addUpdate(rec, priority, {}, child, stamp, last);
        purgeIfIdle();
        return;
    }
    addUpdate(rec, priority, {}, child, entryStamp(), 0);
}

void Scheduler::unscheduleUpdate(Ref* target) {
    TargetRec* rec = find(target);
    if (!rec || !rec->update) return;
    removeUpdate(rec);
    purgeIfIdle();
}

bool Scheduler::isUpdateScheduled(const Ref* target) const {
    TargetRec* rec = find(target);
    return rec && rec->update;
}

// ---- Timers ----------------------------------------------------------------

void Scheduler::schedule(TimerFn fn, Ref* target, double interval, unsigned repeat, double delay,
                         bool paused, const std::string& key) {
    if (!target || !fn) {
        ENG_LOGW("scheduler", "schedule \"%s\" without a target or callback ignored", key.c_str());
        return;
    }
    interval = sanitize(interval);
    delay = sanitize(delay);
    TargetRec* rec = findOrCreate(target, paused);
    auto it = rec->timerByKey.find(key);
    if (it != rec->timerByKey.end()) {
        // Re-arming a running key must neither restart nor double it.
        it->second->interval = interval;
        return;
    }
    auto t = std::make_unique<Timer>();
    t->fn = std::move(fn);
    t->key = key;
    t->interval = interval;
    t->delay = delay;
    t->repeat = repeat;
    t->stamp = entryStamp();
    addTimer(rec, std::move(t));
}

void Scheduler::addTimer(TargetRec* rec, std::unique_ptr<Timer> t) {
    t->slot = rec->timers.size();
    rec->timerByKey[t->key] = t.get();
    rec->timers.push_back(std::move(t));
    ++rec->liveTimers;
    ++liveTimers_;
}

void Scheduler::removeTimer(TargetRec* rec, Timer* t) {
    if (t->removed) return;
    t->removed = true;
    auto it = rec->timerByKey.find(t->key);
    if (it != rec->timerByKey.end() && it->second == t) rec->timerByKey.erase(it);
    rec->removedTimers.push_back(t->slot);
    --rec->liveTimers;
    --liveTimers_;
    markDirty(rec);
}

void Scheduler::unschedule(const std::string& key, Ref* target) {
    TargetRec* rec = find(target);
    if (!rec) return;
    auto it = rec->timerByKey.find(key);
    if (it != rec->timerByKey.end()) removeTimer(rec, it->second);
    purgeIfIdle();
}

void Scheduler::unscheduleAll(Ref* target) {
    TargetRec* rec = find(target);
    if (!rec) return;
    removeUpdate(rec);
    for (auto& t : rec->timers)
        if (t) removeTimer(rec, t.get());
    purgeIfIdle();
}

bool Scheduler::isScheduled(const std::string& key, const Ref* target) const {
    TargetRec* rec = find(target);
    return rec && rec->timerByKey.count(key) != 0;
}

size_t Scheduler::timerCount() const {
    return liveTimers_;
}

size_t Scheduler::finiteWorkCount() const {
    size_t n = 0;
    for (const auto& rec : records_) {
        if (rec.empty() || rec.paused()) continue;
        for (const auto& t : rec.timers)
            if (t && !t->removed && t->repeat != kRepeatForever) ++n;
        for (const auto& slot : rec.actions)
            if (!slot.removed && slot.action && !slot.action->isEndless()) ++n;
        if (rec.update && rec.update->child) n += rec.update->child->finiteWorkCount();
    }
    return n;
}

bool Scheduler::hasTarget(const Ref* target) const {
    TargetRec* rec = find(target);
    return rec && !rec->empty();
}

void Scheduler::clear() {
    heldBySet_.clear();
    for (auto& rec : records_) {
        rec.setPaused = false;
        removeUpdate(&rec);
        for (auto& t : rec.timers)
            if (t) removeTimer(&rec, t.get());
        for (size_t i = 0; i < rec.actions.size(); ++i)
            if (!rec.actions[i].removed && rec.actions[i].action) removeActionAt(&rec, i, false);
    }
    purgeIfIdle();
}

void Scheduler::clearWhere(const Engine* engine, bool anyEngine) {
    // Clearing one scheduler may destroy others (nodes release theirs), so
    // walk the live list again until every idle one is empty.
    auto& live = liveSchedulers();
    bool again = true;
    while (again) {
        again = false;
        for (size_t i = 0; i < live.size(); ++i) {
            Scheduler* s = live[i];
            if (!anyEngine && s->engine_ != engine) continue;
            if (s->records_.empty() || s->passDepth_ > 0) continue;
            RefPtr<Scheduler> keep(s);
            s->clear();
            again = true;
        }
    }
}

void Scheduler::clearSchedulersOf(const Engine* engine) {
    clearWhere(engine, false);
}

void Scheduler::clearAllSchedulers() {
    clearWhere(nullptr, true);
}

// ---- Pausing ---------------------------------------------------------------

void Scheduler::pauseTarget(Ref* target) {
    if (TargetRec* rec = find(target)) rec->ownPaused = true;
}

void Scheduler::resumeTarget(Ref* target) {
    if (TargetRec* rec = find(target)) rec->ownPaused = false;
}

bool Scheduler::isTargetPaused(const Ref* target) const {
    if (!target) return false;
    if (TargetRec* rec = find(target)) return rec->paused();
    return heldBySet_.count(target->targetId()) > 0;
}

std::vector<TargetId> Scheduler::pauseAllTargets(int minPriority) {
    std::vector<TargetId> ids;
    for (auto& rec : records_) {
        if (rec.empty()) continue;
        if (rec.update && rec.update->priority < minPriority) continue;
        rec.setPaused = true;
        ids.push_back(rec.id);
    }
    // Held by an earlier set: the newest set must still let them go.
    ids.insert(ids.end(), heldBySet_.begin(), heldBySet_.end());
    return ids;
}

void Scheduler::resumeTargets(const std::vector<TargetId>& ids) {
    for (TargetId id : ids) {
        heldBySet_.erase(id);
        auto it = byId_.find(id);
        if (it == byId_.end()) continue;
        TargetRec* rec = it->second;
        if (!rec->setPaused) continue;
        rec->setPaused = false;
        if (isOffStageNode(rec->target.get())) rec->ownPaused = true;
    }
}

// ---- Moving ----------------------------------------------------------------

void Scheduler::moveTarget(Ref* target, Scheduler& to) {
    if (&to == this || target == &to) return;
    TargetRec* rec = find(target);
    if (!rec || rec->empty()) return;
    RefPtr<Ref> keep(target);
    TargetRec* dst = to.findOrCreate(target, rec->ownPaused);
    dst->ownPaused = rec->ownPaused;

    if (UpdateEntry* e = rec->update) {
        if (dst->update) to.removeUpdate(dst);
        // The callback is copied, not moved: it may be running right now.
        to.addUpdate(dst, e->priority, e->fn, e->child, e->stamp, e->lastTick);
        removeUpdate(rec);
    }
    for (size_t i = 0; i < rec->timers.size(); ++i) {
        Timer* t = rec->timers[i].get();
        if (!t || t->removed) continue;
        auto same = dst->timerByKey.find(t->key);
        if (same != dst->timerByKey.end()) to.removeTimer(dst, same->second);
        auto copy = std::make_unique<Timer>(*t);
        to.addTimer(dst, std::move(copy));
        removeTimer(rec, t);
    }
    for (size_t i = 0; i < rec->actions.size(); ++i) {
        ActionSlot& slot = rec->actions[i];
        if (slot.removed || !slot.action) continue;
        to.addActionSlot(dst, ActionSlot{slot.action, slot.stamp, slot.lastTick, false});
        // Still managed (now by `to`): no stop, no release of its state.
        slot.removed = true;
        rec->removedActions.push_back(i);
        --rec->liveActions;
        --liveActions_;
        markDirty(rec);
    }
    to.purgeIfIdle();
    purgeIfIdle();
}

}  // namespace eng
