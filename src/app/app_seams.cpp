#include "app/app_seams.h"

#include <optional>

#include "engine/base/log.h"
#include "engine/core/engine.h"
#include "engine/java/bridge.h"

namespace zib::seam {

namespace {

constexpr const char* kTag = "seam";
// The app's Java activity and the signature of its argument-less methods.
constexpr const char* kActivity = "org/zibfight/app/ZibActivity";
constexpr const char* kVoid = "()V";

void callJava(const char* method) {
    eng::Engine* e = eng::Engine::current();
    if (!e) return;
    std::optional<eng::java::Method> m = e->java().findStatic(kActivity, method, kVoid);
    if (m) m->call();
}

}  // namespace

// ---- Content records ----------------------------------------------------------

// not built yet: the plot, plot-trigger, guide, guide-trigger, lottery,
// equipment-skill lottery, gem-strengthening and key-exchange records and
// their loaders.
void runContentLoader(const char* loader) {
    ENG_LOGD(kTag, "%s: its records are not built yet", loader);
}

// not built yet: guide records (ResourceManager::getGuideData).
bool guideStepScene(int /*guideId*/, int* /*scene*/) {
    return false;
}

// ---- Java side ----------------------------------------------------------------

// not built yet: the Java bridge (PlatformInterface::setSIM); the activity's
// method is called directly and its answer is not handled.
void setSIM() {
    callJava("getSimType");
}

// not built yet: the Java bridge (PlatformInterface::ADStart); called directly.
void adStart() {
    callJava("showAD");
}

// not built yet: the Java bridge (PlatformInterface::quitRequest); called
// directly and its answer is not handled.
void quitRequest() {
    callJava("quitGame");
}

// not built yet: the Java bridge (PlatformInterface::sendUserInfo); without a
// hero profile there is no hero to report, so nothing is sent.
void sendUserInfo(int /*caller*/) {}

// ---- Player model and managers ----------------------------------------------

// not built yet: the hero profile (zib::CharInfo's memento).
bool heroMemento(int* /*panel*/, int* /*value*/) {
    return false;
}

// not built yet: the hero profile (CharInfo forgets its battle unit).
void heroForgetBattleUnit() {}

// not built yet: the achievements' saved state.
void loadAchievements() {}

// not built yet: the magic weapons' saved state.
void loadMagicWeapons() {}

// not built yet: the shop information.
void loadShopInfo() {}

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

// not built yet: the purchase overlay (GameContext::payClose).
void payClose() {}

// not built yet: the purchase bookkeeping (ConsumeManager::checkCashValid).
bool checkCashValid() {
    return true;
}

// not built yet: the purchase bookkeeping (ConsumeManager::checkMoneyValid).
bool checkMoneyValid() {
    return true;
}

}  // namespace zib::seam
