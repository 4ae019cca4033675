#pragma once
// Replays a session script (zibfight --script FILE) over a HeadlessApp: the
// format is described at the top of script_runner.cpp.
#include <cstdio>
#include <functional>
#include <string>
#include <vector>

#include "engine/input/key.h"
#include "engine/java/java_side.h"

namespace eng_testing {
class HeadlessApp;
}

namespace zibhost {

struct ScriptStep {
    enum class Kind {
        WaitFrames,
        WaitSeconds,
        WaitScene,
        Tap,
        Down,
        Move,
        Up,
        Cancel,
        Key,
        Press,
        Release,
        Java,
        Panel,
        TapNode,
        Check
    };
    enum class Check { Node, NoNode, Log, NoLog, Frames, Scene, Text };
    Kind kind = Kind::WaitFrames;
    int line = 0;
    long frames = 0;
    double seconds = 0;  // also the real-time limit of WaitScene
    float x = 0, y = 0;
    int id = 0;
    eng::Key key = eng::Key::None;
    Check check = Check::Node;
    std::string text;   // path, log text, scene name or callback name
    std::string value;  // the text a check text expects; a panel's parameter
    eng::java::Args javaArgs;
    std::string op;      // frames comparison: == != >= <= > <
    std::string source;  // the line as written, for the report
};

// Parses the whole script; false with "line N: why" on the first bad line.
bool parseScript(const std::string& text, std::vector<ScriptStep>& steps, std::string& error);

// What the game lends the runner: the panel registry for "panel ID [PARAM]"
// (true when a panel was opened or brought to the front).
struct ScriptHooks {
    std::function<bool(int id, const std::string& param)> openPanel;
};

// Runs the steps, printing one line per check to out; returns the number of
// failed checks and steps (a panel that does not open, a node to tap that is
// missing). Input still queued at the end gets one more frame.
int runScript(eng_testing::HeadlessApp& app, const std::vector<ScriptStep>& steps, std::FILE* out,
              const ScriptHooks& hooks = {});

}  // namespace zibhost
