#pragma once
// Panel 36: the key exchange panel.
#include "gui/empty_panel.h"

namespace zib {

// not built yet: the key exchange panel; opens as an empty panel.
class KeyExchangePanel : public EmptyPanel<KeyExchangePanel, 36> {
public:
    static constexpr const char* kName = "KeyExchangePanel";
};

}  // namespace zib
