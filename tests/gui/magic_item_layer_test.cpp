// The magic-item bar over a battle: a quick tap uses one item, a hold opens
// the bar in slow motion (releasing uses nothing) until it closes by itself
// after five seconds of real time, a tap on another slot makes it current,
// the current slot moves on when used up, and in the air only type-0 items
// stay usable.
#include <gtest/gtest.h>

#include <string>

#include "app/game_context.h"
#include "engine/core/scene.h"
#include "engine/testing/headless_app.h"
#include "gui/input_layer.h"
#include "gui/magic_item_layer.h"
#include "gui/slot_ui.h"
#include "items/bag_mgr.h"
#include "items/slot.h"
#include "support/gui_fixture.h"
#include "unit/unit.h"
#include "world/battle_scene.h"
#include "world/game_scene.h"

namespace {

using zib::GameContext;
using zib::MagicItemLayer;

// Item type 0 (a potion, usable in the air), five to a slot; and type 1.
constexpr int kPotion = 401001;
constexpr int kCharm = 402001;

class Bar : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(run.toMenu());
        ASSERT_TRUE(run.toBattle(101));
        ASSERT_TRUE(run.app().runUntil([] {
            return GameContext::gameScene && GameContext::gameScene->heroUnit() &&
                   GameContext::gameScene->heroUnit()->onGround;
        }));
        zib::BagMgr::instance()->addMagicItem(kPotion, 3, true, true, true);
        run.app().step(1);
        ASSERT_NE(bar(), nullptr);
        hero()->hp = hero()->maxHp() / 2;
    }
    MagicItemLayer* bar() const {
        return GameContext::battleScene->getInputLayer()->magicItemLayer();
    }
    zib::Unit* hero() const { return GameContext::gameScene->heroUnit(); }
    zib::MagicSlot* slot(int i) const {
        return zib::BagMgr::instance()->getMagicSlots().at(static_cast<size_t>(i));
    }
    eng::Vec2 at(int i) const { return eng_testing::HeadlessApp::tapPoint(*bar()->holder(i)); }
    void seconds(double s) {
        run.app().step(static_cast<int>(s / run.engine().animationInterval() + 0.5));
    }

    gui_test::DemoRun run;
};

TEST_F(Bar, AQuickTapUsesOneItemAndCountsIt) {
    ASSERT_TRUE(bar()->isVisible());
    EXPECT_EQ(bar()->basePosition().y, 215);
    const eng::Vec2 p = at(0);
    run.app().touchBegin(0, p.x, p.y);
    seconds(0.2);
    run.app().touchEnd(0, p.x, p.y);
    run.app().step(2);
    EXPECT_EQ(slot(0)->getNum(), 2);
    EXPECT_EQ(GameContext::gameScene->getStatistics().magicItemsUsed, 1);
    EXPECT_FALSE(bar()->isOpen());
    // A tap beside the slot takes nothing.
    run.app().touchBegin(0, p.x - 200, p.y);
    run.app().touchEnd(0, p.x - 200, p.y);
    run.app().step(2);
    EXPECT_EQ(slot(0)->getNum(), 2);
}

TEST_F(Bar, AHoldOpensTheBarInSlowMotionUntilFiveSecondsOfRealTime) {
    zib::BagMgr::instance()->addMagicItem(kCharm, 1, true, true, true);
    run.app().step(1);
    const eng::Vec2 p = at(0);
    run.app().touchBegin(0, p.x, p.y);
    seconds(0.45);
    ASSERT_TRUE(bar()->isOpen());
    EXPECT_TRUE(bar()->dimLayer()->isVisible());
    EXPECT_EQ(GameContext::gameScene->getSlowMotion().activeType(), MagicItemLayer::SLOW_TYPE);
    run.app().touchEnd(0, p.x, p.y);
    run.app().step(2);
    EXPECT_EQ(slot(0)->getNum(), 3) << "the release after a hold uses nothing";
    EXPECT_TRUE(bar()->isOpen()) << "the open bar stays after the release";
    seconds(0.1);
    EXPECT_EQ(bar()->holder(1)->position(), bar()->basePosition() + eng::Vec2(-130, 0));
    EXPECT_EQ(bar()->holder(3)->position(), bar()->basePosition() + eng::Vec2(0, 130));
    // Held slow motion never runs out by itself; the bar closes it after
    // one second of slowed time, five of real time.
    seconds(4.2);
    EXPECT_TRUE(bar()->isOpen());
    seconds(0.7);
    EXPECT_FALSE(bar()->isOpen());
    EXPECT_EQ(GameContext::gameScene->getSlowMotion().activeType(), -1);
    EXPECT_FALSE(bar()->dimLayer()->isVisible());
}

TEST_F(Bar, OnTheOpenBarATapOnAnotherSlotMakesItCurrent) {
    zib::BagMgr::instance()->addMagicItem(kCharm, 1, true, true, true);
    run.app().step(1);
    bar()->showHandle(true);
    seconds(0.3);
    const eng::Vec2 q = at(1);
    run.app().touchBegin(0, q.x, q.y);
    run.app().touchEnd(0, q.x, q.y);
    run.app().step(2);
    EXPECT_EQ(bar()->currentSlot(), 1);
    EXPECT_FALSE(bar()->isOpen());
    EXPECT_EQ(slot(1)->getNum(), 1) << "picking uses nothing";
}

TEST_F(Bar, AUsedUpSlotGivesWayAndAnEmptyBarHides) {
    zib::BagMgr::instance()->addMagicItem(kCharm, 1, true, true, true);
    slot(0)->setNum(1);
    bar()->updateSlots(true);
    const eng::Vec2 p = at(0);
    run.app().touchBegin(0, p.x, p.y);
    run.app().touchEnd(0, p.x, p.y);
    run.app().step(2);
    EXPECT_EQ(slot(0)->getItem(), nullptr);
    EXPECT_EQ(bar()->currentSlot(), 1);
    EXPECT_TRUE(bar()->holder(1)->isVisible());
    zib::BagMgr::instance()->removeMagicItem(slot(1), false);
    bar()->updateSlots(true);
    EXPECT_FALSE(bar()->isVisible());
}

TEST_F(Bar, InTheAirOnlyTypeZeroItemsAreUsable) {
    zib::BagMgr::instance()->addMagicItem(kCharm, 1, true, true, true);
    run.app().step(1);
    bar()->showHandle(true);
    zib::SlotUI* potion = bar()->cell(0);
    zib::SlotUI* charm = bar()->cell(1);
    ASSERT_NE(potion, nullptr);
    ASSERT_NE(charm, nullptr);
    EXPECT_TRUE(charm->isEnabled());
    hero()->onGround = false;
    bar()->updateState();
    EXPECT_FALSE(bar()->allUsable());
    EXPECT_TRUE(potion->isEnabled());
    EXPECT_FALSE(charm->isEnabled());
    hero()->onGround = true;
    bar()->updateState();
    EXPECT_TRUE(charm->isEnabled());
    bar()->showHandle(false);
}

}  // namespace
