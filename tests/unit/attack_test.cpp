// The attack road: starting a skill, the hit test of the open attack box,
// damage with its spread, armour floor, budget and crits, the hit's effects,
// knock-back, reflection, iron bodies and death. Units face demo bandits.
#include <climits>
#include <cstdlib>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "battle_fixture.h"
#include "buff_tables.h"
#include "data/skill_data.h"
#include "data/unit_data.h"
#include "skeleton/skeleton_node.h"
#include "sprite_fixture.h"
#include "unit/buff.h"
#include "unit/skill.h"
#include "unit/special_state.h"
#include "unit/sprite_event.h"
#include "util/cooldown.h"
#include "world/camera.h"

namespace unit_test {
namespace {

using zib::Object;
using zib::Skill;
using zib::SkillData;
using zib::SpecialState;
using zib::SpriteEvent;

// A unit that keeps the hits it is handed; it may answer with a second hit
// box on top of its body box.
class Target : public FrameUnit {
public:
    using FrameUnit::FrameUnit;
    using FrameUnit::handleBeAttacked;

    // The second box copies the body's rectangle, so whatever overlaps one overlaps both. With no
    // body box there is nothing to copy.
    void measureHitBoxes(std::vector<zib::HitBox>& boxes) override {
        FrameUnit::measureHitBoxes(boxes);
        if (twoBoxes && !boxes.empty()) boxes.push_back({"second", boxes[0].rect});
    }
    void handleBeAttacked(zib::GameObject* attacker, int damage, float xforce, float yforce,
                          int type, float xoffset, float yoffset, int isBreak, bool reflectable,
                          bool secondFlag) override {
        // Noted before the base class acts, so a hit of 0 and a hit that kills are on record too.
        damages.push_back(damage);
        FrameUnit::handleBeAttacked(attacker, damage, xforce, yforce, type, xoffset, yoffset,
                                    isBreak, reflectable, secondFlag);
    }
    void beAttacked(const zib::HitRecord& hit) override {
        // Not every hit gets this far: a target with an iron body loses hit points in
        // handleBeAttacked() and this list stays empty.
        received.push_back(hit);
        FrameUnit::beAttacked(hit);
    }
    const zib::MobData* getMobData() const override { return mobData; }
    bool ignoresKnockBack() const override { return noKnock; }
    bool canotFall() const override { return noFall; }
    // Only adds up what it is handed. The base class is not called, so the sum shows the skill's
    // breakIronBody as it arrived.
    void reduceIronBodyValue(int amount) override { ironWear += amount; }
    void playHit(const std::string& effect, float scale, float rotation, bool onlyOne,
                 const std::string& trigName) override {
        // The effect is noted instead of played, and so are those of playOnScene() below.
        hitEffects.push_back({effect, trigName, scale, rotation, onlyOne});
    }
    void playOnScene(const std::string& skeleton, const std::string& animation, float, float, bool,
                     float, float) override {
        // Position and the other values are dropped; an entry reads like "blood/tiny0".
        scenePlays.push_back(skeleton + "/" + animation);
    }

    struct HitEffect {
        std::string effect, trigName;
        float scale, rotation;
        bool onlyOne;
    };
    std::vector<HitEffect> hitEffects;
    std::vector<std::string> scenePlays;

    // The switches below are read through the overrides above. They are set on a living unit,
    // before the hit they are meant for.
    bool twoBoxes = false;
    bool noKnock = false;
    bool noFall = false;
    int ironWear = 0;
    const zib::MobData* mobData = nullptr;
    std::vector<int> damages;
    std::vector<zib::HitRecord> received;
};

sprite_test::SkeletonDataPtr bandit() {
    // Loaded on the first call and shared by every unit spawned with it.
    static sprite_test::SkeletonDataPtr data = sprite_test::demoSkeleton("bandit");
    return data;
}

// A unit of one side swinging a skill at bandits of the other. The attacker
// stands at x 100 facing right: the bandit's box "ba1" (0..60 by 0..50)
// covers x 100..160, y 95..145; a bandit's body is 44 wide and 70 high.
struct Duel {
    // A copy the test may change, but only before cast(), which binds the skill to it. It is
    // declared before the battle so that it is destroyed after it: the skill was made from its
    // address.
    SkillData data = skillRecord(50101);
    Battle b;
    Target* attacker = nullptr;
    Skill* skill = nullptr;
    int foeType;

