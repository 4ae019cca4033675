// The skeletal sprite base: depth order, bounding boxes (a box wholly at
// negative coordinates keeps its edges), weapon slots and attachments, skins
// that swap the data, cached bones, interned names, and a sprite without a
// skeleton.
#include <gtest/gtest.h>

#include "skeleton/skeleton_node.h"
#include "sprite_fixture.h"
#include "unit/base_sprite.h"

using sprite_test::fixture;
using sprite_test::Stage;
using zib::BaseSprite;
using zib::Rect2D;

TEST(BaseSprite, DepthOrdersFurtherDownTheLaneInFront) {
    Stage stage;
    BaseSprite* near = BaseSprite::createWithData(fixture(), 1.0f);
    BaseSprite* far = BaseSprite::createWithData(fixture(), 1.0f);
    near->setDepth(10.0f);
    far->setDepth(-25.5f);
    EXPECT_EQ(near->localZOrder(), 990);
    EXPECT_EQ(far->localZOrder(), 1025);
    // It starts standing, looped, with the skeleton as its child.
    ASSERT_NE(near->getSkeleton(), nullptr);
    EXPECT_EQ(near->getSkeleton()->parent(), near);
    EXPECT_EQ(near->getSkeleton()->currentAnimationName(0), "stand_1");
    EXPECT_TRUE(near->getSkeleton()->current(0)->loop());
}

TEST(BaseSprite, MeasuresBoundingBoxesWithTheirTrueEdges) {
    Stage stage;
    BaseSprite* sprite = BaseSprite::createWithData(fixture(), 1.0f);
    struct Case {
        const char* attachment;
        const char* slot;
        bool found;
        Rect2D box;
    };
    const Case cases[] = {
        {"bd", "bd", true, {-20, 0, 20, 70}},
        {"ba1", "ba", true, {0, 0, 60, 50}},
        // Wholly left of and below the origin: the maxima stay negative.
        {"neg", "ba", true, {-50, -30, -10, -5}},
        {"notbox", "ba", false, {}},
        {"missing", "ba", false, {}},
        {"ba1", "nosuchslot", false, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.attachment);
        Rect2D out{1, 2, 3, 4};
        EXPECT_EQ(sprite->getCustomBoundingBox(c.attachment, out, c.slot), c.found);
        const Rect2D unchanged{1, 2, 3, 4};
        EXPECT_TRUE(sprite_test::near(out, c.found ? c.box : unchanged));
    }
    Rect2D body;
    sprite->getCollisionBox(body);
    EXPECT_TRUE(sprite_test::near(body, {-20, 0, 20, 70}));
    sprite->setBoxOffset({5.0f, -2.0f});
    sprite->getHitCollisionBox(body, "bd");
    EXPECT_TRUE(sprite_test::near(body, {-15, -2, 25, 68}));
}

TEST(BaseSprite, WeaponSlotsAndAttachments) {
    Stage stage;
    BaseSprite* sprite = BaseSprite::createWithData(fixture(), 1.0f);
    skel::SkeletonNode* skeleton = sprite->getSkeleton();
    sprite->setSlotVisible(103);
    for (const char* name : {"101", "102", "103", "104", "105", "106"})
        EXPECT_EQ(skeleton->findSlot(name)->color.a, std::string(name) == "103" ? 1.0f : 0.0f)
            << name;
    sprite->setSlotVisible(999);
    EXPECT_EQ(skeleton->findSlot("103")->color.a, 0.0f);

    sprite->swapWeaponById(9);
    ASSERT_NE(skeleton->findSlot("weapon2")->attachment, nullptr);
    EXPECT_EQ(skeleton->findSlot("weapon2")->attachment->name(), "9");
    // An id the skeleton has no attachment for keeps the weapon shown.
    sprite->swapWeaponById(8);
    EXPECT_EQ(skeleton->findSlot("weapon2")->attachment->name(), "9");
}

