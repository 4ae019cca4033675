/*
 * Turns a slider position into a number of souls and a price, and carries out the purchase. The
 * slider and init both go through setSelectNum, which keeps the number that exchange later buys.
 * The checks in exchange run before the charge, and the charge before the delivery.
 */
#include "screens/hero/pet_soul_exchange_panel.h"

#include <cmath>

#include "account/global_info.h"
#include "app/audio.h"
#include "app/game_context.h"
#include "data/template_reader.h"
#include "engine/base/log.h"
#include "gui/action_caster.h"
#include "items/bag_mgr.h"

namespace zib {

namespace {

constexpr const char* kTag = "pet";
constexpr int kTextBought = 515;
constexpr int kTextBagFull = 533;
// The cash reason the analytics file soul purchases under.
constexpr int kCashPetSoul = 123;
constexpr int kStepPercent = 5;

}  // namespace

bool PetSoulExchangePanel::init() {
    if (!initPop("PetSoulExchangePanel", LAYOUT, kStepPercent, {"laGold", "TxtTitle"}))
        return false;
    setSelectNum(MIN_NUM);
    return true;
}

void PetSoulExchangePanel::setSelectNum(int num) {
    if (num < MIN_NUM) return;
    selectNum_ = num;
    showSelection(num, num / SOULS_PER_CASH);
}

void PetSoulExchangePanel::sliderChanged(int percent) {
    // Position 25 gives 0.25 * 2000 = 500 souls for 50 cash. Position 0 gives 0, which
    // setSelectNum refuses, so the last accepted number stays on offer.
    setSelectNum(static_cast<int>(
        std::ceil(static_cast<float>(percent) / 100.f * static_cast<float>(MAX_NUM))));
}

void PetSoulExchangePanel::exchange() {
    const int num = selectNum_;
    const int price = num / SOULS_PER_CASH;
    GlobalInfo* account = GameContext::globalInfo;
    BagMgr* bags = BagMgr::instance();
    if (!account || !bags) return;
    if (!account->checkCashEnough(price, true)) return;
    // Charge only what can be delivered: a full item bag takes no soul.
    if (!bags->canAddItem(SOUL_ITEM, num)) {
        ENG_LOGW(kTag, "the item bag has no room for %d pet soul: nothing bought", num);
        ActionCaster::instance()->castPromptTips(languageText(kTextBagFull));
        return;
    }
    // The souls are added only after the charge has succeeded; a refused charge ends the purchase
    // with nothing given.
    if (!account->addCash(-price, kCashPetSoul, true)) return;
    bags->addItem(SOUL_ITEM, num);
    ActionCaster::instance()->castPromptTips(languageText(kTextBought));
    Audio::playEffect("BtnClick");
    runExchanged();
}

}  // namespace zib
