// The battle scene over a headless engine with the demo content: its layer
// tree and schedulers, the entry, the frame on the game scheduler, pause and
// resume, the time limit, the shadow overlays, one-shot skeletons, warning,
// weather, guide text, the boss dialog and the flows that act on a battle.
#include "world/battle_scene.h"

#include <gtest/gtest.h>

#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "app/audio.h"
#include "app/game_application.h"
#include "app/game_context.h"
#include "app/ui_observer.h"
#include "app/visible_rect.h"
#include "data/level_data.h"
#include "data/package_loader.h"
#include "data/record_table.h"
#include "data/resource_manager.h"
#include "data/unit_data.h"
#include "engine/audio/recording_audio.h"
#include "engine/core/engine.h"
#include "engine/sched/actions.h"
#include "engine/testing/headless_app.h"
#include "engine/ui/bar.h"
#include "engine/ui/lookup.h"
#include "engine/ui/text.h"
#include "gui/battle_layer.h"
#include "gui/battle_ui_layer.h"
#include "gui/cut_scene_panel.h"
#include "gui/input_layer.h"
#include "gui/light_layer.h"
#include "gui/npc_op_layer.h"
#include "gui/plot_layer.h"
#include "gui/shadow_layer.h"
#include "skeleton/json_reader.h"
#include "skeleton/skeleton_node.h"
#include "unit/battle_fixture.h"
#include "unit/reactor.h"
#include "util/event_ui.h"
#include "world/effects/screen_squre_effect.h"
#include "world/game_scene.h"
#include "world/level_manager.h"
#include "world/map.h"
#include "world/portal.h"
#include "world/scene_canvas.h"
#include "world/stage_env.h"

namespace world_test {
namespace {

using zib::BattleScene;
using zib::GameContext;
using zib::GameScene;

// A trial level and the two levels whose boss bar takes the plain style, as
// descriptions the content store keeps for the process.
constexpr int kTrialLevel = 93101;

// Registers the descriptions once per process. The content store outlives a single test's app, so
// the static flag keeps later BattleRun objects from adding the same ids again. The loop gives the
// trial level type 9 and level 2501 type 1; the type is written to both fields of the record and
// passed on as an argument too.
void describeLevels() {
    static bool done = false;
    if (done) return;
    done = true;
    for (auto [id, type] : {std::pair{kTrialLevel, 9}, std::pair{2501, 1}}) {
        auto desc = zib::makeRecord<zib::LevelDescData>();
        desc->id = id;
        desc->type = type;
        desc->levelType = type;
        zib::ResourceManager::instance().addLevelDescData(id, 0, type, std::move(desc));
    }
}

// A running battle for one test: the constructor prepares paths, view, schedulers and content,
// then makes the scene and runs it for one frame. The destructor tears the app down and checks for
// leaks. As app is a member, it exists before the constructor's body and still exists in the
// destructor's body.
struct BattleRun {
    eng_testing::HeadlessApp app{{.content = ZIB_CONTENT_DIR}};
    BattleScene* scene = nullptr;

    explicit BattleRun(int levelId = 1001) {
        describeLevels();
        app.engine().files().setSearchPaths(GameApplication::searchPaths());
        // The design size matters to tests that depend on the window, such as the weather test,
        // which requires a width of 800.
        app.engine().view().setDesignResolution(800, 480, eng::ResolutionPolicy::FixedHeight);
        VisibleRect::init(false);
        // The schedulers have to exist before the scene is created, because its layers are
        // attached to GameContext::gameScheduler.
        GameContext::initSchedulers();
        // Undoes process-wide state at teardown, so that the next test doesn't inherit it.
        // isPloting is reset here as well, in case a test leaves while it is set; a plot left on
        // would stop the next battle's clock.
        app.onTeardown([] {
            GameContext::shutdown();
            GameContext::isPloting = false;
            zib::Audio::end();
            // The HUD's iron gauge, kept by the process's content store.
            zib::ResourceManager::instance().releaseSkelData("iron_quan");
            zib::ResourceManager::instance().releaseAtlasData("iron_quan.atlas");
        });
        // The HUD's layout.
        zib::ResourceManager::instance().loadPreLoadConfig();
        zib::PackageLoader::instance()->loadUICfgPackage(8);
        // The shader table, as the start-up loader leaves it (the scene's
        // shock wave needs program 30).
        zib::ResourceManager::instance().loadShaders();
        scene = BattleScene::create(levelId);
        // replaceScene takes effect with the next step. That first frame also starts the battle,
        // so a test using this struct begins with an unpaused world in the RUNNING state, but
        // before the black cover has faded.
        app.engine().replaceScene(scene);
        app.step();
    }
    ~BattleRun() { EXPECT_EQ(app.teardown(), 0) << "Ref objects leaked"; }

