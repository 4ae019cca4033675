#include "world/plot_manager.h"

#include "engine/base/log.h"

namespace zib {

PlotManager* PlotManager::instance() {
    static PlotManager manager;
    return &manager;
}

void PlotManager::init() {
    ++inits_;
}

void PlotManager::clear() {}

void PlotManager::checkTrigger(int kind, int value, float delay) {
    ENG_LOGI("plot", "plot trigger %d for %d after %.1f s: plots are not built yet", kind, value,
             static_cast<double>(delay));
}

}  // namespace zib
