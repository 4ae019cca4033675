#include "platform/real_name.h"

#include "app/game_context.h"
#include "app/welcome_scene.h"
#include "engine/base/log.h"
#include "gui/action_caster.h"
#include "platform/net_time.h"
#include "platform/platform_interface.h"
#include "util/utils.h"

namespace zib {

int RealName::levelForAge(int age) {
    if (age < 0) return -1;
    if (age >= 18) return 0;
    if (age >= 16) return 1;
    if (age >= 8) return 2;
    return 3;
}

const char* RealName::payRefusal(int level, int cost) {
    switch (level) {
        case 0:
            return nullptr;
        case 1:
            return cost > kCapUnder18 ? kTipUnder18 : nullptr;
        case 2:
            return cost > kCapUnder16 ? kTipUnder16 : nullptr;
        case 3:
            return kTipUnder8;
        default:
            // Not verified, or a class no answer gives: nothing is sold.
            return kTipNotVerified;
    }
}

bool RealName::inLoginHours(int64_t refreshTimestamp) {
    int hour = getCurHour(refreshTimestamp);
    return hour >= kFirstHour && hour <= kLastHour;
}

// ---- The game context's checks ---------------------------------------------------

int GameContext::verifiedLevel = -1;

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
