// zibfight: the program a user runs. It plays the part of the phone's app
// host: creates the engine over a headless view, runs frames with a fixed
// step and prints a one-line summary at the end.
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <string>

#include "engine/base/log.h"
#include "engine/core/engine.h"
#include "host/analytics/analytics_recorder.h"
#include "host/options.h"

int main(int argc, char** argv) {
    zibhost::Options opts;
    std::string error;
    if (!zibhost::parseOptions(argc, argv, opts, error)) {
        std::fprintf(stderr, "zibfight: %s\n%s", error.c_str(), zibhost::usage());
        return 2;
    }
    if (opts.help) {
        std::fputs(zibhost::usage(), stdout);
        return 0;
    }

    std::shared_ptr<eng::Clock> clock;
    std::shared_ptr<eng::FakeClock> fake;
    if (opts.realtime) {
        clock = std::make_shared<eng::SystemClock>();
    } else {
        fake = std::make_shared<eng::FakeClock>();
        clock = fake;
    }

    eng::EngineConfig config;
    config.frameWidth = opts.frameWidth;
    config.frameHeight = opts.frameHeight;
    if (!opts.content.empty()) config.resourceRoots.push_back(opts.content);
    config.writablePath = opts.writable;
    config.clock = clock;
    if (opts.seed) config.seed = *opts.seed;

    eng::Engine engine(config);
    // What the game reports to analytics, one JSON line per call.
    tdga::Recorder::instance().setLogPath(engine.files().writableFile("analytics.log"));
    const double dt = engine.animationInterval();
    for (long i = 0; i < opts.frames && !engine.hasEnded(); ++i) {
        if (fake) fake->advance(dt);
        if (opts.realtime) zibhost::sleepSeconds(dt);
        engine.mainLoop(dt);
    }
    engine.preferences().flush();

    std::printf("zibfight: %llu frames, %.2f s of game time, frame %dx%d, content %s\n",
                static_cast<unsigned long long>(engine.frameCount()), engine.totalTime(),
                opts.frameWidth, opts.frameHeight,
                opts.content.empty() ? "(none)" : opts.content.c_str());
    return 0;
}
