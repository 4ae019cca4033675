// The kinds of unit display: the hero's depth and buff picture, a mob's hit
// point bar beside it and its count-down, weapon swaps through three slots,
// the state NPC's two alternating states, the companion's trail.
#include <gtest/gtest.h>

#include "battle_fixture.h"
#include "engine/nodes/char_map_label.h"
#include "engine/nodes/particles.h"
#include "engine/nodes/sprite.h"
#include "gui/hp_bar.h"
#include "skeleton/skeleton_node.h"
#include "sprite_fixture.h"
#include "unit/elves_sprite.h"
#include "unit/mob_sprite.h"
#include "unit/npc_sprite.h"
#include "unit/pet_sprite.h"
#include "unit/player_sprite.h"

using sprite_test::fixture;
using sprite_test::RecordingUnit;
using sprite_test::Stage;
using zib::SpriteEvent;

TEST(PlayerSprite, DrawnOneStepInFrontOfItsShadow) {
    Stage stage;
    // Declared after the stage, so it is destroyed before the stage's teardown counts the nodes
    // left alive.
    RecordingUnit hero;
    zib::PlayerSprite* sprite = zib::PlayerSprite::createWithData(fixture(), 1.0f, &hero);
    stage.scene->addChild(sprite);
    hero.setSprite(sprite);
    sprite->initShadow(1);
    stage.scene->addChild(sprite->getShadowNode());
    sprite->setDepth(10.0f);
    EXPECT_EQ(sprite->localZOrder(), 991);
    EXPECT_EQ(sprite->getShadowNode()->localZOrder(), 990);

    // An empty name is answered with 0. The children are counted after this call, so the one more
    // expected below is the picture of the second call.
    EXPECT_EQ(sprite->playAddBuffMovie(""), 0);
    const size_t children = sprite->childCount();
    EXPECT_EQ(sprite->playAddBuffMovie("Icon/buff_atk.png"), 1);
    ASSERT_EQ(sprite->childCount(), children + 1);
    eng::Node* icon = sprite->children().back();
    EXPECT_EQ(icon->position(), (eng::Vec2{0.0f, 120.0f}));
    // 0.55 s is 33 frames: the picture has risen 60, from 120 to 180, and is still there. After 15
    // more frames, 0.8 s in all, it has removed itself.
    stage.run(0.55f);
    EXPECT_FLOAT_EQ(icon->positionY(), 180.0f);
    stage.run(0.25f);
    EXPECT_EQ(sprite->childCount(), children);
}

TEST(MobSprite, ALeftFacingMobsBarStandsUnmirrored20ToItsRight) {
    unit_test::Battle battle;
    // On the heap, unlike the units of the other tests here, because the test deletes it while the
    // scene still stands, to see what becomes of the bar.
    auto* mob = new RecordingUnit(zib::Object::MOB, 41);
    mob->setCamp(zib::Object::CAMP_MOB);
    mob->baseMaxHp = mob->hp = 100;
    zib::MobSprite* sprite = zib::MobSprite::createWithData(fixture(), 1.0f, mob, "skin2");
    battle.scene->addChild(sprite);
    mob->setSprite(sprite);
    mob->setPos(500.0f, 95.0f, 0.0f);
    battle.app.step();
    // The chosen skin is on.
    EXPECT_EQ(sprite->getSkeleton()->skeleton().skin()->name, "skin2");

    sprite->initHpBar();
    zib::HpBar* bar = sprite->getHpBar();
    ASSERT_NE(bar, nullptr);
    // Offset by the "hptgr" bone (4, 90); at 100 percent.
    EXPECT_TRUE(sprite_test::near(sprite->getHpBarOffset(), {4.0f, 90.0f}));
    // The bar node and the fill inside it are scaled apart: the node's scale sets its size, the
    // fill's scaleX is the share of hit points, 1.0 for 100 percent.
    EXPECT_FLOAT_EQ(bar->scaleY(), 0.5f);
    EXPECT_FLOAT_EQ(bar->getBar()->scaleX(), 1.0f);
    // Not on the battle layer before its first update; the world has no
    // battle layer here, so the bar waits.
    sprite->updateHpBar(60.0f);
    // The fill is set although the bar has no parent yet: 60 percent gives 0.6, so a bar that
    // joins a layer later already shows the right value.
    EXPECT_EQ(bar->parent(), nullptr);
    EXPECT_FLOAT_EQ(bar->getBar()->scaleX(), 0.6f);

    // Put into the scene by hand, so that the sprite's update has a bar with a parent to place.
    battle.scene->addChild(bar, 3);
    mob->setFacing(-1);
    sprite->update(battle.dt());
    // Facing left: x is 500 + 20 + 4 = 524 and y is 95 + 90 = 185. Facing right, the 20 changes
    // its sign and x is 484. The 4 of the bone is added both times, not mirrored.
    EXPECT_TRUE(sprite_test::near(bar->position(), {500.0f + 20.0f + 4.0f, 95.0f + 90.0f}));
    EXPECT_FLOAT_EQ(bar->scaleX(), 0.65f);
    mob->setFacing(1);
    sprite->update(battle.dt());
    EXPECT_TRUE(sprite_test::near(bar->position(), {500.0f - 20.0f + 4.0f, 95.0f + 90.0f}));
    // Still positive after the turn: the bar is a child of the scene and not of the sprite, so the
    // facing must not flip it.
    EXPECT_FLOAT_EQ(bar->scaleX(), 0.65f);
    sprite->setVisibleHpBar(false);
    EXPECT_FALSE(bar->isVisible());

    // The bar goes with the display.
    delete mob;
    EXPECT_EQ(bar->parent(), nullptr);
}

