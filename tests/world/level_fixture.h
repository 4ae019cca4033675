#pragma once
// A battle world without its scene whose level flow runs: levels built in
// the test (scenes on the demo's forest maps, bandits as mobs), started
// through the level manager, a hero that can stand in a portal, kills by
// hand. One frame is the world's update and one engine frame.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "app/game_application.h"
#include "app/game_context.h"
#include "data/level_data.h"
#include "data/package_loader.h"
#include "data/record_table.h"
#include "data/resource_manager.h"
#include "engine/core/engine.h"
#include "engine/core/scene.h"
#include "gui/action_caster.h"
#include "unit/base_controller.h"
#include "unit/battle_fixture.h"
#include "unit/mob.h"
#include "unit/mob_fixture.h"
#include "world/game_scene.h"
#include "world/level_manager.h"
#include "world/stage_env.h"

namespace world_test {

// "mobId,point,0" lines, one per mob of the wave.
inline std::string waveOf(const std::vector<int>& points, int mobId = mob_test::kBandit) {
    std::string text;
    for (int p : points) {
        if (!text.empty()) text += '\n';
        text += std::to_string(mobId) + "," + std::to_string(p) + ",0";
    }
    return text;
}

inline zib::SceneData sceneOf(int level, int id, const std::string& map,
                              const std::vector<std::string>& waves, bool final = false) {
    zib::SceneData s;
    s.level = level;
    s.scene = id;
    s.map = map;
    s.final = final ? 1 : 0;
    for (const std::string& text : waves) {
        std::vector<zib::SpawnMob> wave;
        zib::fillMobs(text, wave);
        s.waves.push_back(std::move(wave));
    }
    return s;
}

// Stores the level once for the process (the store keeps the first).
inline void addLevel(int id, std::vector<zib::SceneData> scenes) {
    zib::ResourceManager& store = zib::ResourceManager::instance();
    if (store.getLevelData(id)) return;
    auto level = zib::makeRecord<zib::LevelData>();
    level->id = id;
    for (zib::SceneData& s : scenes) level->scenes[s.scene] = std::move(s);
    store.insertLevelData(id, std::move(level));
}

inline void describe(int id, int levelType, int arg1 = 0, int arg2 = 0) {
    zib::ResourceManager& store = zib::ResourceManager::instance();
    if (store.getLevelDescData(id)) return;
    auto desc = zib::makeRecord<zib::LevelDescData>();
    desc->id = id;
    desc->levelType = levelType;
    desc->levelArg1 = arg1;
    desc->levelArg2 = arg2;
    desc->score = {300, 250, 200, 150};
    store.addLevelDescData(id, 0, 0, std::move(desc));
}

struct FlowBattle {
    StageEnv env;
    eng::Scene* scene = nullptr;
    std::unique_ptr<zib::GameScene> world;
    zib::LevelManager* flow = zib::LevelManager::instance();
    unit_test::FrameUnit* hero = nullptr;

    explicit FlowBattle(int levelId, bool withHero = true) {
        mob_test::installTables();
        zib::ResourceManager& store = zib::ResourceManager::instance();
        store.loadSkelData("bandit", mob_test::demo("bandit"), -1);
        zib::GameContext::initSchedulers();
        env.app.onTeardown([] {
            zib::ResourceManager::instance().releaseSkelData("bandit");
            zib::GameContext::releaseSchedulers();
        });
        scene = eng::Scene::create();
        env.app.engine().replaceScene(scene);
        env.app.step();
        world = std::make_unique<zib::GameScene>(levelId, nullptr);
        flow->setGameScene(world.get());
        flow->startLevel(levelId);
        EXPECT_TRUE(world->init());
        world->battleState = zib::GameScene::RUNNING;
        if (withHero) {
            hero = new unit_test::FrameUnit(zib::Object::HERO, 1);
            hero->setCamp(zib::Object::CAMP_HERO);
            hero->baseMaxHp = hero->hp = 100;
            hero->changeController(new zib::BaseController());
            hero->setPos(100, 95, 0);
            hero->enterScene(world.get());
        }
    }
    ~FlowBattle() {
        world.reset();
        flow->clearLevel(nullptr);
        zib::ActionCaster::instance()->reset();
        zib::GameContext::releaseOverlays();
        // An endless level's boss starts the next stage's load.
        zib::PackageLoader::destroyInstance();
    }

    float dt() { return static_cast<float>(env.app.engine().animationInterval()); }
    void frame(int n = 1) {
        for (int i = 0; i < n; ++i) {
            world->update(dt());
            env.app.step(1, dt());
        }
    }
    // The live mobs (in the world's list, not yet asked to go).
    std::vector<zib::Unit*> liveMobs() const {
        std::vector<zib::Unit*> out;
        for (zib::Unit* m : world->getMobs())
            if (m->isAlive() && m->hp > 0) out.push_back(m);
        return out;
    }
    // n live mobs die as the world counts them (all with -1).
    void kill(int n = -1) {
        for (zib::Unit* m : liveMobs()) {
            if (n-- == 0) break;
            m->hp = 0;
            world->unitDie(m);
            world->removeMob(m);
        }
    }
    size_t logCount(const std::string& text) { return env.logCount(text); }
};

}  // namespace world_test
