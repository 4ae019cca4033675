#pragma once
// Panel 39: the first top-up reward, a one-time gift of four items for an
// archive that bought anything in the store. Before any purchase its button
// sends the player to the shop's diamond tab; afterwards it gives the gift
// once, recorded as "firstAward" in the "other" award records. Frameless,
// closed by removal. Main thread only.
#include <string>
#include <utility>
#include <vector>

#include "gui/base_panel.h"

namespace eng::ui {
class Widget;
}

namespace zib {

// The gift (item id, count), given and shown in this order.
extern const std::vector<std::pair<int, int>> firstRewardVec;

class FirstRewardPanel : public BasePanel {
public:
    static constexpr int kPanelId = 39;
    static constexpr const char* LAYOUT = "FirstReward.ExportJson";
    static constexpr const char* AWARD_KEY = "other";
    static constexpr const char* AWARD_ID = "firstAward";

    static FirstRewardPanel* create(const std::string& param);

    bool init() override;
    // "Btn1": on a released tap, the shop, nothing, or the gift.
    void onClick(eng::Ref* sender, int type);

    eng::ui::Widget* layoutRoot() const { return root_; }

private:
    friend class BasePanel;
    FirstRewardPanel();

    eng::ui::Widget* root_ = nullptr;
};

}  // namespace zib
