// The battle world's effects on time and on the screen: the hit-stop's
// timeline, stopped units, slow motion, the combo and its expiry, group
// buffs, the dark-map cover and the screen animations of which one plays at
// a time.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <memory>
#include <string>
#include <vector>

#include "app/game_application.h"
#include "app/game_context.h"
#include "app/visible_rect.h"
#include "engine/core/scene.h"
#include "engine/nodes/char_map_label.h"
#include "engine/testing/headless_app.h"
#include "gui/action_caster.h"
#include "gui/battle_layer.h"
#include "skeleton/skeleton_node.h"
#include "unit/battle_fixture.h"
#include "unit/group_buff.h"
#include "unit/sprite_event.h"
#include "unit/unit_sprite.h"
#include "world/battle_scene.h"
#include "world/game_scene.h"

namespace world_test {
namespace {

using unit_test::Battle;
using unit_test::FrameUnit;
using zib::GameScene;
using zib::Object;

bool slowed(zib::Unit* u, float scale) {
    return u->getSprite()->getTimeScale() == scale && u->getPhysics()->isPaused();
}
bool atOwnPace(zib::Unit* u) {
    return u->getSprite()->getTimeScale() == 1.0f && !u->getPhysics()->isPaused();
}

TEST(HitStop, StartsAFewHundredthsAfterTheHitSparesCompanionsAndEnds) {
    Battle b;
    FrameUnit* hero = b.spawn(Object::HERO, 100, 95);
    FrameUnit* elves = b.spawn(Object::ELVES, 150, 95);
    FrameUnit* mob = b.spawn(Object::MOB, 400, 95);
    b.frame();  // the hero and the companion join the units

    // 1/60 s frames: the start timer of 0.02 s runs out in the second frame,
    // the resume timer of 0.02 s (duration 0) two frames later.
    b.world->setUnitsTimeScale(0.0f, 0.1f);
    b.frame();
    EXPECT_TRUE(atOwnPace(hero)) << "the hit itself shows at full speed";
    EXPECT_TRUE(atOwnPace(mob));
    b.frame();
    EXPECT_TRUE(slowed(hero, 0.1f));
    EXPECT_TRUE(slowed(mob, 0.1f));
    EXPECT_TRUE(atOwnPace(elves)) << "companions never take part";
    b.frame();
    EXPECT_TRUE(slowed(hero, 0.1f));
    b.frame();
    EXPECT_TRUE(atOwnPace(hero));
    EXPECT_TRUE(atOwnPace(mob));
    EXPECT_FALSE(b.world->hitStop().running());
    EXPECT_FLOAT_EQ(b.world->hitStop().scale, 1.0f);

    // A new hit-stop during a running one first lets every unit go, then
    // starts over with its own scale and duration.
    b.world->setUnitsTimeScale(0.1f, 0.0f);
    b.frame(2);
    ASSERT_TRUE(slowed(mob, 0.0f));
    b.world->setUnitsTimeScale(0.06f, 0.5f);
    EXPECT_TRUE(atOwnPace(mob)) << "restored at once";
    EXPECT_FLOAT_EQ(b.world->hitStop().startTimer, 0.02f);
    EXPECT_FLOAT_EQ(b.world->hitStop().resumeTimer, 0.06f);
    b.frame(2);
    EXPECT_TRUE(slowed(mob, 0.5f));
    b.frame(3);
    EXPECT_TRUE(slowed(mob, 0.5f)) << "0.06 s is not over after three frames";
    b.frame();
    EXPECT_TRUE(atOwnPace(mob));

    // No duration of its own (none, negative or not a number): 0.02 s.
    for (float d : {-1.0f, std::numeric_limits<float>::quiet_NaN()}) {
        b.world->setUnitsTimeScale(d, 0.0f);
        EXPECT_FLOAT_EQ(b.world->hitStop().resumeTimer, 0.02f) << d;
    }
    b.world->resumeUnitsTimeScale();
    EXPECT_FALSE(b.world->hitStop().running());
}

TEST(HitStop, StoppedUnitsKeepTheHeroAndCompanionsOnlyWhenAsked) {
    struct Case {
        bool keepHero;
        bool heroMoves, elvesMoves;
    };
    for (const Case& c : {Case{true, true, true}, Case{false, false, false}}) {
        Battle b;
        FrameUnit* hero = b.spawn(Object::HERO, 100, 95);
        FrameUnit* elves = b.spawn(Object::ELVES, 150, 95);
        FrameUnit* pet = b.spawn(Object::PET, 200, 95);
        FrameUnit* mob = b.spawn(Object::MOB, 400, 95);
        b.frame();
        b.world->stopUnits(c.keepHero);
        EXPECT_EQ(atOwnPace(hero), c.heroMoves) << c.keepHero;
        EXPECT_EQ(atOwnPace(elves), c.elvesMoves) << c.keepHero;
        EXPECT_TRUE(slowed(pet, 0.0f)) << c.keepHero;
        EXPECT_TRUE(slowed(mob, 0.0f)) << c.keepHero;
        b.world->resumeUnitsTimeScale();
        for (zib::Unit* u : {static_cast<zib::Unit*>(hero), static_cast<zib::Unit*>(elves),
                             static_cast<zib::Unit*>(pet), static_cast<zib::Unit*>(mob)})
            EXPECT_TRUE(atOwnPace(u));
    }
}

TEST(SlowMotion, IsLoggedWithItsDurationAndEndsAtOnceOnReset) {
    Battle b;
    b.world->startSlowMotion(2, 0.9f);
    EXPECT_EQ(b.logWith("enter start slow Motion").size(), 1u);
    EXPECT_EQ(b.logWith("enter start slow Motion 0.900000").size(), 1u);
    EXPECT_EQ(b.world->getSlowMotion().activeType(), 2);
    EXPECT_FLOAT_EQ(zib::GameContext::rootScheduler->timeScale(), 0.2f);
    b.world->resetSlowMotion();
    EXPECT_EQ(b.world->getSlowMotion().activeType(), -1);
    EXPECT_FLOAT_EQ(zib::GameContext::rootScheduler->timeScale(), 1.0f);
}

TEST(Combo, CountsTheHerosSideWhileTheBattleRunsAndEndsSevenSecondsAfterItsLastHit) {
    Battle b;
    FrameUnit* hero = b.spawn(Object::HERO, 100, 95);
    b.frame();
    GameScene& w = *b.world;

    // Only the hero's side, and only while the battle runs.
    w.incComboNumber(Object::CAMP_MOB);
    EXPECT_EQ(w.getComboCount(), 0);
    for (int state : {GameScene::READY, GameScene::HERO_DYING, GameScene::COMPLETE}) {
        w.battleState = state;
        w.incComboNumber(hero->getCamp());
        EXPECT_EQ(w.getComboCount(), 0) << state;
    }
    w.battleState = GameScene::RUNNING;

    // Hits 6.9 s apart keep the combo; each hit restarts its 7 s.
    const int frames69 = static_cast<int>(std::lround(6.9 / b.dt()));
    for (int hit = 1; hit <= 3; ++hit) {
        w.incComboNumber(Object::CAMP_HERO);
        EXPECT_EQ(w.getComboCount(), hit);
        EXPECT_FLOAT_EQ(w.getComboTime(), w.getBattleTime());
        if (hit < 3) b.frame(frames69);
    }
    EXPECT_EQ(w.getStatistics().highestCombo, 3);

    // Seven seconds without a hit end it.
    const float last = w.getComboTime();
    ASSERT_TRUE(b.frameUntil([&] { return w.getComboCount() == 0; }, 8 * 60));
    EXPECT_GT(w.getBattleTime(), last + 7.0f);
    EXPECT_LT(w.getBattleTime(), last + 7.0f + 2 * b.dt());
    EXPECT_EQ(w.getStatistics().highestCombo, 3) << "the highest combo stays";

    // A shorter combo leaves the highest as it was; force ends it at once.
    w.incComboNumber(Object::CAMP_HERO);
    w.updateComboNumber(true);
    EXPECT_EQ(w.getComboCount(), 0);
    EXPECT_EQ(w.getStatistics().highestCombo, 3);
}

// A group buff that counts what the world does to it.
class CountedGroupBuff : public zib::GroupBuff {
public:
    struct Counts {
        int adds = 0, removes = 0, updates = 0, deletes = 0;
    };
    CountedGroupBuff(int id, Counts& counts) : GroupBuff(id, nullptr), counts_(counts) {}
    ~CountedGroupBuff() override { ++counts_.deletes; }
    void add() override { ++counts_.adds; }
    void remove() override { ++counts_.removes; }
    void update(float /*dt*/) override {
        ++counts_.updates;
        if (onUpdate) onUpdate();
    }
    std::function<void()> onUpdate;

private:
    Counts& counts_;
};

TEST(GroupBuffs, OnlyKindTwoIsKeptOnePerIdAndRemovalLetsItsUnitsGo) {
    Battle b;
    FrameUnit* sender = b.spawn(Object::HERO, 100, 95);
    FrameUnit* target = b.spawn(Object::MOB, 400, 95);
    GameScene& w = *b.world;
    CountedGroupBuff::Counts first, second, other;

    auto* kept = dynamic_cast<CountedGroupBuff*>(
        w.addGroupBuff(std::make_unique<CountedGroupBuff>(9, first), 2));
    ASSERT_NE(kept, nullptr);
    EXPECT_EQ(first.adds, 1);
    kept->addSender(sender);
    kept->addTarget(target);

    // A second buff under the id is dropped unapplied: applied, it could
    // never be taken off again.
    EXPECT_EQ(w.addGroupBuff(std::make_unique<CountedGroupBuff>(9, second), 2), nullptr);
    EXPECT_EQ(second.adds, 0);
    EXPECT_EQ(second.deletes, 1);
    EXPECT_EQ(w.getGroupBuff(9), kept);
    EXPECT_EQ(b.logWith("group buff 9 is held already").size(), 1u);
    // Another kind is not the world's.
    EXPECT_EQ(w.addGroupBuff(std::make_unique<CountedGroupBuff>(10, other), 1), nullptr);
    EXPECT_EQ(other.adds, 0);
    EXPECT_EQ(other.deletes, 1);
    EXPECT_EQ(w.getGroupBuff(10), nullptr);

    b.frame(2);
    EXPECT_EQ(first.updates, 2);

    // Removal by another kind does nothing; by kind 2 it ends and deletes
    // the buff, and its units forget it.
    w.removeGroupBuff(9, 1);
    EXPECT_EQ(w.getGroupBuff(9), kept);
    w.removeGroupBuff(9, 2);
    EXPECT_EQ(first.removes, 1);
    EXPECT_EQ(first.deletes, 1);
    EXPECT_EQ(w.getGroupBuff(9), nullptr);
    EXPECT_TRUE(sender->groupBuffsOut.empty());
    EXPECT_TRUE(target->groupBuffsIn.empty());
    w.removeGroupBuff(9, 2);
    EXPECT_EQ(first.removes, 1) << "once";

    // A buff whose frame removes itself and the next one leaves the frame
    // sound; the next is not stepped after its deletion.
    CountedGroupBuff::Counts a, c;
    auto* selfRemoving = dynamic_cast<CountedGroupBuff*>(
        w.addGroupBuff(std::make_unique<CountedGroupBuff>(1, a), 2));
    w.addGroupBuff(std::make_unique<CountedGroupBuff>(2, c), 2);
    selfRemoving->onUpdate = [&] {
        w.removeGroupBuff(2, 2);
        w.removeGroupBuff(1, 2);
    };
    b.frame();
    EXPECT_EQ(a.deletes, 1);
    EXPECT_EQ(c.deletes, 1);
    EXPECT_EQ(c.updates, 0);
}

// The battle scene of level 1001 over the demo content.
struct SceneRun {
    eng_testing::HeadlessApp app{{.content = ZIB_CONTENT_DIR}};
    zib::BattleScene* scene = nullptr;

