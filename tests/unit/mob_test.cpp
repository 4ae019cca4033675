// AI units and mobs: a mob built from its record, its skill lists and the
// AI's skill choice, skill range, the iron-body gauge and its break, drops
// on hit, who can be hit, hit points and bars, special and friendly mobs
// and the tutorial's deaths.
#include <climits>
#include <cmath>
#include <limits>
#include <string>
#include <vector>

#include "data/skill_data.h"
#include "data/unit_data.h"
#include "engine/nodes/sprite.h"
#include "gui/hp_bar.h"
#include "mob_fixture.h"
#include "unit/skill.h"
#include "unit/special_state.h"
#include "util/cooldown.h"
#include "world/camera.h"

namespace mob_test {
namespace {

using zib::Mob;
using zib::SpecialState;

// The parentheses of the call keep the preprocessor from splitting a braced list at its commas
// inside EXPECT_EQ, and the parameter gives the braces a type.
std::vector<int> ids(const std::vector<int>& v) {
    return v;
}

TEST(Mob, InitTakesItsRecord) {
    MobBattle b;
    Mob* mob = b.make(kBandit);
    ASSERT_NE(mob, nullptr);
    EXPECT_EQ(mob->getType(), zib::Object::MOB);
    EXPECT_EQ(mob->getCamp(), zib::Object::CAMP_MOB);
    EXPECT_EQ(mob->hp, 300);
    EXPECT_EQ(mob->maxHp(), 300);
    EXPECT_EQ(mob->attack(), 30);
    EXPECT_EQ(mob->armor(), 5);
    EXPECT_EQ(mob->runSpeed, 120);
    EXPECT_FLOAT_EQ(mob->getBeforeTime(), 0.3f);
    EXPECT_EQ(mob->getPatrolRange(), 200);
    EXPECT_EQ(mob->hitAnimNames, (std::vector<std::string>{"hit0", "hit1"}));
    EXPECT_EQ(mob->getNormalAttackIds(), ids({50101}));
    EXPECT_TRUE(mob->getSkillIds().empty());
    EXPECT_EQ(mob->getRunAwaySkillId(), -1);
    delete mob;
}

TEST(Mob, RankAndFlightChooseTheBarAndTheShadow) {
    // The bar goes by rank and the shadow by flight, so the two vary apart: the boss has a shadow
    // but no bar, the flying mob a bar but no shadow.
    struct Case {
        const char* what;
        int row;
        bool bar, shadow, flies;
    };
    const Case cases[] = {
        {"a normal mob", kBandit, true, true, false},
        {"a boss shows its health on the HUD", kBanditBoss, false, true, false},
        {"an elite", kArcher, true, true, false},
        {"a flying normal mob", kWisp, true, false, true},
    };
    MobBattle b;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Mob* mob = b.make(c.row);
        ASSERT_NE(mob, nullptr);
        EXPECT_EQ(mob->getMobSprite()->getHpBar() != nullptr, c.bar);
        EXPECT_EQ(mob->getSprite()->getShadowNode() != nullptr, c.shadow);
        EXPECT_EQ(mob->isFly, c.flies);
        EXPECT_EQ(mob->getPhysics()->gravityOn, !c.flies);
        delete mob;
    }
}

TEST(Mob, InitFailsWithoutItsRecordOrSkeleton) {
    MobBattle b;
    // Failure is a null pointer, both for an unknown number and for a record whose skeleton cannot
    // be had. Both genMob overloads pass it on and leave nothing in either list.
    EXPECT_EQ(b.make(424242), nullptr);
    EXPECT_EQ(b.make(kNoSkeleton), nullptr);
    EXPECT_EQ(b.world->genMob(kNoSkeleton, 100, 95, 0, "", 1), nullptr);
    EXPECT_EQ(b.world->genMob(kNoSkeleton, 100, 95, 0, 0.5f, 0, "", 1), nullptr);
    EXPECT_TRUE(b.world->getMobs().empty());
    EXPECT_TRUE(b.world->getPendingMobs().empty());
}

TEST(Mob, SkillListsSkipEmptyUnknownAndMalformedIds) {
    MobBattle b;
    Mob* mob = b.make(kBandit);
    ASSERT_NE(mob, nullptr);
    // Bars part the lists in the order normal attacks, skills, run-away skill; commas part the ids
    // within one. Loading appends and keeps duplicates: 50101 is there from the record, so the
    // normal attacks become 50101, 50101, 50201.
    mob->loadSkillIds("50101,50201|50301,,51301|51302");
    EXPECT_EQ(mob->getNormalAttackIds(), ids({50101, 50101, 50201}));
    EXPECT_EQ(mob->getSkillIds(), ids({50301, 51301}));
    EXPECT_EQ(mob->getRunAwaySkillId(), 51302);
    // A run-away skill only with exactly three parts.
    mob->switchLoadSkillIds(1);
    // With four parts the third, 51302, is not taken as the run-away skill, and the 51302 from the
    // load before is gone too.
    mob->loadSkillIds("50101|50201|51302|42004");
    EXPECT_EQ(mob->getRunAwaySkillId(), -1);
    delete mob;

    b.app.clearLog();
    Mob* bad = b.make(kBadSkills);
    ASSERT_NE(bad, nullptr);
    EXPECT_EQ(bad->getNormalAttackIds(), ids({50101}));
    EXPECT_EQ(bad->getSkillIds(), ids({50201}));
    EXPECT_EQ(b.logWith("no skill 77777").size(), 1u);
    EXPECT_EQ(b.logWith("\"x\" in").size(), 1u);
    delete bad;
}

TEST(Mob, EachFormTakesItsOwnSkillLists) {
    MobBattle b;
    Mob* mob = b.make(kTaotie);
    ASSERT_NE(mob, nullptr);
    EXPECT_EQ(mob->getNormalAttackIds(), ids({51301}));
    EXPECT_EQ(mob->getSkillIds(), ids({42004, 51302}));
    // Switching replaces the lists, unlike loadSkillIds, which adds to them: form 2 leaves only
    // 51302, form 3 only 42004, and going back to form 1 brings its two skills again without
    // duplicates.
    mob->switchLoadSkillIds(2);
    EXPECT_EQ(mob->getSkillIds(), ids({51302}));
    mob->switchLoadSkillIds(3);
    EXPECT_EQ(mob->getSkillIds(), ids({42004}));
    mob->switchLoadSkillIds(1);
    EXPECT_EQ(mob->getSkillIds(), ids({42004, 51302}));
    delete mob;
}

TEST(AIUnit, AReadySkillAtRandomElseTheNormalAttacksInTurn) {
    MobBattle b;
    Mob* mob = b.make(kBare);
    ASSERT_NE(mob, nullptr);
    mob->loadSkillIds("50101,50201|50301,51301");
    // The scripted draw from 0 to 1 is the index into the ready skills: 1 picks 51301, 0 picks
    // 50301. Neither has been put on cooldown yet.
    scriptIntIn(b.app.engine(), 0, 1, 1);
    EXPECT_EQ(mob->getAISkill()->getId(), 51301);
    scriptIntIn(b.app.engine(), 0, 1, 0);
    EXPECT_EQ(mob->getAISkill()->getId(), 50301);
    // Skills are made once, on first use, and kept.
    EXPECT_EQ(mob->getSkill(50301), mob->getSkill(50301));
    EXPECT_EQ(mob->getSkill(77777), nullptr);

    zib::CooldownManager* cds = mob->getCooldowns();
    // With 50301 cooling only 51301 is left to choose. With both cooling the choice falls to the
    // normal attacks, which go round in list order: 50101, 50201, then 50101 again.
    cds->start(50301, 5000, 0);
    EXPECT_EQ(mob->getAISkill()->getId(), 51301);
    cds->start(51301, 5000, 0);
    EXPECT_EQ(mob->getAISkill()->getId(), 50101);
    EXPECT_EQ(mob->getAISkill()->getId(), 50201);
    EXPECT_EQ(mob->getAISkill()->getId(), 50101);

    mob->switchLoadSkillIds(1);
    // The empty first part leaves no normal attack, and the one skill is put on cooldown, so there
    // is nothing to choose and callers get null.
    mob->loadSkillIds("|50301");
    cds->start(50301, 5000, 0);
    EXPECT_EQ(mob->getAISkill(), nullptr);
    delete mob;
}

TEST(AIUnit, SkillRangeIsTheDistanceInXOrIn3D) {
    MobBattle b;
    Mob* mob = b.make(kBandit);
    ASSERT_NE(mob, nullptr);
    zib::Unit target(zib::Object::HERO, 1);
    mob->setPos(500, 95, 0);
    EXPECT_FALSE(mob->isInSkillRange(&target));  // no upcoming skill

    // Both ends of a range count as inside: 75, 100 and 450 pass, while 76, 99 and 451 do not. The
    // side does not matter, and the row 300 up passes because these skills measure x alone.
    struct Case {
        int skill;
        float dx, dy;
        bool inRange;
    };
    // 50101: up to 75; 50301: 100 to 450.
    const Case cases[] = {{50101, 75, 0, true},   {50101, -75, 0, true}, {50101, 76, 0, false},
                          {50101, 60, 300, true}, {50301, 99, 0, false}, {50301, 100, 0, true},
                          {50301, 450, 0, true},  {50301, 451, 0, false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.skill) + " at " + std::to_string(c.dx));
        mob->setUpcomingSkill(mob->getSkill(c.skill));
        target.setPos(500 + c.dx, 95 + c.dy, 0);
        EXPECT_EQ(mob->isInSkillRange(&target), c.inRange);
    }

