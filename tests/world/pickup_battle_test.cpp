// Pickups, a trap area and a looping scene with the hero of a battle scene
// over the demo content: the reward given at once, the item flying into the
// hero with its collect burst, a soul on its skeleton, the thorns' hit on
// the hero with no attacker, and level 1004 on its looping stage.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>

#include "app/audio.h"
#include "app/game_application.h"
#include "app/game_context.h"
#include "app/visible_rect.h"
#include "data/package_loader.h"
#include "data/resource_manager.h"
#include "engine/base/ref_containers.h"
#include "engine/base/value.h"
#include "engine/nodes/trail.h"
#include "skeleton/skeleton_node.h"
#include "unit/hero_fixture.h"
#include "unit/state.h"
#include "world/battle_scene.h"
#include "world/camera.h"
#include "world/interaction_area.h"
#include "world/loop_map.h"
#include "world/pickup_obj.h"
#include "world/portal.h"

namespace world_test {
namespace {

using hero_test::HeroBattle;
using zib::PickupObj;

bool holds(const zib::GameScene* world, const PickupObj* p) {
    const auto& list = world->getPickups();
    return std::find(list.begin(), list.end(), p) != list.end();
}

// The skeleton playing that animation beside the hero's sprite, if any.
skel::SkeletonNode* besideHero(HeroBattle& b, const std::string& animation) {
    eng::Node* layer = b.hero()->getSprite()->parent();
    for (eng::Node* c : layer->children())
        if (auto* s = dynamic_cast<skel::SkeletonNode*>(c))
            if (s->isVisible() && s->currentAnimationName() == animation) return s;
    return nullptr;
}

TEST(PickupsInBattle, AnItemIsCreditedAtOnceAndFliesIntoTheHeroWithItsBurst) {
    HeroBattle b;
    zib::GameScene* world = b.world();
    const float hx = b.hero()->getPositionX();
    PickupObj* herb = zib::PickupObjFactory::make(200001, 2, hx + 150, b.hero()->getPositionY(),
                                                  0.0f, 0.0f, 1.0f);
    ASSERT_TRUE(herb);
    herb->enterScene(world);
    // Given to the hero before it has moved (a hero without an archive
    // has no bag to take it, and says so).
    EXPECT_EQ(b.logs("pickup " + std::to_string(herb->getId()) + ": item 200001 x 2"), 1u);

    // Its icon on the battle layer; it lands, then comes to the hero.
    b.frames(2);
    ASSERT_TRUE(herb->getSprite()->parent());
    EXPECT_EQ(herb->getSprite()->parent(), b.hero()->getSprite()->parent());
    ASSERT_TRUE(b.until([&] { return herb->getState() == PickupObj::REMOVED; }, 600));
    EXPECT_TRUE(besideHero(b, "baodian")) << "the collect burst";
    b.frames(2);
    EXPECT_FALSE(holds(world, herb));
    EXPECT_EQ(b.logs(": item 200001 x 2"), 1u) << "given once";
}

TEST(PickupsInBattle, ASoulFliesOnItsOwnSkeleton) {
    HeroBattle b;
    zib::GameScene* world = b.world();
    PickupObj* soul = zib::PickupObjFactory::make(200012, 1, b.hero()->getPositionX() - 200,
                                                  b.hero()->getPositionY() + 100, 0, 0, 1.0f);
    ASSERT_TRUE(soul);
    auto* skeleton = dynamic_cast<skel::SkeletonNode*>(soul->getSprite());
    ASSERT_TRUE(skeleton);
    EXPECT_EQ(skeleton->currentAnimationName(), "hun_14");
    ASSERT_TRUE(soul->getTrail());
    soul->enterScene(world);
    b.frames(2);
    EXPECT_EQ(soul->getTrail()->parent(), skeleton->parent());
    ASSERT_TRUE(b.until([&] { return soul->getState() == PickupObj::REMOVED; }, 600));
    EXPECT_FALSE(soul->getTrail()->points().empty()) << "it drew its trail";
    b.frames(2);
    EXPECT_FALSE(holds(world, soul));
}

TEST(PickupsInBattle, TheThornsHurtTheHeroWithoutAnAttacker) {
    HeroBattle b;
    const int hp = b.hero()->hp;
    const float x = b.hero()->getPositionX();
    eng::RefPtr<zib::InteractionArea> thorns =
        zib::InteractionArea::create(eng::ValueMap{{"name", eng::Value("thorns")},
                                                   {"x", eng::Value(x - 100)},
                                                   {"y", eng::Value(0.0f)},
                                                   {"width", eng::Value(200.0f)},
                                                   {"height", eng::Value(400.0f)},
                                                   {"skill", eng::Value(50402)}});
    ASSERT_TRUE(thorns && thorns->getSkill());
    for (int i = 0; i < 10 && b.hero()->hp == hp; ++i) {
        thorns->update(b.dt());
        b.frames(1);
    }
    EXPECT_LT(b.hero()->hp, hp);
    EXPECT_TRUE(b.until([&] { return b.state() == zib::STATE_BE_HURT; }, 10) ||
                b.hero()->getPositionX() != x)
        << "knocked about";
}

// A level of the demo content with its level records loaded, as the
// start-up loader leaves them.
struct LevelBattle {
    eng_testing::HeadlessApp app{{.content = ZIB_CONTENT_DIR}};
    zib::BattleScene* scene = nullptr;

