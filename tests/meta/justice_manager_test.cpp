// Chivalry quests: the empty states every caller meets, and a step reward
// granted once, only when the step was reached.
#include <gtest/gtest.h>

#include "data/resource_manager.h"
#include "items/bag_mgr.h"
#include "meta/justice_manager.h"
#include "meta_tables.h"
#include "save/save_fixture.h"

namespace {

using zib::JusticeManager;

class JusticeTest : public save_test::SaveTest {
protected:
    void SetUp() override {
        SaveTest::SetUp();
        JusticeManager::getInstance()->reset();
        eng::ValueMap rows;
        rows.set("1004",
                 eng::ValueMap{{"id", 1004}, {"lotto1", 71}, {"lotto2", 72}, {"lotto3", 73}});
        zib::ResourceManager::instance().loadTempData("JusticeData.plist", rows);
        save_test::installMetaItems();
        save_test::installLotteries();
        ASSERT_TRUE(openArchive());
        zib::BagMgr::instance()->init();
    }
    void TearDown() override {
        JusticeManager::getInstance()->reset();
        zib::BagMgr::destroyInstance();
        SaveTest::TearDown();
    }
};

TEST_F(JusticeTest, EveryLevelMeetsAnEmptyRecordAndNothingIsGranted) {
    JusticeManager* m = JusticeManager::getInstance();
    // Step 1 has a table: still nothing is granted.
    m->buildJusticeQuest();
    for (int type = 0; type <= 9; ++type) EXPECT_FALSE(m->isMatchQuestType(type));
    m->recordSkillNum(3);
    m->recordDamage(100);
    m->recordHitDamage(-5);
    m->recordHitTime();
    m->recordAirHitDmg(7);
    m->endQuest();
    m->destroyJusticeQuest();

    std::string before = docText(zib::DataCenter::G_JUSTICE);
    dc_->flush(true);
    for (int level : {0, 1004, 9002, -1}) {
        const auto& rec = m->getJusticeDataById(level);
        EXPECT_EQ(rec.id, 0);
        EXPECT_EQ(rec.level, 0);
        for (int step = 0; step <= 4; ++step) EXPECT_FALSE(m->getAwardById(level, step, true));
        for (const auto& [step, taken] : rec.rewards) EXPECT_EQ(taken, 0) << step;
    }
    dc_->updateJusticeDBRecord(1004);
    EXPECT_EQ(zib::BagMgr::instance()->getItemNum(200001), 0);
    EXPECT_EQ(docText(zib::DataCenter::G_JUSTICE), before);
    EXPECT_TRUE(dc_->getDirtyMap().empty());
}

// A filled record (none is in this game, but the rules hold): each reached
// step once, the record written with it.
TEST_F(JusticeTest, AReachedStepIsRewardedOnceAndWritten) {
    JusticeManager* m = JusticeManager::getInstance();
    // Only step 2's table (72) gives herbs: the right table was drawn.
    auto& rec = m->getJusticeDataById(1004);
    rec.id = 1004;
    rec.level = 2;
    EXPECT_FALSE(m->getAwardById(1004, 3, true)) << "not reached";
    EXPECT_TRUE(m->getAwardById(1004, 2, true));
    EXPECT_FALSE(m->getAwardById(1004, 2, true)) << "already taken";
    EXPECT_EQ(zib::BagMgr::instance()->getItemNum(200001), 2);
    EXPECT_NE(
        docText(zib::DataCenter::G_JUSTICE).find(R"({"id":1004,"level":2,"rewards":"0|1|0"})"),
        std::string::npos)
        << docText(zib::DataCenter::G_JUSTICE);

    auto& other = m->getJusticeDataById(5555);
    other.id = 5555;
    other.level = 3;
    EXPECT_FALSE(m->getAwardById(5555, 1, true)) << "no JusticeData row";
    EXPECT_EQ(other.rewards[1], 0);
}

}  // namespace
