// The panel registry: which class each id opens, the re-show of an open
// panel, closing the others, the pause panel's rule and the guide trigger.
#include <gtest/gtest.h>

#include <set>
#include <string>

#include "account/global_info.h"
#include "app/app_fixture.h"
#include "app/game_context.h"
#include "gui/action_caster.h"
#include "gui/base_panel.h"
#include "screens/hero/pet_discovery_panel.h"
#include "world/level_manager.h"

namespace {

using app_test::AppRun;
using zib::BasePanel;
using zib::GameContext;

size_t guideTriggers(AppRun& run, const std::string& text) {
    return run.app().countLog("guide trigger 4 \"" + text + "\"");
}

TEST(PanelRegistry, EachIdOpensItsOwnPanelAndTheOthersGiveNull) {
    app_test::ContentDir content;
    content.writeLanguage(app_test::shellTexts());
    eng_testing::HeadlessOptions options;
    options.content = content.path();
    AppRun run(options);
    ASSERT_TRUE(run.toMenu());
    // No pets are held, no trial is open, and no battle runs: those refuse;
    // so does the victory panel, without a level being played, the chapter
    // screen, whose "x" names no chapter's layout, and the forge, whose "x"
    // is none of its two modes.
    const std::set<int> none = {0, 3, 7, 11, 12, 23, 24, 25, 26, 45, 49, -1};
    for (int id = -1; id <= 49; ++id) {
        SCOPED_TRACE(id);
        BasePanel* panel = GameContext::openPanel(id, "x", -1, nullptr, false);
        if (none.count(id)) {
            EXPECT_EQ(panel, nullptr);
            continue;
        }
        ASSERT_NE(panel, nullptr);
        // The hero screen gives its frame the id 17 of its own.
        EXPECT_EQ(panel->panelId(), id == 1 ? 17 : id) << panel->name();
        EXPECT_EQ(panel->tag(), id);
        EXPECT_EQ(panel->localZOrder(), 1);
        EXPECT_EQ(panel->parent(), GameContext::getPanelUILayer(false));
        EXPECT_EQ(panel->openParam(), id == 27 ? "" : "x");
    }
    // The power trial refuses with prompt 605.
    const auto& prompts = zib::ActionCaster::instance()->promptLog();
    ASSERT_FALSE(prompts.empty());
    EXPECT_EQ(prompts.back(), app_test::shellTexts().at(605));
}

TEST(PanelRegistry, ThePowerTrialOpensOnceTrialNinetyTwoIsOpen) {
    app_test::ContentDir content;
    content.writeLanguage(app_test::shellTexts());
    eng_testing::HeadlessOptions options;
    options.content = content.path();
    AppRun run(options);
    ASSERT_TRUE(run.toMenu());
    const auto& prompts = zib::ActionCaster::instance()->promptLog();
    const size_t shown = prompts.size();
    // A new archive has cleared no trial: 92 is closed.
    EXPECT_EQ(GameContext::openPanel(45, "", -1, nullptr, true), nullptr);
    ASSERT_EQ(prompts.size(), shown + 1);
    EXPECT_EQ(prompts.back(), app_test::shellTexts().at(605));
    EXPECT_EQ(guideTriggers(run, "45|"), 0u);

    // Clearing 91 opens 92.
    GameContext::globalInfo->updateLevelRecord(91, 0, 100, 0, 40.0f);
    BasePanel* panel = GameContext::openPanel(45, "", -1, nullptr, true);
    ASSERT_NE(panel, nullptr);
    EXPECT_EQ(panel->panelId(), 45);
    EXPECT_EQ(prompts.size(), shown + 1) << "no refusal this time";
    EXPECT_EQ(guideTriggers(run, "45|"), 1u);
}

TEST(PanelRegistry, OpeningAnOpenPanelBringsItToTheFrontWithoutASecondOne) {
    AppRun run;
    ASSERT_TRUE(run.toMenu());
    eng::Node* layer = GameContext::getPanelUILayer(false);
    BasePanel* bag = GameContext::openPanel(15, "", -1, nullptr, true);
    ASSERT_NE(bag, nullptr);
    BasePanel* forge = GameContext::openPanel(7, "2", -1, nullptr, false);
    ASSERT_NE(forge, nullptr);
    ASSERT_EQ(layer->childCount(), 2u);
    EXPECT_EQ(layer->children().back(), forge);

    // Without closing the others: the same panel, now in front.
    EXPECT_EQ(GameContext::openPanel(15, "", 2, nullptr, false), bag);
    EXPECT_EQ(layer->childCount(), 2u);
    EXPECT_EQ(layer->children().back(), bag);
    EXPECT_EQ(bag->currentPage(), 2);
    // Closing the others: only it is left; page -1 keeps its page.
    EXPECT_EQ(GameContext::openPanel(15, "", -1, nullptr, true), bag);
    ASSERT_EQ(layer->childCount(), 1u);
    EXPECT_EQ(layer->children().front(), bag);
    EXPECT_EQ(bag->currentPage(), 2);
    // The guide heard of the bag once: a re-show tells it nothing.
    EXPECT_EQ(guideTriggers(run, "15|"), 1u);
    EXPECT_EQ(guideTriggers(run, "7|2"), 1u) << "id, \"|\" and the text";
}

TEST(PanelRegistry, ANewPanelClosesTheOthersExceptTheThreeThatOpenOverThem) {
    struct Case {
        int id;
        bool closeOthers;
        size_t left;
    };
    const Case cases[] = {{9, true, 1}, {9, false, 3}, {5, true, 3}, {6, true, 3}, {21, true, 3}};
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.id << (c.closeOthers ? " closing" : " keeping"));
        AppRun run;
        ASSERT_TRUE(run.toMenu());
        ASSERT_NE(GameContext::openPanel(1, "", -1, nullptr, true), nullptr);
        ASSERT_NE(GameContext::openPanel(2, "", -1, nullptr, false), nullptr);
        BasePanel* panel = GameContext::openPanel(c.id, "", -1, nullptr, c.closeOthers);
        ASSERT_NE(panel, nullptr);
        eng::Node* layer = GameContext::getPanelUILayer(false);
        EXPECT_EQ(layer->childCount(), c.left);
        EXPECT_EQ(layer->children().back(), panel);
    }
}

