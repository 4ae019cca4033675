#pragma once
// The offer card of one store product, shown by the sales overlay.
#include "engine/base/log.h"
#include "engine/core/node.h"

namespace zib {

// not built yet: the card (the product's picture, price and buy button).
// Meanwhile an empty node named "SalesPanel" that remembers its offer.
class SalesPanel : public eng::Node {
public:
    // Autoreleased; null when init fails.
    static SalesPanel* create(int offerId) { return eng::createAuto<SalesPanel>(offerId); }
    bool init(int offerId) {
        if (!eng::Node::init()) return false;
        setName("SalesPanel");
        offerId_ = offerId;
        ENG_LOGI("pay", "SalesPanel is not built yet: offer %d shown empty", offerId);
        return true;
    }
    int offerId() const { return offerId_; }
    // Moves the card up by 35 when it shows an advertisement picture; this
    // card shows none.
    void tunePos() {}

private:
    using eng::Node::init;
    int offerId_ = 0;
};

}  // namespace zib
