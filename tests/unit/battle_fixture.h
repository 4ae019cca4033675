#pragma once
// A battle world without its scene, over a headless engine: units with the
// fixture skeleton (a 40 x 70 body box "bd" and short state animations),
// their sprites in a running scene so the skeletons animate, and a stage of
// every kind of platform. One frame is the world's update and one engine
// frame.
#include <gtest/gtest.h>

#include <fstream>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "app/game_context.h"
#include "data/skill_data.h"
#include "engine/core/engine.h"
#include "engine/core/scene.h"
#include "engine/testing/headless_app.h"
#include "gui/action_caster.h"
#include "skeleton/json_reader.h"
#include "unit/base_controller.h"
#include "unit/state_manager.h"
#include "unit/unit.h"
#include "unit/unit_physics.h"
#include "unit/unit_sprite.h"
#include "world/camera.h"
#include "world/event.h"
#include "world/game_scene.h"
#include "world/map.h"
#include "world/plat_form.h"

namespace unit_test {

// A unit that runs the frame of the battle's unit kinds: its hit test, its
// states, the unit's steps, the physics refresh, the wanted animation, the
// display.
class FrameUnit : public zib::Unit {
public:
    FrameUnit(int type, int id) : Unit(type, id) {
        setPhysics(std::make_unique<zib::UnitPhysics>(this));
    }
    void update(float dt) override {
        updateAttack();
        getStateManager()->update(dt);
        Unit::update(dt);
        getPhysics()->refresh(dt);
        updateAnimation();
        refreshDisplay(dt);
    }
};

inline std::shared_ptr<const skel::SkeletonData> bodySkeleton() {
    static std::shared_ptr<const skel::SkeletonData> data = [] {
        std::ifstream in(std::string(ZIB_FIXTURES_DIR) + "/unit/body.json");
        std::stringstream text;
        text << in.rdbuf();
        return skel::JsonReader::read(text.str(), nullptr);
    }();
    return data;
}

// The ground's top is 100 (units stand at 95). On the ground: a box 200
// wide (300-500, top 160) and one 400 wide (700-1100, top 160). A climbable
// wall (1300-1340, up to 500), a polyline ramp from the ground at 1600 up
// to 200 at 1800, flat to 2000; a platform at 2200-2350, top 270, moving
// right 2 a frame over 100.
struct Stage {
    zib::PlatForm* box200 = nullptr;
    zib::PlatForm* box400 = nullptr;
    zib::PlatForm* wall = nullptr;
    zib::PlatForm* ramp = nullptr;
    zib::PlatForm* mover = nullptr;
};

inline std::unique_ptr<zib::Map> makeStage(Stage& s, const std::string& wallSide = "") {
    using zib::PlatForm;
    auto map = zib::Map::createFlat(3000.0f, 100.0f);
    s.box200 = map->addPlatform(std::make_unique<PlatForm>(300, 100, 200, 60, 4));
    s.box400 = map->addPlatform(std::make_unique<PlatForm>(700, 100, 400, 60, 4));
    s.wall = map->addPlatform(std::make_unique<PlatForm>(1300, 100, 40, 400, PlatForm::WALL, 0,
                                                         PlatForm::STILL, 0, 0,
                                                         std::vector<PlatForm::Point>{}, wallSide));
    s.ramp = map->addPlatform(
        std::make_unique<PlatForm>(1600, 100, 0, 0, PlatForm::POLYLINE, 0, PlatForm::STILL, 0, 0,
                                   std::vector<PlatForm::Point>{{0, 0}, {200, -100}, {400, -100}}));
    s.mover = map->addPlatform(
        std::make_unique<PlatForm>(2200, 250, 150, 20, 4, 0, PlatForm::MOVE_X, 2, 100));
    return map;
}

struct Battle {
    eng_testing::HeadlessApp app;
    eng::Scene* scene = nullptr;
    std::unique_ptr<zib::GameScene> world;
    Stage stage;

