/*
 * Reads buff rows into records and files them by id. The reader converts a row without judging it;
 * the loader decides which rows are kept. Rows with a zero id are dropped before conversion, and
 * on a repeated id the earlier record wins, unlike the action table where the later one does.
 */
#include "data/buff_data.h"

#include "data/record_columns.h"
#include "data/resource_manager.h"
#include "data/template_reader.h"
#include "engine/base/log.h"
#include "engine/base/value.h"
#include "util/utils.h"

namespace zib {

namespace record {

namespace {

std::optional<std::string> iconAt(CellReader& c, const eng::ValueMap& row,
                                  std::string_view column) {
    const std::string icon = c.textOf(row, column);
    // An empty cell must stay absent; building the path anyway would give "Icon/.png".
    if (icon.empty()) return std::nullopt;
    return "Icon/" + icon + ".png";
}

}  // namespace

BuffData readBuff(CellReader& c, const eng::ValueMap& row) {
    BuffData b;
    b.id = c.intOf(row, "id");
    b.name = c.textOf(row, "name");
    b.icon = iconAt(c, row, "icon");
    b.icon1 = iconAt(c, row, "icon1");
    b.sType = c.intOf(row, "sType");
    b.type = c.intOf(row, "type");
    b.lastTime = c.floatOf(row, "lastTime");
    b.duration = c.floatOf(row, "duration");
    b.maxCount = c.intOf(row, "maxCount");
    b.attackTrigger = c.intOf(row, "attackTrigger");
    b.rate = c.intOf(row, "rate");
    b.shaderState = c.intOf(row, "shaderState");
    b.isLoop = c.intOf(row, "isLoop");
    b.spineName = c.textOf(row, "spineName");
    b.spineBoneName = c.textOf(row, "spineBoneName");
    // The three vectors grow together, so one index addresses one slot: "prop2", "value2" and
    // "delta2" all land at index 1.
    for (int i = 1; i <= 3; ++i) {
        b.prop.push_back(c.intOf(row, numbered("prop", i)));
        b.value.push_back(c.floatOf(row, numbered("value", i)));
        b.delta.push_back(c.floatOf(row, numbered("delta", i)));
    }
    std::vector<std::string> destate;
    // A cell of "3|5" becomes the two states 3 and 5.
    strsplit(c.textOf(row, "destate"), '|', destate);
    for (const std::string& s : destate) b.destate.push_back(to_int(s));
    b.state = c.intOf(row, "state");
    return b;
}

}  // namespace record

// --- Loader of the content store --------------------------------------------

void ResourceManager::loadBuffData() {
    CellReader c("BuffData");
    const eng::ValueMap& table = TemplateReader(*this).getTemplateByFileName("BuffData");
    record::forEachRow(table, c, [&](const eng::ValueMap& row) {
        if (c.intOf(row, DATA_ID) == 0) return;
        BuffData rec = record::readBuff(c, row);
        // Read before the move, because both the insert and the warning need it.
        const int id = rec.id;
        if (!buffs_.insert(id, makeRecord<BuffData>(std::move(rec))))
            ENG_LOGW("zib", "BuffData: buff %d twice; the first stays", id);
    });
}

}  // namespace zib
