#include "engine/core/engine.h"

#include <cstdlib>

#include "engine/audio/null_audio.h"
#include "engine/audio/recording_audio.h"
#include "engine/base/autorelease.h"
#include "engine/base/call_log.h"
#include "engine/base/log.h"
#include "engine/java/bridge.h"
#include "engine/net/curl_transport.h"
#include "engine/net/http_client.h"

namespace eng {
namespace {
Engine* g_engine = nullptr;
}

Engine::Engine(EngineConfig config) : config_(std::move(config)) {
    if (g_engine) {
        ENG_LOGE("engine", "a second engine was created while one exists; the newer one is current");
    }
    clock_ = config_.clock ? config_.clock : std::make_shared<SystemClock>();
    files_ = std::make_unique<Files>(config_.resourceRoots, config_.writablePath);
    if (files_->writablePath().find("/files") != files_->writablePath().size() - 7) {
        // The save databases are placed by cutting this path at its first "/files".
        ENG_LOGW("engine", "writable path %s should end in \"/files\" and hold it only once",
                 files_->writablePath().c_str());
    }
    prefs_ = std::make_unique<Preferences>(files_->writableFile("prefs.json"));
    random_.seed(config_.seed ? *config_.seed : static_cast<uint32_t>(clock_->unixSeconds()));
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
    setCurrentFrame(0);
    // Connected last: the side counts its frames from here.
    if (config_.javaSide) java_->setJavaSide(config_.javaSide);
}

Engine::~Engine() {
    // The HTTP worker is joined and owners of requests in flight hear a null
    // response before anything else goes. The services themselves go with
    // the members, after everything declared later (which may still use them).
    http_->destroyInstance();
    // Objects autoreleased during the last frame (or outside any frame) go
    // with the engine.
    AutoreleasePool::current().drain();
    if (g_engine == this) g_engine = nullptr;
}

Engine& Engine::get() {
    if (!g_engine) {
        ENG_LOGE("engine", "Engine::get() with no engine");
        std::abort();
    }
    return *g_engine;
}

Engine* Engine::current() { return g_engine; }

void Engine::setAnimationInterval(double seconds) {
    if (seconds > 0) animationInterval_ = seconds;
}

void Engine::mainLoop(double dt) {
    if (!animating_) return;
    if (!(dt >= 0)) dt = 0;
    deltaTime_ = dt;
    setCurrentFrame(frames_ + 1);
    // Completions posted by other threads run before the frame's updates.
    queue_.drain();
    AutoreleasePool::current().drain();
    totalTime_ += dt;
    ++frames_;
}

}  // namespace eng
