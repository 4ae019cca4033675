#include "world/plot_manager.h"

#include "engine/base/log.h"
#include "save/data_center.h"

namespace zib {

PlotManager::PlotManager() {
    DataCenter::instance()->addListener(this, {.onClosed = [this] { clear(); }});
}

PlotManager::~PlotManager() {
    DataCenter::instance()->removeListener(this);
}

PlotManager* PlotManager::instance() {
    static PlotManager manager;
    return &manager;
}

void PlotManager::init() {
    ++inits_;
}

void PlotManager::clear() {}

bool PlotManager::startChapter(int chapter, bool /*flag*/, float /*delay*/,
                               std::function<void()> /*callback*/) {
    ENG_LOGI("plot", "plot %d", chapter);
    return false;
}

void PlotManager::checkTrigger(int kind, int value, float delay) {
    ENG_LOGI("plot", "plot trigger %d for %d after %.1f s: plots are not built yet", kind, value,
             static_cast<double>(delay));
}

}  // namespace zib