TEST(PanelRegistry, APanelGivenAParentGoesOnItAtZTwenty) {
    AppRun run;
    ASSERT_TRUE(run.toMenu());
    eng::Scene* menu = run.engine().runningScene();
    BasePanel* shop = GameContext::openPanel(21, "2", 2, menu, true);
    ASSERT_NE(shop, nullptr);
    EXPECT_EQ(shop->parent(), menu);
    EXPECT_EQ(shop->localZOrder(), GameContext::Z_PANEL);
    EXPECT_EQ(shop->currentPage(), 2);
    EXPECT_EQ(GameContext::openPanel(21, "", -1, menu, true), shop);
    EXPECT_EQ(guideTriggers(run, "21|2"), 1u);
}

TEST(PanelRegistry, ThePetExpeditionReadsItsTextAsItsData) {
    AppRun run;
    ASSERT_TRUE(run.toMenu());
    auto* panel =
        dynamic_cast<zib::PetDiscoveryPanel*>(GameContext::openPanel(27, "12", -1, nullptr, true));
    ASSERT_NE(panel, nullptr);
    EXPECT_EQ(panel->getData(), 12);
    EXPECT_EQ(panel->openParam(), "");
    EXPECT_EQ(guideTriggers(run, "27|12"), 1u);
}

TEST(PanelRegistry, ThePausePanelOpensOnlyInABattleThatMayBePaused) {
    struct Case {
        const char* what;
        int level;
        bool ploting;
        bool opens;
    };
    const Case cases[] = {
        {"an ordinary battle", 101, false, true},
        {"the home town", 999, false, false},
        {"the tutorial", 9001, false, false},
        {"a plot playing", 101, true, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        AppRun run;
        ASSERT_TRUE(run.toMenu());
        ASSERT_TRUE(run.toBattle(c.level));
        GameContext::isPloting = c.ploting;
        BasePanel* pause = GameContext::openPanel(23, "", -1, nullptr, true);
        EXPECT_EQ(pause != nullptr, c.opens);
        EXPECT_EQ(GameContext::pauseLayer, pause);
        if (!pause) continue;
        EXPECT_EQ(GameContext::openPanel(23, "", -1, nullptr, true), pause) << "the same one";
        EXPECT_EQ(GameContext::getPanelUILayer(false)->childCount(), 1u);
        // Leaving the battle takes the pause panel away, and the context forgets it.
        GameContext::switchToMenuScene(1);
        ASSERT_TRUE(run.runUntilScene("MenuScene"));
        EXPECT_EQ(GameContext::pauseLayer, nullptr);
    }
}

}  // namespace
