// The hero profile over a real archive: a new hero, levelling, properties and
// power, skills, passives, and what survives a reopen.
#include <string>
#include <vector>

#include "hero/award_rec_manager.h"
#include "hero_fixture.h"
#include "host/analytics/analytics_recorder.h"
#include "sdk/tdga.h"

namespace hero_test {
namespace {

using zib::AchievementManager;
using zib::CharInfo;

// Power of a property set, written out by hand: attribute points feed the
// fighting values, then 2 x (atk + 2 def) + hp + 20 crit.
int handPower(int atk, int def, int hp, int crit, int lidao, int naili, int tizhi, int huixin) {
    // The points are turned into fighting values first, so one point of lidao is worth 2 x 12 = 24
    // power, naili 4 x 6 = 24, tizhi 30 and huixin 20.
    atk += 12 * lidao;
    def += 6 * naili;
    hp += 30 * tizhi;
    crit += huixin;
    return 2 * (atk + 2 * def) + hp + 20 * crit;
}

TEST_F(HeroTest, NewArchiveHeroZeroStartsAtLevelOneWithItsStartSkills) {
    ASSERT_TRUE(openArchive());
    CharInfo* h = hero();
    ASSERT_NE(h, nullptr);
    EXPECT_EQ(h->getJob(), 0);
    EXPECT_EQ(h->getLevel(), 1);
    EXPECT_EQ(h->getExp(), 0);
    EXPECT_EQ(h->getLevelExp(), 100);
    EXPECT_EQ(h->maxSp(), growthSp(1));
    ASSERT_EQ(h->getSkills().size(), 2u);
    EXPECT_EQ(h->getSkillLv(10015), 1);
    EXPECT_EQ(h->getSkillLv(10023), 1);
    // 0 stands for an empty slot: the start skills are known but not equipped.
    EXPECT_EQ(h->getEquipSkillId(0), 0);
    EXPECT_EQ(h->weaponId(), 101);
    EXPECT_EQ(h->fashionId(), 1);
    EXPECT_EQ(h->getAvatarName(), "warriornew");
    // No points are spent yet, so power is the growth of level 1 plus 20 x 5 = 100 for the
    // starting crit.
    EXPECT_EQ(h->power(), handPower(growthAtk(1), growthDef(1), growthHp(1), 5, 0, 0, 0, 0));

    // The three stored ranks are padded to twenty and stored at once.
    std::string twenty = "0";
    for (int i = 1; i < 20; ++i) twenty += "|0";
    EXPECT_EQ(baseText("ranktop"), twenty);
    // A missing entry and a false one both mean that nothing waits to be saved. The count check
    // comes first because at() throws on a missing key.
    EXPECT_FALSE(dc_->getDirtyMap().count("ZS_Base") && dc_->getDirtyMap().at("ZS_Base"));

    // Two books are known, which feeds the skills-known achievement once,
    // also across reopens.
    EXPECT_EQ(AchievementManager::instance().getAchieveData(3)->value, 2);
    // The reopen loads the same two books again. The value must stay at 2, not grow to 4.
    reopen();
    EXPECT_EQ(AchievementManager::instance().getAchieveData(3)->value, 2);
}

// The analytics account, keyed by the SDK's device id, hears the level when
// the hero is loaded and at every rise.
TEST_F(HeroTest, TheAnalyticsAccountCarriesTheHerosLevel) {
    tdga::Recorder& recorder = tdga::Recorder::instance();
    // The recorder is shared by the whole process. It is cleared here so that earlier entries are
    // not counted, and again at the end so that none are left behind.
    recorder.reset();
    auto levels = [&] {
        std::vector<std::string> out;
        for (const auto& e : recorder.log().entries(tdga::Recorder::kChannel, "account.level"))
            out.push_back(e.args);
        return out;
    };
    const std::string device = "{\"accountId\":\"" + tdga::Analytics::deviceId() + "\",";
    ASSERT_TRUE(openArchive());
    EXPECT_EQ(levels(), std::vector<std::string>{device + "\"level\":1}"});
    // Level 2 costs 100 and level 3 costs 200, so 300 is exactly two rises. With the entry from
    // loading that makes three: one is sent per level, not one per call.
    hero()->addExp(300, false);  // two levels
    EXPECT_EQ(levels().size(), 3u);
    EXPECT_EQ(levels().back(), device + "\"level\":3}");
    recorder.reset();
}

TEST_F(HeroTest, ExperienceOverThreeLevelsFeedsAnAchievementClaimedOnce) {
    ASSERT_TRUE(openArchive());
    const int money = account_->getMoney();
    AchievementManager& am = AchievementManager::instance();
    EXPECT_FALSE(am.getAchieveReward(1)) << "not reached yet";

    // 100 + 200 + 300 for levels 2, 3 and 4, and 50 over.
    hero()->addExp(650, false);
    // Crossing three levels in one call must leave the same state as three single rises: 650 - 600
    // = 50 stays as experience, and level 5 then asks for 400.
    EXPECT_EQ(hero()->getLevel(), 4);
    EXPECT_EQ(hero()->getExp(), 50);
    EXPECT_EQ(hero()->getLevelExp(), 400);
    EXPECT_EQ(baseText("level"), "4");
    EXPECT_EQ(baseText("exp"), "50");
    EXPECT_EQ(hero()->maxSp(), growthSp(4));
    EXPECT_EQ(am.getAchieveData(1)->value, 4);
    EXPECT_EQ(am.getAchieveData(2)->value, 4);
    // The record moved on to 4 as the hero rose, yet the message of reaching it is logged a single
    // time.
    EXPECT_EQ(app_->countLog("Reached: A1"), 1u);

    EXPECT_TRUE(am.getAchieveReward(1));
    EXPECT_EQ(account_->getMoney(), money + 1000);
    EXPECT_EQ(account_->getAchievePoint(), 10);
    // A second claim, and a claim of the one not reached, pay nothing.
    EXPECT_FALSE(am.getAchieveReward(1));
    EXPECT_FALSE(am.getAchieveReward(2));
    EXPECT_EQ(account_->getMoney(), money + 1000);

    reopen();
    EXPECT_EQ(hero()->getLevel(), 4);
    EXPECT_EQ(hero()->getExp(), 50);
    // The stored mark is what stops a second claim after the reopen; the reached value alone would
    // allow it again.
    EXPECT_EQ(am.getAchieveData(1)->reward, 1);
    EXPECT_EQ(am.getAchievePoint(), 10);
    EXPECT_EQ(account_->getAchievePoint(), 10);
    EXPECT_FALSE(am.getAchieveReward(1));
    EXPECT_EQ(account_->getMoney(), money + 1000);
    // 1 is taken and 2 not reached, but 3 (two skills known) waits.
    EXPECT_TRUE(am.canGetRewardByBigType(1));
    EXPECT_TRUE(am.getAchieveReward(3));
    EXPECT_FALSE(am.canGetRewardByBigType(1));
    // The 10 points of the first claim plus 5 for this one.
    EXPECT_EQ(account_->getAchievePoint(), 15);
}

TEST_F(HeroTest, LevelStopsAtOneHundredWithNoExperienceLeft) {
    ASSERT_TRUE(openArchive());
    hero()->setLevel(99, true);
    // A level costs 100 times its number. 9900 lifts the hero from 99 to 100, and the remaining
    // 15000 must be dropped, as there is no level left to spend it on.
    hero()->addExp(99 * 100 + 100 * 100 + 5000, false);
    EXPECT_EQ(hero()->getLevel(), 100);
    EXPECT_EQ(hero()->getExp(), 0);
    EXPECT_EQ(baseText("level"), "100");
    hero()->addExp(10, false);
    EXPECT_EQ(hero()->getExp(), 0);
    // Above the last growth row the hero keeps the last growth.
    EXPECT_EQ(hero()->maxSp(), growthSp(5));
}

TEST_F(HeroTest, FinalPowerMatchesAHandComputedValueAndSurvivesAReopen) {
    ASSERT_TRUE(openArchive());
    hero()->addExp(300, false);  // level 3
    hero()->setAddProp("lidao", 3, true);
    hero()->setAddProp("naili", 2, true);
    // The value started at 0, so taking 5 away leaves 0. It also gives back no points: the spent
    // total below is 3 + 2 = 5.
    hero()->setAddProp("tizhi", -5, true);  // never below 0
    const int want = handPower(growthAtk(3), growthDef(3), growthHp(3), 5, 3, 2, 0, 0);
    // The fixed number guards against handPower and the hero drifting together. Of the 1376, lidao
    // gives 2 x 36 = 72, naili 4 x 12 = 48 and crit 100; the growth of level 3 makes up the other
    // 1156.
    ASSERT_EQ(want, 1376);
    EXPECT_EQ(hero()->power(), want);
    EXPECT_EQ(hero()->getPointsSpent(), 5);
    EXPECT_EQ(hero()->getRemainingPoints(), 15 - 5);
    EXPECT_EQ(baseText("tizhi"), "0");

    // Play bonuses count but are not stored.
    EXPECT_TRUE(hero()->addOtherProp(1, 10, true));
    EXPECT_EQ(hero()->power(), want + 20);
    // An unknown property number is refused and leaves the power as it was, so the maximum below
    // is still want + 20.
    EXPECT_FALSE(hero()->addOtherProp(9, 10, true));
    EXPECT_EQ(hero()->getMaxPower(), want + 20);

    reopen();
    EXPECT_EQ(hero()->getLevel(), 3);
    // The bonus of 20 is gone after the reopen, while the points set with setAddProp are back.
    EXPECT_EQ(hero()->power(), want);
    EXPECT_EQ(hero()->atk(), growthAtk(3) + 36);
    EXPECT_EQ(hero()->def(), growthDef(3) + 12);
}

TEST_F(HeroTest, RankTopKeepsTheBetterRank) {
    ASSERT_TRUE(openArchive());
    hero()->setRankTop(1, 5);
    struct Case {
        int rank;
        int kept;
    };
    // A smaller number is the better rank, so 7 does not replace 5 but 3 does. 0 and negative
    // numbers are no ranks and must not win by being small.
    for (Case c : {Case{7, 5}, Case{0, 5}, Case{-2, 5}, Case{3, 3}}) {
        hero()->setRankTop(1, c.rank);
        EXPECT_EQ(hero()->rankTop(1), c.kept) << "rank " << c.rank;
    }
    // Twenty ranks are kept, numbered from 1. Reading number 21 gives 0 and writing it changes
    // nothing.
    EXPECT_EQ(hero()->rankTop(21), 0);
    hero()->setRankTop(21, 1);
    reopen();
    EXPECT_EQ(hero()->rankTop(1), 3);
    EXPECT_EQ(baseText("ranktop").substr(0, 4), "3|0|");
}

TEST_F(HeroTest, PairedSkillsRiseTogetherAndArePaidOnlyWhenBothCostsAreCovered) {
    ASSERT_TRUE(openArchive());
    EXPECT_FALSE(hero()->upgradeSkill(10031, true, false)) << "not learned";
    ASSERT_TRUE(hero()->learnSkill(10031));
    EXPECT_FALSE(hero()->upgradeSkill(10031, true, false)) << "pair not learned";
    ASSERT_TRUE(hero()->learnSkill(10032));
    EXPECT_FALSE(hero()->learnSkill(99999));

    // Adding the difference sets the purse to exactly 1000, whatever a new account starts with.
    ASSERT_TRUE(account_->addMoney(1000 - account_->getMoney(), 0, false));
    // The first rise costs 300. It is paid once, though both books of the pair go up.
    EXPECT_TRUE(hero()->upgradeSkill(10031, true, false));
    EXPECT_EQ(account_->getMoney(), 700);
    EXPECT_EQ(hero()->getSkillLv(10031), 2);
    EXPECT_EQ(hero()->getSkillLv(10032), 2);

    // Level 2 costs 500 gold and 4 diamonds: the gold is there, the
    // diamonds are not, so nothing is paid.
    EXPECT_FALSE(hero()->upgradeSkill(10031, true, false));
    EXPECT_EQ(account_->getMoney(), 700);
    EXPECT_EQ(hero()->getSkillLv(10031), 2);

    // With the 4 diamonds added both costs are covered: 700 - 500 leaves 200 gold and no diamonds.
    ASSERT_TRUE(account_->addCash(4, 1, false));
    EXPECT_TRUE(hero()->upgradeSkill(10031, true, false));
    EXPECT_EQ(account_->getMoney(), 200);
    EXPECT_EQ(account_->getCash(), 0);

    // This call takes the book from level 1 straight to 3, its maximum, so the next rise is
    // refused even though it is unpaid.
    EXPECT_TRUE(hero()->upgradeSkill(10023, false, true));
    EXPECT_EQ(hero()->getSkillLv(10023), 3);
    EXPECT_FALSE(hero()->upgradeSkill(10023, false, false)) << "at the book's maximum";

    reopen();
    EXPECT_EQ(hero()->getSkillLv(10031), 3);
    EXPECT_EQ(hero()->getSkillLv(10032), 3);
    EXPECT_EQ(hero()->getSkillLv(10023), 3);
}

TEST_F(HeroTest, ABookWhosePriceRowIsMissingIsNotUpgradedForFree) {
    ASSERT_TRUE(openArchive());
    ASSERT_EQ(hero()->getSkillLv(10015), 1);
    const int money = account_->getMoney();
    // Without a price row a paid rise must fail and not count as costing 0.
    EXPECT_FALSE(hero()->upgradeSkill(10015, true, false));
    EXPECT_EQ(hero()->getSkillLv(10015), 1);
    EXPECT_EQ(account_->getMoney(), money);
    EXPECT_TRUE(hero()->upgradeSkill(10015, false, false)) << "unpaid rises need no price";
    EXPECT_EQ(hero()->getSkillLv(10015), 2);
}

TEST_F(HeroTest, APairLeftBehindIsBroughtLevelAtTheNextLoad) {
    ASSERT_TRUE(openArchive());
    ASSERT_TRUE(hero()->learnSkill(10031));
    ASSERT_TRUE(hero()->learnSkill(10032));
    // Writing one level straight into the save skips upgradeSkill, which raises both books, and so
    // leaves the pair at 6 and 1.
    dc_->setCharSkill(10031, 6);
    reopen();
    EXPECT_EQ(hero()->getSkillLv(10031), 6);
    EXPECT_EQ(hero()->getSkillLv(10032), 6);
    // A second reopen shows that the level of the partner was put right in the save too.
    reopen();
    EXPECT_EQ(hero()->getSkillLv(10032), 6);
}

TEST_F(HeroTest, EquippedSkillsFillTheLowestSlotAndLeadTheBattleList) {
    ASSERT_TRUE(openArchive());
    // The slots fill in the order of the calls: 10023 takes 0, 10015 takes 1 and 10033 takes 2.
    // Equipping 10023 again succeeds without using another slot.
    EXPECT_TRUE(hero()->autoEquipSkill(10023));
    EXPECT_TRUE(hero()->autoEquipSkill(10015));
    EXPECT_TRUE(hero()->autoEquipSkill(10023)) << "already equipped";
    EXPECT_TRUE(hero()->autoEquipSkill(10033));
    EXPECT_FALSE(hero()->autoEquipSkill(10034)) << "three slots taken";
    EXPECT_EQ(hero()->getSkillEquipIdx(10015), 1);
    EXPECT_EQ(hero()->getSkillEquipIdx(10034), -1);

    std::vector<int> want;
    // The expected order is 10001 to 10013, then 10000, then the equipped skills by slot. The
    // vectors are compared whole, so a change of order fails as well.
    for (int id = 10001; id <= 10013; ++id) want.push_back(id);
    for (int id : {10000, 10023, 10015, 10033}) want.push_back(id);
    EXPECT_EQ(hero()->getBattleSkillIdList(), want);

    // Entering level 1012 from no scene, the skill it teaches is preloaded.
    const int level = zib::GameContext::curLevel_;
    zib::GameContext::curLevel_ = 1012;
    want.push_back(10014);
    EXPECT_EQ(hero()->getBattleSkillIdList(), want);
    zib::GameContext::curLevel_ = level;

    reopen();
    EXPECT_EQ(hero()->getEquipSkillId(0), 10023);
    EXPECT_EQ(hero()->getEquipSkillId(2), 10033);
}

TEST_F(HeroTest, PassiveSkillsStackByTheirModeAndKeepTheirChances) {
    ASSERT_TRUE(openArchive());
    CharInfo* h = hero();
    h->setPassiveSkill(20006);
    h->setPassiveSkill(20016);
    EXPECT_FLOAT_EQ(h->getPassiveSkillValue(6, 0), 15.0f) << "mode 1 adds up";
    // 20106 falls under the same type 6 but does not add: |-20| is larger than 15, so it replaces
    // the sum and its option with its own.
    h->setPassiveSkill(20106);
    EXPECT_FLOAT_EQ(h->getPassiveSkillValue(6, 0), -20.0f) << "larger absolute value wins";
    EXPECT_EQ(h->getPassiveSkills().at(6).option, 7);

    h->setPassiveSkill(20008);
    EXPECT_FLOAT_EQ(h->getPassiveSkillAttackPct(4, true), 0.0f);
    EXPECT_FLOAT_EQ(h->getPassiveSkillAttackPct(5, true), 15.0f);
    EXPECT_FLOAT_EQ(h->getPassiveSkillAttackPct(5, false), -5.0f);

    h->setPassiveSkill(20007);
    // The value depends on a random draw, so it is read many times. Fifty hits in a row show that
    // this chance always pays.
    for (int i = 0; i < 50; ++i) ASSERT_FLOAT_EQ(h->getPassiveSkillValue(7, 0), 40.0f);
    EXPECT_FLOAT_EQ(h->getPassiveSkillValue(9, 0), 0.0f) << "no entry";

    // A chance of 0 never pays: the draw is 1 to 100.
    CharInfo* other = hero()->genFakeCharInfo();
    other->setPassiveSkill(20017);
    for (int i = 0; i < 200; ++i) ASSERT_FLOAT_EQ(other->getPassiveSkillValue(7, 0), 0.0f);
    // An id without a row has to be passed over quietly, and a null skill has type 0.
    h->setPassiveSkill(99999);
    EXPECT_EQ(CharInfo::getPassiveSkillType(nullptr), 0);
}

TEST_F(HeroTest, ForgeSkillsMatchWholeParts) {
    ASSERT_TRUE(openArchive());
    // The list is put in the cache as text joined by bars. Id 10 is the start of 1001 but not a
    // whole part, so it must not match.
    dc_->setCache(zib::DataCenter::G_FORGE_SKILL, "skillList", eng::Value("1001|2002"));
    EXPECT_TRUE(hero()->hasForgeSkill("1001"));
    EXPECT_TRUE(hero()->hasForgeSkill("2002"));
    EXPECT_FALSE(hero()->hasForgeSkill("10"));
    EXPECT_FALSE(hero()->hasForgeSkill(""));
}

TEST_F(HeroTest, IdentityIsSetOnceAndAFakeCopyNeverLevels) {
    ASSERT_TRUE(openArchive());
    // The first id and the first name stay; the later calls are ignored, and the reopen shows
    // which values were stored.
    hero()->setCid(77);
    hero()->setCid(88);
    hero()->setCname("Rin");
    hero()->setCname("Other");
    reopen();
    EXPECT_EQ(hero()->cid(), 77);
    EXPECT_EQ(hero()->cname(), "Rin");

    CharInfo* fake = hero()->genFakeCharInfo();
    ASSERT_NE(fake, nullptr);
    EXPECT_TRUE(fake->isFakeInfo());
    // The copy ignores both ways of levelling. The stored level is checked as well, because a copy
    // that saved itself would overwrite the real hero's.
    fake->addExp(1000, false);
    fake->setLevel(5, true);
    EXPECT_EQ(fake->getLevel(), 1);
    EXPECT_EQ(baseText("level"), "1");

    hero()->saveMemento({10.0f, 20.0f, 1001, 37});
    ASSERT_NE(hero()->getMemento(), nullptr);
    EXPECT_EQ(hero()->getMemento()->panelId, 37);
    hero()->deleteMemento();
    EXPECT_EQ(hero()->getMemento(), nullptr);
    EXPECT_FALSE(hero()->hasRevivePos());
    hero()->setRevivePos(3.0f, 4.0f);
    EXPECT_TRUE(hero()->hasRevivePos());
}

}  // namespace
}  // namespace hero_test
