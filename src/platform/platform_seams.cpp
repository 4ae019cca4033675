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
