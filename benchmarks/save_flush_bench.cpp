// One flush of every document of a full archive, against the same writes
// done with raw SQLite statements in one transaction on a file with the same
// key. The gap between the two is what the document cache costs on top of
// the store (marks, serialization).
#include <benchmark/benchmark.h>

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "app/game_context.h"
#include "engine/testing/headless_app.h"
#include "save/data_center.h"
#include "save/page_key.h"
#include "save/sqlcipher.h"

namespace {

// Both benchmarks walk this one list, so they write the same documents in the same order.
std::vector<std::string> documentKeys() {
    std::vector<std::string> keys(zib::DataCenter::ACCOUNT_DOCS.begin(),
                                  zib::DataCenter::ACCOUNT_DOCS.end());
    keys.push_back("ZS_Base");
    for (const char* bag : zib::DataCenter::G_BAG_LIST) keys.emplace_back(bag);
    for (const char* s : {"Skill", "Equip", "Magic", "LunHui", "NpcBuffs"})
        keys.push_back(std::string("ZS_") + s);
    return keys;
}

// A played archive: full bags, records of many levels, pets and trials.
void fillArchive(zib::DataCenter& dc) {
    // The kind of item decides which optional part is filled: equips carry equip data, gems carry
    // gem data, and plain items carry neither.
    std::vector<zib::BagItemRecord> equips;
    for (int i = 0; i < 60; ++i) {
        zib::EquipDataRecord data{
            {2001 + i, 0, 2003}, {zib::SetGemRecord{300001, 3, 40}, std::nullopt}, true};
        equips.push_back({100001 + i, 1, data, std::nullopt});
    }
    dc.writeBagDocument(1, equips);
    std::vector<zib::BagItemRecord> items, gems;
    // Counts cycle from 1 to 20, so item 200001 has 1, item 200020 has 20 and item 200021 has 1
    // again.
    for (int i = 0; i < 80; ++i)
        items.push_back({200001 + i, 1 + i % 20, std::nullopt, std::nullopt});
    for (int i = 0; i < 40; ++i)
        gems.push_back({300001 + i, 1, std::nullopt, zib::GemDataRecord{i % 5, i * 3}});
    dc.writeBagDocument(0, items);
    dc.writeBagDocument(2, gems);
    for (int level = 0; level < 120; ++level) {
        dc.setGlobalLevelRecord(1001 + level, 3, 1000 + level, 35.5 + level);
        dc.setGlobalSceneFirstEnter(level);
    }
    std::map<int, zib::PetSlotRecord> pets;
    // The map key repeats the id inside the record; keep the two equal when changing the range.
    for (int i = 0; i < 20; ++i)
        pets[500101 + i] = zib::PetSlotRecord{500101 + i, 1,   5, 500101 + i, 1.25, 10,
                                              5,          100, 2, i % 4,      0,    {{1, 5}}};
    dc.updateCharPetSlots(pets);
    for (int i = 0; i < 10; ++i) dc.setTrialData(91 + i, 61.5 + i);
    for (int i = 0; i < 30; ++i) dc.setGuide(600 + i, 1, 0);
    for (int i = 0; i < 23; ++i) dc.setAchieve({{i, zib::AchieveRecord{i, i * 2, 10, 0}}});
}

// The filled archive both benchmarks share. keys[i] and texts[i] belong together, and the raw
// writes depend on that pairing.
struct Archive {
    std::unique_ptr<eng_testing::HeadlessApp> app;
    std::vector<std::string> keys;
    std::vector<std::string> texts;  // the stored text of each key
    std::string rawPath;

