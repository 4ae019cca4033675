// The victory panel over a won battle: the battle's figures and award on
// the right, the score count-up with one flying line per score entry and
// the grade's entrance before the buttons, the next button only for a
// chapter level with a level after it, and a grade out of range.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "app/game_context.h"
#include "data/level_data.h"
#include "data/resource_manager.h"
#include "engine/ui/image.h"
#include "engine/ui/scroll_pane.h"
#include "engine/ui/text.h"
#include "gui/win_panel.h"
#include "support/gui_fixture.h"
#include "world/battle_scene.h"
#include "world/game_scene.h"
#include "world/level_manager.h"

namespace {

using zib::GameContext;
using zib::WinPanel;

// SetUp plays through the menu into battle 101, because stats() and the panel both need a live
// battle scene. A failed ASSERT there makes gtest skip the test body, so no test runs without
// gameScene.
class Win : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(run.toMenu());
        ASSERT_TRUE(run.toBattle(101));
        run.app().step(2);
    }
    // This is a reference into the running scene, not a copy. Each test writes its figures here
    // before calling open(), so the panel finds them when it is built.
    zib::BattleStatistics& stats() { return GameContext::gameScene->getStatistics(); }
    // The panel over the current level, as the result opens it.
    WinPanel* open(int levelId) {
        // The level has to be current before the panel is opened over it. Clearing frames_ here
        // makes until() count from this opening, which matters where one test opens several
        // panels.
        zib::LevelManager::instance()->createLevel(static_cast<unsigned>(levelId));
        frames_ = 0;
        // The cast gives null when no panel came back or when it is of another class, so callers
        // assert on the result before using it.
        auto* panel = dynamic_cast<WinPanel*>(
            GameContext::openPanel(WinPanel::kPanelId, "", -1, nullptr, true));
        return panel;
    }
    // Frames until pred holds; the seconds since the panel opened.
    template <typename Pred>
    double until(Pred pred) {
        // pred is tried before the first step, so something already true costs 0 frames. The limit
        // of 900 frames keeps a condition that never holds from hanging the run. pred is called
        // once more after the loop, so a repeated call must do no harm. frames_ is already raised
        // when pred runs, and pred may read it as the elapsed time.
        for (int i = 0; i < 900 && !pred(); ++i) {
            run.app().step(1);
            ++frames_;
        }
        EXPECT_TRUE(pred());
        return frames_ * run.engine().animationInterval();
    }
    std::string text(const std::string& path) {
        auto* t = run.app().find<eng::ui::Text>(path);
        // The marker tells a missing node from one that exists with empty text.
        return t ? t->string() : "(none)";
    }

    gui_test::DemoRun run;
    int frames_ = 0;
};

TEST_F(Win, TheRightShowsTheBattlesFiguresAndOnlyTheAwardCellsMade) {
    // 65.9 seconds must show as 01:05: the fraction is dropped, not rounded up to 01:06.
    stats().battleTime = 65.9f;
    stats().moneyGained = 120;
    stats().expGained = 45;
    stats().rewards = {{200001, 2, 0}, {999999, 1, 0}, {200006, 1, 0}};
    WinPanel* panel = open(1001);
    ASSERT_NE(panel, nullptr);
    EXPECT_EQ(text("WinPanel/GrpRight/Txt2"), "Bandits have been seen on the forest road.");
    EXPECT_EQ(text("WinPanel/GrpRight/Txt2_4"), "01:05");
    EXPECT_EQ(text("WinPanel/GrpRight/Txt2_3"), "120");
    EXPECT_EQ(text("WinPanel/GrpRight/Txt2_2"), "45");
    auto* list = run.app().find<eng::ui::ScrollPane>("WinPanel/GrpRight/ItemGet");
    ASSERT_NE(list, nullptr);
    ASSERT_EQ(list->innerContainer()->childCount(), 2u) << "no cell for an item without a row";
    // Cells stand 88 apart, so the second starts at 88 and two of them make the container 176
    // wide. The item without a row leaves no gap between them.
    EXPECT_EQ(list->innerContainer()->children().at(1)->position().x, 88);
    EXPECT_EQ(list->innerContainer()->contentSize().width, 176);
    EXPECT_EQ(WinPanel::battleTimeText(3725.0f), "62:05") << "minutes are not wrapped";
}

