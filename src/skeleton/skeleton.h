#pragma once
// One posed instance of a skeleton: bones with local and world transforms,
// slots with their colour and current attachment, the skin. Main thread (it
// belongs to one node). World transforms are in skeleton space: the
// skeleton's own origin, before any node transform.
#include <cstdint>
#include <memory>
#include <string_view>
#include <vector>

#include "skeleton/skeleton_data.h"

namespace skel {

class Skeleton;

class Bone {
public:
    Bone(const BoneData& data, Bone* parent);

    const BoneData& data() const { return *data_; }
    Bone* parent() const { return parent_; }

    float x = 0, y = 0, rotation = 0, scaleX = 1, scaleY = 1, shearX = 0, shearY = 0;
    // The world transform: world = (a b; c d) * local + (worldX, worldY).
    float a = 1, b = 0, c = 0, d = 1, worldX = 0, worldY = 0;

    void setToSetupPose();
    // Needs the parent's world transform up to date.
    void updateWorldTransform();
    float worldRotation() const;
    float worldScaleX() const;
    float worldScaleY() const;
    void localToWorld(float lx, float ly, float& wx, float& wy) const;

private:
    const BoneData* data_;
    Bone* parent_;
};

class Slot {
public:
    Slot(const SlotData& data, Bone& bone, Skeleton& skeleton);

    const SlotData& data() const { return *data_; }
    Bone& bone() const { return *bone_; }
    Skeleton& skeleton() const { return *skeleton_; }

    Color color;
    // Points into the skeleton data; null when the slot shows nothing.
    const Attachment* attachment = nullptr;

    void setToSetupPose();

private:
    const SlotData* data_;
    Bone* bone_;
    Skeleton* skeleton_;
};

struct Bounds {
    float x = 0, y = 0, width = 0, height = 0;
};

class Skeleton {
public:
    // Starts in the setup pose with world transforms computed. data must not
    // be null.
    explicit Skeleton(std::shared_ptr<const SkeletonData> data);
    Skeleton(const Skeleton&) = delete;
    Skeleton& operator=(const Skeleton&) = delete;

    const SkeletonData& data() const { return *data_; }
    const std::shared_ptr<const SkeletonData>& sharedData() const { return data_; }

    std::vector<Bone>& bones() { return bones_; }
    const std::vector<Bone>& bones() const { return bones_; }
    std::vector<Slot>& slots() { return slots_; }
    const std::vector<Slot>& slots() const { return slots_; }
    // Slots in the order they are drawn.
    std::vector<Slot*>& drawOrder() { return drawOrder_; }
    const std::vector<Slot*>& drawOrder() const { return drawOrder_; }

    Bone* rootBone() { return bones_.empty() ? nullptr : &bones_[0]; }
    Bone* findBone(std::string_view name);
    Slot* findSlot(std::string_view name);

    const Skin* skin() const { return skin_; }
    // Selects a skin by name; false (and a log line) when there is none.
    // Slots showing an attachment of the old skin take the new skin's
    // attachment of the same key; without an old skin, slots take their setup
    // attachments from the new skin.
    bool setSkin(std::string_view name);
    void setSkin(const Skin* skin);

    // Looks in the current skin, then in the default skin; null when absent.
    const Attachment* getAttachment(int slotIndex, std::string_view key) const;
    const Attachment* getAttachment(std::string_view slotName, std::string_view key) const;
    // Shows that attachment in the slot; an empty key clears it. False when
    // the slot or the attachment is unknown.
    bool setAttachment(std::string_view slotName, std::string_view key);

    void setToSetupPose();
    void setBonesToSetupPose();
    // Colours, setup attachments and the setup draw order.
    void setSlotsToSetupPose();

    void updateWorldTransform();
    // Changes with every world-transform pass and is never the same for two
    // passes of any skeletons: what was measured from the world transforms
    // under one stamp still holds while the stamp is the same.
    uint64_t poseStamp() const { return poseStamp_; }
    // Changes whenever any skeleton takes a new stamp: while it stays the
    // same, no skeleton's world transforms moved.
    static uint64_t stampsIssued();

    // The box around the region and mesh vertices shown, in skeleton space
    // (zero when nothing is shown).
    Bounds bounds() const;

private:
    std::shared_ptr<const SkeletonData> data_;
    std::vector<Bone> bones_;
    std::vector<Slot> slots_;
    std::vector<Slot*> drawOrder_;
    const Skin* skin_ = nullptr;
    uint64_t poseStamp_ = 0;
};

}  // namespace skel
