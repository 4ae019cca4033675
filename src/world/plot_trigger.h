#pragma once
// Turns a game moment into a chapter start through "PlotTriggerData": the
// first row (in id order) of the moment's type whose value matches starts
// its chapter. Main thread only.
#include <functional>

namespace zib {

class PlotTrigger {
public:
    enum TriggerType {
        // A battle scene started (the level's current scene id), 0.2 s.
        BATTLE_START = 1,
        // A scene change inside a level (the new scene id), at once.
        SCENE_CHANGE = 2,
        // A battle ended (the level id), 2 s, with the rest of the end.
        BATTLE_END = 4,
    };

    static PlotTrigger& instance();
    void init() {}
    // True when a chapter started; then callback runs at its end. False
    // (callback never run) without a matching row or when the chapter does
    // not start.
    bool checkTrigger(int type, int value, float delay, std::function<void()> callback);
};

}  // namespace zib
