// Skeleton functions: bounding boxes without a sprite, the sound a death
// names, skeletons that play their own sounds, and event values by prefix
// (the projectile ids the package loader looks for).
#include <gtest/gtest.h>

#include "engine/audio/recording_audio.h"
#include "skeleton/skeleton_node.h"
#include "sprite_fixture.h"
#include "unit/sp.h"

using sprite_test::fixture;
using sprite_test::Stage;
using zib::Rect2D;

TEST(SkeletonFunctions, BoundingBoxesAnswerZeroWhenMeasured) {
    Stage stage;
    skel::SkeletonNode* skeleton = skel::SkeletonNode::create(fixture());
    Rect2D out{1, 2, 3, 4};
    EXPECT_EQ(zib::sp::getBoudingBox(out, skeleton, "ba", "ba1"), 0);
    EXPECT_TRUE(sprite_test::near(out, {0, 0, 60, 50}));
    EXPECT_EQ(zib::sp::getBoudingBox(out, skeleton, "ba", "neg"), 0);
    EXPECT_TRUE(sprite_test::near(out, {-50, -30, -10, -5}));
    out = {1, 2, 3, 4};
    EXPECT_EQ(zib::sp::getBoudingBox(out, skeleton, "ba", "notbox"), 1);
    EXPECT_EQ(zib::sp::getBoudingBox(out, skeleton, "ba", "missing"), 1);
    EXPECT_EQ(zib::sp::getBoudingBox(out, nullptr, "ba", "ba1"), 1);
    EXPECT_EQ(out, (Rect2D{1, 2, 3, 4}));
}

TEST(SkeletonFunctions, TheDeathsSoundIsTheFirstSoundEventWithAText) {
    const skel::Animation* die = fixture()->findAnimation("die");
    ASSERT_NE(die, nullptr);
    std::string out;
    zib::sp::getDieSoundNames(*die, out);
    EXPECT_EQ(out, "die_fix");
    // No sound event with a text: out unchanged.
    out = "kept";
    zib::sp::getDieSoundNames(*fixture()->findAnimation("shoot"), out);
    EXPECT_EQ(out, "kept");
    zib::sp::getDieSoundNames(*sprite_test::demoSkeleton("bandit")->findAnimation("die"), out);
    EXPECT_EQ(out, "die_bandit");
}

TEST(SkeletonFunctions, ASkeletonPlaysItsSoundEvents) {
    Stage stage;
    auto* audio = dynamic_cast<eng::RecordingAudio*>(&stage.app.engine().audio());
    ASSERT_NE(audio, nullptr);
    const size_t before = audio->plays().size();
    skel::SkeletonNode* skeleton = skel::SkeletonNode::create(fixture());
    stage.scene->addChild(skeleton);
    zib::sp::setSpineSoundEvent(skeleton);
    skeleton->setAnimation(0, "die", false);
    stage.run(0.4f);
    std::vector<std::string> played;
    for (size_t i = before; i < audio->plays().size(); ++i) {
        played.push_back(audio->plays()[i].file);
        EXPECT_FALSE(audio->plays()[i].loop);
    }
    // Only the events named "sound" ("sound_x" is another event).
    EXPECT_EQ(played, (std::vector<std::string>{"die_fix.mp3", "later.mp3"}));
}

TEST(SkeletonFunctions, EventValuesByPrefix) {
    std::vector<std::string> ids;
    zib::sp::getEventsSpecialNames(*fixture(), "projectile", ids);
    // Animation by animation, positive values only: "projectile_x" of
    // "events", then of "shoot" "projectile" and "projectile2" ("sound" and
    // the 0 of the other "projectile_x" do not count).
    EXPECT_EQ(ids, (std::vector<std::string>{"301", "301", "7"}));

    // By name, from the content store: the demo wolf's bite fires 301.
    zib::ResourceManager::instance().loadSkelData("wolf", sprite_test::demoSkeleton("wolf"), -1);
    ids.clear();
    zib::sp::getEventsSpecialNames("wolf", "projectile", ids);
    EXPECT_EQ(ids, (std::vector<std::string>{"301"}));
    zib::ResourceManager::instance().releaseSkelData("wolf");
    // A skeleton the store does not hold gives nothing (and loads nothing).
    ids.clear();
    zib::sp::getEventsSpecialNames("wolf", "projectile", ids);
    zib::sp::getEventsSpecialNames("no_such_skeleton", "projectile", ids);
    EXPECT_TRUE(ids.empty());
}
