// The game context's side of purchases: the shop's confirmation, crediting a
// paid product, and the purchase-offer overlay.
#include "account/consume_manager.h"
#include "account/global_info.h"
#include "app/game_context.h"
#include "app/visible_rect.h"
#include "data/template_reader.h"
#include "engine/base/log.h"
#include "engine/core/engine.h"
#include "gui/action_caster.h"
#include "gui/shadow_layer.h"
#include "platform/card_gift_manager.h"
#include "platform/platform_interface.h"
#include "platform/shop_mananger.h"
#include "save/data_center.h"
#include "sdk/tdga.h"
#include "world/battle_scene.h"
#include "world/game_scene.h"

namespace zib {
namespace {

constexpr const char* kTag = "pay";
constexpr int TEXT_GOLD = 155;
constexpr int TEXT_DIAMOND = 156;
// The revive offers of the UI flow.
constexpr int kReviveOffer = 4;
constexpr int kReviveOfferTrial = 13;

// The store's rows ("ShopData"); a bad cell is logged once.
CellReader& shopCells() {
    static CellReader cells("ShopData");
    return cells;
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
    const int64_t bonus = shopCells().int64Of(row, "firstBuy");
    const bool firstBuy = bonus > 0 && shop->isItemFirstBuy(storeId);
    ActionCaster* caster = ActionCaster::instance();
    if (int64_t money = shopCells().int64Of(row, "money"); money != 0) {
        if (firstBuy) money += bonus;
        globalInfo->addMoney(money, storeId, false);
        caster->castPromptTips(languageText(TEXT_GOLD) + "x" + std::to_string(money));
    }
    if (int64_t diamond = shopCells().int64Of(row, "diamond"); diamond != 0) {
        if (firstBuy) diamond += bonus;
        globalInfo->addCash(diamond, storeId, false);
        if (firstBuy)
            tdga::VirtualCurrency::onReward(static_cast<double>(bonus),
                                            "GET_CASH_FIRST_BUY_REWARD");
        caster->castPromptTips(languageText(TEXT_DIAMOND) + "x" + std::to_string(diamond));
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
            gameScene->heroRevive();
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
    ShadowLayer* shadow = scene ? ShadowLayer::create(ShadowLayer::SALES) : nullptr;
    if (!shadow) {
        // No overlay will ever close: the battle must not stay held for it.
        if (offerPausedBattle) {
            offerPausedBattle = false;
            gameScene->battleResume();
        }
        return;
    }
    shadow->offerId = type;
    shadow->setPosition(VisibleRect::getLayerOrigin());
    salesShadowLayer_ = shadow;
    scene->addChild(shadow, Z_SALES);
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