TEST_F(Win, ScoreZeroGradesAtOnceAndTheButtonsFollowTheEntrance) {
    stats().score = 0;
    stats().grade = 3;
    stats().scoreOptions = {{1}, {3}};
    WinPanel* panel = open(1001);
    ASSERT_NE(panel, nullptr);
    EXPECT_TRUE(panel->lines().empty()) << "no flying lines at score 0";
    ASSERT_NE(panel->gradeImage(), nullptr);
    EXPECT_TRUE(panel->gradeImage()->isVisible());
    // The grade enters at three times its size and shrinks to 1. The buttons wait for the end of
    // that movement, about 0.25 s, with two and a half frames of tolerance at 60 a second.
    EXPECT_FLOAT_EQ(panel->gradeImage()->scale(), 3.0f);
    EXPECT_FALSE(panel->buttonsShown());
    const double shown = until([panel] { return panel->buttonsShown(); });
    EXPECT_NEAR(shown, 0.25, 2.5 / 60);
    EXPECT_FLOAT_EQ(panel->gradeImage()->scale(), 1.0f);
    EXPECT_TRUE(panel->hasNext()) << "1001 is a chapter level with 1002 after it";
}

TEST_F(Win, FiveEntriesFlyHalfASecondApartAndTheGradeWaitsForTheLast) {
    stats().score = 750;
    stats().grade = 1;
    // The last entry carries two more values, a count of 2 and -20 points, and both appear in its
    // text. With five entries, the sixth line on the panel falls back to its filler text.
    stats().scoreOptions = {{1}, {2}, {3}, {4}, {7, 2, -20}};
    WinPanel* panel = open(1001);
    ASSERT_NE(panel, nullptr);
    ASSERT_EQ(panel->lines().size(), 5u);
    EXPECT_EQ(panel->lines()[4]->string(), "2 magic items used: -20");
    EXPECT_EQ(text("WinPanel/Grp1/Txt5"), "2 magic items used: -20");
    EXPECT_EQ(text("WinPanel/Grp1/Txt6"), "Nothing more this time.");
    // The first moment each thing happens.
    eng::ui::Text* last = panel->lines()[4];
    // -1 means not seen yet. It cannot be mistaken for a real moment, as the first check happens
    // at time 0, and the guards below keep the first moment when pred runs again.
    double flies = -1, counted = -1, graded = -1;
    until([&] {
        const double t = frames_ * run.engine().animationInterval();
        if (flies < 0 && last->opacity() > 0) flies = t;
        if (counted < 0 && panel->scoreText()->string() == "750") counted = t;
        if (graded < 0 && panel->gradeImage()->isVisible()) graded = t;
        return flies >= 0 && graded >= 0;
    });
    // The fifth line has index 4, and 4 x 0.5 s gives 2.0 s.
    EXPECT_NEAR(flies, 2.0, 2.5 / 60);
    // The count reaches 750 in steps of 10, a tick a frame; the grade
    // enters 1.75 s after the tick that ends it.
    EXPECT_NEAR(counted, 75 * run.engine().animationInterval(), 2.5 / 60);
    EXPECT_NEAR(graded - counted, 1.75 + run.engine().animationInterval(), 2.5 / 60);
}

TEST_F(Win, OnlyAChapterLevelWithALevelAfterItOffersNext) {
    struct Case {
        int level;
        int type;
        bool next;
        bool again;
    };
    zib::ResourceManager& store = zib::ResourceManager::instance();
    for (int id : {7801, 7802}) {
        auto desc = zib::makeRecord<zib::LevelDescData>();
        desc->id = id;
        // The two added levels cover the types 2 and 3, next to the type 1 levels 1001 and 1003.
        desc->type = id == 7801 ? 2 : 3;
        desc->score = {300, 250, 200, 150};
        store.addLevelDescData(id, 0, 1, std::move(desc));
    }
    const Case cases[] = {{1001, 1, true, true},
                          {1003, 1, false, true},
                          {7801, 2, false, false},
                          {7802, 3, false, true}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.level);
        stats().score = 0;
        // Grade 9 is out of range. The buttons must still appear, or until() runs to its limit and
        // fails.
        stats().grade = 9;
        WinPanel* panel = open(c.level);
        ASSERT_NE(panel, nullptr);
        until([panel] { return panel->buttonsShown(); });
        EXPECT_EQ(panel->hasNext(), c.next);
        auto* again = run.app().find("WinPanel/BtnAgain");
        ASSERT_NE(again, nullptr);
        EXPECT_EQ(again->isVisible(), c.again);
        EXPECT_EQ(run.app().find("WinPanel/GrpLeftXiaYi") != nullptr, c.type == 3)
            << "a chivalry level keeps its own left side, and shows the buttons";
        // Each round looks its nodes up by the same WinPanel path, so the old panel has to go
        // before the next one opens.
        panel->removeFromParent();
    }
}

}  // namespace
