// zibsave: prints the documents of a save archive as JSON, or writes one
// back, opening the file with the page key the game was built with.
//
//   zibsave dump FILE             every document, as one JSON object by key
//   zibsave get FILE KEY          the stored text of one document
//   zibsave put FILE KEY JSONFILE stores the JSON object of JSONFILE as KEY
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

namespace {

int usage() {
    std::cerr << "usage: zibsave dump FILE\n"
                 "       zibsave get FILE KEY\n"
                 "       zibsave put FILE KEY JSONFILE\n";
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

// The archive must exist: opening a missing path would create an empty one.
// A plain (unencrypted) file is left alone: the game encrypts it when it
// first opens it.
int openArchive(const std::string& path) {
    std::string head;
    std::ifstream in(path, std::ios::binary);
    if (!in) return fail(path + ": no such file");
    head.resize(16);
    in.read(head.data(), 16);
    head.resize(static_cast<size_t>(in.gcount()));
    if (head == std::string("SQLite format 3\0", 16)) {
        return fail(path +
                    ": a plain SQLite file, not an encrypted archive (the game encrypts it on its "
                    "first opening)");
    }
    zib::localStorageInit(path);
    if (zib::localStorageState() != zib::kStoreOpen) {
        zib::localStorageFree();
        return fail(path +
                    ": cannot be opened with the configured key (not an archive of this build?)");
    }
    return 0;
}

std::string quoted(const std::string& text) {
    rapidjson::Value v(rapidjson::StringRef(text.data(), text.size()));
    return zib::writeJsonText(v);
}

int dump() {
    std::vector<std::string> keys;
    if (!zib::localStorageKeys(&keys)) return fail("the documents cannot be listed");
    std::cout << "{";
    for (size_t i = 0; i < keys.size(); ++i) {
        std::string text;
        if (zib::localStorageReadItem(keys[i], &text) != zib::StoreRead::Found) {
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

int get(const std::string& key) {
    std::string text;
    switch (zib::localStorageReadItem(key, &text)) {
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

int put(const std::string& key, const std::string& jsonPath) {
    std::string text;
    if (!readFile(jsonPath, &text)) return fail(jsonPath + ": cannot be read");
    rapidjson::Document doc;
    std::string why;
    if (!zib::parseJsonObject(text, &doc, &why))
        return fail(jsonPath + ": not a JSON object (" + why + ")");
    // Stored in the game's own compact form.
    const std::string stored = zib::writeJsonText(doc);
    if (!zib::localStorageSetItem(key, stored)) return fail("\"" + key + "\" cannot be written");
    std::cout << "stored \"" << key << "\" (" << stored.size() << " bytes)\n";
    return 0;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc < 3) return usage();
    const std::string command = argv[1];
    const std::string path = argv[2];
    if (!(command == "dump" && argc == 3) && !(command == "get" && argc == 4) &&
        !(command == "put" && argc == 5)) {
        return usage();
    }
    // Store diagnostics go to stderr; stdout holds only the documents.
    eng::setLogLevel(eng::LogLevel::Warn);
    if (int rc = openArchive(path)) return rc;
    int rc = 0;
    if (command == "dump") {
        rc = dump();
    } else if (command == "get") {
        rc = get(argv[3]);
    } else {
        rc = put(argv[3], argv[4]);
    }
    zib::localStorageFree();
    return rc;
}
