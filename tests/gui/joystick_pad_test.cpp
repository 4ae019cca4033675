// The joystick pad under injected touches: the keys a drag presses and
// releases, the stick's range and dead zone, the angle boundaries of the
// four directions, a cancelled touch, the floating pad's reach, jump and
// return home, and the key state cleared as the pad enters the stage.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "data/package_loader.h"
#include "engine/nodes/sprite.h"
#include "gui/joystick_pad.h"
#include "support/gui_fixture.h"
#include "unit/joystick.h"

namespace {

using zib::Joystick;
using zib::JoystickPad;

constexpr float kX = 400;
constexpr float kY = 240;

class Pad : public gui_test::Stage {
protected:
    void SetUp() override {
        Stage::SetUp();
        zib::PackageLoader::instance()->genUIPackage("Input0");
        Joystick::instance()->clear();
        pad = JoystickPad::create();
        pad->setPosition(kX, kY);
        scene->addChild(pad);
        app.step(1);
    }
    void TearDown() override {
        Joystick::instance()->clear();
        Stage::TearDown();
    }

    // The key events since the last call, read the way a battle frame reads
    // them: "press 3", "release 3".
    std::vector<std::string> events() {
        app.step(1);
        std::vector<std::string> out;
        for (const Joystick::Event& e : Joystick::instance()->getEvents())
            out.push_back((e.down ? "press " : "release ") + std::to_string(e.key));
        Joystick::instance()->clearEvents();
        return out;
    }
    // A point at the distance and angle (degrees) from the pad's centre.
    static eng::Vec2 at(float distance, float degrees) {
        const float r = degrees * 3.14159265f / 180.0f;
        return {kX + distance * std::cos(r), kY + distance * std::sin(r)};
    }

    JoystickPad* pad = nullptr;
    using Events = std::vector<std::string>;
};

TEST_F(Pad, ADragRightThenUpReleasesTheOldKeyBeforePressingTheNew) {
    EXPECT_TRUE(pad->stick()->isListening());
    app.touchBegin(0, kX + 100, kY);
    EXPECT_EQ(events(), (Events{"press 3"}));
    EXPECT_TRUE(Joystick::instance()->Right);
    EXPECT_EQ(pad->arrowPicture(1), "Input/input_4_down.png");
    app.touchMove(0, kX + 60, kY + 10);  // still right: nothing new
    EXPECT_EQ(events(), Events{});
    app.touchMove(0, kX, kY + 100);
    EXPECT_EQ(events(), (Events{"release 3", "press 0"}));
    EXPECT_EQ(pad->arrowPicture(0), "Input/input_1_down.png");
    EXPECT_EQ(pad->arrowPicture(1), "Input/input_4.png");
    // Back into the dead zone: the last direction stays held.
    app.touchMove(0, kX + 5, kY + 5);
    EXPECT_EQ(events(), Events{});
    EXPECT_TRUE(Joystick::instance()->Up);
    app.touchEnd(0, kX + 5, kY + 5);
    EXPECT_EQ(events(), (Events{"release 0"}));
    EXPECT_FALSE(Joystick::instance()->Up);
    EXPECT_EQ(pad->currentKey(), -1);
    EXPECT_EQ(pad->arrowPicture(0), "Input/input_1.png");
}

TEST_F(Pad, TheFixedStickReachesOneAndAQuarterRadiiAndItsDeadZoneIsThirty) {
    // 120 from the centre is inside the 137.5 of the range.
    app.touchBegin(0, kX + 120, kY);
    EXPECT_EQ(events(), (Events{"press 3"}));
    app.touchEnd(0, kX + 120, kY);
    EXPECT_EQ(events(), (Events{"release 3"}));
    // 140 is outside: refused, nothing pressed or released.
    app.touchBegin(0, kX + 140, kY);
    app.touchEnd(0, kX + 140, kY);
    EXPECT_EQ(events(), Events{});
    // 20 is taken but inside the dead zone: no direction; the first move
    // out of it presses one.
    app.touchBegin(0, kX + 20, kY);
    EXPECT_EQ(events(), Events{});
    app.touchMove(0, kX - 80, kY);
    EXPECT_EQ(events(), (Events{"press 2"}));
    app.touchEnd(0, kX - 80, kY);
    EXPECT_EQ(events(), (Events{"release 2"}));
}

TEST_F(Pad, TheAngleIsTruncatedToWholeDegreesBeforeItPicksTheDirection) {
    struct Case {
        float degrees;
        int key;
    };
    const Case cases[] = {{0, 3},      {50.9f, 3}, {51, 0},   {129.9f, 0}, {130, 2},
                          {-50.9f, 3}, {-51, 1},   {-130, 2}, {180, 2},    {-129.9f, 1}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.degrees);
        const eng::Vec2 p = at(100, c.degrees);
        app.touchBegin(0, p.x, p.y);
        EXPECT_EQ(events(), (Events{"press " + std::to_string(c.key)}));
        app.touchEnd(0, p.x, p.y);
        events();
    }
}