    explicit LevelBattle(int level) {
        zib::ResourceManager& store = hero_test::prepareBattleApp(app);
        store.loadLevelDescData();
        store.loadLevelData();
        scene = zib::BattleScene::create(level);
        app.engine().replaceScene(scene);
        zib::GameContext::curScene = scene;
        app.runUntil([this] {
            const zib::Unit* h =
                scene->getGameScene() ? scene->getGameScene()->heroUnit() : nullptr;
            return scene->isReady() && h && h->onGround;
        });
    }
    ~LevelBattle() { EXPECT_EQ(app.teardown(), 0) << "Ref objects leaked"; }
};

TEST(PickupsInBattle, ALoopingSceneStandsOnItsLoopingMap) {
    LevelBattle b(1004);
    zib::GameScene* world = b.scene->getGameScene();
    auto* loop = dynamic_cast<zib::LoopMap*>(world->getMap());
    ASSERT_TRUE(loop);
    EXPECT_EQ(loop->getLoopWidth(), 1600);
    EXPECT_EQ(loop->getMapName(), "forest_loop");
    zib::Unit* hero = world->heroUnit();
    ASSERT_TRUE(hero);
    EXPECT_FLOAT_EQ(hero->getPositionY(), 59.0f) << "on the one ground";
    EXPECT_EQ(hero->standPlatform, loop->getGroundPlatform());
    int tiles = 0;
    for (eng::Node* c : b.scene->getBattleView()->children())
        if (c->name() == "layer5") ++tiles;
    EXPECT_EQ(tiles, 2) << "both copies";
    // Its frames run with the units on it.
    b.app.step(60);
    EXPECT_FLOAT_EQ(hero->getPositionY(), 59.0f);
    EXPECT_FALSE(world->getMobs().empty());
}

TEST(PickupsInBattle, TheShortcutTakesTheHeroToTheDoorAndTheViewWithHim) {
    LevelBattle b(1001);
    zib::GameScene* world = b.scene->getGameScene();
    const zib::Portal* door = world->getMap()->getPortal("door_right");
    ASSERT_TRUE(door);
    zib::Unit* hero = world->heroUnit();
    const float viewBefore = world->getCamera()->getX();
    hero->setPosTo(1530.0f, hero->getPositionY());
    b.app.step(2);
    EXPECT_FLOAT_EQ(hero->getPositionX(), door->getPositionX());
    EXPECT_EQ(b.app.countLog("the hero is taken to portal \"door_right\""), 1u);
    EXPECT_GT(world->getCamera()->getX(), viewBefore + 800.0f) << "the view jumped along";
}

}  // namespace
}  // namespace world_test
