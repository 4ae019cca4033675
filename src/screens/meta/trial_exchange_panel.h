#pragma once
// The pop-up that sells trial times for cash, two cash a time, shown through
// ActionCaster::showTrialExchangePanel on the parent it is given
// ("KeyBuyPanel.ExportJson") whenever a trial is entered or continued with
// no time left. A white veil under it swallows every touch. The slider
// "Slidernb" offers 1 to 15 times; "BtnSell" buys them and leaves the
// pop-up open for another purchase; "BtnQuXiao" calls the cancel callback
// and removes the pop-up. Main thread only.
#include "gui/buy_pop_layer.h"

namespace zib {

class TrialExchangePanel : public BuyPopLayer {
public:
    static constexpr const char* LAYOUT = "KeyBuyPanel.ExportJson";
    static constexpr int PRICE_PER_TIME = 2;
    static constexpr int MAX_NUM = 15;

    // Autoreleased; null when init fails.
    static TrialExchangePanel* create() { return eng::createAuto<TrialExchangePanel>(); }
    bool init() override;

    // 0 is ignored (the slider's start): the texts keep the last count.
    void setSelectNum(int num);
    // "BtnSell": the cash test and charge, the prompt, the times added and
    // the purchase callback; nothing changes when the cash is short.
    void exchange() override;

    void sliderChanged(int percent) override;

    int selectNum() const { return selectNum_; }

private:
    int selectNum_ = 1;
};

}  // namespace zib
