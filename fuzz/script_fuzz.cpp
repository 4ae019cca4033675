// Host session scripts: the parser over any text, and a short script that
// parses replayed over a bare headless engine.
#include <cstdio>
#include <string>
#include <vector>

#include "engine/testing/headless_app.h"
#include "fuzz_support.h"
#include "host/script/script_runner.h"

namespace {

eng_testing::HeadlessApp& app() {
    static eng_testing::HeadlessApp* instance = new eng_testing::HeadlessApp();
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
    // After the app, which would otherwise keep every log line of the run.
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
