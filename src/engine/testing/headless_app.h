#pragma once
// A headless application in one line, for tests and the host's script mode:
// a fresh engine over a temporary data folder and a fake clock, frames
// stepped with a chosen dt, the engine log and the facilities' call logs
// captured, the drawn frame readable, and a leak check when it is torn down.
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/base/call_log.h"
#include "engine/base/log.h"
#include "engine/core/application.h"
#include "engine/core/engine.h"
#include "engine/core/node.h"
#include "engine/core/scene.h"
#include "engine/input/key.h"
#include "engine/render/backend.h"
#include "engine/testing/draw_list.h"

namespace eng::ui {
class TextInput;
}

namespace eng_testing {

enum class Backend { Null, Recording };

struct HeadlessOptions {
    // The frame size in pixels.
    int width = 800;
    int height = 480;
    // A resource root; empty for none.
    std::string content;
    uint32_t seed = 1;
    // Also print captured log lines to stderr.
    bool echoLog = false;
    Backend backend = Backend::Recording;
    // A back end to draw with instead of the one `backend` names (the
    // drawing back end, for picture tests and the host's shots).
    std::shared_ptr<eng::RenderBackend> renderBackend;
    // An existing writable folder (ending in "/files") to use instead of a
    // temporary one; it is kept at teardown. The host's script mode sets it.
    std::string writable;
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
    // Steps until nothing is pending (see pendingWork); true at once when
    // nothing is. False, with one log line naming what is left, after
    // maxFrames.
    bool runUntilIdle(int maxFrames = 600);
    // What frames would still bring about, as "2 timers or actions, 1 HTTP
    // request"; empty when idle. Counted: a scene change or transition under
    // way, queued input, main-queue tasks and Java callbacks not run yet,
    // HTTP requests in flight, asynchronous textures, timers with a last call
    // and finishing actions of targets not paused (on the root scheduler and
    // those it steps), and the sources added below. Timers that repeat for
    // ever and endless actions never end by themselves and do not count.
    std::string pendingWork() const;
    // A further source of pending work (a game loader's jobs, ...): named
    // in pendingWork, busy while count() is above 0.
    void addPendingSource(std::string name, std::function<size_t()> count);

    void onTeardown(std::function<void()> hook);
    // Runs the hooks, destroys the application and the engine, and returns
    // how many Ref objects made since construction are still alive (0 when
    // nothing leaked).
    int64_t teardown();

    // Calls the application's initGLContextAttrs, then launch; keeps it
    // until teardown. Returns what launch returned.
    bool launch(std::unique_ptr<eng::Application> app);
    eng::Application* application() const { return app_.get(); }
    // Only the application's callbacks: the application stops and starts
    // the animation itself, as the game does.
    void background();
    void foreground();

    // Input, dispatched at the input step of the next frame. Design
    // coordinates (y up) unless said otherwise.
    void tap(float x, float y, int id = 0);
    void touchBegin(int id, float x, float y);
    void touchMove(int id, float x, float y);
    void touchEnd(int id, float x, float y);
    void touchCancel(int id, float x, float y);
    // A touch at a window pixel (y down), converted through the view.
    void touchPixel(eng::InputEvent::Kind kind, int id, float px, float py);
    void keyPress(eng::Key key);
    void keyRelease(eng::Key key);
    // Types into a text input at the next frame (through the main queue, as
    // a keyboard's input arrives): attaches it, then inserts the text; a
    // "\b" deletes the character before the cursor and a "\n" detaches.
    void typeText(eng::ui::TextInput* field, const std::string& text);

    eng::Scene* runningScene() const;
    // A path of node names from the running scene ("Root/GrpCenter/BtnOk"):
    // each step is the first node of that name below the previous one
    // (depth-first, in child order, over children() as nodes show them: a
    // scroll pane's content is searched, a widget's protected children are
    // not). Null when a step is missing or the node is not a T.
    template <typename T = eng::Node>
    T* find(const std::string& path) const {
        return dynamic_cast<T*>(findNode(path));
    }
    eng::Node* findNode(const std::string& path) const;
    // Taps (began and ended) the middle of the node at the path: of a
    // widget's hit rect when it has one, else of its content rect; its
    // position for a node of no size. False when the path finds nothing.
    bool tapNode(const std::string& path, int id = 0);
    // The point tapNode taps, in design space.
    static eng::Vec2 tapPoint(const eng::Node& node);
    // The text a node shows: a text widget's, a label's, a button's title,
    // a text input's or a character-map label's. Empty for other nodes.
    static std::string textOf(const eng::Node* node);
    // The first node of that name below root (depth-first, child order).
    static eng::Node* findByName(eng::Node* root, const std::string& name);

    // The last frame's sorted commands (empty with the null back end).
    DrawList drawList() const;

    // The call logs, each entry with the frame it was made in: the audio
    // player's (when recording), the Java bridge's (lookups, calls,
    // callbacks), the analytics stand-in's (when linked and used), the HTTP
    // client's and the preferences' writes (sets, removes, flushes). An
    // absent facility gives an empty log.
    const eng::CallLog& audioLog() const;
    const eng::CallLog& javaLog() const;
    const eng::CallLog& analyticsLog() const;
    const eng::CallLog& httpLog() const;
    const eng::CallLog& prefsLog() const;

    std::vector<LogLine> logLines() const;
    // Captured lines containing text (in tag or message).
    size_t countLog(const std::string& text) const;
    void clearLog();

private:
    HeadlessOptions options_;
    std::shared_ptr<eng::FakeClock> clock_;
    std::unique_ptr<eng::Engine> engine_;
    std::unique_ptr<eng::Application> app_;
    std::shared_ptr<eng::RecordingBackend> recording_;
    bool ownsDataDir_ = true;
    std::string dataDir_;
    std::string writable_;
    std::vector<std::function<void()>> hooks_;
    struct PendingSource {
        std::string name;
        std::function<size_t()> count;
    };
    std::vector<PendingSource> pendingSources_;
    int64_t liveAtStart_ = 0;
    struct Capture;
    std::shared_ptr<Capture> capture_;
};

}  // namespace eng_testing
