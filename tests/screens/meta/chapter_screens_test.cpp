// The chapter screen, the chapter rewards and the settings screen inside the
// game over the demo content, archive 1 open on the menu.
//
// Demo content: "Chapter1.ExportJson" holds chapter 1's three levels
// (1001-1003, all open); "Chapter7.ExportJson" seven level groups, then a
// gap and a ninth; the tests give chapter 7 seven levels 7001-7007, each
// opened by a record of the one before. "ChapterRewardData" chapter 1 needs
// 3, 6 and 9 best grades ("1|20", "3|100", "2|10").
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "account/global_info.h"
#include "app/game_context.h"
#include "data/level_data.h"
#include "data/prop_data.h"
#include "data/resource_manager.h"
#include "data/template_reader.h"
#include "engine/core/engine.h"
#include "engine/input/event_hub.h"
#include "engine/prefs/preferences.h"
#include "engine/ui/button.h"
#include "engine/ui/image.h"
#include "engine/ui/lookup.h"
#include "engine/ui/node_inspect.h"
#include "engine/ui/text.h"
#include "gui/action_caster.h"
#include "gui/alert_panel.h"
#include "gui/cast_layer.h"
#include "gui/support/gui_fixture.h"
#include "gui/support/item_run.h"
#include "hero/char_info.h"
#include "hero/char_records.h"
#include "screens/meta/chapter_reward_panel.h"
#include "screens/meta/choose_chapter_panel.h"
#include "screens/meta/set_panel.h"
#include "skeleton/skeleton_node.h"

