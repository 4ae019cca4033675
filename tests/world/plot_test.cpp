// Plots in a battle scene over the demo content: the steps' clips and their
// completion on the game clock, targets, the clips that wait for the world
// (input, walks, NPCs), and the plot manager's chapters: refusals, step and
// section order, the delayed start and its end, the records, the battle
// end that waits for its chapter, and a world that goes mid-plot.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <typeinfo>
#include <vector>

#include "app/game_context.h"
#include "data/resource_manager.h"
#include "data/unit_data.h"
#include "engine/core/engine.h"
#include "engine/core/scene.h"
#include "engine/input/event_hub.h"
#include "engine/testing/headless_app.h"
#include "gui/plot_layer.h"
#include "save/data_center.h"
#include "save/local_storage.h"
#include "unit/hero_fixture.h"
#include "unit/joystick.h"
#include "unit/mob.h"
#include "unit/mob_controllers.h"
#include "unit/player.h"
#include "unit/player_controller.h"
#include "unit/state.h"
#include "unit/state_manager.h"
#include "unit/unit_physics.h"
#include "world/action_clip.h"
#include "world/action_clips.h"
#include "world/battle_scene.h"
#include "world/game_scene.h"
#include "world/plot_manager.h"
#include "world/plot_play.h"
#include "world/plot_trigger.h"

namespace world_test {
namespace {

using zib::ActionClip;
using zib::ActionClipFactory;
using zib::GameContext;
using zib::PlotManager;

// The demo's chapters: 900 (level 1002's start; section 1 with step ids 30,
// 10, 20 among others, then section 2), 901 (a line, then the plot's end
// before a last delay; its end opens the portals), 902 (level 1002's end:
// a line of 0.5 s, then the dialog hides), 903 (sections 1, 2 and 4 of one
// instant step each).
constexpr int kStartChapter = 900;
constexpr int kEndPlotChapter = 901;
constexpr int kLevelEndChapter = 902;
constexpr int kGapChapter = 903;
constexpr int kPlotLevel = 1002;
// A level on a map, without plots.
constexpr int kMapLevel = 1001;
// The clips name their targets by text, so these two come back below as "1101" and "3001".
constexpr int kSlime = 1101;
constexpr int kVillager = 3001;

// A whole battle app with one level entered, and optionally a save archive. Tests declare their
// clips after it, so the clips are gone before the destructor counts leaked objects. The app is
// the first member and so the last to go. The singletons it uses outlive a test, which is why they
// are cleared on the way in.
struct PlotBattle {
    eng_testing::HeadlessApp app{{.content = ZIB_CONTENT_DIR}};
    zib::BattleScene* scene = nullptr;

    explicit PlotBattle(int level = hero_test::kQuietLevel, bool archive = false) {
        zib::ResourceManager& store = hero_test::prepareBattleApp(app);
        store.loadLevelData();
        store.loadNpcData();
        store.loadPlotData();
        store.loadPlotTriggerData();
        // The joystick is shared by all tests in the process; a button left held by an earlier one
        // would answer a clip that waits for input.
        zib::Joystick::instance()->clear();
        // The archive opens before the manager's init, which reads the chapter records from it.
        // The level comes last of all, since entering it may already start a chapter.
        if (archive) open();
        PlotManager::instance()->clear();
        PlotManager::instance()->init();
        enter(level);
    }
    ~PlotBattle() {
        // The world goes first, so a plot still running is ended by it while the archive is open.
        // Only then can plot mode be expected to be off.
        leave();
        close();
        EXPECT_FALSE(GameContext::isPloting);
        EXPECT_EQ(app.teardown(), 0) << "Ref objects leaked";
    }

