// The battle camera: on a world without its scene, the follow's pull and its
// clamps, shakes by kind, the locked move and a locked shake's return; on
// the battle scene of a level, the planes' parallax, the map change's fresh
// start and the view scale.
#include "world/camera.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <string>

#include "app/audio.h"
#include "app/game_application.h"
#include "app/game_context.h"
#include "app/visible_rect.h"
#include "data/game_options.h"
#include "engine/core/engine.h"
#include "engine/testing/headless_app.h"
#include "unit/battle_fixture.h"
#include "world/battle_scene.h"
#include "world/game_scene.h"
#include "world/map.h"

namespace world_test {
namespace {

using unit_test::Battle;
using unit_test::FrameUnit;
using zib::Camera;
using zib::GameContext;

constexpr float kDt = 1.0f / 60.0f;

// The share of the gap the pull closes in one 1/60 s frame per unit of gain:
// dt / (1 + k + 0.48 k^2 + 0.235 k^3) with k = 20 dt.
float damped(float gain) {
    const float k = 20.0f * kDt;
    return gain * kDt / (1.0f + k + 0.48f * k * k + 0.235f * k * k * k);
}

// The game's camera lock (plots, automatic fishing) for one test.
struct LockedCamera {
    LockedCamera() { GameContext::isLockCamera = true; }
    ~LockedCamera() { GameContext::isLockCamera = false; }
};

// One environment value changed for one test.
struct EnvValue {
    float& value;
    float saved;
    EnvValue(float& v, float now) : value(v), saved(v) { value = now; }
    ~EnvValue() { value = saved; }
};

// A world on the fixture stage (3000 wide, the ground's top at 100, units
// standing at 95) whose camera follows one unit.
struct Follow : Battle {
    FrameUnit* focus = nullptr;
    Camera* camera = nullptr;

