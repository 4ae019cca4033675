#pragma once
// The tips of a bagua piece, opened by the item tips for a piece.
#include <functional>

#include "engine/base/log.h"
#include "engine/core/node.h"

namespace zib {

class BasePanel;
class Slot;

// not built yet: the piece's tips (its properties, suit and actions).
// Meanwhile open only logs the piece's slot.
class BaguaTipsUI : public eng::Node {
public:
    using Callback = std::function<void()>;

    // Autoreleased; null when init fails.
    static BaguaTipsUI* create() { return eng::createAuto<BaguaTipsUI>(); }
    bool init() override {
        if (!eng::Node::init()) return false;
        setName("BaguaTipsUI");
        return true;
    }
    void open(Slot* slot, bool ownItem, Callback callback, bool animatedClose, bool embedded,
              BasePanel* owner, bool flag) {
        (void)callback;
        (void)animatedClose;
        (void)embedded;
        (void)owner;
        ENG_LOGI("tips", "BaguaTipsUI is not built yet: slot %p (own %d, %d)",
                 static_cast<void*>(slot), ownItem ? 1 : 0, flag ? 1 : 0);
    }
};

}  // namespace zib
