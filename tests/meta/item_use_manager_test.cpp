// Item use: potions by their percents and refusals, buffs on success, gold,
// baits from the bag and lottery boxes. (Skill books teach the hero: the hero
// tests read them.)
#include <gtest/gtest.h>

#include "account/global_info.h"
#include "app/game_context.h"
#include "data/resource_manager.h"
#include "items/bag_mgr.h"
#include "meta/fishing_manager.h"
#include "meta/item_use_manager.h"
#include "meta_tables.h"
#include "save/save_fixture.h"
#include "unit/base_controller.h"
#include "unit/unit.h"

namespace {

using zib::GameContext;
using zib::ItemUseManager;

// A battle unit the potion acts on: alive (a base controller starts it), with
// its hit points and SP.
struct Target {
    zib::Unit unit{zib::Object::MOB, 1};
    Target(int hp, int maxHp, int sp, int maxSp) {
        unit.baseMaxHp = maxHp;
        unit.hp = hp;
        unit.spMax = maxSp;
        unit.sp = sp;
        unit.changeController(new zib::BaseController());
    }
    // Ids come in the iteration order of getBuffs(), and the potion test compares them as a
    // sequence with {7, 9}, so the order counts as well as the ids.
    std::vector<int> buffs() const {
        std::vector<int> ids;
        for (const auto& [id, buff] : unit.getBuffs()) ids.push_back(id);
        return ids;
    }
};

// Buffs 7 and 9: plain property buffs without end, each of its own state.
void installPotionBuffs() {
    // The content store lives as long as the process, so the rows are loaded by the first test
    // that asks and later calls return at once.
    static bool loaded = false;
    if (loaded) return;
    loaded = true;
    eng::ValueMap buffs;
    for (int id : {7, 9}) {
        // The row key is the id as text. The states come out as 107 and 109, so the two buffs
        // never share one and can both sit on the unit.
        buffs.set(std::to_string(id), eng::Value(eng::ValueMap{{"id", id},
                                                               {"name", "B" + std::to_string(id)},
                                                               {"type", 1},
                                                               {"state", 100 + id},
                                                               {"lastTime", -1.0},
                                                               {"duration", -1.0},
                                                               {"rate", 100},
                                                               {"destate", ""}}));
    }
    // The raw rows have to be in the store under this name before loadBuffData() runs, as it takes
    // no rows itself.
    zib::ResourceManager::instance().loadTempData("BuffData.plist", std::move(buffs));
    zib::ResourceManager::instance().loadBuffData();
}

// Builds a potion row in memory and hands it straight to useMagicItem(), so no table or bag entry
// is involved. Several buff ids go into one string, split by '|', as in "7|9".
eng::ValueMap potion(int hp, int mp, const char* buff = "") {
    return eng::ValueMap{{"id", 409999},      {"type", 1},    {"hpAddPct", hp},
                         {"magicAddPct", mp}, {"buff", buff}, {"skill", 0}};
}

class ItemUseTest : public save_test::SaveTest {
protected:
    // The tables outlast a test, while the archive, the bag and the global info are set up anew
    // for each one. The archive is opened before the managers that keep their state in it are
    // initialised.
    void SetUp() override {
        SaveTest::SetUp();
        save_test::installMetaItems();
        save_test::installFishingTables();
        ASSERT_TRUE(openArchive());
        zib::BagMgr::instance()->init();
        GameContext::globalInfo = zib::GlobalInfo::create();
        GameContext::globalInfo->retain();
        zib::FishingMananger::instance()->init();
    }
    void TearDown() override {
        // Taken down in reverse: the game objects go while the save fixture beneath them still
        // stands.
        GameContext::shutdown();
        SaveTest::TearDown();
    }
};

TEST_F(ItemUseTest, PotionsHealByPercentOrAreRefused) {
    struct Case {
        const char* what;
        int hpPct, mpPct;
        int hp, maxHp, mp, maxMp;
        bool used;
        int hpAfter, mpAfter;
        // Null means that the case must log no refusal tip at all.
        const char* tip;
    };
    // A part adds its percent of the maximum, cut to a whole number: 33 % of 101 is 33.33, so 1 hp
    // becomes 1 + 33 = 34. A potion is refused only when each part it has is already full, and the
    // tip tells which: 525 for hp, 526 for power, 527 for both. With no parts there is nothing to
    // refuse, so the buffs still apply.
    const Case cases[] = {
        {"30 % of 1000 at 100", 30, 0, 100, 1000, 0, 100, true, 400, 0, nullptr},
        {"truncated", 33, 0, 1, 101, 0, 0, true, 34, 0, nullptr},
        {"full hp, no power part", 30, 0, 1000, 1000, 0, 100, false, 1000, 0, "tips 525"},
        {"power only, full power", 0, 30, 10, 1000, 100, 100, false, 10, 100, "tips 526"},
        {"both full", 30, 30, 1000, 1000, 100, 100, false, 1000, 100, "tips 527"},
        {"healed though power is full", 30, 30, 100, 1000, 100, 100, true, 400, 100, nullptr},
        {"power at full hp", 30, 30, 1000, 1000, 10, 100, true, 1000, 40, nullptr},
        {"nothing to heal: buffs only", 0, 0, 1000, 1000, 100, 100, true, 1000, 100, nullptr},
    };
    installPotionBuffs();
    for (const Case& c : cases) {
        // A fresh unit per case, so buffs of an earlier case can't pass for those of this one.
        Target t(c.hp, c.maxHp, c.mp, c.maxMp);
        // The prefix covers all three refusal tips, 525 to 527.
        size_t tipsBefore = app_->countLog("tips 52");
        EXPECT_EQ(
            ItemUseManager::useMagicItem(potion(c.hpPct, c.mpPct, "7|9"), &t.unit, nullptr, false),
            c.used)
            << c.what;
        EXPECT_EQ(t.unit.hp, c.hpAfter) << c.what;
        EXPECT_EQ(t.unit.sp, c.mpAfter) << c.what;
        // A refused potion must leave no buff behind either.
        const std::vector<int> buffs = c.used ? std::vector<int>{7, 9} : std::vector<int>{};
        EXPECT_EQ(t.buffs(), buffs) << c.what;
        if (c.tip)
            EXPECT_EQ(app_->countLog(c.tip), 1u) << c.what;
        else
            EXPECT_EQ(app_->countLog("tips 52"), tipsBefore) << c.what;
        // The exact count of one above holds only if each case starts from an empty log.
        app_->clearLog();
    }
}

TEST_F(ItemUseTest, GoldBaitsAndBoxesPickedUpFromTheBag) {
    auto* bag = zib::BagMgr::instance();
    int money = GameContext::globalInfo->getMoney();
    EXPECT_TRUE(
        ItemUseManager::useNormalItem(zib::Item::getData(200006), 0, nullptr, nullptr, 500));
    EXPECT_EQ(GameContext::globalInfo->getMoney(), money) << "count 0 adds nothing";
    EXPECT_EQ(app_->countLog("prompt 500"), 1u) << "but shows its prompt";
    // The pouch is used on pick-up, one gold for each piece, yet addItem() still reports success
    // with a non-zero result.
    EXPECT_NE(bag->addItem(200006, 250, -1, true), 0);
    EXPECT_EQ(GameContext::globalInfo->getMoney(), money + 250);
    EXPECT_EQ(bag->getItemNum(200006), 0) << "used, never kept";

    auto* fishing = zib::FishingMananger::instance();
    int baits = fishing->getBaitNum();
    EXPECT_NE(bag->addItem(200004, 3, -1, true), 0);
    EXPECT_EQ(fishing->getBaitNum(), baits + 3);
    // Reads the stored row itself and not the manager's memory. Expecting the full total under
    // template 1001 means that baits counted beforehand are of that template too.
    EXPECT_NE(save_test::RawArchive(archivePath())
                  .rows()["Fishing"]
                  .find("{\"tempId\":1001,\"num\":" + std::to_string(baits + 3) + "}"),
              std::string::npos)
        << "the baits are flushed";

    // Table 90 rolls both of its entries at chance 100.
    EXPECT_NE(bag->addItem(200007, 1, -1, true), 0);
    // Absolute counts: they rely on a bag that held no herbs or ore before the box was opened.
    EXPECT_EQ(bag->getItemNum(200001), 2);
    EXPECT_EQ(bag->getItemNum(200002), 1);
}

}  // namespace
