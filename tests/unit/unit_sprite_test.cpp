// Unit sprites: skeleton events as numbered sprite events, state animations
// and skill chains with their loop counts, step effects, buff effects, damage
// numbers and picture tips, ice, flicker, after-images and the shadow.
#include <gtest/gtest.h>

#include <cmath>

#include "app/game_context.h"
#include "battle_fixture.h"
#include "data/buff_data.h"
#include "data/skill_data.h"
#include "engine/nodes/label.h"
#include "engine/nodes/sprite.h"
#include "gui/action_caster.h"
#include "gui/cast_layer.h"
#include "skeleton/skeleton_node.h"
#include "sprite_fixture.h"

using sprite_test::RecordingUnit;
using sprite_test::Stage;
using zib::Rect2D;
using zib::SpriteEvent;
using zib::UnitSprite;

namespace {

// A skill of steps (animation, loop), with no effects.
zib::SkillData chain(std::vector<std::pair<std::string, int>> steps) {
    zib::SkillData skill;
    // The id that getChainSkillId is expected to give back while a chain plays.
    skill.id = 777;
    for (size_t i = 0; i < steps.size(); ++i) {
        // The steps are written by index into places the record already has, so the list must not
        // be longer than that. stepCount below tells the sprite how many of them are in use.
        skill.steps[i].act = steps[i].first;
        skill.steps[i].loop = steps[i].second;
    }
    skill.stepCount = static_cast<int>(steps.size());
    return skill;
}

// One effect of a step. In the calls below 0 loops plays it once and -1 repeats it, while type 0
// puts it in front of the body and type 1 behind it.
zib::SkillAnimationData::Effect effect(const std::string& skeleton, const std::string& anim,
                                       int loops, int type) {
    zib::SkillAnimationData::Effect e;
    e.eff = skeleton;
    e.ani = anim;
    e.effloop = loops;
    e.type = type;
    return e;
}

// isLoop decides how the sprite keeps the effect: 1 is the single loop effect shown at a time, 2
// an effect kept by key, 0 one that plays once and goes.
zib::BuffData buff(int id, int isLoop, const std::string& spine, const std::string& anim) {
    zib::BuffData d;
    d.id = id;
    d.isLoop = isLoop;
    d.spineName = spine;
    d.spineBoneName = anim;
    return d;
}

// The events of types other than animation start and completion.
std::vector<SpriteEvent> scripted(const RecordingUnit& unit) {
    // Start and completion events are left out so that the expected lists hold just what the
    // animation's own timeline sends.
    std::vector<SpriteEvent> out;
    for (const auto& e : unit.events)
        if (e.type != SpriteEvent::ANIM_START && e.type != SpriteEvent::ANIM_COMPLETE)
            out.push_back(e);
    return out;
}

}  // namespace

TEST(UnitSpriteEvents, NamesBecomeTypesInTableOrder) {
    struct Case {
        const char* name;
        int type;
    };
    // Some rows match the whole name and others its beginning, so order matters. "projectile_301"
    // and "camera_shake_strong" match by their beginning, while "sound_x" does not. The longer
    // camera names must be tried before the plain "camera_shake", or "camera_shake_light_x" would
    // give 16 and not 11. Capitals count: "Sound" is unknown.
    const Case cases[] = {
        {"sound", 6},
        {"sound_x", -1},  // not a prefix row
        {"attack_begin", 3},
        {"attack_end", 4},
        {"stun_end", 5},
        {"projectile", 8},
        {"projectile_301", 8},
        {"relocate", 9},
        {"camera_shake_light", 10},
        {"camera_shake_light_x", 11},
        {"camera_shake_light_y", 12},
        {"camera_shake_medium", 13},
        {"camera_shake_medium_x", 14},
        {"camera_shake_medium_y", 15},
        {"camera_shake_heavy", 16},
        {"camera_shake_heavy_x", 17},
        {"camera_shake_heavy_y", 18},
        {"camera_shake", 16},
        {"camera_shake_x", 17},
        {"camera_shake_strong", 16},
        {"add_buff", 19},
        {"add_buff_2001", 19},
        {"remove_buff_2001", 20},
        {"add_hp", 21},
        {"cooldown_cd", 22},
        {"gather_mob_start", 23},
        {"pause", 24},
        {"map_dark_start", 25},
        {"map_dark_end", 26},
        {"attack_move", 27},
        {"blink_center", 28},
        {"summon_mob_1101", 29},
        {"kill_self", 30},
        {"rand_projectile", 31},
        {"phone_shake", 32},
        {"rand_mob", 33},
        {"buffer_begin", 34},
        {"buffer_end", 35},
        {"add_wave", 36},
        {"static_start", 37},
        {"static_end", 38},
        {"add_effect", 39},
        {"spit_start", 40},
        {"add_fish", 41},
        {"hide_fish", 42},
        {"", -1},
        {"attack", -1},
        {"Sound", -1},
    };
    // The name is printed with a failure, as the type alone would not tell which row went wrong.
    for (const Case& c : cases) EXPECT_EQ(UnitSprite::eventTypeOf(c.name), c.type) << c.name;
}