TEST_F(Pad, ACancelledTouchReleasesTheKey) {
    app.touchBegin(3, kX, kY - 90);
    EXPECT_EQ(events(), (Events{"press 1"}));
    app.touchCancel(3, kX, kY - 90);
    EXPECT_EQ(events(), (Events{"release 1"}));
    EXPECT_FALSE(Joystick::instance()->Down);
}

TEST_F(Pad, TheFloatingPadJumpsTowardsANearThumbAndGoesHomeAtTheEnd) {
    pad->setPosition(125, 105);
    pad->setPadMode(true);
    ASSERT_NE(pad->knob(), nullptr);
    EXPECT_TRUE(pad->knob()->isVisible());
    // "Input/back1.png" is 180 wide, the knob 80: 90 - 40 / 2.
    EXPECT_FLOAT_EQ(pad->radius(), 70);
    EXPECT_FLOAT_EQ(pad->activationRadius(), 210);
    EXPECT_EQ(pad->homePosition(), (eng::Vec2{125, 105}));
    EXPECT_EQ(pad->lowerLimit(), (eng::Vec2{81, 81}));
    EXPECT_EQ(pad->upperLimit(), (eng::Vec2{254, 234}));
    EXPECT_EQ(pad->arrowPicture(1), "Input/arrow1.png");

    // Beyond the activation radius from home: refused.
    app.touchBegin(0, 125 + 215, 105);
    app.touchEnd(0, 125 + 215, 105);
    EXPECT_EQ(events(), Events{});
    EXPECT_EQ(pad->position(), (eng::Vec2{125, 105}));

    // 150 to the right: the pad moves 150 - 70 towards it, the thumb on its
    // rim, and presses right.
    app.touchBegin(0, 125 + 150, 105);
    EXPECT_EQ(events(), (Events{"press 3"}));
    EXPECT_EQ(pad->position(), (eng::Vec2{205, 105}));
    EXPECT_EQ(pad->arrowPicture(1), "Input/arrow.png");
    EXPECT_FLOAT_EQ(pad->knob()->scaleX(), 0.9f);
    app.touchEnd(0, 125 + 150, 105);
    EXPECT_EQ(events(), (Events{"release 3"}));
    EXPECT_EQ(pad->position(), (eng::Vec2{125, 105}));
    EXPECT_EQ(pad->knob()->position(), (eng::Vec2{0, 0}));

    // Far down and left the move is held by the lower limit.
    app.touchBegin(0, 125 - 140, 105 - 140);
    EXPECT_EQ(events(), (Events{"press 2"}));
    EXPECT_EQ(pad->position(), (eng::Vec2{81, 81}));
    app.touchEnd(0, 0, 0);
    events();

    // Back to the fixed kind: its base and radius again, no knob.
    pad->setPadMode(false);
    EXPECT_FALSE(pad->knob()->isVisible());
    EXPECT_FLOAT_EQ(pad->radius(), 110);
    EXPECT_EQ(pad->arrowPicture(1), "Input/input_4.png");
}

TEST_F(Pad, EnteringTheStageLetsGoOfEveryKeyWithoutEvents) {
    Joystick* joy = Joystick::instance();
    joy->pressButton(Joystick::LEFT);
    joy->pressButton(Joystick::ATTACK);
    eng::RefPtr<JoystickPad> keep(pad);
    pad->removeFromParent();
    scene->addChild(pad);
    EXPECT_FALSE(joy->Left);
    EXPECT_FALSE(joy->Button1);
    EXPECT_TRUE(joy->getEvents().empty());
}

TEST(PadRound, RoundsHalfAwayFromZero) {
    EXPECT_EQ(zib::round(0.5f), 1);
    EXPECT_EQ(zib::round(-0.5f), -1);
    EXPECT_EQ(zib::round(1.49f), 1);
    EXPECT_EQ(zib::round(-2.5f), -3);
    EXPECT_EQ(zib::round(0), 0);
}

}  // namespace
