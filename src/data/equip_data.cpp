/*
 * Turns rows of two tables into records whose lists hold running sums, so a later lookup compares
 * against totals instead of adding them up again. Each loader walks its table, passes over rows
 * whose DATA_ID cell reads 0, has the matching read function build a record and hands it to the
 * store, where the first row of an id wins.
 */
#include "data/equip_data.h"

#include <cstdint>
#include <limits>

#include "data/record_columns.h"
#include "data/resource_manager.h"
#include "data/template_reader.h"
#include "engine/base/log.h"
#include "engine/base/value.h"

namespace zib {

namespace record {

namespace {

// Running sums of content numbers stay in the int range: a table with
// absurd values reads as the largest total rather than wrapping negative.
int addClamped(int sum, int value) {
    // The sum is formed in 64 bits because overflow of a signed int is undefined and could not be
    // tested for afterwards.
    const int64_t next = static_cast<int64_t>(sum) + value;
    if (next > std::numeric_limits<int>::max()) return std::numeric_limits<int>::max();
    if (next < std::numeric_limits<int>::min()) return std::numeric_limits<int>::min();
    return static_cast<int>(next);
}

}  // namespace

EquipSkillLottoData readEquipSkillLotto(CellReader& c, const eng::ValueMap& row) {
    EquipSkillLottoData d;
    d.id = c.intOf(row, "id");
    for (int i = 0;; ++i) {
        const std::string chanceColumn = numbered("chance", i);
        if (!row.contains(chanceColumn)) break;
        const int chance = c.intOf(row, chanceColumn);
        // A first entry without a chance is a placeholder column: passed
        // over without its skill.
        if (i == 0 && chance <= 0) continue;
        // After the first entry, a zero chance with a skill is left out but does not end the list;
        // only a zero skill or a missing column does. Chances 30, 0, 20 with skills 5, 7, 9 give
        // skills {5, 9}, cumulative {30, 50} and total 50.
        const int skill = c.intOf(row, numbered("skill", i));
        if (chance > 0) {
            d.total = addClamped(d.total, chance);
            d.skills.push_back(skill);
            d.cumulative.push_back(d.total);
        } else if (skill == 0) {
            break;
        }
    }
    return d;
}

DiamondStrengthData readDiamondStrength(CellReader& c, const eng::ValueMap& row) {
    DiamondStrengthData d;
    d.id = c.intOf(row, "id");
    int sum = 0;
    for (int k = 1;; ++k) {
        const std::string column = numbered("lv", k);
        if (!row.contains(column)) break;
        // Steps of 100, 150 and 200 give 100, 250 and 450. A step of 0 still adds an entry, which
        // keeps index and level aligned.
        sum = addClamped(sum, c.intOf(row, column));
        d.exps.push_back(sum);
    }
    return d;
}

}  // namespace record

// --- Loaders of the content store --------------------------------------------

void ResourceManager::loadEquipSkillLottoData() {
    CellReader c("EquipSkillLottoData");
    const eng::ValueMap& table = TemplateReader(*this).getTemplateByFileName("EquipSkillLottoData");
    record::forEachRow(table, c, [&](const eng::ValueMap& row) {
        if (c.intOf(row, DATA_ID) == 0) return;
        EquipSkillLottoData rec = record::readEquipSkillLotto(c, row);
        // Copied out because rec is moved from before the log line needs its id.
        const int id = rec.id;
        if (!equipSkillLottos_.insert(id, makeRecord<EquipSkillLottoData>(std::move(rec))))
            ENG_LOGW("zib", "EquipSkillLottoData: draw %d twice; the first stays", id);
    });
}

void ResourceManager::loadDiamondStrengthData() {
    CellReader c("DiamondStrengthExpData");
    const eng::ValueMap& table =
        TemplateReader(*this).getTemplateByFileName("DiamondStrengthExpData");
    record::forEachRow(table, c, [&](const eng::ValueMap& row) {
        if (c.intOf(row, DATA_ID) == 0) return;
        DiamondStrengthData rec = record::readDiamondStrength(c, row);
        const int id = rec.id;
        if (!diamondStrengths_.insert(id, makeRecord<DiamondStrengthData>(std::move(rec))))
            ENG_LOGW("zib", "DiamondStrengthExpData: curve %d twice; the first stays", id);
    });
}

}  // namespace zib
