#pragma once
// An open archive with the account state built over it, and the level
// descriptions and store rows the account rules read.
//
// The content store is one per process and keeps the first description of an
// id, so the content is put in once and shared by every test:
//   chapter 1: 1001 (opens first), 1002 (after 1001), 1003 (after 1002);
//              difficulty 1 and 2 forms 11001-11003 and 21001-21003 (the
//              first of each after 1003);
//   chapter 2: 2001 (after 1003), 2002 (after 2001);
//   9001 the tutorial (type 1), 9002 a level of another type (2);
//   "ShopData" 50003 named "Diamond pack 3";
//   language texts 37 and 38, the two shortfall prompts.
#include <climits>
#include <string>
#include <vector>

#include "account/global_info.h"
#include "data/game_options.h"
#include "data/level_data.h"
#include "data/resource_manager.h"
#include "engine/base/ref_containers.h"
#include "engine/core/engine.h"
#include "engine/input/event_hub.h"
#include "host/analytics/analytics_recorder.h"
#include "save/save_fixture.h"
#include "save/user_key.h"

namespace account_test {

inline void installContent() {
    static bool installed = false;
    if (installed) return;
    installed = true;
    zib::ResourceManager& store = zib::ResourceManager::instance();
    auto add = [&](int id, int type, int chapter, int previous) {
        auto desc = zib::makeRecord<zib::LevelDescData>();
        desc->id = id;
        desc->type = type;
        desc->chapter = chapter;
        desc->levelArg3 = previous;
        store.addLevelDescData(id, chapter, type, std::move(desc));
    };
    add(1001, 1, 1, 0);
    add(1002, 1, 1, 1001);
    add(1003, 1, 1, 1002);
    for (int d = 1; d <= 2; ++d) {
        add(d * 10000 + 1001, 1, 1, 1003);
        add(d * 10000 + 1002, 1, 1, d * 10000 + 1001);
        add(d * 10000 + 1003, 1, 1, d * 10000 + 1002);
    }
    add(2001, 1, 2, 1003);
    add(2002, 1, 2, 2001);
    add(9001, 1, 0, 0);
    add(9002, 2, 0, 0);
    eng::ValueMap row{{"id", eng::Value(50003)}, {"name", eng::Value("Diamond pack 3")}};
    eng::ValueMap table{{"50003", eng::Value(std::move(row))}};
    store.loadTempData("ShopData.plist", std::move(table));
    auto text = [](int id, const char* name) {
        return eng::Value(eng::ValueMap{{"id", eng::Value(id)}, {"name", eng::Value(name)}});
    };
    eng::ValueMap language{{"37", text(37, "Not enough gold.")},
                           {"38", text(38, "Not enough diamonds.")}};
    store.loadTempData("LangData.plist", std::move(language));
}

class AccountTest : public save_test::SaveTest {
protected:
    void SetUp() override {
        SaveTest::SetUp();
        installContent();
        zib::option::dgnFree = 0;
        tdga::Recorder::instance().reset();
        ASSERT_TRUE(openArchive());
    }

    void TearDown() override {
        account_ = nullptr;
        // Panels and prompts live in the game context's shared layers.
        zib::GameContext::shutdown();
        zib::option::dgnFree = 0;
        tdga::Recorder::instance().reset();
        SaveTest::TearDown();
    }

    // A new account state over the open archive (the previous one is let go).
    zib::GlobalInfo* account() {
        account_ = zib::GlobalInfo::create();
        return account_.get();
    }

    // Replaces a stored document while the archive is closed, then opens it
    // again.
    void storeAndReopen(const std::string& key, const std::string& text) {
        dc_->closeDB();
        {
            save_test::RawArchive raw(archivePath());
            ASSERT_TRUE(raw.ok());
            ASSERT_TRUE(raw.put(key, text));
        }
        ASSERT_TRUE(openArchive());
    }

    // Saves, closes and opens the archive again, as a later run would.
    void reopen() {
        account_ = nullptr;
        dc_->closeDB();
        ASSERT_TRUE(openArchive());
    }

    int pref(const char* name) {
        return eng::Engine::get().preferences().getInt(zib::wrapUserkey(name, true, true), -1);
    }

    std::vector<eng::CallLogEntry> analytics() {
        return tdga::Recorder::instance().log().entries(tdga::Recorder::kChannel);
    }

    // Counts the custom events of that name from now on.
    int* countEvents(const std::string& name) {
        counters_.push_back(std::make_unique<int>(0));
        int* counter = counters_.back().get();
        eng::Engine::get().eventHub().addCustom(
            name, [counter](eng::EventCustom*) { ++*counter; }, this);
        return counter;
    }

    eng::RefPtr<zib::GlobalInfo> account_;
    std::vector<std::unique_ptr<int>> counters_;
};

}  // namespace account_test
