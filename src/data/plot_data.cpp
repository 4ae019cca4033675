/*
 * Loads plot steps and plot triggers from their content tables into the store, then answers
 * queries by scanning those tables. Both loaders skip rows whose DATA_ID cell is 0 and keep the
 * first record of an id. The queries return borrowed pointers to the stored records, so they find
 * nothing until the loaders have run, and a write through a result changes the store.
 */
#include "data/plot_data.h"

#include <algorithm>

#include "data/record_columns.h"
#include "data/resource_manager.h"
#include "data/template_reader.h"
#include "engine/base/log.h"
#include "engine/base/value.h"

namespace zib {

namespace record {

PlotData readPlot(CellReader& c, const eng::ValueMap& row) {
    PlotData p;
    p.id = c.intOf(row, "id");
    p.chapterId = c.intOf(row, "chapterId");
    p.sectionId = c.intOf(row, "sectionId");
    p.stepId = c.intOf(row, "stepId");
    p.target = c.textOf(row, "target");
    p.action = c.intOf(row, "action");
    p.var = c.textOf(row, "var");
    // A cell of 1500 becomes 1.5.
    p.delay = c.floatOf(row, "delay") / 1000.0f;
    return p;
}

PlotTriggerData readPlotTrigger(CellReader& c, const eng::ValueMap& row) {
    PlotTriggerData t;
    t.id = c.intOf(row, "id");
    t.conditionPid = c.intOf(row, "conditionPid");
    t.conditionVar = c.intOf(row, "conditionVar");
    t.chapterId = c.intOf(row, "chapterId");
    t.isSave = c.intOf(row, "isSave");
    return t;
}

}  // namespace record

// --- Loaders of the content store --------------------------------------------

void ResourceManager::loadPlotData() {
    CellReader c("PlotData");
    const eng::ValueMap& table = TemplateReader(*this).getTemplateByFileName("PlotData");
    record::forEachRow(table, c, [&](const eng::ValueMap& row) {
        // This return leaves only the lambda, so the loop goes on with the next row. The skip is
        // silent.
        if (c.intOf(row, DATA_ID) == 0) return;
        PlotData rec = record::readPlot(c, row);
        // Copied out because rec is moved from in the insert below, and the warning still needs
        // the id.
        const int id = rec.id;
        if (!plots_.insert(id, makeRecord<PlotData>(std::move(rec))))
            ENG_LOGW("zib", "PlotData: step %d twice; the first stays", id);
    });
}

void ResourceManager::loadPlotTriggerData() {
    CellReader c("PlotTriggerData");
    const eng::ValueMap& table = TemplateReader(*this).getTemplateByFileName("PlotTriggerData");
    record::forEachRow(table, c, [&](const eng::ValueMap& row) {
        if (c.intOf(row, DATA_ID) == 0) return;
        PlotTriggerData rec = record::readPlotTrigger(c, row);
        const int id = rec.id;
        if (!plotTriggers_.insert(id, makeRecord<PlotTriggerData>(std::move(rec))))
            ENG_LOGW("zib", "PlotTriggerData: trigger %d twice; the first stays", id);
    });
}

// --- Queries -------------------------------------------------------------------

std::vector<PlotData*> ResourceManager::getPlotByChapterId(int chapter) const {
    // Filled in ascending id order, the order of plots_; stepId plays no part here.
    std::vector<PlotData*> out;
    for (const auto& [id, plot] : plots_) {
        if (plot->chapterId == chapter) out.push_back(plot.get());
    }
    return out;
}

std::vector<PlotData*> ResourceManager::getPlotByChapterIdAndSectionId(int chapter,
                                                                       int section) const {
    // Collected in id order first, which the stable sort relies on. Ids 10, 11, 12, 13 with stepId
    // 1, 2, 2, 3 come out as 13, 11, 12, 10, so back() is the lowest step.
    std::vector<PlotData*> out;
    for (const auto& [id, plot] : plots_) {
        if (plot->chapterId == chapter && plot->sectionId == section) out.push_back(plot.get());
    }
    // The player takes steps from the end. Steps of one stepId keep their id
    // order, so the result does not depend on the sort.
    std::stable_sort(out.begin(), out.end(),
                     [](const PlotData* a, const PlotData* b) { return a->stepId > b->stepId; });
    return out;
}

PlotTriggerData* ResourceManager::getPlotTrigger(int conditionPid, int conditionVar) const {
    // The scan runs in ascending id order, so when two triggers share both conditions the lower id
    // wins.
    for (const auto& [id, trigger] : plotTriggers_) {
        if (trigger->conditionPid == conditionPid && trigger->conditionVar == conditionVar)
            return trigger.get();
    }
    return nullptr;
}

}  // namespace zib
