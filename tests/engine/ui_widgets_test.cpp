// Sliders (plain and stepped), bars, check boxes, text inputs and clones.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <typeinfo>

#include "engine/base/ref_value.h"
#include "engine/nodes/clip.h"
#include "engine/nodes/label.h"
#include "engine/nodes/sprite.h"
#include "engine/render/frame_store.h"
#include "engine/render/shader.h"
#include "engine/ui/bar.h"
#include "engine/ui/button.h"
#include "engine/ui/check_box.h"
#include "engine/ui/image.h"
#include "engine/ui/list_pane.h"
#include "engine/ui/lookup.h"
#include "engine/ui/panel.h"
#include "engine/ui/slider.h"
#include "engine/ui/text.h"
#include "engine/ui/text_input.h"
#include "support/ui_stage.h"

namespace {

using namespace eng::ui;
using eng::Size;
using eng::Vec2;

// Shared stage for the widget tests. Unlike plain touch records, rec here holds what a test's own
// listener adds, such as a slider's percent. Changes that go through touches or typing are checked
// after app has stepped a frame.
class UiWidgetsTest : public ui_stage::Stage {
protected:
    void SetUp() override {
        Stage::SetUp();
        app.engine().frames().addSheetFile("sheet2.plist");
    }
    // A 200x20 slider whose bar runs over world x 100..300 at y 100.
    template <typename T = Slider>
    T* slider() {
        // Templated so that a Slider subclass gets the same pictures, place and listener. The
        // listener records the percent at the time of the event, not the kind of event.
        T* s = eng::createAuto<T>();
        s->loadBarTexture("a.png", ResType::Frame);
        s->loadSlidBallTextures("b.png", "", "", ResType::Frame);
        // Off before the size is set; otherwise the size would come from the picture. At 200 wide
        // and centred on x 200, the percent under a finger is (x - 100) / 2, so x 150 is 25.
        s->ignoreContentAdaptWithSize(false);
        s->setContentSize({200, 20});
        s->setPosition(200, 100);
        s->addEventListener(
            [this, s](eng::Ref*, SliderEvent) { rec.add(std::to_string(s->percent())); });
        scene->addChild(s);
        return s;
    }
    // One press along the bar: it begins at the first x, moves to each of the others and is
    // released at the last. The list must hold at least one x, since the first is read without a
    // check; with just one, the press ends where it began. A frame runs after each event.
    void drag(std::initializer_list<float> xs) {
        auto it = xs.begin();
        app.touchBegin(1, *it, 100);
        app.step();
        float last = *it;
        for (++it; it != xs.end(); ++it) {
            app.touchMove(1, *it, 100);
            app.step();
            last = *it;
        }
        app.touchEnd(1, last, 100);
        app.step();
    }
};

// Five points give five reports, so the release adds none. By (x - 100) / 2, 220.4 is 60.2 and
// rounds to 60, 350 is 125 and is clamped, and 299 is 99.5 and rounds to 100.
TEST_F(UiWidgetsTest, ASliderFollowsTheFingerAndReportsAfterBeganAndEveryMove) {
    Slider* s = slider();
    // Began at 25 %, moves to 60 %, 60 % again (unchanged: still reported),
    // past the end (clamped) and back.
    drag({150, 220, 220.4f, 350, 299});
    EXPECT_EQ(rec.joined(), "25 60 60 100 100");
    EXPECT_EQ(s->percent(), 100);
    // setPercent moves the ball and fires nothing.
    rec.clear();
    s->setPercent(40);
    s->setPercent(140);
    EXPECT_EQ(s->percent(), 100);
    s->setPercent(-3);
    EXPECT_EQ(s->percent(), 0);
    EXPECT_EQ(rec.joined(), "");
    s->setPercent(40);
    // In the slider's own coordinates: 40 % of the width 200 is 80, and 10 is half the height.
    EXPECT_EQ(s->ballNormalRenderer()->position(), Vec2(80, 10));
    EXPECT_EQ(s->progressBarRenderer()->percent(), 40);
    // The finger's percent rounds.
    EXPECT_EQ(s->fingerPercent({101, 100}), 1);     // 0.5 % rounds up
    EXPECT_EQ(s->fingerPercent({100.9f, 100}), 0);  // 0.45 % rounds down
    // A touch off the bar and ball is not the slider's.
    rec.clear();
    drag({150, 200});
    EXPECT_EQ(rec.joined(), "25 50");
    // At y 150 the press is well above the bar, which covers y 90..110, so the record stays as the
    // drag left it.
    app.touchBegin(1, 150, 150);
    app.step();
    app.touchEnd(1, 150, 150);
    app.step();
    EXPECT_EQ(rec.joined(), "25 50");
}

// Moves one step at a time and does not jump to the finger on began.
class SteppedSlider : public Slider {
public:
    // How far one move may change the value, and also how far away the finger must be, in percent,
    // before it changes at all.
    int step = 5;
    // The value reached so far. It outlives a press, so the next one carries on from here.
    int stepped = 0;
    // Replaces the direct mapping from finger to percent. Began returns the stored value, so
    // pressing does not make the ball jump; other phases go at most one step towards the finger,
    // up or down, and stay put when it is less than a step away.
    int percentForTouch(Vec2 point, TouchKind phase) override {
        if (phase == TouchKind::Began) return stepped;
        const int finger = fingerPercent(point);
        if (finger >= stepped + step)
            stepped += step;
        else if (finger <= stepped - step)
            stepped -= step;
        // Both fields are public and may hold values that do not add up to a round 100, so the
        // result is brought back into 0..100 before it is kept.
        stepped = std::clamp(stepped, 0, 100);
        return stepped;
    }
};

// The fingers' percents are 50, 80, 81, about 50, 40 and 0. The value climbs 0, 5, 10, 15, 20
// while the finger is ahead of it, and the last move, to 0, brings it down by one step to 15.
TEST_F(UiWidgetsTest, ASteppedSliderMovesOneStepPerMove) {
    auto* s = slider<SteppedSlider>();
    // Began at 50 % keeps 0; each move is one step towards the finger,
    // whatever the distance; a move within a step keeps the value.
    drag({200, 260, 262, 201, 180, 100});
    EXPECT_EQ(rec.joined(), "0 5 10 15 20 15");
    EXPECT_EQ(s->percent(), 15);
}

// The percent is kept in 0..100. NaN needs a rule of its own, as it compares false with both
// limits and a plain clamp would let it through; it reads back as 0.
TEST_F(UiWidgetsTest, ABarClampsItsPercentAndGrowsFromItsEnd) {
    Bar* b = Bar::create("a.png", ResType::Frame, 0);
    b->ignoreContentAdaptWithSize(false);
    b->setContentSize({200, 20});
    const struct {
        float set;
        float got;
    } cases[] = {{50, 50}, {140, 100}, {-1, 0}, {std::nanf(""), 0}, {100, 100}};
    for (const auto& c : cases) {
        b->setPercent(c.set);
        EXPECT_EQ(b->percent(), c.got);
    }
    b->setPercent(25);
    // The type of the renderer depends on the mode: a ProgressNode for a plain bar and a NineSlice
    // once scale-9 is on. That is why it is fetched again after the switch.
    auto* bar = dynamic_cast<eng::ProgressNode*>(b->renderer());
    ASSERT_NE(bar, nullptr);
    EXPECT_EQ(bar->barFractions(), eng::Rect(0, 0, 0.25f, 1));
    b->setDirection(BarDirection::Right);
    // Filling from the right, the visible quarter starts at 1 - 0.25 = 0.75 of the picture.
    EXPECT_EQ(bar->barFractions(), eng::Rect(0.75f, 0, 0.25f, 1));
    // Nine-slice: the picture is stretched to that share of the width.
    b->setScale9Enabled(true);
    auto* slice = dynamic_cast<eng::NineSlice*>(b->renderer());
    ASSERT_NE(slice, nullptr);
    // 25 % of the width 200 is 50. The direction is still Right, so the right edge stays at 200
    // and the slice spans 150..200.
    EXPECT_EQ(slice->contentSize(), Size(50, 20));
    EXPECT_EQ(slice->boundingBox().maxX(), 200);
}

// Only a completed tap toggles and reports; setSelected changes the look and stays silent. As the
// box was selected in code, the first tap reports "unselected" and the second "selected".
TEST_F(UiWidgetsTest, ACheckBoxTogglesOnTapOnlyAndSetSelectedIsSilent) {
    CheckBox* c = CheckBox::create("a.png", "b.png", ResType::Frame);
    c->setScale(20);  // the 2x2 frame covers 40x40 around (200, 200)
    c->setPosition(200, 200);
    scene->addChild(c);
    c->addEventListener([this](eng::Ref*, CheckBoxEvent e) {
        rec.add(e == CheckBoxEvent::Selected ? "selected" : "unselected");
    });
    c->setSelected(true);
    EXPECT_TRUE(c->isSelected());
    EXPECT_TRUE(c->frontCrossRenderer()->isVisible());
    EXPECT_EQ(rec.joined(), "");
    app.tap(200, 200);
    app.step();
    app.tap(205, 195);
    app.step();
    // A press released outside changes nothing.
    app.touchBegin(1, 200, 200);
    app.step();
    // (300, 300) is far outside the box, which covers 180..220 both ways. The press began on it,
    // yet the state stays selected.
    app.touchEnd(1, 300, 300);
    app.step();
    EXPECT_EQ(rec.joined(), "unselected selected");
    EXPECT_TRUE(c->isSelected());
    c->setSelected(false);
    EXPECT_FALSE(c->frontCrossRenderer()->isVisible());
}

// The limit counts characters, not bytes, and holds for typing and setString alike. The
// placeholder shows whenever the text is empty.
TEST_F(UiWidgetsTest, TypedTextRespectsTheMaximumLengthInCharacters) {
    TextInput* f = TextInput::create("your name", "Arial", 20);
    f->setMaxLengthEnabled(true);
    f->setMaxLength(4);
    scene->addChild(f);
    // Collects the events as digits in the order they come: 0 attached, 1 detached, 2 inserted, 3
    // deleted.
    std::string events;
    f->addEventListener(
        [&](eng::Ref*, TextInputEvent e) { events += std::to_string(static_cast<int>(e)); });
    EXPECT_EQ(f->shownText(), "your name");
    app.typeText(f, "ab");
    EXPECT_EQ(f->string(), "");  // typing arrives with the next frame
    app.step();
    EXPECT_EQ(f->string(), "ab");
    EXPECT_EQ(events, "02");  // attached, inserted
    // Three-byte characters count as one each; the rest is cut.
    app.typeText(f, "\xE4\xB8\xAD\xE6\x96\x87xyz");
    app.step();
    EXPECT_EQ(f->string(), "ab\xE4\xB8\xAD\xE6\x96\x87");
    // Two letters and two three-byte characters are 8 bytes but 4 characters, so the limit of 4 is
    // just met and "xyz" is dropped.
    EXPECT_EQ(f->stringLength(), 4u);
    // Full: nothing inserted, no event; a delete removes a whole character.
    events.clear();
    // The "q" finds the field full and leaves no 2 in the events. The backspace then removes all
    // three bytes of the last character, and the newline ends the input and detaches the field.
    app.typeText(f, "q\b\n");
    app.step();
    EXPECT_EQ(f->string(), "ab\xE4\xB8\xAD");
    EXPECT_EQ(events, "31");  // deleted, detached
    // setString is cut the same way and fires nothing.
    events.clear();
    f->setString("123456");
    EXPECT_EQ(f->string(), "1234");
    EXPECT_EQ(events, "");
    f->setPasswordEnabled(true);
    EXPECT_EQ(f->shownText(), "****");
    // Password mode is still on, but the placeholder is shown in clear: masking applies to typed
    // text only.
    f->setString("");
    EXPECT_EQ(f->shownText(), "your name");
    // A tap on the field attaches it.
    f->setPosition(400, 240);
    // Runs a frame with the field in its new place before the tap. The newline above left it
    // detached, so the 0 that follows comes from this tap.
    app.step();
    events.clear();
    app.tap(400, 240);
    app.step();
    EXPECT_EQ(events, "0");
    EXPECT_TRUE(f->isAttached());
}

// A clone takes names, tags, sizes, looks and the hit rect of the whole tree, as they are at the
// moment of cloning. Click handlers and user objects stay with the template.
TEST_F(UiWidgetsTest, AClonedTreeKeepsNamesTagsAndLooksButNoHandlers) {
    ASSERT_NE(loadFixture(), nullptr);
    auto* prop = findByName<Panel>(root, "GrpStrengthen");
    auto* btn = findByName<Button>(prop, "BtnStrengthen");
    bool templateHeard = false;
    // These calls change the loaded template before it is cloned. The handler and the user object
    // must not turn up in the copy; the hit rect and the outline must.
    btn->addClickEventListener([&](eng::Ref*) { templateHeard = true; });
    btn->setUserObject(eng::RefValue::create(eng::Value("key")));
    btn->setHitRect({1, 2, 30, 20});
    findByName<Text>(prop, "TxtPropNum")->enableOutline({0, 0, 0, 255}, 2);

    Widget* copy = prop->clone();
    ASSERT_NE(copy, nullptr);
    EXPECT_NE(copy, prop);
    EXPECT_EQ(copy->name(), "GrpStrengthen");
    EXPECT_EQ(copy->tag(), 77109);
    EXPECT_EQ(copy->contentSize(), prop->contentSize());
    auto* cbtn = findByName<Button>(copy, "BtnStrengthen");
    ASSERT_NE(cbtn, nullptr);
    EXPECT_NE(cbtn, btn);
    EXPECT_EQ(cbtn->tag(), 81980);
    EXPECT_EQ(cbtn->contentSize(), Size(80, 30));
    EXPECT_EQ(cbtn->hitRect(), eng::Rect(1, 2, 30, 20));
    EXPECT_EQ(cbtn->rendererNormal()->pictureName(), "a.png");
    EXPECT_TRUE(cbtn->isTouchEnabled());
    EXPECT_EQ(cbtn->userObject(), nullptr);
    auto* ctext = findByName<Text>(copy, "TxtPropNum");
    EXPECT_EQ(ctext->string(), "2");
    EXPECT_EQ(ctext->renderer()->outlineSize(), 2);
    EXPECT_EQ(findByName(copy, "GrpProp")->localZOrder(), 2);

    // On the stage, the copy's button clicks but reports to no handler of
    // the template.
    copy->setPosition(0, 0);
    // Order 10 and the hidden root make sure that the tap can reach the copy's button and not the
    // template's, which might lie at the same place.
    scene->addChild(copy, 10);
    root->setVisible(false);
    ui_stage::watch(cbtn, rec);
    // Taken after the copy is on the stage, so that the conversion includes its final parents.
    // Local (10, 10) lies inside the copied hit rect, which covers 1..31 by 2..22; a point outside
    // it would not click.
    const Vec2 at = cbtn->convertToWorldSpace({10, 10});
    app.tap(at.x, at.y);
    app.step();
    EXPECT_EQ(rec.joined(), "BtnStrengthen:0 BtnStrengthen:2 BtnStrengthen:click");
    EXPECT_FALSE(templateHeard);
    // The copy is its own: changing it leaves the template.
    ctext->setString("changed");
    EXPECT_EQ(findByName<Text>(prop, "TxtPropNum")->string(), "2");
}

// Panes copy more than their settings: a list's items keep their order, tags and positions, and a
// scroll pane keeps its inner size and how far it is scrolled.
TEST_F(UiWidgetsTest, ClonedPanesCopyTheirContentAndItems) {
    ASSERT_NE(loadFixture(), nullptr);
    auto* list = findByName<ListPane>(root, "RewardList");
    auto* copy = dynamic_cast<ListPane*>(list->clone());
    ASSERT_NE(copy, nullptr);
    ASSERT_EQ(copy->itemCount(), 3u);
    EXPECT_EQ(copy->getItem(2)->name(), "BtnItem2");
    EXPECT_EQ(copy->getItem(2)->tag(), 102);
    EXPECT_EQ(copy->itemsMargin(), 10);
    // No frame runs between the clone and this check, so the positions are right as soon as clone
    // returns.
    EXPECT_EQ(copy->getItem(0)->position(), list->getItem(0)->position());
    auto* scroll = findByName<ScrollPane>(root, "RGrpList");
    // Scrolled before cloning, so that the copied inner position is one reached by scrolling.
    scroll->jumpToPercentVertical(50);
    auto* scopy = dynamic_cast<ScrollPane*>(scroll->clone());
    ASSERT_NE(scopy, nullptr);
    EXPECT_EQ(scopy->innerContainerSize(), Size(300, 600));
    EXPECT_EQ(scopy->innerContainerPosition(), Vec2(0, -200));
    EXPECT_EQ(scopy->childCount(), 3u);
    // The rows are new nodes, not ones shared with the original pane.
    EXPECT_NE(findByName(scopy, "BtnRow1"), findByName(scroll, "BtnRow1"));
}

// A game's button kind, as the touch buttons and item cells are.
class GameButton : public Button {
public:
    static GameButton* create() { return eng::createAuto<GameButton>(); }
    int level = 0;

protected:
    // clone() gets its empty object from here. A subclass that leaves this out is cloned as its
    // base kind and loses its own fields and overrides.
    Widget* createCloneInstance() const override { return GameButton::create(); }
    // Fills the new object from the model. The base goes first, so that the button's own
    // properties are copied too; level is taken only if the model really is a GameButton and
    // otherwise keeps its 0.
    void copySpecialProperties(const Widget* model) override {
        Button::copySpecialProperties(model);
        if (auto* m = dynamic_cast<const GameButton*>(model)) level = m->level;
    }
};

// One that forgot to make its own instance.
class ForgetfulButton : public Button {
public:
    static ForgetfulButton* create() { return eng::createAuto<ForgetfulButton>(); }
};

// typeid on a dereferenced Widget pointer gives the type of the actual object, so a copy that came
// out as a base kind fails here. The null check comes before it because typeid throws on a
// dereferenced null pointer.
TEST_F(UiWidgetsTest, EveryKindClonesAsItselfAndAGameKindToo) {
    std::vector<Widget*> kinds = {Widget::create(),     Panel::create(),    Button::create(),
                                  Text::create(),       Image::create(),    Bar::create(),
                                  Slider::create(),     CheckBox::create(), TextInput::create(),
                                  ScrollPane::create(), ListPane::create(), GameButton::create()};
    for (Widget* w : kinds) {
        Widget* copy = w->clone();
        ASSERT_NE(copy, nullptr);
        EXPECT_EQ(typeid(*copy), typeid(*w)) << typeid(*w).name();
    }
    // Emptied so that the count below covers this one clone. Without an override of its own, the
    // class falls back to Button's instance, and the log says so once.
    app.clearLog();
    Widget* forgot = ForgetfulButton::create()->clone();
    EXPECT_EQ(typeid(*forgot), typeid(Button));
    EXPECT_EQ(app.countLog("makes no clone instance of its own"), 1u);
}

// Nodes added by hand to a button are cloned along with it, at any depth used here: a label on the
// button, a sprite on the label and a plain node on the sprite.
TEST_F(UiWidgetsTest, AClonedGameButtonKeepsItsKindAndTheLabelAndSpriteAddedToIt) {
    GameButton* btn = GameButton::create();
    btn->setName("BtnSlot");
    btn->loadTextureNormal("a.png", ResType::Frame);
    btn->level = 7;
    auto* label = eng::Label::createWithSystemFont("Lv.7", "Arial", 14);
    label->setName("LabLevel");
    label->enableOutline({0, 0, 0, 255}, 2);
    label->setPosition(3, 4);
    btn->addChild(label, 5);
    auto* mark = eng::Sprite::createWithSpriteFrameName("b.png");
    mark->setName("Mark");
    mark->setFlippedX(true);
    mark->addChild(eng::Node::create());
    label->addChild(mark);
    // A kind that cannot be copied is left out.
    btn->addChild(eng::ClipNode::create());

    auto* copy = dynamic_cast<GameButton*>(btn->clone());
    ASSERT_NE(copy, nullptr);
    EXPECT_EQ(copy->level, 7);
    // The template has two children; the ClipNode is missing from the copy, leaving the label.
    EXPECT_EQ(copy->childCount(), 1u);
    auto* clabel = dynamic_cast<eng::Label*>(copy->getChildByName("LabLevel"));
    ASSERT_NE(clabel, nullptr);
    EXPECT_NE(clabel, label);
    EXPECT_EQ(clabel->string(), "Lv.7");
    EXPECT_EQ(clabel->outlineSize(), 2);
    EXPECT_EQ(clabel->contentSize(), label->contentSize());
    EXPECT_EQ(clabel->position(), Vec2(3, 4));
    EXPECT_EQ(clabel->localZOrder(), 5);
    auto* cmark = dynamic_cast<eng::Sprite*>(clabel->getChildByName("Mark"));
    ASSERT_NE(cmark, nullptr);
    // The copy shows the same sprite frame as the template's mark, and the plain node under it
    // came along as its one child.
    EXPECT_TRUE(cmark->isFrameDisplayed(mark->spriteFrame()));
    EXPECT_TRUE(cmark->isFlippedX());
    EXPECT_EQ(cmark->childCount(), 1u);

    // Drawn like the template.
    show(copy);
    // A frame is drawn to show that the copied nodes are fit to render, not just equal in their
    // properties.
    app.step();
    EXPECT_TRUE(app.drawList().showsText("Lv.7"));
    EXPECT_EQ(app.drawList().of(cmark).size(), 1u);
}

// Lays its label out only when asked, as a markup widget does.
class LazyRow : public Widget {
public:
    static LazyRow* create() { return eng::createAuto<LazyRow>(); }
    // Does nothing until dirty is set, however often it is called. The flag is cleared as the work
    // starts and layouts counts the passes that did work. The label is made on the first pass and
    // reused later, so a test can look for the same pointer in the draw list from frame to frame.
    void adaptRenderers() override {
        if (!dirty) return;
        dirty = false;
        ++layouts;
        if (!label) {
            label = eng::Label::create();
            // Added as a protected child, which keeps it apart from the children that users of the
            // widget add.
            addProtectedChild(label);
        }
        label->setString(text);
        label->setAnchorPoint({0, 0});
        label->setPosition(7, 9);
    }
    // True from the start, so the first frame that shows the row lays it out.
    bool dirty = true;
    int layouts = 0;
    std::string text = "row";
    // Null until the first layout; after that the row holds the label as its child and this is
    // just a shortcut to it.
    eng::Label* label = nullptr;
};

TEST_F(UiWidgetsTest, RenderersAreLaidOutOnceBeforeTheFrameDrawsThem) {
    auto* row = LazyRow::create();
    row->setPosition(100, 50);
    scene->addChild(row);
    EXPECT_EQ(row->layouts, 0);
    app.step();
    EXPECT_EQ(row->layouts, 1);
    // Gives the label's text and its world x as drawn in the last frame, or "none". The row is at
    // x 100 and the label at 7 inside it, which makes "row@107".
    auto drawnText = [&] {
        for (const auto& c : app.drawList())
            if (c.node == row->label) return c.text + "@" + std::to_string(int(c.transform.tx));
        return std::string("none");
    };
    // Laid out in the same frame, before the label was drawn.
    EXPECT_EQ(drawnText(), "row@107");
    // Any number of changes between two frames: one layout.
    row->text = "a";
    row->dirty = true;
    row->text = "b";
    row->dirty = true;
    // Two changes came before this frame, but they only set the same flag, so the count rises by
    // one and the last text wins. The next step, with nothing changed, adds no layout.
    app.step();
    EXPECT_EQ(row->layouts, 2);
    EXPECT_EQ(drawnText(), "b@107");
    app.step();
    EXPECT_EQ(row->layouts, 2);
    // A hidden widget is not drawn and not laid out.
    row->dirty = true;
    row->setVisible(false);
    // The row is dirty here, so only its being hidden keeps the count at 2.
    app.step();
    EXPECT_EQ(row->layouts, 2);
}

// Checks what a panel puts in the draw list and in which order: the colour, the background
// picture, then the children, even a child with a negative order.
TEST_F(UiWidgetsTest, PanelBackgroundsClippingAndPictureProgramsShowInTheFrame) {
    auto* p = Panel::create();
    p->setContentSize({200, 100});
    p->setBackGroundColorType(BackgroundColorType::Solid);
    p->setBackGroundColor({10, 20, 30});
    p->setBackGroundColorOpacity(100);
    p->setBackGroundImageScale9Enabled(true);
    p->setBackGroundImage("a.png", ResType::Frame);
    auto* img = Image::create("b.png", ResType::Frame);
    p->addChild(img, -5);  // still above the backgrounds
    scene->addChild(p);
    eng::ShaderProgram* prog = app.engine().programs().get(eng::ProgramCache::kPositionColor);
    ASSERT_NE(prog, nullptr);
    // Set on the image's renderer, which does the drawing. The "prog" in the expected strings
    // shows that the frame really used it.
    img->renderer()->setProgram(prog);
    app.step();
    // Turns the draw list into a short string in draw order. The colour shows its red and opacity,
    // and 36 vertices, nine quads of four, mark a nine-slice picture. The background picture is
    // tested for null first because the test removes it later on.
    auto order = [&] {
        std::string out;
        for (const auto& c : app.drawList()) {
            if (c.node == p->backGroundColorLayer())
                out +=
                    "colour(" + std::to_string(c.color.r) + "," + std::to_string(c.color.a) + ") ";
            else if (p->backGroundImage() && c.node == p->backGroundImage()->drawn())
                out += std::string("back(") + (c.vertices.size() == 36 ? "9" : "1") + ") ";
            else if (c.node == img->renderer()->drawn())
                out += std::string("img(") + (c.programId == prog->id() ? "prog" : "?") + ") ";
            else if (c.kind == eng::CommandKind::StencilBegin)
                out += "clip[ ";
            else if (c.kind == eng::CommandKind::StencilEnd)
                out += "] ";
        }
        return out;
    };
    EXPECT_EQ(order(), "colour(10,100) back(9) img(prog) ");
    // A gradient is drawn as its start colour; the picture can go; clipping
    // wraps the children.
    p->setBackGroundColor({40, 50, 60}, {1, 2, 3});
    p->setBackGroundColorType(BackgroundColorType::Gradient);
    p->removeBackGroundImage();
    p->setClippingEnabled(true);
    app.step();
    // The clip encloses the panel's colour as well as its child. Red 40 comes from the start
    // colour of the gradient, and the opacity of 100 set earlier still applies.
    EXPECT_EQ(order(), "clip[ colour(40,100) img(prog) ] ");
    p->setBackGroundColorType(BackgroundColorType::None);
    // Type None takes the colour layer away at once, before the next frame, so a caller must not
    // hold on to the old pointer.
    EXPECT_EQ(p->backGroundColorLayer(), nullptr);
    app.step();
    EXPECT_EQ(order(), "clip[ img(prog) ] ");
}

}  // namespace
