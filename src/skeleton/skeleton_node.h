#pragma once
// A skeleton in the scene graph: it poses and animates one skeleton, updates
// on its node's scheduler (so pausing that scheduler, as a battle pause
// does, freezes the animation and its events), and draws one triangles
// command per shown region or mesh. Main thread only.
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/node.h"
#include "engine/render/commands.h"
#include "skeleton/animation_state.h"
#include "skeleton/skeleton.h"

namespace skel {

class SkeletonNode : public eng::Node {
public:
    // Autoreleased; null (and a log line) without data. The node shares the
    // data, so it may outlive the store that handed it out.
    static SkeletonNode* create(std::shared_ptr<const SkeletonData> data);
    SkeletonNode();
    ~SkeletonNode() override;
    bool init(std::shared_ptr<const SkeletonData> data);
    // Refused: a skeleton node needs its data.
    bool init() override;

    const std::shared_ptr<const SkeletonData>& skeletonData() const { return data_; }
    // Replaces the data: the tracks are cleared (their end listeners fire),
    // and the new skeleton stands in its setup pose until it is given an
    // animation. Listeners, time scale and the root-motion lock stay.
    void setSkeletonData(std::shared_ptr<const SkeletonData> data);

    Skeleton& skeleton() { return *skeleton_; }
    AnimationState& state() { return *state_; }

    // ---- Playing (see AnimationState) ------------------------------------
    std::shared_ptr<TrackEntry> setAnimation(int track, std::string_view name, bool loop,
                                             int repeat = 0, bool endless = false) {
        return state_->setAnimation(track, name, loop, repeat, endless);
    }
    std::shared_ptr<TrackEntry> addAnimation(int track, std::string_view name, bool loop,
                                             float delay) {
        return state_->addAnimation(track, name, loop, delay);
    }
    void clearTracks() { state_->clearTracks(); }
    void clearTrack(int track) { state_->clearTrack(track); }
    std::shared_ptr<TrackEntry> current(int track) const { return state_->current(track); }
    bool hasEntries() const { return state_->hasEntries(); }
    // The current animation of the track; "" and 0 when it has none.
    std::string currentAnimationName(int track = 0) const;
    float currentAnimationDuration(int track = 0) const;
    bool hasAnimation(std::string_view name) const { return data_->findAnimation(name) != nullptr; }
    int countEvents(std::string_view animation, std::string_view eventName) const {
        return data_->countEvents(animation, eventName);
    }
    std::vector<EventKey> eventKeys(std::string_view eventName) const {
        return data_->eventKeys(eventName);
    }

    // Multiplies dt; 0 freezes the animation (no events, no completions).
    void setTimeScale(float scale) { state_->timeScale = scale; }
    float timeScale() const { return state_->timeScale; }

    // Listeners for every entry; each entry may have its own as well.
    void setStartListener(StartListener fn);
    void setInterruptListener(InterruptListener fn);
    void setEndListener(EndListener fn);
    void setCompleteListener(CompleteListener fn);
    void setEventListener(EventListener fn);

    // ---- Pose ------------------------------------------------------------
    bool setSkin(std::string_view name) { return skeleton_->setSkin(name); }
    Bone* findBone(std::string_view name) { return skeleton_->findBone(name); }
    Slot* findSlot(std::string_view name) { return skeleton_->findSlot(name); }
    const Attachment* getAttachment(std::string_view slot, std::string_view key) const {
        return skeleton_->getAttachment(slot, key);
    }
    bool setAttachment(std::string_view slot, std::string_view key) {
        return skeleton_->setAttachment(slot, key);
    }
    void setToSetupPose() { skeleton_->setToSetupPose(); }
    void setBonesToSetupPose() { skeleton_->setBonesToSetupPose(); }
    void setSlotsToSetupPose() { skeleton_->setSlotsToSetupPose(); }
    // The box around what is shown, in node space.
    eng::Rect skeletonBounds() const;

    // ---- Root motion (see AnimationState) --------------------------------
    void lockRootMotion() { state_->lockRootMotion(); }
    void resetRootMotion() { state_->resetRootMotion(); }
    void freeRootMotion() { state_->freeRootMotion(); }
    bool rootMoved() const { return state_->rootMoved(); }
    RootDelta readRootDelta() { return state_->readRootDelta(); }

    // ---- Updating and drawing --------------------------------------------
    // Advances the animation by dt; scheduled from init on the node's
    // scheduler.
    void update(float dt) override;
    // Unschedules the update and schedules it again.
    void selfUpdate();

    // One triangles command per slot that shows a region or a mesh, in draw
    // order, with the page texture, slot colour x node colour and opacity,
    // the slot's blend mode, and the node's program and uniform values (set
    // with setProgram / setProgramState, as on every node).
    void draw(eng::Renderer& renderer, const eng::Affine& transform) override;
    // The same commands with an explicit transform (for render targets).
    void drawWith(eng::Renderer& renderer, const eng::Affine& transform) {
        draw(renderer, transform);
    }

private:
    void installListeners();
    // The k-th mesh drawn this frame, kept from frame to frame so that its
    // storage is reused.
    eng::TriangleMesh& meshFor(size_t k);

    std::shared_ptr<const SkeletonData> data_;
    // The state refers to the skeleton: declared after it, destroyed first.
    std::unique_ptr<Skeleton> skeleton_;
    std::unique_ptr<AnimationState> state_;
    bool meshTooLargeLogged_ = false;
    std::vector<std::shared_ptr<eng::TriangleMesh>> meshes_;

    StartListener onStart_;
    InterruptListener onInterrupt_;
    EndListener onEnd_;
    CompleteListener onComplete_;
    EventListener onEvent_;
};

}  // namespace skel
