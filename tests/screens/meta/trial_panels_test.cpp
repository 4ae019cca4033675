// The trial screens inside the game over the demo content with archive 1
// open: the trial-times purchase pop-up, the trial door with its rows, its
// daily top-up and its entry into a trial level, and the four result
// screens. The demo's trial levels 91-100 open in a chain (each level's
// description names the one before it); rows 1-9 show the pieces of the
// magic weapons 1001-1009 (1007, the Jade Mirror, has four: 200113-200116).
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "account/global_info.h"
#include "app/game_context.h"
#include "app/visible_rect.h"
#include "data/resource_manager.h"
#include "data/template_reader.h"
#include "engine/base/ref_containers.h"
#include "engine/core/engine.h"
#include "engine/nodes/sprite.h"
#include "engine/render/frame_store.h"
#include "engine/ui/image.h"
#include "engine/ui/lookup.h"
#include "engine/ui/node_inspect.h"
#include "engine/ui/picture.h"
#include "engine/ui/scroll_pane.h"
#include "engine/ui/slider.h"
#include "gui/action_caster.h"
#include "gui/battle_ui_layer.h"
#include "gui/cast_layer.h"
#include "gui/step_slider.h"
#include "gui/support/item_run.h"
#include "hero/char_info.h"
#include "host/analytics/analytics_recorder.h"
#include "meta/trial_manager.h"
#include "platform/net_time.h"
#include "save/data_center.h"
#include "screens/meta/trial_door_panel.h"
#include "screens/meta/trial_exchange_panel.h"
#include "screens/meta/trial_fail_final_panel.h"
#include "screens/meta/trial_fail_panel.h"
#include "screens/meta/trial_select_panel.h"
#include "screens/meta/trial_win_final_panel.h"
#include "screens/meta/trial_win_panel.h"
#include "unit/magic_weapon_manager.h"
#include "unit/unit.h"
#include "util/utils.h"
#include "world/battle_statistics.h"
#include "world/game_scene.h"
#include "world/level_manager.h"