namespace {

using zib::ChapterRewardPanel;
using zib::ChooseChapterPanel;
using zib::GameContext;
using zib::SetPanel;

// Id of the first level in chapter 7. Layout group i stands for level kSevenFirst + i - 1, so
// "Grp3" is level 7003.
constexpr int kSevenFirst = 7001;

// Adds the seven level descriptions to the resource manager. The manager is a singleton that keeps
// them from one test to the next, so the static flag lets only the first call of the process add
// them.
void describeChapterSeven() {
    static bool described = false;
    if (described) return;
    described = true;
    for (int i = 0; i < 7; ++i) {
        auto desc = zib::makeRecord<zib::LevelDescData>();
        desc->id = kSevenFirst + i;
        desc->type = 1;
        desc->chapter = 7;
        // The id of the level whose record opens this one; 0 leaves the first level open from the
        // start. For i = 2 the level is 7003 and this field is 7002.
        desc->levelArg3 = i == 0 ? 0 : kSevenFirst + i - 1;
        desc->name = "Step " + std::to_string(i + 1);
        zib::ResourceManager::instance().addLevelDescData(desc->id, 7, 1, std::move(desc));
    }
}

// Fixture for all three screens. Panels are opened by number through the game context (12
// chapters, 14 rewards, 22 settings) and read back through their layout nodes, while account and
// hero records are written directly to set up a case.
class Chapters : public gui_test::ItemRun {
protected:
    void SetUp() override {
        ItemRun::SetUp();
        // A fatal failure in the base SetUp only returns from that function, so without this check
        // the rest would go on with a game that did not start.
        if (HasFatalFailure()) return;
        describeChapterSeven();
    }
    // Opens panel id and runs three frames, so that the caller sees it after its first updates.
    // The result is null both when the panel cannot be opened and when it is of another type than
    // T; callers assert on it before use.
    template <class T>
    T* open(int id, const std::string& param = "", int page = -1) {
        auto* panel = dynamic_cast<T*>(GameContext::openPanel(id, param, page, nullptr, true));
        app().step(3);
        return panel;
    }
    // An open panel is a child of the panel layer with its id as the tag, so the lookup by tag
    // also tells when a panel has left the layer.
    bool isOpen(int id) {
        return GameContext::getPanelUILayer(false)->getChildByTag(id) != nullptr;
    }
    static std::string text(eng::Node* root, const std::string& name) {
        return eng::ui::textOf(eng::ui::findByName(root, name));
    }
    // Turns seconds into whole frames. The added 0.5 rounds to the nearest: at an interval of 1/60
    // s, 0.25 s gives 15.5 and is cut to 15 frames, and a quotient a hair under a whole number
    // loses no frame.
    void seconds(double s) {
        app().step(static_cast<int>(s / eng::Engine::get().animationInterval() + 0.5));
    }
    zib::GlobalInfo* account() const { return GameContext::globalInfo; }
    zib::CharRecords* records() const { return GameContext::charInfo->getRecords(); }
    // Level records (best grade) for 7001 up to and with last.
    void clearSevenUpTo(int last) {
        // Goes through the levels in ascending order and leaves a record for each one. After last
        // = 7002 the levels 7001 and 7002 have records, which opens 7003 as well. A last below
        // 7001 writes nothing.
        for (int level = kSevenFirst; level <= last; ++level)
            account()->updateLevelRecord(level, 0, 100, 1, 30);
    }
    // A running total of the click sounds played, not the number since the last call, so tests
    // read it before an action and compare the difference.
    size_t clicks() { return gui_test::effectsPlayed(app(), "BtnClick"); }
    size_t dings() { return gui_test::effectsPlayed(app(), "ding"); }
};

// ---- The chapter screen ----------------------------------------------------------------

TEST_F(Chapters, ALayoutOfSevenGroupsGivesSevenButtonsAndStopsAtTheGap) {
    // Records for 7001 and 7002: the two cleared levels and the one after them make the three open
    // buttons expected below.
    clearSevenUpTo(kSevenFirst + 1);
    auto* panel = open<ChooseChapterPanel>(12, "7");
    ASSERT_NE(panel, nullptr);
    EXPECT_EQ(panel->levelCount(), 7);
    for (int i = 1; i <= 7; ++i) {
        auto* g = eng::ui::findByName(panel->layoutRoot(), "Grp" + std::to_string(i));
        auto* button = eng::ui::findByName<eng::ui::Widget>(g, "BtnLevel");
        ASSERT_NE(button, nullptr) << i;
        // The tag is the number of the group, which shows that the panel has reached and set up
        // this button.
        EXPECT_EQ(button->tag(), i);
        // 7001, 7002 and 7003 (after the cleared 7002) are open.
        EXPECT_EQ(button->isBright(), i <= 3) << i;
        // A closed level is dimmed and also has no hit rectangle, so both signs have to change
        // together at the fourth group.
        EXPECT_EQ(button->hasHitRect(), i <= 3) << i;
    }
    // The layout has a "Grp9" but no "Grp8". The walk through the groups ends at the first missing
    // number, so this button exists and keeps the tag -1.
    auto* beyond = eng::ui::findByName(panel->layoutRoot(), "Grp9");
    ASSERT_NE(beyond, nullptr);
    EXPECT_EQ(eng::ui::findByName<eng::ui::Widget>(beyond, "BtnLevel")->tag(), -1)
        << "past the gap: never reached";
}

TEST_F(Chapters, TheArrowMarksTheLevelToPlayNext) {
    // The cases share one account and records add up from case to case, so they have to stand in
    // ascending order of progress; a lower one after a higher one would still see the later
    // records.
    struct Case {
        int clearedUpTo;  // 0: none
        int group;        // 0: no arrow
    } cases[] = {
        // Nothing cleared: only the first is open.
        {0, 1},
        // The first three open, the fourth closed: the third.
        {kSevenFirst + 1, 3},
        // All open, the progress on the one before the last: the last.
        {kSevenFirst + 5, 7},
    };
    for (const Case& c : cases) {
        // 0 stands for no records at all. In the last case, records up to 7006 open 7007, so all
        // seven are open and the arrow belongs on group 7.
        if (c.clearedUpTo) clearSevenUpTo(c.clearedUpTo);
        auto* panel = open<ChooseChapterPanel>(12, "7");
        ASSERT_NE(panel, nullptr);
        EXPECT_EQ(panel->arrowGroup(), c.group) << c.clearedUpTo;
        if (c.group) {
            ASSERT_NE(panel->arrow(), nullptr);
            EXPECT_EQ(panel->arrow()->parent(), panel->layoutRoot());
            EXPECT_EQ(panel->arrow()->localZOrder(), ChooseChapterPanel::ARROW_Z);
            auto* g = eng::ui::findByName(panel->layoutRoot(), "Grp" + std::to_string(c.group));
            auto* anchor = eng::ui::findByName(g, "Gp" + std::to_string(c.group));
            // The arrow is a child of the layout root while the anchor is a child of its group, so
            // the group's position has to be added to bring the anchor into the root's
            // coordinates.
            EXPECT_EQ(panel->arrow()->position(), g->position() + anchor->position());
        }
        // The panel leaves before the next records are written, so that the next case opens one
        // that reads them from the start.
        panel->removeFromParent();
        app().step(1);
    }
    // Progress on the last level: every level done, no arrow.
    clearSevenUpTo(kSevenFirst + 6);
    // The missing arrow proves something only if the progress really stands on 7007, the last
    // level of the chapter; hence an assertion before the panel opens.
    ASSERT_EQ(account()->getLevelProgress(), kSevenFirst + 6);
    auto* panel = open<ChooseChapterPanel>(12, "7");
    ASSERT_NE(panel, nullptr);
    EXPECT_EQ(panel->arrowGroup(), 0);
}

TEST_F(Chapters, EachDifficultyShowsItsGradeAndTheChestsFollowTheRewardScenes) {
    // A level has one id per difficulty, 10000 apart: 1001, 11001 and 21001 feed "Img1", "Img2"
    // and "Img3" of the same group. The second argument is the grade, 0 being the best, so the
    // first two pictures differ and the third stays hidden without a record.
    account()->updateLevelRecord(1001, 0, 300, 1, 30);
    account()->updateLevelRecord(11001, 2, 100, 1, 30);
    account()->setRewardScene(10012);
    auto* panel = open<ChooseChapterPanel>(12, "1");
    ASSERT_NE(panel, nullptr);
    auto* g = eng::ui::findByName(panel->layoutRoot(), "Grp1");
    auto picture = [g](const char* name) { return eng::ui::findByName<eng::ui::Image>(g, name); };
    ASSERT_NE(picture("Img1"), nullptr);
    EXPECT_TRUE(picture("Img1")->isVisible());
    EXPECT_EQ(picture("Img1")->renderer()->pictureName(), "Battle/good.png");
    EXPECT_TRUE(picture("Img2")->isVisible());
    EXPECT_EQ(picture("Img2")->renderer()->pictureName(), "Battle/zhong.png");
    EXPECT_FALSE(picture("Img3")->isVisible());
    auto* other = eng::ui::findByName(panel->layoutRoot(), "Grp2");
    EXPECT_FALSE(eng::ui::findByName(other, "Img1")->isVisible()) << "no record";

    auto shown = [panel](const char* name) {
        return eng::ui::findByName(panel->layoutRoot(), name)->isVisible();
    };
    // Setting reward scene 10012 shows the chest's "_close" node and hides its "_open" node. Scene
    // 10032 was not set and has the two the other way round.
    EXPECT_FALSE(shown("box_10012_open"));
    EXPECT_TRUE(shown("box_10012_close"));
    EXPECT_TRUE(shown("box_10032_open"));
    EXPECT_FALSE(shown("box_10032_close"));
}

TEST_F(Chapters, ADimmedLevelIgnoresTapsAndABrightOneOpensItsCard) {
    auto* panel = open<ChooseChapterPanel>(12, "7");
    ASSERT_NE(panel, nullptr);
    auto* second =
        eng::ui::findByName(eng::ui::findByName(panel->layoutRoot(), "Grp2"), "BtnLevel");
    // Only 7001 is open without records, so the tap on group 2 hits a dimmed button and the card,
    // panel 10, must not appear.
    tapOn(second);
    app().step(2);
    EXPECT_FALSE(isOpen(10)) << "7002 is closed: no listener";
    panel->removeFromParent();

    panel = open<ChooseChapterPanel>(12, "1");
    ASSERT_NE(panel, nullptr);
    // Taken after the panel is open, so that only the sounds of the tap below are counted. Chapter
    // 1 has all its levels open, so here group 2 does react.
    const size_t before = clicks();
    tapOn(eng::ui::findByName(eng::ui::findByName(panel->layoutRoot(), "Grp2"), "BtnLevel"));
    app().step(2);
    EXPECT_EQ(clicks(), before + 2) << "the tap's and the card's";
    auto* card =
        dynamic_cast<zib::BasePanel*>(GameContext::getPanelUILayer(false)->getChildByTag(10));
    ASSERT_NE(card, nullptr);
    // The card learns its level from the open parameter, the level id as text: group 2 of chapter
    // 1 gives "1002".
    EXPECT_EQ(card->openParam(), "1002");
    EXPECT_TRUE(isOpen(12)) << "the card opens over the chapter screen";
}

TEST_F(Chapters, AChapterWithoutALayoutOpensNothing) {
    // The log is emptied first so that the single line counted below must come from this attempt.
    app().clearLog();
    EXPECT_EQ(GameContext::openPanel(12, "5", -1, nullptr, true), nullptr);
    EXPECT_FALSE(isOpen(12));
    EXPECT_EQ(app().countLog("panel 12: Chapter5.ExportJson cannot be built"), 1u);
}

// ---- The chapter rewards --------------------------------------------------------------

TEST_F(Chapters, DueStepsShowTheirButtonsAndClaimsRaiseThePropertyOnce) {
    // Seven best grades in chapter 1: 1001-1003 at the three difficulties,
    // but only one at hell (10000 + 20000 ids).
    for (int level : {1001, 1002, 1003, 11001, 11002, 11003, 21001})
        account()->updateLevelRecord(level, 0, 300, 1, 30);
    // Three levels at two difficulties and one at the third make 3 + 3 + 1 = 7. This passes the
    // steps at 3 and 6 and falls short of the one at 9, which gives both kinds of row.
    ASSERT_EQ(records()->getChapterGradeBestNum(1), 7);
    auto* panel = open<ChapterRewardPanel>(14, "1");
    ASSERT_NE(panel, nullptr);
    EXPECT_EQ(panel->shownChapter(), 1);
    auto rows = panel->shownRows();
    ASSERT_EQ(rows.size(), 3u);
    auto row = [](zib::ChapterRewardListItemUI* r, const char* name) {
        return eng::ui::findByName(r, name);
    };
    struct Expect {
        bool button;
        std::string count;
        int state;  // the language text of "Txt1_0" when shown
    };
    // The lambda holds rows by reference, so the same check works on the new panel after rows has
    // been assigned again. A row shows either its button or the state text, which is why the text
    // is compared only when no button is wanted.
    auto check = [&](const std::vector<Expect>& want) {
        for (size_t i = 0; i < want.size(); ++i) {
            SCOPED_TRACE(i + 1);
            EXPECT_EQ(row(rows[i], "Btn1")->isVisible(), want[i].button);
            EXPECT_EQ(text(rows[i], "Txt1"), want[i].count);
            EXPECT_EQ(row(rows[i], "Txt1_0")->isVisible(), !want[i].button);
            if (!want[i].button) {
                EXPECT_EQ(text(rows[i], "Txt1_0"), zib::languageText(want[i].state));
            }
        }
    };
    // While a step is due its count is capped at the goal: 7 best grades read "3/3" and "6/6".
    // Text 49 is the state of a step not reached yet.
    check({{true, "3/3", 0}, {true, "6/6", 0}, {false, "7/9", 49}});
    EXPECT_EQ(text(rows[0], "Txt1_1"), zib::languageText(48, {{"num", "3"}}));
    // The second step's reward "3|100" is property 3 raised by 100, shown as the property's name
    // followed by "+100".
    EXPECT_EQ(text(rows[1], "Txt2"), zib::PropData::getPropName(3) + "+100");
    eng::ui::Button* tab = panel->chapterButton(1);
    ASSERT_NE(tab, nullptr);
    EXPECT_NE(tab->getChildByName("spPoint"), nullptr);
    EXPECT_EQ(tab->titleText(), "Forest Road");

    // Another screen's listener of the same event stays.
    auto others = countEvent("updateBtnsMark");
    // Both claims are measured against this count: each tap has to play one "ding" and send one
    // "updateBtnsMark".
    const size_t before = dings();
    tapOn(row(rows[0], "Btn1"));
    EXPECT_NE(tab->getChildByName("spPoint"), nullptr) << "step 2 is still due";
    tapOn(row(rows[1], "Btn1"));
    EXPECT_EQ(dings(), before + 2);
    EXPECT_EQ(*others, 2);
    // Once claimed, a row drops the cap and shows the real count, "7/3" and "7/6", with text 50 in
    // place of the button. The third row is untouched.
    check({{false, "7/3", 50}, {false, "7/6", 50}, {false, "7/9", 49}});
    // The mark on the tab stands for the whole chapter and goes only when no due step is left,
    // that is after the second claim.
    EXPECT_EQ(tab->getChildByName("spPoint"), nullptr);
    EXPECT_TRUE(records()->hasGotChapterReward(1, 1));
    EXPECT_TRUE(records()->hasGotChapterReward(1, 2));
    // A second claim of a taken step is refused by the records.
    EXPECT_EQ(records()->getChapterReward(1, 1), 0);

    // Still taken after a reopen; the panel's own listener went with it.
    panel->removeFromParent();
    app().step(1);
    // Sends the event with the panel gone. The test's own counter must still hear it, and a
    // listener left behind by the panel would run for a screen that is no longer there.
    eng::Engine::get().eventHub().dispatchCustom("updateBtnsMark", nullptr);
    EXPECT_EQ(*others, 3) << "only the closed panel's listener is gone";
    panel = open<ChapterRewardPanel>(14, "1");
    ASSERT_NE(panel, nullptr);
    rows = panel->shownRows();
    ASSERT_EQ(rows.size(), 3u);
    // The new panel has seen no claim itself, so the taken states must come from the hero's
    // records.
    check({{false, "7/3", 50}, {false, "7/6", 50}, {false, "7/9", 49}});
}

TEST_F(Chapters, TheParameterAndThePageSelectAChapterAndRowsAreReused) {
    auto* panel = open<ChapterRewardPanel>(14);
    ASSERT_NE(panel, nullptr);
    // Without a parameter or a page no chapter is chosen: the value is -1 and there are no rows
    // until a tab is tapped.
    EXPECT_EQ(panel->shownChapter(), -1);
    EXPECT_TRUE(panel->shownRows().empty()) << "no chapter yet";
    EXPECT_EQ(panel->chapterButton(4), nullptr) << "three chapters have rows";
    tapOn(panel->chapterButton(2));
    EXPECT_EQ(panel->shownChapter(), 2);
    auto rows = panel->shownRows();
    ASSERT_EQ(rows.size(), 3u);
    // The selected tab takes no touches, so tapping it again cannot select the same chapter a
    // second time; the other tabs stay active.
    EXPECT_FALSE(panel->chapterButton(2)->isTouchEnabled()) << "the selected tab";
    EXPECT_TRUE(panel->chapterButton(1)->isTouchEnabled());
    EXPECT_EQ(text(rows[0], "Txt1"), "0/3");
    // A re-open with page 3 switches to chapter 3 and reuses the rows.
    EXPECT_EQ(GameContext::openPanel(14, "", 3, nullptr, true), panel);
    EXPECT_EQ(panel->shownChapter(), 3);
    // Compares the row pointers, not their contents: the same three nodes must have been filled
    // again for chapter 3.
    EXPECT_EQ(panel->shownRows(), rows);
    EXPECT_EQ(text(rows[2], "Txt2"), zib::PropData::getPropName(2) + "+30");
}

// ---- The settings screen ---------------------------------------------------------------

TEST_F(Chapters, TheSwitchesShowTheAccountAndPowerSavingAlertsOnlyWhenTurnedOn) {
    // The first argument is the state and the second picks the music: this call turns the sound
    // on, the next one turns the music off.
    account()->setSound(true, false, false);
    account()->setSound(false, true, false);
    account()->setEffect(true);
    account()->setPowerSaving(false);
    // Power saving is already off here, so an alert line found after the opening could only come
    // from the panel itself.
    app().clearLog();
    auto* panel = open<SetPanel>(22);
    ASSERT_NE(panel, nullptr);
    // Gives the panel time to finish opening before knob positions are compared and tapped.
    seconds(0.6);
    // The three arrays run in parallel: index i names the text, the group and the expected state
    // of the same switch. On means text 309 in black, off means text 310 in red.
    const char* texts[] = {"TxtAudio", "TxtMusic", "TxtEff", "TxtElec"};
    const char* groups[] = {"GrpAudio", "GrpMusic", "GrpEff", "GrpElec"};
    const bool on[] = {true, false, true, false};
    for (int i = 0; i < 4; ++i) {
        SCOPED_TRACE(texts[i]);
        auto* t = eng::ui::findByName<eng::ui::Text>(panel->layoutRoot(), texts[i]);
        ASSERT_NE(t, nullptr);
        EXPECT_EQ(t->string(), zib::languageText(on[i] ? 309 : 310));
        EXPECT_EQ(t->textColor(),
                  on[i] ? eng::Color4B(0, 0, 0, 255) : eng::Color4B(255, 0, 0, 255));
        // Each group has a knob named "BtnOn", so the search has to start in the right group and
        // not at the layout root.
        auto* knob =
            eng::ui::findByName(eng::ui::findByName(panel->layoutRoot(), groups[i]), "BtnOn");
        EXPECT_EQ(knob->position(), on[i] ? panel->onPosition() : panel->offPosition());
    }
    // The off position lies 40 to the right of the on position, so turning a switch on moves its
    // knob to the left.
    EXPECT_EQ(panel->offPosition(), panel->onPosition() + eng::Vec2(40, 0));
    EXPECT_EQ(app().countLog("alert:"), 0u);

    // Power saving on: stored, the knob slides in 0.2 s, alert 576.
    auto* power = eng::ui::findByName(eng::ui::findByName(panel->layoutRoot(), "GrpElec"), "BtnOn");
    tapOn(power);
    EXPECT_TRUE(account()->isPowerSavingOn());
    // A little longer than the 0.2 s slide, so the knob is at rest when its position is compared.
    seconds(0.25);
    EXPECT_EQ(power->position(), panel->onPosition());
    EXPECT_EQ(app().countLog("alert: " + zib::languageText(576)), 1u);
    panel->removeFromParent();
    for (eng::Node* child : GameContext::getCastLayer()->children())
        if (dynamic_cast<zib::SimpleAlertPanel*>(child)) child->removeFromParent();
    app().step(1);
    // Opened again with power saving on: no alert.
    ASSERT_NE(open<SetPanel>(22), nullptr);
    // The log was not emptied after the tap, so the count stays at the 1 from before; a second
    // alert on opening would make it 2.
    EXPECT_EQ(app().countLog("alert: " + zib::languageText(576)), 1u);
}

TEST_F(Chapters, TurningTheSoundOffIsSilentAndOnClicks) {
    account()->setSound(true, false, false);
    auto* panel = open<SetPanel>(22);
    ASSERT_NE(panel, nullptr);
    seconds(0.6);
    auto* knob = eng::ui::findByName(eng::ui::findByName(panel->layoutRoot(), "GrpAudio"), "BtnOn");
    size_t before = clicks();
    tapOn(knob);
    EXPECT_FALSE(account()->isAudioOn());
    // The default is the opposite of the expected value, here and after the second tap, so a
    // preference that was not written cannot pass for a stored one.
    EXPECT_EQ(eng::Engine::get().preferences().getInt("AudioOn", 1), 0);
    EXPECT_EQ(clicks(), before) << "muted before the click";
    // Lets the knob finish its slide before it is tapped again.
    seconds(0.25);
    tapOn(knob);
    EXPECT_TRUE(account()->isAudioOn());
    EXPECT_EQ(eng::Engine::get().preferences().getInt("AudioOn", 0), 1);
    // Turning the sound on takes effect before the click is played, so this tap is heard while the
    // one that turned it off was not.
    EXPECT_EQ(clicks(), before + 1);
}

TEST_F(Chapters, TheCloseButtonClosesOnceOnItsFirstTouch) {
    auto* panel = open<SetPanel>(22);
    ASSERT_NE(panel, nullptr);
    seconds(0.6);
    auto* close = eng::ui::findByName(panel->layoutRoot(), "BtnClose");
    ASSERT_NE(close, nullptr);
    // The point is stored before the first touch because the button moves away with the closing
    // panel, and the second touch has to land on the same spot.
    const eng::Vec2 at = eng::ui::tapPoint(*close);
    const size_t closes = gui_test::effectsPlayed(app(), "BtnClose");
    app().touchBegin(0, at.x, at.y);
    app().step(1);
    // Checked before the finger is lifted: the close starts at the touch's beginning, not at its
    // end.
    EXPECT_TRUE(panel->isClosing()) << "on touch began";
    app().touchEnd(0, at.x, at.y);
    app().step(1);
    // A second touch while it lifts away.
    app().touchBegin(0, at.x, at.y);
    app().step(1);
    app().touchEnd(0, at.x, at.y);
    // Long enough for the closing movement to end, so the panel must have left its layer by the
    // checks below.
    seconds(1.2);
    EXPECT_EQ(gui_test::effectsPlayed(app(), "BtnClose"), closes + 1) << "one close";
    EXPECT_FALSE(isOpen(22));
}

TEST_F(Chapters, TheOptionButtonPutsTheControlLayoutInPlaceOfEveryPanel) {
    ASSERT_NE(open<zib::BasePanel>(19), nullptr);
    // Written out because open() passes true as the last argument and this call passes false.
    // Panel 19 is opened before it, so that the button has more than the settings screen to
    // replace.
    auto* panel = dynamic_cast<SetPanel*>(GameContext::openPanel(22, "", -1, nullptr, false));
    ASSERT_NE(panel, nullptr);
    seconds(0.6);
    tapOn(eng::ui::findByName(panel->layoutRoot(), "BtnOption"));
    app().step(2);
    EXPECT_TRUE(isOpen(33));
    EXPECT_FALSE(isOpen(22));
    EXPECT_FALSE(isOpen(19));
}

}  // namespace
