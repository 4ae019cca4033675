#pragma once
// The menu scene: a thin host for the world map panel that plays the main
// music. Made by GameContext::switchToMenuScene.
#include <string>

#include "engine/core/scene.h"
#include "engine/input/key.h"

namespace eng {
class Event;
}

namespace zib {

class WorldMapPanel;

class MenuScene : public eng::Scene {
public:
    // The editions whose menu answers the back key.
    static bool channelHasMenuBackKey(const std::string& channel);

    // Autoreleased; null when init fails.
    static MenuScene* create();
    bool init() override;
    // A black cover fades out, the feedback layer moves in, the world map
    // panel is made and the main music plays.
    void onEnterTransitionFinished() override;
    // The world map panel is removed and forgotten.
    void onExitTransitionStarted() override;

    void onKeyReleased(eng::Key key, eng::Event* event);

    // Null until the scene has entered.
    WorldMapPanel* getWorldMapPanel() const { return worldMap_; }

private:
    WorldMapPanel* worldMap_ = nullptr;  // a child
};

}  // namespace zib
