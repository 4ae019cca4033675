#pragma once
// Questions the whole game asks of the content designers' tables (template
// tables: one property list per table, "<Table>.plist" in "temp.zib"): a row
// by id, a whole table, its sorted ids, and player-visible texts by language
// id with "{key}" placeholders filled. It answers through the content store's
// raw-template cache and keeps no state of its own.
//
// A table is a map from row id (decimal text) to row; a row maps column names
// to values. Rows keep their document order. Missing tables, rows and columns
// never fail: rows come back as the shared empty row, texts as "".
#include <cstdint>
#include <map>
#include <set>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "engine/base/value.h"

namespace zib {

class ResourceManager;

class TemplateReader {
public:
    // The reader over ResourceManager::instance(), made on first use.
    static TemplateReader* getInstance();
    static void destroyInstance();

    // A reader over a store of its own (tests, tools).
    explicit TemplateReader(ResourceManager& store);

    // The table of that name (".plist" is appended), or the empty table.
    const eng::ValueMap& getTemplateByFileName(const std::string& table);
    // The row of that id, or the shared empty row (also when the table does
    // not exist): compare with ResourceManager::emptyTemplate() or test
    // emptiness.
    const eng::ValueMap& getTemplateById(const std::string& table, const std::string& id);

    const eng::ValueMap& getItemDataById(int id);
    const eng::ValueMap& getEquipDataById(int id);
    const eng::ValueMap& getEquipSkillLottoDataById(int id);
    const eng::ValueMap& getDiamondDataById(int id);
    const eng::ValueMap& getDiamondStrengthDataById(int id);
    const eng::ValueMap& getJusticeDataById(int id);
    const eng::ValueMap& getSkillBookDataById(int id);
    const eng::ValueMap& getStoreMapDataById(int id);

    // The "name" column of the "LangData" row of id, with every "{key}" of
    // each pair replaced by its text, pairs in ascending key order; "" for an
    // unknown id. A placeholder without a pair stays as it is.
    std::string getLanguageById(const std::string& id,
                                const std::map<std::string, std::string>& params = {});

    // The row ids (read as integers) of the rows whose "id" column is present
    // and not null, ascending, duplicates kept.
    std::vector<int> getSortedTemplateId(const std::string& table);

private:
    ResourceManager& store_;
};

// The language text of a numeric id with its placeholders filled, through the
// game's reader (TemplateReader::getInstance()->getLanguageById).
std::string languageText(int id, const std::map<std::string, std::string>& params = {});

// Typed reads of template cells for record loaders. A cell that is absent
// reads as 0, 0.0 or "". A cell of the wrong kind (a list or a dictionary
// where a number or text belongs, or a text without a leading number in a
// number column) reads the same and is logged once per table and column.
class CellReader {
public:
    explicit CellReader(std::string table) : table_(std::move(table)) {}

    int intOf(const eng::ValueMap& row, std::string_view column);
    int64_t int64Of(const eng::ValueMap& row, std::string_view column);
    float floatOf(const eng::ValueMap& row, std::string_view column);
    double doubleOf(const eng::ValueMap& row, std::string_view column);
    std::string textOf(const eng::ValueMap& row, std::string_view column);
    // Absent or none.
    static bool isNull(const eng::ValueMap& row, std::string_view column);

    const std::string& table() const { return table_; }

private:
    // True when the cell may be read as a number; logs the first bad cell of
    // a column.
    bool numberCell(const eng::Value& cell, std::string_view column);
    void complain(std::string_view column, const char* what);

    std::string table_;
    std::set<std::string, std::less<>> logged_;
};

}  // namespace zib