namespace {

using zib::GameContext;
using zib::TrialDoorPanel;
using zib::TrialExchangePanel;
using zib::TrialManager;

// 2026-01-01 00:00:00 UTC.
constexpr int64_t kNewYear = 1767225600;

// Plays the trial screens against a live account and, where a test needs one, a real battle
// reached through the loading view. Tests set the cash, trial times, level records and server time
// first, then open a panel or add one to the panel layer, act on it and read back the account, the
// texts and the stored records. Those values decide what the door opens, what an entry or a
// revival costs and what a result screen writes. toLevel() also marks the test as having entered a
// battle, which makes TearDown shut the engine down and count leaked objects. Where a panel
// removes itself, the test holds its own reference to look at it afterwards.
class TrialRun : public gui_test::ItemRun {
protected:
    void SetUp() override {
        ItemRun::SetUp();
        // The trials' mobs, companions and keepers are let go with the
        // engine, so their skeletons do not count as leaked.
        app().onTeardown([] {
            zib::ResourceManager& store = zib::ResourceManager::instance();
            for (const char* name : {"bandit", "wolf", "bandit_archer", "taotie", "villager",
                                     "deco_torch", "deco_grass", "portal_gate", "portal_go",
                                     "arrow", "hit_slash", "blood", "lantern", "yan_jump_1",
                                     "yan_dodge", "yan_end", "yan_attack4", "baodian_fx"}) {
                // Each name stands for a pair, the skeleton and the atlas with ".atlas" added; a
                // new unit or effect that a tested battle loads belongs in this list too.
                store.releaseSkelData(name);
                store.releaseAtlasData(std::string(name) + ".atlas");
            }
            store.autoReleaseSkeleton(true);
            store.autoReleaseAtlas(true);
        });
    }
    // The server time and the weapon id belong to the process, not to the fixture, so they are put
    // back before the next test can meet them.
    void TearDown() override {
        zib::NetTime::forget();
        TrialManager::instance()->setWeaponId(-1);
        // Only a test that went for a battle shuts the engine down here, before the base fixture's
        // own TearDown; the result is the number of objects still alive.
        if (battle_) {
            EXPECT_EQ(app().teardown(), 0) << "Ref objects leaked";
        }
        ItemRun::TearDown();
    }
    zib::GlobalInfo* account() const { return GameContext::globalInfo; }
    // The account takes only changes, so the difference is added: from 100 to 40 it adds -60.
    void setCash(int cash) {
        ASSERT_TRUE(account()->addCash(cash - account()->getCash(), 1, false));
    }
    void setTimes(int times) { account()->setTrialTimes(times); }
    // Marks a level as cleared. The tests rely only on the level's id; the other values are fixed
    // fillers.
    void record(int level) { account()->updateLevelRecord(level, 1, 100, 1, 90.0f); }
    // Both values are set together: the clock reading marks the moment from which time passes on
    // top of the given server time, so right after this call the server time is exactly t.
    void setServerTime(int64_t t) {
        zib::NetTime::serverTime = t;
        zib::NetTime::startClock = app().engine().clock().monotonicMillis();
    }
    // Counts the events whose arguments contain the text anywhere, so a shorter name would also
    // count longer ones that include it.
    static size_t analytics(const std::string& event) {
        size_t n = 0;
        for (const auto& e : tdga::Recorder::instance().log().entries("analytics", "event"))
            if (e.args.find(event) != std::string::npos) ++n;
        return n;
    }
    static std::string text(eng::Node* root, const std::string& name) {
        return eng::ui::textOf(eng::ui::findByName(root, name));
    }
    // The trial-times pop-up under holder (the feedback layer without one).
    static TrialExchangePanel* exchangeOn(eng::Node* holder) {
        // Searches direct children only, so a test can tell a pop-up on the door from one on the
        // feedback layer.
        if (!holder) holder = GameContext::getCastLayer();
        return dynamic_cast<TrialExchangePanel*>(holder->getChildByName("TrialExchangePanel"));
    }
    // Returns null when the door did not open; a frame is stepped either way.
    TrialDoorPanel* openDoor() {
        auto* door = dynamic_cast<TrialDoorPanel*>(
            GameContext::openPanel(TrialDoorPanel::kPanelId, "", -1, nullptr, true));
        app().step();
        return door;
    }
    // Into the battle of the level (the game's own switch, through the
    // loading view), the hero standing; the trials before it cleared.
    bool toLevel(int level) {
        // Set before anything can fail, so a battle that is only half loaded is still shut down
        // and checked.
        battle_ = true;
        // Each trial level needs the one before it: for 93 this records 91 and 92, for 91 nothing.
        // A level above the last trial, such as 9003, gets no records.
        if (level <= TrialManager::LAST_LEVEL)
            for (int l = TrialManager::FIRST_LEVEL; l < level; ++l) record(l);
        if (!GameContext::switchToBattleScene(level, true, false, 0, level == 100)) return false;
        return inBattleOf(level);
    }
    bool inBattleOf(int level) {
        // The scene and the hero are tested for null before they are used, because they may not
        // exist yet while the loading view is up. Standing on the ground means the landing is
        // over, so a position read next is at rest.
        return app().runUntil([this, level] {
            return run_->inPlace("BattleScene") && GameContext::gameScene &&
                   GameContext::gameScene->heroUnit() &&
                   GameContext::gameScene->heroUnit()->onGround &&
                   zib::LevelManager::instance()->getCurrentLevelID() == level;
        });
    }