// Plays one pass of the "events" animation and checks first the order of the types, then the
// values carried: the int of the projectile, the text and box of the attack, the box of the gather
// event, and the float of the map event.
TEST(UnitSpriteEvents, ScriptedEventsReachTheUnitWithTheirValues) {
    Stage stage;
    RecordingUnit unit(zib::Object::MOB, 3);
    UnitSprite* sprite = stage.show(&unit);
    sprite->playStateAnimation("events", 1);
    stage.run(0.7f, sprite);

    const std::vector<SpriteEvent> got = scripted(unit);
    std::vector<int> types;
    for (const auto& e : got) types.push_back(e.type);
    EXPECT_EQ(types, (std::vector<int>{17, 16, 8, 3, 3, 23, 12, 26, 19}));
    // Stops the test before the fixed indexes below if an event did not come; the comparison above
    // has then already printed the list.
    ASSERT_EQ(got.size(), 9u);
    EXPECT_EQ(got[2].intValue, 301);
    // The attack box is the "ba" attachment the event names.
    EXPECT_EQ(got[3].text, "ba1");
    EXPECT_TRUE(sprite_test::near(got[3].box, {0, 0, 60, 50}));
    // No text: no box.
    EXPECT_EQ(got[4].text, "");
    EXPECT_EQ(got[4].box, Rect2D{});
    EXPECT_TRUE(sprite_test::near(got[5].box, {-50, -30, -10, -5}));
    EXPECT_FLOAT_EQ(got[7].floatValue, 2.5f);
    EXPECT_EQ(got[8].intValue, 7);
    EXPECT_EQ(got[8].text, "x");
    // The one pass completed once, after the events.
    EXPECT_EQ(unit.types().back(), SpriteEvent::ANIM_COMPLETE);
}

// The same path with the skeleton of the demo data in place of the test's own. The buff text
// "2001_1" is in the form the unit reads as id and mode, and the attack's box again comes from the
// attachment that its text names.
TEST(UnitSpriteEvents, TheDemoBanditsAttackOpensItsBox) {
    Stage stage;
    RecordingUnit unit(zib::Object::MOB, 4);
    UnitSprite* sprite = stage.show(&unit, sprite_test::demoSkeleton("bandit"));
    sprite->playStateAnimation("attack1", 1);
    stage.run(0.6f, sprite);
    const std::vector<SpriteEvent> got = scripted(unit);
    std::vector<int> types;
    for (const auto& e : got) types.push_back(e.type);
    EXPECT_EQ(types, (std::vector<int>{SpriteEvent::ATTACK_MOVE, SpriteEvent::SOUND,
                                       SpriteEvent::ADD_BUFF, SpriteEvent::ATTACK_BEGIN,
                                       SpriteEvent::ATTACK_END, SpriteEvent::STUN_END}));
    ASSERT_EQ(got.size(), 6u);
    EXPECT_EQ(got[0].text, "1");
    EXPECT_FLOAT_EQ(got[0].floatValue, 0.5f);
    EXPECT_EQ(got[1].text, "swing");
    EXPECT_EQ(got[2].text, "2001_1");
    EXPECT_EQ(got[3].text, "ba1");
    EXPECT_TRUE(sprite_test::near(got[3].box, {0, 0, 60, 50}));
}

