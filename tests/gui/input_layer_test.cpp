// The battle controls: the layout "JPCfg" gives (and the notch shifts), the
// controls of the home town, a safe level and a fishing level, the held
// attack's repeat and every way a held key is let go, the skill keys, and,
// in the demo's battle, the skill buttons with their SP, cooldowns and the
// weapon skill's ground rule, and the pause that lets go.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "app/game_context.h"
#include "app/visible_rect.h"
#include "data/level_data.h"
#include "data/package_loader.h"
#include "data/resource_manager.h"
#include "engine/core/engine.h"
#include "engine/nodes/label.h"
#include "engine/nodes/progress.h"
#include "engine/prefs/preferences.h"
#include "gui/action_caster.h"
#include "gui/button.h"
#include "gui/input_layer.h"
#include "gui/joystick_pad.h"
#include "hero/char_info.h"
#include "meta/fishing_manager.h"
#include "support/gui_fixture.h"
#include "unit/joystick.h"
#include "unit/player.h"
#include "util/cooldown.h"
#include "world/battle_scene.h"
#include "world/game_scene.h"
#include "world/level_manager.h"

namespace {

using zib::Button;
using zib::GameContext;
using zib::InputLayer;
using zib::Joystick;

// Level ids of this file's own kinds (the content store keeps the first
// description of an id for the process).
constexpr int kSafeLevel = 4701;
constexpr int kFishingLevel = 4702;

// Puts a level record of the given type under the id, and has to run before build() starts that
// level. As the first description of an id stays for the whole process, each id here is tied to
// one type; a test that needs another type needs another id.
void describe(int id, int type) {
    auto desc = zib::makeRecord<zib::LevelDescData>();
    desc->id = id;
    desc->type = type;
    zib::ResourceManager::instance().addLevelDescData(id, 0, type, std::move(desc));
}

// Builds an InputLayer on the stage's scene, sends it touches through the app and reads back what
// it fed to the shared Joystick. The Joystick, the LevelManager and the notch flag are
// process-wide, so they are reset around each test to keep one test's state out of the next.
class Controls : public gui_test::Stage {
protected:
    void SetUp() override {
        Stage::SetUp();
        zib::PackageLoader::instance()->genUIPackage("Input0");
        // A key still recorded from an earlier test would otherwise turn up among the first events
        // run() collects.
        Joystick::instance()->clear();
    }
    void TearDown() override {
        // The scene holds the layer and this pointer merely borrows it, so it is dropped before
        // the stage is taken down.
        layer = nullptr;
        zib::LevelManager::instance()->clearLevel(nullptr);
        // The notch test sets this static flag; left on, it would shift the positions other tests
        // compare.
        GameContext::isIphoneX_ = false;
        Joystick::instance()->clear();
        Stage::TearDown();
    }
    // A null config leaves the stored layout as it is, and level 0 starts no level. Both settings
    // are made before the layer is created and enters the scene, because its choice of buttons and
    // their places depends on them. The one step lets a frame pass before the caller looks at
    // positions or touches anything.
    InputLayer* build(const char* config = nullptr, int level = 0) {
        if (config) app.engine().preferences().setString("JPCfg", config);
        if (level) zib::LevelManager::instance()->startLevel(level);
        layer = InputLayer::create();
        scene->addChild(layer);
        app.step(1);
        return layer;
    }
    // The key events of the frames run, as "press 4" / "release 4" with the
    // frame they came in (counted from 0 at the call).
    std::vector<std::string> run(int frames) {
        std::vector<std::string> out;
        for (int f = 0; f < frames; ++f) {
            app.step(1);
            // The events are read after the step, so one caused by a touch sent just before run()
            // is listed as "@0".
            for (const Joystick::Event& e : Joystick::instance()->getEvents())
                out.push_back((e.down ? "press " : "release ") + std::to_string(e.key) + " @" +
                              std::to_string(f));
            // Emptying the list after each frame keeps an event from being reported again under
            // the next frame's number.
            Joystick::instance()->clearEvents();
        }
        return out;
    }
    // A button's position is relative to its parent and can serve as a touch point here only while
    // the layer adds no offset of its own. The battle tests convert to world space instead.
    eng::Vec2 at(Button* b) const { return b->position(); }

