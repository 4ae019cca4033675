// The tile-map stage over the fixture maps: what it reads from each group,
// what it puts on which plane at which z, what leaves with it, the missing
// groups and maps, the borderline test and the map configuration.
#include "world/map.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "app/game_context.h"
#include "data/game_options.h"
#include "data/level_data.h"
#include "data/template_reader.h"
#include "engine/core/engine.h"
#include "engine/nodes/sprite.h"
#include "engine/tmx/layer_node.h"
#include "gui/light_layer.h"
#include "skeleton/skeleton_node.h"
#include "unit/battle_fixture.h"
#include "world/game_scene.h"
#include "world/interaction_area.h"
#include "world/level_manager.h"
#include "world/plat_form.h"
#include "world/portal.h"
#include "world/stage_env.h"

namespace world_test {
namespace {

using zib::Map;
using zib::PlatForm;
using zib::Portal;

// The planes of a battle scene, as plain nodes in a running scene.
struct Planes {
    // The nodes are made by the member initialisers, before the constructor body hands them to the
    // scene. The struct keeps plain pointers, so the planes last as long as the app's scene does.
    eng::Node* far = eng::Node::create();
    eng::Node* mid1 = eng::Node::create();
    eng::Node* mid2 = eng::Node::create();
    eng::Node* battle = eng::Node::create();
    zib::LightLayer* light = zib::LightLayer::create();
    eng::Node* front = eng::Node::create();
    eng::Node* front2 = eng::Node::create();

