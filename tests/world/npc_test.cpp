// Non-player characters and their behaviours over the demo's level 1001:
// the range test and the three triggers, the entry conditions with a fake
// server clock, the talk, the collect, the gifts, the fighter, the revive
// point, the unique NPC's lasting record and the daily reward.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "account/global_info.h"
#include "app/game_context.h"
#include "data/level_data.h"
#include "data/resource_manager.h"
#include "data/unit_data.h"
#include "engine/core/engine.h"
#include "engine/input/event_hub.h"
#include "engine/testing/headless_app.h"
#include "engine/ui/button.h"
#include "gui/npc_op_layer.h"
#include "gui/npc_touch_btn_ui.h"
#include "hero/char_info.h"
#include "items/bag_mgr.h"
#include "meta/guide_manager.h"
#include "platform/net_time.h"
#include "save/data_center.h"
#include "save/local_storage.h"
#include "save/save_fixture.h"
#include "unit/hero_fixture.h"
#include "unit/joystick.h"
#include "unit/npc_sprite.h"
#include "unit/player.h"
#include "unit/skill.h"
#include "unit/sprite_event.h"
#include "unit/state.h"
#include "unit/state_manager.h"
#include "world/battle_scene.h"
#include "world/event.h"
#include "world/game_scene.h"
#include "world/npc.h"
#include "world/npc_behaviour.h"
#include "world/portal.h"

namespace world_test {
namespace {

using zib::GameContext;
using zib::GameScene;
using zib::Npc;

// 2026-12-25 and 2027-01-01, 12:00 UTC.
constexpr int64_t kChristmas = 1798200000;
// Seven whole days later, so the hour stays at noon while the month wraps from 12 to 1. The window
// cases below need that wrap.
constexpr int64_t kNewYear = kChristmas + 7 * 86400;

// Level 1001 entered as the game enters it, until the hero stands; the
// villager (3001) stands at x 360, the hero at 160.
struct NpcLevel {
    eng_testing::HeadlessApp app{{.content = ZIB_CONTENT_DIR}};
    zib::BattleScene* scene = nullptr;
    // Undo list: the address of a store row and its value before the test changed it. The
    // addresses must still be valid when the destructor writes the copies back.
    std::vector<std::pair<zib::NpcData*, zib::NpcData>> edited;

    // The tables are loaded before the scene is created, because the level and its NPCs are built
    // from their rows. The joystick is a singleton, so it is cleared of whatever an earlier test
    // left pressed.
    NpcLevel() {
        zib::ResourceManager& store = hero_test::prepareBattleApp(app);
        store.loadLevelData();
        store.loadLevelDescData();
        store.loadNpcData();
        store.loadReactorData();
        store.loadLottoData();
        zib::Joystick::instance()->clear();
        scene = zib::BattleScene::create(1001);
        app.engine().replaceScene(scene);
        GameContext::curScene = scene;
        // Polled from the first frame on, when there may be no game scene yet: hero() is then
        // null, the cast of null gives null, and the h test keeps the rest from being read. The
        // tests rely on starting with an idle hero on the ground.
        app.runUntil([this] {
            const auto* h = dynamic_cast<const zib::Player*>(hero());
            return scene->isReady() && h && h->getState() == zib::STATE_IDLE && h->onGround;
        });
        // Tests compare exact log counts, often 1, so lines written while the level was loading
        // must not be counted.
        app.clearLog();
    }
    // Puts the shared state back before the application goes down: the edited rows first, then the
    // static server time, so the next test starts without a clock. The teardown's result is the
    // number of Ref objects still alive, which has to be 0.
    ~NpcLevel() {
        for (auto& [row, copy] : edited) *row = copy;
        zib::NetTime::serverTime = 0;
        EXPECT_EQ(app.teardown(), 0) << "Ref objects leaked";
    }

    GameScene* world() const { return scene->getGameScene(); }
    zib::Unit* hero() const { return world() ? world()->heroUnit() : nullptr; }
    void frames(int n = 1) { app.step(n); }
    void seconds(double s) {
        // Adding 0.5 before the cut to int rounds to the nearest frame. With an interval of 1/60
        // s, 1.0 s gives 60 frames even if the division lands slightly below 60.
        app.step(static_cast<int>(s / app.engine().animationInterval() + 0.5));
    }

