/*
 * Logs the unit's calls into battle parts that are not built yet and changes nothing else.
 * castProjectile returns false because nothing was launched, and a null unit is logged as 0/0.
 */
#include "unit/unit_seams.h"

#include "engine/base/log.h"
#include "unit/unit.h"

namespace zib::seam {

namespace {
constexpr const char* kTag = "unit";
}

bool castProjectile(Skill* /*skill*/, int projectileId, Unit* owner, float x, float y, float z) {
    ENG_LOGI(kTag,
             "projectile %d at (%.0f, %.0f, %.0f) of unit %d/%d: projectiles are not built yet",
             projectileId, x, y, z, owner ? owner->getType() : 0, owner ? owner->getId() : 0);
    return false;
}

void talkPop(Unit* unit, const std::string& text) {
    ENG_LOGI(kTag, "unit %d/%d says \"%s\" (speech bubbles are not built yet)",
             unit ? unit->getType() : 0, unit ? unit->getId() : 0, text.c_str());
}

}  // namespace zib::seam
