#pragma once
// A headless application in one line, for tests and the host's script mode:
// a fresh engine over a temporary data folder and a fake clock, frames
// stepped with a chosen dt, the engine log captured, and a leak check when it
// is torn down.
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/base/log.h"
#include "engine/core/engine.h"

namespace eng_testing {

struct HeadlessOptions {
    int width = 800;
    int height = 480;
    // A resource root; empty for none.
    std::string content;
    uint32_t seed = 1;
    // Also print captured log lines to stderr.
    bool echoLog = false;
};

struct LogLine {
    eng::LogLevel level;
    std::string tag;
    std::string text;
};

class HeadlessApp {
public:
    explicit HeadlessApp(HeadlessOptions options = {});
    ~HeadlessApp();
    HeadlessApp(const HeadlessApp&) = delete;
    HeadlessApp& operator=(const HeadlessApp&) = delete;

    eng::Engine& engine() { return *engine_; }
    eng::FakeClock& clock() { return *clock_; }
    // "<temp>/files/"; the folder above it is removed at teardown.
    const std::string& writablePath() const { return writable_; }
    const std::string& dataDir() const { return dataDir_; }

    // Runs n frames of dt each (the engine's animation interval when dt < 0).
    // The clock advances by dt before each frame, also while the animation is
    // stopped: time passes in the background.
    void step(int n = 1, double dt = -1);
    // Whole frames covering the given time.
    void advance(double seconds);
    // Steps until pred holds; false (and one log line) after maxFrames.
    bool runUntil(const std::function<bool()>& pred, int maxFrames = 600);

    void onTeardown(std::function<void()> hook);
    // Runs the hooks, destroys the engine and returns how many Ref objects
    // made since construction are still alive (0 when nothing leaked).
    int64_t teardown();

    std::vector<LogLine> logLines() const;
    // Captured lines containing text (in tag or message).
    size_t countLog(const std::string& text) const;
    void clearLog();

private:
    HeadlessOptions options_;
    std::shared_ptr<eng::FakeClock> clock_;
    std::unique_ptr<eng::Engine> engine_;
    std::string dataDir_;
    std::string writable_;
    std::vector<std::function<void()>> hooks_;
    int64_t liveAtStart_ = 0;
    struct Capture;
    std::shared_ptr<Capture> capture_;
};

}  // namespace eng_testing
