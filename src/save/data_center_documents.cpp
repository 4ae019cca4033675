// The save documents: their default contents and the writers that change or
// rebuild them. Every writer keeps the shape the readers of stored archives
// expect, misspellings included ("G_Bag_Specail", "readed").
#include <cctype>
#include <charconv>
#include <cmath>
#include <ctime>
#include <limits>
#include <string_view>

#include "engine/base/log.h"
#include "engine/core/engine.h"
#include "hero/char_info.h"
#include "hero/char_records.h"
#include "items/bag_mgr.h"
#include "meta/justice_manager.h"
#include "platform/platform_interface.h"
#include "save/data_center.h"
#include "save/json_text.h"
#include "save/save_context.h"

namespace zib {

namespace {

// Builds the default JSON of the save documents and applies the game's changes to them in the
// cache. A typical writer fetches its cached document by key, finds or adds the member it needs,
// changes elements in place or rebuilds the list, and ends with setDirty, so that a later flush
// stores the result. When the document is not cached the writers do nothing, so they depend on
// initDB and initSelectedChar having run first. New values are allocated from the document they go
// into, and RapidJSON moves a value when it is added, which leaves the local variable null
// afterwards.
constexpr const char* kTag = "save";

using JVal = rapidjson::Value;
using Alloc = SaveDoc::AllocatorType;

// The skills every hero starts with.
constexpr int kDefaultOpenSkills[] = {10015, 10023};
// Equipment worn by a new hero, six ids per job (job x 6 + slot); 0 for none.
constexpr int kEquipSlots = BagMgr::EQUIP_SLOT_COUNT;
// Number of empty cells in a new hero's "Magic" document. updateCharMagicSlots later writes as
// many cells as it is given and does not look at this constant.
constexpr int kMagicSlots = 4;
// With the slot count below, this gives a new "Bagua" document the members "slots0" to "slots5"
// with 8 empty pieces in each list, 48 in total.
constexpr int kBaguaTitles = 6;
constexpr int kBaguaSlotsPerTitle = 8;
// The text of an unused bagua property. baguaPieceValue compares against it by content and lets
// documents refer to this storage directly, so it has to stay a static string.
const char* const kEmptyProp = "0|0|0";

// Unix time in seconds, taken from the engine's clock while an engine exists and from the system
// otherwise, so default documents can also be built without a running engine.
int64_t nowSeconds() {
    eng::Engine* engine = eng::Engine::current();
    return engine ? engine->clock().unixSeconds() : static_cast<int64_t>(std::time(nullptr));
}

// A literal member name or value: static storage, so the document may keep a
// reference instead of a copy.
rapidjson::GenericStringRef<char> lit(const char* s) {
    // StringRef keeps only the pointer and the length. Passing the c_str() of a temporary string
    // here would leave the document with a dangling name, which is why names put together at run
    // time go through pooled() and run-time values through text().
    return rapidjson::StringRef(s);
}

// Copies the characters into the document's allocator, so s may go away afterwards. The length is
// passed on explicitly, so the copy does not stop at a zero byte inside the string.
JVal text(const std::string& s, Alloc& a) {
    return JVal(s.data(), static_cast<rapidjson::SizeType>(s.size()), a);
}

// Adds members to one object in order.
class Obj {
public:
    Obj(JVal& value, Alloc& alloc) : v_(value), a_(alloc) {
        // A value that is no object yet, such as a freshly made document, which starts as null,
        // becomes an empty object. An object keeps its members and new ones go behind them.
        if (!v_.IsObject()) v_.SetObject();
    }
    // Integers are stored in 64 bits. RapidJSON also flags a value that fits 32 bits as an int, so
    // a later IsInt() on a small number is still true.
    Obj& i(const char* name, int64_t x) { return add(name, JVal(x)); }
    Obj& d(const char* name, double x) { return add(name, JVal(x)); }
    Obj& b(const char* name, bool x) { return add(name, JVal(x)); }
    // Unlike t(), this keeps a reference to the characters, so it takes literals and other static
    // strings only. Text that lives in a record or a local variable has to go through t(), which
    // copies it.
    Obj& s(const char* name, const char* literal) { return add(name, JVal(lit(literal))); }
    Obj& t(const char* name, const std::string& copy) { return add(name, text(copy, a_)); }
    Obj& arr(const char* name) { return add(name, JVal(rapidjson::kArrayType)); }
    Obj& obj(const char* name) { return add(name, JVal(rapidjson::kObjectType)); }
    // The value is moved into the object. AddMember does not look for an existing member of the
    // same name, so adding a name twice would give the object two of them; setOrAddInt and
    // setOrAddMember are the way to change a member that may exist.
    Obj& add(const char* name, JVal&& value) {
        v_.AddMember(lit(name), value, a_);
        return *this;
    }

private:
    // Both are borrowed. Once the wrapped value has been pushed into a list it is null, so the
    // members must be complete before the PushBack and the builder must not be used after it.
    JVal& v_;
    Alloc& a_;
};

// A number member as an int; 0 when missing or of another type.
int readInt(const JVal* v) {
    if (!v) return 0;
    if (v->IsInt()) return v->GetInt();
    // Numbers that fit an int have returned above, so what arrives here is outside its range and
    // only the sign matters: 3000000000 gives 2147483647 and -3000000000 gives -2147483648.
    if (v->IsInt64()) {
        int64_t x = v->GetInt64();
        return x < 0 ? std::numeric_limits<int>::min() : std::numeric_limits<int>::max();
    }
    if (v->IsUint64()) return std::numeric_limits<int>::max();
    if (v->IsDouble()) {
        double x = v->GetDouble();
        // The checks come before the cast because converting a NaN or an out-of-range double to
        // int is undefined in C++. In range the fraction is cut towards zero: 2.9 gives 2 and -2.9
        // gives -2.
        if (!std::isfinite(x)) return 0;
        if (x >= std::numeric_limits<int>::max()) return std::numeric_limits<int>::max();
        if (x <= std::numeric_limits<int>::min()) return std::numeric_limits<int>::min();
        return static_cast<int>(x);
    }
    return 0;
}

int readInt(JVal& obj, const char* name) {
    return readInt(jsonMember(obj, name));
}

bool hasId(JVal& record, const char* idName, int id) {
    // The member must be there, not just read as id: readInt gives 0 for a missing member, so
    // without the middle test a record lacking the id would match a search for id 0.
    return record.IsObject() && jsonMember(record, idName) && readInt(record, idName) == id;
}

// The array member of doc, added when missing; null (and one log line) when
// the member holds something else.
JVal* arrayMember(SaveDoc& doc, const char* name, const char* docKey) {
    // Looking up or adding a member needs an object, so a document of another kind is turned away
    // before RapidJSON would assert on it.
    if (!doc.IsObject()) return nullptr;
    JVal* v = jsonMember(doc, name);
    if (!v) {
        doc.AddMember(lit(name), JVal(rapidjson::kArrayType), doc.GetAllocator());
        // The new list is looked up again because AddMember moved the local value into the
        // document. The pointer is good only until another member is added to the document, as its
        // member storage may then be reallocated.
        return jsonMember(doc, name);
    }
    // A member of an unexpected type is neither replaced nor cleared. The calling writer gets null
    // and returns without marking the document, so the stored content survives.
    if (!v->IsArray()) {
        ENG_LOGW(kTag, "\"%s\" \"%s\" is not a list; left as it is", docKey, name);
        return nullptr;
    }
    return v;
}

// The counterpart of arrayMember for object members, with the same results: the existing object, a
// newly added empty one, or null when the name is taken by something else. The lifetime of the
// pointer is also the same.
JVal* objectMember(SaveDoc& doc, const char* name, const char* docKey) {
    if (!doc.IsObject()) return nullptr;
    JVal* v = jsonMember(doc, name);
    if (!v) {
        doc.AddMember(lit(name), JVal(rapidjson::kObjectType), doc.GetAllocator());
        return jsonMember(doc, name);
    }
    if (!v->IsObject()) {
        ENG_LOGW(kTag, "\"%s\" \"%s\" is not an object; left as it is", docKey, name);
        return nullptr;
    }
    return v;
}

// Appends {idName: id} to list unless an element holds it; true when appended.
bool appendIdUnlessPresent(JVal& list, const char* idName, int id, Alloc& a) {
    for (auto& e : list.GetArray()) {
        if (hasId(e, idName, id)) return false;
    }
    JVal e(rapidjson::kObjectType);
    Obj(e, a).i(idName, id);
    list.PushBack(e, a);
    return true;
}

void setOrAddMember(JVal& obj, JVal&& name, JVal&& value, Alloc& a) {
    // Replacing an existing member keeps the object from getting a second one of the same name.
    // Both parameters are moved from: the value in either branch, the name only when a member is
    // added.
    auto it = obj.FindMember(name);
    if (it != obj.MemberEnd()) {
        it->value = value;
    } else {
        obj.AddMember(name, value, a);
    }
}

}  // namespace

// Callers can read a field without knowing which way it was stored: the number 12, the text "12"
// and the text " +12abc" all give 12. Text that does not start with a number, such as "abc" or an
// empty string, gives 0.
int DataCenter::getSaveInt(const rapidjson::Value& object, const char* name) {
    if (!object.IsObject()) return 0;
    auto it = object.FindMember(name);
    if (it == object.MemberEnd()) return 0;
    const JVal& v = it->value;
    if (!v.IsString()) return readInt(&v);
    const char* p = v.GetString();
    const char* end = p + v.GetStringLength();
    while (p < end && std::isspace(static_cast<unsigned char>(*p))) ++p;
    // from_chars accepts neither leading white space nor a plus sign, so both are skipped by hand
    // before it runs.
    if (p < end && *p == '+') ++p;
    int64_t x = 0;
    auto [stop, ec] = std::from_chars(p, end, x);
    (void)stop;
    // When even 64 bits overflow, from_chars leaves x untouched, so the direction of the overflow
    // is taken from the first character of the number.
    if (ec == std::errc::result_out_of_range) {
        return p < end && *p == '-' ? std::numeric_limits<int>::min()
                                    : std::numeric_limits<int>::max();
    }
    if (ec != std::errc()) return 0;
    // The text was parsed in 64 bits, so a number between the two ranges is clamped instead of
    // wrapped: "3000000000" gives 2147483647.
    if (x > std::numeric_limits<int>::max()) return std::numeric_limits<int>::max();
    if (x < std::numeric_limits<int>::min()) return std::numeric_limits<int>::min();
    return static_cast<int>(x);
}

// Follows getSaveInt with the wider range, but checks the number types here, since readInt would
// cut a large time stamp down to an int.
int64_t DataCenter::getSaveInt64(const rapidjson::Value& object, const char* name) {
    if (!object.IsObject()) return 0;
    auto it = object.FindMember(name);
    if (it == object.MemberEnd()) return 0;
    const JVal& v = it->value;
    if (v.IsInt64()) return v.GetInt64();
    // Integers up to the signed maximum have returned above, so an unsigned value that gets here
    // is too large for int64_t and is held at the maximum.
    if (v.IsUint64()) return std::numeric_limits<int64_t>::max();
    if (v.IsDouble()) {
        const double x = v.GetDouble();
        if (!std::isfinite(x)) return 0;
        // The bound lies a little below 2^63, about 9.223e18, so the cast further down stays
        // within int64_t. Values at or beyond 9.2e18 in either direction become the limit.
        if (x >= 9.2e18) return std::numeric_limits<int64_t>::max();
        if (x <= -9.2e18) return std::numeric_limits<int64_t>::min();
        return static_cast<int64_t>(x);
    }
    if (!v.IsString()) return 0;
    const char* p = v.GetString();
    const char* end = p + v.GetStringLength();
    while (p < end && std::isspace(static_cast<unsigned char>(*p))) ++p;
    if (p < end && *p == '+') ++p;
    int64_t x = 0;
    auto [stop, ec] = std::from_chars(p, end, x);
    (void)stop;
    if (ec == std::errc::result_out_of_range) {
        return p < end && *p == '-' ? std::numeric_limits<int64_t>::min()
                                    : std::numeric_limits<int64_t>::max();
    }
    return ec == std::errc() ? x : 0;
}

// --- Defaults ----------------------------------------------------------------------

void DataCenter::buildDefaults(const std::string& key, SaveDoc& doc) {
    // What a document holds when the archive has none: one entry per key of
    // the account and the bags, and per part after the hero's prefix.
    using Fill = void (*)(DataCenter & self, SaveDoc & doc, Obj & o);
    // Built once, at the first call. The entries are plain function pointers and capture nothing,
    // so whatever depends on the archive, such as the current job or the key pool, has to come in
    // through self when the entry runs.
    static const std::map<std::string_view, Fill> kAccountDocs = {
        {G_BASE,
         [](DataCenter&, SaveDoc&, Obj& o) {
             o.s("account", "0079")
                 .i("timeStamp", nowSeconds())
                 .s("nick", "YourName")
                 .s("cash", "0")
                 .i("energy", 150)
                 .s("money", "5000")
                 .i("levelProgress", 0)
                 .i("maxCombo", 0)
                 .i("startDay", 0)
                 .i("giftGet", 0)
                 .i("selected", 0)
                 .s("achievePoint", "0")
                 .i("HighScore", 0)
                 .i("HighWaveNum", 0)
                 .i("trialTimes", 15)
                 .b("EffectOn", false);
         }},
        {G_SHOP, [](DataCenter&, SaveDoc&, Obj& o) { o.arr("firstBuy"); }},
        {G_ACHIEVE, [](DataCenter&, SaveDoc&, Obj& o) { o.arr("achieveRecords"); }},
        {G_GUIDE, [](DataCenter&, SaveDoc&, Obj& o) { o.arr("guideRecords").i("endMark", 0); }},
        {G_PLOT, [](DataCenter&, SaveDoc&, Obj& o) { o.arr("plotRecords").i("endMark", 0); }},
        {G_SCENE_FIRST_ENTER, [](DataCenter&, SaveDoc&, Obj& o) { o.arr("records"); }},
        {G_SPECIAL,
         [](DataCenter&, SaveDoc& doc, Obj& o) {
             // Five flags, all false. Moving the finished array into the document afterwards costs
             // no copy, as only the handle to its elements changes hands.
             JVal flags(rapidjson::kArrayType);
             for (int i = 0; i < 5; ++i) flags.PushBack(false, doc.GetAllocator());
             o.add("Specials", std::move(flags));
         }},
        {G_JUSTICE, [](DataCenter&, SaveDoc&, Obj& o) { o.arr("records"); }},
        {G_REWARD_SCENE,
         [](DataCenter&, SaveDoc&, Obj& o) { o.arr("rewardScenes").i("endMark", 0); }},
        {G_OPEN_CHAPTER,
         [](DataCenter&, SaveDoc&, Obj& o) { o.arr("openChapters").i("endMark", 0); }},
        {G_PET, [](DataCenter&, SaveDoc&, Obj& o) { o.arr("slots"); }},
        {G_LEVEL_RECORD, [](DataCenter&, SaveDoc&, Obj& o) { o.arr("records"); }},
        {G_CHAPTER_INFO, [](DataCenter&, SaveDoc&, Obj& o) { o.arr("chRewards"); }},
        {MYSTERY_SHOP,
         [](DataCenter&, SaveDoc&, Obj& o) { o.arr("mysteryShopItems").i("time", 0); }},
        {G_BAGUA, [](DataCenter&, SaveDoc&, Obj& o) { o.arr("slots"); }},
        {BAGUA,
         [](DataCenter& self, SaveDoc& doc, Obj&) {
             Alloc& a = doc.GetAllocator();
             for (int n = 0; n < kBaguaTitles; ++n) {
                 JVal list(rapidjson::kArrayType);
                 for (int i = 0; i < kBaguaSlotsPerTitle; ++i)
                     list.PushBack(self.baguaPieceValue(BaguaPieceRecord{}, doc), a);
                 // The names are made at run time and their temporary strings end with this
                 // statement, so they are taken from the key pool instead of being referenced by
                 // lit().
                 doc.AddMember(self.pooled("slots" + std::to_string(n)), list, a);
             }
         }},
        {G_FORGE_SKILL, [](DataCenter&, SaveDoc&, Obj& o) { o.s("skillList", "0|0"); }},
        // An empty object; tables are added by their first record.
        {SIMPLES, [](DataCenter&, SaveDoc&, Obj&) {}},
        {FISHING, [](DataCenter&, SaveDoc&, Obj& o) { o.arr("fishingRods").arr("baits"); }},
        {G_CARD_GIFT,
         [](DataCenter&, SaveDoc&, Obj& o) { o.i("valid", 0).i("count", 0).i("time", 0); }},
        {G_CONSUME_REC,
         [](DataCenter&, SaveDoc&, Obj& o) {
             o.s("iaprec", "0,0")
                 .i("cashaddrec", 0)
                 .i("cashminusrec", 0)
                 .i("moneyaddrec", 0)
                 .i("moneyminusrec", 0);
         }},
        {MAGIC_WEAPON, [](DataCenter&, SaveDoc&, Obj& o) { o.obj("records"); }},
        {G_TRIAL_REC, [](DataCenter&, SaveDoc&, Obj& o) { o.arr("trialRecord").i("endMark", 0); }},
        {G_AD_GIFT,
         [](DataCenter&, SaveDoc&, Obj& o) {
             o.i("awardcount", 0)
                 .i("refreshdayofaward", 0)
                 .i("revivecount", 0)
                 .i("refreshdayofrevive", 0);
         }},
        {G_AWARD_REC,
         [](DataCenter&, SaveDoc&, Obj& o) { o.s("consume", "0").s("grow", "0").s("other", "0"); }},
        {G_IAP_ORDER, [](DataCenter&, SaveDoc&, Obj& o) { o.arr("orders"); }},
        {G_BAG, [](DataCenter&, SaveDoc&, Obj& o) { o.arr("slots"); }},
        {G_BAG_EQUIP, [](DataCenter&, SaveDoc&, Obj& o) { o.arr("slots"); }},
        {G_BAG_DIAMOND, [](DataCenter&, SaveDoc&, Obj& o) { o.arr("slots"); }},
        {G_BAG_MAGIC, [](DataCenter&, SaveDoc&, Obj& o) { o.arr("slots"); }},
        {G_BAG_SPECAIL, [](DataCenter&, SaveDoc&, Obj& o) { o.arr("slots"); }},
    };
    // These keys are the parts behind the hero's job prefix, so the same entries serve whichever
    // hero is current.
    static const std::map<std::string_view, Fill> kHeroDocs = {
        {CHAR_BASE,
         [](DataCenter& self, SaveDoc&, Obj& o) {
             // Job 0 starts unlocked and active; another job starts with isLocked 1 and isActived
             // 0. curJob must therefore be set before a hero's documents are built.
             const bool first = self.curJob == 0;
             o.i("cid", 0)
                 .s("cname", "")
                 .s("ranktop", "0|0|0")
                 .i("isLocked", first ? 0 : 1)
                 .i("isActived", first ? 1 : 0)
                 .s("level", "1")
                 .s("exp", "0")
                 .i("fashionId", 0)
                 .i("weaponId", 101);
             for (const char* prop :
                  {"atk", "def", "maxHp", "crtRate", "lidao", "naili", "tizhi", "huixin"}) {
                 o.s(prop, "0");
             }
         }},
        {CHAR_SKILL,
         [](DataCenter&, SaveDoc& doc, Obj& o) {
             JVal skills(rapidjson::kArrayType);
             for (int id : kDefaultOpenSkills) {
                 JVal s(rapidjson::kObjectType);
                 // Gives [{"id":10015,"lv":1},{"id":10023,"lv":1}]. The skills are known but not
                 // equipped, as "equipSkills" starts as an empty object.
                 Obj(s, doc.GetAllocator()).i("id", id).i("lv", 1);
                 skills.PushBack(s, doc.GetAllocator());
             }
             o.add("skills", std::move(skills)).obj("equipSkills");
         }},
        {CHAR_EQUIP,
         [](DataCenter& self, SaveDoc& doc, Obj& o) {
             const int job = self.curJob;
             JVal slots(rapidjson::kArrayType);
             for (int slot = 0; slot < kEquipSlots; ++slot) {
                 JVal s(rapidjson::kObjectType);
                 Obj so(s, doc.GetAllocator());
                 so.i("level", 1);
                 // A slot without default equipment, or a job outside 0 to 2, gets no "id" member
                 // at all, just {"level":1}. The range test comes first because it protects the
                 // index into the table.
                 if (job >= 0 && job < 3 && BagMgr::DEFAULT_EQUIP[job][slot] > 0)
                     so.i("id", BagMgr::DEFAULT_EQUIP[job][slot]);
                 slots.PushBack(s, doc.GetAllocator());
             }
             o.add("slots", std::move(slots));
         }},
        {CHAR_MAGIC,
         [](DataCenter&, SaveDoc& doc, Obj& o) {
             JVal slots(rapidjson::kArrayType);
             for (int i = 0; i < kMagicSlots; ++i)
                 slots.PushBack(JVal(rapidjson::kObjectType), doc.GetAllocator());
             o.add("slots", std::move(slots));
         }},
        {CHAR_LUNHUI,
         [](DataCenter&, SaveDoc&, Obj& o) {
             // The tower counter and its best value both start at 1; updateLunHuiRecorder moves
             // them on from there.
             o.i("recorder", 1)
                 .i("historytop", 1)
                 .i("reset", 1)
                 .i("saodang", 1)
                 .i("refreshday", 1)
                 .i("endMark", 0);
         }},
        {CHAR_NPC_BUFFS, [](DataCenter&, SaveDoc&, Obj& o) { o.arr("buffs"); }},
    };

    // Creating the builder already turns doc into an object, so entries that add nothing, and keys
    // with no entry, still leave a valid {} behind.
    Obj o(doc, doc.GetAllocator());
    if (auto it = kAccountDocs.find(key); it != kAccountDocs.end()) {
        it->second(*this, doc, o);
        return;
    }
    // Reached only when the full key is not an account or bag name. The prefix is cut off and the
    // rest looked up, so the prefix followed by "Skill" finds the "Skill" entry. An unknown rest
    // falls through to the warning below.
    if (key.starts_with(jobPrefix)) {
        auto it = kHeroDocs.find(std::string_view(key).substr(jobPrefix.size()));
        if (it != kHeroDocs.end()) {
            it->second(*this, doc, o);
            return;
        }
    }
    ENG_LOGW(kTag, "no default contents for \"%s\"; an empty document", key.c_str());
}

// --- Shared element builders ---------------------------------------------------------

JVal DataCenter::baguaPieceValue(const BaguaPieceRecord& piece, SaveDoc& doc) {
    Alloc& a = doc.GetAllocator();
    JVal v(rapidjson::kObjectType);
    Obj o(v, a);
    o.i("id", piece.id);
    static const char* const names[6] = {"prop1", "prop2", "prop3", "prop4", "prop5", "prop6"};
    for (int i = 0; i < 6; ++i) {
        // An unused property refers to the static text instead of copying it into the allocator,
        // which happens for every property that holds something else.
        if (piece.props[i] == kEmptyProp) {
            o.s(names[i], kEmptyProp);
        } else {
            o.t(names[i], piece.props[i]);
        }
    }
    return v;
}

// The index in a name is the position in the record, not a running count, so gaps survive: skills
// 0, 12, 0 give {"skill1":"12"}. With no skills, no gems and initialised unset the result is {}.
JVal DataCenter::makeEquipData(const EquipDataRecord& data, SaveDoc& doc) {
    Alloc& a = doc.GetAllocator();
    JVal v(rapidjson::kObjectType);
    for (size_t i = 0; i < data.skills.size(); ++i) {
        if (data.skills[i] == 0) continue;
        v.AddMember(pooled("skill" + std::to_string(i)), text(std::to_string(data.skills[i]), a),
                    a);
    }
    for (size_t i = 0; i < data.gems.size(); ++i) {
        if (!data.gems[i]) continue;
        const SetGemRecord& g = *data.gems[i];
        // A gem is packed into one string: id 3, level 2 and exp 40 in the first position become
        // "diamond0":"3|2|40". The order of the three parts is part of the stored format.
        std::string joined =
            std::to_string(g.id) + "|" + std::to_string(g.level) + "|" + std::to_string(g.exp);
        v.AddMember(pooled("diamond" + std::to_string(i)), text(joined, a), a);
    }
    if (data.initialised) v.AddMember(lit("init"), 1, a);
    return v;
}

// Writes id and num and at most one detail object. Equipment data takes precedence: when a record
// carries both kinds, the diamond data is not written.
JVal DataCenter::bagItemValue(const BagItemRecord& item, SaveDoc& doc) {
    Alloc& a = doc.GetAllocator();
    JVal v(rapidjson::kObjectType);
    Obj(v, a).i("id", item.id).i("num", item.num);
    if (item.equipData) {
        v.AddMember(lit("equipData"), makeEquipData(*item.equipData, doc), a);
    } else if (item.diamondData) {
        JVal gem(rapidjson::kObjectType);
        Obj(gem, a).i("level", item.diamondData->level).i("exp", item.diamondData->exp);
        v.AddMember(lit("diamondData"), gem, a);
    }
    return v;
}

void DataCenter::setOrAddInt(SaveDoc& doc, JVal& obj, const std::string& name, int64_t value) {
    if (JVal* m = jsonMember(obj, name)) {
        // SetInt64 replaces whatever the member held, including a string of digits, so records in
        // the older text form turn into numbers as they are updated.
        m->SetInt64(value);
    } else {
        // The name is pooled because it often comes from a temporary, such as the text of a slot
        // number. This may reallocate the members of obj, so pointers to its other members must
        // not be kept across the call.
        obj.AddMember(pooled(name), JVal(value), doc.GetAllocator());
    }
}

// --- Account writers -----------------------------------------------------------------

void DataCenter::recordBuyStoreItem(int storeId) {
    SaveDoc* doc = getCacheDoc(G_SHOP);
    if (!doc) return;
    JVal* list = arrayMember(*doc, "firstBuy", G_SHOP);
    if (!list) return;
    for (auto& e : list->GetArray()) {
        // readInt gives 0 for an element that is no number, so the IsNumber test keeps such an
        // element from passing as store id 0. An item already listed ends the call without marking
        // the document.
        if (readInt(&e) == storeId && e.IsNumber()) return;
    }
    list->PushBack(storeId, doc->GetAllocator());
    setDirty(G_SHOP, true);
}

// Merges instead of rebuilding. With ids 1 and 2 stored and entries for 2 and 3, record 1 stays as
// it is, 2 is updated and 3 is appended. Unlike most writers it does not add the list when it is
// missing.
void DataCenter::setAchieve(const std::map<int, AchieveRecord>& entries) {
    SaveDoc* doc = getCacheDoc(G_ACHIEVE);
    if (!doc || entries.empty()) return;
    JVal* list = jsonMember(*doc, "achieveRecords");
    if (!list || !list->IsArray()) return;
    std::set<int> stored;
    for (auto& record : list->GetArray()) {
        if (!record.IsObject()) continue;
        const int id = readInt(record, "id");
        auto it = entries.find(id);
        if (it == entries.end()) continue;
        stored.insert(id);
        setOrAddInt(*doc, record, "value", it->second.value);
        setOrAddInt(*doc, record, "reward", it->second.reward);
    }
    // The additions wait for a second pass, because PushBack may reallocate the list and would
    // invalidate the loop above. stored holds the ids already written, so they are not appended
    // again.
    for (const auto& [id, entry] : entries) {
        if (stored.count(id)) continue;
        JVal record(rapidjson::kObjectType);
        Obj(record, doc->GetAllocator())
            .i("id", id)
            .i("value", entry.value)
            .i("reward", entry.reward);
        list->PushBack(record, doc->GetAllocator());
    }
    setDirty(G_ACHIEVE, true);
}

namespace {

// Shared by setGuide and setPlot. The loop does not stop at the first hit, so when an id is stored
// more than once those records are kept in step; only an id that was not found gets a new record.
void setProgressRecord(SaveDoc& doc, JVal& list, int id, int value, int param) {
    bool found = false;
    for (auto& record : list.GetArray()) {
        if (!hasId(record, "id", id)) continue;
        found = true;
        for (auto [name, x] : {std::pair{"value", value}, std::pair{"param", param}}) {
            if (JVal* m = jsonMember(record, name)) {
                m->SetInt(x);
            } else {
                record.AddMember(lit(name), x, doc.GetAllocator());
            }
        }
    }
    if (!found) {
        JVal record(rapidjson::kObjectType);
        Obj(record, doc.GetAllocator()).i("id", id).i("value", value).i("param", param);
        list.PushBack(record, doc.GetAllocator());
    }
}

}  // namespace

void DataCenter::setGuide(int id, int value, int param) {
    SaveDoc* doc = getCacheDoc(G_GUIDE);
    if (!doc) return;
    if (JVal* list = arrayMember(*doc, "guideRecords", G_GUIDE)) {
        setProgressRecord(*doc, *list, id, value, param);
        setDirty(G_GUIDE, true);
    }
}

void DataCenter::setPlot(int id, int value, int param) {
    SaveDoc* doc = getCacheDoc(G_PLOT);
    if (!doc) return;
    if (JVal* list = arrayMember(*doc, "plotRecords", G_PLOT)) {
        setProgressRecord(*doc, *list, id, value, param);
        setDirty(G_PLOT, true);
    }
}

void DataCenter::setGlobalSceneFirstEnter(int sceneId) {
    SaveDoc* doc = getCacheDoc(G_SCENE_FIRST_ENTER);
    if (!doc) return;
    if (JVal* list = arrayMember(*doc, "records", G_SCENE_FIRST_ENTER)) {
        // The result is not used: the document is marked even when the scene was already listed.
        // setRewardScene and setOpenChapter work the same way.
        appendIdUnlessPresent(*list, "sceneId", sceneId, doc->GetAllocator());
        setDirty(G_SCENE_FIRST_ENTER, true);
    }
}

void DataCenter::updateJusticeDBRecord(int questId) {
    const auto& records = JusticeManager::getInstance()->getJusticeDBRecord();
    auto it = records.find(questId);
    // A quest that is unknown, or whose record still has id 0, is not written, so no record with
    // id 0 gets in by this path.
    if (it == records.end() || it->second.id == 0) return;
    updateJusticeDBRecord(it->second.toRecord());
}

void DataCenter::updateJusticeDBRecord(const JusticeRecord& record) {
    SaveDoc* doc = getCacheDoc(G_JUSTICE);
    if (!doc) return;
    JVal* list = arrayMember(*doc, "records", G_JUSTICE);
    if (!list) return;
    std::string rewards;
    // Builds a fixed text of three flags from the reward numbers 1 to 3. With rewards 1 and 3
    // present it becomes "1|0|1"; other numbers are ignored.
    for (int index = 1; index <= 3; ++index) {
        if (index > 1) rewards += '|';
        rewards += record.rewards.count(index) ? '1' : '0';
    }
    Alloc& a = doc->GetAllocator();
    for (auto& e : list->GetArray()) {
        if (!hasId(e, "id", record.id)) continue;
        setOrAddInt(*doc, e, "level", record.level);
        // The text is replaced as a whole, since the flags are not stored one by one. It is copied
        // because rewards is local to this call.
        setOrAddMember(e, JVal(lit("rewards")), text(rewards, a), a);
        setDirty(G_JUSTICE, true);
        return;
    }
    JVal e(rapidjson::kObjectType);
    Obj(e, a).i("id", record.id).i("level", record.level).t("rewards", rewards);
    list->PushBack(e, a);
    setDirty(G_JUSTICE, true);
}

void DataCenter::setRewardScene(int sceneId) {
    SaveDoc* doc = getCacheDoc(G_REWARD_SCENE);
    if (!doc) return;
    if (JVal* list = arrayMember(*doc, "rewardScenes", G_REWARD_SCENE)) {
        appendIdUnlessPresent(*list, "sceneId", sceneId, doc->GetAllocator());
        setDirty(G_REWARD_SCENE, true);
    }
}

void DataCenter::setOpenChapter(int chapterId) {
    SaveDoc* doc = getCacheDoc(G_OPEN_CHAPTER);
    if (!doc) return;
    if (JVal* list = arrayMember(*doc, "openChapters", G_OPEN_CHAPTER)) {
        appendIdUnlessPresent(*list, "chapterId", chapterId, doc->GetAllocator());
        setDirty(G_OPEN_CHAPTER, true);
    }
}

void DataCenter::updateCharPetSlots(const std::map<int, PetSlotRecord>& pets) {
    if (pets.empty()) return;
    SaveDoc* doc = getCacheDoc(G_PET);
    if (!doc) return;
    JVal* list = arrayMember(*doc, "slots", G_PET);
    if (!list) return;
    Alloc& a = doc->GetAllocator();
    // Only the "slots" list is cleared. The same document also holds "discoverMap", written by
    // updatePetDiscover, so getResetDocument would be wrong here, as it would drop the expeditions
    // too.
    list->Clear();
    for (const auto& [id, pet] : pets) {
        (void)id;
        JVal talents(rapidjson::kArrayType);
        for (const PetTalentRecord& t : pet.petTalents) {
            JVal tv(rapidjson::kObjectType);
            Obj(tv, a).i("type", t.type).i("value", t.value);
            talents.PushBack(tv, a);
        }
        JVal e(rapidjson::kObjectType);
        // The map key is not used; the id comes from the record itself. The pets end up in
        // ascending order of their map keys.
        Obj(e, a)
            .i("id", pet.id)
            .i("state", pet.state)
            .i("level", pet.level)
            .i("tempId", pet.tempId)
            .d("grow", pet.grow)
            .i("atk", pet.atk)
            .i("def", pet.def)
            .i("maxHp", pet.maxHp)
            .i("crit", pet.crit)
            .i("fightPos", pet.fightPos)
            .i("discoverChapterId", pet.discoverChapterId)
            .add("petTalents", std::move(talents));
        list->PushBack(e, a);
    }
    setDirty(G_PET, true);
}

void DataCenter::clearCharPetSlots() {
    SaveDoc* doc = getCacheDoc(G_PET);
    if (!doc) return;
    JVal* list = arrayMember(*doc, "slots", G_PET);
    // An already empty list leaves the document unmarked, so repeated calls cause no writes.
    if (!list || list->Empty()) return;
    list->Clear();
    setDirty(G_PET, true);
}

void DataCenter::updatePetDiscover(
    const std::map<int, std::optional<PetDiscoverRecord>>& expeditions) {
    SaveDoc* doc = getCacheDoc(G_PET);
    if (!doc) return;
    JVal* list = arrayMember(*doc, "discoverMap", G_PET);
    if (!list) return;
    Alloc& a = doc->GetAllocator();
    // Done before the entries are looked at, so an empty map, or one whose entries are all without
    // a record, empties the stored list. This differs from updateCharPetSlots, which ignores an
    // empty map.
    list->Clear();
    for (const auto& [zone, entry] : expeditions) {
        (void)zone;
        if (!entry) continue;
        JVal pets(rapidjson::kArrayType);
        for (int petId : entry->petIds) {
            JVal p(rapidjson::kObjectType);
            Obj(p, a).i("petId", petId);
            pets.PushBack(p, a);
        }
        JVal e(rapidjson::kObjectType);
        Obj(e, a)
            .i("chapterId", entry->chapterId)
            .i("discoverTime", entry->discoverTime)
            .i("result", entry->result)
            .i("isDiscovering", entry->isDiscovering ? 1 : 0)
            .add("discoverPetList", std::move(pets));
        list->PushBack(e, a);
    }
    setDirty(G_PET, true);
}

void DataCenter::setGlobalLevelRecord(int id, int grade, int score, double time) {
    SaveDoc* doc = getCacheDoc(G_LEVEL_RECORD);
    if (!doc) return;
    JVal* list = arrayMember(*doc, "records", G_LEVEL_RECORD);
    if (!list) return;
    Alloc& a = doc->GetAllocator();
    bool found = false;
    for (auto& e : list->GetArray()) {
        if (!hasId(e, "id", id)) continue;
        found = true;
        // The stored values are not compared with the new ones, so the latest result replaces a
        // better earlier one. A caller that wants to keep the best has to decide that before the
        // call.
        setOrAddInt(*doc, e, "grade", grade);
        setOrAddInt(*doc, e, "score", score);
        setOrAddMember(e, JVal(lit("time")), JVal(time), a);
        setOrAddMember(e, JVal(lit("firstEnter")), JVal(false), a);
    }
    if (!found) {
        JVal e(rapidjson::kObjectType);
        Obj(e, a)
            .i("id", id)
            .i("grade", grade)
            .i("score", score)
            .d("time", time)
            .b("firstEnter", true);
        list->PushBack(e, a);
    }
    setDirty(G_LEVEL_RECORD, true);
}

void DataCenter::setGlobalChapterReward(const std::string& rewardKey) {
    SaveDoc* doc = getCacheDoc(G_CHAPTER_INFO);
    if (!doc) return;
    JVal* list = arrayMember(*doc, "chRewards", G_CHAPTER_INFO);
    if (!list) return;
    JVal e(rapidjson::kObjectType);
    Obj(e, doc->GetAllocator()).t("id", rewardKey);
    // Appends without searching for the same key, so a second call with one key gives a second
    // entry.
    list->PushBack(e, doc->GetAllocator());
    setDirty(G_CHAPTER_INFO, true);
}

void DataCenter::updateMysteryShopInfo(int itemId, int buy) {
    SaveDoc* doc = getCacheDoc(MYSTERY_SHOP);
    if (!doc) return;
    JVal* list = arrayMember(*doc, "mysteryShopItems", MYSTERY_SHOP);
    if (!list) return;
    for (auto& e : list->GetArray()) {
        // Changes offers that are listed and adds none: an itemId that is not on offer leaves the
        // list as it was.
        if (hasId(e, "id", itemId)) setOrAddInt(*doc, e, "buy", buy);
    }
    setDirty(MYSTERY_SHOP, true);
}

void DataCenter::updateMysteryShopInfo(int64_t time) {
    const CharRecords* records =
        SaveContext::charInfo ? SaveContext::charInfo->getRecords() : nullptr;
    // Without hero records the stored offers stay untouched. Going on with an empty list would
    // reset the document and lose them.
    if (!records) return;
    std::vector<MysteryShopOfferRecord> offers;
    for (const auto& offer : records->getMysteryItems()) offers.push_back({offer.id, offer.bought});
    updateMysteryShopInfo(time, offers);
}

void DataCenter::updateMysteryShopInfo(int64_t time,
                                       const std::vector<MysteryShopOfferRecord>& offers) {
    SaveDoc* doc = getResetDocument(MYSTERY_SHOP, "mysteryShopItems");
    if (!doc) return;
    Alloc& a = doc->GetAllocator();
    // Added before the list pointer is taken. The other way round, this AddMember could move the
    // document's members and leave the pointer dangling.
    doc->AddMember(lit("time"), JVal(time), a);
    JVal* list = jsonMember(*doc, "mysteryShopItems");
    for (const MysteryShopOfferRecord& offer : offers) {
        JVal e(rapidjson::kObjectType);
        Obj(e, a).i("id", offer.id).i("buy", offer.buy);
        list->PushBack(e, a);
    }
    setDirty(MYSTERY_SHOP, true);
}

void DataCenter::updateBaguaBag(const std::vector<std::optional<BaguaPieceRecord>>& slots) {
    SaveDoc* doc = getResetDocument(G_BAGUA, "slots");
    if (!doc) return;
    JVal* list = jsonMember(*doc, "slots");
    for (const auto& slot : slots) {
        // Empty slots are left out, so positions in the stored list are not bag positions: pieces
        // A, none, B are stored as A, B.
        if (slot) list->PushBack(baguaPieceValue(*slot, *doc), doc->GetAllocator());
    }
    setDirty(G_BAGUA, true);
}

void DataCenter::updateCharBagua(const std::vector<std::optional<BaguaPieceRecord>>& slots,
                                 int title) {
    SaveDoc* doc = getCacheDoc(BAGUA);
    if (!doc || !doc->IsObject()) return;
    Alloc& a = doc->GetAllocator();
    const std::string name = "slots" + std::to_string(title);
    JVal* list = jsonMember(*doc, name);
    if (!list) {
        doc->AddMember(pooled(name), JVal(rapidjson::kArrayType), a);
        list = jsonMember(*doc, name);
    } else if (!list->IsArray()) {
        // A member of another type is replaced by an empty list here, where arrayMember would
        // leave it alone. The rewrite below supplies the entire content anyway.
        list->SetArray();
    }
    list->Clear();
    for (const auto& slot : slots) {
        // Empty slots are filled with the empty piece because the position carries meaning here: a
        // piece worn in slot 3 has to come back in slot 3.
        list->PushBack(baguaPieceValue(slot ? *slot : BaguaPieceRecord{}, *doc), a);
    }
    setDirty(BAGUA, true);
}

// Adding the missing table does not mark the document; the callers do that once a record has
// really changed. They use this for writing only, so that reading an unknown table does not create
// it.
rapidjson::Value* DataCenter::simpleTable(const std::string& table) {
    SaveDoc* doc = getCacheDoc(SIMPLES);
    if (!doc || !doc->IsObject()) return nullptr;
    JVal* tableObj = jsonMember(*doc, table);
    if (!tableObj) {
        doc->AddMember(pooled(table), JVal(rapidjson::kObjectType), doc->GetAllocator());
        return jsonMember(*doc, table);
    }
    if (!tableObj->IsObject()) {
        ENG_LOGW(kTag, "\"Simples\" \"%s\" is not a table; left as it is", table.c_str());
        return nullptr;
    }
    return tableObj;
}

int DataCenter::updateSimpleRecord(const std::string& table, const std::string& record, int value) {
    JVal* tableObj = simpleTable(table);
    if (!tableObj) return 0;
    if (JVal* current = jsonMember(*tableObj, record)) {
        // Only an equal integer counts as unchanged. The text "5" is replaced by the number 5 and
        // reported as a change. A return of 0 can also mean that there was no table to write to.
        if (current->IsInt() && current->GetInt() == value) return 0;
        current->SetInt(value);
    } else {
        tableObj->AddMember(pooled(record), JVal(value), getCacheDoc(SIMPLES)->GetAllocator());
    }
    setDirty(SIMPLES, true);
    return 1;
}

int DataCenter::getSimpleRecord(const std::string& table, const std::string& record) {
    SaveDoc* doc = getCacheDoc(SIMPLES);
    if (!doc) return 0;
    JVal* tableObj = jsonMember(*doc, table);
    // A missing document, table or record reads as 0, the same as a stored 0, so the caller cannot
    // tell them apart. Text also reads as 0 here, whereas getSimpleTime parses it.
    return tableObj ? readInt(jsonMember(*tableObj, record)) : 0;
}

int DataCenter::updateSimpleTime(const std::string& table, const std::string& record,
                                 int64_t value) {
    JVal* tableObj = simpleTable(table);
    if (!tableObj) return 0;
    if (JVal* current = jsonMember(*tableObj, record)) {
        if (current->IsInt64() && current->GetInt64() == value) return 0;
        current->SetInt64(value);
    } else {
        tableObj->AddMember(pooled(record), JVal(static_cast<int64_t>(value)),
                            getCacheDoc(SIMPLES)->GetAllocator());
    }
    setDirty(SIMPLES, true);
    return 1;
}

int64_t DataCenter::getSimpleTime(const std::string& table, const std::string& record) {
    SaveDoc* doc = getCacheDoc(SIMPLES);
    if (!doc) return 0;
    JVal* tableObj = jsonMember(*doc, table);
    return tableObj && tableObj->IsObject() ? getSaveInt64(*tableObj, record.c_str()) : 0;
}

void DataCenter::updateCharFishingRod(const std::map<int, FishingRodRecord>& rods) {
    SaveDoc* doc = getCacheDoc(FISHING);
    if (!doc) return;
    // "fishingRods" and the bait list share the document, so this writer and updateCharBaitData
    // each clear and refill only the member they own.
    JVal* list = arrayMember(*doc, "fishingRods", FISHING);
    if (!list) return;
    Alloc& a = doc->GetAllocator();
    list->Clear();
    for (const auto& [key, rod] : rods) {
        (void)key;
        JVal e(rapidjson::kObjectType);
        Obj(e, a).i("id", rod.id).i("tempId", rod.tempId);
        list->PushBack(e, a);
    }
    setDirty(FISHING, true);
}

void DataCenter::updateCharBaitData(const std::map<int, BaitRecord>& baits) {
    SaveDoc* doc = getCacheDoc(FISHING);
    if (!doc) return;
    JVal* list = arrayMember(*doc, "baitsMap", FISHING);
    if (!list) return;
    Alloc& a = doc->GetAllocator();
    list->Clear();
    for (const auto& [key, bait] : baits) {
        (void)key;
        JVal e(rapidjson::kObjectType);
        Obj(e, a).i("tempId", bait.tempId).i("num", bait.num);
        list->PushBack(e, a);
    }
    setDirty(FISHING, true);
}

void DataCenter::updateGlobalCardGift(const std::string& name, int value) {
    setCache(G_CARD_GIFT, name, eng::Value(value));
}

void DataCenter::updateGlobalADGift(const std::string& name, int value) {
    setCache(G_AD_GIFT, name, eng::Value(value));
}

void DataCenter::updateGlobalAwardRec(const std::string& name, const eng::Value& value) {
    setCache(G_AWARD_REC, name, value);
}

void DataCenter::updateGlobalConsumeRec(const std::string& name, const eng::Value& value) {
    setCache(G_CONSUME_REC, name, value);
    if (name == "iaprec" && getCacheDoc(G_CONSUME_REC)) {
        // The purchase record reaches the file at the moment it changes.
        if (flushDB(G_CONSUME_REC)) setDirty(G_CONSUME_REC, false);
    }
}

void DataCenter::updateGlobalIAPOrder(const std::vector<IAPOrderRecord>& orders, bool writeNow) {
    SaveDoc* doc = getResetDocument(G_IAP_ORDER, "orders");
    if (!doc) return;
    Alloc& a = doc->GetAllocator();
    JVal* list = jsonMember(*doc, "orders");
    for (const IAPOrderRecord& order : orders) {
        JVal e(rapidjson::kObjectType);
        Obj(e, a).t("orderNO", order.orderNO).t("shopID", order.shopID).t("payCode", order.payCode);
        list->PushBack(e, a);
    }
    // Open orders reach the file at once; a failed write is retried by the
    // next flush.
    if (!writeNow || !flushDB(G_IAP_ORDER)) setDirty(G_IAP_ORDER, true);
}

void DataCenter::updateMagicWeaponItem(int weaponId, const MagicWeaponRecord& record) {
    SaveDoc* doc = getCacheDoc(MAGIC_WEAPON);
    if (!doc) return;
    JVal* records = objectMember(*doc, "records", MAGIC_WEAPON);
    if (!records) return;
    Alloc& a = doc->GetAllocator();
    JVal e(rapidjson::kObjectType);
    Obj(e, a)
        .i("level", record.level)
        .i("exp", record.exp)
        .i("color", record.color)
        .i("time", record.time);
    // The weapon id becomes a member name, so weapon 12 is stored as "records":{"12":{...}}. The
    // old record is replaced as a whole, and members that are not listed above do not survive.
    setOrAddMember(*records, pooled(std::to_string(weaponId)), std::move(e), a);
    setDirty(MAGIC_WEAPON, true);
}

void DataCenter::setMagicWeaponPos(int pos, int weaponId) {
    SaveDoc* doc = getCacheDoc(MAGIC_WEAPON);
    if (!doc || !doc->IsObject()) return;
    // The document serves both as the owner of the allocator and as the object to change, so
    // position 1 becomes the member "pos1" beside "records".
    setOrAddInt(*doc, *doc, "pos" + std::to_string(pos), weaponId);
    setDirty(MAGIC_WEAPON, true);
}

void DataCenter::addMagicWeaponPiece(int pieceId) {
    SaveDoc* doc = getCacheDoc(MAGIC_WEAPON);
    if (!doc) return;
    // The default document has no "items"; the first piece adds the list. There is no search for
    // equal ids, so two pieces of one kind give two entries.
    JVal* items = arrayMember(*doc, "items", MAGIC_WEAPON);
    if (!items) return;
    items->PushBack(pieceId, doc->GetAllocator());
    setDirty(MAGIC_WEAPON, true);
}

void DataCenter::setTrialData(int trialLevel, double time) {
    SaveDoc* doc = getCacheDoc(G_TRIAL_REC);
    if (!doc) return;
    JVal* list = arrayMember(*doc, "trialRecord", G_TRIAL_REC);
    if (!list) return;
    Alloc& a = doc->GetAllocator();
    for (auto& e : list->GetArray()) {
        if (!hasId(e, "trialLevel", trialLevel)) continue;
        // The new time replaces the old one without a comparison, whether it is shorter or longer.
        setOrAddMember(e, JVal(lit("trialTime")), JVal(time), a);
        setDirty(G_TRIAL_REC, true);
        return;
    }
    JVal e(rapidjson::kObjectType);
    Obj(e, a).i("trialLevel", trialLevel).d("trialTime", time);
    list->PushBack(e, a);
    setDirty(G_TRIAL_REC, true);
}

// Gives -1 when no record for the level can be found and 0 when there is a record whose time is
// missing or no number. The list is only read and not added, so asking leaves the document as it
// was.
float DataCenter::getTrialResultTime(int trialLevel) {
    SaveDoc* doc = getCacheDoc(G_TRIAL_REC);
    if (!doc) return -1.0f;
    JVal* list = jsonMember(*doc, "trialRecord");
    if (!list || !list->IsArray()) return -1.0f;
    for (auto& e : list->GetArray()) {
        if (!hasId(e, "trialLevel", trialLevel)) continue;
        JVal* t = jsonMember(e, "trialTime");
        return t && t->IsNumber() ? static_cast<float>(t->GetDouble()) : 0.0f;
    }
    return -1.0f;
}

// --- Hero and bag writers --------------------------------------------------------------

bool DataCenter::shouldRewriteBag(int bagType, bool bagDirty, bool all) {
    // A bag with changes is rewritten in any case. all adds the unchanged bags except type 4: with
    // all set and nothing changed, types 0 to 3 are rewritten and 4 is not.
    return bagDirty || (all && bagType != SPECIAL_BAG_TYPE);
}

void DataCenter::updateCharBagSlots(bool all) {
    // Cleared before the early return, so the request counts as handled even when the bag manager
    // is not ready.
    SaveContext::isWaitingFlush_ = false;
    BagMgr* bags = SaveContext::bagMgr;
    // Before its first load the bag manager's empty lists are no bags.
    if (!bags || !bags->isInited()) return;
    for (int type = 0; type < static_cast<int>(G_BAG_LIST.size()); ++type) {
        if (!shouldRewriteBag(type, bags->getBagFlushState(type), all)) continue;
        // The pending state passes from the bag manager to the save layer: its flag is cleared
        // here and writeBagDocument marks the document instead. Should the flush fail, it is the
        // document's mark that brings about the next try.
        bags->setBagFlushState(type, false);
        writeBagDocument(type, bags->bagRecords(type));
    }
}

void DataCenter::writeBagDocument(int bagType, const std::vector<BagItemRecord>& items) {
    // bagType is used as an index into G_BAG_LIST on the next line, so a type outside 0 to 4 is
    // ignored.
    if (bagType < 0 || bagType >= static_cast<int>(G_BAG_LIST.size())) return;
    const char* key = G_BAG_LIST[bagType];
    SaveDoc* doc = getResetDocument(key, "slots");
    if (!doc) return;
    JVal* list = jsonMember(*doc, "slots");
    for (const BagItemRecord& item : items)
        list->PushBack(bagItemValue(item, *doc), doc->GetAllocator());
    setDirty(key, true);
}

void DataCenter::updateCharEquipSlots(const std::vector<EquipSlotRecord>& slots) {
    const std::string key = jobPrefix + CHAR_EQUIP;
    SaveDoc* doc = getResetDocument(key, "slots");
    if (!doc) return;
    Alloc& a = doc->GetAllocator();
    JVal* list = jsonMember(*doc, "slots");
    for (const EquipSlotRecord& slot : slots) {
        JVal e(rapidjson::kObjectType);
        // One element is written per slot, empty or not, because the position in the list is the
        // slot number. A slot has its level even with nothing in it, so that is written first and
        // without condition.
        Obj(e, a).i("level", slot.level);
        if (slot.item) {
            e.AddMember(lit("id"), slot.item->id, a);
            e.AddMember(lit("equipData"),
                        makeEquipData(slot.item->equipData.value_or(EquipDataRecord{}), *doc), a);
        }
        list->PushBack(e, a);
    }
    setDirty(key, true);
}

void DataCenter::updateCharMagicSlots(const std::vector<std::optional<MagicSlotRecord>>& slots) {
    const std::string key = jobPrefix + CHAR_MAGIC;
    SaveDoc* doc = getResetDocument(key, "slots");
    if (!doc) return;
    Alloc& a = doc->GetAllocator();
    JVal* list = jsonMember(*doc, "slots");
    for (const auto& slot : slots) {
        JVal e(rapidjson::kObjectType);
        // An unused cell still takes its place as {}, which keeps the later cells at their
        // positions: a cell with 5 pieces behind an empty one gives [{}, {"id":...,"num":5}].
        if (slot && slot->num > 0) Obj(e, a).i("id", slot->id).i("num", slot->num);
        list->PushBack(e, a);
    }
    setDirty(key, true);
}

void DataCenter::setCharSkill(int skillId, int level) {
    const std::string key = jobPrefix + CHAR_SKILL;
    SaveDoc* doc = getCacheDoc(key);
    if (!doc) return;
    JVal* list = arrayMember(*doc, "skills", key.c_str());
    if (!list) return;
    bool found = false;
    // A known skill gets the new level in place, with no check that it is higher. Only a skill
    // that was not found is appended.
    for (auto& e : list->GetArray()) {
        if (!hasId(e, "id", skillId)) continue;
        found = true;
        setOrAddInt(*doc, e, "lv", level);
    }
    if (!found) {
        JVal e(rapidjson::kObjectType);
        Obj(e, doc->GetAllocator()).i("id", skillId).i("lv", level);
        list->PushBack(e, doc->GetAllocator());
    }
    setDirty(key, true);
}

void DataCenter::equipCharSkill(int slot, int skillId) {
    const std::string key = jobPrefix + CHAR_SKILL;
    SaveDoc* doc = getCacheDoc(key);
    if (!doc) return;
    JVal* equipped = objectMember(*doc, "equipSkills", key.c_str());
    if (!equipped) return;
    // The slot number is the member name, so equipping skill 10015 in slot 0 gives
    // "equipSkills":{"0":10015}. The slot's former skill is overwritten. Whether the skill is
    // among "skills" is not checked here.
    setOrAddInt(*doc, *equipped, std::to_string(slot), skillId);
    setDirty(key, true);
}

void DataCenter::updateCharLunHui(const std::string& name, int value) {
    setCache(jobPrefix + CHAR_LUNHUI, name, eng::Value(value));
}

void DataCenter::updateLunHuiRecorder() {
    const std::string key = jobPrefix + CHAR_LUNHUI;
    SaveDoc* doc = getCacheDoc(key);
    if (!doc || !doc->IsObject()) return;
    // A missing counter reads as 0, so the first count gives 1. The best value only follows
    // upwards: 7 with a best of 7 becomes 8 and 8, while 3 with a best of 9 becomes 4 and 9.
    const int recorder = readInt(*doc, "recorder") + 1;
    setOrAddInt(*doc, *doc, "recorder", recorder);
    if (readInt(*doc, "historytop") < recorder) setOrAddInt(*doc, *doc, "historytop", recorder);
    setDirty(key, true);
}

void DataCenter::updateCharNpcBuff() {
    const CharRecords* records =
        SaveContext::charInfo ? SaveContext::charInfo->getRecords() : nullptr;
    // Without hero records the stored buffs stay. An existing but empty buff list, on the other
    // hand, reaches the overload below and empties them.
    if (!records) return;
    std::vector<NpcBuffRecord> buffs;
    for (const auto& [key, buff] : records->getNpcBuffs())
        buffs.push_back({buff.buffId, buff.time});
    updateCharNpcBuff(buffs);
}

void DataCenter::updateCharNpcBuff(const std::vector<NpcBuffRecord>& buffs) {
    const std::string key = jobPrefix + CHAR_NPC_BUFFS;
    SaveDoc* doc = getCacheDoc(key);
    if (!doc) return;
    JVal* list = arrayMember(*doc, "buffs", key.c_str());
    if (!list) return;
    Alloc& a = doc->GetAllocator();
    list->Clear();
    for (const NpcBuffRecord& buff : buffs) {
        // Ids of 0 and below are dropped, so the stored list can be shorter than the one handed
        // in.
        if (buff.id <= 0) continue;
        JVal e(rapidjson::kObjectType);
        Obj(e, a).i("id", buff.id).i("time", buff.time);
        list->PushBack(e, a);
    }
    setDirty(key, true);
}

void DataCenter::initHeroBills(const std::string& channel, int version) {
    initHeroBills(PlatformInterface::getDeviceId(), channel, version);
}

void DataCenter::initHeroBills(const std::string& deviceId, const std::string& channel,
                               int version) {
    if (!isOpen) return;
    if (!getCacheDoc(BILLS)) {
        std::string stored;
        StoreRead read = getDB(BILLS, &stored);
        // A read error is not the same as an absent document. Building a new one now could later
        // overwrite bills that are still in the file, so the call ends with nothing cached.
        if (read == StoreRead::Error) {
            ENG_LOGW(kTag, "\"Bills\" cannot be read; left as stored");
            return;
        }
        std::string why;
        if (!stored.empty() && !phaseJsonStr(BILLS, stored, &why)) {
            ENG_LOGW(kTag, "\"Bills\" does not parse (%s); kept as \"Bills.bad\" and rebuilt",
                     why.c_str());
            // The unreadable text is stored under the other key before anything is rebuilt. If
            // that fails the call stops, because a new "Bills" document would replace the only
            // copy.
            if (!setDB(std::string(BILLS) + ".bad", stored)) return;
            reportCheckDb("edoc", BILLS, "jsonBad");
        }
        // phaseJsonStr puts a document that parses into the cache, so being empty here means that
        // nothing was stored or that the text was bad.
        if (!getCacheDoc(BILLS)) {
            auto doc = std::make_unique<SaveDoc>();
            doc->SetObject();
            Obj(*doc, doc->GetAllocator())
                .t("uid", deviceId)
                .t("channel", channel)
                .i("version", version)
                .i("installTime", nowSeconds())
                .arr("bills")
                .i("endMark", 0);
            docCache.emplace(BILLS, std::move(doc));
            setDirty(BILLS, true);
            return;
        }
    }
    SaveDoc* doc = getCacheDoc(BILLS);
    Alloc& a = doc->GetAllocator();
    // For a document that already existed only these two members follow the running build. The uid
    // and the install time stay as they were when it was first made.
    if (JVal* m = jsonMember(*doc, "channel"))
        m->SetString(channel.data(), static_cast<rapidjson::SizeType>(channel.size()), a);
    if (JVal* m = jsonMember(*doc, "version")) m->SetInt(version);
}

void DataCenter::updateMailLevels(int levelId) {
    SaveDoc* doc = getCacheDoc(G_MAIL);
    if (!doc) return;
    JVal* list = arrayMember(*doc, "levels", G_MAIL);
    if (!list) return;
    // Appends the level without looking for an earlier entry, so reporting a level twice stores it
    // twice.
    list->PushBack(levelId, doc->GetAllocator());
    setDirty(G_MAIL, true);
}

void DataCenter::updateMailData(const std::vector<MailRecord>& mails) {
    SaveDoc* doc = getCacheDoc(G_MAIL);
    if (!doc) return;
    JVal* list = arrayMember(*doc, "mails", G_MAIL);
    if (!list) return;
    Alloc& a = doc->GetAllocator();
    // Only "mails" is rebuilt; the "levels" list in the same document belongs to updateMailLevels
    // and must survive. An empty vector therefore removes the stored mails and nothing else.
    list->Clear();
    for (const MailRecord& mail : mails) {
        JVal e(rapidjson::kObjectType);
        // The strings are copied into the document, so the mail records may be released after the
        // call.
        Obj(e, a)
            .i("uid", mail.uid)
            .t("from", mail.from)
            .t("title", mail.title)
            .t("content", mail.content)
            .t("props", mail.props)
            .i("time", mail.time)
            .b("readed", mail.readed)
            .b("get", mail.get);
        list->PushBack(e, a);
    }
    setDirty(G_MAIL, true);
}

}  // namespace zib
