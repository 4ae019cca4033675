// The joystick key state: held flags, the frame's events, and the key code
// of the trials.
#include "unit/joystick.h"

#include <gtest/gtest.h>

#include "data/level_data.h"
#include "data/resource_manager.h"
#include "hero/achievement_manager.h"
#include "save/save_fixture.h"
#include "world/level_manager.h"

namespace unit_test {
namespace {

using zib::Joystick;
using Ev = Joystick::Event;

// The joystick is one shared instance, so keys left by one test would show up in the next; it is
// cleared before and after each one. The level goes too, so none stays current.
struct JoystickTest : ::testing::Test {
    Joystick& joy = *Joystick::instance();
    void SetUp() override { joy.clear(); }
    void TearDown() override {
        joy.clear();
        zib::LevelManager::instance()->clearLevel(nullptr);
    }
};

TEST_F(JoystickTest, KnownKeysRecordEventsAndOnlyKeysZeroToNineAreHeld) {
    // LEFT is 2, SKILL8 is 18 and WEAPON_SKILL30 is 80. The unknown keys 25 and 81 are not dropped
    // but recorded as {-1, false}, so six presses leave six events.
    joy.pressButton(Joystick::LEFT);
    joy.pressButton(10);
    joy.pressButton(25);
    joy.pressButton(Joystick::SKILL8);
    joy.pressButton(Joystick::WEAPON_SKILL30);
    joy.pressButton(81);
    EXPECT_EQ(
        joy.getEvents(),
        (std::vector<Ev>{{2, true}, {10, true}, {-1, false}, {18, true}, {80, true}, {-1, false}}));
    EXPECT_TRUE(joy.Left);
    EXPECT_TRUE(joy.isHeld(Joystick::LEFT));
    EXPECT_FALSE(joy.isHeld(10)) << "10 has no held flag";
    EXPECT_TRUE(joy.pressed());
    // A release is recorded though key 9 was never pressed. An unknown key gives the same {-1,
    // false} whether it goes down or up.
    joy.releaseButton(9);
    joy.releaseButton(-3);
    EXPECT_EQ(joy.getEvents().back(), (Ev{-1, false}));
    EXPECT_EQ(joy.getEvents()[joy.getEvents().size() - 2], (Ev{9, false}));
}

TEST_F(JoystickTest, APressAndReleaseInOneFrameLeaveBothEventsAndNothingHeld) {
    joy.pressButton(Joystick::ATTACK);
    // The held flag is back to false within the frame, so only the events still tell of the tap.
    joy.releaseButton(Joystick::ATTACK);
    EXPECT_FALSE(joy.Button1);
    EXPECT_EQ(joy.getEvents(), (std::vector<Ev>{{4, true}, {4, false}}));
    // The end of a battle frame keeps what is held.
    joy.pressButton(Joystick::RIGHT);
    joy.clearEvents();
    // pressed() follows the frame's events and not the held flags: it is false here while Right is
    // still true.
    EXPECT_FALSE(joy.pressed());
    EXPECT_TRUE(joy.Right);
    // A clear lets everything go without recording anything.
    joy.clear();
    EXPECT_FALSE(joy.Right);
    EXPECT_TRUE(joy.getEvents().empty());
}

// The key code in a trial level advances achievement 22 once; outside a
// trial, or with a wrong key in the middle, it does not.
struct KeyCodeTest : save_test::SaveTest {
    // The same id is spelled out as the key "901" of the table below; the two must change
    // together.
    static constexpr int kAchievement = 901;
    static constexpr int kTrial = 9003;
    static constexpr int kPlain = 1001;

    void SetUp() override {
        SaveTest::SetUp();
        // The store outlives a single test, so the rows are loaded once per process.
        static bool loaded = false;
        if (!loaded) {
            loaded = true;
            zib::ResourceManager& store = zib::ResourceManager::instance();
            eng::ValueMap row{{"id", eng::Value(kAchievement)},
                              {"type", eng::Value(5)},
                              {"smallType", eng::Value(22)},
                              {"value", eng::Value(1)}};
            store.loadTempData("AchievementData.plist",
                               eng::ValueMap{{"901", eng::Value(std::move(row))}});
            // Type 9 makes a level a trial, type 1 a plain one.
            for (auto [id, type] : {std::pair{kTrial, 9}, std::pair{kPlain, 1}}) {
                auto desc = zib::makeRecord<zib::LevelDescData>();
                desc->id = id;
                desc->type = type;
                desc->levelType = type;
                store.addLevelDescData(id, 0, type, std::move(desc));
            }
        }
        ASSERT_TRUE(openArchive());
        zib::AchievementManager::instance().loadDataBaseInfo();
        Joystick::instance()->clear();
    }
    void TearDown() override {
        zib::LevelManager::instance()->clearLevel(nullptr);
        zib::AchievementManager::instance().clear();
        Joystick::instance()->clear();
        SaveTest::TearDown();
    }
    // Plays the keys from "from" up to, but not including, "to". No frame runs in between, so the
    // count advances inside the joystick calls themselves.
    void play(size_t from, size_t to) {
        const auto& code = Joystick::keyCode();
        for (size_t i = from; i < to; ++i) {
            Joystick::instance()->pressButton(code[i]);
            Joystick::instance()->releaseButton(code[i]);
        }
    }
    // The -1 keeps a missing record apart from no progress, so a table that did not load cannot
    // pass for 0.
    int progress() {
        zib::AchieveData* data = zib::AchievementManager::instance().getAchieveData(kAchievement);
        return data ? data->value : -1;
    }
};

TEST_F(KeyCodeTest, TheCodeInATrialAdvancesItsAchievementOnce) {
    const auto& code = Joystick::keyCode();
    ASSERT_EQ(code.size(), 12u);
    for (int k : code) EXPECT_TRUE(k >= 0 && k <= 9);

    zib::LevelManager::instance()->startLevel(kPlain);
    play(0, 12);
    EXPECT_EQ(progress(), 0) << "outside a trial nothing counts";

    zib::LevelManager::instance()->startLevel(kTrial);
    // A wrong key in the middle starts the count again.
    play(0, 6);
    // BUTTON6 unless that is the key due next, then BUTTON5, so it is wrong whatever the code
    // holds.
    const int wrong = code[6] == Joystick::BUTTON6 ? Joystick::BUTTON5 : Joystick::BUTTON6;
    Joystick::instance()->pressButton(wrong);
    // With the first six these make twelve right keys, but not in a row, so nothing counts.
    play(6, 12);
    EXPECT_EQ(progress(), 0);

    play(0, 12);
    EXPECT_EQ(progress(), 1);
    EXPECT_TRUE(zib::AchievementManager::instance().isReachOption(22));
    play(0, 12);
    EXPECT_EQ(progress(), 1);
}

}  // namespace
}  // namespace unit_test