    // Null once the scene has been left, because leaving deletes the world.
    GameScene* world() const { return scene->getGameScene(); }
    zib::BattleUILayer* hud() const { return scene->getBattleUILayer(); }
    double dt() { return app.engine().animationInterval(); }
    // Turns seconds into whole frames, rounded to the nearest: at 60 frames per second 0.5 s is 30
    // frames. Without the added 0.5 the cast would cut a quotient of 29.999 down to 29.
    void seconds(double s) { app.step(static_cast<int>(s / dt() + 0.5)); }
    // Counts the plays of one sound by the start of the recorded arguments. Including ".mp3" in
    // the prefix keeps a name from matching a longer one that begins the same way.
    size_t plays(const std::string& name) {
        auto& audio = dynamic_cast<eng::RecordingAudio&>(app.engine().audio());
        size_t n = 0;
        for (const auto& e : audio.log().entries("audio", "playEffect"))
            if (e.args.rfind(name + ".mp3", 0) == 0) ++n;
        return n;
    }
};

// Checks two groups of layers: the planes inside the canvas, which are compared by position in the
// child list as well as by z, and the overlays that are direct children of the scene. Sharing the
// game scheduler is what lets one pause hold the battle without stopping the engine's main
// scheduler.
TEST(BattleScene, BuildsItsLayerTreeWithTheGameScheduler) {
    BattleRun r;
    BattleScene* s = r.scene;
    eng::Scheduler* game = GameContext::gameScheduler;
    zib::SceneCanvas* canvas = s->getCanvas();
    ASSERT_NE(canvas, nullptr);
    EXPECT_EQ(canvas->parent(), s);
    EXPECT_EQ(canvas->position(), eng::Vec2(0, -5));
    struct Layer {
        const char* name;
        int z;
    };
    const std::vector<Layer> planes = {{"FarLayer", 0},    {"MidLayer1", 1},    {"MidLayer2", 2},
                                       {"BattleLayer", 3}, {"WeatherLayer", 4}, {"FrontLayer2", 5},
                                       {"FrontLayer", 6},  {"LightLayer", 7}};
    // Asserted rather than expected, since the loop below indexes the children by the planes'
    // positions.
    ASSERT_EQ(canvas->childCount(), planes.size());
    for (size_t i = 0; i < planes.size(); ++i) {
        EXPECT_EQ(canvas->children()[i]->name(), planes[i].name);
        EXPECT_EQ(canvas->children()[i]->localZOrder(), planes[i].z) << planes[i].name;
    }
    EXPECT_EQ(s->getBattleLayer()->scheduler(), game);
    const std::vector<Layer> overlays = {{"ShaderEffectNode", 0}, {"ScreenLayer", 8},
                                         {"BattleUILayer", 9},    {"InputLayer", 10},
                                         {"GuideNode", 5000},     {"TouchLayer", 9999998},
                                         {"BlackCover", 9999999}};
    // Looked up by name, as the scene has other children too. The high z values keep the touch
    // layer above the game's layers, with the black cover one step above it.
    for (const Layer& l : overlays) {
        eng::Node* n = s->getChildByName(l.name);
        ASSERT_NE(n, nullptr) << l.name;
        EXPECT_EQ(n->localZOrder(), l.z) << l.name;
        EXPECT_EQ(n->scheduler(), game) << l.name;
    }
    EXPECT_FALSE(s->getGuideNode()->isVisible());
    EXPECT_EQ(s->getPlotLayer()->localZOrder(), 13) << "made on first use";
    // Two calls must give the same layer; making a new one on each call would stack plot layers.
    EXPECT_EQ(s->getPlotLayer(), s->getPlotLayer());
    EXPECT_EQ(s->getNpcOpLayer()->localZOrder(), 14);

    // A unit's display goes to the battle layer at its kind's z.
    ASSERT_NE(r.world()->heroUnit(), nullptr);
    EXPECT_EQ(GameContext::battleScene, s);
    EXPECT_EQ(GameContext::gameScene, r.world());
    // A plain node stands in for a health bar. It is given neither z nor scheduler here, so both
    // values checked below come from addUnitHpBar and the layer it joins.
    eng::Node* bar = eng::Node::create();
    r.world()->addUnitHpBar(bar);
    EXPECT_EQ(bar->parent(), s->getBattleLayer());
    EXPECT_EQ(bar->localZOrder(), 3);
    EXPECT_EQ(bar->scheduler(), game) << "the battle layer hands on its scheduler";
}

// Sets the app up by hand instead of using BattleRun, whose constructor already runs a frame. The
// state between create() and that first frame is what the opening checks look at.
TEST(BattleScene, StartsPausedThenTheCoverFadesAndInputIsTaken) {
    eng_testing::HeadlessApp app{{.content = ZIB_CONTENT_DIR}};
    VisibleRect::init(false);
    GameContext::initSchedulers();
    app.onTeardown([] { GameContext::shutdown(); });
    BattleScene* s = BattleScene::create(1001);
    EXPECT_TRUE(s->isPaused()) << "paused until the battle starts";
    EXPECT_EQ(s->getBattleUILayer(), nullptr) << "no HUD before the battle";
    app.engine().replaceScene(s);
    app.step();
    // One frame is enough to unpause, show the scene and start the battle. isReady() is a later
    // stage that comes with the end of the cover's fade.
    EXPECT_FALSE(s->isPaused());
    EXPECT_TRUE(s->isShown());
    EXPECT_FALSE(s->isReady());
    EXPECT_EQ(s->getGameScene()->battleState, GameScene::RUNNING);
    // The two advances bracket the fade: still going after 0.25 s, finished after 0.35 s.
    app.advance(0.25);
    EXPECT_FALSE(s->isReady());
    app.advance(0.1);
    EXPECT_TRUE(s->isReady());
    EXPECT_FALSE(s->getChildByName("BlackCover")->isVisible());
    EXPECT_DOUBLE_EQ(app.engine().animationInterval(), 1.0 / 60.0);

    // Leaving deletes the world.
    s->retain();
    app.engine().replaceScene(eng::Scene::create());
    app.step();
    EXPECT_EQ(s->getGameScene(), nullptr);
    EXPECT_EQ(GameContext::gameScene, nullptr);
    EXPECT_EQ(GameContext::battleScene, s) << "the scene switch forgets it, not the scene";
    // Drops the last reference. From here on s must not be touched, so the test asks GameContext
    // instead, whose pointer is cleared when the scene is destroyed.
    s->release();
    EXPECT_EQ(GameContext::battleScene, nullptr);
    app.step();
    EXPECT_EQ(app.teardown(), 0);
}

// A level of one scene standing on the map, kept by the content store for
// the process.
void describeStageLevel(int id, const std::string& map) {
    // Several tests ask for the same id, and the store keeps its records between them, so the
    // first description stays and later calls return early.
    if (zib::ResourceManager::instance().getLevelData(id)) return;
    auto level = zib::makeRecord<zib::LevelData>();
    level->id = id;
    zib::SceneData scene;
    scene.level = id;
    scene.scene = 1;
    scene.map = map;
    scene.bgm = "battle_1";
    scene.portals = {{"door_right", 2, "door_left"}};
    // Scenes are keyed by their number, and 1 is the one the battle opens with.
    level->scenes[1] = scene;
    zib::ResourceManager::instance().insertLevelData(id, std::move(level));
}

TEST(BattleScene, TheFirstScenesMapStandsOnThePlanesAndAMissingMapLeadsBackToTheMenu) {
    world_test::loadStageSkeletons();
    describeStageLevel(7902, "forest_a");
    {
        // The block ends the first run, teardown included, before the second one starts, so two
        // headless engines don't exist side by side.
        BattleRun r(7902);
        zib::Map* map = r.world()->getMap();
        ASSERT_TRUE(map);
        EXPECT_EQ(map->getMapName(), "forest_a");
        BattleScene* s = r.scene;
        EXPECT_EQ(s->getFarLayer()->getChildByName("layer1")->parent(), s->getFarLayer());
        EXPECT_TRUE(s->getMidLayer1()->getChildByName("layer2"));
        EXPECT_TRUE(s->getMidLayer2()->getChildByName("layer3"));
        eng::Node* battle = s->getBattleView();
        for (const char* name :
             {"layer5", "ground", "box", "slope", "mover", "crusher", "door_right", "deco_torch"})
            EXPECT_TRUE(battle->getChildByName(name)) << name;
        // Lower z is drawn first: the door at -2 lies behind the ground at -1, and the box at 5 in
        // front of both.
        EXPECT_EQ(battle->getChildByName("ground")->localZOrder(), -1);
        EXPECT_EQ(battle->getChildByName("box")->localZOrder(), 5);
        EXPECT_EQ(battle->getChildByName("door_right")->localZOrder(), -2);
        EXPECT_TRUE(s->getFrontLayer()->getChildByName("deco_grass"));
        EXPECT_FALSE(s->getFrontLayer2()->children().empty());
        EXPECT_EQ(r.world()->getPortByName("door_right")->getTargetScene(), 2);
        // The hero falls onto the ground below his spawn point.
        r.seconds(1.5);
        zib::Unit* hero = r.world()->heroUnit();
        ASSERT_TRUE(hero);
        // The 1.5 s give the hero time to land. Once he does, his platform is the map's own ground
        // object and his y is the ground's height of 59, while x is still that of the spawn point.
        EXPECT_EQ(hero->standPlatform, map->getGroundPlatform());
        EXPECT_FLOAT_EQ(hero->getPositionX(), 160.0f);
        EXPECT_FLOAT_EQ(hero->getPositionY(), 59.0f);
        auto& audio = dynamic_cast<eng::RecordingAudio&>(r.app.engine().audio());
        EXPECT_EQ(audio.log().entries("audio", "playMusic").size(), 1u);
    }
    // The level itself exists, but its map can't be found. The world is still created, yet without
    // a map, and the scene asks for the way back while it starts.
    describeStageLevel(7903, "no_such_map");
    BattleRun r(7903);
    size_t said = 0;
    for (const auto& line : r.app.logLines())
        said += line.text == "level 7903 has no stage to stand on; back to the menu";
    EXPECT_EQ(said, 1u);
    EXPECT_EQ(r.world()->getMap(), nullptr);
    // The change of scene happens in this step. Afterwards the checks go through the engine's
    // running scene and no longer through r.scene, which has been replaced.
    r.app.step();
    ASSERT_TRUE(r.app.engine().runningScene());
    EXPECT_EQ(r.app.engine().runningScene()->name(), "LoadingLayer") << "on its way to the menu";
}

TEST(BattleScene, TheForestsGlowArmsTheLightPlaneAndFollowsTheScroll) {
    world_test::loadStageSkeletons();
    describeStageLevel(7902, "forest_a");
    BattleRun r(7902);
    ASSERT_TRUE(r.world()->getMap());
    // The light count belongs to the map, and the checks after it to the plane that draws it:
    // lights alone aren't enough, the clip node and the capture must have been made too.
    EXPECT_EQ(r.world()->getMap()->lightCount(), 1u);
    zib::LightLayer* lights = r.scene->getLightLayer();
    ASSERT_TRUE(lights->hasLights());
    ASSERT_NE(lights->clipNode(), nullptr);
    ASSERT_NE(lights->capture(), nullptr);
    // The camera scrolls the battle plane; the lights follow it.
    r.app.step();
    // Light positions are given on the battle plane, so the clip node has to share that plane's
    // offset; otherwise the glow would slide away from its place as the camera scrolls.
    EXPECT_EQ(lights->clipNode()->position(), r.scene->getBattleLayer()->position());
}

TEST(BattleScene, TheScenesReactorsStandAtTheMapsItemPointsUntilDestroyed) {
    world_test::loadStageSkeletons();
    zib::ResourceManager& store = zib::ResourceManager::instance();
    // Skeleton, reactor and level data are each added only if the store lacks them, because
    // records from an earlier test in the process may still be there.
    if (!store.isSkelDataLoaded("crate")) {
        std::ifstream in(std::string(ZIB_SOURCE_DIR) + "/content/files/spine/crate.json");
        std::stringstream text;
        text << in.rdbuf();
        store.loadSkelData("crate", skel::JsonReader::read(text.str(), nullptr), -1);
    }
    if (!store.getReactorData(9401)) {
        auto crate = zib::makeRecord<zib::ReactorData>();
        crate->id = 9401;
        crate->type = 1;
        crate->flags = zib::Reactor::FLAG_HITTABLE | zib::Reactor::FLAG_DROPS;
        // With a toughness of 1, the single hit further down is enough to break the crate.
        crate->toughness = 1;
        crate->sprite = "crate";
        crate->lottoId = "-1";
        crate->stateNum = 1;
        store.insertReactorData(9401, std::move(crate));
    }
    if (!store.getLevelData(7904)) {
        auto level = zib::makeRecord<zib::LevelData>();
        level->id = 7904;
        zib::SceneData scene;
        scene.level = 7904;
        scene.scene = 1;
        scene.map = "forest_a";
        // The third names an item point the map lacks.
        scene.reactors = {{9401, 0, "a"}, {9401, 1, "b"}, {9401, 7, "c"}};
        level->scenes[1] = scene;
        store.insertLevelData(7904, std::move(level));
    }
    BattleRun r(7904);
    r.seconds(0.1);
    const auto& reactors = r.world()->getReactors();
    // Three reactors are listed, but two stand: the one whose item point doesn't exist on the map
    // is left out and doesn't stop the others.
    ASSERT_EQ(reactors.size(), 2u);
    EXPECT_FLOAT_EQ(reactors[0]->getPositionX(), 700.0f);
    EXPECT_FLOAT_EQ(reactors[1]->getPositionX(), 1000.0f);
    EXPECT_EQ(reactors[0]->getDisplayNode()->parent(), r.scene->getBattleView());
    // A breaking hit; its action plays, then it goes.
    reactors[0]->handleBeAttacked(nullptr);
    r.seconds(1.0);
    // Only the crate that was hit is gone at this point; the one at "b" still stands.
    EXPECT_EQ(r.world()->getReactors().size(), 1u);
    // Destruction is recorded by scene number and reactor id, not by item point. That is why the
    // map change below brings back neither crate: both have id 9401, so breaking one removes its
    // intact twin as well on the next entry.
    EXPECT_TRUE(zib::LevelManager::instance()->isReactorDestoryed(1, 9401));
    // Back in the scene, reactors of that id are gone for the level.
    ASSERT_TRUE(r.world()->changeMap("forest_a"));
    r.seconds(0.1);
    EXPECT_TRUE(r.world()->getReactors().empty());
}

// The frame returns early for a zero, tiny or negative time step, before it touches the clock, the
// HUD's queue or the smoothed frame rate. The test calls update() directly, so no engine step
// slips in between and the values can be compared exactly.
TEST(BattleScene, ATooShortFrameDoesNothingAtAll) {
    BattleRun r;
    r.seconds(0.5);
    const float time = r.world()->getBattleTime();
    // A boss hit waiting for the frame that animates it.
    r.hud()->setBossHp(100, 50, 100, "boss", "", true);
    const float fps = r.scene->getSmoothedFps();
    for (float dt : {0.0f, 1e-8f, -0.5f}) r.scene->update(dt);
    EXPECT_FLOAT_EQ(r.world()->getBattleTime(), time);
    EXPECT_EQ(r.hud()->queuedHurts(), 1u);
    EXPECT_FLOAT_EQ(r.scene->getSmoothedFps(), fps);
    // An ordinary step then shows that the queue was merely waiting: the hit leaves it and its
    // animation starts.
    r.scene->update(1.0f / 60);
    EXPECT_GT(r.world()->getBattleTime(), time);
    EXPECT_EQ(r.hud()->queuedHurts(), 0u);
    EXPECT_TRUE(r.hud()->isHurtRunning());
}

// Pausing takes the nodes of the scene off their schedulers, with exceptions by name and by z. The
// test gives nodes of both sorts the same movement and tells from their positions which of them
// still run.
TEST(BattleScene, TheGiftPanelRunsWhileTheBattleIsPausedTwiceAndBothComeBack) {
    BattleRun r;
    BattleScene* s = r.scene;
    // Makes a named child of the scene that moves 100 points in 10 s, so 5 points for every half
    // second it is running.
    auto moving = [&](const std::string& name, int z) {
        eng::Node* n = eng::Node::create();
        s->addChild(n, z, name);
        n->runAction(eng::MoveBy::create(10.0, {100, 0}));
        return n;
    };
    eng::Node* gift = moving("GiftPanel", 50);
    eng::Node* at3001 = moving("Overlay", BattleScene::Z_UNPAUSED);
    // It has the same z as the gift panel, 50, so it is the name and not the height that spares
    // the panel from the pause.
    eng::Node* battle = moving("Battle", 50);
    // Sits below the battle layer rather than directly in the scene, to show that a pause reaches
    // nested nodes too.
    eng::Node* unit = eng::Node::create();
    s->getBattleLayer()->addChild(unit);
    unit->runAction(eng::MoveBy::create(10.0, {100, 0}));
    r.seconds(0.5);

    s->battlePause(false);
    EXPECT_EQ(s->getChildByName("pauseBack"), nullptr) << "no back without the flag";
    // A second pause on top of the first, this time with the dark back. At z 11 that back covers
    // the input layer at 10 and stays under the shadow overlays at 12.
    s->battlePause(true);
    ASSERT_NE(s->getChildByName("pauseBack"), nullptr);
    EXPECT_EQ(s->getChildByName("pauseBack")->localZOrder(), 11);
    // Taken after the pause has begun, so that an exact match one second later means no movement
    // at all.
    const float battleX = battle->positionX(), unitX = unit->positionX();
    const float giftX = gift->positionX(), otherX = at3001->positionX();
    const float time = r.world()->getBattleTime();
    r.seconds(1.0);
    EXPECT_FLOAT_EQ(battle->positionX(), battleX);
    EXPECT_FLOAT_EQ(unit->positionX(), unitX);
    EXPECT_FLOAT_EQ(r.world()->getBattleTime(), time) << "no battle frame while paused";
    EXPECT_GT(gift->positionX(), giftX) << "the gift panel keeps the main scheduler";
    EXPECT_GT(at3001->positionX(), otherX);

    // The second pause's set holds what the first one paused: one resume
    // brings everything back.
    s->battleResume();
    EXPECT_EQ(s->getChildByName("pauseBack"), nullptr);
    r.seconds(0.5);
    EXPECT_GT(battle->positionX(), battleX);
    EXPECT_GT(unit->positionX(), unitX);
    EXPECT_GT(r.world()->getBattleTime(), time);

    // The world pauses the same way (and saves).
    r.world()->battlePause(false);
    EXPECT_TRUE(s->isPaused());
    r.world()->battleResume();
    EXPECT_FALSE(s->isPaused());
}

// Follows a limit of 30 s through its stages: silent, beeping, expired and extended. The waits add
// up to 1, 20, 29.5 and 30.5 s, so each check falls clearly inside its stage.
TEST(BattleScene, ATimeLimitCountsDownThenOffersToContinue) {
    BattleRun r;
    GameScene* w = r.world();
    // The battle has been running since the constructor's first frame, so the clock is cleared for
    // the limit to count from here.
    w->statisticTimeToZero();
    w->setTimeLitmit(30.0f);
    r.seconds(1.0);
    const std::string meter = eng::ui::findByName<eng::ui::Text>(
                                  eng::ui::findByName(r.hud()->root(), "GrpCenterTxt"), "TxtTime")
                                  ->string();
    // Frame times are summed as floats, so after one second the meter may stand at 29 s or just
    // below it. Both readings are accepted, by their beginnings.
    EXPECT_TRUE(meter.rfind("00'29\"", 0) == 0 || meter.rfind("00'28\"9", 0) == 0) << meter;
    r.seconds(19.0);
    EXPECT_EQ(r.plays("countDown"), 0u) << "silent while 10 s or more are left";
    r.seconds(9.5);
    const size_t beeps = r.plays("countDown");
    // One beep a second over the last 9.5 s gives nine or ten, and the lower bound leaves room for
    // one less at the edges.
    EXPECT_GE(beeps, 8u);
    EXPECT_LE(beeps, 10u);
    EXPECT_EQ(r.scene->getShadowLayer(), nullptr);
    r.seconds(1.0);
    ASSERT_NE(r.scene->getShadowLayer(), nullptr) << "out of time";
    EXPECT_EQ(r.scene->getShadowLayer()->getType(), 8);
    EXPECT_EQ(r.scene->getShadowLayer()->localZOrder(), 12);
    EXPECT_TRUE(r.scene->isPaused());
    EXPECT_FALSE(r.scene->getInputLayer()->isVisible());
    const float stopped = w->getBattleTime();
    // The battle stops in the frame that passes the limit, not on the limit itself, so the time is
    // slightly above 30 s. The 0.05 s allowed are three frames.
    EXPECT_GT(stopped, 30.0f);
    EXPECT_LT(stopped, 30.05f);
    r.seconds(2.0);
    EXPECT_FLOAT_EQ(w->getBattleTime(), stopped);

    // Bought time: the battle goes on.
    w->incTimeLimit(10.0f);
    r.scene->clearShadow();
    w->battleResume();
    r.seconds(2.0);
    EXPECT_NEAR(w->getBattleTime(), stopped + 2.0f, 0.05f);
    EXPECT_FALSE(r.scene->isPaused());
    EXPECT_EQ(r.scene->getShadowLayer(), nullptr);
}

TEST(BattleScene, TheClockStandsOutsideTheRunningStateAndDuringAPlot) {
    BattleRun r;
    GameScene* w = r.world();
    // Changing the state by hand doesn't pause the scene, so frames keep coming and it is the
    // state alone that holds the clock.
    for (int state : {GameScene::READY, GameScene::HERO_DYING, GameScene::COMPLETE}) {
        w->battleState = state;
        const float t = w->getBattleTime();
        r.seconds(0.5);
        EXPECT_FLOAT_EQ(w->getBattleTime(), t) << "state " << state;
    }
    w->battleState = GameScene::RUNNING;
    GameContext::isPloting = true;
    const float t = w->getBattleTime();
    // If the clock ran, the half second below would pass this limit of 0.1 s and bring up the
    // continue dialog. Its absence shows that the time check rests during a plot too.
    w->setTimeLitmit(0.1f);
    r.seconds(0.5);
    GameContext::isPloting = false;
    EXPECT_FLOAT_EQ(w->getBattleTime(), t);
    EXPECT_EQ(r.scene->getShadowLayer(), nullptr) << "no time out during a plot";
}

TEST(BattleScene, ShadowOverlaysReplaceEachOtherAndHideTheControls) {
    BattleRun r;
    BattleScene* s = r.scene;
    struct Case {
        std::function<void()> show;
        int kind;
    };
    const std::vector<Case> cases = {{[&] { s->showReviveDialog(); }, 2},
                                     {[&] { s->showContinueDialog(); }, 8},
                                     {[&] { s->battleEnd(); }, 3},
                                     {[&] { s->battleAccount(); }, 9},
                                     {[&] { s->showPrelog("Title", "Text"); }, 0},
                                     {[&] { s->showDialog(nullptr, true); }, 1}};
    // Nothing is cleared between the cases, so each call finds the overlay of the one before it
    // and has to take its place.
    for (const Case& c : cases) {
        c.show();
        ASSERT_NE(s->getShadowLayer(), nullptr) << c.kind;
        EXPECT_EQ(s->getShadowLayer()->getType(), c.kind);
        EXPECT_FALSE(s->getInputLayer()->isVisible());
        EXPECT_FALSE(s->getBattleUILayer()->isVisible());
        // Counted over the scene's children, because getShadowLayer() would return the newest
        // overlay even if an old one were still attached.
        int shadows = 0;
        for (eng::Node* child : s->children()) shadows += child->name() == "ShadowLayer";
        EXPECT_EQ(shadows, 1) << "one overlay at a time";
    }
    zib::ShadowLayer* dialog = s->getShadowLayer();
    r.seconds(1.0);  // past the fade: the dialog shows its panel
    ASSERT_NE(dialog->cutScenePanel(), nullptr);
    // The second argument says whether a new dialog begins. With false the existing overlay stays
    // and its panel gets another line, which makes two.
    s->showDialog(nullptr, false);
    EXPECT_EQ(s->getShadowLayer(), dialog) << "a later line keeps the dialog";
    EXPECT_EQ(dialog->cutScenePanel()->linesShown(), 2);
    // The prologue replaces the dialog, so the dialog pointer isn't used after this call.
    s->showPrelog("Title", "Text");
    ASSERT_TRUE(s->getShadowLayer()->prelogTexts().has_value());
    EXPECT_EQ(s->getShadowLayer()->prelogTexts()->first, "Title");
    EXPECT_EQ(s->getShadowLayer()->prelogTexts()->second, "Text");
    ASSERT_NE(eng::ui::findByName(s->getShadowLayer(), "PrelogTitle"), nullptr)
        << "the texts are set before the prologue enters";

    eng::Node* cover = eng::LayerColor::create();
    s->getBattleLayer()->addChild(cover, BattleScene::Z_DARK_COVER);
    // Besides being a child of the battle layer, the cover is registered with the scene;
    // clearShadow() finds it through that and takes it off its parent.
    s->setDarkMapCover(cover);
    s->clearShadow();
    EXPECT_EQ(s->getShadowLayer(), nullptr);
    EXPECT_TRUE(s->getInputLayer()->isVisible());
    EXPECT_TRUE(s->getBattleUILayer()->isVisible());
    EXPECT_EQ(s->getDarkMapCover(), nullptr);
    EXPECT_EQ(cover->parent(), nullptr) << "the dark-map cover goes with the overlays";
}

// A finished skeleton leaves its parent at once, but the scene holds a reference until the next
// frame begins. The test follows this through reference counts, so it takes one reference of its
// own on both skeletons to keep them readable to the end.
TEST(BattleScene, AOneShotSkeletonIsReleasedAtTheStartOfTheNextFrame) {
    BattleRun r;
    BattleScene* s = r.scene;
    skel::SkeletonNode* first = skel::SkeletonNode::create(unit_test::bodySkeleton());
    skel::SkeletonNode* second = skel::SkeletonNode::create(unit_test::bodySkeleton());
    first->retain();
    second->retain();
    int calls = 0;
    int refsAtCompletion = 0;
    s->playSkeletonAnim(first, "hit0", 1, [&] {
        ++calls;
        // The next one, queued from inside the completion.
        s->playSkeletonAnim(second, "hit1", 1, nullptr);
    });
    EXPECT_EQ(first->parent(), s->getBattleLayer());
    EXPECT_EQ(first->localZOrder(), 6);
    ASSERT_TRUE(r.app.runUntil([&] {
        // Read at the first check after the completion, before another frame can empty the
        // finished list. The count of 2 is the test's reference plus the list's.
        if (calls && !refsAtCompletion) refsAtCompletion = first->refCount();
        return calls > 0;
    }));
    EXPECT_EQ(first->parent(), nullptr) << "gone from the stage at once";
    EXPECT_EQ(refsAtCompletion, 2) << "the finished list still holds it";
    EXPECT_EQ(second->parent(), s->getBattleLayer());
    // This frame clears the list. The skeleton queued from inside the completion must survive
    // that, so it is followed to its own end below.
    r.app.step();
    EXPECT_EQ(first->refCount(), 1) << "released by the next frame";
    EXPECT_EQ(calls, 1);
    first->release();
    ASSERT_TRUE(r.app.runUntil([&] { return second->parent() == nullptr; }));
    r.app.step();
    EXPECT_EQ(second->refCount(), 1);
    second->release();

    // A missing animation ends at once, so its callback never hangs.
    skel::SkeletonNode* none = skel::SkeletonNode::create(unit_test::bodySkeleton());
    bool ended = false;
    // The callback runs before playSkeletonAnim returns, hence no step between the call and the
    // check. Flows that wait for the callback to go on would otherwise stand still.
    s->playSkeletonAnim(none, "no such animation", 1, [&] { ended = true; });
    EXPECT_TRUE(ended);
    r.app.step();
}

TEST(BattleScene, TheWarningBlinksButNeverInATrialOrAPlot) {
    {
        BattleRun r;
        r.world()->enableWarning(true);
        zib::ScreenSqureEffect* warning = r.scene->getWarningOverlay();
        ASSERT_NE(warning, nullptr);
        EXPECT_EQ(warning->parent(), r.scene);
        EXPECT_EQ(warning->localZOrder(), 6);
        EXPECT_EQ(warning->childCount(), 4u) << "the picture in four corners";
        // One action drives the whole blink; a second would mean that two blinks overlap.
        EXPECT_EQ(warning->runningActionCount(), 1u);
        r.seconds(1.0);
        EXPECT_LT(warning->opacity(), 10) << "faded out over the first second";
        r.world()->enableWarning(false);
        EXPECT_EQ(r.scene->getWarningOverlay(), nullptr);
        // The flag matters while the warning is being enabled, so it is raised just around that
        // call.
        GameContext::isPloting = true;
        r.world()->enableWarning(true);
        GameContext::isPloting = false;
        EXPECT_EQ(r.scene->getWarningOverlay(), nullptr);

        // Charming is switched on first and then played; playCharming() creates the overlay, and
        // the overlay removes itself after its blink.
        r.scene->enableCharming(true);
        r.world()->playCharming();
        EXPECT_NE(r.scene->getChildByName("CharmOverlay"), nullptr);
        r.seconds(0.3);
        EXPECT_EQ(r.scene->getChildByName("CharmOverlay"), nullptr) << "one blink, then away";
    }
    // The second run needs the level described as type 9, which the world reports as its level
    // kind. That kind is what holds the warning back.
    BattleRun trial(kTrialLevel);
    EXPECT_EQ(trial.world()->levelKind(), 9);
    trial.world()->enableWarning(true);
    EXPECT_EQ(trial.scene->getWarningOverlay(), nullptr);
}

TEST(BattleScene, RainAndSnowFillAnEightHundredPointWindow) {
    BattleRun r;
    // The number of particle systems depends on the window's width, so the width is asserted
    // before the counts are compared.
    ASSERT_FLOAT_EQ(r.app.engine().view().windowSize().width, 800.0f);
    r.scene->initWeather(1);
    EXPECT_EQ(r.scene->weatherSystems(), 6);
    // Changing the weather replaces the former systems: 10 for snow, not 6 + 10. Kind 0 removes
    // them and puts nothing in their place.
    r.scene->initWeather(2);
    EXPECT_EQ(r.scene->weatherSystems(), 10);
    r.scene->initWeather(0);
    EXPECT_EQ(r.scene->weatherSystems(), 0);
    EXPECT_EQ(r.scene->getWeatherKind(), 0);
}

TEST(BattleScene, TheBossBarTakesThePlainStyleInLevels2501And2502) {
    for (auto [level, flag] : {std::pair{1001, true}, std::pair{2501, false}}) {
        // A fresh battle for each level, since the style of the boss bar depends on the level the
        // scene was created with.
        BattleRun r(level);
        r.world()->updateBossBar(100, 80, 100, "boss", "icon");
        EXPECT_EQ(r.hud()->bossPerBar(), flag) << level;
        EXPECT_EQ(r.hud()->bossMaximum(), 100);
        EXPECT_EQ(r.hud()->queuedHurts(), 1u);
        auto* heroBar = eng::ui::findByName<eng::ui::Bar>(r.hud()->root(), "BarHeroHp");
        ASSERT_NE(heroBar, nullptr);
        // Starts from a full bar, so that a mob's 50 of 100 wrongly reaching the hero's bar would
        // show.
        heroBar->setPercent(100.0f);
        r.world()->updateBloodBar(zib::Object::MOB, 100, 50);
        EXPECT_FLOAT_EQ(heroBar->percent(), 100.0f) << "a mob's bar is not the hero's";
        r.world()->updateBloodBar(zib::Object::HERO, 100, 50);
        EXPECT_FLOAT_EQ(heroBar->percent(), 50.0f);
    }
}

TEST(BattleScene, GuideTextAndTheBossDialogComeOnTime) {
    BattleRun r;
    BattleScene* s = r.scene;
    // The time is in milliseconds: 500 keeps the picture visible at 0.4 s and has hidden it by 0.6
    // s. A negative time sets no end.
    s->showGuideImg("guide/hand.png", 500.0f);
    EXPECT_TRUE(s->getGuideNode()->isVisible());
    r.seconds(0.4);
    EXPECT_TRUE(s->getGuideNode()->isVisible());
    r.seconds(0.2);
    EXPECT_FALSE(s->getGuideNode()->isVisible());
    s->showGuideImg("guide/map.png", -1.0f);
    r.seconds(2.0);
    EXPECT_TRUE(s->getGuideNode()->isVisible()) << "no time given: until hidden";
    s->hideGuideImg();
    EXPECT_FALSE(s->getGuideNode()->isVisible());

    s->showBossDialog();
    // The flag drops after 15 s, and the two waits close in on that moment from 14.9 s and 15.0 s.
    r.seconds(14.9);
    EXPECT_TRUE(r.world()->bossDialogFlag);
    r.seconds(0.2);
    EXPECT_FALSE(r.world()->bossDialogFlag);
}

TEST(BattleScene, FlowsStartTheBattleAndEndTheCountDown) {
    BattleRun r;
    // The observer has to be initialised before an event is sent, and it is destroyed at teardown
    // because it is a process-wide instance.
    zib::UIObserver::getInstance()->init();
    r.app.onTeardown([] { zib::UIObserver::destroyInstance(); });
    // Holding the old layer keeps its address from being reused, so a different pointer really
    // does mean a new layer. It is also what allows asking for the old layer's parent afterwards.
    eng::RefPtr<zib::InputLayer> before = r.scene->getInputLayer();
    r.world()->bossDialogFlag = false;
    zib::UIObserver::dispatchEventUI(zib::EventUI::FLOW, -1, 10);
    EXPECT_NE(r.scene->getInputLayer(), before.get()) << "the controls are made anew";
    EXPECT_EQ(r.scene->getInputLayer()->parent(), r.scene);
    EXPECT_EQ(before->parent(), nullptr);
    // Lets go of the old layer now, well before teardown counts the objects that are left.
    before = nullptr;
    EXPECT_TRUE(r.world()->bossDialogFlag);

    // Put back to READY by hand, since the battle is already running and flow 0 would have nothing
    // to show.
    r.world()->battleState = GameScene::READY;
    zib::UIObserver::dispatchEventUI(zib::EventUI::FLOW, -1, 0);
    EXPECT_EQ(r.world()->battleState, GameScene::RUNNING);
    EXPECT_TRUE(r.world()->bossDialogFlag) << "no leaderboard battle: the boss may talk";
}

TEST(BattleScene, ASalesOfferHoldsARunningBattleUntilItCloses) {
    BattleRun r;
    r.seconds(0.5);
    // Opening the offer pauses the battle, and closing it resumes only what the offer itself has
    // paused. The second half of the test relies on this difference.
    GameContext::payRequest(7, 0);
    ASSERT_NE(GameContext::salesShadowLayer_, nullptr);
    EXPECT_EQ(GameContext::salesShadowLayer_->parent(), r.scene);
    EXPECT_TRUE(r.scene->isPaused());
    const float time = r.world()->getBattleTime();
    r.seconds(0.5);
    EXPECT_FLOAT_EQ(r.world()->getBattleTime(), time);
    GameContext::payClose(true, 7);
    EXPECT_FALSE(r.scene->isPaused());
    r.seconds(0.5);
    EXPECT_GT(r.world()->getBattleTime(), time);

    // A battle already held (the hero fell) stays held when the offer goes.
    r.scene->battlePause(true);
    GameContext::payRequest(7, 0);
    GameContext::payClose(true, 7);
    EXPECT_TRUE(r.scene->isPaused());
    r.app.step();

    // Leaving the battle lets go of every pause.
    GameContext::preChangeScene(1, false);
    EXPECT_FALSE(r.scene->isPaused());
    EXPECT_EQ(r.scene->getChildByName("pauseBack"), nullptr);
}

}  // namespace
}  // namespace world_test
