#pragma once
// The hero in a battle scene over the demo content: the action graph
// ("ActionData", "Act2skillData"), the skills and the hero's skeleton with
// its events, as the game plays them. The level has no waves, so nothing
// but the test's own doings meets the hero. Without a profile the hero
// fights with the tutorial copy's numbers (15000 hp and SP); it starts
// facing right. Input goes
// through the joystick and the battle frames the scene runs.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "app/audio.h"
#include "app/game_application.h"
#include "app/game_context.h"
#include "app/visible_rect.h"
#include "data/package_loader.h"
#include "data/resource_manager.h"
#include "engine/core/engine.h"
#include "engine/testing/headless_app.h"
#include "unit/joystick.h"
#include "unit/player.h"
#include "unit/special_state.h"
#include "unit/state.h"
#include "unit/unit_physics.h"
#include "unit/unit_sprite.h"
#include "world/battle_scene.h"
#include "world/game_scene.h"

namespace hero_test {

// A level the store does not know: a flat stage and no waves.
constexpr int kQuietLevel = 4242;

// The engine and the content store as the start-up loader leaves them for a
// fight: the search paths, the design size, the schedulers, the pre-load
// list, the battle's packages and the tables a fight reads (skills, actions,
// buffs, mobs). The teardown shuts the game context and the audio and frees
// what the battle read from the store, which outlives the engine.
// With layouts, the early layout list too (the HUD's, the home bar's).
inline zib::ResourceManager& prepareBattleApp(eng_testing::HeadlessApp& app, bool layouts = false) {
    app.engine().files().setSearchPaths(GameApplication::searchPaths());
    app.engine().view().setDesignResolution(800, 480, eng::ResolutionPolicy::FixedHeight);
    VisibleRect::init(false);
    zib::GameContext::initSchedulers();
    app.onTeardown([] {
        zib::Joystick::instance()->clear();
        zib::GameContext::shutdown();
        zib::Audio::end();
        zib::ResourceManager& store = zib::ResourceManager::instance();
        store.autoReleaseSkeleton(true);
        store.autoReleaseAtlas(true);
        // The HUD's iron gauge, loaded to be kept.
        store.releaseSkelData("iron_quan");
        store.releaseAtlasData("iron_quan.atlas");
    });
    zib::ResourceManager& store = zib::ResourceManager::instance();
    store.loadPreLoadConfig();
    zib::PackageLoader::instance()->init();
    zib::PackageLoader::instance()->loadTempPackage(9);
    zib::PackageLoader::instance()->loadTempPackage(7);
    if (layouts) zib::PackageLoader::instance()->loadUICfgPackage(8);
    store.loadSkillData();
    store.loadActionData();
    store.loadAction2Skill();
    store.loadBuffData();
    store.loadMobData();
    return store;
}

struct HeroBattle {
    eng_testing::HeadlessApp app{{.content = ZIB_CONTENT_DIR}};
    zib::BattleScene* scene = nullptr;

    explicit HeroBattle(int level = kQuietLevel, bool layouts = false) {
        prepareBattleApp(app, layouts);
        zib::Joystick::instance()->clear();
        scene = zib::BattleScene::create(level);
        app.engine().replaceScene(scene);
        // The current scene, as a switch into the battle leaves it.
        zib::GameContext::curScene = scene;
        // Until the entry cover has gone and the hero stands.
        app.runUntil([this] {
            const zib::Player* h = hero();
            return scene->isReady() && h && h->getState() == zib::STATE_IDLE && h->onGround;
        });
        // The tutorial copy keeps facing left; these tests start facing
        // right, as a hero of a profile does.
        hero()->setFacing(1);
        app.clearLog();
    }
    ~HeroBattle() { EXPECT_EQ(app.teardown(), 0) << "Ref objects leaked"; }

    zib::GameScene* world() const { return scene->getGameScene(); }
    zib::Player* hero() const {
        return world() ? dynamic_cast<zib::Player*>(world()->heroUnit()) : nullptr;
    }
    zib::UnitPhysics* physics() const { return hero()->getPhysics(); }
    int state() const { return hero()->getState(); }
    std::string action() const { return hero()->getActionName(); }
    bool special(int s) const { return hero()->getSpecialState().isState(s); }

    void frames(int n = 1) { app.step(n); }
    float dt() { return static_cast<float>(app.engine().animationInterval()); }
    void seconds(double s) {
        app.step(static_cast<int>(s / app.engine().animationInterval() + 0.5));
    }
    // Frames until pred holds; false after max.
    template <typename Pred>
    bool until(Pred pred, int max = 600) {
        return app.runUntil(pred, max);
    }

    // Joystick keys as the battle controls press them; the next frame reads
    // them.
    void press(int key) { zib::Joystick::instance()->pressButton(key); }
    void release(int key) { zib::Joystick::instance()->releaseButton(key); }
    void tap(int key) {
        press(key);
        release(key);
    }

    size_t logs(const std::string& text) const { return app.countLog(text); }
};

}  // namespace hero_test
