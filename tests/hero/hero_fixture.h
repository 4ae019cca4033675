#pragma once
// Shared set-up of the hero tests: the template tables they rely on (loaded
// once into the process-wide content store, which keeps the first table of a
// name), and a fresh engine per test with archive 1 opened as the game opens
// it: the save database, the account state, the achievements, then hero 0.
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "account/global_info.h"
#include "app/game_context.h"
#include "data/game_options.h"
#include "data/resource_manager.h"
#include "engine/base/value.h"
#include "engine/testing/headless_app.h"
#include "hero/achievement_manager.h"
#include "hero/char_info.h"
#include "items/bag_mgr.h"
#include "save/data_center.h"
#include "save/local_storage.h"

namespace hero_test {

inline eng::ValueMap row(std::initializer_list<eng::ValueMap::Entry> cells) {
    return eng::ValueMap(cells);
}

// The hero's growth at level n: atk 40 + 8(n-1), def 15 + 3(n-1), hp 800 +
// 80(n-1), crit 5, sp 100 + 10(n-1); rows for levels 1 to 5 only.
inline int growthAtk(int n) {
    return 40 + 8 * (n - 1);
}
inline int growthDef(int n) {
    return 15 + 3 * (n - 1);
}
inline int growthHp(int n) {
    return 800 + 80 * (n - 1);
}
inline int growthSp(int n) {
    return 100 + 10 * (n - 1);
}

// Passive skills: 20006 and 20016 of type 6 (stacking 1), 20106 of type 6
// (keep the strongest), 20007 type 7 option 100, 20017 type 7 option 0,
// 20008 type 8 from combo 5.
inline void loadTables() {
    static bool loaded = false;
    if (loaded) return;
    loaded = true;
    zib::ResourceManager& store = zib::ResourceManager::instance();

    eng::ValueMap prof;
    for (int lv = 1; lv <= 100; ++lv)
        prof.set(std::to_string(lv),
                 eng::Value(row({{"id", lv}, {"exp", 100 * lv}, {"point", 5 * lv}})));
    store.loadTempData("ProfData.plist", prof);

    eng::ValueMap growth;
    for (int n = 1; n <= 5; ++n) {
        growth.set(std::to_string(n), eng::Value(row({{"id", n},
                                                      {"sp", growthSp(n)},
                                                      {"atk", growthAtk(n)},
                                                      {"def", growthDef(n)},
                                                      {"hp", growthHp(n)},
                                                      {"crit", 5}})));
    }
    store.loadTempData("CharPropData.plist", growth);

    eng::ValueMap skills;
    auto skill = [&](int id, int type, float arg1, int arg2, int arg3) {
        skills.set(
            std::to_string(id),
            eng::Value(
                row({{"id", id}, {"type", type}, {"arg1", arg1}, {"arg2", arg2}, {"arg3", arg3}})));
    };
    for (int id : {10000, 10015, 10023, 10031, 10032, 10033, 10034, 10035}) skill(id, 0, 0, 0, 0);
    skill(20006, 6, 10.0f, 1, 0);
    skill(20016, 6, 5.0f, 1, 3);
    skill(20106, 6, -20.0f, 0, 7);
    skill(20007, 7, 40.0f, 0, 100);
    skill(20017, 7, 40.0f, 0, 0);
    skill(20008, 8, 15.0f, 0, 5);
    store.loadTempData("SkillData.plist", skills);

    // 600031 pairs 10031 with 10032 and costs gold and diamonds by level;
    // 600015 names a price row that does not exist.
    // Read from the bag: 600034 teaches 10034; 600099 teaches 10035 and a
    // skill the content lacks; book 1 teaches 10033 and equips it.
    eng::ValueMap books;
    books.set("1", eng::Value(row({{"id", 1}, {"name", "Primer"}, {"skill1", 10033}})));
    books.set("600034",
              eng::Value(row({{"id", 600034}, {"name", "Whirlwind"}, {"skill1", 10034}})));
    books.set(
        "600099",
        eng::Value(
            row({{"id", 600099}, {"name", "Torn Scroll"}, {"skill1", 10035}, {"skill2", 19999}})));
    books.set(
        "600015",
        eng::Value(row({{"id", 600015}, {"skill1", 10015}, {"levelMax", 10}, {"levelUpCost", 9}})));
    books.set("600023", eng::Value(row({{"id", 600023}, {"skill1", 10023}, {"levelMax", 3}})));
    books.set("600031", eng::Value(row({{"id", 600031},
                                        {"skill1", 10031},
                                        {"skill2", 10032},
                                        {"levelMax", 10},
                                        {"levelUpCost", 1}})));
    store.loadTempData("SkillBookData.plist", books);
    eng::ValueMap cost;
    cost.set("1",
             eng::Value(row(
                 {{"id", 1}, {"gold1", 300}, {"diamond1", 0}, {"gold2", 500}, {"diamond2", 4}})));
    store.loadTempData("SkillLevelUpCostData.plist", cost);

    // 1, 2: hero level 4 and 10; 3: two skills known; 6: an item reward with
    // gold; 10-12: the three modes.
    eng::ValueMap achievements;
    auto achieve = [&](int id, int big, int type, int target,
                       std::initializer_list<eng::ValueMap::Entry> pay) {
        eng::ValueMap r = row({{"id", id},
                               {"type", big},
                               {"smallType", type},
                               {"value", target},
                               {"name", "A" + std::to_string(id)}});
        for (const auto& [k, v] : pay) r.set(k, v);
        achievements.set(std::to_string(id), eng::Value(r));
    };
    achieve(1, 1, 1, 4, {{"gold", 1000}, {"point", 10}});
    achieve(2, 1, 1, 10, {{"gold", 5000}, {"point", 20}});
    achieve(3, 1, 2, 2, {{"diamond", 5}, {"point", 5}});
    achieve(6, 2, 13, 3, {{"item", 200099}, {"gold", 700}});
    achieve(5, 2, 12, 3, {});
    achieve(10, 2, 4, 5, {});
    achieve(11, 2, 16, 10, {});
    achieve(12, 3, 3, 10, {{"exp", 250}});
    store.loadTempData("AchievementData.plist", achievements);

    // The step from level 1 costs 100 gold, from 2 200 gold and a diamond,
    // from 3 400 gold; level 4 is the top.
    eng::ValueMap strength;
    strength.set("1", eng::Value(row({{"id", 1}, {"gold", 100}, {"diamond", 0}})));
    strength.set("2", eng::Value(row({{"id", 2}, {"gold", 200}, {"diamond", 1}})));
    strength.set("3", eng::Value(row({{"id", 3}, {"gold", 400}, {"diamond", 0}})));
    store.loadTempData("EquipStrengthGoldData.plist", strength);

    store.loadTempData(
        "LangData.plist",
        eng::ValueMap{{"123", eng::Value(row({{"id", 123}, {"name", "Reached: "}}))},
                      {"40", eng::Value(row({{"id", 40}, {"name", "Decomposed: "}}))},
                      {"500", eng::Value(row({{"id", 500}, {"name", "{item} x{num}"}}))},
                      {"52", eng::Value(row({{"id", 52}, {"name", "Learned from {name}"}}))},
                      {"38", eng::Value(row({{"id", 38}, {"name", "Not enough diamonds"}}))},
                      {"46", eng::Value(row({{"id", 46}, {"name", "Hero level too low"}}))},
                      {"533", eng::Value(row({{"id", 533}, {"name", "The bag is full"}}))},
                      {"534", eng::Value(row({{"id", 534}, {"name", "Gems fed"}}))},
                      {"565", eng::Value(row({{"id", 565}, {"name", "At the top level"}}))}});
    // Equipment: 100001 sword (weapon, colour 2, two sockets), 100002 cap
    // (helmet, colour 3), 100003 charm (colour 2, a draw that gives nothing);
    // 300001 ruby (exp 10, curve 1: 100, 150); 200001 ore, the material
    // that decomposing gives (lottery 5001: 3 ore; 5002: nothing).
    auto item = [](int id, const char* name, int type, int color,
                   std::initializer_list<eng::ValueMap::Entry> extra) {
        eng::ValueMap r = row({{"id", id}, {"name", name}, {"type", type}, {"color", color}});
        for (const auto& [k, v] : extra) r.set(k, v);
        return eng::Value(r);
    };
    eng::ValueMap equip;
    equip.set("100001",
              item(100001, "Sword", 1, 2,
                   {{"atk", 30}, {"strengthAtk", 3}, {"sellGold", 100}, {"decompose", "5001"}}));
    equip.set("100002",
              item(100002, "Cap", 2, 3, {{"def", 4}, {"sellGold", 50}, {"decompose", "5001"}}));
    equip.set("100003", item(100003, "Charm", 3, 2, {{"sellGold", 10}, {"decompose", "5002"}}));
    // 100004 amulet (colour 2) decomposes into an item without a row, which
    // no bag takes (lottery 5003).
    equip.set("100004", item(100004, "Amulet", 4, 2, {{"sellGold", 10}, {"decompose", "5003"}}));
    store.loadTempData("EquipData.plist", equip);
    eng::ValueMap gems;
    gems.set("300001", item(300001, "Ruby", 1, 2,
                            {{"atk", 5},
                             {"crit", 1},
                             {"strengthAtkAdd", 2},
                             {"exp", 10},
                             {"strengthExpRequire", 1}}));
    store.loadTempData("DiamondData.plist", gems);
    store.loadTempData(
        "DiamondStrengthExpData.plist",
        eng::ValueMap{{"1", eng::Value(row({{"id", 1}, {"lv1", 100}, {"lv2", 150}}))}});
    // 200013 a skill book (book 600034) read on pick-up.
    store.loadTempData("ItemData.plist",
                       eng::ValueMap{
                           {"200001", item(200001, "Ore", 1, 1, {{"stack", 99}})},
                           {"200013", item(200013, "Whirlwind Scroll", 13, 3,
                                           {{"stack", 99}, {"value", 600034}, {"isUse", 1}})},
                       });
    store.loadTempData("LottoData.plist",
                       eng::ValueMap{{"5001", eng::Value(row({{"id", 5001},
                                                              {"type", 1},
                                                              {"itemId0", 200001},
                                                              {"itemNum0", 3},
                                                              {"itemChance0", 1}}))},
                                     // 5003 gives an item without a template row.
                                     {"5003", eng::Value(row({{"id", 5003},
                                                              {"type", 1},
                                                              {"itemId0", 200404},
                                                              {"itemNum0", 1},
                                                              {"itemChance0", 1}}))}});
    store.loadLottoData();
    store.loadDiamondStrengthData();

    store.loadCharProp();
    store.loadSkillData();
}

class HeroTest : public ::testing::Test {
protected:
    void SetUp() override {
        loadTables();
        zib::option::restoreDefaults();
        app_ = std::make_unique<eng_testing::HeadlessApp>();
        zib::GameContext::curSave_ = 1;
        zib::GameContext::accountId.clear();
        zib::GameContext::multyAccount = 0;
        dc_ = zib::DataCenter::instance();
    }