    explicit Duel(int attackerType = Object::HERO)
        : foeType(attackerType == Object::MOB ? Object::HERO : Object::MOB) {
        attacker = b.spawn<Target>(attackerType, 100, 95, nullptr, true, bandit());
        if (attackerType != Object::MOB) attacker->setCamp(Object::CAMP_HERO);
        // With no attack of the unit's own, damage comes from the skill record alone: attack 1 at
        // a percent of 100 gives 100.
        attacker->baseAttack = 0;
    }
    Target* foe(float x, float z = 0.0f) {
        Target* t = b.spawn<Target>(foeType, x, 95, nullptr, true, bandit());
        t->setPos(x, 95, z);
        // Enough to outlive the hits of most tests, so the loss can be read as 100000 - hp. Tests
        // about death or reflection set smaller values afterwards.
        t->baseMaxHp = t->hp = 100000;
        // Units other than mobs join the battle's lists at the end of a frame.
        if (foeType != Object::MOB) b.frame();
        return t;
    }
    // The skill of data, bound now (its hits counted on the bandit), cast.
    void cast() {
        attacker->addSkill(Skill::makeSkill(&data));
        skill = attacker->getSkill(data.id);
        // The unit enters the attack state first and then starts the skill. No attack box is open
        // yet; that takes begin() or the animation's own event.
        attacker->changeState(zib::STATE_ATTACK);
        attacker->startAttack(skill);
    }
    // Opens the box by hand, as the animation would, so a test need not run frames. The box is
    // relative to the attacker. Calling it again without end() starts a new sequence.
    void begin(zib::Rect2D box = {0, 0, 60, 50}) {
        SpriteEvent e;
        e.type = SpriteEvent::ATTACK_BEGIN;
        e.text = "ba1";
        e.box = box;
        attacker->handleAnimationEvent(e);
    }
    void end() {
        SpriteEvent e;
        e.type = SpriteEvent::ATTACK_END;
        attacker->handleAnimationEvent(e);
    }
};

// The spread factor the next draw gives (90 to 110); the generator is left
// seeded as it was.
long spreadAt(long seed) {
    srand48(seed);
    // The remainder is 0 to 20, so the factor is 90 to 110. Seeding again afterwards makes the
    // code under test draw the same number, provided that the spread is its next draw.
    const long r = lrand48() % 21 + 90;
    srand48(seed);
    return r;
}

TEST(AttackRoad, ASequenceHitsATargetOnceThoughTwoOfItsBoxesOverlap) {
    Duel d;
    Target* foe = d.foe(140);
    foe->twoBoxes = true;
    // The switch changes what measureHitBoxes() reports, so boxes measured earlier must be
    // dropped.
    foe->forgetHitBoxes();
    d.cast();
    d.attacker->updateAttack();
    EXPECT_TRUE(foe->damages.empty()) << "no box before attack_begin";

    d.begin();
    EXPECT_TRUE(d.attacker->getSpecialState().isState(SpecialState::ATTACK_SEQUENCE));
    // Two updates with the same box open: the second finds the target already hit in this sequence
    // and passes it by.
    d.attacker->updateAttack();
    d.attacker->updateAttack();
    EXPECT_EQ(foe->damages.size(), 1u) << "one hit per sequence, whatever overlaps";
    EXPECT_TRUE(foe->getStateManager()->isInState(zib::STATE_BE_HURT));

    d.end();
    EXPECT_FALSE(d.attacker->getSpecialState().isState(SpecialState::ATTACK_SEQUENCE));
    d.attacker->updateAttack();
    EXPECT_EQ(foe->damages.size(), 1u) << "the box closed";

    d.begin();
    d.attacker->updateAttack();
    EXPECT_EQ(foe->damages.size(), 2u) << "a new sequence hits again";
}

TEST(AttackRoad, TargetNumLimitsTheTargetsOfOneSequence) {
    struct Case {
        int targetNum;
        size_t hits;
    };
    // 0 allows no target at all, while -1 sets no limit and so reaches all three bandits within
    // the box.
    for (const Case c : {Case{0, 0}, Case{1, 1}, Case{2, 2}, Case{-1, 3}}) {
        Duel d;
        d.data.targetNum = c.targetNum;
        // A body reaches 22 to either side of its x. The first three start at 98, 118 and 128,
        // short of the box's end at 160; the fourth starts at 278 and is out of reach.
        Target* a = d.foe(120);
        Target* b = d.foe(140);
        Target* e = d.foe(150);
        Target* far = d.foe(300);
        d.cast();
        d.begin();
        d.attacker->updateAttack();
        EXPECT_EQ(a->damages.size() + b->damages.size() + e->damages.size(), c.hits)
            << "targetNum " << c.targetNum;
        EXPECT_TRUE(far->damages.empty());
        // In list order: the first in the battle's list is hit first.
        if (c.hits >= 1) {
            EXPECT_EQ(a->damages.size(), 1u);
        }
        // No end() in between: the opening event alone resets the count and the list of those
        // already hit.
        d.begin();
        d.attacker->updateAttack();
        EXPECT_EQ(a->damages.size() + b->damages.size() + e->damages.size(), 2 * c.hits)
            << "the count starts again with the sequence";
    }
}

TEST(AttackRoad, BoxesMustOverlapStrictlyWithinTheDepthTolerance) {
    struct Case {
        const char* label;
        float x, z;
        zib::Rect2D box;
        int hits;
    };
    // The box ends at x 160 and a body is 22 wide to each side. At 181.9 the body starts at 159.9
    // and is hit; at 182 it starts at 160 and only touches. A depth of exactly 10 still counts. A
    // box of no width at x 130 lies inside the body's 108 to 152 and hits, but the all-zero box
    // hits nobody, even on the same spot.
    const Case cases[] = {
        {"overlapping", 181.9f, 0.0f, {0, 0, 60, 50}, 1},
        {"edges touching", 182.0f, 0.0f, {0, 0, 60, 50}, 0},
        {"depth 10 apart", 140.0f, 10.0f, {0, 0, 60, 50}, 1},
        {"depth 10.5 apart", 140.0f, 10.5f, {0, 0, 60, 50}, 0},
        {"an empty box", 100.0f, 0.0f, {0, 0, 0, 0}, 0},
        {"a box of no width still reaches", 130.0f, 0.0f, {30, 0, 30, 50}, 1},
    };
    for (const Case& c : cases) {
        Duel d;
        Target* foe = d.foe(c.x, c.z);
        d.cast();
        d.begin(c.box);
        d.attacker->updateAttack();
        EXPECT_EQ(foe->damages.size(), static_cast<size_t>(c.hits)) << c.label;
    }

    // Nobody hits while frozen, and nobody is hit who cannot be.
    Duel d;
    Target* foe = d.foe(140);
    d.cast();
    d.begin();
    // Each hindrance is lifted before the next one is set, so every update is stopped by a single
    // cause.
    d.attacker->getSpecialState().setState(SpecialState::FROZEN);
    d.attacker->updateAttack();
    d.attacker->getSpecialState().clearState(SpecialState::FROZEN);
    foe->untouchable = true;
    d.attacker->updateAttack();
    foe->untouchable = false;
    foe->getSpecialState().setState(SpecialState::INVINCIBLE);
    d.attacker->updateAttack();
    EXPECT_TRUE(foe->damages.empty());
    foe->getSpecialState().clearState(SpecialState::INVINCIBLE);
    // The last update hits, which proves that the box stayed open and that the three misses came
    // from the states.
    d.attacker->updateAttack();
    EXPECT_EQ(foe->damages.size(), 1u);
}

TEST(AttackRoad, DamageIsExactUnderASeededSpread) {
    struct Case {
        const char* label;
        int attack, passes, armor, flags;
        float pct;
        int maxHp;
        // False where the result must equal base whatever the generator gives.
        bool spread;
        long base;  // before the spread
    };
    // Armour comes off before the hits share the damage: (100 - 30) / 2 = 35. It can't take more
    // than 80 %, so 500 armour leaves 20 of 100. The percent is a factor, 100 * 1.5 = 150, and at
    // exactly 100 it gives 100 * 100 = 10000 with no spread. With the max hp flag the percent is a
    // true one, 10 % of 1000 = 100, and neither attack nor armour counts. The least damage is 1.
    const Case cases[] = {
        {"plain", 100, 1, 0, 0, 1.0f, 1000, true, 100},
        {"armour taken off", 100, 1, 30, 0, 1.0f, 1000, true, 70},
        {"armour shared over the hits", 100, 2, 30, 0, 1.0f, 1000, true, 35},
        {"armour above the attack leaves 20 %", 100, 1, 500, 0, 1.0f, 1000, true, 20},
        {"a percent of 1.5", 100, 1, 0, 0, 1.5f, 1000, true, 150},
        {"a percent of exactly 100 spreads nothing", 100, 1, 0, 0, 100.0f, 1000, false, 10000},
        {"a share of the max hp", 100, 1, 50, Skill::FLAG_PERCENT_OF_MAX_HP, 10.0f, 1000, true,
         100},
        {"the whole max hp", 100, 1, 0, Skill::FLAG_PERCENT_OF_MAX_HP, 100.0f, 1000, false, 1000},
        {"nothing to hit with still hurts 1", 0, 1, 0, 0, 1.0f, 1000, false, 1},
    };
    for (const Case& c : cases) {
        Duel d;
        d.data.attack = c.attack;
        d.data.attackPct = c.pct;
        d.data.flags = c.flags;
        // More passes mean more hits per cast. They are counted when cast() binds the skill, so
        // this must come first.
        d.data.steps[0].loop = c.passes;
        Target* foe = d.foe(140);
        foe->baseArmor = c.armor;
        foe->baseMaxHp = c.maxHp;
        d.cast();
        d.begin();
        const long seed = 1234;
        // Taken right before calcDamage(), because any random draw in between would shift the
        // expected factor.
        const long r = spreadAt(seed);
        // Whole numbers, rounded down as the skill does it: 35 at a factor of 97 is 3395 / 100 =
        // 33.
        const long expected = c.spread ? c.base * r / 100 : c.base;
        EXPECT_EQ(d.skill->calcDamage(foe), expected) << c.label << " (spread " << r << ")";
    }

    // A mob whose record says so takes exactly one point.
    Duel d;
    Target* foe = d.foe(140);
    zib::MobData tough;
    tough.flags = 0x2;
    foe->mobData = &tough;
    d.data.attack = 5000;
    d.cast();
    d.begin();
    // Exactly 1 from an attack of 5000, whatever the spread.
    EXPECT_EQ(d.skill->calcDamage(foe), 1);
}

TEST(AttackRoad, PastTheHitBudgetAHitDoesNothingYetStillHurts) {
    for (bool unlimited : {false, true}) {
        Duel d;
        d.data.attack = 50;
        d.data.attackPct = 100.0f;  // no spread: 5000 a hit
        if (unlimited) d.data.flags = Skill::FLAG_NO_HIT_BUDGET;
        Target* foe = d.foe(140);
        d.cast();
        // The rest depends on this: with one hit per cast, the first blow uses up the whole
        // budget.
        ASSERT_EQ(d.skill->hitsPerCast(), 1);
        d.begin();
        d.attacker->updateAttack();
        d.end();
        // Out of the hurt state again, so that the check at the end can only be met by the second
        // blow.
        foe->changeState(zib::STATE_IDLE);
        d.begin();
        d.attacker->updateAttack();
        ASSERT_EQ(foe->damages.size(), 2u);
        EXPECT_EQ(foe->damages[0], 5000);
        // The hit past the budget is still handed to the target, with a damage of 0, which is why
        // there are two entries.
        EXPECT_EQ(foe->damages[1], unlimited ? 5000 : 0);
        EXPECT_EQ(foe->hp, 100000 - (unlimited ? 10000 : 5000));
        EXPECT_TRUE(foe->getStateManager()->isInState(zib::STATE_BE_HURT)) << "hurt all the same";
    }
}

TEST(AttackRoad, CritRateZeroNeverCritsAndTwoThousandAlways) {
    struct Case {
        int attackerType, crtRate;
        int loss;
    };
    // 1 attack at exactly 100 %: 100 a hit without spread.
    const Case cases[] = {
        {Object::HERO, 0, 100},
        {Object::HERO, 2000, 200},
        {Object::MOB, 0, 100},
        {Object::MOB, 2000, 200},
    };
    for (const Case& c : cases) {
        // Several seeds, since the two extreme rates must hold whatever number is drawn.
        for (long seed : {1L, 77L, 4096L}) {
            srand48(seed);
            Duel d(c.attackerType);
            d.data.attack = 1;
            d.data.attackPct = 100.0f;
            d.attacker->baseCrtRate = c.crtRate;
            Target* foe = d.foe(140);
            d.cast();
            d.begin();
            d.attacker->updateAttack();
            // A crit doubles the damage, 100 to 200, for a hero and for a mob alike.
            EXPECT_EQ(100000 - foe->hp, c.loss) << c.attackerType << " " << c.crtRate;
            // A crit shakes the camera (kind 3 for 0.2 s); a plain hit does not.
            const zib::Camera& camera = *d.b.world->getCamera();
            const bool critShake =
                unit_test::shakeKind(camera) == 3 && camera.getShakeDuration() == 0.2f;
            // Checked both ways: the shake must come with a crit and must be absent without one.
            EXPECT_EQ(critShake, c.crtRate == 2000);
        }
    }
}

TEST(AttackRoad, AHitPlaysItsStepsEffectsAndFeedsTheBattle) {
    zib::SkillAnimationData::AnimationData step;
    {
        Duel d;
        // The record's own step is also kept outside the block, so the second duel can use the
        // same changed step.
        d.data.steps[0] = step = d.data.steps[0];
        step.camshake = 4;
        step.shakeType = 1;
        step.shakeDuration = 200;
        // Milliseconds, as is the shake's 200; the battle counts seconds, so 50 becomes the 0.05
        // checked below.
        step.timeScaleDuration = 50.0f;
        d.data.steps[0] = step;
        d.data.breakIronBody = 7;
        Target* foe = d.foe(140);
        d.cast();
        d.begin();
        d.attacker->updateAttack();
        ASSERT_EQ(foe->damages.size(), 1u);
        zib::GameScene& world = *d.b.world;
        EXPECT_EQ(world.getComboCount(), 1);
        EXPECT_EQ(world.getStatistics().highestCombo, 1);
        // Compared with what the target was handed, because this skill keeps its random spread.
        EXPECT_EQ(world.getStatistics().damageToMobs, foe->damages[0]);
        EXPECT_EQ(world.charmingCount(), 1) << "the hero's flourish";
        ASSERT_TRUE(world.hitStop().running());
        EXPECT_FLOAT_EQ(world.hitStop().resumeTimer, 0.05f);
        // A scale of 0 means that time stands still until the timer runs out.
        EXPECT_FLOAT_EQ(world.hitStop().scale, 0.0f);
        // The step's shake (kind 4 for 0.5 s), then the hit's own (kind 1 for
        // its 200 ms), which the camera runs.
        const zib::Camera& camera = *world.getCamera();
        EXPECT_EQ(unit_test::shakeKind(camera), 1);
        EXPECT_FLOAT_EQ(camera.getShakeDuration(), 0.2f);
        EXPECT_EQ(foe->ironWear, 7);
    }

    // A mob that ignores knock-back: no effects, no combo, no forces. (One
    // battle at a time: they share the feedback layer.)
    Duel calm;
    calm.data.steps[0] = step;
    // A real push, so that the missing one below is due to the target and not to a step without
    // force.
    calm.data.steps[0].xforce = 300;
    Target* rock = calm.foe(140);
    rock->noKnock = true;
    rock->onGround = true;
    calm.cast();
    calm.begin();
    calm.attacker->updateAttack();
    // The damage arrives all the same; only what goes with the hit is left out.
    ASSERT_EQ(rock->damages.size(), 1u);
    EXPECT_EQ(calm.b.world->getComboCount(), 0);
    EXPECT_FALSE(calm.b.world->hitStop().running());
    EXPECT_FALSE(calm.b.world->getCamera()->isShaking());
    EXPECT_EQ(rock->getPhysics()->getForcedStance(), zib::UnitPhysics::NONE) << "not pushed";
}

TEST(AttackRoad, BloodAndHitEffectsFollowTheStep) {
    struct Case {
        int blood;
        std::set<std::string> plays;
    };
    // 1 picks from tiny and small, 2 from those and mid, 4 from mid and big; 0 and 5 draw no
    // blood.
    const Case cases[] = {
        {0, {}},
        {1, {"blood/tiny0", "blood/tiny1", "blood/small0", "blood/small1"}},
        {2,
         {"blood/tiny0", "blood/tiny1", "blood/small0", "blood/small1", "blood/mid0",
          "blood/mid1"}},
        {4, {"blood/mid0", "blood/mid1", "blood/big0", "blood/big1"}},
        {5, {}},
    };
    for (const Case& c : cases) {
        Duel d;
        d.data.steps[0].blood = c.blood;
        d.data.steps[0].hit = "hit_slash";
        d.data.steps[0].JustOne = true;
        Target* foe = d.foe(140);
        foe->twoBoxes = true;
        foe->forgetHitBoxes();
        foe->forgetHitBoxes();
        d.cast();
        std::set<std::string> plays;
        std::set<float> rotations;
        srand48(5);
        // Each begin() opens a new sequence, so every pass hits once. Past the hit budget the
        // damage is gone but the effects still play. 200 draws from a fixed seed are enough for
        // every picture and angle to turn up.
        for (int i = 0; i < 200; ++i) {
            d.begin();
            d.attacker->updateAttack();
        }
        plays.insert(foe->scenePlays.begin(), foe->scenePlays.end());
        // Whole sets are compared, so a picture that never came up fails as surely as one that
        // should not have.
        EXPECT_EQ(plays, c.plays) << "blood " << c.blood;
        ASSERT_EQ(foe->hitEffects.size(), 200u);
        for (const auto& h : foe->hitEffects) {
            rotations.insert(h.rotation);
            EXPECT_EQ(h.effect, "hit_slash");
            EXPECT_EQ(h.trigName, "") << "the body box, tested first";
            EXPECT_FLOAT_EQ(h.scale, 1.0f);
            EXPECT_TRUE(h.onlyOne);
        }
        // Nine angles in steps of ten degrees from -40 to 40, and nothing in between.
        EXPECT_EQ(rotations, (std::set<float>{-40, -30, -20, -10, 0, 10, 20, 30, 40}));
    }
}

TEST(AttackRoad, KnockBackFollowsTheTargetsStance) {
    struct Case {
        const char* label;
        int type;
        bool onGround, noFall;
        int yforce, yoffset;
        int stance;
        const char* anim;
        float lift;
        int fell;
    };
    // On the ground, yforce decides: 0 gives a push, 400 a fall. A fall starts with a lift of 10
    // unless the step has its own offset, as the 25 here. In the air there is no new lift, and the
    // unit counts one more fall. A mob that cannot fall is not moved at all, though the step has a
    // sideways force too.
    const Case cases[] = {
        {"pushed along the ground", Object::MOB, true, false, 0, 0, zib::UnitPhysics::SHIFT, "hit0",
         0, 0},
        {"knocked down, lifted by 10", Object::MOB, true, false, 400, 0, zib::UnitPhysics::FALLING,
         "fell", 10, 0},
        {"knocked down, lifted by its offset", Object::MOB, true, false, 400, 25,
         zib::UnitPhysics::FALLING, "fell", 25, 0},
        {"a mob that cannot fall stays", Object::MOB, true, true, 400, 0, zib::UnitPhysics::NONE,
         "hit0", 0, 0},
        {"knocked further in the air", Object::MOB, false, false, 400, 0, zib::UnitPhysics::FALLING,
         "fell", 0, 1},
    };
    for (const Case& c : cases) {
        Duel d;
        d.data.steps[0].xforce = 150;
        d.data.steps[0].yforce = c.yforce;
        d.data.steps[0].yoffset = c.yoffset;
        Target* foe = d.foe(140);
        foe->onGround = c.onGround;
        foe->noFall = c.noFall;
        d.cast();
        d.begin();
        d.attacker->updateAttack();
        ASSERT_EQ(foe->damages.size(), 1u) << c.label;
        EXPECT_EQ(foe->getPhysics()->getForcedStance(), c.stance) << c.label;
        // A unit that stays put has no forced speed to compare.
        if (c.stance != zib::UnitPhysics::NONE) {
            EXPECT_FLOAT_EQ(foe->getPhysics()->vx, 150.0f) << c.label;
        }
        EXPECT_EQ(foe->getChangeAnimName(), c.anim) << c.label;
        // No frame has run since the hit, so the height is the starting 95 plus the lift alone, as
        // in 95 + 25 = 120.
        EXPECT_FLOAT_EQ(foe->getPositionY(), 95.0f + c.lift) << c.label;
        EXPECT_EQ(foe->fellCount, c.fell) << c.label;
        // The attacker stands at x 100 and the target at 140, so it must look left.
        EXPECT_EQ(foe->getFacing(), -1) << "turned to the attacker";
    }
}

TEST(AttackRoad, ReflectionReturnsOnceAsTypeThreeAndNeverBack) {
    struct Case {
        const char* label;
        int attackerType;
        int special;  // -1 none
        bool reflected;
    };
    const Case cases[] = {
        {"the hero's hit", Object::HERO, -1, true},
        {"a mob's hit", Object::MOB, -1, true},
        {"a pet's hit", Object::PET, -1, false},
        {"an invincible target", Object::HERO, SpecialState::INVINCIBLE, false},
        {"a target invincible by a buff", Object::HERO, SpecialState::INVINCIBLE_COUNTED, false},
    };
    for (const Case& c : cases) {
        Duel d(c.attackerType);
        d.data.attack = 1;
        d.data.attackPct = 100.0f;  // 100 a hit
        d.attacker->baseMaxHp = d.attacker->hp = 1000;
        // The attacker would reflect too: a reflected hit never comes back.
        d.attacker->antiPerBase = 100;
        // Would add 9 to a returned blow, so a hit bounced back again would show up as a second
        // entry in the target's list.
        d.attacker->antiDamageBase = 9;
        Target* foe = d.foe(140);
        foe->antiPerBase = 100;
        foe->antiDamageBase = 5;
        // The returned damage is 5 plus 1 times the hit's 100, hence the 105 below.
        foe->antiDamagePerBase = 1;
        d.cast();
        d.begin();
        if (c.special >= 0) {
            // Hit all the same, through the skill.
            foe->getSpecialState().setState(c.special);
            // The hit test passes over an invincible unit, so the skill is called directly with
            // the name of a box. That leaves the reflection as the only thing the state can stop.
            d.skill->attack(foe, "bd");
        } else {
            d.attacker->updateAttack();
        }
        ASSERT_EQ(foe->received.size(), 1u) << c.label << ": hurt either way";
        if (!c.reflected) {
            EXPECT_TRUE(d.attacker->received.empty()) << c.label;
            EXPECT_EQ(d.attacker->hp, 1000) << c.label;
            continue;
        }
        ASSERT_EQ(d.attacker->received.size(), 1u) << c.label;
        const zib::HitRecord& back = d.attacker->received[0];
        EXPECT_EQ(back.type, 3);
        EXPECT_EQ(back.damage, 105);
        // This flag travels with the hit and ends the exchange: the attacker reflects too, but not
        // a blow marked like this.
        EXPECT_FALSE(back.reflectable);
        EXPECT_TRUE(back.secondFlag);
        // A reflection hurts without pushing.
        EXPECT_EQ(back.xforce, 0.0f);
        EXPECT_EQ(back.attacker, foe);
        EXPECT_EQ(d.attacker->hp, 1000 - 105) << c.label;
        EXPECT_EQ(foe->received.size(), 1u) << "not reflected back";
    }
}

TEST(AttackRoad, AReflectionThatKillsTheAttackerEndsItsHitTest) {
    Duel d;
    d.data.attack = 1;
    d.data.attackPct = 100.0f;
    // The reflection returns 1 times 100, more than the 50 hit points the attacker has.
    d.attacker->baseMaxHp = d.attacker->hp = 50;
    Target* first = d.foe(120);
    Target* second = d.foe(140);
    // Only the first bandit reflects. It was spawned first, so it is hit first, while the second
    // is still waiting in the same hit test.
    first->antiPerBase = 100;
    first->antiDamagePerBase = 1;
    d.cast();
    d.begin();
    d.attacker->updateAttack();
    EXPECT_EQ(first->damages.size(), 1u);
    EXPECT_TRUE(d.attacker->getStateManager()->isInState(zib::STATE_DIE));
    EXPECT_FALSE(d.attacker->isAttacking()) << "its death ended the cast";
    EXPECT_TRUE(second->damages.empty()) << "a dead unit hits no further";
    // Lets the battle run on after a unit died in the middle of its own hit test.
    d.b.frame(2);
}

TEST(AttackRoad, AnIronBodyTargetLosesHitPointsAndKeepsItsState) {
    // Three different states that must all protect in the same way.
    for (int iron : {static_cast<int>(SpecialState::IRON_BODY_SKILL),
                     static_cast<int>(SpecialState::IRON_BODY_COUNTED),
                     static_cast<int>(SpecialState::FROZEN)}) {
        Duel d;
        d.data.attack = 1;
        d.data.attackPct = 100.0f;
        // Strong enough to push and to knock down a target without protection.
        d.data.steps[0].xforce = 300;
        d.data.steps[0].yforce = 300;
        Target* foe = d.foe(140);
        foe->getSpecialState().setState(iron);
        // Read before the blow, so the check is that nothing changed and not that the stance has a
        // certain value.
        const int stance = foe->getPhysics()->getForcedStance();
        d.cast();
        d.begin();
        d.attacker->updateAttack();
        EXPECT_EQ(foe->hp, 100000 - 100) << iron;
        EXPECT_TRUE(foe->getStateManager()->isInState(zib::STATE_IDLE)) << iron;
        // The hit points go down in handleBeAttacked(), but the call that leads to the hurt state
        // is not made.
        EXPECT_TRUE(foe->received.empty()) << "no hurt state";
        EXPECT_EQ(foe->getPhysics()->getForcedStance(), stance) << "not moved";
        EXPECT_FLOAT_EQ(foe->getPositionX(), 140.0f);
    }
}

TEST(AttackRoad, DeathAtZeroFadesAndLeavesTheBattle) {
    Duel d;
    d.data.attack = 1;
    d.data.attackPct = 100.0f;
    Target* foe = d.foe(140);
    foe->baseMaxHp = foe->hp = 60;
    // Tells when the unit has left. After that the plain pointer may not be used, which is why the
    // last wait looks at this alone.
    zib::UnitRef ref(foe);
    d.cast();
    d.begin();
    d.attacker->updateAttack();
    // A blow of 100 at 60 hit points stops at 0, while the statistics count the full 100.
    EXPECT_EQ(foe->hp, 0);
    EXPECT_TRUE(foe->getStateManager()->isInState(zib::STATE_DIE));
    EXPECT_FALSE(foe->isAlive());
    EXPECT_EQ(d.b.world->getKillCount(), 1);
    EXPECT_EQ(d.b.world->getStatistics().damageToMobs, 100);

    // The die animation ends, the body fades out, then it leaves.
    ASSERT_TRUE(d.b.frameUntil([&] { return foe->untouchable; }, 120));
    // Catches the body half faded. At 60 frames a second each of these waits allows two seconds
    // and the last one four.
    ASSERT_TRUE(
        d.b.frameUntil([&] { return foe->getSprite()->getSkeleton()->opacity() < 200; }, 120));
    EXPECT_TRUE(d.b.frameUntil([&] { return !ref; }, 240));

    // A second blow at a dead unit changes nothing.
    Target* other = d.foe(150);
    other->baseMaxHp = other->hp = 60;
    other->addHp(-100);
    other->addHp(-100);
    // One kill for the first bandit and one for this one: the second addHp() finds it dead and
    // does not count it again.
    EXPECT_EQ(d.b.world->getKillCount(), 2);
}

TEST(AttackRoad, StartAttackRunsTheCooldownLessPropNineFromTheBattleClock) {
    struct Case {
        int prop9;
        int duration;
    };
    // 1500 ms less 400 leaves 1100; a reduction larger than the cooldown ends at 0 and not below.
    for (const Case c : {Case{0, 1500}, Case{400, 1100}, Case{5000, 0}}) {
        Duel d;
        d.data.cooldown = 1.5f;
        // The clock must have moved, or a start time of 0 could pass for the right one.
        d.b.frame(30);  // 0.5 s of battle
        d.attacker->getBuffProps()[zib::Buff::CD_REDUCE] = c.prop9;
        // This flag and the animation name are leftovers set on purpose; startAttack() has to
        // clear both.
        d.attacker->canMoveWhileAttacking = true;
        d.attacker->setChangeAnimName("walk");
        d.cast();
        const zib::Cooldown* cd = d.attacker->getCooldowns()->getCooldown(d.data.id);
        ASSERT_NE(cd, nullptr);
        EXPECT_EQ(cd->duration, c.duration);
        // No frame runs between the cast and this line, so the clock still shows the moment of the
        // cast, in whole milliseconds.
        EXPECT_EQ(cd->startTime, static_cast<int>(d.b.world->getBattleTime() * 1000));
        EXPECT_EQ(d.attacker->getCurSkill(), d.skill);
        EXPECT_FALSE(d.attacker->canMoveWhileAttacking);
        EXPECT_TRUE(d.attacker->getChangeAnimName().empty());
        EXPECT_TRUE(d.attacker->getSprite()->isInChain());
        EXPECT_EQ(d.attacker->getSprite()->getChainSkillId(), d.data.id);
    }
}

TEST(AttackRoad, TheBanditsOwnSwingHitsOnceAndEndsItsStun) {
    // Needed before the swing, whose event looks up buff 2001 in these tables.
    loadBuffTables();
    Duel d;
    d.data.attack = 1;
    d.data.attackPct = 100.0f;
    Target* foe = d.foe(140);
    d.cast();
    // Set by hand after the cast, so that the swing's own event has something to take away.
    d.attacker->getSpecialState().setState(SpecialState::IRON_BODY_SKILL);
    // Here the frames play the animation and its events open and close the box; begin() and end()
    // are not used.
    d.b.frame(5);
    // "attack_move" ("1", 0.5) at the start of the swing.
    EXPECT_TRUE(d.attacker->canMoveWhileAttacking);
    EXPECT_FLOAT_EQ(d.attacker->attackMoveSpeed, 0.5f);
    d.b.frame(40);
    // The target's list holds the single 100, though the hit test ran on every frame in which the
    // box was open.
    EXPECT_EQ(foe->damages, std::vector<int>{100}) << "one hit in its one sequence";
    EXPECT_EQ(foe->hp, 100000 - 100);
    // A closed box is reset to zeros, the same all-zero box that hits nobody.
    EXPECT_EQ(d.attacker->attackBox.maxX, 0.0f) << "closed by attack_end";
    // "stun_end" lets go of the attack hold and the skill's iron body.
    EXPECT_FALSE(d.attacker->getSpecialState().isState(SpecialState::ATTACK_HOLD));
    EXPECT_FALSE(d.attacker->getSpecialState().isState(SpecialState::IRON_BODY_SKILL));
    // "add_buff" ("2001_1") gives the swinging unit buff 2001, at level 0.
    const zib::Buff* cry = d.attacker->hasBuff(2001);
    // An assertion, because the lines after it read the buff through this pointer.
    ASSERT_NE(cry, nullptr);
    EXPECT_EQ(cry->getLevel(), 0);
    EXPECT_EQ(cry->getSender(), d.attacker);
    // The buff is not only listed but already counts in the unit's summed properties.
    EXPECT_EQ(d.attacker->buffProp(zib::Buff::ATTACK_PCT), 20);
}

}  // namespace
}  // namespace unit_test
