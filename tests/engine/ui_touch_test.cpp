// The widget touch rules: hit tests and hit rects, the four kinds, clicks,
// visibility, clipping, swallowing, the subclass hooks and the looks.
#include <gtest/gtest.h>

#include "engine/core/scene.h"
#include "engine/nodes/clip.h"
#include "engine/nodes/shape.h"
#include "engine/render/frame_store.h"
#include "engine/render/shader.h"
#include "engine/ui/button.h"
#include "engine/ui/lookup.h"
#include "engine/ui/panel.h"
#include "support/ui_stage.h"

namespace {

using namespace eng::ui;
using eng::Vec2;

// Shared stage for the touch tests. Watched widgets write to rec as "name:kind", where 0 is began,
// 1 moved, 2 released inside and 3 released outside or cancelled; ":click" follows a 2. A test
// builds widgets, sends touches through app, steps a frame and compares the joined record.
class UiTouchTest : public ui_stage::Stage {
protected:
    // The base stage is set up first because the next line reaches the engine through app. The
    // sheet is registered before a test body asks for pictures by frame name.
    void SetUp() override {
        Stage::SetUp();
        app.engine().frames().addSheetFile("sheet2.plist");
    }
    // A 100x40 button centred at (x, y) on the stage (or in a parent).
    Button* button(const std::string& name, float x, float y, eng::Node* parent = nullptr) {
        Button* b = Button::create("a.png", "b.png", "", ResType::Frame);
        b->setName(name);
        // Must be off for the size below to count. While it is on, the widget takes the size of
        // its picture, which is 2x2 here.
        b->ignoreContentAdaptWithSize(false);
        b->setContentSize({100, 40});
        // The position is the centre: at (200, 200) a 100x40 button covers 150..250 by 180..220.
        // With a parent given, x and y are in that parent's coordinates.
        b->setPosition(x, y);
        (parent ? parent : scene)->addChild(b);
        // Connects the button to rec under its name, so the name has to be unique within a test
        // for the record to be readable.
        ui_stage::watch(b, rec);
        return b;
    }
    // Taps at a world point and runs one frame, so that rec can be compared as soon as this
    // returns.
    void tap(float x, float y) {
        app.tap(x, y);
        app.step();
    }
};

// The hit rect is in the button's own coordinates. The button's lower left corner is at world (25,
// 405), so the rect starts at (25 + 25, 405 + 5) = (50, 410) and ends at (150, 450). Both of those
// corners click, so the edges count as inside.
TEST_F(UiTouchTest, ACustomHitRectReplacesTheBounds) {
    ASSERT_NE(loadFixture(), nullptr);
    auto* back = findByName<Button>(root, "BtnBack");
    ui_stage::watch(back, rec);
    // The button covers world (25..175, 405..455); its hit rect (25, 5, 100,
    // 40) covers world (50..150, 410..450).
    const struct {
        Vec2 at;
        bool clicks;
    } cases[] = {
        {{100, 430}, true},  {{50, 410}, true},    // inside, and on the rect's corner
        {{150, 450}, true},  {{40, 430}, false},   // on the picture just left of the rect
        {{160, 430}, false}, {{100, 407}, false},  // right of it, below it
        {{100, 452}, false}, {{10, 430}, false},   // above it, off the picture
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.at.x << "," << c.at.y);
        // The record grows from tap to tap, so it is emptied before each case.
        rec.clear();
        tap(c.at.x, c.at.y);
        EXPECT_EQ(rec.joined(), c.clicks ? "BtnBack:0 BtnBack:2 BtnBack:click" : "");
    }
    // Without the rect the bounds count again.
    back->clearHitRect();
    // (40, 430) was refused in the table above. It lies on the picture but left of the rect, so a
    // click here can only come from the bounds.
    rec.clear();
    tap(40, 430);
    EXPECT_EQ(rec.joined(), "BtnBack:0 BtnBack:2 BtnBack:click");
}

