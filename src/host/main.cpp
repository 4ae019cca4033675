// zibfight: the program a user runs. It plays the part of the phone's app
// host: creates the engine over a headless view with the simulated Java side,
// launches the game's application, runs frames with a fixed step (or replays
// a session script) and prints a one-line summary at the end.
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "app/game_application.h"
#include "app/game_context.h"
#include "engine/base/log.h"
#include "engine/core/engine.h"
#include "engine/java/bridge.h"
#include "engine/net/curl_transport.h"
#include "engine/net/http_client.h"
#include "engine/testing/headless_app.h"
#include "host/analytics/analytics_recorder.h"
#include "host/java/simulated_java_side.h"
#include "host/options.h"
#include "host/script/script_runner.h"
#include "platform/server_config.h"

namespace {

// The game server's settings: server.json from the content and the data
// folder, then --server (checked before the engine was made).
void configureServer(const eng::Files& files, const std::string& server) {
    zib::ServerConfig config = zib::ServerConfig::load(files);
    if (!server.empty()) config.setHost(server);
    zib::ServerConfig::current() = config;
    if (config.host.empty())
        std::printf("zibfight: no game server configured\n");
    else
        std::printf("zibfight: game server %s\n", config.host.c_str());
}

// The simulated Java side, with the settings of --java when given; null (and
// a message) when that file cannot be used.
std::shared_ptr<host::SimulatedJavaSide> makeJavaSide(const std::string& settings) {
    auto side = std::make_shared<host::SimulatedJavaSide>();
    if (!settings.empty() && !side->loadSettings(settings)) {
        std::fprintf(stderr, "zibfight: --java %s: not a readable JSON object of settings\n",
                     settings.c_str());
        return nullptr;
    }
    return side;
}

// Script mode: the harness's headless app over the given data folder, so
// checks can look at the scene tree and the log.
int runScriptMode(const zibhost::Options& opts) {
    std::FILE* f = std::fopen(opts.script.c_str(), "rb");
    if (!f) {
        std::fprintf(stderr, "zibfight: cannot read script %s\n", opts.script.c_str());
        return 2;
    }
    std::string text;
    char buf[4096];
    size_t n;
    while ((n = std::fread(buf, 1, sizeof buf, f)) > 0) text.append(buf, n);
    std::fclose(f);
    std::vector<zibhost::ScriptStep> steps;
    std::string error;
    if (!zibhost::parseScript(text, steps, error)) {
        std::fprintf(stderr, "zibfight: %s: %s\n", opts.script.c_str(), error.c_str());
        return 2;
    }

    std::shared_ptr<host::SimulatedJavaSide> side = makeJavaSide(opts.java);
    if (!side) return 2;

    eng_testing::HeadlessOptions ho;
    ho.width = opts.frameWidth;
    ho.height = opts.frameHeight;
    ho.content = opts.content;
    ho.seed = opts.seed ? *opts.seed : 1;
    ho.echoLog = true;
    ho.backend = eng_testing::Backend::Null;
    ho.writable = opts.writable;
    eng_testing::HeadlessApp app(ho);
    configureServer(app.engine().files(), opts.server);
    // The harness scripts HTTP replies; a configured server is reached for real.
    if (!zib::ServerConfig::current().host.empty())
        app.engine().http().setTransport(std::make_shared<eng::net::CurlTransport>());
    // The game's shared objects hold engine objects: they go before the engine.
    app.onTeardown([] { zib::GameContext::shutdown(); });
    app.engine().java().setJavaSide(side);
    app.launch(createGameApplication());
    int failed = zibhost::runScript(app, steps, stdout);
    app.engine().preferences().flush();
    if (!GameApplication::startFailure().empty()) {
        std::fprintf(stderr, "zibfight: %s\n", GameApplication::startFailure().c_str());
        return 2;
    }
    std::printf("zibfight: %llu frames, %.2f s of game time, frame %dx%d, script %s\n",
                static_cast<unsigned long long>(app.engine().frameCount()),
                app.engine().totalTime(), opts.frameWidth, opts.frameHeight, opts.script.c_str());
    return failed == 0 ? 0 : 1;
}

}  // namespace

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
    if (!opts.server.empty()) {
        std::string why;
        if (!zib::ServerConfig::normaliseHost(opts.server, why)) {
            std::fprintf(stderr, "zibfight: --server %s: %s\n", opts.server.c_str(), why.c_str());
            return 2;
        }
    }

    if (!opts.script.empty()) return runScriptMode(opts);
    std::shared_ptr<host::SimulatedJavaSide> side = makeJavaSide(opts.java);
    if (!side) return 2;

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
    config.javaSide = side;

    eng::Engine engine(config);
    // What the game reports to analytics, one JSON line per call.
    tdga::Recorder::instance().setLogPath(engine.files().writableFile("analytics.log"));
    configureServer(engine.files(), opts.server);
    std::unique_ptr<GameApplication> game = createGameApplication();
    game->initGLContextAttrs();
    game->launch();
    const double dt = engine.animationInterval();
    for (long i = 0; i < opts.frames && !engine.hasEnded(); ++i) {
        if (fake) fake->advance(dt);
        if (opts.realtime) zibhost::sleepSeconds(dt);
        engine.mainLoop(dt);
    }
    zib::GameContext::shutdown();
    game.reset();
    engine.preferences().flush();
    if (!GameApplication::startFailure().empty()) {
        std::fprintf(stderr, "zibfight: %s\n", GameApplication::startFailure().c_str());
        return 2;
    }

    std::printf("zibfight: %llu frames, %.2f s of game time, frame %dx%d, content %s\n",
                static_cast<unsigned long long>(engine.frameCount()), engine.totalTime(),
                opts.frameWidth, opts.frameHeight,
                opts.content.empty() ? "(none)" : opts.content.c_str());
    return 0;
}
