// The home town's button bar, the NPC button panel and the NPC operation
// layer: which screen each button opens (the magic weapons only once open),
// panels with two or three buttons, the talk dialog, and the watch that
// turns every tap into one "NpcOpTouch" and lets nothing through.
#include "gui/main_layer.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "app/game_context.h"
#include "app/visible_rect.h"
#include "data/game_options.h"
#include "data/resource_manager.h"
#include "data/template_reader.h"
#include "engine/core/engine.h"
#include "engine/input/event_hub.h"
#include "engine/input/listeners.h"
#include "engine/ui/lookup.h"
#include "engine/ui/widget.h"
#include "gui/action_caster.h"
#include "gui/npc_op_layer.h"
#include "gui/npc_touch_btn_ui.h"
#include "gui/talk_dialog.h"
#include "support/gui_fixture.h"

namespace {

using zib::GameContext;
using zib::MainLayer;

// Panels lie on the panel layer with their number as tag, so a null result means that this screen
// is not open. The tests below tell an opened screen from a refused one by this alone.
eng::Node* openPanel(int id) {
    return GameContext::getPanelUILayer(false)->getChildByTag(id);
}

// ---- The home bar ------------------------------------------------------------------

TEST(HomeBar, EachButtonOpensItsScreenOnTheLiftAndTheWeaponsOnlyOnceOpen) {
    gui_test::DemoRun run;
    ASSERT_TRUE(run.toMenu());
    // The layer is made after the menu is up and put in by hand at order 100. The paths further
    // down start at "MainLayer", the name under which the tap finds it.
    MainLayer* home = MainLayer::create();
    // Above the panels it opens, so the next button stays in reach.
    run.engine().runningScene()->addChild(home, 100);
    ASSERT_NE(home->bar(), nullptr);
    // The bar is anchored at its middle, so the offset from the screen's centre places the middle
    // of the bar: 50 to the right and 205 down, plus the content origin.
    EXPECT_EQ(home->bar()->position(),
              VisibleRect::center() + eng::Vec2(50, -205) + VisibleRect::getContentOrigin());
    EXPECT_EQ(home->bar()->anchorPoint(), eng::Vec2(0.5f, 0.5f));
    EXPECT_TRUE(eng::ui::findByName(home->bar(), "Img")->isVisible());

    // A touch that has not lifted opens nothing.
    const eng::Vec2 first =
        eng_testing::HeadlessApp::tapPoint(*eng::ui::findByName(home->bar(), "Btn1"));
    // Press and lift are sent apart with frames in between. A button that acted on the press would
    // already have its panel open at the first check.
    run.app().touchBegin(0, first.x, first.y);
    run.app().step(2);
    EXPECT_EQ(openPanel(1), nullptr);
    run.app().touchEnd(0, first.x, first.y);
    run.app().step(2);
    EXPECT_NE(openPanel(1), nullptr);

    // The settings (Btn5) last: their first opening starts a guide over the
    // screen.
    struct Case {
        const char* button;
        int panel;
        const char* name;
    };
    // The number is the tag looked up by openPanel, the last column the node name of the panel.
    // Both are checked, so a wrong screen under the right number fails too.
    const Case cases[] = {{"Btn2", 17, "EquipStrengthenPanel"},
                          {"Btn3", 2, "HeroSkillPanel"},
                          {"Btn4", 19, "AchievementPanel"},
                          {"Btn5", 22, "SetPanel"}};
    // A pass begins with the screen of the pass before still open (panel 1 for the first pass).
    // The child count of 1 at the end therefore shows that opening a screen replaces the earlier
    // one and does not stack on it.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.button);
        ASSERT_TRUE(run.app().tapNode(std::string("MainLayer/HomeButton/") + c.button));
        run.app().step(2);
        eng::Node* panel = openPanel(c.panel);
        ASSERT_NE(panel, nullptr);
        EXPECT_EQ(panel->name(), c.name);
        EXPECT_EQ(GameContext::getPanelUILayer(false)->childCount(), 1u) << "it closed the others";
    }
}

