// The mob states: the life of a ground mob against a hero-side unit that
// stands still (idle, wander, chase, warning, attack, idle) with its
// timers; taunts, the warning's choice, running away, fleeing, wandering
// within the map, returning to the flying height; the form bosses' bands and
// transformations; the rewards of a death.
#include <cmath>
#include <cstdlib>
#include <string>
#include <vector>

#include "data/unit_data.h"
#include "gui/hp_bar.h"
#include "mob_fixture.h"
#include "unit/mob_states.h"
#include "unit/skill.h"

namespace mob_test {
namespace {

using zib::Mob;

struct Change {
    int frame;
    int from;
    int to;
};

// Frames of the battle, keeping every state change of one mob.
struct Watch {
    MobBattle& b;
    Mob* mob;
    std::vector<Change> changes;
    int frame = 0;
    int last;
    Watch(MobBattle& battle, Mob* m) : b(battle), mob(m), last(m->getStateManager()->currentId()) {}
    void step() {
        b.frame();
        ++frame;
        const int now = mob->getStateManager()->currentId();
        if (now != last) changes.push_back({frame, last, now});
        last = now;
    }
    // Frames until the mob is in state id (at most max); the frame.
    int until(int id, int max = 1200) {
        for (int i = 0; i < max && last != id; ++i) step();
        return last == id ? frame : -1;
    }
};

// Frames that a time of t seconds counted down by dt takes to run out.
int framesFor(float t, float dt) {
    int n = 0;
    while (t > 0.0f) {
        t -= dt;
        ++n;
    }
    return n;
}

TEST(MobStates, AGroundMobsLifeAgainstAHeroThatStandsStill) {
    srand48(7);
    MobBattle b;
    b.app.engine().random().seed(7);
    unit_test::FrameUnit* hero = b.hero(200);
    Mob* mob = b.enter(kBandit, 560);
    ASSERT_NE(mob, nullptr);
    const float dt = b.dt();
    Watch w(b, mob);
    ASSERT_EQ(w.last, zib::STATE_IDLE);

    // Idle until the before time (0.3 s) is over, then wander: the next
    // frame's state update sees it at 0.
    const int wander = w.until(zib::STATE_WANDER);
    EXPECT_EQ(wander, framesFor(0.3f, dt) + 1);
    // The hero lies within the warning range (450): noticed at once, chased
    // for one frame (the chase ends within templateParams[2], the same
    // range), then approached warily.
    const int chase = w.until(zib::STATE_CHASE);
    EXPECT_EQ(chase, wander + 1);
    EXPECT_EQ(mob->getController()->getTarget(), hero);
    EXPECT_GE(mob->attackMoveSpeed, 0.40f);
    EXPECT_LE(mob->attackMoveSpeed, 0.47f);
    const int warning = w.until(zib::STATE_WARNING);
    EXPECT_EQ(warning, chase + 1);
    EXPECT_LE(mob->attackMoveSpeed, -0.40f);
    EXPECT_GE(mob->attackMoveSpeed, -0.47f);
    ASSERT_NE(mob->getUpcomingSkill(), nullptr);
    EXPECT_EQ(mob->getUpcomingSkill()->getId(), 50101);

    // In the skill's range (75) it attacks (this seed's draw is above 20).
    const int attack = w.until(zib::STATE_ATTACK);
    ASSERT_GT(attack, 0);
    ASSERT_EQ(w.changes.back().from, zib::STATE_WARNING);
    EXPECT_LE(std::fabs(mob->getPositionX() - hero->getPositionX()), 75.0f);
    const int hpBefore = hero->hp;

    // When every animation of the swing has ended it idles for 0.95 to 1.04
    // s, the record's cooldown (1.5 s) running.
    const int idle = w.until(zib::STATE_IDLE);
    ASSERT_GT(idle, attack);
    EXPECT_LT(hero->hp, hpBefore);
    EXPECT_EQ(b.logWith("casts skill 50101").size(), 1u);
    EXPECT_EQ(mob->getController()->getTarget(), nullptr);
    const float idleTime = mob->getIdleTime();
    EXPECT_GE(idleTime, 0.95f);
    EXPECT_LE(idleTime, 1.04f);
    EXPECT_FLOAT_EQ(mob->getAttackCd(), 1.5f);

    // The swing ends with the skeleton's frame, after the world's. From the
    // next frame the idle state counts its time down and wanders in the
    // frame it runs out; the wandering mob notices the hero, but the
    // cooldown (counted after the states each frame) holds the chase back
    // until the frame after it has run out.
    const int wanderAgain = w.until(zib::STATE_WANDER);
    EXPECT_EQ(wanderAgain - idle, framesFor(idleTime, dt));
    const int chaseAgain = w.until(zib::STATE_CHASE);
    EXPECT_EQ(chaseAgain - idle, framesFor(1.5f, dt) + 1);
    EXPECT_EQ(mob->getController()->getTarget(), hero);

    const std::vector<int> road = {zib::STATE_WANDER, zib::STATE_CHASE, zib::STATE_WARNING,
                                   zib::STATE_ATTACK, zib::STATE_IDLE,  zib::STATE_WANDER,
                                   zib::STATE_CHASE};
    std::vector<int> seen;
    for (const Change& c : w.changes) seen.push_back(c.to);
    EXPECT_EQ(seen, road);
}

TEST(MobStates, SixOf101IdlesStartWithATaunt) {
    MobBattle b;
    Mob* mob = b.enter(kBandit, 600);
    ASSERT_NE(mob, nullptr);
    zib::State* idle = mob->getStateManager()->stateOf(zib::STATE_IDLE);
    for (int r : {0, 5, 6, 100}) {
        scriptIntIn(b.app.engine(), 0, 100, r);
        idle->enter(mob, nullptr);
        EXPECT_EQ(mob->getChangeAnimName(), r <= 5 ? "provoke" : "stand_1") << r;
    }
}

TEST(MobStates, InRangeTheWarningAttacksAbove20ElseFlees) {
    MobBattle b;
    unit_test::FrameUnit* hero = b.hero(200);
    Mob* mob = b.enter(kBandit, 250);
    ASSERT_NE(mob, nullptr);
    for (int r : {21, 20}) {
        SCOPED_TRACE(r);
        mob->getController()->setTarget(hero);
        mob->changeState(zib::STATE_WARNING);
        mob->setAttackCd(0.0f);
        scriptIntIn(b.app.engine(), 0, 100, r);
        mob->getStateManager()->getCurrentState()->update(b.dt(), mob);
        EXPECT_EQ(mob->getStateManager()->currentId(),
                  r > 20 ? zib::STATE_ATTACK : zib::STATE_FLEE);
    }
    // With the cooldown running it keeps closing in; at the hero's x it flees.
    mob->changeState(zib::STATE_WARNING);
    mob->setAttackCd(5.0f);
    mob->setPos(203, 95, 0);
    mob->getStateManager()->getCurrentState()->update(b.dt(), mob);
    EXPECT_EQ(mob->getStateManager()->currentId(), zib::STATE_FLEE);
}

TEST(MobStates, ChaseAndWarningWithoutATargetGoBackToIdle) {
    MobBattle b;
    Mob* mob = b.enter(kBandit, 600);
    ASSERT_NE(mob, nullptr);
    for (int id : {zib::STATE_CHASE, zib::STATE_WARNING}) {
        SCOPED_TRACE(id);
        mob->getController()->setTarget(nullptr);
        mob->changeState(id);
        b.frame();
        EXPECT_EQ(mob->getStateManager()->currentId(), zib::STATE_IDLE);
    }
    // A target that leaves the battle is no target.
    {
        unit_test::FrameUnit* gone = b.hero(400);
        mob->getController()->setTarget(gone);
        mob->changeState(zib::STATE_WARNING);
        b.world->removeUnit(gone);
        b.frame(2);
        EXPECT_EQ(mob->getController()->getTarget(), nullptr);
        EXPECT_EQ(mob->getStateManager()->currentId(), zib::STATE_IDLE);
    }
}

TEST(MobStates, AfterTheSwingARollOf1To19RunsAwayWhenTheTargetIsNear) {
    struct Case {
        int roll;
        float targetAt;
        bool runsAway;
    };
    // The run-away range is 150; the mob stands at 300.
    const Case cases[] = {{10, 200, true}, {1, 200, true},   {19, 200, true},
                          {0, 200, false}, {20, 200, false}, {10, 100, false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.roll) + " at " + std::to_string(c.targetAt));
        MobBattle b;
        unit_test::FrameUnit* hero = b.hero(c.targetAt);
        Mob* mob = b.enter(kBandit, 300);
        ASSERT_NE(mob, nullptr);
        mob->getController()->setTarget(hero);
        mob->changeState(zib::STATE_ATTACK);
        b.app.clearLog();
        scriptIntIn(b.app.engine(), 0, 100, c.roll);
        zib::StateMessage done;
        done.id = zib::StateMessage::ALL_ANIM_COMPLETE;
        mob->getStateManager()->getCurrentState()->handleMessage(mob, done);
        // This mob has no run-away skill: running away ends at once.
        EXPECT_EQ(b.logWith("state 2 -> 24").size(), c.runsAway ? 1u : 0u);
        EXPECT_EQ(mob->getStateManager()->currentId(), zib::STATE_IDLE);
        EXPECT_FLOAT_EQ(mob->getAttackCd(), c.runsAway ? 0.0f : 1.5f);
        EXPECT_GE(mob->getIdleTime(), 0.95f);
    }
}

TEST(MobStates, ARunAwaySkillTheMobLacksLeavesItIdle) {
    MobBattle b;
    b.app.clearLog();
    Mob* mob = b.enter(kRunner, 300);
    ASSERT_NE(mob, nullptr);
    EXPECT_EQ(b.logWith("no skill 77777").size(), 1u);
    mob->changeState(zib::STATE_RUN_AWAY);
    EXPECT_EQ(mob->getStateManager()->currentId(), zib::STATE_IDLE);
}

TEST(MobStates, AFlightLastsOnePointTwoSecondsThenIdles) {
    MobBattle b;
    unit_test::FrameUnit* hero = b.hero(200);
    hero->setFacing(-1);
    Mob* mob = b.enter(kBandit, 300);
    ASSERT_NE(mob, nullptr);
    mob->getController()->setTarget(hero);
    mob->changeState(zib::STATE_FLEE);
    EXPECT_TRUE(mob->getPhysics()->keyMinusX);
    EXPECT_NEAR(mob->attackMoveSpeed, -0.105f, 0.006f);
    const float x0 = mob->getPositionX();
    Watch w(b, mob);
    const int idle = w.until(zib::STATE_IDLE);
    EXPECT_EQ(idle, framesFor(1.2f, b.dt()) + 1);
    // It backed off to the left, facing where it faced.
    EXPECT_LT(mob->getPositionX(), x0);
    EXPECT_EQ(mob->getFacing(), -1);
}

TEST(MobStates, WanderingStaysOnTheMapAndBesideItsTarget) {
    MobBattle b;
    Mob* mob = b.enter(kBandit, 150, 1);
    ASSERT_NE(mob, nullptr);
    auto* ai = dynamic_cast<zib::AIController*>(mob->getController());
    zib::State* wander = mob->getStateManager()->stateOf(zib::STATE_WANDER);
    // Patrol 200 facing right from 150: 350 ahead, or -50 behind, which
    // stays 100 inside the map.
    scriptIntIn(b.app.engine(), 0, 1, 0);
    wander->enter(mob, nullptr);
    EXPECT_FLOAT_EQ(ai->getDestPos().x, 350.0f);
    scriptIntIn(b.app.engine(), 0, 1, 1);
    wander->enter(mob, nullptr);
    EXPECT_FLOAT_EQ(ai->getDestPos().x, 100.0f);
    // With a target: at it or 200 to its right.
    zib::Unit target(zib::Object::HERO, 9);
    target.setPos(900, 95, 0);
    mob->getController()->setTarget(&target);
    scriptIntIn(b.app.engine(), 0, 1, 1);
    wander->enter(mob, nullptr);
    EXPECT_FLOAT_EQ(ai->getDestPos().x, 1100.0f);
    mob->getController()->setTarget(nullptr);
}

TEST(MobStates, AFlyingMobKnockedDownReturnsToItsHeight) {
    MobBattle b;
    zib::Mob* wisp = b.make(kWisp);
    ASSERT_NE(wisp, nullptr);
    b.world->mobEnterScene(wisp, 600, 300, 0, "", -1);
    EXPECT_FLOAT_EQ(wisp->getSceneY(), 300.0f);
    b.frame();
    EXPECT_NEAR(wisp->getPositionY(), 300.0f, 0.01f);
    // On the ground, in the go-back state.
    wisp->setPos(600, 95, 1);
    wisp->changeState(zib::STATE_GO_BACK);
    EXPECT_FALSE(wisp->getPhysics()->gravityOn);
    EXPECT_FLOAT_EQ(wisp->attackMoveSpeed, 2.0f);
    Watch w(b, wisp);
    ASSERT_GT(w.until(zib::STATE_IDLE, 240), 0);
    EXPECT_NEAR(wisp->getPositionY(), 300.0f, 40.0f);
    EXPECT_FLOAT_EQ(wisp->attackMoveSpeed, 0.0f);
    // A flying mob never wanders from its update.
    wisp->setIdleTime(0.0f);
    wisp->changeState(zib::STATE_IDLE);
    wisp->getStateManager()->getCurrentState()->update(b.dt(), wisp);
    EXPECT_EQ(wisp->getStateManager()->currentId(), zib::STATE_IDLE);
}

TEST(MobStates, Boss1FormBands) {
    struct Case {
        float r;
        int form;
    };
    const Case cases[] = {{1.0f, 1}, {0.9f, 1},  {0.8f, 2},  {0.75f, 2}, {0.7f, 1},
                          {0.5f, 1}, {0.45f, 2}, {0.40f, 2}, {0.35f, 1}, {0.2f, 1},
                          {0.1f, 2}, {0.05f, 2}, {0.0f, 2}};
    for (const Case& c : cases)
        EXPECT_EQ(zib::Boss1SwitchMobIdleState::wantedForm(c.r), c.form) << c.r;
}

TEST(MobStates, ChiYouFormBands) {
    struct Case {
        float r;
        int form;
        const char* bone;
    };
    const Case cases[] = {{1.0f, 0, nullptr},    {0.71f, 0, nullptr},  {0.7f, 2, "bone_bd"},
                          {0.31f, 2, "bone_bd"}, {0.3f, 3, "bone_be"}, {0.01f, 3, "bone_be"},
                          {0.0f, 0, nullptr}};
    for (const Case& c : cases) {
        const char* bone = nullptr;
        EXPECT_EQ(zib::ChiYouSwitchMobIdleState::wantedForm(c.r, &bone), c.form) << c.r;
        EXPECT_STREQ(bone, c.bone) << c.r;
    }
}

TEST(MobStates, Boss1AtThreeQuartersTakesFormTwoAndItsSkills) {
    MobBattle b;
    Mob* boss = b.enter(kTaotie, 600);
    ASSERT_NE(boss, nullptr);
    auto* forms = dynamic_cast<zib::SwitchMobFormController*>(boss->getController());
    ASSERT_NE(forms, nullptr);
    b.frame();
    EXPECT_EQ(boss->getSprite()->currentAnimationName(), "stand_1_1");

    // At exactly 0.7 nothing changes.
    boss->hp = boss->maxHp() * 7 / 10;
    boss->changeState(zib::STATE_IDLE);
    EXPECT_EQ(boss->getStateManager()->currentId(), zib::STATE_IDLE);

    boss->hp = boss->maxHp() * 3 / 4;
    boss->changeState(zib::STATE_IDLE);
    EXPECT_EQ(boss->getStateManager()->currentId(), zib::STATE_TRANSFORM);
    EXPECT_EQ(forms->getNextForm(), 2);
    EXPECT_FALSE(boss->canBeAttacked());
    b.frame();
    EXPECT_EQ(boss->getSprite()->currentAnimationName(), "trans_1_2");
    Watch w(b, boss);
    ASSERT_GT(w.until(zib::STATE_IDLE, 120), 0);
    EXPECT_EQ(forms->getCurrentForm(), 2);
    EXPECT_EQ(forms->getNextForm(), -1);
    EXPECT_EQ(boss->getNormalAttackIds(), std::vector<int>({51301}));
    EXPECT_EQ(boss->getSkillIds(), std::vector<int>({51302}));
    b.frame();
    EXPECT_EQ(boss->getSprite()->currentAnimationName(), "stand_1_2");
}

TEST(MobStates, AFormChangeWithoutItsAnimationHappensAtOnce) {
    MobBattle b;
    Mob* boss = b.enter(kBanditForms, 600);
    ASSERT_NE(boss, nullptr);
    auto* forms = dynamic_cast<zib::SwitchMobFormController*>(boss->getController());
    boss->hp = boss->maxHp() * 3 / 4;
    b.app.clearLog();
    boss->changeState(zib::STATE_IDLE);
    EXPECT_EQ(b.logWith("has no animation \"trans_1_2\"").size(), 1u);
    EXPECT_EQ(forms->getCurrentForm(), 2);
    EXPECT_EQ(boss->getStateManager()->currentId(), zib::STATE_IDLE);
    EXPECT_EQ(boss->getNormalAttackIds(), std::vector<int>({50201}));
}

TEST(MobStates, AHundredPercentLootDrawsOnNinetyNineResiduesOfAHundred) {
    MobBattle b;
    Mob* looter = b.enter(kLooter, 600);
    Mob* rare = b.enter(kRareLooter, 600);
    ASSERT_TRUE(looter && rare);
    srand48(11);
    // lrand48() % 100 + 1 < prob: with 100 the residue 99 misses, 98 draws;
    // with 1 even the residue 0 misses.
    struct Case {
        Mob* mob;
        long residue;
        size_t drops;
    };
    const Case cases[] = {{looter, 99, 0}, {looter, 98, 1}, {looter, 0, 1}, {rare, 0, 0}};
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.mob->getTemplateId()) + " residue " +
                     std::to_string(c.residue));
        while (peekLrand48() % 100 != c.residue) lrand48();
        const size_t before = b.world->pickupDrops().size();
        zib::MobDieState::doReward(c.mob);
        EXPECT_EQ(b.world->pickupDrops().size() - before, c.drops);
    }
}

