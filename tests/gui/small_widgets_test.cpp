// The common small widgets: the shield between two buttons, the confirm
// panel's buttons, the three-card switcher, the page turner, the flash and
// the selection mark.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/nodes/sprite.h"
#include "gui/button.h"
#include "gui/confirm_panel.h"
#include "gui/flash_button.h"
#include "gui/hor_switcher.h"
#include "gui/page_turner.h"
#include "gui/selected_mark.h"
#include "gui/shield_layer.h"
#include "gui/single_flash.h"
#include "support/gui_fixture.h"

namespace {

using zib::Button;

// Builds small widgets on the bare stage, drives them with simulated taps and simulated time, and
// reads back positions, opacities, child counts and listener calls. A tap is only queued by the
// app, so a step has to run before its effect can be checked. Listeners capture locals of the test
// body by reference; those locals are gone when TearDown runs, so no listener may fire that late.
// The scene and app come from the stage, whose teardown also fails a test that leaves
// reference-counted objects behind.
class Widgets : public gui_test::Stage {
protected:
    // Puts a button at the middle of the 800 x 480 stage, so buttons made here overlap and z alone
    // decides which is on top. The caller's presses counter goes up on touch end and must outlive
    // any tap the button can hear.
    Button* button(const std::string& name, int z, int& presses) {
        Button* b =
            Button::create("Common/Button1.png", Button::MODE_PRESS_IMAGE, 0, 0, 0, 0, false);
        b->setName(name);
        b->setPosition(400, 240);
        b->setTouchEndListener([&presses](eng::Touch*, eng::Event*, Button::Key) { ++presses; });
        scene->addChild(b, z);
        return b;
    }
};

TEST_F(Widgets, TheShieldStopsTouchesBeneathItWhileAButtonAboveStillWorks) {
    int below = 0;
    int above = 0;
    button("below", 1, below);
    // Alpha 0 makes the shield invisible, yet it still has to block: stopping touches does not
    // depend on it being seen. Its z of 2 lies between the lower button at 1 and the upper one at
    // 3.
    zib::ShieldLayer* shield = zib::ShieldLayer::create(eng::Color4B(0, 0, 0, 0));
    ASSERT_NE(shield, nullptr);
    EXPECT_EQ(shield->contentSize(), eng::Size(800, 480));
    scene->addChild(shield, 2);
    app.step(1);
    app.tap(400, 240);
    app.step(1);
    EXPECT_EQ(below, 0);
    Button* top = button("above", 3, above);
    app.step(1);
    app.tap(400, 240);
    app.step(1);
    EXPECT_EQ(above, 1);
    EXPECT_EQ(below, 0);
    // Without the shield the lower button hears the touch again.
    top->removeFromParent();
    // Both nodes above the lower button must go before the last tap, since either would take it.
    // The count then moves from 0 to 1, which shows the lower button was working all along and had
    // merely been covered.
    shield->removeFromParent();
    app.tap(400, 240);
    app.step(1);
    EXPECT_EQ(below, 1);
}

TEST_F(Widgets, TheConfirmPanelHandsItsButtonsTheirListenersAndColours) {
    zib::ConfirmPanel* panel = zib::ConfirmPanel::create("Buy it?", "Yes", "No");
    ASSERT_NE(panel, nullptr);
    ASSERT_NE(panel->leftButton(), nullptr);
    ASSERT_NE(panel->rightButton(), nullptr);
    EXPECT_EQ(panel->leftButton()->position(), eng::Vec2(-80, -20));
    EXPECT_EQ(panel->rightButton()->position(), eng::Vec2(80, -20));
    EXPECT_EQ(panel->leftButton()->label()->string(), "Yes");
    // Before any choice the value is -1.
    EXPECT_EQ(panel->value, -1);
    std::vector<std::string> heard;
    panel->setLeftEndListener(
        [&heard](eng::Touch*, eng::Event*, Button::Key) { heard.push_back("left"); });
    panel->setRightEndListener(
        [&heard](eng::Touch*, eng::Event*, Button::Key) { heard.push_back("right"); });
    panel->setLeftColor(eng::Color3B(125, 130, 100));
    EXPECT_EQ(panel->leftButton()->color(), eng::Color3B(125, 130, 100));
    panel->setPosition(400, 240);
    scene->addChild(panel);
    app.step(1);
    // The buttons sit at (-80, -20) and (80, -20) from the panel's own position. With the panel at
    // (400, 240) they are hit at 400 - 80 = 320 and 400 + 80 = 480, both at 240 - 20 = 220.
    app.tap(320, 220);
    app.tap(480, 220);
    app.step(1);
    // Both taps are queued before a single step, so this also checks that they are handled in the
    // order they were made.
    EXPECT_EQ(heard, (std::vector<std::string>{"left", "right"}));
}

TEST_F(Widgets, TheSwitcherCyclesItsCardsAndTellsItsListenersNoKey) {
    zib::HorSwitcher* sw = zib::HorSwitcher::createWithContent(
        "", "Common/30.png", "Common/Button1.png", "Common/dlg_back.png");
    ASSERT_NE(sw, nullptr);
    EXPECT_EQ(sw->currentIndex(), 0);
    EXPECT_EQ(sw->content(0)->localZOrder(), 1);
    EXPECT_EQ(sw->content(0)->opacity(), 255);
    // 1 brings the second, the third, then the first card to the front.
    for (int expected : {1, 2, 0}) {
        // For expected = 1 the front is card 1, the middle card 2 and the back card 0: the order
        // wraps round from the front card. The places are checked without running a frame, so a
        // switch has to set them at once.
        sw->switchContent(1);
        EXPECT_EQ(sw->currentIndex(), expected);
        eng::Sprite* front = sw->content(expected);
        eng::Sprite* middle = sw->content((expected + 1) % 3);
        eng::Sprite* back = sw->content((expected + 2) % 3);
        EXPECT_EQ(front->localZOrder(), 1);
        EXPECT_FLOAT_EQ(front->positionX(), 0);
        EXPECT_FLOAT_EQ(front->scale(), 1.0f);
        EXPECT_EQ(middle->localZOrder(), -1);
        EXPECT_FLOAT_EQ(middle->positionX(), -55);
        EXPECT_EQ(middle->opacity(), 100);
        EXPECT_FLOAT_EQ(middle->scale(), 0.75f);
        EXPECT_EQ(back->localZOrder(), -2);
        EXPECT_FLOAT_EQ(back->positionX(), -90);
        EXPECT_FLOAT_EQ(back->scale(), 0.6f);
    }
    // Backwards steps stay among the three cards.
    sw->switchContent(-1);
    // From card 0 a step of -1 wraps to card 2 instead of giving a negative index.
    EXPECT_EQ(sw->currentIndex(), 2);
    // The current card again: nothing, not even the flash.
    const size_t children = sw->childCount();
    // Takes a card index, unlike switchContent, which takes a step. No frame runs between the
    // counts, so a change in the child count can only come from these calls.
    sw->performSwitch(2);
    EXPECT_EQ(sw->childCount(), children);
    sw->performSwitch(0);
    EXPECT_EQ(sw->childCount(), children + 1) << "the slash";

    std::vector<int> keys;
    sw->setTouchBeganListener([&keys](eng::Touch*, eng::Event*, Button::Key key) {
        keys.push_back(key);
        return true;
    });
    sw->setTouchEndListener(
        [&keys](eng::Touch*, eng::Event*, Button::Key key) { keys.push_back(key); });
    sw->setPosition(400, 240);
    scene->addChild(sw);
    app.step(1);
    app.tap(400, 240);
    app.tap(400 + 30, 240);  // beside the 48 x 48 front card
    app.step(1);
    // One tap gives two entries, one from touch began and one from touch end, both with key -1.
    // The second tap is 30 from the centre while the front card reaches 48 / 2 = 24, so it adds
    // nothing.
    EXPECT_EQ(keys, (std::vector<int>{-1, -1}));
}

TEST_F(Widgets, ThePageTurnerStopsAtItsFirstAndLastPages) {
    zib::PageTurner* pages =
        zib::PageTurner::createContentVer("Common/upArrow.png", "Common/selected.png", 3, 18);
    ASSERT_NE(pages, nullptr);
    EXPECT_EQ(pages->currentPage(), 0);
    // Label k at h n / 2 - h (k - 1), with h the mark's height (14).
    EXPECT_FLOAT_EQ(pages->pageLabel(0)->positionY(), 21);
    // With n = 3 the first label is at 14 * 3 / 2 = 21 and the third, k = 3, at 21 - 14 * 2 = -7.
    // pageLabel counts from 0, so k is its index plus 1.
    EXPECT_FLOAT_EQ(pages->pageLabel(2)->positionY(), -7);
    EXPECT_EQ(pages->mark()->position(), pages->pageLabel(0)->position());
    // The negative scale turns the arrow picture upside down for the next button.
    EXPECT_FLOAT_EQ(pages->nextButton()->scaleY(), -0.75f);
    pages->turnPrev();
    EXPECT_EQ(pages->currentPage(), 0);
    pages->turnPost();
    pages->turnPost();
    // The third call finds the last page already current and must leave it: 0, 1, 2, 2.
    pages->turnPost();
    EXPECT_EQ(pages->currentPage(), 2);
    EXPECT_EQ(pages->mark()->position(), pages->pageLabel(2)->position());
    // The buttons turn on touch began.
    pages->setPosition(400, 240);
    scene->addChild(pages);
    app.step(1);
    // The button 92 above the centre goes back a page, from 2 to 1. The page is checked while the
    // finger is still down, so a turn on release would fail here.
    app.touchBegin(0, 400, 240 + 92);
    app.step(1);
    EXPECT_EQ(pages->currentPage(), 1);
    app.touchEnd(0, 400, 240 + 92);
    app.step(1);
}

TEST_F(Widgets, TheFlashRemovesItselfAboutASecondAndAHalfAfterItEnters) {
    zib::SingleFlash* flash = zib::SingleFlash::createWithSpriteName("Common/30.png", 2.0f);
    ASSERT_NE(flash, nullptr);
    EXPECT_FLOAT_EQ(flash->scale(), 2.0f);
    scene->addChild(flash);
    app.advance(0.7);
    EXPECT_EQ(flash->finishedWaves(), 3);
    EXPECT_EQ(flash->parent(), scene);
    // Brings the total to 1.2 s, when the flash must still be on the stage; the next 0.3 s reaches
    // 1.5 s, when it must be gone.
    app.advance(0.5);
    EXPECT_EQ(flash->parent(), scene);
    app.advance(0.3);
    // Asks the scene and not the flash, because the pointer may no longer be valid once the flash
    // has left its parent.
    EXPECT_EQ(scene->childCount(), 0u);
    // A scale of 0 is refused with a null result.
    EXPECT_EQ(zib::SingleFlash::createWithSpriteName("Common/30.png", 0), nullptr);
}

TEST_F(Widgets, TheMarkAndTheFlashButtonMoveWhileShownAndStopWhenGone) {
    zib::SelectedMark* mark = zib::SelectedMark::createWithParam(101, 60);
    ASSERT_NE(mark, nullptr);
    EXPECT_EQ(mark->top()->position(), eng::Vec2(0, 30));
    // Half of 101 is taken as the whole number 50, not 50.5; the top edge is at 60 / 2 = 30.
    EXPECT_EQ(mark->left()->position(), eng::Vec2(-50, 0));
    EXPECT_FLOAT_EQ(mark->left()->rotation(), -90);
    EXPECT_TRUE(mark->bottom()->isFlippedY());
    scene->addChild(mark);
    app.advance(1.0);
    // The edges move 10 outwards in the first second, top 30 to 40 and right 50 to 60, and are
    // back after the second. The tolerance of 0.5 allows for frame steps.
    EXPECT_NEAR(mark->top()->positionY(), 40, 0.5);
    EXPECT_NEAR(mark->right()->positionX(), 60, 0.5);
    app.advance(1.0);
    EXPECT_NEAR(mark->top()->positionY(), 30, 0.5);

    zib::FlashButton* flash = zib::FlashButton::create("Common/Button1.png", "Common/30.png", 1.5f);
    ASSERT_NE(flash, nullptr);
    scene->addChild(flash);
    app.advance(0.5);
    // Half a second in, the blink is near half opacity.
    EXPECT_NEAR(flash->flash()->opacity(), 128, 6);
    flash->stopInnerAction();
    // Stopping must also restore full opacity, or the picture would stay as faint as the blink had
    // left it.
    EXPECT_EQ(flash->flash()->opacity(), 255);
    EXPECT_EQ(flash->flash()->runningActionCount(), 0u);
    // Entering the stage starts the blinking again, leaving it stops it.
    flash->retain();
    // The extra reference keeps the button alive while it has no parent, so it can be added again
    // and read after the second removal. The release at the end balances it; without that the
    // teardown would report a leak.
    flash->removeFromParent(false);
    scene->addChild(flash);
    EXPECT_EQ(flash->flash()->runningActionCount(), 1u);
    flash->removeFromParent(false);
    EXPECT_EQ(flash->flash()->runningActionCount(), 0u);
    flash->release();
}

}  // namespace
