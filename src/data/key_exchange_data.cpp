/*
 * Builds key exchange records from their table, splitting each item cell into an id and a count,
 * and stores them by id with the first row winning.
 */
#include "data/key_exchange_data.h"

#include "data/record_columns.h"
#include "data/resource_manager.h"
#include "data/template_reader.h"
#include "engine/base/log.h"
#include "engine/base/value.h"
#include "util/utils.h"

namespace zib {

namespace record {

KeyExchangeData readKeyExchange(CellReader& c, const eng::ValueMap& row) {
    KeyExchangeData k;
    k.id = c.intOf(row, "id");
    k.dec = c.textOf(row, "dec");
    k.exchangeTime = c.intOf(row, "exchangeTime");
    k.dialog = c.textOf(row, "dialog");
    k.keyNum = c.textOf(row, "keyNum");
    for (int j = 1; j <= 3; ++j) {
        const std::string text = c.textOf(row, numbered("item", j));
        // Empty cells are dropped, so positions close up: with only "item1" and "item3" filled,
        // the latter becomes items[1].
        if (text.empty()) continue;
        std::vector<std::string> parts;
        strsplit(text, '|', parts);
        KeyExchangeRequireItem item;
        // A missing part reads as 0: "1001|5" gives item 1001 with count 5, and "1001" alone gives
        // count 0.
        item.itemId = parts.empty() ? 0 : to_int(parts[0]);
        item.count = parts.size() < 2 ? 0 : to_int(parts[1]);
        k.items.push_back(item);
    }
    return k;
}

}  // namespace record

// --- Loaders of the content store --------------------------------------------

void ResourceManager::loadKeyExchangeData() {
    CellReader c("KeyExchangeData");
    const eng::ValueMap& table = TemplateReader(*this).getTemplateByFileName("KeyExchangeData");
    // No row is skipped, not even one without an id.
    record::forEachRow(table, c, [&](const eng::ValueMap& row) {
        KeyExchangeData rec = record::readKeyExchange(c, row);
        // Taken before the move, since the log line still needs it.
        const int id = rec.id;
        if (!keyExchanges_.insert(id, makeRecord<KeyExchangeData>(std::move(rec))))
            ENG_LOGW("zib", "KeyExchangeData: exchange %d twice; the first stays", id);
    });
}

}  // namespace zib
