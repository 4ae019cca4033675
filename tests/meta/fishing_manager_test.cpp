// Fishing: rods and baits loaded, migrated and saved; the seeded wait that
// never inverts; a cast, a strike inside and outside the window and a catch
// into the bag with its score and extras; automatic fishing's extras roll;
// the daily bait gift.
#include <gtest/gtest.h>

#include <cmath>

#include "account/global_info.h"
#include "app/game_context.h"
#include "engine/core/engine.h"
#include "engine/input/event_hub.h"
#include "engine/platform/random.h"
#include "hero/char_info.h"
#include "items/bag_mgr.h"
#include "meta/fishing_manager.h"
#include "meta_tables.h"
#include "save/save_fixture.h"
#include "unit/pet_mgr.h"
#include "unit/player.h"
#include "unit/player_controller.h"
#include "world/game_scene.h"

namespace {

using zib::FishingMananger;
using zib::GameContext;

// Ids from the fishing tables: the fish that bait 1001 brings, the extra item that comes with a
// catch, and the level used for the battle world.
constexpr int kFish = 200003;
constexpr int kMap = 200005;
constexpr int kFishingLevel = 9002;

// Each test works on a real archive with a fresh account and a hero in idle. What the fishing
// manager saves can therefore be read back from disk as well as through its own methods.
class FishingTest : public save_test::SaveTest {
protected:
    void SetUp() override {
        SaveTest::SetUp();
        save_test::installFishingTables();
        ASSERT_TRUE(openArchive());
        zib::BagMgr::instance()->init();
        account();
        selectHero();
        // The manager is started last, when the archive, bag, account and hero it works with are
        // in place.
        fm()->init();
        // The fixture itself is the tag under which the handler is registered. The handler writes
        // to a member, so it has to be removed by that same tag before the fixture goes away.
        app_->engine().eventHub().addCustom(
            FishingMananger::UPDATE_BAIT_EVENT, [this](eng::EventCustom*) { ++baitEvents; }, this);
    }
    void TearDown() override {
        app_->engine().eventHub().removeCustom(FishingMananger::UPDATE_BAIT_EVENT, this);
        dropHero();
        GameContext::shutdown();
        SaveTest::TearDown();
    }

    FishingMananger* fm() { return FishingMananger::instance(); }
    // The hero of a fishing level: the selected profile and its battle unit.
    void selectHero() {
        profile_ = zib::CharInfo::create(0);
        ASSERT_NE(profile_, nullptr);
        // The profile is held by a reference of its own, which dropHero() gives back. It points to
        // hero_, a member of the fixture, so it must be let go before the fixture ends.
        profile_->retain();
        profile_->player = &hero_;
        GameContext::charInfo = profile_;
        // The hero's states, started in idle.
        if (!hero_.getController()) hero_.changeController(new zib::PlayerController());
    }
    // The global pointer is cleared before the release, so nothing can reach a freed profile
    // through it. A second call finds null and does nothing.
    void dropHero() {
        GameContext::charInfo = nullptr;
        if (profile_) profile_->release();
        profile_ = nullptr;
    }
    int heroState() const { return hero_.getState(); }
    // Gives back the previous account before making a new one, so it can be called again after the
    // archive was reopened.
    void account() {
        if (GameContext::globalInfo) GameContext::globalInfo->release();
        GameContext::globalInfo = zib::GlobalInfo::create();
        GameContext::globalInfo->retain();
    }
    // Replaces the stored "Fishing" while the archive is closed and opens it
    // again.
    void storeFishingAndReopen(const std::string& text) {
        dropHero();
        GameContext::shutdown();
        {
            // The inner block closes the raw archive before the game opens the same file again.
            save_test::RawArchive raw(archivePath());
            ASSERT_TRUE(raw.put("Fishing", text));
        }
        // The data center is fetched anew because the shutdown ended the one held before.
        dc_ = zib::DataCenter::instance();
        ASSERT_TRUE(openArchive());
        zib::BagMgr::instance()->init();
        account();
        selectHero();
        fm()->init();
    }
    // -1 means that there is no entry for the template, which keeps it apart from an entry with 0
    // baits.
    int baitOf(int tempId) {
        auto it = fm()->baits().find(tempId);
        return it == fm()->baits().end() ? -1 : it->second->num;
    }

