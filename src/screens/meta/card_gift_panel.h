#pragma once
// Panel 32: the month card. A bought card (store id 50013) pays three items
// once a server day, thirty times, then lapses and can be bought again. The
// panel asks the game server for the day itself ("Gift" "getServerTime") and
// keeps its button inert until the answer (or the failure) arrives. The
// card's state is "G_CardGift": "valid", "count" (claims made) and "time"
// (the server day of the last claim). Frameless, closed by removal. Main
// thread only.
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
class Button;
class Text;
}  // namespace eng::ui

namespace zib {

// The daily award (item id, count), given in this order.
extern const std::vector<std::pair<int, int>> awardVec;

class CardGiftPanel : public BasePanel {
public:
    static constexpr int kPanelId = 32;
    static constexpr const char* LAYOUT = "MonthCard.ExportJson";
    static constexpr int CARD_DAYS = 30;
    static constexpr int TEXT_PRICE = 20;
    static constexpr int TEXT_DAYS_LEFT = 566;
    static constexpr int TEXT_NO_DAY = 568;
    static constexpr int TEXT_CLAIMED = 554;
    static constexpr const char* BUY_PICTURE = "buy.png";
    static constexpr const char* CLAIM_PICTURE = "lingqu.png";

    static CardGiftPanel* create(const std::string& param);
    ~CardGiftPanel() override;

    bool init() override;
    // The waiting label up, the button inert, the request sent (unless one
    // of this panel's is pending).
    void getTime();
    // The request's answer: code 0 with the reply body, else a failure.
    void onGetTime(int code, const std::string& body);
    void refreshView();
    // "BtnBuy": on a released tap, once the time answered.
    void onClick(eng::Ref* sender, int type);
    void buyCard();
    void getAward();

    bool timeAnswered() const { return time_.answered(); }
    int64_t today() const { return today_; }
    bool cardValid() const { return valid_ == 1; }
    int claimCount() const { return count_; }
    const std::string& serverDate() const { return serverDate_; }
    eng::ui::Button* buyButton() const { return buy_; }
    eng::ui::Text* detailText() const { return detail_; }
    eng::Label* waitingLabel() const { return time_.waitingText(); }
    // The picture "BtnBuy" shows now.
    const std::string& buttonPicture() const { return picture_; }

private:
    friend class BasePanel;
    CardGiftPanel();

    eng::ui::Widget* root_ = nullptr;
    eng::ui::Button* buy_ = nullptr;
    eng::ui::Text* detail_ = nullptr;
    reward::ServerTimeAsk time_;
    int valid_ = 0;
    int count_ = 0;
    int64_t lastDay_ = 0;
    int64_t today_ = 0;
    std::string serverDate_;
    std::string picture_;
    eng::CustomListener* refreshListener_ = nullptr;
};

}  // namespace zib
