/*
 * Finds the nodes of a claim row in its template and switches their display when the row's state
 * changes.
 */
#include "screens/meta/claim_row_ui.h"

#include "engine/ui/text.h"
#include "engine/ui/widget.h"
#include "gui/base_panel.h"
#include "gui/layout_widget.h"
#include "screens/meta/reward_rows.h"

namespace zib {

void ClaimRowUI::updateState(int state) {
    // An unchanged state stops here, so a panel may refresh its rows repeatedly without touching
    // the nodes.
    if (state == state_) return;
    state_ = state;
    reward::showRowState(taken_, button_, state);
}

bool ClaimRowUI::initClaimRow(const char* layout) {
    eng::ui::Widget* root = templateWidget();
    if (root) root->setVisible(true);
    name_ = BasePanel::getUIText(root, "TxtName", true, 2);
    taken_ = BasePanel::getUIText(root, "Txt2", true, 2);
    button_ = layout::find<eng::ui::Widget>(root, layout, "Btn1");
    // The virtual call sends the click to the claim of the concrete row.
    if (button_) button_->addClickEventListener([this](eng::Ref* s) { rewardHandle(s); });
    if (!CustomListItemUI::initView()) return false;
    updateState(reward::TAKEN);
    return true;
}

}  // namespace zib
