#pragma once
// Panel 48: the advert gift. Up to seven rewarded adverts a server day, the
// k-th paying the gift of "AdsData" row k ("item3" only for an account with
// a record of level 1060). The panel asks the game server for the day
// itself ("Gift" "getServerTime"); the first answer of a new day resets the
// day's count ("G_AdGift" "awardcount", "refreshdayofaward"). An advert
// pays once, and only when this panel started it; the count is saved with
// the gift at once. Frameless, closed by removal. Main thread only.
#include <cstdint>
#include <string>
#include <utility>
#include <vector>

#include "gui/base_panel.h"
#include "screens/meta/reward_rows.h"

namespace eng {
class CustomListener;
class Label;
}  // namespace eng
namespace eng::ui {
class Text;
}

namespace zib {

class SimpleSlotUI;

class ADGiftPanel : public BasePanel {
public:
    static constexpr int kPanelId = 48;
    static constexpr const char* LAYOUT = "Ads.ExportJson";
    static constexpr int DAILY_ADVERTS = 7;
    static constexpr int THIRD_ITEM_LEVEL = 1060;
    static constexpr int TEXT_NONE_LEFT = 701;
    static constexpr const char* AD_END_EVENT = "ON_AD_EDN_CALLBACK";

    static ADGiftPanel* create(const std::string& param);
    ~ADGiftPanel() override;

    bool init() override;
    void getTime();
    void onGetTime(int code, const std::string& body);
    // "TxtNum" and the next gift.
    void refreshView();
    // "Btn1": on a released tap, once the time answered.
    void showAD(eng::Ref* sender, int type);
    // A rewarded advert ended.
    void onADDownCallBack();

    bool timeAnswered() const { return time_.answered(); }
    bool thirdItem() const { return thirdItem_; }
    int awardCount() const { return awardCount_; }
    bool advertPending() const { return advertPending_; }
    const std::vector<std::pair<int, int>>& gift() const { return gift_; }
    const std::vector<SimpleSlotUI*>& cells() const { return cells_; }
    eng::ui::Text* countText() const { return count_; }
    eng::Label* waitingLabel() const { return time_.waitingText(); }
    eng::ui::Widget* layoutRoot() const { return root_; }

private:
    friend class BasePanel;
    ADGiftPanel();

    eng::ui::Widget* root_ = nullptr;
    eng::ui::Widget* groups_[3] = {nullptr, nullptr, nullptr};
    eng::ui::Text* count_ = nullptr;
    reward::ServerTimeAsk time_;
    bool thirdItem_ = false;
    // This panel asked for the advert now playing.
    bool advertPending_ = false;
    int awardCount_ = 0;
    std::vector<std::pair<int, int>> gift_;
    std::vector<SimpleSlotUI*> cells_;
    eng::CustomListener* adListener_ = nullptr;
};

}  // namespace zib
