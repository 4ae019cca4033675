#pragma once
// Fixtures of the UI framework's tests: the whole game over the demo content
// (AppRun), or a bare stage (an engine over the demo content with one scene
// as the game's current scene, the UI sheets loaded and the feedback caster
// started) for the widgets.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <utility>
#include <vector>

#include "app/app_fixture.h"
#include "app/game_context.h"
#include "app/visible_rect.h"
#include "data/package_loader.h"
#include "data/resource_manager.h"
#include "engine/core/engine.h"
#include "engine/core/scene.h"
#include "engine/testing/headless_app.h"
#include "gui/action_caster.h"

namespace gui_test {

inline eng_testing::HeadlessOptions demoContent() {
    eng_testing::HeadlessOptions options;
    options.content = ZIB_CONTENT_DIR;
    return options;
}

// Lets every skeleton of the content's "spine" folder go from the content
// store, which outlives the engine (it is the process's): for tests that
// open screens loading figures by name. Run it in the app's teardown.
inline void releaseContentSkeletons() {
    zib::ResourceManager& store = zib::ResourceManager::instance();
    const std::filesystem::path spine = std::filesystem::path(ZIB_CONTENT_DIR) / "spine";
    std::error_code ec;
    for (const auto& file : std::filesystem::directory_iterator(spine, ec)) {
        if (file.path().extension() != ".zib") continue;
        const std::string name = file.path().stem().string();
        store.releaseSkelData(name);
        store.releaseAtlasData(name + ".atlas");
    }
}

// The game over the demo content. The content store outlives the engine (it
// is the process's): the skeletons the menu, the loading view, the guides and
// a battle's controls,
// landing dust, level-up burst and iron gauge load are let go with the engine, so
// their pictures do not count as leaked.
class DemoRun : public app_test::AppRun {
public:
    DemoRun() : DemoRun(demoContent()) {}
    // Over the demo content with options of the test's own (a kept data
    // folder, say).
    explicit DemoRun(eng_testing::HeadlessOptions options) : AppRun(std::move(options)) {
        app().onTeardown([] {
            zib::ResourceManager& store = zib::ResourceManager::instance();
            for (const char* name : {"warriornew", "guide_hand", "loadingSpine", "yan_jumpend",
                                     "shengji", "iron_quan"}) {
                store.releaseSkelData(name);
                store.releaseAtlasData(std::string(name) + ".atlas");
            }
        });
    }
};

// How many entries of the audio log play the effect.
inline size_t effectsPlayed(const eng_testing::HeadlessApp& app, const std::string& name) {
    size_t n = 0;
    for (const auto& e : app.audioLog().entries())
        if (e.name == "playEffect" && e.args.find(name + ".mp3") != std::string::npos) ++n;
    return n;
}

class Stage : public ::testing::Test {
protected:
    Stage() : app(demoContent()) {}

    void SetUp() override {
        app.engine().files().setSearchPaths({"ui", "uicfg", "effect", "spine", "config", "temp"});
        VisibleRect::init(false);
        scene = eng::Scene::create();
        app.engine().replaceScene(scene);
        app.step();
        zib::GameContext::curScene = scene;
        for (const char* sheet : {"Common", "Button", "Battle"})
            zib::PackageLoader::instance()->genUIPackage(sheet);
        zib::ActionCaster::instance()->init();
    }

    void TearDown() override {
        zib::ActionCaster::instance()->reset();
        zib::GameContext::releaseOverlays();
        zib::GameContext::curScene = nullptr;
        zib::PackageLoader::destroyInstance();
        scene = nullptr;
        EXPECT_EQ(app.teardown(), 0) << "Ref objects leaked";
    }

    eng_testing::HeadlessApp app;
    eng::Scene* scene = nullptr;
};

}  // namespace gui_test
