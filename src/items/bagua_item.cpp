/*
 * Creates bagua pieces and maps property numbers 1 to 6 onto array indices 0 to 5.
 */
#include "items/bagua_item.h"

namespace zib {

BaguaItem* BaguaItem::create(int id) {
    return eng::createAuto<BaguaItem>(id);
}

BaguaItem* BaguaItem::create(int id, const std::array<std::string, 6>& props) {
    return eng::createAuto<BaguaItem>(id, props);
}

bool BaguaItem::init(int newId) {
    return Item::init(newId);
}

bool BaguaItem::init(int newId, const std::array<std::string, 6>& given) {
    // The given properties are stored only once the base has accepted the id, so a failed init
    // leaves the old ones.
    if (!Item::init(newId)) return false;
    props = given;
    return true;
}

std::string BaguaItem::getProp(int n) const {
    if (n < 1 || n > 6) return "";
    return props[static_cast<size_t>(n - 1)];
}

void BaguaItem::setProp(int n, const std::string& value) {
    if (n < 1 || n > 6) return;
    props[static_cast<size_t>(n - 1)] = value;
}

}  // namespace zib
