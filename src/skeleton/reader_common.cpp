/*
 * Completes a model in place and offers two stateless helpers for indices and numbers. finishData
 * writes into the data it is given, so it has to run before that data is shared as read-only. The
 * helpers touch nothing but their arguments and can be called in any order.
 */
#include "skeleton/reader_common.h"

#include <algorithm>
#include <cfloat>

namespace skel::detail {

float toFloat(double d) {
    // NaN is the one value unequal to itself; clamp would pass it through, so it becomes 0 here.
    // Infinities end at the float limits below.
    if (!(d == d)) return 0;
    return static_cast<float>(
        std::clamp(d, -static_cast<double>(FLT_MAX), static_cast<double>(FLT_MAX)));
}

// A missing region stops the work at once: durations and earlier attachments are already done,
// later ones are untouched.
bool finishData(SkeletonData& data, std::string& missingRegion) {
    for (auto& a : data.animations) {
        float d = 0;
        for (const auto& t : a.timelines) d = std::max(d, t.duration());
        a.duration = d;
    }
    const Atlas* atlas = data.atlas.get();
    for (auto& skin : data.skins) {
        for (auto& e : skin.entries) {
            Attachment* att = e.attachment.get();
            if (att->type() == AttachmentType::Region) {
                auto* r = static_cast<RegionAttachment*>(att);
                if (atlas) {
                    const AtlasRegion* found = atlas->findRegion(r->path);
                    if (!found) {
                        missingRegion = r->path;
                        return false;
                    }
                    r->region = *found;
                }
                r->updateGeometry();
            } else if (att->type() == AttachmentType::Mesh) {
                auto* m = static_cast<MeshAttachment*>(att);
                if (atlas) {
                    const AtlasRegion* found = atlas->findRegion(m->path);
                    if (!found) {
                        missingRegion = m->path;
                        return false;
                    }
                    m->region = *found;
                }
                m->updateUVs();
            }
        }
    }
    return true;
}

bool drawOrderFromOffsets(int slotCount, const std::vector<std::pair<int, int>>& offsets,
                          std::vector<int>& order) {
    order.assign(static_cast<size_t>(slotCount), -1);
    std::vector<int> unchanged(static_cast<size_t>(slotCount), 0);
    int original = 0, unchangedCount = 0;
    for (const auto& [slot, offset] : offsets) {
        // Slots must strictly rise: after slot 2, original is 3, so a second 2 is refused.
        if (slot < original || slot >= slotCount) return false;
        while (original != slot) unchanged[static_cast<size_t>(unchangedCount++)] = original++;
        long target = static_cast<long>(original) + offset;
        if (target < 0 || target >= slotCount || order[static_cast<size_t>(target)] != -1)
            return false;
        order[static_cast<size_t>(target)] = original++;
    }
    while (original < slotCount) unchanged[static_cast<size_t>(unchangedCount++)] = original++;
    // Fills the gaps from the back, so unmoved slots keep their relative order. With 4 slots and
    // the pair (0, 2), slot 0 lands at position 2, unchanged holds 1, 2, 3, and the result is 1,
    // 2, 0, 3.
    for (int i = slotCount - 1; i >= 0; --i) {
        if (order[static_cast<size_t>(i)] != -1) continue;
        if (unchangedCount == 0) return false;
        order[static_cast<size_t>(i)] = unchanged[static_cast<size_t>(--unchangedCount)];
    }
    return true;
}

}  // namespace skel::detail
