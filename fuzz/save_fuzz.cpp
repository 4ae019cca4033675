// Save documents: an archive file is written holding the input's documents,
// then the game opens it as a player would (the archive, its hero, the
// models built from the documents), rewrites and flushes everything and
// closes it. Whatever was stored, the open archive's documents write texts
// that parse again.
//
// Input: documents one after the other, each a key byte (picking one of the
// archive's keys) followed by the stored text, ended by a zero byte.
#include <filesystem>
#include <string>
#include <vector>

#include "app/game_context.h"
#include "engine/testing/headless_app.h"
#include "fuzz_support.h"
#include "save/data_center.h"
#include "save/json_text.h"
#include "save/local_storage.h"

namespace {

eng_testing::HeadlessApp& app() {
    static eng_testing::HeadlessApp* instance = new eng_testing::HeadlessApp();
    return *instance;
}

// Every key an archive with hero 0 holds.
const std::vector<std::string>& keys() {
    static const std::vector<std::string> all = [] {
        std::vector<std::string> k(zib::DataCenter::ACCOUNT_DOCS.begin(),
                                   zib::DataCenter::ACCOUNT_DOCS.end());
        for (const char* bag : zib::DataCenter::G_BAG_LIST) k.emplace_back(bag);
        for (const char* s : {"Base", "Skill", "Equip", "Magic", "LunHui", "NpcBuffs"})
            k.push_back(std::string("ZS_") + s);
        return k;
    }();
    return all;
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    // After the app, which would otherwise keep every log line of the run.
    (void)app();
    zib_fuzz::quietLog();
    app().engine().runWithScene(eng::Scene::create());
    app().step();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string path = zib::DataCenter::getWritableDBPath() + zib::DataCenter::getDBName(1);
    std::filesystem::create_directories(zib::DataCenter::getWritableDBPath());
    std::filesystem::remove(path);
    zib::localStorageInit(path);
    zib_fuzz::check(zib::localStorageState() == zib::kStoreOpen);
    size_t i = 0;
    while (i < size) {
        const std::string& key = keys()[data[i] % keys().size()];
        size_t end = i + 1;
        while (end < size && data[end] != 0) ++end;
        zib::localStorageSetItem(key, std::string(zib_fuzz::bytesOf(data + i + 1, end - i - 1)));
        i = end + 1;
    }
    zib::localStorageFree();
    // The archive counts as set up before, so lost documents are reported.
    app().engine().preferences().setInt("DBINIT1", 1);

    if (zib::GameContext::initDataBase(1)) {
        zib::DataCenter* dc = zib::DataCenter::instance();
        dc->setGlobalBase("money", eng::Value("5"));
        dc->updateData(-1);
        for (const std::string& key : keys()) {
            const zib::SaveDoc* doc = dc->getCacheDoc(key);
            if (!doc) continue;
            rapidjson::Document again;
            zib_fuzz::check(zib::parseJsonObject(zib::DataCenter::serializeJsonStr(*doc), &again));
        }
        dc->flush(true);
    }
    zib::GameContext::shutdown();
    app().step();
    return 0;
}