    // FLAG_RANGE_3D brings y into the measure. Both places below are 60 across, so by x alone both
    // would be within 100; the first fails only because of its height.
    zib::SkillData wide = unit_test::skillRecord(88001);
    wide.flags = zib::Skill::FLAG_RANGE_3D;
    wide.range = 100;
    mob->addSkill(zib::Skill::makeSkill(&wide));
    mob->setUpcomingSkill(mob->getSkill(88001));
    target.setPos(560, 185, 0);  // 60 across, 90 up: 108 away
    EXPECT_FALSE(mob->isInSkillRange(&target));
    target.setPos(560, 150, 0);  // 60 across, 55 up: 81 away
    EXPECT_TRUE(mob->isInSkillRange(&target));
    delete mob;
}

TEST(AIUnit, TimersCountDownToZero) {
    MobBattle b;
    Mob* mob = b.enter(kBandit, 600);
    ASSERT_NE(mob, nullptr);
    // Six frames are 0.1 s, longer than either timer. Both must stop at 0 and not run on to -0.05
    // and -0.08; the before time, still running, goes from 0.3 to 0.2.
    mob->setAttackCd(0.05f);
    mob->setRunAwayCooldown(0.02f);
    b.frame(6);
    EXPECT_FLOAT_EQ(mob->getAttackCd(), 0.0f);
    EXPECT_FLOAT_EQ(mob->getRunAwayCooldown(), 0.0f);
    EXPECT_NEAR(mob->getBeforeTime(), 0.2f, 1e-5f);
}

