/*
 * Lets a test compare two views of one save: the documents that the DataCenter singleton holds in
 * its cache, and the rows that lie in the SQLite file. SaveTest reaches the first through
 * openArchive, docText and cachedTexts; RawArchive reaches the second with SQL of its own on a
 * given path. The save globals are static and outlive a test, so SetUp resets them before
 * openArchive is called, and TearDown closes the database before the engine goes down.
 */
#pragma once
// Shared set-up of the save tests: a fresh headless engine per test over its
// own data folder, the save database closed again afterwards, and direct
// access to an archive file through a connection of its own.
#include <gtest/gtest.h>

#include <cstdio>
#include <fstream>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "app/game_context.h"
#include "engine/testing/headless_app.h"
#include "save/data_center.h"
#include "save/json_text.h"
#include "save/local_storage.h"
#include "save/page_key.h"
#include "save/sqlcipher.h"

namespace save_test {

// A connection to an archive file beside the game's own: keyed with the
// configured key unless told otherwise.
class RawArchive {
public:
    explicit RawArchive(const std::string& path, bool keyed = true,
                        const std::string& key = zib::savePageKey()) {
        rc_ = sqlite3_open(path.c_str(), &db_);
        // The key has to be set before the first statement touches the file. SQLCipher does not
        // check it here: a wrong key still gives SQLITE_OK and shows only when a page is read, so
        // ok() can be true while exec fails and rows comes back empty.
        if (rc_ == SQLITE_OK && keyed)
            rc_ = sqlite3_key(db_, key.data(), static_cast<int>(key.size()));
    }
    // Closing null is allowed, and the methods here finalize their statements, so none of theirs
    // keeps the connection busy.
    ~RawArchive() { sqlite3_close(db_); }
    // A copy would close the same handle twice.
    RawArchive(const RawArchive&) = delete;
    RawArchive& operator=(const RawArchive&) = delete;

    bool ok() const { return rc_ == SQLITE_OK; }

    bool exec(const std::string& sql) {
        return sqlite3_exec(db_, sql.c_str(), nullptr, nullptr, nullptr) == SQLITE_OK;
    }

    bool put(const std::string& key, const std::string& value) {
        sqlite3_stmt* st = nullptr;
        if (sqlite3_prepare_v2(db_, "REPLACE INTO data (key, value) VALUES (?,?);", -1, &st,
                               nullptr) != SQLITE_OK) {
            return false;
        }
        // SQLITE_TRANSIENT makes SQLite keep its own copy of the text. Length -1 reads up to the
        // first zero byte.
        sqlite3_bind_text(st, 1, key.c_str(), -1, SQLITE_TRANSIENT);
        sqlite3_bind_text(st, 2, value.c_str(), -1, SQLITE_TRANSIENT);
        int rc = sqlite3_step(st);
        sqlite3_finalize(st);
        return rc == SQLITE_DONE;
    }

    // Deleting a key that has no row also ends in SQLITE_DONE, so true does not prove that a row
    // was there.
    bool remove(const std::string& key) {
        sqlite3_stmt* st = nullptr;
        if (sqlite3_prepare_v2(db_, "DELETE FROM data WHERE key=?;", -1, &st, nullptr) != SQLITE_OK)
            return false;
        sqlite3_bind_text(st, 1, key.c_str(), -1, SQLITE_TRANSIENT);
        int rc = sqlite3_step(st);
        sqlite3_finalize(st);
        return rc == SQLITE_DONE;
    }

    // Every row; empty when the file cannot be read.
    std::map<std::string, std::string> rows() {
        std::map<std::string, std::string> out;
        sqlite3_stmt* st = nullptr;
        if (sqlite3_prepare_v2(db_, "SELECT key, value FROM data;", -1, &st, nullptr) != SQLITE_OK)
            return out;
        while (sqlite3_step(st) == SQLITE_ROW) {
            // The column pointers hold only until the next step, so both texts are copied into the
            // map at once. The map sorts by key, which makes two results comparable whatever the
            // row order.
            out[reinterpret_cast<const char*>(sqlite3_column_text(st, 0))] =
                reinterpret_cast<const char*>(sqlite3_column_text(st, 1));
        }
        sqlite3_finalize(st);
        return out;
    }

    sqlite3* handle() { return db_; }

private:
    sqlite3* db_ = nullptr;
    int rc_ = SQLITE_OK;
};

inline std::string readHead(const std::string& path, size_t n) {
    std::ifstream in(path, std::ios::binary);
    std::string head(n, '\0');
    in.read(head.data(), static_cast<std::streamsize>(n));
    // Cuts the string to what was really read: a 10-byte file with n = 16 gives 10 bytes, a
    // missing file gives an empty string.
    head.resize(static_cast<size_t>(in.gcount()));
    return head;
}

// The length is given because the header ends in a zero byte: 15 visible characters plus that byte
// make 16, and a plain C string would stop at 15.
inline const std::string kPlainHeader("SQLite format 3\0", 16);

// The keys of a fully opened archive with hero 0 selected.
inline std::vector<std::string> allDocKeys(const std::string& prefix = "ZS_") {
    std::vector<std::string> keys(zib::DataCenter::ACCOUNT_DOCS.begin(),
                                  zib::DataCenter::ACCOUNT_DOCS.end());
    keys.push_back(prefix + "Base");
    for (const char* bag : zib::DataCenter::G_BAG_LIST) keys.emplace_back(bag);
    for (const char* s : {"Skill", "Equip", "Magic", "LunHui", "NpcBuffs"})
        keys.push_back(prefix + s);
    return keys;
}

class SaveTest : public ::testing::Test {
protected:
    void SetUp() override {
        app_ = std::make_unique<eng_testing::HeadlessApp>();
        zib::GameContext::curSave_ = 1;
        zib::GameContext::accountId.clear();
        zib::GameContext::multyAccount = 0;
        zib::GameContext::isWaitingFlush_ = false;
        dc_ = zib::DataCenter::instance();
    }

    void TearDown() override {
        dc_->closeDB();
        if (dc_->getLunHuiCacheFlag()) dc_->updateLunHuiCacheFlag(false);
        zib::localStorageFree();
        EXPECT_EQ(app_->teardown(), 0);
    }

    std::string archivePath(int archive = 1) const {
        return zib::DataCenter::getWritableDBPath() + zib::DataCenter::getDBName(archive);
    }

    // Opens archive i and selects hero 0, as the game context does.
    bool openArchive(int archive = 1) {
        zib::GameContext::curSave_ = archive;
        // Hero 0 is selected only when the database opened; curSave_ has changed either way.
        return dc_->initDB(archive, false) && dc_->initSelectedChar(0, false);
    }

    std::string docText(const std::string& key) {
        zib::SaveDoc* doc = dc_->getCacheDoc(key);
        // The marker keeps a document missing from the cache apart from an empty one, so a
        // comparison of cachedTexts shows the gap.
        return doc ? zib::DataCenter::serializeJsonStr(*doc) : std::string("<not cached>");
    }

    std::map<std::string, std::string> cachedTexts() {
        std::map<std::string, std::string> out;
        for (const std::string& key : allDocKeys()) out[key] = docText(key);
        return out;
    }

    size_t checkDbReports() const { return app_->countLog("CHECK_DB_"); }

    std::unique_ptr<eng_testing::HeadlessApp> app_;
    zib::DataCenter* dc_ = nullptr;
};

}  // namespace save_test
