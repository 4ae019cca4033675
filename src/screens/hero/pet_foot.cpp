/*
 * Loads the tips layout, looks up the texts and the pet group that the accessors hand out, and
 * hangs the layout under this widget.
 */
#include "screens/hero/pet_foot.h"

#include "app/layout_lookup.h"
#include "engine/base/log.h"
#include "engine/ui/text.h"
#include "gui/base_panel.h"
#include "gui/layout_widget.h"

namespace zib {

PetFoot* PetFoot::create() {
    return eng::createAuto<PetFoot>();
}

bool PetFoot::init() {
    if (!eng::ui::Widget::init()) return false;
    setName("PetFoot");
    root_ = zccs::getCCSUICfg(LAYOUT);
    if (!root_) {
        ENG_LOGW("pet", "%s cannot be built: the pet tips show nothing", LAYOUT);
        // Still a success: the widget exists without content, and its accessors return null.
        return true;
    }
    root_->setTouchEnabled(true);
    // Relative to the layout's own place: x = 10 becomes -20.
    root_->setPositionX(root_->position().x - SHIFT);
    levelText_ = BasePanel::getUIText(root_, "TxtLV", true, 2);
    titleText_ = BasePanel::getUIText(root_, "TxtTitle", true, 2);
    BasePanel::txOutline(root_, "TxtTitle0", 2);
    petGroup_ = layout::find<eng::ui::Widget>(root_, LAYOUT, "PetGrp");
    if (petGroup_) petGroup_->setTouchEnabled(false);
    addChild(root_, 2);
    return true;
}

}  // namespace zib
