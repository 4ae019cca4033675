/*
 * Sets up the horizontal roll and moves the background a little at each scroll event by comparing
 * the roll's position with the last one seen. The pet button adds a formation screen to the
 * gallery's parent. Without the layout, init still succeeds and leaves the panel empty.
 */
#include "screens/hero/pet_panel.h"

#include "app/audio.h"
#include "app/game_context.h"
#include "engine/ui/scroll_pane.h"
#include "gui/layout_widget.h"
#include "screens/hero/pet_relation_panel.h"

namespace zib {

bool PetPanel::init() {
    if (!BasePanel::init()) return false;
    setName(kName);
    root_ = layout::attach(this, LAYOUT, kPanelId);
    if (!root_) return true;
    root_->setTouchEnabled(true);
    centerBack_ = layout::find<eng::ui::Widget>(root_, LAYOUT, "ImgCenterBack");
    roll_ = layout::find<eng::ui::ScrollPane>(root_, LAYOUT, "PetRoll");
    if (roll_) {
        roll_->setDirection(eng::ui::ScrollDirection::Horizontal);
        roll_->setInnerContainerSize({INNER_WIDTH, INNER_HEIGHT});
        if (auto* centre = layout::find<eng::ui::Widget>(root_, LAYOUT, "GrpCenter"))
            roll_->setPositionX(centre->position().x);
        roll_->setSwallowTouches(false);
        // The starting point for the first comparison in scrollCallback.
        lastInner_ = roll_->innerContainerPosition();
        roll_->addEventListener(
            [this](eng::Ref*, eng::ui::ScrollEvent event) { scrollCallback(roll_, event); });
    }
    if (auto* button = layout::find<eng::ui::Widget>(root_, LAYOUT, "BtnPet"))
        button->addTouchEventListener([this](eng::Ref*, eng::ui::TouchKind kind) {
            if (GameContext::isTouchEventEnd(static_cast<int>(kind))) openFormation();
        });
    initPets();
    return true;
}

void PetPanel::scrollCallback(eng::ui::ScrollPane* roll, eng::ui::ScrollEvent event) {
    if (!roll || event != eng::ui::ScrollEvent::Scrolling) return;
    const eng::Vec2 now = roll->innerContainerPosition();
    // Only the direction counts, not the distance: an inner x going from 0 to -15 moves the
    // background 0.2 to the right, and so does one going from 0 to -1.
    if (now.x != lastInner_.x && centerBack_)
        centerBack_->setPositionX(centerBack_->position().x +
                                  (now.x < lastInner_.x ? DRIFT : -DRIFT));
    lastInner_ = now;
}

void PetPanel::openFormation() {
    Audio::playEffect("BtnClick");
    eng::Node* holder = parent();
    // The formation becomes a sibling of the gallery, so a gallery without a parent cannot open
    // one.
    if (!holder) return;
    if (PetRelationPanel* formation = PetRelationPanel::create("")) holder->addChild(formation);
}

}  // namespace zib
