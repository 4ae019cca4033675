// The tile-map stage over a tile map: the object groups read as the stage
// reads them (act area, spawn, item and NPC points, borderlines, portals of
// each kind), the planes staged (map objects, decorations, platforms,
// lights, interaction areas), the platforms stepped and asked for their
// surface, the borderlines crossed, and all of it taken off again; then the
// same map as a looping stage, staged twice over and looped both ways,
// under a headless engine. The map is written where the stage looks for it.
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <system_error>
#include <vector>

#include "engine/core/engine.h"
#include "engine/core/scene.h"
#include "engine/platform/files.h"
#include "engine/testing/headless_app.h"
#include "engine/tmx/tmx_map.h"
#include "fuzz_support.h"
#include "gui/light_layer.h"
#include "world/loop_map.h"
#include "world/map.h"
#include "world/plat_form.h"
#include "world/portal.h"

namespace {

eng_testing::HeadlessApp& app() {
    static eng_testing::HeadlessApp* instance = new eng_testing::HeadlessApp();
    return *instance;
}

// A folder of its own for the map; the frame sheets of the demo content
// ("mapobj/...") are found after it, nothing else it names (tile set
// pictures, skeletons) is.
const std::string& stageDir() {
    static const std::string dir = [] {
        const std::string d = app().dataDir() + "/stage";
        std::filesystem::create_directories(d);
        return d;
    }();
    return dir;
}

constexpr const char* kMapName = "fuzz_stage";

// Staging draws every tile of a layer as a quad: layers past this many cells
// are read and left at that, so a replay stays within memory and time.
constexpr size_t kMaxStagedCells = 4096;

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    (void)app();
    // The app is never torn down (libFuzzer exits from anywhere): its
    // folder, with the last map written, goes at exit.
    std::atexit([] {
        std::error_code ec;
        std::filesystem::remove_all(app().dataDir(), ec);
    });
    zib_fuzz::quietLog();
    app().engine().files().setSearchPaths({stageDir(), ZIB_STAGE_SHEETS_DIR});
    app().engine().runWithScene(eng::Scene::create());
    app().step();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    {
        std::ofstream out(stageDir() + "/" + kMapName + ".tmx", std::ios::binary | std::ios::trunc);
        out.write(reinterpret_cast<const char*>(data), static_cast<std::streamsize>(size));
    }
    std::unique_ptr<zib::Map> map = zib::Map::create(kMapName);
    if (!map) return 0;
    const zib::Rect2D act = map->getActRect();
    (void)map->getMobSpawnPoint(0);
    (void)map->getItemSpawnPoint(0);
    (void)map->getNpcSpawnPoint(0);
    (void)map->iscrossBorderline(act.minX, act.minY, act.maxX, act.maxY);
    for (const auto& [name, portal] : map->getPortals()) {
        portal->update(1.0f / 60.0f);
        (void)portal->canChangeScene();
    }

    bool small = true;
    for (const auto& layer : map->getTMXMap()->layers())
        if (layer.cells.size() > kMaxStagedCells) small = false;
    if (small) {
        eng::Scene* scene = app().runningScene();
        std::vector<eng::Node*> planes;
        for (int i = 0; i < 6; ++i) {
            planes.push_back(eng::Node::create());
            scene->addChild(planes.back());
        }
        zib::LightLayer* light = zib::LightLayer::create();
        if (light) scene->addChild(light);
        map->addFarLayerToStage(planes[0]);
        map->addMidLayer1ToStage(planes[1]);
        map->addMidLayer2ToStage(planes[2]);
        map->addLayerToStage(planes[3]);
        map->addLightLayerToStage(light);
        map->addFrontLayerToStage(planes[4]);
        map->addFront2LayerToStage(planes[5]);

        std::vector<zib::PlatForm*> platforms = map->getPlatforms();
        if (zib::PlatForm* ground = map->getGroundPlatform()) platforms.push_back(ground);
        for (zib::PlatForm* p : platforms) {
            p->setMoving(true);
            for (int frame = 0; frame < 4; ++frame) p->update(1.0f / 60.0f);
            const zib::Rect2D box = p->getBodyBox();
            for (float x : {box.minX - 1.0f, box.minX, (box.minX + box.maxX) * 0.5f, box.maxX,
                            box.maxX + 1.0f})
                (void)p->getYPos(x);
            (void)p->getMovePos();
        }
        // The areas' frame (no hero: nobody inside).
        map->update(1.0f / 60.0f);
        app().step();
        map.reset();
        scene->removeAllChildren();

        // Looping: both copies staged, the battle plane moved left past two
        // map widths and back, then a camera jump's reset.
        std::unique_ptr<zib::LoopMap> loop = zib::LoopMap::create(kMapName);
        if (loop) {
            for (int i = 0; i < 6; ++i) {
                planes[static_cast<size_t>(i)] = eng::Node::create();
                scene->addChild(planes[static_cast<size_t>(i)]);
            }
            loop->addFarLayerToStage(planes[0]);
            loop->addMidLayer1ToStage(planes[1]);
            loop->addMidLayer2ToStage(planes[2]);
            loop->addLayerToStage(planes[3]);
            loop->addFrontLayerToStage(planes[4]);
            loop->addFront2LayerToStage(planes[5]);
            loop->setPlanes({planes[3], planes[1], planes[2], planes[0], planes[4]});
            const float span = static_cast<float>(loop->getLoopWidth());
            for (float x : {-0.4f * span, -1.2f * span, -2.5f * span, -0.1f * span, 0.5f * span}) {
                planes[3]->setPositionX(x);
                loop->update(1.0f / 60.0f);
            }
            planes[3]->setPositionX(-3.0f * span);
            loop->reset();
            loop.reset();
            scene->removeAllChildren();
        }
    }
    map.reset();
    app().step();
    return 0;
}
