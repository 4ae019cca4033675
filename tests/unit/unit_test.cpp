// The unit's numbers, boxes, verbs, buffs and display shake.
#include <functional>
#include <memory>

#include "battle_fixture.h"
#include "data/buff_data.h"
#include "data/skill_data.h"
#include "unit/buff.h"
#include "unit/group_buff.h"
#include "unit/skill.h"
#include "unit/special_state.h"
#include "util/cooldown.h"

namespace unit_test {
namespace {

using zib::Buff;
using zib::SpecialState;
using zib::Unit;

TEST(Unit, PropertiesAddThePercentOfTheBaseAndTruncate) {
    struct Case {
        int base, flat, pct, expected;
    };
    const Case cases[] = {
        {333, 0, 10, 366},  // 333 + 33.3
        {333, 7, 10, 373}, {100, -20, -50, 30}, {0, 15, 200, 15}, {1, 0, 0, 1},
    };
    FrameUnit u(zib::Object::MOB, 1);
    for (const Case& c : cases) {
        u.baseAttack = u.baseArmor = u.baseMaxHp = c.base;
        // The whole map is replaced for each row, so no property of an earlier row can leak into
        // the next sum.
        u.getBuffProps() = {{Buff::ATTACK, c.flat}, {Buff::ATTACK_PCT, c.pct},
                            {Buff::ARMOR, c.flat},  {Buff::ARMOR_PCT, c.pct},
                            {Buff::MAX_HP, c.flat}, {Buff::MAX_HP_PCT, c.pct}};
        EXPECT_EQ(u.attack(), c.expected) << c.base << " " << c.flat << " " << c.pct;
        EXPECT_EQ(u.armor(), c.expected);
        EXPECT_EQ(u.maxHp(), c.expected);
    }
    // Each number reads its own properties only.
    u.getBuffProps() = {{Buff::ATTACK_PCT, 50},
                        {Buff::CRT_RATE, 300},
                        {Buff::ANTI_PER, 4},
                        {Buff::ANTI_DAMAGE_PER, 2},
                        {Buff::ANTI_DAMAGE, 9}};
    // Attack gains 50 % and reads 150, while armor with the same base stays at 100 because
    // ATTACK_PCT is not its property. The critical rate is a plain sum, 100 + 300.
    u.baseAttack = u.baseArmor = 100;
    u.baseCrtRate = 100;
    EXPECT_EQ(u.attack(), 150);
    EXPECT_EQ(u.armor(), 100);
    EXPECT_EQ(u.crtRate(), 400);
    EXPECT_EQ(u.antiPer(), 4);
    EXPECT_EQ(u.antiDamagePer(), 2);
    EXPECT_EQ(u.antiDamage(), 9);
    u.spMax = 80;
    u.getBuffProps()[Buff::MAX_HP] = 500;
    EXPECT_EQ(u.maxSp(), 80);
}

TEST(Unit, BoxesAreMirroredWhenFacingLeftThenScaledAndMoved) {
    Battle b;
    FrameUnit* u = b.spawn(zib::Object::MOB, 100, 50, nullptr, true);
    // The scale stretches the offsets of a box, not the position of the unit, so the x edges of
    // the attack box become 100 + 10 * 2 = 120 and 100 + 40 * 2 = 180.
    u->scale = 2.0f;
    // y bounds given high-low stay so when facing right.
    u->attackBox = {10, 20, 40, 5};
    EXPECT_EQ(u->getAttackBox(), (zib::Rect2D{120, 90, 180, 60}));
    u->setFacing(-1);
    // Mirroring turns the x offsets 10..40 into -40..-10, giving 100 - 80 = 20 and 100 - 20 = 80
    // after scaling. The y bounds come out low-high here, 60 then 90, unlike the 90 then 60 of the
    // same box facing right.
    EXPECT_EQ(u->getAttackBox(), (zib::Rect2D{20, 60, 80, 90}));
    // The body box "bd" of the fixture is -20..20 by 0..70.
    EXPECT_EQ(u->getBodyBox(), (zib::Rect2D{60, 50, 140, 190}));
    u->attackBox = {};
    EXPECT_TRUE(zib::Rect2D{}.isEmpty());
}

// No single input decides the answer. With stance NONE an idle unit may not walk, yet a landing
// one may, and an attacking one may if its flag allows it; a running unit in stance WALK is still
// stopped by freezing.
TEST(Unit, WalkingIsBarredByStatesFreezingAndPendingStances) {
    Battle b;
    FrameUnit* u = b.spawn(zib::Object::MOB, 200, 95, nullptr, false);
    b.frame(3);
    struct Case {
        int state;
        bool moveWhileAttacking;
        int stance;
        bool frozen;
        bool canWalk;
    };
    using P = zib::UnitPhysics;
    const Case cases[] = {
        {zib::STATE_IDLE, false, P::NONE, false, false},
        {zib::STATE_RUN, false, P::WALK, false, true},
        {zib::STATE_ATTACK, false, P::NONE, false, false},
        {zib::STATE_ATTACK, true, P::NONE, false, true},
        {zib::STATE_BE_HURT, false, P::NONE, false, false},
        {zib::STATE_LAND, false, P::NONE, false, true},
        {zib::STATE_RUN, false, P::WALK, true, false},
        {zib::STATE_RUN, false, P::JUMP_PENDING, false, false},
        {zib::STATE_RUN, false, P::FALLING, false, false},
    };
    // The rows share one unit, so each round sets the state, the flag, the stance and the frozen
    // bit anew. The bit has to be cleared as well as set, or the frozen row would also decide the
    // rows after it.
    for (const Case& c : cases) {
        u->changeState(c.state);
        u->canMoveWhileAttacking = c.moveWhileAttacking;
        u->getPhysics()->setForcedStance(c.stance);
        if (c.frozen)
            u->getSpecialState().setState(SpecialState::FROZEN);
        else
            u->getSpecialState().clearState(SpecialState::FROZEN);
        EXPECT_EQ(u->canWalk(), c.canWalk) << "state " << c.state << " stance " << c.stance;
    }
    u->changeState(zib::STATE_DIE);
    EXPECT_FALSE(u->canWalk());
}

TEST(Unit, SkillsCastDuringAnAttackOnlyWithTheirFlag) {
    // Skills are made from pointers to these records, and static storage keeps the records alive
    // for longer than the unit and its skills.
    static zib::SkillData plain;
    static zib::SkillData castable;
    static zib::SkillData castable20;
    plain.id = 20;
    castable.id = 30;
    castable.flags = zib::Skill::FLAG_CAST_WHILE_ATTACKING;
    // This one has the id of the plain skill but the flag of the castable one. Had it replaced the
    // held skill, canAttack(20) would be true during the attack hold below.
    castable20 = castable;
    castable20.id = 20;
    FrameUnit u(zib::Object::MOB, 1);
    // Id 30 goes in before id 20, so that getting 20 first from getCastableSkill shows an order by
    // id and not by insertion.
    ASSERT_TRUE(u.addSkill(zib::Skill::makeSkill(&castable)));
    ASSERT_TRUE(u.addSkill(zib::Skill::makeSkill(&plain)));
    EXPECT_FALSE(u.addSkill(zib::Skill::makeSkill(&castable20))) << "a held id stays";
    EXPECT_TRUE(u.canAttack(20));
    u.getSpecialState().setState(SpecialState::ATTACK_HOLD);
    EXPECT_FALSE(u.canAttack(20));
    EXPECT_TRUE(u.canAttack(30));
    EXPECT_FALSE(u.canAttack(99));

    // Castable in id order, skipping those that cool down.
    EXPECT_EQ(u.getCastableSkill()->getId(), 20);
    // ATTACK_HOLD is still set here, and canAttack(20) is false under it, yet getCastableSkill
    // returned 20. Its choice follows the cooldowns and does not stand in for canAttack.
    u.getCooldowns()->start(20, 1000, 0);
    EXPECT_EQ(u.getCastableSkill()->getId(), 30);
    u.getCooldowns()->start(30, 1000, 0);
    EXPECT_EQ(u.getCastableSkill(), nullptr);
}

// The cooldown is given in milliseconds and must run out between frame 59 and frame 62. The small
// gap around one second leaves room for rounding of the frame time, but not for an error that
// grows with each frame.
TEST(Unit, CooldownsRunOnBattleTimeWithoutDrift) {
    Battle b;
    FrameUnit* u = b.spawn(zib::Object::MOB, 200, 95, nullptr, false);
    b.frame();
    u->getCooldowns()->start(20, 1000, 0);
    b.frame(59);
    EXPECT_TRUE(u->isSkillCooling(20)) << "59 frames are short of 1 s";
    b.frame(3);
    EXPECT_FALSE(u->isSkillCooling(20)) << "62 frames are past 1 s";
}

TEST(Unit, SpecialStatesOfBuffsCountTheirHolders) {
    SpecialState s;
    s.setState(SpecialState::INVINCIBLE_COUNTED);
    s.setState(SpecialState::INVINCIBLE_COUNTED);
    s.clearState(SpecialState::INVINCIBLE_COUNTED);
    EXPECT_TRUE(s.isState(SpecialState::INVINCIBLE_COUNTED)) << "one holder is left";
    s.clearState(SpecialState::INVINCIBLE_COUNTED);
    EXPECT_FALSE(s.isState(SpecialState::INVINCIBLE_COUNTED));
    // This clear has no matching set. The count must stop at 0, because a count of -1 would
    // swallow the next holder's set and leave that unit vulnerable.
    s.clearState(SpecialState::INVINCIBLE_COUNTED);
    EXPECT_EQ(s.useCount(SpecialState::INVINCIBLE_COUNTED), 0);
    // Other states are plain bits.
    s.setState(SpecialState::FROZEN);
    s.setState(SpecialState::FROZEN);
    s.clearState(SpecialState::FROZEN);
    EXPECT_FALSE(s.isState(SpecialState::FROZEN));
    // 63 is the highest state that fits in 64 bits, and 64 must be ignored: shifting a 64-bit
    // value by 64 is undefined in C++. Comparing the whole word also shows that the states cleared
    // before left no bit behind.
    s.setState(63);
    s.setState(64);
    EXPECT_EQ(s.bits(), uint64_t{1} << 63);
}

TEST(Unit, InvincibleAndIronBodyComeFromTheirSpecialStates) {
    Battle b;
    FrameUnit* u = b.spawn(zib::Object::MOB, 200, 95, nullptr, false);
    EXPECT_TRUE(u->canBeAttacked());
    // Each state is cleared before the next one is set, so every check rests on one state alone.
    // The plain and the counted form must both be honoured.
    for (int s : {SpecialState::INVINCIBLE, SpecialState::INVINCIBLE_COUNTED}) {
        u->getSpecialState().setState(s);
        EXPECT_TRUE(u->isInvincible());
        EXPECT_FALSE(u->canBeAttacked());
        u->getSpecialState().clearState(s);
    }
    for (int s :
         {SpecialState::IRON_BODY_SKILL, SpecialState::IRON_BODY_COUNTED, SpecialState::FROZEN}) {
        u->getSpecialState().setState(s);
        EXPECT_TRUE(u->isIronBody()) << s;
        u->getSpecialState().clearState(s);
        EXPECT_FALSE(u->isIronBody()) << s;
    }
    // An iron body loses hit points but is not hurt.
    u->getSpecialState().setState(SpecialState::IRON_BODY_SKILL);
    // The hit has no attacker, so this path must cope with a null one. The damage of 30 takes the
    // unit from 100 to 70, and the state stays idle although the hit carries nonzero values
    // besides the damage.
    u->handleBeAttacked(nullptr, 30, 500, 500, 0, 0, 0, 0, false, false);
    EXPECT_EQ(u->hp, 70);
    EXPECT_TRUE(u->getStateManager()->isInState(zib::STATE_IDLE));
    u->untouchable = true;
    u->getSpecialState().clearState(SpecialState::IRON_BODY_SKILL);
    EXPECT_FALSE(u->canBeAttacked());
}

// The warning comes on when hit points cross from above 20 % to below it, so it depends on the old
// value as well as the new one. With a maximum of 1000 the limit is 200.
TEST(Unit, TheHerosWarningFollowsTwentyPercentStrictly) {
    Battle b;
    FrameUnit* hero = b.spawn(zib::Object::HERO, 200, 95, nullptr, false);
    hero->baseMaxHp = 1000;
    struct Case {
        int from, to;
        bool warning;
    };
    const Case cases[] = {
        {210, 190, true},   // 21 % -> 19 %
        {190, 300, false},  // 19 % -> 30 %
        {200, 190, false},  // from exactly 20 % it does not come on
    };
    // The order of the rows matters, as they share one battle. The second row switches the warning
    // off, so in the third it can only be on if the step from 200 to 190 switched it on.
    for (const Case& c : cases) {
        // The starting value is written directly, so that only the addHp call below counts as a
        // change of hit points.
        hero->hp = c.from;
        hero->addHp(c.to - c.from);
        EXPECT_EQ(b.world->isWarningOn(), c.warning) << c.from << " -> " << c.to;
    }
    // A unit without a maximum dies at 0 and shows no bar.
    FrameUnit* none = b.spawn(zib::Object::MOB, 400, 95, nullptr, false);
    // With a maximum of 0 a share of hit points has no meaning, so addHp must reach the death of
    // the unit without relying on one.
    none->baseMaxHp = 0;
    none->hp = 0;
    none->addHp(-5);
    EXPECT_FALSE(none->isAlive());
}

TEST(Unit, HitsDuringTheHurtFlashRenewItWithoutStackingIt) {
    Battle b;
    FrameUnit* u = b.spawn(zib::Object::MOB, 600, 95, nullptr, false);
    b.frame(3);
    zib::ShaderManager* shaders = zib::ShaderManager::getInstance();
    u->handleBeAttacked(nullptr, 1, 0, 0, 0, 0, 0, 0, false, false);
    b.frame(3);
    // The second hit lands while the flash of the first is still running. It must restart the time
    // and leave a single entry, since a second entry would need a second removal.
    u->handleBeAttacked(nullptr, 1, 0, 0, 0, 0, 0, 0, false, false);
    EXPECT_EQ(shaders->stack(u), (std::vector<zib::ShaderManager::Entry>{{Unit::SHADER_HURT, 1}}));
    // Twelve frames are about 0.2 s, enough for a 0.15 s flash counted from the second hit.
    b.frame(12);
    EXPECT_TRUE(shaders->stack(u).empty()) << "0.15 s after the last hit the flash is gone";
    EXPECT_EQ(u->hp, 98);
}

TEST(Unit, TheNearestHostileTargetWinsAndATieGoesToTheFirst) {
    Battle b;
    FrameUnit* hero = b.spawn(zib::Object::HERO, 500, 95, nullptr, false);
    FrameUnit* left = b.spawn(zib::Object::MOB, 400, 95, nullptr, false);
    FrameUnit* right = b.spawn(zib::Object::MOB, 600, 95, nullptr, false);
    b.spawn(zib::Object::MOB, 900, 95, nullptr, false);
    // This mob is only 10 away and would be the nearest by far; its camp alone keeps it out of the
    // targets.
    FrameUnit* friendly = b.spawn(zib::Object::MOB, 510, 95, nullptr, false);
    friendly->setCamp(zib::Object::CAMP_FRIENDLY_MOB);
    b.frame();
    std::vector<Unit*> targets;
    // The mobs at 400 and 600 are both 100 away and inside 150, while the one at 900 is 400 away.
    // The list keeps the order of spawning, which is also what settles the tie.
    hero->getTargets(0, targets, 150, 50);
    EXPECT_EQ(targets, (std::vector<Unit*>{left, right}));
    EXPECT_EQ(hero->getNearestTarget(0, 150, 50), left);
    EXPECT_EQ(hero->getNearestTarget(0, 100, 50), nullptr) << "the range is exclusive";
    right->die();
    EXPECT_EQ(hero->getNearestTarget(0, 150, 50), left);
    left->die();
    EXPECT_EQ(hero->getNearestTarget(0, 150, 50), nullptr) << "the dead are no targets";
}

// A result of -1 means looping and 1 means a single run. The start of a name is not enough to
// decide: "stand_4" and "stand_1_2" loop, but "stand_5" does not.
TEST(Unit, LoopingAnimationsAreKnownByName) {
    for (const char* n : {"stand_1", "stand_2", "run_loop", "stand_3", "stand_4", "jump_up",
                          "jump_down", "walk", "wall", "stand_1_2", "fish_2", "fish_3"})
        EXPECT_EQ(Unit::getAnimLoop(n), -1) << n;
    for (const char* n : {"fell", "downlie", "rise", "hit0", "die", "stand_5", ""})
        EXPECT_EQ(Unit::getAnimLoop(n), 1) << n;
}

TEST(Unit, TheShakeFadesWithTheCubeOfItsElapsedShare) {
    Battle b;
    FrameUnit* u = b.spawn(zib::Object::MOB, 100, 95, nullptr, true);
    // Random draws of 0.75 give r = 0.5.
    b.app.engine().random().setScript({0xC0000000u, 0xC0000000u, 0xC0000000u});
    // The two strengths differ so that mixed-up axes would show. Halfway through, x is off by 10 *
    // 0.875 * 0.5 = 4.375 and y by 20 * 0.875 * 0.5 = 8.75.
    u->shake(10.0f, 20.0f, 1.0f);
    u->refreshDisplay(0.5f);
    // k = 1 - 0.5^3 = 0.875.
    EXPECT_FLOAT_EQ(u->getSprite()->position().x, 100.0f + 10.0f * 0.875f * 0.5f);
    EXPECT_FLOAT_EQ(u->getSprite()->position().y, 95.0f + 20.0f * 0.875f * 0.5f);
    // The elapsed time is now 1.25 s of 1 s. Without a limit, k would be 1 - 1.25^3, about -0.95,
    // and the sprite would jump to the other side instead of resting at its place.
    u->refreshDisplay(0.75f);
    EXPECT_FLOAT_EQ(u->getSprite()->position().x, 100.0f) << "ended: k = 0";
    u->refreshDisplay(0.1f);
    EXPECT_FLOAT_EQ(u->getSprite()->position().x, 100.0f);
}

// ---- Buffs --------------------------------------------------------------

struct Tally {
    // The counts are kept outside the buff so that they can still be read once the buff is
    // deleted. Removes and deletes are separate because a buff can be freed without having its
    // change undone.
    int adds = 0, removes = 0, deletes = 0;
};

// A buff that reports its life to a tally and can run a hook in its update. The default life time
// of -1 sets no limit, so such a buff stays until something ends it.
struct TestBuff : Buff {
    Tally* tally;
    std::function<void(TestBuff&)> onUpdate;
    TestBuff(int id, Unit* target, Tally* t, float life = -1.0f,
             const zib::BuffData* data = nullptr)
        : Buff(id, data, 1, target, nullptr), tally(t) {
        lifeTime_ = life;
    }
    ~TestBuff() override { ++tally->deletes; }
    // Unlike remove and update, this does not call the base, so adding a test buff does nothing
    // but count.
    void add() override { ++tally->adds; }
    void remove() override {
        ++tally->removes;
        Buff::remove();
    }
    // The hook runs after the base update, so whatever it does to the unit or to other buffs
    // happens while the unit is still walking its buffs.
    void update(float dt) override {
        Buff::update(dt);
        if (onUpdate) onUpdate(*this);
    }
};

TEST(UnitBuffs, AHeldIdRefusesTheNewBuffWithoutRunningIt) {
    // Declared outside the block, so that the counts can be checked after the unit and both buffs
    // are gone.
    Tally held, fresh;
    {
        FrameUnit u(zib::Object::MOB, 1);
        ASSERT_TRUE(u.addBuff(new TestBuff(7, &u, &held), false));
        // addBuff takes ownership only when it returns true. The refused buff stays with its
        // caller, and the unique_ptr frees it at the end of the block.
        auto refused = std::make_unique<TestBuff>(7, &u, &fresh);
        EXPECT_FALSE(u.addBuff(refused.get(), false));
        EXPECT_EQ(u.hasBuff(7)->getTarget(), &u);
        EXPECT_EQ(fresh.adds, 0) << "its change would never be undone";
        EXPECT_EQ(held.adds, 1);
    }
    // The unit deleted what it held; the refused one was its caller's.
    EXPECT_EQ(held.deletes, 1);
    EXPECT_EQ(fresh.deletes, 1);
    EXPECT_EQ(fresh.removes, 0);
}

TEST(UnitBuffs, ABuffEndedDuringTheWalkIsDeletedByTheWalk) {
    Battle b;
    FrameUnit* u = b.spawn(zib::Object::MOB, 200, 95, nullptr, false);
    Tally t;
    auto* first = new TestBuff(1, u, &t);
    auto* second = new TestBuff(2, u, &t, 0.05f);
    // The first ends the second, which is later in the walk.
    first->onUpdate = [u](TestBuff&) { u->removeBuff(2, true); };
    u->addBuff(first, true);
    u->addBuff(second, true);
    // The first buff repeats its request on later updates, when id 2 is no longer held. Such a
    // call must do nothing, or the remove would be counted twice.
    b.frame(2);
    EXPECT_EQ(t.removes, 1);
    EXPECT_EQ(t.deletes, 1) << "the ended buff went in the same walk";
    EXPECT_EQ(u->hasBuff(2), nullptr);
    EXPECT_NE(u->hasBuff(1), nullptr);
    // A life time that runs out ends the buff; the next walk deletes it.
    auto* timed = new TestBuff(3, u, &t, 0.1f);
    u->addBuff(timed, true);
    // Eight frames are about 0.13 s: some six for the life time of 0.1 s, and the rest for the
    // walk that deletes the buff. The tally is shared, so the 2 deletes are those of buffs 2 and
    // 3.
    b.frame(8);
    EXPECT_EQ(u->hasBuff(3), nullptr);
    EXPECT_EQ(t.deletes, 2);
}

TEST(UnitBuffs, ABuffThatKillsItsUnitLeavesNoBuffAfterTheWalk) {
    Battle b;
    FrameUnit* u = b.spawn(zib::Object::MOB, 200, 95, nullptr, false);
    b.frame();
    Tally t;
    auto* poison = new TestBuff(1, u, &t);
    // The unit dies inside the update of its own buff, with two more buffs still to be visited.
    // The poison cannot be freed on the spot, because its update and this very hook are still
    // running.
    poison->onUpdate = [u](TestBuff&) { u->addHp(-1000); };
    u->addBuff(poison, true);
    u->addBuff(new TestBuff(2, u, &t), true);
    u->addBuff(new TestBuff(3, u, &t), true);
    b.frame(2);
    EXPECT_FALSE(u->isAlive());
    EXPECT_TRUE(u->getBuffs().empty());
    // Death undoes each buff exactly once, including the one that caused it, and then frees each
    // once.
    EXPECT_EQ(t.removes, 3);
    EXPECT_EQ(t.deletes, 3);
}

TEST(UnitBuffs, AUnitThatGoesEndsItsBuffsAndLeavesItsGroupBuffs) {
    Tally removed, kept;
    {
        Battle b;
        FrameUnit* u = b.spawn(zib::Object::HERO, 200, 95, nullptr, false);
        FrameUnit* other = b.spawn(zib::Object::HERO, 300, 95, nullptr, false);
        b.frame();
        // The world owns the group buffs; the returned pointers serve only for the checks. The
        // unit is sender of one and target of the other, because both links have to be cut when it
        // goes.
        zib::GroupBuff* sent =
            b.world->addGroupBuff(std::make_unique<zib::GroupBuff>(77, nullptr), 2);
        zib::GroupBuff* held =
            b.world->addGroupBuff(std::make_unique<zib::GroupBuff>(78, nullptr), 2);
        sent->addSender(u);
        held->addTarget(u);
        held->addTarget(other);
        u->addBuff(new TestBuff(1, u, &removed), true);
        u->addBuff(new TestBuff(2, u, &removed), true);
        other->addBuff(new TestBuff(1, other, &kept), true);
        // The unit and its buffs are gone by the end of the next frame. This differs from dying,
        // where remove does run for each buff.
        b.world->removeUnit(u);
        b.frame();
        // Deleted without their remove: nothing is left to undo on the unit.
        EXPECT_EQ(removed.deletes, 2);
        EXPECT_EQ(removed.removes, 0);
        EXPECT_FALSE(sent->hasSender(u));
        EXPECT_FALSE(held->hasTarget(u));
        EXPECT_TRUE(held->hasTarget(other));
        // The other hero holds a buff with the same id 1, which must not be touched when the first
        // hero's buffs go.
        EXPECT_EQ(kept.deletes, 0);
    }
    // A unit still alive when the battle closes goes the same way.
    EXPECT_EQ(kept.deletes, 1);
}

TEST(UnitBuffs, RemovingAllOrOnlyTheClassTwoBuffs) {
    static zib::BuffData classTwo;
    classTwo.sType = 2;
    static zib::BuffData other;
    Tally t;
    FrameUnit u(zib::Object::MOB, 1);
    u.addBuff(new TestBuff(1, &u, &t, -1, &classTwo), true);
    u.addBuff(new TestBuff(2, &u, &t, -1, &other), true);
    u.addBuff(new TestBuff(3, &u, &t, -1, &classTwo), true);
    // True limits the call to buffs whose data has sType 2, so 1 and 3 go and 2 stays. No frame
    // runs in this test, so outside a walk the buffs must leave the list at once.
    u.removeAllBuff(true);
    ASSERT_EQ(u.getBuffs().size(), 1u);
    EXPECT_NE(u.hasBuff(2), nullptr);
    u.removeAllBuff(false);
    EXPECT_TRUE(u.getBuffs().empty());
    // Checked while the unit still exists, so all three deletes come from the two calls and not
    // from the unit's destructor.
    EXPECT_EQ(t.deletes, 3);
}

}  // namespace
}  // namespace unit_test