    InputLayer* layer = nullptr;
};

TEST_F(Controls, TheStoredLayoutPlacesTheButtonsAndChoosesTheJoystick) {
    const auto& slots = InputLayer::slotPositions();
    // The slots are measured from the right edge of an 800 wide stage: slot 0 is at (630, 55),
    // slot 1 at (747, 45) and slot 2 at (747, 145).
    EXPECT_EQ(slots[0], (eng::Vec2{800 - 170, 55}));
    EXPECT_EQ(slots[1], (eng::Vec2{800 - 53, 45}));
    EXPECT_EQ(slots[2], (eng::Vec2{800 - 53, 145}));
    struct Case {
        const char* config;  // nullptr: none stored
        int inSlot[3];       // attack, jump, dash: the slot each takes
        bool floating;
    };
    // The digit at place i names the button in slot i (1 attack, 2 jump, 3 dash), and the fourth
    // digit picks the fixed (4) or floating (5) joystick. "3125" thus puts the dash in slot 0, the
    // attack in slot 1 and the jump in slot 2. The case with nothing stored has to come first,
    // since the others leave their string in the preferences.
    const Case cases[] = {
        {nullptr, {0, 1, 2}, false}, {"3125", {1, 2, 0}, true},
        {"2314", {2, 0, 1}, false},  {"1114", {0, 1, 2}, false},  // not a layout: the default
        {"12", {0, 1, 2}, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.config ? c.config : "(none)");
        build(c.config);
        Button* buttons[3] = {layer->attackButton(), layer->jumpButton(), layer->dashButton()};
        for (int i = 0; i < 3; ++i) {
            ASSERT_NE(buttons[i], nullptr);
            EXPECT_EQ(buttons[i]->position(), slots[c.inSlot[i]]) << "button " << i;
            // The size belongs to the slot and not to the button: whichever button takes slot 0 is
            // drawn full size, so an attack button moved elsewhere shrinks to 0.8.
            EXPECT_FLOAT_EQ(buttons[i]->scaleX(), c.inSlot[i] == 0 ? 1.0f : 0.8f);
        }
        zib::JoystickPad* pad = layer->pad();
        EXPECT_EQ(pad->parent(), layer);
        EXPECT_EQ(pad->localZOrder(), InputLayer::Z_PAD);
        EXPECT_EQ(pad->isFloating(), c.floating);
        EXPECT_EQ(pad->position(), c.floating ? (eng::Vec2{125, 105}) : (eng::Vec2{155, 105}));
        // Each case builds its own layer, so the old one leaves the scene first and two sets of
        // controls never stand there together.
        layer->removeFromParent();
    }
    // The last case stored "12", so finding "1234" here shows that building the layer wrote the
    // default back.
    EXPECT_EQ(app.engine().preferences().getString("JPCfg", ""), "1234")
        << "a malformed layout is stored again as the default";
}

TEST_F(Controls, OnANotchedScreenTheButtonsShiftAndTheFloatingPadComesHomeThere) {
    GameContext::isIphoneX_ = true;
    build("3125");
    const auto& slots = InputLayer::slotPositions();
    // With "3125" the dash is in slot 0, so the shift takes it from (630, 55) to (586, 73).
    EXPECT_EQ(layer->dashButton()->position(), (slots[0] + eng::Vec2{-44, 18}));
    zib::JoystickPad* pad = layer->pad();
    // The floating pad's usual x of 125 moves right by 15, and the home position has to move with
    // it, or a released pad would return to the unshifted place.
    EXPECT_EQ(pad->position(), (eng::Vec2{140, 105}));
    EXPECT_EQ(pad->homePosition(), (eng::Vec2{140, 105}));
    // A touch that moves the pad sends it back to the shifted home.
    app.touchBegin(0, 140 + 150, 105);
    app.step(1);
    EXPECT_NE(pad->position(), (eng::Vec2{140, 105}));
    app.touchEnd(0, 140 + 150, 105);
    app.step(1);
    EXPECT_EQ(pad->position(), (eng::Vec2{140, 105}));
}

TEST_F(Controls, HomeHasTheJumpButtonAloneASafeLevelTheJoystickAlone) {
    // The layout "3125" would put the jump in slot 2, yet in the home town it is expected in slot
    // 1. The button order is not used there, while the floating joystick chosen by the last digit
    // still is.
    build("3125", zib::LevelManager::HOME_LEVEL);
    EXPECT_EQ(layer->attackButton(), nullptr);
    EXPECT_EQ(layer->dashButton(), nullptr);
    ASSERT_NE(layer->jumpButton(), nullptr);
    EXPECT_EQ(layer->jumpButton()->position(), InputLayer::slotPositions()[1]);
    EXPECT_FLOAT_EQ(layer->jumpButton()->scaleX(), 0.8f);
    for (int i = 0; i < InputLayer::SKILL_BUTTONS; ++i) EXPECT_EQ(layer->skillButton(i), nullptr);
    EXPECT_EQ(layer->magicItemLayer(), nullptr);
    EXPECT_TRUE(layer->pad()->isFloating());
    layer->removeFromParent();

    // The record must exist before build() starts the level, as the level's type decides which
    // controls are made.
    describe(kSafeLevel, zib::Level::SAFE);
    build(nullptr, kSafeLevel);
    EXPECT_EQ(layer->attackButton(), nullptr);
    EXPECT_EQ(layer->jumpButton(), nullptr);
    EXPECT_EQ(layer->dashButton(), nullptr);
    EXPECT_EQ(layer->getFishingButton(0), nullptr);
    EXPECT_EQ(layer->pad()->parent(), layer);
}

TEST_F(Controls, AFishingLevelHasTheJoystickTheCastButtonAndTheBaitCounter) {
    describe(kFishingLevel, zib::Level::FISHING);
    build(nullptr, kFishingLevel);
    EXPECT_EQ(layer->attackButton(), nullptr);
    EXPECT_EQ(layer->jumpButton(), nullptr);
    ASSERT_NE(layer->getFishingButton(0), nullptr);
    EXPECT_TRUE(layer->getFishingButton(0)->isVisible());
    EXPECT_EQ(layer->getFishingButton(0)->position(), (eng::Vec2{740, 65}));
    // These buttons exist from the start but are hidden, unlike the attack and jump buttons, which
    // are not made at all on this level.
    for (int i : {1, 2, 4}) EXPECT_FALSE(layer->getFishingButton(i)->isVisible()) << i;
    // Whether this button shows depends on the fishing manager's state, so it is compared with the
    // manager's answer and not with a fixed value.
    EXPECT_EQ(layer->getFishingButton(3)->isVisible(),
              zib::FishingMananger::instance()->canAutoFishing());
    EXPECT_EQ(layer->getFishingButton(3)->position(), (eng::Vec2{740, 175}));
    // Out of the fishing spot the cast button is off.
    auto* cast = dynamic_cast<eng::ui::Widget*>(layer->getFishingButton(0));
    ASSERT_NE(cast, nullptr);
    EXPECT_FALSE(cast->isEnabled());
    layer->setFishBtnIsEnabled(true);
    EXPECT_TRUE(cast->isEnabled());
    auto* counter = dynamic_cast<eng::Label*>(layer->baitCounter());
    ASSERT_NE(counter, nullptr);
    EXPECT_EQ(counter->position(), (eng::Vec2{740 + 27, 65 - 42}));
    EXPECT_EQ(counter->string(), std::to_string(zib::FishingMananger::instance()->getBaitNum()));
}

TEST_F(Controls, AHeldAttackPressesAtOnceAndEveryFifthOfASecondAndReleasesOnce) {
    build();
    Button* attack = layer->attackButton();
    app.touchBegin(0, at(attack).x, at(attack).y);
    // At 60 frames a second a fifth of a second is 12 frames, so 30 frames hold presses at 0, 12
    // and 24; the next would come at 36, after the finger is lifted.
    std::vector<std::string> events = run(30);  // 0.5 s
    app.touchEnd(0, at(attack).x, at(attack).y);
    // This second run() counts from 0 again, which is why the release reads "@0". Its 20 frames
    // are longer than one repeat interval, so a repeat that went on after the release would show
    // as an extra press.
    for (const std::string& e : run(20)) events.push_back(e);
    EXPECT_EQ(events, (std::vector<std::string>{"press 4 @0", "press 4 @12", "press 4 @24",
                                                "release 4 @0"}));
    EXPECT_FALSE(layer->isAttackRepeating());
}

TEST_F(Controls, ACancelledTouchAndHidingTheControlsLetGoAndStopTheRepeat) {
    build();
    Button* attack = layer->attackButton();
    Button* jump = layer->jumpButton();
    app.touchBegin(0, at(attack).x, at(attack).y);
    // These frames use up the first press, so the list compared after the cancel holds the release
    // alone.
    run(5);
    app.touchCancel(0, at(attack).x, at(attack).y);
    EXPECT_EQ(run(30), (std::vector<std::string>{"release 4 @0"}));
    EXPECT_FALSE(layer->isAttackRepeating());

    // Hidden while the attack, the jump and a direction are held: all go at
    // once; the fingers' later ends release nothing more of them.
    app.touchBegin(1, at(attack).x, at(attack).y);
    app.touchBegin(2, at(jump).x, at(jump).y);
    // The point is 100 to the right of the fixed pad's centre at (155, 105), which holds the
    // direction Right.
    app.touchBegin(3, 155 + 100, 105);
    run(1);
    EXPECT_TRUE(Joystick::instance()->Button3);
    layer->setVisible(false);
    // No frame is run between hiding the layer and these checks: the key state has to change
    // inside setVisible() itself, while the release events wait for the next run().
    EXPECT_FALSE(Joystick::instance()->Button1);
    EXPECT_FALSE(Joystick::instance()->Button3);
    EXPECT_FALSE(Joystick::instance()->Right);
    EXPECT_FALSE(layer->isAttackRepeating());
    EXPECT_EQ(run(30), (std::vector<std::string>{"release 4 @0", "release 6 @0", "release 3 @0"}));
    app.touchEnd(1, at(attack).x, at(attack).y);
    app.touchEnd(2, at(jump).x, at(jump).y);
    // The keys were already let go when the layer was hidden, so lifting the fingers must not
    // produce a second release.
    EXPECT_EQ(run(1), std::vector<std::string>{});
    app.touchEnd(3, 155 + 100, 105);
    run(1);

    // Leaving the stage lets go too.
    layer->setVisible(true);
    // The point is copied because the button may be gone once the layer has been removed, and the
    // touch still has to be ended at the same place.
    const eng::Vec2 p = at(attack);
    app.touchBegin(4, p.x, p.y);
    run(1);
    EXPECT_TRUE(Joystick::instance()->Button1);
    layer->removeFromParent();
    EXPECT_FALSE(Joystick::instance()->Button1);
    app.touchEnd(4, p.x, p.y);
    run(1);
}

TEST_F(Controls, APausedSchedulerHoldsTheRepeat) {
    build();
    eng::Scheduler* scheduler = layer->scheduler();
    Button* attack = layer->attackButton();
    app.touchBegin(0, at(attack).x, at(attack).y);
    // The immediate press falls into this frame, so what follows concerns the repeat alone.
    run(1);
    scheduler->pauseTarget(layer);
    // Thirty running frames would have held two repeats. None may come while the layer's target is
    // paused, although the finger stays down.
    EXPECT_EQ(run(30), std::vector<std::string>{});
    scheduler->resumeTarget(layer);
    // One interval of 12 frames after resuming gives exactly one press; the repeats missed during
    // the pause are not made up for.
    EXPECT_EQ(run(12).size(), 1u);
    app.touchEnd(0, at(attack).x, at(attack).y);
    run(1);
}

TEST_F(Controls, InTheTutorialTheJoysticksGuideStepBringsThePadIn) {
    build(nullptr, zib::LevelManager::GUIDE_LEVEL);
    zib::JoystickPad* pad = layer->pad();
    // The pad already exists without a parent, so the layer has to keep it alive by itself until
    // the guide step adds it.
    EXPECT_EQ(pad->parent(), nullptr);
    EXPECT_TRUE(layer->attackButton()->isVisible());
    layer->enterInputGuide(InputLayer::GUIDE_JOYSTICK);
    EXPECT_EQ(pad->parent(), layer);
    EXPECT_FLOAT_EQ(pad->scaleX(), 3);
    // The three phases add up to 0.9 s, or 54 frames, so 60 frames leave a few to spare.
    app.step(60);  // 0.1 s to its size, 0.5 s still, 0.3 s to its place
    EXPECT_FLOAT_EQ(pad->scaleX(), 1);
    EXPECT_EQ(pad->position(), (VisibleRect::getVisibleRect().origin + eng::Vec2{155, 80}));
}

TEST(ControlsKeys, SkillIdsMapToTheKeysOfTheirTwoRanges) {
    struct Case {
        int id, key;
    };
    // The first range maps an id to id - 10003 (10014 gives 11, 10029 gives 26) and the second to
    // id - 90250 (90301 gives 51, 90350 gives 100). The ids just outside both ends of each range
    // give -1.
    const Case cases[] = {{10014, 11}, {10029, 26}, {90301, 51}, {90350, 100}, {10013, -1},
                          {10030, -1}, {90300, -1}, {90351, -1}, {0, -1}};
    for (const Case& c : cases) EXPECT_EQ(InputLayer::getJoystickKeyBySkillId(c.id), c.key) << c.id;
}

// ---- In the demo's battle ------------------------------------------------------------------

class BattleControls : public ::testing::Test {
protected:
    void SetUp() override {
        // A fatal failure in SetUp() keeps GoogleTest from running the test body, so the tests may
        // use the battle's globals without checking them again.
        ASSERT_TRUE(run.toMenu());
        ASSERT_TRUE(run.toBattle(101));
        Joystick::instance()->clear();
    }
    void TearDown() override { Joystick::instance()->clear(); }
    InputLayer* controls() const { return GameContext::battleScene->getInputLayer(); }
    zib::Player* hero() const {
        return dynamic_cast<zib::Player*>(GameContext::gameScene->heroUnit());
    }