// A press belongs to the widget it began on, and the point of release decides between 2 and 3.
// "release outside" has no move at all and still gives 3, while a finger that leaves and returns
// still clicks. A cancel gives 3 even inside, and a touch begun outside is not picked up when it
// moves over the button.
TEST_F(UiTouchTest, KindsOfAPressThatEndsInsideOrOutside) {
    button("B", 200, 200);  // covers (150..250, 180..220)
    const struct {
        const char* what;
        std::vector<std::pair<char, Vec2>> steps;  // b(egin) m(ove) e(nd) c(ancel)
        const char* reported;
    } cases[] = {
        {"tap", {{'b', {200, 200}}, {'e', {200, 200}}}, "B:0 B:2 B:click"},
        {"release outside", {{'b', {200, 200}}, {'e', {300, 300}}}, "B:0 B:3"},
        {"leave, then release outside",
         {{'b', {200, 200}}, {'m', {260, 200}}, {'e', {300, 200}}},
         "B:0 B:1 B:3"},
        {"leave and come back",
         {{'b', {200, 200}}, {'m', {300, 200}}, {'m', {210, 205}}, {'e', {210, 205}}},
         "B:0 B:1 B:1 B:2 B:click"},
        {"cancelled inside", {{'b', {200, 200}}, {'c', {200, 200}}}, "B:0 B:3"},
        {"begun outside", {{'b', {100, 100}}, {'m', {200, 200}}, {'e', {200, 200}}}, ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        rec.clear();
        // The same touch id is used for all steps of a case, which makes them one press. A frame
        // runs after each step, so no two steps share a frame.
        for (const auto& [kind, at] : c.steps) {
            if (kind == 'b') app.touchBegin(1, at.x, at.y);
            if (kind == 'm') app.touchMove(1, at.x, at.y);
            if (kind == 'e') app.touchEnd(1, at.x, at.y);
            if (kind == 'c') app.touchCancel(1, at.x, at.y);
            app.step();
        }
        EXPECT_EQ(rec.joined(), c.reported);
    }
}

// The highlight follows whether the finger is over the button, not whether it is down: moving to x
// 400, past the right edge at 250, shows the normal picture again while the touch is held. Began,
// move and end positions are stored separately, so the release at (410, 100) leaves the move
// position at (400, 195).
TEST_F(UiTouchTest, TheHighlightAndThePositionsFollowTheFinger) {
    Button* b = button("B", 200, 200);
    app.touchBegin(1, 190, 195);
    app.step();
    EXPECT_TRUE(b->isHighlighted());
    EXPECT_TRUE(b->rendererPressed()->isVisible());
    EXPECT_FALSE(b->rendererNormal()->isVisible());
    app.touchMove(1, 400, 195);
    app.step();
    EXPECT_FALSE(b->isHighlighted());
    EXPECT_TRUE(b->rendererNormal()->isVisible());
    app.touchEnd(1, 410, 100);
    app.step();
    EXPECT_EQ(b->touchBeganPosition(), Vec2(190, 195));
    EXPECT_EQ(b->touchMovePosition(), Vec2(400, 195));
    EXPECT_EQ(b->touchEndPosition(), Vec2(410, 100));
    EXPECT_FALSE(b->isHighlighted());
}

// Each refused tap must land on the floor panel. An expected "Floor:..." therefore shows both that
// the widget did not claim the touch and that it did not block it for what lies below.
TEST_F(UiTouchTest, OnlyEnabledVisibleUnclippedWidgetsClaim) {
    // A touch-enabled panel under everything records what falls through.
    auto* floor = Panel::create();
    floor->setName("Floor");
    floor->setContentSize({800, 480});
    floor->setTouchEnabled(true);
    // Order -1 keeps the floor under the widgets added later with the default order.
    scene->addChild(floor, -1);
    ui_stage::watch(floor, rec);

    auto* clip = Panel::create();
    clip->setContentSize({100, 100});
    clip->setPosition(500, 100);  // covers (500..600, 100..200)
    clip->setClippingEnabled(true);
    scene->addChild(clip);
    // Half in the clipping panel: it covers world (550..650, 130..170).
    Button* half = button("Half", 100, 50, clip);

    Button* b = button("B", 200, 200);
    const struct {
        const char* what;
        // Changes the state for one case, just before the tap. It works on b and clip by
        // reference, so what it does would last into later cases without the reset in the loop.
        std::function<void()> setUp;
        Vec2 at;
        const char* reported;
    } cases[] = {
        {"enabled", [] {}, {200, 200}, "B:0 B:2 B:click"},
        {"disabled", [&] { b->setEnabled(false); }, {200, 200}, "Floor:0 Floor:2 Floor:click"},
        {"hidden", [&] { b->setVisible(false); }, {200, 200}, "Floor:0 Floor:2 Floor:click"},
        {"hidden parent",
         [&] { clip->setVisible(false); },
         {560, 150},
         "Floor:0 Floor:2 Floor:click"},
        {"inside the clip", [] {}, {560, 150}, "Half:0 Half:2 Half:click"},
        {"clipped part", [] {}, {620, 150}, "Floor:0 Floor:2 Floor:click"},
        {"touch off",
         [&] { b->setTouchEnabled(false); },
         {200, 200},
         "Floor:0 Floor:2 Floor:click"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // Back to the state where everything can be touched. Without this, "disabled" would leave
        // b off and the "hidden" case would pass for the wrong reason.
        b->setEnabled(true);
        b->setVisible(true);
        b->setTouchEnabled(true);
        clip->setVisible(true);
        c.setUp();
        rec.clear();
        tap(c.at.x, c.at.y);
        EXPECT_EQ(rec.joined(), c.reported);
    }
    (void)half;
}

// Lists and notices clip their rows with a ClipNode: a row's button must not
// take taps where the clip shows nothing.
TEST_F(UiTouchTest, AClipNodeAncestorLimitsHitsToWhereItShowsItsChildren) {
    // Again a floor under everything, so that a tap refused because of a clip shows up as the
    // floor's.
    auto* floor = Panel::create();
    floor->setName("Floor");
    floor->setContentSize({800, 480});
    floor->setTouchEnabled(true);
    scene->addChild(floor, -1);
    ui_stage::watch(floor, rec);

    // A rectangle stencil covering world (300..400, 100..200) ...
    auto* rectMask = eng::ColorLayer::create({255, 255, 255, 255}, 100, 100);
    // The mask sits at the clip node's own origin and moves with it, so placing the node at (300,
    // 100) puts the 100x100 mask over 300..400 by 100..200.
    auto* clip = eng::ClipNode::create(rectMask);
    clip->setPosition(300, 100);
    scene->addChild(clip);
    // ... and a triangle one: (600, 100), (700, 100), (600, 200).
    auto* shape = eng::ShapeNode::create();
    // Tells a test of the shape from one of its bounding box. (690, 140) is local (90, 40): inside
    // the 100x100 box and on the button, but beyond the slanted edge, as 90 + 40 is over 100.
    // (620, 120) is local (20, 20) and inside.
    shape->drawPolygon({{0, 0}, {100, 0}, {0, 100}}, {0, 0, 1, 1}, 0, {});
    auto* triangle = eng::ClipNode::create(shape);
    triangle->setPosition(600, 100);
    scene->addChild(triangle);
    // Each holds a button sticking out of its mask to the right.
    button("InRect", 100, 50, clip);      // world (350..450, 130..170)
    button("InShape", 50, 30, triangle);  // world (600..700, 110..150)

    const struct {
        const char* what;
        bool inverted;
        Vec2 at;
        const char* reported;
    } cases[] = {
        {"inside the rect", false, {360, 150}, "InRect:0 InRect:2 InRect:click"},
        {"outside the rect", false, {420, 150}, "Floor:0 Floor:2 Floor:click"},
        {"inside the triangle", false, {620, 120}, "InShape:0 InShape:2 InShape:click"},
        {"beyond its edge", false, {690, 140}, "Floor:0 Floor:2 Floor:click"},
        {"inverted, inside", true, {360, 150}, "Floor:0 Floor:2 Floor:click"},
        {"inverted, outside", true, {420, 150}, "InRect:0 InRect:2 InRect:click"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // Set for both clips in each case, so no case depends on the one before. Inverting swaps
        // the answers: the button then takes the tap at x 420 and no longer the one at 360.
        clip->setInverted(c.inverted);
        triangle->setInverted(c.inverted);
        rec.clear();
        tap(c.at.x, c.at.y);
        EXPECT_EQ(rec.joined(), c.reported);
    }
}

// The button added last lies on top and hears each phase first. Its click comes straight after its
// own release, before the lower button hears the release. At x 205 the two overlap: Below covers
// 150..250 and Above 160..260.
TEST_F(UiTouchTest, ANonSwallowingWidgetLetsTheTouchOnToThoseBelow) {
    Button* below = button("Below", 200, 200);
    Button* above = button("Above", 210, 200);
    above->setSwallowTouches(false);
    tap(205, 200);
    EXPECT_EQ(rec.joined(), "Above:0 Below:0 Above:2 Above:click Below:2 Below:click");
    rec.clear();
    above->setSwallowTouches(true);
    tap(205, 200);
    EXPECT_EQ(rec.joined(), "Above:0 Above:2 Above:click");
    (void)below;
}

// A widget that refuses touches in its left half, as a pop-up refuses those
// on its content and takes the rest.
class LeftRefuser : public Button {
public:
    static LeftRefuser* create() { return eng::createAuto<LeftRefuser>(); }
    // Returning false gives the touch up, and it goes on to the widgets below. The base is called
    // only for accepted touches; it does the reporting, so a refused touch leaves no trace of this
    // widget. The point is converted first because the comparison is with the widget's own width:
    // world x 170 is local 20, under 50, and 230 is local 80.
    bool onTouchBegan(eng::Touch* touch, eng::Event* event) override {
        if (convertToNodeSpace(touch->location()).x < contentSize().width / 2) return false;
        return Button::onTouchBegan(touch, event);
    }
};

TEST_F(UiTouchTest, ASubclassCanRefuseATouchInItsBeganHook) {
    Button* below = button("Below", 200, 200);
    auto* w = LeftRefuser::create();
    w->setName("Picky");
    w->ignoreContentAdaptWithSize(false);
    w->setContentSize({100, 40});
    w->setPosition(200, 200);
    scene->addChild(w);
    ui_stage::watch(w, rec);
    tap(170, 200);  // its left half: refused, the button below takes it
    EXPECT_EQ(rec.joined(), "Below:0 Below:2 Below:click");
    rec.clear();
    tap(230, 200);
    EXPECT_EQ(rec.joined(), "Picky:0 Picky:2 Picky:click");
    (void)below;
}

// Touch can be turned off and on again without taking the button off the stage, and turning it off
// also ends a press already under way.
TEST_F(UiTouchTest, TouchCanBeSwitchedWhileShownAndWhileATouchIsHeld) {
    Button* b = button("B", 200, 200);
    b->setTouchEnabled(false);
    tap(200, 200);
    EXPECT_EQ(rec.joined(), "");
    b->setTouchEnabled(true);
    tap(200, 200);
    EXPECT_EQ(rec.joined(), "B:0 B:2 B:click");
    // Switched off from its own began: the touch gets nothing more.
    rec.clear();
    // The new listener takes the place of the one set by watch, so the record holds "k0" and no
    // "B:0". The release of the same tap brings neither a further kind nor a click.
    b->addTouchEventListener([&](eng::Ref*, TouchKind k) {
        rec.add("k" + std::to_string(static_cast<int>(k)));
        b->setTouchEnabled(false);
    });
    tap(200, 200);
    EXPECT_EQ(rec.joined(), "k0");
}

TEST_F(UiTouchTest, DisabledAndDimmedButtonsShowTheirDisabledLook) {
    Button* b = button("B", 200, 200);
    eng::ShaderProgram* grey = app.engine().programs().grey();
    ASSERT_NE(grey, nullptr);
    // Steps a frame first, since the draw list describes the last frame drawn, then looks for the
    // normal picture in it and returns the id of the program it was drawn with.
    auto normalProgram = [&] {
        app.step();
        for (const auto& c : app.drawList())
            if (c.node == b->rendererNormal()->drawn()) return c.programId;
        return -2;  // not drawn
    };
    EXPECT_NE(normalProgram(), grey->id());
    // No disabled picture: the normal one is drawn grey.
    b->setBright(false);
    EXPECT_EQ(normalProgram(), grey->id());
    // Bright again before disabling, so that the grey below comes from setEnabled alone.
    b->setBright(true);
    b->setEnabled(false);
    EXPECT_EQ(normalProgram(), grey->id());
    // With a disabled picture, that one shows instead.
    b->loadTextureDisabled("b.png", ResType::Frame);
    EXPECT_EQ(normalProgram(), -2);
    EXPECT_TRUE(b->rendererDisabled()->isVisible());
    b->setEnabled(true);
    EXPECT_NE(normalProgram(), grey->id());
    EXPECT_FALSE(b->rendererDisabled()->isVisible());
}

// Feedback for a button with only a normal picture: it grows to 1.1 while held and returns to 1 on
// release. The zoom is on the picture's renderer, so the scale of 40 set on the widget stays out
// of these numbers.
TEST_F(UiTouchTest, AButtonWithoutAPressedPictureZoomsItsNormalOne) {
    Button* b = Button::create("a.png", "", "", ResType::Frame);
    b->setPosition(200, 200);
    b->setScale(40);  // the 2x2 frame is 80x80 on the stage
    scene->addChild(b);
    app.touchBegin(1, 200, 200);
    app.step();
    EXPECT_FLOAT_EQ(b->rendererNormal()->scaleX(), 1.1f);
    app.touchEnd(1, 200, 200);
    app.step();
    EXPECT_FLOAT_EQ(b->rendererNormal()->scaleX(), 1.0f);
}

// The parent decides whether its opacity and colour reach the children. A panel passes them on, so
// the child shows 128 and red; under a plain node the same kind of child stays at 255.
TEST_F(UiTouchTest, WidgetsCascadeOpacityAndColourByDefault) {
    auto* group = Panel::create();
    auto* text = Widget::create();
    group->addChild(text);
    scene->addChild(group);
    group->setOpacity(128);
    group->setColor({255, 0, 0});
    EXPECT_EQ(text->displayedOpacity(), 128);
    EXPECT_EQ(text->displayedColor(), (eng::Color3B{255, 0, 0}));
    // Plain nodes keep their own.
    auto* node = eng::Node::create();
    auto* inner = Widget::create();
    node->addChild(inner);
    node->setOpacity(128);
    EXPECT_EQ(inner->displayedOpacity(), 255);
}

}  // namespace
