// zibsave: prints the documents of a save archive as JSON, or writes one
// back, opening the file with the page key the game was built with.
//
//   zibsave dump FILE             every document, as one JSON object by key
//   zibsave get FILE KEY          the stored text of one document
//   zibsave put FILE KEY JSONFILE stores the JSON object of JSONFILE as KEY
//
// dump and get open the file read-only: they never change it, whatever it
// holds. put first checks the same way that the file is an archive.
//
// Exit status: 0 done, 1 failed (one line on stderr says why), 2 bad usage.
#include <cstdio>
#include <cstring>
#include <fstream>
#include <iostream>
#include <sstream>
#include <string>
#include <vector>

#include "engine/base/log.h"
#include "save/json_text.h"
#include "save/local_storage.h"
#include "save/page_key.h"
#include "save/sqlcipher.h"

namespace {

const char* kPurpose =
    "zibsave: prints or changes the documents of a save archive, opened with this build's page "
    "key\n";
const char* kUsage =
    "usage: zibsave dump FILE\n"
    "       zibsave get FILE KEY\n"
    "       zibsave put FILE KEY JSONFILE\n"
    "  dump  every document, as one JSON object by key (the file is only read)\n"
    "  get   the stored text of one document (the file is only read)\n"
    "  put   stores the JSON object of JSONFILE as the document KEY\n"
    "  --help  this text\n"
    "exit status: 0 done, 1 failed, 2 bad usage\n";

int usageError(const std::string& why) {
    std::cerr << "zibsave: " << why << "\n" << kUsage;
    return 2;
}

int fail(const std::string& why) {
    std::cerr << "zibsave: " << why << "\n";
    return 1;
}

bool readFile(const std::string& path, std::string* out) {
    std::ifstream in(path, std::ios::binary);
    if (!in) return false;
    std::ostringstream text;
    text << in.rdbuf();
    *out = text.str();
    return true;
}

// The archive opened read-only with the page key: nothing done through it
// can change the file. Null after one line on stderr when the file is not an
// archive of this build.
class Archive {
public:
    explicit Archive(const std::string& path) : path_(path) {}
    ~Archive() {
        sqlite3_finalize(keys_);
        sqlite3_finalize(select_);
        if (db_) sqlite3_close(db_);
    }
    Archive(const Archive&) = delete;
    Archive& operator=(const Archive&) = delete;

    // 0 when open, else the exit status (after one line on stderr).
    int open() {
        std::ifstream in(path_, std::ios::binary);
        if (!in) return fail(path_ + ": no such file");
        std::string head(16, '\0');
        in.read(head.data(), 16);
        head.resize(static_cast<size_t>(in.gcount()));
        if (head.empty()) return fail(path_ + ": an empty file, not an archive");
        if (head == std::string("SQLite format 3\0", 16)) {
            return fail(path_ +
                        ": a plain SQLite file, not an encrypted archive (the game encrypts it on "
                        "its first opening)");
        }
        int rc = sqlite3_open_v2(path_.c_str(), &db_, SQLITE_OPEN_READONLY, nullptr);
        if (rc == SQLITE_OK) {
            const std::string& key = zib::savePageKey();
            rc = sqlite3_key(db_, key.data(), static_cast<int>(key.size()));
        }
        // The first statement reads page 1: a wrong key or a file that is no
        // database fails here, and so does a database without documents.
        if (rc == SQLITE_OK)
            rc = sqlite3_prepare_v2(db_, "SELECT key FROM data ORDER BY key;", -1, &keys_, nullptr);
        if (rc == SQLITE_OK)
            rc = sqlite3_prepare_v2(db_, "SELECT value FROM data WHERE key=?;", -1, &select_,
                                    nullptr);
        if (rc == SQLITE_NOTADB || (rc != SQLITE_OK && !db_)) {
            return fail(path_ +
                        ": cannot be opened with the configured key (not an archive of this "
                        "build?)");
        }
        if (rc != SQLITE_OK) {
            return fail(path_ + ": not an archive (" + sqlite3_errmsg(db_) + ")");
        }
        return 0;
    }

    // Every key in ascending byte order; false when the read failed.
    bool keys(std::vector<std::string>* out) {
        sqlite3_reset(keys_);
        int rc;
        while ((rc = sqlite3_step(keys_)) == SQLITE_ROW)
            out->emplace_back(reinterpret_cast<const char*>(sqlite3_column_text(keys_, 0)),
                              static_cast<size_t>(sqlite3_column_bytes(keys_, 0)));
        return rc == SQLITE_DONE;
    }