TEST(Mob, IronBodyBreaksForTenSecondsAndHalvesTheArmour) {
    MobBattle b;
    Mob* boss = b.enter(kTaotie, 600);
    ASSERT_NE(boss, nullptr);
    EXPECT_TRUE(boss->isIronBody());
    boss->reduceIronBodyValue(100);
    EXPECT_EQ(boss->getIronBodyValue(), 200);
    EXPECT_EQ(boss->armor(), 20);

    // 250 is more than the 200 left, so the gauge stops at 0 instead of going below. The same call
    // halves the armour from 20 to 10 and starts the 10 s timer, the hit-stop and the camera
    // shake.
    boss->reduceIronBodyValue(250);
    EXPECT_EQ(boss->getIronBodyValue(), 0);
    EXPECT_FALSE(boss->isIronBody());
    EXPECT_EQ(boss->armor(), 10);
    EXPECT_FLOAT_EQ(boss->getIronBodyTimer(), 10.0f);
    ASSERT_TRUE(b.world->hitStop().running());
    EXPECT_FLOAT_EQ(b.world->hitStop().resumeTimer, 0.1f);
    EXPECT_FLOAT_EQ(b.world->hitStop().scale, 0.0f);
    EXPECT_EQ(unit_test::shakeKind(*b.world->getCamera()), 6);
    EXPECT_FLOAT_EQ(b.world->getCamera()->getShakeDuration(), 0.5f);
    // A broken gauge wears no further.
    boss->reduceIronBodyValue(50);
    EXPECT_EQ(boss->getIronBodyValue(), 0);
    // The slow motion follows the hit-stop by 0.1 s.
    EXPECT_LT(b.world->getSlowMotion().activeType(), 0);
    // The cap of 30 frames ends the loop should the slow motion never come, and the check after it
    // then fails. At 60 frames a second 0.1 s is 6 frames, with one either way for rounding.
    int frames = 0;
    while (b.world->getSlowMotion().activeType() < 0 && frames < 30) {
        b.frame();
        ++frames;
    }
    EXPECT_EQ(b.world->getSlowMotion().activeType(), 3);
    EXPECT_NEAR(frames, 6, 1);

    // The frames run in the loop are taken off, so this stops 588 frames after the break. The next
    // 20 make 608, about 10.1 s, just past the timer, and the gauge and armour are back in full.
    b.frame(588 - frames);  // 9.8 s after the break
    EXPECT_EQ(boss->getIronBodyValue(), 0);
    EXPECT_EQ(boss->armor(), 10);
    b.frame(20);
    EXPECT_EQ(boss->getIronBodyValue(), 300);
    EXPECT_EQ(boss->armor(), 20);
    EXPECT_TRUE(boss->isIronBody());
}

