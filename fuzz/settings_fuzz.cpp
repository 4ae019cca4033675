// The JSON settings documents the game and the host read from files: the
// first byte picks the reader ("option.json", "physicsEnv.json",
// "physicsCombat.json", "preLoad.json", "server.json", the simulated Java
// side's settings, "prefs.json"), the rest is the document.
#include <map>
#include <string>

#include "data/game_options.h"
#include "engine/platform/files.h"
#include "engine/prefs/preferences.h"
#include "engine/testing/headless_app.h"
#include "fuzz_support.h"
#include "host/java/simulated_java_side.h"
#include "platform/server_config.h"

namespace {

eng_testing::HeadlessApp& app() {
    static eng_testing::HeadlessApp* instance = new eng_testing::HeadlessApp();
    return *instance;
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    // After the app, which would otherwise keep every log line of the run.
    (void)app();
    zib_fuzz::quietLog();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size < 1) return 0;
    const std::string_view json = zib_fuzz::bytesOf(data + 1, size - 1);
    switch (data[0] % 7) {
        case 0:
            zib::option::applyDocument(json);
            zib::option::restoreDefaults();
            break;
        case 1:
            zib::physics::env::applyDocument(json);
            zib::physics::env::restoreDefaults();
            break;
        case 2:
            zib::physics::combat::applyDocument(json);
            zib::physics::combat::restoreDefaults();
            break;
        case 3: {
            std::map<int, std::string> lists;
            if (zib::readPreLoadDocument(json, lists)) zib_fuzz::check(lists.size() <= 100);
            break;
        }
        case 4: {
            zib::ServerConfig config;
            config.apply(json, "server.json");
            break;
        }
        case 5: {
            host::SimulatedJavaSide side;
            side.applySettingsJson(json);
            break;
        }
        default: {
            // A damaged file is moved aside; a good one is written back.
            const std::string path = app().writablePath() + "prefs.json";
            eng::Files::writeFileAtomic(path, json);
            eng::Preferences prefs(path);
            prefs.setInt("fuzz", 1);
            zib_fuzz::check(prefs.flush());
            eng::Preferences again(path);
            zib_fuzz::check(again.getInt("fuzz") == 1);
            break;
        }
    }
    return 0;
}
