// Session scripts for zibfight --script FILE. One step per line; blank lines
// and text after '#' are ignored; words are separated by spaces.
//
//   wait N              run N frames
//   wait Ts             run the frames covering T seconds ("wait 0.5s")
//   wait scene NAME [T] run frames until the scene of that name is in place
//                       and no transition runs; a check that fails after T s
//                       of game time (default 30), counted in frames
//                       (background threads are waited for before each
//                       frame, see Session::step).
//   wait log TEXT       run frames until a log line holds TEXT (the rest of
//                       the line); a check that fails after 60 s of game
//                       time, counted in frames
//   tap X Y [ID]        touch began and ended at design point (X, Y)
//   down X Y [ID]       touch began        (ID defaults to 0)
//   move X Y [ID]       touch moved
//   up X Y [ID]         touch ended
//   cancel X Y [ID]     touch cancelled
//   down node PATH [DX DY]  a touch step (down, move, up or cancel; touch
//                       0) at the middle of the node at PATH, as tap node
//                       finds it, moved by (DX, DY): drags and holds by
//                       name; fails when there is none
//   key NAME            key pressed and released (back, menu, backspace,
//   press NAME          enter, space, tab, left, right, up, down)
//   release NAME
//   java NAME [ARG...]  the Java side sends the native callback NAME, run at
//                       the next frame; an ARG "i:N" is an int, "" an empty
//                       text, anything else a text
//   joy press KEY       the battle's joystick: a key pressed, released, or
//   joy release KEY     both (tap); KEY a key id (0-3 directions, 4-9
//   joy tap KEY         buttons, 11-18 skills, 51-80 weapon skills) or up,
//                       down, left, right, attack, jump, dash
//   battle LEVEL        switches to the battle of that level (through the
//                       loading view, as a chapter entrance does)
//   option NAME VALUE   sets the game's integer option NAME ("option.json"
//                       key, e.g. hasGuide) to VALUE for the rest of the run
//   panel ID [PARAM]    the game's panel registry opens panel ID (with the
//                       rest of the line as its parameter) at once; fails
//                       when no panel opens
//   tap node PATH       a tap on the middle of the node at PATH (of its hit
//                       rect when it has one); fails when there is none
//   type PATH TEXT      the text input at PATH takes TEXT (the rest of the
//                       line) as if typed; fails when there is none
//   check node PATH     a node path ("Root/Panel/BtnOk") exists under the
//   check no-node PATH  running scene / does not
//   check log TEXT      a log line so far contains TEXT (the rest of the line)
//   check no-log TEXT
//   check frames OP N   the frame counter compared with N (== != >= <= > <)
//   check scene NAME    the running scene has that name
//   shot FILE           write a PNG picture of the last frame drawn (the
//                       rest of the line is the file name)
//   check text PATH TEXT  the node at PATH shows TEXT (the rest of the line;
//                       "" for none): a text, label, button title or text input
//
// Input steps are queued and dispatched at the next frame's input step, so
// put a wait between an input and the check of its effect. Each check (and
// each "wait scene") prints "check <n> (line <l>): <step>: ok", or
// "... FAILED (<what was found>)".
#include "host/script/script_runner.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <sstream>

#include "app/game_context.h"
#include "data/game_options.h"
#include "engine/core/engine.h"
#include "engine/core/node.h"
#include "engine/core/scene.h"
#include "engine/input/input_queue.h"
#include "engine/java/bridge.h"
#include "engine/ui/node_inspect.h"
#include "engine/ui/text_input.h"
#include "host/session.h"
#include "unit/joystick.h"

