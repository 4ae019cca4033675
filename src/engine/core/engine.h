#pragma once
// The engine: one per run, created from a config and destroyed whole. It owns
// the services every layer reaches through Engine::get(), and runs one frame
// per mainLoop(dt) call with an explicit dt (nothing runs on its own).
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/base/ref_containers.h"
#include "engine/core/view.h"
#include "engine/input/event_hub.h"
#include "engine/input/input_queue.h"
#include "engine/platform/clock.h"
#include "engine/platform/files.h"
#include "engine/platform/main_queue.h"
#include "engine/platform/random.h"
#include "engine/prefs/preferences.h"
#include "engine/render/backend.h"
#include "engine/render/renderer.h"
#include "engine/sched/scheduler.h"

namespace eng {

class AudioPlayer;
class FrameStore;
class ProgramCache;
namespace net {
class HttpClient;
class Transport;
}  // namespace net
namespace java {
class Bridge;
class JavaSide;
}  // namespace java

enum class AudioBackend { Recording, Null };
class Scene;
class TextureStore;
class TransitionScene;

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
    // Null: a NullBackend.
    std::shared_ptr<RenderBackend> backend;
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
    View& view() { return view_; }
    Scheduler& scheduler() { return *scheduler_; }
    EventHub& eventHub() { return *events_; }
    InputQueue& inputQueue() { return input_; }
    Renderer& renderer() { return renderer_; }
    RenderBackend& backend() { return *backend_; }
    TextureStore& textures() { return *textures_; }
    FrameStore& frames() { return *frameStore_; }
    ProgramCache& programs() { return *programs_; }

    // The seed the engine's Random started from (the config's, or the
    // clock's second).
    uint32_t seed() const { return seed_; }
    // 0, 1, 2, ...: how many particle systems this engine made before; each
    // seeds its own random stream from it and the seed.
    uint64_t takeParticleSystemIndex() { return particleSystems_++; }

    AudioPlayer& audio() { return *audio_; }
    net::HttpClient& http() { return *http_; }
    java::Bridge& java() { return *java_; }

    // One frame, in order: (1) a pending scene replacement takes effect, or
    // a running transition advances by dt; (2) queued input is dispatched
    // (dropped while a transition runs); (3) the main queue is drained;
    // (4) the root scheduler runs update(dt); (5) the running scene (both
    // scenes during a transition) is visited and the back end gets the
    // sorted commands; (6) the autorelease pool is drained; (7) the frame
    // counter goes up. Does nothing while the animation is stopped.
    void mainLoop(double dt);

    // The scene in place (during a transition: the one coming in); null
    // before the first replacement took effect.
    Scene* runningScene() const;
    // Deferred to step 1 of the next frame, so a scene may replace itself
    // from its own callbacks. A second call before then wins; the unused
    // scene is released without lifecycle calls. A TransitionScene brings
    // its scene in as a transition; a plain scene is put in place at once
    // (old: onExitTransitionStarted, onExit, cleanup; new: onEnter, then
    // onEnterTransitionFinished). Claimed touches are cancelled first. A
    // replacement asked for during a transition waits until it ended.
    void replaceScene(Scene* scene);
    // The first scene; the same deferred replacement.
    void runWithScene(Scene* scene) { replaceScene(scene); }
    Scene* pendingScene() const;
    bool isTransitionRunning() const;
    TransitionScene* runningTransition() const;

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

    // The frame-rate and draw-count overlay; headless it is only recorded.
    void setShowStats(bool show) { showStats_ = show; }
    bool isShowingStats() const { return showStats_; }

    // Asks the host to leave after the current frame.
    void end() { ended_ = true; }
    bool hasEnded() const { return ended_; }

private:
    void applyPendingScene();
    void advanceTransition(double dt);
    void dispatchInput();
    void drawFrame();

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
    View view_;
    RefPtr<Scheduler> scheduler_;
    std::unique_ptr<EventHub> events_;
    InputQueue input_;
    Renderer renderer_;
    std::shared_ptr<RenderBackend> backend_;
    std::unique_ptr<TextureStore> textures_;
    std::unique_ptr<FrameStore> frameStore_;
    std::unique_ptr<ProgramCache> programs_;
    uint32_t seed_ = 0;
    uint64_t particleSystems_ = 0;
    RefPtr<Scene> running_;
    RefPtr<Scene> pending_;
    RefPtr<TransitionScene> transition_;
    Engine* previous_ = nullptr;  // current before this one was made
    double animationInterval_ = 1.0 / 60.0;
    double deltaTime_ = 0.0;
    double totalTime_ = 0.0;
    uint64_t frames_ = 0;
    bool animating_ = true;
    bool ended_ = false;
    bool showStats_ = false;
};

}  // namespace eng
