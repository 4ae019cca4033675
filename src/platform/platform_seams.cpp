#include "platform/platform_seams.h"

#include "data/template_reader.h"
#include "engine/base/log.h"
#include "engine/core/engine.h"
#include "engine/prefs/preferences.h"

namespace zib::platform_seam {
namespace {

constexpr const char* kTag = "platform";

}  // namespace

void promptTip(const std::string& text) {
    // not built yet: the tip through the feedback caster
    ENG_LOGI(kTag, "tip: %s", text.c_str());
}

void promptTipText(int id) {
    const std::string text = TemplateReader::getInstance()->getLanguageById(std::to_string(id));
    // not built yet: the tip through the feedback caster
    ENG_LOGI(kTag, "tip: %s (language text %d)", text.c_str(), id);
}

void loginSuccess() {
    // not built yet: GameContext::loginSuccess (the title scene's next login
    // step)
    ENG_LOGI(kTag, "login succeeded; the title scene's login step is not built yet");
}

void switchToWelcomeScene() {
    // not built yet: GameContext::switchToWelcomeScene(false)
    ENG_LOGI(kTag, "switch to the title scene requested; not built yet");
}

void titleCheckVerfiedBack() {
    // not built yet: the title scene's checkVerfiedBack (there is no title
    // scene yet, so nothing is told)
    ENG_LOGI(kTag, "verification answer for the title scene; not built yet");
}

void setAccountSound(bool on) {
    // not built yet: the account's switches (GlobalInfo::setSound with on,
    // for the effects and then the music, no document write). Meanwhile the
    // two preferences they keep are written as those switches would.
    eng::Preferences& prefs = eng::Engine::get().preferences();
    prefs.setInt("AudioOn", on ? 1 : 0);
    prefs.setInt("MusicOn", on ? 1 : 0);
}

void adEnd(int code) {
    // not built yet: ADGiftManager::onADEnd
    ENG_LOGI(kTag, "advert ended with code %d; the advert-gift manager is not built yet", code);
}

void addIAPOrder(const std::string& orderId, const std::string& storeIdText,
                 const std::string& payCode) {
    // not built yet: ConsumeManager::addIAPOrder (the pending order in
    // "G_IAPOrder")
    ENG_LOGI(kTag, "order %s of store id %s (%s) not recorded: not built yet", orderId.c_str(),
             storeIdText.c_str(), payCode.c_str());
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
