// The game's touch buttons: where a press counts, the release that follows
// wherever the finger ends (or when the touch is cancelled), the began
// listener's veto, the disabled tint, and the skill button's cooldown shade
// and counter.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/nodes/progress.h"
#include "engine/render/frame_store.h"
#include "gui/blend_sprite.h"
#include "gui/button.h"
#include "support/gui_fixture.h"
#include "util/cooldown.h"

namespace {

using zib::Button;
using zib::SkillButton;

// "Common/Button1.png" is 120 x 44.
constexpr float kW = 120;
constexpr float kH = 44;
constexpr const char* kPicture = "Common/Button1.png";

// Each button placed here reports to the same calls list, and its began listener answers with
// allow. A test can therefore read a whole touch as strings and refuse a press by clearing allow,
// even after place() has returned.
class Buttons : public gui_test::Stage {
protected:
    // A button at (400, 240) that records its listeners' calls.
    Button* place(Button* button) {
        button->setPosition(400, 240);
        button->setKey(4);
        button->setTouchBeganListener([this](eng::Touch*, eng::Event*, Button::Key key) {
            calls.push_back("began " + std::to_string(key));
            return allow;
        });
        button->setTouchEndListener([this](eng::Touch*, eng::Event*, Button::Key key) {
            calls.push_back("ended " + std::to_string(key));
        });
        scene->addChild(button);
        app.step(1);
        return button;
    }
    std::vector<std::string> calls;
    bool allow = true;
};

// Insets are given as left, bottom, right, top. A positive one pulls its edge inwards and a
// negative one pushes it out, so -8 on each side widens the touch area beyond the picture.
TEST_F(Buttons, InsetsShrinkOrGrowTheRectInTheirOwnOrder) {
    ASSERT_NE(app.engine().frames().find(kPicture), nullptr);
    struct Case {
        float left, bottom, right, top;
        eng::Vec2 touch;  // from the centre
        bool taken;
    };
    // Half the picture is 60 x 22. With -8 all round the edges lie at 68 and 30, so (67, 29) is
    // taken and x = -69 is not. A left inset of 10 moves that edge from -60 to -50, so -55 misses.
    // Bottom 10 moves -22 to -12: y = -17 misses while 17 still hits, which would fail if bottom
    // and top were swapped.
    const Case cases[] = {
        {0, 0, 0, 0, {kW / 2 - 1, 0}, true},
        {0, 0, 0, 0, {kW / 2 + 1, 0}, false},
        {-8, -8, -8, -8, {kW / 2 + 7, kH / 2 + 7}, true},
        {-8, -8, -8, -8, {-kW / 2 - 9, 0}, false},
        {10, 0, 0, 0, {-kW / 2 + 5, 0}, false},
        {0, 10, 0, 0, {0, -kH / 2 + 5}, false},
        {0, 10, 0, 0, {0, kH / 2 - 5}, true},
        {0, 0, 0, 10, {0, kH / 2 - 5}, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.left) + " " + std::to_string(c.bottom) + " " +
                     std::to_string(c.right) + " " + std::to_string(c.top));
        calls.clear();
        Button* b = place(Button::create(kPicture, Button::MODE_PRESS_IMAGE, c.left, c.bottom,
                                         c.right, c.top, false));
        app.touchBegin(0, 400 + c.touch.x, 240 + c.touch.y);
        app.step(1);
        EXPECT_EQ(b->isPressed(), c.taken);
        app.touchEnd(0, 400 + c.touch.x, 240 + c.touch.y);
        app.step(1);
        EXPECT_EQ(calls.size(), c.taken ? 2u : 0u);
        // The next case places its button at the same point, and this one would otherwise still be
        // there to take the touch.
        b->removeFromParent();
    }
}

