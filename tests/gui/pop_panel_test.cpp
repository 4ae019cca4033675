// The pop-up base and the alerts: sliding in and out, one close however
// often it is asked for, a tap beside the content, the alerts' buttons by
// name, the back key on "brindo", and a callback that empties the layer the
// alert stands on.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/ui/button.h"
#include "engine/ui/lookup.h"
#include "engine/ui/panel.h"
#include "engine/ui/text.h"
#include "gui/alert_panel.h"
#include "gui/cast_layer.h"
#include "gui/pop_panel.h"
#include "gui/pop_ui_layer.h"
#include "support/gui_fixture.h"

namespace {

using app_test::AppRun;
using zib::GameContext;

// A pop-up with a content panel and a button on it that closes it.
class TestPop : public zib::PopPanel {
public:
    static TestPop* create() { return createPop<TestPop>(); }
    // The content panel is stored in content_ before the base initUI() runs, so the base finds it
    // there. The button closes with false, which counts as a close and not as a cancel.
    void initUI() override {
        auto* panel = eng::ui::Panel::create();
        panel->setContentSize({300, 200});
        panel->setPosition({250, 140});
        addChild(panel, 1);
        content_ = panel;
        button = eng::ui::Button::create();
        // With the adapting off, the button keeps the 100 x 40 set next, although it has no
        // picture to take a size from.
        button->ignoreContentAdaptWithSize(false);
        button->setContentSize({100, 40});
        button->setPosition({150, 40});
        button->addClickEventListener([this](eng::Ref*) { close(false); });
        panel->addChild(button);
        PopPanel::initUI();
    }
    // It only counts, so the tests can see how often show() asks for a refresh.
    void updatePanel() override { ++updates; }
    eng::ui::Button* button = nullptr;
    int updates = 0;
};

class PopUps : public gui_test::Stage {};

TEST_F(PopUps, ShowSlidesTheContentInFrom480AboveAndKeepsItsData) {
    TestPop* pop = TestPop::create();
    ASSERT_NE(pop, nullptr);
    int data = 5;
    pop->show(&data);
    EXPECT_EQ(pop->parent(), GameContext::getPopUILayer());
    EXPECT_EQ(pop->localZOrder(), 1);
    // The data are kept as a plain pointer: the same address comes back, and whoever shows the
    // pop-up has to keep the object alive meanwhile.
    EXPECT_EQ(pop->getData(), &data);
    EXPECT_EQ(pop->updates, 1);
    // No time has passed yet, so this is the start of the slide: 140 + 480 = 620. The place given
    // in initUI() is where the content comes to rest.
    EXPECT_EQ(pop->content()->position(), eng::Vec2(250, 620));
    app.advance(0.32);
    EXPECT_EQ(pop->content()->position(), eng::Vec2(250, 140));
    // Shown again without data: the data stays, the refresh runs.
    pop->show(nullptr);
    EXPECT_EQ(pop->getData(), &data);
    EXPECT_EQ(pop->updates, 2);
}

TEST_F(PopUps, ClosingTwiceClosesOnceAndATapBesideCancels) {
    struct Case {
        const char* how;
        bool viaButton;
        bool cancelled;
    };
    for (const Case& c : {Case{"beside", false, true}, Case{"button", true, false}}) {
        SCOPED_TRACE(c.how);
        TestPop* pop = TestPop::create();
        std::vector<zib::PopPanel*> heard;
        // The callback gets the pop-up itself after a plain close and null after a cancel.
        // Recording the pointers checks the number of calls and the kind of close together.
        pop->setCloseCallback([&heard](zib::PopPanel* p) { heard.push_back(p); });
        pop->show(nullptr);
        // The content has to be at rest before the tap, since the button's place on the screen is
        // read from it.
        app.advance(0.35);
        // The effects are counted from before the tap, as the second pass already has the sound of
        // the first one behind it.
        const size_t closes = gui_test::effectsPlayed(app, "BtnClose");
        const eng::Vec2 at =
            c.viaButton ? pop->button->convertToWorldSpaceAR({0, 0}) : eng::Vec2(60, 60);
        app.tap(at.x, at.y);
        app.step(1);
        // The tap has already started the closing. Neither call may report again, replay the sound
        // or change a cancel into a close, even while the pop-up is still on the layer sliding
        // out.
        pop->close(true);
        pop->close(false);
        ASSERT_EQ(heard.size(), 1u);
        EXPECT_EQ(heard[0], c.cancelled ? nullptr : pop);
        EXPECT_EQ(gui_test::effectsPlayed(app, "BtnClose"), closes + 1);
        // It slides out, then leaves.
        EXPECT_NE(pop->parent(), nullptr);
        app.advance(0.35);
        // The pop-up has left the layer by now, so from here on the test looks at the layer and no
        // longer at pop.
        EXPECT_EQ(GameContext::getPopUILayer()->childCount(), 0u);
    }
}

TEST_F(PopUps, WithoutAnimationItShowsAndGoesAtOnce) {
    TestPop* pop = TestPop::create();
    // This is set before show(), which then places the content at rest directly instead of 480
    // above.
    pop->setAnimate(false);
    pop->show(nullptr);
    EXPECT_EQ(pop->content()->position(), eng::Vec2(250, 140));
    pop->close(true);
    // No time is advanced between the close and this check: without the slide the pop-up leaves
    // within the call.
    EXPECT_EQ(GameContext::getPopUILayer()->childCount(), 0u);
}

// ---- Alerts, inside the game -------------------------------------------------------

eng::Vec2 middleOf(eng::Node* node) {
    return eng_testing::HeadlessApp::tapPoint(*node);
}

TEST(Alerts, OkAndCancelAreFoundByNameAndEachCallsItsOwnCallbackOnce) {
    gui_test::DemoRun run;
    ASSERT_TRUE(run.toMenu());
    zib::ActionCaster* caster = zib::ActionCaster::instance();
    for (const char* button : {"BtnOk", "BtnCancel"}) {
        SCOPED_TRACE(button);
        int ok = 0;
        int cancel = 0;
        // Both callbacks are given for either button, so a button wired to the wrong one would
        // raise the other counter.
        zib::AlertPanel* alert = caster->showAlert(
            nullptr, "Quit?", [&ok] { ++ok; }, [&cancel] { ++cancel; });
        ASSERT_NE(alert, nullptr);
        EXPECT_EQ(alert->parent(), GameContext::getCastLayer());
        // At order 1000 the alert lies above the nodes of lower order on the same layer.
        EXPECT_EQ(alert->localZOrder(), 1000);
        EXPECT_EQ(alert->message()->string(), "Quit?");
        run.app().step(1);
        eng::Node* target = run.app().find(std::string("AlertPanel/") + button);
        ASSERT_NE(target, nullptr);
        // The point is worked out while the alert stands. The first tap removes it, and its button
        // must not be asked for its place after that.
        const eng::Vec2 at = middleOf(target);
        // Two taps: the second finds the alert gone.
        run.app().tap(at.x, at.y);
        run.app().tap(at.x, at.y);
        run.app().step(1);
        EXPECT_EQ(ok, std::string(button) == "BtnOk" ? 1 : 0);
        EXPECT_EQ(cancel, std::string(button) == "BtnCancel" ? 1 : 0);
        EXPECT_EQ(run.app().find("AlertPanel"), nullptr);
        // And a direct second press is ignored.
        alert = caster->showAlert(
            nullptr, "Again?", [&ok] { ++ok; }, [&cancel] { ++cancel; });
        // Handling the first press takes the alert off its layer. The extra reference keeps the
        // object for the second press and for isHandled().
        alert->retain();
        alert->handleClick(true);
        alert->handleClick(false);
        EXPECT_TRUE(alert->isHandled());
        alert->release();
        // One call came from the taps and one from handleClick(true). The handleClick(false) after
        // it adds nothing, or the sum would be 3.
        EXPECT_EQ(ok + cancel, 2);
    }
}

TEST(Alerts, TheSimpleAlertShowsOkAloneInTheMiddle) {
    gui_test::DemoRun run;
    ASSERT_TRUE(run.toMenu());
    int ok = 0;
    zib::SimpleAlertPanel* alert =
        zib::ActionCaster::instance()->showSimpleAlert(nullptr, "Saved", [&ok] { ++ok; });
    ASSERT_NE(alert, nullptr);
    ASSERT_NE(alert->okButton(), nullptr);
    // The cancel button still exists here and is just hidden, so the OK button has to be moved to
    // the middle.
    EXPECT_FALSE(alert->cancelButton()->isVisible());
    EXPECT_EQ(alert->okButton()->positionX(), 110);
    eng::Node* box = alert->okButton()->parent()->parent();
    // The button is not a direct child of the box, so its own x of 110 cannot be compared with the
    // box's width. Both middles are turned into world coordinates first.
    const float boxMiddle = box->convertToWorldSpace({box->contentSize().width / 2, 0}).x;
    EXPECT_FLOAT_EQ(alert->okButton()->worldPosition().x, boxMiddle);
    const eng::Vec2 at = middleOf(alert->okButton());
    run.app().tap(at.x, at.y);
    run.app().step(1);
    EXPECT_EQ(ok, 1);
}

TEST(Alerts, AnAlertSwallowsEveryTouchBeneathIt) {
    gui_test::DemoRun run;
    ASSERT_TRUE(run.toMenu());
    int clicks = 0;
    auto* beneath = eng::ui::Button::create();
    beneath->ignoreContentAdaptWithSize(false);
    beneath->setContentSize({800, 480});
    beneath->setPosition({400, 240});
    beneath->addClickEventListener([&clicks](eng::Ref*) { ++clicks; });
    // The button fills the whole 800 x 480 stage, so both taps below would count as clicks if the
    // alert let them pass.
    run.engine().runningScene()->addChild(beneath, 40);
    // Null callbacks are accepted; the alert shows and takes touches the same way.
    zib::ActionCaster::instance()->showAlert(nullptr, "Sure?", nullptr, nullptr);
    run.app().step(1);
    run.app().tap(30, 30);
    run.app().tap(400, 400);
    run.app().step(1);
    EXPECT_EQ(clicks, 0);
    // The taps fell beside the alert's buttons and did not close it. It has to be answered, unlike
    // a pop-up, which a tap beside its content cancels.
    EXPECT_NE(run.app().find("AlertPanel"), nullptr);
}

TEST(Alerts, OnBrindoTheBackKeyCancelsAnAlertAndOnlyClosesASimpleOne) {
    gui_test::DemoRun run;
    ASSERT_TRUE(run.toMenu());
    // The back key is tied to this channel name, so it is set before the alerts are shown.
    GameContext::channelDes = "brindo";
    zib::ActionCaster* caster = zib::ActionCaster::instance();
    int ok = 0;
    int cancel = 0;
    caster->showAlert(
        nullptr, "Leave?", [&ok] { ++ok; }, [&cancel] { ++cancel; });
    run.app().step(1);
    run.app().keyPress(eng::Key::Back);
    run.app().keyRelease(eng::Key::Back);
    run.app().step(1);
    EXPECT_EQ(cancel, 1);
    EXPECT_EQ(run.app().find("AlertPanel"), nullptr);
    caster->showSimpleAlert(nullptr, "Done", [&ok] { ++ok; });
    run.app().step(1);
    // Backspace does the same as the Back key, so the second alert is closed with it.
    run.app().keyPress(eng::Key::Backspace);
    run.app().keyRelease(eng::Key::Backspace);
    run.app().step(1);
    EXPECT_EQ(run.app().find("SimpleAlertPanel"), nullptr);
    // The simple alert goes without running its OK callback, and the cancel count is still the 1
    // of the first alert.
    EXPECT_EQ(ok, 0);
    EXPECT_EQ(cancel, 1);
}

TEST(Alerts, ACallbackThatEmptiesTheFeedbackLayerOrOpensANewAlertIsSafe) {
    gui_test::DemoRun run;
    ASSERT_TRUE(run.toMenu());
    zib::ActionCaster* caster = zib::ActionCaster::instance();
    int second = 0;
    caster->showAlert(
        nullptr, "First",
        [caster, &second] {
            // This runs from inside the first alert's own button press and clears the layer that
            // alert was shown on. The alert code may therefore not rely on its node after the
            // callback has returned.
            GameContext::getCastLayer()->removeAllChildren();
            caster->showSimpleAlert(nullptr, "Second", [&second] { ++second; });
        },
        nullptr);
    run.app().step(1);
    eng::Node* ok = run.app().find("AlertPanel/BtnOk");
    ASSERT_NE(ok, nullptr);
    const eng::Vec2 at = middleOf(ok);
    run.app().tap(at.x, at.y);
    run.app().step(2);
    EXPECT_EQ(run.app().find("AlertPanel"), nullptr);
    // The second alert was opened on the layer that had just been emptied, and it must outlast the
    // end of the first one's handling.
    ASSERT_NE(run.app().find("SimpleAlertPanel"), nullptr);
    eng::Node* next = run.app().find("SimpleAlertPanel/BtnOk");
    const eng::Vec2 at2 = middleOf(next);
    run.app().tap(at2.x, at2.y);
    run.app().step(1);
    // The new alert is not only on the screen but also answers a tap with its own callback.
    EXPECT_EQ(second, 1);
}

TEST(Alerts, AlertsAndPromptsOfTwoThousandCharactersLayOut) {
    gui_test::DemoRun run;
    ASSERT_TRUE(run.toMenu());
    std::string text;
    while (text.size() < 2000) text += "word ";
    // "word " has five characters, so 400 rounds give exactly 2000. The resize keeps the length
    // fixed should the word ever change.
    text.resize(2000);
    zib::AlertPanel* alert =
        zib::ActionCaster::instance()->showAlert(nullptr, text, nullptr, nullptr);
    ASSERT_NE(alert, nullptr);
    EXPECT_EQ(alert->message()->string().size(), 2000u);
    // The text is kept whole, as the size check shows; the width limit is met by breaking lines
    // and not by cutting characters.
    EXPECT_LE(alert->message()->contentSize().width, 400.0f) << "it wraps in the box";
    // The prompt gets the same long text while the alert is still up, so both are laid out in the
    // frames that follow.
    zib::ActionCaster::instance()->castPrompt(text, nullptr, true, true);
    run.app().step(2);
    EXPECT_NE(run.app().find("AlertPanel/BtnOk"), nullptr);
}

}  // namespace
