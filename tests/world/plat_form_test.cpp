// Platforms made from map objects: their shapes, travel per frame at both
// frame rates, the hero's triggers, the units they carry, the crushing and
// vanishing cycles, and the landing listener's life on the hero.
#include "world/plat_form.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <memory>
#include <vector>

#include "app/game_context.h"
#include "engine/core/engine.h"
#include "engine/core/scene.h"
#include "skeleton/skeleton_node.h"
#include "unit/battle_fixture.h"
#include "unit/unit_physics.h"
#include "world/event.h"
#include "world/game_scene.h"
#include "world/map.h"
#include "world/plat_form_behavior.h"
#include "world/stage_env.h"

namespace world_test {
namespace {

using unit_test::Battle;
using unit_test::FrameUnit;
using zib::Object;
using zib::PlatForm;

// Builds a map object the way a map file would give it, 4 being the type when the test names none.
// The entries in extra are set last, so one with the same key replaces the default: {"type", "7"}
// makes a slope, and "name" can be given anew.
eng::ValueMap plat(float x, float y, float w, float h, eng::ValueMap extra = {}) {
    eng::ValueMap o{{"name", eng::Value("p")}, {"x", eng::Value(x)},
                    {"y", eng::Value(y)},      {"width", eng::Value(w)},
                    {"height", eng::Value(h)}, {"type", eng::Value("4")}};
    for (const auto& [k, v] : extra) o.set(k, v);
    return o;
}

// The battle fixture's world as the current one, which is where platform
// behaviours find the hero.
struct CurrentWorld {
    // The pointer is global, so it is cleared again when the test ends. A test declares this after
    // its Battle; locals go in reverse order, so the pointer is reset while the world still
    // exists.
    explicit CurrentWorld(zib::GameScene* world) { zib::GameContext::gameScene = world; }
    ~CurrentWorld() { zib::GameContext::gameScene = nullptr; }
};

TEST(PlatformObjects, ReadTheirShapeAndMovementFromTheMapObject) {
    StageEnv env;
    // Slopes without points rise or fall over their box.
    PlatForm* rising = PlatForm::create(plat(0, 100, 200, 50, {{"type", eng::Value("7")}}));
    PlatForm* falling = PlatForm::create(plat(0, 100, 200, 50, {{"type", eng::Value("8")}}));
    ASSERT_TRUE(rising && falling);
    // The box starts at y 100 and is 50 high, so the rising slope runs from 100 at its left edge
    // to 150 at its right. The falling one mirrors it: halfway along, at 100 of 200, it has lost
    // half of the 50 and stands at 125.
    EXPECT_FLOAT_EQ(rising->getYPos(0), 100.0f);
    EXPECT_FLOAT_EQ(rising->getYPos(200), 150.0f);
    EXPECT_FLOAT_EQ(falling->getYPos(0), 150.0f);
    EXPECT_FLOAT_EQ(falling->getYPos(100), 125.0f);
    // A slope holds a unit coming down on it and lets it through from the other three sides, so
    // walking into its box is not stopped by an edge.
    EXPECT_TRUE(rising->passFromBelow() && rising->passFromLeft() && rising->passFromRight());
    EXPECT_FALSE(rising->passFromAbove());

    // Texts that are no numbers read 0; the trigger holds the travel.
    PlatForm* odd = PlatForm::create(plat(10, 20, 30, 0,
                                          {{"moveType", eng::Value("1")},
                                           {"speed", eng::Value("fast")},
                                           {"distance", eng::Value("40")},
                                           {"heroTrigger", eng::Value("1")},
                                           {"var", eng::Value("lift")},
                                           {"name", eng::Value("odd")}}));
    ASSERT_TRUE(odd);
    // "fast" is no number and gives speed 0 instead of failing the creation; the remaining fields
    // are still read.
    EXPECT_EQ(odd->speed(), 0);
    EXPECT_FLOAT_EQ(odd->height(), 1.0f) << "at least 1";
    EXPECT_EQ(odd->name(), "odd");
    EXPECT_EQ(odd->var(), "lift");
    // A heroTrigger of 1 means the platform waits for a landing. It has a moveType and a distance,
    // yet it does not count as moving until the hero has set it off.
    EXPECT_EQ(odd->triggerMode(), PlatForm::TRIGGER_LAND);
    EXPECT_FALSE(odd->isMoving());
    EXPECT_EQ(odd->position(), eng::Vec2(10, 20));
    EXPECT_EQ(odd->contentSize(), eng::Size(30, 1));

    // The behaviour by "behavior"; an unknown one is plain.
    auto kind = [](const char* behavior, const char* params) {
        PlatForm* p = PlatForm::create(
            plat(0, 0, 10, 10,
                 {{"behavior", eng::Value(behavior)}, {"behaviorParams", eng::Value(params)}}));
        return p->getBehavior();
    };
    // The cast gives null for any other behaviour class, so this checks the class that was chosen,
    // not merely that there is one.
    EXPECT_TRUE(dynamic_cast<zib::CrushPlatFormBehavior*>(kind("1", "1|1")));
    auto* vanish = dynamic_cast<zib::InteractionPlatFormBehavior*>(kind("2", "1.5"));
    ASSERT_TRUE(vanish);
    EXPECT_FLOAT_EQ(vanish->disappearDelay(), 1.5f);
    // The map object named no heroTrigger. The vanishing behaviour sets the landing trigger
    // itself, since the landing is what starts its cycle.
    EXPECT_EQ(vanish->getPlatform()->triggerMode(), PlatForm::TRIGGER_LAND);
    EXPECT_FALSE(vanish->getPlatform()->isMoving());
    EXPECT_FALSE(dynamic_cast<zib::CrushPlatFormBehavior*>(kind("7", "")));

    // A skeleton by "res" plays its own animation; a missing one is said.
    PlatForm* board = PlatForm::create(plat(0, 0, 128, 24, {{"res", eng::Value("plat_board")}}));
    ASSERT_TRUE(board->getSkeleton());
    EXPECT_EQ(board->getSkeleton()->currentAnimationName(), "plat_board");
    PlatForm* none = PlatForm::create(plat(0, 0, 10, 10, {{"res", eng::Value("no_such")}}));
    // A missing skeleton leaves the platform without a picture but still made, so code that uses
    // getSkeleton() has to expect null.
    EXPECT_EQ(none->getSkeleton(), nullptr);
    EXPECT_EQ(env.logCount("platform skeleton \"no_such\" is missing"), 1u);
}

TEST(PlatformObjects, TravelIsAWholeStepPerFrameAtEitherFrameRate) {
    for (double interval : {1.0 / 60.0, 1.0 / 45.0}) {
        StageEnv env;
        // The interval is set before the platform is made because the speed is worked out from it:
        // 2 x (1/60 x 60) is 2 exactly, while 1/45 gives 2.67, cut to 2.
        env.app.engine().setAnimationInterval(interval);
        PlatForm* p = PlatForm::create(plat(100, 50, 40, 10,
                                            {{"moveType", eng::Value("1")},
                                             {"speed", eng::Value("2")},
                                             {"distance", eng::Value("100")}}));
        ASSERT_TRUE(p);
        // 2 x (1/45 x 60) = 2.67 truncates to 2 as well.
        EXPECT_EQ(p->speed(), 2) << interval;
        std::vector<int> travel;
        for (int i = 0; i < 52; ++i) {
            // Read before the update, so entry i is the travel after i updates: 0 at first, 100
            // after 50 steps of 2, and 98 one step after the turn.
            travel.push_back(p->travel());
            p->update(static_cast<float>(interval));
        }
        EXPECT_EQ(travel[0], 0);
        EXPECT_EQ(travel[1], 2);
        EXPECT_EQ(travel[50], 100);
        EXPECT_EQ(travel[51], 98);
        // The loop's last update comes after the last reading, so the platform is one step further
        // than travel[51]: 96 along from its start at x 100, which is 196. Its y stays at 50.
        EXPECT_EQ(p->position(), eng::Vec2(196, 50)) << "52 frames: up to 100, back to 96";
    }
}

// A map's speed and distance are whatever its file says: the travel of one
// at the int range's edge stays in range (held to 2^24 pixels, said once).
TEST(PlatformObjects, TravelAtTheEdgeOfTheIntRangeIsHeldAndSaid) {
    StageEnv env;
    // At this interval the speed is scaled by 1.33, which would carry 2147483647 to about 2.86
    // billion, past what an int can hold. The limit has to apply before the value becomes an int.
    env.app.engine().setAnimationInterval(1.0 / 45.0);
    for (const char* speed : {"2147483647", "-2147483648"}) {
        PlatForm* p = PlatForm::create(plat(0, 0, 40, 10,
                                            {{"moveType", eng::Value("2")},
                                             {"speed", eng::Value(speed)},
                                             {"distance", eng::Value("2147483647")}}));
        ASSERT_TRUE(p);
        // The limit is on the size and keeps the sign out of it, so both speeds end 2^24 away from
        // 0. Taking std::abs is fine on the held value, whereas the lowest int has no positive
        // counterpart.
        EXPECT_EQ(std::abs(p->speed()), 1 << 24) << speed;
        EXPECT_EQ(p->distance(), 1 << 24);
        // One step is now as long as the whole distance, so a single update can reach an end.
        // Several in a row check that turning round never leaves the range from 0 to the distance.
        for (int i = 0; i < 6; ++i) {
            p->update(1.0f / 45.0f);
            EXPECT_GE(p->travel(), 0);
            EXPECT_LE(p->travel(), 1 << 24);
        }
    }
    // Two lines for two platforms, although in each of them both the speed and the distance are
    // over the limit.
    EXPECT_EQ(env.logCount("is beyond 16777216 pixels; held to it"), 2u);
}

TEST(PlatformObjects, AHeroTriggeredPlatformWaitsForTheHeroToLandOnItAndCarriesHim) {
    Battle b;
    CurrentWorld current(b.world.get());
    zib::Map* map = b.world->getMap();
    PlatForm* lift = map->addPlatform(PlatForm::create(plat(500, 180, 200, 20,
                                                            {{"moveType", eng::Value("1")},
                                                             {"speed", eng::Value("2")},
                                                             {"distance", eng::Value("100")},
                                                             {"heroTrigger", eng::Value("1")}})));
    // A mob on a lift the hero has not started stays where it stands.
    PlatForm* idle = map->addPlatform(PlatForm::create(plat(2500, 180, 200, 20,
                                                            {{"moveType", eng::Value("1")},
                                                             {"speed", eng::Value("2")},
                                                             {"distance", eng::Value("100")},
                                                             {"heroTrigger", eng::Value("1")}})));
    // The idle lift's top is at 180 + 20 = 200 and it spans x 2500 to 2700, so a mob let go at
    // 2550, 260 falls 60 onto it.
    FrameUnit* mob = b.spawn(Object::MOB, 2550, 260);
    ASSERT_TRUE(b.frameUntil([&] { return mob->standPlatform == idle; }, 120));
    b.frame(10);
    FrameUnit* hero = b.spawn(Object::HERO, 550, 400);
    b.frame(5);
    EXPECT_EQ(lift->travel(), 0) << "not before the landing";
    // The behaviour has put its listener on the hero while he is still falling. Were it added only
    // at the contact, the landing event would already have passed.
    EXPECT_EQ(lift->getBehavior()->listeningTo(), hero);
    ASSERT_TRUE(b.frameUntil([&] { return hero->standPlatform == lift; }, 120));
    // The landing is seen in one frame, and the extra frame lets the platform act on it before its
    // state is checked.
    b.frame(1);
    EXPECT_TRUE(lift->isMoving());
    const float x0 = hero->getPositionX();
    const int t0 = lift->travel();
    b.frame(20);
    // The start values are taken once the lift runs, so the check does not depend on the exact
    // frame of the landing. 20 frames of 2 make 40, well short of the turn at 100. The hero's
    // tolerance of 2 is one step of the lift.
    EXPECT_EQ(lift->travel(), t0 + 40);
    EXPECT_NEAR(hero->getPositionX(), x0 + 40, 2.0f) << "he rides along";
    // The mob's landing does not count as a trigger, and neither does the hero's landing on the
    // other lift.
    EXPECT_EQ(idle->travel(), 0);
    EXPECT_FLOAT_EQ(mob->getPositionX(), 2550.0f);
}

TEST(PlatformObjects, ATouchTriggeredPlatformStartsWhenTheHerosBodyOverlapsIt) {
    Battle b;
    CurrentWorld current(b.world.get());
    PlatForm* gate =
        b.world->getMap()->addPlatform(PlatForm::create(plat(2600, 100, 40, 200,
                                                             {{"moveType", eng::Value("2")},
                                                              {"speed", eng::Value("1")},
                                                              {"distance", eng::Value("50")},
                                                              {"heroTrigger", eng::Value("2")}})));
    FrameUnit* hero = b.spawn(Object::HERO, 2450, 95);
    b.frame(10);
    EXPECT_FALSE(gate->isMoving());
    // The gate covers x 2600 to 2640 from y 100 up, and the hero waited 150 to its left. Now his
    // feet are 5 below its lower edge, so it is the overlap with his body that starts it, not a
    // landing.
    hero->setPos(2620, 95, 0);
    b.frame(2);
    EXPECT_TRUE(gate->isMoving());
}

// The platform in a running scene, which steps a still one's cycle.
struct Stepped {
    // Members are built in the order they are declared, so the engine inside env exists before the
    // scene is created and handed to it.
    StageEnv env;
    eng::Scene* scene = eng::Scene::create();
    Stepped() {
        env.app.engine().replaceScene(scene);
        // One frame passes first, so that platforms are added to a scene that is already running.
        env.app.step();
    }
    PlatForm* add(eng::ValueMap object) {
        PlatForm* p = PlatForm::create(std::move(object));
        scene->addChild(p);
        return p;
    }
    // The times (s) at which the platform's enabled flag changed.
    std::vector<double> changes(PlatForm* p, double seconds) {
        // Steps the app and notes each flip of the flag. Times count from this call, not from the
        // platform's creation, and the state found at the start is not an entry. Each time is i x
        // dt instead of a running sum, so rounding does not pile up.
        std::vector<double> out;
        bool last = p->isActive();
        const double dt = env.app.engine().animationInterval();
        for (int i = 1; i * dt <= seconds; ++i) {
            env.app.step();
            if (p->isActive() != last) {
                last = p->isActive();
                out.push_back(i * dt);
            }
        }
        return out;
    }
};

TEST(PlatformObjects, ACrushingPlatformHidesAndReturnsOnItsTimer) {
    Stepped s;
    // "3|2|1": hidden for 2 s first; "show" (0.4 s), shown 3 s, "fade"
    // (0.4 s), hidden 2 s again.
    PlatForm* p = s.add(plat(0, 0, 128, 24,
                             {{"behavior", eng::Value("1")},
                              {"behaviorParams", eng::Value("3|2|1")},
                              {"res", eng::Value("plat_crush")}}));
    // The third field, 1, makes the cycle begin with its hidden part, so the platform is off and
    // out of sight as soon as it is added.
    EXPECT_FALSE(p->isActive());
    EXPECT_FALSE(p->getSkeleton()->isVisible());
    // The flag is on from the beginning of "show" to the end of "fade": 2.0, then 2.0 + 0.4 + 3 +
    // 0.4 = 5.8, then 5.8 + 2 = 7.8. The next change would be at 11.6, so 8 s hold exactly three.
    const std::vector<double> t = s.changes(p, 8.0);
    ASSERT_EQ(t.size(), 3u);
    EXPECT_NEAR(t[0], 2.0, 0.05) << "shown";
    EXPECT_NEAR(t[1], 5.8, 0.08) << "faded out";
    EXPECT_NEAR(t[2], 7.8, 0.1) << "shown again";
    EXPECT_TRUE(p->getSkeleton()->isVisible());

    // Without a skeleton the cycle does not wait for animations.
    PlatForm* bare = s.add(plat(
        0, 0, 50, 10, {{"behavior", eng::Value("1")}, {"behaviorParams", eng::Value("1|0.5")}}));
    // With no third field the cycle begins shown. The flips fall at 1.0, 1.5, 2.5 and 3.0, with
    // the fifth due at 4.0, outside the 3.2 s watched.
    EXPECT_TRUE(bare->isActive());
    const std::vector<double> b = s.changes(bare, 3.2);
    ASSERT_EQ(b.size(), 4u);
    EXPECT_NEAR(b[0], 1.0, 0.05);
    EXPECT_NEAR(b[1], 1.5, 0.05);
    EXPECT_NEAR(b[2], 2.5, 0.05);
    EXPECT_NEAR(b[3], 3.0, 0.05);
}

TEST(PlatformObjects, AnInteractionPlatformVanishesAfterTheHeroLandsThenComesBack) {
    Battle b;
    // The skeletons have to be loaded before the platform is created, because that is when "res"
    // is looked up.
    loadStageSkeletons();
    CurrentWorld current(b.world.get());
    PlatForm* p = b.world->getMap()->addPlatform(
        PlatForm::create(plat(500, 180, 96, 24,
                              {{"behavior", eng::Value("2")},
                               {"behaviorParams", eng::Value("1.5")},
                               {"res", eng::Value("plat_vanish")}})));
    // The map has the platform for landings; being in the running scene as well is what steps its
    // cycle while it stands still.
    b.scene->addChild(p);
    EXPECT_EQ(p->getSkeleton()->currentAnimationName(), "idle_1");
    FrameUnit* hero = b.spawn(Object::HERO, 540, 400);
    ASSERT_TRUE(b.frameUntil([&] { return hero->standPlatform == p; }, 120));
    b.frame(1);
    EXPECT_EQ(p->getSkeleton()->currentAnimationName(), "trans_1_2");
    auto* behavior = static_cast<zib::InteractionPlatFormBehavior*>(p->getBehavior());
    EXPECT_TRUE(behavior->isBusy());
    // The platform goes when "trans_1_2" has played out, not at the landing. From then on the
    // cycle no longer counts as busy, and the wait for the return begins.
    ASSERT_TRUE(b.frameUntil([&] { return !p->isActive(); }, 60));
    EXPECT_FALSE(p->getSkeleton()->isVisible());
    EXPECT_FALSE(behavior->isBusy());
    int frames = 0;
    // The comma counts a frame at each check and then tests the flag. 1.5 s are 90 frames, and the
    // tolerance of 0.05 s allows 3 either way.
    ASSERT_TRUE(b.frameUntil([&] { return ++frames, p->isActive(); }, 200));
    EXPECT_NEAR(frames / 60.0, 1.5, 0.05);
    // The flag comes back as the return animation begins, so the platform can be stood on before
    // it looks whole again. The 30 frames that follow let the animation end in the idle one.
    EXPECT_EQ(p->getSkeleton()->currentAnimationName(), "trans_2_1");
    b.frame(30);
    EXPECT_EQ(p->getSkeleton()->currentAnimationName(), "idle_1");
    // The platform was put in both the map and the scene, so it is taken out of the scene by hand
    // before the fixture goes.
    p->removeFromParent();
    p->cleanup();
}

TEST(PlatformObjects, TheLandingListenerFollowsTheWorldsHeroAndLeavesHimSafely) {
    Battle b;
    CurrentWorld current(b.world.get());
    eng::RefPtr<PlatForm> p = PlatForm::create(plat(500, 180, 100, 20,
                                                    {{"moveType", eng::Value("1")},
                                                     {"speed", eng::Value("1")},
                                                     {"distance", eng::Value("10")},
                                                     {"heroTrigger", eng::Value("1")}}));
    FrameUnit* first = b.spawn(Object::HERO, 100, 95);
    b.frame(1);
    // This platform is not in the map, so the test updates it by hand. The frame before lets the
    // new hero join the world's list, where the update finds him.
    p->update(b.dt());
    EXPECT_EQ(first->listenerCount(zib::Event::LANDED), 1u);

    // The hero leaves the world and is deleted: the listener goes with him.
    b.world->removeUnit(first);
    b.frame(2);
    // From here first points to a deleted unit and must not be used. The behaviour has to forget
    // him too, which this update checks while the world has no hero.
    p->update(b.dt());
    EXPECT_EQ(p->getBehavior()->listeningTo(), nullptr);

    // A new hero gets it.
    FrameUnit* second = b.spawn(Object::HERO, 100, 95);
    b.frame(1);
    p->update(b.dt());
    EXPECT_EQ(p->getBehavior()->listeningTo(), second);
    EXPECT_EQ(second->listenerCount(zib::Event::LANDED), 1u);
    // The platform goes first: the hero keeps no listener of it.
    p = nullptr;
    // The RefPtr was what kept the platform alive, as no map or scene has it. Its end must take
    // the listener off a hero who lives on, or his next landing would call into a deleted object.
    EXPECT_EQ(second->listenerCount(zib::Event::LANDED), 0u);
}

}  // namespace
}  // namespace world_test
