// The game context's real-name checks: when the player presses start, the Java
// side's age answer, the minors' hours and the purchase cap. The rules
// themselves are RealName's (platform/real_name.h).
#include "app/game_context.h"
#include "app/welcome_scene.h"
#include "engine/base/log.h"
#include "gui/action_caster.h"
#include "platform/net_time.h"
#include "platform/platform_interface.h"
#include "platform/real_name.h"

namespace zib {

int GameContext::checkVerfiedInfo() {
    if (checkVerfied == 0) return 1;
    if (verifiedLevel == -1)
        PlatformInterface::checkVerfied();
    else if (welcomeScene_)
        welcomeScene_->checkVerfiedBack();
    return 0;
}

void GameContext::checkVerfiedBack(int age) {
    verifiedLevel = RealName::levelForAge(age);
    ENG_LOGI("platform", "age class %d", verifiedLevel);
    if (welcomeScene_) welcomeScene_->checkVerfiedBack();
}

bool GameContext::checkVerfiedLogin() {
    // Unknown server time reads as 0, hour 0: outside the hours.
    return RealName::inLoginHours(NetTime::getCurrentRefreshTimestamp());
}

bool GameContext::checkVerfiedPay(int cost) {
    if (checkVerfied == 0) return true;
    const char* refusal = RealName::payRefusal(verifiedLevel, cost);
    if (!refusal) return true;
    ActionCaster::instance()->castPromptTips(refusal);
    return false;
}

}  // namespace zib
