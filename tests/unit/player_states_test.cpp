// The hero's states in the battle scene: the two jump speeds and the jump
// refused, the fall's lift fading by a frame's worth, air attacks held back,
// the dodge away from the held side, climbing a wall and jumping off it, the
// knock-down's landing, death with its slow motion, collecting, and
// automatic fishing.
#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <typeindex>
#include <vector>

#include "app/game_context.h"
#include "data/game_options.h"
#include "gui/shadow_layer.h"
#include "hero_fixture.h"
#include "unit/mob_states.h"
#include "unit/player_controller.h"
#include "unit/player_states.h"
#include "unit/state_manager.h"
#include "world/event.h"
#include "world/map.h"
#include "world/plat_form.h"

namespace hero_test {
namespace {

using zib::Joystick;
namespace combat = zib::physics::combat;

// What a frame of air friction or of gravity takes off a speed, at most.
float airFrictionOfAFrame(HeroBattle& b) {
    // Friction times the frame's length is the speed lost in one frame; the 0.01 leaves room for
    // float rounding. The tests use the result as a tolerance.
    return zib::physics::env::frictionAir * b.dt() + 0.01f;
}
float gravityOfAFrame(HeroBattle& b) {
    return zib::physics::env::gravity * b.dt() + 0.01f;
}

// Which state class serves each id under the hero's and the plot's
// controllers (a controller's own entries over the base ones).
TEST(HeroControllers, EachRegistersItsStates) {
    // Pairs a state id with the class expected to serve it. A std::type_index can be stored and
    // compared, which a std::type_info cannot so easily, as it is not copyable.
    struct Entry {
        int id;
        std::type_index type;
    };
    // The state comes in by reference to its base, and typeid then gives its actual class. Only
    // the type is kept, so passing a temporary State is fine.
    auto of = [](int id, const zib::State& s) { return Entry{id, std::type_index(typeid(s))}; };
    struct Case {
        const char* what;
        zib::BaseController* controller;
        std::vector<Entry> states;
        // Null means that the controller must have no global state.
        const zib::State* global;
    };
    // Most ids are written as numbers, so a state constant that changes its value shows up here as
    // a missing or wrong entry.
    const Case cases[] = {
        {"hero",
         new zib::PlayerController(),
         {of(zib::STATE_BASE, zib::State()),
          of(1, zib::PlayerIdleState::instance()),
          of(2, zib::PlayerAttackState::instance()),
          of(3, zib::BeHurtState::instance()),
          of(4, zib::PlayerDieState::instance()),
          of(6, zib::DefendState::instance()),
          of(8, zib::PlayerJumpState::instance()),
          of(9, zib::PlayerRunState::instance()),
          of(10, zib::PlayerTurnroundState::instance()),
          of(11, zib::PlayerDashState::instance()),
          of(12, zib::PlayerAirRushState::instance()),
          of(14, zib::PlayerLandState::instance()),
          of(15, zib::PlayerFallState::instance()),
          of(18, zib::PlayerClimbWall::instance()),
          of(19, zib::PlayerWallJumpState::instance()),
          of(27, zib::BeAbsorbState::instance()),
          of(28, zib::PlayerCollectState::instance()),
          of(30, zib::PlayerFishingState::instance()),
          of(31, zib::PlayerCatchFishState::instance()),
          of(32, zib::PlayerEndFishingState::instance()),
          of(33, zib::PlayerAutoFishingState::instance())},
         &zib::GlobalPlayerState::instance()},
        {"plot",
         new zib::PlotController(),
         {of(1, zib::IdleState::instance()), of(2, zib::PlayerPlotAttackState::instance()),
          of(3, zib::BeHurtState::instance()), of(4, zib::DieState::instance()),
          of(22, zib::PlayerPlotState::instance())},
         nullptr},
        {"plot mob",
         new zib::PlotMobController(),
         {of(2, zib::PlayerPlotAttackState::instance()), of(3, zib::MobBeHurtState::instance()),
          of(4, zib::MobDieState::instance()), of(22, zib::PlayerPlotState::instance())},
         nullptr},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // A fresh unit for each controller, so no entry can be left over from the case before. A
        // Player serves for the mob's controller too, since the states under test come with the
        // controller.
        zib::Player unit;
        unit.changeController(c.controller);
        const zib::StateManager* m = unit.getStateManager();
        for (const Entry& e : c.states) {
            // This must stop the test on null, because the typeid below dereferences the pointer.
            ASSERT_NE(m->stateOf(e.id), nullptr) << "state " << e.id;
            EXPECT_EQ(std::type_index(typeid(*m->stateOf(e.id))), e.type) << "state " << e.id;
        }
        EXPECT_EQ(m->getGlobalState(), c.global);
        // Taking on a controller puts the unit in the idle state at once, with no frame run.
        EXPECT_TRUE(m->isInState(zib::STATE_IDLE));
        EXPECT_FALSE(m->hasState(zib::STATE_PROVOKE));
    }
}

TEST(HeroStates, TheFirstJumpRisesFasterThanTheSecondAndAThirdIsRefused) {
    HeroBattle b;
    zib::Player* hero = b.hero();
    ASSERT_EQ(hero->jumpTimes, 2);
    b.tap(Joystick::JUMP);
    b.frames();
    ASSERT_EQ(b.state(), zib::STATE_JUMP);
    // The frame's gravity is not yet applied in the jump's first frame.
    EXPECT_FLOAT_EQ(b.physics()->vy, combat::playerJumpVy);
    EXPECT_EQ(hero->jumpTimes, 1);
    EXPECT_FALSE(hero->onGround);
    // Lets the first jump lose some speed, so the second one has something to replace.
    b.frames(5);
    b.tap(Joystick::JUMP);
    b.frames();
    // The second jump sets the upward speed and does not add to what is left of the first, so the
    // value is exact.
    EXPECT_FLOAT_EQ(b.physics()->vy, combat::playerTowJumpVy);
    EXPECT_EQ(hero->jumpTimes, 0);
    b.frames(5);
    // A refused jump shows in two ways: the speed goes on falling from this value, and the count
    // stays at 0 instead of going below it.
    const float vy = b.physics()->vy;
    b.tap(Joystick::JUMP);
    b.frames();
    EXPECT_LT(b.physics()->vy, vy) << "no third jump: it keeps slowing";
    EXPECT_EQ(hero->jumpTimes, 0);
    EXPECT_EQ(b.logs("hero jumps"), 2u);

    // Held right steers it (less the frame's air friction); on landing the
    // jumps are counted afresh.
    b.press(Joystick::RIGHT);
    b.frames();
    EXPECT_NEAR(b.physics()->vx, combat::playerJumpVx, airFrictionOfAFrame(b));
    b.release(Joystick::RIGHT);
    b.frames();
    // Letting go stops the sideways movement within one frame; it does not fade by friction.
    EXPECT_FLOAT_EQ(b.physics()->vx, 0.0f);
    ASSERT_TRUE(b.until([&] { return b.state() == zib::STATE_IDLE; }, 300));
    EXPECT_EQ(hero->jumpTimes, 2);
    // Landing restores the rushes as well: one, plus whatever extra ones the hero has.
    EXPECT_EQ(hero->rushTimes, hero->extraRushTimes + 1);
}

TEST(HeroStates, TheFallsLiftFadesByAFramesWorthAndHoldsBackAirAttacks) {
    HeroBattle b;
    zib::Player* hero = b.hero();
    // The hero is put in the air without a jump, so it enters the fall state with its jumps unused
    // and its lift at the full starting value.
    hero->setPos(hero->getPositionX(), 600.0f, 0.0f);
    ASSERT_TRUE(b.until([&] { return b.state() == zib::STATE_FALL; }, 3));
    EXPECT_FLOAT_EQ(b.physics()->getFloated(), combat::playerFallFloated);
    b.frames();
    EXPECT_FLOAT_EQ(b.physics()->getFloated(), combat::playerFallFloated - 150.0f);
    // A long frame takes no more of it than a short one.
    b.app.step(1, 0.05);
    EXPECT_FLOAT_EQ(b.physics()->getFloated(), combat::playerFallFloated - 300.0f);

    // The wait is much longer than a frame, so it is still running when the press is handled.
    // Setting it to 0 below lets the same press through.
    hero->airAttackTime = 1.0f;
    b.tap(Joystick::ATTACK);
    b.frames();
    EXPECT_EQ(b.state(), zib::STATE_FALL) << "the press never reaches the graph";
    hero->airAttackTime = 0.0f;
    b.tap(Joystick::ATTACK);
    b.frames();
    EXPECT_EQ(b.state(), zib::STATE_ATTACK);
    EXPECT_EQ(b.action(), "air_attack_light_1");
}

TEST(HeroStates, ADodgeWithRightHeldFacesLeftAndSlidesRight) {
    HeroBattle b;
    zib::Player* hero = b.hero();
    const float x0 = hero->getPositionX();
    // Both inputs arrive in the same frame, and the dodge must win over the run that the held
    // direction would start.
    b.press(Joystick::RIGHT);
    b.tap(Joystick::DASH);
    b.frames();
    ASSERT_EQ(b.state(), zib::STATE_DASH);
    EXPECT_EQ(hero->getFacing(), -1);
    // The speed is positive while the facing is -1: the hero slides backwards, towards the held
    // side.
    EXPECT_NEAR(b.physics()->vx, combat::rushSpeedX, 1.0f) << "less the ground's friction";
    EXPECT_TRUE(b.special(zib::SpecialState::NO_BODY_PUSH));
    EXPECT_FALSE(hero->canBeAttacked()) << "a dodge cannot be hit";
    b.frames(5);
    EXPECT_EQ(hero->getFacing(), -1) << "held right does not turn a dodge";
    EXPECT_GT(hero->getPositionX(), x0 + 50.0f);
    // It ends in a run, the direction still held.
    ASSERT_TRUE(b.until([&] { return b.state() != zib::STATE_DASH; }, 120));
    EXPECT_EQ(b.state(), zib::STATE_RUN);
    // Leaving the dodge has to clear this flag, or the hero would go on passing through other
    // bodies while running.
    EXPECT_FALSE(b.special(zib::SpecialState::NO_BODY_PUSH));
}

TEST(HeroStates, TheHeroClimbsAWallAndJumpsOffIt) {
    HeroBattle b;
    zib::Player* hero = b.hero();
    const float x0 = hero->getPositionX();
    // The wall stands 150 to the right of the hero, in the way of a jump with right held.
    b.world()->getMap()->addPlatform(std::make_unique<zib::PlatForm>(
        x0 + 150.0f, 100, 40, 600, zib::PlatForm::WALL, 0, zib::PlatForm::STILL, 0, 0,
        std::vector<zib::PlatForm::Point>{}, ""));
    b.press(Joystick::RIGHT);
    b.tap(Joystick::JUMP);
    ASSERT_TRUE(b.until([&] { return b.state() == zib::STATE_CLIMB_WALL; }, 120));
    EXPECT_EQ(b.hero()->getChangeAnimName(), "wall");
    // The wall's friction is set while the hero clings to it and must be back at 0 after the jump
    // off, as checked below.
    EXPECT_FLOAT_EQ(b.physics()->getFrictionWall(), zib::physics::env::frictionWall);
    EXPECT_FALSE(hero->canChangeFacing());
    b.release(Joystick::RIGHT);
    b.frames(3);
    ASSERT_EQ(b.state(), zib::STATE_CLIMB_WALL) << "it holds on";
    // Taken after the hero has settled on the wall, as the base for measuring how far the jump
    // carries it away.
    const float wallX = hero->getPositionX();

    b.tap(Joystick::JUMP);
    b.frames();
    ASSERT_EQ(b.state(), zib::STATE_WALL_JUMP);
    EXPECT_EQ(hero->getFacing(), -1) << "it turns away from the wall";
    // No direction is held by now, so the sideways speed comes from the wall jump itself and
    // points away from the wall.
    EXPECT_NEAR(b.physics()->vx, -combat::playerJumpVx, airFrictionOfAFrame(b));
    // A frame's gravity is allowed for here, unlike the jump from the ground, whose first frame
    // shows the full speed.
    EXPECT_NEAR(b.physics()->vy, combat::playerTowJumpVy, gravityOfAFrame(b))
        << "its second jump's speed";
    EXPECT_FLOAT_EQ(b.physics()->getFrictionWall(), 0.0f);
    b.frames(10);
    EXPECT_LT(hero->getPositionX(), wallX - 50.0f);
}

TEST(HeroStates, AKnockDownsLandingMakesTheHeroInvincibleAndEndsTheCombo) {
    HeroBattle b;
    zib::Player* hero = b.hero();
    zib::GameScene* world = b.world();
    // Gives the hero's side a combo of 1, so that there is something for the knock-down to end.
    world->incComboNumber(hero->getCamp());
    ASSERT_EQ(world->getComboCount(), 1);
    hero->changeState(zib::STATE_LAND);
    EXPECT_FALSE(hero->canBeAttacked()) << "lying down";
    // The protection passes from one rule to another here: until now the hero could not be hit
    // because it was lying down, and from "rise" on it is invincible for a set time.
    ASSERT_TRUE(b.until([&] { return hero->getCurAnimName() == "rise"; }, 120));
    EXPECT_TRUE(hero->isInvincible());
    // The time may already have run for one frame when the animation is first seen, hence the
    // tolerance of a frame.
    EXPECT_NEAR(hero->getInvincibleTime(), zib::Player::INVINCIBLE_SECONDS, b.dt());
    EXPECT_EQ(world->getComboCount(), 0);
    EXPECT_EQ(world->getStatistics().knockDowns, 1);
    // It does not stack: a new period waits for this one's end.
    const float left = hero->getInvincibleTime();
    // The longer period is ignored, not added and not swapped in, because the first one is still
    // running.
    hero->setInvincible(5.0f);
    EXPECT_FLOAT_EQ(hero->getInvincibleTime(), left);
    ASSERT_TRUE(b.until([&] { return b.state() == zib::STATE_IDLE; }, 120));
    b.seconds(2.1);
    EXPECT_FALSE(hero->isInvincible());
    EXPECT_FLOAT_EQ(hero->getInvincibleTime(), 0.0f);
}

TEST(HeroStates, TheHeroDiesInSlowMotionAndTheWorldOffersTheRevive) {
    HeroBattle b;
    zib::Player* hero = b.hero();
    zib::GameScene* world = b.world();
    // The loss of all health changes the state within this call. No frame has run before the
    // checks below, so the slow motion still has its full time left.
    hero->addHp(-hero->maxHp());
    ASSERT_EQ(b.state(), zib::STATE_DIE);
    EXPECT_EQ(world->battleState, zib::GameScene::HERO_DYING);
    EXPECT_EQ(world->getSlowMotion().activeType(), zib::PlayerDieState::SLOW_TYPE);
    EXPECT_FLOAT_EQ(world->getSlowMotion().remaining(), zib::PlayerDieState::SLOW_SECONDS)
        << "0.7 s of slow motion outside trials";
    // The hero is thrown backwards: facing 1 gives a negative speed, facing -1 a positive one.
    EXPECT_NEAR(b.physics()->vx, -hero->getFacing() * combat::floatDieVx, 1.0f);
    ASSERT_TRUE(b.until([&] { return world->getStatistics().heroDeaths > 0; }, 300));
    EXPECT_EQ(world->getStatistics().heroDeaths, 1);
    EXPECT_TRUE(b.scene->isPaused());
    ASSERT_NE(b.scene->getShadowLayer(), nullptr);
    EXPECT_EQ(b.scene->getShadowLayer()->getType(), 2) << "the revive dialog";
    // A negative type means that no slow motion is running.
    EXPECT_LT(world->getSlowMotion().activeType(), 0);
    b.frames(30);
    EXPECT_EQ(world->getStatistics().heroDeaths, 1) << "one death, however long it lies";

    // A revive stands it up again, invincible for a while.
    b.scene->battleResume();
    // The scene was paused for the dialog, so it is resumed before the revive, which then takes
    // effect without a frame.
    hero->revive();
    EXPECT_EQ(b.state(), zib::STATE_IDLE);
    EXPECT_EQ(hero->hp, hero->maxHp());
    EXPECT_TRUE(hero->isInvincible());
}

TEST(HeroStates, CollectingEndsWithEvent201OrIsBrokenOffWith202) {
    HeroBattle b;
    zib::Player* hero = b.hero();
    int done = 0;
    int broken = 0;
    // The listeners are locals passed by address and they write to the counters above, so both are
    // removed with the same event and pointer before the test ends.
    zib::EventListener onDone([&](zib::Event&) { ++done; });
    zib::EventListener onBroken([&](zib::Event&) { ++broken; });
    hero->addEventListener(zib::Event::COLLECT_DONE, &onDone);
    hero->addEventListener(zib::Event::COLLECT_BROKEN, &onBroken);
    // Left undisturbed, collecting ends by itself and raises only the "done" event.
    hero->changeState(zib::STATE_COLLECT);
    ASSERT_TRUE(b.until([&] { return b.state() != zib::STATE_COLLECT; }, 180));
    EXPECT_EQ(b.state(), zib::STATE_IDLE);
    EXPECT_EQ(done, 1);
    EXPECT_EQ(broken, 0);

    hero->changeState(zib::STATE_COLLECT);
    b.frames(5);
    // Walking off in the middle breaks the second collecting. The "done" count stays at 1 from the
    // first, so exactly one of the two events comes for each collecting.
    b.press(Joystick::LEFT);
    b.frames();
    EXPECT_EQ(b.state(), zib::STATE_RUN);
    EXPECT_EQ(broken, 1);
    EXPECT_EQ(done, 1);
    hero->removeEventListener(zib::Event::COLLECT_DONE, &onDone);
    hero->removeEventListener(zib::Event::COLLECT_BROKEN, &onBroken);
}

TEST(HeroStates, AutomaticFishingWalksLeftThenTurnsAndCallsThePetOnce) {
    HeroBattle b;
    zib::Player* hero = b.hero();
    const float x0 = hero->getPositionX() + 300.0f;
    // Moving the hero 300 to the right gives it that much more room for the walk to the left.
    hero->setPos(x0, hero->getPositionY(), 0.0f);
    b.frames();
    hero->changeState(zib::STATE_AUTO_FISHING);
    // The camera is locked on entering the state, before any frame runs.
    EXPECT_TRUE(zib::GameContext::isLockCamera);
    EXPECT_EQ(hero->getFacing(), -1);
    ASSERT_TRUE(b.until([&] { return hero->getCurAnimName() == "run_end"; }, 120));
    const float walked = x0 - hero->getPositionX();
    EXPECT_GE(walked, zib::PlayerAutoFishingState::WALK_DISTANCE);
    // The walk ends in the first frame that reaches the distance, so it may overshoot by part of a
    // frame's stride.
    EXPECT_LT(walked, zib::PlayerAutoFishingState::WALK_DISTANCE + 10.0f);
    ASSERT_TRUE(b.until([&] { return hero->getCurAnimName() == "stand_1"; }, 120));
    EXPECT_EQ(hero->getFacing(), 1);
    // Counts all pets and does not stop at the first, which is what makes a second call
    // noticeable.
    auto pets = [] {
        size_t n = 0;
        for (const zib::Unit* u : zib::GameContext::gameScene->getUnits())
            if (u->getType() == zib::Object::PET) ++n;
        return n;
    };
    // The pet is counted only after one more frame, as it need not be among the units at once.
    b.frames();
    EXPECT_EQ(pets(), 1u) << "the fishing pet came";
    const float stopped = hero->getPositionX();
    // The hero stays in the state for all of this time, so a state that called the pet on each
    // update would have added many more.
    b.seconds(2.0);
    EXPECT_FLOAT_EQ(hero->getPositionX(), stopped);
    EXPECT_EQ(pets(), 1u) << "called once";
    hero->changeState(zib::STATE_IDLE);
    // Leaving the state must release the lock. The flag is static, so it would otherwise stay set
    // beyond this battle.
    EXPECT_FALSE(zib::GameContext::isLockCamera);
}

}  // namespace
}  // namespace hero_test
