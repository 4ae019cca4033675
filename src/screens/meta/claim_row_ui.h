#pragma once
// A reward table's row with one claim: the name text "TxtName", the taken
// label "Txt2" and the claim button "Btn1" of the row's template, shown in
// the three row states (reward::TAKEN, LOCKED, CLAIMABLE). Main thread only.
#include "gui/custom_list_item_ui.h"

namespace eng {
class Ref;
}
namespace eng::ui {
class Text;
class Widget;
}  // namespace eng::ui

namespace zib {

class ClaimRowUI : public CustomListItemUI {
public:
    // The label or the button as the state asks; nothing when unchanged.
    void updateState(int state);
    int state() const { return state_; }
    eng::ui::Widget* claimButton() const { return button_; }
    // The claim, which checks its rule again itself.
    virtual void rewardHandle(eng::Ref* sender) = 0;

protected:
    ClaimRowUI() = default;
    // Shows the template, finds the three nodes (the button in that layout)
    // and sends the button's clicks to rewardHandle; then the base's view
    // (the row bound and shown) and the taken state until the panel says.
    bool initClaimRow(const char* layout);

    eng::ui::Text* name_ = nullptr;
    eng::ui::Text* taken_ = nullptr;
    eng::ui::Widget* button_ = nullptr;

private:
    int state_ = 0;
};

}  // namespace zib
