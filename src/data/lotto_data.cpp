/*
 * Turns rows of the "LottoData" table into reward draws and stores them by id. A row goes through
 * readLotto, which collects its entries, and then through init, which turns the chances into a
 * rising percent scale, before it enters the store's map. init needs the finished entry list,
 * since both the total and the last entry depend on itemCount.
 */
#include "data/lotto_data.h"

#include <cstdint>

#include "data/field_desc.h"
#include "data/record_columns.h"
#include "data/resource_manager.h"
#include "data/template_reader.h"
#include "engine/base/log.h"
#include "engine/base/value.h"

namespace zib {

bool LottoData::init() {
    // 64 bits wide, so that fifty int chances cannot overflow the sum.
    int64_t total = 0;
    for (int i = 0; i < itemCount; ++i) total += items[i].itemChance;
    // This also catches a draw without entries, whose last index below would be -1.
    if (total <= 0) {
        for (LottoItem& item : items) item.percent = 0.0f;
        return false;
    }
    // Chances 1, 1 and 2 total 4 and give percents 25, 50 and 100.
    float sum = 0.0f;
    for (int i = 0; i < itemCount; ++i) {
        sum += static_cast<float>(items[i].itemChance);
        items[i].percent = sum * 100.0f / static_cast<float>(total);
    }
    // Exactly 100 whatever the rounding of a large total (the running sum in
    // single precision can fall short of it), so the highest roll still lands
    // on the last entry.
    items[itemCount - 1].percent = 100.0f;
    return true;
}

namespace record {

LottoData readLotto(CellReader& c, const eng::ValueMap& row) {
    using Desc = FieldDesc<LottoItem>;
    Desc descs[] = {
        Desc::intField("itemId%d", &LottoItem::itemId),
        Desc::intField("itemNum%d", &LottoItem::itemNum),
        Desc::intField("itemChance%d", &LottoItem::itemChance),
    };
    constexpr int kDescs = static_cast<int>(sizeof(descs) / sizeof(descs[0]));

    LottoData lotto;
    lotto.id = c.intOf(row, "id");
    lotto.type = c.intOf(row, "type");
    for (int i = 0; i < LottoData::kMaxItems; ++i) {
        // The names must carry this index before the null test reads one.
        for (Desc& d : descs) d.makeName(i);
        if (CellReader::isNull(row, descs[0].name)) break;
        LottoItem& item = lotto.items[i];
        fillData_new(descs, kDescs, item, row);
        if (item.itemId == 0 && item.itemNum == 0 && item.itemChance == 0) break;
        ++lotto.itemCount;
    }
    return lotto;
}

}  // namespace record

// --- Loaders of the content store --------------------------------------------

void ResourceManager::loadLottoData() {
    CellReader c("LottoData");
    const eng::ValueMap& table = TemplateReader(*this).getTemplateByFileName("LottoData");
    record::forEachRow(table, c, [&](const eng::ValueMap& row) {
        if (c.intOf(row, DATA_ID) == 0) return;
        LottoData rec = record::readLotto(c, row);
        // Kept apart because rec is moved from before the warning prints the id.
        const int id = rec.id;
        if (rec.itemCount == 0) return;
        if (!rec.init())
            ENG_LOGW("zib", "LottoData: draw %d has no positive chance; it can pick nothing", id);
        if (!lottos_.insert(id, makeRecord<LottoData>(std::move(rec))))
            ENG_LOGW("zib", "LottoData: draw %d twice; the first stays", id);
    });
}

}  // namespace zib
