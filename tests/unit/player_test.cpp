// The hero unit: its numbers from the profile (or the tutorial copy's fixed
// ones), gold with its bonuses, damage scaled and at least 1, none once the
// battle is complete; SP paid for skills and prompt 503 when short; the
// push-back from the first mob it overlaps; the pet-skill warning that
// holds the battle for a second on the engine's scheduler; the pick-up
// burst's pool.
#include <gtest/gtest.h>

#include <vector>

#include "account/global_info.h"
#include "app/game_context.h"
#include "data/game_options.h"
#include "data/skill_data.h"
#include "engine/base/value.h"
#include "gui/shield_layer.h"
#include "hero/char_info.h"
#include "hero_fixture.h"
#include "meta/item_use_manager.h"
#include "save/save_fixture.h"
#include "skeleton/skeleton_node.h"
#include "unit/buff.h"
#include "unit/mob.h"
#include "unit/player_controller.h"
#include "unit/sprite_event.h"
#include "unit/state_manager.h"
#include "util/cooldown.h"
#include "world/level_manager.h"

namespace hero_test {
namespace {

using zib::Joystick;

// A passive skill of the profile: its kind and value.
zib::SkillData passive(int kind, float value) {
    zib::SkillData d;
    d.type = kind;
    d.arg1 = value;
    return d;
}

// The selected profile of an open archive, with its account.
class HeroProfile : public save_test::SaveTest {
protected:
    // The archive is opened before the account and the profile are created, as both belong to its
    // saved state. A fatal assertion here makes gtest skip the test body but still run TearDown,
    // which therefore has to cope with a half-built fixture.
    void SetUp() override {
        SaveTest::SetUp();
        ASSERT_TRUE(openArchive());
        GameContext::globalInfo = zib::GlobalInfo::create();
        GameContext::globalInfo->retain();
        profile_ = zib::CharInfo::create(0);
        ASSERT_NE(profile_, nullptr);
        profile_->retain();
    }
    void TearDown() override {
        // The level manager is a singleton that outlives the test, so a level started in one test
        // would otherwise still be running in the next.
        zib::LevelManager::instance()->clearLevel(nullptr);
        // Null when SetUp stopped before the profile was created.
        if (profile_) profile_->release();
        GameContext::shutdown();
        SaveTest::TearDown();
    }
    using GameContext = zib::GameContext;

