#pragma once
// Panel 28: the daily gift panel. Three tabs: the seven-day sign-in series
// (one gift a server day, seven in all, kept by the hero's records), the
// gift-code field (codes redeemed by the game server, two local codes that
// feed achievement type 23), and the spend awards unlocked by the archive's
// purchase total ("consume" award records). The tab set is decided when the
// panel opens; each page is built on its first showing and refreshed at
// every showing. Frameless, closed by removal. Main thread only.
#include <cstdint>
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
class TextInput;
}  // namespace eng::ui

namespace zib {

class SimpleSlotUI;

// One sign-in day ("dailyGiftData" row).
class DailyGiftListItemUI : public ClaimRowUI {
public:
    // Autoreleased; null without a widget.
    static DailyGiftListItemUI* create(eng::ui::Widget* widget, const eng::ValueMap* row);

    bool initView() override;
    // The title and the reward cells.
    void updateView() override;
    // The claim: the day's gift through the hero's records.
    void rewardHandle(eng::Ref* sender) override;

    const std::vector<SimpleSlotUI*>& cells() const { return cells_; }

private:
    std::vector<SimpleSlotUI*> cells_;
};

// One spend award ("RewardData" row).
class ConsumeAwardListItemUI : public ClaimRowUI {
public:
    static ConsumeAwardListItemUI* create(eng::ui::Widget* widget, const eng::ValueMap* row);
    bool initView() override;

    int getLevel() const;
    int getReqMoney() const;
    void updateView() override;
    // "Txt3": text 587 with the total and the money the award asks for.
    void updateProcess(int64_t total);
    // The claim: checked again here, then the items, all or none.
    void rewardHandle(eng::Ref* sender) override;

private:
    eng::ui::Text* progress_ = nullptr;
    std::vector<SimpleSlotUI*> cells_;
};

class DailyPanel : public BasePanel {
public:
    static constexpr int kPanelId = 28;
    static constexpr const char* LAYOUT = "Gift.ExportJson";
    static constexpr int TAB_GIFT = 0;
    static constexpr int TAB_CODE = 1;
    static constexpr int TAB_CONSUME = 2;
    static constexpr int TEXT_EMPTY_CODE = 512;
    static constexpr int TEXT_SPEND = 587;
    // The achievement type the local codes feed.
    static constexpr int CODE_ACHIEVEMENT = 23;

    static DailyPanel* create(const std::string& param);
    ~DailyPanel() override;

    bool init() override;
    // A tab button (sender) or the opening (no sender).
    void switchTab(eng::Ref* sender, int index);
    void updateTab();

    void initGift(eng::ui::Widget* page);
    void updateGift();
    void initCode(eng::ui::Widget* page);
    void updateCode();
    void getGift(eng::Ref* sender);
    void initConsumAward(eng::ui::Widget* page);
    void updateConsumAward();

    int currentTab() const { return curTab_; }
    eng::ui::Widget* tabButton(int index) const;
    eng::ui::Widget* page(int index) const;
    const std::vector<eng::RefPtr<DailyGiftListItemUI>>& giftRows() const { return giftRows_; }
    const std::vector<eng::RefPtr<ConsumeAwardListItemUI>>& consumeRows() const {
        return consumeRows_;
    }
    eng::ui::TextInput* codeField() const { return codeField_; }
    eng::ui::Widget* layoutRoot() const { return root_; }

private:
    friend class BasePanel;
    DailyPanel();

    eng::ui::Widget* root_ = nullptr;
    int curTab_ = -1;
    std::vector<eng::ui::Widget*> tabs_;
    std::vector<eng::ui::Widget*> pages_;
    std::vector<bool> built_;
    eng::ui::ListPane* giftList_ = nullptr;
    std::vector<eng::RefPtr<DailyGiftListItemUI>> giftRows_;
    eng::ui::ListPane* consumeList_ = nullptr;
    std::vector<eng::RefPtr<ConsumeAwardListItemUI>> consumeRows_;
    eng::ui::TextInput* codeField_ = nullptr;
    eng::CustomListener* timeListener_ = nullptr;
    uint64_t timeTicket_ = 0;
};

}  // namespace zib
