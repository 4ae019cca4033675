#pragma once
// Key exchanges: what a number of keys and items trade for (rows of
// "KeyExchangeData"). Built once by the content store's loader and owned by
// the store.
#include <string>
#include <vector>

namespace eng {
class ValueMap;
}

namespace zib {

class CellReader;

struct KeyExchangeRequireItem {
    int itemId = 0;
    int count = 0;
};

struct KeyExchangeData {
    int id = 0;
    std::string dec;
    int exchangeTime = 0;
    std::string dialog;
    std::string keyNum;
    // From the non-empty of "item1" .. "item3", each "itemId|count".
    std::vector<KeyExchangeRequireItem> items;
};

namespace record {

KeyExchangeData readKeyExchange(CellReader& c, const eng::ValueMap& row);

}  // namespace record

}  // namespace zib
