#pragma once
// zibfight --window: a desktop window (SDL2) of the frame size showing what
// the drawing back end drew, with the mouse as touch 0 and the keyboard as
// keys (Escape is the back key). The game still draws offscreen; the window
// only shows each frame, so it needs no GPU or GL on the display.
#include <cstdio>
#include <functional>
#include <memory>
#include <string>

namespace eng {
class Engine;
class GlesBackend;
}  // namespace eng

namespace zibhost {

struct WindowRun {
    // Frames to run; negative: until the window is closed or the game ends.
    // After the last one the window stays open showing it until closed.
    long frames = -1;
    // Runs one frame (the session's step: clock and background work).
    std::function<void()> step;
    std::FILE* out = stdout;
};

// Opens the window and runs frames at the engine's animation interval,
// paced to the wall clock. Returns 0, or 2 with one line on out when no
// window can be opened (no display).
int runWindow(eng::Engine& engine, eng::GlesBackend& backend, const WindowRun& run);

}  // namespace zibhost
