/*
 * Keeps an advert's purpose in adType from playAD until onADEnd, which turns a successful end into
 * an event for the current engine. The saved revive count is handled apart from this, in
 * refreshState.
 */
#include "platform/ad_gift_manager.h"

#include "engine/base/log.h"
#include "engine/core/engine.h"
#include "platform/card_gift_manager.h"
#include "platform/platform_interface.h"
#include "save/data_center.h"

namespace zib {
namespace {

constexpr const char* kTag = "advert";

}  // namespace

ADGiftManager* ADGiftManager::getInstance() {
    static ADGiftManager manager;
    return &manager;
}

void ADGiftManager::playAD(int kind) {
    adType = kind;
    PlatformInterface::unityAdStart(kind);
}

void ADGiftManager::onADEnd(int code) {
    // Copied because adType is cleared before the event goes out: a listener that calls playAD
    // again keeps its new purpose.
    const int kind = adType;
    ENG_LOGI(kTag, "advert ended with code %d (purpose %d)", code, kind);
    // The advert is over whatever the code: its reward is given at most once.
    adType = 0;
    if (code != 0) return;
    if (kind == 0) {
        ENG_LOGW(kTag, "an advert end without an advert started; no reward");
        return;
    }
    eng::Engine* e = eng::Engine::current();
    if (!e) return;
    if (kind == AD_GIFT) {
        e->eventHub().dispatchCustom("ON_AD_EDN_CALLBACK");
    } else if (kind == AD_REVIVE) {
        e->eventHub().dispatchCustom("ON_AD_REVIVE_CALLBACK");
    }
}

void ADGiftManager::refreshState() {
    DataCenter* dc = DataCenter::instance();
    const SaveDoc* doc = dc->getCacheDoc(DataCenter::G_AD_GIFT);
    if (!doc) return;
    const int today = CardGiftManager::today();
    // Only a later day resets the count. With 20000 saved, day 20001 resets it, while 19999, after
    // the clock is set back, does not.
    if (DataCenter::getSaveInt(*doc, "refreshdayofrevive") >= today) return;
    dc->updateGlobalADGift("refreshdayofrevive", today);
    dc->updateGlobalADGift("revivecount", 0);
    dc->flush(false);
}

}  // namespace zib
