#pragma once
// Which store ids the open archive ever bought, for the first-purchase bonus.
// The marks are the archive's own ("G_Shop" "firstBuy"), rebuilt at every
// archive load. One per process, made on first use. Main thread only.
#include <map>

namespace zib {

class ShopMananger {
public:
    static ShopMananger* getInstance();
    ShopMananger(const ShopMananger&) = delete;
    ShopMananger& operator=(const ShopMananger&) = delete;

    // Marks every id of the open archive's "firstBuy" (none without one).
    void initShopInfo();
    bool isItemFirstBuy(int storeId) const;
    // Marks it, adds it to "firstBuy" unless there, and saves.
    void buyItemSuccessed(int storeId);

private:
    ShopMananger() = default;
    std::map<int, int> bought_;
};

}  // namespace zib