TEST(HomeBar, TheWeaponsButtonPromptsWhileTheWeaponsAreClosed) {
    gui_test::DemoRun run;
    ASSERT_TRUE(run.toMenu());
    // The screen's figures and its lock stay in the store, which outlives
    // the engine.
    run.app().onTeardown([] {
        // This is registered before any screen opens. A failed ASSERT returns from the test at
        // once, and a clean-up written at the end of the body would then be skipped.
        zib::ResourceManager& store = zib::ResourceManager::instance();
        // The loop variable is a std::string and not a const char*, so that name + ".atlas" below
        // joins text. The skeleton is stored under the bare name, the atlas under the name with
        // its ending.
        for (const std::string name : {"elves_wisp", "fabaojiesuo"}) {
            store.releaseSkelData(name);
            store.releaseAtlasData(name + ".atlas");
        }
    });
    MainLayer* home = MainLayer::create();
    run.engine().runningScene()->addChild(home, 100);
    // The expected prompt is read from the language table by the same id, so the test does not
    // depend on the wording. The check for an empty text keeps two empty strings from passing as a
    // match.
    const std::string closed = zib::languageText(MainLayer::TEXT_WEAPONS_CLOSED);
    ASSERT_FALSE(closed.empty());
    ASSERT_TRUE(run.app().tapNode("MainLayer/HomeButton/Btn6"));
    run.app().step(2);
    EXPECT_EQ(openPanel(MainLayer::PANEL_MAGIC_WEAPONS), nullptr);
    const auto& prompts = zib::ActionCaster::instance()->promptLog();
    ASSERT_FALSE(prompts.empty());
    EXPECT_EQ(prompts.back(), closed);
    // Open (every level counts as cleared with "dgnFree"): the screen opens.
    zib::option::dgnFree = 1;
    // The count before the tap tells a prompt raised by this tap from the refusal that is already
    // in the log.
    const size_t promptsBefore = prompts.size();
    ASSERT_TRUE(run.app().tapNode("MainLayer/HomeButton/Btn6"));
    run.app().step(2);
    EXPECT_NE(openPanel(MainLayer::PANEL_MAGIC_WEAPONS), nullptr);
    EXPECT_EQ(prompts.size(), promptsBefore);
    // The options are globals, so "dgnFree" would stay set for the tests that run after this one.
    zib::option::restoreDefaults();
}

TEST(HomeBar, ANotchedScreenRaisesTheBarWithoutItsBack) {
    gui_test::DemoRun run;
    ASSERT_TRUE(run.toMenu());
    // The flag is up only while the layer is created, which is when the bar takes its place. It
    // goes down before the checks, so that a failed ASSERT cannot leave it set for later tests.
    GameContext::isIphoneX_ = true;
    // This layer joins no scene, so the RefPtr is the owner that keeps it for the checks.
    eng::RefPtr<MainLayer> home(MainLayer::create());
    GameContext::isIphoneX_ = false;
    ASSERT_NE(home->bar(), nullptr);
    // -187 against -205 on a plain screen: the bar stands 18 higher.
    EXPECT_EQ(home->bar()->position(),
              VisibleRect::center() + eng::Vec2(50, -187) + VisibleRect::getContentOrigin());
    EXPECT_FALSE(eng::ui::findByName(home->bar(), "Img")->isVisible());
}

// ---- The NPC button panel ---------------------------------------------------------------

TEST(NpcButtons, TwoOrThreeButtonsRunTheirActionsOnTheLift) {
    gui_test::DemoRun run;
    ASSERT_TRUE(run.toMenu());
    eng::Scene* scene = run.engine().runningScene();
    struct Case {
        const char* layout;
        std::vector<const char*> buttons;
    };
    // The home bar's layout serves here as the one with a third button. All three actions are
    // given in both cases, so for the first layout the third action has no button that could run
    // it.
    const Case cases[] = {{"NpcBtnPanel", {"Btn1", "Btn2"}},
                          {"HomeButton", {"Btn1", "Btn2", "Btn3"}}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.layout);
        // The record starts empty for each layout and keeps the order of the calls, so a doubled
        // or swapped action shows up in the comparison.
        std::vector<int> ran;
        zib::NpcTouchBtnUI* buttons = zib::NpcTouchBtnUI::create();
        ASSERT_TRUE(buttons->setData(
            c.layout, [&] { ran.push_back(1); }, [&] { ran.push_back(2); },
            [&] { ran.push_back(3); }));
        buttons->setPosition(200, 150);
        scene->addChild(buttons, 100);
        std::vector<int> expected;
        for (const char* name : c.buttons) {
            ASSERT_TRUE(run.app().tapNode(std::string("NpcTouchBtnUI/") + c.layout + "/" + name));
            run.app().step(1);
            // The digit in the button's name gives the number its action records: for "Btn2"
            // name[3] is '2', and '2' - '0' is 2.
            expected.push_back(name[3] - '0');
        }
        EXPECT_EQ(ran, expected) << "each once, and no third without its button";
        // The next pass taps through the same name "NpcTouchBtnUI", so the old node has to be gone
        // or the path could lead to it.
        buttons->removeFromParent();
    }
}

TEST(NpcButtons, ALayoutThatIsMissingOrLacksAButtonIsLogged) {
    gui_test::DemoRun run;
    ASSERT_TRUE(run.toMenu());
    eng::RefPtr<zib::NpcTouchBtnUI> missing(zib::NpcTouchBtnUI::create());
    // A layout that cannot be built makes setData return false and leaves layout() null, with one
    // line in the log. Null actions are accepted here.
    EXPECT_FALSE(missing->setData("NoSuchPanel", nullptr, nullptr, nullptr));
    EXPECT_EQ(missing->layout(), nullptr);
    EXPECT_EQ(run.app().countLog("the NPC buttons NoSuchPanel.ExportJson cannot be built"), 1u);
    // A layout without the buttons still shows; each missing one is named.
    eng::RefPtr<zib::NpcTouchBtnUI> bare(zib::NpcTouchBtnUI::create());
    // Missing buttons are no failure: setData still returns true, and the log is the one place
    // where the gap shows.
    EXPECT_TRUE(bare->setData("LoadingPanel", nullptr, nullptr, nullptr));
    EXPECT_EQ(run.app().countLog("the NPC buttons LoadingPanel.ExportJson have no \"Btn1\""), 1u);
    EXPECT_EQ(run.app().countLog("the NPC buttons LoadingPanel.ExportJson have no \"Btn2\""), 1u);
    // The text searched for leaves out the layout's name, so a complaint about a third button
    // would be counted for either layout of this test.
    EXPECT_EQ(run.app().countLog("have no \"Btn3\""), 0u) << "the third is optional";
}

