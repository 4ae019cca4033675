/*
 * Reads gem strengthening curves and key exchanges into records stored by id. Curve rows hold one
 * experience step per level and are stored as running totals; exchange rows hold up to three
 * required items packed as text. In both tables the first record of an id stays. Only the curve
 * loader skips rows whose id is zero.
 */
#include "data/economy_data.h"

#include <cstdint>
#include <limits>

#include "data/record_columns.h"
#include "data/resource_manager.h"
#include "data/template_reader.h"
#include "engine/base/log.h"
#include "engine/base/value.h"
#include "util/utils.h"

namespace zib {

namespace record {

DiamondStrengthData readDiamondStrength(CellReader& c, const eng::ValueMap& row) {
    DiamondStrengthData d;
    d.id = c.intOf(row, "id");
    // Summed in 64 bits so that passing the int range can be detected before the value is
    // narrowed.
    int64_t sum = 0;
    // The number of levels is not fixed: the first null "lv" cell ends the curve, and columns
    // after it are not read. Steps 10, 20 and 40 are stored as 10, 30 and 70.
    for (int k = 1;; ++k) {
        const std::string column = numbered("lv", k);
        if (CellReader::isNull(row, column)) break;
        sum += c.intOf(row, column);
        if (sum > std::numeric_limits<int>::max() || sum < std::numeric_limits<int>::min()) {
            ENG_LOGW("zib", "DiamondStrengthExpData: row %d: levels from %d on overflow; ignored",
                     d.id, k);
            // Totals already stored stay, so the curve is cut short rather than the row rejected.
            break;
        }
        d.exp.push_back(static_cast<int>(sum));
    }
    return d;
}

KeyExchangeData readKeyExchange(CellReader& c, const eng::ValueMap& row) {
    KeyExchangeData k;
    k.id = c.intOf(row, "id");
    k.dec = c.textOf(row, "dec");
    k.exchangeTime = c.intOf(row, "exchangeTime");
    k.dialog = c.textOf(row, "dialog");
    k.keyNum = c.textOf(row, "keyNum");
    for (int j = 1; j <= 3; ++j) {
        const std::string text = c.textOf(row, numbered("item", j));
        // Skipped cells leave no gap, so an index in items does not tell which column it came
        // from.
        if (text.empty()) continue;
        std::vector<std::string> parts;
        strsplit(text, '|', parts);
        KeyExchangeRequireItem item;
        // "205|3" gives item 205 with count 3; "205" alone gives count 0. The size tests keep a
        // short cell from being read past its end.
        item.itemId = parts.empty() ? 0 : to_int(parts[0]);
        item.count = parts.size() < 2 ? 0 : to_int(parts[1]);
        k.items.push_back(item);
    }
    return k;
}

}  // namespace record

// --- Loaders of the content store --------------------------------------------

void ResourceManager::loadDiamondStrengthData() {
    CellReader c("DiamondStrengthExpData");
    const eng::ValueMap& table =
        TemplateReader(*this).getTemplateByFileName("DiamondStrengthExpData");
    record::forEachRow(table, c, [&](const eng::ValueMap& row) {
        if (c.intOf(row, DATA_ID) == 0) return;
        DiamondStrengthData rec = record::readDiamondStrength(c, row);
        const int id = rec.id;
        if (!diamondStrengths_.insert(id, makeRecord<DiamondStrengthData>(std::move(rec))))
            ENG_LOGW("zib", "DiamondStrengthExpData: row %d twice; the first stays", id);
    });
}

void ResourceManager::loadKeyExchangeData() {
    CellReader c("KeyExchangeData");
    const eng::ValueMap& table = TemplateReader(*this).getTemplateByFileName("KeyExchangeData");
    // No row is skipped, not even one without an id.
    record::forEachRow(table, c, [&](const eng::ValueMap& row) {
        KeyExchangeData rec = record::readKeyExchange(c, row);
        const int id = rec.id;
        if (!keyExchanges_.insert(id, makeRecord<KeyExchangeData>(std::move(rec))))
            ENG_LOGW("zib", "KeyExchangeData: exchange %d twice; the first stays", id);
    });
}

}  // namespace zib
