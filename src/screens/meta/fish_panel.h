#pragma once
// Panel 31: the fishing ground's menu. It leads to fish selling, claims the
// daily fishing reward (through the fishing manager, which waits for the
// server clock and grants it once a server day), starts the fishing guide
// and closes. No frame, no money texts, no back key: it closes by leaving
// its parent. Main thread only.
#include <string>

#include "gui/base_panel.h"

namespace eng::ui {
class Widget;
}

namespace zib {

class FishPanel : public BasePanel {
public:
    static constexpr int kPanelId = 31;
    static constexpr const char* kName = "FishPanel";
    static constexpr const char* LAYOUT = "FishSelect.ExportJson";
    static constexpr int SELL_PANEL = 30;
    static constexpr int GUIDE = 1301;

    static FishPanel* create(const std::string& param) { return createPanel<FishPanel>(param); }
    FishPanel() { panelId_ = kPanelId; }
    bool init() override;
    void getEveryDayReward();
    eng::ui::Widget* root() const { return root_; }

private:
    eng::ui::Widget* root_ = nullptr;
};

}  // namespace zib
