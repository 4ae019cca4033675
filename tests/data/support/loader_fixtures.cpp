/*
 * Fills a store with the demo records and reports which skeletons and atlases it holds afterwards.
 * A test calls loadDemoRecords first, steps frames with runUntil while workers finish, then
 * compares heldBy summaries taken over the fixed names of demoNames.
 */
#include "loader_fixtures.h"

#include <chrono>
#include <ostream>
#include <thread>

#include "data/package_loader.h"
#include "data/resource_manager.h"
#include "engine/testing/headless_app.h"
#include "record_fixtures.h"

namespace loadfix {

void loadDemoRecords(eng_testing::HeadlessApp& app, zib::ResourceManager& store,
                     zib::PackageLoader& loader) {
    // The search paths come first, since the loads below look up their files through them. The
    // packages precede the record loaders, which read the template tables they bring in.
    app.engine().files().setSearchPaths(recfix::searchPaths());
    store.loadPreLoadConfig();
    loader.loadTempPackage(9);
    loader.loadTempPackage(7);
    store.loadLevelDescData();
    store.loadBuffData();
    store.loadLevelData();
    store.loadMobData();
    store.loadReactorData();
    store.loadProjctileData();
    store.loadSkillData();
}

const std::vector<std::string>& demoNames() {
    static const std::vector<std::string> names = {
        "warriornew", "bandit",   "wolf",     "bandit_archer", "taotie",   "crate",
        "spikes",     "chest",    "arrow",    "baodian_fx",    "yan_end",  "hit_slash",
        "slash_fx",   "hit_bite", "wolfBase", "wolf1",         "shifaqian"};
    return names;
}

std::map<std::string, Held> heldBy(const zib::ResourceManager& store) {
    std::map<std::string, Held> out;
    // A name the store does not hold still gets an entry, so two summaries have the same keys and
    // differ just in their values.
    for (const std::string& name : demoNames()) {
        Held h;
        h.skeleton = store.isSkelDataLoaded(name);
        h.counter = store.skeletonCounter(name);
        h.awaiting = store.isSkeletonAwaitingRelease(name);
        h.atlas = store.isAtlasLoaded(name + ".atlas");
        out[name] = h;
    }
    return out;
}

void PrintTo(const Held& h, std::ostream* out) {
    *out << "{skeleton " << h.skeleton << ", counter "
         << (h.counter ? std::to_string(*h.counter) : std::string("none")) << ", awaiting "
         << h.awaiting << ", atlas " << h.atlas << "}";
}

bool runUntil(eng_testing::HeadlessApp& app, const std::function<bool()>& done, int maxFrames) {
    // The condition is tested before the sleep, so one that already holds costs no wait. With
    // 20000 frames, the sleeps alone allow at least 4 seconds.
    return app.runUntil(
        [&] {
            if (done()) return true;
            std::this_thread::sleep_for(std::chrono::microseconds(200));
            return false;
        },
        maxFrames);
}

}  // namespace loadfix
