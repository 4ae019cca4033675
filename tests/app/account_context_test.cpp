// The game context's account: made for every opened archive, asked before a
// battle is entered, and the source of the settings the shell and the audio
// read.
#include <gtest/gtest.h>

#include "account/global_info.h"
#include "app/app_fixture.h"
#include "app/audio.h"
#include "engine/prefs/preferences.h"
#include "gui/action_caster.h"
#include "save/data_center.h"
#include "sdk/java_names.h"

namespace {

using app_test::AppRun;
using zib::GameContext;

// 4102 opens after 4101; described once for the process.
void describeLockedLevels() {
    static bool described = false;
    if (described) return;
    described = true;
    auto first = zib::makeRecord<zib::LevelDescData>();
    first->id = 4101;
    first->type = 1;
    // Only this level needs a name: the refusal for 4102 names the level that has to be passed
    // first.
    first->name = "Bamboo Pass";
    zib::ResourceManager::instance().addLevelDescData(4101, 0, 1, std::move(first));
    auto second = zib::makeRecord<zib::LevelDescData>();
    second->id = 4102;
    second->type = 1;
    // levelArg3 holds the id of the level that must be recorded before this one opens.
    second->levelArg3 = 4101;
    zib::ResourceManager::instance().addLevelDescData(4102, 0, 1, std::move(second));
}

TEST(AccountContext, ALevelStaysClosedUntilTheLevelBeforeItIsRecorded) {
    describeLockedLevels();
    app_test::ContentDir content;
    content.writeLanguage(app_test::shellTexts());
    eng_testing::HeadlessOptions options;
    options.content = content.path();
    AppRun run(options);
    ASSERT_TRUE(run.toMenu());
    ASSERT_NE(GameContext::globalInfo, nullptr);

    EXPECT_FALSE(GameContext::switchToBattleScene(4102, false, false, 0, false))
        << "the caller hears of the refusal";
    // Thirty frames give a switch that was started by mistake time to replace the menu.
    run.app().step(30);
    EXPECT_TRUE(run.inPlace("MenuScene")) << "refused before any switch";
    const auto& prompts = zib::ActionCaster::instance()->promptLog();
    ASSERT_FALSE(prompts.empty());
    // Language text 504 with {levelName} replaced by the name of level 4101, not of the level that
    // was asked for.
    EXPECT_EQ(prompts.back(), "先通关Bamboo Pass");

    // The record for 4101 is the only thing that changes between the refused call and the accepted
    // one.
    GameContext::globalInfo->updateLevelRecord(4101, 0, 100, 0, 30.0f);
    EXPECT_TRUE(GameContext::switchToBattleScene(4102, false, false, 0, false));
    EXPECT_TRUE(run.app().runUntil([&] { return run.inPlace("BattleScene"); }));
}

TEST(AccountContext, TheAccountsSwitchesAreTheContextsSettingsAndSilenceEffects) {
    app_test::ContentDir content;
    // The bytes need not be real audio: the test only looks at whether playEffect answers a
    // nonzero id.
    content.write("sound/BtnClick.mp3", "not really a sound");
    eng_testing::HeadlessOptions options;
    options.content = content.path();
    AppRun run(options);
    ASSERT_TRUE(run.toMenu());
    zib::GlobalInfo* account = GameContext::globalInfo;
    ASSERT_NE(account, nullptr);
    EXPECT_FALSE(GameContext::isPowerSavingOn());
    EXPECT_FALSE(GameContext::isOpenShaderEffect());
    account->setPowerSaving(true);
    account->setEffect(true);
    EXPECT_TRUE(GameContext::isPowerSavingOn());
    EXPECT_TRUE(GameContext::isOpenShaderEffect());

    // Shows that the effect plays at first, so the 0 below comes from the switch and not from a
    // missing sound.
    EXPECT_NE(zib::Audio::playEffect("BtnClick"), 0u);
    account->setSound(false, false, true);
    EXPECT_EQ(zib::Audio::playEffect("BtnClick"), 0u) << "the account's effects are off";

    // Another archive brings its own account, with its own switches.
    ASSERT_TRUE(GameContext::initDataBase(2));
    // Read from the context again, because account still points at the first archive's account.
    // Power saving was turned on there, so finding it off shows that the setting did not carry
    // over.
    ASSERT_NE(GameContext::globalInfo, nullptr);
    EXPECT_FALSE(GameContext::isPowerSavingOn());
    EXPECT_EQ(GameContext::globalInfo->getMoney(), 5000);
}

TEST(AccountContext, TheJavaSidesSoundSwitchSetsTheOpenArchivesSwitches) {
    app_test::ContentDir content;
    content.write("sound/BtnClick.mp3", "not really a sound");
    eng_testing::HeadlessOptions options;
    options.content = content.path();
    AppRun run(options);
    ASSERT_TRUE(run.toMenu());
    zib::GlobalInfo* account = GameContext::globalInfo;
    ASSERT_NE(account, nullptr);
    account->setSound(false, false, true);
    account->setSound(false, true, true);
    // Empties the dirty map of what the setSound calls left in it. Otherwise the later check that
    // the Java switch writes nothing to the archive could not tell the two apart.
    zib::DataCenter::instance()->flush(false);
    ASSERT_EQ(zib::Audio::playEffect("BtnClick"), 0u) << "the archive's effects are off";

    run.java().fire(host::java::kSoundInfo, {std::string("1")});
    // The checks wait two frames for the event to take effect.
    run.app().step(2);
    EXPECT_TRUE(account->isAudioOn());
    EXPECT_TRUE(account->isMusicOn());
    EXPECT_NE(zib::Audio::playEffect("BtnClick"), 0u) << "effects play";
    eng::Preferences& prefs = run.engine().preferences();
    // The default of -1 is neither on nor off, so a key that was never stored fails the check
    // instead of passing as a value.
    EXPECT_EQ(prefs.getInt("AudioOn", -1), 1);
    EXPECT_EQ(prefs.getInt("MusicOn", -1), 1);
    // The event changes the account in memory and the preferences, but leaves no archive data
    // waiting to be saved.
    EXPECT_TRUE(zib::DataCenter::instance()->getDirtyMap().empty()) << "the archive is not written";

    // The same event with "0" turns both switches off again, so its text sets the state and does
    // more than enable sound.
    run.java().fire(host::java::kSoundInfo, {std::string("0")});
    run.app().step(2);
    EXPECT_FALSE(account->isAudioOn());
    EXPECT_FALSE(account->isMusicOn());
    EXPECT_EQ(zib::Audio::playEffect("BtnClick"), 0u);
    EXPECT_EQ(prefs.getInt("AudioOn", -1), 0);
}

}  // namespace
