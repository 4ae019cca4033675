#include "screens/hero/magic_weapon_formation.h"

#include "engine/base/log.h"

namespace zib {

// not built yet: the formation tab (positions, totals, the weapon list and
// the moves between them). Until then the tab shows its layout unchanged.
MagicWeaponFormation::MagicWeaponFormation(MagicWeaponTabHost& host) : host_(host) {}
MagicWeaponFormation::~MagicWeaponFormation() = default;

void MagicWeaponFormation::initSelectPanel(eng::ui::Widget*) {
    ENG_LOGI("panel", "the magic-weapon formation tab is not built yet (%zu weapons)",
             host_.weaponIds().size());
}
void MagicWeaponFormation::updateSelectPanel() {}
eng::ui::Widget* MagicWeaponFormation::getSelectItemUI(int) {
    return nullptr;
}
void MagicWeaponFormation::selectListItem(eng::ui::Widget*) {}
void MagicWeaponFormation::selectEquipItem(eng::ui::Widget*, int) {}
void MagicWeaponFormation::stopFigures() {}

}  // namespace zib