namespace zibhost {
namespace {

// The game time a "wait log" step waits at most.
constexpr double kWaitLogSeconds = 60.0;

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
    if (w.size() >= 2 && w[1] == "node") {
        if (w.size() != 3 && w.size() != 5) {
            why = w[0] + " node wants PATH [DX DY]";
            return false;
        }
        if (w.size() == 5 && (!number(w[3], s.x) || !number(w[4], s.y) || !std::isfinite(s.x) ||
                              !std::isfinite(s.y))) {
            why = "bad offset";
            return false;
        }
        s.atNode = true;
        s.text = w[2];
        return true;
    }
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

// A joystick key by id or by name.
bool parseJoyKey(const std::string& w, int& key) {
    static const std::pair<const char*, int> names[] = {
        {"up", zib::Joystick::UP},         {"down", zib::Joystick::DOWN},
        {"left", zib::Joystick::LEFT},     {"right", zib::Joystick::RIGHT},
        {"attack", zib::Joystick::ATTACK}, {"jump", zib::Joystick::JUMP},
        {"dash", zib::Joystick::DASH}};
    for (auto& [name, id] : names) {
        if (w == name) {
            key = id;
            return true;
        }
    }
    return number(w, key);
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
    if (cmd == "wait" && w.size() >= 2 && w[1] == "log") {
        s.kind = ScriptStep::Kind::WaitLog;
        s.seconds = kWaitLogSeconds;
        s.text = restAfter(line, 2);
        if (s.text.empty()) {
            why = "wait log wants TEXT";
            return false;
        }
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
    if (cmd == "type") {
        s.kind = ScriptStep::Kind::Type;
        if (w.size() < 3) {
            why = "type wants PATH TEXT";
            return false;
        }
        s.text = w[1];
        s.value = restAfter(line, 2);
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
    if (cmd == "joy") {
        s.kind = ScriptStep::Kind::Joy;
        const bool known = w.size() == 3 && (w[1] == "press" || w[1] == "release" || w[1] == "tap");
        if (!known || !parseJoyKey(w[2], s.id)) {
            why =
                "joy wants press, release or tap and a key (an id, or up, down, left, right, "
                "attack, jump, dash)";
            return false;
        }
        s.joyOp = w[1] == "press"
                      ? ScriptStep::JoyOp::Press
                      : (w[1] == "release" ? ScriptStep::JoyOp::Release : ScriptStep::JoyOp::Tap);
        return true;
    }
    if (cmd == "battle") {
        s.kind = ScriptStep::Kind::Battle;
        if (w.size() != 2 || !number(w[1], s.id) || s.id <= 0) {
            why = "battle wants a level id";
            return false;
        }
        return true;
    }
    if (cmd == "option") {
        s.kind = ScriptStep::Kind::Option;
        if (w.size() != 3 || !zib::option::isIntKey(w[1]) || !number(w[2], s.id)) {
            why = "option wants the name of an integer option of option.json and a value";
            return false;
        }
        s.text = w[1];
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
            // A text can be empty: written "" (two quotes).
            if (s.value == "\"\"") s.value.clear();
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
    if (cmd == "shot") {
        s.kind = ScriptStep::Kind::Shot;
        s.text = restAfter(line, 1);
        if (s.text.empty()) {
            why = "shot wants a file name";
            return false;
        }
        return true;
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

bool hasShotSteps(const std::vector<ScriptStep>& steps) {
    for (const ScriptStep& s : steps)
        if (s.kind == ScriptStep::Kind::Shot) return true;
    return false;
}

namespace {

bool sceneInPlace(Session& session, const std::string& name) {
    eng::Scene* scene = session.runningScene();
    return scene && scene->name() == name && !session.engine().isTransitionRunning() &&
           !session.engine().pendingScene();
}

// "the running scene is LoadingLayer, a transition running", for reports.
std::string sceneState(Session& session) {
    eng::Scene* scene = session.runningScene();
    if (!scene) return "no scene is running";
    std::string out =
        "the running scene is " + (scene->name().empty() ? "(unnamed)" : scene->name());
    if (session.engine().isTransitionRunning()) out += ", a transition running";
    if (eng::Scene* next = session.engine().pendingScene())
        out += ", " + (next->name().empty() ? std::string("a scene") : next->name()) + " coming";
    return out;
}

// The names of a node's children, for a failed node check: "BtnCancel,
// TxtTitle and 2 unnamed".
std::string childNames(eng::Node* node) {
    constexpr size_t kShown = 12;
    std::string out;
    size_t named = 0, unnamed = 0;
    for (eng::Node* child : node->children()) {
        if (child->name().empty()) {
            ++unnamed;
            continue;
        }
        if (named++ < kShown) out += (out.empty() ? "" : ", ") + child->name();
    }
    if (named > kShown) out += " and " + std::to_string(named - kShown) + " more";
    if (unnamed > 0) out += (out.empty() ? "" : " and ") + std::to_string(unnamed) + " unnamed";
    return out.empty() ? "no children" : out;
}

// Where a node path stops: the deepest part found, and what it holds.
std::string nodeMiss(Session& session, const std::string& path) {
    eng::Node* at = session.runningScene();
    if (!at) return "no scene is running";
    std::string reached;
    size_t start = 0;
    while (start <= path.size()) {
        const size_t slash = path.find('/', start);
        const std::string part =
            path.substr(start, slash == std::string::npos ? std::string::npos : slash - start);
        if (!part.empty()) {
            eng::Node* next = Session::findByName(at, part);
            if (!next) break;
            at = next;
            reached += (reached.empty() ? "" : "/") + part;
        }
        if (slash == std::string::npos) break;
        start = slash + 1;
    }
    const std::string holder =
        reached.empty()
            ? "the scene " + (at->name().empty() ? std::string("(unnamed)") : at->name())
            : reached;
    const std::string names = childNames(at);
    return holder + (names == "no children" ? " has no children" : " has " + names);
}

std::string quotedLine(const LogLine& line) {
    return "\"" + line.tag + ": " + line.text + "\"";
}

bool lineHolds(const LogLine& line, const std::string& text) {
    return line.tag.find(text) != std::string::npos || line.text.find(text) != std::string::npos;
}

// The check's verdict, and what was found when it failed.
bool runCheck(Session& session, const ScriptStep& s, std::string& found) {
    using C = ScriptStep::Check;
    switch (s.check) {
        case C::Node:
            if (session.findNode(s.text) && session.runningScene()) return true;
            found = nodeMiss(session, s.text);
            return false;
        case C::NoNode:
            if (!session.runningScene() || !session.findNode(s.text)) return true;
            found = "found it; " + sceneState(session);
            return false;
        case C::Log: {
            const std::vector<LogLine> lines = session.logLines();
            for (const LogLine& l : lines)
                if (lineHolds(l, s.text)) return true;
            if (lines.empty()) {
                found = "nothing was logged";
                return false;
            }
            constexpr size_t kLast = 3;
            const size_t from = lines.size() > kLast ? lines.size() - kLast : 0;
            found = "no line holds it; the last: ";
            for (size_t i = from; i < lines.size(); ++i)
                found += (i > from ? ", " : "") + quotedLine(lines[i]);
            return false;
        }
        case C::NoLog: {
            const std::vector<LogLine> lines = session.logLines();
            for (const LogLine& l : lines) {
                if (lineHolds(l, s.text)) {
                    found = "logged " + quotedLine(l);
                    return false;
                }
            }
            return true;
        }
        case C::Frames: {
            const auto frame = static_cast<long long>(session.engine().frameCount());
            if (compare(frame, s.op, s.frames)) return true;
            found = "frame " + std::to_string(frame);
            return false;
        }
        case C::Scene:
            if (session.runningScene() && session.runningScene()->name() == s.text) return true;
            found = sceneState(session);
            return false;
        case C::Text: {
            eng::Node* node = session.runningScene() ? session.findNode(s.text) : nullptr;
            if (!node) {
                found = nodeMiss(session, s.text);
                return false;
            }
            const std::string shown = eng::ui::textOf(node);
            if (shown == s.value) return true;
            found = "it shows \"" + shown + "\"";
            return false;
        }
    }
    return false;
}

}  // namespace

int runScript(Session& session, const std::vector<ScriptStep>& steps, std::FILE* out,
              const ScriptHooks& hooks) {
    int failed = 0;
    int checks = 0;
    int shotsFailed = 0;
    bool queued = false;
    eng::Engine& engine = session.engine();
    eng::InputQueue& input = engine.inputQueue();
    auto report = [&](const ScriptStep& s, bool ok, const std::string& found) {
        ++checks;
        if (!ok) ++failed;
        if (ok)
            std::fprintf(out, "check %d (line %d): %s: ok\n", checks, s.line, s.source.c_str());
        else
            std::fprintf(out, "check %d (line %d): %s: FAILED (%s)\n", checks, s.line,
                         s.source.c_str(), found.c_str());
    };
    using Kind = eng::InputEvent::Kind;
    for (const ScriptStep& s : steps) {
        if (engine.hasEnded()) {
            std::fprintf(out, "script: the game ended at line %d\n", s.line);
            break;
        }
        using K = ScriptStep::Kind;
        switch (s.kind) {
            case K::WaitFrames:
                session.step(s.frames);
                queued = false;
                break;
            case K::WaitSeconds:
                session.advance(s.seconds);
                queued = false;
                break;
            case K::WaitScene: {
                queued = false;
                // Counted in frames: game time, whatever the machine's speed.
                const double interval = engine.animationInterval();
                const long budget = static_cast<long>(std::ceil(s.seconds / interval - 1e-6));
                long ran = 0;
                while (!sceneInPlace(session, s.text) && ran < budget && !engine.hasEnded()) {
                    session.step();
                    ++ran;
                }
                if (sceneInPlace(session, s.text)) {
                    report(s, true, {});
                } else {
                    char why[96];
                    std::snprintf(why, sizeof why, "%s after %g s of game time (%ld frames); ",
                                  engine.hasEnded() ? "the game ended" : "timed out", s.seconds,
                                  ran);
                    report(s, false, why + sceneState(session));
                }
                break;
            }
            case K::WaitLog: {
                queued = false;
                const double interval = engine.animationInterval();
                const long budget = static_cast<long>(std::ceil(s.seconds / interval - 1e-6));
                // Each frame looks only at the lines it has not seen.
                size_t seen = 0;
                auto logged = [&] {
                    const std::vector<LogLine> lines = session.logLinesFrom(seen);
                    seen += lines.size();
                    return std::any_of(lines.begin(), lines.end(),
                                       [&](const LogLine& l) { return lineHolds(l, s.text); });
                };
                long ran = 0;
                bool found = logged();
                while (!found && ran < budget && !engine.hasEnded()) {
                    session.step();
                    ++ran;
                    found = logged();
                }
                if (found) {
                    report(s, true, {});
                } else {
                    char why[96];
                    std::snprintf(why, sizeof why, "%s after %g s of game time (%ld frames)",
                                  engine.hasEnded() ? "the game ended" : "timed out", s.seconds,
                                  ran);
                    report(s, false, why);
                }
                break;
            }
            case K::Tap:
                input.touch(Kind::TouchBegan, s.id, {s.x, s.y});
                input.touch(Kind::TouchEnded, s.id, {s.x, s.y});
                queued = true;
                break;
            case K::Down:
            case K::Move:
            case K::Up:
            case K::Cancel: {
                eng::Vec2 at{s.x, s.y};
                if (s.atNode) {
                    eng::Node* node = session.runningScene() ? session.findNode(s.text) : nullptr;
                    if (!node) {
                        ++failed;
                        std::fprintf(out, "touch (line %d): %s: no such node\n", s.line,
                                     s.source.c_str());
                        break;
                    }
                    at = eng::ui::tapPoint(*node) + eng::Vec2{s.x, s.y};
                }
                const Kind kind =
                    s.kind == K::Down
                        ? Kind::TouchBegan
                        : (s.kind == K::Move
                               ? Kind::TouchMoved
                               : (s.kind == K::Up ? Kind::TouchEnded : Kind::TouchCancelled));
                input.touch(kind, s.id, at);
                queued = true;
                break;
            }
            case K::Key:
                input.key(s.key, true);
                input.key(s.key, false);
                queued = true;
                break;
            case K::Press:
                input.key(s.key, true);
                queued = true;
                break;
            case K::Release:
                input.key(s.key, false);
                queued = true;
                break;
            case K::Java:
                engine.java().postNative(s.text, s.javaArgs);
                queued = true;
                break;
            case K::Panel:
                if (!hooks.openPanel || !hooks.openPanel(s.id, s.value)) {
                    ++failed;
                    std::fprintf(out, "panel (line %d): %s: no panel opened\n", s.line,
                                 s.source.c_str());
                }
                break;
            case K::TapNode: {
                eng::Node* node = session.runningScene() ? session.findNode(s.text) : nullptr;
                if (node) {
                    const eng::Vec2 at = eng::ui::tapPoint(*node);
                    input.touch(Kind::TouchBegan, 0, at);
                    input.touch(Kind::TouchEnded, 0, at);
                    queued = true;
                } else {
                    ++failed;
                    std::fprintf(out, "tap (line %d): %s: no such node\n", s.line,
                                 s.source.c_str());
                }
                break;
            }
            case K::Type: {
                eng::Node* node = session.runningScene() ? session.findNode(s.text) : nullptr;
                auto* field = dynamic_cast<eng::ui::TextInput*>(node);
                if (field) {
                    field->setString(s.value);
                } else {
                    ++failed;
                    std::fprintf(out, "type (line %d): %s: no text input there\n", s.line,
                                 s.source.c_str());
                }
                break;
            }
            case K::Joy: {
                // The controls write the key state directly; the battle
                // frame reads and then clears the events.
                zib::Joystick* joy = zib::Joystick::instance();
                if (s.joyOp != ScriptStep::JoyOp::Release) joy->pressButton(s.id);
                if (s.joyOp != ScriptStep::JoyOp::Press) joy->releaseButton(s.id);
                queued = true;
                break;
            }
            case K::Battle:
                zib::GameContext::switchToBattleScene(s.id, true, false, 0, false);
                queued = true;
                break;
            case K::Option:
                zib::option::setInt(s.text, s.id);
                break;
            case K::Shot: {
                std::string error = "no drawing back end";
                if (hooks.shot && hooks.shot(s.text, error)) {
                    std::fprintf(out, "shot (line %d): frame %llu to %s\n", s.line,
                                 static_cast<unsigned long long>(engine.frameCount()),
                                 s.text.c_str());
                } else {
                    ++shotsFailed;
                    std::fprintf(out, "shot (line %d): %s: FAILED: %s\n", s.line, s.text.c_str(),
                                 error.c_str());
                }
                break;
            }
            case K::Check: {
                std::string found;
                const bool ok = runCheck(session, s, found);
                report(s, ok, found);
                break;
            }
        }
    }
    if (queued && !engine.hasEnded()) session.step();
    if (shotsFailed > 0)
        std::fprintf(out, "script: %d checks, %d failed; %d shots not written\n", checks, failed,
                     shotsFailed);
    else
        std::fprintf(out, "script: %d checks, %d failed\n", checks, failed);
    return failed + shotsFailed;
}

}  // namespace zibhost