    zib::StoreRead read(const std::string& key, std::string* value) {
        sqlite3_reset(select_);
        sqlite3_bind_text(select_, 1, key.data(), static_cast<int>(key.size()), SQLITE_TRANSIENT);
        const int rc = sqlite3_step(select_);
        if (rc == SQLITE_ROW) {
            const auto* text = reinterpret_cast<const char*>(sqlite3_column_text(select_, 0));
            value->assign(text ? text : "", static_cast<size_t>(sqlite3_column_bytes(select_, 0)));
            return zib::StoreRead::Found;
        }
        return rc == SQLITE_DONE ? zib::StoreRead::Absent : zib::StoreRead::Error;
    }

private:
    std::string path_;
    sqlite3* db_ = nullptr;
    sqlite3_stmt* keys_ = nullptr;
    sqlite3_stmt* select_ = nullptr;
};

std::string quoted(const std::string& text) {
    rapidjson::Value v(rapidjson::StringRef(text.data(), text.size()));
    return zib::writeJsonText(v);
}

int dump(Archive& archive) {
    std::vector<std::string> keys;
    if (!archive.keys(&keys)) return fail("the documents cannot be listed");
    std::cout << "{";
    for (size_t i = 0; i < keys.size(); ++i) {
        std::string text;
        if (archive.read(keys[i], &text) != zib::StoreRead::Found) {
            return fail("\"" + keys[i] + "\" cannot be read");
        }
        rapidjson::Document doc;
        std::string why;
        std::cout << (i ? ",\n" : "\n") << quoted(keys[i]) << ":";
        if (zib::parseJsonObject(text, &doc, &why)) {
            std::cout << text;
        } else {
            // Printed as a string so the output stays JSON.
            std::cerr << "zibsave: \"" << keys[i] << "\" does not parse (" << why << ")\n";
            std::cout << quoted(text);
        }
    }
    std::cout << (keys.empty() ? "}\n" : "\n}\n");
    return 0;
}

int get(Archive& archive, const std::string& key) {
    std::string text;
    switch (archive.read(key, &text)) {
        case zib::StoreRead::Found:
            std::cout << text << "\n";
            return 0;
        case zib::StoreRead::Absent:
            return fail("no document \"" + key + "\"");
        case zib::StoreRead::Error:
            break;
    }
    return fail("\"" + key + "\" cannot be read");
}

int put(const std::string& path, const std::string& key, const std::string& jsonPath) {
    std::string text;
    if (!readFile(jsonPath, &text)) return fail(jsonPath + ": cannot be read");
    rapidjson::Document doc;
    std::string why;
    if (!zib::parseJsonObject(text, &doc, &why))
        return fail(jsonPath + ": not a JSON object (" + why + ")");
    zib::localStorageInit(path);
    if (zib::localStorageState() != zib::kStoreOpen) {
        zib::localStorageFree();
        return fail(path + ": cannot be opened for writing");
    }
    // Stored in the game's own compact form.
    const std::string stored = zib::writeJsonText(doc);
    const bool ok = zib::localStorageSetItem(key, stored);
    zib::localStorageFree();
    if (!ok) return fail("\"" + key + "\" cannot be written");
    std::cout << "stored \"" << key << "\" (" << stored.size() << " bytes)\n";
    return 0;
}

}  // namespace

int main(int argc, char** argv) {
    for (int i = 1; i < argc; ++i) {
        if (std::strcmp(argv[i], "--help") == 0 || std::strcmp(argv[i], "-h") == 0) {
            std::cout << kPurpose << kUsage;
            return 0;
        }
    }
    if (argc < 2) return usageError("give a command: dump, get or put");
    const std::string command = argv[1];
    const int wanted = command == "dump" ? 3 : command == "get" ? 4 : command == "put" ? 5 : 0;
    if (wanted == 0) return usageError("unknown command " + command);
    if (argc != wanted) {
        return usageError(command + (command == "dump"  ? " wants FILE"
                                     : command == "get" ? " wants FILE KEY"
                                                        : " wants FILE KEY JSONFILE"));
    }
    const std::string path = argv[2];
    // Store diagnostics go to stderr; stdout holds only the documents.
    eng::setLogLevel(eng::LogLevel::Warn);
    // Every command first makes sure, without writing, that this is an
    // archive: opening anything else for writing would turn it into one.
    int rc = 0;
    {
        Archive archive(path);
        if ((rc = archive.open()) != 0) return rc;
        if (command == "dump") return dump(archive);
        if (command == "get") return get(archive, argv[3]);
    }
    return put(path, argv[3], argv[4]);
}
