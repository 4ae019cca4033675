/*
 * Loads the bar from its layout, places it around the screen centre and ties six buttons to panel
 * ids. A finished tap goes through the button's listener to GameContext::openPanel, except that
 * the magic-weapon button first asks whether its feature is open. bindButton looks names up inside
 * bar_, so bar_ has to be set before the first call.
 */
#include "gui/main_layer.h"

#include "app/game_context.h"
#include "app/layout_lookup.h"
#include "app/visible_rect.h"
#include "data/template_reader.h"
#include "engine/base/log.h"
#include "engine/ui/lookup.h"
#include "engine/ui/widget.h"
#include "gui/action_caster.h"
#include "unit/magic_weapon_manager.h"

namespace zib {

namespace {

constexpr const char* kTag = "home";

}  // namespace

bool MainLayer::init() {
    if (!eng::Layer::init()) return false;
    setName("MainLayer");
    bar_ = zccs::getCCSUICfg(kLayout);
    if (!bar_) {
        ENG_LOGW(kTag, "the home bar %s cannot be built; the town shows none", kLayout);
        // Still a success: the layer exists and bar() stays null.
        return true;
    }
    bar_->setAnchorPoint({0.5f, 0.5f});
    eng::Vec2 offset(50.0f, -205.0f);
    if (GameContext::isIphoneX_) {
        // The notch's bar sits higher and without its back picture.
        if (eng::Node* back = eng::ui::findByName(bar_, "Img")) back->setVisible(false);
        // Up from -205 to -187 below the centre.
        offset.y += 18.0f;
    }
    bar_->setPosition(VisibleRect::center() + offset + VisibleRect::getContentOrigin());
    addChild(bar_);
    bindButton("Btn1", 1);
    bindButton("Btn2", 17);
    bindButton("Btn3", 2);
    bindButton("Btn4", 19);
    bindButton("Btn5", 22);
    bindButton("Btn6", PANEL_MAGIC_WEAPONS);
    return true;
}

void MainLayer::bindButton(const char* name, int panelId) {
    auto* button = eng::ui::findByName<eng::ui::Widget>(bar_, name);
    if (!button) {
        ENG_LOGW(kTag, "the home bar %s has no \"%s\"", kLayout, name);
        return;
    }
    // The listener holds just the panel id and asks about the feature at tap time, so a feature
    // opened later needs no new binding.
    button->addTouchEventListener([panelId](eng::Ref*, eng::ui::TouchKind kind) {
        if (!GameContext::isTouchEventEnd(static_cast<int>(kind))) return;
        if (panelId == PANEL_MAGIC_WEAPONS && !MagicWeaponManager::instance()->isOpen()) {
            ActionCaster::instance()->castPrompt(languageText(TEXT_WEAPONS_CLOSED), nullptr, false,
                                                 false);
            return;
        }
        GameContext::openPanel(panelId, "", -1, nullptr, true);
    });
}

}  // namespace zib
