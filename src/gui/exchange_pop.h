#pragma once
// Buying a quantity for cash ("GhostBuyPanel.ExportJson"): a slider picks
// the count, shown with what it costs at the rate (items per 1 cash).
// "BtnSell" hands the owner the count once per tap when the cost is at least
// 1 and the account has it (checkCashEnough prompts otherwise); the pop-up
// stays open until the owner closes it. "BtnQuXiao" tells the cancel
// callback and closes. Main thread only.
//
// A count the cost does not cover whole (25 at rate 10 costs 2) is handed on
// as the count that cost pays for (20): the owner charges count / rate cut
// down, so the rest would come free.
#include <functional>
#include <string>

#include "gui/pop_panel.h"

namespace eng::ui {
class Image;
class Text;
}  // namespace eng::ui

namespace zib {

class StepSlider;

class ExchangePop : public PopPanel {
public:
    static constexpr const char* LAYOUT = "GhostBuyPanel.ExportJson";
    using ConfirmCallback = std::function<void(int)>;
    using CancelCallback = std::function<void()>;

    // Autoreleased; null when init fails.
    static ExchangePop* create() { return createPop<ExchangePop>(); }

    void initUI() override;
    // Before show: the title (empty: language text 598), the icon frame,
    // the rate, the largest count (0: rate x 100), the smallest, the
    // slider's step in percent (0 or less: rate x 100 / largest). A rate
    // that is not above 0 is refused with a log line (the last one stays).
    void setExchangeInfo(const std::string& title, const std::string& icon, float rate, int maxNum,
                         int minNum, int step);
    // The count, within the smallest and the largest; the texts follow.
    void setSelectNum(int n);
    // What "BtnSell" does.
    void confirm();

    void setConfirmCallback(ConfirmCallback callback) { confirm_ = std::move(callback); }
    void setCancelCallback(CancelCallback callback) { cancel_ = std::move(callback); }

    int selectNum() const { return selectNum_; }
    int maxNum() const { return maxNum_; }
    int minNum() const { return minNum_; }
    float rate() const { return rate_; }
    // Whole cash the count costs, and the count that cash pays for.
    int cost() const;
    int paidCount() const;
    StepSlider* slider() const { return slider_; }

private:
    void sliderChanged();

    float rate_ = 10;
    int selectNum_ = 0;
    int maxNum_ = 100;
    int minNum_ = 0;
    eng::ui::Text* numText_ = nullptr;
    eng::ui::Text* costText_ = nullptr;
    eng::ui::Text* title_ = nullptr;
    eng::ui::Image* icon_ = nullptr;
    StepSlider* slider_ = nullptr;
    CancelCallback cancel_;
    ConfirmCallback confirm_;
};

}  // namespace zib
