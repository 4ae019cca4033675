#pragma once
// Which colours to sell, or on the equipment tab to decompose
// ("QuickSellPop.ExportJson"): four check boxes, "CheckProp0" to
// "CheckProp3" for colours 1 to 4 (a tap on "ImgProp" i toggles box i).
// "BtnSell" with a box ticked closes it as confirmed, and the owner reads
// the boxes as selections (bit c - 1 for colour c, as BagMgr::quickSell
// takes them); with none ticked, and by "BtnQuXiao", it closes as
// cancelled. Shown with a pointer to an int kind as its data, read while it
// is shown (2: decompose). Main thread only.
#include <vector>

#include "gui/pop_panel.h"

namespace eng::ui {
class CheckBox;
class Text;
}  // namespace eng::ui

namespace zib {

class QuickSellPop : public PopPanel {
public:
    static constexpr const char* LAYOUT = "QuickSellPop.ExportJson";
    static constexpr int BOXES = 4;
    // The data kind of the decompose look.
    static constexpr int KIND_DECOMPOSE = 2;

    // Autoreleased; null when init fails.
    static QuickSellPop* create() { return createPop<QuickSellPop>(); }

    void initUI() override;
    // The decompose look for kind 2; the data is forgotten either way.
    void updatePanel() override;
    // The boxes as they stood when "BtnSell" was pressed.
    const std::vector<bool>& selections() const { return selections_; }
    eng::ui::CheckBox* box(int i) const;
    // What "BtnSell" does.
    void confirm();

private:
    eng::ui::Widget* sellButton_ = nullptr;
    eng::ui::Text* title_ = nullptr;
    std::vector<bool> selections_;
    std::vector<eng::ui::CheckBox*> boxes_;
};

}  // namespace zib
