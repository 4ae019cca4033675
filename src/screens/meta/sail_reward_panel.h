#pragma once
// Panel 40: the sail reward pack, a one-time offer of three items sold as
// store product 50020. Its button starts the purchase unless the archive
// bought the pack already; the payment road gives the items and announces
// "REFRESH_SAIL_REWARD_PANEL", on which the panel closes. Frameless, closed
// by removal. Main thread only.
#include <string>
#include <utility>
#include <vector>

#include "gui/base_panel.h"

namespace eng {
class CustomListener;
}

namespace eng::ui {
class Widget;
}

namespace zib {

// The pack's items (item id, count), shown in this order.
extern const std::vector<std::pair<int, int>> sailAwardVec;

class SailRewardPanel : public BasePanel {
public:
    static constexpr int kPanelId = 40;
    static constexpr const char* LAYOUT = "SailReward.ExportJson";

    static SailRewardPanel* create(const std::string& param);
    ~SailRewardPanel() override;

    bool init() override;
    // "Btn1": on a released tap, the purchase of the pack unless it was
    // bought.
    void onClick(eng::Ref* sender, int type);

    eng::ui::Widget* layoutRoot() const { return root_; }

private:
    friend class BasePanel;
    SailRewardPanel();

    eng::ui::Widget* root_ = nullptr;
    eng::CustomListener* refreshListener_ = nullptr;
};

}  // namespace zib
