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
    records_.clear();
    DataCenter* dc = DataCenter::instance();
    if (!dc->isArchiveOpen()) return;
    SaveDoc* doc = dc->getCacheDoc(DataCenter::G_PLOT);
    if (!doc || !doc->IsObject()) return;
    auto list = doc->FindMember("plotRecords");
    if (list == doc->MemberEnd() || !list->value.IsArray()) return;
    for (const auto& e : list->value.GetArray()) {
        if (!e.IsObject()) continue;
        Record r;
        r.id = DataCenter::getSaveInt(e, "id");
        r.value = DataCenter::getSaveInt(e, "value");
        r.param = DataCenter::getSaveInt(e, "param");
        records_.emplace(r.id, r);
    }
}

void PlotManager::clear() {
    records_.clear();
}

bool PlotManager::isPloted(int chapterId) const {
    auto it = records_.find(chapterId);
    return it != records_.end() && it->second.value == 1;
}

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
