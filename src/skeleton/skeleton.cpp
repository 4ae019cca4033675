/*
 * Poses one skeleton over shared model data. The constructor builds bones, then slots, then the
 * draw order, linked by raw pointers into the skeleton's own vectors, so those vectors must not
 * reallocate afterwards. Changes to a bone's local values reach the world values only through
 * updateWorldTransform, which also takes a new stamp from a counter shared by all skeletons.
 * Attachment lookups go through the current skin first, so the skin decides what a slot shows when
 * it is reset.
 */
#include "skeleton/skeleton.h"

#include <algorithm>
#include <atomic>
#include <cfloat>
#include <cmath>

#include "engine/base/log.h"

namespace skel {

namespace {
constexpr float kDegRad = static_cast<float>(M_PI / 180.0);
constexpr float kRadDeg = static_cast<float>(180.0 / M_PI);
// Skeletons may be made on a loader thread.
std::atomic<uint64_t> nextPoseStamp{1};
}  // namespace

Bone::Bone(const BoneData& data, Bone* parent) : data_(&data), parent_(parent) {
    setToSetupPose();
}

void Bone::setToSetupPose() {
    x = data_->x, y = data_->y, rotation = data_->rotation;
    scaleX = data_->scaleX, scaleY = data_->scaleY;
    shearX = data_->shearX, shearY = data_->shearY;
}

// The columns (a, c) and (b, d) are the bone's x and y axes. Each axis has its own angle, so
// shearX turns only the first and shearY only the second. With rotation 90, unit scale and no
// shear or parent, a = 0, b = -1, c = 1, d = 0, and local (1, 0) points to (0, 1).
void Bone::updateWorldTransform() {
    float rx = (rotation + shearX) * kDegRad;
    float ry = (rotation + 90 + shearY) * kDegRad;
    float la = std::cos(rx) * scaleX, lb = std::cos(ry) * scaleY;
    float lc = std::sin(rx) * scaleX, ld = std::sin(ry) * scaleY;
    if (!parent_) {
        a = la, b = lb, c = lc, d = ld;
        worldX = x, worldY = y;
        return;
    }
    // Parent matrix times local matrix. The local position goes through the parent's axes too, so
    // a parent's scale also stretches the distance to its children.
    const Bone& p = *parent_;
    worldX = p.a * x + p.b * y + p.worldX;
    worldY = p.c * x + p.d * y + p.worldY;
    a = p.a * la + p.b * lc;
    b = p.a * lb + p.b * ld;
    c = p.c * la + p.d * lc;
    d = p.c * lb + p.d * ld;
}

// The direction of the x axis in degrees, from -180 to 180; whole turns in the local rotation are
// lost.
float Bone::worldRotation() const {
    return std::atan2(c, a) * kRadDeg;
}
// The length of the x axis, so never negative: a mirrored bone reports the same scale as an
// unmirrored one.
float Bone::worldScaleX() const {
    return std::sqrt(a * a + c * c);
}
float Bone::worldScaleY() const {
    return std::sqrt(b * b + d * d);
}

void Bone::localToWorld(float lx, float ly, float& wx, float& wy) const {
    wx = a * lx + b * ly + worldX;
    wy = c * lx + d * ly + worldY;
}

Slot::Slot(const SlotData& data, Bone& bone, Skeleton& skeleton)
    : color(data.color), data_(&data), bone_(&bone), skeleton_(&skeleton) {}

// The name is looked up through the skeleton's current skin, so the same setup name can give
// another attachment after setSkin. A name found in no skin leaves the slot empty.
void Slot::setToSetupPose() {
    color = data_->color;
    attachment = data_->attachment.empty()
                     ? nullptr
                     : skeleton_->getAttachment(data_->index, data_->attachment);
}

Skeleton::Skeleton(std::shared_ptr<const SkeletonData> data) : data_(std::move(data)) {
    // Reserving first keeps the addresses stable while children store pointers to bones already
    // added. A parent's index must be lower than its child's.
    bones_.reserve(data_->bones.size());
    for (const auto& bd : data_->bones) {
        Bone* parent = bd.parent >= 0 ? &bones_[static_cast<size_t>(bd.parent)] : nullptr;
        bones_.emplace_back(bd, parent);
    }
    slots_.reserve(data_->slots.size());
    for (const auto& sd : data_->slots)
        slots_.emplace_back(sd, bones_[static_cast<size_t>(sd.bone)], *this);
    // The draw order needs its full length before setSlotsToSetupPose, which writes it by index.
    drawOrder_.reserve(slots_.size());
    for (auto& s : slots_) drawOrder_.push_back(&s);
    setSlotsToSetupPose();
    updateWorldTransform();
}

Bone* Skeleton::findBone(std::string_view name) {
    for (auto& b : bones_)
        if (b.data().name == name) return &b;
    return nullptr;
}

Slot* Skeleton::findSlot(std::string_view name) {
    for (auto& s : slots_)
        if (s.data().name == name) return &s;
    return nullptr;
}

// An unknown name leaves the current skin and the slots as they were.
bool Skeleton::setSkin(std::string_view name) {
    const Skin* skin = data_->findSkin(name);
    if (!skin) {
        ENG_LOGW("skel", "no skin named \"%.*s\"", static_cast<int>(name.size()), name.data());
        return false;
    }
    setSkin(skin);
    return true;
}

// Passing null only drops the skin; slots go on showing what they had. The skin is kept as a raw
// pointer, so it must live as long as it is selected.
void Skeleton::setSkin(const Skin* skin) {
    if (skin == skin_) return;
    if (skin) {
        if (skin_) {
            // Whatever the old skin showed is swapped for the new skin's
            // attachment of the same key.
            for (const auto& e : skin_->entries) {
                Slot& slot = slots_[static_cast<size_t>(e.slot)];
                // Comparing pointers skips slots that have since been given something else or
                // cleared. If the new skin lacks the key, the old attachment stays.
                if (slot.attachment != e.attachment.get()) continue;
                if (const Attachment* a = skin->find(e.slot, e.key)) slot.attachment = a;
            }
        } else {
            for (auto& slot : slots_) {
                const std::string& setup = slot.data().attachment;
                if (setup.empty()) continue;
                if (const Attachment* a = skin->find(slot.data().index, setup)) slot.attachment = a;
            }
        }
    }
    skin_ = skin;
}

const Attachment* Skeleton::getAttachment(int slotIndex, std::string_view key) const {
    if (skin_)
        if (const Attachment* a = skin_->find(slotIndex, key)) return a;
    if (const Skin* def = data_->defaultSkin()) return def->find(slotIndex, key);
    return nullptr;
}

const Attachment* Skeleton::getAttachment(std::string_view slotName, std::string_view key) const {
    int i = data_->findSlotIndex(slotName);
    return i < 0 ? nullptr : getAttachment(i, key);
}

// On failure the slot keeps its attachment.
bool Skeleton::setAttachment(std::string_view slotName, std::string_view key) {
    Slot* slot = findSlot(slotName);
    if (!slot) return false;
    if (key.empty()) {
        slot->attachment = nullptr;
        return true;
    }
    const Attachment* a = getAttachment(slot->data().index, key);
    if (!a) return false;
    slot->attachment = a;
    return true;
}

void Skeleton::setToSetupPose() {
    setBonesToSetupPose();
    setSlotsToSetupPose();
}

// Resets local values only; world transforms stay as they were until the next
// updateWorldTransform.
void Skeleton::setBonesToSetupPose() {
    for (auto& b : bones_) b.setToSetupPose();
}

void Skeleton::setSlotsToSetupPose() {
    for (size_t i = 0; i < slots_.size(); ++i) drawOrder_[i] = &slots_[i];
    for (auto& s : slots_) s.setToSetupPose();
}

void Skeleton::updateWorldTransform() {
    // Parents come before their children in the data, so one pass suffices.
    for (auto& b : bones_) b.updateWorldTransform();
    // Relaxed order is enough, since only the uniqueness of the number matters. Counting starts at
    // 1, so 0 is never handed out from the start of the count.
    poseStamp_ = nextPoseStamp.fetch_add(1, std::memory_order_relaxed);
}

// Returns the next stamp to be given: 1 before any pass, 4 after three.
uint64_t Skeleton::stampsIssued() {
    return nextPoseStamp.load(std::memory_order_relaxed);
}

// Uses the world transforms of the last pass and ignores slot colour, so a fully transparent slot
// still counts.
Bounds Skeleton::bounds() const {
    float minX = FLT_MAX, minY = FLT_MAX, maxX = -FLT_MAX, maxY = -FLT_MAX;
    std::vector<float> buf;
    for (const Slot* slot : drawOrder_) {
        const Attachment* a = slot->attachment;
        if (!a) continue;
        if (a->type() == AttachmentType::Region) {
            // Four corners, x and y each. The buffer is shared by all slots, and its size tells
            // the loop below how much to read.
            buf.resize(8);
            static_cast<const RegionAttachment*>(a)->worldVertices(slot->bone(), buf.data());
        } else if (a->type() == AttachmentType::Mesh) {
            const auto* mesh = static_cast<const MeshAttachment*>(a);
            buf.resize(static_cast<size_t>(mesh->vertices.count) * 2);
            mesh->vertices.computeWorld(*slot, buf.data());
        } else {
            continue;
        }
        for (size_t i = 0; i + 1 < buf.size(); i += 2) {
            minX = std::min(minX, buf[i]);
            maxX = std::max(maxX, buf[i]);
            minY = std::min(minY, buf[i + 1]);
            maxY = std::max(maxY, buf[i + 1]);
        }
    }
    // The limits start crossed, so they are still crossed only if no vertex narrowed them.
    if (minX > maxX) return {};
    return {minX, minY, maxX - minX, maxY - minY};
}

}  // namespace skel
