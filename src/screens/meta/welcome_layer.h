#pragma once
// The title layer: the start screen with the version gate and the archive
// screen. Main thread only.
//
// not built yet: the start screen (login, logout, real-name check, title
// animation, cloud sync) and the archive screen (summaries, new, delete).
// This stand-in starts on a tap anywhere ("startArea") once the version
// check has passed, then shows three archive slots "BtnSave1" to "BtnSave3";
// a tap on a slot opens that archive and enters the menu scene, or shows an
// alert when the archive cannot be opened. It wears the "TitlePanel" layout
// as its picture, and each slot a card with its name.
#include "engine/core/scene.h"

namespace zib {

class WelcomeLayer : public eng::Layer {
public:
    // Autoreleased; null when init fails.
    static WelcomeLayer* create() { return eng::createAuto<WelcomeLayer>(); }
    bool init() override;

    // The platform reported a login.
    void loginSuccess();
    // The real-name level is known.
    void checkVerfiedBack();

    // The start tap: on with a passed version check, else a prompt (text 577
    // when the check failed, 578 otherwise) and the check is sent again.
    void startLogin();
    void showSavePanel();
    // Opens archive n (1 to 3): the menu scene, or an alert when it cannot
    // be opened.
    void openArchive(int archive);

private:
    eng::Node* startArea_ = nullptr;
    eng::Node* savePanel_ = nullptr;
};

}  // namespace zib
