// Session scripts for zibfight --script FILE. One step per line; blank lines
// and text after '#' are ignored; words are separated by spaces.
//
//   wait N              run N frames
//   wait Ts             run the frames covering T seconds ("wait 0.5s")
//   wait scene NAME [T] run frames until the scene of that name is in place
//                       and no transition runs; between frames the host
//                       sleeps a little, so background threads (the start-up
//                       loader) can finish. Fails after T s of real time
//                       (default 30).
//   tap X Y [ID]        touch began and ended at design point (X, Y)
//   down X Y [ID]       touch began        (ID defaults to 0)
//   move X Y [ID]       touch moved
//   up X Y [ID]         touch ended
//   cancel X Y [ID]     touch cancelled
//   key NAME            key pressed and released (back, menu, backspace,
//   press NAME          enter, space, tab, left, right, up, down)
//   release NAME
//   java NAME [ARG...]  the Java side sends the native callback NAME, run at
//                       the next frame; an ARG "i:N" is an int, "" an empty
//                       text, anything else a text
//   panel ID [PARAM]    the game's panel registry opens panel ID (with the
//                       rest of the line as its parameter) at once; fails
//                       when no panel opens
//   tap node PATH       a tap on the middle of the node at PATH (of its hit
//                       rect when it has one); fails when there is none
//   check node PATH     a node path ("Root/Panel/BtnOk") exists under the
//   check no-node PATH  running scene / does not
//   check log TEXT      a log line so far contains TEXT (the rest of the line)
//   check no-log TEXT
//   check frames OP N   the frame counter compared with N (== != >= <= > <)
//   check scene NAME    the running scene has that name
//   check text PATH TEXT  the node at PATH shows TEXT (the rest of the line):
//                       a text, label, button title or text input
//
// Input steps are queued and dispatched at the next frame's input step, so
// put a wait between an input and the check of its effect. Each check
// prints "check <n> (line <l>): <step>: ok" or "... FAILED".
#include "host/script/script_runner.h"

#include <charconv>
#include <chrono>
#include <cmath>
#include <sstream>
#include <thread>

#include "engine/core/engine.h"
#include "engine/core/scene.h"
#include "engine/java/bridge.h"
#include "engine/testing/headless_app.h"