TEST(MobStates, LootFallsAtZeroFortyAndMinusForty) {
    MobBattle b;
    Mob* looter = b.enter(kTripleLooter, 600);
    ASSERT_NE(looter, nullptr);
    for (long seed = 1; seed < 50; ++seed) {
        srand48(seed);
        const size_t before = b.world->pickupDrops().size();
        zib::MobDieState::doReward(looter);
        if (b.world->pickupDrops().size() - before < 3) continue;
        const auto& drops = b.world->pickupDrops();
        EXPECT_FLOAT_EQ(drops[before].x, 600.0f);
        EXPECT_FLOAT_EQ(drops[before + 1].x, 640.0f);
        EXPECT_FLOAT_EQ(drops[before + 2].x, 560.0f);
        return;
    }
    ADD_FAILURE() << "no seed drew all three";
}

TEST(MobStates, ADeathWhoseFloatIsNotOneRewardsNothing) {
    MobBattle b;
    Mob* first = b.enter(kLooter, 600);
    Mob* second = b.enter(kLooter, 700);
    ASSERT_TRUE(first && second);
    srand48(3);
    while (peekLrand48() % 100 == 99) lrand48();
    float noReward = 0.0f;
    first->changeState(zib::STATE_DIE, &noReward);
    EXPECT_TRUE(b.world->pickupDrops().empty());
    EXPECT_FALSE(first->isAlive());
    second->addHp(-second->hp);
    EXPECT_EQ(b.world->pickupDrops().size(), 1u);
    EXPECT_FALSE(second->getMobSprite()->getHpBar()->isVisible());
    EXPECT_EQ(b.world->getKillCount(), 2);
}

TEST(MobStates, ThePlotBossStartsItsChapterWhenItDies) {
    MobBattle b;
    Mob* boss = b.enter(kPlotBoss, 600);
    ASSERT_NE(boss, nullptr);
    boss->addHp(-boss->hp);
    EXPECT_EQ(b.logWith("plot 307 starts").size(), 1u);
}

TEST(MobStates, ADeadMobFadesAndLeavesTheBattle) {
    MobBattle b;
    Mob* mob = b.enter(kBandit, 600);
    ASSERT_NE(mob, nullptr);
    b.frame();
    mob->addHp(-mob->hp);
    b.frame();
    EXPECT_EQ(mob->getChangeAnimName(), "die");
    ASSERT_TRUE(b.frameUntil([&] { return b.world->getMobs().empty(); }, 400));
}

}  // namespace
}  // namespace mob_test