TEST(MobSprite, ABossHasNoBar) {
    Stage stage;
    RecordingUnit boss(zib::Object::MOB, 42);
    boss.boss = true;
    zib::MobSprite* sprite = zib::MobSprite::createWithData(fixture(), 1.0f, &boss);
    boss.setSprite(sprite);
    sprite->initHpBar();
    EXPECT_EQ(sprite->getHpBar(), nullptr);
    // Without a bar both calls have nothing to act on. They carry no expectation; the test is that
    // they return.
    sprite->updateHpBar(50.0f);
    sprite->setVisibleHpBar(true);
}

TEST(MobSprite, TheCountDownShowsDigitsReadableEitherWay) {
    Stage stage;
    RecordingUnit mob(zib::Object::MOB, 43);
    zib::MobSprite* sprite = zib::MobSprite::createWithData(fixture(), 1.0f, &mob);
    stage.scene->addChild(sprite);
    mob.setSprite(sprite);
    sprite->initHpBar();
    // Counted after initHpBar, so that the comparisons below see the count-down's label alone.
    const size_t children = sprite->childCount();
    // Nothing to remove: nothing made.
    sprite->updateCountDown(-1);
    EXPECT_EQ(sprite->getCountDown(), nullptr);
    EXPECT_EQ(sprite->childCount(), children);

    sprite->updateCountDown(3);
    eng::CharMapLabel* label = sprite->getCountDown();
    ASSERT_NE(label, nullptr);
    EXPECT_EQ(label->string(), "3");
    EXPECT_EQ(label->localZOrder(), 11);
    // The label sits 5 above the "hptgr" bone: (4, 90) gives (4, 95). It is a child of the sprite,
    // so this position is relative to it.
    EXPECT_TRUE(sprite_test::near(label->position(), {4.0f, 95.0f}));
    EXPECT_FLOAT_EQ(label->scaleY(), 0.5f);
    mob.setFacing(-1);
    // The label's negative scale cancels the mirroring it inherits from its parent, so the digits
    // read left to right. The turn alone brings this about, with no new updateCountDown.
    EXPECT_FLOAT_EQ(label->scaleX(), -0.65f);  // under the mirrored sprite
    // A new number changes the text of the label that is there: the pointer taken at 3 now reads
    // "12".
    sprite->updateCountDown(12);
    EXPECT_EQ(label->string(), "12");
    // With a label present, -1 takes it away, and the child count is back to what it was before
    // the 3.
    sprite->updateCountDown(-1);
    EXPECT_EQ(sprite->getCountDown(), nullptr);
    EXPECT_EQ(sprite->childCount(), children);
}

