/*
 * Keeps the bought store ids of the open archive in a map for quick lookup, filled from the cached
 * shop document, and passes new purchases on to DataCenter to record and flush.
 */
#include "platform/shop_mananger.h"

#include "save/data_center.h"

namespace zib {

ShopMananger* ShopMananger::getInstance() {
    static ShopMananger manager;
    return &manager;
}

void ShopMananger::initShopInfo() {
    // Cleared before the checks, so marks of a previous archive go even when no list follows.
    bought_.clear();
    const SaveDoc* doc = DataCenter::instance()->getCacheDoc(DataCenter::G_SHOP);
    if (!doc || !doc->IsObject()) return;
    auto list = doc->FindMember("firstBuy");
    if (list == doc->MemberEnd() || !list->value.IsArray()) return;
    for (const auto& e : list->value.GetArray())
        if (e.IsInt()) bought_[e.GetInt()] = 1;
}

bool ShopMananger::isItemFirstBuy(int storeId) const {
    auto it = bought_.find(storeId);
    return it == bought_.end() || it->second != 1;
}

void ShopMananger::buyItemSuccessed(int storeId) {
    bought_[storeId] = 1;
    DataCenter* dc = DataCenter::instance();
    dc->recordBuyStoreItem(storeId);
    dc->flush(false);
}

}  // namespace zib
