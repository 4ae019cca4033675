/*
 * Gives the skeleton fuzz targets a silent log, one atlas shared by all inputs, and a trial run
 * for whatever data a reader accepted. The trial run first compares the data with its written and
 * reread copy, then plays it.
 */
#include "fuzz_common.h"

#include <fstream>
#include <iterator>
#include <string>

#include "engine/base/log.h"
#include "skeleton/animation_state.h"
#include "skeleton/binary_reader.h"

namespace skel_fuzz {

void quietLog() {
    eng::setLogSink([](eng::LogLevel, std::string_view, std::string_view) {});
}

std::shared_ptr<const skel::Atlas> fixtureAtlas() {
    static std::shared_ptr<const skel::Atlas> atlas = [] {
        std::ifstream in(std::string(ZIB_FIXTURES_DIR) + "/skeleton/fixture.atlas");
        // A file that can't be opened reads as empty text here, so the parser decides what the
        // targets get.
        std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
        return skel::Atlas::parse(text, {});
    }();
    return atlas;
}

void exercise(const std::shared_ptr<const skel::SkeletonData>& data) {
    if (!data) return;
    std::vector<uint8_t> bytes = skel::BinaryWriter::write(*data);
    auto again = skel::BinaryReader::read(bytes, data->atlas, 1);
    if (!again || !(*again == *data)) __builtin_trap();

    skel::Skeleton skeleton(data);
    skel::AnimationState state(skeleton);
    for (const auto& skin : data->skins) skeleton.setSkin(skin.name);
    for (const auto& anim : data->animations) {
        state.setAnimation(0, anim.name, true);
        state.addAnimation(0, anim.name, false, 0.1f);
        state.lockRootMotion();
        // The steps grow from 0 to 0.49, about 1.96 in total, so a zero step and uneven ones are
        // both covered.
        for (int i = 0; i < 8; ++i) state.update(0.07f * static_cast<float>(i));
        skeleton.bounds();
        for (const auto& slot : skeleton.slots())
            if (slot.attachment && slot.attachment->type() == skel::AttachmentType::BoundingBox)
                static_cast<const skel::BoxAttachment*>(slot.attachment)->worldVertices(slot);
    }
    state.clearTracks();
}

}  // namespace skel_fuzz