TEST(UnitSpriteAnimations, StateAnimationsReportAfterTheirLastPass) {
    struct Case {
        int loops;
        float seconds;  // "walk" takes 0.5 s a pass
        int completions;
    };
    // With 0.5 s a pass, 1.2 s holds two full passes and 1.7 s three. A count of 3 reports once at
    // 1.5 s, so nothing at 1.2 s; -1 and 0 report each pass, hence 3 and 2.
    const Case cases[] = {
        {1, 1.2f, 1},   // once
        {3, 1.2f, 0},   // not yet after two passes
        {3, 1.7f, 1},   // after the third
        {-1, 1.7f, 3},  // every pass
        {0, 1.2f, 2},   // 0 loops for ever too
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::Message() << c.loops << " loops for " << c.seconds << " s");
        Stage stage;
        RecordingUnit unit;
        UnitSprite* sprite = stage.show(&unit);
        // Drops whatever the unit recorded while it was being shown, so that just the passes of
        // "walk" are counted.
        unit.events.clear();
        sprite->playStateAnimation("walk", c.loops);
        stage.run(c.seconds, sprite);
        const auto types = unit.types();
        EXPECT_EQ(std::count(types.begin(), types.end(), SpriteEvent::ANIM_COMPLETE),
                  c.completions);
        EXPECT_FALSE(sprite->isInChain());
    }
}

// The suffix is added when the animation is started, so "step" becomes "step_a", the name that the
// skeleton knows.
TEST(UnitSpriteAnimations, TheNameSuffixIsAppended) {
    Stage stage;
    RecordingUnit unit;
    UnitSprite* sprite = stage.show(&unit);
    sprite->setNameSuffix("_a");
    sprite->playStateAnimation("step", 1);
    EXPECT_EQ(sprite->currentAnimationName(), "step_a");
}

TEST(UnitSpriteChains, AStepOfThreeLoopsCompletesAfterTheThirdThenTheNextStepPlays) {
    Stage stage;
    RecordingUnit unit;
    UnitSprite* sprite = stage.show(&unit);
    const zib::SkillData skill = chain({{"step_a", 3}, {"step_b", 1}});
    unit.events.clear();
    sprite->playSkillAnimation(&skill);
    EXPECT_TRUE(sprite->isInChain());
    EXPECT_EQ(sprite->getChainSkillId(), 777);
    EXPECT_EQ(sprite->currentAnimationName(), "step_a");

    // Two passes of 0.2 s: nothing completed yet.
    stage.run(0.5f, sprite);
    // The first step announces itself as soon as the chain starts. The third pass ends at 0.6 s,
    // so at 0.5 s there is no completion yet.
    EXPECT_EQ(unit.types(), (std::vector<int>{SpriteEvent::NEXT_ACTION}));
    stage.run(1.0f, sprite);
    // By type: step begins, step complete, step begins, step complete, whole chain complete. A
    // step of three loops gives one completion, not three.
    EXPECT_EQ(unit.types(), (std::vector<int>{7, 1, 7, 1, 2}));
    std::vector<int> steps;
    for (const auto& e : unit.events)
        if (e.type == SpriteEvent::NEXT_ACTION) steps.push_back(e.intValue);
    // The int of NEXT_ACTION is the index of the step that begins, counted from 0.
    EXPECT_EQ(steps, (std::vector<int>{0, 1}));
}

TEST(UnitSpriteChains, AStoppedChainWaitsAndTheLastStepCanBeJumpedTo) {
    Stage stage;
    RecordingUnit unit;
    UnitSprite* sprite = stage.show(&unit);
    const zib::SkillData skill = chain({{"step_a", 1}, {"step_b", 1}, {"step_a", 1}});
    unit.events.clear();
    sprite->playSkillAnimation(&skill);
    sprite->setIsStop(true);
    stage.run(0.5f, sprite);
    // The step completed, but the chain does not move on while stopped.
    EXPECT_EQ(unit.types(), (std::vector<int>{7, 1}));
    sprite->setIsStop(false);
    // Goes straight to the third step and leaves out "step_b". The list below grows by a
    // completion and the end of the chain, but by no NEXT_ACTION: a step that is jumped to is not
    // announced.
    sprite->playLastAnimation();
    EXPECT_EQ(sprite->currentAnimationName(), "step_a");
    stage.run(0.5f, sprite);
    EXPECT_EQ(unit.types(), (std::vector<int>{7, 1, 1, 2}));

    // An endless step reports every pass and never moves on by itself.
    unit.events.clear();
    const zib::SkillData endless = chain({{"step_a", -1}, {"step_b", 1}});
    sprite->playSkillAnimation(&endless);
    stage.run(0.7f, sprite);
    // Three passes of 0.2 s fit into 0.7 s. No end of the chain is reported, although a second
    // step exists.
    EXPECT_EQ(unit.types(), (std::vector<int>{7, 1, 1, 1}));
    // The one way on from an endless step here is to ask for the next one.
    sprite->playNextAnimation();
    EXPECT_EQ(sprite->currentAnimationName(), "step_b");
}

