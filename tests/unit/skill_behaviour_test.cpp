// Skill behaviours on demo bandits: summons after 0.1 s, the swallow's
// gather, eat and spit that give the hero back, a killed swallower that
// frees it, the rotating leap's landing, the distance limit, self-destruction,
// the follow-and-fall timing and the absorbing hold key.
#include <string>

#include "data/resource_manager.h"
#include "data/skill_data.h"
#include "mob_fixture.h"
#include "unit/base_controller.h"
#include "unit/base_states.h"
#include "unit/joystick.h"
#include "unit/skill.h"
#include "unit/skill_behaviour.h"
#include "unit/special_state.h"
#include "unit/state.h"
#include "unit/unit_sprite.h"
#include "world/event.h"

namespace mob_test {
namespace {

using zib::Event;
using zib::Skill;
using zib::SkillData;
using zib::SpecialState;

// The bandit's slash with another behaviour; each test keeps its records.
SkillData slashWith(int id, int behaviour, const std::string& params = "") {
    // The copy keeps everything of the slash except the three fields set here. Skill 50101 has to
    // be loaded by then, so tests build their fixture first and their record after it.
    SkillData d = *zib::ResourceManager::instance().getSkillData(50101);
    d.id = id;
    d.behaviour = behaviour;
    d.behaviourParams = params;
    return d;
}

// Gives the unit the skill, then looks it up by id so that the unit's own object is cast and
// returned. The attack state is entered before startAttack(). The record goes in by address, and
// the tests pass records with static lifetime.
Skill* cast(zib::Unit* unit, const SkillData& data) {
    unit->addSkill(Skill::makeSkill(&data));
    Skill* skill = unit->getSkill(data.id);
    unit->changeState(zib::STATE_ATTACK);
    unit->startAttack(skill);
    return skill;
}

// Both signs have to agree: a sprite hidden for another reason does not count as swallowed.
bool hidden(zib::Unit* u) {
    return !u->getSprite()->isVisible() && u->getSpecialState().isState(SpecialState::SWALLOW);
}

TEST(SkillBehaviour, SummonBringsTheMobInAfterATenthOfASecond) {
    MobBattle b;
    zib::Mob* mob = b.enter(kBandit, 800.0f);
    static const SkillData data = slashWith(99101, 10);
    Skill* skill = cast(mob, data);
    ASSERT_NE(skill->getBehaviour(), nullptr);
    Event summon(Event::SUMMON);
    // The first value is the mob to bring in and the second its distance in x from the caster,
    // which the pending entry's x confirms below.
    summon.ints[0] = kBandit;
    summon.ints[1] = 100;
    summon.ints[2] = 20;
    summon.ints[3] = 1;
    mob->dispatchEvent(summon);
    ASSERT_EQ(b.world->getPendingMobs().size(), 1u);
    EXPECT_FLOAT_EQ(b.world->getPendingMobs()[0].delay, 0.1f);
    EXPECT_FLOAT_EQ(b.world->getPendingMobs()[0].x, mob->getPositionX() + 100.0f);
    // Counted after the event was sent, so the mob that is still pending is not in this number.
    const size_t before = b.world->getMobs().size();
    b.frame(8);
    EXPECT_EQ(b.world->getMobs().size(), before + 1);
    // Once the cast is over nothing listens.
    mob->finishAttack();
    mob->dispatchEvent(summon);
    EXPECT_TRUE(b.world->getPendingMobs().empty());
}

// The base states and the absorbed hold.
struct Absorbable : zib::BaseController {
    void setupStates() override {
        // The base states have to stay, since the hero also stands and fights normally. The
        // absorbed state is added on top, because the swallow needs it to hold the hero.
        BaseController::setupStates();
        getMe()->getStateManager()->add(zib::STATE_BE_ABSORBED, &zib::BeAbsorbState::instance());
    }
};

// The constructor runs the swallow up to the eaten hero: both units enter, a frame settles them,
// the skill is cast, the gather event is sent by hand and one more frame does the eating. Tests
// therefore start with the prey already inside.
struct Swallow : MobBattle {
    Swallow() {
        mob = enter(kBandit, 860.0f);
        hero = spawn(zib::Object::HERO, 800.0f, 95.0f, new Absorbable());
        // Current and maximum hp are both raised far above any hit here, so the hero cannot die of
        // the follow-up attack.
        hero->baseMaxHp = hero->hp = 1000000;
        frame();
        cast(mob, absorbRecord());
        Event gather(Event::GATHER_START);
        // The hero stands 860 - 800 = 60 from the mob, well within the 300 that the box reaches to
        // the side.
        gather.box = zib::Rect2D{-300.0f, -50.0f, 300.0f, 300.0f};
        mob->dispatchEvent(gather);
        frame();
    }
    // As a static inside the function, the record is built at the first call. By then the
    // MobBattle base has been constructed, so the slash it copies is available.
    static const SkillData& absorbRecord() {
        static const SkillData d = slashWith(99111, 11, "50101");
        return d;
    }
    static const SkillData& spitRecord() {
        static const SkillData d = slashWith(99112, 12);
        return d;
    }
    zib::Mob* mob = nullptr;
    unit_test::FrameUnit* hero = nullptr;
};

TEST(SkillBehaviour, SwallowEatsTheHeroAndSpitGivesItBack) {
    Swallow b;
    EXPECT_TRUE(hidden(b.hero));
    EXPECT_TRUE(b.mob->hasPrey());
    // The follow-up skill is the mob's own.
    ASSERT_NE(b.mob->getCurSkill(), nullptr);
    // The id comes from the behaviour's parameter "50101". The fixture cast 99111, so the eating
    // has already moved the mob on to its next skill.
    EXPECT_EQ(b.mob->getCurSkill()->getId(), 50101);
    EXPECT_EQ(b.mob->getCurSkill()->getOwner(), b.mob);

    // The prey is kept by the mob and not by the skill that caught it, so a different skill can
    // give it back.
    cast(b.mob, Swallow::spitRecord());
    b.mob->dispatchEvent(*std::make_unique<Event>(Event::SPIT_START));
    // No frame runs after the event, so sprite, special state and hold are all undone while it is
    // being handled.
    EXPECT_TRUE(b.hero->getSprite()->isVisible());
    EXPECT_FALSE(b.hero->getSpecialState().isState(SpecialState::SWALLOW));
    EXPECT_FALSE(b.hero->getStateManager()->isInState(zib::STATE_BE_ABSORBED));
    EXPECT_FALSE(b.mob->hasPrey());
}

TEST(SkillBehaviour, AKilledSwallowerFreesTheHero) {
    Swallow b;
    ASSERT_TRUE(hidden(b.hero));
    b.mob->die();
    EXPECT_TRUE(b.hero->getSprite()->isVisible());
    EXPECT_FALSE(b.hero->getSpecialState().isState(SpecialState::SWALLOW));
    EXPECT_FALSE(b.hero->getStateManager()->isInState(zib::STATE_BE_ABSORBED));
    // A link left in place would point at a mob that is about to leave the world.
    EXPECT_EQ(b.hero->getAbsorber(), nullptr);
    b.frame(3);
    EXPECT_TRUE(b.hero->canBeAttacked());
}

TEST(SkillBehaviour, ASwallowerThatLeavesTheWorldFreesTheHeroToo) {
    Swallow b;
    ASSERT_TRUE(hidden(b.hero));
    // The mob goes without die(), so the release must also hang on its leaving. It is checked
    // after two frames, and from here on only the hero is read.
    b.world->removeMob(b.mob);
    b.frame(2);
    EXPECT_TRUE(b.hero->getSprite()->isVisible());
    EXPECT_FALSE(b.hero->getSpecialState().isState(SpecialState::SWALLOW));
}

TEST(SkillBehaviour, RotatingLeapLandsInIdleWithItsRotationCleared) {
    MobBattle b;
    unit_test::FrameUnit* u = b.spawn(zib::Object::HERO, 600.0f, 300.0f);
    static const SkillData data = slashWith(99121, 1);
    cast(u, data);
    // Equal speeds to the right and upwards make a path of 45 degrees. The sprite's rotation has
    // the opposite sign, hence -45.
    u->getPhysics()->vx = 300.0f;
    u->getPhysics()->vy = 300.0f;
    u->getSkill(99121)->update(0.016f);
    EXPECT_NEAR(u->getSprite()->rotation(), -45.0f, 0.5f);
    ASSERT_TRUE(b.frameUntil([&] { return u->onGround; }, 200));
    b.frame();
    EXPECT_EQ(u->getSprite()->rotation(), 0.0f);
    EXPECT_TRUE(u->getStateManager()->isInState(zib::STATE_IDLE));
}

TEST(SkillBehaviour, DistanceLimitStopsTheOwnerPastItsLimit) {
    MobBattle b;
    unit_test::FrameUnit* u = b.spawn(zib::Object::HERO, 600.0f, 95.0f);
    b.frame();
    // The limit is 50 from where the cast began, at x 600. The first update finds no distance
    // covered and leaves the speed at 500; at 660 the owner is 60 away and is stopped.
    static const SkillData data = slashWith(99131, 15, "50");
    Skill* skill = cast(u, data);
    u->getPhysics()->vx = 500.0f;
    skill->update(0.016f);
    EXPECT_FLOAT_EQ(u->getPhysics()->vx, 500.0f);
    u->setPos(660.0f, u->getPositionY(), 0.0f);
    skill->update(0.016f);
    EXPECT_FLOAT_EQ(u->getPhysics()->vx, 0.0f);
}

TEST(SkillBehaviour, SelfDestructionKillsItsOwnerWhenItsAnimationCompletes) {
    MobBattle b;
    zib::Mob* mob = b.enter(kBandit, 800.0f);
    static const SkillData data = slashWith(99141, 8);
    cast(mob, data);
    ASSERT_TRUE(mob->isAlive());
    // No event is sent by hand here: the cast animation has to reach its own end in the running
    // battle, for which 300 frames are allowed.
    ASSERT_TRUE(b.frameUntil([&] { return !mob->isAlive(); }, 300));
    EXPECT_LE(mob->hp, 0);
}

TEST(SkillBehaviour, FollowAndFallFollowsForItsTimeWithTheBarHidden) {
    MobBattle b;
    b.hero(600.0f);
    zib::Mob* mob = b.enter(kBandit, 900.0f);
    // The parameters are the seconds to follow and the speed while following, read back below as
    // 0.5 and 3.
    static const SkillData data = slashWith(99151, 14, "0.5|3");
    Skill* skill = cast(mob, data);
    auto* follow = dynamic_cast<zib::MobFollowFallSkillBefaviour*>(skill->getBehaviour());
    ASSERT_NE(follow, nullptr);
    Event done(Event::ANIMATION_COMPLETE);
    // Sent by hand, this ends the opening animation at once and starts the following.
    mob->dispatchEvent(done);
    EXPECT_FLOAT_EQ(follow->followTime(), 0.5f);
    EXPECT_FLOAT_EQ(mob->attackMoveSpeed, 3.0f);
    EXPECT_TRUE(mob->canMoveWhileAttacking);
    int frames = 0;
    // Only the skill is updated, not the battle, so the steps can be counted exactly: 30 steps of
    // 1/60 s are 0.5 s. The cap of 40 ends the loop if the cast never does.
    while (mob->getCurSkill() == skill && frames < 40) {
        skill->update(1.0f / 60.0f);
        ++frames;
    }
    // Half a second of following, then the fall ends the one-step chain and
    // with it the cast, which shows the bar again.
    EXPECT_EQ(frames, 30);
    EXPECT_EQ(mob->getCurSkill(), nullptr);
    EXPECT_FALSE(follow->isDone());
    // The end of the cast takes back what the following set on the mob, or it would go on sliding
    // during its later attacks.
    EXPECT_FALSE(mob->canMoveWhileAttacking);
    EXPECT_FLOAT_EQ(mob->attackMoveSpeed, 0.0f);
}

TEST(SkillBehaviour, TheAbsorbingHoldKeyIsTheSkillButtonsHold) {
    zib::Joystick& keys = *zib::Joystick::instance();
    // The joystick is one shared instance, so it is emptied before the test and again at its end
    // to keep keys from leaking into other tests.
    keys.clear();
    EXPECT_FALSE(keys.isSkillHeld(zib::PlayerAbsorbSkill::HOLD_KEY));
    keys.pressButton(zib::PlayerAbsorbSkill::HOLD_KEY);
    // The press event is dropped while the key stays down, so a hold is known apart from the
    // queued events.
    keys.clearEvents();
    EXPECT_TRUE(keys.isSkillHeld(zib::PlayerAbsorbSkill::HOLD_KEY));
    EXPECT_FALSE(keys.isSkillHeld(15));
    keys.releaseButton(zib::PlayerAbsorbSkill::HOLD_KEY);
    EXPECT_FALSE(keys.isSkillHeld(zib::PlayerAbsorbSkill::HOLD_KEY));
    keys.clear();
}

TEST(SkillBehaviour, BehaviourIdsWithoutOneMakeNone) {
    // 5 is a gap inside the range, while 16 and -1 lie just outside its two ends.
    for (int id : {5, 16, -1}) EXPECT_EQ(zib::SkillBehaviour::make(id, nullptr), nullptr) << id;
    for (int id : {0, 1, 2, 3, 4, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15})
        EXPECT_NE(zib::SkillBehaviour::make(id, nullptr), nullptr) << id;
}

}  // namespace
}  // namespace mob_test
