#include "screens/meta/fish_panel.h"

#include <functional>

#include "app/audio.h"
#include "app/game_context.h"
#include "app/layout_lookup.h"
#include "app/visible_rect.h"
#include "engine/base/log.h"
#include "engine/base/ref_containers.h"
#include "engine/ui/widget.h"
#include "gui/layout_widget.h"
#include "meta/fishing_manager.h"
#include "meta/guide_manager.h"

namespace zib {

bool FishPanel::init() {
    // Not the base's set-up: this menu has no frame, back key or delay.
    if (!eng::Node::init()) return false;
    setName(kName);
    const eng::Size size = VisibleRect::getVisibleRect().size;
    setContentSize(size);
    setPosition(VisibleRect::getContentOrigin());
    root_ = zccs::getCCSUICfg(LAYOUT);
    if (!root_) {
        ENG_LOGW("fishing", "%s cannot be built: the fishing menu shows nothing", LAYOUT);
        return true;
    }
    root_->setAnchorPoint({0.5f, 0.5f});
    root_->setPosition({size.width / 2, size.height / 2});
    addChild(root_);
    auto bind = [this](const char* name, std::function<void()> action) {
        auto* button = layout::find<eng::ui::Widget>(root_, LAYOUT, name);
        if (!button) return;
        button->addClickEventListener([this, action = std::move(action)](eng::Ref*) {
            // An action may take the menu off the screen (closing it, or
            // opening the selling panel in its place): it lives to the end of
            // its own tap.
            eng::RefPtr<FishPanel> keep(this);
            action();
            Audio::playEffect("BtnClick");
        });
    };
    bind("Btn_1", [this] { getEveryDayReward(); });
    bind("Btn_2", [] { GameContext::openPanel(SELL_PANEL, "", -1, nullptr, true); });
    bind("Btn_3", [] { GuideManager::instance()->guideStart(GUIDE, false); });
    bind("Btn_4", [this] { removeFromParent(); });
    return true;
}

void FishPanel::getEveryDayReward() {
    FishingMananger::instance()->getRewardEveryDay();
}

}  // namespace zib
