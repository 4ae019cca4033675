// The hero preview: a skill's steps played their number of times, an endless
// step's 999 repeats and looping effects, the forward move and the return
// home, the end in a looping idle, and projectile events that show nothing.
#include "screens/hero/hero_spriter.h"

#include <gtest/gtest.h>

#include <functional>

#include "data/projectile_data.h"
#include "data/record_table.h"
#include "data/resource_manager.h"
#include "data/skill_data.h"
#include "gui/support/item_run.h"
#include "skeleton/animation_state.h"
#include "skeleton/skeleton_node.h"

namespace {

using zib::HeroSpriter;
using zib::SkillAnimationData;
using zib::SkillData;

// Builds a step with only its animation and count set. A count of -1 makes the step endless.
SkillAnimationData::AnimationData step(const char* act, int loop) {
    SkillAnimationData::AnimationData s;
    s.act = act;
    s.loop = loop;
    return s;
}

class HeroSpriterTest : public gui_test::ItemRun {
protected:
    void SetUp() override {
        ItemRun::SetUp();
        // The effect skeleton's pictures go with the engine, as the hero's do.
        app().onTeardown([] {
            zib::ResourceManager::instance().releaseSkelData("slash_fx");
            zib::ResourceManager::instance().releaseAtlasData("slash_fx.atlas");
        });
        // The ASSERTs stop a test whose figure could not be made: a fatal failure in SetUp skips
        // the test body, but TearDown still runs, so it has to allow for a null figure.
        auto data = zib::ResourceManager::instance().getSkeletonData("warriornew", -1, 0);
        ASSERT_NE(data, nullptr);
        figure = HeroSpriter::createWithData(data, 1.0f);
        ASSERT_NE(figure, nullptr);
        // This position is the figure's home, from which the moves below are measured.
        figure->setPosition(100, 50);
        scene()->addChild(figure, 50);
    }
    void TearDown() override {
        // The figure is taken out while the base fixture is still up.
        if (figure) figure->removeFromParent();
        ItemRun::TearDown();
    }

    // Frames until the condition holds (at most seconds of them).
    bool stepUntil(const std::function<bool()>& done, double seconds) {
        // One step is one frame at 60 a second, so 3 seconds allow 180 frames. The check after the
        // loop catches a condition met by the very last frame.
        for (int i = 0; i < static_cast<int>(seconds * 60); ++i) {
            if (done()) return true;
            app().step();
        }
        return done();
    }
    // The skill's steps play on track 1 and the idle on track 0. Null means that nothing plays on
    // that track.
    std::shared_ptr<skel::TrackEntry> track(int n) const {
        return figure->getSkeleton()->current(n);
    }
    int effects() const {
        int n = 0;
        for (eng::Node* child : figure->children())
            if (child->tag() == HeroSpriter::TAG_EFFECT) ++n;
        return n;
    }

