#pragma once
// The engine: one per run, created from a config and destroyed whole. It owns
// the services every layer reaches through Engine::get(), and runs one frame
// per mainLoop(dt) call with an explicit dt (nothing runs on its own).
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/platform/clock.h"
#include "engine/platform/files.h"
#include "engine/platform/main_queue.h"
#include "engine/platform/random.h"
#include "engine/prefs/preferences.h"

namespace eng {

class AudioPlayer;
namespace net {
class HttpClient;
class Transport;
}  // namespace net
namespace java {
class Bridge;
class JavaSide;
}  // namespace java

enum class AudioBackend { Recording, Null };

struct EngineConfig {
    int frameWidth = 800;
    int frameHeight = 480;
    std::vector<std::string> resourceRoots;
    // The writable folder, ending in "/files" (see Files).
    std::string writablePath;
    // Null: the system clock.
    std::shared_ptr<Clock> clock;
    // Empty: the clock's current second.
    std::optional<uint32_t> seed;
    // Recording: every call logged (RecordingAudio); Null: nothing.
    AudioBackend audio = AudioBackend::Recording;
    // Null: a CurlTransport with its default settings.
    std::shared_ptr<net::Transport> httpTransport;
    // Null: no Java side, so every method lookup fails.
    std::shared_ptr<java::JavaSide> javaSide;
};

class Engine {
public:
    explicit Engine(EngineConfig config);
    ~Engine();
    Engine(const Engine&) = delete;
    Engine& operator=(const Engine&) = delete;

    // The engine of this run; only valid while one exists.
    static Engine& get();
    static Engine* current();

    Files& files() { return *files_; }
    Preferences& preferences() { return *prefs_; }
    Clock& clock() { return *clock_; }
    Random& random() { return random_; }
    MainQueue& mainQueue() { return queue_; }
    const EngineConfig& config() const { return config_; }
    AudioPlayer& audio() { return *audio_; }
    net::HttpClient& http() { return *http_; }
    java::Bridge& java() { return *java_; }

    // One frame. Does nothing while the animation is stopped.
    void mainLoop(double dt);

    void setAnimationInterval(double seconds);
    double animationInterval() const { return animationInterval_; }
    // The unscaled dt of the frame being run.
    double deltaTime() const { return deltaTime_; }
    // Frames run so far, and the sum of their dt.
    uint64_t frameCount() const { return frames_; }
    double totalTime() const { return totalTime_; }

    // While stopped, mainLoop does nothing and queued tasks wait, as in an app
    // sent to the background.
    void stopAnimation() { animating_ = false; }
    void startAnimation() { animating_ = true; }
    bool isAnimating() const { return animating_; }

    // Asks the host to leave after the current frame.
    void end() { ended_ = true; }
    bool hasEnded() const { return ended_; }

private:
    EngineConfig config_;
    std::shared_ptr<Clock> clock_;
    std::unique_ptr<Files> files_;
    std::unique_ptr<Preferences> prefs_;
    Random random_;
    MainQueue queue_;
    // Declared after the queue they post to, so they go first.
    std::unique_ptr<AudioPlayer> audio_;
    std::unique_ptr<net::HttpClient> http_;
    std::unique_ptr<java::Bridge> java_;
    double animationInterval_ = 1.0 / 60.0;
    double deltaTime_ = 0.0;
    double totalTime_ = 0.0;
    uint64_t frames_ = 0;
    bool animating_ = true;
    bool ended_ = false;
};

}  // namespace eng
