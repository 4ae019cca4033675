// Buffs on units in a battle world: the chance, the refusals, the walk over
// the running buffs (replacing, blocking, dispelling), ticks and life, and
// what each class does to its target.
#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "battle_fixture.h"
#include "buff_tables.h"
#include "data/buff_data.h"
#include "data/resource_manager.h"
#include "data/unit_data.h"
#include "skeleton/skeleton_node.h"
#include "sprite_fixture.h"
#include "unit/buff.h"
#include "unit/buff_manager.h"
#include "unit/special_state.h"
#include "unit/state.h"
#include "unit/unit_sprite.h"
#include "util/shader_manager.h"

namespace unit_test {
namespace {

using zib::Buff;
using zib::BuffManager;
using zib::SpecialState;

// Every state has a program of its own number.
struct AllPrograms : zib::ShaderProgramSource {
    zib::ShaderProgramHandle programAt(int index) const override {
        return zib::ShaderProgramHandle{index};
    }
};

// A unit that keeps what it is told about its buffs and shaders.
class BuffUnit : public FrameUnit {
public:
    using FrameUnit::FrameUnit;
    void updateBuffState(const zib::BuffData* data, bool fresh) override {
        told.push_back({data ? data->id : 0, fresh});
    }
    void showShaderProgram(zib::ShaderProgramHandle program) override {
        shown.push_back(program.index);
        FrameUnit::showShaderProgram(program);
    }
    const zib::MobData* getMobData() const override { return mobData; }

    struct Told {
        int id;
        bool fresh;
        bool operator==(const Told&) const = default;
    };
    std::vector<Told> told;
    std::vector<int> shown;
    const zib::MobData* mobData = nullptr;
};

struct BuffBattle {
    BuffBattle() {
        loadBuffTables();
        zib::ShaderManager::getInstance()->setProgramSource(std::make_shared<AllPrograms>());
        lend("fx_test");
        lend("bing");
    }
    ~BuffBattle() {
        zib::ShaderManager::getInstance()->setProgramSource(nullptr);
        for (const std::string& key : lent) zib::ResourceManager::instance().releaseSkelData(key);
    }
    void lend(const std::string& key) {
        zib::ResourceManager::instance().loadSkelData(key, sprite_test::fixture(), -1);
        lent.push_back(key);
    }
    BuffUnit* unit(int type = zib::Object::MOB, bool withSprite = true) {
        BuffUnit* u = b.spawn<BuffUnit>(type, 200.0f + 100.0f * count++, 95, nullptr, withSprite);
        b.frame();
        return u;
    }
    Buff* give(int id, zib::Unit* target, int level = 1) {
        return BuffManager::addBattleBuff(id, level, target, nullptr);
    }
    // Frames for about seconds.
    void run(float seconds) { b.frame(static_cast<int>(seconds * 60.0f + 0.5f)); }

