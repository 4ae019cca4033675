/*
 * Advances animation tracks on one skeleton, applies the resulting pose and reports what happened
 * through listeners. Advancing runs no callback: it appends to one list, calls_, which deliver()
 * drains once the pose is in place. Edits from outside take the same route, cutting old entries
 * into that list and draining it at once, unless an update or a delivery is already under way and
 * will pick the calls up itself. A delivery can end with this state destroyed, so each method that
 * calls deliver() does so as its last use of the members.
 */
#include "skeleton/animation_state.h"

#include <algorithm>
#include <cmath>

#include "engine/base/log.h"

namespace skel {
namespace {
// Times are compared with this slack, so 0.5 s played in 1/60 s steps ends
// after exactly 30 steps whatever the rounding.
constexpr double kEps = 1e-6;
// Passes one update may play before the rest of a huge dt is skipped.
constexpr int kMaxPassesPerUpdate = 1000;
// Shorter animations count as having no length: one pass per update.
constexpr double kMinDuration = 1e-6;
}  // namespace

AnimationState::AnimationState(Skeleton& skeleton)
    : skeleton_(skeleton), alive_(std::make_shared<bool>(true)) {}

// deliver() holds its own reference to this flag, so a delivery still on the stack sees false
// after a callback destroyed the state and leaves without touching a member.
AnimationState::~AnimationState() {
    *alive_ = false;
}

bool AnimationState::validTrack(int track) {
    if (track >= 0 && track < kMaxTracks) return true;
    ENG_LOGW("skel", "track %d is out of range (0..%d)", track, kMaxTracks - 1);
    return false;
}

// Expects an index that passed validTrack(). Asking for track 3 while there are none creates
// tracks 0 to 3. Growing may move the tracks, so a reference from an earlier call must not be used
// after the next one.
AnimationState::Track& AnimationState::trackAt(int track) {
    if (static_cast<size_t>(track) >= tracks_.size())
        tracks_.resize(static_cast<size_t>(track) + 1);
    return tracks_[static_cast<size_t>(track)];
}

std::shared_ptr<TrackEntry> AnimationState::makeEntry(int track, std::string_view name, bool loop,
                                                      int passes) {
    const Animation* anim = skeleton_.data().findAnimation(name);
    if (!anim) {
        if (unknownLogged_.insert(std::string(name)).second)
            ENG_LOGW("skel", "no animation named \"%.*s\"", static_cast<int>(name.size()),
                     name.data());
        return nullptr;
    }
    auto e = std::make_shared<TrackEntry>();
    e->animation_ = anim;
    e->track_ = track;
    e->loop_ = loop;
    e->passes_ = passes;
    return e;
}

// The pair is ordered: a time set for walk to run does not apply to run to walk. A stored 0 counts
// as found and so overrides the default with a hard switch.
float AnimationState::mixFor(const TrackEntry* from, const TrackEntry& to) const {
    if (!from) return 0;
    auto it = mixes_.find({from->animationName(), to.animationName()});
    return it != mixes_.end() ? it->second : defaultMix_;
}

void AnimationState::setMix(std::string_view from, std::string_view to, float duration) {
    mixes_[{std::string(from), std::string(to)}] = std::max(0.0f, duration);
}

// The returned reference points into calls_ and holds only until the next push, so extra fields
// must be filled in at once, as fireKeys() does.
AnimationState::Call& AnimationState::push(CallKind kind, const std::shared_ptr<TrackEntry>& entry,
                                           int track, int loopCount) {
    Call& c = calls_.emplace_back();
    c.kind = kind;
    c.entry = entry;
    c.track = track;
    c.loopCount = loopCount;
    return c;
}

// endQueued_ gives an entry at most one End, and cut() reads it to withhold an Interrupt from an
// entry whose End is already queued.
void AnimationState::queueEnd(const std::shared_ptr<TrackEntry>& entry) {
    if (entry->endQueued_) return;
    entry->endQueued_ = true;
    push(CallKind::End, entry, entry->track_);
}

void AnimationState::cut(const std::shared_ptr<TrackEntry>& entry, bool interrupted,
                         bool dropPending) {
    entry->cut_ = true;
    if (dropPending) {
        // During a delivery the calls up to deliverPos_ have had their turn. Later ones are marked
        // rather than erased, because deliver() walks the list by index and would skip calls if
        // elements moved.
        for (size_t j = delivering_ ? deliverPos_ + 1 : 0; j < calls_.size(); ++j) {
            Call& c = calls_[j];
            if (c.entry == entry && c.kind != CallKind::End && c.kind != CallKind::Interrupt)
                c.dropped = true;
        }
    }
    entry->mixingFrom_.reset();
    if (interrupted && !entry->endQueued_) push(CallKind::Interrupt, entry, entry->track_);
    queueEnd(entry);
}

std::shared_ptr<TrackEntry> AnimationState::setAnimation(int track, std::string_view name,
                                                         bool loop, int repeat, bool endless) {
    if (!validTrack(track)) return nullptr;
    int passes = endless ? 0 : repeat >= 1 ? repeat : loop ? 0 : 1;
    auto e = makeEntry(track, name, loop, passes);
    if (!e) return nullptr;
    Track& t = trackAt(track);
    // Queued entries never played, so they get an End without an Interrupt; the current entry
    // below gets both.
    for (auto& q : t.queue) cut(q, false, true);
    t.queue.clear();
    std::shared_ptr<TrackEntry> old = std::move(t.current);
    t.current = e;
    if (old) {
        e->mixDuration = mixFor(old.get(), *e);
        cut(old, true, true);
        // The old entry lives on through this pointer although it left the track. It is no longer
        // advanced, so the fade starts from the pose it last had.
        if (e->mixDuration > 0) e->mixingFrom_ = old;
    }
    // A callback may destroy this state here, so only the local e is used afterwards.
    if (!busy()) deliver();
    return e;
}

std::shared_ptr<TrackEntry> AnimationState::addAnimation(int track, std::string_view name,
                                                         bool loop, float delay) {
    if (!validTrack(track)) return nullptr;
    auto e = makeEntry(track, name, loop, loop ? 0 : 1);
    if (!e) return nullptr;
    Track& t = trackAt(track);
    // With nothing playing there is no predecessor to wait for or fade from: the delay is ignored
    // and mixDuration stays 0.
    if (!t.current) {
        t.current = e;
        return e;
    }
    // Delay and fade relate to the entry that plays just before this one: the last in the queue
    // or, if that is empty, the current one.
    const TrackEntry* prev = t.queue.empty() ? t.current.get() : t.queue.back().get();
    e->delay_ = delay > 0 ? delay : 0;
    e->mixDuration = mixFor(prev, *e);
    t.queue.push_back(e);
    return e;
}

void AnimationState::clearTrackEntries(int track) {
    if (track < 0 || static_cast<size_t>(track) >= tracks_.size()) return;
    Track& t = tracks_[static_cast<size_t>(track)];
    auto queue = std::move(t.queue);
    t.queue.clear();
    auto current = std::move(t.current);
    t.current = nullptr;
    if (current) cut(current, false, true);
    for (auto& q : queue) cut(q, false, true);
}

void AnimationState::clearTrack(int track) {
    clearTrackEntries(track);
    if (!busy()) deliver();
}

void AnimationState::clearTracks() {
    // Delivery waits until every track is emptied. Otherwise an entry that a callback adds to a
    // later track would be wiped by this loop.
    for (size_t i = 0; i < tracks_.size(); ++i) clearTrackEntries(static_cast<int>(i));
    if (!busy()) deliver();
}

std::shared_ptr<TrackEntry> AnimationState::current(int track) const {
    if (track < 0 || static_cast<size_t>(track) >= tracks_.size()) return nullptr;
    return tracks_[static_cast<size_t>(track)].current;
}

bool AnimationState::hasEntries() const {
    for (const auto& t : tracks_)
        if (t.current || !t.queue.empty()) return true;
    return false;
}

void AnimationState::promote(Track& t, int track, const std::shared_ptr<TrackEntry>& from) {
    auto next = t.queue.front();
    t.queue.erase(t.queue.begin());
    next->track_ = track;
    t.current = next;
    // An entry that played its last pass did not go through cut(), so its own mix source is
    // released here to keep fades one level deep.
    if (from && next->mixDuration > 0) {
        from->mixingFrom_.reset();
        next->mixingFrom_ = from;
    }
}

// The range excludes from and includes to, so adjoining ranges fire a shared key once: a key at
// 0.5 fires in 0.4..0.5 and not again in 0.5..0.6. inclusive admits from itself, which a key at
// time 0 needs at the start of a pass.
void AnimationState::fireKeys(TrackEntry& e, const std::shared_ptr<TrackEntry>& handle, double from,
                              double to, bool inclusive) {
    for (const auto& tl : e.animation().timelines) {
        if (tl.kind != TimelineKind::Event) continue;
        for (const auto& k : tl.eventKeys) {
            double t = k.time;
            bool after = inclusive ? t >= from - kEps : t > from + kEps;
            if (!after || t > to + kEps) continue;
            push(CallKind::Event, handle, e.track_).event = {k.name, k.intValue, k.floatValue,
                                                             k.string, k.time};
        }
    }
}

// Adds the difference between two samples of bone 0, so both times must lie in the same pass. With
// a root moving evenly by 100 per 1 s pass, playing from 0.9 to 1.2 arrives as two calls giving 10
// and 20; one subtraction across the wrap would give -70. The mix weight plays no part.
void AnimationState::addRootMotion(const TrackEntry& e, double from, double to) {
    if (!rootLocked_) return;
    const Timeline* tl = e.animation().findBoneTimeline(0, TimelineKind::Translate);
    if (!tl) return;
    double d = e.duration();
    float x0, y0, x1, y1;
    tl->sampleBone(static_cast<float>(std::clamp(from, 0.0, d)), x0, y0);
    tl->sampleBone(static_cast<float>(std::clamp(to, 0.0, d)), x1, y1);
    float dx = x1 - x0, dy = y1 - y0;
    rootDelta_.x += dx;
    rootDelta_.y += dy;
    if (dx != 0 || dy != 0) rootMoved_ = true;
}

// Walks pass by pass, firing keys, root motion and Complete for each stretch. With a duration of
// 1, going from 0.9 to 2.3 plays 0.9..1, then 0..1, then 0..0.3, and queues two Completes.
// trackTime_ runs on over all passes, while completed_ tells which pass it is in.
bool AnimationState::advanceEntry(TrackEntry& e, const std::shared_ptr<TrackEntry>& handle,
                                  double target, double& leftover) {
    leftover = 0;
    double d = e.duration();
    if (d < kMinDuration) {
        // A pass of no length ends once per update.
        fireKeys(e, handle, 0, 0, true);
        ++e.completed_;
        push(CallKind::Complete, handle, e.track_, e.completedPasses());
        e.trackTime_ = target;
        return e.passes_ > 0 && e.completed_ >= e.passes_;
    }
    double from = e.trackTime_;
    for (int guard = 0;; ++guard) {
        double passStart = e.completed_ * d;
        double passEnd = passStart + d;
        if (guard >= kMaxPassesPerUpdate && target > passEnd) {
            if (guard > kMaxPassesPerUpdate + 8) {
                // Beyond any sensible step: stop here rather than spin.
                e.trackTime_ = from;
                return false;
            }
            // Far too long a step: skip whole passes without their calls.
            double skip = std::min(std::floor((target - passStart) / d), 1e9);
            // Stops short of the last pass so that it is still played normally and ends the entry.
            // With 5000 passes and 1000 done, at most 3999 are skipped.
            if (e.passes_ > 0)
                skip = std::min(skip, static_cast<double>(e.passes_ - 1 - e.completed_));
            e.completed_ += static_cast<int64_t>(std::max(0.0, skip));
            passStart = e.completed_ * d;
            passEnd = passStart + d;
            from = passStart;
            e.passStartPending_ = true;
        }
        double localFrom = from - passStart;
        // A target within the slack below the pass end already completes the pass; the next pass
        // may then begin at a slightly negative local time, which the slack in fireKeys() absorbs.
        if (target >= passEnd - kEps) {
            fireKeys(e, handle, localFrom, d, e.passStartPending_);
            addRootMotion(e, localFrom, d);
            ++e.completed_;
            e.passStartPending_ = true;
            push(CallKind::Complete, handle, e.track_, e.completedPasses());
            if (e.passes_ > 0 && e.completed_ >= e.passes_) {
                leftover = std::max(0.0, target - passEnd);
                e.trackTime_ = passEnd;
                return true;
            }
            from = passEnd;
            // Landing on the pass end stops here and leaves passStartPending_ set, so the time 0
            // keys of the next pass fire with the next step that moves.
            if (target - passEnd <= kEps) {
                e.trackTime_ = target;
                return false;
            }
            continue;
        }
        double localTo = target - passStart;
        if (localTo > localFrom) {
            fireKeys(e, handle, localFrom, localTo, e.passStartPending_);
            addRootMotion(e, localFrom, localTo);
            e.passStartPending_ = false;
        }
        e.trackTime_ = std::max(e.trackTime_, target);
        return false;
    }
}

// Spends dt on the current entry and passes the rest to its follow-ups: at normal speed, a 0.5 s
// step over an entry with 0.2 s to go gives the next one 0.3 s in the same update. The reference t
// stays good because no callback runs here that could resize tracks_.
void AnimationState::advanceTrack(int index, float dt) {
    Track& t = tracks_[static_cast<size_t>(index)];
    if (!t.current && !t.queue.empty()) promote(t, index, nullptr);
    double remaining = dt;
    // Each turn either ends or hands over the entry; bounded for entries of
    // no length.
    for (int guard = 0; t.current && guard < 100; ++guard) {
        std::shared_ptr<TrackEntry> e = t.current;
        // Queued before the step is checked, so an entry reports its start even in an update with
        // no time or with its timeScale at 0.
        if (!e->startQueued_) {
            e->startQueued_ = true;
            push(CallKind::Start, e, index);
        }
        double step = remaining * std::max(0.0f, e->timeScale);
        // Also catches NaN. Past this line timeScale is above 0, which the divisions below rely
        // on.
        if (!(step > 0) || !std::isfinite(step)) break;
        if (e->mixingFrom_) {
            e->mixTime_ = static_cast<float>(std::min<double>(e->mixTime_ + step, e->mixDuration));
            if (e->mixTime_ >= e->mixDuration) e->mixingFrom_.reset();
        }
        double target = e->trackTime_ + step;
        std::shared_ptr<TrackEntry> next = t.queue.empty() ? nullptr : t.queue.front();
        double limit = INFINITY;
        if (next) {
            // A delay is a point in the current entry's own time. An unlimited entry without one
            // gives way at the end of its running pass: with a duration of 2 and one pass done, at
            // 4. A finite entry without one gets no limit and hands over by finishing, as it also
            // does when it ends before the delay is reached.
            if (next->delay_ > 0) {
                limit = next->delay_;
            } else if (e->passes_ == 0) {
                double d = e->duration();
                limit = d >= kMinDuration ? (e->completed_ + 1) * d : e->trackTime_;
            }
        }
        bool handOver = next && target >= limit - kEps;
        // The limit may already lie behind, for example a delay of 1 queued when the entry is at
        // 3. Then nothing more is played and the whole step goes to the follow-up.
        double to = handOver ? std::max(limit, e->trackTime_) : target;
        double leftover = 0;
        bool finished = to > e->trackTime_ || e->duration() < kMinDuration
                            ? advanceEntry(*e, e, to, leftover)
                            : false;
        // Tested before the hand-over, so an entry that plays its last pass just as the follow-up
        // is due gets an End and no Interrupt.
        if (finished) {
            remaining = leftover / e->timeScale;
            t.current = nullptr;
            t.finished = e;
            queueEnd(e);
            if (t.queue.empty()) break;
            promote(t, index, e);
            continue;
        }
        if (handOver) {
            // Entry time is turned back into track time: 0.2 s left at a timeScale of 2 is 0.1 s
            // for the next entry.
            remaining = std::max(0.0, target - to) / e->timeScale;
            t.current = nullptr;
            cut(e, true, false);
            promote(t, index, e);
            continue;
        }
        break;
    }
}

double AnimationState::entryPoseTime(const TrackEntry& e) const {
    double d = e.duration();
    if (d < kMinDuration) return 0;
    // The remainder below would be 0 after the last pass and show the first frame; a finished
    // entry must show its last one. An unlimited entry that lands on a pass end does show time 0.
    if (e.passes_ > 0 && e.completed_ >= e.passes_) return d;
    return std::clamp(e.trackTime_ - e.completed_ * d, 0.0, d);
}

void AnimationState::applyPose() {
    for (auto& t : tracks_) {
        if (t.finished) {
            // The last pose of an entry that ended stays in place.
            t.finished->animation().apply(skeleton_, static_cast<float>(entryPoseTime(*t.finished)),
                                          1);
            t.finished.reset();
        }
        TrackEntry* e = t.current.get();
        if (!e) continue;
        float alpha = 1;
        if (e->mixingFrom_) {
            // The source goes on at full weight first and the current entry is blended over it, so
            // at alpha 0.25 the old pose still dominates.
            const TrackEntry& from = *e->mixingFrom_;
            from.animation().apply(skeleton_, static_cast<float>(entryPoseTime(from)), 1);
            alpha = e->mixDuration > 0 ? std::min(1.0f, e->mixTime_ / e->mixDuration) : 1;
        }
        e->animation().apply(skeleton_, static_cast<float>(entryPoseTime(*e)), alpha);
    }
}

void AnimationState::update(float dt) {
    // Written so that NaN fails the test too. With dt at 0 the update still starts entries,
    // applies the pose and delivers calls.
    if (!(dt > 0) || !std::isfinite(dt)) dt = 0;
    float scaled = dt * std::max(0.0f, timeScale);
    updating_ = true;
    for (size_t i = 0; i < tracks_.size(); ++i) advanceTrack(static_cast<int>(i), scaled);
    applyPose();
    skeleton_.updateWorldTransform();
    updating_ = false;
    deliver();
}

void AnimationState::deliver() {
    // A nested request returns at once; the outer loop checks the list size on each turn and so
    // reaches calls added meanwhile.
    if (delivering_) return;
    delivering_ = true;
    // A local copy, because alive_ itself is gone once a callback destroys the state.
    std::shared_ptr<bool> alive = alive_;
    for (size_t i = 0; i < calls_.size(); ++i) {
        if (calls_[i].dropped) continue;
        deliverPos_ = i;
        // A copy: callbacks may queue more calls and grow the list.
        Call c = calls_[i];
        TrackEntry& e = *c.entry;
        switch (c.kind) {
            case CallKind::Start: {
                // Listeners are copied before the call, here and in the cases below, because a
                // callback may replace or clear the very function that is running.
                StartListener own = e.onStart_;
                if (own) own(c.track);
                if (!*alive) return;
                StartListener all = onStart_;
                if (all) all(c.track);
                break;
            }
            case CallKind::Interrupt: {
                InterruptListener own = e.onInterrupt_;
                if (own) own(c.track);
                if (!*alive) return;
                InterruptListener all = onInterrupt_;
                if (all) all(c.track);
                break;
            }
            case CallKind::End: {
                if (e.ended_) break;
                // Set before the listeners run, so hasEnded() is already true inside an end
                // callback.
                e.ended_ = true;
                EndListener own = e.onEnd_;
                if (own) own(c.track);
                if (!*alive) return;
                EndListener all = onEnd_;
                if (all) all(c.track);
                break;
            }
            case CallKind::Complete: {
                CompleteListener own = e.onComplete_;
                if (own) own(c.track, c.loopCount);
                if (!*alive) return;
                CompleteListener all = onComplete_;
                if (all) all(c.track, c.loopCount);
                break;
            }
            case CallKind::Event: {
                EventListener own = e.onEvent_;
                if (own) own(c.track, c.event);
                if (!*alive) return;
                EventListener all = onEvent_;
                if (all) all(c.track, c.event);
                break;
            }
        }
        if (!*alive) return;
    }
    calls_.clear();
    delivering_ = false;
}

}  // namespace skel
