/*
 * Looks up the trigger row for a type and value and passes its chapter on to PlotManager, whose
 * answer it returns.
 */
#include "world/plot_trigger.h"

#include "data/plot_data.h"
#include "data/resource_manager.h"
#include "engine/base/log.h"
#include "world/plot_manager.h"

namespace zib {

PlotTrigger& PlotTrigger::instance() {
    static PlotTrigger trigger;
    return trigger;
}

bool PlotTrigger::checkTrigger(int type, int value, float delay, std::function<void()> callback) {
    const PlotTriggerData* row = ResourceManager::instance().getPlotTrigger(type, value);
    if (!row) return false;
    ENG_LOGI("plot", "plot trigger %d for %d: chapter %d after %.1f s", type, value, row->chapterId,
             static_cast<double>(delay));
    // Only an isSave of exactly 1 has the chapter recorded; with 0 it can play again next time.
    return PlotManager::instance()->startChapter(row->chapterId, row->isSave == 1, delay,
                                                 std::move(callback));
}

}  // namespace zib