TEST(MobSprite, WeaponsGoThroughTheSlotsInTurnAndTheDeathNamesItsSound) {
    Stage stage;
    RecordingUnit mob(zib::Object::MOB, 44);
    zib::MobSprite* sprite = zib::MobSprite::createWithData(fixture(), 1.0f, &mob);
    mob.setSprite(sprite);
    skel::SkeletonNode* skeleton = sprite->getSkeleton();
    // Name of what a slot holds at the moment of the call, or "-" for an empty slot.
    auto shown = [&](const char* slot) {
        const skel::Attachment* a = skeleton->findSlot(slot)->attachment;
        return a ? a->name() : std::string("-");
    };
    // 301 fits "wsc" and "wqd", not "wqq".
    sprite->swapWeaponById(301);
    EXPECT_EQ(shown("wsc"), "301");
    EXPECT_EQ(shown("wqd"), "301");
    EXPECT_EQ(shown("wqq"), "-");
    // 302 does not fit "wsc": the others are not tried.
    sprite->swapWeaponById(302);
    EXPECT_EQ(shown("wsc"), "301");
    EXPECT_EQ(shown("wqd"), "301");
    EXPECT_EQ(shown("wqq"), "-");

    // A value no skeleton here would give, to tell a written name from an untouched string. The
    // fixture overwrites it; the crate's death names no sound and leaves it as it was.
    std::string sound = "none";
    sprite->getDieEvent(sound);
    EXPECT_EQ(sound, "die_fix");
    zib::MobSprite* plain =
        zib::MobSprite::createWithData(sprite_test::demoSkeleton("crate"), 1.0f, nullptr);
    sound = "none";
    plain->getDieEvent(sound);
    EXPECT_EQ(sound, "none");
}

TEST(StateNpcSprite, AlternatesItsStatesWithTheirIdleTimes) {
    Stage stage;
    RecordingUnit npc(zib::Object::NPC, 7);
    zib::StateNpcSprite* sprite = zib::StateNpcSprite::createWithData(fixture(), 1.0f, &npc);
    stage.scene->addChild(sprite);
    npc.setSprite(sprite);
    // Drops what creation and setSprite have sent, so that the switches counted at the end begin
    // with setParams.
    npc.events.clear();
    sprite->setParams(2.0f, 5.0f, 0);
    // A timeline of what shows: sampled every frame over 8.5 s.
    std::vector<std::pair<float, std::string>> shown;
    float t = 0.0f;
    // 510 frames of 1/60 s. One full cycle takes 0.3 + 2 + 0.3 + 5 = 7.6 s, so the second "0-idle"
    // starts near 7.9 s and is still running at the end: six entries.
    for (int i = 0; i < 510; ++i) {
        const std::string name = sprite->getSkeleton()->currentAnimationName(0);
        // A new entry is made when the name differs from the last one. The name is read before the
        // frame is run, so t is the time at which it was first seen.
        if (shown.empty() || shown.back().second != name) shown.emplace_back(t, name);
        stage.frames(1, sprite);
        t += stage.dt();
    }
    std::vector<std::string> names;
    for (const auto& [at, name] : shown) names.push_back(name);
    EXPECT_EQ(names, (std::vector<std::string>{"0-action", "0-idle", "1-action", "1-idle",
                                               "0-action", "0-idle"}));
    ASSERT_EQ(shown.size(), 6u);
    // Actions take 0.3 s; state 0 idles 2 s, state 1 idles 5 s.
    EXPECT_NEAR(shown[1].first, 0.3f, 0.05f);
    // Differences between neighbouring entries are the time each animation was showing. The
    // tolerance of 0.05 s is three frames, room for switches that fall between samples.
    EXPECT_NEAR(shown[2].first - shown[1].first, 2.0f, 0.05f);
    EXPECT_NEAR(shown[3].first - shown[2].first, 0.3f, 0.05f);
    EXPECT_NEAR(shown[4].first - shown[3].first, 5.0f, 0.05f);
    // Every switch was told (event 43).
    const auto types = npc.types({SpriteEvent::ANIM_START, SpriteEvent::ANIM_COMPLETE});
    // One event for each of the six timeline entries, the first "0-action" included.
    EXPECT_EQ(std::count(types.begin(), types.end(), SpriteEvent::STATE_SWITCH), 6);
}