TEST(UnitSpriteChains, StepEffectsPlayWithTheirStepAndGoWhenItEnds) {
    Stage stage;
    stage.lend("fx_step");
    RecordingUnit unit;
    UnitSprite* sprite = stage.show(&unit);
    zib::SkillData skill = chain({{"step_a", 1}, {"step_b", 1}, {"step_a", 1}});
    auto& s0 = skill.steps[0];
    s0.effects[0] = effect("fx_step", "step_a", 0, 0);    // once, in front
    s0.effects[1] = effect("fx_step", "stand_1", -1, 1);  // looping, behind
    s0.effectCount = 2;
    skill.steps[1].effects[0] = effect("fx_step", "walk", 0, 3);
    skill.steps[1].effectCount = 1;
    // Keeps the effects of the step before when this step starts. Without it the effect of
    // "step_b" would be dropped at the change, as the looping one of the first step is.
    skill.steps[2].effStay = true;
    // A skeleton that was not lent to the stage. It must add nothing and must not disturb the
    // effects already running.
    skill.steps[2].effects[0] = effect("no_such_fx", "a", 0, 0);
    skill.steps[2].effectCount = 1;

    // A base count, so the checks speak of the effect nodes alone and not of the children the
    // sprite has anyway.
    const size_t children = sprite->childCount();
    sprite->playSkillAnimation(&skill);
    EXPECT_EQ(sprite->runningEffectCount(), 2u);
    ASSERT_EQ(sprite->childCount(), children + 2);
    std::vector<int> zs;
    for (eng::Node* child : sprite->children())
        if (child != sprite->getSkeleton()) zs.push_back(child->localZOrder());
    std::sort(zs.begin(), zs.end());
    // One effect lies behind the skeleton and one in front. The values are sorted first, so the
    // order of the children does not matter.
    EXPECT_EQ(zs, (std::vector<int>{-1, 1}));
    // The scale has to reach the effects as well as the body, or they would run out of step with
    // it. The cast below holds because the sprite's children here are all skeleton nodes.
    sprite->setTimeScale(0.5f);
    for (eng::Node* child : sprite->children())
        EXPECT_FLOAT_EQ(static_cast<skel::SkeletonNode*>(child)->timeScale(), 0.5f);
    sprite->setTimeScale(1.0f);

    // The one-pass effect ends with its 0.2 s and goes at the next update;
    // the step (also 0.2 s) then moves on, dropping the looping effect.
    stage.run(0.25f, sprite);
    EXPECT_EQ(sprite->currentAnimationName(), "step_b");
    // The effect of "step_b". It plays "walk" once, which takes 0.5 s, so it is still running at
    // the check 0.35 s later and can show that the third step keeps it.
    EXPECT_EQ(sprite->runningEffectCount(), 1u);
    EXPECT_EQ(sprite->childCount(), children + 1);
    // The third step keeps the second's effect (and has none it can show).
    stage.run(0.35f, sprite);
    EXPECT_EQ(sprite->currentAnimationName(), "step_a");
    EXPECT_EQ(sprite->runningEffectCount(), 1u);
    sprite->clearEffect(true);
    EXPECT_EQ(sprite->runningEffectCount(), 0u);
    EXPECT_EQ(sprite->childCount(), children);
}

