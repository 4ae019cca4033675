#pragma once
// A product of the typed shop table: what the offer card shows of a store
// id. The table is not read at start-up, so the store holds only the
// records put there through ResourceManager::insertShopData.
#include <cstdint>
#include <string>

namespace zib {

struct ShopData {
    int id = 0;
    std::string payCode;
    // In hundredths of the currency unit (1999 is 19.99).
    int64_t cost = 0;
    int diamondCost = 0;
    int moneyCost = 0;
    std::string name;
};

}  // namespace zib
