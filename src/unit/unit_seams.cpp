#include "unit/unit_seams.h"

#include "engine/base/log.h"
#include "unit/unit.h"

namespace zib::seam {

namespace {
constexpr const char* kTag = "unit";
}

Buff* addBattleBuff(int buffId, int level, Unit* target, Unit* /*sender*/) {
    ENG_LOGI(kTag, "buff %d (level %d) for unit %d/%d: buffs are not built yet", buffId, level,
             target ? target->getType() : 0, target ? target->getId() : 0);
    return nullptr;
}

bool castProjectile(Skill* /*skill*/, int projectileId, Unit* owner, float x, float y, float z) {
    ENG_LOGI(kTag,
             "projectile %d at (%.0f, %.0f, %.0f) of unit %d/%d: projectiles are not built yet",
             projectileId, x, y, z, owner ? owner->getType() : 0, owner ? owner->getId() : 0);
    return false;
}

Unit* createPet(int petId) {
    ENG_LOGI(kTag, "pet %d: pets in battle are not built yet", petId);
    return nullptr;
}

std::optional<float> magicWeaponExec(int /*kind*/, int /*argument*/) {
    return std::nullopt;
}

int magicWeaponCritProperty() {
    return 0;
}

void talkPop(Unit* unit, const std::string& text) {
    ENG_LOGI(kTag, "unit %d/%d says \"%s\" (speech bubbles are not built yet)",
             unit ? unit->getType() : 0, unit ? unit->getId() : 0, text.c_str());
}

}  // namespace zib::seam