// ---- The NPC operation layer --------------------------------------------------------------

class NpcOp : public gui_test::Stage {
protected:
    zib::NpcOpLayer* make() {
        zib::NpcOpLayer* layer = zib::NpcOpLayer::create();
        // Order 14 puts the layer above the widget that a test below adds at order 10.
        scene->addChild(layer, 14);
        return layer;
    }
};

TEST_F(NpcOp, ItsDialogWaitsHiddenAtTheBottomAndShowsOnTheSideAsked) {
    zib::NpcOpLayer* layer = make();
    zib::TalkDialog* dialog = layer->talkDialog();
    ASSERT_NE(dialog, nullptr);
    EXPECT_FALSE(dialog->isVisible());
    app.advance(0.4);  // past the guard time of a new dialog
    EXPECT_FALSE(layer->isTalking());
    // The content origin is added to x alone; y stays 50 above the visible bottom.
    EXPECT_EQ(dialog->position(), VisibleRect::getVisibleRect().origin +
                                      eng::Vec2(400 + VisibleRect::getContentOrigin().x, 50));
    int slid = 0;
    // The callback belongs to the slide and not to the text: it has run by 0.3 s, while
    // isTalking() stays true until the text is through, here by 0.3 + 1.2 = 1.5 s.
    layer->showTalkDialog("left", "Welcome to town.", "Smith", "-1", 1.0f, [&] { ++slid; });
    EXPECT_TRUE(dialog->isVisible());
    EXPECT_EQ(dialog->side(), -1);
    EXPECT_EQ(dialog->text(), "Welcome to town.");
    app.advance(0.3);
    EXPECT_EQ(slid, 1) << "once the portrait is in";
    EXPECT_TRUE(layer->isTalking()) << "its text runs";
    app.advance(1.2);
    EXPECT_FALSE(layer->isTalking());
    // The same dialog is used again for the other side, without a callback: "left" gives side -1,
    // "right" gives 1.
    layer->showTalkDialog("right", "Again?", "Smith", "-1", -1.0f, nullptr);
    EXPECT_EQ(dialog->side(), 1);
    layer->hideTalkDialog();
    EXPECT_FALSE(dialog->isVisible());
}

TEST_F(NpcOp, WhileItWatchesEveryTapRaisesOneEventAndGoesNoFurther) {
    int below = 0;
    auto* widget = eng::ui::Widget::create();
    widget->setAnchorPoint({0, 0});
    // The widget covers 800 x 480 from the corner, so the touches at (100, 100) and (400, 240)
    // both land on it. If the watch let one through, the count below would rise.
    widget->setContentSize({800, 480});
    widget->setTouchEnabled(true);
    widget->addTouchEventListener([&](eng::Ref*, eng::ui::TouchKind kind) {
        if (kind == eng::ui::TouchKind::Began) ++below;
    });
    scene->addChild(widget, 10);
    int raised = 0;
    eng::EventHub& hub = app.engine().eventHub();
    hub.addCustom(
        zib::NpcOpLayer::kTouchEvent, [&](eng::EventCustom*) { ++raised; }, this);
    // The count is taken after the test's own event handler is in, so any difference from here on
    // is the layer's watch.
    const size_t listeners = hub.listenerCount();

    zib::NpcOpLayer* layer = make();
    layer->initTouchListener();
    layer->initTouchListener();
    EXPECT_EQ(hub.listenerCount(), listeners + 1) << "one watch however often asked";
    ASSERT_TRUE(layer->isListening());
    app.tap(100, 100);
    app.step(1);
    // A touch that moves before it lifts still counts once: with the tap before it that makes 2
    // events, not one per press, move and lift.
    app.touchBegin(0, 400, 240);
    app.touchMove(0, 500, 300);
    app.step(1);
    app.touchEnd(0, 500, 300);
    app.step(1);
    EXPECT_EQ(raised, 2) << "once per touch";
    EXPECT_EQ(below, 0);

    // The same tap that was swallowed above now reaches the widget and raises no event, which
    // shows that the widget was hit all along and the watch held the touch back.
    layer->removeTouchListener();
    app.tap(100, 100);
    app.step(1);
    EXPECT_EQ(raised, 2);
    EXPECT_EQ(below, 1);

    // A layer that goes while it watches takes its watch with it.
    layer->initTouchListener();
    layer->removeFromParent();
    app.step(2);
    EXPECT_EQ(hub.listenerCount(), listeners);
    // The handler refers to a local counter, so it has to be taken off the hub before the test
    // returns.
    hub.removeCustom(zib::NpcOpLayer::kTouchEvent, this);
}

}  // namespace
