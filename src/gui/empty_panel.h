#pragma once
// A panel whose screen is not built yet: it opens as an empty panel in the
// common frame, named after its class, and logs its id, so the registry and
// the flows that open it work before the screen exists. Each such panel
// class is
//   class ShopPanel : public EmptyPanel<ShopPanel, 21> { ... kName ... };
#include <string>

#include "engine/base/log.h"
#include "gui/base_panel.h"

namespace zib {

template <class Self, int Id>
class EmptyPanel : public BasePanel {
public:
    static constexpr int kPanelId = Id;

    // Autoreleased; null when init fails.
    static Self* create(const std::string& param) { return createPanel<Self>(param); }

    bool init() override {
        if (!BasePanel::init()) return false;
        setName(Self::kName);
        ENG_LOGI("panel", "panel %d (%s) is not built yet: opened empty", Id, Self::kName);
        return true;
    }

protected:
    EmptyPanel() { panelId_ = Id; }
};

}  // namespace zib
