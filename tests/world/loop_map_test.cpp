// The looping stage over a 1600-pixel fixture map: what it reads and builds
// twice, its unbounded act area and ground, the scenery that jumps two map
// widths as the battle plane moves, the zones whose mobs go one map width
// along (never the hero), the border fix, the plot that holds it, and the
// reset of a camera jump.
#include "world/loop_map.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "app/game_context.h"
#include "data/game_options.h"
#include "engine/core/engine.h"
#include "engine/core/scene.h"
#include "engine/tmx/layer_node.h"
#include "gui/light_layer.h"
#include "unit/battle_fixture.h"
#include "world/game_scene.h"
#include "world/plat_form.h"
#include "world/portal.h"
#include "world/stage_env.h"

namespace world_test {
namespace {

using zib::LoopMap;
using zib::Map;

struct LoopPlanes {
    eng::Node* far = eng::Node::create();
    eng::Node* mid1 = eng::Node::create();
    eng::Node* mid2 = eng::Node::create();
    eng::Node* battle = eng::Node::create();
    zib::LightLayer* light = zib::LightLayer::create();
    eng::Node* front = eng::Node::create();
    eng::Node* front2 = eng::Node::create();

    explicit LoopPlanes(eng::Node* parent) {
        for (eng::Node* n :
             {far, mid1, mid2, battle, static_cast<eng::Node*>(light), front, front2})
            parent->addChild(n);
    }
    void stage(LoopMap& map) {
        map.addFarLayerToStage(far);
        map.addMidLayer1ToStage(mid1);
        map.addMidLayer2ToStage(mid2);
        map.addLayerToStage(battle);
        map.addLightLayerToStage(light);
        map.addFrontLayerToStage(front);
        map.addFront2LayerToStage(front2);
        map.setPlanes({battle, mid1, mid2, far, front});
    }
};

std::vector<eng::Node*> named(eng::Node* plane, const std::string& name) {
    std::vector<eng::Node*> out;
    for (eng::Node* c : plane->children())
        if (c->name() == name) out.push_back(c);
    return out;
}

// A battle world over the flat stage with the looping map staged on plain
// planes beside it: the loop moves the world's mobs, the world keeps its own
// ground for them to stand on.
struct LoopWorld : unit_test::Battle {
    std::unique_ptr<LoopMap> map;
    std::unique_ptr<LoopPlanes> planes;

