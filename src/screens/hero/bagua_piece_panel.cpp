/*
 * Gives a screen opened over the board its touch swallowing, closing and button sounds; the
 * swallower is attached on entering the scene and detached on leaving, and a close may redraw the
 * board first.
 */
#include "screens/hero/bagua_piece_panel.h"

#include "app/audio.h"
#include "app/game_context.h"
#include "engine/base/ref_containers.h"
#include "screens/hero/bagua_panel.h"

namespace zib {

BaguaPiecePanel::BaguaPiecePanel(int panelId) {
    panelId_ = panelId;
    useFrame_ = false;
    closeMode_ = CLOSE_REMOVE;
}

BaguaPanel* BaguaPiecePanel::board() const {
    // The board screen may have gone meanwhile; the open one is the owner.
    return owner_ && owner_ == GameContext::baguaPanel ? GameContext::baguaPanel : nullptr;
}

void BaguaPiecePanel::onEnter() {
    BasePanel::onEnter();
    swallower_.attach(this);
}

void BaguaPiecePanel::onExit() {
    swallower_.detach();
    BasePanel::onExit();
}

void BaguaPiecePanel::onTouchClose(eng::Ref* /*sender*/, int type) {
    if (!GameContext::isTouchEventEnd(type)) return;
    Audio::playEffect("BtnClose");
    closeWin(false);
}

void BaguaPiecePanel::closeWin(bool refresh) {
    // removeFromParent may drop the last reference, so keep holds the panel until closeWin
    // returns. The board is redrawn first, and only if board() still finds the owner open.
    eng::RefPtr<BaguaPiecePanel> keep(this);
    if (refresh)
        if (BaguaPanel* screen = board()) screen->refreshUI();
    removeFromParent();
}

void BaguaPiecePanel::payCheck(eng::Ref* /*sender*/, int type) {
    if (GameContext::isTouchEventEnd(type)) Audio::playEffect("BtnClick");
}

void BaguaPiecePanel::payCancel(eng::Ref* /*sender*/, int type) {
    if (GameContext::isTouchEventEnd(type)) Audio::playEffect("BtnClick");
}

}  // namespace zib
