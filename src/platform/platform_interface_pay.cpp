// The payment results the Java side sends back. The bridge's handlers have
// checked their arguments; what a result does to the purchase in progress
// belongs to the purchase flow, which replaces these bodies.
#include "engine/base/log.h"
#include "platform/platform_interface.h"

namespace zib {
namespace {

constexpr const char* kTag = "platform";

}  // namespace

void PlatformInterface::payCallBack(int result) {
    // not built yet: PlatformInterface::payCallBack (crediting the pending
    // purchase through GameContext::payCallBack, closing the offer, clearing
    // the pending store id)
    ENG_LOGI(kTag, "payment result %d for store id %d; crediting is not built yet", result,
             currPayItemId_);
}

void PlatformInterface::lostPayCallBack(int result, int storeId) {
    // not built yet: PlatformInterface::lostPayCallBack (crediting a restored
    // purchase once)
    ENG_LOGI(kTag, "restored payment result %d for store id %d; crediting is not built yet", result,
             storeId);
}

void PlatformInterface::brindoPayCallBack(int result, const std::string& productId) {
    // not built yet: the product-id table of the international store and
    // PlatformInterface::payCallBack for the store id it names
    ENG_LOGI(kTag, "payment result %d for product %s; crediting is not built yet", result,
             productId.c_str());
}

void PlatformInterface::orderPayCallBack(int result, const std::string& orderId) {
    // not built yet: PlatformInterface::payCallBack for the order's store id,
    // then ConsumeManager::deleteIAPOrder (result, order id)
    ENG_LOGI(kTag, "payment result %d for order \"%s\"; crediting is not built yet", result,
             orderId.c_str());
}

}  // namespace zib