    // Holds the reference retained in SetUp until TearDown releases it. The heroes in the tests
    // are locals, so they are gone before that release.
    zib::CharInfo* profile_ = nullptr;
};

TEST_F(HeroProfile, AHeroTakesItsNumbersFromItsProfile) {
    const zib::SkillData rushes = passive(3, 1.0f);
    const zib::SkillData sp = passive(4, 20.0f);
    profile_->setPassiveSkill(&rushes);
    profile_->setPassiveSkill(&sp);
    {
        // The hero lives in this inner block so that its destructor has run by the time the last
        // check reads the profile's player pointer.
        zib::Player hero;
        hero.init(profile_);
        hero.changeController(new zib::PlayerController());
        EXPECT_EQ(profile_->player, &hero);
        EXPECT_EQ(hero.baseAttack, profile_->atk());
        EXPECT_EQ(hero.baseArmor, profile_->def());
        EXPECT_EQ(hero.baseMaxHp, profile_->maxHp());
        EXPECT_EQ(hero.hp, hero.maxHp());
        // The passive of kind 4 is added as a flat number of points, here 20, not as a percentage.
        EXPECT_EQ(hero.spMax, profile_->maxSp() + 20);
        EXPECT_EQ(hero.sp, hero.spMax);
        EXPECT_EQ(hero.getFacing(), 1);
        EXPECT_EQ(hero.level(), profile_->getLevel());
        EXPECT_FLOAT_EQ(hero.scale, zib::physics::combat::playerScale);
        // The kind 3 passive of value 1 gives one extra rush, and with the ordinary one the hero
        // has 1 + 1 = 2.
        EXPECT_EQ(hero.extraRushTimes, 1);
        EXPECT_EQ(hero.rushTimes, 2) << "its idle counts them";
        EXPECT_EQ(hero.jumpTimes, 2);
    }
    EXPECT_EQ(profile_->player, nullptr) << "the profile forgets the hero with it";
}

// The copy is made from the same profile, yet none of the numbers checked here depend on it.
// Experience is swallowed: after 100000 points the copy still has 0 and stays at level 1.
TEST_F(HeroProfile, TheTutorialCopyFightsWithFixedNumbersAndNeverLevels) {
    zib::CharInfo* fake = profile_->genFakeCharInfo();
    zib::Player hero;
    hero.init(fake);
    hero.changeController(new zib::PlayerController());
    EXPECT_EQ(hero.baseAttack, 200);
    EXPECT_EQ(hero.baseArmor, 2900);
    EXPECT_EQ(hero.hp, 15000);
    EXPECT_EQ(hero.maxHp(), 15000);
    EXPECT_EQ(hero.sp, 15000);
    EXPECT_EQ(hero.spMax, 15000);
    EXPECT_EQ(hero.getFacing(), -1);
    EXPECT_EQ(hero.level(), 1);
    hero.addExp(100000);
    EXPECT_EQ(fake->getExp(), 0);
    EXPECT_EQ(hero.level(), 1);
}

TEST_F(HeroProfile, GoldGrowsByItsBuffAndOutsideTownByPassive9) {
    const zib::SkillData gold = passive(9, 5.0f);
    profile_->setPassiveSkill(&gold);
    zib::Player hero;
    hero.init(profile_);
    hero.getBuffProps()[zib::Buff::GOLD_PCT] = 20;
    zib::GlobalInfo* account = GameContext::globalInfo;
    struct Case {
        const char* what;
        // 0 means no level: the loop clears the current one instead of starting another, and the
        // passive still counts there.
        int level;
        int amount;
        int gold;
    };
    const Case cases[] = {
        {"10 at 125 %, truncated", 0, 10, 12},
        {"100 at 125 %", 0, 100, 125},
        {"in town no passive", zib::LevelManager::HOME_LEVEL, 100, 120},
        {"0 is taken and adds nothing", 0, 0, 0},
    };
    for (const Case& c : cases) {
        if (c.level)
            zib::LevelManager::instance()->startLevel(c.level);
        else
            zib::LevelManager::instance()->clearLevel(nullptr);
        // The account keeps its money from case to case, so each case compares the difference and
        // not the total.
        const int before = account->getMoney();
        EXPECT_TRUE(hero.addMoney(c.amount)) << c.what;
        EXPECT_EQ(account->getMoney() - before, c.gold) << c.what;
    }
    EXPECT_TRUE(hero.addItem(zib::Player::GOLD_ITEM, 10)) << "the gold items are money";
}

TEST(HeroUnit, DamageIsScaledAndAtLeastOneAndStopsWithTheBattle) {
    HeroBattle b;
    zib::Player* hero = b.hero();
    struct Case {
        int reduce;
        int delta;
        int lost;
    };
    // Half of 10 is 5, but half of 1 is 0.5 and is raised to 1. A reduction of 100 % would leave 0
    // and one of 150 % a negative amount; both still cost 1, so a large reduction can't turn a hit
    // into healing.
    const Case cases[] = {{0, -10, 10}, {50, -10, 5},   {50, -1, 1},
                          {100, -1, 1}, {100, -500, 1}, {150, -10, 1}};
    for (const Case& c : cases) {
        hero->getBuffProps()[zib::Buff::DAMAGE_REDUCE_PCT] = c.reduce;
        const int before = hero->hp;
        hero->addHp(c.delta);
        EXPECT_EQ(before - hero->hp, c.lost) << c.reduce << " % of " << c.delta;
    }
    // Full reduction would wipe out the 300 if healing were scaled like damage. The table has cost
    // 19 points in all, so the expected value has to allow for the cap at the maximum.
    hero->getBuffProps()[zib::Buff::DAMAGE_REDUCE_PCT] = 100;
    const int hp = hero->hp;
    hero->addHp(300);
    EXPECT_EQ(hero->hp, std::min(hp + 300, hero->maxHp())) << "healing is not scaled";
    // With the reduction still at 100 % a hit would cost 1 point, so unchanged health shows that
    // the hit was dropped altogether, not just scaled down.
    b.world()->battleState = zib::GameScene::COMPLETE;
    hero->addHp(-1000);
    EXPECT_EQ(hero->hp, std::min(hp + 300, hero->maxHp())) << "a finished battle hurts no more";
}

TEST(HeroUnit, ASkillCostsItsSpAndShortSpShowsPrompt503) {
    HeroBattle b;
    zib::Player* hero = b.hero();
    // Whirlwind (skill key 11 from standing) costs 30.
    hero->sp = 10;
    // The tap is acted on when the frames run, so the checks come after them.
    b.tap(Joystick::SKILL1);
    b.frames();
    EXPECT_EQ(b.logs("tips 503"), 1u);
    EXPECT_EQ(b.state(), zib::STATE_IDLE) << "nothing starts";
    EXPECT_EQ(hero->sp, 10);
    EXPECT_EQ(hero->getSkillCooldown(10015), nullptr) << "no cooldown either";

    // 40 covers the cost of 30 and leaves 10, the same amount the refused try left untouched.
    hero->sp = 40;
    b.tap(Joystick::SKILL1);
    b.frames();
    EXPECT_EQ(b.state(), zib::STATE_ATTACK);
    EXPECT_EQ(b.action(), "skill1_1");
    EXPECT_EQ(hero->sp, 10);
    const zib::Cooldown* cd = hero->getSkillCooldown(10015);
    ASSERT_NE(cd, nullptr);
    EXPECT_NE(cd->state, zib::Cooldown::kReady);

    // Cooling: refused without a prompt, and without paying.
    ASSERT_TRUE(b.until([&] { return b.state() == zib::STATE_IDLE; }, 240));
    // Topped up above the cost, so that the refusal can come from the cooldown alone and not from
    // short SP.
    hero->sp = 40;
    EXPECT_FALSE(hero->normalAttack(10015));
    EXPECT_EQ(hero->sp, 40);
    EXPECT_EQ(b.logs("tips 503"), 1u);
    // An unknown skill is no attack.
    EXPECT_FALSE(hero->normalAttack(99999));
}

TEST(HeroUnit, SpComesBackAPointEachRefillTimeFasterWithItsBonus) {
    HeroBattle b;
    zib::Player* hero = b.hero();
    // Starts below the maximum, because the timer rests while SP is full and nothing would come
    // back.
    hero->sp = hero->spMax - 3;
    b.frames();
    const int sp = hero->sp;
    // Stops a tenth of a second short of the refill, then the next step crosses it by about as
    // much.
    b.seconds(zib::option::spRefillTime - 0.1);
    EXPECT_EQ(hero->sp, sp);
    b.seconds(0.2);
    EXPECT_EQ(hero->sp, sp + zib::option::spRefillRate);
    // PROP 14 at 100: twice the pace.
    hero->getBuffProps()[zib::Buff::SP_REFILL_PCT] = 100;
    // A bonus of 100 % doubles the pace, so half the refill time, plus a small margin, brings the
    // next refill.
    b.seconds(zib::option::spRefillTime / 2 + 0.1);
    EXPECT_EQ(hero->sp, sp + 2 * zib::option::spRefillRate);
    // Full: the timer rests.
    hero->sp = hero->spMax;
    b.seconds(zib::option::spRefillTime);
    EXPECT_EQ(hero->sp, hero->spMax);
    EXPECT_FLOAT_EQ(hero->spRefillTimer, 0.0f);
}

TEST(HeroUnit, ASkillItemMakesTheHeroCastItsSkillUnlessItAttacksAlready) {
    HeroBattle b;
    zib::Player* hero = b.hero();
    const eng::ValueMap cry{{"id", 409998}, {"type", 2}, {"skill", 10031}};
    // Without a hero to cast it the item is refused.
    EXPECT_FALSE(zib::ItemUseManager::useMagicItem(cry, nullptr, nullptr, false));
    ASSERT_TRUE(zib::ItemUseManager::useMagicItem(cry, hero, nullptr, false));
    EXPECT_EQ(b.state(), zib::STATE_ATTACK);
    EXPECT_EQ(b.action(), "skill3") << "the action that casts Battle Cry";
    EXPECT_FALSE(zib::ItemUseManager::useMagicItem(cry, hero, nullptr, false))
        << "not while attacking";
    // Waits for the cast to end, so that the next refusal is due to the skill itself and not to an
    // attack under way.
    ASSERT_TRUE(b.until([&] { return b.state() == zib::STATE_IDLE; }, 120));
    // A bandit's swing: no action of the hero's graph casts it.
    const eng::ValueMap swing{{"id", 409997}, {"type", 2}, {"skill", 50101}};
    EXPECT_FALSE(zib::ItemUseManager::useMagicItem(swing, hero, nullptr, false));
    EXPECT_EQ(b.state(), zib::STATE_IDLE);
}

TEST(HeroUnit, OnlyTheFirstOverlappingMobPushesTheHeroAFrame) {
    HeroBattle b;
    zib::Player* hero = b.hero();
    zib::GameScene* world = b.world();
    const float x = hero->getPositionX();
    const float y = hero->getPositionY();
    // Wolves push (their rows' flag 0x4); the first stands to the left.
    zib::Mob* left = world->genMob(1102, x - 10.0f, y, 0, "", 1);
    zib::Mob* right = world->genMob(1102, x + 10.0f, y, 0, "", -1);
    ASSERT_NE(left, nullptr);
    ASSERT_NE(right, nullptr);
    std::vector<zib::Unit*> bodies;
    world->getBodyCollisionObj(bodies);
    // The order matters: the push comes from the first overlapping body in this list, and the
    // checks below expect that to be the left wolf.
    ASSERT_EQ(bodies, (std::vector<zib::Unit*>{left, right}));
    // A speed the standing hero keeps: the push is that speed over a frame.
    b.physics()->vx = 600.0f;
    // The wolves stand 10 to either side, so pushes from both would not add up to one full frame
    // of travel to the right.
    const float before = hero->getPositionX();
    b.frames();
    EXPECT_NEAR(hero->getPositionX() - before, 600.0f * b.dt(), 0.01f)
        << "pushed right by the left one only";
    // Dodging, nothing pushes it.
    hero->getSpecialState().setState(zib::SpecialState::NO_BODY_PUSH);
    const float dodging = hero->getPositionX();
    b.frames();
    EXPECT_FLOAT_EQ(hero->getPositionX(), dodging);
}

TEST(HeroUnit, ThePetWarningHoldsTheBattleForASecondOnTheEnginesScheduler) {
    HeroBattle b;
    zib::SpriteEvent pause;
    pause.type = zib::SpriteEvent::SKILL_PAUSE;
    pause.text = "7";
    b.hero()->handleAnimationEvent(pause);
    EXPECT_TRUE(b.scene->isPaused());
    zib::ShieldLayer* shield = zib::GameContext::shieldLayer_;
    ASSERT_NE(shield, nullptr);
    EXPECT_FALSE(shield->children().empty()) << "the warning shows on the shield";
    const int stateBefore = b.hero()->getState();
    b.seconds(0.5);
    EXPECT_TRUE(b.scene->isPaused());
    // 0.5 + 0.6 = 1.1 s, just past the second the warning lasts.
    b.seconds(0.6);
    EXPECT_FALSE(b.scene->isPaused()) << "the end ran although the game scheduler was held";
    // Reads the context's pointer again instead of the local one, which is not to be used once the
    // shield has gone.
    EXPECT_EQ(zib::GameContext::shieldLayer_, nullptr);
    EXPECT_EQ(b.hero()->getState(), stateBefore);
}

// The pool size counts idle bursts: 0 while one plays, 1 when it has finished, and 0 again when it
// is reused or has been idle too long.
TEST(HeroUnit, PickUpBurstsComeBackToThePoolAndLeaveItLater) {
    HeroBattle b;
    zib::Player* hero = b.hero();
    hero->playItemEffect(200001, {400.0f, 240.0f});
    EXPECT_EQ(hero->itemEffectPoolSize(), 0u) << "playing";
    ASSERT_TRUE(b.until([&] { return hero->itemEffectPoolSize() == 1; }, 120));
    hero->playItemEffect(200001, {300.0f, 240.0f});
    EXPECT_EQ(hero->itemEffectPoolSize(), 0u) << "the idle one is taken again";
    ASSERT_TRUE(b.until([&] { return hero->itemEffectPoolSize() == 1; }, 120));
    // The 4 s of idling plus a small margin.
    b.seconds(4.2);
    EXPECT_EQ(hero->itemEffectPoolSize(), 0u) << "an idle burst goes after 4 s";
}

}  // namespace
}  // namespace hero_test
