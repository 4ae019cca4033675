/*
 * Implements lookups and comparison for the shared model. A skin finds attachments through an
 * index kept beside its entries, while the model's other lookups scan their vectors by name.
 * Returned pointers lead into those containers, so they hold only while the containers stay
 * unchanged.
 */
#include "skeleton/skeleton_data.h"

namespace skel {

// The index maps slot and key to a position in entries, not to an address, so it survives the
// vector's growth. Entries added, removed or reordered by any other route would leave it out of
// step.
void Skin::add(int slot, std::string key, std::unique_ptr<Attachment> attachment) {
    auto& bySlot = index_[slot];
    auto it = bySlot.find(key);
    if (it != bySlot.end()) {
        // The replacement keeps the earlier entry's position; the old attachment is destroyed, and
        // pointers to it end here.
        entries[it->second].attachment = std::move(attachment);
        return;
    }
    // The position is taken before the push, so the third distinct pair gets 2. The key is copied
    // here and moved only on the next line.
    bySlot.emplace(key, entries.size());
    entries.push_back({slot, std::move(key), std::move(attachment)});
}

const Attachment* Skin::find(int slot, std::string_view key) const {
    auto s = index_.find(slot);
    if (s == index_.end()) return nullptr;
    auto it = s->second.find(key);
    return it == s->second.end() ? nullptr : entries[it->second].attachment.get();
}

// Order counts: the same entries added in another sequence compare unequal. The index is left out
// because add derives it from the entries.
bool Skin::operator==(const Skin& other) const {
    if (name != other.name || entries.size() != other.entries.size()) return false;
    for (size_t i = 0; i < entries.size(); ++i) {
        const SkinEntry& a = entries[i];
        const SkinEntry& b = other.entries[i];
        if (a.slot != b.slot || a.key != b.key) return false;
        if (!a.attachment || !b.attachment) {
            // At least one side is null here, so the pointers match only when both are.
            if (a.attachment != b.attachment) return false;
            continue;
        }
        if (!a.attachment->equals(*b.attachment)) return false;
    }
    return true;
}

namespace {
// Returns the first match when names repeat, and -1 for none or an empty vector.
template <typename T>
int indexByName(const std::vector<T>& v, std::string_view name) {
    for (size_t i = 0; i < v.size(); ++i)
        if (v[i].name == name) return static_cast<int>(i);
    return -1;
}
}  // namespace

const Skin* SkeletonData::defaultSkin() const {
    return findSkin("default");
}

const Skin* SkeletonData::findSkin(std::string_view name) const {
    int i = indexByName(skins, name);
    return i < 0 ? nullptr : &skins[static_cast<size_t>(i)];
}

const BoneData* SkeletonData::findBone(std::string_view name) const {
    int i = indexByName(bones, name);
    return i < 0 ? nullptr : &bones[static_cast<size_t>(i)];
}

int SkeletonData::findBoneIndex(std::string_view name) const {
    return indexByName(bones, name);
}

const SlotData* SkeletonData::findSlot(std::string_view name) const {
    int i = indexByName(slots, name);
    return i < 0 ? nullptr : &slots[static_cast<size_t>(i)];
}

int SkeletonData::findSlotIndex(std::string_view name) const {
    return indexByName(slots, name);
}

const EventData* SkeletonData::findEvent(std::string_view name) const {
    int i = indexByName(events, name);
    return i < 0 ? nullptr : &events[static_cast<size_t>(i)];
}

int SkeletonData::findEventIndex(std::string_view name) const {
    return indexByName(events, name);
}

const Animation* SkeletonData::findAnimation(std::string_view name) const {
    int i = indexByName(animations, name);
    return i < 0 ? nullptr : &animations[static_cast<size_t>(i)];
}

// An unknown animation gives the same 0 as one without such keys; findAnimation tells them apart.
int SkeletonData::countEvents(std::string_view animation, std::string_view eventName) const {
    const Animation* a = findAnimation(animation);
    return a ? a->countEvents(eventName) : 0;
}

// Returns copies, so the result stays usable after the model is gone.
std::vector<EventKey> SkeletonData::eventKeys(std::string_view eventName) const {
    std::vector<EventKey> out;
    for (const auto& a : animations)
        for (const auto& t : a.timelines)
            if (t.kind == TimelineKind::Event)
                for (const auto& k : t.eventKeys)
                    if (k.name == eventName) out.push_back(k);
    return out;
}

// Each list is compared element by element in order, so two models with the same bones listed
// differently are unequal.
bool SkeletonData::operator==(const SkeletonData& other) const {
    return bones == other.bones && slots == other.slots && skins == other.skins &&
           events == other.events && animations == other.animations;
}

}  // namespace skel
