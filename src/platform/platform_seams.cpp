#include "platform/platform_seams.h"

#include "engine/base/log.h"
#include "engine/core/engine.h"
#include "engine/prefs/preferences.h"

namespace zib::platform_seam {
namespace {

constexpr const char* kTag = "platform";

}  // namespace

void setAccountSound(bool on) {
    // not built yet: the account's switches (GlobalInfo::setSound with on,
    // for the effects and then the music, no document write). Meanwhile the
    // two preferences they keep are written as those switches would.
    eng::Preferences& prefs = eng::Engine::get().preferences();
    prefs.setInt("AudioOn", on ? 1 : 0);
    prefs.setInt("MusicOn", on ? 1 : 0);
}

void refreshRewardButton() {
    // not built yet: BattleUILayer::updateRewardButtonShowState of the shown
    // battle scene's HUD
}

void heroRevive() {
    // not built yet: GameScene::heroRevive (the hero stands up with full
    // health); meanwhile the offer only closes
    ENG_LOGI(kTag, "revive offer: the battle's hero revive is not built yet");
}

bool heroUserInfo(int* heroId, std::string* heroName, int* heroLevel) {
    // not built yet: the hero profile (GameContext::charInfo: id, name,
    // level); without one no hero is loaded.
    (void)heroId;
    (void)heroName;
    (void)heroLevel;
    return false;
}

}  // namespace zib::platform_seam