    std::vector<std::string> lent;
    Battle b;
    int count = 0;
};

// Bucket of a draw of 1 to 100: c / 42949672 + 1.
constexpr uint32_t kBucket = 42949672u;

TEST(BuffManager, ARateBelowAHundredPassesWhenTheDrawIsWithinIt) {
    BuffBattle t;
    BuffUnit* u = t.unit();
    eng::Random& random = t.b.app.engine().random();
    // Draws 50, 51, 1, 100, then one redrawn (at or above 100 buckets) that
    // gives 1.
    random.setScript({49 * kBucket, 50 * kBucket, 0u, 99 * kBucket + 5, 100 * kBucket, 3u});
    const bool want[] = {true, false, true, false, true};
    for (bool w : want) {
        EXPECT_EQ(t.give(2012, u) != nullptr, w);
        u->removeAllBuff(false);
    }
    EXPECT_EQ(random.scriptLeft(), 0u);
    // A certain buff draws nothing.
    random.setScript({99 * kBucket});
    EXPECT_NE(t.give(2001, u), nullptr);
    EXPECT_EQ(random.scriptLeft(), 1u);

    // Over many seeded draws, about half.
    random.seed(7);
    int given = 0;
    for (int i = 0; i < 2000; ++i) {
        if (t.give(2012, u)) ++given;
        u->removeBuff(2012, false);
    }
    EXPECT_GT(given, 900);
    EXPECT_LT(given, 1100);
}

TEST(BuffManager, RefusalsLeaveTheTargetAlone) {
    BuffBattle t;
    BuffUnit* mob = t.unit();
    // Not alive, unknown.
    BuffUnit* dead = t.unit();
    dead->changeState(zib::STATE_DIE);
    EXPECT_EQ(t.give(2001, dead), nullptr);
    EXPECT_EQ(t.give(4242, mob), nullptr);
    EXPECT_EQ(BuffManager::createBuff(4242, 1, mob, nullptr), nullptr);
    // Class 2: refused by a mob whose record names a buff, and by the
    // counted invincibility.
    zib::MobData proof;
    proof.buffId = 7;
    mob->mobData = &proof;
    EXPECT_EQ(t.give(2002, mob), nullptr);
    mob->mobData = nullptr;
    ASSERT_NE(t.give(2009, mob), nullptr);
    EXPECT_EQ(t.give(2002, mob), nullptr);
    EXPECT_NE(t.give(2001, mob), nullptr) << "other classes pass";
    mob->removeBuff(2009, false);
    EXPECT_NE(t.give(2002, mob), nullptr);
}

TEST(BuffManager, ASameStateBuffReplacesTheRunningOneWithoutShowingTheOldLook) {
    BuffBattle t;
    BuffUnit* u = t.unit();
    zib::ShaderManager* shaders = zib::ShaderManager::getInstance();
    shaders->setShader(u, zib::ShaderManager::kPoison);
    const zib::BuffData* first = zib::ResourceManager::instance().getBuffData(2021);
    const zib::BuffData* second = zib::ResourceManager::instance().getBuffData(2022);

    Buff* ember = t.give(2021, u);
    ASSERT_NE(ember, nullptr);
    EXPECT_EQ(u->told.back(), (BuffUnit::Told{2021, true}));
    EXPECT_EQ(u->shown.back(), zib::ShaderManager::programIndexOf(zib::ShaderManager::kFire));
    EXPECT_EQ(u->getSprite()->buffStackCount(first), 1);

    u->shown.clear();
    Buff* again = t.give(2022, u);
    ASSERT_NE(again, nullptr);
    EXPECT_EQ(u->hasBuff(2021), nullptr);
    EXPECT_EQ(u->hasBuff(2022), again);
    EXPECT_FALSE(again->replaced) << "the mark is the old one's";
    // A replacement: no buff-gain news, and the poison never shows between.
    EXPECT_EQ(u->told.back(), (BuffUnit::Told{2022, false}));
    EXPECT_EQ(u->shown,
              std::vector<int>{zib::ShaderManager::programIndexOf(zib::ShaderManager::kFire)});
    EXPECT_EQ(u->getSprite()->buffStackCount(first), 0);
    EXPECT_EQ(u->getSprite()->buffStackCount(second), 1);
    EXPECT_NE(u->getSprite()->getCurrentLoopEffect(), nullptr);

    // Ended by time, it gives the earlier look back.
    u->shown.clear();
    t.run(5.1f);
    EXPECT_EQ(u->hasBuff(2022), nullptr);
    EXPECT_EQ(u->shown,
              std::vector<int>{zib::ShaderManager::programIndexOf(zib::ShaderManager::kPoison)});
    EXPECT_EQ(u->getSprite()->getCurrentLoopEffect(), nullptr);
}

TEST(BuffManager, ABlockChangesNothingAndADispelRemovesTheOthers) {
    BuffBattle t;
    BuffUnit* u = t.unit();
    ASSERT_NE(t.give(2014, u), nullptr);
    EXPECT_EQ(t.give(2002, u), nullptr) << "the ward blocks a burn";

    // The cleanse would dispel the battle cry (earlier in the walk), but the
    // curse blocks the cleanse: the cry stays as it was.
    Buff* cry = t.give(2001, u);
    ASSERT_NE(cry, nullptr);
    ASSERT_NE(t.give(2019, u), nullptr);
    EXPECT_EQ(t.give(2015, u), nullptr);
    EXPECT_EQ(u->hasBuff(2001), cry);
    EXPECT_FALSE(cry->ended);
    EXPECT_FALSE(cry->replaced);
    EXPECT_EQ(u->buffProp(Buff::ATTACK_PCT), 22);
    EXPECT_EQ(u->getBuffs().size(), 3u);

    u->removeBuff(2019, false);
    u->told.clear();
    ASSERT_NE(t.give(2015, u), nullptr);
    EXPECT_EQ(u->hasBuff(2001), nullptr);
    EXPECT_EQ(u->buffProp(Buff::ATTACK_PCT), 0);
    EXPECT_NE(u->hasBuff(2014), nullptr) << "a state not on the list stays";
    EXPECT_EQ(u->told, (std::vector<BuffUnit::Told>{{2015, true}})) << "the dispel is quiet";
}

TEST(BuffTicks, IntervalsCountsAndLifeTimes) {
    struct Case {
        int id;
        float at;
        int hpLost;
        bool running;
    };
    const Case cases[] = {
        // Interval 0: one tick, at the first frame, and no more; gone with
        // its life.
        {2004, 0.1f, 1, true},
        {2004, 1.9f, 1, true},
        {2004, 2.1f, 1, false},
        // Interval -1: no tick.
        {2005, 1.9f, 0, true},
        {2005, 2.1f, 0, false},
        // Every second: 10 at 1, 2 and 3 s; gone at 3.5 s.
        {2002, 0.9f, 0, true},
        {2002, 1.1f, 10, true},
        {2002, 3.1f, 30, true},
        {2002, 3.6f, 30, false},
        // At most 3 ticks: it ends at the third with life left.
        {2006, 2.9f, 2, true},
        {2006, 3.1f, 3, false},
        // No life time: it stays.
        {2007, 8.0f, 0, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.id) + " at " + std::to_string(c.at));
        BuffBattle t;
        BuffUnit* u = t.unit();
        u->baseMaxHp = u->hp = 1000;
        ASSERT_NE(t.give(c.id, u), nullptr);
        t.run(c.at);
        EXPECT_EQ(1000 - u->hp, c.hpLost);
        EXPECT_EQ(u->hasBuff(c.id) != nullptr, c.running);
    }
}

TEST(BuffTicks, ABuffEndedByItsTickAndItsLifeInOneFrameIsUndoneOnce) {
    BuffBattle t;
    BuffUnit* u = t.unit();
    // Its one tick and its life both fall at 1 s.
    ASSERT_NE(t.give(2020, u), nullptr);
    EXPECT_EQ(u->buffProp(Buff::ATTACK), 10);
    t.run(1.1f);
    EXPECT_EQ(u->hasBuff(2020), nullptr);
    EXPECT_EQ(u->buffProp(Buff::ATTACK), 0) << "its change taken back once";

    // Removing an ended buff again, within the walk, does nothing.
    ASSERT_NE(t.give(2020, u), nullptr);
    u->buffsLocked = true;
    u->removeBuff(2020, true);
    u->removeBuff(2020, true);
    u->buffsLocked = false;
    EXPECT_EQ(u->buffProp(Buff::ATTACK), 0);
    t.b.frame();
    EXPECT_EQ(u->hasBuff(2020), nullptr) << "the walk deletes it";
}

TEST(BuffClasses, AShieldAbsorbsAndReturnsTheOverflow) {
    BuffBattle t;
    BuffUnit* u = t.unit();
    u->baseMaxHp = u->hp = 400;
    auto* shield = dynamic_cast<zib::ShieldBuff*>(t.give(2007, u));
    ASSERT_NE(shield, nullptr);
    EXPECT_EQ(shield->getShield(), 50);
    EXPECT_EQ(shield->apply(30), 0);
    EXPECT_EQ(shield->getShield(), 20);
    EXPECT_NE(u->hasBuff(2007), nullptr);
    EXPECT_EQ(shield->apply(45), 25) << "what it could not hold";
    EXPECT_EQ(u->hasBuff(2007), nullptr);
}

TEST(BuffClasses, OverlappingInvincibilityHoldsUntilTheLastEnds) {
    BuffBattle t;
    BuffUnit* u = t.unit();
    u->baseMaxHp = 100;
    u->hp = 50;
    // Two holders of state 11 at once (the manager would let the second
    // replace the first, which also holds).
    Buff* shortOne = BuffManager::createBuff(2008, 1, u, nullptr);
    Buff* longOne = BuffManager::createBuff(2009, 1, u, nullptr);
    ASSERT_TRUE(u->addBuff(shortOne, false));
    ASSERT_TRUE(u->addBuff(longOne, false));
    EXPECT_EQ(u->getSpecialState().useCount(SpecialState::INVINCIBLE_COUNTED), 2);
    // An invincible mob shows it once.
    const auto stack = zib::ShaderManager::getInstance()->stack(u);
    EXPECT_EQ(std::count_if(stack.begin(), stack.end(), [](const auto& e) { return e.state == 1; }),
              1);
    // Harm from a buff changes nothing; a heal still heals.
    ASSERT_NE(t.give(2004, u), nullptr);
    ASSERT_NE(t.give(2003, u), nullptr);
    t.run(1.05f);
    EXPECT_EQ(u->hp, 60);
    EXPECT_EQ(u->hasBuff(2008), nullptr);
    EXPECT_TRUE(u->isInvincible()) << "the second still holds";
    t.run(1.0f);
    EXPECT_EQ(u->hasBuff(2009), nullptr);
    EXPECT_FALSE(u->isInvincible());
    EXPECT_TRUE(zib::ShaderManager::getInstance()->stack(u).empty());

    // Through the manager the second replaces the first and the unit stays
    // invincible.
    ASSERT_NE(t.give(2008, u), nullptr);
    ASSERT_NE(t.give(2009, u), nullptr);
    EXPECT_EQ(u->hasBuff(2008), nullptr);
    EXPECT_TRUE(u->isInvincible());
    EXPECT_EQ(u->getSpecialState().useCount(SpecialState::INVINCIBLE_COUNTED), 1);
}

TEST(BuffClasses, MaxHpChangesMoveHpWithTheMaximum) {
    BuffBattle t;
    BuffUnit* u = t.unit();
    u->baseMaxHp = u->hp = 100;
    ASSERT_NE(t.give(2017, u), nullptr);
    EXPECT_EQ(u->maxHp(), 200);
    EXPECT_EQ(u->hp, 200) << "at full hp it rises as much";
    u->removeBuff(2017, true);
    EXPECT_EQ(u->maxHp(), 100);
    EXPECT_EQ(u->hp, 100) << "above the new maximum it falls to it";

    u->hp = 50;
    ASSERT_NE(t.give(2017, u), nullptr);
    EXPECT_EQ(u->hp, 150);
    u->hp = 80;
    u->removeBuff(2017, true);
    EXPECT_EQ(u->hp, 80) << "below the new maximum it stays";
}

TEST(BuffClasses, FrozenStopsTheUnitInIceThatShattersOnlyAtItsEnd) {
    for (bool early : {false, true}) {
        SCOPED_TRACE(early ? "broken early" : "its full time");
        BuffBattle t;
        BuffUnit* u = t.unit();
        u->changeState(zib::STATE_RUN);
        ASSERT_NE(t.give(2010, u), nullptr);
        EXPECT_TRUE(u->getSpecialState().isState(SpecialState::FROZEN));
        EXPECT_TRUE(u->getStateManager()->isInState(zib::STATE_IDLE));
        zib::UnitSprite* sprite = u->getSprite();
        ASSERT_TRUE(sprite->isFrozen());
        ASSERT_NE(sprite->getIceNode(), nullptr);
        if (early)
            u->removeBuff(2010, true);
        else
            t.run(1.1f);
        EXPECT_FALSE(u->getSpecialState().isState(SpecialState::FROZEN));
        EXPECT_FALSE(sprite->isFrozen());
        EXPECT_EQ(sprite->getIceNode()->isVisible(), !early) << "a shatter shows, then hides";
        EXPECT_FLOAT_EQ(sprite->getTimeScale(), 1.0f);
    }
}

TEST(BuffClasses, IronBodyPalsyEffectsAndAttackedValues) {
    BuffBattle t;
    BuffUnit* u = t.unit();
    u->baseMaxHp = u->hp = 1000;
    // Iron body: counted, with its shader while it runs.
    ASSERT_NE(t.give(2023, u), nullptr);
    EXPECT_TRUE(u->isIronBody());
    t.run(1.1f);
    EXPECT_FALSE(u->isIronBody());
    EXPECT_TRUE(zib::ShaderManager::getInstance()->stack(u).empty());

    // Palsy: each tick hurts and jolts into the hurt state.
    ASSERT_NE(t.give(2013, u), nullptr);
    t.run(0.55f);
    EXPECT_EQ(u->hp, 998);
    EXPECT_TRUE(u->getStateManager()->isInState(zib::STATE_BE_HURT));

    // The effect buff heals by a share of the maximum.
    u->removeBuff(2013, true);
    u->hp = 500;
    ASSERT_NE(t.give(2018, u), nullptr);
    t.run(1.05f);
    EXPECT_EQ(u->hp, 600);

    // The attacked buff writes its three values while it runs.
    ASSERT_NE(t.give(2016, u, 2), nullptr);
    EXPECT_EQ(u->attackedBuffTrigger, 2);
    EXPECT_EQ(u->attackedBuffLevel, 2);
    EXPECT_EQ(u->attackedBuffValue, 20);
    u->removeBuff(2016, true);
    EXPECT_EQ(u->attackedBuffTrigger + u->attackedBuffLevel + u->attackedBuffValue, 0);
}

TEST(BuffClasses, SlotValuesGrowWithTheLevelInFloat) {
    BuffBattle t;
    BuffUnit* u = t.unit();
    Buff* cry = t.give(2001, u, 3);
    ASSERT_NE(cry, nullptr);
    EXPECT_FLOAT_EQ(cry->slotValue(0), 26.0f);
    EXPECT_FLOAT_EQ(cry->slotValue(5), 0.0f);
    EXPECT_EQ(u->buffProp(Buff::ATTACK_PCT), 26);
    EXPECT_EQ(cry->getSType(), 0);
    EXPECT_EQ(cry->getState(), 101);
    EXPECT_FLOAT_EQ(cry->getLifeTime(), 10.0f);
}

}  // namespace
}  // namespace unit_test