TEST(Mob, AFallLateInABreakBringsTheGaugeBackOnLanding) {
    for (bool late : {false, true}) {
        SCOPED_TRACE(late ? "knocked down 6 s into the break" : "knocked down at once");
        MobBattle b;
        unit_test::FrameUnit* hero = b.hero(200);
        Mob* boss = b.enter(kTaotie, 600);
        ASSERT_NE(boss, nullptr);
        boss->reduceIronBodyValue(300);
        if (late) b.frame(360);
        boss->handleBeAttacked(hero, 1, 100.0f, 800.0f, 0, 0.0f, 0.0f, 0, false, false);
        ASSERT_EQ(boss->getPhysics()->stance(), zib::UnitPhysics::FALLING);
        // Late in the break the knock-down sets the timer to 0 at once, and the gauge is back by
        // the landing. Early on, the timer keeps running and the boss lands with an empty gauge
        // and armour 10.
        EXPECT_EQ(boss->getIronBodyTimer() == 0.0f, late);
        ASSERT_TRUE(
            b.frameUntil([&] { return boss->getStateManager()->isInState(zib::STATE_LAND); }));
        EXPECT_EQ(boss->getIronBodyValue(), late ? 300 : 0);
        EXPECT_EQ(boss->armor(), late ? 20 : 10);
    }
}

TEST(Mob, EveryHitDrawsItsHitLottery) {
    MobBattle b;
    unit_test::FrameUnit* hero = b.hero(200);
    Mob* mob = b.enter(kHitLooter, 600);
    ASSERT_NE(mob, nullptr);
    mob->handleBeAttacked(hero, 5, 0, 0, 0, 0, 0, 0, false, false);
    mob->handleBeAttacked(hero, 5, 0, 0, 0, 0, 0, 0, false, false);
    ASSERT_EQ(b.world->pickupDrops().size(), 2u);
    const auto& drop = b.world->pickupDrops()[0];
    ASSERT_EQ(drop.rewards.size(), 1u);
    EXPECT_EQ(drop.rewards[0].id, 200001);
    EXPECT_EQ(drop.rewards[0].num, 2);
    EXPECT_FLOAT_EQ(drop.x, 600.0f);
    EXPECT_EQ(mob->hp, 290);
    // A dead mob only reels.
    mob->addHp(-mob->hp);
    mob->handleBeAttacked(hero, 5, 0, 0, 0, 0, 0, 0, false, false);
    EXPECT_EQ(b.world->pickupDrops().size(), 2u);
    EXPECT_TRUE(mob->getStateManager()->isInState(zib::STATE_DIE));
}

