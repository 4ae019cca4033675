// The level card before a battle: it opens on the hardest open difficulty
// with the locks of the others shown, fills the enemies in their order and
// the drops without gaps, a second choice of the same difficulty does
// nothing, and going in from a safe level (the home town) leaves a memento beside the hero.
#include <gtest/gtest.h>

#include <string>

#include "app/game_context.h"
#include "data/level_data.h"
#include "data/resource_manager.h"
#include "engine/ui/scroll_pane.h"
#include "engine/ui/text.h"
#include "gui/battle_pre_panel.h"
#include "hero/char_info.h"
#include "support/gui_fixture.h"
#include "unit/unit.h"
#include "world/battle_scene.h"
#include "world/game_scene.h"

namespace {

using zib::BattlePrePanel;
using zib::GameContext;

// A level whose hard difficulty is open (no level before it) and whose hero
// difficulty is not described, so stays locked.
constexpr int kLevel = 7711;
// A safe level (description type 4), as the home town is.
constexpr int kTown = 7712;

void describeCardLevels() {
    static bool described = false;
    if (described) return;
    described = true;
    zib::ResourceManager& store = zib::ResourceManager::instance();
    for (int id : {kLevel, 10000 + kLevel}) {
        auto desc = zib::makeRecord<zib::LevelDescData>();
        desc->id = id;
        desc->type = 1;
        desc->name = id == kLevel ? "Quiet Road" : "Quiet Road (hard)";
        desc->enemy = {"Bandit", "Wolf", "Archer"};
        desc->items = {3, 2};
        store.addLevelDescData(id, 0, 1, std::move(desc));
    }
    auto town = zib::makeRecord<zib::LevelDescData>();
    town->id = kTown;
    town->type = 4;
    store.addLevelDescData(kTown, 0, 1, std::move(town));
}

class Card : public ::testing::Test {
protected:
    void SetUp() override {
        describeCardLevels();
        ASSERT_TRUE(run.toMenu());
    }
    BattlePrePanel* open(int level) {
        auto* panel = dynamic_cast<BattlePrePanel*>(GameContext::openPanel(
            BattlePrePanel::kPanelId, std::to_string(level), -1, nullptr, true));
        run.app().step(1);
        return panel;
    }
    std::string text(const std::string& path) {
        auto* t = run.app().find<eng::ui::Text>(path);
        return t ? t->string() : "(none)";
    }
    bool shown(const std::string& path) {
        eng::Node* n = run.app().findNode(path);
        return n && n->isVisible();
    }

    gui_test::DemoRun run;
};

TEST_F(Card, ItOpensOnTheHardestOpenDifficultyWithTheOthersLocked) {
    BattlePrePanel* easy = open(1001);
    ASSERT_NE(easy, nullptr);
    EXPECT_EQ(easy->difficulty(), 0) << "hard 11001 is not described: locked";
    EXPECT_TRUE(shown("BattlePrePanel/GrpRight/ImgBase_1"));
    EXPECT_TRUE(shown("BattlePrePanel/GrpRight/TxtLock"));
    EXPECT_EQ(text("BattlePrePanel/TxtTitle"), "Edge of the Forest");
    // Two names: the second goes to "TxtEnemy3", "TxtEnemy2" stays empty.
    EXPECT_EQ(text("BattlePrePanel/GrpRight/TxtEnemy1"), "Mountain Bandit");
    EXPECT_EQ(text("BattlePrePanel/GrpRight/TxtEnemy3"), "Grey Wolf");
    EXPECT_EQ(text("BattlePrePanel/GrpRight/TxtEnemy2"), "");
    EXPECT_FALSE(text("BattlePrePanel/GrpRight/TxtTips").empty()) << "a tip is drawn";
    easy->removeFromParent();

    BattlePrePanel* hard = open(kLevel);
    ASSERT_NE(hard, nullptr);
    EXPECT_EQ(hard->difficulty(), 1);
    EXPECT_EQ(hard->battleLevelId(), 10000 + kLevel);
    EXPECT_EQ(text("BattlePrePanel/TxtTitle"), "Quiet Road (hard)");
    EXPECT_FALSE(shown("BattlePrePanel/GrpRight/ImgBase_1"));
    EXPECT_TRUE(shown("BattlePrePanel/GrpRight/ImgBase")) << "hero stays locked";
    EXPECT_EQ(text("BattlePrePanel/GrpRight/TxtEnemy2"), "Archer");
}

TEST_F(Card, TheDropsLineUpWithoutGapsAndTheSameChoiceDoesNothing) {
    BattlePrePanel* panel = open(kLevel);
    ASSERT_NE(panel, nullptr);
    eng::ui::ScrollPane* drops = panel->dropList();
    ASSERT_NE(drops, nullptr);
    // Lotto 3 holds two entries, lotto 2 two more.
    const auto& cells = drops->innerContainer()->children();
    ASSERT_EQ(cells.size(), 4u);
    for (size_t k = 0; k < cells.size(); ++k)
        EXPECT_EQ(cells.at(k)->position().x, 88.0f * static_cast<float>(k)) << k;
    EXPECT_EQ(drops->innerContainer()->contentSize().width, 352);

    const size_t clicks = gui_test::effectsPlayed(run.app(), "BtnClick");
    panel->selectLevelDiff(panel, 1);
    run.app().step(1);
    EXPECT_EQ(gui_test::effectsPlayed(run.app(), "BtnClick"), clicks);
    EXPECT_EQ(drops->innerContainer()->childCount(), 4u);
    panel->selectLevelDiff(panel, 0);
    run.app().step(1);
    EXPECT_EQ(gui_test::effectsPlayed(run.app(), "BtnClick"), clicks + 1);
    EXPECT_EQ(text("BattlePrePanel/TxtTitle"), "Quiet Road");
    EXPECT_EQ(drops->innerContainer()->childCount(), 4u) << "rebuilt, not added to";
}

TEST_F(Card, GoingInFromASafeLevelLeavesAMementoBesideTheHero) {
    ASSERT_TRUE(run.toBattle(kTown));
    ASSERT_TRUE(run.app().runUntil([] {
        return GameContext::gameScene->heroUnit() && GameContext::gameScene->heroUnit()->onGround;
    }));
    const float x = GameContext::gameScene->heroUnit()->getPositionX();
    BattlePrePanel* panel = open(1001);
    ASSERT_NE(panel, nullptr);
    ASSERT_TRUE(run.app().tapNode("BattlePrePanel/GrpRight/BtnGo"));
    run.app().step(1);
    const zib::CharMemento* memento = GameContext::charInfo->getMemento();
    ASSERT_NE(memento, nullptr);
    EXPECT_FLOAT_EQ(memento->x, x - 150);
    EXPECT_EQ(memento->levelId, kTown);
    // The switch is under way: the card has gone.
    EXPECT_EQ(run.app().findNode("BattlePrePanel"), nullptr);
    EXPECT_TRUE(GameContext::isLoadingView);
}

}  // namespace
