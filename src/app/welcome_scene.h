#pragma once
// The title scene: a thin host for the title layer that plays the title
// music and answers the back key. Made by GameContext::switchToWelcomeScene.
#include "engine/core/scene.h"
#include "engine/input/key.h"

namespace eng {
class Event;
}

namespace zib {

class WelcomeLayer;

class WelcomeScene : public eng::Scene {
public:
    // Autoreleased; null when init fails.
    static WelcomeScene* create();
    // Adds the title layer, listens for the back key and closes the save
    // database of any open archive.
    bool init() override;
    // Plays the title music.
    void onEnter() override;

    // The platform's login and real-name answers, for the title layer.
    void loginSuccess();
    void checkVerfiedBack();

    void onKeyReleased(eng::Key key, eng::Event* event);

    WelcomeLayer* getWelcomeLayer() const { return layer_; }

private:
    WelcomeLayer* layer_ = nullptr;  // a child
};

// The back key of the title and menu scenes: escape (the phone's back key)
// and backspace count and stop there. With "needQuit" "1" the game quits at
// once; otherwise an alert asks first (text 580).
void handleBackKey(eng::Key key, eng::Event* event);

}  // namespace zib
