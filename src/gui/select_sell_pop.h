#pragma once
// How many of a bag slot to sell ("SelectSellPop.ExportJson"): a slider from
// one to the whole stack, the count ("x " n) and what it fetches. Shown with
// the slot as its data (ActionCaster::showSelectSell); "BtnSell" closes it
// as confirmed, with the count readable through selectNum (and its data),
// "BtnQuXiao" as cancelled. Main thread only.
#include <cstdint>

#include "gui/pop_panel.h"

namespace eng::ui {
class Text;
}

namespace zib {

class StepSlider;

class SelectSellPop : public PopPanel {
public:
    static constexpr const char* LAYOUT = "SelectSellPop.ExportJson";

    // Autoreleased; null when init fails.
    static SelectSellPop* create() { return createPop<SelectSellPop>(); }

    void initUI() override;
    // From the slot in the data: the stack as the largest count, the price
    // of one, the item's cell; the count starts at 1.
    void updatePanel() override;
    // The count, kept within the smallest and largest; the texts follow a
    // change.
    void setSelectNum(int n);
    int selectNum() const { return selectNum_; }
    int maxNum() const { return maxNum_; }
    int minNum() const { return minNum_; }
    StepSlider* slider() const { return slider_; }

private:
    void sliderChanged();

    int selectNum_ = 0;
    int maxNum_ = 1;
    int minNum_ = 1;
    int64_t goldPerItem_ = 0;
    eng::ui::Text* numText_ = nullptr;
    eng::ui::Text* goldText_ = nullptr;
    eng::ui::Widget* iconHolder_ = nullptr;
    StepSlider* slider_ = nullptr;
};

}  // namespace zib
