/*
 * Shows the result of a lost trial and offers two ways on: revive for one trial time, or leave for
 * the hub after a question. The base init does the work for both screens and reaches the right
 * layout through the virtual getRoot. The two revivals differ: the base puts the hero back into
 * the current scene, while the final one enters the last level anew. Both open the purchase pop-up
 * when no time is left, and its callback refreshes lifeText_.
 */
#include "screens/meta/trial_fail_panel.h"

#include "account/global_info.h"
#include "app/audio.h"
#include "app/game_context.h"
#include "app/visible_rect.h"
#include "data/template_reader.h"
#include "engine/base/log.h"
#include "engine/base/ref_containers.h"
#include "engine/ui/text.h"
#include "engine/ui/widget.h"
#include "gui/action_caster.h"
#include "gui/layout_widget.h"
#include "hero/achievement_manager.h"
#include "hero/char_info.h"
#include "meta/trial_manager.h"
#include "platform/talking_data_ga_proxy.h"
#include "screens/meta/trial_fail_final_panel.h"
#include "util/utils.h"
#include "world/game_scene.h"
#include "world/level_manager.h"

namespace zib {

namespace {

constexpr const char* kTag = "trial";
constexpr const char* kLayout = "TrialFailPanel.ExportJson";
constexpr const char* kFinalLayout = "FinalTrialFailPanel.ExportJson";

int trialTimes() {
    return GameContext::globalInfo ? GameContext::globalInfo->getTrialTimes() : 0;
}

float battleClock() {
    return GameContext::gameScene ? GameContext::gameScene->getBattleTime() : 0.0f;
}

}  // namespace

// ---- The defeat screen -----------------------------------------------------------------

TrialFailPanel::TrialFailPanel() {
    panelId_ = kPanelId;
    useFrame_ = false;
    closeMode_ = CLOSE_REMOVE;
}

eng::ui::Widget* TrialFailPanel::getRoot() {
    return layout::attach(this, kLayout, kPanelId);
}

bool TrialFailPanel::init() {
    if (!eng::Node::init()) return false;
    setName(kName);
    const eng::Size& size = VisibleRect::getLayerSize();
    setPosition(VisibleRect::getVisibleRect().origin);
    setContentSize(size);
    // A virtual call, so the final screen gets its own layout here. Without a layout the screen
    // stays empty, but the battle is still wound down and the defeat still counted below.
    root_ = getRoot();
    if (root_) {
        root_->setAnchorPoint({0.5f, 0.5f});
        root_->setPosition({size.width / 2, size.height / 2});
        if (eng::ui::Text* time = getUIText(root_, "TxtTime", true, 1))
            time->setString(makeTimeMilStr(battleClock()));
        else
            layout::missing(kLayout, "TxtTime");
        getUIText(root_, "Txt2", true, 1);
        getUIText(root_, "Txt1", true, 1);
        lifeText_ = getUIText(root_, "TxtLife", true, 1);
        updateTrialTimes();
        if (auto* button = layout::find<eng::ui::Widget>(root_, kLayout, "BtnRevive"))
            button->addClickEventListener([this](eng::Ref*) {
                if (GameContext::isLoadingView) return;
                revive();
            });
        if (auto* button = layout::find<eng::ui::Widget>(root_, kLayout, "BtnExit"))
            button->addClickEventListener([this](eng::Ref*) { exit(); });
    }
    if (GameScene* world = GameContext::gameScene) world->resetSlowMotion();
    GameContext::setBattleUIVisible(false);
    AchievementManager::instance().update(ACHIEVE_TRIAL_FAIL, 1);
    TalkingDataGAProxy::onTDEvent("TRIAL_LEVEL_FAIL_" +
                                  std::to_string(LevelManager::instance()->getCurrentCutSceneID()));
    return true;
}

void TrialFailPanel::updateTrialTimes() {
    if (lifeText_) lifeText_->setString(std::to_string(trialTimes()));
}

void TrialFailPanel::buyTimes() {
    ActionCaster::instance()->showTrialExchangePanel(
        this, [this] { updateTrialTimes(); }, nullptr);
}

bool TrialFailPanel::revive() {
    GlobalInfo* account = GameContext::globalInfo;
    if (!account) return false;
    if (account->getTrialTimes() <= 0) {
        buyTimes();
        return false;
    }
    // Without a place to come back to there is no revival to pay for.
    CharInfo* profile = GameContext::charInfo;
    // Tested before the charge, so a player who cannot be revived keeps the trial time and gets
    // the leave question.
    if (!profile || !profile->hasRevivePos()) {
        ENG_LOGI(kTag, "no revive position: the leave question instead");
        exit();
        return false;
    }
    // close may release the panel in the middle of its own method; keep holds it until the return.
    eng::RefPtr<TrialFailPanel> keep(this);
    close();
    account->addTrialTimes(-1);
    ENG_LOGI(kTag, "the hero revives for a trial time; %d left", account->getTrialTimes());
    LevelManager::instance()->resetCurScene();
    // The scene pointer is read after the reset rather than kept from before it, so the revival
    // goes to whatever scene is current by then.
    if (GameScene* world = GameContext::gameScene) world->heroRevive();
    return true;
}

void TrialFailPanel::exit() {
    Audio::playEffect("BtnClick");
    // The answer comes later, possibly when the panel is gone, so the OK callback captures nothing
    // and uses only global state.
    ActionCaster::instance()->showAlert(
        nullptr, languageText(TEXT_LEAVE),
        [] {
            // The revive position is cleared only once the switch was accepted. After a refusal
            // the hero is still in the trial and can use it.
            if (!GameContext::switchToBattleScene(HUB_LEVEL, true, false, 0, false)) return;
            if (GameContext::charInfo) GameContext::charInfo->resetRevivePos();
        },
        nullptr);
}

// ---- The final level's defeat screen --------------------------------------------------------

TrialFailFinalPanel::TrialFailFinalPanel() {
    // The base constructor has already run and set panel id 34; this replaces it with 43 and
    // leaves the frame and close settings as they are.
    panelId_ = kPanelId;
}

eng::ui::Widget* TrialFailFinalPanel::getRoot() {
    return layout::attach(this, kFinalLayout, kPanelId);
}

// The base lays out whichever layout getRoot gives, so only the name differs.
bool TrialFailFinalPanel::init() {
    if (!TrialFailPanel::init()) return false;
    setName(kName);
    return true;
}

bool TrialFailFinalPanel::revive() {
    GlobalInfo* account = GameContext::globalInfo;
    if (!account) return false;
    if (account->getTrialTimes() <= 0) {
        buyTimes();
        return false;
    }
    eng::RefPtr<TrialFailFinalPanel> keep(this);
    // Entered first and paid for afterwards: a refusal returns with the times unchanged and
    // without closing the screen. No revive position is needed, because the level starts from its
    // beginning.
    if (!TrialManager::instance()->enter(TrialManager::LAST_LEVEL)) {
        ENG_LOGW(kTag, "level %d cannot start again: no trial time spent",
                 TrialManager::LAST_LEVEL);
        return false;
    }
    close();
    account->addTrialTimes(-1);
    ENG_LOGI(kTag, "level %d starts again for a trial time; %d left", TrialManager::LAST_LEVEL,
             account->getTrialTimes());
    return true;
}

}  // namespace zib
