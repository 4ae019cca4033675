#pragma once
// Filling records from template rows by a table of field descriptors, for
// records whose columns repeat with a number ("itemId0", "itemNum0", ...):
// the loader produces the column names for one number, then fills one entry.
#include <string>
#include <string_view>
#include <utility>
#include <variant>

#include "engine/base/log.h"
#include "engine/base/value.h"

namespace zib {

template <class Record>
struct FieldDesc {
    // Field kinds as the tables number them; any other kind is skipped.
    static constexpr int kInt = 1;
    static constexpr int kFloat = 2;
    static constexpr int kText = 3;
    static constexpr int kFloatToo = 4;

    using Place =
        std::variant<std::monostate, int Record::*, float Record::*, std::string Record::*>;

    int type = 0;
    // The column name with one "%d" where the number goes.
    std::string format;
    // The column name for the last number given to makeName.
    std::string name;
    Place place;

    static FieldDesc intField(std::string format, int Record::*member) {
        return FieldDesc{kInt, std::move(format), {}, member};
    }
    static FieldDesc floatField(std::string format, float Record::*member) {
        return FieldDesc{kFloat, std::move(format), {}, member};
    }
    static FieldDesc textField(std::string format, std::string Record::*member) {
        return FieldDesc{kText, std::move(format), {}, member};
    }

    // name = format with its first "%d" replaced by n (format as it is when
    // it has none). The format is never handed to a printf-style function.
    void makeName(int n) {
        const size_t at = format.find("%d");
        // Built by concatenation: GCC 12 warns falsely (-Wrestrict) on an
        // in-place replace here.
        name = at == std::string::npos
                   ? format
                   : format.substr(0, at) + std::to_string(n) + format.substr(at + 2);
    }
};

// Fills record from row, descriptor by descriptor in order, each from the
// column of its produced name. An absent or none column stops the filling:
// the fields of the later descriptors keep their values. A descriptor whose
// kind does not match its field is skipped with a log line.
template <class Record>
void fillData_new(const FieldDesc<Record>* descs, int count, Record& record,
                  const eng::ValueMap& row) {
    using Desc = FieldDesc<Record>;
    for (int i = 0; i < count; ++i) {
        const Desc& desc = descs[i];
        const eng::Value* cell = row.find(desc.name);
        if (!cell || cell->isNull()) return;
        bool matched = false;
        switch (desc.type) {
            case Desc::kInt:
                if (auto* m = std::get_if<int Record::*>(&desc.place)) {
                    record.*(*m) = cell->asInt();
                    matched = true;
                }
                break;
            case Desc::kFloat:
            case Desc::kFloatToo:
                if (auto* m = std::get_if<float Record::*>(&desc.place)) {
                    record.*(*m) = cell->asFloat();
                    matched = true;
                }
                break;
            case Desc::kText:
                if (auto* m = std::get_if<std::string Record::*>(&desc.place)) {
                    record.*(*m) = cell->asString();
                    matched = true;
                }
                break;
            default:
                continue;
        }
        if (!matched) {
            ENG_LOGW("FieldDesc", "field %s: kind %d does not match its place, skipped",
                     desc.name.c_str(), desc.type);
        }
    }
}

}  // namespace zib
