// The content store's lottery rows reach the bag by every road that draws
// from them: decomposing equipment, opening a lottery box and landing a fish.
#include <gtest/gtest.h>

#include "account/global_info.h"
#include "app/game_context.h"
#include "hero/char_info.h"
#include "hero/equip_prop_mgr.h"
#include "items/bag_mgr.h"
#include "items/item.h"
#include "items/slot_list.h"
#include "meta/fishing_manager.h"
#include "meta_tables.h"
#include "save/save_fixture.h"
#include "unit/player.h"

namespace {

using zib::GameContext;

constexpr int kFish = 200003;

class LotteryRewardsTest : public save_test::SaveTest {
protected:
    void SetUp() override {
        SaveTest::SetUp();
        save_test::installFishingTables();
        ASSERT_TRUE(openArchive());
        zib::BagMgr::instance()->init();
        GameContext::globalInfo = zib::GlobalInfo::create();
        GameContext::globalInfo->retain();
        zib::FishingMananger::instance()->init();
        // A catch lands while the hero fishes.
        profile_ = zib::CharInfo::create(0);
        ASSERT_NE(profile_, nullptr);
        profile_->retain();
        profile_->player = &hero_;
        GameContext::charInfo = profile_;
    }
    void TearDown() override {
        GameContext::charInfo = nullptr;
        if (profile_) profile_->release();
        GameContext::shutdown();
        SaveTest::TearDown();
    }

    zib::Player hero_;
    zib::CharInfo* profile_ = nullptr;
};

// Table 95 rolls its one entry, a fish, at chance 100: each road gives one.
TEST_F(LotteryRewardsTest, ARowAtChanceOneHundredGivesItsItemThroughEveryRoad) {
    zib::BagMgr* bag = zib::BagMgr::instance();
    ASSERT_EQ(bag->getItemNum(kFish), 0);

    ASSERT_NE(bag->addItem(100001, 1, -1, true), 0);
    zib::Slot* sword = bag->bag(zib::BAG_EQUIP)->getItemSlot(100001);
    ASSERT_NE(sword, nullptr);
    EXPECT_EQ(zib::EquipPropMgr::instance()->equipDecompose(sword, true), 1);
    EXPECT_EQ(bag->getItemNum(100001), 0) << "decomposed";
    EXPECT_EQ(bag->getItemNum(kFish), 1) << "decomposition";

    ASSERT_NE(bag->addItem(200008, 1, -1, true), 0);
    EXPECT_EQ(bag->getItemNum(200008), 0) << "opened on pick-up";
    EXPECT_EQ(bag->getItemNum(kFish), 2) << "lottery box";

    zib::FishingMananger* fishing = zib::FishingMananger::instance();
    fishing->genBait(1003);
    auto fish = fishing->genFish(*fishing->baits().at(1003));
    ASSERT_NE(fish, nullptr);
    EXPECT_EQ(fish->id, kFish);
    fishing->setCurFish(std::move(fish));
    fishing->endFish(true, false);
    EXPECT_EQ(bag->getItemNum(kFish), 3) << "fishing catch";
}

}  // namespace
