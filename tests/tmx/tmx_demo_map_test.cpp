// The demo stage of the content folder: it opens by name through the game's
// tile-map folder, every tile of its layers finds its picture, and the
// object groups a stage reads first are there.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>

#include "engine/base/autorelease.h"
#include "engine/core/engine.h"
#include "engine/core/scene.h"
#include "engine/platform/files.h"
#include "engine/testing/headless_app.h"
#include "engine/tmx/layer_node.h"
#include "engine/tmx/tmx_map.h"

using eng::tmx::LayerNode;
using eng::tmx::Map;

TEST(DemoMap, EveryLayerDrawsEachOfItsTilesAndTheStageGroupsAreThere) {
    eng_testing::HeadlessApp app({.content = ZIB_CONTENT_DIR});
    app.engine().files().setSearchPaths({"map/tile"});
    {
        eng::AutoreleaseScope scope;
        auto map = Map::open("demo_a.tmx");
        ASSERT_TRUE(map);
        EXPECT_TRUE(map->problems().empty());
        EXPECT_EQ(map->pixelWidth(), 1280);
        EXPECT_EQ(map->pixelHeight(), 480);

        eng::Scene* scene = eng::Scene::create();
        size_t cells = 0;
        for (const char* name :
             {"layer1", "layer2", "layer3", "layer4", "layer5", "layer5_1", "layer6", "layer7"}) {
            SCOPED_TRACE(name);
            LayerNode* node = map->layerNode(name);
            ASSERT_TRUE(node);
            const auto& layer = *map->layer(name);
            const size_t used = std::count_if(layer.cells.begin(), layer.cells.end(),
                                              [](uint32_t c) { return c != 0; });
            EXPECT_EQ(node->drawnTileCount(), used);
            cells += used;
            scene->addChild(node);
        }
        EXPECT_GT(map->layer("layer5")->gidAt(0, 14), 0u);  // the ground's bottom row
        app.engine().replaceScene(scene);
        app.step();
        EXPECT_EQ(app.drawList().size(), cells);

        const auto* act = map->objectGroup("actArea");
        const auto* spawn = map->objectGroup("spawnInfo");
        const auto* plat = map->objectGroup("plat");
        ASSERT_TRUE(act && spawn && plat);
        EXPECT_EQ(act->objects.at(0).at("name").asString(), "actArea");
        EXPECT_EQ(spawn->objects.at(0).at("name").asString(), "heroSpawn");
        // The ground is the bottom two rows, where layer5 draws grass and earth.
        const auto& ground = plat->objects.at(0);
        EXPECT_EQ(ground.at("type").asString(), "1");
        EXPECT_EQ(ground.at("y").asFloat(), 0);
        EXPECT_EQ(ground.at("height").asFloat(), 64);
    }
    for (const auto& l : app.logLines()) EXPECT_LT(l.level, eng::LogLevel::Warn) << l.text;
    EXPECT_EQ(app.teardown(), 0);
}