    // The order matters: the app comes first, then the save and character are opened, and only
    // then are documents filled and flushed. The texts are taken last, so they hold the filled
    // state. Failure to open aborts the run, since there would be nothing to measure.
    Archive() {
        app = std::make_unique<eng_testing::HeadlessApp>();
        zib::GameContext::curSave_ = 1;
        zib::DataCenter* dc = zib::DataCenter::instance();
        if (!dc->initDB(1, false) || !dc->initSelectedChar(0, false)) std::abort();
        fillArchive(*dc);
        dc->flush(false);
        keys = documentKeys();
        for (const std::string& key : keys)
            texts.push_back(zib::DataCenter::serializeJsonStr(*dc->getCacheDoc(key)));
        rawPath = app->dataDir() + "/raw.db";
    }
    // A destructor's body runs before its members are destroyed, so the database is closed while
    // the app still exists.
    ~Archive() { zib::DataCenter::instance()->closeDB(); }
};

// Built on first use, before the caller's timed loop starts, and kept until the program exits.
// Running either benchmark alone still builds it.
Archive& archive() {
    static Archive a;
    return a;
}

void BM_DataCenterFlush(benchmark::State& state) {
    Archive& a = archive();
    zib::DataCenter* dc = zib::DataCenter::instance();
    size_t bytes = 0;
    for (const std::string& t : a.texts) bytes += t.size();
    for (auto _ : state) {
        // Every document is marked again before each flush, so each pass covers the full list. The
        // marking is inside the timed loop and is part of the measured cost.
        for (const std::string& key : a.keys) dc->setDirty(key, true);
        if (!dc->flush(false)) state.SkipWithError("flush failed");
    }
    state.counters["docs"] = static_cast<double>(a.keys.size());
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * bytes));
}

void BM_RawSqliteWrites(benchmark::State& state) {
    Archive& a = archive();
    // The library may call this function several times while it settles the iteration count; each
    // call starts from a new file.
    std::filesystem::remove(a.rawPath);
    sqlite3* db = nullptr;
    sqlite3_open(a.rawPath.c_str(), &db);
    const std::string& key = zib::savePageKey();
    // The key has to be given right after opening, before any statement touches the file's pages.
    sqlite3_key(db, key.data(), static_cast<int>(key.size()));
    sqlite3_exec(db, "CREATE TABLE IF NOT EXISTS data(key TEXT PRIMARY KEY,value TEXT);", nullptr,
                 nullptr, nullptr);
    sqlite3_stmt* replace = nullptr;
    // Prepared once and reused, so parsing the SQL stays out of the timing. The key column is the
    // primary key, so later passes replace rows and the table does not grow.
    sqlite3_prepare_v2(db, "REPLACE INTO data (key, value) VALUES (?,?);", -1, &replace, nullptr);
    size_t bytes = 0;
    for (const std::string& t : a.texts) bytes += t.size();
    for (auto _ : state) {
        // One transaction around all rows means one commit per pass instead of one per document.
        sqlite3_exec(db, "BEGIN;", nullptr, nullptr, nullptr);
        for (size_t i = 0; i < a.keys.size(); ++i) {
            sqlite3_bind_text(replace, 1, a.keys[i].data(), static_cast<int>(a.keys[i].size()),
                              SQLITE_TRANSIENT);
            sqlite3_bind_text(replace, 2, a.texts[i].data(), static_cast<int>(a.texts[i].size()),
                              SQLITE_TRANSIENT);
            if (sqlite3_step(replace) != SQLITE_DONE) state.SkipWithError("write failed");
            // A stepped statement must be reset before it can be bound again for the next
            // document.
            sqlite3_reset(replace);
        }
        if (sqlite3_exec(db, "COMMIT;", nullptr, nullptr, nullptr) != SQLITE_OK)
            state.SkipWithError("commit failed");
    }
    // The statement goes first: sqlite3_close refuses to close a connection that still has one
    // open.
    sqlite3_finalize(replace);
    sqlite3_close(db);
    state.counters["docs"] = static_cast<double>(a.keys.size());
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * bytes));
}

}  // namespace

// Both report in the same unit, so their times can be subtracted directly.
BENCHMARK(BM_DataCenterFlush)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_RawSqliteWrites)->Unit(benchmark::kMicrosecond);

BENCHMARK_MAIN();
