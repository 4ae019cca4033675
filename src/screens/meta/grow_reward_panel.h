#pragma once
// Panel 41: the growth fund. Once the fund (store id 50021) is bought, each
// "GrowingRewardData" milestone pays its item when the hero has reached its
// level, once per archive ("grow" award records). The panel sells the fund
// through the payment road and follows its credit
// ("REFRESH_GROW_REWARD_PANEL"). Frameless, closed by removal. Main thread
// only.
#include <string>
#include <vector>

#include "engine/base/ref_containers.h"
#include "gui/base_panel.h"
#include "screens/meta/claim_row_ui.h"

namespace eng {
class CustomListener;
}
namespace eng::ui {
class ListPane;
class Text;
}  // namespace eng::ui

namespace zib {

class SimpleSlotUI;

// One milestone ("GrowingRewardData" row).
class GrowRewardListItemUI : public ClaimRowUI {
public:
    static GrowRewardListItemUI* create(eng::ui::Widget* widget, const eng::ValueMap* row);
    bool initView() override;

    int getLevel() const;
    void updateView() override;
    // The claim: checked again here (bought, level reached, not taken, room
    // in the bag), then the item.
    void rewardHandle(eng::Ref* sender) override;

private:
    eng::ui::Text* item_ = nullptr;
    SimpleSlotUI* cell_ = nullptr;
};

class GrowRewardPanel : public BasePanel {
public:
    static constexpr int kPanelId = 41;
    static constexpr const char* LAYOUT = "GrowGift.ExportJson";
    static constexpr int FUND_STORE_ID = 50021;
    static constexpr int TEXT_MILESTONE = 591;

    static GrowRewardPanel* create(const std::string& param);
    ~GrowRewardPanel() override;

    bool init() override;
    void initGrowAward();
    void refreshView();
    void updateGrowAward();
    void buyClickHandle(eng::Ref* sender, int type);

    // The fund's purchase is recorded.
    static bool isBought();

    bool bought() const { return bought_; }
    const std::vector<eng::RefPtr<GrowRewardListItemUI>>& rows() const { return rows_; }
    eng::ui::Widget* buyButton() const { return buy_; }
    eng::ui::Widget* layoutRoot() const { return root_; }

private:
    friend class BasePanel;
    GrowRewardPanel();

    eng::ui::Widget* root_ = nullptr;
    eng::ui::Text* price_ = nullptr;
    eng::ui::Widget* buy_ = nullptr;
    eng::ui::ListPane* list_ = nullptr;
    std::vector<eng::RefPtr<GrowRewardListItemUI>> rows_;
    bool bought_ = false;
    eng::CustomListener* refreshListener_ = nullptr;
};

}  // namespace zib
