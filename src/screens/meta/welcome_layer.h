#pragma once
// The start screen, the one layer of the title scene: the version text, the
// animated title, the quit button, and the road from launch to play. That
// road passes the version gate, the optional platform login (with logout and
// per-kind login buttons), the optional real-name gate with the minors' play
// hours, and the start itself: a first player of a build with the tutorial
// goes straight into its fight, every other one meets the archive screen
// (SavePanel), faded in over the title.
//
// loginState: 0 not logged in, 1 waiting for an answer (the platform's login
// or real-name answer, or the server time), 2 ready. Taps do nothing while it
// is 1, so it never stays 1: a refused or failed time request, and any wait
// longer than ANSWER_TIMEOUT, go back to the state the wait left.
// Main thread only.
#include <cstdint>
#include <string>
#include <vector>

#include "engine/core/scene.h"

namespace eng {
class Sprite;
}  // namespace eng

namespace eng::ui {
class Button;
class Panel;
class Widget;
}  // namespace eng::ui

namespace zib {

class SavePanel;

class WelcomeLayer : public eng::Layer {
public:
    static constexpr int STATE_LOGGED_OUT = 0;
    static constexpr int STATE_BUSY = 1;
    static constexpr int STATE_READY = 2;
    // Seconds an answer may take before the screen takes taps again.
    static constexpr float ANSWER_TIMEOUT = 30.0f;
    // The first fight of a first player, with the tutorial in the build.
    static constexpr int GUIDE_LEVEL = 9001;
    // Login buttons "login1.png", "login2.png", ... are looked for up to this.
    static constexpr int MAX_LOGIN_BUTTONS = 9;
    static constexpr const char* REAL_NAME_FAILED = "实名认证失败，请重试！";
    static constexpr const char* OUT_OF_HOURS = "当前时段不能登录，请稍后再试！";
    // The per-account preference: the first start took the tutorial road.
    static constexpr const char* GUIDE_FIGHT_KEY = "isGuidePlotFight";

    // Autoreleased; null when init fails.
    static WelcomeLayer* create() { return eng::createAuto<WelcomeLayer>(); }
    ~WelcomeLayer() override;
    // Builds the screen; a missing picture, skeleton or layout leaves its
    // part out.
    bool init() override;
    // Starts the login at once when one is needed and none is known;
    // otherwise the screen is ready.
    void onEnter() override;
    void onExit() override;

    // What moves the screen on: the start area (type 0), a login button
    // (its number) or the screen itself (no sender: no click sound).
    // Nothing while waiting; with the version check not passed a prompt
    // (577 refused, 578 otherwise) and the check is sent again.
    void startLogin(eng::Ref* sender, int loginType);
    // The logout button: a fresh login (type -1), unless waiting.
    void reStartLogin(eng::Ref* sender);
    // The platform's login answer: ready with an account, logged out
    // without one.
    void loginSuccess();
    // The real-name class is known: a failure tip, the start (adults), or
    // for a minor the server time and then the start within the play hours
    // (08:00-21:59 in UTC+8) or a tip.
    void checkVerfiedBack();
    // The tutorial's fight for a first player, else the archive screen.
    void startGame();
    // Makes and shows or hides the start area, the logout button and the
    // login buttons for the current state.
    void showStartBtns();
    // Fades the archive screen in over its cover (once; refresh re-reads the
    // summaries), and out.
    void showSavePanel(eng::Ref* sender, bool refresh);
    void hideSavePanel(eng::Ref* sender);
    // Asks the server about the heroes of the archives ("CID" + n); nothing
    // on the screen sends it.
    void checkSyncButtonState();
    void onGetSyncState(int code, const std::string& reply);
    // Cloud sync does not exist on this platform.
    void changeSyncingButtonState(bool /*on*/) {}
    void iCloudSyncing(eng::Ref* /*sender*/) {}
    void loadDocument(eng::Ref* /*sender*/) {}
    void showSyncingStateMask() {}
    void hideSyncingStateMask(float /*dt*/) {}

    int getLoginState() const { return loginState; }
    int getSyncState() const { return syncState; }
    SavePanel* getSavePanel() const { return savePanel; }
    eng::Sprite* getSaveCover() const { return saveCover; }
    eng::ui::Widget* getStartArea() const { return startArea; }
    eng::ui::Button* getLogoutButton() const { return logoutButton; }
    const std::vector<eng::ui::Button*>& getLoginButtons() const { return loginButtons; }

private:
    void startWelcome();
    // loginState 1 until an answer; back to fallback after ANSWER_TIMEOUT.
    void waitForAnswer(int fallback);
    // The answer came: no time-out any more.
    void answered();
    void onAnswerTimeout();
    // The minors' play hours, once the server time is known.
    void checkPlayHours();
    void onPlayHoursTime();
    void onNetTimeUpdate(void* userData);

    int loginState = STATE_LOGGED_OUT;
    int syncState = 0;
    // Everything but the quit button hangs on it, at the visible origin.
    eng::Node* contentNode = nullptr;
    // The layer's size, clipping; holds contentNode.
    eng::ui::Panel* rootLayout = nullptr;
    // Made the first time the archive screen shows; its tag is 1 while the
    // screen is shown.
    eng::Sprite* saveCover = nullptr;
    SavePanel* savePanel = nullptr;
    eng::ui::Widget* startArea = nullptr;
    eng::ui::Button* logoutButton = nullptr;
    std::vector<eng::ui::Button*> loginButtons;
    // Where a wait that runs out goes back to.
    int waitFallback = STATE_LOGGED_OUT;
    // The server-time request of the play-hours check while it runs; 0 none.
    uint64_t netTicket = 0;
};

}  // namespace zib
