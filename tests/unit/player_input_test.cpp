// The hero's input on the demo's action graph: the light chain with its
// input window (a press inside it waits for the attack to let go, one
// before it is lost, the later of two wins, a direction pressed meanwhile
// turns the next attack), attack with a direction held, the rules of jumps
// and dashes, the air-only attack refused on the ground, and walking.
#include <gtest/gtest.h>

#include "hero_fixture.h"
#include "unit/joystick.h"
#include "unit/player_controller.h"
#include "unit/skill.h"
#include "unit/state.h"

namespace hero_test {
namespace {

using zib::Joystick;
using zib::SpecialState;

// The light chain: the first attack opens its window at 0.15 s and lets the
// hero go at 0.3 s (its skeleton's "buffer_begin" and "stun_end").
struct Chain : HeroBattle {
    void startFirst() {
        tap(Joystick::ATTACK);
        frames();
        ASSERT_EQ(state(), zib::STATE_ATTACK);
        ASSERT_EQ(action(), "attack_light_1");
    }
    void untilWindow() {
        ASSERT_TRUE(until([this] { return special(SpecialState::INPUT_BUFFER); }, 60));
        ASSERT_TRUE(special(SpecialState::ATTACK_HOLD)) << "the window opens before the stun end";
    }
    // Frames until the hero stands again.
    void untilIdle() {
        ASSERT_TRUE(until([this] { return state() == zib::STATE_IDLE; }, 180));
    }
};

TEST(HeroInput, APressInTheWindowStartsTheNextAttackOnceTheFirstLetsGo) {
    Chain b;
    b.startFirst();
    b.untilWindow();
    b.tap(Joystick::ATTACK);
    b.frames();
    EXPECT_EQ(b.hero()->bufferedAction, "attack_light_2");
    EXPECT_EQ(b.action(), "attack_light_1") << "kept while the attack holds";
    ASSERT_TRUE(b.until([&] { return b.action() == "attack_light_2"; }, 60));
    EXPECT_TRUE(b.hero()->bufferedAction.empty()) << "leaving the first attack forgets it";
    EXPECT_EQ(b.state(), zib::STATE_ATTACK);
    ASSERT_NE(b.hero()->getCurSkill(), nullptr);
    EXPECT_EQ(b.hero()->getCurSkill()->getId(), 10002);
    b.untilIdle();
    EXPECT_EQ(b.action(), "stand_1");
    EXPECT_EQ(b.hero()->getCurSkill(), nullptr);
}

TEST(HeroInput, APressWhileTheAttackHoldsWithoutTheWindowIsLost) {
    Chain b;
    b.startFirst();
    ASSERT_FALSE(b.special(SpecialState::INPUT_BUFFER));
    ASSERT_TRUE(b.special(SpecialState::ATTACK_HOLD));
    b.tap(Joystick::ATTACK);
    b.frames();
    EXPECT_TRUE(b.hero()->bufferedAction.empty());
    EXPECT_EQ(b.logs("hero drops attack_light_2"), 1u);
    b.untilIdle();
    EXPECT_EQ(b.logs("attack_light_2 starts"), 0u) << "the chain ended after the first attack";
}

TEST(HeroInput, OfTwoInputsInOneWindowTheLaterIsPerformed) {
    Chain b;
    b.startFirst();
    b.untilWindow();
    b.tap(Joystick::ATTACK);
    b.frames();
    b.tap(Joystick::JUMP);  // "jump_up", transmode 1 from the first attack
    b.frames();
    EXPECT_EQ(b.hero()->bufferedAction, "jump_up");
    ASSERT_TRUE(b.until([&] { return b.state() != zib::STATE_ATTACK; }, 60));
    EXPECT_EQ(b.state(), zib::STATE_JUMP);
    EXPECT_EQ(b.logs("attack_light_2 starts"), 0u);
}

TEST(HeroInput, ALeftPressDuringTheAttackTurnsTheNextOne) {
    Chain b;
    ASSERT_EQ(b.hero()->getFacing(), 1);
    b.startFirst();
    b.untilWindow();
    b.tap(Joystick::ATTACK);
    b.tap(Joystick::LEFT);
    b.frames();
    EXPECT_EQ(b.hero()->bufferedFacing, -1);
    EXPECT_EQ(b.hero()->getFacing(), 1) << "the running attack keeps its facing";
    ASSERT_TRUE(b.until([&] { return b.action() == "attack_light_2"; }, 60));
    EXPECT_EQ(b.hero()->getFacing(), -1);
    EXPECT_EQ(b.hero()->bufferedFacing, 0);
}

TEST(HeroInput, AttackWithADirectionHeldLooksUpKeys19And20) {
    struct Case {
        const char* what;
        bool up, down;
        const char* next;
    };
    // From standing: 19 leads to "rise", 20 (like 4) to the first light
    // attack; 19 wins when both are held.
    const Case cases[] = {{"up", true, false, "rise"},
                          {"down", false, true, "attack_light_1"},
                          {"both", true, true, "rise"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        HeroBattle b;
        if (c.up) b.press(Joystick::UP);
        if (c.down) b.press(Joystick::DOWN);
        b.tap(Joystick::ATTACK);
        b.frames();
        EXPECT_EQ(b.state(), zib::STATE_ATTACK);
        EXPECT_EQ(b.action(), c.next);
    }
}

TEST(HeroInput, TheAirAttackIsRefusedOnTheGround) {
    // "rise" offers "air_attack_light_1" by the attack key once it lets go.
    HeroBattle b;
    b.press(Joystick::UP);
    b.tap(Joystick::ATTACK);
    b.frames();
    b.release(Joystick::UP);
    ASSERT_EQ(b.action(), "rise");
    ASSERT_TRUE(b.until([&] { return !b.special(SpecialState::ATTACK_HOLD); }, 60));
    ASSERT_TRUE(b.hero()->onGround);
    b.tap(Joystick::ATTACK);
    b.frames();
    EXPECT_EQ(b.action(), "rise");
    EXPECT_EQ(b.logs("air_attack_light_1"), 0u);
}

TEST(HeroInput, JumpsAndDashesNeedTheirCountsAndTheirMoment) {
    HeroBattle b;
    zib::Player* hero = b.hero();
    // A dash: no jump while it runs.
    b.tap(Joystick::DASH);
    b.frames();
    ASSERT_EQ(b.state(), zib::STATE_DASH);
    b.tap(Joystick::JUMP);
    b.frames();
    EXPECT_EQ(b.state(), zib::STATE_DASH);
    ASSERT_TRUE(b.until([&] { return b.state() == zib::STATE_IDLE; }, 120));

    // No rush left: the air rush is refused.
    b.tap(Joystick::JUMP);
    b.frames(3);
    ASSERT_EQ(b.state(), zib::STATE_JUMP);
    hero->rushTimes = 0;
    b.tap(Joystick::DASH);
    b.frames();
    EXPECT_EQ(b.state(), zib::STATE_JUMP);
    EXPECT_EQ(hero->rushTimes, 0);

    // Landed: a dash asked for in the frame a jump was asked for, before the
    // jump's animation started, is refused (the graph still stood at
    // "stand_1", which would dodge).
    ASSERT_TRUE(b.until([&] { return b.state() == zib::STATE_IDLE; }, 240));
    b.tap(Joystick::JUMP);
    b.tap(Joystick::DASH);
    b.frames();
    EXPECT_EQ(b.state(), zib::STATE_JUMP);
    // Once the jump plays, the dash is the air rush.
    b.tap(Joystick::DASH);
    b.frames();
    EXPECT_EQ(b.state(), zib::STATE_AIR_RUSH);
    EXPECT_EQ(hero->rushTimes, 0);
}

TEST(HeroInput, HeldDirectionsWalkButBothTogetherNeither) {
    HeroBattle b;
    const float x0 = b.hero()->getPositionX();
    b.press(Joystick::LEFT);
    b.press(Joystick::RIGHT);
    b.frames(20);
    EXPECT_EQ(b.state(), zib::STATE_IDLE);
    EXPECT_FLOAT_EQ(b.hero()->getPositionX(), x0);
    EXPECT_EQ(b.hero()->getFacing(), 1);

    b.release(Joystick::RIGHT);
    b.frames(20);
    EXPECT_EQ(b.state(), zib::STATE_RUN);
    EXPECT_LT(b.hero()->getPositionX(), x0 - 50.0f);
    EXPECT_EQ(b.hero()->getFacing(), -1);

    // Let go: the run ends in a slide, then the hero stands.
    b.release(Joystick::LEFT);
    b.frames();
    EXPECT_EQ(b.hero()->getChangeAnimName(), "run_end");
    EXPECT_EQ(b.physics()->getForcedStance(), zib::UnitPhysics::SHIFT);
    ASSERT_TRUE(b.until([&] { return b.state() == zib::STATE_IDLE; }, 60));
}

TEST(HeroInput, ADeadHeroDropsTheFramesEvents) {
    HeroBattle b;
    b.hero()->addHp(-b.hero()->maxHp());
    ASSERT_EQ(b.state(), zib::STATE_DIE);
    b.tap(Joystick::ATTACK);
    b.frames();
    EXPECT_EQ(b.state(), zib::STATE_DIE);
    EXPECT_EQ(b.logs("hero action"), 0u);
}

}  // namespace
}  // namespace hero_test
