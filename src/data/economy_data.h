#pragma once
// Two economy tables: the experience curve of gem strengthening (rows of
// "DiamondStrengthExpData") and key exchanges (rows of "KeyExchangeData").
// Built once by the content store's loaders and owned by the store.
#include <string>
#include <vector>

namespace eng {
class ValueMap;
}

namespace zib {

class CellReader;

struct DiamondStrengthData {
    int id = 0;
    // Entry k is the sum of "lv" + 1 .. "lv" + (k + 1): the experience that
    // leaves level k + 1.
    std::vector<int> exp;
};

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

DiamondStrengthData readDiamondStrength(CellReader& c, const eng::ValueMap& row);
KeyExchangeData readKeyExchange(CellReader& c, const eng::ValueMap& row);

}  // namespace record

}  // namespace zib
