#pragma once
// The keyed key/value store under the save database: one SQLite file at a
// time, its pages encrypted with the configured page key, one table
// data(key, value) of UTF-8 texts. Main thread only (process-wide state).
//
// A file is always opened with the key, so a new archive is encrypted from
// its first page. A plain (unencrypted) archive found on disk is first
// exported into a keyed copy that then replaces it.
#include <string>
#include <vector>

namespace zib {

// States of the store, as localStorageState() reports them.
enum StoreState {
    kStoreClosed = 0,
    kStoreOpen = 1,
    kStoreInitFailed = -1,   // opening, keying or preparing failed ("Error initializing DB")
    kStoreTableFailed = -2,  // the table could not be created or read ("Error in CREATE TABLE")
};

// Opens and keys the file at fullPath (":memory:" when empty), creates the
// table and prepares the statements. Does nothing unless the store is closed;
// a failed store stays failed until localStorageFree.
void localStorageInit(const std::string& fullPath);
// Finalizes the statements and closes the file; the store is closed again.
void localStorageFree();
int localStorageState();

// The stored value, or an empty text when the key is absent or the read
// failed (one log line). Callers that must tell those apart use
// localStorageReadItem.
std::string localStorageGetItem(const std::string& key);

enum class StoreRead { Found, Absent, Error };
// Found: *value holds the stored text (which may be empty). Absent: no row.
// Error: the store is not open or the read failed (one log line).
StoreRead localStorageReadItem(const std::string& key, std::string* value);

// Inserts or replaces one row; false (and one log line) when it failed.
bool localStorageSetItem(const std::string& key, const std::string& value);
// Deletes one row; true also when there was none.
bool localStorageRemoveItem(const std::string& key);

// Every stored key in ascending byte order; false when the read failed.
bool localStorageKeys(std::vector<std::string>* keys);

// One transaction around several writes: either all of them reach the file
// or none does. Not nested.
bool localStorageBegin();
bool localStorageCommit();
void localStorageRollback();

}  // namespace zib
