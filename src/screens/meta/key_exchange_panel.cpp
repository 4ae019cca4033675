/*
 * Builds the exchange dialog with its buy button switched off, then asks GameContext for the
 * server time. The reply runs _refreshEveryDay, which switches the button on. timeTicket_ is
 * nonzero only while this panel's own request is pending, and the destructor uses it to withdraw
 * that request and then removes the event listener.
 */
#include "screens/meta/key_exchange_panel.h"

#include "app/game_context.h"
#include "app/visible_rect.h"
#include "engine/core/engine.h"
#include "engine/input/event_hub.h"
#include "engine/input/listeners.h"
#include "engine/ui/text.h"
#include "engine/ui/widget.h"
#include "gui/layout_widget.h"

namespace zib {

namespace {
constexpr const char* kWhere = "KeyExchangePanel (KeyExchangePanel.ExportJson)";
}  // namespace

KeyExchangePanel::~KeyExchangePanel() {
    // The pending callback captures a bare this, so the request has to be withdrawn before the
    // panel is gone.
    if (timeTicket_) GameContext::stopNetTime(timeTicket_);
    if (listener_) {
        if (eng::Engine* engine = eng::Engine::current()) engine->eventHub().remove(listener_);
    }
}

bool KeyExchangePanel::init() {
    // Not the base's set-up: no sound, backdrop, frame or back key.
    if (!eng::Node::init()) return false;
    setName(kName);
    setPosition(VisibleRect::getContentOrigin());
    const eng::Size size = VisibleRect::getLayerSize();
    setContentSize(size);
    root_ = layout::attach(this, LAYOUT, kPanelId);
    if (root_) {
        root_->setAnchorPoint({0.5f, 0.5f});
        root_->setPosition({size.width / 2, size.height / 2});
        dialog_ = getUIText(root_, "TxtDialog", true, 1);
        if (!dialog_) layout::missing(kWhere, "TxtDialog");
        desc_ = layout::find<eng::ui::Text>(root_, kWhere, "TxtDes");
        if (auto* close = layout::find<eng::ui::Widget>(root_, kWhere, "BtnClose"))
            close->addClickEventListener([this](eng::Ref*) { removeFromParent(true); });
        buy_ = layout::find<eng::ui::Widget>(root_, kWhere, "BtnBuy");
        if (buy_) {
            buy_->addClickEventListener([this](eng::Ref*) { exchange(); });
            buy_->setEnabled(false);
            buy_->setBright(false);
        }
    }
    listener_ = eng::CustomListener::create(UPDATE_EVENT, [](eng::EventCustom*) {});
    // When registration fails the pointer is cleared, so the destructor does not try to remove a
    // listener that was never added.
    if (!eng::Engine::get().eventHub().addWithFixedPriority(listener_, 1, this))
        listener_ = nullptr;
    refreshEveryDay();
    return true;
}

void KeyExchangePanel::refreshEveryDay() {
    // 0 while another owner's request is in flight: the button then waits
    // for the next opening.
    const uint64_t ticket = GameContext::requestNetTime([this] { _refreshEveryDay(); }, "");
    // A zero result leaves the member as it is, so the destructor has no foreign request to stop.
    if (ticket) timeTicket_ = ticket;
}

void KeyExchangePanel::_refreshEveryDay() {
    // Cleared first: the request has been answered and must not be stopped later.
    timeTicket_ = 0;
    updateInfo();
    if (buy_) {
        buy_->setEnabled(true);
        buy_->setBright(true);
    }
}

}  // namespace zib
