#include "unit/magic_weapon_manager.h"

#include "account/global_info.h"
#include "app/game_context.h"
#include "engine/base/log.h"

namespace zib {

namespace {
constexpr const char* kTag = "magicweapon";
}

MagicWeaponManager* MagicWeaponManager::instance() {
    static MagicWeaponManager manager;
    return &manager;
}

void MagicWeaponManager::loadDataBaseInfo() {}

bool MagicWeaponManager::isOpen() const {
    return GameContext::globalInfo && GameContext::globalInfo->hasLevel(OPEN_LEVEL);
}

bool MagicWeaponManager::hasMagicWeaponPiece(int /*itemId*/) const {
    return false;
}

bool MagicWeaponManager::addMagicWeaponPiece(int itemId) {
    ENG_LOGI(kTag, "mwPiece %d", itemId);
    return true;
}

void MagicWeaponManager::calPropData(PropData& /*out*/, bool /*critOnly*/) const {}

eng::Value MagicWeaponManager::exec(int kind, int argument) {
    ENG_LOGI(kTag, "mwHook %d %d", kind, argument);
    return {};
}

}  // namespace zib
