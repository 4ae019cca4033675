/*
 * Finds table rows and reads their cells. A question goes from table name to the store's raw table
 * and from there by text id to a row; a miss at either step ends in an empty map, not a null, so
 * callers can go on reading columns from it. The shared reader is made and dropped under one mutex
 * and only refers to its store. CellReader works apart from that: it turns cells into numbers or
 * text and remembers which columns it has already reported.
 */
#include "data/template_reader.h"

#include <algorithm>
#include <memory>
#include <mutex>

#include "data/resource_manager.h"
#include "engine/base/log.h"
#include "util/utils.h"

namespace zib {

namespace {
constexpr const char* kTag = "TemplateReader";

// The loader thread's record loaders and main-thread code both ask for the
// instance, so making and forgetting it is locked.
std::mutex& readerMutex() {
    static std::mutex mutex;
    return mutex;
}

// Touch this pointer only with readerMutex held, as both callers do; the lock is not taken here.
std::unique_ptr<TemplateReader>& sharedReader() {
    static std::unique_ptr<TemplateReader> reader;
    return reader;
}
}  // namespace

TemplateReader* TemplateReader::getInstance() {
    std::lock_guard<std::mutex> lock(readerMutex());
    std::unique_ptr<TemplateReader>& reader = sharedReader();
    if (!reader) reader = std::make_unique<TemplateReader>(ResourceManager::instance());
    return reader.get();
}

// Pointers handed out by getInstance die here, so no thread may still be using one. The next
// getInstance makes a new reader; the store is only referenced and stays as it is.
void TemplateReader::destroyInstance() {
    std::lock_guard<std::mutex> lock(readerMutex());
    sharedReader().reset();
}

TemplateReader::TemplateReader(ResourceManager& store) : store_(store) {}

const eng::ValueMap& TemplateReader::getTemplateByFileName(const std::string& table) {
    return store_.getTempData(table + ".plist");
}

const eng::ValueMap& TemplateReader::getTemplateById(const std::string& table,
                                                     const std::string& id) {
    const eng::Value* row = getTemplateByFileName(table).find(id);
    // A cell that is no dictionary is no row either.
    return row ? row->asValueMap() : ResourceManager::emptyTemplate();
}

// The number becomes decimal text because rows are keyed by text: 1001 looks up "1001". The
// getters below work the same way.
const eng::ValueMap& TemplateReader::getItemDataById(int id) {
    return getTemplateById("ItemData", to_string(id));
}
const eng::ValueMap& TemplateReader::getEquipDataById(int id) {
    return getTemplateById("EquipData", to_string(id));
}
const eng::ValueMap& TemplateReader::getEquipSkillLottoDataById(int id) {
    return getTemplateById("EquipSkillLottoData", to_string(id));
}
const eng::ValueMap& TemplateReader::getDiamondDataById(int id) {
    return getTemplateById("DiamondData", to_string(id));
}
const eng::ValueMap& TemplateReader::getDiamondStrengthDataById(int id) {
    return getTemplateById("DiamondStrengthExpData", to_string(id));
}
const eng::ValueMap& TemplateReader::getJusticeDataById(int id) {
    return getTemplateById("JusticeData", to_string(id));
}
const eng::ValueMap& TemplateReader::getSkillBookDataById(int id) {
    return getTemplateById("SkillBookData", to_string(id));
}
const eng::ValueMap& TemplateReader::getStoreMapDataById(int id) {
    return getTemplateById("StoreMapData", to_string(id));
}

std::string TemplateReader::getLanguageById(const std::string& id,
                                            const std::map<std::string, std::string>& params) {
    const eng::ValueMap& row = getTemplateById("LangData", id);
    if (row.empty()) return std::string();
    // This CellReader lasts for one call, so a bad "name" cell is logged again each time the text
    // is asked for.
    std::string text = CellReader("LangData").textOf(row, "name");
    // Pairs are applied one after another to the same text, so a value put in early can itself be
    // filled later: with a = "{b}" and b = "x", "{a}" becomes "{b}" and then "x".
    for (const auto& [key, with] : params) strreplace(text, "{" + key + "}", with);
    return text;
}

std::string languageText(int id, const std::map<std::string, std::string>& params) {
    return TemplateReader::getInstance()->getLanguageById(std::to_string(id), params);
}

std::vector<int> TemplateReader::getSortedTemplateId(const std::string& table) {
    std::vector<int> ids;
    for (const auto& [key, row] : getTemplateByFileName(table)) {
        const eng::Value* id = row.asValueMap().find(ResourceManager::DATA_ID);
        // The "id" cell only decides whether the row counts; the number itself comes from the
        // row's key.
        if (id && !id->isNull()) ids.push_back(to_int(key));
    }
    // Sorting numbers puts 9 before 10, where the keys as text would put "10" first.
    std::sort(ids.begin(), ids.end());
    return ids;
}

// --- CellReader ----------------------------------------------------------------

bool CellReader::isNull(const eng::ValueMap& row, std::string_view column) {
    const eng::Value* cell = row.find(column);
    return !cell || cell->isNull();
}

void CellReader::complain(std::string_view column, const char* what) {
    if (logged_.find(column) != logged_.end()) return;
    logged_.emplace(column);
    ENG_LOGW(kTag, "table %s, column %.*s: %s, read as empty", table_.c_str(),
             static_cast<int>(column.size()), column.data(), what);
}

bool CellReader::numberCell(const eng::Value& cell, std::string_view column) {
    switch (cell.type()) {
        case eng::Value::Type::Vector:
        case eng::Value::Type::Map:
            complain(column, "a list or dictionary where a number belongs");
            return false;
        case eng::Value::Type::String: {
            const std::string& text = cell.str();
            // An empty text is the designers' way of leaving a cell blank.
            if (text.empty()) return true;
            // Blanks and signs are skipped, then only the first character left is tested: " -12",
            // ".5" and "12abc" pass, while "x12" and a lone "-" are reported.
            auto digit = std::find_if_not(text.begin(), text.end(), [](char c) {
                return c == ' ' || c == '\t' || c == '+' || c == '-';
            });
            if (digit == text.end() || !((*digit >= '0' && *digit <= '9') || *digit == '.')) {
                complain(column, "a text where a number belongs");
                return false;
            }
            return true;
        }
        default:
            return true;
    }
}

int CellReader::intOf(const eng::ValueMap& row, std::string_view column) {
    const eng::Value* cell = row.find(column);
    // Absent and unfit cells give the same result as a real 0; ask isNull first where absence
    // matters.
    if (!cell || !numberCell(*cell, column)) return 0;
    return cell->asInt();
}

int64_t CellReader::int64Of(const eng::ValueMap& row, std::string_view column) {
    const eng::Value* cell = row.find(column);
    if (!cell || !numberCell(*cell, column)) return 0;
    return cell->asInt64();
}

float CellReader::floatOf(const eng::ValueMap& row, std::string_view column) {
    const eng::Value* cell = row.find(column);
    if (!cell || !numberCell(*cell, column)) return 0.0f;
    return cell->asFloat();
}

double CellReader::doubleOf(const eng::ValueMap& row, std::string_view column) {
    const eng::Value* cell = row.find(column);
    if (!cell || !numberCell(*cell, column)) return 0.0;
    return cell->asDouble();
}

std::string CellReader::textOf(const eng::ValueMap& row, std::string_view column) {
    const eng::Value* cell = row.find(column);
    if (!cell) return std::string();
    // A number is no wrong kind here: only lists and dictionaries are refused, and the rest goes
    // through asString.
    if (cell->isVector() || cell->isMap()) {
        complain(column, "a list or dictionary where a text belongs");
        return std::string();
    }
    return cell->asString();
}

}  // namespace zib