TEST(Mob, WhoCanBeHit) {
    MobBattle b;
    Mob* mob = b.enter(kBandit, 600);
    ASSERT_NE(mob, nullptr);
    b.frame();
    EXPECT_TRUE(mob->canBeAttacked());
    mob->setIsEnteringScene(true);
    EXPECT_FALSE(mob->canBeAttacked());
    mob->setIsEnteringScene(false);
    mob->getSpecialState().setState(SpecialState::INVINCIBLE);
    EXPECT_FALSE(mob->canBeAttacked());
    mob->getSpecialState().clearState(SpecialState::INVINCIBLE);
    // Dead and knocked into the air: it can still be juggled, invincible or
    // not.
    mob->addHp(-mob->hp);
    mob->onGround = false;
    // This is set to show that it does not count for a dead mob in the air. Only onGround changes
    // afterwards, so landing alone ends the juggling.
    mob->untouchable = true;
    EXPECT_TRUE(mob->canBeAttacked());
    mob->onGround = true;
    EXPECT_FALSE(mob->canBeAttacked());
}

TEST(Mob, HitPointsInSixtyFourBits) {
    MobBattle b;
    Mob* mob = b.enter(kBandit, 600);
    ASSERT_NE(mob, nullptr);
    mob->addHp(1000);
    EXPECT_EQ(mob->hp, 300);
    // Half of INT_MAX taken off leaves 1073741824, and the bar stands at 0.5. A percentage worked
    // out as that times 100 in 32 bits would overflow.
    mob->baseMaxHp = mob->hp = INT_MAX;
    mob->addHp(-(INT_MAX / 2));
    ASSERT_NE(mob->getMobSprite()->getHpBar(), nullptr);
    EXPECT_FLOAT_EQ(mob->getMobSprite()->getHpBar()->getBar()->scaleX(), 0.5f);
    mob->addHp(INT_MIN);
    EXPECT_EQ(mob->hp, 0);
    EXPECT_FALSE(mob->isAlive());
    EXPECT_FALSE(mob->getMobSprite()->getHpBar()->isVisible());

    // No maximum: 0 %, and the mob dies without a division by it.
    Mob* empty = b.enter(kBandit, 900);
    // The hit points are held to the maximum, so with a maximum of 0 a loss of 1 is enough to
    // kill.
    empty->baseMaxHp = 0;
    empty->addHp(-1);
    EXPECT_EQ(empty->hp, 0);
    EXPECT_FALSE(empty->isAlive());
}

TEST(Mob, BossRushStatsStayInTheIntRange) {
    struct Case {
        int base;
        float rate, factor;
        int want;
    };
    const float nan = std::numeric_limits<float>::quiet_NaN();
    // The result is base x rate x factor, held to the int range: 2000000000 x 1.2 is 2.4 billion
    // and becomes INT_MAX. Converting a float beyond int, or a NaN, is undefined in C++, and a NaN
    // slips through plain comparisons, so it needs its own answer, 0.
    const Case cases[] = {{1000, 1.5f, 2.0f, 3000},       {6000, 1.0f, 0.5f, 3000},
                          {INT_MAX, 2.0f, 2.0f, INT_MAX}, {2000000000, 1.2f, 1.0f, INT_MAX},
                          {INT_MIN, 2.0f, 1.0f, INT_MIN}, {100, nan, 1.0f, 0}};
    for (const Case& c : cases)
        EXPECT_EQ(Mob::scaledStat(c.base, c.rate, c.factor), c.want) << c.base << " x " << c.rate;
}

TEST(SpecialMob, NeverLosesHitPointsAndFlinchesForFiveSeconds) {
    MobBattle b;
    unit_test::FrameUnit* hero = b.hero(200);
    auto* mob = b.make<zib::SpecialMob>(kBandit);
    ASSERT_NE(mob, nullptr);
    b.world->mobEnterScene(mob, 600, 95, 0, "", -1);
    ASSERT_EQ(b.world->getSpecialMobs().size(), 1u);
    EXPECT_TRUE(mob->ignoresKnockBack());
    b.frame();
    // A hit of 50 costs no hit points. It sets the flinch instead, which changes the standing
    // animation and shuts out further hits until it is over.
    mob->handleBeAttacked(hero, 50, 100, 100, 0, 0, 0, 0, true, false);
    EXPECT_EQ(mob->hp, 300);
    EXPECT_TRUE(mob->getSpecialState().isState(SpecialState::FLINCH));
    EXPECT_EQ(mob->getChangeAnimName(), "stand_2");
    EXPECT_FALSE(mob->canBeAttacked());
    // 290 frames are about 4.8 s and 15 more make about 5.1 s, so the two checks stand on either
    // side of the 5 s.
    b.frame(290);
    EXPECT_TRUE(mob->getSpecialState().isState(SpecialState::FLINCH));
    b.frame(15);
    EXPECT_FALSE(mob->getSpecialState().isState(SpecialState::FLINCH));
    EXPECT_TRUE(mob->canBeAttacked());
}

