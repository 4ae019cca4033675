// The purchase road on the native side: starting a purchase, the orders it
// opens, and the Java side's results. An order is the unit of crediting: a
// result credits the product of the open order it settles, once; results that
// settle no open order (unknown product or order, repeated or late answers)
// credit nothing.
#include <algorithm>
#include <array>
#include <charconv>
#include <cinttypes>
#include <cstdint>
#include <optional>

#include "account/consume_manager.h"
#include "app/game_context.h"
#include "data/template_reader.h"
#include "engine/base/log.h"
#include "engine/core/engine.h"
#include "gui/action_caster.h"
#include "platform/platform_interface.h"
#include "sdk/tdga.h"
#include "util/utils.h"

namespace zib {

std::vector<PlatformInterface::OpenOrder> PlatformInterface::openOrders_;

namespace {

constexpr const char* kTag = "pay";
constexpr const char* kChannelZell = "channel_zell";
constexpr const char* kChannelPlorn = "plorn";
constexpr int TEXT_PAY_CONFIRM = 801;
constexpr int TEXT_BAG_FULL = 533;

struct Product {
    std::string_view id;
    int storeId;
};

constexpr std::array<Product, 13> kProducts = {{
    {"com.quillorn.tarnoquelu_6", 50001},
    {"com.quillorn.tarnoquelu_18", 50002},
    {"com.quillorn.tarnoquelu_68", 50003},
    {"com.quillorn.tarnoquelu_98", 50004},
    {"com.quillorn.tarnoquelu_198", 50005},
    {"com.quillorn.tarnoquelu_328", 50006},
    {"com.quillorn.tarnoquelu_6_1", 50007},
    {"com.quillorn.tarnoquelu_18_1", 50008},
    {"com.quillorn.tarnoquelu_68_1", 50009},
    {"com.quillorn.tarnoquelu_98_1", 50010},
    {"com.quillorn.tarnoquelu_198_1", 50011},
    {"com.quillorn.tarnoquelu_328_1", 50012},
    {"com.quillorn.tarnoquelu_30", 50013},
}};

const eng::ValueMap& shopRow(int storeId) {
    return TemplateReader::getInstance()->getTemplateById("ShopData", std::to_string(storeId));
}

// The store's rows ("ShopData"); a bad cell is logged once.
CellReader& shopCells() {
    static CellReader cells("ShopData");
    return cells;
}

bool orderCheckOn() {
    return ConsumeManager::orderCheckOn();
}

void chargeSuccess(int storeId, const std::string& orderId) {
    if (shopCells().int64Of(shopRow(storeId), "cost") > 0)
        tdga::VirtualCurrency::onChargeSuccess(orderId);
}

}  // namespace

int PlatformInterface::storeIdOfProduct(std::string_view productId) {
    for (const Product& p : kProducts)
        if (p.id == productId) return p.storeId;
    return 0;
}

std::string PlatformInterface::makeOrderId(int storeId) {
    const std::string prefix = std::to_string(getLocalTime()) + std::to_string(storeId);
    eng::Random& random = eng::Engine::get().random();
    std::string id;
    // Two purchases of one product in one second would share an id 1 time
    // in 100: draw again while the id is an open order's.
    for (int attempt = 0; attempt < 100; ++attempt) {
        id = prefix + std::to_string(static_cast<int>(random.real01() * 100.0));
        const bool open = std::any_of(openOrders_.begin(), openOrders_.end(),
                                      [&](const OpenOrder& o) { return o.orderId == id; }) ||
                          ConsumeManager::instance()->findIAPOrder(id).has_value();
        if (!open) return id;
    }
    ENG_LOGW(kTag, "no free order id for store id %d", storeId);
    return {};
}

void PlatformInterface::startPay(int storeId) {
    if (GameContext::channelDes != kChannelZell) {
        doPay(storeId);
        return;
    }
    const std::string text = languageText(TEXT_PAY_CONFIRM);
    ActionCaster::instance()->showAlert(
        nullptr, text, [storeId] { doPay(storeId); }, [] {});
}

void PlatformInterface::doPay(int storeId) {
    if (!eng::Engine::current()) return;
    if (GameContext::channelDes != kChannelPlorn && currPayItemId_ != -1) return;
    const eng::ValueMap& row = shopRow(storeId);
    if (row.empty()) return;
    const int64_t cost64 = shopCells().int64Of(row, "cost");
    if (cost64 < 1 || cost64 > INT32_MAX) return;
    const int cost = static_cast<int>(cost64);
    if (!GameContext::checkVerfiedPay(cost)) return;
    // The sailing award's goods go into the bag when it is credited: a bag
    // that cannot take them is told now, before anything is charged.
    if (storeId == ConsumeManager::SAIL_AWARD_ID &&
        !ConsumeManager::instance()->canTakeSailAward()) {
        ENG_LOGW(kTag, "store id %d not started: the bag cannot take its goods", storeId);
        ActionCaster::instance()->castPromptTips(languageText(TEXT_BAG_FULL));
        return;
    }
    const std::string orderId = makeOrderId(storeId);
    if (orderId.empty()) return;
    currPayItemId_ = storeId;
    currPayOrderId_ = orderId;
    const std::string payCode = shopCells().textOf(row, "payCode");
    const std::string name = shopCells().textOf(row, "name");
    if (orderCheckOn()) {
        iapOrder(orderId, payCode, name, cost, storeId);
    } else {
        openOrders_.push_back({orderId, storeId});
        pay(cost, payCode, name, storeId);
    }
    if (deviceId_.empty()) deviceId_ = tdga::Analytics::deviceId();
    tdga::VirtualCurrency::onChargeRequest(orderId, name, static_cast<double>(cost), "CNY",
                                           static_cast<double>(shopCells().int64Of(row, "diamond")),
                                           "DEFAULT");
}

void PlatformInterface::settle(int result, const std::string& orderId, int storeId) {
    if (result == 0) {
        GameContext::payCallBack(storeId);
        chargeSuccess(storeId, orderId);
    } else {
        ENG_LOGI(kTag, "order %s of store id %d failed with %d; nothing credited", orderId.c_str(),
                 storeId, result);
    }
    GameContext::payClose(true, storeId);
    currPayItemId_ = -1;
}

namespace {

// The open plain payment at index i is taken off the list.
PlatformInterface::OpenOrder takeOpen(std::vector<PlatformInterface::OpenOrder>& list, size_t i) {
    PlatformInterface::OpenOrder o = list[i];
    list.erase(list.begin() + static_cast<std::ptrdiff_t>(i));
    return o;
}

int storeIdOf(const IAPOrderData& order) {
    int id = 0;
    std::from_chars(order.shopID.data(), order.shopID.data() + order.shopID.size(), id);
    return id;
}

// The stored order of the order-checked purchase in progress.
std::optional<IAPOrderData> currentStoredOrder() {
    if (PlatformInterface::currPayOrderId_.empty()) return std::nullopt;
    return ConsumeManager::instance()->findIAPOrder(PlatformInterface::currPayOrderId_);
}

}  // namespace

void PlatformInterface::payCallBack(int result) {
    // An order-checked purchase in progress is settled as its order: the
    // stored order leaves the archive in the same save as its goods.
    if (std::optional<IAPOrderData> order = currentStoredOrder()) {
        if (result == 0) ConsumeManager::instance()->removeIAPOrder(order->orderNO, false);
        settle(result, order->orderNO, storeIdOf(*order));
        return;
    }
    // A plain result names no order: it answers the open one the Java side
    // was last asked to charge. Several are open only where purchases may
    // overlap ("plorn"), and which one the result meant cannot be told.
    if (!openOrders_.empty()) {
        const OpenOrder o = takeOpen(openOrders_, openOrders_.size() - 1);
        if (!openOrders_.empty()) {
            ENG_LOGW(kTag,
                     "payment result %d names no order while %zu plain orders are open; taken "
                     "as the answer to the last one asked for (%s)",
                     result, openOrders_.size() + 1, o.orderId.c_str());
        }
        settle(result, o.orderId, o.storeId);
        return;
    }
    ENG_LOGW(kTag, "payment result %d for store id %d without an open order; nothing credited",
             result, currPayItemId_);
    GameContext::payClose(true, currPayItemId_);
    currPayItemId_ = -1;
}

void PlatformInterface::brindoPayCallBack(int result, const std::string& productId) {
    const int storeId = storeIdOfProduct(productId);
    if (storeId == 0) {
        ENG_LOGW(kTag, "payment result %d for unknown product \"%s\"; nothing credited", result,
                 productId.c_str());
        GameContext::payClose(true, currPayItemId_);
        currPayItemId_ = -1;
        return;
    }
    // The product must be the one an open order was opened for.
    if (std::optional<IAPOrderData> order = currentStoredOrder();
        order && storeIdOf(*order) == storeId) {
        if (result == 0) ConsumeManager::instance()->removeIAPOrder(order->orderNO, false);
        settle(result, order->orderNO, storeId);
        return;
    }
    for (size_t i = 0; i < openOrders_.size(); ++i) {
        if (openOrders_[i].storeId != storeId) continue;
        const OpenOrder o = takeOpen(openOrders_, i);
        settle(result, o.orderId, o.storeId);
        return;
    }
    ENG_LOGW(kTag,
             "payment result %d for product %s (store id %d) without its open order; nothing "
             "credited",
             result, productId.c_str(), storeId);
    GameContext::payClose(true, currPayItemId_);
    currPayItemId_ = -1;
}

void PlatformInterface::orderPayCallBack(int result, const std::string& orderId) {
    ConsumeManager* consume = ConsumeManager::instance();
    if (std::optional<IAPOrderData> order = consume->findIAPOrder(orderId)) {
        // Removed before the goods are given, unsaved: the one save of the
        // credit stores both, so a crash never credits an order twice.
        if (result == 0) consume->removeIAPOrder(order->orderNO, false);
        settle(result, order->orderNO, storeIdOf(*order));
    } else {
        auto it = std::find_if(openOrders_.begin(), openOrders_.end(),
                               [&](const OpenOrder& o) { return o.orderId == orderId; });
        if (!orderId.empty() && it != openOrders_.end()) {
            const OpenOrder o =
                takeOpen(openOrders_, static_cast<size_t>(it - openOrders_.begin()));
            settle(result, o.orderId, o.storeId);
        } else {
            ENG_LOGW(kTag,
                     "payment result %d for order \"%s\", which is not open; nothing credited",
                     result, orderId.c_str());
            GameContext::payClose(true, currPayItemId_);
            currPayItemId_ = -1;
        }
    }
    consume->deleteIAPOrder(result, orderId);
}

void PlatformInterface::lostPayCallBack(int result, int storeId) {
    if (result != 0) return;
    // A restored purchase names only its product: it settles an open order
    // of that product, so it is credited once, with that order's id.
    ConsumeManager* consume = ConsumeManager::instance();
    std::string settled;
    std::optional<IAPOrderData> order = currentStoredOrder();
    if (!order || storeIdOf(*order) != storeId) order = consume->findIAPOrderOfStore(storeId);
    if (order) {
        consume->removeIAPOrder(order->orderNO, false);
        settled = order->orderNO;
    } else {
        for (size_t i = 0; i < openOrders_.size(); ++i) {
            if (openOrders_[i].storeId != storeId) continue;
            settled = takeOpen(openOrders_, i).orderId;
            break;
        }
    }
    if (!settled.empty()) {
        GameContext::payCallBack(storeId);
        chargeSuccess(storeId, settled);
        // The purchase in progress was this one: nothing is pending any more.
        if (settled == currPayOrderId_) currPayItemId_ = -1;
        return;
    }
    ENG_LOGW(kTag,
             "restored payment result %d for store id %d without an open order; nothing credited",
             result, storeId);
}

}  // namespace zib
