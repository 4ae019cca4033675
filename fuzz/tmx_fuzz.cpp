// Tile maps: the TMX reader (tile sets, layers in every encoding, object
// groups), the JSON dump of what it read and, for layers of a modest size,
// the layer nodes that draw them, under a headless engine.
#include <filesystem>
#include <memory>
#include <string>

#include "engine/testing/headless_app.h"
#include "engine/tmx/layer_node.h"
#include "engine/tmx/tmx_json.h"
#include "engine/tmx/tmx_map.h"
#include "fuzz_support.h"

namespace {

eng_testing::HeadlessApp& app() {
    static eng_testing::HeadlessApp* instance = new eng_testing::HeadlessApp();
    return *instance;
}

// A folder of its own with nothing in it: external tile sets and pictures
// named by a map resolve against it and are missing.
const std::string& mapDir() {
    static const std::string dir = [] {
        const std::string d = app().dataDir() + "/maps";
        std::filesystem::create_directories(d);
        return d;
    }();
    return dir;
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    // After the app, which would otherwise keep every log line of the run.
    (void)app();
    zib_fuzz::quietLog();
    app().engine().runWithScene(eng::Scene::create());
    app().step();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    std::unique_ptr<eng::tmx::Map> map =
        eng::tmx::Map::parse(zib_fuzz::bytesOf(data, size), mapDir(), "fuzz.tmx");
    if (!map) return 0;
    (void)eng::tmx::toJson(*map, {.cells = false, .pretty = false});
    (void)map->schemeNames();
    for (const auto& layer : map->layers()) {
        zib_fuzz::check(layer.cells.size() == size_t(layer.columns) * size_t(layer.rows));
        for (uint32_t gid : {1u, 2u, 0x0FFFFFFFu}) (void)map->frameNameForGid(gid);
        // A node holds one quad per drawn cell: large layers are read above
        // and left at that, so a replay stays within memory and time.
        if (layer.cells.size() > 4096) continue;
        if (eng::tmx::LayerNode* node = eng::tmx::LayerNode::create(*map, layer))
            app().runningScene()->addChild(node);
    }
    app().step();
    app().runningScene()->removeAllChildren();
    app().step();
    return 0;
}
