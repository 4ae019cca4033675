#include <gtest/gtest.h>

#include "engine/testing/headless_app.h"
#include "skeleton/skeleton.h"
#include "skeleton/support/fixture.h"

using namespace skel;

namespace {

std::shared_ptr<const SkeletonData> data() {
    static auto d = skel_test::fixtureJson(nullptr);
    return d;
}

void expectVertices(const std::vector<float>& got, const std::vector<float>& want) {
    ASSERT_EQ(got.size(), want.size());
    for (size_t i = 0; i < got.size(); ++i) EXPECT_NEAR(got[i], want[i], 1e-4) << "value " << i;
}

}  // namespace

TEST(Skeleton, WorldTransformsInSkeletonSpace) {
    Skeleton sk(data());
    Bone* arm = sk.findBone("arm");
    ASSERT_NE(arm, nullptr);
    EXPECT_FLOAT_EQ(arm->worldX, 20);
    EXPECT_FLOAT_EQ(arm->worldY, 50);
    sk.findBone("body")->rotation = 90;
    sk.updateWorldTransform();
    EXPECT_NEAR(arm->worldX, 0, 1e-4);
    EXPECT_NEAR(arm->worldY, 70, 1e-4);
    EXPECT_NEAR(arm->worldRotation(), 90, 1e-4);
    EXPECT_EQ(sk.findBone("none"), nullptr);
    EXPECT_EQ(sk.rootBone()->data().name, "root");
}

TEST(Skeleton, BoundingBoxesFollowRotatedAndScaledBones) {
    // Hand-computed: "bd" is weighted (its third vertex half on the body,
    // half on the arm); "ba" is a plain box on the arm.
    struct Row {
        const char* pose;
        float rotation, scaleX;
        std::vector<float> bd, ba;
    } rows[] = {
        {"setup", 0, 1, {-10, 50, 10, 50, 15, 70, -10, 70}, {20, 45, 50, 45, 50, 55, 20, 55}},
        {"body turned 90",
         90,
         1,
         {0, 40, 0, 60, -20, 65, -20, 40},
         {5, 70, 5, 100, -5, 100, -5, 70}},
        {"body stretched x2",
         0,
         2,
         {-20, 50, 20, 50, 30, 70, -20, 70},
         {40, 45, 100, 45, 100, 55, 40, 55}},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.pose);
        Skeleton sk(data());
        ASSERT_TRUE(sk.setSkin("skin1"));
        ASSERT_TRUE(sk.setAttachment("ba", "ba"));
        Bone* body = sk.findBone("body");
        body->rotation = row.rotation;
        body->scaleX = row.scaleX;
        sk.updateWorldTransform();
        for (auto [slotName, want] : {std::pair{"bd", &row.bd}, std::pair{"ba", &row.ba}}) {
            Slot* slot = sk.findSlot(slotName);
            ASSERT_NE(slot->attachment, nullptr);
            ASSERT_EQ(slot->attachment->type(), AttachmentType::BoundingBox);
            expectVertices(
                static_cast<const BoxAttachment*>(slot->attachment)->worldVertices(*slot), *want);
        }
    }
}

TEST(Skeleton, SkinRules) {
    eng_testing::HeadlessApp app;
    Skeleton sk(data());
    const Skin* def = data()->defaultSkin();
    const Skin* skin1 = data()->findSkin("skin1");
    const Skin* skin2 = data()->findSkin("skin2");
    Slot* body = sk.findSlot("body");
    Slot* ba = sk.findSlot("ba");
    Slot* bd = sk.findSlot("bd");
    EXPECT_EQ(body->attachment, def->find(0, "body"));
    EXPECT_EQ(ba->attachment, nullptr);

    // Without an old skin, slots take their setup attachments from the new one.
    ASSERT_TRUE(sk.setSkin("skin1"));
    EXPECT_EQ(body->attachment, skin1->find(0, "body"));
    EXPECT_EQ(ba->attachment, nullptr) << "no setup attachment, nothing shown";
    EXPECT_EQ(bd->attachment, def->find(2, "bd")) << "the default skin's stays";
    // Look-ups try the current skin, then the default skin.
    EXPECT_EQ(sk.getAttachment("ba", "ba"), skin1->find(3, "ba"));
    EXPECT_EQ(sk.getAttachment("bd", "bd"), def->find(2, "bd"));
    EXPECT_EQ(sk.getAttachment("nope", "bd"), nullptr);
    ASSERT_TRUE(sk.setAttachment("ba", "ba"));

    // What the old skin showed is swapped for the new skin's of the same key;
    // what the new skin lacks stays.
    ASSERT_TRUE(sk.setSkin("skin2"));
    EXPECT_EQ(body->attachment, skin2->find(0, "body"));
    EXPECT_EQ(ba->attachment, skin1->find(3, "ba"));
    EXPECT_FALSE(sk.setAttachment("ba", "nothing"));
    EXPECT_FALSE(sk.setAttachment("noslot", "ba"));
    EXPECT_TRUE(sk.setAttachment("ba", ""));
    EXPECT_EQ(ba->attachment, nullptr);

    app.clearLog();
    EXPECT_FALSE(sk.setSkin("skin9"));
    EXPECT_EQ(app.logLines().size(), 1u);
    EXPECT_EQ(sk.skin(), skin2);
}

TEST(Skeleton, SetupPoseRestoresBonesSlotsAndDrawOrder) {
    Skeleton sk(data());
    sk.findBone("arm")->x = 99;
    sk.findSlot("arm")->color.a = 0;
    sk.findSlot("body")->attachment = nullptr;
    std::swap(sk.drawOrder()[0], sk.drawOrder()[3]);
    sk.setBonesToSetupPose();
    EXPECT_FLOAT_EQ(sk.findBone("arm")->x, 20);
    EXPECT_EQ(sk.findSlot("body")->attachment, nullptr) << "bones only";
    sk.setToSetupPose();
    EXPECT_FLOAT_EQ(sk.findSlot("arm")->color.a, 1);
    EXPECT_NE(sk.findSlot("body")->attachment, nullptr);
    EXPECT_EQ(sk.drawOrder()[0], &sk.slots()[0]);
}

TEST(Skeleton, BoundsCoverRegionsAndMeshes) {
    eng_testing::HeadlessApp app;
    {
        auto atlas = skel_test::fixtureAtlas();
        Skeleton sk(skel_test::fixtureJson(atlas));
        // The body region: a 40 x 80 picture centred 40 above the body bone
        // at (0, 50), of which the packed 20 x 40 pixels start 2 pixels in
        // from the bottom-left of the 24 x 44 original.
        float sx = 40.f / 24, sy = 80.f / 44;
        float left = -20 + 2 * sx, bottom = 50 + 40 - 40 + 2 * sy, top = bottom + 40 * sy;
        // The arm mesh spans x 20..50 and y 45..55.
        Bounds b = sk.bounds();
        EXPECT_NEAR(b.x, left, 1e-3);
        EXPECT_NEAR(b.y, 45, 1e-3);
        EXPECT_NEAR(b.x + b.width, 50, 1e-3);
        EXPECT_NEAR(b.y + b.height, top, 1e-3);
        sk.findSlot("body")->attachment = nullptr;
        sk.findSlot("arm")->attachment = nullptr;
        Bounds none = sk.bounds();
        EXPECT_EQ(none.width, 0);
        EXPECT_EQ(none.height, 0);
    }
    EXPECT_EQ(app.teardown(), 0);
}