    explicit Follow(float x, float y = 95.0f) {
        focus = spawn(zib::Object::MOB, x, y);
        frame();
        camera = world->getCamera();
        camera->setFocus(focus);
        camera->setPos(0.0f, 0.0f);
    }
    void step(int n = 1) {
        for (int i = 0; i < n; ++i) camera->update(kDt);
    }
};

TEST(Camera, TheViewIsTheDesignsAndRelocatingJumpsOntoTheFocus) {
    // Between the stage's boxes.
    Follow f(1200.0f);
    EXPECT_FLOAT_EQ(f.camera->getViewWidth(), 800.0f);
    EXPECT_FLOAT_EQ(f.camera->getViewHeight(), 480.0f);
    // The world's frame set the look-ahead: 110 ahead, the unit faces right.
    EXPECT_FLOAT_EQ(f.camera->getFocusOffX(), 110.0f);
    f.camera->relocate();
    EXPECT_FLOAT_EQ(f.camera->getX(), 1200.0f - 400.0f + 110.0f);
    EXPECT_FLOAT_EQ(f.camera->getY(), 95.0f) << "the focus base is 0";
    float x = 0.0f;
    float z = 0.0f;
    f.camera->getViewportGroundCenter(x, z);
    EXPECT_FLOAT_EQ(x, 1310.0f);
    EXPECT_FLOAT_EQ(z, f.world->minZ() + (f.world->maxZ() - f.world->minZ()) / 2.0f);
    f.camera->setFocusOffX(0.0f);
    EXPECT_FLOAT_EQ(f.camera->getFocusX(), 800.0f);
    // A focus that goes is followed no more.
    f.world->removeMob(f.focus);
    f.frame(2);
    EXPECT_EQ(f.camera->getFocus(), nullptr);
    f.camera->setPos(5.0f, 6.0f);
    f.camera->relocate();
    f.step();
    EXPECT_FLOAT_EQ(f.camera->getX(), 5.0f) << "nothing to jump onto";
}

TEST(Camera, FarBehindItComesAtAboutSixPointsAFrameThenClosesByAShare) {
    // The focus point is 1700 ahead (2100 less half the view).
    Follow f(2100.0f);
    const float start = f.camera->getFocusX();
    int frames = 0;
    float last = 0.0f;
    while (f.camera->getFocusX() - f.camera->getX() >= Camera::BAND && frames < 1000) {
        f.step();
        const float moved = f.camera->getX() - last;
        // 500 points a second, damped, truncated to whole points.
        EXPECT_GE(moved, std::floor(500.0f * damped(1.0f)) - 0.0f) << frames;
        EXPECT_LE(moved, std::ceil(500.0f * damped(1.0f))) << frames;
        last = f.camera->getX();
        ++frames;
    }
    // 5.97 points a frame, truncated to whole points: 5.
    EXPECT_NEAR(frames, (start - Camera::BAND) / 5.0f, 1.0f);
    // Inside the band each frame closes a share of the gap: gain 8, or 10
    // while the focus runs faster than 400 points a second.
    struct Case {
        float vx, gain;
    };
    for (const Case c :
         {Case{0.0f, 8.0f}, Case{-300.0f, 8.0f}, Case{500.0f, 10.0f}, Case{-401.0f, 10.0f}}) {
        const float from = f.camera->getFocusX() - 300.0f;
        f.camera->setPos(from, 0.0f);
        f.focus->getPhysics()->vx = c.vx;
        f.step();
        EXPECT_FLOAT_EQ(f.camera->getFollowGain(), c.gain) << c.vx;
        EXPECT_FLOAT_EQ(f.camera->getX(), std::trunc(from + 300.0f * damped(c.gain))) << c.vx;
    }
    EXPECT_NEAR(damped(8.0f), 0.096f, 0.001f);
    EXPECT_NEAR(damped(10.0f), 0.119f, 0.001f);
}

TEST(Camera, ItNeverShowsPastTheRightEdgeNorBelowTheGroundLineNorAboveTheFocus) {
    struct Case {
        float scale, right;
    };
    for (const Case c : {Case{1.0f, 3000.0f - 800.0f}, Case{2.0f, 6000.0f - 800.0f}}) {
        Follow f(2990.0f);
        f.world->setSceneScale(c.scale);
        float highest = 0.0f;
        for (int i = 0; i < 3000; ++i) {
            f.step();
            highest = std::max(highest, f.camera->getX());
            ASSERT_LE(f.camera->getY(), f.camera->getFocusY());
        }
        EXPECT_FLOAT_EQ(highest, c.right) << c.scale;
        EXPECT_FLOAT_EQ(f.camera->getX(), c.right) << c.scale;
        EXPECT_NEAR(f.camera->getY(), 95.0f * c.scale, 11.0f * c.scale) << "up to the focus";
    }
    // At the left edge, and with the focus below the ground line.
    Follow f(10.0f);
    f.camera->setPos(500.0f, 80.0f);
    EnvValue base(zib::physics::env::cameraFocusY, 300.0f);
    f.step(600);
    EXPECT_FLOAT_EQ(f.camera->getX(), 0.0f);
    EXPECT_FLOAT_EQ(f.camera->getY(), 0.0f);
    // A focus base of -1 is the map's ground spawn point: a unit standing
    // on the ground keeps the camera on the ground line.
    EnvValue ground(zib::physics::env::cameraFocusY, -1.0f);
    f.focus->setPos(10.0f, f.world->getPlatGroundSpawnPoint().y, 0.0f);
    EXPECT_FLOAT_EQ(f.camera->getFocusY(), 0.0f);
}

TEST(Camera, ShakesTakeTheirStrengthAndAxesFromTheirKind) {
    Battle b;
    Camera* camera = b.world->getCamera();
    struct Case {
        int type;
        float x, y;
    };
    const Case cases[] = {{0, 1, 1}, {1, 1, 0}, {2, 0, 1}, {3, 4, 4}, {4, 4, 0},
                          {5, 0, 4}, {6, 7, 7}, {7, 7, 0}, {8, 0, 7}};
    for (const Case& c : cases) {
        camera->shake(c.type, 0.5f, false);
        EXPECT_TRUE(camera->isShaking()) << c.type;
        EXPECT_FLOAT_EQ(camera->getShakeAmplitudeX(), c.x) << c.type;
        EXPECT_FLOAT_EQ(camera->getShakeAmplitudeY(), c.y) << c.type;
        EXPECT_EQ(unit_test::shakeKind(*camera), c.type);
    }
    // Other kinds start nothing.
    Battle calm;
    for (int type : {9, -1, 100}) {
        calm.world->getCamera()->shake(type, 0.5f, false);
        EXPECT_FALSE(calm.world->getCamera()->isShaking()) << type;
    }
}

TEST(Camera, AMediumSidewaysShakeMovesOnlyXAndDiesAway) {
    Battle b;
    Camera* camera = b.world->getCamera();
    camera->setPos(100.0f, 50.0f);
    srand48(7);
    camera->shake(zib::SHAKE_MEDIUM_X, 0.5f, false);
    float last = camera->getX();
    float elapsed = 0.0f;
    bool moved = false;
    for (int i = 0; i < 29; ++i) {
        camera->update(kDt);
        elapsed += kDt;
        const float t = elapsed / 0.5f;
        const float jolt = std::fabs(camera->getX() - last);
        EXPECT_LE(jolt, 4.0f * (1.0f - t * t * t) + 1e-4f) << i;
        moved |= jolt > 0.0f;
        EXPECT_FLOAT_EQ(camera->getY(), 50.0f) << i;
        last = camera->getX();
    }
    EXPECT_TRUE(moved);
    EXPECT_TRUE(camera->isShaking());
    for (int i = 0; i < 3; ++i) camera->update(kDt);
    EXPECT_FALSE(camera->isShaking());
    EXPECT_FLOAT_EQ(camera->getShakeDuration(), 0.0f);
    last = camera->getX();
    camera->update(kDt);
    EXPECT_FLOAT_EQ(camera->getX(), last) << "over: no jolt";
}

TEST(Camera, ALockedShakeEndsWhereTheCameraWasLocked) {
    Battle b;
    LockedCamera lock;
    Camera* camera = b.world->getCamera();
    camera->setPos(300.0f, 20.0f);
    srand48(3);
    camera->shake(zib::SHAKE_HEAVY, 0.3f, false);
    EXPECT_FLOAT_EQ(camera->getLockX(), 300.0f);
    EXPECT_FLOAT_EQ(camera->getLockY(), 20.0f);
    // A second shake keeps the first lock.
    camera->update(kDt);
    camera->shake(zib::SHAKE_HEAVY, 0.3f, false);
    EXPECT_FLOAT_EQ(camera->getLockX(), 300.0f);
    bool jolted = false;
    for (int i = 0; i < 17; ++i) {
        camera->update(kDt);
        jolted |= camera->getX() != 300.0f;
    }
    EXPECT_TRUE(jolted);
    for (int i = 0; i < 3; ++i) camera->update(kDt);
    EXPECT_FALSE(camera->isShaking());
    EXPECT_FLOAT_EQ(camera->getX(), 300.0f);
    EXPECT_FLOAT_EQ(camera->getY(), 20.0f);
    EXPECT_FLOAT_EQ(camera->getLockX(), -1.0f) << "forgotten";
    EXPECT_FLOAT_EQ(camera->getLockY(), -1.0f);
}

TEST(Camera, ALockedMoveGoesAtItsSpeedAndStopsOnTheGroundLine) {
    Follow f(1500.0f);
    f.camera->setPos(100.0f, 60.0f);
    // Unlocked the camera follows its focus; a move waits for the lock.
    f.camera->move(500.0f, 0.0f, 600.0f);
    {
        LockedCamera lock;
        f.step();
        EXPECT_FLOAT_EQ(f.camera->getX(), 110.0f);
        EXPECT_FLOAT_EQ(f.camera->getY(), 50.0f);
        f.step(5);
        EXPECT_FLOAT_EQ(f.camera->getY(), 0.0f);
        f.step(40);
        EXPECT_FLOAT_EQ(f.camera->getX(), 500.0f) << "it stops on the target";
        EXPECT_FLOAT_EQ(f.camera->getY(), 0.0f);
        // Past the right edge it stands at the edge; held, not at all.
        f.camera->move(5000.0f, 0.0f, 6000.0f);
        f.step(60);
        EXPECT_FLOAT_EQ(f.camera->getX(), 2200.0f);
        f.camera->setPos(0.0f, 0.0f);
        f.camera->move(600.0f, 0.0f, 600.0f);
        f.camera->setHold(true);
        f.step(10);
        EXPECT_FLOAT_EQ(f.camera->getX(), 0.0f);
        f.camera->setHold(false);
    }
    f.step();
    EXPECT_GT(f.camera->getX(), 0.0f) << "following again";
}

// The battle scene of a level over the demo content.
struct SceneRun {
    eng_testing::HeadlessApp app{{.content = ZIB_CONTENT_DIR}};
    zib::BattleScene* scene = nullptr;