    gui_test::DemoRun run;
};

TEST_F(BattleControls, SkillButtonsForRecordedKeysWithTheirSpAndCooldowns) {
    zib::CharInfo* info = GameContext::charInfo;
    ASSERT_NE(info, nullptr);
    info->equipSkill(0, 10014);  // 15 SP, 3 s
    info->equipSkill(1, 10015);  // 30 SP, 6 s
    info->equipSkill(2, 10029);  // key 26: the key state records no such key
    // The log is emptied so that the count below covers only what initSkillBtns() writes.
    run.app().clearLog();
    // The buttons follow the skills equipped at the time of this call, so it comes after
    // equipSkill().
    controls()->initSkillBtns();
    zib::SkillButton* quick = controls()->skillButton(0);
    zib::SkillButton* whirl = controls()->skillButton(1);
    ASSERT_NE(quick, nullptr);
    ASSERT_NE(whirl, nullptr);
    EXPECT_EQ(controls()->skillButton(2), nullptr);
    EXPECT_EQ(run.app().countLog("skill 10029 (Storm Edge) has no key the joystick records"), 1u);
    EXPECT_EQ(quick->name(), "skillButton0");
    EXPECT_EQ(quick->key(), 11);
    EXPECT_EQ(whirl->key(), 12);
    EXPECT_FLOAT_EQ(quick->scaleX(), 0.67f);
    EXPECT_EQ(quick->position(), (eng::Vec2{800 - 270, 35}));
    EXPECT_EQ(controls()->keySkills(), (std::map<int, int>{{11, 10014}, {12, 10015}}));

    // With 20 SP the skill costing 15 can be used and the one costing 30 cannot; at exactly 30 the
    // second is enabled too, so the cost itself is enough.
    controls()->updateSpView(20);
    EXPECT_TRUE(quick->isEnabled());
    EXPECT_FALSE(whirl->isEnabled());
    controls()->updateSpView(30);
    EXPECT_TRUE(whirl->isEnabled());

    // The hero has no weapon skill, yet a running cooldown shows.
    ASSERT_EQ(controls()->skillButton(3), nullptr);
    // The duration is in milliseconds, matching the skill's 3 s. The shade is brought up to date
    // by updateCooldown(), not by starting the cooldown.
    hero()->getCooldowns()->start(10014, 3000, 0);
    controls()->updateCooldown(hero(), 0.2f);
    ASSERT_NE(quick->shade(), nullptr);
    EXPECT_TRUE(quick->shade()->isVisible());
    controls()->resetCooling(hero());
    EXPECT_FALSE(quick->shade()->isVisible());
}

TEST_F(BattleControls, APausedBattleLetsGoOfTheHeldKeys) {
    Button* attack = controls()->attackButton();
    ASSERT_NE(attack, nullptr);
    const eng::Vec2 p = attack->convertToWorldSpace({0, 0});
    run.app().touchBegin(0, p.x, p.y);
    run.app().step(1);
    EXPECT_TRUE(Joystick::instance()->Button1);
    EXPECT_TRUE(controls()->isAttackRepeating());
    GameContext::battleScene->battlePause(false);
    // The key has to be up as soon as battlePause() returns, with no frame run in between.
    EXPECT_FALSE(Joystick::instance()->Button1);
    EXPECT_FALSE(controls()->isAttackRepeating());
    GameContext::battleScene->battleResume();
    // The finger stayed down through the pause, and its late end must leave the key up after
    // resuming.
    run.app().touchEnd(0, p.x, p.y);
    run.app().step(1);
    EXPECT_FALSE(Joystick::instance()->Button1);
}

TEST_F(BattleControls, InputGuidesPointAtTheirControlAndTheControlTakesTheHandAway) {
    zib::ActionCaster* caster = zib::ActionCaster::instance();
    Button* attack = controls()->attackButton();
    controls()->enterInputGuide(InputLayer::GUIDE_ATTACK);
    // The reference keeps the hand alive after the press removes it, so that its parent can still
    // be read below.
    eng::RefPtr<eng::Node> hand(caster->guideHand(InputLayer::GUIDE_ATTACK));
    ASSERT_NE(hand.get(), nullptr);
    // The hand does not share the button's parent, so the layer's origin is added to the button's
    // own position.
    EXPECT_EQ(hand->position(), attack->position() + VisibleRect::getLayerOrigin());
    const eng::Vec2 p = attack->convertToWorldSpace({0, 0});
    run.app().tap(p.x, p.y);
    run.app().step(1);
    EXPECT_EQ(hand->parent(), nullptr) << "the press took the hand away";
}

}  // namespace
