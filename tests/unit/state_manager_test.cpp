// The state machine and the shared base states, driven through units.
#include <string>
#include <vector>

#include "battle_fixture.h"
#include "engine/core/node.h"
#include "skeleton/skeleton_node.h"
#include "unit/base_states.h"
#include "unit/special_state.h"
#include "unit/sprite_event.h"

namespace unit_test {
namespace {

using zib::State;
using zib::StateMessage;
using zib::Unit;

// Counts what the machine calls on it.
struct CountingState : State {
    // Plain running totals that are never reset, so a test compares them with an earlier reading
    // or with the full count since the unit was spawned.
    int enters = 0, exits = 0, updates = 0;
    void enter(Unit*, void*) override { ++enters; }
    void exit(Unit*) override { ++exits; }
    void update(float, Unit*) override { ++updates; }
};

// The base controller with a counting idle state and state 27.
struct CountingController : zib::BaseController {
    // Not owned: it points to a state on the test's stack, which lets the test read the counters
    // directly.
    CountingState* idle;
    explicit CountingController(CountingState* s) : idle(s) {}
    void setupStates() override {
        // The base states go in first, so that the counting state is the one left under
        // STATE_IDLE. The other states stay available, which is why the tests can also change to
        // run or defend.
        BaseController::setupStates();
        getMe()->getStateManager()->add(zib::STATE_IDLE, idle);
        getMe()->getStateManager()->add(zib::STATE_BE_ABSORBED, &zib::BeAbsorbState::instance());
    }
};

TEST(StateManager, ChangeExitsAndEntersEvenTheCurrentState) {
    Battle b;
    CountingState idle;
    FrameUnit* u = b.spawn(zib::Object::MOB, 200, 95, new CountingController(&idle), false);
    zib::StateManager* m = u->getStateManager();
    // Started by setCurrentState: entered, nothing exited.
    EXPECT_EQ(idle.enters, 1);
    EXPECT_EQ(idle.exits, 0);
    EXPECT_EQ(m->getPreviousState(), nullptr);

    // Changing to the state already current isn't skipped: it is exited and entered again, making
    // 2 enters and 1 exit, and it becomes its own previous state.
    u->changeState(zib::STATE_IDLE);
    EXPECT_EQ(idle.enters, 2);
    EXPECT_EQ(idle.exits, 1);
    EXPECT_EQ(m->getPreviousState(), &idle);

    // Leaving idle for run is the second exit and records idle as previous. setCurrentState then
    // puts defend in the place of run without recording run, so previous is still idle.
    u->changeState(zib::STATE_RUN);
    m->setCurrentState(zib::STATE_DEFEND);
    EXPECT_EQ(m->getPreviousState(), &idle) << "setCurrentState remembers nothing";
    EXPECT_TRUE(m->isInState(zib::STATE_DEFEND));
    EXPECT_EQ(idle.exits, 2);
}

TEST(StateManager, AFrozenUnitRunsNoStateAndNoController) {
    Battle b;
    CountingState idle;
    FrameUnit* u = b.spawn(zib::Object::MOB, 200, 95, new CountingController(&idle), false);
    CountingState global;
    // The global state runs beside the current one, once for each update of it, which is why both
    // counters are expected to be equal.
    u->getStateManager()->setGlobalState(&global);
    b.frame(3);
    const int before = idle.updates;
    EXPECT_GT(before, 0);
    EXPECT_EQ(global.updates, before);
    // The five frozen frames add nothing to either counter. After the thaw one frame adds exactly
    // one update: the missed ones are not made up.
    u->getSpecialState().setState(zib::SpecialState::FROZEN);
    b.frame(5);
    EXPECT_EQ(idle.updates, before);
    EXPECT_EQ(global.updates, before);
    EXPECT_FALSE(u->canWalk());
    u->getSpecialState().clearState(zib::SpecialState::FROZEN);
    b.frame();
    EXPECT_EQ(idle.updates, before + 1);
}

TEST(StateManager, UnknownIdsAndUnstartedMachinesAreIgnoredAndLogged) {
    Battle b;
    FrameUnit* u = b.spawn(zib::Object::MOB, 200, 95, nullptr, false);
    b.frame(3);
    ASSERT_TRUE(u->onGround);
    // Nothing registers provoke's state 7.
    EXPECT_FALSE(u->provoke());
    EXPECT_TRUE(u->getStateManager()->isInState(zib::STATE_IDLE));
    EXPECT_GT(b.app.countLog("no state 7"), 0);

    // A unit whose machine has its states but was never started.
    FrameUnit bare(zib::Object::MOB, 999);
    bare.getStateManager()->add(zib::STATE_IDLE, &zib::IdleState::instance());
    // changeState needs a current state to leave, so before the first setCurrentState it does
    // nothing but log, even for a registered id.
    bare.changeState(zib::STATE_IDLE);
    EXPECT_FALSE(bare.isAlive());
    EXPECT_EQ(bare.getStateManager()->getCurrentState(), nullptr);
    EXPECT_GT(b.app.countLog("before the machine started"), 0);
}

TEST(StateManager, ADeathInsideTheHurtEntryStaysCurrent) {
    Battle b;
    FrameUnit* u = b.spawn(zib::Object::MOB, 200, 95, nullptr, false);
    b.frame(3);
    u->hp = 10;
    // 20 damage against 10 hit points. The entry of the hurt state already changes to die, so that
    // change runs inside the outer one. When the outer change returns it must not put hurt back as
    // current.
    u->handleBeAttacked(nullptr, 20, 0, 0, 0, 0, 0, 0, false, false);
    EXPECT_TRUE(u->getStateManager()->isInState(zib::STATE_DIE));
    EXPECT_EQ(u->getStateManager()->getPreviousState(), &zib::BeHurtState::instance());
    // Held at 0, not 10 - 20 = -10.
    EXPECT_EQ(u->hp, 0);
    EXPECT_FALSE(u->isAlive());
    EXPECT_EQ(b.world->getKillCount(), 1);
    // Hit points lost after death do not die again.
    u->addHp(-5);
    // The kill is counted on the way into death, so a further loss of hit points leaves the count
    // at 1.
    EXPECT_EQ(b.world->getKillCount(), 1);
}

TEST(StateManager, AKnockDownLandsLiesRisesAndStandsAgain) {
    struct Case {
        float xforce;
        int landings;
    };
    // A landing with speed bounces once more.
    for (const Case& c : {Case{0.0f, 1}, Case{300.0f, 2}}) {
        Battle b;
        FrameUnit* u = b.spawn(zib::Object::MOB, 2600, 95);
        b.frame(3);
        ASSERT_TRUE(u->onGround);
        EventCount landed(u, zib::Event::LANDED);
        std::vector<std::string> anims;
        std::vector<int> states;
        // Called once a frame and keeps changes only, so a state or animation lasting many frames
        // gives one entry. Something that came and went within a single frame would not show.
        auto watch = [&] {
            if (anims.empty() || anims.back() != u->getCurAnimName())
                anims.push_back(u->getCurAnimName());
            const int s = u->getStateManager()->currentId();
            if (states.empty() || states.back() != s) states.push_back(s);
        };
        // Records the standing unit before the blow; without it the lists would begin with the
        // hurt.
        watch();
        // No damage, so the unit survives. The 800 throws it up, and xforce is what differs
        // between the two cases.
        u->handleBeAttacked(nullptr, 0, c.xforce, 800.0f, 0, 0, 0, 0, false, false);
        for (int i = 0; i < 240; ++i) {
            b.frame();
            watch();
        }
        EXPECT_EQ(anims,
                  (std::vector<std::string>{"stand_1", "fell", "downlie", "rise", "stand_1"}))
            << c.xforce;
        // Both cases give the same lists: the bounce of the second one adds a landing, but no
        // further state or animation.
        EXPECT_EQ(states, (std::vector<int>{zib::STATE_IDLE, zib::STATE_BE_HURT, zib::STATE_LAND,
                                            zib::STATE_IDLE}))
            << c.xforce;
        EXPECT_EQ(landed.count, c.landings) << c.xforce;
        // The unit is back at the height it was spawned at, and its count of falls is cleared for
        // the next knock-down.
        EXPECT_FLOAT_EQ(u->getPositionY(), 95.0f);
        EXPECT_EQ(u->fellCount, 0);
        if (c.xforce > 0) {
            EXPECT_GT(u->getPositionX(), 2620.0f);
        }
    }
}

TEST(StateManager, AHitAnimationOnTheGroundEndsTheHurt) {
    Battle b;
    FrameUnit* u = b.spawn(zib::Object::MOB, 600, 95);
    b.frame(3);
    // Two names, so that the choice can be seen. It follows the attacker's attack number: an odd
    // one such as 3 gives "hit2", an even one such as 4 gives "hit1".
    u->hitAnimNames = {"hit1", "hit2"};
    FrameUnit* attacker = b.spawn(zib::Object::HERO, 500, 95, nullptr, false);
    u->handleBeAttacked(attacker, 0, 0, 0, 0, 0, 0, 0, false, false);
    EXPECT_EQ(u->getChangeAnimName(), attacker->getAttackSeqno() % 2 ? "hit2" : "hit1");
    ASSERT_TRUE(b.frameUntil([&] { return u->getStateManager()->isInState(zib::STATE_IDLE); }, 60));
    // The state is idle already; one more frame is run before asking which animation shows.
    b.frame();
    EXPECT_EQ(u->getCurAnimName(), "stand_1");
}

TEST(StateManager, ADeadUnitFadesOnceAndLeavesTheBattle) {
    Battle b;
    FrameUnit* u = b.spawn(zib::Object::MOB, 600, 95);
    b.frame(3);
    // Becomes null once the unit is gone, so the test can ask after it without touching a deleted
    // object.
    zib::UnitRef ref(u);
    skel::SkeletonNode* skeleton = u->getSprite()->getSkeleton();
    u->die();
    EXPECT_FALSE(u->canBeAttacked());
    // Two completions during the death: one fade.
    zib::SpriteEvent done;
    done.type = zib::SpriteEvent::ANIM_COMPLETE;
    // Handed over directly instead of waiting for the animation to end, which makes two
    // completions in a row certain.
    u->handleAnimationEvent(done);
    u->handleAnimationEvent(done);
    EXPECT_TRUE(u->untouchable);
    // A second fade would show here as a second action. The tag confirms that the one running is
    // the death's fade.
    EXPECT_EQ(skeleton->runningActionCount(), 1u);
    ASSERT_NE(skeleton->getActionByTag(zib::DieState::FADE_TAG), nullptr);
    b.frame(60);
    EXPECT_NE(ref.get(), nullptr) << "still fading after 1 s";
    // After the 60 frames above, at most 90 more: the unit must outlive frame 60 and be gone by
    // frame 150.
    ASSERT_TRUE(b.frameUntil([&] { return ref.get() == nullptr; }, 90));
    EXPECT_TRUE(b.world->getMobs().empty());
}

TEST(StateManager, TheHeroIsNeverFadedOut) {
    Battle b;
    FrameUnit* hero = b.spawn(zib::Object::HERO, 600, 95);
    b.frame(3);
    hero->die();
    // Called directly, so that the refusal is seen in removeSelf itself: no action starts on the
    // skeleton and the hero doesn't become untouchable.
    zib::DieState::removeSelf(hero, 2.0f, nullptr);
    EXPECT_EQ(hero->getSprite()->getSkeleton()->runningActionCount(), 0u);
    EXPECT_FALSE(hero->untouchable);
}

TEST(StateManager, ASwallowedUnitIsPulledInAndReleasedWhenTheAbsorberGoes) {
    Battle b;
    CountingState idle;
    FrameUnit* absorber = b.spawn(zib::Object::MOB, 300, 95, nullptr, false);
    // The prey needs the counting controller because that one registers STATE_BE_ABSORBED.
    FrameUnit* prey = b.spawn(zib::Object::HERO, 500, 95, new CountingController(&idle), false);
    b.frame(3);
    absorber->getSpecialState().setState(zib::SpecialState::SWALLOW);
    // The absorber is set before the change, so the state has a unit to pull towards from its
    // first frame.
    prey->setAbsorber(absorber);
    prey->changeState(zib::STATE_BE_ABSORBED);
    b.frame();
    // The pull is 8 a frame: 500 - 8 = 492 after one frame and 500 - 5 * 8 = 460 after five. The
    // prey faces the absorber, which stands to its left.
    EXPECT_FLOAT_EQ(prey->getPositionX(), 492.0f);
    b.frame(4);
    EXPECT_FLOAT_EQ(prey->getPositionX(), 460.0f);
    EXPECT_EQ(prey->getFacing(), -1);
    // Within 60 it is held where it is.
    ASSERT_TRUE(b.frameUntil([&] { return prey->getPositionX() <= 360.0f; }, 60));
    // The absorber stands at 300, so 360 is the edge of the 60. At 8 a frame the prey needs about
    // 13 frames from 460, well within the 60 allowed.
    const float held = prey->getPositionX();
    b.frame(3);
    EXPECT_FLOAT_EQ(prey->getPositionX(), held);

    // The absorber leaves the battle: the prey is released, not left
    // holding a dangling absorber.
    b.world->removeMob(absorber);
    b.frame(2);
    // Idle is where the release leads, and the pointer is cleared with it, so nothing later can
    // follow it to the removed unit.
    EXPECT_TRUE(prey->getStateManager()->isInState(zib::STATE_IDLE));
    EXPECT_EQ(prey->getAbsorber(), nullptr);
}

TEST(StateManager, DefendingEndsWhenItsAnimationEnds) {
    Battle b;
    FrameUnit* u = b.spawn(zib::Object::MOB, 600, 95);
    b.frame(3);
    ASSERT_TRUE(u->defend());
    b.frame();
    EXPECT_EQ(u->getCurAnimName(), "defend");
    // Nothing here tells the unit to stop defending; the end of the animation has to bring it back
    // to idle within 60 frames.
    ASSERT_TRUE(b.frameUntil([&] { return u->getStateManager()->isInState(zib::STATE_IDLE); }, 60));
}

}  // namespace
}  // namespace unit_test
