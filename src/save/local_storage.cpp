/*
 * Keeps string pairs in one encrypted SQLite table, through a single process-wide connection and
 * three prepared statements that are reused between calls. Init converts a plain file if it finds
 * one, then opens, keys, creates the table and prepares, in that order. Reads and writes need the
 * open state that a complete init leaves behind. A transaction can be put around several writes,
 * and free ends one that is still running before it closes the file.
 */
#include "save/local_storage.h"

#include <cstdio>
#include <cstring>
#include <fstream>

#include "engine/base/log.h"
#include "save/page_key.h"
#include "save/sqlcipher.h"

namespace zib {

namespace {

constexpr const char* kTag = "save";

const char kCreateTable[] = "CREATE TABLE IF NOT EXISTS data(key TEXT PRIMARY KEY,value TEXT);";
const char kSelect[] = "SELECT value FROM data WHERE key=?;";
// key is the primary key, so writing an existing key replaces its row instead of adding a second
// one.
const char kReplace[] = "REPLACE INTO data (key, value) VALUES (?,?);";
const char kDelete[] = "DELETE FROM data WHERE key=?;";
const char kKeys[] = "SELECT key FROM data ORDER BY key;";

// The first 16 bytes of every plain SQLite file. A keyed file starts with
// its random salt instead.
const char kPlainHeader[16] = {'S', 'Q', 'L', 'i', 't', 'e', ' ', 'f',
                               'o', 'r', 'm', 'a', 't', ' ', '3', '\0'};

// Owns the connection and its statements. After a failed init some of these pointers may be set
// and others null, and localStorageFree handles both.
struct Store {
    int state = kStoreClosed;
    sqlite3* db = nullptr;
    sqlite3_stmt* selectStmt = nullptr;
    sqlite3_stmt* replaceStmt = nullptr;
    sqlite3_stmt* deleteStmt = nullptr;
    // Set by a successful BEGIN and cleared by commit or rollback; it is what refuses a nested
    // begin.
    bool inTransaction = false;
};

Store& store() {
    static Store s;
    return s;
}

// Success here does not prove that the key fits the file. SQLCipher checks it when the first page
// is read.
int keyConnection(sqlite3* db) {
    const std::string& key = savePageKey();
    return sqlite3_key(db, key.data(), static_cast<int>(key.size()));
}

// A missing file or one shorter than 16 bytes gives false, so init opens it as a keyed file
// without any conversion.
bool startsWithPlainHeader(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    if (!in) return false;
    char head[sizeof(kPlainHeader)] = {};
    in.read(head, sizeof(head));
    return in.gcount() == static_cast<std::streamsize>(sizeof(head)) &&
           std::memcmp(head, kPlainHeader, sizeof(head)) == 0;
}

bool runSql(sqlite3* db, const char* sql) {
    char* err = nullptr;
    int rc = sqlite3_exec(db, sql, nullptr, nullptr, &err);
    if (rc != SQLITE_OK) {
        ENG_LOGW(kTag, "%s failed: %s", sql, err ? err : sqlite3_errstr(rc));
    }
    // The message is allocated by SQLite and belongs to the caller; freeing null does nothing.
    sqlite3_free(err);
    return rc == SQLITE_OK;
}

// Encrypts a plain archive in place: its rows are exported into a keyed copy
// beside it, which then replaces it by a rename. Until the rename the plain
// file stays as it was, so a crash in between loses nothing.
bool encryptPlainArchive(const std::string& path) {
    const std::string keyed = path + ".keyed";
    // An interrupted run may have left a partial copy. Its tables would collide with the export,
    // and its journal could be replayed onto the new copy.
    std::remove(keyed.c_str());
    std::remove((keyed + "-journal").c_str());

    sqlite3* db = nullptr;
    // Attached files take the flags of the main one: CREATE lets the copy be made.
    int rc =
        sqlite3_open_v2(path.c_str(), &db, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr);
    bool ok = rc == SQLITE_OK;
    if (ok) {
        // The key and the copy's path go in as bound values, never as SQL text.
        sqlite3_stmt* attach = nullptr;
        rc = sqlite3_prepare_v2(db, "ATTACH DATABASE ?1 AS keyed KEY ?2;", -1, &attach, nullptr);
        if (rc == SQLITE_OK) {
            const std::string& key = savePageKey();
            sqlite3_bind_text(attach, 1, keyed.c_str(), -1, SQLITE_TRANSIENT);
            sqlite3_bind_text(attach, 2, key.data(), static_cast<int>(key.size()),
                              SQLITE_TRANSIENT);
            rc = sqlite3_step(attach);
        }
        // The statement must be gone before the detach and the close below; finalizing null, after
        // a failed prepare, does nothing.
        sqlite3_finalize(attach);
        // A completed ATTACH steps to SQLITE_DONE. A failed prepare leaves its own error code in
        // rc, so this one test covers both cases.
        ok = rc == SQLITE_DONE;
        if (!ok)
            ENG_LOGW(kTag, "attaching the keyed copy of %s failed: %s", path.c_str(),
                     sqlite3_errmsg(db));
        ok = ok && runSql(db, "SELECT sqlcipher_export('keyed');");
        // Detaching closes the copy before it is renamed. If that fails, the copy is discarded
        // like any other failed export.
        ok = ok && runSql(db, "DETACH DATABASE keyed;");
    } else {
        ENG_LOGW(kTag, "opening the plain archive %s failed: %s", path.c_str(), sqlite3_errstr(rc));
    }
    // Also needed after a failed open, which normally still hands back a handle. The file is
    // closed here before it is replaced.
    sqlite3_close(db);
    if (!ok) {
        std::remove(keyed.c_str());
        return false;
    }
    // Opening the plain file has rolled back any journal it had; a journal
    // left behind must never be replayed onto the keyed file.
    std::remove((path + "-journal").c_str());
    // If the rename fails, the plain archive keeps its place and the copy is deleted, so a later
    // init can start the conversion again.
    if (std::rename(keyed.c_str(), path.c_str()) != 0) {
        ENG_LOGW(kTag, "replacing %s by its keyed copy failed", path.c_str());
        std::remove(keyed.c_str());
        return false;
    }
    ENG_LOGI(kTag, "encrypted the plain archive %s", path.c_str());
    return true;
}

// Must run before sqlite3_close, which refuses to close a connection that still has statements.
// Clearing the pointers keeps a later call from finalizing them twice.
void finalizeAll(Store& s) {
    sqlite3_finalize(s.selectStmt);
    sqlite3_finalize(s.replaceStmt);
    sqlite3_finalize(s.deleteStmt);
    s.selectStmt = s.replaceStmt = s.deleteStmt = nullptr;
}

}  // namespace

// The result code is handed from step to step, and the first failure skips the steps that depend
// on it. Any handle opened before a failure stays in the store until localStorageFree.
void localStorageInit(const std::string& fullPath) {
    Store& s = store();
    if (s.state != kStoreClosed) return;

    const std::string path = fullPath.empty() ? std::string(":memory:") : fullPath;
    int rcEncrypt = SQLITE_OK;
    // A failed conversion stops init here instead of opening the plain file with a key. The error
    // code passes through rcOpen and rcPrepare and ends as kStoreInitFailed, with no connection
    // opened.
    if (!fullPath.empty() && startsWithPlainHeader(path) && !encryptPlainArchive(path)) {
        rcEncrypt = SQLITE_CANTOPEN;
    }

    int rcOpen = rcEncrypt;
    if (rcOpen == SQLITE_OK) {
        rcOpen = sqlite3_open_v2(path.c_str(), &s.db, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE,
                                 nullptr);
    }
    // Keyed before the first page is read or written: a new file is
    // encrypted from its first page on.
    if (rcOpen == SQLITE_OK) rcOpen = keyConnection(s.db);

    if (rcOpen == SQLITE_OK) {
        // The first statement reads page 1, so a wrong key or a file that is
        // no database fails here.
        sqlite3_stmt* create = nullptr;
        int rc = sqlite3_prepare_v2(s.db, kCreateTable, -1, &create, nullptr);
        if (rc == SQLITE_OK) rc = sqlite3_step(create);
        sqlite3_finalize(create);
        if (rc != SQLITE_DONE) {
            ENG_LOGW(kTag, "Error in CREATE TABLE (%s)", sqlite3_errmsg(s.db));
            s.state = kStoreTableFailed;
        }
    }

    // A table failure does not change rcOpen, so the statements are still tried after it. The
    // state check below then keeps kStoreTableFailed from being overwritten by kStoreInitFailed.
    int rcPrepare = rcOpen;
    if (rcPrepare == SQLITE_OK)
        rcPrepare = sqlite3_prepare_v2(s.db, kSelect, -1, &s.selectStmt, nullptr);
    if (rcPrepare == SQLITE_OK)
        rcPrepare = sqlite3_prepare_v2(s.db, kReplace, -1, &s.replaceStmt, nullptr);
    if (rcPrepare == SQLITE_OK)
        rcPrepare = sqlite3_prepare_v2(s.db, kDelete, -1, &s.deleteStmt, nullptr);
    if (rcPrepare != SQLITE_OK) {
        ENG_LOGW(kTag, "Error initializing DB (%s)",
                 s.db ? sqlite3_errmsg(s.db) : sqlite3_errstr(rcPrepare));
        if (s.state >= 0) s.state = kStoreInitFailed;
    }
    // The state was 0 on entry and is negative after any failure, so a run without failures is
    // what reaches kStoreOpen.
    if (s.state >= 0) s.state = kStoreOpen;
}

// The order matters: roll back while the connection works, finalize the statements, then close.
// Failed states are cleaned up too, which lets init run again.
void localStorageFree() {
    Store& s = store();
    if (s.state == kStoreClosed) return;
    if (s.inTransaction) localStorageRollback();
    finalizeAll(s);
    sqlite3_close(s.db);
    s.db = nullptr;
    s.state = kStoreClosed;
}

int localStorageState() {
    return store().state;
}

// When the store is not open, *value is left as it was; a missing row or a failed read clears it.
// value may be null when the caller just wants to know whether the key exists.
StoreRead localStorageReadItem(const std::string& key, std::string* value) {
    Store& s = store();
    if (s.state != kStoreOpen) {
        ENG_LOGW(kTag, "Error in localStorage.getItem(): the store is not open");
        return StoreRead::Error;
    }
    sqlite3_reset(s.selectStmt);
    sqlite3_clear_bindings(s.selectStmt);
    int rc = sqlite3_bind_text(s.selectStmt, 1, key.data(), static_cast<int>(key.size()),
                               SQLITE_TRANSIENT);
    if (rc == SQLITE_OK) rc = sqlite3_step(s.selectStmt);
    StoreRead result = StoreRead::Error;
    if (rc == SQLITE_ROW) {
        // The text is fetched before its length, so the byte count refers to the UTF-8 form. The
        // pointer is valid only until the statement is stepped or reset, so the copy comes first.
        // A NULL column counts as Found with an empty text.
        const unsigned char* text = sqlite3_column_text(s.selectStmt, 0);
        int len = sqlite3_column_bytes(s.selectStmt, 0);
        if (value) value->assign(text ? reinterpret_cast<const char*>(text) : "", text ? len : 0);
        result = StoreRead::Found;
    } else if (rc == SQLITE_DONE) {
        if (value) value->clear();
        result = StoreRead::Absent;
    } else {
        ENG_LOGW(kTag, "Error in localStorage.getItem() for \"%s\": %s", key.c_str(),
                 sqlite3_errmsg(s.db));
        if (value) value->clear();
    }
    // Ends the read at once; a statement left on its row would keep its read lock on the file.
    sqlite3_reset(s.selectStmt);
    return result;
}

std::string localStorageGetItem(const std::string& key) {
    std::string value;
    localStorageReadItem(key, &value);
    return value;
}

bool localStorageSetItem(const std::string& key, const std::string& value) {
    Store& s = store();
    if (s.state != kStoreOpen) {
        ENG_LOGW(kTag, "Error in localStorage.setItem(): the store is not open");
        return false;
    }
    sqlite3_reset(s.replaceStmt);
    // SQLITE_TRANSIENT makes SQLite copy the bytes, so the binding does not depend on the caller's
    // string staying alive.
    int rc = sqlite3_bind_text(s.replaceStmt, 1, key.data(), static_cast<int>(key.size()),
                               SQLITE_TRANSIENT);
    if (rc == SQLITE_OK) {
        rc = sqlite3_bind_text(s.replaceStmt, 2, value.data(), static_cast<int>(value.size()),
                               SQLITE_TRANSIENT);
    }
    if (rc == SQLITE_OK) rc = sqlite3_step(s.replaceStmt);
    bool ok = rc == SQLITE_DONE;
    // The message is read before the reset below, while it still describes the failed step.
    if (!ok)
        ENG_LOGW(kTag, "Error in localStorage.setItem() for \"%s\": %s", key.c_str(),
                 sqlite3_errmsg(s.db));
    sqlite3_reset(s.replaceStmt);
    // Drops SQLite's copies of the key and value, which could otherwise stay in memory until the
    // next write.
    sqlite3_clear_bindings(s.replaceStmt);
    return ok;
}

bool localStorageRemoveItem(const std::string& key) {
    Store& s = store();
    if (s.state != kStoreOpen) return false;
    sqlite3_reset(s.deleteStmt);
    int rc = sqlite3_bind_text(s.deleteStmt, 1, key.data(), static_cast<int>(key.size()),
                               SQLITE_TRANSIENT);
    if (rc == SQLITE_OK) rc = sqlite3_step(s.deleteStmt);
    bool ok = rc == SQLITE_DONE;
    if (!ok) ENG_LOGW(kTag, "deleting \"%s\" failed: %s", key.c_str(), sqlite3_errmsg(s.db));
    sqlite3_reset(s.deleteStmt);
    sqlite3_clear_bindings(s.deleteStmt);
    return ok;
}

bool localStorageKeys(std::vector<std::string>* keys) {
    Store& s = store();
    keys->clear();
    if (s.state != kStoreOpen) return false;
    sqlite3_stmt* stmt = nullptr;
    int rc = sqlite3_prepare_v2(s.db, kKeys, -1, &stmt, nullptr);
    // rc goes back to SQLITE_OK after each row to keep the loop going. It leaves the loop as
    // SQLITE_DONE at the end or as an error code, and a failed prepare skips the loop. On an error
    // the keys gathered so far are dropped, so no partial list is returned.
    while (rc == SQLITE_OK && (rc = sqlite3_step(stmt)) == SQLITE_ROW) {
        const unsigned char* text = sqlite3_column_text(stmt, 0);
        keys->emplace_back(text ? reinterpret_cast<const char*>(text) : "",
                           static_cast<size_t>(sqlite3_column_bytes(stmt, 0)));
        rc = SQLITE_OK;
    }
    sqlite3_finalize(stmt);
    if (rc != SQLITE_DONE) {
        ENG_LOGW(kTag, "listing the stored keys failed: %s", sqlite3_errmsg(s.db));
        keys->clear();
        return false;
    }
    return true;
}

// A call inside a running transaction returns false and leaves that transaction untouched.
bool localStorageBegin() {
    Store& s = store();
    if (s.state != kStoreOpen || s.inTransaction) return false;
    s.inTransaction = runSql(s.db, "BEGIN;");
    return s.inTransaction;
}

bool localStorageCommit() {
    Store& s = store();
    if (s.state != kStoreOpen || !s.inTransaction) return false;
    // A COMMIT can fail and leave the transaction open, for example when the file is busy. Rolling
    // back then drops all its writes, so the caller has to repeat them.
    if (!runSql(s.db, "COMMIT;")) {
        localStorageRollback();
        return false;
    }
    s.inTransaction = false;
    return true;
}

void localStorageRollback() {
    Store& s = store();
    if (!s.inTransaction) return;
    // A failed COMMIT may already have ended the transaction; only roll back
    // one that is still open.
    if (s.db && !sqlite3_get_autocommit(s.db)) runSql(s.db, "ROLLBACK;");
    // Cleared even if the ROLLBACK failed, so the flag cannot block the next begin by itself.
    s.inTransaction = false;
}

}  // namespace zib
