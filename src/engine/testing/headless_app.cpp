/*
 * Runs an engine inside a test on a fake clock, with a fake HTTP transport, captured logs and, if
 * chosen, a recording render backend. Input and typed text are only queued; step() moves the clock
 * and runs the main loop, and the waiting helpers are built on it. Teardown releases the engine
 * and reports how many Refs outlived it. After that the engine pointer is null, which the methods
 * that use it check first, so late calls do nothing or return empty results.
 */
#include "engine/testing/headless_app.h"

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <filesystem>
#include <mutex>

#include "engine/audio/recording_audio.h"
#include "engine/base/ref.h"
#include "engine/java/bridge.h"
#include "engine/net/fake_transport.h"
#include "engine/net/http_client.h"
#include "engine/nodes/char_map_label.h"
#include "engine/nodes/label.h"
#include "engine/render/texture_store.h"
#include "engine/ui/button.h"
#include "engine/ui/node_inspect.h"
#include "engine/ui/text.h"
#include "engine/ui/text_input.h"
#include "engine/ui/widget.h"

namespace eng_testing {

// Shared by the log sink and the harness; the mutex guards the lines, as a message may be logged
// from another thread than the one reading them.
struct HeadlessApp::Capture {
    std::mutex mutex;
    std::vector<LogLine> lines;
    bool echo = false;
};

HeadlessApp::HeadlessApp(HeadlessOptions options) : options_(std::move(options)) {
    // Calendar readings of tests do not depend on the machine's zone.
    setenv("TZ", "UTC", 1);
    // Makes the C library reread TZ now, as localtime_r is not required to do so itself.
    tzset();

    capture_ = std::make_shared<Capture>();
    capture_->echo = options_.echoLog || std::getenv("ZIB_TEST_LOG") != nullptr;
    // The sink holds the capture weakly, so a message logged after the harness has gone finds
    // nothing to lock and is dropped.
    std::weak_ptr<Capture> weak = capture_;
    eng::setLogSink([weak](eng::LogLevel level, std::string_view tag, std::string_view text) {
        auto cap = weak.lock();
        if (!cap) return;
        std::lock_guard<std::mutex> lock(cap->mutex);
        cap->lines.push_back({level, std::string(tag), std::string(text)});
        if (cap->echo) {
            std::fprintf(stderr, "[%s] %.*s: %.*s\n", eng::logLevelName(level),
                         static_cast<int>(tag.size()), tag.data(), static_cast<int>(text.size()),
                         text.data());
        }
    });

    if (!options_.writable.empty()) {
        ownsDataDir_ = false;
        writable_ = options_.writable;
        if (writable_.back() != '/') writable_ += '/';
        // The data directory is the parent of the writable one: "/a/files/" loses its slash, then
        // its last part, leaving "/a". It belongs to the caller, so the destructor does not delete
        // it.
        std::string w = writable_.substr(0, writable_.size() - 1);
        dataDir_ = w.substr(0, w.rfind('/'));
    } else {
        // mkdtemp overwrites the X's in place, so the template must be a writable array and not a
        // literal pointer.
        char tmpl[] = "/tmp/zibtest-XXXXXX";
        const char* dir = mkdtemp(tmpl);
        dataDir_ = dir ? dir : "/tmp/zibtest-fallback";
        writable_ = dataDir_ + "/files/";
    }

    // Taken before the engine is built, so that Refs the engine creates and fails to release show
    // up in teardown()'s result.
    liveAtStart_ = eng::Ref::liveCount();
    clock_ = std::make_shared<eng::FakeClock>();
    eng::EngineConfig config;
    config.frameWidth = options_.width;
    config.frameHeight = options_.height;
    if (!options_.content.empty()) config.resourceRoots.push_back(options_.content);
    config.writablePath = writable_;
    config.clock = clock_;
    config.seed = options_.seed;
    // Tests never reach a network by accident: a test that wants real HTTP
    // sets its own transport.
    config.httpTransport = std::make_shared<eng::net::FakeTransport>();
    // A backend passed in wins over the enum. recording_ then stays null, and drawList() returns
    // an empty list.
    if (options_.renderBackend) {
        config.backend = options_.renderBackend;
    } else if (options_.backend == Backend::Recording) {
        recording_ = std::make_shared<eng::RecordingBackend>();
        config.backend = recording_;
    }
    engine_ = std::make_unique<eng::Engine>(std::move(config));
}

HeadlessApp::~HeadlessApp() {
    // Runs while the log sink is still installed, so messages logged during teardown are captured,
    // and before the data directory is removed.
    teardown();
    eng::setLogSink({});
    if (ownsDataDir_) {
        std::error_code ec;
        std::filesystem::remove_all(dataDir_, ec);
    }
}

void HeadlessApp::step(int n, double dt) {
    if (!engine_) return;
    for (int i = 0; i < n; ++i) {
        // A negative dt means the engine's own interval, read again for each frame, so a change
        // made during one frame applies to the next.
        double d = dt < 0 ? engine_->animationInterval() : dt;
        // The clock moves first, so code run by this frame already reads the new time.
        clock_->advance(d);
        engine_->mainLoop(d);
    }
}

void HeadlessApp::advance(double seconds) {
    if (!engine_) return;
    double interval = engine_->animationInterval();
    // Rounds up to whole frames: at 1/60 s, 0.21 s is 12.6 intervals and gives 13 frames. The
    // small subtraction keeps a quotient that rounding left just above 12 from becoming 13.
    int frames = static_cast<int>(std::ceil(seconds / interval - 1e-6));
    step(frames);
}

bool HeadlessApp::runUntil(const std::function<bool()>& pred, int maxFrames) {
    for (int i = 0; i < maxFrames; ++i) {
        if (pred()) return true;
        step();
    }
    // The loop tests before each step, so this last test covers the state after the final frame:
    // with maxFrames 3, up to 3 steps and 4 tests.
    if (pred()) return true;
    eng::log(eng::LogLevel::Error, "harness", "runUntil: condition not met after %d frames",
             maxFrames);
    return false;
}

std::string HeadlessApp::pendingWork() const {
    if (!engine_) return {};
    std::string out;
    auto note = [&out](size_t n, const char* one, const char* many) {
        if (n == 0) return;
        if (!out.empty()) out += ", ";
        out += std::to_string(n) + " " + (n == 1 ? one : many);
    };
    eng::Engine& e = *engine_;
    // A pending scene and a running transition count together as one change.
    note(e.pendingScene() || e.isTransitionRunning() ? 1 : 0, "scene change", "scene changes");
    note(e.inputQueue().size(), "input event", "input events");
    note(e.mainQueue().pending(), "queued task", "queued tasks");
    note(e.java().pendingNatives(), "Java callback", "Java callbacks");
    note(e.http().inFlight(), "HTTP request", "HTTP requests");
    note(e.textures().pendingCount(), "texture load", "texture loads");
    note(e.scheduler().finiteWorkCount(), "timer or action", "timers or actions");
    for (const PendingSource& source : pendingSources_) {
        // A source without a count function reports 0. Its name is printed as given, with no
        // singular form.
        const size_t n = source.count ? source.count() : 0;
        if (n == 0) continue;
        if (!out.empty()) out += ", ";
        out += std::to_string(n) + " " + source.name;
    }
    return out;
}

void HeadlessApp::addPendingSource(std::string name, std::function<size_t()> count) {
    pendingSources_.push_back({std::move(name), std::move(count)});
}

bool HeadlessApp::runUntilIdle(int maxFrames) {
    // Work is checked before stepping, so an idle engine runs no frame, and maxFrames 0 only
    // checks.
    for (int frame = 0;; ++frame) {
        const std::string left = pendingWork();
        if (left.empty()) return true;
        if (frame >= maxFrames) {
            eng::log(eng::LogLevel::Error, "harness",
                     "runUntilIdle: still pending after %d frames: %s", maxFrames, left.c_str());
            return false;
        }
        step();
    }
}

void HeadlessApp::onTeardown(std::function<void()> hook) {
    hooks_.push_back(std::move(hook));
}

int64_t HeadlessApp::teardown() {
    if (!engine_) return 0;
    // Hooks run last registered first, while the app and engine still exist, so they can release
    // what they hold before the count below.
    for (auto it = hooks_.rbegin(); it != hooks_.rend(); ++it) (*it)();
    hooks_.clear();
    pendingSources_.clear();
    // The app goes before the engine it runs on. The difference is returned by the first call
    // only; later calls give 0, so a test that checks for leaks must call this itself and not
    // leave it to the destructor.
    app_.reset();
    engine_.reset();
    recording_.reset();
    return eng::Ref::liveCount() - liveAtStart_;
}

std::vector<LogLine> HeadlessApp::logLines() const {
    std::lock_guard<std::mutex> lock(capture_->mutex);
    return capture_->lines;
}

// A line counts once even if both its tag and its text match; an empty string matches every line.
size_t HeadlessApp::countLog(const std::string& text) const {
    std::lock_guard<std::mutex> lock(capture_->mutex);
    size_t n = 0;
    for (const auto& l : capture_->lines)
        if (l.tag.find(text) != std::string::npos || l.text.find(text) != std::string::npos) ++n;
    return n;
}

void HeadlessApp::clearLog() {
    std::lock_guard<std::mutex> lock(capture_->mutex);
    capture_->lines.clear();
}

}  // namespace eng_testing

