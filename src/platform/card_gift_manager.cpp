/*
 * Starts the card's purchase and records its crediting in the saved card document, from which
 * getCardState later works out the mark. Both the mark and the daily advert reset compare saved
 * days with today().
 */
#include "platform/card_gift_manager.h"

#include "data/template_reader.h"
#include "engine/core/engine.h"
#include "gui/action_caster.h"
#include "platform/platform_interface.h"
#include "save/data_center.h"
#include "util/utils.h"

namespace zib {

CardGiftManager* CardGiftManager::getInstance() {
    static CardGiftManager manager;
    return &manager;
}

int CardGiftManager::today() {
    // 28800 seconds are 8 hours, so a getLocalTime() of 57599 gives day 0 and 57600 gives day 1.
    return static_cast<int>((getLocalTime() + 28800) / 86400);
}

void CardGiftManager::buyCard() {
    PlatformInterface::startPay(CARD_STORE_ID);
}

void CardGiftManager::onBuyCard(int) {
    DataCenter* dc = DataCenter::instance();
    dc->updateGlobalCardGift("valid", 1);
    dc->updateGlobalCardGift("count", 0);
    // Zero lies before the present day number, so getCardState answers true right after the
    // purchase.
    dc->updateGlobalCardGift("time", 0);
    dc->flush(false);
    ActionCaster::instance()->castPromptTips(languageText(TEXT_CARD_BOUGHT));
    if (eng::Engine* e = eng::Engine::current())
        e->eventHub().dispatchCustom("REFRESH_CARD_GIFT_PANEL");
}

bool CardGiftManager::getCardState() const {
    const SaveDoc* doc = DataCenter::instance()->getCacheDoc(DataCenter::G_CARD_GIFT);
    if (!doc) return true;
    if (DataCenter::getSaveInt(*doc, "valid") <= 0) return true;
    return DataCenter::getSaveInt(*doc, "time") < today();
}

}  // namespace zib