    void TearDown() override {
        closeArchive();
        // The shop panel that a shortfall opens, and the rest of the context.
        zib::GameContext::shutdown();
        zib::BagMgr::destroyInstance();
        zib::localStorageFree();
        zib::option::restoreDefaults();
        EXPECT_EQ(app_->teardown(), 0);
    }

    // Opens archive 1 and selects hero 0 as the game context does.
    bool openArchive() {
        if (!dc_->initDB(1, false)) return false;
        account_ = zib::GlobalInfo::create();
        if (!account_) return false;
        account_->retain();
        zib::GameContext::globalInfo = account_;
        zib::AchievementManager::instance().loadDataBaseInfo();
        return dc_->initSelectedChar(0, false) && account_->initSelectedChar(0);
    }

    // Saves and closes, dropping the account state and the achievements.
    void closeArchive() {
        if (account_) {
            dc_->flush(false);
            zib::AchievementManager::instance().clear();
            zib::GameContext::globalInfo = nullptr;
            account_->release();
            account_ = nullptr;
        }
        dc_->closeDB();
    }

    void reopen() {
        closeArchive();
        ASSERT_TRUE(openArchive());
    }

    zib::CharInfo* hero() const { return zib::GameContext::charInfo; }

    std::string baseText(const char* name) {
        zib::SaveDoc* doc = dc_->getCacheDoc("ZS_Base");
        if (!doc || !doc->HasMember(name)) return "<missing>";
        const auto& v = (*doc)[name];
        return v.IsString() ? v.GetString() : zib::DataCenter::serializeJsonStr(v);
    }

    std::unique_ptr<eng_testing::HeadlessApp> app_;
    zib::DataCenter* dc_ = nullptr;
    zib::GlobalInfo* account_ = nullptr;
};

}  // namespace hero_test
