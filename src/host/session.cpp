#include "host/session.h"

#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <thread>

#include "app/data_loading_scene.h"
#include "app/game_application.h"
#include "app/game_context.h"
#include "data/package_loader.h"
#include "engine/core/node.h"
#include "engine/core/scene.h"
#include "engine/java/java_side.h"
#include "engine/render/backend.h"
#include "engine/render/texture_store.h"
#include "host/analytics/analytics_recorder.h"
#include "platform/server_config.h"

namespace zibhost {
namespace {

constexpr const char* kTag = "host";

// The game server's settings: server.json from the content and the data
// folder, then the command line's host (checked before the engine was made).
void configureServer(const eng::Files& files, const std::string& server) {
    zib::ServerConfig config = zib::ServerConfig::load(files);
    if (!server.empty()) config.setHost(server);
    zib::ServerConfig::current() = config;
    if (config.host.empty())
        std::printf("zibfight: no game server configured\n");
    else
        std::printf("zibfight: game server %s\n", config.host.c_str());
}

}  // namespace

Session::Session(const SessionSetup& setup) : setup_(setup) {
    capture_ = std::make_shared<Capture>();
    capture_->keep = setup_.keepLog;
    std::weak_ptr<Capture> weak = capture_;
    eng::setLogSink([weak](eng::LogLevel level, std::string_view tag, std::string_view text) {
        std::fprintf(stderr, "[%s] %.*s: %.*s\n", eng::logLevelName(level),
                     static_cast<int>(tag.size()), tag.data(), static_cast<int>(text.size()),
                     text.data());
        auto cap = weak.lock();
        if (!cap || !cap->keep) return;
        std::lock_guard<std::mutex> lock(cap->mutex);
        cap->lines.push_back({level, std::string(tag), std::string(text)});
    });

    std::shared_ptr<eng::Clock> clock;
    if (setup_.realtime) {
        clock = std::make_shared<eng::SystemClock>();
    } else {
        // The fake clock stands at a fixed UTC date, and its calendar is read
        // in UTC: a run gives the same dates on every machine.
        setenv("TZ", "UTC", 1);
        tzset();
        fake_ = std::make_shared<eng::FakeClock>();
        clock = fake_;
    }

    eng::EngineConfig config;
    config.frameWidth = setup_.frameWidth;
    config.frameHeight = setup_.frameHeight;
    if (!setup_.content.empty()) config.resourceRoots.push_back(setup_.content);
    config.writablePath = setup_.writable;
    config.clock = clock;
    if (setup_.seed) config.seed = *setup_.seed;
    config.javaSide = setup_.javaSide;
    config.backend = setup_.backend;
    engine_ = std::make_unique<eng::Engine>(std::move(config));

    // What the game reports to analytics, one JSON line per call.
    tdga::Recorder::instance().setLogPath(engine_->files().writableFile("analytics.log"));
    configureServer(engine_->files(), setup_.server);
}

Session::~Session() {
    finish();
    engine_.reset();
    eng::setLogSink({});
}

void Session::launch() {
    if (game_) return;
    // The start-up worker fills the content store while the first scene
    // shows its pictures; the title comes once it is done.
    addBackgroundWork("the start-up loader", [] { return zib::DataLoadingScene::workerRunning(); });
    // Pictures and skeletons load on worker threads while frames go on;
    // on the fake clock a frame waits for them, so a run's frames do not
    // depend on how fast the machine decodes.
    addBackgroundWork("the picture loader", [this] { return engine_->textures().workerBusy(); });
    addBackgroundWork("the skeleton loader", [] {
        zib::PackageLoader* loader = zib::PackageLoader::existingInstance();
        return loader && loader->workersBusy();
    });
    game_ = createGameApplication();
    game_->initGLContextAttrs();
    game_->launch();
}

void Session::step(long n) {
    const double dt = engine_->animationInterval();
    for (long i = 0; i < n && !engine_->hasEnded(); ++i) {
        if (fake_) {
            settleBackground();
            fake_->advance(dt);
        } else {
            paceRealtime(dt);
        }
        engine_->mainLoop(dt);
    }
}

void Session::paceRealtime(double dt) {
    using Clock = std::chrono::steady_clock;
    const auto now = Clock::now();
    if (!paced_ || nextFrame_ < now) {
        nextFrame_ = now;  // the first frame, or a slow one: no burst to catch up
        paced_ = true;
    }
    std::this_thread::sleep_until(nextFrame_);
    nextFrame_ += std::chrono::duration_cast<Clock::duration>(std::chrono::duration<double>(dt));
}

void Session::advance(double seconds) {
    const double interval = engine_->animationInterval();
    step(static_cast<long>(std::ceil(seconds / interval - 1e-6)));
}

void Session::addBackgroundWork(std::string name, std::function<bool()> busy) {
    background_.push_back({std::move(name), std::move(busy), false});
}

void Session::settleBackground() {
    using Clock = std::chrono::steady_clock;
    for (Background& work : background_) {
        if (work.givenUp || !work.busy()) continue;
        const auto deadline = Clock::now() + std::chrono::duration_cast<Clock::duration>(
                                                 std::chrono::duration<double>(kBackgroundCap));
        while (work.busy()) {
            if (Clock::now() > deadline) {
                ENG_LOGW(kTag,
                         "%s is still busy after %.0f s of real time; frames go on without it",
                         work.name.c_str(), kBackgroundCap);
                work.givenUp = true;
                break;
            }
            std::this_thread::sleep_for(std::chrono::microseconds(200));
        }
    }
}

eng::Scene* Session::runningScene() const {
    return engine_ ? engine_->runningScene() : nullptr;
}

eng::Node* Session::findByName(eng::Node* root, const std::string& name) {
    if (!root) return nullptr;
    for (eng::Node* child : root->children()) {
        if (child->name() == name) return child;
        if (eng::Node* hit = findByName(child, name)) return hit;
    }
    return nullptr;
}

eng::Node* Session::findNode(const std::string& path) const {
    eng::Node* at = runningScene();
    size_t start = 0;
    while (at && start <= path.size()) {
        const size_t slash = path.find('/', start);
        const std::string part =
            path.substr(start, slash == std::string::npos ? std::string::npos : slash - start);
        if (!part.empty()) at = findByName(at, part);
        if (slash == std::string::npos) break;
        start = slash + 1;
    }
    return at;
}

std::vector<LogLine> Session::logLines() const {
    std::lock_guard<std::mutex> lock(capture_->mutex);
    return capture_->lines;
}

std::vector<LogLine> Session::logLinesFrom(size_t first) const {
    std::lock_guard<std::mutex> lock(capture_->mutex);
    const std::vector<LogLine>& all = capture_->lines;
    if (first >= all.size()) return {};
    return {all.begin() + static_cast<std::ptrdiff_t>(first), all.end()};
}

void Session::finish() {
    if (finished_ || !engine_) return;
    finished_ = true;
    // The game's shared objects hold engine objects: they go before the engine.
    zib::GameContext::shutdown();
    game_.reset();
    engine_->preferences().flush();
    tdga::Recorder::instance().setLogPath({});
}

}  // namespace zibhost