    LoopWorld() {
        loadStageSkeletons();
        app.engine().files().setSearchPaths(
            {std::string(ZIB_FIXTURES_DIR) + "/world", std::string(ZIB_CONTENT_DIR) + "/map"});
        zib::GameContext::gameScene = world.get();
        zib::physics::env::sceneScale = 1.0f;
        map = LoopMap::create("loop_fixture");
        planes = std::make_unique<LoopPlanes>(scene);
        if (map) planes->stage(*map);
    }
    ~LoopWorld() {
        map.reset();
        zib::GameContext::gameScene = nullptr;
        zib::GameContext::isPloting = false;
    }
    // The battle plane at x, then one loop update.
    void moveTo(float x) {
        planes->battle->setPositionX(x);
        map->update(dt());
    }
};

TEST(LoopingMap, ReadsTheMapTwiceWithAnUnboundedActAreaAndGround) {
    LoopWorld w;
    ASSERT_TRUE(w.map);
    LoopMap& m = *w.map;
    EXPECT_EQ(m.getLoopWidth(), 1600);
    EXPECT_EQ(m.getMapWidth(), LoopMap::LOOP_MAP_WIDTH);
    EXPECT_EQ(m.getMapHeight(), 480);
    ASSERT_TRUE(m.getCopyMap());
    // x from -(999999999 / 2) over 999999999; y and height as drawn.
    EXPECT_FLOAT_EQ(m.getActRect().minX, -499999999.0f);
    EXPECT_FLOAT_EQ(m.getActRect().width(), 999999999.0f);
    EXPECT_FLOAT_EQ(m.getActRect().minY, 100.0f);
    EXPECT_FLOAT_EQ(m.getActRect().maxY, 200.0f);
    // Thirds of 1600 at scene scale 1.
    const auto& z = m.getZones();
    EXPECT_FLOAT_EQ(z[0].minX, 0.0f);
    EXPECT_NEAR(z[0].maxX, 533.333f, 0.001f);
    EXPECT_NEAR(z[1].maxX, 1066.667f, 0.001f);
    EXPECT_FLOAT_EQ(z[2].maxX, 1600.0f);
    // Portals listed, no NPC points, the spawn points of the first copy.
    ASSERT_EQ(m.getPortalList().size(), 1u);
    EXPECT_EQ(m.getPortalList()[0], m.getPortal("gate"));
    EXPECT_TRUE(m.getNpcSpawnPoints().empty());
    EXPECT_EQ(m.getMobSpawnPoints().size(), 1u);
    EXPECT_FLOAT_EQ(m.getLastLayerX(), 0.0f);

    // The world's scene scale of 1.25 makes thirds of 2000.
    w.world->setSceneScale(1.25f);
    auto scaled = LoopMap::create("loop_fixture");
    ASSERT_TRUE(scaled);
    EXPECT_NEAR(scaled->getZones()[0].maxX, 666.667f, 0.001f);
    EXPECT_FLOAT_EQ(scaled->getZones()[2].maxX, 2000.0f);

    // Without "actArea": on 0, the map's height, and said.
    auto bare = LoopMap::create("bare_fixture");
    ASSERT_TRUE(bare);
    EXPECT_FLOAT_EQ(bare->getActRect().minY, 0.0f);
    EXPECT_FLOAT_EQ(bare->getActRect().maxY, 160.0f);
    EXPECT_EQ(w.logWith("looping map \"bare_fixture\" has no \"actArea\" object").size(), 1u);
    EXPECT_EQ(LoopMap::create("no_such_map"), nullptr);
}

TEST(LoopingMap, StagesBothCopiesTheSecondOneMapWidthToTheRight) {
    LoopWorld w;
    ASSERT_TRUE(w.map);
    LoopPlanes& p = *w.planes;
    // Far: both tile layers and both decorations.
    const auto farTiles = named(p.far, "layer1");
    ASSERT_EQ(farTiles.size(), 2u);
    EXPECT_FLOAT_EQ(farTiles[0]->positionX(), 0.0f);
    EXPECT_FLOAT_EQ(farTiles[1]->positionX(), 1600.0f);
    const auto grass = named(p.far, "deco_grass");
    ASSERT_EQ(grass.size(), 2u);
    EXPECT_FLOAT_EQ(grass[0]->positionX(), 50.0f);
    EXPECT_FLOAT_EQ(grass[1]->positionX(), 1650.0f);
    EXPECT_EQ(grass[1]->tag(), Map::DECORATION_TAG);

    // Battle: layer5 twice (the copy at z -1), the map object and the torch
    // twice, the copy's platforms shifted, one ground under the act area.
    const auto layer5 = named(p.battle, "layer5");
    ASSERT_EQ(layer5.size(), 2u);
    EXPECT_FLOAT_EQ(layer5[1]->positionX(), 1600.0f);
    EXPECT_EQ(layer5[1]->localZOrder(), -1);
    EXPECT_EQ(w.map->getMapObjects().size(), 2u);
    EXPECT_FLOAT_EQ(w.map->getMapObjects()[1]->positionX(),
                    w.map->getMapObjects()[0]->positionX() + 1600.0f);
    const auto torches = named(p.battle, "deco_torch");
    ASSERT_EQ(torches.size(), 2u);
    EXPECT_FLOAT_EQ(torches[1]->positionX(), 1800.0f);

    ASSERT_EQ(w.map->getPlatforms().size(), 4u);
    EXPECT_FLOAT_EQ(w.map->getPlatforms()[2]->getBodyBox().minX, 1900.0f) << "the copy's ledge";
    EXPECT_EQ(w.map->getPlatforms()[2]->localZOrder(), -1);
    ASSERT_EQ(w.map->getMovingPlatforms().size(), 2u);
    EXPECT_FLOAT_EQ(w.map->getMovingPlatforms()[1]->getBodyBox().minX, 2400.0f);
    zib::PlatForm* ground = w.map->getGroundPlatform();
    ASSERT_TRUE(ground);
    EXPECT_EQ(ground->parent(), p.battle);
    EXPECT_FLOAT_EQ(ground->getBodyBox().minX, -499999999.0f);
    EXPECT_FLOAT_EQ(ground->getBodyBox().maxY, 200.0f);
    EXPECT_EQ(named(p.battle, "ground").size(), 0u) << "the first copy's ground left";

    // The copy's light one map width to the right as well.
    ASSERT_EQ(p.light->getLightHolder()->childCount(), 2u);
    EXPECT_FLOAT_EQ(p.light->getLightHolder()->children()[1]->positionX(), 2100.0f);
    EXPECT_EQ(w.map->lightCount(), 2u);

    // Everything leaves with the map.
    w.map.reset();
    for (eng::Node* plane : {p.far, p.mid1, p.mid2, p.battle, p.front, p.front2})
        EXPECT_EQ(plane->childCount(), 0u);
}

TEST(LoopingMap, SceneryThatLeavesTheViewJumpsTwoMapWidths) {
    LoopWorld w;
    ASSERT_TRUE(w.map);
    LoopPlanes& p = *w.planes;
    eng::Node* tiles = named(p.battle, "layer5")[0];
    eng::Node* torch = named(p.battle, "deco_torch")[0];
    // Moving left: a tile layer goes once its right end reaches the view's
    // left edge, a decoration once it is 100 inside it.
    w.moveTo(-1599.0f);
    EXPECT_FLOAT_EQ(tiles->positionX(), 0.0f);
    w.moveTo(-1600.0f);
    EXPECT_FLOAT_EQ(tiles->positionX(), 3200.0f);
    w.moveTo(-1699.0f);
    EXPECT_FLOAT_EQ(torch->positionX(), 200.0f);
    w.moveTo(-1700.0f);
    EXPECT_FLOAT_EQ(torch->positionX(), 3400.0f);
    EXPECT_FLOAT_EQ(w.map->getGroundPlatform()->getBodyBox().minX, -499999999.0f)
        << "the ground never moves";
    // Moving right: past the view's right edge (800), 200 beyond it for
    // decorations, they come back.
    w.moveTo(-2600.0f);
    EXPECT_FLOAT_EQ(tiles->positionX(), 3200.0f);
    w.moveTo(-2400.0f);  // tiles at 800, the torch at 1000
    EXPECT_FLOAT_EQ(tiles->positionX(), 3200.0f);
    EXPECT_FLOAT_EQ(torch->positionX(), 3400.0f);
    w.moveTo(-2399.0f);
    EXPECT_FLOAT_EQ(tiles->positionX(), 0.0f);
    EXPECT_FLOAT_EQ(torch->positionX(), 200.0f);
}

TEST(LoopingMap, MobsOfARecycledZoneGoOneMapWidthAlongButNeverTheHero) {
    LoopWorld w;
    ASSERT_TRUE(w.map);
    unit_test::FrameUnit* hero = w.spawn(zib::Object::HERO, 300, 95);
    unit_test::FrameUnit* a = w.spawn(zib::Object::MOB, 100, 95);
    unit_test::FrameUnit* b = w.spawn(zib::Object::MOB, 500, 95);
    unit_test::FrameUnit* c = w.spawn(zib::Object::MOB, 600, 95);
    w.frame();
    // The units have found their feet; the mobs may have nudged each other.
    const float bx = b->getPositionX();
    ASSERT_LT(bx, 533.0f);
    ASSERT_GT(c->getPositionX(), 534.0f);
    const float cx = c->getPositionX();
    zib::Portal* gate = w.map->getPortal("gate");

    // Past -533.4 moving left: zone 0's mobs left of 533.3 go 1600 right and
    // the zone goes last as [1600, 2133.3).
    w.moveTo(-533.4f);
    EXPECT_FLOAT_EQ(a->getPositionX(), 1700.0f);
    EXPECT_FLOAT_EQ(b->getPositionX(), bx + 1600.0f);
    EXPECT_FLOAT_EQ(c->getPositionX(), cx);
    EXPECT_FLOAT_EQ(hero->getPositionX(), 300.0f) << "the hero stays";
    EXPECT_FLOAT_EQ(gate->getPositionX(), 1200.0f);
    EXPECT_FLOAT_EQ(a->getPositionZ(), 0.0f);
    const auto& z = w.map->getZones();
    EXPECT_NEAR(z[0].minX, 533.333f, 0.001f);
    EXPECT_FLOAT_EQ(z[2].minX, 1600.0f);
    EXPECT_NEAR(z[2].maxX, 2133.333f, 0.001f);
    EXPECT_FLOAT_EQ(w.map->getLastLayerX(), -533.4f);

    // Back right: zone 2 (from 1600) comes to the front, its mobs 1600 left.
    w.moveTo(0.0f);
    EXPECT_FLOAT_EQ(a->getPositionX(), 100.0f);
    EXPECT_FLOAT_EQ(b->getPositionX(), bx);
    EXPECT_FLOAT_EQ(z[0].minX, 0.0f);
    EXPECT_FLOAT_EQ(hero->getPositionX(), 300.0f);

    // The border fix: one left of the zones goes to their right end, one
    // right of them to their left end.
    c->setPos(-50.0f, 95.0f, 0.0f);
    b->setPos(1700.0f, 95.0f, 0.0f);
    w.moveTo(-10.0f);
    EXPECT_FLOAT_EQ(c->getPositionX(), 1600.0f);
    EXPECT_FLOAT_EQ(b->getPositionX(), 0.0f);
    hero->setPos(-300.0f, 95.0f, 0.0f);
    w.moveTo(-20.0f);
    EXPECT_FLOAT_EQ(hero->getPositionX(), -300.0f) << "not even at the border";

    // During a plot nothing moves; no shift moves nothing either.
    zib::GameContext::isPloting = true;
    w.moveTo(-540.0f);
    EXPECT_FLOAT_EQ(a->getPositionX(), 100.0f);
    zib::GameContext::isPloting = false;
    w.map->updateUnitsPos(0.0f);
    EXPECT_FLOAT_EQ(a->getPositionX(), 100.0f);
}

TEST(LoopingMap, ACameraJumpPutsTheBattlePlaneBackIntoTheFirstCopy) {
    LoopWorld w;
    ASSERT_TRUE(w.map);
    LoopPlanes& p = *w.planes;
    eng::Node* torch = named(p.battle, "deco_torch")[1];  // at 1800
    // Within a map width of 0 nothing changes but the last x.
    w.moveTo(-1000.0f);
    w.map->reset();
    EXPECT_FLOAT_EQ(w.map->getLastLayerX(), 0.0f);
    EXPECT_FLOAT_EQ(torch->positionX(), 1800.0f);
    // Farther: every child but the ground at |x mod 1600|.
    p.battle->setPositionX(-1700.0f);
    w.map->reset();
    EXPECT_FLOAT_EQ(torch->positionX(), 200.0f);
    EXPECT_FLOAT_EQ(w.map->getGroundPlatform()->getBodyBox().minX, -499999999.0f);
    for (eng::Node* c : p.battle->children()) {
        if (c == w.map->getGroundPlatform()) continue;
        EXPECT_GE(c->positionX(), 0.0f);
        EXPECT_LT(c->positionX(), 1600.0f);
    }
}

}  // namespace
}  // namespace world_test