namespace eng_testing {

bool HeadlessApp::launch(std::unique_ptr<eng::Application> app) {
    if (!engine_ || !app) return false;
    // The app is stored before it launches and stays stored if launch() returns false, until
    // teardown or another launch.
    app_ = std::move(app);
    app_->initGLContextAttrs();
    return app_->launch();
}

void HeadlessApp::background() {
    if (app_) app_->enterBackground();
}

void HeadlessApp::foreground() {
    if (app_) app_->enterForeground();
}

// Queues both events with no frame between them and steps nothing itself. For a press that lasts,
// call touchBegin, step, then touchEnd.
void HeadlessApp::tap(float x, float y, int id) {
    touchBegin(id, x, y);
    touchEnd(id, x, y);
}

void HeadlessApp::touchBegin(int id, float x, float y) {
    if (engine_) engine_->inputQueue().touch(eng::InputEvent::Kind::TouchBegan, id, {x, y});
}

void HeadlessApp::touchMove(int id, float x, float y) {
    if (engine_) engine_->inputQueue().touch(eng::InputEvent::Kind::TouchMoved, id, {x, y});
}

void HeadlessApp::touchEnd(int id, float x, float y) {
    if (engine_) engine_->inputQueue().touch(eng::InputEvent::Kind::TouchEnded, id, {x, y});
}

void HeadlessApp::touchCancel(int id, float x, float y) {
    if (engine_) engine_->inputQueue().touch(eng::InputEvent::Kind::TouchCancelled, id, {x, y});
}

void HeadlessApp::touchPixel(eng::InputEvent::Kind kind, int id, float px, float py) {
    if (engine_) engine_->inputQueue().touch(kind, id, {px, py}, true);
}

void HeadlessApp::keyPress(eng::Key key) {
    if (engine_) engine_->inputQueue().key(key, true);
}

void HeadlessApp::keyRelease(eng::Key key) {
    if (engine_) engine_->inputQueue().key(key, false);
}

void HeadlessApp::typeText(eng::ui::TextInput* field, const std::string& text) {
    if (!engine_ || !field) return;
    // The task runs later from the main queue, so it retains the field and copies the text.
    eng::RefPtr<eng::ui::TextInput> keep(field);
    engine_->mainQueue().post([keep, text] {
        keep->attachWithIME();
        std::string run;
        auto flush = [&] {
            if (!run.empty()) keep->insertText(run);
            run.clear();
        };
        // Plain characters gather into a run that is inserted whole before a control character
        // acts: "ab\bc" inserts "ab", deletes one back, then inserts "c". Splitting only at these
        // ASCII bytes keeps multi-byte UTF-8 characters intact.
        for (char c : text) {
            if (c == '\b') {
                flush();
                keep->deleteBackward();
            } else if (c == '\n') {
                flush();
                keep->detachWithIME();
            } else {
                run += c;
            }
        }
        flush();
    });
}

eng::Scene* HeadlessApp::runningScene() const {
    return engine_ ? engine_->runningScene() : nullptr;
}

// Depth first, and the root itself is not tested. A match deep under the first child therefore
// wins over a second child that has the name directly.
eng::Node* HeadlessApp::findByName(eng::Node* root, const std::string& name) {
    if (!root) return nullptr;
    for (eng::Node* child : root->children()) {
        if (child->name() == name) return child;
        if (eng::Node* hit = findByName(child, name)) return hit;
    }
    return nullptr;
}

bool HeadlessApp::tapNode(const std::string& path, int id) {
    eng::Node* node = findNode(path);
    if (!node) return false;
    const eng::Vec2 at = tapPoint(*node);
    tap(at.x, at.y, id);
    return true;
}

eng::Vec2 HeadlessApp::tapPoint(const eng::Node& node) {
    return eng::ui::tapPoint(node);
}

std::string HeadlessApp::textOf(const eng::Node* node) {
    return eng::ui::textOf(node);
}

// Each path step is searched at any depth below the previous match, without backtracking: if the
// first "a" holds no "b", "a/b" fails even when another "a" does. Empty steps are skipped, so
// "menu/" finds "menu" and an empty path gives the running scene.
eng::Node* HeadlessApp::findNode(const std::string& path) const {
    eng::Node* at = runningScene();
    size_t start = 0;
    while (at && start <= path.size()) {
        size_t slash = path.find('/', start);
        std::string step =
            path.substr(start, slash == std::string::npos ? std::string::npos : slash - start);
        if (!step.empty()) at = findByName(at, step);
        if (slash == std::string::npos) break;
        start = slash + 1;
    }
    return at;
}

DrawList HeadlessApp::drawList() const {
    return recording_ ? DrawList(recording_->lastFrame()) : DrawList();
}

namespace {
const eng::CallLog& emptyLog() {
    // Static, so the reference handed out stays valid after the engine is gone.
    static const eng::CallLog empty;
    return empty;
}
}  // namespace

const eng::CallLog& HeadlessApp::audioLog() const {
    // The cast gives null when the engine's audio is not the recording kind, and the log then
    // reads as empty.
    auto* rec = engine_ ? dynamic_cast<eng::RecordingAudio*>(&engine_->audio()) : nullptr;
    return rec ? rec->log() : emptyLog();
}

const eng::CallLog& HeadlessApp::javaLog() const {
    return engine_ ? engine_->java().log() : emptyLog();
}

const eng::CallLog& HeadlessApp::analyticsLog() const {
    // Looked up by name and not through the engine, so this does not depend on engine_ being
    // alive.
    const eng::CallLog* log = eng::findCallLog("analytics");
    return log ? *log : emptyLog();
}

const eng::CallLog& HeadlessApp::httpLog() const {
    return engine_ ? engine_->http().log() : emptyLog();
}

const eng::CallLog& HeadlessApp::prefsLog() const {
    return engine_ ? engine_->preferences().callLog() : emptyLog();
}

}  // namespace eng_testing