TEST(UnitSpriteBuffs, TwoBuffsSharingALoopEffectKeepItUntilBothEnd) {
    Stage stage;
    stage.lend("fx_buff");
    RecordingUnit unit;
    UnitSprite* sprite = stage.show(&unit);
    const zib::BuffData fire = buff(2003, 1, "fx_buff", "stand_1");
    // A second record with the same values at another address. The count of 2 below, asked for
    // through the first record, shows that the effects are matched by what they hold and not by
    // the pointer.
    const zib::BuffData fireAgain = buff(2003, 1, "fx_buff", "stand_1");
    const zib::BuffData cry = buff(2001, 1, "fx_buff", "walk");

    sprite->setBuffEffect(&fire);
    skel::SkeletonNode* shown = sprite->getCurrentLoopEffect();
    ASSERT_NE(shown, nullptr);
    EXPECT_EQ(shown->parent(), sprite);
    sprite->setBuffEffect(&fireAgain);
    EXPECT_EQ(sprite->buffStackCount(&fire), 2);
    // Still the same node: the second buff raises the count and does not build or restart
    // anything.
    EXPECT_EQ(sprite->getCurrentLoopEffect(), shown);

    // The first clear just takes the count from 2 to 1, so the effect stays for the other buff;
    // the second takes it to 0 and removes it.
    sprite->clearBuffEffect(&fire, true);
    EXPECT_EQ(sprite->buffStackCount(&fire), 1);
    ASSERT_NE(sprite->getCurrentLoopEffect(), nullptr);
    EXPECT_EQ(sprite->getCurrentLoopEffect()->currentAnimationName(0), "stand_1");
    sprite->clearBuffEffect(&fire, true);
    EXPECT_EQ(sprite->buffStackCount(&fire), 0);
    EXPECT_EQ(sprite->getCurrentLoopEffect(), nullptr);

    // The last to arrive is shown; when it ends the one before comes back.
    sprite->setBuffEffect(&fire);
    sprite->setBuffEffect(&cry);
    EXPECT_EQ(sprite->getCurrentLoopEffect()->currentAnimationName(0), "walk");
    sprite->setBuffEffect(&fire);  // moves last, with its count raised
    EXPECT_EQ(sprite->buffStackCount(&fire), 2);
    EXPECT_EQ(sprite->getCurrentLoopEffect()->currentAnimationName(0), "stand_1");
    // Cleared twice because the count is 2. Once would leave "stand_1" on show and "walk" would
    // not come back.
    sprite->clearBuffEffect(&fire, true);
    sprite->clearBuffEffect(&fire, true);
    EXPECT_EQ(sprite->getCurrentLoopEffect()->currentAnimationName(0), "walk");
    sprite->clearAllBuffEff();
    EXPECT_EQ(sprite->getCurrentLoopEffect(), nullptr);
    EXPECT_EQ(sprite->buffStackCount(&cry), 0);
}

TEST(UnitSpriteBuffs, KeyedAndOneShotEffects) {
    Stage stage;
    stage.lend("fx_buff");
    RecordingUnit unit;
    UnitSprite* sprite = stage.show(&unit);
    const zib::BuffData aura = buff(3001, 2, "fx_buff", "stand_1");
    const size_t children = sprite->childCount();

    // Set twice, but the key is there already the second time, so one node is kept. No count is
    // held either: the single clear below removes it.
    sprite->setBuffEffect(&aura);
    sprite->setBuffEffect(&aura);
    EXPECT_EQ(sprite->keyedBuffEffectCount(), 1u);
    EXPECT_EQ(sprite->childCount(), children + 1);
    // At half the body's height (70).
    for (eng::Node* child : sprite->children()) {
        if (child == sprite->getSkeleton()) continue;
        EXPECT_NEAR(child->positionY(), 35.0f, 1e-3f);
    }
    sprite->clearBuffEffect(&aura, false);
    EXPECT_EQ(sprite->keyedBuffEffectCount(), 0u);
    EXPECT_EQ(sprite->childCount(), children);

    const zib::BuffData hit = buff(3002, 0, "fx_buff", "step_a");
    sprite->setBuffEffect(&hit);
    EXPECT_EQ(sprite->oneShotBuffEffectCount(), 1u);
    // One pass of "step_a" takes 0.2 s, so after 0.3 s the effect must have ended and taken its
    // node with it.
    stage.run(0.3f, sprite);
    EXPECT_EQ(sprite->oneShotBuffEffectCount(), 0u);
    EXPECT_EQ(sprite->childCount(), children);

    // No skeleton by that name: nothing shown, nothing kept.
    const zib::BuffData none = buff(3003, 1, "no_such_fx", "a");
    sprite->setBuffEffect(&none);
    EXPECT_EQ(sprite->getCurrentLoopEffect(), nullptr);
}