    explicit Battle(const std::string& wallSide = "") {
        zib::GameContext::initSchedulers();
        app.onTeardown([] { zib::GameContext::releaseSchedulers(); });
        scene = eng::Scene::create();
        app.engine().replaceScene(scene);
        app.step();
        world = std::make_unique<zib::GameScene>(1001, nullptr);
        world->battleState = zib::GameScene::RUNNING;
        world->setMap(makeStage(stage, wallSide));
    }
    ~Battle() {
        world.reset();
        // Hits cast their numbers on the shared feedback layer.
        zib::ActionCaster::instance()->reset();
        zib::GameContext::releaseOverlays();
        EXPECT_EQ(app.teardown(), 0) << "scene objects left alive";
    }

    float dt() { return static_cast<float>(app.engine().animationInterval()); }

    // A unit of kind T (FrameUnit or a kind built on it) of the type (its
    // side by type) at (x, y), started in its idle state by a base
    // controller (or c), shown by the fixture skeleton (or skeleton).
    template <class T = FrameUnit>
    T* spawn(int type, float x, float y, zib::BaseController* c = nullptr, bool withSprite = true,
             std::shared_ptr<const skel::SkeletonData> skeleton = nullptr) {
        static int nextId = 1;
        auto* u = new T(type, nextId++);
        u->setCamp(type == zib::Object::MOB ? zib::Object::CAMP_MOB : zib::Object::CAMP_HERO);
        u->baseMaxHp = u->hp = 100;
        if (withSprite) {
            zib::UnitSprite* sprite =
                zib::UnitSprite::createWithData(skeleton ? skeleton : bodySkeleton(), 1.0f, u);
            scene->addChild(sprite);
            u->setSprite(sprite);
        }
        u->changeController(c ? c : new zib::BaseController());
        u->setPos(x, y, 0.0f);
        u->enterScene(world.get());
        return u;
    }

    void frame(int n = 1) {
        for (int i = 0; i < n; ++i) {
            world->update(dt());
            app.step(1, dt());
        }
    }

    // The engine's log lines so far that hold text.
    std::vector<std::string> logWith(const std::string& text) const {
        std::vector<std::string> out;
        for (const auto& line : app.logLines())
            if (line.text.find(text) != std::string::npos) out.push_back(line.text);
        return out;
    }

    // Frames until pred holds; false after max.
    template <typename Pred>
    bool frameUntil(Pred pred, int max = 600) {
        for (int i = 0; i < max; ++i) {
            if (pred()) return true;
            frame();
        }
        return pred();
    }
};

// The kind of the shake the camera runs (-1 none), read back from its
// amplitudes: 1, 4 or 7 points name the strength, the axis left still the
// axes.
inline int shakeKind(const zib::Camera& camera) {
    if (!camera.isShaking()) return -1;
    const float ax = camera.getShakeAmplitudeX();
    const float ay = camera.getShakeAmplitudeY();
    const float a = ax > 0.0f ? ax : ay;
    const int strength = a == 1.0f ? 0 : a == 4.0f ? 1 : a == 7.0f ? 2 : -1;
    if (strength < 0 || (ax > 0.0f && ay > 0.0f && ax != ay)) return -1;
    return strength * 3 + (ax > 0.0f && ay > 0.0f ? 0 : ay == 0.0f ? 1 : 2);
}

// A skill record of one step playing animation for loops passes: attack 10
// at 100 % (1.0), no target limit, no knock values.
inline zib::SkillData skillRecord(int id, const std::string& animation = "attack1", int loops = 1) {
    zib::SkillData d;
    d.id = id;
    d.attack = 10;
    d.attackPct = 1.0f;
    d.targetNum = -1;
    d.stepCount = 1;
    d.steps[0].act = animation;
    d.steps[0].loop = loops;
    return d;
}

// Counts the events of one type a unit sends.
struct EventCount {
    zib::Unit* unit;
    uint32_t type;
    int count = 0;
    zib::EventListener listener{[this](zib::Event&) { ++count; }};
    EventCount(zib::Unit* u, uint32_t t) : unit(u), type(t) { u->addEventListener(t, &listener); }
    ~EventCount() {
        if (ref.get()) unit->removeEventListener(type, &listener);
    }
    zib::UnitRef ref{unit};
};

}  // namespace unit_test
