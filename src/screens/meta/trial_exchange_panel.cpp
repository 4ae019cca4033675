/*
 * Turns the slider position into a count and a price, and on purchase charges the cash before it
 * adds the trial times and tells the opener through runExchanged.
 */
#include "screens/meta/trial_exchange_panel.h"

#include <cmath>
#include <string>

#include "account/global_info.h"
#include "app/game_context.h"
#include "data/template_reader.h"
#include "engine/base/log.h"
#include "gui/action_caster.h"

namespace zib {

namespace {

constexpr int kTextBought = 594;
// The cash reason the analytics file trial-time purchases under.
constexpr int kCashTrialTimes = 126;

}  // namespace

bool TrialExchangePanel::init() {
    if (!initPop("TrialExchangePanel", LAYOUT, 0, {"laGold", "TxtTitle", "txDes"})) return false;
    setSelectNum(1);
    return true;
}

void TrialExchangePanel::setSelectNum(int num) {
    // Slider position 0 comes out as 0 times, which cannot be bought, so selectNum_ keeps its last
    // value.
    if (num == 0) return;
    selectNum_ = num;
    showSelection(num, static_cast<long long>(num) * PRICE_PER_TIME);
}

void TrialExchangePanel::sliderChanged(int percent) {
    // Rounding up makes even 1 percent buy one time: 0.15 becomes 1, 50 percent gives 7.5 and so
    // 8, and 100 percent gives 15.
    setSelectNum(static_cast<int>(
        std::ceil(static_cast<double>(percent) / 100.0 * static_cast<double>(MAX_NUM))));
}

void TrialExchangePanel::exchange() {
    const int num = selectNum_;
    const int64_t cost = static_cast<int64_t>(num) * PRICE_PER_TIME;
    GlobalInfo* account = GameContext::globalInfo;
    if (!account || cost <= 0) return;
    if (!account->checkCashEnough(cost, true)) return;
    // The charge itself can still be refused, so nothing is granted before it succeeds.
    if (!account->addCash(-cost, kCashTrialTimes, true)) return;
    ActionCaster::instance()->castPromptTips(
        languageText(kTextBought, {{"num", std::to_string(num)}}));
    account->addTrialTimes(num);
    ENG_LOGI("trial", "%d trial times bought for %lld cash", num, static_cast<long long>(cost));
    runExchanged();
}

}  // namespace zib
