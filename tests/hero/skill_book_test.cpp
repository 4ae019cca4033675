// Skill books teach the selected hero: one picked up goes from the bag
// through item use into the hero's skills and stays learned after a reopen;
// what the hero already knows counts as learned, a skill the content lacks
// refuses the book, and book 1 also equips its skill.
#include <gtest/gtest.h>

#include "hero_fixture.h"
#include "meta/item_use_manager.h"

namespace {

using hero_test::HeroTest;
using zib::ItemUseManager;

TEST_F(HeroTest, ASkillBookPickedUpTeachesTheHeroForGood) {
    ASSERT_TRUE(openArchive());
    ASSERT_EQ(hero()->getSkillInfo(10034), nullptr);
    // A pick-up in a battle gives the item to the bag, which reads the book
    // at once.
    EXPECT_NE(zib::BagMgr::instance()->addItem(200013, 1, -1, true), 0);
    EXPECT_EQ(zib::BagMgr::instance()->getItemNum(200013), 0) << "read, never kept";
    EXPECT_EQ(hero()->getSkillLv(10034), 1);
    EXPECT_EQ(app_->countLog("tips 52: Learned from Whirlwind"), 1u);

    reopen();
    EXPECT_EQ(hero()->getSkillLv(10034), 1) << "stored in the hero's skills";
}

TEST_F(HeroTest, ABookTeachesOnlyWhatTheContentHasAndBookOneEquipsItsSkill) {
    ASSERT_TRUE(openArchive());
    // 10015 is known from the start: the book still counts as read.
    EXPECT_TRUE(ItemUseManager::useSkillBook(600015));
    EXPECT_EQ(hero()->getSkillLv(10015), 1);

    // The second skill is missing from the content: the first stays
    // learned, the book is refused and no prompt is shown.
    app_->clearLog();
    EXPECT_FALSE(ItemUseManager::useSkillBook(600099));
    EXPECT_EQ(hero()->getSkillLv(10035), 1);
    EXPECT_EQ(hero()->getSkillInfo(19999), nullptr);
    EXPECT_EQ(app_->countLog("tips 52"), 0u);

    EXPECT_TRUE(ItemUseManager::useSkillBook(1));
    EXPECT_EQ(hero()->getSkillLv(10033), 1);
    EXPECT_EQ(hero()->getSkillEquipIdx(10033), 0) << "into the lowest empty slot";
    EXPECT_FALSE(ItemUseManager::useSkillBook(424242)) << "no such book";

    reopen();
    EXPECT_EQ(hero()->getEquipSkillId(0), 10033);
    EXPECT_EQ(hero()->getSkillLv(10035), 1);
}

TEST_F(HeroTest, WithoutASelectedHeroABookIsNotRead) {
    ASSERT_TRUE(openArchive());
    zib::CharInfo* selected = hero();
    zib::GameContext::charInfo = nullptr;
    EXPECT_FALSE(ItemUseManager::useSkillBook(600034));
    zib::GameContext::charInfo = selected;
    EXPECT_EQ(hero()->getSkillInfo(10034), nullptr);
}

}  // namespace