    int baitEvents = 0;
    zib::Player hero_;
    zib::CharInfo* profile_ = nullptr;
};

TEST_F(FishingTest, TheStartingRodIsGivenOnceAndAnOldBaitCountIsMigrated) {
    ASSERT_EQ(fm()->rods().size(), 1u);
    EXPECT_EQ(fm()->getEquipedFishingRod()->tempId, 1001);
    EXPECT_FLOAT_EQ(fm()->getEquipedFishingRod()->fishTime, 8.5f);
    EXPECT_EQ(fm()->getBaitNum(), 0);

    // The old form is a list with one element per bait, so twelve zeros become twelve baits of
    // template 1001. Afterwards the old list must be empty in the archive, or the next load would
    // add the same baits again.
    storeFishingAndReopen(R"({"fishingRods":[{"id":5,"tempId":1002},{"id":0,"tempId":1003}],)"
                          R"("baits":[0,0,0,0,0,0,0,0,0,0,0,0]})");
    ASSERT_EQ(fm()->rods().size(), 1u) << "the rod was given already; id 0 is no rod";
    EXPECT_EQ(fm()->getEquipedFishingRod()->id, 5);
    EXPECT_EQ(baitOf(1001), 12);
    std::string doc = docText("Fishing");
    EXPECT_NE(doc.find(R"("baits":[])"), std::string::npos) << doc;
    EXPECT_NE(doc.find(R"("baitsMap":[{"tempId":1001,"num":12}])"), std::string::npos) << doc;

    // Three cases in one list: -4 becomes 0, a missing "num" reads as 0, and the second entry for
    // 1002 with its 7 is ignored.
    storeFishingAndReopen(
        R"({"fishingRods":[{"id":9,"tempId":1001},{"id":3,"tempId":1003}],"baits":[],)"
        R"("baitsMap":[{"tempId":1002,"num":-4},{"tempId":1001},{"tempId":1002,"num":7}]})");
    EXPECT_EQ(fm()->getEquipedFishingRod()->id, 3) << "the smallest id is equipped";
    EXPECT_EQ(baitOf(1002), 0) << "negative reads 0; the first entry of a template stays";
    EXPECT_EQ(baitOf(1001), 0);
    EXPECT_EQ(fm()->genFishingRod(1002)->id, 10) << "one above the largest id";
}

TEST_F(FishingTest, TheWaitIsDrawnInItsRangeAndNeverInverts) {
    zib::FishingRod rod;
    struct Case {
        float fishTime;
        int hi;
    };
    // The upper end is the rod's time without its fraction, but at least 3: 8.5 gives 3 to 8, and
    // 3.9 gives 3 alone. Negative, NaN and infinite times also fall back to 3, so the range handed
    // to the random source stays in order.
    const Case cases[] = {{8.5f, 8}, {3.9f, 3},  {3.0f, 3}, {1.5f, 3},
                          {0.0f, 3}, {-7.0f, 3}, {NAN, 3},  {INFINITY, 3}};
    for (const Case& c : cases) {
        rod.fishTime = c.fishTime;
        std::set<int> seen;
        // With six equally likely values, 200 draws miss a given one with a chance of about 1 in
        // 10^16. Both ends of the range can therefore be checked without a fixed seed.
        for (int i = 0; i < 200; ++i) seen.insert(fm()->calWaitTime(rod));
        EXPECT_EQ(*seen.begin(), 3) << c.fishTime;
        EXPECT_EQ(*seen.rbegin(), c.hi) << c.fishTime;
    }
}

TEST_F(FishingTest, ACastAStrikeInsideTheWindowAndACatchIntoTheBag) {
    for (int i = 0; i < 3; ++i) fm()->genBait(1001);
    EXPECT_EQ(fm()->getBaitNum(), 3);
    EXPECT_EQ(
        save_test::RawArchive(archivePath()).rows()["Fishing"].find(R"({"tempId":1001,"num":3})"),
        std::string::npos)
        << "marked, not yet written; the bait use below flushes";

    // The seeded wait: the engine's source decides it.
    app_->engine().random().seed(77);
    // A second source with the same seed predicts the wait. This holds only as long as the wait is
    // the first number drawn in startFish(); another draw before it would break the comparison.
    eng::Random same(77);
    ASSERT_TRUE(fm()->startFish());
    EXPECT_EQ(heroState(), FishingMananger::STATE_CAST);
    EXPECT_FLOAT_EQ(fm()->getWaitFishTime(), static_cast<float>(same.intIn(3, 8)));
    EXPECT_FALSE(fm()->startFish()) << "already casting";

    // Struck before the bite: missed, no bait used.
    fm()->catchFish();
    // The reaction time was not yet set, so the strike counts as a miss and ends the cast. From
    // this state a new cast may start, while a further strike is ignored.
    EXPECT_EQ(heroState(), FishingMananger::STATE_END);
    EXPECT_EQ(fm()->getBaitNum(), 3);
    EXPECT_EQ(app_->countLog("tips 549"), 1u);
    fm()->catchFish();
    EXPECT_EQ(app_->countLog("tips 549"), 1u) << "no second miss prompt";

    ASSERT_TRUE(fm()->startFish());
    // Setting the reaction time opens the window by hand, without running the wait. A strike
    // inside it uses one bait, sends the bait event and writes the new count to the archive at
    // once.
    fm()->setReactionFishTime(0.6f);  // the bite
    fm()->catchFish();
    EXPECT_EQ(heroState(), FishingMananger::STATE_CATCH);
    EXPECT_EQ(fm()->getBaitNum(), 2);
    EXPECT_EQ(baitEvents, 1);
    EXPECT_NE(
        save_test::RawArchive(archivePath()).rows()["Fishing"].find(R"({"tempId":1001,"num":2})"),
        std::string::npos);
    fm()->catchFish();
    EXPECT_EQ(fm()->getBaitNum(), 2) << "nothing more during the catch";

    auto fish = fm()->genFish(*fm()->getEquipedBaitData());
    ASSERT_NE(fish, nullptr);
    EXPECT_EQ(fish->id, kFish);
    EXPECT_EQ(fish->score, 40);
    EXPECT_FLOAT_EQ(fish->value, 12.0f);
    fm()->setCurFish(std::move(fish));
    // The extras are only prepared here, like the fish above. endFish() then moves both into the
    // bag and adds the fish's 40 points.
    fm()->genAdditionalReward(*fm()->getEquipedFishingRod());
    int score = GameContext::globalInfo->getFishingScore();
    fm()->endFish(true, true);
    EXPECT_EQ(zib::BagMgr::instance()->getItemNum(kFish), 1);
    EXPECT_EQ(zib::BagMgr::instance()->getItemNum(kMap), 2);
    EXPECT_EQ(GameContext::globalInfo->getFishingScore(), score + 40);
    EXPECT_EQ(heroState(), FishingMananger::STATE_END);
    fm()->endFish(true, true);
    EXPECT_EQ(zib::BagMgr::instance()->getItemNum(kFish), 1) << "a cast ends once";

    // A fish that got away.
    ASSERT_TRUE(fm()->startFish());
    // The first argument says whether the fish was caught; with false there is a prompt and the
    // bag stays as it was.
    fm()->endFish(false, true);
    EXPECT_EQ(app_->countLog("prompt 552"), 1u);
    EXPECT_EQ(zib::BagMgr::instance()->getItemNum(kFish), 1);
}

// The roll is 0..100 against the whole chance: with chance 0 a roll of 0
// still grants the extras.
TEST_F(FishingTest, AutomaticFishingKeepsItsExtrasRoll) {
    EXPECT_FALSE(fm()->canAutoFishing());
    // Owning this one pet is what opens automatic fishing. Starting it asks for bait as well, and
    // the two conditions are checked one after the other.
    ASSERT_NE(zib::PetMgr::instance()->genPet(FishingMananger::AUTO_FISHING_PET), nullptr);
    EXPECT_TRUE(fm()->canAutoFishing());
    EXPECT_FALSE(fm()->startAutoFishing()) << "no bait";
    for (int i = 0; i < 4; ++i) fm()->genBait(1001);
    ASSERT_TRUE(fm()->startAutoFishing());
    EXPECT_EQ(heroState(), FishingMananger::STATE_AUTO);

    // Looks for a seed whose first number from 0 to 100 is the wanted one. 0 is the answer for
    // "not found", so the search starts at 1.
    auto seedRolling = [](int64_t wanted) {
        for (uint32_t s = 1; s < 100000; ++s)
            if (eng::Random(s).intIn(0, 100) == wanted) return s;
        return 0u;
    };
    uint32_t zero = seedRolling(0);
    uint32_t one = seedRolling(1);
    ASSERT_NE(zero, 0u);
    ASSERT_NE(one, 0u);
    // The roll of 1 is above the chance of 0 and brings the fish alone, while the roll of 0 is not
    // above it and adds two maps. In both runs the roll has to be the first number drawn after
    // seeding.
    app_->engine().random().seed(one);
    fm()->autoFishing();
    EXPECT_EQ(zib::BagMgr::instance()->getItemNum(kFish), 1);
    EXPECT_EQ(zib::BagMgr::instance()->getItemNum(kMap), 0);
    app_->engine().random().seed(zero);
    fm()->autoFishing();
    EXPECT_EQ(zib::BagMgr::instance()->getItemNum(kFish), 2);
    EXPECT_EQ(zib::BagMgr::instance()->getItemNum(kMap), 2);
    EXPECT_EQ(fm()->getBaitNum(), 2);
    EXPECT_EQ(GameContext::globalInfo->getFishingScore(), 80);

    // Out of bait, the pets of the battle world end their show.
    zib::GameScene world(kFishingLevel, nullptr);
    // The battle world is a local object, so the global pointer is cleared again below, before the
    // object is gone.
    GameContext::gameScene = &world;
    // Two baits are left, and these two runs use them up without ending the show. The third run
    // finds none, brings no fish and ends it, which leaves four fish in all.
    fm()->autoFishing();
    fm()->autoFishing();
    EXPECT_EQ(app_->countLog("automatic fishing ends"), 0u);
    fm()->autoFishing();
    EXPECT_EQ(app_->countLog("automatic fishing ends"), 1u) << "out of bait";
    GameContext::gameScene = nullptr;
    EXPECT_EQ(zib::BagMgr::instance()->getItemNum(kFish), 4);
}

TEST_F(FishingTest, TheDailyBaitGiftIsGivenOncePerDay) {
    const int64_t day = 1767225600;  // 2026-01-01 00:00 UTC
    // A time of 0 means that the clock is not known yet; a gift now would be booked on the wrong
    // day.
    fm()->rewardEveryDay(0);
    EXPECT_EQ(fm()->getBaitNum(), 0) << "time unknown";
    fm()->rewardEveryDay(day + 3600);
    EXPECT_EQ(baitOf(1001), 30);
    EXPECT_EQ(app_->countLog("tips 553"), 1u);
    EXPECT_EQ(baitEvents, 1);
    fm()->rewardEveryDay(day + 7200);
    EXPECT_EQ(baitOf(1001), 30);
    EXPECT_EQ(app_->countLog("tips 554"), 1u);
    // Exactly 86400 seconds after the first day's start plus nothing else is already the next day,
    // so another 30 baits arrive.
    fm()->rewardEveryDay(day + 86400);
    EXPECT_EQ(baitOf(1001), 60);
    auto rows = save_test::RawArchive(archivePath()).rows();
    EXPECT_NE(rows["Fishing"].find(R"({"tempId":1001,"num":60})"), std::string::npos);

    // Past 2038 the day of the last gift is kept whole.
    const int64_t late = (int64_t{1} << 31) + 3600;
    // 2147487248 does not fit a signed 32-bit number. If the stored time were cut, the call a
    // minute later would look like another day and give 30 more.
    fm()->rewardEveryDay(late);
    EXPECT_EQ(baitOf(1001), 90);
    fm()->rewardEveryDay(late + 60);
    EXPECT_EQ(baitOf(1001), 90) << "the same day";
    rows = save_test::RawArchive(archivePath()).rows();
    EXPECT_NE(rows["Simples"].find("\"rewardEveryDayTime\":" + std::to_string(late)),
              std::string::npos)
        << rows["Simples"];
}

}  // namespace
