#include "engine/core/engine.h"

#include <cstdlib>

#include "engine/audio/null_audio.h"
#include "engine/audio/recording_audio.h"
#include "engine/base/autorelease.h"
#include "engine/base/call_log.h"
#include "engine/base/log.h"
#include "engine/core/scene.h"
#include "engine/core/transition.h"
#include "engine/java/bridge.h"
#include "engine/net/curl_transport.h"
#include "engine/net/http_client.h"
#include "engine/render/frame_store.h"
#include "engine/render/shader.h"
#include "engine/render/texture_store.h"

namespace eng {
namespace {
Engine* g_engine = nullptr;

const char* sceneLabel(const Scene* s) {
    if (!s) return "(none)";
    return s->name().empty() ? "(unnamed)" : s->name().c_str();
}
}  // namespace

Engine::Engine(EngineConfig config)
    : config_(std::move(config)),
      view_(static_cast<float>(config_.frameWidth), static_cast<float>(config_.frameHeight)) {
    if (g_engine) {
        ENG_LOGE("engine",
                 "a second engine was created while one exists; the newer one is current");
    }
    clock_ = config_.clock ? config_.clock : std::make_shared<SystemClock>();
    files_ = std::make_unique<Files>(config_.resourceRoots, config_.writablePath);
    if (files_->writablePath().find("/files") != files_->writablePath().size() - 7) {
        // The save databases are placed by cutting this path at its first "/files".
        ENG_LOGW("engine", "writable path %s should end in \"/files\" and hold it only once",
                 files_->writablePath().c_str());
    }
    prefs_ = std::make_unique<Preferences>(files_->writableFile("prefs.json"));
    seed_ = config_.seed ? *config_.seed : static_cast<uint32_t>(clock_->unixSeconds());
    random_.seed(seed_);
    backend_ = config_.backend ? config_.backend : std::make_shared<NullBackend>();
    textures_ = std::make_unique<TextureStore>(*files_, queue_);
    frameStore_ = std::make_unique<FrameStore>(*files_, *textures_);
    scheduler_.reset(new Scheduler(this));
    scheduler_->release();  // the RefPtr holds the only reference
    events_ = std::make_unique<EventHub>();
    previous_ = g_engine;
    if (config_.audio == AudioBackend::Null) {
        audio_ = std::make_unique<NullAudio>();
    } else {
        audio_ = std::make_unique<RecordingAudio>(*files_);
    }
    http_ = std::make_unique<net::HttpClient>(queue_, config_.httpTransport
                                                          ? config_.httpTransport
                                                          : std::make_shared<net::CurlTransport>());
    java_ = std::make_unique<java::Bridge>(queue_);
    g_engine = this;
    // Made once the engine is current: the built-in programs are created
    // through the usual create() path.
    programs_ = std::make_unique<ProgramCache>();
    setCurrentFrame(0);
    // Connected last: the side counts its frames from here.
    if (config_.javaSide) java_->setJavaSide(config_.javaSide);
}

Engine::~Engine() {
    // The texture loader is joined first, and unfinished requests are
    // dropped with their callbacks while everything they may hold is whole.
    textures_->shutdown();
    // The HTTP worker is joined and owners of requests in flight hear a null
    // response before anything else goes. The services themselves go with
    // the members, after everything declared later (which may still use them).
    http_->destroyInstance();
    // The scene in place leaves the stage as at a replacement; scenes never
    // put in place go without lifecycle calls.
    if (transition_) {
        if (Scene* out = transition_->outScene()) {
            if (out->isRunning()) out->onExit();
            out->cleanup();
        }
        transition_->finish();
        transition_ = nullptr;
    }
    if (running_) {
        if (running_->isRunning()) running_->onExit();
        running_->cleanup();
    }
    events_->setSceneRoot(nullptr);
    running_ = nullptr;
    pending_ = nullptr;
    // Objects autoreleased during the last frame (or outside any frame) go
    // with the engine. Schedulers hold nodes that hold schedulers: clearing
    // this engine's schedulers breaks those cycles (another engine's, when a
    // test nests one, keep running). Node destructors still reach the event
    // hub, so it goes last.
    AutoreleasePool::current().drain();
    Scheduler::clearSchedulersOf(this);
    AutoreleasePool::current().drain();
    events_->removeAll();
    scheduler_ = nullptr;
    AutoreleasePool::current().drain();
    // Frames hold textures; nodes that held either are gone by now.
    frameStore_->removeAll();
    textures_->removeAll();
    programs_->clear();
    AutoreleasePool::current().drain();
    events_.reset();
    // A test may run a second engine for a while: the first one is current again.
    if (g_engine == this) g_engine = previous_;
}

Engine& Engine::get() {
    if (!g_engine) {
        ENG_LOGE("engine", "Engine::get() with no engine");
        std::abort();
    }
    return *g_engine;
}

Engine* Engine::current() {
    return g_engine;
}

void Engine::setAnimationInterval(double seconds) {
    if (seconds > 0) animationInterval_ = seconds;
}

Scene* Engine::runningScene() const {
    return running_.get();
}
Scene* Engine::pendingScene() const {
    return pending_.get();
}
bool Engine::isTransitionRunning() const {
    return transition_.get() != nullptr;
}
TransitionScene* Engine::runningTransition() const {
    return transition_.get();
}

void Engine::replaceScene(Scene* scene) {
    if (!scene) {
        ENG_LOGW("engine", "replaceScene: null scene refused");
        return;
    }
    if (pending_ && pending_.get() != scene) {
        ENG_LOGI("engine", "scene %s replaced before it took effect", sceneLabel(pending_.get()));
    }
    pending_ = scene;
}

void Engine::applyPendingScene() {
    RefPtr<Scene> next = std::move(pending_);
    pending_ = nullptr;
    RefPtr<Scene> old = running_;
    auto* transition = dynamic_cast<TransitionScene*>(next.get());
    Scene* incoming = transition ? transition->inScene() : next.get();
    if (incoming == old.get()) {
        ENG_LOGW("engine", "replaceScene: scene %s is already in place", sceneLabel(incoming));
        return;
    }
    // Buttons and sticks must not stay pressed across the change: claimers
    // hear the cancel while their nodes still run.
    events_->cancelAllTouches();
    if (transition) {
        if (old) old->onExitTransitionStarted();
        transition->start(old.get());
        transition_ = transition;
        running_ = incoming;
        events_->setSceneRoot(incoming);
        ENG_LOGI("engine", "scene: %s -> %s (transition %.2f s)", sceneLabel(old.get()),
                 sceneLabel(incoming), transition->duration());
        incoming->onEnter();
        return;
    }
    if (old) {
        old->onExitTransitionStarted();
        old->onExit();
        old->cleanup();
    }
    running_ = next;
    events_->setSceneRoot(next.get());
    ENG_LOGI("engine", "scene: %s -> %s", sceneLabel(old.get()), sceneLabel(next.get()));
    next->onEnter();
    // Without a transition the enter-transition-finished call comes at once.
    next->onEnterTransitionFinished();
}

void Engine::advanceTransition(double dt) {
    RefPtr<TransitionScene> t = transition_;
    t->advance(static_cast<float>(dt));
    if (!t->isDone()) return;
    RefPtr<Scene> out = t->outScene();
    if (out) {
        out->onExit();
        out->cleanup();
    }
    t->finish();
    transition_ = nullptr;
    if (Scene* in = t->inScene(); in && in == running_.get()) in->onEnterTransitionFinished();
}

void Engine::dispatchInput() {
    std::vector<InputEvent> events = input_.take();
    if (events.empty()) return;
    if (transition_) {
        // Neither scene is fully in place.
        ENG_LOGD("engine", "%zu input events dropped during a transition", events.size());
        return;
    }
    for (const InputEvent& e : events) {
        Vec2 p = e.pixels ? view_.toDesign(e.location) : e.location;
        switch (e.kind) {
            case InputEvent::Kind::TouchBegan:
                events_->touchBegan(e.id, p);
                break;
            case InputEvent::Kind::TouchMoved:
                events_->touchMoved(e.id, p);
                break;
            case InputEvent::Kind::TouchEnded:
                events_->touchEnded(e.id, p);
                break;
            case InputEvent::Kind::TouchCancelled:
                events_->touchCancelled(e.id, p);
                break;
            case InputEvent::Kind::KeyPressed:
                events_->dispatchKey(e.key, true);
                break;
            case InputEvent::Kind::KeyReleased:
                events_->dispatchKey(e.key, false);
                break;
        }
    }
}

void Engine::drawFrame() {
    if (transition_) {
        transition_->visitScenes(renderer_);
    } else if (running_) {
        running_->visit(renderer_, Affine::identity());
    }
    renderer_.flush(backend_.get());
}

void Engine::mainLoop(double dt) {
    if (!animating_) return;
    if (!(dt >= 0)) dt = 0;
    deltaTime_ = dt;
    setCurrentFrame(frames_ + 1);
    // 1. Scene changes.
    if (transition_) {
        advanceTransition(dt);
    } else if (pending_) {
        applyPendingScene();
    }
    // 2. Input queued since the last frame.
    dispatchInput();
    // 3. Completions posted by other threads.
    queue_.drain();
    // 4. Updates, timers and actions.
    scheduler_->update(dt);
    // 5. Drawing.
    drawFrame();
    // 6. Objects autoreleased during the frame.
    AutoreleasePool::current().drain();
    // 7.
    totalTime_ += dt;
    ++frames_;
}

}  // namespace eng
