#pragma once
// What the bagua re-roll and transfer screens share: frameless screens over
// the board screen that opened them, which swallow every touch beneath them,
// close only through their own buttons and refresh the board when they
// close after a change. Main thread only.
#include "gui/base_panel.h"
#include "gui/touch_swallower.h"

namespace zib {

class BaguaPanel;

class BaguaPiecePanel : public BasePanel {
public:
    void onEnter() override;
    void onExit() override;

    // "BtnClose": the close sound, then closeWin without a refresh.
    void onTouchClose(eng::Ref* sender, int type);
    // Leaves the scene; refresh redraws the board screen first.
    virtual void closeWin(bool refresh);
    // The screen closes only through its buttons.
    void backToMain() override {}
    // The price buttons only click.
    void payCheck(eng::Ref* sender, int type);
    void payCancel(eng::Ref* sender, int type);

protected:
    explicit BaguaPiecePanel(int panelId);

    // The board screen that opened this one, while it is still the open one.
    BaguaPanel* board() const;

    BasePanel* owner_ = nullptr;  // the board screen, which outlives this one

private:
    TouchSwallower swallower_;
};

}  // namespace zib
