#pragma once
// What the stage tests share: a headless engine over the demo content whose
// search paths also reach tests/fixtures/world (the fixture maps), the
// skeletons of the stage (portals, platforms, decorations) put in the
// content store from their JSON, and the map configuration table.
#include <gtest/gtest.h>

#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "app/game_application.h"
#include "data/resource_manager.h"
#include "engine/base/value.h"
#include "engine/core/engine.h"
#include "engine/platform/files.h"
#include "engine/testing/headless_app.h"
#include "skeleton/json_reader.h"

namespace world_test {

inline void loadStageSkeletons() {
    zib::ResourceManager& store = zib::ResourceManager::instance();
    for (const char* name : {"portal_gate", "portal_go", "plat_board", "plat_crush", "plat_vanish",
                             "deco_torch", "deco_grass"}) {
        if (store.isSkelDataLoaded(name)) continue;
        std::ifstream in(std::string(ZIB_SOURCE_DIR) + "/content/files/spine/" + name + ".json");
        std::stringstream text;
        text << in.rdbuf();
        store.loadSkelData(name, skel::JsonReader::read(text.str(), nullptr), -1);
    }
}

// Rows 71 and 72 of "mapConfigData" (the store keeps the first table it
// gets for the process, so every test stores this one).
inline void loadMapConfig() {
    auto row = [](int id, const char* far, float scale, int multi, int hide) {
        return eng::Value(eng::ValueMap{{"id", eng::Value(id)},
                                        {"sceneScale", eng::Value(scale)},
                                        {"farSpeed", eng::Value(far)},
                                        {"cameraFocusY", eng::Value(-1.0f)},
                                        {"focusOffX", eng::Value(90.0f)},
                                        {"mid1Speed", eng::Value("0.25|0.3")},
                                        {"mid2Speed", eng::Value("0.5|0.6")},
                                        {"frontSpeed", eng::Value("1.2|-0.5")},
                                        {"multyPlat", eng::Value(multi)},
                                        {"isHideSkillBtn", eng::Value(hide)}});
    };
    eng::ValueMap table{{"71", row(71, "0.1|0.05", 1.25f, 1, 1)},
                        {"72", row(72, "0.3", 1.0f, 0, 0)}};
    zib::ResourceManager::instance().loadTempData("mapConfigData.plist", table);
}

struct StageEnv {
    eng_testing::HeadlessApp app{{.content = ZIB_CONTENT_DIR}};

    StageEnv() {
        std::vector<std::string> paths = GameApplication::searchPaths();
        paths.push_back(std::string(ZIB_FIXTURES_DIR) + "/world");
        app.engine().files().setSearchPaths(paths);
        loadStageSkeletons();
        loadMapConfig();
    }
    ~StageEnv() { EXPECT_EQ(app.teardown(), 0) << "Ref objects leaked"; }

    size_t logCount(const std::string& text) const {
        size_t n = 0;
        for (const auto& line : app.logLines())
            if (line.text.find(text) != std::string::npos) ++n;
        return n;
    }
};

}  // namespace world_test
