#pragma once
// The pop-up that sells pet soul (item 200009) for cash, ten souls a cash,
// shown through ActionCaster::showPetSoulPanel on the parent it is given
// ("GhostBuyPanel.ExportJson"). A white veil under it swallows every touch.
// The stepped slider "Slidernb" (5 % a step) offers 100 to 2000 souls;
// "BtnSell" buys them and leaves the pop-up open for another purchase;
// "BtnQuXiao" calls the cancel callback and removes the pop-up. Main thread
// only.
#include "gui/buy_pop_layer.h"

namespace zib {

class PetSoulExchangePanel : public BuyPopLayer {
public:
    static constexpr const char* LAYOUT = "GhostBuyPanel.ExportJson";
    static constexpr int SOUL_ITEM = 200009;
    static constexpr int SOULS_PER_CASH = 10;
    static constexpr int MIN_NUM = 100;
    static constexpr int MAX_NUM = 2000;

    // Autoreleased; null when init fails.
    static PetSoulExchangePanel* create() { return eng::createAuto<PetSoulExchangePanel>(); }
    bool init() override;

    // Quantities below 100 are ignored: the texts keep the last accepted one.
    void setSelectNum(int num);
    // "BtnSell": the cash test, the charge, the souls into the item bag, the
    // prompt and the success callback. Nothing is charged when the souls
    // cannot all be given.
    void exchange() override;

    void sliderChanged(int percent) override;

    int selectNum() const { return selectNum_; }

private:
    int selectNum_ = MIN_NUM;
};

}  // namespace zib
