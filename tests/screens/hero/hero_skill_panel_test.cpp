// The hero skill screen, opened through the panel registry over the demo's
// archive 1 and used by its widget names. The demo's books, in id order:
//   600015 Whirlwind (active, known at level 1, price row 2: gold3 100,
//          diamond3 0, gold4 150, diamond4 5)
//   600023 Fire Wave (active, known, price row 1)
//   600031 Battle Cry (active, not known)
//   600041 Sky Edge (passive, not known, free)
//   600051 Secret Blade (secret: shown once its skill is known; "skill2";
//          {attack} 80 + 15 a level, {attackPct} 0.25 + 0.05 a level)
#include "screens/hero/hero_skill_panel.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "account/global_info.h"
#include "data/game_options.h"
#include "data/resource_manager.h"
#include "data/skill_data.h"
#include "engine/nodes/sprite.h"
#include "engine/ui/button.h"
#include "engine/ui/image.h"
#include "engine/ui/lookup.h"
#include "engine/ui/picture.h"
#include "engine/ui/text.h"
#include "gui/support/item_run.h"
#include "hero/char_info.h"
#include "meta/guide_manager.h"
#include "save/data_center.h"
#include "screens/hero/hero_spriter.h"

namespace {

using zib::GameContext;
using zib::HeroSkillPanel;
using zib::SkillBookItemUI;

// In the demo data a book's id is its skill's id plus 590000: book 600015 teaches skill 10015 and
// book 600051 teaches skill 10051. The tests pass book ids to the panel and skill ids to the hero,
// so the two must not be mixed.
constexpr int WHIRLWIND = 600015;
constexpr int FIRE_WAVE = 600023;
constexpr int BATTLE_CRY = 600031;
constexpr int SKY_EDGE = 600041;
constexpr int SECRET = 600051;

// The helpers fetch the panel through GameContext on each call instead of keeping a pointer, so
// they go on working after a test closes the screen and opens another. A test's own p does not,
// and has to be taken again from open() or openBook().
class HeroSkillPanelTest : public gui_test::ItemRun {
protected:
    zib::CharInfo* hero() const { return GameContext::charInfo; }
    zib::GlobalInfo* account() const { return GameContext::globalInfo; }
    HeroSkillPanel* panel() const { return GameContext::heroSkillPanel; }

    // The screen from the registry, past its click delay.
    HeroSkillPanel* open() {
        GameContext::openPanel(2, "", -1, nullptr, true);
        // At 60 frames a second 70 frames are a little over a second. A tap sent earlier could
        // fall within the click delay and be lost.
        app().step(70);
        return panel();
    }
    // The screen on a book's detail, opened by a tap on its cell.
    HeroSkillPanel* openBook(int bookId) {
        // Null comes back when the screen did not open, when the book has no cell in the list, or
        // when the tap did not lead to the detail. Callers therefore assert the result before they
        // read any widget.
        HeroSkillPanel* p = open();
        if (!p || !p->bookItem(bookId)) return nullptr;
        tapOn(p->bookItem(bookId));
        return p->currentSubPanel() == HeroSkillPanel::SUB_DETAIL ? p : nullptr;
    }
    // The button is looked up in the frame, not in a sub panel, so the same call serves both the
    // list and the detail. The screen must be open, since panel() is used unchecked.
    void back() { tapOn(eng::ui::findByName(panel()->frame(), "BtnBack")); }