TEST_F(Buttons, TheReleaseFollowsOffTheButtonAndOnACancelledTouch) {
    Button* b = place(Button::create(kPicture, Button::MODE_PRESS_IMAGE, 0, 0, 0, 0, true));
    EXPECT_NE(dynamic_cast<zib::BlendSprite*>(b->pressedImage()), nullptr);
    app.touchBegin(0, 400, 240);
    app.step(1);
    EXPECT_TRUE(b->isPressed());
    EXPECT_TRUE(b->pressedImage()->isVisible());
    EXPECT_FALSE(b->normalImage()->isVisible());
    // 300 right and 160 up is far beyond the half size of 60 x 22, yet the release still belongs
    // to the button that took the touch.
    app.touchMove(0, 700, 400);
    app.touchEnd(0, 700, 400);
    app.step(1);
    EXPECT_FALSE(b->isPressed());
    EXPECT_TRUE(b->normalImage()->isVisible());
    EXPECT_EQ(calls, (std::vector<std::string>{"began 4", "ended 4"}));

    // A cancelled touch (the system took it) releases the key as well.
    calls.clear();
    app.touchBegin(1, 400, 240);
    app.step(1);
    app.touchCancel(1, 400, 240);
    app.step(1);
    EXPECT_FALSE(b->isPressed());
    EXPECT_EQ(calls, (std::vector<std::string>{"began 4", "ended 4"}));
}

TEST_F(Buttons, ABeganListenerSayingNoLeavesTheButtonUnpressedWithNoRelease) {
    Button* b = place(Button::create(kPicture, Button::MODE_PRESS_IMAGE, 0, 0, 0, 0, false));
    // The listener records its call before it returns allow, so a refused press leaves "began 4"
    // alone in the list.
    allow = false;
    app.tap(400, 240);
    app.step(1);
    EXPECT_FALSE(b->isPressed());
    EXPECT_EQ(calls, (std::vector<std::string>{"began 4"}));
}

TEST_F(Buttons, ADisabledButtonIsRedAndRefusesTouchesAnInvisibleOneToo) {
    Button* b = place(Button::create(kPicture, Button::MODE_STILL, 0, 0, 0, 0, false));
    b->setIsEnabled(false);
    EXPECT_EQ(b->color(), eng::Color3B(255, 0, 0));
    app.tap(400, 240);
    app.step(1);
    // Not even began is recorded: a disabled button refuses the touch before it asks its listener.
    EXPECT_TRUE(calls.empty());
    b->setIsEnabled(true);
    EXPECT_EQ(b->color(), eng::Color3B(255, 255, 255));
    app.tap(400, 240);
    app.step(1);
    EXPECT_EQ(calls.size(), 2u);
    // Mode 1 keeps its pictures while pressed.
    EXPECT_TRUE(b->normalImage()->isVisible());
    calls.clear();
    // The button is enabled again by now, so only its being hidden can refuse the next tap.
    b->setVisible(false);
    app.tap(400, 240);
    app.step(1);
    EXPECT_TRUE(calls.empty());
}

TEST_F(Buttons, ATextButtonTakesTouchesInsideItsSizeAndLabelsCanChange) {
    eng::TtfConfig font;
    font.fontSize = 20;
    Button* b = place(Button::createWithLabel(font, "Go", 100, 40, Button::MODE_PRESS_IMAGE));
    ASSERT_NE(b->label(), nullptr);
    EXPECT_EQ(b->touchRect(), eng::Rect(-50, -20, 100, 40));
    // (445, 255) is 45 right and 15 up from the centre, inside the 50 x 20 half size; 455 is 55
    // right, past the edge.
    app.tap(445, 255);
    app.tap(455, 240);
    app.step(1);
    EXPECT_EQ(calls.size(), 2u) << "the first tap only";
    b->setLabel("Stop", font);
    EXPECT_EQ(b->label()->string(), "Stop");
    b->setLabel("Common/upArrow.png", 10, 5);
    b->setLabel("Common/selected.png", 20, 5);
    ASSERT_NE(b->labelIcon(), nullptr);
    EXPECT_EQ(b->labelIcon()->localZOrder(), 10);
    EXPECT_EQ(b->labelIcon()->position(), eng::Vec2(20, 5));
    // Only the low byte counts as opacity: 0x1C8 is 456, and 456 - 256 leaves 200, which is 0xC8.
    b->setLight(0x1C8);
    EXPECT_EQ(b->opacity(), 0xC8);
}

// ---- Skill buttons --------------------------------------------------------------

