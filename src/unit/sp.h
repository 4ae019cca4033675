#pragma once
// Free functions over skeletons: bounding boxes without a sprite's cache,
// the sound a death animation names, skeletons that play their "sound"
// events themselves, and the values of events by name prefix (the package
// loader's projectile-id scan).
#include <string>
#include <vector>

#include "world/rect2d.h"

namespace skel {
class Animation;
class SkeletonData;
class SkeletonNode;
}  // namespace skel

namespace zib::sp {

// The box of the bounding-box attachment in slot, in skeleton space: 0 and
// out set; 1 and out unchanged when the attachment is missing or no box.
int getBoudingBox(Rect2D& out, skel::SkeletonNode* skeleton, const std::string& slot,
                  const std::string& attachment);

// Scanning the timelines from the last, in the first event timeline found,
// the text of the first event whose name begins with "sound" and carries one
// goes to out (out unchanged when there is none).
void getDieSoundNames(const skel::Animation& animation, std::string& out);

// The skeleton plays the text of its events named "sound" as sound effects
// (its event listener is replaced). Main thread.
void setSpineSoundEvent(skel::SkeletonNode* skeleton);

// For every animation of the data, in its last event timeline: the positive
// integer values of the events whose names begin with prefix, in decimal,
// appended to out. Any thread.
void getEventsSpecialNames(const skel::SkeletonData& data, const std::string& prefix,
                           std::vector<std::string>& out);
// The same over the content store's data of that skeleton key (nothing when
// the store holds none; the store is only looked in, never asked to load).
void getEventsSpecialNames(const std::string& skeleton, const std::string& prefix,
                           std::vector<std::string>& out);

}  // namespace zib::sp
