/*
 * Gives the hero code neutral results, empty bodies or a log line, while the bagua set alone comes
 * from a live manager.
 */
#include "hero/hero_seams.h"

#include "engine/base/log.h"
#include "items/bagua_mgr.h"

namespace zib::hero_seam {

namespace {
constexpr const char* kTag = "hero";
}

PropData petProps() {
    return {};
}

PropData baguaProps() {
    PropData sum;
    // calcProp fills the local set it is handed, which is then returned by value.
    BaguaMgr::instance()->calcProp(sum);
    return sum;
}

PropData magicWeaponProps() {
    return {};
}

void refreshHeroUnit() {}

void rebuildSkillButtons() {}

void showHeroLevel(int /*level*/, bool /*show*/) {}

void playAchievementComplete(const std::string& text) {
    ENG_LOGI(kTag, "achievement: %s", text.c_str());
}

void powerRoll(int from, int to) {
    ENG_LOGI(kTag, "power %d -> %d", from, to);
}

void initPets() {}

}  // namespace zib::hero_seam