    // The store's row of id, put back as it was when the test ends.
    zib::NpcData& row(int id) {
        zib::NpcData* data = zib::ResourceManager::instance().getNpcData(id);
        EXPECT_TRUE(data) << id;
        // The copy is taken at the call, before the caller can write through the returned
        // reference. Ask for a row once per test and keep the reference: copies go back in the
        // order taken, so for one row the last copy stands.
        edited.emplace_back(data, *data);
        return *data;
    }
    // A new NPC of id at x on the ground, in the world after two frames.
    Npc* make(int id, float x) {
        Npc* npc = world()->genNpc(id, x, 64.0f, 0.0f, 1, 0.0f);
        EXPECT_TRUE(npc) << id;
        frames(2);
        return npc;
    }
    // The hero put beside x (inside any NPC's box there) or far from it.
    void heroTo(float x) {
        // Only x changes; the height is kept so that the hero stays on his ground. The single
        // frame afterwards is what lets the NPCs notice the move, so callers can check an entry or
        // an exit right after this returns.
        hero()->setPosTo(x, hero()->getPositionY());
        frames(1);
    }
    // Searches the living NPCs each time instead of keeping a pointer, so it returns null once the
    // villager has been destroyed.
    Npc* villager() const {
        for (zib::Unit* u : world()->getNpcs())
            if (u->getNpcId() == 3001) return dynamic_cast<Npc*>(u);
        return nullptr;
    }
    // Compares addresses and never reads through npc, so it may be asked about an NPC that has
    // already been deleted.
    bool alive(const Npc* npc) const {
        for (zib::Unit* u : world()->getNpcs())
            if (u == npc) return true;
        return false;
    }
    size_t logs(const std::string& text) const { return app.countLog(text); }
};

// ---- The range test and the triggers ----------------------------------------------------------

TEST(Npcs, AButtonShowsWhileTheBodiesTouchAndATapOutOfRangeDoesNothing) {
    NpcLevel l;
    Npc* npc = l.villager();
    ASSERT_TRUE(npc);
    ASSERT_TRUE(npc->getButton());
    EXPECT_EQ(npc->getBodyState(), 0);
    EXPECT_FALSE(npc->getButton()->isVisible());
    EXPECT_FALSE(npc->isInteractiveTargetIn());
    // The button stands at "pos" above the villager, in the battle layer.
    EXPECT_EQ(npc->getButton()->position(), eng::Vec2(0, 110));
    EXPECT_TRUE(l.app.findNode("SceneCanvas/BattleLayer/Npc3001/BtnNpc"));

    // Called directly, past the hidden button, so the refusal has to come from the NPC's own range
    // test and not from the button being untappable.
    npc->handleBtnTouch();
    l.frames(2);
    EXPECT_EQ(l.logs("NPC 3001 names panel"), 0u);
    EXPECT_FALSE(GameContext::getPanelUILayer(false)->getChildByTag(13)) << "out of range";

    l.heroTo(360);
    // The body state is 0 outside, 1 on the frame of entry and 2 from the next frame on while the
    // bodies keep touching. heroTo runs exactly one frame, so the 1 can still be seen here.
    EXPECT_EQ(npc->getBodyState(), 1);
    EXPECT_TRUE(npc->getButton()->isVisible());
    l.frames(1);
    EXPECT_EQ(npc->getBodyState(), 2);
    // A tap on the button itself, as the player gives it.
    ASSERT_TRUE(l.app.tapNode("SceneCanvas/BattleLayer/Npc3001/BtnNpc"));
    l.frames(2);
    EXPECT_TRUE(GameContext::getPanelUILayer(false)->getChildByTag(13)) << "the buff lottery";

    l.heroTo(1200);
    EXPECT_EQ(npc->getBodyState(), 0);
    EXPECT_FALSE(npc->getButton()->isVisible());
    EXPECT_EQ(l.logs("NPC 3001 (1) hides its button"), 1u);
}

TEST(Npcs, NothingMovesOrReactsWhileTheNpcSwitchIsOff) {
    NpcLevel l;
    Npc* npc = l.villager();
    ASSERT_TRUE(npc);
    GameContext::isShowNpcBtn = false;
    l.heroTo(360);
    l.frames(2);
    EXPECT_EQ(npc->getBodyState(), 0);
    EXPECT_FALSE(npc->getButton()->isVisible());
    // The hero has been standing in range all along, so the next frame alone must bring the button
    // up. The flag is static and has to be on again for the tests that follow.
    GameContext::isShowNpcBtn = true;
    l.frames(1);
    EXPECT_TRUE(npc->getButton()->isVisible());
}

TEST(Npcs, TheBodyBoxIsMirroredAndScaledAndTheAttackBoxTurnsAgainstTheDisplay) {
    NpcLevel l;
    zib::NpcData& merchant = l.row(3002);
    merchant.scale = 2.0f;
    Npc* npc = l.make(3002, 1200);
    // The merchant's "bb" is -34..34 wide and 84 high.
    const zib::Rect2D right = npc->getBodyBox();
    // The scale of 2 doubles the half width from 34 to 68 and the height from 84 to 168, with the
    // NPC's x still in the middle.
    EXPECT_FLOAT_EQ(right.minX, 1200 - 68);
    EXPECT_FLOAT_EQ(right.maxX, 1200 + 68);
    EXPECT_FLOAT_EQ(right.maxY - right.minY, 168);
    npc->setFacing(-1);
    EXPECT_EQ(npc->getBodyBox(), right) << "a box even about the middle mirrors onto itself";

    npc->setFacing(1);
    // Set unscaled, relative to the NPC. The scale of 2 makes it 40 x 20 before the rotation is
    // applied.
    npc->attackBox = zib::Rect2D{0, 0, 20, 10};
    npc->getSprite()->setRotation(90.0f);
    const zib::Rect2D turned = npc->getAttackBox();
    // 40 x 20 at the NPC, turned a quarter clockwise about the middle of
    // its bottom edge (x + 20, y).
    const float y = npc->getPositionY();
    // Measured from the pivot, the box runs -20..20 across and 0..20 up. A clockwise quarter turn
    // sends (dx, dy) to (dy, -dx), giving 0..20 across and -20..20 up, hence x 1220..1240 and y -
    // 20..y + 20. The tolerance takes up the float error of the rotation.
    EXPECT_NEAR(turned.minX, 1200 + 20, 0.01);
    EXPECT_NEAR(turned.maxX, 1200 + 40, 0.01);
    EXPECT_NEAR(turned.minY, y - 20, 0.01);
    EXPECT_NEAR(turned.maxY, y + 20, 0.01);
}

TEST(Npcs, AStateDisplayWithoutATouchBoxUsesItsBodyBoxAndSaysSo) {
    NpcLevel l;
    zib::NpcData& lamp = l.row(3002);
    lamp.avatar = "lantern";
    lamp.avatarParams = "1|2|3|1";
    Npc* npc = l.make(3002, 1200);
    auto* states = dynamic_cast<zib::StateNpcSprite*>(npc->getSprite());
    ASSERT_TRUE(states);
    EXPECT_EQ(states->getState(), 1);
    const zib::Rect2D box = npc->getBodyBox();
    EXPECT_FALSE(box.isEmpty()) << "the lantern's \"bd\"";
    // Asked again on purpose: the fallback to the body box is used on every call, but the log line
    // about it must appear only once per NPC.
    npc->getBodyBox();
    EXPECT_EQ(l.logs("NPC 3002 has no \"bb\" box"), 1u);

    // Params too short for a state display: logged, the missing times 0.
    lamp.avatarParams = "1";
    Npc* bare = l.make(3002, 1400);
    EXPECT_TRUE(dynamic_cast<zib::StateNpcSprite*>(bare->getSprite()));
    EXPECT_EQ(l.logs("lacks the state times"), 1u);
}

TEST(Npcs, AWalkInTriggersOncePerEntry) {
    NpcLevel l;
    zib::NpcData& board = l.row(3002);
    board.isTouch = Npc::TOUCH_WALK_IN;
    board.interaction = 1;
    board.interactionParams = "15";
    Npc* npc = l.make(3002, 1200);
    EXPECT_FALSE(npc->getButton());
    int opened = 0;
    // Each round enters, removes the opened panel by hand while the hero stays inside, and waits
    // ten more frames. Standing there must not open it again; only leaving and coming back may, so
    // two rounds give two openings.
    for (int entry = 0; entry < 2; ++entry) {
        l.heroTo(1200);
        l.frames(10);
        if (GameContext::getPanelUILayer(false)->getChildByTag(15)) ++opened;
        GameContext::getPanelUILayer(false)->removeAllChildren();
        l.frames(10);
        EXPECT_FALSE(GameContext::getPanelUILayer(false)->getChildByTag(15)) << "not again";
        l.heroTo(200);
    }
    EXPECT_EQ(opened, 2);
}

TEST(Npcs, AHitNpcTriggersOnlyOnHitsItsBehaviourAccepts) {
    NpcLevel l;
    Npc* jar = l.make(3004, 1200);
    zib::Unit* hero = l.hero();
    // Whether the jar can be hit depends on the hero's current skill: none is refused, target type
    // 2 is refused, and the slash is accepted.
    EXPECT_FALSE(jar->canBeAttacked()) << "the hero has no current skill";
    std::unique_ptr<zib::Skill> trap = zib::Skill::makeSkill(50402);
    ASSERT_TRUE(trap);
    hero->setCurSkill(trap.get());
    EXPECT_FALSE(jar->canBeAttacked()) << "a skill of target type 2";
    std::unique_ptr<zib::Skill> slash = zib::Skill::makeSkill(10001);
    ASSERT_TRUE(slash);
    hero->setCurSkill(slash.get());
    EXPECT_TRUE(jar->canBeAttacked());
    // The hero was handed a raw pointer to a skill owned by this test. It is taken back before the
    // real attack, in which the hero picks his own skill, and before the owner frees it.
    hero->setCurSkill(nullptr);

    // The hero's slash breaks the jar ("die"); once broken it drops lotto 1
    // at it.
    const size_t pickups = l.world()->getPickups().size();
    // 30 to the left of the jar at 1200 and facing right, so the slash points at it.
    l.heroTo(1170);
    hero->setFacing(1);
    zib::Joystick::instance()->pressButton(zib::Joystick::ATTACK);
    zib::Joystick::instance()->releaseButton(zib::Joystick::ATTACK);
    ASSERT_TRUE(l.app.runUntil([&] { return jar->getCurAnimName() == "die"; }, 120));
    l.seconds(1.0);
    EXPECT_FALSE(l.alive(jar));
    EXPECT_EQ(l.world()->getPickups().size(), pickups + 1);
}

// ---- Entry conditions ------------------------------------------------------------------------

TEST(Npcs, DateWindowsOnTheServerClock) {
    struct Case {
        const char* from;
        const char* to;
        int64_t when;
        bool open;
    };
    // When the end lies before the start, the window runs across the new year: from 12,20 to 1,10
    // both 25 December and 1 January are inside, but 21 January (kNewYear plus 20 days) is not.
    // From 12,20 to 12,31 nothing wraps, so 1 January is out. An end without a day, "12", keeps
    // the window shut even on 25 December.
    const Case cases[] = {
        {"12,20", "12,31", kChristmas, true},
        {"12,20", "12,31", kNewYear, false},
        {"12,20", "1,10", kNewYear, true},
        {"12,20", "1,10", kChristmas, true},
        {"12,20", "1,10", kNewYear + 20 * 86400, false},
        {"12,20", "12", kChristmas, false},
    };
    for (const Case& c : cases)
        EXPECT_EQ(Npc::isInDateWindow(c.from, c.to, c.when), c.open)
            << c.from << " to " << c.to << " at " << c.when;
}

TEST(Npcs, ConditionsAskAndPromptOnlyWhenTold) {
    NpcLevel l;
    zib::NpcData& merchant = l.row(3002);
    merchant.interaction = 1;
    merchant.interactionParams = "15";
    merchant.condition = Npc::CONDITION_LEVEL;
    merchant.conditionParams = "1003|Clear level 1003 first.";
    Npc* npc = l.make(3002, 1200);
    EXPECT_FALSE(npc->checkCondition(false));
    EXPECT_FALSE(npc->checkCondition(false));
    // The frame gives a prompt the time to reach the log, so that the count of 0 means none was
    // raised and not that it is still to come.
    l.frames(1);
    EXPECT_EQ(l.logs("Clear level 1003 first."), 0u) << "no prompt";
    EXPECT_FALSE(npc->checkCondition(true));
    l.frames(1);
    EXPECT_EQ(l.logs("Clear level 1003 first."), 1u);

    // The row is changed under a living NPC and the same NPC is asked again: the condition and its
    // parameters are read from the row at each check, not copied when the NPC is made.
    merchant.condition = Npc::CONDITION_REINCARNATION;
    merchant.conditionParams = "0|Be reborn first.";
    EXPECT_FALSE(npc->checkCondition(false));
    l.frames(1);
    EXPECT_EQ(l.logs("Be reborn first."), 0u);

    // A date window asks the server clock and goes on when it answers.
    merchant.condition = Npc::CONDITION_DATES;
    merchant.conditionParams = "12,20|12,31|Only in the last days of the year.";
    zib::NetTime::serverTime = kNewYear - zib::NetTime::kRefreshOffset;
    zib::NetTime::startClock = l.app.engine().clock().monotonicMillis();
    // The date check cannot pass at once, so it returns false here, and getRequestTime then stands
    // in for the arriving answer. The count of 1 below covers both calls: the player is prompted
    // once, not once for asking and once for the answer.
    EXPECT_FALSE(npc->checkCondition(true));
    npc->getRequestTime();
    l.frames(1);
    EXPECT_EQ(l.logs("Only in the last days of the year."), 1u);
    EXPECT_FALSE(GameContext::getPanelUILayer(false)->getChildByTag(15));
}

// ---- Behaviours ------------------------------------------------------------------------------

TEST(NpcBehaviours, ATalkOfThreeLinesOpensItsPanelOnTheThirdTouch) {
    NpcLevel l;
    zib::NpcData& merchant = l.row(3002);
    merchant.interactionParams = "15|1|One.|Two.|Three.";
    Npc* npc = l.make(3002, 1200);
    l.heroTo(1200);
    npc->trigger();
    zib::NpcOpLayer* layer = GameContext::getNpcOpLayer();
    ASSERT_TRUE(layer);
    EXPECT_TRUE(layer->isListening());
    auto* talk = dynamic_cast<zib::NpcBehaviorTouch*>(npc->getBehaviour());
    ASSERT_TRUE(talk);
    // Sends the same custom event that the talk layer's touches use, so no screen position is
    // needed.
    auto touch = [&] {
        eng::Engine::get().eventHub().dispatchCustom(zib::NpcOpLayer::kTouchEvent);
        l.frames(1);
    };
    // While the first line is being written, touches are ignored.
    ASSERT_TRUE(layer->isTalking());
    touch();
    EXPECT_EQ(talk->lines().size(), 3u);
    // lines() still includes the line on show. The touch after "One." leaves 2, the touch after
    // "Two." leaves 1, and only the touch after "Three." opens panel 15. Each round first waits
    // until the line is fully written, since an earlier touch would be swallowed.
    for (int line = 1; line <= 2; ++line) {
        l.app.runUntil([layer] { return !layer->isTalking(); });
        touch();
        EXPECT_EQ(talk->lines().size(), static_cast<size_t>(3 - line));
        EXPECT_FALSE(GameContext::getPanelUILayer(false)->getChildByTag(15));
    }
    l.app.runUntil([layer] { return !layer->isTalking(); });
    touch();
    l.frames(1);
    EXPECT_TRUE(GameContext::getPanelUILayer(false)->getChildByTag(15)) << "the bag";
    EXPECT_FALSE(layer->isListening());

    // Another listener of the touch event outlives the NPC's.
    int heard = 0;
    // The address of heard serves as the listener's key, so it can be removed without touching
    // other listeners of the same event.
    eng::Engine::get().eventHub().addCustom(
        zib::NpcOpLayer::kTouchEvent, [&heard](eng::EventCustom*) { ++heard; }, &heard);
    // Starts the talk anew and destroys the NPC in the middle of it, the case in which the
    // ordinary end of the talk never runs to remove its listener.
    npc->trigger();
    ASSERT_TRUE(layer->isListening());
    npc->destroy();
    l.frames(2);
    // The talk cut short takes its screen watch with it; the other listener
    // still hears the touches.
    EXPECT_FALSE(layer->isListening());
    eng::Engine::get().eventHub().dispatchCustom(zib::NpcOpLayer::kTouchEvent);
    EXPECT_EQ(heard, 1);
    // The listener captures a local by reference, so it has to go before this function returns.
    eng::Engine::get().eventHub().removeCustom(zib::NpcOpLayer::kTouchEvent, &heard);
}

TEST(NpcBehaviours, ATalkWithoutLinesOrARefusedPlotOpensThePanelAtOnce) {
    NpcLevel l;
    zib::NpcData& merchant = l.row(3002);
    merchant.interactionParams = "15|1";
    Npc* talk = l.make(3002, 1200);
    l.heroTo(1200);
    talk->trigger();
    l.frames(1);
    EXPECT_TRUE(GameContext::getPanelUILayer(false)->getChildByTag(15));
    EXPECT_EQ(l.logs("talks but has no lines"), 1u);
    // Emptied between the cases, or the panel of one case would satisfy the check for tag 15 in
    // the next.
    GameContext::getPanelUILayer(false)->removeAllChildren();

    merchant.interaction = 3;
    merchant.interactionParams = "315|15|1";
    Npc* plot = l.make(3002, 1200);
    plot->trigger();
    l.frames(1);
    EXPECT_TRUE(GameContext::getPanelUILayer(false)->getChildByTag(15));
    GameContext::getPanelUILayer(false)->removeAllChildren();

    // A panel id out of the registry's range opens nothing.
    merchant.interaction = 1;
    merchant.interactionParams = "1001";
    Npc* none = l.make(3002, 1200);
    none->trigger();
    l.frames(1);
    EXPECT_EQ(GameContext::getPanelUILayer(false)->childCount(), 0u);
    EXPECT_EQ(l.logs("names panel \"1001\", which is no panel"), 1u);
}

TEST(NpcBehaviours, AButtonPanelReplacesTheOneBefore) {
    NpcLevel l;
    zib::NpcData& merchant = l.row(3002);
    merchant.interaction = 4;
    merchant.interactionParams = "NpcBtnPanel|15|1|19|";
    Npc* npc = l.make(3002, 1200);
    l.heroTo(1200);
    l.frames(1);
    // Triggered twice without leaving, so the second call finds the first panel still in place and
    // has to replace it.
    npc->trigger();
    npc->trigger();
    auto* buttons = dynamic_cast<zib::NpcBehaviorTouchBtn*>(npc->getBehaviour());
    ASSERT_TRUE(buttons && buttons->getButtonPanel());
    size_t panels = 0;
    // The holder may have children of other types, so only nodes that really are button panels are
    // counted; each successful cast adds 1.
    for (eng::Node* child : npc->getButtonHolder()->children())
        panels += dynamic_cast<zib::NpcTouchBtnUI*>(child) != nullptr;
    EXPECT_EQ(panels, 1u);
    EXPECT_FALSE(npc->getButton()->isVisible());
    l.frames(1);
    l.heroTo(200);
    // Leaving the range hides the panel but does not delete it: the behaviour still returns it
    // here.
    EXPECT_FALSE(buttons->getButtonPanel()->isVisible());
}

TEST(NpcBehaviours, ABrokenCollectRestartsAndAFinishedOneGivesOnce) {
    NpcLevel l;
    Npc* bush = l.make(3003, 1200);
    zib::Unit* hero = l.hero();
    l.heroTo(1200);
    l.frames(30);
    auto* collect = dynamic_cast<zib::NpcBehaviorCollection*>(bush->getBehaviour());
    ASSERT_TRUE(collect);
    bush->trigger();
    EXPECT_TRUE(collect->isCollecting());
    EXPECT_TRUE(hero->getStateManager()->isInState(zib::STATE_COLLECT));
    EXPECT_EQ(hero->listenerCount(zib::Event::COLLECT_DONE), 1u);
    zib::Event broken(zib::Event::COLLECT_BROKEN);
    // A broken collect must drop both listeners. If the one for COLLECT_DONE stayed, the next
    // finished collect would reward this attempt as well.
    hero->dispatchEvent(broken);
    EXPECT_FALSE(collect->isCollecting());
    EXPECT_EQ(hero->listenerCount(zib::Event::COLLECT_DONE), 0u);
    EXPECT_EQ(hero->listenerCount(zib::Event::COLLECT_BROKEN), 0u);

    // The break was dispatched by hand and not caused by the hero leaving his state, so he is set
    // to idle before the second attempt.
    hero->changeState(zib::STATE_IDLE);
    l.frames(2);
    bush->trigger();
    ASSERT_TRUE(collect->isCollecting());
    // The hero's collect animation ends: the rewards, once, and the bush
    // goes at the next frame.
    ASSERT_TRUE(l.app.runUntil([&] { return l.logs("NPC 3003 gives item") > 0; }, 600));
    const size_t given = l.logs("NPC 3003 gives item");
    // The bush may already be gone when the reward is seen in the log, so it is only touched while
    // still listed. If it is there, neither another trigger nor a stray COLLECT_DONE may pay a
    // second time.
    if (l.alive(bush)) {
        EXPECT_TRUE(collect->isFinished());
        bush->trigger();
        zib::Event done(zib::Event::COLLECT_DONE);
        hero->dispatchEvent(done);
    }
    l.frames(2);
    EXPECT_EQ(l.logs("prompt tip: Received "), 1u);
    EXPECT_EQ(l.logs("NPC 3003 gives item"), given) << "once";
    EXPECT_FALSE(l.alive(bush));
    EXPECT_EQ(hero->listenerCount(zib::Event::COLLECT_DONE), 0u);
}

TEST(NpcBehaviours, ACollectNpcDeletedMidwayLeavesNoListenerOnTheHero) {
    NpcLevel l;
    Npc* bush = l.make(3003, 1200);
    l.heroTo(1200);
    l.frames(30);
    bush->trigger();
    ASSERT_EQ(l.hero()->listenerCount(zib::Event::COLLECT_DONE), 1u);
    bush->destroy();
    l.frames(2);
    EXPECT_EQ(l.hero()->listenerCount(zib::Event::COLLECT_DONE), 0u);
    EXPECT_EQ(l.hero()->listenerCount(zib::Event::COLLECT_BROKEN), 0u);
    // The event that would call into the deleted behaviour if a listener had been left on the
    // hero.
    zib::Event done(zib::Event::COLLECT_DONE);
    l.hero()->dispatchEvent(done);
}

TEST(NpcBehaviours, SilentItemsMuteTheCollectPrompt) {
    NpcLevel l;
    zib::NpcData& bush = l.row(3003);
    bush.interaction = 6;
    bush.interactionParams = "4";
    Npc* npc = l.make(3003, 1200);
    l.heroTo(1200);
    l.frames(30);
    npc->trigger();
    auto* collect = dynamic_cast<zib::NpcBehaviorCollection*>(npc->getBehaviour());
    ASSERT_TRUE(collect && collect->isCollecting());
    zib::Event done(zib::Event::COLLECT_DONE);
    l.hero()->dispatchEvent(done);
    // Read before another frame runs, because the collect NPC goes at the next frame and takes its
    // behaviour with it.
    EXPECT_FALSE(collect->getShowPrompt()) << "a wisp's soul";
    l.frames(1);
    // The mute has to cover both wordings, the one for items received and the one for an empty
    // result.
    EXPECT_EQ(l.logs("prompt tip: Received"), 0u);
    EXPECT_EQ(l.logs("prompt tip: Nothing was found."), 0u);
}

TEST(NpcBehaviours, AGiftGivesOnItsFirstEntryOnlyAndFades) {
    NpcLevel l;
    Npc* shrine = l.make(3006, 1200);
    l.heroTo(1200);
    const size_t given = l.logs("NPC 3006 gives item");
    EXPECT_GE(given, 1u);
    // Out and in again takes two frames, so the shrine is still fading and its range test can fire
    // a second time. The gift itself must refuse, not the NPC's absence.
    l.heroTo(200);
    l.heroTo(1200);
    EXPECT_EQ(l.logs("NPC 3006 gives item"), given) << "re-entered before the fade ends";
    l.seconds(1.0);
    EXPECT_FALSE(l.alive(shrine));
}

TEST(NpcBehaviours, AFighterHitsOncePerSequenceThenWaitsItsInterval) {
    NpcLevel l;
    Npc* sentry = l.make(3005, 1200);
    auto* fight = dynamic_cast<zib::NpcBehaviorAttack*>(sentry->getBehaviour());
    ASSERT_TRUE(fight && fight->getSkill());
    EXPECT_EQ(sentry->getCamp(), zib::Object::CAMP_MOB);
    EXPECT_FLOAT_EQ(fight->getInterval(), 1.5f);
    zib::Unit* hero = l.hero();
    // The hero stands 30 from the sentry, within the 80 wide attack box set below.
    l.heroTo(1230);
    const int hp = hero->hp;
    zib::SpriteEvent begin;
    begin.type = zib::SpriteEvent::ATTACK_BEGIN;
    begin.box = zib::Rect2D{0, 0, 80, 60};
    // The animation event is fed in by hand, so the hit does not depend on how far the sentry's
    // own animation has run.
    sentry->handleAnimationEvent(begin);
    ASSERT_TRUE(fight->isAttacking());
    fight->update(0.016f);
    EXPECT_LT(hero->hp, hp);
    // The wait starts at its full 1.5 s on the update that hits; the 0.016 s of that step is not
    // taken off.
    EXPECT_FLOAT_EQ(fight->getCooldown(), 1.5f);
    const int once = hero->hp;
    fight->update(0.016f);
    EXPECT_EQ(hero->hp, once) << "one hit per sequence, and the interval";

    // A state switch ends the attack and the wait.
    zib::SpriteEvent change;
    change.type = zib::SpriteEvent::STATE_SWITCH;
    sentry->handleAnimationEvent(change);
    EXPECT_FALSE(fight->isAttacking());
    EXPECT_FLOAT_EQ(fight->getCooldown(), 0.0f);
}

TEST(NpcBehaviours, TheSentryStrikesTheHeroFromItsOwnDisplay) {
    NpcLevel l;
    Npc* sentry = l.make(3005, 1200);
    zib::Unit* hero = l.hero();
    l.heroTo(1230);
    const int hp = hero->hp;
    // Its rest of 2 s, then the strike of its second state opens "ba1".
    ASSERT_TRUE(l.app.runUntil([&] { return hero->hp < hp; }, 360));
    EXPECT_TRUE(l.alive(sentry));
}

TEST(NpcBehaviours, AMagicItemIsGivenOnceWhileItGoes) {
    NpcLevel l;
    zib::NpcData& shrine = l.row(3006);
    shrine.interaction = 13;
    shrine.interactionParams = "200001";
    int updates = 0;
    eng::Engine::get().eventHub().addCustom(
        zib::NpcBehaviorMagicItem::kUpdateEvent, [&updates](eng::EventCustom*) { ++updates; },
        &updates);
    Npc* npc = l.make(3006, 1200);
    l.heroTo(1200);
    l.heroTo(200);
    l.heroTo(1200);
    EXPECT_EQ(updates, 1);
    eng::Engine::get().eventHub().removeCustom(zib::NpcBehaviorMagicItem::kUpdateEvent, &updates);
    auto* item = dynamic_cast<zib::NpcBehaviorMagicItem*>(npc->getBehaviour());
    ASSERT_TRUE(item);
    // The NPC is still there, on its way out, and this flag is what keeps the second entry from
    // giving the item again.
    EXPECT_TRUE(item->isDestroying());
}

// ---- The unique NPC and the daily reward, over an archive ---------------------------------------

struct ArchiveLevel : NpcLevel {
    zib::DataCenter* dc = nullptr;
    eng::RefPtr<zib::GlobalInfo> account;

