#pragma once
// Replays a session script (zibfight --script FILE) over the host's session:
// the format is described at the top of script_runner.cpp.
#include <cstdio>
#include <functional>
#include <string>
#include <vector>

#include "engine/input/key.h"
#include "engine/java/java_side.h"

namespace zibhost {

class Session;

struct ScriptStep {
    enum class Kind {
        WaitFrames,
        WaitSeconds,
        WaitScene,
        WaitLog,
        Tap,
        Down,
        Move,
        Up,
        Cancel,
        Key,
        Press,
        Release,
        Java,
        Joy,
        Battle,
        Option,
        Panel,
        TapNode,
        Type,
        Check,
        Shot
    };
    enum class JoyOp { Press, Release, Tap };
    enum class Check { Node, NoNode, Log, NoLog, Frames, Scene, Text };
    Kind kind = Kind::WaitFrames;
    int line = 0;
    long frames = 0;
    double seconds = 0;   // also the game-time limit of WaitScene and WaitLog
    float x = 0, y = 0;   // also the offset of a touch step at a node
    bool atNode = false;  // a touch step at the node of the path in text
    int id = 0;           // also the joystick key, the battle's level id and an option's value
    JoyOp joyOp = JoyOp::Tap;
    eng::Key key = eng::Key::None;
    Check check = Check::Node;
    std::string text;   // path, log text, scene name, callback name, shot file or option
    std::string value;  // the text a check text expects; a panel's parameter
    eng::java::Args javaArgs;
    std::string op;      // frames comparison: == != >= <= > <
    std::string source;  // the line as written, for the report
};

// Parses the whole script; false with "line N: why" on the first bad line.
bool parseScript(const std::string& text, std::vector<ScriptStep>& steps, std::string& error);
// Whether any step is a shot (the run then needs the drawing back end).
bool hasShotSteps(const std::vector<ScriptStep>& steps);

// What the host lends the steps that need more than the engine.
struct ScriptHooks {
    // Writes a picture of the last frame drawn; false with a message.
    std::function<bool(const std::string& file, std::string& error)> shot;
    // The game's panel registry for "panel ID [PARAM]": true when a panel
    // was opened or brought to the front.
    std::function<bool(int id, const std::string& param)> openPanel;
};

// Runs the steps over the session (launched), printing one line per check,
// scene wait and shot to out, then a summary line; returns the number of
// failed checks, scene waits, shots and steps (a panel that does not open, a
// node to tap that is missing). Input still queued at the end gets one more
// frame.
int runScript(Session& session, const std::vector<ScriptStep>& steps, std::FILE* out,
              const ScriptHooks& hooks = {});

}  // namespace zibhost