TEST(UnitSpriteBuffs, PlacementByKindOfUnit) {
    Stage stage;
    stage.lend("fx_buff");
    zib::MobData mobData;
    mobData.fireScale = 1.5f;
    mobData.poisonScale = 0.7f;
    mobData.buffOff = 12.0f;
    struct Case {
        const char* what;
        int type;
        const zib::MobData* data;
        int buffId;
        float scale;
        float y;       // where it is shown first: the "hptgr" bone (90) + offset
        float frameY;  // where each frame puts it
    };
    // A mob's record moves the effect up by buffOff, 90 + 12 = 102, and scales it by fireScale for
    // buff 1024, by poisonScale for 1023 and by 1 for others. The hero has its own scale for 1024
    // and a different height once frames run, 100 in place of 90.
    const Case cases[] = {
        {"hero", zib::Object::HERO, nullptr, 1024, 0.6f, 90.0f, 100.0f},
        {"burning mob", zib::Object::MOB, &mobData, 1024, 1.5f, 102.0f, 102.0f},
        {"poisoned mob", zib::Object::MOB, &mobData, 1023, 0.7f, 102.0f, 102.0f},
        {"mob, other buff", zib::Object::MOB, &mobData, 2003, 1.0f, 102.0f, 102.0f},
        // A unit without a record (a pet, a companion) places it plainly.
        {"pet", zib::Object::PET, nullptr, 1024, 1.0f, 90.0f, 90.0f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        RecordingUnit unit(c.type, 9);
        unit.mobData = c.data;
        UnitSprite* sprite = stage.show(&unit);
        const zib::BuffData data = buff(c.buffId, 1, "fx_buff", "stand_1");
        sprite->setBuffEffect(&data);
        skel::SkeletonNode* node = sprite->getCurrentLoopEffect();
        ASSERT_NE(node, nullptr);
        EXPECT_FLOAT_EQ(node->scale(), c.scale);
        EXPECT_NEAR(node->positionX(), 4.0f, 1e-3f);
        EXPECT_NEAR(node->positionY(), c.y, 1e-3f);
        // One update by hand, since the first placing and the placing in each frame are separate
        // steps. Just the hero's case gives different heights for the two.
        sprite->update(stage.dt());
        EXPECT_NEAR(node->positionY(), c.frameY, 1e-3f);
    }
}

TEST(UnitSpriteFeedback, DamageNumbersAtTheHeadFlyAwayFromTheFacing) {
    Stage stage;
    zib::ActionCaster* caster = zib::ActionCaster::instance();
    // The caster is shared by the whole program, so it is brought to a known state before use and
    // reset again at the end.
    caster->reset();
    caster->init();
    // Without a battle HUD the numbers go to the shared feedback layer, on
    // the running scene.
    zib::GameContext::curScene = stage.scene;
    eng::Node* layer = zib::GameContext::getCastLayer();
    ASSERT_NE(layer, nullptr);
    // Finds a number by its text and returns the first match, so each number the test shows has to
    // be different.
    auto number = [layer](const std::string& text) -> eng::Label* {
        for (eng::Node* child : layer->children())
            if (auto* label = dynamic_cast<eng::Label*>(child); label && label->string() == text)
                return label;
        return nullptr;
    };
    RecordingUnit hero(zib::Object::HERO, 1);
    UnitSprite* sprite = stage.show(&hero);
    sprite->setPosition(300.0f, 100.0f);
    hero.setFacing(-1);
    sprite->playDamageNumber(42, true);
    sprite->playDamageNumber(0, false);
    EXPECT_EQ(number("0"), nullptr) << "nothing below 1";
    // The head bone (5, 50), mirrored while facing left, then the offsets;
    // a critical number stands 100 higher.
    eng::Label* critical = number("42");
    ASSERT_NE(critical, nullptr);
    // Facing left, x is 300 - 5 = 295, with a random shift of up to 20 either way. y is 100 + 50 =
    // 150, then 15 to 40 for the offset and 100 for a critical hit, so 265 to 290.
    EXPECT_GE(critical->positionX(), 295.0f - 20.0f);
    EXPECT_LE(critical->positionX(), 295.0f + 20.0f);
    EXPECT_GE(critical->positionY(), 150.0f + 15.0f + 100.0f);
    EXPECT_LE(critical->positionY(), 150.0f + 40.0f + 100.0f);

    // Shown before the facing changes, so 5 belongs to the left facing and 7 to the right. Both
    // starting places are read before time runs, because what is checked is the direction of
    // flight.
    sprite->playDamageNumber(5, false);
    hero.setFacing(1);
    sprite->playDamageNumber(7, false);
    eng::Label* leftFacing = number("5");
    eng::Label* rightFacing = number("7");
    ASSERT_NE(leftFacing, nullptr);
    ASSERT_NE(rightFacing, nullptr);
    const float x5 = leftFacing->positionX();
    const float x7 = rightFacing->positionX();
    stage.run(0.25f);
    EXPECT_GT(leftFacing->positionX(), x5) << "facing left, the number flies right";
    EXPECT_LT(rightFacing->positionX(), x7) << "facing right, the number flies left";

    // A skeleton without a head bone shows the number at the sprite's origin.
    RecordingUnit crate(zib::Object::REACTOR, 2);
    UnitSprite* plain = stage.show(&crate, sprite_test::demoSkeleton("crate"));
    plain->setPosition(50.0f, 60.0f);
    plain->playDamageNumber(3, false);
    eng::Label* three = number("3");
    ASSERT_NE(three, nullptr);
    // From the origin (50, 60): x is 50 with up to 20 either way and a slack of 3, and y is 60
    // plus 15 to 40.
    EXPECT_GE(three->positionX(), 30.0f - 3.0f);
    EXPECT_LE(three->positionX(), 70.0f + 3.0f);
    EXPECT_GE(three->positionY(), 75.0f);
    EXPECT_LE(three->positionY(), 100.0f);
    caster->reset();
    // The overlays and the scene pointer are global while the scene belongs to this test's stage,
    // so both are let go before the stage is destroyed.
    zib::GameContext::releaseOverlays();
    zib::GameContext::curScene = nullptr;
}

TEST(UnitSpriteFeedback, APictureTipOfOneIdShowsOnceIn300Ms) {
    Stage stage;
    RecordingUnit unit;
    UnitSprite* sprite = stage.show(&unit);
    EXPECT_TRUE(sprite->playPicTips(3));
    EXPECT_FALSE(sprite->playPicTips(3));
    EXPECT_TRUE(sprite->playPicTips(1));  // each id on its own
    stage.run(0.2f);
    // This refused call must not start the wait again. The next one comes just 0.15 s after it,
    // but 0.35 s after the tip that was shown, and is accepted.
    EXPECT_FALSE(sprite->playPicTips(3));
    stage.run(0.15f);
    EXPECT_TRUE(sprite->playPicTips(3));
    // The ids on either side of the range 1 to 5, and a negative one, show nothing.
    for (int id : {0, 6, -1}) EXPECT_FALSE(sprite->playPicTips(id)) << id;
}

TEST(UnitSpriteIce, FreezeOnceShatterAlways) {
    Stage stage;
    stage.lend("bing");
    RecordingUnit unit;
    UnitSprite* sprite = stage.show(&unit);
    // The first argument chooses what happens: 0 freezes and 1 shatters. The second is the scale
    // of the ice.
    sprite->addIceEffect(0, 1.2f);
    skel::SkeletonNode* ice = sprite->getIceNode();
    ASSERT_NE(ice, nullptr);
    EXPECT_TRUE(sprite->isFrozen());
    EXPECT_EQ(ice->position(), (eng::Vec2{0.0f, 70.0f}));
    EXPECT_FLOAT_EQ(ice->scale(), 1.2f);
    EXPECT_EQ(ice->currentAnimationName(0), "bingdong");
    EXPECT_TRUE(ice->current(0)->loop());
    // Remembered so that the second freeze can be checked by identity: starting the animation
    // again would put another entry on the track, even under the same name.
    auto entry = ice->current(0);
    // Frozen already: the ice is not started again.
    sprite->addIceEffect(0, 1.2f);
    EXPECT_EQ(ice->current(0), entry);

    sprite->addIceEffect(1, 1.2f);
    EXPECT_FALSE(sprite->isFrozen());
    EXPECT_EQ(ice->currentAnimationName(0), "bingzha");
    EXPECT_TRUE(ice->isVisible());
    stage.run(0.2f);
    EXPECT_TRUE(ice->isVisible());
    stage.run(0.2f);
    // The shatter hides the ice a while after it starts, somewhere between 0.2 and 0.4 s here. The
    // node itself is kept and used again by the next freeze.
    EXPECT_FALSE(ice->isVisible());

    // Frozen again before a shatter has hidden its ice: the new ice stays.
    sprite->addIceEffect(1, 1.2f);
    // Follows the shatter at once, while its delayed hiding is still due. The run of 0.5 s goes
    // past that moment, so ice that is still visible shows that the hiding was called off.
    sprite->addIceEffect(0, 1.2f);
    stage.run(0.5f);
    EXPECT_TRUE(ice->isVisible());
    EXPECT_TRUE(sprite->isFrozen());
    sprite->removeIceEffect();
    EXPECT_FALSE(sprite->isFrozen());
    // Hidden at once, with no shatter and no time passing.
    EXPECT_FALSE(ice->isVisible());
}

TEST(UnitSpriteLook, FlickerBlinksAndEndsShown) {
    Stage stage;
    RecordingUnit unit;
    UnitSprite* sprite = stage.show(&unit);
    skel::SkeletonNode* skeleton = sprite->getSkeleton();
    // Half a second of blinking with a change each 0.1 s gives about five changes. The test asks
    // for at least four, which leaves room for where the frames fall.
    sprite->flicker(0.5f, 0.1f);
    int toggles = 0;
    bool shown = skeleton->isVisible();
    for (int i = 0; i < 40; ++i) {
        sprite->update(stage.dt());
        if (skeleton->isVisible() != shown) ++toggles;
        shown = skeleton->isVisible();
    }
    EXPECT_GE(toggles, 4);
    // An odd number of changes would leave the skeleton hidden, so the end of the flicker has to
    // show it again.
    EXPECT_TRUE(skeleton->isVisible());

    // The facing mirrors the sprite unless it is locked.
    sprite->setFacing(-1);
    EXPECT_FLOAT_EQ(sprite->scaleX(), -1.0f);
    sprite->setFacingLocked(true);
    sprite->setFacing(1);
    EXPECT_FLOAT_EQ(sprite->scaleX(), -1.0f);
}

TEST(UnitSpriteLook, AfterImagesFollowAFastMoveAndFadeAway) {
    Stage stage;
    RecordingUnit unit;
    UnitSprite* sprite = stage.show(&unit);
    sprite->setLocalZOrder(5);
    sprite->setPosition(100.0f, 100.0f);
    sprite->enableAfterImage(true);
    // The pictures are added to the scene and not to the sprite, so it is the scene's children
    // that are counted.
    const size_t before = stage.scene->childCount();

    // Slow: no after-image.
    sprite->setPosition(105.0f, 102.0f);
    stage.run(0.2f, sprite);
    EXPECT_EQ(sprite->afterImageCount(), 0u);
    // Fast along x: one, just below the sprite, tinted.
    sprite->setPosition(140.0f, 102.0f);
    // Just one frame after a jump of 35 in x, so one picture is expected. The move before it was 5
    // in x and gave none.
    stage.frames(1, sprite);
    ASSERT_EQ(sprite->afterImageCount(), 1u);
    ASSERT_EQ(stage.scene->childCount(), before + 1);
    eng::Node* picture = nullptr;
    for (eng::Node* child : stage.scene->children())
        if (child != sprite) picture = child;
    ASSERT_NE(picture, nullptr);
    // One below the sprite's own 5, so the picture is drawn behind the unit.
    EXPECT_EQ(picture->localZOrder(), 4);
    EXPECT_EQ(picture->color(), (eng::Color3B{60, 180, 220}));
    EXPECT_TRUE(static_cast<eng::Sprite*>(picture)->isFlippedY());
    // Standing still again: no more; the one shown fades out within 1 s.
    stage.run(1.2f, sprite);
    // The pictures have to leave both the sprite's count and the scene, or a unit that moves a lot
    // would fill the scene with faded nodes.
    EXPECT_EQ(sprite->afterImageCount(), 0u);
    EXPECT_EQ(stage.scene->childCount(), before);
}

TEST(UnitSpriteLook, TheShadowLiesOnTheGroundBelowAndShrinksWithHeight) {
    // Uses a real battle, since the shadow needs the stage's platforms to know what lies below the
    // unit.
    unit_test::Battle battle;
    unit_test::FrameUnit* hero = battle.spawn(zib::Object::HERO, 200.0f, 95.0f);
    UnitSprite* sprite = hero->getSprite();
    sprite->initShadow(1);
    eng::Node* shadow = sprite->getShadowNode();
    ASSERT_NE(shadow, nullptr);
    hero->shadowScale = 1.5f;
    // Standing: on the ground, at 0.8 x the unit's shadow scale.
    ASSERT_TRUE(battle.frameUntil([&] { return hero->onGround; }));
    battle.frame();
    EXPECT_FLOAT_EQ(shadow->positionX(), hero->getPositionX());
    const float ground = hero->getBelowPlatFormPosy();
    EXPECT_FLOAT_EQ(shadow->positionY(), ground);
    // The scale loses a thousandth for each unit of height above the ground, so the expected value
    // is worked out from the height at which the hero really stands.
    EXPECT_NEAR(shadow->scale(), 1.5f * 0.8f * (1.0f - (hero->getPositionY() - ground) * 0.001f),
                1e-5f);
    // 200 above the ground: still there, smaller.
    sprite->updateShadow(300.0f, ground + 200.0f, 0.0f);
    EXPECT_FLOAT_EQ(shadow->positionX(), 300.0f);
    EXPECT_FLOAT_EQ(shadow->positionY(), ground);
    EXPECT_NEAR(shadow->scale(), 1.5f * 0.8f * 0.8f, 1e-5f);
}
