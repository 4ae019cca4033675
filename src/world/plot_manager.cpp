#include "world/plot_manager.h"

#include "save/data_center.h"

namespace zib {

PlotManager::PlotManager() {
    DataCenter::instance()->addCloseListener(this, [this] { clear(); });
}

PlotManager::~PlotManager() {
    DataCenter::instance()->removeCloseListener(this);
}

PlotManager* PlotManager::instance() {
    static PlotManager manager;
    return &manager;
}

void PlotManager::init() {
    ++inits_;
}

void PlotManager::clear() {}

}  // namespace zib