    // The step after replaceScene lets the engine carry out the change, so that a test stages its
    // map on planes of a scene that is already running.
    explicit Planes(eng_testing::HeadlessApp& app) {
        eng::Scene* scene = eng::Scene::create();
        for (eng::Node* n :
             {far, mid1, mid2, battle, static_cast<eng::Node*>(light), front, front2})
            scene->addChild(n);
        app.engine().replaceScene(scene);
        app.step();
    }
    // Hands each plane to its own method, from the back to the front. The battle call is the one
    // that also builds the platforms: before it getGroundPlatform() is null and the platform lists
    // have nothing to show.
    void stage(Map& map) {
        map.addFarLayerToStage(far);
        map.addMidLayer1ToStage(mid1);
        map.addMidLayer2ToStage(mid2);
        map.addLayerToStage(battle);
        map.addLightLayerToStage(light);
        map.addFrontLayerToStage(front);
        map.addFront2LayerToStage(front2);
    }
};

// Filters the direct children by dynamic type and keeps their order, so an index into the result
// follows z first and arrival second. Grandchildren are not looked at. The pointers are borrowed
// and must not be read once the nodes have been taken off the plane.
template <typename T>
std::vector<T*> childrenOf(eng::Node* node) {
    std::vector<T*> out;
    for (eng::Node* c : node->children())
        if (auto* t = dynamic_cast<T*>(c)) out.push_back(t);
    return out;
}

// Everything here is known right after Map::create; no plane is involved. The last check marks the
// border between reading and staging.
TEST(TileMapStage, ReadsEveryGroupAsTheStageNeedsIt) {
    StageEnv env;
    auto map = Map::create("stage_fixture");
    ASSERT_TRUE(map);
    EXPECT_EQ(map->getMapName(), "stage_fixture");
    EXPECT_EQ(map->getMapWidth(), 1280);
    EXPECT_EQ(map->getMapHeight(), 480);

    // An act area at y 100, 150 high: the depth lane is doubled.
    EXPECT_EQ(map->getActRect(), (zib::Rect2D{0, 200, 1280, 500}));
    // The hero's x of 120 comes back in the staging test, where the spawn point on the ground is
    // looked up below it.
    EXPECT_FLOAT_EQ(map->getHeroSpawnPosition().x, 120.0f);
    EXPECT_FLOAT_EQ(map->getHeroSpawnPosition().y, 200.0f);

    ASSERT_EQ(map->getMobSpawnPoints().size(), 2u) << "the hero's point is no mob's";
    // Points are fetched by index. With two of them 1 is the last that exists, and the checks
    // below take one past the end and one before the start; both must give null and not a
    // neighbouring point.
    const Map::SpawnPoint* near = map->getMobSpawnPoint(1);
    ASSERT_TRUE(near);
    EXPECT_EQ(near->type, 1);
    EXPECT_FLOAT_EQ(near->spawnX, 300.0f);
    EXPECT_FLOAT_EQ(near->spawnY, 10.0f);
    EXPECT_EQ(map->getMobSpawnPoint(2), nullptr);
    EXPECT_EQ(map->getMobSpawnPoint(-1), nullptr);

    // The same lookup for items. Index 0 stands still and index 1 moves, so speed and distance are
    // only asked of the second.
    const Map::SpawnPoint* still = map->getItemSpawnPoint(0);
    const Map::SpawnPoint* moving = map->getItemSpawnPoint(1);
    ASSERT_TRUE(still && moving);
    EXPECT_EQ(still->moveType, 0);
    EXPECT_EQ(moving->moveType, 1);
    EXPECT_EQ(moving->speed, 3);
    EXPECT_EQ(moving->distance, 60);
    EXPECT_EQ(map->getItemSpawnPoint(2), nullptr);
    // A group that is missing answers like an index out of range, so a caller needs a single null
    // check for both.
    EXPECT_EQ(map->getNpcSpawnPoint(0), nullptr) << "no \"npc\" group";

    // A borderline at (0, 100) through (0, 0) and (50, 20).
    ASSERT_EQ(map->getBorderlines().size(), 2u);
    const auto& line = map->getBorderlines()[1];
    ASSERT_EQ(line.size(), 2u);
    // The drawn y grows downwards and is doubled after being turned round, while x is left alone.
    // The first point is (100 - 0) * 2 = 200, the second (100 - 20) * 2 = 160.
    EXPECT_FLOAT_EQ(line[0].x, 0.0f);
    EXPECT_FLOAT_EQ(line[0].y, 200.0f);
    EXPECT_FLOAT_EQ(line[1].x, 50.0f);
    EXPECT_FLOAT_EQ(line[1].y, 160.0f);

    // "1.0" is type 1; the second "p" is not made.
    ASSERT_EQ(map->getPortals().size(), 3u);
    // dynamic_cast also accepts derived classes, so a portal's kind is pinned by what it is and by
    // what it is not: "a" is active without the state kind, "p" is neither.
    EXPECT_TRUE(dynamic_cast<zib::ActivePortal*>(map->getPortal("a")));
    EXPECT_FALSE(dynamic_cast<zib::ActiveStatePortal*>(map->getPortal("a")));
    EXPECT_TRUE(dynamic_cast<zib::ActiveStatePortal*>(map->getPortal("s")));
    // Two objects share this name. The one drawn first wins, which shows in its id 8, and the
    // later one leaves just the log line checked below.
    Portal* plain = map->getPortal("p");
    ASSERT_TRUE(plain);
    EXPECT_FALSE(dynamic_cast<zib::ActivePortal*>(plain));
    EXPECT_EQ(plain->getId(), 8);
    EXPECT_EQ(plain->getType(), zib::Object::PORTAL);
    // Rect2D holds two corners, not a corner and a size: this portal runs from x 100 to 200 and
    // from y 80 to 280.
    EXPECT_EQ(plain->getRect(), (zib::Rect2D{100, 80, 200, 280}));
    EXPECT_EQ(plain->getLimit(), 0) << "a limit that is no number reads 0";
    EXPECT_TRUE(plain->isPassFlag());
    EXPECT_EQ(plain->getGoPos(), eng::Vec2(5, 6));
    EXPECT_EQ(map->getPortal("a")->getGoPos(), eng::Vec2(-30, 200)) << "no \"goPos\"";
    EXPECT_EQ(map->getPortal("a")->getLimit(), -1);
    EXPECT_EQ(env.logCount("a second portal \"p\" is not made"), 1u);

    EXPECT_EQ(map->getMapObjSchemes(), std::vector<std::string>{"forest.png"});
    EXPECT_EQ(map->getGroundPlatform(), nullptr) << "platforms come with the battle plane";
}

// Follows one map through its whole stay on the planes: staged, inspected plane by plane, taken
// off by the single calls, and at last released with whatever it still has there.
TEST(TileMapStage, StagesEachPlaneInItsOrderAndTakesItOffAgain) {
    StageEnv env;
    // The map is declared after env and the planes and so goes first when a test ends early. Its
    // release still reaches into the planes, which have to exist at that moment.
    Planes planes(env.app);
    auto map = Map::create("stage_fixture");
    ASSERT_TRUE(map);
    planes.stage(*map);

    // Far: the tile layer, then its decoration at z 1 with tag 72.
    ASSERT_EQ(planes.far->childCount(), 2u);
    EXPECT_EQ(planes.far->children()[0]->name(), "layer1");
    eng::Node* grass = planes.far->children()[1];
    EXPECT_EQ(grass->name(), "deco_grass");
    EXPECT_EQ(grass->localZOrder(), 1);
    EXPECT_EQ(grass->tag(), Map::DECORATION_TAG);
    EXPECT_EQ(grass->position(), eng::Vec2(50, 60));
    EXPECT_EQ(static_cast<skel::SkeletonNode*>(grass)->currentAnimationName(), "deco_grass");
    EXPECT_EQ(planes.mid1->children().at(0)->name(), "layer2");
    EXPECT_EQ(planes.mid2->children().at(0)->name(), "layer3");

    // Battle: layer4 objects, layer5, its decoration, the ground, the other
    // platforms, the interaction area, layer5_1's object; z -1 but for the
    // platforms' 5.
    ASSERT_EQ(planes.battle->childCount(), 14u);
    // Children are sorted by z, then arrival: the z -1 ones first.
    std::vector<std::string> zMinus;
    std::vector<std::string> z5;
    // Splitting the sorted children keeps the arrival order inside each list, so both can be
    // compared as whole vectors. A change in the order of staging shows up here even when the
    // counts still agree.
    for (eng::Node* c : planes.battle->children())
        (c->localZOrder() == -1 ? zMinus : z5).push_back(c->name());
    // The three empty names are the map-object sprites: two from layer4 at the start and the one
    // from layer5_1 at the end. "vent" is the interaction area.
    EXPECT_EQ(zMinus,
              (std::vector<std::string>{"", "", "layer5", "deco_torch", "ground", "vent", ""}));
    EXPECT_EQ(z5, (std::vector<std::string>{"b11", "b1011", "b1100", "slope", "mover", "crusher",
                                            "speedy"}));
    // Map objects stand on the lower-left corner of their cell.
    auto sprites = childrenOf<eng::Sprite>(planes.battle);
    ASSERT_EQ(sprites.size(), 3u);
    EXPECT_EQ(sprites[0]->position(), eng::Vec2(96, 32));
    EXPECT_EQ(sprites[1]->position(), eng::Vec2(320, 32));
    EXPECT_EQ(sprites[0]->anchorPoint(), eng::Vec2(0, 0));
    EXPECT_EQ(sprites[2]->position(), eng::Vec2(224, 32)) << "layer5_1 after the platforms";
    // Map objects are counted over all planes together: three sprites on the battle plane, one on
    // front and one on front2.
    EXPECT_EQ(map->getMapObjects().size(), 5u);

    // The ground, and the spawn point on it below the hero's spawn x.
    PlatForm* ground = map->getGroundPlatform();
    ASSERT_TRUE(ground);
    EXPECT_EQ(ground->localZOrder(), -1);
    // The x is the hero's spawn x, the y is the height of the ground there. The hero comes to rest
    // at the same 115 after the map change further down.
    EXPECT_FLOAT_EQ(map->getPlatGroundSpawnPoint().x, 120.0f);
    EXPECT_FLOAT_EQ(map->getPlatGroundSpawnPoint().y, 115.0f);
    // The ground is kept apart from this list: the seven entries are the seven names at z 5. Code
    // that walks the platforms has to ask for the ground separately.
    ASSERT_EQ(map->getPlatforms().size(), 7u);
    // A moving platform is on both lists: "mover" is first here and is also found by name among
    // the seven.
    ASSERT_EQ(map->getMovingPlatforms().size(), 2u);
    EXPECT_EQ(map->getMovingPlatforms()[0]->name(), "mover");
    // Gives null for an unknown name, so the callers that could meet one assert the result before
    // they use it.
    auto platform = [&](const std::string& name) -> PlatForm* {
        for (PlatForm* p : map->getPlatforms())
            if (p->name() == name) return p;
        return nullptr;
    };
    // Each side is open in at least one of the three rows and closed in another, so a flag stuck
    // at either value fails somewhere.
    struct Pass {
        const char* name;
        bool below, left, right, above;
    };
    for (const Pass& c :
         {Pass{"b11", true, false, true, false}, Pass{"b1011", true, false, true, true},
          Pass{"b1100", false, true, false, true}}) {
        PlatForm* p = platform(c.name);
        ASSERT_TRUE(p) << c.name;
        EXPECT_EQ(p->passFromBelow(), c.below) << c.name;
        EXPECT_EQ(p->passFromLeft(), c.left) << c.name;
        EXPECT_EQ(p->passFromRight(), c.right) << c.name;
        EXPECT_EQ(p->passFromAbove(), c.above) << c.name;
    }
    // The slope at 300 through (100, -50) and (200, -50) as drawn.
    PlatForm* slope = platform("slope");
    ASSERT_TRUE(slope);
    EXPECT_EQ(slope->type(), PlatForm::POLYLINE);
    // The drawn -50 points upwards and becomes a rise of 50 over 300. It is not doubled, unlike
    // the y of a borderline. At x 650 the line is halfway up that rise: 300 + 25 = 325.
    EXPECT_FLOAT_EQ(slope->height(), 50.0f);
    EXPECT_FLOAT_EQ(slope->getYPos(650), 325.0f);
    EXPECT_EQ(platform("mover")->var(), "lift");
    EXPECT_FALSE(platform("mover")->isMoving()) << "it waits for the hero";
    EXPECT_EQ(platform("speedy")->speed(), 0) << "\"fast\" reads 0";
    EXPECT_FALSE(platform("crusher")->isActive()) << "\"3|2|1\" starts hidden";
    // Being hidden does not keep the platform from having its skeleton: it is loaded and set to
    // "idle" already.
    EXPECT_EQ(platform("crusher")->getSkeleton()->currentAnimationName(), "idle");

    // Front: the object of layer6 (its layer two tiles right) at z 1000.
    auto front = childrenOf<eng::Sprite>(planes.front);
    ASSERT_EQ(front.size(), 1u);
    EXPECT_EQ(front[0]->position(), eng::Vec2(96, 0));
    EXPECT_EQ(front[0]->localZOrder(), 1000);
    auto front2 = childrenOf<eng::Sprite>(planes.front2);
    ASSERT_EQ(front2.size(), 1u);
    EXPECT_EQ(front2[0]->position(), eng::Vec2(128, 448));
    // The light hangs in the light layer's own holder node, not directly on the layer, and the map
    // keeps a matching count.
    EXPECT_EQ(planes.light->getLightHolder()->childCount(), 1u);
    EXPECT_EQ(map->lightCount(), 1u);
    ASSERT_EQ(map->getInteractionAreas().size(), 1u);
    EXPECT_EQ(map->getInteractionAreas()[0]->getBox(), (zib::Rect2D{400, 80, 440, 120}));

    // Taking it off.
    map->removeMapObjFromStage(planes.battle);
    map->removeSpineObjFromStage(planes.battle);
    map->removeLightObjFromStage(planes.light);
    map->removePlatformObjFromStage(planes.battle);
    map->clearInteractionAreas();
    EXPECT_TRUE(map->getInteractionAreas().empty());
    EXPECT_TRUE(childrenOf<eng::Sprite>(planes.battle).empty());
    EXPECT_EQ(planes.battle->childCount(), 1u) << "only the tile layer is left";
    EXPECT_EQ(map->getGroundPlatform(), nullptr);
    EXPECT_TRUE(map->getPlatforms().empty());
    EXPECT_TRUE(map->getMovingPlatforms().empty());
    EXPECT_EQ(planes.light->getLightHolder()->childCount(), 0u);
    // Whatever is left goes with the map: the next map draws on clear planes.
    map.reset();
    // The removals above were handed only the battle plane and the light layer. The loop covers
    // the other planes too, so the map's release has to clear those without being given them.
    for (eng::Node* plane :
         {planes.far, planes.mid1, planes.mid2, planes.battle, planes.front, planes.front2})
        EXPECT_EQ(plane->childCount(), 0u) << plane->name();
}

// A bare map is still a usable map: create succeeds, every stage call runs, and the lists are
// simply empty.
TEST(TileMapStage, MissingGroupsReadAsEmptyAndAreSaid) {
    StageEnv env;
    Planes planes(env.app);
    auto map = Map::create("bare_fixture");
    ASSERT_TRUE(map);
    // Staging comes before the log is counted, so each count of one covers both reading and
    // staging; a group that was reported again by a later stage call would make it two.
    planes.stage(*map);
    // Without an act area the map's own size is the area. The 160 is used as it is, without the
    // doubling a drawn area gets.
    EXPECT_EQ(map->getActRect(), (zib::Rect2D{0, 0, 320, 160})) << "the map's size";
    EXPECT_TRUE(map->getMobSpawnPoints().empty());
    EXPECT_TRUE(map->getItemSpawnPoints().empty());
    EXPECT_TRUE(map->getPortals().empty());
    EXPECT_TRUE(map->getPlatforms().empty());
    EXPECT_EQ(map->getGroundPlatform(), nullptr);
    for (const char* group : {"spawnInfo", "item", "port"})
        EXPECT_EQ(env.logCount(std::string("no \"") + group + "\" group"), 1u) << group;
    EXPECT_EQ(env.logCount("no \"actArea\" object"), 1u);
    EXPECT_EQ(env.logCount("no \"plat\" group"), 0u) << "platforms are optional";
    for (eng::Node* plane : {planes.far, planes.battle, planes.front})
        EXPECT_EQ(plane->childCount(), 0u);

    // The name is given without its extension; the log line shows that create adds ".tmx" before
    // it reads.
    EXPECT_EQ(Map::create("no_such_map"), nullptr);
    EXPECT_EQ(env.logCount("map \"no_such_map.tmx\" cannot be read"), 1u);
}

TEST(TileMapStage, BorderlinesAreCrossedByTheirSegmentsAndADegenerateOneIsSkipped) {
    StageEnv env;
    auto map = Map::create("stage_fixture");
    ASSERT_TRUE(map);
    // The fixture's first borderline has one point; the second one still
    // counts: (0, 200) to (50, 160).
    struct Case {
        // The two ends of the path to be tested, in stage coordinates, where the y of the
        // borderline is already doubled.
        float x1, y1, x2, y2;
        bool crosses;
    };
    // The borderline falls from 200 at x 0 to 160 at x 50, so at x 25 it is at 180. The first path
    // goes from 100 to 300 there and crosses. The third stays at 150, under the lowest point 160;
    // the last stays at 240 or more, over the highest point 200. The fourth starts exactly on the
    // end (0, 200), and touching counts as crossing.
    const Case cases[] = {
        {25, 100, 25, 300, true},     // straight through
        {100, 100, 100, 300, false},  // beside it
        {-10, 150, 60, 150, false},   // below it
        {0, 200, -20, 250, true},     // touching its end
        {10, 250, 40, 240, false},    // above it
    };
    for (const Case& c : cases)
        EXPECT_EQ(map->iscrossBorderline(c.x1, c.y1, c.x2, c.y2), c.crosses)
            << c.x1 << "," << c.y1 << " -> " << c.x2 << "," << c.y2;

    const zib::Rect2D r{0, 0, 10, 10};
    EXPECT_TRUE(Map::pointInRect(r, {5, 5}));
    EXPECT_FALSE(Map::pointInRect(r, {0, 5})) << "an edge is not inside";
    // The value is that of a cross product, 1 * 1 - 0 * 0 = 1, positive as the three points run
    // counter-clockwise.
    EXPECT_FLOAT_EQ(Map::mult({1, 0}, {0, 1}, {0, 0}), 1.0f);
    EXPECT_TRUE(Map::segmentCross({0, 0}, {2, 2}, {0, 2}, {2, 0}));
    EXPECT_TRUE(Map::segmentCross({0, 0}, {2, 0}, {2, 0}, {3, 1})) << "touching";
    // Four points on one line give zero for every cross product, so the sign alone cannot separate
    // them. What does is their extent: 0 to 1 against 2 to 3.
    EXPECT_FALSE(Map::segmentCross({0, 0}, {1, 0}, {2, 0}, {3, 0})) << "collinear apart";
}

TEST(TileMapStage, TheMapConfigurationSetsTheSceneValuesAndAMissingRowKeepsThem) {
    StageEnv env;
    namespace pe = zib::physics::env;
    // The scene values are globals shared by all tests in the process, so the test starts from the
    // defaults and puts them back at its end.
    pe::restoreDefaults();
    zib::GameScene world(1001, nullptr);
    zib::LevelManager* levels = zib::LevelManager::instance();
    // The level manager is a singleton that is lent a scene living on this stack frame. The test
    // uses only EXPECT checks, so a failure does not return early and skip the reset at the end.
    levels->setGameScene(&world);
    zib::SceneData scene;
    scene.mapConfig = 71;
    // Row 71 sets every value checked below, which gives the two later calls something to keep or
    // to replace.
    levels->levelConfig(scene);
    EXPECT_FLOAT_EQ(pe::sceneScale, 1.25f);
    EXPECT_FLOAT_EQ(pe::farSpeedX, 0.1f);
    EXPECT_FLOAT_EQ(pe::farSpeedY, 0.05f);
    EXPECT_FLOAT_EQ(pe::cameraFocusY, -1.0f);
    EXPECT_FLOAT_EQ(pe::focusOffX, 90.0f);
    EXPECT_FLOAT_EQ(pe::mid1SpeedX, 0.25f);
    EXPECT_FLOAT_EQ(pe::mid1SpeedY, 0.3f);
    EXPECT_FLOAT_EQ(pe::mid2SpeedX, 0.5f);
    EXPECT_FLOAT_EQ(pe::mid2SpeedY, 0.6f);
    EXPECT_FLOAT_EQ(pe::frontSpeedX, 1.2f);
    EXPECT_FLOAT_EQ(pe::frontSpeedY, -0.5f);
    EXPECT_TRUE(world.isMultiPlatform());
    EXPECT_TRUE(zib::GameContext::isHideSkillBtns_);

    // No row: the last values stay.
    scene.mapConfig = 5;
    levels->levelConfig(scene);
    EXPECT_FLOAT_EQ(pe::farSpeedX, 0.1f);
    EXPECT_FLOAT_EQ(pe::sceneScale, 1.25f);
    EXPECT_TRUE(world.isMultiPlatform());

    // A pair without its second half leaves that pair as it was.
    scene.mapConfig = 72;
    levels->levelConfig(scene);
    // The first half, 0.3, is readable but is not taken alone: x stays at the 0.1 of row 71. The
    // rest of the row still applies, as the scale and the two flags show.
    EXPECT_FLOAT_EQ(pe::farSpeedX, 0.1f);
    EXPECT_EQ(env.logCount("\"farSpeed\" is \"0.3\""), 1u);
    EXPECT_FLOAT_EQ(pe::sceneScale, 1.0f);
    EXPECT_FALSE(world.isMultiPlatform());
    EXPECT_FALSE(zib::GameContext::isHideSkillBtns_);

    // Has to happen before the scene goes out of scope, or the singleton would be left pointing at
    // a destroyed object.
    levels->setGameScene(nullptr);
    pe::restoreDefaults();
}

TEST(TileMapStage, AMapChangeDeletesTheOldScenesMobsAtOnceAndKeepsTheHero) {
    unit_test::Battle b;
    loadStageSkeletons();
    b.app.engine().files().setSearchPaths(
        {std::string(ZIB_FIXTURES_DIR) + "/world", std::string(ZIB_CONTENT_DIR) + "/map"});
    unit_test::FrameUnit* hero = b.spawn(zib::Object::HERO, 200, 95);
    b.spawn(zib::Object::MOB, 400, 95);
    // The hero needs a few frames to land. The assert on his platform matters: if he stood on
    // nothing, the null after the map change would prove nothing.
    b.frame(3);
    ASSERT_EQ(b.world->getMobs().size(), 1u);
    ASSERT_TRUE(hero->standPlatform);
    ASSERT_TRUE(b.world->changeMap("stage_fixture"));
    // Checked before another frame runs, so the mobs must be gone when changeMap returns. The test
    // keeps no pointer to its mob for that reason.
    EXPECT_TRUE(b.world->getMobs().empty()) << "deleted without their death";
    EXPECT_EQ(b.world->heroUnit(), hero);
    // The platform he stood on belonged to the old map. Keeping the pointer would leave him
    // standing on a node that goes with it.
    EXPECT_EQ(hero->standPlatform, nullptr) << "he finds his footing on the new map";
    EXPECT_TRUE(b.world->isMapChanged());
    EXPECT_TRUE(b.world->getMap()->getGroundPlatform()) << "platforms without a battle scene too";
    EXPECT_EQ(b.world->getStatistics().scenesEntered, 1);
    // Waits for at most 120 frames, so a hero who falls through the new map fails the test and
    // does not hang it.
    ASSERT_TRUE(b.frameUntil([&] { return hero->standPlatform != nullptr; }, 120));
    EXPECT_EQ(hero->standPlatform, b.world->getMap()->getGroundPlatform());
    EXPECT_FLOAT_EQ(hero->getPositionY(), 115.0f);
}

// The demo's levels against their maps: every scene's map opens without a
// problem and has what the scene's lines name (spawn points by index, the
// portals it links, a ground).
TEST(TileMapStage, EveryDemoScenesMapHasWhatItsSceneNames) {
    StageEnv env;
    Planes planes(env.app);
    const eng::ValueMap table = env.app.engine().files().readValueMap(
        std::string(ZIB_SOURCE_DIR) + "/content/packages/temp/temp.zib/levelData.plist");
    // An empty table would skip the loop and let the test pass without opening a map.
    ASSERT_FALSE(table.empty());
    zib::CellReader cells("levelData");
    for (const auto& [id, row] : table) {
        const zib::SceneData scene = zib::record::readScene(cells, row.asValueMap());
        SCOPED_TRACE(id + " " + scene.map);
        // Clears what earlier scenes logged, so that a warning is put down to the scene named in
        // the trace.
        env.app.clearLog();
        // The map lives for one turn of the loop. Its release empties the shared planes before the
        // next scene is staged on them.
        auto map = Map::create(scene.map);
        ASSERT_TRUE(map);
        planes.stage(*map);
        // The stage's own complaints (a missing frame, decoration, skeleton
        // or group); the bare scene here has no game scheduler, which is
        // not the content's fault.
        for (const auto& line : env.app.logLines()) {
            if (line.tag != "map" && line.tag != "platform" && line.tag != "portal") continue;
            EXPECT_LT(line.level, eng::LogLevel::Warn) << line.tag << ": " << line.text;
        }
        EXPECT_TRUE(map->getGroundPlatform());
        // The spawn index of a line is an index into the map's points, and one past the end reads
        // as null. These are EXPECT checks, so one run lists every bad line and not just the
        // first.
        for (const auto& wave : scene.waves)
            for (const zib::SpawnMob& m : wave) EXPECT_TRUE(map->getMobSpawnPoint(m.spawnIndex));
        for (const zib::SpawnMob& m : scene.specialMobs)
            EXPECT_TRUE(map->getMobSpawnPoint(m.spawnIndex));
        for (const auto* list : {&scene.npc, &scene.npc1})
            for (const zib::SpawnNpc& n : *list) EXPECT_TRUE(map->getNpcSpawnPoint(n.spawnIndex));
        // Reactors have no points of their own; they use the map's item points.
        for (const zib::SpawnReactor& r : scene.reactors)
            EXPECT_TRUE(map->getItemSpawnPoint(r.spawnIndex));
        for (const zib::PortalData& link : scene.portals)
            EXPECT_TRUE(map->getPortal(link.name)) << link.name;
    }
}

}  // namespace
}  // namespace world_test
