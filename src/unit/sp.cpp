/*
 * Reads bounding boxes and event keys out of skeleton data and, in one function, connects a live
 * skeleton's events to the audio player. No function keeps anything between calls: the box and
 * die-sound lookups write their out parameter only on success, while the prefix scans append to
 * it. The scan by skeleton key fetches the data from the resource manager and passes it to the
 * scan by data.
 */
#include "unit/sp.h"

#include <algorithm>
#include <cfloat>

#include "app/audio.h"
#include "data/resource_manager.h"
#include "skeleton/animation.h"
#include "skeleton/attachment.h"
#include "skeleton/skeleton_data.h"
#include "skeleton/skeleton_node.h"
#include "util/utils.h"

namespace zib::sp {

int getBoudingBox(Rect2D& out, skel::SkeletonNode* skeleton, const std::string& slotName,
                  const std::string& attachment) {
    if (!skeleton) return 1;
    const skel::Attachment* a = skeleton->getAttachment(slotName, attachment);
    skel::Slot* slot = skeleton->findSlot(slotName);
    if (!a || !slot || a->type() != skel::AttachmentType::BoundingBox) return 1;
    const std::vector<float> v = static_cast<const skel::BoxAttachment*>(a)->worldVertices(*slot);
    if (v.size() < 2) return 1;
    // As the sprites measure: the maxima start at the lowest float.
    Rect2D box{FLT_MAX, FLT_MAX, -FLT_MAX, -FLT_MAX};
    // Vertices lie flat as x, y pairs, and i + 1 < size keeps a trailing single float out. The
    // points 0,0 4,0 4,3 give a box of 0..4 by 0..3.
    for (size_t i = 0; i + 1 < v.size(); i += 2) {
        box.minX = std::min(box.minX, v[i]);
        box.maxX = std::max(box.maxX, v[i]);
        box.minY = std::min(box.minY, v[i + 1]);
        box.maxY = std::max(box.maxY, v[i + 1]);
    }
    out = box;
    return 0;
}

void getDieSoundNames(const skel::Animation& animation, std::string& out) {
    const auto& timelines = animation.allTimelines();
    for (auto it = timelines.rbegin(); it != timelines.rend(); ++it) {
        if (it->timelineKind() != skel::TimelineKind::Event) continue;
        for (const skel::EventKey& key : it->eventKeys) {
            if (key.name.starts_with("sound") && key.string) {
                out = *key.string;
                return;
            }
        }
        return;
    }
}

void setSpineSoundEvent(skel::SkeletonNode* skeleton) {
    if (!skeleton) return;
    // The name has to match exactly here, whereas getDieSoundNames takes a prefix: an event
    // "sound2" is found there but stays silent here.
    skeleton->setEventListener([](int, const skel::Event& event) {
        if (event.name == "sound" && event.string)
            Audio::playEffect(*event.string, false, 1.0f, 0.0f, 1.0f);
    });
}

void getEventsSpecialNames(const skel::SkeletonData& data, const std::string& prefix,
                           std::vector<std::string>& out) {
    for (const skel::Animation& anim : data.animations) {
        const skel::Timeline* events = anim.eventTimeline();
        if (!events) continue;
        for (const skel::EventKey& key : events->eventKeys) {
            // Zero and negative values are dropped and duplicates are kept: keys of 12, 0 and 12
            // append "12" twice.
            if (key.name.starts_with(prefix) && key.intValue > 0)
                out.push_back(to_string(key.intValue));
        }
    }
}

void getEventsSpecialNames(const std::string& skeleton, const std::string& prefix,
                           std::vector<std::string>& out) {
    if (SkeletonDataPtr data = ResourceManager::instance().findSkeletonData(skeleton))
        getEventsSpecialNames(*data, prefix, out);
}

}  // namespace zib::sp