    explicit SceneRun(int levelId) {
        app.engine().files().setSearchPaths(GameApplication::searchPaths());
        app.engine().view().setDesignResolution(800, 480, eng::ResolutionPolicy::FixedHeight);
        VisibleRect::init(false);
        GameContext::initSchedulers();
        app.onTeardown([] {
            GameContext::shutdown();
            zib::Audio::end();
        });
        scene = zib::BattleScene::create(levelId);
        app.engine().replaceScene(scene);
        app.step(30);
    }
    ~SceneRun() { EXPECT_EQ(app.teardown(), 0) << "Ref objects leaked"; }
    zib::GameScene* world() const { return scene->getGameScene(); }
};

TEST(CameraPlanes, EachPlaneScrollsByItsShareAndAMapChangeStartsThemAfresh) {
    struct Case {
        int level;
        float far, mid1, mid2, front, mid1Y, mid2Y;
    };
    // Level 1001's scene takes map configuration 1; the home town has its
    // own factors.
    for (const Case c : {Case{1001, 0.15f, 0.2f, 0.4f, 1.4f, 0.2f, 0.4f},
                         Case{999, 0.15f, 0.17f, 0.33f, 1.4f, 0.2f, 0.33f}}) {
        SceneRun r(c.level);
        zib::GameScene* world = r.world();
        ASSERT_NE(world, nullptr);
        zib::Unit* hero = world->heroUnit();
        ASSERT_NE(hero, nullptr) << c.level;
        Camera* camera = world->getCamera();
        EXPECT_EQ(camera->getFocus(), hero);
        zib::BattleScene* s = r.scene;
        eng::Node* battle = s->getBattleView();
        auto at = [&] {
            return std::vector<eng::Vec2>{
                s->getFarLayer()->position(), s->getMidLayer1()->position(),
                s->getMidLayer2()->position(), s->getFrontLayer()->position()};
        };
        const std::vector<eng::Vec2> before = at();
        const float x0 = camera->getX();
        const float y0 = camera->getY();
        hero->setPos(world->maxX() - 300.0f, hero->getPositionY() + 200.0f, 0.0f);
        r.app.step(20);
        const float dx = camera->getX() - x0;
        const float dy = camera->getY() - y0;
        EXPECT_GT(dx, 50.0f) << c.level;
        EXPECT_FLOAT_EQ(battle->positionX(), -camera->getX());
        EXPECT_FLOAT_EQ(battle->positionY(), -camera->getY());
        const std::vector<eng::Vec2> after = at();
        const float xs[] = {c.far, c.mid1, c.mid2, c.front};
        const float ys[] = {0.15f, c.mid1Y, c.mid2Y};
        for (size_t i = 0; i < 4; ++i)
            EXPECT_NEAR(after[i].x - before[i].x, -dx * xs[i], 0.01f) << c.level << " plane " << i;
        for (size_t i = 0; i < 3; ++i)
            EXPECT_NEAR(after[i].y - before[i].y, -dy * ys[i], 0.01f) << c.level << " plane " << i;
        EXPECT_FLOAT_EQ(after[3].y, battle->positionY()) << "the front moves with the battle";
        if (c.level != 1001) continue;

        // A new map: the planes stand at the layer origin and scroll from
        // the camera's whole position.
        ASSERT_TRUE(world->changeMap("forest_a"));
        EXPECT_EQ(s->getFarLayer()->position(), VisibleRect::getLayerOrigin());
        r.app.step();
        EXPECT_NEAR(s->getFarLayer()->positionX(), -camera->getX() * c.far, 0.01f);
        EXPECT_NEAR(s->getMidLayer2()->positionX(), -camera->getX() * c.mid2, 0.01f);
    }
}

TEST(CameraPlanes, TheLookAheadFollowsTheHerosFacing) {
    SceneRun r(1001);
    zib::GameScene* world = r.world();
    zib::Unit* hero = world->heroUnit();
    ASSERT_NE(hero, nullptr);
    Camera* camera = world->getCamera();
    hero->getPhysics()->setDirX(1);
    r.app.step();
    EXPECT_FLOAT_EQ(camera->getFocusOffX(), 110.0f);
    hero->getPhysics()->setDirX(-1);
    r.app.step();
    EXPECT_FLOAT_EQ(camera->getFocusOffX(), -110.0f);
    camera->setFocusOffXChange(20.0f);
    r.app.step();
    EXPECT_FLOAT_EQ(camera->getFocusOffX(), -130.0f);
    camera->setFocusOffXChange(0.0f);
}

TEST(CameraPlanes, TheHomeTownLooksStraightAtTheHero) {
    SceneRun r(999);
    zib::GameScene* world = r.world();
    ASSERT_NE(world->heroUnit(), nullptr);
    Camera* camera = world->getCamera();
    camera->setFocusOffXChange(20.0f);
    r.app.step();
    EXPECT_FLOAT_EQ(camera->getFocusOffX(), 0.0f);
    camera->setFocusOffXChange(0.0f);
}

TEST(CameraScale, TheSceneScaleAndAZoomAroundTheHero) {
    SceneRun r(1001);
    zib::GameScene* world = r.world();
    eng::Node* battle = r.scene->getBattleView();
    ASSERT_NE(world->heroUnit(), nullptr);
    {
        EnvValue scale(zib::physics::env::sceneScale, 1.25f);
        world->initConfig();
    }
    EXPECT_FLOAT_EQ(world->getSceneScale(), 1.25f);
    EXPECT_FLOAT_EQ(battle->scale(), 1.25f);
    EXPECT_EQ(battle->anchorPoint(), eng::Vec2(0.0f, 0.0f));
    world->setSceneScale(1.0f);
    EXPECT_FLOAT_EQ(battle->scale(), 1.0f);

    int called = 0;
    const eng::Size map = world->getCurrentMapSize();
    const zib::Unit* hero = world->heroUnit();
    world->scaleTo(1.5f, 0.5f, 0.25f, [&called] { ++called; });
    EXPECT_EQ(battle->contentSize(), map);
    EXPECT_FLOAT_EQ(battle->anchorPoint().x, hero->getPositionX() / map.width);
    EXPECT_FLOAT_EQ(battle->anchorPoint().y, hero->getPositionY() / map.height);
    r.app.step(31);
    EXPECT_NEAR(battle->scale(), 1.5f, 1e-4f);
    EXPECT_EQ(called, 0) << "the delay runs first";
    r.app.step(16);
    EXPECT_EQ(called, 1);

    // Without a map nothing zooms.
    world->setMap(nullptr);
    world->scaleTo(3.0f, 0.1f, 0.0f, [&called] { ++called; });
    r.app.step(20);
    EXPECT_NEAR(battle->scale(), 1.5f, 1e-4f);
    EXPECT_EQ(called, 1);
}

}  // namespace
}  // namespace world_test
