#include "data/package_loader.h"

#include "app/game_context.h"
#include "engine/base/log.h"
#include "engine/core/engine.h"

namespace zib {

namespace {

constexpr const char* kTag = "loader";
PackageLoader* s_loader = nullptr;

}  // namespace

PackageLoader* PackageLoader::instance() {
    if (!s_loader) s_loader = new PackageLoader();
    return s_loader;
}

void PackageLoader::destroyInstance() {
    if (!s_loader) return;
    if (eng::Engine* e = eng::Engine::current()) e->scheduler().unscheduleAll(s_loader);
    s_loader->release();
    s_loader = nullptr;
}

void PackageLoader::init() {
    state_ = IDLE;
    eng::Scheduler& root = eng::Engine::get().scheduler();
    if (root.isUpdateScheduled(this)) return;
    root.scheduleUpdate(this, 0, false, [this](float dt) { loadUpdate(dt); });
}

void PackageLoader::startLoad(int loadType, int id, Callback onLoaded, bool showPanel) {
    GameContext::enterLoadingView(0, loadType, id, std::move(onLoaded), showPanel);
}

void PackageLoader::startRealLoad(int loadType, int id, int /*unused*/) {
    // not built yet: the loader data of the load (a battle's level preload).
    if (loadType == 2) {
        finishHandler_ = [](int, float, const std::string&) { GameContext::endLoadingView(); };
    }
    ENG_LOGD(kTag, "load type %d, id %d started", loadType, id);
    state_ = LOADING;
}

void PackageLoader::loadUpdate(float /*dt*/) {
    if (state_ == LOADING) {
        // Every queue of the stand-in is empty, so nothing is pending.
        state_ = FINISHED;
    } else if (state_ == FINISHED) {
        state_ = IDLE;
        if (finishHandler_) {
            FinishHandler handler = finishHandler_;
            handler(0, 0.0f, "");
        }
    }
}

void PackageLoader::loadTempPackage(int listId) {
    // not built yet: the template tables of "temp.zib" in preload list listId.
    ENG_LOGD(kTag, "template tables of list %d are not loaded yet", listId);
}

void PackageLoader::loadUICfgPackage(int listId) {
    // not built yet: the layout documents of "uicfg.zib" in preload list listId.
    ENG_LOGD(kTag, "layouts of list %d are not loaded yet", listId);
}

void PackageLoader::genUIPackage(const std::string& name) {
    // not built yet: the sprite sheet of name + ".zib".
    ENG_LOGD(kTag, "UI package %s is not loaded yet", name.c_str());
}

void PackageLoader::genSkelPackage(const std::string& name, int /*skin*/, int /*retention*/) {
    // not built yet: the skeleton of name + ".zib".
    ENG_LOGD(kTag, "skeleton package %s is not loaded yet", name.c_str());
}

}  // namespace zib
