#include "world/plot_manager.h"

namespace zib {

PlotManager* PlotManager::instance() {
    static PlotManager manager;
    return &manager;
}

void PlotManager::init() {
    ++inits_;
}

void PlotManager::clear() {}

}  // namespace zib