namespace zibhost {
namespace {

template <typename T>
bool number(const std::string& s, T& out) {
    auto [p, ec] = std::from_chars(s.data(), s.data() + s.size(), out);
    return ec == std::errc() && p == s.data() + s.size();
}

std::vector<std::string> words(const std::string& line) {
    std::vector<std::string> out;
    std::istringstream in(line);
    std::string w;
    while (in >> w) out.push_back(w);
    return out;
}

// The text after the first n words of the line, trimmed.
std::string restAfter(const std::string& line, int n) {
    size_t i = 0;
    for (int k = 0; k < n; ++k) {
        while (i < line.size() && line[i] == ' ') ++i;
        while (i < line.size() && line[i] != ' ') ++i;
    }
    while (i < line.size() && line[i] == ' ') ++i;
    size_t end = line.size();
    while (end > i && line[end - 1] == ' ') --end;
    return line.substr(i, end - i);
}

bool parseTouch(const std::vector<std::string>& w, ScriptStep& s, std::string& why) {
    if (w.size() != 3 && w.size() != 4) {
        why = w[0] + " wants X Y [ID]";
        return false;
    }
    if (!number(w[1], s.x) || !number(w[2], s.y) || !std::isfinite(s.x) || !std::isfinite(s.y)) {
        why = "bad coordinates";
        return false;
    }
    if (w.size() == 4 && (!number(w[3], s.id) || s.id < 0)) {
        why = "bad touch id '" + w[3] + "'";
        return false;
    }
    return true;
}

bool parseLine(const std::string& raw, ScriptStep& s, std::string& why) {
    std::string line = raw.substr(0, raw.find('#'));
    for (char& c : line)
        if (c == '\t' || c == '\r') c = ' ';
    auto w = words(line);
    s.source = restAfter(line, 0);
    const std::string& cmd = w[0];
    if (cmd == "wait" && w.size() >= 2 && w[1] == "scene") {
        s.kind = ScriptStep::Kind::WaitScene;
        s.seconds = 30;
        if (w.size() < 3 || w.size() > 4 ||
            (w.size() == 4 && (!number(w[3], s.seconds) || !(s.seconds > 0) || s.seconds > 3600))) {
            why = "wait scene wants NAME [SECONDS]";
            return false;
        }
        s.text = w[2];
        return true;
    }
    if (cmd == "wait") {
        if (w.size() != 2) {
            why = "wait wants N or Ts";
            return false;
        }
        std::string v = w[1];
        if (v.back() == 's') {
            s.kind = ScriptStep::Kind::WaitSeconds;
            if (!number(v.substr(0, v.size() - 1), s.seconds) || !(s.seconds >= 0) ||
                s.seconds > 86400) {
                why = "bad seconds '" + v + "'";
                return false;
            }
        } else {
            s.kind = ScriptStep::Kind::WaitFrames;
            if (!number(v, s.frames) || s.frames < 0 || s.frames > 10'000'000) {
                why = "bad frame count '" + v + "'";
                return false;
            }
        }
        return true;
    }
    static const std::pair<const char*, ScriptStep::Kind> touches[] = {
        {"tap", ScriptStep::Kind::Tap},
        {"down", ScriptStep::Kind::Down},
        {"move", ScriptStep::Kind::Move},
        {"up", ScriptStep::Kind::Up},
        {"cancel", ScriptStep::Kind::Cancel}};
    if (cmd == "tap" && w.size() >= 2 && w[1] == "node") {
        s.kind = ScriptStep::Kind::TapNode;
        if (w.size() != 3) {
            why = "tap node wants PATH";
            return false;
        }
        s.text = w[2];
        return true;
    }
    if (cmd == "panel") {
        s.kind = ScriptStep::Kind::Panel;
        if (w.size() < 2 || !number(w[1], s.id)) {
            why = "panel wants ID [PARAM]";
            return false;
        }
        s.value = restAfter(line, 2);
        return true;
    }
    for (auto& [name, kind] : touches) {
        if (cmd == name) {
            s.kind = kind;
            return parseTouch(w, s, why);
        }
    }
    if (cmd == "key" || cmd == "press" || cmd == "release") {
        s.kind = cmd == "key"
                     ? ScriptStep::Kind::Key
                     : (cmd == "press" ? ScriptStep::Kind::Press : ScriptStep::Kind::Release);
        if (w.size() != 2 || (s.key = eng::keyFromName(w[1])) == eng::Key::None) {
            why = cmd +
                  " wants a key name (back, menu, backspace, enter, space, tab, left, right, up, "
                  "down)";
            return false;
        }
        return true;
    }
    if (cmd == "java") {
        s.kind = ScriptStep::Kind::Java;
        if (w.size() < 2) {
            why = "java wants a callback name and its arguments";
            return false;
        }
        s.text = w[1];
        for (size_t i = 2; i < w.size(); ++i) {
            const std::string& a = w[i];
            int32_t n = 0;
            if (a.starts_with("i:")) {
                if (!number(a.substr(2), n)) {
                    why = "bad int argument '" + a + "'";
                    return false;
                }
                s.javaArgs.emplace_back(n);
            } else {
                s.javaArgs.emplace_back(a == "\"\"" ? std::string() : a);
            }
        }
        return true;
    }
    if (cmd == "check") {
        s.kind = ScriptStep::Kind::Check;
        if (w.size() < 3) {
            why = "check wants a kind and an argument";
            return false;
        }
        const std::string& what = w[1];
        if (what == "node" || what == "no-node" || what == "scene") {
            if (w.size() != 3) {
                why = "check " + what + " wants one argument";
                return false;
            }
            s.check = what == "node" ? ScriptStep::Check::Node
                                     : (what == "no-node" ? ScriptStep::Check::NoNode
                                                          : ScriptStep::Check::Scene);
            s.text = w[2];
            return true;
        }
        if (what == "text") {
            if (w.size() < 4) {
                why = "check text wants PATH TEXT";
                return false;
            }
            s.check = ScriptStep::Check::Text;
            s.text = w[2];
            s.value = restAfter(line, 3);
            return true;
        }
        if (what == "log" || what == "no-log") {
            s.check = what == "log" ? ScriptStep::Check::Log : ScriptStep::Check::NoLog;
            s.text = restAfter(line, 2);
            return true;
        }
        if (what == "frames") {
            s.check = ScriptStep::Check::Frames;
            static const char* ops[] = {"==", "!=", ">=", "<=", ">", "<"};
            bool known = false;
            if (w.size() == 4)
                for (const char* op : ops) known = known || w[2] == op;
            if (!known || !number(w[3], s.frames)) {
                why = "check frames wants OP N (OP one of == != >= <= > <)";
                return false;
            }
            s.op = w[2];
            return true;
        }
        why = "unknown check '" + what + "'";
        return false;
    }
    why = "unknown step '" + cmd + "'";
    return false;
}

bool compare(long long a, const std::string& op, long long b) {
    if (op == "==") return a == b;
    if (op == "!=") return a != b;
    if (op == ">=") return a >= b;
    if (op == "<=") return a <= b;
    if (op == ">") return a > b;
    return a < b;
}

}  // namespace

bool parseScript(const std::string& text, std::vector<ScriptStep>& steps, std::string& error) {
    std::istringstream in(text);
    std::string raw;
    int lineNo = 0;
    while (std::getline(in, raw)) {
        ++lineNo;
        std::string body = raw.substr(0, raw.find('#'));
        if (words(body).empty()) continue;
        ScriptStep s;
        s.line = lineNo;
        std::string why;
        if (!parseLine(raw, s, why)) {
            error = "line " + std::to_string(lineNo) + ": " + why;
            return false;
        }
        steps.push_back(std::move(s));
    }
    return true;
}

namespace {

bool sceneInPlace(eng_testing::HeadlessApp& app, const std::string& name) {
    eng::Scene* scene = app.runningScene();
    return scene && scene->name() == name && !app.engine().isTransitionRunning() &&
           !app.engine().pendingScene();
}

bool waitForScene(eng_testing::HeadlessApp& app, const std::string& name, double seconds) {
    auto deadline = std::chrono::steady_clock::now() +
                    std::chrono::duration_cast<std::chrono::steady_clock::duration>(
                        std::chrono::duration<double>(seconds));
    while (!sceneInPlace(app, name)) {
        if (app.engine().hasEnded() || std::chrono::steady_clock::now() > deadline) return false;
        app.step();
        std::this_thread::sleep_for(std::chrono::microseconds(500));
    }
    return true;
}

}  // namespace

int runScript(eng_testing::HeadlessApp& app, const std::vector<ScriptStep>& steps, std::FILE* out,
              const ScriptHooks& hooks) {
    int failed = 0;
    int checks = 0;
    bool queued = false;
    for (const ScriptStep& s : steps) {
        if (app.engine().hasEnded()) {
            std::fprintf(out, "script: the game ended at line %d\n", s.line);
            break;
        }
        using K = ScriptStep::Kind;
        switch (s.kind) {
            case K::WaitFrames:
                app.step(static_cast<int>(s.frames));
                queued = false;
                break;
            case K::WaitSeconds:
                app.advance(s.seconds);
                queued = false;
                break;
            case K::WaitScene: {
                queued = false;
                if (!waitForScene(app, s.text, s.seconds)) {
                    ++failed;
                    std::fprintf(out, "wait (line %d): %s: timed out\n", s.line, s.source.c_str());
                }
                break;
            }
            case K::Tap:
                app.tap(s.x, s.y, s.id);
                queued = true;
                break;
            case K::Down:
                app.touchBegin(s.id, s.x, s.y);
                queued = true;
                break;
            case K::Move:
                app.touchMove(s.id, s.x, s.y);
                queued = true;
                break;
            case K::Up:
                app.touchEnd(s.id, s.x, s.y);
                queued = true;
                break;
            case K::Cancel:
                app.touchCancel(s.id, s.x, s.y);
                queued = true;
                break;
            case K::Key:
                app.keyPress(s.key);
                app.keyRelease(s.key);
                queued = true;
                break;
            case K::Press:
                app.keyPress(s.key);
                queued = true;
                break;
            case K::Release:
                app.keyRelease(s.key);
                queued = true;
                break;
            case K::Java:
                app.engine().java().postNative(s.text, s.javaArgs);
                queued = true;
                break;
            case K::Panel:
                if (!hooks.openPanel || !hooks.openPanel(s.id, s.value)) {
                    ++failed;
                    std::fprintf(out, "panel (line %d): %s: no panel opened\n", s.line,
                                 s.source.c_str());
                }
                break;
            case K::TapNode:
                if (app.runningScene() && app.tapNode(s.text)) {
                    queued = true;
                } else {
                    ++failed;
                    std::fprintf(out, "tap (line %d): %s: no such node\n", s.line,
                                 s.source.c_str());
                }
                break;
            case K::Check: {
                bool ok = false;
                using C = ScriptStep::Check;
                switch (s.check) {
                    case C::Node:
                        ok = app.findNode(s.text) != nullptr && app.runningScene();
                        break;
                    case C::NoNode:
                        ok = app.runningScene() == nullptr || app.findNode(s.text) == nullptr;
                        break;
                    case C::Log:
                        ok = app.countLog(s.text) > 0;
                        break;
                    case C::NoLog:
                        ok = app.countLog(s.text) == 0;
                        break;
                    case C::Frames:
                        ok = compare(static_cast<long long>(app.engine().frameCount()), s.op,
                                     s.frames);
                        break;
                    case C::Scene:
                        ok = app.runningScene() && app.runningScene()->name() == s.text;
                        break;
                    case C::Text: {
                        eng::Node* node = app.runningScene() ? app.findNode(s.text) : nullptr;
                        ok = node && eng_testing::HeadlessApp::textOf(node) == s.value;
                        break;
                    }
                }
                ++checks;
                if (!ok) ++failed;
                std::fprintf(out, "check %d (line %d): %s: %s\n", checks, s.line, s.source.c_str(),
                             ok ? "ok" : "FAILED");
                break;
            }
        }
    }
    if (queued && !app.engine().hasEnded()) app.step();
    std::fprintf(out, "script: %d checks, %d failed\n", checks, failed);
    return failed;
}

}  // namespace zibhost
