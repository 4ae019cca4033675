#include "app/app_seams.h"

#include "engine/base/log.h"
#include "engine/core/engine.h"
#include "save/achievement_manager.h"

namespace zib::seam {

namespace {

constexpr const char* kTag = "seam";

}  // namespace

// ---- Player model and managers ----------------------------------------------

// not built yet: the hero profile (zib::CharInfo's memento).
bool heroMemento(int* /*panel*/, int* /*value*/) {
    return false;
}

// not built yet: the hero profile (CharInfo forgets its battle unit).
void heroForgetBattleUnit() {}

void loadAchievements() {
    AchievementManager::instance().loadDataBaseInfo();
}

// not built yet: the magic weapons' saved state.
void loadMagicWeapons() {}

// not built yet: the tutorial guide manager (GuideManager).
void loadGuides() {}

// not built yet: the tutorial guide manager; no guide runs.
bool isGuideRunning() {
    return false;
}

// not built yet: the tutorial guide manager (GuideManager::checkTrigger).
void guideTrigger(int type, const std::string& text) {
    ENG_LOGD(kTag, "guide trigger %d \"%s\"", type, text.c_str());
}

// not built yet: the fishing manager (init).
void initFishing() {}

// not built yet: the pet manager; it holds no pets.
int petCount() {
    return 0;
}

// not built yet: the trial manager (TrialManager::isOpen); no trial is open.
bool isTrialOpen(int /*trial*/) {
    return false;
}

}  // namespace zib::seam