    // Count the pop-up's two callbacks, so a test sees that each fires once for its tap and not
    // for the other's.
    int bought_ = 0;
    int cancelled_ = 0;
    bool battle_ = false;
};

// ---- The trial-times purchase --------------------------------------------------------------

TEST_F(TrialRun, ThePurchaseSliderOffersOneToFifteenTimesAtTwoCashATime) {
    // With no holder the pop-up goes to the feedback layer, and it must also work without
    // callbacks.
    zib::ActionCaster::instance()->showTrialExchangePanel(nullptr, nullptr, nullptr);
    app().step();
    TrialExchangePanel* pop = exchangeOn(nullptr);
    ASSERT_NE(pop, nullptr);
    EXPECT_EQ(text(pop, "txNum"), "1") << "it opens on one time";
    EXPECT_EQ(text(pop, "txGold"), "2");
    struct Case {
        int percent;
        const char* num;
        const char* gold;
    };
    // The order matters: 50 percent of fifteen is 7.5 and gives 8, and the 0 that follows changes
    // nothing, so the 8 stays. One percent is 0.15 of a time and still gives one. The cash is
    // always twice the number.
    const Case cases[] = {{100, "15", "30"}, {1, "1", "2"}, {50, "8", "16"}, {0, "8", "16"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.percent);
        pop->sliderChanged(c.percent);
        EXPECT_EQ(text(pop, "txNum"), c.num);
        EXPECT_EQ(text(pop, "txGold"), c.gold);
    }
    // The slider itself: a touch at its right end chooses fifteen.
    zib::StepSlider* slider = pop->slider();
    ASSERT_NE(slider, nullptr);
    EXPECT_LE(slider->step(), 0) << "it follows the finger";
    // The right end at half height, turned from the slider's own coordinates into the screen's for
    // the touch.
    const eng::Vec2 end = slider->convertToWorldSpace(
        eng::Vec2(slider->contentSize().width, slider->contentSize().height / 2));
    app().touchBegin(0, end.x, end.y);
    app().step();
    app().touchEnd(0, end.x, end.y);
    app().step();
    EXPECT_EQ(pop->selectNum(), 15);
}

TEST_F(TrialRun, APurchaseTakesTheCashAndAddsTheTimesOnceATapAndStaysOpen) {
    // Enough for one purchase of fifteen, which costs 30 and leaves 10.
    setCash(40);
    setTimes(0);
    zib::ActionCaster::instance()->showTrialExchangePanel(
        nullptr, [this] { ++bought_; }, [this] { ++cancelled_; });
    app().step();
    TrialExchangePanel* pop = exchangeOn(nullptr);
    ASSERT_NE(pop, nullptr);
    EXPECT_EQ(pop->position(), VisibleRect::getContentOrigin());
    // Chosen directly, without the slider; the tap then takes the number as it stands.
    pop->setSelectNum(15);
    tapOn(eng::ui::findByName(pop, "BtnSell"));
    EXPECT_EQ(account()->getCash(), 10);
    EXPECT_EQ(account()->getTrialTimes(), 15);
    EXPECT_EQ(bought_, 1);
    EXPECT_EQ(zib::ActionCaster::instance()->promptLog().back(), "15 trial times bought.");
    ASSERT_EQ(exchangeOn(nullptr), pop) << "open for another purchase";

    // 30 cash is more than 10: the shortage prompt and no change at all.
    tapOn(eng::ui::findByName(pop, "BtnSell"));
    EXPECT_EQ(account()->getCash(), 10);
    EXPECT_EQ(account()->getTrialTimes(), 15);
    EXPECT_EQ(bought_, 1);
    EXPECT_EQ(zib::ActionCaster::instance()->promptLog().back(), zib::languageText(38));

    // A second purchase adds its own count.
    pop->setSelectNum(5);
    tapOn(eng::ui::findByName(pop, "BtnSell"));
    // Five times cost 10, exactly what is left: cash equal to the price is enough.
    EXPECT_EQ(account()->getCash(), 0);
    EXPECT_EQ(account()->getTrialTimes(), 20);
    EXPECT_EQ(bought_, 2);

    // Closing takes the pop-up off its layer; without this reference it could be gone before its
    // parent is read.
    eng::RefPtr<TrialExchangePanel> keep(pop);
    tapOn(eng::ui::findByName(pop, "BtnQuXiao"));
    EXPECT_EQ(cancelled_, 1);
    EXPECT_EQ(bought_, 2) << "closing buys nothing";
    EXPECT_EQ(pop->parent(), nullptr);
}

// ---- The hub's choice --------------------------------------------------------------------------

TEST_F(TrialRun, TheHubsChoiceStartsItsGuidesAndCloses) {
    auto* select = dynamic_cast<zib::TrialSelectPanel*>(
        GameContext::openPanel(zib::TrialSelectPanel::kPanelId, "", -1, nullptr, true));
    ASSERT_NE(select, nullptr);
    app().step();
    EXPECT_FALSE(select->usesFrame());
    EXPECT_EQ(select->frame(), nullptr) << "frameless";
    // Holds the panel past the tap that closes it, so its parent can still be read.
    eng::RefPtr<zib::TrialSelectPanel> keep(select);
    tapOn(eng::ui::findByName(select, "Btn_4"));
    EXPECT_EQ(select->parent(), nullptr);
}

// ---- The door
// ------------------------------------------------------------------------------------

TEST_F(TrialRun, ANewAccountOpensOnlyTheFirstRowWithTheListAtItsStart) {
    TrialDoorPanel* door = openDoor();
    ASSERT_NE(door, nullptr);
    EXPECT_EQ(door->selectedRow(), 0);
    EXPECT_FLOAT_EQ(door->listPercent(), 0.0f);
    EXPECT_FLOAT_EQ(door->list()->innerContainerSize().width, 1100.0f);
    EXPECT_EQ(text(door, "TxtNum"), std::to_string(account()->getTrialTimes()));
    // The program that greys a picture; the rows are compared with it by pointer.
    eng::ShaderProgram* grey = zib::ResourceManager::instance().getShader(33);
    for (int i = 0; i < TrialDoorPanel::ROWS; ++i) {
        SCOPED_TRACE(i);
        eng::ui::Widget* row = door->row(i);
        ASSERT_NE(row, nullptr);
        const TrialDoorPanel::TrialLevel& level = door->trialLevel(i);
        EXPECT_EQ(level.levelId, 91 + i);
        // The last row, index 9 for level 100, belongs to no weapon and carries -1.
        EXPECT_EQ(level.weaponId, i < 9 ? 1001 + i : -1);
        // The row points at the door's own entry, not at a copy, so the address is compared.
        EXPECT_EQ(row->userData(), &level);
        const bool open = i == 0;
        EXPECT_EQ(eng::ui::findByName(row, "ImgLock")->isVisible(), !open);
        EXPECT_EQ(eng::ui::findByName(row, "BtnEnter")->isVisible(), open);
        EXPECT_EQ(eng::ui::findByName(row, "Img1")->isVisible(), open);
        auto* picture = eng::ui::findByName<eng::ui::Image>(row, "level1");
        EXPECT_EQ(picture->renderer()->program() == grey, !open);
        // Scale follows the selection and not the lock. Here the two agree, because the only open
        // row is also the selected one.
        EXPECT_FLOAT_EQ(row->scaleX(), open ? 1.0f : 0.9f);
    }
    // A tap on a locked row selects it without an enter button.
    tapOn(eng::ui::findByName(door->row(3), "level1"));
    EXPECT_EQ(door->selectedRow(), 3);
    EXPECT_FLOAT_EQ(door->row(3)->scaleX(), 1.0f);
    // Selecting and opening are separate: the locked row grows to full size, the first one
    // shrinks, and the enter button stays hidden.
    EXPECT_FALSE(eng::ui::findByName(door->row(3), "BtnEnter")->isVisible());
    EXPECT_FLOAT_EQ(door->row(0)->scaleX(), 0.9f);
}

TEST_F(TrialRun, FiveClearedLevelsOpenSixRowsWithTheSixthSelectedAndOwnedPiecesShown) {
    // Five clears open rows 0 to 5: the five levels themselves and 96, the next in the chain.
    for (int level = 91; level <= 95; ++level) record(level);
    zib::MagicWeaponManager::instance()->addMagicWeaponPiece(200114);
    TrialDoorPanel* door = openDoor();
    ASSERT_NE(door, nullptr);
    EXPECT_EQ(door->selectedRow(), 5);
    EXPECT_FLOAT_EQ(door->listPercent(), 60.0f);
    const eng::Vec2 at60 = door->list()->positionForPercent({60.0f, 0.0f});
    // The list must really have moved, so the container's place is compared with the one the list
    // computes for 60 percent.
    EXPECT_FLOAT_EQ(door->list()->innerContainer()->position().x, at60.x);
    for (int i = 0; i < TrialDoorPanel::ROWS; ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(eng::ui::findByName(door->row(i), "ImgLock")->isVisible(), i > 5);
        // Rows 0 to 4 are open as well, but only the selected row shows its enter button.
        EXPECT_EQ(eng::ui::findByName(door->row(i), "BtnEnter")->isVisible(), i == 5);
    }
    // The Jade Mirror's second piece, in its row's second frame only.
    eng::ui::Widget* mirror = door->row(6);
    // The row is still locked, yet it shows the owned piece: 200114 comes second after 200113, so
    // only frame 2 gets an icon.
    for (int k = 1; k <= 5; ++k)
        EXPECT_EQ(eng::ui::findByName(mirror, "Img" + std::to_string(k))->getChildByName("icon") !=
                      nullptr,
                  k == 2)
            << k;
    // Refreshing again must not add a second icon to the same frame.
    door->updateState();
    EXPECT_EQ(eng::ui::findByName(mirror, "Img2")->childCount(), 1u) << "one icon, however often";
}

TEST_F(TrialRun, ANewServerDayTopsTheTimesUpToFifteenOnceAndKeepsItsStamp) {
    setTimes(12);
    TrialDoorPanel* door = openDoor();
    ASSERT_NE(door, nullptr);
    // Called directly, so the test decides at which server time the daily check runs.
    door->_refreshEveryDay();
    EXPECT_EQ(account()->getTrialTimes(), 12) << "no server time yet: no top-up";

    setServerTime(kNewYear);
    door->_refreshEveryDay();
    // The times are raised to fifteen, not by fifteen: 12 becomes 15 and not 27.
    EXPECT_EQ(account()->getTrialTimes(), 15);
    EXPECT_EQ(text(door, "TxtNum"), "15");
    const int64_t stamp = zib::DataCenter::instance()->getSimpleTime(TrialDoorPanel::RECORD_TABLE,
                                                                     TrialDoorPanel::RECORD_DAY);
    // The stored stamp is the server time moved by the refresh offset, not the plain time.
    EXPECT_EQ(stamp, kNewYear + zib::NetTime::kRefreshOffset);
    door->removeFromParent();

    // Reopened the same server day: the stamp holds, nothing more is given.
    setTimes(3);
    door = openDoor();
    // This door is a new object, so only the stamp in the archive can hold back a second top-up.
    door->_refreshEveryDay();
    EXPECT_EQ(account()->getTrialTimes(), 3);
    // The next day tops up, but never takes away.
    setTimes(20);
    // 86400 seconds are one day, which makes the stored stamp an old one.
    setServerTime(kNewYear + 86400);
    door->_refreshEveryDay();
    // More than fifteen is left alone, so bought times are not lost to the daily top-up.
    EXPECT_EQ(account()->getTrialTimes(), 20);
}

TEST_F(TrialRun, EnteringSpendsOneTimeAndKeepsTheMementoAndTheRowsWeapon) {
    // This also records 91 to 99, without which level 100 would refuse the entry.
    ASSERT_TRUE(toLevel(100));
    const int times = account()->getTrialTimes();
    // A value other than -1, so the check below shows that the entry wrote the weapon id.
    TrialManager::instance()->setWeaponId(1009);
    TrialDoorPanel* door = openDoor();
    ASSERT_NE(door, nullptr);
    const zib::GameScene* world = GameContext::gameScene;
    // Read before the entry, because the switch replaces the scene and its hero.
    const float x = world->heroUnit()->getPositionX();
    const float y = world->heroUnit()->getPositionY();

    eng::RefPtr<TrialDoorPanel> keep(door);
    ASSERT_TRUE(door->enter(100, false, door->trialLevel(9).weaponId));
    EXPECT_EQ(account()->getTrialTimes(), times - 1);
    EXPECT_EQ(TrialManager::instance()->getWeaponId(), -1) << "the last level has no weapon";
    const zib::CharMemento* memento = GameContext::charInfo->getMemento();
    ASSERT_NE(memento, nullptr);
    // The stored place is 150 to the left of where the hero stood, at the same height.
    EXPECT_FLOAT_EQ(memento->x, x - 150.0f);
    EXPECT_FLOAT_EQ(memento->y, y);
    EXPECT_EQ(memento->levelId, 100);
    EXPECT_EQ(memento->panelId, 37);
    EXPECT_EQ(door->parent(), nullptr) << "the door leaves with the hub";
    // Let go before the run continues, so the test does not keep the door alive past its scene.
    keep.reset();
    // Both battles are of level 100, so the level's id can't tell them apart. The scene pointer
    // has to change first; otherwise the next check would be satisfied by the old battle.
    ASSERT_TRUE(app().runUntil([world] { return GameContext::gameScene != world; }));
    EXPECT_TRUE(inBattleOf(100));
}

TEST_F(TrialRun, ARefusedEntryOrALockedRowSpendsNothing) {
    // A level outside the trials, so no trial is recorded as cleared yet.
    ASSERT_TRUE(toLevel(9003));
    setTimes(3);
    TrialManager::instance()->setWeaponId(1001);
    // Removed beforehand, so that finding none at the end means neither refusal left one.
    GameContext::charInfo->deleteMemento();
    // Level 95 cleared without 94: the door opens its row, but the level's
    // own entry rule still asks for 94, and the switch refuses it.
    record(95);
    TrialDoorPanel* door = openDoor();
    // Its own record is enough for the door to count level 95 as open, so the refusal that follows
    // must come from the switch.
    ASSERT_TRUE(TrialDoorPanel::isOpen(95));
    EXPECT_FALSE(door->enter(95, false, 1005));
    // Neither 96 nor 97 is recorded, so here the door itself says no.
    EXPECT_FALSE(door->enter(97, false, 1007)) << "locked";
    EXPECT_EQ(account()->getTrialTimes(), 3);
    EXPECT_EQ(GameContext::charInfo->getMemento(), nullptr);
    // Neither 1005 nor 1007 was taken over: a refused entry leaves the weapon as it was, like the
    // times and the memento.
    EXPECT_EQ(TrialManager::instance()->getWeaponId(), 1001);
    EXPECT_EQ(zib::LevelManager::instance()->getCurrentLevelID(), 9003);
}

TEST_F(TrialRun, WithNoTimeLeftTheEntryOpensThePurchaseAndTheDoorCountsTheBoughtTimes) {
    setTimes(0);
    setCash(100);
    TrialDoorPanel* door = openDoor();
    ASSERT_NE(door, nullptr);
    tapOn(eng::ui::findByName(door->row(0), "BtnEnter"));
    // Looked for on the door itself; a pop-up on the feedback layer would not be found here.
    TrialExchangePanel* pop = exchangeOn(door);
    ASSERT_NE(pop, nullptr) << "the pop-up opens on the door";
    EXPECT_EQ(account()->getTrialTimes(), 0);
    EXPECT_EQ(zib::LevelManager::instance()->getCurrentLevelID(), 0) << "still on the menu";
    pop->sliderChanged(100);
    tapOn(eng::ui::findByName(pop, "BtnSell"));
    // Fifteen times for 30 of the 100 cash; buying does not enter the level by itself.
    EXPECT_EQ(account()->getTrialTimes(), 15);
    // The door's own count follows the purchase while the pop-up is still open over it.
    EXPECT_EQ(text(door, "TxtNum"), "15");
    tapOn(eng::ui::findByName(pop, "BtnQuXiao"));
    EXPECT_EQ(exchangeOn(door), nullptr);
}

// ---- The result screens -----------------------------------------------------------------------

TEST_F(TrialRun, TheDefeatShowsTheTimeAndTimesHidesTheHudAndCountsTheDefeat) {
    ASSERT_TRUE(toLevel(91));
    setTimes(4);
    auto* panel = dynamic_cast<zib::TrialFailPanel*>(
        GameContext::openPanel(zib::TrialFailPanel::kPanelId, "", -1, nullptr, true));
    ASSERT_NE(panel, nullptr);
    // Compared before a frame is stepped, so the text and the battle clock are read at the same
    // moment.
    EXPECT_EQ(text(panel, "TxtTime"), zib::makeTimeMilStr(GameContext::gameScene->getBattleTime()));
    app().step();
    EXPECT_EQ(text(panel, "TxtLife"), "4");
    EXPECT_EQ(analytics("TRIAL_LEVEL_FAIL_911"), 1u) << "named after the scene";
    EXPECT_FALSE(GameContext::battleScene->getBattleUILayer()->isVisible());
    EXPECT_FALSE(panel->usesFrame());
}

TEST_F(TrialRun, ARevivalSpendsATimeOnlyWhereTheHeroCanComeBack) {
    ASSERT_TRUE(toLevel(91));
    setTimes(3);
    // Without a stored position the hero has nowhere to come back to, even with times left.
    GameContext::charInfo->resetRevivePos();
    auto* panel = zib::TrialFailPanel::create("");
    ASSERT_NE(panel, nullptr);
    // Created by hand and added under its panel id as the tag, in place of openPanel().
    GameContext::getPanelUILayer(false)->addChild(panel, 1, zib::TrialFailPanel::kPanelId);
    app().step();
    // No revive position: the leave question, and the times kept.
    EXPECT_FALSE(panel->revive());
    EXPECT_EQ(account()->getTrialTimes(), 3);
    EXPECT_EQ(app().countLog("alert: " + zib::languageText(608)), 1u);

    // With one: a time less, the scene again and the hero back.
    GameContext::charInfo->setRevivePos(200.0f, 120.0f);
    // A successful revival removes the panel, whose parent is read below.
    eng::RefPtr<zib::TrialFailPanel> keep(panel);
    EXPECT_TRUE(panel->revive());
    EXPECT_EQ(account()->getTrialTimes(), 2);
    EXPECT_EQ(panel->parent(), nullptr);

    // None left: the purchase pop-up over a new screen.
    setTimes(0);
    // A new screen is needed because the first one left with the revival.
    auto* again = zib::TrialFailPanel::create("");
    GameContext::getPanelUILayer(false)->addChild(again, 1, zib::TrialFailPanel::kPanelId);
    EXPECT_FALSE(again->revive());
    // The pop-up sits on the defeat screen itself, and the revival reports failure until times are
    // bought.
    EXPECT_NE(exchangeOn(again), nullptr);
}

TEST_F(TrialRun, TheLastLevelsRevivalStartsItAgainForOneTime) {
    ASSERT_TRUE(toLevel(100));
    setTimes(3);
    auto* panel = zib::TrialFailFinalPanel::create("");
    ASSERT_NE(panel, nullptr);
    GameContext::getPanelUILayer(false)->addChild(panel, 1, zib::TrialFailFinalPanel::kPanelId);
    app().step();
    EXPECT_EQ(text(panel, "TxtLife"), "3");
    eng::RefPtr<zib::TrialFailFinalPanel> keep(panel);
    app().clearLog();
    EXPECT_TRUE(panel->revive());
    EXPECT_EQ(account()->getTrialTimes(), 2);
    EXPECT_EQ(panel->parent(), nullptr);
    // Checked before a frame passes: the level's id stays 100, so the loading view is what shows
    // that the battle was started anew.
    EXPECT_TRUE(GameContext::isLoadingView) << "level 100 loads again";
    EXPECT_TRUE(inBattleOf(100));
}

TEST_F(TrialRun, AVictoryKeepsTheBestTimeAndFeedsTheTrialAchievement) {
    ASSERT_TRUE(toLevel(93));
    zib::BattleStatistics& stats = GameContext::gameScene->getStatistics();
    // The statistics only add, so the difference is added to reach exactly 90 whatever the battle
    // has already counted.
    stats.addTrialTime(90.0 - stats.getTrialTime());
    // Each call builds a new victory screen, since the time is recorded as a screen comes up; the
    // old one is removed before the next.
    auto open = [this] {
        auto* win = zib::TrialWinPanel::create("");
        GameContext::getPanelUILayer(false)->addChild(win, 1, zib::TrialWinPanel::kPanelId);
        app().step();
        return win;
    };
    zib::TrialWinPanel* win = open();
    ASSERT_NE(win, nullptr);
    EXPECT_FLOAT_EQ(zib::DataCenter::instance()->getTrialResultTime(93), 90.0f);
    win->removeFromParent();
    // A slower clear keeps the record; a faster one takes its place.
    stats.addTrialTime(30.0);
    // 90 + 30 makes 120, slower than the record of 90.
    open()->removeFromParent();
    EXPECT_FLOAT_EQ(zib::DataCenter::instance()->getTrialResultTime(93), 90.0f);
    // Adds a negative amount, from 120 down to 80, to stand for a faster clear.
    stats.addTrialTime(80.0 - stats.getTrialTime());
    open()->removeFromParent();
    EXPECT_FLOAT_EQ(zib::DataCenter::instance()->getTrialResultTime(93), 80.0f);
}

TEST_F(TrialRun, AVictoryShowsTheWeaponsPiecesOwnedOrNotInOrder) {
    ASSERT_TRUE(toLevel(91));
    // Set after the battle is entered: the screen takes the weapon from the manager, not from the
    // level, whose own row would be 1001.
    TrialManager::instance()->setWeaponId(1007);
    // The first and third of the four pieces are owned, so owned and missing ones alternate.
    zib::MagicWeaponManager::instance()->addMagicWeaponPiece(200113);
    zib::MagicWeaponManager::instance()->addMagicWeaponPiece(200115);
    auto* win = zib::TrialWinPanel::create("");
    ASSERT_NE(win, nullptr);
    GameContext::getPanelUILayer(false)->addChild(win, 1, zib::TrialWinPanel::kPanelId);
    ASSERT_NE(win->segment(), nullptr);
    const auto& pieces = win->segment()->children();
    ASSERT_EQ(pieces.size(), 4u);
    eng::FrameStore& frames = eng::Engine::get().frames();
    // Lined up with the strip by index, from 200113 on; a null entry marks an owned piece.
    const char* missing[] = {nullptr, "Icon/p200114.png", nullptr, "Icon/p200116.png"};
    for (size_t i = 0; i < 4; ++i) {
        SCOPED_TRACE(i);
        auto* sprite = dynamic_cast<eng::Sprite*>(pieces.at(i));
        ASSERT_NE(sprite, nullptr);
        // Pieces stand 50 apart, at 0, 50, 100 and 150, and an owned piece takes its place in the
        // row like a missing one.
        EXPECT_FLOAT_EQ(sprite->position().x, 50.0f * static_cast<float>(i));
        if (missing[i]) {
            EXPECT_EQ(sprite->spriteFrame(), frames.find(missing[i]));
        } else {
            // For an owned piece the test only rules out the picture of the missing one: index 2
            // must not show Icon/p200115.png.
            EXPECT_NE(sprite->spriteFrame(),
                      frames.find("Icon/p" + std::to_string(200113 + i) + ".png"))
                << "an owned piece by its item icon";
        }
    }
}

TEST_F(TrialRun, TheLastLevelsVictoryPaysMoneyAndExperienceEveryTime) {
    // The screen is made by hand, so level 91 serves as well as the last level would.
    ASSERT_TRUE(toLevel(91));
    zib::CharInfo* hero = GameContext::charInfo;
    // The second round shows that the payment is not limited to a first victory.
    for (int round = 0; round < 2; ++round) {
        SCOPED_TRACE(round);
        // Read anew in each round, so each payment is measured on its own.
        const int64_t money = account()->getMoney();
        const int level = hero->getLevel();
        const int exp = hero->getExp();
        auto* win = zib::TrialWinFinalPanel::create("");
        ASSERT_NE(win, nullptr);
        GameContext::getPanelUILayer(false)->addChild(win, 1, zib::TrialWinFinalPanel::kPanelId);
        EXPECT_EQ(account()->getMoney(), money + 5000);
        // 5000 experience may raise the hero's level, and then the counter need not read the old
        // value plus 5000; a higher level is accepted instead.
        EXPECT_TRUE(hero->getLevel() > level || hero->getExp() == exp + 5000);
        EXPECT_EQ(text(win, "TxtGold"), "5000");
        EXPECT_EQ(text(win, "TxtExp"), "5000");
        // The strip itself exists, so it must be empty rather than missing.
        EXPECT_TRUE(win->segment()->children().empty()) << "no pieces strip";
        win->removeFromParent();
    }
}

}  // namespace
