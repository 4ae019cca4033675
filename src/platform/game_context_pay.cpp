// The game context's side of purchases: the shop's confirmation, crediting a
// paid product, and the purchase-offer overlay.
#include "app/game_context.h"
#include "app/visible_rect.h"
#include "data/template_reader.h"
#include "engine/base/log.h"
#include "engine/core/engine.h"
#include "host/analytics/tdga.h"
#include "platform/card_gift_manager.h"
#include "platform/platform_interface.h"
#include "platform/platform_seams.h"
#include "platform/shop_mananger.h"
#include "save/consume_manager.h"
#include "save/data_center.h"
#include "save/global_info.h"
#include "ui/action_caster.h"
#include "ui/shadow_layer.h"
#include "world/battle_scene.h"
#include "world/game_scene.h"

namespace zib {
namespace {

constexpr const char* kTag = "pay";
constexpr int kTextGold = 155;
constexpr int kTextDiamond = 156;
constexpr int kSalesShadow = 5;
// The revive offers of the UI flow.
constexpr int kReviveOffer = 4;
constexpr int kReviveOfferTrial = 13;

int64_t cellInt(const eng::ValueMap& row, const char* column) {
    const eng::Value* v = row.find(column);
    return v ? v->asInt64() : 0;
}

std::string lang(int id) {
    return TemplateReader::getInstance()->getLanguageById(std::to_string(id));
}

bool battleRunning() {
    return GameContext::gameScene && GameContext::gameScene->battleState == GameScene::RUNNING;
}

// The sales overlay shown paused a battle that was running: its close lets
// it go on. A battle already held (the hero's death, the pause panel) stays
// held.
bool offerPausedBattle = false;

}  // namespace

void GameContext::payConfirm(int storeId) {
    if (TemplateReader::getInstance()
            ->getTemplateById("ShopData", std::to_string(storeId))
            .empty()) {
        ENG_LOGW(kTag, "GameContext::payConfirm storeId = %d is null!!!!", storeId);
        return;
    }
    PlatformInterface::startPay(storeId);
}

void GameContext::payCallBack(int storeId) {
    const eng::ValueMap& row =
        TemplateReader::getInstance()->getTemplateById("ShopData", std::to_string(storeId));
    if (row.empty()) {
        ENG_LOGW(kTag, "GameContext::payConfirm storeId = %d is null!!!!", storeId);
        return;
    }
    if (!globalInfo) {
        ENG_LOGW(kTag, "store id %d paid with no archive open; nothing credited", storeId);
        return;
    }
    ConsumeManager* consume = ConsumeManager::instance();
    consume->addIAPRecorder(storeId);
    ShopMananger* shop = ShopMananger::getInstance();
    const int64_t bonus = cellInt(row, "firstBuy");
    const bool firstBuy = bonus > 0 && shop->isItemFirstBuy(storeId);
    ActionCaster* caster = ActionCaster::instance();
    if (int64_t money = cellInt(row, "money"); money != 0) {
        if (firstBuy) money += bonus;
        globalInfo->addMoney(money, storeId, false);
        caster->castPromptTips(lang(kTextGold) + "x" + std::to_string(money));
    }
    if (int64_t diamond = cellInt(row, "diamond"); diamond != 0) {
        if (firstBuy) diamond += bonus;
        globalInfo->addCash(diamond, storeId, false);
        if (firstBuy)
            tdga::VirtualCurrency::onReward(static_cast<double>(bonus),
                                            "GET_CASH_FIRST_BUY_REWARD");
        caster->castPromptTips(lang(kTextDiamond) + "x" + std::to_string(diamond));
    }
    // The product's own effects save the archive: they come after the wallet,
    // so the first save of a credited order holds its gold and diamonds too.
    if (storeId == CardGiftManager::CARD_STORE_ID) {
        CardGiftManager::getInstance()->onBuyCard(0);
    } else if (storeId == ConsumeManager::SAIL_AWARD_ID) {
        consume->onBuySailAward();
    } else if (storeId == ConsumeManager::GROW_AWARD_ID) {
        consume->onBuyGrowAward();
    }
    diamondCallBack(storeId);
    rmbCallBack(storeId);
    globalInfo->updateGift();
    shop->buyItemSuccessed(storeId);
    DataCenter* dc = DataCenter::instance();
    dc->updateData(0);
    dc->flush(false);
    eng::EventHub& events = eng::Engine::get().eventHub();
    int id = storeId;
    events.dispatchCustom("Update_Store", &id);
    events.dispatchCustom("Update_Money");
}

void GameContext::payRequest(int type, int value) {
    (void)value;
    if (payCheck(type) != 0) return;
    payClose(false, -1);
    if (type == kReviveOffer || type == kReviveOfferTrial) {
        if (battleRunning()) {
            platform_seam::heroRevive();
            payClose(true, type);
        }
        return;
    }
    // The battle waits behind the offer; pausing with false also saves.
    if (battleRunning() && battleScene && !battleScene->isPaused()) {
        gameScene->battlePause(false);
        offerPausedBattle = true;
    }
    eng::Scene* scene = eng::Engine::get().runningScene();
    if (!scene) return;
    ShadowLayer* shadow = ShadowLayer::create(kSalesShadow);
    if (!shadow) return;
    shadow->purchaseType = type;
    shadow->setPosition(VisibleRect::getLayerOrigin());
    salesShadowLayer_ = shadow;
    scene->addChild(shadow, Z_SALES);
    // not built yet: the sales overlay's offer card for the purchase type
}

void GameContext::payClose(bool flag, int storeId) {
    (void)flag;
    (void)storeId;
    if (!salesShadowLayer_) return;
    if (offerPausedBattle) {
        offerPausedBattle = false;
        if (gameScene) gameScene->battleResume();
    }
    ShadowLayer* shadow = salesShadowLayer_;
    salesShadowLayer_ = nullptr;
    // The overlay may be closing from its own button: it stays alive until
    // the frame's autorelease pool drains.
    shadow->retain();
    shadow->removeFromParent();
    shadow->autorelease();
}

}  // namespace zib
