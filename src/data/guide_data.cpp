#include "data/guide_data.h"

#include <algorithm>

#include "data/record_columns.h"
#include "data/resource_manager.h"
#include "data/template_reader.h"
#include "engine/base/log.h"
#include "engine/base/value.h"

namespace zib {

namespace record {

GuideData readGuide(CellReader& c, const eng::ValueMap& row) {
    GuideData g;
    g.id = c.intOf(row, "id");
    g.type = c.intOf(row, "type");
    g.handType = c.intOf(row, "handType");
    g.rect = eng::Rect(
        static_cast<float>(c.intOf(row, "posX")), static_cast<float>(c.intOf(row, "posY")),
        static_cast<float>(c.intOf(row, "width")), static_cast<float>(c.intOf(row, "height")));
    g.nextId = c.intOf(row, "nextId");
    g.introPos = c.intOf(row, "introPos");
    g.content1 = c.textOf(row, "content1");
    g.content2 = c.textOf(row, "content2");
    g.scene = c.intOf(row, "scene");
    g.isDelay = c.intOf(row, "isDelay");
    g.time = c.floatOf(row, "time");
    g.saveGuideId = c.textOf(row, "saveGuideId");
    g.isBlack = isOne(c, row, "isBlack");
    return g;
}

GuideTriggerData readGuideTrigger(CellReader& c, const eng::ValueMap& row) {
    GuideTriggerData t;
    t.id = c.intOf(row, "id");
    t.type = c.intOf(row, "type");
    t.var = c.textOf(row, "var");
    t.guideID = c.intOf(row, "guideID");
    t.levelRequire = c.intOf(row, "levelRequire");
    t.sixRequire = c.intOf(row, "sixRequire");
    return t;
}

}  // namespace record

// --- Loaders of the content store --------------------------------------------

namespace {

// The step type the menu's guide overlay shows.
constexpr int kMenuStep = 2;

}  // namespace

void ResourceManager::loadGuideData() {
    CellReader c("GuideData");
    const eng::ValueMap& table = TemplateReader(*this).getTemplateByFileName("GuideData");
    // Unlike the other tables, every row counts and a later row of an id
    // replaces the earlier one.
    record::forEachRow(table, c, [&](const eng::ValueMap& row) {
        GuideData rec = record::readGuide(c, row);
        const int id = rec.id;
        // A menu step shows its rectangle or its dialog (text kinds 1 and 2);
        // with neither, its first tap has to end it.
        if (rec.type == kMenuStep && rec.rect.size.width == -1 && rec.introPos != 1 &&
            rec.introPos != 2)
            ENG_LOGW("zib", "GuideData: step %d has neither a rectangle nor a text", id);
        if (guides_.contains(id))
            ENG_LOGW("zib", "GuideData: step %d twice; the later row stays", id);
        guides_.replace(id, makeRecord<GuideData>(std::move(rec)));
    });
}

void ResourceManager::loadGuideTriggerData() {
    CellReader c("GuideTriggerData");
    const eng::ValueMap& table = TemplateReader(*this).getTemplateByFileName("GuideTriggerData");
    record::forEachRow(table, c, [&](const eng::ValueMap& row) {
        guideTriggers_.push_back(makeRecord<GuideTriggerData>(record::readGuideTrigger(c, row)));
    });
    // Triggers of one id keep their table order.
    std::stable_sort(guideTriggers_.begin(), guideTriggers_.end(),
                     [](const RecordPtr<GuideTriggerData>& a,
                        const RecordPtr<GuideTriggerData>& b) { return a->id < b->id; });
}

}  // namespace zib
