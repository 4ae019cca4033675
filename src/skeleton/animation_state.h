#pragma once
// Plays animations on a skeleton: tracks of entries, queued follow-ups,
// repeat counts, time scale, mixing, root motion and the listeners the game
// hangs on them. Main thread; belongs to one skeleton (one node).
//
// One update(dt): the tracks advance (in index order), the pose is applied,
// world transforms are updated, and only then are the queued listener calls
// delivered, so a callback measuring a bounding box sees this update's pose.
// Callbacks may set, add or clear entries, change or clear listeners, and
// even destroy this state. Entries taken off a track by setAnimation,
// clearTrack or clearTracks get their interrupt/end calls before that call
// returns, or, when it is made from a callback, after the calls already
// queued; the calls still queued for such an entry are dropped, its end is
// not.
#include <algorithm>
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include "skeleton/skeleton.h"

namespace skel {

// A fired event key.
struct Event {
    std::string name;
    int intValue = 0;
    float floatValue = 0;
    // Set when the key or the event's default carries a text.
    std::optional<std::string> string;
    // The key's time within the animation.
    float time = 0;
};

using StartListener = std::function<void(int track)>;
using InterruptListener = std::function<void(int track)>;
using EndListener = std::function<void(int track)>;
// loopCount counts the passes completed so far, from 1.
using CompleteListener = std::function<void(int track, int loopCount)>;
using EventListener = std::function<void(int track, const Event& event)>;

class AnimationState;

// One animation on a track. Handed out as shared_ptr: a caller may keep it
// after it ended (it then no longer plays).
class TrackEntry {
public:
    const Animation& animation() const { return *animation_; }
    const std::string& animationName() const { return animation_->name; }
    float duration() const { return animation_->duration; }
    int trackIndex() const { return track_; }
    bool loop() const { return loop_; }
    // Passes this entry plays; 0 for unlimited.
    int passes() const { return passes_; }
    int completedPasses() const {
        return static_cast<int>(std::min<int64_t>(completed_, INT32_MAX));
    }
    // Animation time since the entry started (all passes).
    double trackTime() const { return trackTime_; }
    // Seconds after the previous entry started (queued entries).
    float delay() const { return delay_; }
    bool hasEnded() const { return ended_; }

    // Multiplies dt for this entry; 0 freezes it.
    float timeScale = 1;
    // Seconds over which this entry fades in over the one it replaced.
    float mixDuration = 0;

    void setStartListener(StartListener fn) { onStart_ = std::move(fn); }
    void setInterruptListener(InterruptListener fn) { onInterrupt_ = std::move(fn); }
    void setEndListener(EndListener fn) { onEnd_ = std::move(fn); }
    void setCompleteListener(CompleteListener fn) { onComplete_ = std::move(fn); }
    void setEventListener(EventListener fn) { onEvent_ = std::move(fn); }

private:
    friend class AnimationState;

    const Animation* animation_ = nullptr;
    int track_ = 0;
    bool loop_ = false;
    int passes_ = 1;
    int64_t completed_ = 0;
    double trackTime_ = 0;
    float delay_ = 0;
    // The next range of keys includes the pass start (time 0).
    bool passStartPending_ = true;
    bool startQueued_ = false;
    // Taken off its track by setAnimation/clearTrack(s) or by a follow-up:
    // its queued calls other than end are dropped.
    bool cut_ = false;
    bool endQueued_ = false;
    bool ended_ = false;
    std::shared_ptr<TrackEntry> mixingFrom_;
    float mixTime_ = 0;

    StartListener onStart_;
    InterruptListener onInterrupt_;
    EndListener onEnd_;
    CompleteListener onComplete_;
    EventListener onEvent_;
};

struct RootDelta {
    float x = 0, y = 0;
};

class AnimationState {
public:
    static constexpr int kMaxTracks = 64;

    // The skeleton must outlive this state.
    explicit AnimationState(Skeleton& skeleton);
    ~AnimationState();
    AnimationState(const AnimationState&) = delete;
    AnimationState& operator=(const AnimationState&) = delete;

    // Replaces the track's entries. The entry plays endless ? unlimited :
    // repeat >= 1 ? repeat : loop ? unlimited : 1 passes. A finite entry
    // fires complete after each pass, then end after its last, and leaves the
    // track (the pose stays as last applied). Null, the track unchanged and
    // one log line per unknown name.
    std::shared_ptr<TrackEntry> setAnimation(int track, std::string_view name, bool loop,
                                             int repeat = 0, bool endless = false);
    // Queues an entry. On an empty track it starts at the next update. With
    // delay <= 0 it starts when the entry before it ends its last pass (its
    // current pass, for an unlimited one); otherwise delay seconds of
    // animation time after that entry started.
    std::shared_ptr<TrackEntry> addAnimation(int track, std::string_view name, bool loop,
                                             float delay);
    // End the entries, current and queued (queued ones never started).
    void clearTracks();
    void clearTrack(int track);
    // The track's current entry, or null.
    std::shared_ptr<TrackEntry> current(int track) const;
    // Any track with a current or queued entry.
    bool hasEntries() const;

