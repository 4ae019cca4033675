/*
 * Lays out four buttons and wires them up: three start a guide by its number from GUIDES, the
 * fourth removes the panel.
 */
#include "screens/meta/trial_select_panel.h"

#include <string>

#include "app/audio.h"
#include "app/visible_rect.h"
#include "engine/ui/widget.h"
#include "gui/layout_widget.h"
#include "meta/guide_manager.h"

namespace zib {

namespace {

constexpr const char* kWhere = "TrialSelectPanel (TrialSelect.ExportJson)";

}  // namespace

TrialSelectPanel::TrialSelectPanel() {
    panelId_ = kPanelId;
    useFrame_ = false;
    closeMode_ = CLOSE_REMOVE;
}

bool TrialSelectPanel::init() {
    if (!eng::Node::init()) return false;
    setName(kName);
    const eng::Size& size = VisibleRect::getLayerSize();
    setPosition(VisibleRect::getVisibleRect().origin);
    setContentSize(size);
    eng::ui::Widget* root = layout::attach(this, LAYOUT, kPanelId);
    // Without a layout the panel still counts as created, but it is empty and has no buttons.
    if (!root) return true;
    root->setAnchorPoint({0.5f, 0.5f});
    root->setPosition({size.width / 2, size.height / 2});
    for (int i = 0; i < 3; ++i) {
        const int guide = GUIDES[i];
        if (auto* button =
                layout::find<eng::ui::Widget>(root, kWhere, "Btn_" + std::to_string(i + 1)))
            button->addClickEventListener([guide](eng::Ref*) {
                GuideManager::instance()->guideStart(guide, false);
                Audio::playEffect("BtnClick");
            });
    }
    if (auto* close = layout::find<eng::ui::Widget>(root, kWhere, "Btn_4"))
        close->addClickEventListener([this](eng::Ref*) {
            // Keeps the panel alive until its own handler has finished, since removal may drop the
            // last reference.
            eng::RefPtr<TrialSelectPanel> keep(this);
            removeFromParent();
            Audio::playEffect("BtnClick");
        });
    return true;
}

}  // namespace zib
