#pragma once
// The game's application object: one per process, made by the host's start
// entry and run by the engine. Its launch fixes the screen geometry and the
// search paths and brings the shared services up, in a fixed order, before
// the start-up loading scene is shown. Main thread only.
#include <memory>
#include <string>
#include <vector>

#include "engine/core/application.h"

class GameApplication : public eng::Application {
public:
    // The design resolution, and the frame ratio from which the view keeps
    // the height (the single-precision float nearest to 5/3).
    static constexpr float kDesignWidth = 800;
    static constexpr float kDesignHeight = 480;
    static constexpr float kWideRatio = 1.6666666f;

    // The resource search paths, in the order they are searched.
    static const std::vector<std::string>& searchPaths();
    // Whether a frame of that size counts as wide (fixed height).
    static bool isWideFrame(float width, float height);

    GameApplication();
    // Flushes the preferences and ends the audio engine.
    ~GameApplication() override;

    void initGLContextAttrs() override;
    // Always true: launch has no failure exit.
    bool launch() override;
    // Stops the loop; in a battle that may be paused opens the pause panel;
    // in the menu or a battle saves the archive (and asks for an advert
    // unless the pause panel is open); pauses the music; flushes the
    // preferences.
    void enterBackground() override;
    // Starts the loop, resets the server clock, resumes the music.
    void enterForeground() override;

    // The device model; two models have a screen notch.
    static void setDeviceVersion(const std::string& version);

    // Why start-up stopped, for the host to report (one line); empty unless
    // it did. launch clears it.
    static const std::string& startFailure();
    // Stops the game during start-up, before any scene of play: logs why,
    // keeps it for startFailure and ends the engine's run. Main thread.
    static void failStart(const std::string& why);
};

// The start entry the host calls once: one log line, then the application.
std::unique_ptr<GameApplication> createGameApplication();
