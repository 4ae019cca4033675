/*
 * Shows a one-time pack and starts its purchase. init builds the layout with its price text,
 * buttons and item cells, and registers a listener whose event closes the panel. A tap on the buy
 * button runs through onClick, which leaves the panel open; closing comes from the close button or
 * the event.
 */
#include "screens/meta/sail_reward_panel.h"

#include "account/consume_manager.h"
#include "app/audio.h"
#include "app/game_context.h"
#include "app/layout_lookup.h"
#include "engine/base/log.h"
#include "engine/core/engine.h"
#include "engine/input/event_hub.h"
#include "engine/input/listeners.h"
#include "engine/ui/widget.h"
#include "gui/layout_widget.h"
#include "platform/platform_interface.h"
#include "screens/meta/reward_cells.h"

namespace zib {

const std::vector<std::pair<int, int>> sailAwardVec = {{200212, 1}, {100115, 1}, {100125, 1}};

SailRewardPanel* SailRewardPanel::create(const std::string& param) {
    return createPanel<SailRewardPanel>(param);
}

SailRewardPanel::SailRewardPanel() {
    panelId_ = kPanelId;
    useFrame_ = false;
    closeMode_ = CLOSE_REMOVE;
}

SailRewardPanel::~SailRewardPanel() {
    // The listener's callback captures this, so it has to leave the hub before the panel is
    // destroyed. Without a current engine there is no hub to leave.
    if (refreshListener_) {
        if (eng::Engine* engine = eng::Engine::current())
            engine->eventHub().remove(refreshListener_);
        refreshListener_ = nullptr;
    }
}

bool SailRewardPanel::init() {
    if (!BasePanel::init()) return false;
    setName("SailRewardPanel");
    root_ = zccs::getCCSUICfg(LAYOUT);
    if (root_) {
        addChild(root_);
        getUIText(root_, "TxtPrice", true, 2);
        if (auto* close = layout::find<eng::ui::Widget>(root_, LAYOUT, "BtnClose"))
            close->addClickEventListener([this](eng::Ref*) { this->close(); });
        auto* buy = layout::find<eng::ui::Widget>(root_, LAYOUT, "Btn1");
        if (buy) {
            buy->addTouchEventListener([this](eng::Ref* sender, eng::ui::TouchKind kind) {
                onClick(sender, static_cast<int>(kind));
            });
        }
        // buy may be null here; addRewardCells then makes no cells.
        addRewardCells(root_, buy, sailAwardVec);
    } else {
        ENG_LOGW("panel", "%s cannot be built: the sail pack shows nothing", LAYOUT);
    }
    // Registered even when the layout is missing, so the event also closes an empty panel.
    refreshListener_ = eng::CustomListener::create("REFRESH_SAIL_REWARD_PANEL",
                                                   [this](eng::EventCustom*) { close(); });
    // A listener the hub refused is forgotten, so the destructor does not remove something that
    // was never added.
    if (!eng::Engine::get().eventHub().addWithFixedPriority(refreshListener_, 1, this))
        refreshListener_ = nullptr;
    return true;
}

void SailRewardPanel::onClick(eng::Ref* sender, int type) {
    (void)sender;
    // The touch listener passes on each kind of touch; only the end of one may start a purchase.
    if (!GameContext::isTouchEventEnd(type)) return;
    Audio::playEffect("BtnClick");
    // The pack sells once per archive; the purchase road checks the bag's
    // room before it charges.
    if (ConsumeManager::instance()->checkIAPRecorder(ConsumeManager::SAIL_AWARD_ID)) return;
    PlatformInterface::startPay(ConsumeManager::SAIL_AWARD_ID);
}

}  // namespace zib