    // Crossfade time between two animations (default 0: a hard switch).
    void setMix(std::string_view from, std::string_view to, float duration);
    void setDefaultMix(float duration) { defaultMix_ = duration; }

    // Multiplies dt for every track; 0 freezes (no events, no completions).
    float timeScale = 1;

    // State-level listeners, called after the entry's own.
    void setStartListener(StartListener fn) { onStart_ = std::move(fn); }
    void setInterruptListener(InterruptListener fn) { onInterrupt_ = std::move(fn); }
    void setEndListener(EndListener fn) { onEnd_ = std::move(fn); }
    void setCompleteListener(CompleteListener fn) { onComplete_ = std::move(fn); }
    void setEventListener(EventListener fn) { onEvent_ = std::move(fn); }

    void update(float dt);

    // Root motion: while locked, each update adds the root bone's keyed
    // translation over the time played (split across pass ends) to a
    // delta; the root stays animated.
    void lockRootMotion() { rootLocked_ = true; }
    void resetRootMotion() { rootDelta_ = {}, rootMoved_ = false; }
    void freeRootMotion() { rootLocked_ = false, resetRootMotion(); }
    bool rootMotionLocked() const { return rootLocked_; }
    bool rootMoved() const { return rootMoved_; }
    // The delta in skeleton space; clears "moved" but keeps the delta until
    // a reset.
    RootDelta readRootDelta() {
        rootMoved_ = false;
        return rootDelta_;
    }

private:
    enum class CallKind { Start, Interrupt, End, Complete, Event };
    struct Call {
        CallKind kind = CallKind::Start;
        std::shared_ptr<TrackEntry> entry;
        int track = 0;
        int loopCount = 0;
        Event event;
        // The entry was taken away by a callback before this call's turn.
        bool dropped = false;
    };
    struct Track {
        std::shared_ptr<TrackEntry> current;
        std::vector<std::shared_ptr<TrackEntry>> queue;
        // An entry that finished during this update: its final pose is
        // applied once.
        std::shared_ptr<TrackEntry> finished;
    };

    std::shared_ptr<TrackEntry> makeEntry(int track, std::string_view name, bool loop, int passes);
    bool validTrack(int track);
    Track& trackAt(int track);
    float mixFor(const TrackEntry* from, const TrackEntry& to) const;
    Call& push(CallKind kind, const std::shared_ptr<TrackEntry>& entry, int track,
               int loopCount = 0);
    void queueEnd(const std::shared_ptr<TrackEntry>& entry);
    // Takes an entry off its track. dropPending drops the calls still queued
    // for it (an API call from a callback); a follow-up taking over keeps
    // them (they happened).
    void cut(const std::shared_ptr<TrackEntry>& entry, bool interrupted, bool dropPending);
    void clearTrackEntries(int track);
    bool busy() const { return delivering_ || updating_; }
    void promote(Track& t, int track, const std::shared_ptr<TrackEntry>& from);
    void advanceTrack(int index, float dt);
    // Plays entry from its time to target (entry time); returns true when the
    // entry played its last pass (leftover then holds the time beyond it).
    bool advanceEntry(TrackEntry& e, const std::shared_ptr<TrackEntry>& handle, double target,
                      double& leftover);
    void fireKeys(TrackEntry& e, const std::shared_ptr<TrackEntry>& handle, double from, double to,
                  bool inclusive);
    void addRootMotion(const TrackEntry& e, double from, double to);
    double entryPoseTime(const TrackEntry& e) const;
    void applyPose();
    void deliver();

    Skeleton& skeleton_;
    std::vector<Track> tracks_;
    std::vector<Call> calls_;
    bool delivering_ = false;
    bool updating_ = false;
    size_t deliverPos_ = 0;
    std::shared_ptr<bool> alive_;
    std::set<std::string, std::less<>> unknownLogged_;
    std::map<std::pair<std::string, std::string>, float> mixes_;
    float defaultMix_ = 0;

    bool rootLocked_ = false;
    bool rootMoved_ = false;
    RootDelta rootDelta_;

    StartListener onStart_;
    InterruptListener onInterrupt_;
    EndListener onEnd_;
    CompleteListener onComplete_;
    EventListener onEvent_;
};

}  // namespace skel