    void open() {
        GameContext::curSave_ = 1;
        // A failed ASSERT returns from this function alone, so opened stays false and close() then
        // does nothing. Such checks need a void function, which is why they are here and not in
        // the constructor.
        ASSERT_TRUE(zib::DataCenter::instance()->initDB(1, false));
        opened = true;
    }
    // The archive closes (the plot records go with it).
    void close() {
        // Safe to call twice: a test may close the archive itself, and the destructor calls this
        // again.
        if (!opened) return;
        // What is still unwritten is flushed before the database closes; afterwards there is
        // nothing left to write it to.
        zib::DataCenter::instance()->flush(false);
        zib::DataCenter::instance()->closeDB();
        zib::localStorageFree();
        opened = false;
    }
    void enter(int level) {
        scene = zib::BattleScene::create(level);
        app.engine().replaceScene(scene);
        GameContext::curScene = scene;
        // Early frames may have no world or no hero yet, so both are tested before use. Waiting
        // for the ground as well means a test starts with a standing hero, and no fall mixes into
        // its positions and times.
        ASSERT_TRUE(app.runUntil([this] {
            const zib::Unit* h = world() ? world()->heroUnit() : nullptr;
            return scene->isReady() && h && h->onGround;
        }));
    }
    void leave() {
        if (!scene) return;
        // Cleared before the scene is replaced, so world() gives null from here on instead of
        // reaching into a scene that is going. It also makes a second call do nothing.
        scene = nullptr;
        app.engine().replaceScene(eng::Scene::create());
        app.step(2);
    }

    zib::GameScene* world() const { return scene ? scene->getGameScene() : nullptr; }
    // Needs an entered level: world() is null after leave(), and it is not tested here.
    zib::Player* hero() const { return dynamic_cast<zib::Player*>(world()->heroUnit()); }
    zib::PlotLayer* layer() const { return GameContext::getPlotLayer(); }
    // Both the controller and the state have to be the plot's; one without the other means the
    // takeover is only half done.
    bool heroInPlot() const {
        return dynamic_cast<zib::PlotController*>(hero()->getController()) != nullptr &&
               hero()->getState() == zib::STATE_PLOT;
    }
    bool heroFree() const {
        return dynamic_cast<zib::PlayerController*>(hero()->getController()) != nullptr;
    }
    double dt() { return app.engine().animationInterval(); }
    // Rounds to the nearest whole number of frames. Without the 0.5, a quotient such as 14.9999
    // for 0.25 s at 1/60 would be cut to 14 frames instead of 15.
    void seconds(double s) { app.step(static_cast<int>(s / dt() + 0.5)); }
    void touch() { layer()->actionHandler(); }
    size_t logs(const std::string& text) const { return app.countLog(text); }
    // The index of the first log line holding text; -1 when none.
    int logIndex(const std::string& text) const {
        const std::vector<eng_testing::LogLine> lines = app.logLines();
        for (size_t i = 0; i < lines.size(); ++i)
            if (lines[i].text.find(text) != std::string::npos) return static_cast<int>(i);
        return -1;
    }

    bool opened = false;
};

// A clip acting on its own strings, counting its completions.
struct LoneClip {
    // The clip is handed the addresses of target and var, and its callback holds this, so a
    // LoneClip has to stay where it was built: no copying, no moving into a container.
    eng::RefPtr<ActionClip> clip;
    std::string target;
    std::string var;
    int completions = 0;

