// Skills: their values by level, hits per cast, cooldowns, and what a cast
// sets on its owner and fixes for its hits.
#include <climits>
#include <cstdlib>
#include <memory>
#include <set>
#include <string>

#include "battle_fixture.h"
#include "data/skill_data.h"
#include "sprite_fixture.h"
#include "unit/skill.h"
#include "unit/special_state.h"
#include "util/shader_manager.h"

namespace unit_test {
namespace {

using zib::Skill;
using zib::SkillData;
using zib::SpecialState;

SkillData record(int id, const std::string& animation = "attack1", int loops = 1) {
    return skillRecord(id, animation, loops);
}

TEST(Skill, ValuesByLevelAndAnUnlearnedSkillIsAtLevelZero) {
    SkillData d = record(10015);
    d.attack = 50;
    d.attackLvUp = 10;
    d.attackPct = 1.5f;
    d.attackPctLvUp = 0.25f;
    // No hero profile: the level is 0, as for every mob skill.
    Skill skill(d);
    EXPECT_EQ(skill.getLevel(), 0);
    // The record's values are those of level 1, and a level adds (level - 1) level-ups. At level 0
    // that is 50 - 10 = 40 and 1.5 - 0.25 = 1.25; at level 3 it is 50 + 20 = 70 and 1.5 + 0.5 =
    // 2.0.
    EXPECT_EQ(skill.getAttack(), 40);
    EXPECT_FLOAT_EQ(skill.getAttackPct(), 1.25f);
    skill.setLevel(3);
    EXPECT_EQ(skill.getAttack(), 70);
    EXPECT_FLOAT_EQ(skill.getAttackPct(), 2.0f);
    EXPECT_EQ(Skill::getAttack(d, 1), 50);

    FrameUnit target(zib::Object::MOB, 1);
    target.baseMaxHp = 200;
    // A heal is the skill's attack plus its percentage of the target's maximum hp: 70 + 200 * 2 =
    // 470.
    EXPECT_FLOAT_EQ(skill.calcHeal(target), 70.0f + 200.0f * 2.0f);

    EXPECT_EQ(Skill::makeSkill(nullptr), nullptr);
    EXPECT_EQ(Skill::makeSkill(987654), nullptr) << "no such record";
}

TEST(Skill, CooldownsAreTheRecordsSecondsInMilliseconds) {
    // These values are exact in a float, so multiplying by 1000 and cutting to an int loses
    // nothing.
    for (float seconds : {0.0f, 1.5f, 6.0f, 15.0f}) {
        SkillData d = record(1);
        d.cooldown = seconds;
        d.cooldownMinus = 0;
        EXPECT_EQ(Skill(d).cooldown(), static_cast<int>(seconds * 1000)) << seconds;
        // The reductions come from records this game never loads.
        d.cooldownMinus = 2;
        EXPECT_EQ(Skill(d).cooldown(), static_cast<int>(seconds * 1000)) << seconds;
    }
}

TEST(Skill, ZToleranceFallsBackToTheCombatConstant) {
    SkillData d = record(1);
    EXPECT_FLOAT_EQ(Skill(d).zTolerance(), 10.0f);
    d.zTolerance = 25.0f;
    EXPECT_FLOAT_EQ(Skill(d).zTolerance(), 25.0f);
}

TEST(Skill, HitsPerCastCountTheAttackBeginsOfEveryStep) {
    Battle b;
    // Hits are counted from the events in the animations, so the unit needs a real skeleton with
    // "attack1" and "stand_1".
    FrameUnit* bandit =
        b.spawn(zib::Object::MOB, 400, 95, nullptr, true, sprite_test::demoSkeleton("bandit"));
    struct Case {
        const char* label;
        std::vector<std::pair<std::string, int>> steps;
        int flags;
        float customHitTimes;
        int hits;
    };
    // A step counts its attack_begin events times its loops, and the steps add up: 2 + 1 = 3. An
    // endless step counts as one pass, so -1 and 2 give 1 + 2 = 3. The custom factor multiplies
    // the sum, 2 * 2.5 = 5, but only with the flag and when it is not 0. A cast never has fewer
    // than one hit.
    const Case cases[] = {
        {"one swing", {{"attack1", 1}}, 0, 0.0f, 1},
        {"three passes", {{"attack1", 3}}, 0, 0.0f, 3},
        {"two steps", {{"attack1", 2}, {"attack1", 1}}, 0, 0.0f, 3},
        {"no attack_begin at all", {{"stand_1", 1}}, 0, 0.0f, 1},
        {"an endless step counts once", {{"attack1", -1}, {"attack1", 2}}, 0, 0.0f, 3},
        {"custom hit times", {{"attack1", 2}}, Skill::FLAG_CUSTOM_HIT_TIMES, 2.5f, 5},
        {"custom times need the flag", {{"attack1", 2}}, 0, 2.5f, 2},
        {"custom times of 0 keep the count",
         {{"attack1", 2}},
         Skill::FLAG_CUSTOM_HIT_TIMES,
         0.0f,
         2},
    };
    for (const Case& c : cases) {
        SkillData d = record(1);
        // The count has to match the steps filled in below, as the skill goes by it.
        d.stepCount = static_cast<int>(c.steps.size());
        for (size_t i = 0; i < c.steps.size(); ++i) {
            d.steps[i].act = c.steps[i].first;
            d.steps[i].loop = c.steps[i].second;
        }
        d.flags = c.flags;
        d.customHitTimes = c.customHitTimes;
        Skill skill(d);
        skill.setOwner(bandit);
        EXPECT_EQ(skill.hitsPerCast(), c.hits) << c.label;
    }
    // A unit without a display counts one hit.
    FrameUnit bare(zib::Object::MOB, 99);
    SkillData d = record(1, "attack1", 4);
    Skill skill(d);
    skill.setOwner(&bare);
    // Without animations to look into, the four loops are not counted either.
    EXPECT_EQ(skill.hitsPerCast(), 1);
}

TEST(Skill, ACastFixesItsValuesSignedAndNeverBelowZero) {
    Battle b;
    FrameUnit* u =
        b.spawn(zib::Object::MOB, 400, 95, nullptr, true, sprite_test::demoSkeleton("bandit"));
    u->baseMaxHp = 1000;
    struct Case {
        const char* label;
        int ownerAttack, attack, attackLvUp, passes;
        float pct, pctLvUp;
        int64_t castAttack, perHit, heal;
    };
    // The cast attack is the owner's attack plus the skill's, 90 + 10 = 100, and the share per hit
    // is cut to a whole number, 100 / 3 = 33. The heal leaves the owner out: 9 + 1000 * 0.5 = 509.
    // In the last case the percentage is 1 - 2 = -1, so the heal would be -40 - 1000 and ends at
    // 0.
    const Case cases[] = {
        {"100 over 3 hits", 90, 10, 0, 3, 0.0f, 0.0f, 100, 33, 10},
        {"heal from the max hp", 1, 9, 0, 1, 0.5f, 0.0f, 10, 10, 509},
        // A level-0 skill loses one level-up of attack: 10 - 50 = -40 with
        // an owner's attack of 1 is -39, which an unsigned cast value would
        // turn into about four billion.
        {"level 0 below zero", 1, 10, 50, 1, 1.0f, 2.0f, 0, 0, 0},
    };
    for (const Case& c : cases) {
        u->baseAttack = c.ownerAttack;
        SkillData d = record(1, "attack1", c.passes);
        d.attack = c.attack;
        d.attackLvUp = c.attackLvUp;
        d.attackPct = c.pct;
        d.attackPctLvUp = c.pctLvUp;
        Skill skill(d);
        skill.setOwner(u);
        // Stands for hits left over from an earlier cast, which startCast() has to clear.
        skill.hitCount = 4;
        skill.startCast();
        EXPECT_EQ(skill.castAttack(), c.castAttack) << c.label;
        EXPECT_EQ(skill.perHitAttack(), c.perHit) << c.label;
        EXPECT_EQ(skill.healAmount(), c.heal) << c.label;
        EXPECT_EQ(skill.hitCount, 0) << c.label;
        EXPECT_EQ(skill.startSeqno(), u->getAttackSeqno() + 1) << c.label;
    }

    // A reactor's cast takes the skill's attack alone.
    SkillData d = record(1, "attack1", 2);
    d.attack = 41;
    Skill trap(d);
    // At level 1 no level-up is added or taken away, so the attack is the record's 41.
    trap.setLevel(1);
    trap.setOwner(u);
    trap.rStartCast();
    // The owner still has the attack of 1 from the last case, so 42 here would mean it was added.
    // Per hit, 41 / 2 is cut to 20.
    EXPECT_EQ(trap.castAttack(), 41);
    EXPECT_EQ(trap.healAmount(), 41);
    EXPECT_EQ(trap.perHitAttack(), 20);
}

TEST(Skill, FlagsSetTheirStatesForTheCastAndTheEndUndoesThem) {
    Battle b;
    FrameUnit* mob = b.spawn(zib::Object::MOB, 400, 95);
    zib::ShaderManager* shaders = zib::ShaderManager::getInstance();
    SkillData d = record(1);
    d.flags = Skill::FLAG_CAST_WHILE_ATTACKING | Skill::FLAG_INVINCIBLE | Skill::FLAG_AFTERIMAGE |
              Skill::FLAG_NO_BODY_PUSH;
    Skill skill(d);
    skill.setOwner(mob);
    skill.startCast();
    // A reference, so the checks after finishCast() read the mob's live state and not a copy.
    const SpecialState& s = mob->getSpecialState();
    EXPECT_TRUE(s.isState(SpecialState::IRON_BODY_SKILL));
    EXPECT_TRUE(s.isState(SpecialState::INVINCIBLE));
    EXPECT_TRUE(s.isState(SpecialState::NO_BODY_PUSH));
    EXPECT_TRUE(mob->getSprite()->isAfterImageOn());
    // The whole stack is compared, so the cast must leave exactly this one entry and no second
    // shader.
    EXPECT_EQ(shaders->stack(mob),
              (std::vector<zib::ShaderManager::Entry>{{zib::Unit::SHADER_IRON, 1}}));

    skill.finishCast();
    EXPECT_FALSE(s.isState(SpecialState::IRON_BODY_SKILL));
    EXPECT_FALSE(s.isState(SpecialState::INVINCIBLE));
    EXPECT_FALSE(s.isState(SpecialState::NO_BODY_PUSH));
    EXPECT_FALSE(mob->getSprite()->isAfterImageOn());
    EXPECT_TRUE(shaders->stack(mob).empty()) << "a mob's iron shader goes with the iron body";

    // Without the flags a cast leaves the states alone, and its end still
    // takes the skill's iron body away.
    const SkillData plainRecord = record(2);
    Skill plain(plainRecord);
    plain.setOwner(mob);
    // Both states are set from outside the skill. The end of the cast leaves invincibility alone,
    // as this skill did not set it, but removes the skill's iron body without asking who did.
    mob->getSpecialState().setState(SpecialState::INVINCIBLE);
    mob->getSpecialState().setState(SpecialState::IRON_BODY_SKILL);
    plain.startCast();
    plain.finishCast();
    EXPECT_TRUE(s.isState(SpecialState::INVINCIBLE));
    EXPECT_FALSE(s.isState(SpecialState::IRON_BODY_SKILL));
}

TEST(Skill, RandomHelpersIncludeBothEnds) {
    // The fixed seed makes the draws the same in every run.
    srand48(11);
    EXPECT_EQ(zib::randInRange(5, 5), 5);
    // With the ends swapped there is no range to draw from, and the first argument comes back.
    EXPECT_EQ(zib::randInRange(7, 3), 7);
    std::set<int> seen;
    for (int i = 0; i < 500; ++i) {
        const int v = zib::randInRange(0, 5);
        ASSERT_GE(v, 0);
        ASSERT_LE(v, 5);
        seen.insert(v);
    }
    // The chance that 500 draws miss a given value is (5/6)^500, practically none, so a missing
    // one means that an end is left out.
    EXPECT_EQ(seen.size(), 6u);
    // The widest range does not overflow its span.
    const int wide = zib::randInRange(INT_MIN, INT_MAX - 1);
    EXPECT_LT(wide, INT_MAX);

    std::set<int> angles;
    for (int i = 0; i < 500; ++i) angles.insert(zib::Hit::calcRotate(1, i));
    // Nine angles in steps of 10, with both ends and 0 among them.
    EXPECT_EQ(angles, (std::set<int>{-40, -30, -20, -10, 0, 10, 20, 30, 40}));
}

}  // namespace
}  // namespace unit_test
