// Host session scripts: the parser over any text, and a short script that
// parses replayed over a session whose game is never launched (a bare scene).
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "engine/core/scene.h"
#include "fuzz_support.h"
#include "host/script/script_runner.h"
#include "host/session.h"

namespace {

zibhost::Session& app() {
    static zibhost::Session* instance = [] {
        char folder[] = "/tmp/script_fuzz.XXXXXX";
        std::string root = mkdtemp(folder) ? folder : "/tmp";
        zibhost::SessionSetup setup;
        setup.writable = root + "/files";
        return new zibhost::Session(setup);
    }();
    return *instance;
}

// Scripts whose waits stay within a few seconds of game time and none of
// real time are replayed.
bool quick(const std::vector<zibhost::ScriptStep>& steps) {
    long frames = 0;
    for (const auto& s : steps) {
        using Kind = zibhost::ScriptStep::Kind;
        if (s.kind == Kind::WaitScene) return false;
        if (s.kind == Kind::WaitFrames) frames += s.frames;
        if (s.kind == Kind::WaitSeconds) frames += static_cast<long>(s.seconds * 60 + 1);
        if (frames > 600 || frames < 0) return false;
    }
    return steps.size() <= 64;
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    // After the session, whose log sink would otherwise print every line.
    (void)app();
    zib_fuzz::quietLog();
    app().engine().runWithScene(eng::Scene::create());
    app().step();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    std::vector<zibhost::ScriptStep> steps;
    std::string error;
    if (!zibhost::parseScript(std::string(zib_fuzz::bytesOf(data, size)), steps, error)) {
        zib_fuzz::check(!error.empty());
        return 0;
    }
    if (!quick(steps)) return 0;
    static std::FILE* sink = std::fopen("/dev/null", "w");
    (void)zibhost::runScript(app(), steps, sink);
    return 0;
}
