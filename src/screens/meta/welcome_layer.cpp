/*
 * Builds the title screen and drives the way from a tap to the archive screen or the tutorial's
 * fight as a small state machine on loginState. init() builds the nodes once, onEnter() picks the
 * first state, and taps come in through startLogin() and reStartLogin(). A step that needs an
 * answer from outside first calls waitForAnswer(), which blocks taps and arms a time-out; the
 * handler of the answer calls answered() and sets the next state. showStartBtns() then fits the
 * buttons to that state. netTicket marks the running server-time request, and saveCover's tag
 * tells whether the archive screen is up.
 */
#include "screens/meta/welcome_layer.h"

#include <rapidjson/document.h>

#include "app/audio.h"
#include "app/consts.h"
#include "app/game_context.h"
#include "app/visible_rect.h"
#include "data/game_options.h"
#include "data/package_loader.h"
#include "data/resource_manager.h"
#include "data/template_reader.h"
#include "engine/base/log.h"
#include "engine/core/engine.h"
#include "engine/format/json.h"
#include "engine/input/custom_event.h"
#include "engine/input/event_hub.h"
#include "engine/input/listeners.h"
#include "engine/nodes/particles.h"
#include "engine/nodes/sprite.h"
#include "engine/prefs/preferences.h"
#include "engine/render/texture_store.h"
#include "engine/sched/basic_actions.h"
#include "engine/sched/composite_actions.h"
#include "engine/sched/node_actions.h"
#include "engine/ui/button.h"
#include "engine/ui/panel.h"
#include "engine/ui/text.h"
#include "gui/action_caster.h"
#include "platform/net_call.h"
#include "platform/net_time.h"
#include "platform/platform_interface.h"
#include "platform/talking_data_ga_proxy.h"
#include "save/user_key.h"
#include "screens/meta/save_panel.h"
#include "skeleton/skeleton_node.h"

