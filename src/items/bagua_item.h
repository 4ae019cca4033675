#pragma once
// A bagua piece: six rolled properties, each "type|value|color"; "0|0|0" is
// an empty property.
#include <array>
#include <string>

#include "items/item.h"

namespace zib {

class BaguaItem : public Item {
public:
    static constexpr const char* EMPTY_PROP = "0|0|0";

    // Autoreleased; null for an id without a row. Six empty properties.
    static BaguaItem* create(int id);
    // With the six properties given.
    static BaguaItem* create(int id, const std::array<std::string, 6>& props);
    bool init(int id) override;
    bool init(int id, const std::array<std::string, 6>& props);

    // Property n for n = 1 to 6, "" for any other n.
    std::string getProp(int n) const;
    void setProp(int n, const std::string& value);
    const std::array<std::string, 6>& getProps() const { return props; }

    BaguaItem() { kind = ITEM_BAGUA; }

private:
    std::array<std::string, 6> props{EMPTY_PROP, EMPTY_PROP, EMPTY_PROP,
                                     EMPTY_PROP, EMPTY_PROP, EMPTY_PROP};
};

}  // namespace zib