zib::Cooldown cooling(int remainingMs, float progress) {
    // progress is the share already run, so the shade shows 100 * (1 - progress).
    zib::Cooldown c;
    c.state = zib::Cooldown::kRunning;
    c.remaining = remainingMs;
    c.progress = progress;
    return c;
}

TEST_F(Buttons, TheCounterShowsWholeSecondsRoundedUpAndTheShadeWhatIsLeft) {
    SkillButton* b = SkillButton::create(kPicture, "", 30, 0, 0, 0, 0);
    ASSERT_NE(b, nullptr);
    place(b);
    ASSERT_NE(b->shade(), nullptr);
    EXPECT_FALSE(b->shade()->isVisible());
    struct Case {
        int ms;
        float progress;
        const char* shown;
        float shade;
    };
    // 2500 ms rounds up to 3, an exact 2000 stays 2, and a last 1 ms still reads 1. Progress 0.25
    // leaves 75 percent of the shade.
    const Case cases[] = {{2500, 0.25f, "3", 75}, {2000, 0.5f, "2", 50}, {1, 0.99f, "1", 1}};
    for (const Case& c : cases) {
        const zib::Cooldown cd = cooling(c.ms, c.progress);
        b->updateCooldown(&cd, 0.2f);  // past the 0.1 s refresh
        EXPECT_EQ(b->secondsLabel()->string(), c.shown) << c.ms;
        EXPECT_NEAR(b->shade()->percentage(), c.shade, 0.01) << c.ms;
        EXPECT_TRUE(b->shade()->isVisible());
    }
    // Refreshed at most every 0.1 s.
    const zib::Cooldown later = cooling(900, 0.9f);
    b->updateCooldown(&later, 0.05f);
    EXPECT_EQ(b->secondsLabel()->string(), "1");
    // 0.05 and 0.06 add up to 0.11 s, past the refresh, so progress 0.9 now shows as 10.
    b->updateCooldown(&later, 0.06f);
    EXPECT_NEAR(b->shade()->percentage(), 10, 0.01);

    // Cooling refuses the press; the end plays the flash; ready takes it.
    app.tap(400, 240);
    app.step(1);
    EXPECT_TRUE(calls.empty());
    zib::Cooldown done;
    done.state = zib::Cooldown::kFinished;
    const size_t children = b->childCount();
    b->updateCooldown(&done, 0.016f);
    EXPECT_FALSE(b->shade()->isVisible());
    EXPECT_FALSE(b->secondsLabel()->isVisible());
    EXPECT_EQ(b->childCount(), children + 1) << "the slash";
    // A default Cooldown counts as ready: after it the button takes the press that it refused
    // while cooling.
    zib::Cooldown ready;
    b->updateCooldown(&ready, 0.016f);
    app.tap(400, 240);
    app.step(1);
    EXPECT_EQ(calls.size(), 2u);
}

TEST_F(Buttons, EnteringACooldownRunsTheShadeDownAndResetHidesIt) {
    SkillButton* b = SkillButton::create(kPicture, "Common/30.png", 60, 40, 0, 0, 0, 0, 0);
    ASSERT_NE(b, nullptr);
    place(b);
    ASSERT_NE(b->frameSprite(), nullptr);
    EXPECT_EQ(b->frameSprite()->localZOrder(), -1);
    EXPECT_EQ(b->secondsLabel()->textColor(), eng::Color4B(255, 0, 0, 255));
    // enterCD(1.0f) empties the shade over one second without any updateCooldown() call; half way
    // it stands near 50, with 3 percent left for frame steps.
    b->enterCD(1.0f);
    EXPECT_TRUE(b->shade()->isVisible());
    app.advance(0.5);
    EXPECT_NEAR(b->shade()->percentage(), 50, 3);
    const zib::Cooldown cd = cooling(500, 0.5f);
    // The cooldown handed in is still running with 500 ms left, and the reset hides shade and
    // counter all the same.
    b->resetCool(&cd);
    EXPECT_FALSE(b->shade()->isVisible());
    EXPECT_FALSE(b->secondsLabel()->isVisible());
}

}  // namespace
