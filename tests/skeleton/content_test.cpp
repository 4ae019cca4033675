/*
 * Loads four skeletons from the content directory with the JSON reader and the binary reader over
 * one parsed atlas, and requires the two results to be equal and the log to stay empty. Rows
 * marked as units go on to checks of named bones, slots, box attachments, event pairs and
 * animations. The atlas and both models are locals of the loop body, so they are gone before the
 * final teardown check.
 */
#include <gtest/gtest.h>

#include "engine/render/texture.h"
#include "engine/testing/headless_app.h"
#include "skeleton/binary_reader.h"
#include "skeleton/json_reader.h"
#include "skeleton/support/fixture.h"

using namespace skel;

namespace {
std::string contentPath(const std::string& name) {
    return std::string(ZIB_CONTENT_DIR) + "/spine/" + name;
}
}  // namespace

// The demo skeletons: both forms load over their atlas and agree, and the
// units carry what combat reads (the body box, attack boxes named by their
// "attack_begin" events, which each pair with an "attack_end").
TEST(DemoSkeletons, LoadInBothFormsWithTheirCombatParts) {
    struct Row {
        const char* name;
        bool unit;
    } rows[] = {
        {"warriornew", true}, {"mob_slime", true}, {"mob_wolf", true}, {"baodian_fx", false}};
    eng_testing::HeadlessApp app;
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        std::string name = row.name;
        // The page loader ignores the path it is given and makes a plain 64 by 64 texture, so a
        // wrong page name has to be caught by the separate check below.
        auto atlas = Atlas::parse(skel_test::readText(contentPath(name + ".atlas")),
                                  [](const std::string&) { return eng::Texture::create(64, 64); });
        ASSERT_NE(atlas, nullptr);
        EXPECT_EQ(atlasPageNames(skel_test::readText(contentPath(name + ".atlas"))),
                  std::vector<std::string>{name + ".png"});
        auto json = JsonReader::read(skel_test::readText(contentPath(name + ".json")), atlas, 1);
        auto binary =
            BinaryReader::read(skel_test::readBytes(contentPath(name + ".skel")), atlas, 1);
        ASSERT_TRUE(json && binary);
        EXPECT_TRUE(*json == *binary);
        // The app outlives the loop and its log is not cleared, so a line logged for one row also
        // fails the rows after it.
        EXPECT_TRUE(app.logLines().empty());
        if (!row.unit) continue;
        for (const char* bone : {"root", "htgr", "hptgr"})
            EXPECT_NE(json->findBone(bone), nullptr) << bone;
        int bd = json->findSlotIndex("bd"), ba = json->findSlotIndex("ba");
        ASSERT_GE(bd, 0);
        ASSERT_GE(ba, 0);
        ASSERT_NE(json->defaultSkin()->find(bd, "bd"), nullptr);
        EXPECT_EQ(json->defaultSkin()->find(bd, "bd")->type(), AttachmentType::BoundingBox);
        int attacks = 0;
        for (const auto& anim : json->animations) {
            int begins = anim.countEvents("attack_begin");
            EXPECT_EQ(begins, anim.countEvents("attack_end")) << anim.name;
            // Leaving here guarantees at least one event key before eventTimeline() is
            // dereferenced below.
            if (begins == 0) continue;
            ++attacks;
            for (const auto& k : anim.eventTimeline()->eventKeys) {
                if (k.name != "attack_begin") continue;
                // The key's string is the name of an attachment in slot "ba", so it must be
                // present before it is used for the lookup.
                ASSERT_TRUE(k.string.has_value());
                const Attachment* box = json->defaultSkin()->find(ba, *k.string);
                ASSERT_NE(box, nullptr) << *k.string;
                EXPECT_EQ(box->type(), AttachmentType::BoundingBox);
            }
        }
        EXPECT_GE(attacks, 1);
        for (const char* anim : {"stand_1", "walk", "hit0", "die"})
            EXPECT_NE(json->findAnimation(anim), nullptr);
    }
    EXPECT_EQ(app.teardown(), 0);
}
