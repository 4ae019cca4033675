// The game context's hero: reported to the Java side when an archive's menu
// is entered, and its return point reopening the tower at home.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "app/app_fixture.h"
#include "hero/char_info.h"
#include "screens/meta/lun_hui_panel.h"
#include "sdk/java_names.h"

namespace {

using app_test::AppRun;
using zib::GameContext;

std::vector<std::string> userInfoCalls(AppRun& run) {
    std::vector<std::string> out;
    for (const auto& e : run.java().log().entries("javaside", "invoke"))
        if (e.args.find(".sendUserInfo ") != std::string::npos) out.push_back(e.args);
    return out;
}

TEST(HeroContext, EnteringAnArchivesMenuReportsItsHeroToTheJavaSide) {
    AppRun run;
    ASSERT_TRUE(run.toTitle());
    ASSERT_TRUE(GameContext::initDataBase(2));
    zib::CharInfo* hero = GameContext::charInfo;
    ASSERT_NE(hero, nullptr);
    hero->setCid(77);
    hero->setCname("Lin");
    hero->setLevel(3, true);
    GameContext::switchToMenuScene(0);
    ASSERT_TRUE(run.runUntilScene("MenuScene"));
    std::vector<std::string> calls = userInfoCalls(run);
    ASSERT_EQ(calls.size(), 1u);
    // Hero id, name and level, the archive, and the caller code 1.
    EXPECT_NE(calls[0].find("(77, \"Lin\", 3, 2, 1)"), std::string::npos) << calls[0];

    // Coming back from a battle is no new archive: nothing is sent.
    ASSERT_TRUE(run.toBattle(101));
    GameContext::switchToMenuScene(1);
    ASSERT_TRUE(run.runUntilScene("MenuScene"));
    EXPECT_EQ(userInfoCalls(run).size(), 1u);
}

TEST(HeroContext, AReturnPointFromTheTowerReopensItAtHome) {
    struct Case {
        const char* what;
        int panel;
        bool reopens;
    };
    const Case cases[] = {
        {"left from the tower", 8, true},
        {"left from the trial door", 37, false},
        {"no return point", 0, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        AppRun run;
        ASSERT_TRUE(run.toMenu());
        if (c.panel != 0) GameContext::charInfo->saveMemento({0.0f, 0.0f, 999, c.panel});
        GameContext::switchToBattleScene(999, false, false, 42, false);
        ASSERT_TRUE(run.app().runUntil(
            [&] { return run.inPlace("BattleScene") && GameContext::gameScene; }));
        run.app().step(30);
        auto* tower =
            dynamic_cast<zib::LunHuiPanel*>(GameContext::getPanelUILayer(false)->getChildByTag(8));
        EXPECT_EQ(tower != nullptr, c.reopens);
        if (tower) {
            EXPECT_EQ(tower->battleValue(), 42) << "given the value of the switch";
        }
    }
}

}  // namespace
