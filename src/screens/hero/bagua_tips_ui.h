#pragma once
// The tips of a bagua piece, opened by the item tips for a piece; built on
// the item tips' base.
#include "engine/base/log.h"
#include "gui/base_tips_ui.h"

namespace zib {

class BasePanel;
class Slot;

// not built yet: the piece's tips (its properties, suit and actions).
// Meanwhile open only logs the piece's slot and opens nothing.
class BaguaTipsUI : public BaseTipsUI {
public:
    // The tips on the shared tips layer, or null.
    static BaseTipsUI* open(Slot* slot, bool ownItem, SlotCallback callback, bool animatedClose,
                            bool embedded, BasePanel* owner, bool flag) {
        (void)callback;
        (void)animatedClose;
        (void)embedded;
        (void)owner;
        ENG_LOGI("tips", "BaguaTipsUI is not built yet: slot %p (own %d, %d)",
                 static_cast<void*>(slot), ownItem ? 1 : 0, flag ? 1 : 0);
        return nullptr;
    }
};

}  // namespace zib
