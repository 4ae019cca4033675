/*
 * Builds a button panel from a named layout and ties its buttons to actions. setData() drops the
 * old layout, loads the new one, binds it through bind() and only then adds it as a child. An
 * action lives inside its button's listener; the panel itself keeps none.
 */
#include "gui/npc_touch_btn_ui.h"

#include "app/game_context.h"
#include "app/layout_lookup.h"
#include "engine/base/log.h"
#include "engine/ui/lookup.h"
#include "engine/ui/widget.h"

namespace zib {

namespace {

constexpr const char* kTag = "npc";

}  // namespace

bool NpcTouchBtnUI::init() {
    if (!eng::Node::init()) return false;
    setName("NpcTouchBtnUI");
    return true;
}

bool NpcTouchBtnUI::setData(const std::string& name, Action first, Action second, Action third) {
    const std::string layoutName = name + ".ExportJson";
    if (layout_) layout_->removeFromParent();
    layout_ = zccs::getCCSUICfg(layoutName);
    // By now the former layout is gone, so a failed load leaves the panel empty.
    if (!layout_) {
        ENG_LOGW(kTag, "the NPC buttons %s cannot be built", layoutName.c_str());
        return false;
    }
    bind(layoutName, "Btn1", std::move(first), false);
    bind(layoutName, "Btn2", std::move(second), false);
    bind(layoutName, "Btn3", std::move(third), true);
    addChild(layout_.get());
    return true;
}

void NpcTouchBtnUI::bind(const std::string& layoutName, const char* button, Action action,
                         bool optional) {
    auto* widget = eng::ui::findByName<eng::ui::Widget>(layout_.get(), button);
    if (!widget) {
        // Btn3 may be absent without a log line; the other two are reported, and setData() still
        // returns true.
        if (!optional)
            ENG_LOGW(kTag, "the NPC buttons %s have no \"%s\"", layoutName.c_str(), button);
        return;
    }
    widget->addTouchEventListener([action = std::move(action)](eng::Ref*, eng::ui::TouchKind kind) {
        // An empty action is allowed: the tap then does nothing.
        if (GameContext::isTouchEventEnd(static_cast<int>(kind)) && action) action();
    });
}

}  // namespace zib