TEST(FriendlyMob, HuntsTheNearestMobAndLeavesAtZero) {
    MobBattle b;
    Mob* far = b.enter(kBandit, 900);
    Mob* nearer = b.enter(kBandit, 700);
    Mob* tie = b.enter(kBandit, 300);
    // Seen from the ally at 500 the mobs are 400, 200 and 200 away, so two share the shortest
    // distance.
    zib::FriendlyMob* ally = b.world->genFriendlyMob(kBandit, 500, 95);
    ASSERT_TRUE(far && nearer && tie && ally);
    EXPECT_EQ(ally->getCamp(), zib::Object::CAMP_FRIENDLY_MOB);
    // Friendly numbers run from 600 for the whole process.
    EXPECT_GE(ally->getId(), 600);
    ASSERT_EQ(b.world->getFriendlyMobs().size(), 1u);
    EXPECT_EQ(b.world->getMobs().size(), 3u);
    // 200 either way: the later one in the list.
    EXPECT_EQ(ally->findNearestEnemy(), tie);
    tie->addHp(-tie->hp);
    EXPECT_EQ(ally->findNearestEnemy(), nearer);
    EXPECT_TRUE(ally->isHostile(*nearer));
    EXPECT_FALSE(nearer->isHostile(*ally));

    // An ally at 0 does not enter the death state. The next frame takes it out of the world's
    // list, so the pointer should not be relied on after that.
    ally->addHp(-ally->hp);
    EXPECT_FALSE(ally->isAlive());
    EXPECT_FALSE(ally->getStateManager()->isInState(zib::STATE_DIE));
    b.frame();
    EXPECT_TRUE(b.world->getFriendlyMobs().empty());
}

TEST(Mob, TheTutorialsDeathsBringTheNextMobsAndTheGuides) {
    MobBattle b;
    zib::LevelManager::instance()->startLevel(zib::LevelManager::GUIDE_LEVEL);
    Mob* first = b.enter(kTutorialFirst, 400);
    ASSERT_NE(first, nullptr);
    first->addHp(-first->hp);
    EXPECT_EQ(b.logWith("guide 21 has no step").size(), 1u);
    // The dead first mob may still be in the world's list, so it is left out by its template. The
    // list holds units, hence the cast.
    std::vector<Mob*> next;
    for (zib::Unit* u : b.world->getMobs())
        if (auto* m = dynamic_cast<Mob*>(u); m && m->getTemplateId() != kTutorialFirst)
            next.push_back(m);
    ASSERT_EQ(next.size(), 2u);
    EXPECT_EQ(next[0]->getTemplateId(), kTutorialSecond);
    EXPECT_FLOAT_EQ(next[0]->getPositionX(), 800.0f);
    EXPECT_FLOAT_EQ(next[0]->getPositionY(), 130.0f);
    EXPECT_EQ(next[1]->getTemplateId(), kTutorialThird);
    EXPECT_FLOAT_EQ(next[1]->getPositionX(), 1200.0f);

    // The second mob's death brings neither the guide nor the portals. Once the third is dead too,
    // each comes, and just once.
    next[0]->addHp(-next[0]->hp);
    EXPECT_TRUE(b.logWith("guide 11").empty());
    EXPECT_TRUE(b.logWith("the portals play their go effect").empty());
    next[1]->addHp(-next[1]->hp);
    EXPECT_EQ(b.logWith("guide 11 has no step").size(), 1u);
    EXPECT_EQ(b.logWith("the portals play their go effect").size(), 1u);
}

}  // namespace
}  // namespace mob_test