    HeroSpriter* figure = nullptr;
};

TEST_F(HeroSpriterTest, EachStepPlaysItsCountAndAnEndlessStepRepeats999TimesWithLoopingEffects) {
    // The figure reports its current step as a pointer into this record, so the tests compare
    // addresses and not contents.
    SkillData skill;
    skill.type = 1;
    skill.stepCount = 2;
    skill.steps[0] = step("attack1", 2);
    skill.steps[1] = step("defend", -1);
    skill.steps[1].effectCount = 2;
    skill.steps[1].effects[0].eff = "slash_fx";
    skill.steps[1].effects[0].ani = "attack_light_1";
    skill.steps[1].effects[1].eff = "no_such_skeleton";  // skipped
    skill.steps[1].effects[1].ani = "fly";
    figure->playHeroSkillAnimation(&skill, 0.14f);
    EXPECT_EQ(figure->homePosition(), eng::Vec2(100, 50));
    ASSERT_EQ(figure->currentStep(), &skill.steps[0]);
    ASSERT_NE(track(1), nullptr);
    EXPECT_EQ(track(1)->animationName(), "attack1");
    EXPECT_EQ(track(1)->passes(), 2);
    EXPECT_EQ(track(0), nullptr) << "the idle is cleared";

    // The loop count reaches 1 before the step changes, which shows that the first of the two
    // passes does not end it.
    ASSERT_TRUE(stepUntil([&] { return figure->completedLoops() == 1; }, 3));
    EXPECT_EQ(figure->currentStep(), &skill.steps[0]) << "one pass of two";
    ASSERT_TRUE(stepUntil([&] { return figure->currentStep() == &skill.steps[1]; }, 3));
    // The next index equals the step count, so no step follows the endless one.
    EXPECT_EQ(figure->nextStep(), 2);
    EXPECT_EQ(track(1)->animationName(), "defend");
    EXPECT_EQ(track(1)->passes(), HeroSpriter::ENDLESS_REPEATS);
    // Two effects were asked for, but the one whose skeleton does not exist is left out without
    // stopping the other.
    ASSERT_EQ(effects(), 1);
    for (eng::Node* child : figure->children()) {
        if (child->tag() != HeroSpriter::TAG_EFFECT) continue;
        auto* effect = dynamic_cast<skel::SkeletonNode*>(child);
        ASSERT_NE(effect, nullptr);
        ASSERT_NE(effect->current(0), nullptr);
        EXPECT_TRUE(effect->current(0)->loop()) << "an endless step's effects loop";
    }
    // Many passes later the endless step still plays.
    app().step(240);
    EXPECT_EQ(figure->currentStep(), &skill.steps[1]);

    // A new preview clears the old effects; none stops it and idles.
    figure->playHeroSkillAnimation(&skill, 0.14f);
    EXPECT_EQ(effects(), 0);
    figure->playHeroSkillAnimation(nullptr, 0.14f);
    EXPECT_EQ(figure->currentStep(), nullptr);
    ASSERT_NE(track(0), nullptr);
    EXPECT_EQ(track(0)->animationName(), "stand_1");
    EXPECT_TRUE(track(0)->loop());
}

TEST_F(HeroSpriterTest, AForwardStepMoves300AndTheNextStepReturnsHomeThenIdleLoops) {
    SkillData skill;
    skill.type = 0;
    skill.stepCount = 2;
    skill.steps[0] = step("attack2", 1);
    skill.steps[0].moveType = 2;
    skill.steps[0].xmove = 5;  // any forward amount moves the fixed 300
    skill.steps[1] = step("attack1", 1);
    figure->playHeroSkillAnimation(&skill, 0.14f);
    // 8 frames last about 0.13 s. The x is then 100 + 300 = 400, although xmove is 5, and y keeps
    // its 50.
    app().step(8);  // past the 0.1 s move
    EXPECT_FLOAT_EQ(figure->position().x, 400);
    EXPECT_FLOAT_EQ(figure->position().y, 50);
    ASSERT_TRUE(stepUntil([&] { return figure->currentStep() == &skill.steps[1]; }, 3));
    // The second step has no move of its own, so the figure must be back at its home when that
    // step starts.
    EXPECT_EQ(figure->position(), eng::Vec2(100, 50));
    ASSERT_TRUE(stepUntil([&] { return figure->currentStep() == nullptr; }, 3));
    ASSERT_NE(track(0), nullptr);
    EXPECT_EQ(track(0)->animationName(), "stand_1");
    // The stand goes on after its first pass: the figure does not freeze.
    app().step(150);
    ASSERT_NE(track(0), nullptr);
    EXPECT_EQ(track(0)->animationName(), "stand_1");
    EXPECT_GE(track(0)->completedPasses(), 2);
}

TEST_F(HeroSpriterTest, ASkillOfKindAboveOneOnlyIdlesAndNoneThenDoesNothing) {
    SkillData skill;
    skill.type = 2;
    skill.stepCount = 1;
    skill.steps[0] = step("attack1", 1);
    figure->playHeroSkillAnimation(&skill, 0.14f);
    // No step is started although the record has one: the kind alone decides, and track 1 stays
    // empty.
    EXPECT_EQ(figure->currentStep(), nullptr);
    ASSERT_NE(track(0), nullptr);
    EXPECT_EQ(track(0)->animationName(), "stand_1");
    EXPECT_EQ(track(1), nullptr);
    figure->playHeroSkillAnimation(nullptr, 0.14f);
    EXPECT_EQ(figure->skill(), &skill) << "a preview of kind 2 is not stopped";
}

TEST_F(HeroSpriterTest, ProjectileEventsShowNothingWhileIdleOrWithoutAFigureToShow) {
    SkillData skill;
    skill.stepCount = 1;
    skill.steps[0] = step("attack1", 1);
    auto event = [](const char* value) {
        skel::Event e;
        e.name = "projectile";
        e.string = value;
        return e;
    };
    // Idle: no step is current.
    figure->eventCustomListener(1, event("300"));
    EXPECT_EQ(effects(), 0);
    // From here a step is current, so the events below get past the idle case and depend on the
    // record they name.
    figure->playHeroSkillAnimation(&skill, 0.14f);
    // No record, a record of type 0, a record whose skeleton is missing.
    auto& store = zib::ResourceManager::instance();
    // The store is shared by the whole process, so the record is added only if an earlier run has
    // not left it there.
    if (!store.getProjectileData(9301)) {
        auto missing = zib::makeRecord<zib::ProjectileData>();
        missing->id = 9301;
        missing->type = 1;
        missing->sprite = "no_such_skeleton|fly";
        store.insertProjectileData(9301, std::move(missing));
    }
    // Record 301 has type 0, and 9301 names a skeleton that does not exist. Text that is no number
    // must be passed over without an exception, which would fail the test.
    for (const char* id : {"9999", "301", "9301", "not a number"}) {
        figure->eventCustomListener(1, event(id));
        EXPECT_EQ(effects(), 0) << id;
    }
}

}  // namespace
