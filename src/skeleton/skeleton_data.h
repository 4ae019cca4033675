#pragma once
// The shared, read-only model of one skeleton: bones, slots, skins with
// their attachments, events and animations. Made by JsonReader or
// BinaryReader and shared as std::shared_ptr<const SkeletonData>, which may
// cross threads; every skeleton made from it holds it.
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "skeleton/animation.h"
#include "skeleton/atlas.h"
#include "skeleton/attachment.h"

namespace skel {

enum class BlendMode : uint8_t { Normal, Additive, Multiply, Screen };

struct BoneData {
    int index = 0;
    std::string name;
    int parent = -1;  // parents come first
    float length = 0, x = 0, y = 0, rotation = 0, scaleX = 1, scaleY = 1, shearX = 0, shearY = 0;
    bool operator==(const BoneData&) const = default;
};

struct SlotData {
    int index = 0;
    std::string name;
    int bone = 0;
    Color color;
    // The setup attachment's name; empty for none.
    std::string attachment;
    BlendMode blend = BlendMode::Normal;
    bool operator==(const SlotData&) const = default;
};

struct EventData {
    std::string name;
    int intValue = 0;
    float floatValue = 0;
    std::optional<std::string> string;
    bool operator==(const EventData&) const = default;
};

struct SkinEntry {
    int slot = 0;
    std::string key;
    std::unique_ptr<Attachment> attachment;
};

class Skin {
public:
    std::string name;
    // In document order.
    std::vector<SkinEntry> entries;

    // Adds an entry (a repeated slot/key replaces the earlier attachment).
    void add(int slot, std::string key, std::unique_ptr<Attachment> attachment);
    const Attachment* find(int slot, std::string_view key) const;
    bool operator==(const Skin& other) const;

private:
    std::map<int, std::map<std::string, size_t, std::less<>>> index_;
};

class SkeletonData {
public:
    std::vector<BoneData> bones;
    std::vector<SlotData> slots;
    std::vector<Skin> skins;
    std::vector<EventData> events;
    std::vector<Animation> animations;
    // The atlas the attachments were resolved against (null without one).
    std::shared_ptr<const Atlas> atlas;

    const Skin* defaultSkin() const;
    const Skin* findSkin(std::string_view name) const;
    const BoneData* findBone(std::string_view name) const;
    int findBoneIndex(std::string_view name) const;
    const SlotData* findSlot(std::string_view name) const;
    int findSlotIndex(std::string_view name) const;
    const EventData* findEvent(std::string_view name) const;
    int findEventIndex(std::string_view name) const;
    // Null when absent; also answers "has animation".
    const Animation* findAnimation(std::string_view name) const;
    // The number of keys named eventName in that animation (0 without it).
    int countEvents(std::string_view animation, std::string_view eventName) const;
    // Every key named eventName, animation by animation in order.
    std::vector<EventKey> eventKeys(std::string_view eventName) const;

    // Same model (the atlas itself is not compared; resolved regions are).
    bool operator==(const SkeletonData& other) const;
};

}  // namespace skel
