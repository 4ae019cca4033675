// The feedback caster's launchers of the server-clock wait and of the sell
// and exchange pop-ups.
#include "app/game_context.h"
#include "app/visible_rect.h"
#include "gui/action_caster.h"
#include "gui/cast_layer.h"
#include "gui/exchange_pop.h"
#include "gui/net_prompt_pop.h"
#include "gui/quick_sell_pop.h"
#include "gui/select_sell_pop.h"

namespace zib {

namespace {

// Opens the server-clock wait and the exchange and selling pop-ups, handing each its callbacks and
// returning it to the caller, or null when it can't be made. The wait and the exchange go on the
// given parent or else the shared layer, the slot sale always on the shared layer, and the quick
// sale is placed by its own show.
constexpr int kExchangeZ = 30;
// Below zero, so it draws beneath the layer's children of z 0 and up.
constexpr int kSelectSellZ = -1;

}  // namespace

NetPromptPop* ActionCaster::showNetPromptPop(eng::Node* parent, Callback success,
                                             Callback failure) {
    eng::Node* holder = parent ? parent : GameContext::getCastLayer();
    NetPromptPop* wait = holder ? NetPromptPop::create() : nullptr;
    if (!wait) return nullptr;
    wait->setPosition(eng::Vec2(0, 0) - VisibleRect::getContentOrigin());
    // Both callbacks are in place before the wait is added to the holder, so they are ready
    // however early it finishes.
    wait->setSuccessCallback(std::move(success));
    wait->setFailureCallback(std::move(failure));
    holder->addChild(wait);
    return wait;
}

// Callbacks and figures are set before show. With no holder the result is null and neither
// callback is run.
ExchangePop* ActionCaster::showExchange(const std::string& icon, float rate,
                                        std::function<void(int)> confirm, Callback cancel,
                                        eng::Node* parent, int maxNum, int minNum, int step,
                                        const std::string& title) {
    eng::Node* holder = parent ? parent : GameContext::getCastLayer();
    ExchangePop* pop = holder ? ExchangePop::create() : nullptr;
    if (!pop) return nullptr;
    holder->addChild(pop, kExchangeZ);
    pop->setConfirmCallback(std::move(confirm));
    pop->setCancelCallback(std::move(cancel));
    // The order differs from this method's own: title comes first, and maxNum stands before
    // minNum.
    pop->setExchangeInfo(title, icon, rate, maxNum, minNum, step);
    pop->show(nullptr);
    return pop;
}

// No layer is looked up and no addChild is made here; show does the rest, so the close callback
// has to be set before it.
QuickSellPop* ActionCaster::showQuickSell(int kind, std::function<void(PopPanel*)> onClose) {
    QuickSellPop* pop = QuickSellPop::create();
    if (!pop) return nullptr;
    pop->setCloseCallback(std::move(onClose));
    // The kind is read while the pop-up is shown and forgotten after.
    pop->show(&kind);
    return pop;
}

// The slot is handed on unchecked and unchanged.
SelectSellPop* ActionCaster::showSelectSell(Slot* slot, std::function<void(PopPanel*)> onClose) {
    CastLayer* layer = GameContext::getCastLayer();
    SelectSellPop* pop = layer ? SelectSellPop::create() : nullptr;
    if (!pop) return nullptr;
    layer->addChild(pop, kSelectSellZ);
    pop->setCloseCallback(std::move(onClose));
    pop->show(slot);
    return pop;
}

}  // namespace zib