    LoneClip(int type, std::string t, std::string v)
        : clip(ActionClipFactory::make(type)), target(std::move(t)), var(std::move(v)) {
        clip->init();
        clip->setActionCompleteCallBack([this](ActionClip*) { ++completions; });
    }
    // Destroying the clip cancels a completion still pending, which would otherwise count into a
    // struct that no longer exists.
    ~LoneClip() { clip->destroy(); }
    void act(float delay) { clip->action(&target, &var, delay); }
};

// ---- Clips -----------------------------------------------------------------------------------

TEST(ActionClips, TheFactoryMakesEachTypesClipAndAPlainOneOutsideTheTable) {
    PlotBattle b;
    const std::vector<std::pair<int, const std::type_info*>> table = {
        {0, &typeid(zib::ActionClipCreateMob)},
        {2, &typeid(zib::ActionClipEndPlot)},
        {7, &typeid(zib::ActionClipDelay)},
        {15, &typeid(zib::ActionClipPlayStateAnim)},
        {16, &typeid(ActionClip)},
        {17, &typeid(ActionClip)},
        {18, &typeid(ActionClip)},
        {30, &typeid(zib::ActionClipCreateNpc)},
        {35, &typeid(zib::ActionClipCheckInput)},
        {38, &typeid(zib::ActionClipTargetMoveTo)},
        {42, &typeid(zib::ActionClipRemoveSceneEffect)},
        {43, &typeid(ActionClip)},
        {-1, &typeid(ActionClip)}};
    for (const auto& [type, info] : table) {
        eng::RefPtr<ActionClip> clip(ActionClipFactory::make(type));
        ASSERT_TRUE(clip);
        // typeid compares the exact class. A dynamic_cast to ActionClip would accept every clip
        // here, and could not tell the plain one that types 16 to 18, 43 and -1 get from a special
        // one.
        EXPECT_EQ(typeid(*clip), *info) << "type " << type;
    }
}

TEST(ActionClips, ADelayOfZeroCompletesInsideItsActionLongerOnesOnTheGameClock) {
    PlotBattle b;
    LoneClip now(7, "", "");
    // With no delay the callback runs inside action(), so whoever starts a clip must have its own
    // state in order before the call, not after it.
    now.act(0.0f);
    EXPECT_EQ(now.completions, 1) << "before action returned";

    // Type 17 only waits its delay.
    LoneClip plain(17, "", "");
    plain.act(0.3f);
    b.seconds(0.25);
    EXPECT_EQ(plain.completions, 0);
    b.seconds(0.1);
    EXPECT_EQ(plain.completions, 1);
    b.seconds(1.0);
    EXPECT_EQ(plain.completions, 1) << "once";

    // A pause of the battle holds the clock the delay runs on.
    LoneClip later(7, "", "");
    later.act(1.5f);
    b.seconds(1.0);
    // 1.0 s has run of the 1.5. The 2.0 s of the pause add nothing, 0.4 more make 1.4, still too
    // early, and the last 0.2 reach 1.6.
    b.world()->battlePause(false);
    b.seconds(2.0);
    EXPECT_EQ(later.completions, 0);
    b.world()->battleResume();
    b.seconds(0.4);
    EXPECT_EQ(later.completions, 0);
    b.seconds(0.2);
    EXPECT_EQ(later.completions, 1);

    // Skip and destroy cancel a pending completion.
    LoneClip skipped(7, "", "");
    skipped.act(0.5f);
    skipped.clip->skip();
    LoneClip destroyed(7, "", "");
    destroyed.act(0.5f);
    destroyed.clip->destroy();
    // Long enough for both delays of 0.5 s to have run out had they not been cancelled.
    b.seconds(1.0);
    EXPECT_EQ(skipped.completions, 0);
    EXPECT_EQ(destroyed.completions, 0);
}

TEST(ActionClips, TargetsAreTheBossTheHeroOrAMobOrNpcByIdText) {
    PlotBattle b;
    EXPECT_EQ(ActionClip::getTarget("boss"), nullptr) << "no boss in the world";
    EXPECT_EQ(ActionClip::getTarget("self"), b.hero());
    zib::Mob* slime = b.world()->genMob(kSlime, 400.0f, 100.0f, 0, "", -1);
    ASSERT_TRUE(slime);
    ASSERT_TRUE(b.world()->genNpc(kVillager, 500.0f, 100.0f, 0.0f, -1, 0.0f));
    // Units join the world's lists during a frame, so some frames pass before they are looked up.
    b.app.step(3);
    EXPECT_EQ(ActionClip::getTarget("1101"), slime);
    EXPECT_EQ(ActionClip::getTarget("boss"), nullptr) << "the slime is no boss";
    zib::Unit* villager = ActionClip::getTarget("3001");
    ASSERT_TRUE(villager);
    EXPECT_EQ(villager->getNpcId(), kVillager);
    // The id is compared as text, not parsed: "01101" and "+1101" would both read as 1101 but
    // match nothing. The names are case-sensitive too.
    for (const char* none : {"01101", "+1101", "", "1102", "Boss"})
        EXPECT_EQ(ActionClip::getTarget(none), nullptr) << none;

    // A mob whose data id is the villager's wins over the villager.
    zib::MobData* data = zib::ResourceManager::instance().getMobData(kSlime);
    ASSERT_TRUE(data);
    // The living slime takes its id from this shared row, so changing the row gives it the
    // villager's id without a new spawn.
    data->id = kVillager;
    EXPECT_EQ(ActionClip::getTarget("3001"), slime);
    // The row belongs to a store that outlives the test, so it is put back. The check above is an
    // EXPECT, which lets this line run even when it fails.
    data->id = kSlime;
}

TEST(ActionClips, CheckInputWaitsForThePressAndItsDirection) {
    PlotBattle b;
    zib::Joystick* joy = zib::Joystick::instance();
    GameContext::isPloting = true;  // the frame runs the plot's hook
    {
        LoneClip jump(35, "", "6|-1");
        // The first field of the var picks the button, 6 answering to JUMP here and 4 to ATTACK
        // below. The second is a direction that must be held, with -1 asking for none.
        jump.act(2.0f);
        joy->pressButton(zib::Joystick::ATTACK);
        joy->releaseButton(zib::Joystick::ATTACK);
        b.app.step(2);
        EXPECT_EQ(jump.completions, 0);
        // Pressed and released before the frame runs: a tap shorter than a frame must still be
        // noticed.
        joy->pressButton(zib::Joystick::JUMP);
        joy->releaseButton(zib::Joystick::JUMP);
        b.app.step(1);
        EXPECT_EQ(jump.completions, 1) << "at the press, not after the step's delay";
        // end() gives up the manager's frame hook, so the next clip can take it; the check after
        // both blocks finds it empty.
        jump.clip->end();
    }
    {
        LoneClip attack(35, "", "4|RIGHT");
        attack.act(0.0f);
        joy->pressButton(zib::Joystick::ATTACK);
        joy->releaseButton(zib::Joystick::ATTACK);
        b.app.step(2);
        EXPECT_EQ(attack.completions, 0) << "right is not held";
        // The direction goes down first and both are still held when the frame runs, so the attack
        // is seen with right pressed.
        joy->pressButton(zib::Joystick::RIGHT);
        joy->pressButton(zib::Joystick::ATTACK);
        b.app.step(1);
        EXPECT_EQ(attack.completions, 1);
        joy->releaseButton(zib::Joystick::ATTACK);
        joy->releaseButton(zib::Joystick::RIGHT);
        attack.clip->end();
    }
    EXPECT_FALSE(PlotManager::instance()->frameHook);
    // Set by hand in this test, so it is also reset by hand; the fixture's destructor expects plot
    // mode to be off.
    GameContext::isPloting = false;
}

TEST(ActionClips, TargetMoveToStopsNearOrPassesOntoThePointOrGivesUp) {
    PlotBattle b;
    zib::Player* hero = b.hero();
    // As in a chapter, the hero gets a plot controller, so that the player's own does not steer
    // him while the clip walks him.
    hero->changeController(new zib::PlotController());
    const float x0 = hero->getPositionX();

    // 25 away: within reach at the first tick; the hero stays where he is.
    LoneClip near(38, "self", std::to_string(x0 + 25.0f) + "|0");
    near.act(0.0f);
    b.app.step(2);
    EXPECT_EQ(near.completions, 1);
    // The point is 25 away, so being set onto it would show as x0 + 25. Staying below x0 + 20
    // proves that nearness alone completed the clip.
    EXPECT_LT(hero->getPositionX(), x0 + 20.0f) << "not set onto the point";
    const float stood = hero->getPositionX();
    b.seconds(0.5);
    EXPECT_NEAR(hero->getPositionX(), stood, 1.0f);
    near.clip->end();

    // 200 away: he runs to it and stops once within reach, or, when a
    // step of his carries him past it, is set onto it.
    const float start = hero->getPositionX();
    const float dest = start + 200.0f;
    LoneClip far(38, "self", std::to_string(dest) + "|0");
    far.act(0.0f);
    b.app.step(2);
    EXPECT_EQ(far.completions, 0);
    EXPECT_GT(hero->getPositionX(), start) << "on his way";
    ASSERT_TRUE(b.app.runUntil([&] { return far.completions == 1; }, 900));
    // Both ways of arriving fit these bounds: he stops up to kNear short of the point, or a step
    // that would pass it is cut back to the point itself. He never ends beyond it.
    EXPECT_LE(hero->getPositionX(), dest);
    EXPECT_GE(hero->getPositionX(), dest - zib::ActionClipTargetMoveTo::kNear);
    // The clip walks him by holding the run key. Unless it lets go on arrival, he would keep
    // running after the step is done.
    EXPECT_FALSE(hero->getPhysics()->keyPlusX);
    const float stopped = hero->getPositionX();
    b.seconds(0.5);
    EXPECT_NEAR(hero->getPositionX(), stopped, 1.0f) << "he stays";
    far.clip->end();

    // Far past the stage's end: it completes after 20 s.
    LoneClip never(38, "self", "100000|0");
    never.act(0.0f);
    // 19.5 s are just short of the limit and 0.6 more pass it. The limit keeps a chapter from
    // hanging on a point that cannot be reached.
    b.seconds(19.5);
    EXPECT_EQ(never.completions, 0);
    b.seconds(0.6);
    EXPECT_EQ(never.completions, 1);

    // No such target: completes after its delay, nothing walks.
    LoneClip nobody(38, "4711", "300|0");
    nobody.act(0.2f);
    b.seconds(0.3);
    EXPECT_EQ(nobody.completions, 1);
}

TEST(ActionClips, SceneScaleSkippedReturnsToOneInATenthOfASecond) {
    // A level with a map to zoom.
    PlotBattle b(kMapLevel);
    eng::Node* view = b.scene->getBattleView();
    LoneClip zoom(26, "", "1.5|1000");
    zoom.act(0.0f);
    // The step's delay of 0 decides the completion, not the zoom, which goes on for its 1000 ms
    // after the clip has reported itself done.
    EXPECT_EQ(zoom.completions, 1);
    b.seconds(0.5);
    EXPECT_GT(view->scale(), 1.1f);
    EXPECT_LT(view->scale(), 1.45f);
    zoom.clip->skip();
    b.seconds(0.15);
    EXPECT_FLOAT_EQ(view->scale(), 1.0f);
    // Runs past the moment the zoom would have reached 1.5, so an animation still alive would show
    // in the scale.
    b.seconds(1.0);
    EXPECT_FLOAT_EQ(view->scale(), 1.0f) << "the zoom it cut short does not come back";
}

TEST(ActionClips, CreateNpcCompletesAfterItEnteredOrAfterItsDelayWhenNoneComes) {
    PlotBattle b;
    GameContext::isPloting = true;
    LoneClip npc(30, "3001", "500|100|0|-1");
    npc.act(5.0f);
    // The NPC appears some frames after action(), not during it, so the test waits for it and
    // measures the clip's 0.2 s from there.
    ASSERT_TRUE(b.app.runUntil([&] { return ActionClip::getTarget("3001") != nullptr; }, 60));
    EXPECT_EQ(npc.completions, 0);
    b.seconds(0.25);
    EXPECT_EQ(npc.completions, 1) << "0.2 s after it entered, whatever the step's delay";
    npc.clip->end();
    EXPECT_FALSE(PlotManager::instance()->frameHook);

    // An NPC the content does not know never comes: the step's delay.
    LoneClip ghost(30, "4711", "500|100|0|-1");
    // With no unit to wait for, the step's own delay is what completes the clip, so a wrong id in
    // the content does not stop a chapter.
    ghost.act(0.5f);
    b.seconds(0.6);
    EXPECT_EQ(ghost.completions, 1);
    ghost.clip->end();
    GameContext::isPloting = false;
}

TEST(ActionClips, AShortVarTakesTheDefaultsAndMusicLoopsOnlyOnMinusOne) {
    PlotBattle b;
    // Text and offsets only: a line every 2 s at size 20; done once the
    // line has shown, plus the step's delay.
    LoneClip scene(10, "", "It was a cold winter.|0|40");
    scene.act(0.5f);
    EXPECT_TRUE(b.layer()->isTalkSceneShown());
    EXPECT_FLOAT_EQ(b.layer()->talkSceneSecondsPerLine(), 2.0f);
    EXPECT_EQ(b.layer()->talkSceneFontSize(), 20);
    // The single line takes 2 s and the step's delay adds 0.5, so the completion is due at 2.5:
    // not yet at 2.3, done by 2.6.
    b.seconds(2.3);
    EXPECT_EQ(scene.completions, 0);
    b.seconds(0.3);
    EXPECT_EQ(scene.completions, 1);
    EXPECT_FALSE(b.layer()->isTalkSceneShown()) << "hidden at its completion";

    // A talk dialog with one field and a bubble of a unit that is not there
    // still complete.
    LoneClip talk(1, "", "Only the text");
    talk.act(0.0f);
    EXPECT_EQ(talk.completions, 1);
    EXPECT_EQ(b.layer()->talkDialogSide(), "right");
    LoneClip pop(24, "4711", "Hello|50|Talk/pop.png");
    // The bubble's unit does not exist. The clip shows nothing for it but still completes, because
    // the section waits for each of its steps.
    pop.act(0.0f);
    EXPECT_EQ(pop.completions, 1);

    // The second field is no yes-or-no flag: 1 does not loop, and neither does a missing field.
    // The looping value has to be exactly -1.
    const std::vector<std::pair<std::string, const char*>> music = {
        {"battle_2.mp3|-1", "loop=1"}, {"battle_2.mp3|0", "loop=0"},
        {"battle_2.mp3|1", "loop=0"}, {"battle_2.mp3", "loop=0"}};
    for (const auto& [var, loop] : music) {
        LoneClip bgm(27, "", var);
        bgm.act(0.0f);
        const auto& entries = b.app.audioLog().entries();
        // Stops the test here if nothing was played, since back() on an empty list is undefined.
        // The last entry belongs to the clip just run, as the log is read after each act.
        ASSERT_FALSE(entries.empty());
        const auto& last = entries.back();
        EXPECT_EQ(last.name, "playMusic") << var;
        EXPECT_NE(last.args.find("music/battle_2.mp3"), std::string::npos) << last.args;
        EXPECT_NE(last.args.find(loop), std::string::npos) << var << ": " << last.args;
    }
}

// ---- The manager ------------------------------------------------------------------------------

TEST(PlotManager, AChapterPlaysItsStepsInStepIdOrderAndRefusesASecond) {
    PlotBattle b;
    PlotManager* plots = PlotManager::instance();
    int ended = 0;
    ASSERT_TRUE(plots->startChapter(kStartChapter, false, 0.0f, [&] { ++ended; }));
    EXPECT_TRUE(GameContext::isPloting);
    EXPECT_TRUE(b.heroInPlot());
    // The refused call's callback would add 100, so the later check that ended is 1 also proves it
    // was never kept or run.
    EXPECT_FALSE(plots->startChapter(kEndPlotChapter, false, 0.0f, [&] { ended += 100; }));
    EXPECT_EQ(plots->getChapterId(), kStartChapter) << "the running one is untouched";

    // Section 1: the rows of step ids 30, 10, 20 run as 10, 20, 30.
    ASSERT_TRUE(b.app.runUntil([&] { return b.layer()->isWaiting(); }, 600));
    // The row ids differ from the step ids: rows 90002, 90003 and 90001 hold steps 10, 20 and 30.
    // The space after the number keeps a longer id from matching.
    const int s10 = b.logIndex("plot step 90002 ");
    const int s20 = b.logIndex("plot step 90003 ");
    const int s30 = b.logIndex("plot step 90001 ");
    // A missing line has index -1. With the first one found and each following one greater, all
    // three must be in the log.
    ASSERT_GE(s10, 0);
    EXPECT_LT(s10, s20);
    EXPECT_LT(s20, s30);
    EXPECT_TRUE(b.layer()->isSkipShown());
    EXPECT_EQ(b.logs("plot 900 section 2"), 0u) << "waits for the touch";

    // Section 2 spawns the slime and the villager, walks the hero, then waits
    // for a jump.
    b.touch();
    ASSERT_TRUE(b.app.runUntil([&] { return b.logs("plot step 90013 ") == 1; }, 900));
    // The jump step has no time limit of its own, so half a second without input must leave the
    // chapter running.
    b.seconds(0.5);
    EXPECT_TRUE(GameContext::isPloting);
    zib::Joystick::instance()->pressButton(zib::Joystick::JUMP);
    zib::Joystick::instance()->releaseButton(zib::Joystick::JUMP);
    ASSERT_TRUE(b.app.runUntil([&] { return !GameContext::isPloting; }, 300));
    EXPECT_EQ(ended, 1);
    EXPECT_TRUE(b.heroFree());
    EXPECT_FALSE(plots->isPloted(kStartChapter)) << "save false";
    // The slime the plot made fights again.
    zib::Unit* slime = ActionClip::getTarget("1101");
    ASSERT_TRUE(slime);
    // The chapter's end gives units made during the plot a fighting controller as well; without it
    // the slime would stand idle for the rest of the battle.
    EXPECT_NE(dynamic_cast<zib::MobController*>(slime->getController()), nullptr);
    EXPECT_FALSE(GameContext::isStopMobMove);
    EXPECT_EQ(plots->getChapterId(), -1);
}

TEST(PlotManager, TheFirstMissingSectionEndsTheChapterAndASkipEndsItAtOnce) {
    PlotBattle b;
    PlotManager* plots = PlotManager::instance();
    int ended = 0;
    ASSERT_TRUE(plots->startChapter(kGapChapter, false, 0.0f, [&] { ++ended; }));
    ASSERT_TRUE(b.layer()->isWaiting()) << "section 1 ended at once";
    b.touch();
    // The first touch runs section 2. The second asks for section 3, which does not exist, and
    // that ends the chapter: section 4 is never reached, since sections are counted up one at a
    // time.
    b.touch();  // one "SECTION_NEXT" per section end
    EXPECT_EQ(b.logs("plot 903 section 2"), 1u);
    EXPECT_EQ(b.logs("plot 903 section 4"), 0u);
    EXPECT_EQ(ended, 1);
    EXPECT_FALSE(GameContext::isPloting);

    // The same chapter may start again because the first run was not saved.
    ASSERT_TRUE(plots->startChapter(kGapChapter, false, 0.0f, [&] { ++ended; }));
    ASSERT_TRUE(b.layer()->isWaiting());
    b.layer()->skipHandle();
    // The skip ends the chapter inside the call and runs its callback too, so whatever waits for
    // the end goes on after a skip as it does after a full run.
    EXPECT_EQ(ended, 2);
    EXPECT_EQ(b.logs("plot 903 section 2"), 1u) << "skipped";
    EXPECT_FALSE(GameContext::isPloting);
    EXPECT_TRUE(b.heroFree());
}

TEST(PlotManager, ADelayedStartTakesTheHeroLaterAndEndsBeforeItsEndTrigger) {
    PlotBattle b;
    PlotManager* plots = PlotManager::instance();
    int ended = 0;
    bool freeAtEnd = false;
    // Starts at a value the count cannot take here, so the 0 expected later must have been written
    // by the callback.
    size_t portalsAtEnd = 99;
    ASSERT_TRUE(plots->startChapter(kEndPlotChapter, true, 2.0f, [&] {
        ++ended;
        freeAtEnd = b.heroFree();
        portalsAtEnd = b.logs("plot 901 opens the portals");
    }));
    // At once: plot mode and the layer; the hero still his own.
    EXPECT_TRUE(GameContext::isPloting);
    EXPECT_TRUE(b.layer()->isVisible());
    EXPECT_TRUE(GameContext::isStopMobMove);
    EXPECT_TRUE(b.heroFree());
    b.seconds(1.9);
    EXPECT_TRUE(b.heroFree());
    EXPECT_EQ(b.logs("plot 901 has the hero"), 0u);
    // Taken 2 s later; the line, then the plot's end mid-section.
    ASSERT_TRUE(b.app.runUntil([&] { return b.logs("plot 901 has the hero") == 1; }, 30));
    ASSERT_TRUE(b.app.runUntil([&] { return ended == 1; }, 120));
    EXPECT_TRUE(freeAtEnd) << "the callback runs once the hero has his controller back";
    EXPECT_EQ(portalsAtEnd, 0u) << "and before the end trigger";
    EXPECT_EQ(b.logs("plot 901 opens the portals"), 1u);
    // The end comes in the middle of the section, so the steps after it in the order are dropped,
    // not played out.
    EXPECT_EQ(b.logs("plot step 90103 "), 0u) << "the step after the end never runs";
    EXPECT_FALSE(GameContext::isPloting);
    EXPECT_TRUE(plots->isPloted(kEndPlotChapter));
    // Time enough for a leftover step or a second end to show itself.
    b.seconds(1.5);
    EXPECT_EQ(ended, 1);
}

TEST(PlotManager, ChapterRecordsOutliveTheArchiveOnlyWhenSaved) {
    PlotBattle b(hero_test::kQuietLevel, true);
    PlotManager* plots = PlotManager::instance();
    ASSERT_TRUE(plots->startChapter(kLevelEndChapter, true, 0.0f, nullptr));
    ASSERT_TRUE(b.app.runUntil([] { return !GameContext::isPloting; }, 120));
    ASSERT_TRUE(plots->startChapter(kGapChapter, false, 0.0f, nullptr));
    b.layer()->skipHandle();
    // A chapter id of -1 stands for no chapter, so marking it as played must leave no record.
    plots->setIsPloted(-1, true);
    EXPECT_FALSE(plots->isPloted(-1)) << "never recorded";
    EXPECT_FALSE(plots->startChapter(kLevelEndChapter, true, 0.0f, nullptr));

    // The archive closes and opens again.
    b.close();
    // The records in memory belong to the open archive. Kept beyond it, they would carry over into
    // the next save that is opened.
    EXPECT_FALSE(plots->isPloted(kLevelEndChapter)) << "the records went with it";
    b.open();
    // Opening the archive does not load the records by itself; the manager's init does.
    plots->init();
    EXPECT_TRUE(plots->isPloted(kLevelEndChapter)) << "read back from the archive";
    EXPECT_FALSE(plots->startChapter(kLevelEndChapter, true, 0.0f, nullptr));
    EXPECT_FALSE(plots->isPloted(kGapChapter));
    EXPECT_TRUE(plots->startChapter(kGapChapter, false, 0.0f, nullptr));
    b.layer()->skipHandle();

    // A record the archive holds with another value is played once set.
    zib::DataCenter::instance()->setPlot(kGapChapter, 0, 0);
    // The line before writes to the archive directly, past the manager, so init has to read it
    // again. A record with value 0 exists but does not count as played.
    plots->init();
    EXPECT_FALSE(plots->isPloted(kGapChapter));
    plots->setIsPloted(kGapChapter, true);
    EXPECT_TRUE(plots->isPloted(kGapChapter));
    EXPECT_FALSE(plots->startChapter(kGapChapter, false, 0.0f, nullptr));
}

TEST(PlotManager, TheBattleEndWaitsForItsChapter) {
    PlotBattle b(kPlotLevel);
    // Level 1002's start plays chapter 900 after 0.2 s.
    ASSERT_TRUE(b.app.runUntil([] { return GameContext::isPloting; }, 30));
    EXPECT_EQ(PlotManager::instance()->getChapterId(), kStartChapter);
    // The first chapter has to be over before the battle ends, because a start is refused while
    // another chapter runs, and then the end would have no chapter to wait for.
    PlotManager::instance()->skip();
    EXPECT_FALSE(GameContext::isPloting);

    b.world()->battleEnd();
    EXPECT_TRUE(GameContext::isPloting) << "chapter 902 waits 2 s for the hero";
    EXPECT_FALSE(b.world()->isBattleComplete());
    // 2 s until the hero is taken plus 0.5 s of the line make 2.5. At 2.3 the battle must still be
    // open, and the 60 frames that follow leave room for the rest.
    b.seconds(2.3);
    EXPECT_FALSE(b.world()->isBattleComplete()) << "its line runs 0.5 s";
    ASSERT_TRUE(b.app.runUntil([&] { return b.world()->isBattleComplete(); }, 60));
    EXPECT_FALSE(GameContext::isPloting);
}

TEST(PlotManager, AWorldThatGoesCancelsTheStartAndEndsThePlot) {
    PlotBattle b;
    ASSERT_TRUE(PlotManager::instance()->startChapter(kLevelEndChapter, false, 2.0f, nullptr));
    EXPECT_TRUE(PlotManager::instance()->isStartPending());
    // The world goes while the start is still waiting its 2 s. The start must go with it, or it
    // would later reach for a hero who no longer exists.
    b.leave();
    EXPECT_FALSE(GameContext::isPloting);
    EXPECT_FALSE(PlotManager::instance()->isStartPending());
    EXPECT_FALSE(GameContext::isStopMobMove);

    b.enter(hero_test::kQuietLevel);
    ASSERT_TRUE(PlotManager::instance()->startChapter(kLevelEndChapter, false, 0.0f, nullptr));
    // Now the chapter is really running: 0.2 s into its line of 0.5 s, a completion is pending
    // when the world goes.
    b.seconds(0.2);
    b.leave();
    EXPECT_FALSE(GameContext::isPloting);
    // Outlasts what was left of the line with no battle there, so a completion that survived the
    // world would fire now and not unnoticed in the next level.
    b.seconds(3.0);
    b.enter(hero_test::kQuietLevel);
    // The same chapter is accepted again, which shows that the broken-off run left neither a
    // running chapter nor a record behind.
    EXPECT_TRUE(PlotManager::instance()->startChapter(kLevelEndChapter, false, 0.0f, nullptr));
    b.app.runUntil([] { return !GameContext::isPloting; }, 120);
}

}  // namespace
}  // namespace world_test