TEST(ElvesSprite, TheTrailChangesWithItsColourOnly) {
    Stage stage;
    // A figure of a screen (no unit) keeps its trail as its own child.
    zib::ElvesSprite* figure = zib::ElvesSprite::createWithData(fixture(), 2, 2.0f);
    stage.scene->addChild(figure);
    // Holding a reference keeps the first trail alive after the figure drops it. Its address can't
    // be reused then, so comparing pointers truly tells an old trail from a new one.
    eng::RefPtr<eng::ParticleSystem> trail = figure->getParticle();
    ASSERT_NE(trail, nullptr);
    EXPECT_EQ(trail->parent(), figure);
    EXPECT_EQ(trail->localZOrder(), -1);
    EXPECT_FLOAT_EQ(trail->scale(), 7.0f);
    // Asking for the colour already shown keeps the same particle system, so a running trail isn't
    // restarted. Colour 4 then builds another one, and 0 takes the trail away.
    figure->playParticle(2);
    EXPECT_EQ(figure->getParticle(), trail);
    figure->playParticle(4);
    EXPECT_NE(figure->getParticle(), trail);
    EXPECT_EQ(figure->getParticleIndex(), 4);
    figure->playParticle(0);
    EXPECT_EQ(figure->getParticle(), nullptr);
    figure->playParticle(9);  // no such colour: no trail
    EXPECT_EQ(figure->getParticle(), nullptr);
}

TEST(ElvesSprite, InABattleTheTrailStaysOnTheBattleLayerAtTheBone) {
    Stage stage;
    eng::Node* view = eng::Node::create();
    stage.scene->addChild(view);
    // The unit's trail goes where the battle's view would be; without a
    // battle it stays with the figure.
    RecordingUnit companion(zib::Object::ELVES, 12);
    zib::ElvesSprite* figure = zib::ElvesSprite::createWithData(fixture(), 1, 1.0f, &companion);
    view->addChild(figure);
    companion.setSprite(figure);
    // The reference carries the trail through the time between its two parents and lets the test
    // look at it after the figure has gone.
    eng::RefPtr<eng::ParticleSystem> trail = figure->getParticle();
    ASSERT_NE(trail, nullptr);
    EXPECT_EQ(trail->parent(), figure);

    // Moved onto the layer, it follows the "partical" bone (10, 40), mirrored
    // with the facing.
    trail->removeFromParent();
    // The view stands at the origin of the scene, so positions in it can be compared with the
    // figure's own.
    view->addChild(trail.get());
    figure->setPosition(200.0f, 50.0f);
    companion.setFacing(-1);
    figure->update(stage.dt());
    // The figure is at (200, 50). Facing left, the bone's 10 is subtracted and its 40 added: 200 -
    // 10 = 190 and 50 + 40 = 90.
    EXPECT_TRUE(sprite_test::near(trail->position(), {190.0f, 90.0f}));
    // The trail goes with the figure.
    companion.setSprite(nullptr);
    figure->removeFromParent();
    // A frame is run before the check, leaving the engine time to let go of the removed figure.
    stage.frames(1);
    EXPECT_EQ(trail->parent(), nullptr);
}

TEST(PetAndNpcSprites, AreUnitDisplays) {
    Stage stage;
    RecordingUnit pet(zib::Object::PET, 8);
    zib::PetSprite* petSprite = zib::PetSprite::createWithData(fixture(), 1.0f, &pet);
    pet.setSprite(petSprite);
    EXPECT_EQ(petSprite->getUnit(), &pet);
    // Nobody has asked for an animation: a new display already stands.
    EXPECT_EQ(petSprite->currentAnimationName(), "stand_1");
    RecordingUnit npc(zib::Object::NPC, 9);
    zib::NpcSprite* npcSprite = zib::NpcSprite::createWithData(fixture(), 0.5f, &npc);
    npc.setSprite(npcSprite);
    // The scale given at creation ends up on the skeleton inside the display.
    EXPECT_FLOAT_EQ(npcSprite->getSkeleton()->scale(), 0.5f);
}
