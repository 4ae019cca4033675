// The archive screen: its summaries and highlight, two taps to open or
// create, the story question, deleting, and archives that cannot be made or
// entered.
#include "screens/meta/save_panel.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <set>
#include <string>

#include "account/global_info.h"
#include "engine/ui/button.h"
#include "engine/ui/text.h"
#include "meta/guide_manager.h"
#include "save/failing_vfs.h"
#include "save/save_fixture.h"
#include "screens/meta/title_fixture.h"
#include "world/plot_manager.h"

namespace {

using title_test::Config;
using title_test::TitleRun;
using zib::GameContext;
using zib::SavePanel;

// From the title: a new title of the demo's configuration (no tutorial) and
// its archive screen.
bool showArchives(TitleRun& run) {
    // The title must already be showing. Preferences a test writes before this call are picked up
    // by the archive screen, and the first step that fails returns false.
    if (!run.retitle(Config{})) return false;
    if (!run.tap("startArea")) return false;
    run.app().step(20);  // the cover and the screen fade in
    return run.archives() && run.archives()->isVisible();
}

bool toArchives(TitleRun& run) {
    return run.toTitle() && showArchives(run);
}

std::string text(TitleRun& run, const std::string& path) {
    return eng_testing::HeadlessApp::textOf(run.app().findNode(path));
}

// Scale is how the tests read the highlight: 1.0 for the highlighted group, 0.8 for the other two.
float scaleOf(SavePanel* panel, int archive) {
    return panel->getArchiveGroup(archive)->scale();
}

TEST(ArchiveScreen, TheHighlightIsTheArchiveChosenLastWhileItExistsElseTheFirstExisting) {
    TitleRun run;
    ASSERT_TRUE(toArchives(run));
    SavePanel* panel = run.archives();
    struct Case {
        std::set<int> created;
        int chosenLast;
        int highlighted;
    };
    // Columns are existing archives, archive chosen last, expected highlight. With only 2 existing
    // and 1 chosen last, the highlight goes to 2; with none existing it falls to 1, even if 2 was
    // chosen last. The 9 stands outside the three slots and is passed over in the same way.
    const Case cases[] = {
        {{2, 3}, 0, 2}, {{2, 3}, 3, 3}, {{2}, 1, 2}, {{}, 0, 1}, {{1, 2, 3}, 9, 1}, {{}, 2, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE("chosen last " + std::to_string(c.chosenLast));
        // All three flags are written in each pass, as 1 or 0, so nothing carries over from the
        // case before.
        for (int n = 1; n <= 3; ++n)
            TitleRun::prefs().setInt(SavePanel::summaryKey("Created", n), c.created.count(n));
        TitleRun::prefs().setInt(SavePanel::SELECT_KEY, c.chosenLast);
        // The panel has to be told to read the preferences again; changing them does not move the
        // highlight by itself.
        panel->updateData();
        EXPECT_EQ(panel->getSelectedArchive(), c.highlighted);
        for (int n = 1; n <= 3; ++n)
            EXPECT_EQ(scaleOf(panel, n), n == c.highlighted ? 1.0f : 0.8f) << n;
    }
}

TEST(ArchiveScreen, EachSlotShowsItsSummaryOrTheLayoutsEmptySlot) {
    TitleRun run;
    ASSERT_TRUE(toArchives(run));
    eng::Preferences& prefs = TitleRun::prefs();
    prefs.setInt(SavePanel::summaryKey("Created", 2), 1);
    prefs.setInt(SavePanel::summaryKey("Level", 2), 1001);
    prefs.setInt(SavePanel::summaryKey("Gold", 2), 777);
    prefs.setInt(SavePanel::summaryKey("Diamond", 2), 3);
    // Job 2 selects CharLevel2. The two stored levels differ, so a panel that read CharLevel0
    // would show 4 instead of 7.
    prefs.setInt(SavePanel::summaryKey("Job", 2), 2);
    prefs.setInt(SavePanel::summaryKey("CharLevel2", 2), 7);
    prefs.setInt(SavePanel::summaryKey("CharLevel0", 2), 4);
    run.archives()->updateData();
    // The stored 1001 is not the level named on the slot: the name is taken from the level that
    // follows it.
    const zib::LevelDescData* next = zib::ResourceManager::instance().getNextLevelDescData(1001);
    ASSERT_NE(next, nullptr);
    EXPECT_EQ(text(run, "GrpSave2/TxtName"), next->name) << "named after the level it goes on with";
    EXPECT_EQ(text(run, "GrpSave2/GrpInfo/TxtLv"), "7") << "the level of its hero's job";
    EXPECT_EQ(text(run, "GrpSave2/GrpInfo/TxtGold"), "777");
    EXPECT_EQ(text(run, "GrpSave2/GrpInfo/TxtDimond"), "3");
    EXPECT_TRUE(run.app().findNode("GrpSave2/BtnDelete")->isVisible());
    // Slots 1 and 3 have no Created flag, and must be unaffected by the values stored for slot 2.
    for (int n : {1, 3}) {
        const std::string slot = "GrpSave" + std::to_string(n);
        EXPECT_EQ(text(run, slot + "/TxtName"), run.archives()->getDefaultName());
        EXPECT_EQ(text(run, slot + "/GrpInfo/TxtLv"), "0");
        EXPECT_EQ(text(run, slot + "/GrpInfo/TxtGold"), "0");
        EXPECT_FALSE(run.app().findNode(slot + "/BtnDelete")->isVisible());
    }
    EXPECT_EQ(run.archives()->getDefaultName(), "New archive");
    EXPECT_EQ(run.app().countLog("Save/1.png"), 0u) << "the chapter pictures are there";
}

TEST(ArchiveScreen, AFirstTapHighlightsAndASecondCreatesTheArchiveAndAsksAboutTheStory) {
    TitleRun run;
    ASSERT_TRUE(toArchives(run));
    SavePanel* panel = run.archives();
    ASSERT_EQ(panel->getSelectedArchive(), 1);
    ASSERT_TRUE(run.tap("GrpSave3"));
    // The groups change size over several frames, and the exact scale comparisons below hold only
    // once that has ended.
    run.app().step(12);  // 0.15 s
    EXPECT_EQ(panel->getSelectedArchive(), 3);
    EXPECT_EQ(scaleOf(panel, 3), 1.0f);
    EXPECT_EQ(scaleOf(panel, 1), 0.8f);
    EXPECT_EQ(TitleRun::summary("Created", 3), 0) << "a first tap only highlights";
    // The choice is stored when an archive is opened or created, not when it is merely
    // highlighted.
    EXPECT_FALSE(TitleRun::prefs().contains(SavePanel::SELECT_KEY));
    EXPECT_FALSE(zib::DataCenter::instance()->isArchiveOpen());

    // The slot is highlighted now, so this tap creates. The summary is written at once, before the
    // story question is answered: 5000 gold, matching the account's money, and characters at level
    // 1.
    ASSERT_TRUE(run.tap("GrpSave3"));
    EXPECT_EQ(TitleRun::pref(SavePanel::SELECT_KEY), 3);
    EXPECT_EQ(TitleRun::summary("Created", 3), 1);
    EXPECT_EQ(TitleRun::summary("Gold", 3), 5000);
    EXPECT_EQ(TitleRun::summary("Diamond", 3), 0);
    EXPECT_EQ(TitleRun::summary("Level", 3), 0);
    EXPECT_EQ(TitleRun::summary("Job", 3), 0);
    EXPECT_EQ(TitleRun::summary("CharLevel0", 3), 1);
    EXPECT_EQ(TitleRun::summary("CharLevel2", 3), 1);
    EXPECT_TRUE(TitleRun::prompted(zib::languageText(333)));
    EXPECT_EQ(TitleRun::countEvent("NEW_CHAR"), 1u);
    // The archive is already the current one while the title scene is still in place; the scene
    // changes only after an answer.
    EXPECT_EQ(GameContext::curSave_, 3);
    EXPECT_EQ(GameContext::globalInfo->getMoney(), 5000);
    EXPECT_TRUE(panel->getSkipPanel()->isVisible());
    EXPECT_TRUE(run.inPlace("WelcomeScene")) << "the question is answered first";

    // No story: the choice is kept and the archive's menu follows.
    ASSERT_TRUE(run.tap("Grp2/BtnCancel"));
    EXPECT_TRUE(zib::GuideManager::instance()->isSkipPlot());
    EXPECT_TRUE(run.runUntilScene("MenuScene"));
    EXPECT_EQ(GameContext::curSave_, 3);
}

TEST(ArchiveScreen, TheStoryBeginsWithTheTutorialFightUnlessItWasPlayed) {
    // Each pass builds its own TitleRun and creates archive 1 anew. The passes differ only in
    // whether story 1 is recorded before the question is answered.
    for (bool played : {false, true}) {
        SCOPED_TRACE(played ? "story 1 played" : "a fresh archive");
        TitleRun run;
        ASSERT_TRUE(toArchives(run));
        ASSERT_TRUE(run.tap("GrpSave1"));  // highlighted already: made at once
        ASSERT_TRUE(run.archives()->getSkipPanel()->isVisible());
        if (played) {
            zib::DataCenter::instance()->setPlot(1, 1, 0);
            // The plot manager is initialised again after the record is written, so that it takes
            // the played story into account.
            zib::PlotManager::instance()->init();
        }
        // Accepting clears the skip flag in both passes. The recorded story alone decides between
        // the tutorial fight and the menu.
        ASSERT_TRUE(run.tap("Grp2/BtnOk"));
        EXPECT_FALSE(zib::GuideManager::instance()->isSkipPlot());
        if (played) {
            EXPECT_TRUE(run.runUntilScene("MenuScene"));
        } else {
            EXPECT_TRUE(run.runUntilScene("BattleScene"));
            EXPECT_EQ(GameContext::curLevel_, SavePanel::GUIDE_LEVEL);
        }
    }
}

TEST(ArchiveScreen, AnExistingArchiveOpensOnTheSecondTapIntoItsMenu) {
    TitleRun run;
    ASSERT_TRUE(run.toTitle());
    // The archive is made directly, without the screen, and closed again so that the screen is the
    // one to open it. A new account starts with 5000, so adding 345 leaves 5345.
    ASSERT_TRUE(GameContext::initDataBase(2));
    ASSERT_TRUE(GameContext::globalInfo->addMoney(345, 0, false));
    ASSERT_TRUE(zib::DataCenter::instance()->closeDB());
    // Making the database does not set this flag, and without it the screen would treat slot 2 as
    // empty.
    TitleRun::prefs().setInt(SavePanel::summaryKey("Created", 2), 1);
    ASSERT_TRUE(showArchives(run));
    EXPECT_EQ(text(run, "GrpSave2/GrpInfo/TxtGold"), "5345") << "kept by the account";
    // No choice is stored, so the highlight falls to the first existing archive. That stands in
    // for the first tap, and the single tap below opens it.
    ASSERT_EQ(run.archives()->getSelectedArchive(), 2);
    ASSERT_TRUE(run.tap("GrpSave2"));
    // This event marks a creation, so its absence shows that the archive was opened and not made
    // anew.
    EXPECT_EQ(TitleRun::countEvent("NEW_CHAR"), 0u);
    EXPECT_TRUE(run.runUntilScene("MenuScene"));
    EXPECT_EQ(GameContext::curSave_, 2);
    EXPECT_EQ(GameContext::globalInfo->getMoney(), 5345);
}

TEST(ArchiveScreen, DeletingAnArchiveAsksFirstThenRemovesItsFileAndEmptiesItsSlot) {
    TitleRun run;
    ASSERT_TRUE(toArchives(run));
    // Archive 2 is created the way a player would do it: highlight, wait, create, decline the
    // story. This also stores it as the archive chosen last.
    ASSERT_TRUE(run.tap("GrpSave2"));
    run.app().step(12);
    ASSERT_TRUE(run.tap("GrpSave2"));
    ASSERT_TRUE(run.tap("Grp2/BtnCancel"));
    ASSERT_TRUE(run.runUntilScene("MenuScene"));
    GameContext::switchToWelcomeScene(false);
    ASSERT_TRUE(run.runUntilScene("WelcomeScene"));
    // The title was reached from the menu, so the screen is opened on it directly instead of
    // through showArchives, which would put up a new title first.
    ASSERT_TRUE(run.tap("startArea"));
    run.app().step(20);
    SavePanel* panel = run.archives();
    ASSERT_EQ(panel->getSelectedArchive(), 2) << "the archive chosen last";
    const std::string file = TitleRun::archiveFile(2);
    ASSERT_TRUE(std::filesystem::exists(file));
    ASSERT_TRUE(run.app().findNode("GrpSave2/BtnDelete")->isVisible());

    // Asked and declined: nothing changes.
    ASSERT_TRUE(run.tap("GrpSave2/BtnDelete"));
    EXPECT_TRUE(panel->getDeleteConfirm()->isVisible());
    // The tag ties the question to a slot: one dialog serves them all, and here it has to name
    // archive 2.
    EXPECT_EQ(panel->getDeleteConfirm()->tag(), 2);
    // Both questions have buttons of the same names, so the group is needed in the path: Grp1 asks
    // about deleting, Grp2 about the story.
    ASSERT_TRUE(run.tap("Grp1/BtnCancel"));
    EXPECT_FALSE(panel->getDeleteConfirm()->isVisible());
    EXPECT_TRUE(std::filesystem::exists(file));
    EXPECT_EQ(TitleRun::summary("Created", 2), 1);

    ASSERT_TRUE(run.tap("GrpSave2/BtnDelete"));
    ASSERT_TRUE(run.tap("Grp1/BtnOk"));
    EXPECT_FALSE(panel->getDeleteConfirm()->isVisible());
    EXPECT_FALSE(std::filesystem::exists(file));
    // The Created flag alone makes the slot empty. Gold remains 5000 in the preferences, yet the
    // slot shows the default name and level 0.
    EXPECT_EQ(TitleRun::summary("Created", 2), 0);
    EXPECT_EQ(TitleRun::summary("Gold", 2), 5000) << "the other summary values stay";
    EXPECT_EQ(text(run, "GrpSave2/TxtName"), panel->getDefaultName());
    EXPECT_EQ(text(run, "GrpSave2/GrpInfo/TxtLv"), "0");
    EXPECT_FALSE(run.app().findNode("GrpSave2/BtnDelete")->isVisible());
    EXPECT_EQ(TitleRun::countEvent("DEL_CHAR"), 1u);
    EXPECT_TRUE(run.inPlace("WelcomeScene"));

    // The next start shows the slot empty and highlights the first archive.
    ASSERT_TRUE(showArchives(run));
    EXPECT_FALSE(run.app().findNode("GrpSave2/BtnDelete")->isVisible());
    // No archive exists any more, so the highlight falls back to 1, whatever choice was stored
    // before.
    EXPECT_EQ(run.archives()->getSelectedArchive(), 1);
}

// Storage that cannot be written: a new archive is not recorded, an
// existing one is not entered, and the player is told.
TEST(ArchiveScreen, AnArchiveThatCannotBeWrittenIsNeitherCreatedNorEntered) {
    // Declared before the run, so it is destroyed after it and the storage stays in place for as
    // long as the game uses it.
    save_test::FailingVfs storage;
    TitleRun run;
    ASSERT_TRUE(run.toTitle());
    ASSERT_TRUE(GameContext::initDataBase(2));
    ASSERT_TRUE(zib::DataCenter::instance()->closeDB());
    TitleRun::prefs().setInt(SavePanel::summaryKey("Created", 2), 1);
    ASSERT_TRUE(showArchives(run));
    // Switched on only now, because archive 2 had to be written first.
    storage.setReadOnly(true);

    // Slot 2 is the only existing archive and holds the highlight, so slot 1 needs one tap to be
    // highlighted and another to be created.
    ASSERT_TRUE(run.tap("GrpSave1"));
    run.app().step(12);
    ASSERT_TRUE(run.tap("GrpSave1"));
    run.app().step(30);
    EXPECT_EQ(TitleRun::summary("Created", 1), 0) << "no archive stands for one never made";
    EXPECT_EQ(TitleRun::summary("Gold", 1), 0);
    EXPECT_EQ(TitleRun::countEvent("NEW_CHAR"), 0u);
    EXPECT_FALSE(run.archives()->getSkipPanel()->isVisible());
    EXPECT_EQ(run.alerts(), 1u);
    EXPECT_TRUE(run.inPlace("WelcomeScene"));
    EXPECT_FALSE(run.app().findNode("GrpSave1/BtnDelete")->isVisible());
    // The first alert is dismissed so that the count of 1 further down belongs to the second
    // attempt alone.
    ASSERT_TRUE(run.tap("SimpleAlertPanel/BtnOk"));
    run.app().step(30);
    ASSERT_EQ(run.alerts(), 0u);

    // The highlight moved to slot 1 above, so slot 2 again takes two taps. Its file exists and is
    // known to the summaries, but entering it is still refused.
    ASSERT_TRUE(run.tap("GrpSave2"));
    run.app().step(12);
    ASSERT_TRUE(run.tap("GrpSave2"));
    run.app().step(30);
    EXPECT_TRUE(TitleRun::prompted(SavePanel::TAMPERED_TEXT));
    EXPECT_EQ(run.alerts(), 1u);
    EXPECT_TRUE(run.inPlace("WelcomeScene"));
    // A refused archive must not be left half open behind the title.
    EXPECT_FALSE(zib::DataCenter::instance()->isArchiveOpen());
    storage.setReadOnly(false);
}

// A database in a slot the summaries call empty (the preferences were lost,
// say) is nobody's new archive: it is kept aside whole, and the new archive
// starts from nothing.
TEST(ArchiveScreen, AFileInAnEmptySlotIsKeptAsideNotTakenForTheNewArchive) {
    TitleRun run;
    ASSERT_TRUE(run.toTitle());
    ASSERT_TRUE(GameContext::initDataBase(1));
    // A new account holds 5000, and adding 777 - 5000 = -4223 leaves 777. The stored file can then
    // be told from a new archive by its money.
    ASSERT_TRUE(GameContext::globalInfo->addMoney(777 - 5000, 0, false));
    ASSERT_TRUE(zib::DataCenter::instance()->closeDB());
    const std::string file = TitleRun::archiveFile(1);
    // The rows are read after the database is closed, and serve as the reference for the file kept
    // aside.
    const auto stored = save_test::RawArchive(file).rows();
    ASSERT_FALSE(stored.empty());
    // Confirms the starting point: a file exists in the slot while the summary calls it empty.
    ASSERT_EQ(TitleRun::summary("Created", 1), 0);

    ASSERT_TRUE(showArchives(run));
    // With no archive recorded, slot 1 is highlighted from the start, so one tap creates.
    ASSERT_TRUE(run.tap("GrpSave1"));
    EXPECT_EQ(TitleRun::summary("Created", 1), 1);
    EXPECT_EQ(GameContext::globalInfo->getMoney(), 5000) << "a new archive";
    // The contents are compared row by row, so a file that was moved but emptied or altered would
    // fail here.
    EXPECT_EQ(save_test::RawArchive(file + ".aside").rows(), stored) << "the old one, whole";
    EXPECT_EQ(run.app().countLog("a file no archive owns was kept as"), 1u);
}

}  // namespace