    ArchiveLevel() {
        GameContext::curSave_ = 1;
        dc = zib::DataCenter::instance();
        open();
    }
    ~ArchiveLevel() {
        GameContext::globalInfo = nullptr;
        account = nullptr;
        dc->closeDB();
        zib::localStorageFree();
    }
    void open() {
        // The character is selected only if the archive opened, as && stops at the first failure.
        // The bag and the account come after both, since they work on the opened archive.
        EXPECT_TRUE(dc->initDB(1, false) && dc->initSelectedChar(0, false));
        zib::BagMgr::instance()->init();
        account = zib::GlobalInfo::create();
        GameContext::globalInfo = account.get();
    }
    // Throws away the account in memory and builds a new one from the archive, so whatever is
    // found afterwards must have been saved. The global pointer is cleared before the account is
    // released, so it never refers to a dead object.
    void reopen() {
        GameContext::globalInfo = nullptr;
        account = nullptr;
        dc->closeDB();
        open();
    }
};

TEST(NpcArchive, AUniqueNpcKeepsItsSceneShutAfterTheArchiveReopens) {
    ArchiveLevel l;
    Npc* npc = l.villager();
    ASSERT_TRUE(npc);
    const int scene = l.world()->getCurrentSceneData()->scene;
    EXPECT_FALSE(l.account->hasRewardScene(scene));
    // A portal into the villager's scene.
    zib::Portal door(1);
    door.setTargetScene(scene);
    EXPECT_TRUE(door.isOpen());
    npc->destroy();
    // Saved at once, as the scene goes on.
    {
        // Read from the stored archive before any frame has run, so destroy() itself must have
        // written the record. The block closes this second access before the archive is reopened
        // below.
        save_test::RawArchive raw(zib::DataCenter::getWritableDBPath() +
                                  zib::DataCenter::getDBName(1));
        ASSERT_TRUE(raw.ok());
        const std::string stored = raw.rows()["G_RewardScene"];
        EXPECT_NE(stored.find("\"sceneId\":" + std::to_string(scene)), std::string::npos) << stored;
    }
    l.frames(2);
    EXPECT_FALSE(l.villager());
    l.reopen();
    EXPECT_TRUE(l.account->hasRewardScene(scene));
    // The same portal object as before, with nothing set on it since, so isOpen() must look the
    // scene up in the account each time it is asked.
    EXPECT_FALSE(door.isOpen()) << "shut for good";
    EXPECT_EQ(l.world()->genNpc(3001, 0, 0.0f, 1, 0.0f), nullptr) << "he comes no more";
}

TEST(NpcArchive, TheDailyRewardGivesOncePerServerDay) {
    ArchiveLevel l;
    zib::NpcData& shrine = l.row(3006);
    // Replaces the shrine's own entry trigger. The hero also stays far away, so the reward is only
    // ever asked for by the calls below.
    shrine.isTouch = Npc::TOUCH_BUTTON;
    shrine.interaction = 15;
    shrine.interactionParams = "0|0|2";
    Npc* npc = l.make(3006, 1200);
    auto* daily = dynamic_cast<zib::NpcBehaviorActivityReward*>(npc->getBehaviour());
    ASSERT_TRUE(daily);
    zib::NetTime::serverTime = kChristmas;
    zib::NetTime::startClock = l.app.engine().clock().monotonicMillis();
    auto stored = [&l] {
        return l.dc->getSimpleRecord(zib::NpcBehaviorActivityReward::kTable,
                                     zib::NpcBehaviorActivityReward::kRecord);
    };
    EXPECT_EQ(stored(), 0);
    // Guides are off in these tests: the guide's end is played by hand.
    zib::GuideManager* guides = zib::GuideManager::instance();
    // Returns the running total of reward lines in the log, not those of this talk. An equal total
    // therefore means nothing was given, a larger one that something was. The reward comes only
    // once the guide has ended, hence guideNext.
    auto talk = [&] {
        daily->_getRewardEveryDay();
        guides->guideNext();
        l.frames(1);
        return l.logs("prompt tip: Received ");
    };
    const size_t first = talk();
    EXPECT_GE(first, 1u);
    const int day1 = stored();
    EXPECT_GT(day1, 0);
    // Later the same day: the other guide, which gives nothing.
    zib::NetTime::serverTime = kChristmas + 3600;
    EXPECT_EQ(talk(), first);
    EXPECT_EQ(stored(), day1);
    // The next day gives again.
    zib::NetTime::serverTime = kChristmas + 86400;
    EXPECT_GT(talk(), first);
    EXPECT_GT(stored(), day1);
}

TEST(NpcArchive, TheRevivePointLightsUpAndMovesTheHerosRevive) {
    ArchiveLevel l;
    eng::RefPtr<zib::CharInfo> profile = zib::CharInfo::create(0);
    GameContext::charInfo = profile.get();
    Npc* stone = l.make(3007, 1200);
    l.heroTo(1200);
    l.frames(2);
    EXPECT_TRUE(profile->hasRevivePos());
    // The hero is to come back 70 to the left of the stone, 1200 - 70 = 1130, and not at the
    // stone's own x.
    EXPECT_FLOAT_EQ(profile->getRevivePos().first, 1130);
    // Lighting up goes through two animations: stand_2 plays first, and within the next second the
    // display moves on to stand_3.
    EXPECT_EQ(stone->getCurAnimName(), "stand_2");
    l.seconds(1.0);
    EXPECT_EQ(stone->getSprite()->currentAnimationName(), "stand_3");
    // Cleared while the profile is still alive. The profile was declared after the level, so it is
    // released before the level's teardown counts leaks.
    GameContext::charInfo = nullptr;
}

}  // namespace
}  // namespace world_test
