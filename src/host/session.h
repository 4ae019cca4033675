#pragma once
// One run of the game in zibfight: the engine over the content and writable
// folders, the clock (fake, or the system's with --realtime), the simulated
// Java side, the game-server settings, "analytics.log", the log on stderr and
// the game application. Frame mode, script mode and the window all step
// their frames through it, so they differ only in who decides what comes
// next.
#include <chrono>
#include <cstdint>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

#include "engine/base/log.h"
#include "engine/core/engine.h"
#include "engine/platform/clock.h"

class GameApplication;

namespace eng {
class Node;
class Scene;
class RenderBackend;
namespace java {
class JavaSide;
}
}  // namespace eng

namespace zibhost {

struct SessionSetup {
    int frameWidth = 1280;
    int frameHeight = 720;
    std::string content;
    // The writable folder (ending in "/files").
    std::string writable;
    std::optional<uint32_t> seed;
    // The system clock, frames paced to the wall clock.
    bool realtime = false;
    // The game server's host from the command line; overrides server.json.
    std::string server;
    std::shared_ptr<eng::java::JavaSide> javaSide;
    // Null: the null back end.
    std::shared_ptr<eng::RenderBackend> backend;
    // Keep every log line for later look-ups (script checks).
    bool keepLog = false;
};

struct LogLine {
    eng::LogLevel level;
    std::string tag;
    std::string text;
};

class Session {
public:
    // Makes the engine and configures the game server and analytics; the
    // game is not launched yet. Log lines go to stderr from here on.
    explicit Session(const SessionSetup& setup);
    // Finishes (if not yet done) and takes the engine down.
    ~Session();
    Session(const Session&) = delete;
    Session& operator=(const Session&) = delete;

    eng::Engine& engine() { return *engine_; }
    const SessionSetup& setup() const { return setup_; }

    // Creates the game application and runs its launch sequence.
    void launch();
    // Runs n frames of the animation interval each. With the fake clock,
    // work on background threads (see addBackgroundWork) is waited for
    // before each frame, so what a frame sees does not depend on the
    // machine's speed; with --realtime each frame is paced to the wall clock
    // instead. Stops early when the game has ended.
    void step(long n = 1);
    // Whole frames covering the given time.
    void advance(double seconds);

    // Work on another thread whose outcome a later frame picks up, busy
    // while busy() holds. Waited for up to kBackgroundCap of real time;
    // past that it is logged once and no longer waited for.
    void addBackgroundWork(std::string name, std::function<bool()> busy);
    static constexpr double kBackgroundCap = 60.0;

    eng::Scene* runningScene() const;
    // A path of node names below the running scene ("Root/Panel/BtnOk"):
    // each step is the first node of that name below the previous one
    // (depth-first, in child order). Null when a step is missing.
    eng::Node* findNode(const std::string& path) const;
    // The first node of that name below root (depth-first, child order).
    static eng::Node* findByName(eng::Node* root, const std::string& name);

    // The lines logged so far (only with keepLog).
    std::vector<LogLine> logLines() const;
    // The lines logged since the first `first` (none when fewer were).
    std::vector<LogLine> logLinesFrom(size_t first) const;

    // Shuts the game down and flushes the preferences; the engine stays for
    // the summary. Idempotent.
    void finish();

private:
    void settleBackground();
    // Waits until the next frame is due on the wall clock.
    void paceRealtime(double dt);

    SessionSetup setup_;
    std::shared_ptr<eng::FakeClock> fake_;
    std::unique_ptr<eng::Engine> engine_;
    std::unique_ptr<GameApplication> game_;
    struct Background {
        std::string name;
        std::function<bool()> busy;
        bool givenUp = false;
    };
    std::vector<Background> background_;
    bool finished_ = false;
    bool paced_ = false;
    std::chrono::steady_clock::time_point nextFrame_;

    struct Capture {
        mutable std::mutex mutex;
        std::vector<LogLine> lines;
        bool keep = false;
    };
    std::shared_ptr<Capture> capture_;
};

}  // namespace zibhost