namespace zib {

namespace {

constexpr const char* kTag = "title";
// Names the time-out's timer, so that answered() cancels the one waitForAnswer() armed.
constexpr const char* kTimeoutKey = "answerTimeout";
// This pair identifies the sync request: checkSyncButtonState() sends with it and the destructor
// releases the callback by it, so both must use the same constants.
constexpr const char* kSyncModel = "Gift";
constexpr const char* kSyncFunc = "getSyncState";
// The failure prompt of the server-time request.
constexpr int TEXT_NO_SERVER_TIME = 563;
constexpr int TEXT_VERSION_REFUSED = 577;
constexpr int TEXT_VERSION_PENDING = 578;
constexpr int TEXT_QUIT = 580;
constexpr float kFadeSeconds = 0.3f;
// The archive screen starts 0.15 s after its cover and fades for 0.15 s: 0.15 + 0.15 = 0.3 s, so
// it is full at about the same time as the cover with its kFadeSeconds.
constexpr float kPanelDelay = 0.15f;
constexpr float kPanelFade = 0.15f;
constexpr float kBlinkSeconds = 1.0f;
const eng::Color4B kVersionColour{223, 199, 167, 255};

// The layer covers what the screen shows of the game (the 800 x 480 design,
// wider on a wide screen): its corners are the visible corners.
const eng::Size& visibleSize() {
    return VisibleRect::getLayerSize();
}

void click(eng::Ref* sender) {
    if (sender) Audio::playEffect("BtnClick");
}

}  // namespace

WelcomeLayer::~WelcomeLayer() {
    // Nothing of the server or the clock may call into a layer that is gone.
    NetCall::releaseCallback(kSyncModel, kSyncFunc);
    if (netTicket) GameContext::stopNetTime(netTicket);
}

// Fails when startWelcome() ended without an archive screen, because startGame() later uses
// savePanel without testing it.
bool WelcomeLayer::init() {
    if (!eng::Layer::init()) return false;
    setName("WelcomeLayer");
    setContentSize(VisibleRect::getLayerSize());
    startWelcome();
    return savePanel != nullptr;
}

// contentNode's children are layered by z order: the title and the start area at 0, texts, buttons
// and the cover at 1, the archive screen at 2. That lets the cover veil the title and still lie
// below the archive screen.
void WelcomeLayer::startWelcome() {
    const eng::Size& visible = visibleSize();
    // The title's pictures: the start picture, the quit button and the
    // archives' chapter pictures.
    PackageLoader::instance()->genUIPackage("Save");

    rootLayout = eng::ui::Panel::create();
    rootLayout->setName("rootLayout");
    rootLayout->setContentSize(visible);
    rootLayout->setClippingEnabled(true);
    addChild(rootLayout);
    contentNode = eng::Node::create();
    contentNode->setName("contentNode");
    rootLayout->addChild(contentNode);

    auto* version = eng::ui::Text::create(GameContext::versionDes, "STXINGKA.TTF", 16);
    version->setName("TxtVersion");
    version->enableOutline(eng::Color4B(0, 0, 0, 255), 1);
    version->setTextColor(kVersionColour);
    // The right edge is the fixed point, 30 from the screen's edge, so a longer version text grows
    // to the left.
    version->setAnchorPoint({1, 0.5f});
    version->setPosition(visible.width - 30, 20);
    contentNode->addChild(version, 1);

    if (GameContext::channelDes == "KELVA" && eng::Engine::get().files().exists("kelva.png")) {
        if (eng::Sprite* logo = eng::Sprite::create("kelva.png")) {
            logo->setName("kelva");
            logo->setAnchorPoint({0, 1});
            logo->setPosition(40, visible.height - 10);
            contentNode->addChild(logo, 1);
        }
    }

    skel::SkeletonNode* title = ResourceManager::instance().makeSkeletonAnimation("gameLogin", 0);
    if (title && title->hasAnimation("flyin")) {
        title->setName("gameLogin");
        title->setAnchorPoint({0.5f, 0.5f});
        title->setPosition(visible.width / 2, visible.height / 2);
        contentNode->addChild(title);
        title->setAnimation(0, "flyin", false);
        // "flyin" plays once, then "loopplay" repeats. The listener removes itself, or each later
        // round of the loop would come here again, restart the animation and offer the login once
        // more.
        title->setCompleteListener([title](int /*track*/, int /*loops*/) {
            if (title->hasAnimation("loopplay")) title->setAnimation(0, "loopplay", true);
            title->setCompleteListener(nullptr);
            PlatformInterface::displayZellLogin();
        });
    } else {
        // Without its title the edition's operator login is still offered.
        ENG_LOGW(kTag, "the title animation \"gameLogin\" is missing");
        PlatformInterface::displayZellLogin();
    }

    if (eng::ParticleSystem* sparks = eng::ParticleSystem::create("WelcomeLayerParticle.plist")) {
        sparks->setName("WelcomeLayerParticle");
        sparks->setPosition(visible.width - 80, 60);
        contentNode->addChild(sparks, 1);
    }

    savePanel = SavePanel::create();
    if (!savePanel) {
        ENG_LOGE(kTag, "the archive screen cannot be built");
        return;
    }
    // Hidden until showSavePanel() reveals it; building it here lets init() report a failure at
    // once.
    savePanel->setVisible(false);
    // Lets the fades on the panel reach its children too.
    savePanel->setCascadeOpacityEnabled(true);
    savePanel->addClickEventListener([this](eng::Ref* sender) { hideSavePanel(sender); });
    contentNode->addChild(savePanel, 2);

    auto* quit = eng::ui::Button::create("quit.png", "", "", eng::ui::ResType::Frame);
    quit->setName("BtnQuit");
    quit->setPosition(30, visible.height - 30);
    quit->addClickEventListener([](eng::Ref*) {
        Audio::playEffect("BtnClick");
        // With "1" the platform gets the request directly; otherwise it is handed to an alert as a
        // callback and waits for the player.
        if (GameContext::needQuit == "1") {
            PlatformInterface::quitRequest();
            return;
        }
        ActionCaster::instance()->showAlert(
            nullptr, languageText(TEXT_QUIT), [] { PlatformInterface::quitRequest(); }, nullptr);
    });
    addChild(quit);
}

void WelcomeLayer::onEnter() {
    eng::Layer::onEnter();
    // Registered on every enter with this as the owner; onExit() removes it by the same event and
    // owner, so repeated enters do not pile up listeners.
    eng::Engine::get().eventHub().addCustom(
        NetTime::kUpdateEvent,
        [this](eng::EventCustom* event) { onNetTimeUpdate(event ? event->userData() : nullptr); },
        this);
    if (GameContext::checkLogin && GameContext::accountId.empty()) {
        startLogin(nullptr, 0);
        // A login that could not start (the version check has not passed)
        // leaves the login buttons to try again with.
        if (loginState == STATE_LOGGED_OUT) showStartBtns();
    } else {
        loginState = STATE_READY;
        showStartBtns();
    }
}

void WelcomeLayer::onExit() {
    // current() may give null, and then there is no hub left to remove the listener from.
    if (eng::Engine* engine = eng::Engine::current())
        engine->eventHub().removeCustom(NetTime::kUpdateEvent, this);
    eng::Layer::onExit();
}

// ---- The road to play -----------------------------------------------------------

void WelcomeLayer::startLogin(eng::Ref* sender, int loginType) {
    // One entry serves two steps. Logged out, a call asks for the login; ready, it goes on to the
    // real-name check or the start. A player who has to log in therefore needs a second call, the
    // tap on the start area that loginSuccess() brings up.
    if (loginState == STATE_BUSY) return;
    // This gate comes before any change of loginState, so a refused tap leaves the screen as it
    // was and the next one can try again.
    if (GameContext::versionCheckState != 1) {
        const int text =
            GameContext::versionCheckState == -1 ? TEXT_VERSION_REFUSED : TEXT_VERSION_PENDING;
        ActionCaster::instance()->castPrompt(languageText(text), nullptr, false, false);
        GameContext::versionCheck();
        return;
    }
    click(sender);
    if (loginState == STATE_READY) {
        if (GameContext::checkVerfied != 1) {
            startGame();
            return;
        }
        // A known class answers at once, inside the call.
        waitForAnswer(STATE_READY);
        // Must follow waitForAnswer(). The other way round, an answer given inside this call would
        // be overwritten by the wait, and the layer would stay busy until the time-out.
        GameContext::checkVerfiedInfo();
        return;
    }
    if (GameContext::checkLogin == 0) {
        loginSuccess();
        return;
    }
    // A login that never answers falls back to logged out, where showStartBtns() offers the login
    // buttons again.
    waitForAnswer(STATE_LOGGED_OUT);
    PlatformInterface::tryLogin(loginType);
}

void WelcomeLayer::reStartLogin(eng::Ref* sender) {
    if (loginState == STATE_BUSY) return;
    click(sender);
    // The argument is read before the wait sets the busy state, so a ready player whose new login
    // gets no answer is ready again after the time-out.
    waitForAnswer(loginState);
    PlatformInterface::tryLogin(-1);
}

// Takes a login without an account too, whatever its name says: accountId alone decides the state.
void WelcomeLayer::loginSuccess() {
    answered();
    loginState = GameContext::accountId.empty() ? STATE_LOGGED_OUT : STATE_READY;
    ENG_LOGI(kTag, "login answer: %s",
             loginState == STATE_READY ? "logged in" : "no account, not logged in");
    showStartBtns();
}

void WelcomeLayer::checkVerfiedBack() {
    answered();
    // Set before the branches: a failed check leaves the player ready to tap again, while
    // checkPlayHours() makes the layer busy once more. For example, -1 gives the tip, 0 starts and
    // 2 asks for the time.
    loginState = STATE_READY;
    const int level = GameContext::verifiedLevel;
    ENG_LOGI(kTag, "real-name answer: age class %d", level);
    if (level < 0) {
        ActionCaster::instance()->castPromptTips(REAL_NAME_FAILED);
    } else if (level == 0) {
        startGame();
    } else {
        checkPlayHours();
    }
}

void WelcomeLayer::checkPlayHours() {
    // Armed before the early return below, because checkVerfiedBack() has just cancelled the
    // previous time-out; a wait for an older request would otherwise have no end.
    waitForAnswer(STATE_READY);
    // The time this check asked for is still on its way: its answer decides.
    if (netTicket) return;
    // The ticket is held until the time arrives, the request fails or the wait runs out; each of
    // these sets it back to 0, which allows the next check to ask again.
    netTicket = GameContext::requestNetTime([this] { onPlayHoursTime(); },
                                            languageText(TEXT_NO_SERVER_TIME));
    if (netTicket == 0) {
        // Another request is on its way (or there is no clock): its answer
        // would not come to this check, so the player tries again.
        ENG_LOGW(kTag, "the server time cannot be asked now; the play hours are not checked");
        answered();
        loginState = STATE_READY;
        ActionCaster::instance()->castPromptTips(languageText(TEXT_NO_SERVER_TIME));
    }
}

void WelcomeLayer::onPlayHoursTime() {
    // The request is finished, so neither the time-out nor the destructor may try to stop it any
    // more.
    netTicket = 0;
    answered();
    loginState = STATE_READY;
    if (GameContext::checkVerfiedLogin())
        startGame();
    else
        ActionCaster::instance()->castPromptTips(OUT_OF_HOURS);
}

void WelcomeLayer::onNetTimeUpdate(void* userData) {
    const int* failed = static_cast<const int*>(userData);
    // The event's data is an int, and only -1 counts as a failure here. Null or another value is
    // ignored, since a received time reaches this check through the callback given to
    // requestNetTime(). Without a ticket no check is waiting.
    if (!failed || *failed != -1 || netTicket == 0) return;
    // Only one request is ever in flight: a failure while ours is the last
    // one asked is ours. The clock has shown its failure prompt.
    if (GameContext::netTime && GameContext::netTime->lastTicket() != netTicket) return;
    netTicket = 0;
    answered();
    loginState = STATE_READY;
}

// Callers pass the state to return to and call this before sending their request, since the answer
// may come inside that call.
void WelcomeLayer::waitForAnswer(int fallback) {
    waitFallback = fallback;
    loginState = STATE_BUSY;
    scheduleOnce([this](float) { onAnswerTimeout(); }, ANSWER_TIMEOUT, kTimeoutKey);
}

// Only stops the timer. Each caller must set loginState itself; left busy here, the screen would
// ignore taps with no time-out to free it.
void WelcomeLayer::answered() {
    unschedule(kTimeoutKey);
}

void WelcomeLayer::onAnswerTimeout() {
    if (loginState != STATE_BUSY) return;
    ENG_LOGW(kTag, "no answer in %.0f s; the start screen takes taps again",
             static_cast<double>(ANSWER_TIMEOUT));
    // Stops the request as well, so that a server time arriving late cannot start the game after
    // the player got the screen back.
    if (netTicket) {
        GameContext::stopNetTime(netTicket);
        netTicket = 0;
    }
    loginState = waitFallback;
    showStartBtns();
}

void WelcomeLayer::startGame() {
    // Also reached straight from a tap, with no wait running; there is then nothing to cancel.
    answered();
    loginState = STATE_READY;
    eng::Preferences& prefs = eng::Engine::get().preferences();
    const std::string guideKey = wrapUserkey(GUIDE_FIGHT_KEY, false, true);
    // Without a tutorial in the build, or with the account's flag set, the player goes to the
    // archives. With the tutorial and a flag of 0 the code below runs, and sets the flag to 1 for
    // the next start.
    if (option::hasGuide == 0 || prefs.getInt(guideKey, 0) != 0) {
        showSavePanel(nullptr, true);
        return;
    }
    // A first player: archive 1, made for the purpose when there is none,
    // then the tutorial's fight.
    bool opened = false;
    // Both ways report whether the archive was really opened; an existing archive 1 is entered,
    // not made anew.
    if (SavePanel::isCreated(1)) {
        opened = SavePanel::openArchive(1);
    } else {
        TalkingDataGAProxy::onTDEvent("FEG");
        opened = savePanel->newArchive(1, false);
    }
    // An archive that cannot be entered is never played; the player stays
    // here with the alert of the opening.
    if (!opened) return;
    // Written only once the archive is open, so a failed opening leaves the tutorial for the next
    // try. The flush comes before the scene change, so that quitting during the fight does not
    // bring the player back into it.
    prefs.setInt(guideKey, 1);
    prefs.flush();
    if (!GameContext::switchToBattleScene(GUIDE_LEVEL, true, false, 0, false)) {
        // A build whose tutorial fight cannot be entered (its refusal was
        // prompted) still plays: the open archive's menu.
        ENG_LOGW(kTag, "the tutorial's fight %d cannot be entered; the menu instead", GUIDE_LEVEL);
        GameContext::switchToMenuScene(0);
    }
}

// ---- Buttons ----------------------------------------------------------------------

void WelcomeLayer::showStartBtns() {
    // Safe to call after any change of state: a button is made the first time its state comes up
    // and kept, and later calls only switch its visibility.
    const eng::Size& visible = visibleSize();
    if (!startArea && loginState == STATE_READY) {
        auto* area = eng::ui::Panel::create();
        area->setName("startArea");
        // As large as the visible screen, so a tap does not have to hit the picture.
        area->setContentSize(visible);
        area->setTouchEnabled(true);
        area->addClickEventListener([this](eng::Ref* sender) { startLogin(sender, 0); });
        // Without the picture the area still takes taps; only the blinking hint, 1 s in and 1 s
        // out, is left out.
        if (eng::Sprite* begin = eng::Sprite::createWithSpriteFrameName("Save/begin.png")) {
            begin->setName("begin");
            begin->setPosition(visible.width / 2, 50);
            begin->runAction(eng::RepeatForever::create(eng::Sequence::create(
                eng::FadeIn::create(kBlinkSeconds), eng::FadeOut::create(kBlinkSeconds))));
            area->addChild(begin);
        }
        contentNode->addChild(area);
        startArea = area;
    }
    if (startArea) startArea->setVisible(loginState == STATE_READY);
    // A build without the platform login has neither a logout button nor login buttons.
    if (!GameContext::checkLogin) return;

    if (GameContext::needLogout) {
        if (!logoutButton && loginState == STATE_READY) {
            auto* button = eng::ui::Button::create("logout.png");
            button->setName("BtnLogout");
            const eng::Size& size = button->contentSize();
            // The position is the button's centre, so half its size puts it flush into the top
            // right corner: a 100 x 40 button on an 800 x 480 screen sits at (750, 460).
            button->setPosition(visible.width - size.width / 2, visible.height - size.height / 2);
            button->addClickEventListener([this](eng::Ref* sender) { reStartLogin(sender); });
            contentNode->addChild(button, 1);
            logoutButton = button;
        }
        if (logoutButton) logoutButton->setVisible(loginState == STATE_READY);
    }

    if (GameContext::multyAccount) {
        // If no picture is found the list stays empty, and the next call outside the ready state
        // looks again.
        if (loginButtons.empty() && loginState != STATE_READY) {
            const bool saffin = GameContext::channelDes == "saffin";
            eng::TextureStore& textures = eng::Engine::get().textures();
            for (int n = 1; n <= MAX_LOGIN_BUTTONS; ++n) {
                const std::string file = "login" + std::to_string(n) + ".png";
                // Stops at the first gap: with login1, login2 and login4 present, only two buttons
                // are made.
                if (!eng::Engine::get().files().exists(file) || !textures.addImage(file)) break;
                auto* button = eng::ui::Button::create(file);
                button->setName("BtnLogin" + std::to_string(n));
                const float w = button->contentSize().width;
                const float h = button->contentSize().height;
                const float fn = static_cast<float>(n);
                // A centred column going down from y 210, one button height per step: with h = 60
                // the buttons are at 210, 150 and 90.
                eng::Vec2 at{visible.width / 2, 210 - (fn - 1) * h};
                // Here the first two stand side by side and the rest below them. With w = 200, h =
                // 60 and a width of 800, they are at x 290 and 510, y 90; the third is at (400,
                // 30).
                if (saffin)
                    at = n <= 2 ? eng::Vec2{visible.width / 2 + (fn - 1.5f) * 1.1f * w, 150 - h}
                                : eng::Vec2{visible.width / 2, 150 - (fn - 1) * h};
                button->setPosition(at);
                button->addClickEventListener(
                    [this, n](eng::Ref* sender) { startLogin(sender, n); });
                contentNode->addChild(button, 1, n);
                loginButtons.push_back(button);
            }
        }
        // Hidden only when ready. During a wait they stay on the screen, but startLogin() ignores
        // their taps.
        for (eng::ui::Button* button : loginButtons) button->setVisible(loginState != STATE_READY);
    }
}

// ---- The archive screen -------------------------------------------------------------

void WelcomeLayer::showSavePanel(eng::Ref* /*sender*/, bool refresh) {
    if (!savePanel) return;
    // The first showing always reads the summaries, whatever refresh says; later ones only when
    // asked to.
    if (!saveCover) {
        const eng::Size& layer = VisibleRect::getLayerSize();
        saveCover = eng::Sprite::create();
        saveCover->setName("saveCover");
        saveCover->setPosition(layer.width / 2, layer.height / 2);
        saveCover->setCascadeOpacityEnabled(true);
        auto* veil = eng::ColorLayer::create(Consts::PANEL_BACK_WHITE, layer.width, layer.height);
        // The cover is placed by its centre, so the veil is moved back by half the layer: on 800 x
        // 480 the cover is at (400, 240) and the veil at (-400, -240), which puts its corner on
        // the layer's origin.
        veil->setPosition(-layer.width / 2, -layer.height / 2);
        saveCover->addChild(veil);
        saveCover->setTag(0);
        contentNode->addChild(saveCover, 1);
        savePanel->updateData();
    } else if (refresh) {
        savePanel->updateData();
    }
    // Already shown: the summaries may have been re-read above, but the fade does not start over.
    if (saveCover->tag() == 1) return;
    saveCover->setTag(1);
    saveCover->setOpacity(0);
    saveCover->setVisible(true);
    SavePanel* panel = savePanel;
    saveCover->runAction(eng::Spawn::create(
        eng::FadeIn::create(kFadeSeconds),
        eng::Sequence::create(eng::DelayTime::create(kPanelDelay), eng::CallFunc::create([panel] {
                                  panel->setOpacity(0);
                                  panel->setVisible(true);
                                  panel->runAction(eng::FadeIn::create(kPanelFade));
                              }))));
}

void WelcomeLayer::hideSavePanel(eng::Ref* /*sender*/) {
    if (!savePanel) return;
    // Without a cover showSavePanel() has never run, so there is nothing to fade.
    if (!saveCover) {
        savePanel->setVisible(false);
        return;
    }
    // The tag falls to 0 as the fade-out begins, so a second tap during it does not restart it.
    if (saveCover->tag() != 1) return;
    saveCover->setTag(0);
    // The hide may come in the middle of the fade-in. Stopping the cover's actions also drops the
    // delayed reveal of the panel, and the panel's own fade is stopped separately because it runs
    // on the panel. Full opacity then gives both the same start for fading out.
    saveCover->stopAllActions();
    savePanel->stopAllActions();
    saveCover->setOpacity(255);
    savePanel->setOpacity(255);
    saveCover->runAction(
        eng::Sequence::create(eng::FadeOut::create(kFadeSeconds), eng::Hide::create()));
    savePanel->runAction(
        eng::Sequence::create(eng::FadeOut::create(kFadeSeconds), eng::Hide::create()));
}

// ---- Cloud sync -----------------------------------------------------------------------

void WelcomeLayer::checkSyncButtonState() {
    eng::Preferences& prefs = eng::Engine::get().preferences();
    std::string ids;
    for (int n = 1; n <= SavePanel::ARCHIVES; ++n) {
        const int cid = prefs.getInt(SavePanel::summaryKey("CID", n), 0);
        // Archives without a hero id are left out: stored ids 3, 0 and 7 give "3,7". With none at
        // all no request is sent.
        if (cid <= 0) continue;
        if (!ids.empty()) ids += ',';
        ids += std::to_string(cid);
    }
    if (ids.empty()) return;
    NetCall::call(
        kSyncModel, kSyncFunc, ids,
        [this](int code, const std::string& reply) { onGetSyncState(code, reply); }, "");
}

void WelcomeLayer::onGetSyncState(int code, const std::string& reply) {
    // A failed call, and each malformed reply below, returns before syncState is touched, so the
    // last known state stays.
    if (code != 0) return;
    rapidjson::Document doc;
    if (!eng::json::parse(reply, doc, NetCall::kMaxReplyBytes) || !doc.IsObject()) {
        ENG_LOGW(kTag, "sync state: the reply is not a JSON object");
        return;
    }
    auto it = doc.FindMember("state");
    if (it == doc.MemberEnd() || !it->value.IsInt()) {
        ENG_LOGW(kTag, "sync state: the reply has no integer \"state\"");
        return;
    }
    // For example, {"state":1} stores 1 and passes true on; any other integer is stored and passes
    // false.
    syncState = it->value.GetInt();
    changeSyncingButtonState(syncState == 1);
}

}  // namespace zib