TEST(BaseSprite, ASkinNumberSwapsTheDataAndForgetsWhatItCached) {
    Stage stage;
    // "fix2" is another data object than "fix", with the skin "skin2".
    stage.lend("fix");
    stage.lend("fix2",
               sprite_test::readSkeleton(std::string(ZIB_FIXTURES_DIR) + "/unit/sprite.json"));
    BaseSprite* sprite = BaseSprite::createWithName("fix", -1, 1.0f);
    ASSERT_NE(sprite->getSkeleton(), nullptr);
    skel::Bone* before = sprite->findBone("htgr");
    EXPECT_EQ(sprite->findBone("htgr"), before);
    Rect2D body;
    sprite->getCollisionBox(body);
    EXPECT_NEAR(body.maxX, 20.0f, 1e-3f);

    sprite->setSkin(2);
    EXPECT_EQ(sprite->getSkinNumber(), 2);
    EXPECT_EQ(sprite->getSkeleton()->skeletonData(),
              zib::ResourceManager::instance().findSkeletonData("fix2"));
    ASSERT_NE(sprite->getSkeleton()->skeleton().skin(), nullptr);
    EXPECT_EQ(sprite->getSkeleton()->skeleton().skin()->name, "skin2");
    // The bone and the box come from the new skeleton and its skin.
    EXPECT_EQ(sprite->findBone("htgr"), sprite->getSkeleton()->findBone("htgr"));
    sprite->getCollisionBox(body);
    EXPECT_TRUE(sprite_test::near(body, {-30, 0, 30, 80}));

    // A skin whose data the store lacks changes nothing.
    sprite->setSkin(5);
    EXPECT_EQ(sprite->getSkeleton()->skeleton().skin()->name, "skin2");
}

TEST(BaseSprite, AnimationsAndEventCounts) {
    Stage stage;
    BaseSprite* sprite = BaseSprite::createWithData(fixture(), 1.0f);
    EXPECT_TRUE(sprite->hasAnimation("step_a"));
    EXPECT_FALSE(sprite->hasAnimation("nope"));
    EXPECT_EQ(sprite->getEventNumber("events", "attack_begin"), 2);
    EXPECT_EQ(sprite->getEventNumber("events", "sound"), 0);
    EXPECT_TRUE(sprite->setAnimation(0, "step_a", false));
    EXPECT_TRUE(sprite->addAnimation(0, "step_b", false, 0.0f));
    EXPECT_FALSE(sprite->setAnimation(0, "nope", false));
    // A failed start leaves nothing queued (the tracks were cleared first).
    EXPECT_FALSE(sprite->getSkeleton()->hasEntries());

    const char* a = BaseSprite::wrapAnimName("attack_light_1");
    EXPECT_EQ(a, BaseSprite::wrapAnimName(std::string("attack_") + "light_1"));
    EXPECT_STREQ(a, "attack_light_1");
    EXPECT_NE(a, BaseSprite::wrapAnimName("attack_light_2"));
}

TEST(BaseSprite, WithoutItsSkeletonEveryOperationDoesNothing) {
    Stage stage;
    BaseSprite* sprite = BaseSprite::createWithName("no_such_skeleton", 3, 1.0f);
    ASSERT_NE(sprite, nullptr);
    EXPECT_EQ(sprite->getSkeleton(), nullptr);
    Rect2D out{1, 1, 1, 1};
    EXPECT_FALSE(sprite->getCustomBoundingBox("bd", out, "bd"));
    EXPECT_EQ(out, (Rect2D{1, 1, 1, 1}));
    EXPECT_FALSE(sprite->setAnimation(0, "stand_1", true));
    EXPECT_EQ(sprite->findBone("root"), nullptr);
    sprite->setSkin(1);
    sprite->setSkin("skin1");
    sprite->setSlotVisible(101);
    sprite->swapWeaponById(1);
    sprite->setShadowGLProgram(1);
    EXPECT_EQ(sprite->getEventNumber("die", "sound"), 0);
}