    // The search is limited to the detail sub panel, so a widget of the same name in the list is
    // not picked up by mistake.
    eng::ui::Widget* detail(const std::string& name) const {
        return eng::ui::findByName<eng::ui::Widget>(panel()->subPanel(1), name);
    }
    std::string text(const std::string& name) const {
        return eng_testing::HeadlessApp::textOf(detail(name));
    }
    std::string buttonPicture(const std::string& name) const {
        auto* button = dynamic_cast<eng::ui::Button*>(detail(name));
        return button && button->rendererNormal() ? button->rendererNormal()->pictureName()
                                                  : "<none>";
    }
    // Sets absolute balances by adding the difference: from 250 to 1000 it adds 750, and from a
    // higher balance it adds a negative amount. A failed ASSERT here leaves only this helper, not
    // the test that called it.
    void setWallet(int gold, int cash) {
        ASSERT_TRUE(account()->addMoney(gold - account()->getMoney(), 0, false));
        ASSERT_TRUE(account()->addCash(cash - account()->getCash(), 0, false));
    }
    // The skill's entry of the hero's stored skills ("skills" [{id, lv}]).
    int storedLevel(int skillId) const {
        // The document is looked up by the prefix of the hero's job, so this reads the stored data
        // apart from the hero object. The result is -1 when the document, the list or the entry is
        // absent, which keeps "not stored" apart from level 0.
        zib::SaveDoc* doc = zib::DataCenter::instance()->getCacheDoc(
            zib::DataCenter::getJobPreById(hero()->getJob()) + zib::DataCenter::CHAR_SKILL);
        if (!doc || !doc->HasMember("skills")) return -1;
        for (const auto& s : (*doc)["skills"].GetArray())
            if (s["id"].GetInt() == skillId) return s["lv"].GetInt();
        return -1;
    }
    int storedSlot(int slot) const {
        zib::SaveDoc* doc = zib::DataCenter::instance()->getCacheDoc(
            zib::DataCenter::getJobPreById(hero()->getJob()) + zib::DataCenter::CHAR_SKILL);
        // The slots are keyed by text, so slot 2 is read under "2". A key that is absent gives -1,
        // while a slot that was emptied gives the stored 0.
        const std::string key = std::to_string(slot);
        if (!doc || !doc->HasMember("equipSkills")) return -1;
        const auto& slots = (*doc)["equipSkills"];
        return slots.HasMember(key.c_str()) ? slots[key.c_str()].GetInt() : -1;
    }
    // The program must be non-null before it is compared; otherwise a cell without a program would
    // count as grey whenever the shader itself could not be found.
    static bool isGrey(const SkillBookItemUI* cell) {
        return cell && cell->picture() && cell->picture()->renderer()->program() &&
               cell->picture()->renderer()->program() ==
                   zib::ResourceManager::instance().getShader(SkillBookItemUI::SHADER_GREY);
    }
};

TEST_F(HeroSkillPanelTest, TheListShowsTheBooksFourToARowWithTheSecretBookHiddenUntilLearned) {
    HeroSkillPanel* p = open();
    ASSERT_NE(p, nullptr);
    EXPECT_EQ(p->currentSubPanel(), HeroSkillPanel::SUB_LIST);
    EXPECT_EQ(p->listTab(), HeroSkillPanel::TAB_BOOKS);
    // The static list holds all five ids, the secret one included. The screen's own bookIds() is
    // the filtered list, and a book left out of it has no cell either.
    EXPECT_EQ(HeroSkillPanel::temlateBookIdList_,
              (std::vector<int>{WHIRLWIND, FIRE_WAVE, BATTLE_CRY, SKY_EDGE, SECRET}));
    EXPECT_EQ(p->bookIds(), (std::vector<int>{WHIRLWIND, FIRE_WAVE, BATTLE_CRY, SKY_EDGE}));
    EXPECT_EQ(p->bookItem(SECRET), nullptr);

    // One row: x = column x (cell width + 12), y = 0.
    struct Case {
        int book;
        float x;
        const char* count;
        const char* picture;
        bool grey;
    };
    // The step of 122 is a cell 110 wide plus the gap of 12, so the fourth cell stands at 3 * 122
    // = 366. The count reads level over top level. The picture differs between active and passive
    // books, while grey follows only whether the skill is known: Battle Cry has the active picture
    // and is grey.
    const Case cases[] = {
        {WHIRLWIND, 0, "1/10", "fightingSkill/book1.png", false},
        {FIRE_WAVE, 122, "1/10", "fightingSkill/book1.png", false},
        {BATTLE_CRY, 244, "0/10", "fightingSkill/book1.png", true},
        {SKY_EDGE, 366, "0/5", "fightingSkill/book.png", true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.book);
        SkillBookItemUI* cell = p->bookItem(c.book);
        ASSERT_NE(cell, nullptr);
        EXPECT_TRUE(cell->isVisible());
        EXPECT_FLOAT_EQ(cell->positionX(), c.x);
        EXPECT_FLOAT_EQ(cell->positionY(), 0);
        EXPECT_EQ(eng_testing::HeadlessApp::textOf(eng::ui::findByName(cell, "TxtNum")), c.count);
        EXPECT_EQ(cell->picture()->renderer()->pictureName(), c.picture);
        EXPECT_EQ(isGrey(cell), c.grey);
    }

    // The moves tab, then back.
    auto* books = eng::ui::findByName<eng::ui::Widget>(p, "GrpBook");
    auto* moves = eng::ui::findByName<eng::ui::Widget>(p, "GrpAct");
    auto* movesTab = eng::ui::findByName<eng::ui::Widget>(p, "BtnBase");
    ASSERT_TRUE(books && moves && movesTab);
    EXPECT_FALSE(moves->isVisible());
    // The tab that is not open is dimmed. Once opened it stops taking touches, so it cannot be
    // tapped a second time.
    EXPECT_EQ(movesTab->opacity(), 150);
    tapOn(movesTab);
    EXPECT_EQ(p->listTab(), HeroSkillPanel::TAB_MOVES);
    EXPECT_TRUE(moves->isVisible());
    EXPECT_FALSE(books->isVisible());
    EXPECT_FALSE(movesTab->isTouchEnabled());
    EXPECT_EQ(effects("BtnChoose"), 1u);
    tapOn(eng::ui::findByName(p, "BtnBase1"));
    EXPECT_TRUE(books->isVisible());

    // Once learned, a new screen shows the secret book: five books, two
    // rows, the fifth in the second row's first column.
    // Opened by code while its skill is unknown, the secret book reads what
    // learning it gives: level 1's attack and percentage.
    p->clickBookHandle(nullptr, SECRET);
    // The level reads "-" because the skill is not known, yet the description is already filled in
    // with level 1's values: 80, and 0.25 shown as 25%.
    EXPECT_EQ(text("Txt7"), "-");
    EXPECT_EQ(text("Txt10"), "A hidden art: 80 damage at 25% of attack.");
    EXPECT_FALSE(p->neighbour(0)->isVisible()) << "a book off the list has no neighbours";
    EXPECT_FALSE(p->neighbour(2)->isVisible());
    back();
    ASSERT_EQ(p->currentSubPanel(), HeroSkillPanel::SUB_LIST);

    // Learning 10051 is the condition that reveals the secret book. The list is checked on a new
    // screen, so the open one is closed first.
    ASSERT_TRUE(hero()->learnSkill(10051));
    // On the list the back button closes the screen. The 40 frames let the closing finish, after
    // which the registry's pointer is null and the old p must not be used.
    back();
    app().step(40);
    ASSERT_EQ(panel(), nullptr);
    p = open();
    ASSERT_NE(p, nullptr);
    ASSERT_EQ(p->bookIds().size(), 5u);
    const float height = p->bookItem(WHIRLWIND)->contentSize().height;
    // Heights count up from the bottom: with two rows the first row moves up to one cell height
    // and the second stands at 0, where the single row stood before.
    EXPECT_FLOAT_EQ(p->bookItem(WHIRLWIND)->positionY(), height);
    EXPECT_FLOAT_EQ(p->bookItem(SECRET)->positionX(), 0);
    EXPECT_FLOAT_EQ(p->bookItem(SECRET)->positionY(), 0);

    // An active skill's description takes its attack and percentage at the
    // level learned.
    p->clickBookHandle(nullptr, SECRET);
    EXPECT_EQ(text("Txt10"), "A hidden art: 80 damage at 25% of attack.");
    // 10052 is learned before the upgrade so that its own level can be seen to follow. At level 2
    // the text gives 80 + 15 = 95 and 0.25 + 0.05 = 30%.
    ASSERT_TRUE(hero()->learnSkill(10052));
    ASSERT_TRUE(hero()->upgradeSkill(10051, false, false));
    // The upgrade went straight to the hero and not through the panel's button, so the panel is
    // told to read the skill again.
    p->updateInfoPanel(false);
    EXPECT_EQ(text("Txt10"), "A hidden art: 95 damage at 30% of attack.");
    EXPECT_EQ(hero()->getSkillLv(10052), 2) << "the second skill rises with it";
}

TEST_F(HeroSkillPanelTest, ABooksDetailReadsItsSkillAndItsNeighboursAndStepsToThem) {
    HeroSkillPanel* p = openBook(WHIRLWIND);
    ASSERT_NE(p, nullptr);
    EXPECT_EQ(p->currentSkill(), 10015);
    EXPECT_EQ(text("Txt5"), "Whirlwind");
    EXPECT_EQ(text("Txt7"), "1");
    EXPECT_EQ(text("Txt9"), "30");
    EXPECT_EQ(text("Txt0"), "A spinning cut");
    EXPECT_EQ(text("Txt2"), "Cooldown 6 s");
    EXPECT_EQ(text("Txt10"), "Spins and cuts everything around.");
    // The price belongs to the level the skill has now, here level 1, and not to the one it would
    // reach.
    EXPECT_EQ(text("TxtMoney0"), "50");
    EXPECT_EQ(text("TxtMoney1"), "0");
    EXPECT_TRUE(detail("BtnShengJi")->isVisible());
    EXPECT_FALSE(detail("Txt7_1")->isVisible());
    // The picture tells the button's state: xiedai for a known skill that is not equipped, xiexia
    // for an equipped one, weixue for one not learned.
    EXPECT_EQ(buttonPicture("BtnWeiXue"), "fightingSkill/xiedai.png");
    ASSERT_NE(p->heroSpriter(), nullptr);
    EXPECT_EQ(p->heroSpriter()->skill(), zib::ResourceManager::instance().getSkillData(10015));

    // The first book has no left neighbour.
    EXPECT_FALSE(p->neighbour(0)->isVisible());
    // The three cells are left, middle and right, and the middle one is the selected book itself.
    // The side cells are shrunk to 0.6 and dimmed to 100.
    EXPECT_EQ(p->neighbour(1)->bookId(), WHIRLWIND);
    EXPECT_EQ(p->neighbour(2)->bookId(), FIRE_WAVE);
    EXPECT_FLOAT_EQ(p->neighbour(2)->scale(), 0.6f);
    EXPECT_EQ(p->neighbour(2)->opacity(), 100);
    EXPECT_EQ(p->bookStep(), 120);

    // The right neighbour slides in over 0.15 s, then it is the book shown.
    tapOn(p->neighbour(2));
    EXPECT_EQ(p->selectedBook(), WHIRLWIND) << "still sliding";
    // At 60 frames a second 0.15 s is 9 frames, so 10 carry the slide past its end. The selection
    // changes only then, which is why the check before this step still finds Whirlwind.
    app().step(10);
    EXPECT_EQ(p->selectedBook(), FIRE_WAVE);
    EXPECT_EQ(text("Txt5"), "Fire Wave");
    EXPECT_EQ(p->neighbour(0)->bookId(), WHIRLWIND);
    EXPECT_EQ(p->neighbour(2)->bookId(), BATTLE_CRY);
    // After the slide the right cell is back at its resting place and opacity with a new book in
    // it, so the next tap starts from the same layout.
    EXPECT_FLOAT_EQ(p->neighbour(2)->positionX(), 0);
    EXPECT_EQ(p->neighbour(2)->opacity(), 100);

    // A book not learned: no level, no prices, no upgrade, and an equip
    // button that cannot be touched.
    tapOn(p->neighbour(2));
    app().step(10);
    EXPECT_EQ(p->selectedBook(), BATTLE_CRY);
    EXPECT_EQ(text("Txt7"), "-");
    EXPECT_EQ(text("TxtMoney0"), "-");
    EXPECT_EQ(text("TxtMoney1"), "-");
    EXPECT_EQ(text("Txt10"), "Raises attack for a while.");
    EXPECT_FALSE(detail("BtnShengJi")->isVisible());
    EXPECT_EQ(buttonPicture("BtnWeiXue"), "fightingSkill/weixue.png");
    EXPECT_FALSE(detail("BtnWeiXue")->isTouchEnabled());
    // The grey of an unlearned book is applied to the detail's middle cell as well as to the
    // list's cells.
    EXPECT_TRUE(isGrey(p->neighbour(1)));

    // Back to the list, then closed.
    back();
    EXPECT_EQ(p->currentSubPanel(), HeroSkillPanel::SUB_LIST);
    EXPECT_EQ(p->heroSpriter()->skill(), nullptr) << "the list stops the preview";
    back();
    app().step(40);
    EXPECT_EQ(panel(), nullptr);
}

TEST_F(HeroSkillPanelTest, UpgradingPaysTheCurrentLevelsPriceAndNothingWhenTheCashIsShort) {
    // Two upgrades made on the hero take the skill from level 1 to 3. The wallet is set after
    // them, so the balances below start from exactly 1000 and 0.
    ASSERT_TRUE(hero()->upgradeSkill(10015, false, false));
    ASSERT_TRUE(hero()->upgradeSkill(10015, false, false));
    ASSERT_EQ(hero()->getSkillLv(10015), 3);
    setWallet(1000, 0);
    HeroSkillPanel* p = openBook(WHIRLWIND);
    ASSERT_NE(p, nullptr);
    EXPECT_EQ(text("Txt7"), "3");
    EXPECT_EQ(text("TxtMoney0"), "100");
    EXPECT_EQ(text("TxtMoney1"), "0");

    // Level 3 costs 100 gold and no diamonds: 1000 - 100 leaves 900, and the skill rises to 4. The
    // hero, the stored data and the widgets must all agree, and the prices move on to those of
    // level 4.
    tapOn(detail("BtnShengJi"));
    EXPECT_EQ(account()->getMoney(), 900);
    EXPECT_EQ(hero()->getSkillLv(10015), 4);
    EXPECT_EQ(storedLevel(10015), 4);
    EXPECT_EQ(text("Txt7"), "4");
    EXPECT_EQ(effects("qianghua"), 1u);
    EXPECT_EQ(text("TxtMoney0"), "150");
    EXPECT_EQ(text("TxtMoney1"), "5");
    EXPECT_EQ(eng_testing::HeadlessApp::textOf(p->goldText()), "900");

    // Level 4 costs 150 gold and 5 diamonds: the gold is there, the
    // diamonds are not, so neither is taken.
    tapOn(detail("BtnShengJi"));
    EXPECT_EQ(account()->getMoney(), 900);
    EXPECT_EQ(account()->getCash(), 0);
    EXPECT_EQ(hero()->getSkillLv(10015), 4);
    EXPECT_EQ(text("Txt7"), "4");
    // The count is still the one from the successful upgrade, so the refused one played no effect.
    EXPECT_EQ(effects("qianghua"), 1u);

    // The level holds in a new screen.
    back();
    back();
    app().step(40);
    p = openBook(WHIRLWIND);
    ASSERT_NE(p, nullptr);
    EXPECT_EQ(text("Txt7"), "4");
    EXPECT_EQ(
        eng_testing::HeadlessApp::textOf(eng::ui::findByName(p->bookItem(WHIRLWIND), "TxtNum")),
        "4/10");
}

TEST_F(HeroSkillPanelTest, TopLevelsAndPassiveAndFreeBooksShowWhatTheyCost) {
    ASSERT_TRUE(hero()->learnSkill(10041));
    HeroSkillPanel* p = openBook(WHIRLWIND);
    ASSERT_NE(p, nullptr);
    // A price other than zero is on show first. If the next book left the texts alone they would
    // still read 50, so the zeros below prove that they were written again.
    ASSERT_EQ(text("TxtMoney0"), "50");

    // A free passive book after a priced one: its prices are its own.
    p->clickBookHandle(nullptr, SKY_EDGE);
    p->updateInfoPanel(true);
    EXPECT_EQ(text("TxtMoney0"), "0");
    EXPECT_EQ(text("TxtMoney1"), "0");
    EXPECT_FALSE(detail("BtnWeiXue")->isVisible()) << "a passive skill is not equipped";
    // A passive skill's description is shown exactly as stored in its record.
    EXPECT_EQ(text("Txt10"), zib::ResourceManager::instance().getSkillData(10041)->desc);
    EXPECT_EQ(text("Txt9"), "-");

    struct Case {
        int book;
        int skill;
        bool mark;
    };
    // With the last argument true a single call brings the skill to its top level, where there is
    // no next price and no upgrade button. The two rows differ in the mark: Whirlwind shows it,
    // the passive book does not.
    for (Case c : {Case{SKY_EDGE, 10041, false}, Case{WHIRLWIND, 10015, true}}) {
        SCOPED_TRACE(c.book);
        ASSERT_TRUE(hero()->upgradeSkill(c.skill, false, true));
        p->clickBookHandle(nullptr, c.book);
        p->updateInfoPanel(true);
        EXPECT_EQ(text("TxtMoney0"), "-");
        EXPECT_EQ(text("TxtMoney1"), "-");
        EXPECT_FALSE(detail("BtnShengJi")->isVisible());
        EXPECT_EQ(detail("Txt7_1")->isVisible(), c.mark);
    }
}

TEST_F(HeroSkillPanelTest, TheChooserPutsTheSkillIntoTheTappedSlotAndTheButtonTakesItOff) {
    HeroSkillPanel* p = openBook(WHIRLWIND);
    ASSERT_NE(p, nullptr);
    for (int i = 0; i < 3; ++i) EXPECT_FALSE(p->skillSlot(i)->isVisible()) << "empty slot " << i;

    tapOn(detail("BtnWeiXue"));
    ASSERT_TRUE(p->isChoosing());
    // Drawing order is compared among siblings, so the chooser has to share the slots' parent. One
    // step below them it covers what lies behind while the slots stay on top and can be tapped.
    // The stage drops to 1 for as long as the chooser is open and returns to 4 afterwards.
    EXPECT_EQ(p->chooser()->parent(), p->skillSlot(0)->parent());
    EXPECT_EQ(p->chooser()->localZOrder(), p->skillSlot(0)->localZOrder() - 1);
    EXPECT_EQ(detail("GrpStage")->localZOrder(), 1);
    eng::Node* slots = p->skillSlot(0)->parent();
    for (int i = 0; i < 3; ++i) {
        SCOPED_TRACE(i);
        EXPECT_TRUE(p->skillSlot(i)->isVisible());
        // Slots count from 0 and their marks from 1, so slot 2 goes with "lightc3".
        eng::Node* mark = slots->getChildByName("lightc" + std::to_string(i + 1));
        ASSERT_NE(mark, nullptr);
        EXPECT_TRUE(mark->isVisible());
    }

    tapOn(p->skillSlot(2));
    EXPECT_EQ(hero()->getEquipSkillId(2), 10015);
    EXPECT_EQ(storedSlot(2), 10015);
    EXPECT_FALSE(p->isChoosing());
    EXPECT_EQ(detail("GrpStage")->localZOrder(), 4);
    // Empty slots are shown only while choosing, so just the filled one remains. It and its icon
    // carry the skill's id as their tag.
    EXPECT_FALSE(p->skillSlot(0)->isVisible());
    EXPECT_FALSE(p->skillSlot(1)->isVisible());
    EXPECT_TRUE(p->skillSlot(2)->isVisible());
    EXPECT_EQ(p->skillSlot(2)->tag(), 10015);
    auto* icon = dynamic_cast<eng::Sprite*>(p->skillSlot(2)->getChildByName("icon"));
    ASSERT_NE(icon, nullptr);
    EXPECT_EQ(icon->tag(), 10015);
    EXPECT_FALSE(slots->getChildByName("lightc1")->isVisible());
    EXPECT_EQ(buttonPicture("BtnWeiXue"), "fightingSkill/xiexia.png");

    // The button again takes it off.
    tapOn(detail("BtnWeiXue"));
    EXPECT_EQ(hero()->getEquipSkillId(2), 0);
    // Taking the skill off stores 0 in the slot and keeps its key; a removed key would read -1
    // here.
    EXPECT_EQ(storedSlot(2), 0);
    EXPECT_FALSE(p->isChoosing());
    EXPECT_FALSE(p->skillSlot(2)->isVisible());
    EXPECT_EQ(buttonPicture("BtnWeiXue"), "fightingSkill/xiedai.png");

    // A tap on the veil closes the chooser and equips nothing.
    tapOn(detail("BtnWeiXue"));
    ASSERT_TRUE(p->isChoosing());
    tapAt(170, 300);
    EXPECT_FALSE(p->isChoosing());
    for (int i = 0; i < 3; ++i) EXPECT_EQ(hero()->getEquipSkillId(i), 0);

    // The back button first hides an open chooser, then returns to the list.
    tapOn(detail("BtnWeiXue"));
    ASSERT_TRUE(p->isChoosing());
    back();
    EXPECT_FALSE(p->isChoosing());
    EXPECT_EQ(p->currentSubPanel(), HeroSkillPanel::SUB_DETAIL);
    EXPECT_EQ(hero()->getEquipSkillId(0), 0);
    back();
    EXPECT_EQ(p->currentSubPanel(), HeroSkillPanel::SUB_LIST);
}

TEST_F(HeroSkillPanelTest, OutsideTheChooserASlotOfAnotherSkillOpensItsBook) {
    // Both skills are equipped before the screen opens, so their slots are already visible without
    // the chooser.
    ASSERT_TRUE(hero()->equipSkill(0, 10023));
    ASSERT_TRUE(hero()->equipSkill(1, 10015));
    HeroSkillPanel* p = openBook(WHIRLWIND);
    ASSERT_NE(p, nullptr);
    ASSERT_TRUE(p->skillSlot(0)->isVisible());
    tapOn(p->skillSlot(1));
    EXPECT_EQ(p->selectedBook(), WHIRLWIND) << "its own slot does nothing";
    // Slot 0 holds skill 10023, so the tap selects book 600023. Its button then offers to take the
    // skill off, as Fire Wave is equipped.
    tapOn(p->skillSlot(0));
    EXPECT_EQ(p->selectedBook(), FIRE_WAVE);
    EXPECT_EQ(text("Txt5"), "Fire Wave");
    EXPECT_EQ(buttonPicture("BtnWeiXue"), "fightingSkill/xiexia.png");
}

TEST_F(HeroSkillPanelTest, DuringAGuideTheChooserShowsTheFirstAndTheTakenSlotsWithoutMarks) {
    // Each slot gets a different case: slot 0 is empty but first, slot 1 is empty, and slot 2 is
    // taken by another skill.
    ASSERT_TRUE(hero()->equipSkill(2, 10023));
    HeroSkillPanel* p = openBook(WHIRLWIND);
    ASSERT_NE(p, nullptr);
    // The option is global and would carry over into other tests, so its old value is kept and put
    // back once the chooser has been opened.
    const int guides = zib::option::hasGuide;
    zib::option::hasGuide = 1;
    zib::GuideManager::instance()->guideStart(7102, false);
    ASSERT_TRUE(zib::GuideManager::instance()->isRunning());
    p->showChangeSkill(true);
    zib::option::hasGuide = guides;
    EXPECT_TRUE(p->isChoosing());
    EXPECT_TRUE(p->skillSlot(0)->isVisible());
    EXPECT_FALSE(p->skillSlot(1)->isVisible());
    EXPECT_TRUE(p->skillSlot(2)->isVisible());
    eng::Node* slots = p->skillSlot(0)->parent();
    for (int k = 1; k <= 3; ++k) {
        eng::Node* mark = slots->getChildByName("lightc" + std::to_string(k));
        // A mark that was never created is as good as a hidden one, so both pass.
        EXPECT_TRUE(!mark || !mark->isVisible()) << "mark " << k;
    }
}

}  // namespace