    SceneRun() {
        app.engine().files().setSearchPaths(GameApplication::searchPaths());
        app.engine().view().setDesignResolution(800, 480, eng::ResolutionPolicy::FixedHeight);
        VisibleRect::init(false);
        zib::GameContext::initSchedulers();
        app.onTeardown([] { zib::GameContext::shutdown(); });
        scene = zib::BattleScene::create(1001);
        app.engine().replaceScene(scene);
        app.step();
    }
    ~SceneRun() { EXPECT_EQ(app.teardown(), 0) << "Ref objects leaked"; }
    GameScene* world() const { return scene->getGameScene(); }
};

TEST(DarkMap, OneCoverUnderTheMapObjectsSizedToTheMap) {
    SceneRun r;
    GameScene* w = r.world();
    w->darkMap(true);
    eng::Node* first = r.scene->getDarkMapCover();
    ASSERT_NE(first, nullptr);
    first->retain();
    w->darkMap(true);
    eng::Node* cover = r.scene->getDarkMapCover();
    ASSERT_NE(cover, nullptr);
    EXPECT_EQ(first->parent(), nullptr) << "the first cover was replaced";
    first->release();
    int covers = 0;
    for (eng::Node* child : r.scene->getBattleLayer()->children())
        covers += dynamic_cast<eng::ColorLayer*>(child) != nullptr &&
                  child->localZOrder() == zib::BattleScene::Z_DARK_COVER;
    EXPECT_EQ(covers, 1);
    EXPECT_EQ(cover->parent(), r.scene->getBattleLayer());
    EXPECT_EQ(cover->localZOrder(), -9999);
    EXPECT_EQ(cover->opacity(), 180);
    EXPECT_EQ(cover->color().r, 0);
    EXPECT_EQ(cover->contentSize().width, w->getCurrentMapSize().width);
    EXPECT_EQ(cover->contentSize().height, w->getCurrentMapSize().height);
    EXPECT_TRUE(w->isMapDark());

    w->darkMap(false);
    EXPECT_FALSE(w->isMapDark());
    EXPECT_EQ(cover->parent(), nullptr);

    // A unit's animation asks for it; the overlays take it away.
    auto* u = new FrameUnit(Object::MOB, 7001);
    u->enterScene(w);
    zib::SpriteEvent start;
    start.type = zib::SpriteEvent::MAP_DARK_START;
    u->handleAnimationEvent(start);
    EXPECT_TRUE(w->isMapDark());
    r.scene->clearShadow();
    EXPECT_FALSE(w->isMapDark());
    u->exitScene();
}

TEST(OnlyOneAnimation, IsRefusedWhileOnePlaysAndPlaysAgainOnceItEnded) {
    SceneRun r;
    GameScene* w = r.world();
    skel::SkeletonNode* first = skel::SkeletonNode::create(unit_test::bodySkeleton());
    skel::SkeletonNode* second = skel::SkeletonNode::create(unit_test::bodySkeleton());
    w->playSkeletonAnimOnlyOne(first, "hit0", 1);
    w->playSkeletonAnimOnlyOne(second, "hit0", 1);
    EXPECT_EQ(first->parent(), r.scene->getBattleLayer());
    EXPECT_EQ(second->parent(), nullptr) << "refused while the first plays";
    EXPECT_TRUE(w->isOnlyOnePlaying());
    ASSERT_TRUE(r.app.runUntil([&] { return !w->isOnlyOnePlaying(); }));

    skel::SkeletonNode* third = skel::SkeletonNode::create(unit_test::bodySkeleton());
    w->playSkeletonAnimOnlyOne(third, "hit0", 1);
    EXPECT_EQ(third->parent(), r.scene->getBattleLayer());
    EXPECT_TRUE(w->isOnlyOnePlaying());
    // A missing animation ends at once: nothing stays refused.
    r.app.runUntil([&] { return !w->isOnlyOnePlaying(); });
    skel::SkeletonNode* none = skel::SkeletonNode::create(unit_test::bodySkeleton());
    w->playSkeletonAnimOnlyOne(none, "no such animation", 1);
    EXPECT_FALSE(w->isOnlyOnePlaying());
    // One still playing when the battle goes is let go with it.
    w->playSkeletonAnimOnlyOne(skel::SkeletonNode::create(unit_test::bodySkeleton()), "hit0", 1);
    EXPECT_TRUE(w->isOnlyOnePlaying());
}

TEST(Combo, TheHudShowsTheCountAndTheEnd) {
    SceneRun r;
    GameScene* w = r.world();
    w->battleState = GameScene::RUNNING;
    zib::ActionCaster* caster = zib::ActionCaster::instance();
    w->incComboNumber(Object::CAMP_HERO);
    w->incComboNumber(Object::CAMP_HERO);
    ASSERT_NE(caster->comboNumber(), nullptr);
    EXPECT_EQ(caster->comboNumber()->string(), "2");
    ASSERT_NE(caster->comboNumber()->parent(), nullptr);
    EXPECT_NE(caster->comboNumber()->parent()->parent(), nullptr) << "on the HUD";
    w->updateComboNumber(true);
    EXPECT_EQ(caster->comboNumber()->parent(), nullptr);
}

}  // namespace
}  // namespace world_test
