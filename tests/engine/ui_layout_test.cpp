// Layout documents read into widget trees; look-ups by name and tag; bad
// documents.
#include <gtest/gtest.h>

#include "engine/render/frame_store.h"
#include "engine/ui/bar.h"
#include "engine/ui/button.h"
#include "engine/ui/check_box.h"
#include "engine/ui/image.h"
#include "engine/ui/layout_reader.h"
#include "engine/ui/list_pane.h"
#include "engine/ui/lookup.h"
#include "engine/ui/panel.h"
#include "engine/ui/scroll_pane.h"
#include "engine/ui/slider.h"
#include "engine/ui/text.h"
#include "engine/ui/text_input.h"
#include "support/ui_stage.h"

namespace {

using namespace eng::ui;
using ui_stage::fixture;

// Checks how a JSON layout document becomes a widget tree, on the headless stage that the base
// fixture sets up and tears down around each test. Several tests build the shared every-kind
// document through loadFixture(), which keeps the tree in root and adds it to the scene, and then
// search it by name or tag. Others pass documents straight to LayoutReader::build to cover
// separate builds, bad input, missing pictures and deep nesting. Log lines count as part of the
// result, so an extra message from the reader can fail a test whose tree is still right.
class UiLayoutTest : public ui_stage::Stage {};

// The expected values mirror the fixture document, so the two have to change together. Looked-up
// pointers are checked with ASSERT, which leaves the test at once; an EXPECT would carry on into a
// null dereference.
TEST_F(UiLayoutTest, EveryKindIsReadIntoTheExpectedTree) {
    ASSERT_NE(loadFixture(), nullptr);
    auto* r = dynamic_cast<Panel*>(root);
    ASSERT_NE(r, nullptr);
    EXPECT_EQ(r->name(), "Root");
    EXPECT_EQ(r->contentSize(), eng::Size(800, 480));
    EXPECT_EQ(r->backGroundColorType(), BackgroundColorType::Solid);
    EXPECT_EQ(r->backGroundColor(), (eng::Color3B{20, 20, 40}));
    EXPECT_EQ(r->backGroundColorOpacity(), 200);
    EXPECT_FALSE(r->isTouchEnabled());

    // Root's children in document order, each of its kind.
    std::vector<std::string> names;
    for (eng::Node* c : r->children()) names.push_back(c->name());
    // Comparing the whole vector pins the count as well as the order. "Mystery", whose class is
    // unknown to the reader, still keeps its place at the end.
    EXPECT_EQ(names, (std::vector<std::string>{"GrpTop", "GrpProp", "GrpStrengthen", "RGrpList",
                                               "RewardList", "GrpPlain", "Mystery"}));

    auto* top = findByName<Panel>(root, "GrpTop");
    ASSERT_NE(top, nullptr);
    ASSERT_NE(top->backGroundImage(), nullptr);
    EXPECT_TRUE(top->isBackGroundImageScale9Enabled());
    EXPECT_EQ(top->backGroundImage()->pictureName(), "b.png");

    auto* title = findByName<Text>(root, "TxtTitle");
    ASSERT_NE(title, nullptr);
    EXPECT_EQ(title->string(), "Every kind");
    EXPECT_EQ(title->fontName(), "Arial");
    EXPECT_EQ(title->fontSize(), 20);
    // Fixed metrics: 10 characters at half the size, one line of 1.25 x size.
    EXPECT_EQ(title->contentSize(), eng::Size(100, 25));
    EXPECT_EQ(title->color(), (eng::Color3B{255, 231, 32}));

    auto* back = findByName<Button>(root, "BtnBack");
    ASSERT_NE(back, nullptr);
    EXPECT_EQ(back->tag(), 7);
    EXPECT_EQ(back->contentSize(), eng::Size(150, 50));
    EXPECT_EQ(back->position(), eng::Vec2(100, 50));
    EXPECT_TRUE(back->hasHitRect());
    // The hit rectangle is smaller than the button and centred in it: 25 + 100 + 25 gives the
    // width of 150, and 5 + 40 + 5 the height of 50.
    EXPECT_EQ(back->hitRect(), eng::Rect(25, 5, 100, 40));
    EXPECT_EQ(back->titleText(), "Back");
    EXPECT_EQ(back->titleFontSize(), 18);
    EXPECT_EQ(back->titleColor(), eng::Color3B::black());
    EXPECT_EQ(back->rendererNormal()->pictureName(), "a.png");
    EXPECT_EQ(back->rendererPressed()->pictureName(), "b.png");
    EXPECT_TRUE(back->rendererDisabled()->isEmpty());
    // Not adapting: the 2x2 frame is stretched to the button.
    EXPECT_EQ(back->rendererNormal()->contentSize(), eng::Size(150, 50));

    auto* icon = findByName<Image>(root, "ImgIcon");
    ASSERT_NE(icon, nullptr);
    EXPECT_EQ(icon->contentSize(), eng::Size(4, 4));  // adapting to pic4.png
    EXPECT_TRUE(icon->renderer()->isFlippedX());

    auto* bar = findByName<Bar>(root, "BarHp");
    ASSERT_NE(bar, nullptr);
    // A percent out of range is held to the nearest limit; the document is not refused for it.
    EXPECT_EQ(bar->percent(), 100);  // 140 in the document
    EXPECT_EQ(bar->direction(), BarDirection::Right);

    auto* slider = findByName<Slider>(root, "SliderVol");
    ASSERT_NE(slider, nullptr);
    EXPECT_EQ(slider->percent(), 30);
    EXPECT_EQ(slider->contentSize(), eng::Size(200, 20));

    auto* check = findByName<CheckBox>(root, "CheckSound");
    ASSERT_NE(check, nullptr);
    EXPECT_TRUE(check->isSelected());

    auto* input = findByName<TextInput>(root, "InputName");
    ASSERT_NE(input, nullptr);
    EXPECT_EQ(input->placeHolder(), "your name");
    EXPECT_TRUE(input->isMaxLengthEnabled());
    EXPECT_EQ(input->maxLength(), 8);
    // With no text entered the placeholder is what shows. It has 9 characters and appears whole,
    // so the maximum length of 8 does not cut it.
    EXPECT_EQ(input->shownText(), "your name");

    // The scroll view's document children are its content.
    auto* list = findByName<ScrollPane>(root, "RGrpList");
    ASSERT_NE(list, nullptr);
    EXPECT_EQ(list->innerContainerSize(), eng::Size(300, 600));
    // The position is that of the container's bottom edge relative to the view's. Content 600 high
    // in a view 200 high shows its top at 200 - 600 = -400, and its bottom at 0.
    EXPECT_EQ(list->innerContainerPosition(), eng::Vec2(0, -400));  // the top shown
    EXPECT_EQ(list->direction(), ScrollDirection::Vertical);
    EXPECT_TRUE(list->isClippingEnabled());
    // The pane answers for its content: it reports the same three children as its inner container.
    // Their parent is the inner container, so code that walks up from a row meets one more level
    // before the pane.
    ASSERT_EQ(list->childCount(), 3u);
    EXPECT_EQ(list->innerContainer()->childCount(), 3u);
    EXPECT_EQ(findByName(root, "BtnRow1")->parent(), list->innerContainer());

    // The list view's document children are its items, laid out top down.
    auto* rewards = findByName<ListPane>(root, "RewardList");
    ASSERT_NE(rewards, nullptr);
    ASSERT_EQ(rewards->itemCount(), 3u);
    EXPECT_EQ(rewards->getItem(1)->name(), "BtnItem1");
    EXPECT_EQ(rewards->itemsMargin(), 10);
    EXPECT_EQ(rewards->gravity(), ListGravity::CenterHorizontal);
    // Three items 50 high with two margins of 10 make 3 * 50 + 2 * 10 = 170. The positions are
    // item centres, so the first is at 170 - 25 = 145 and each next one 60 lower, ending at 25; x
    // is half of 300.
    EXPECT_EQ(rewards->innerContainerSize(), eng::Size(300, 170));
    EXPECT_EQ(rewards->getItem(0)->position(), eng::Vec2(150, 145));
    EXPECT_EQ(rewards->getItem(2)->position(), eng::Vec2(150, 25));

    auto* plain = findByName(root, "GrpPlain");
    ASSERT_NE(plain, nullptr);
    // typeid compares the exact type, where a dynamic_cast to Widget would also accept a panel or
    // a button.
    EXPECT_EQ(typeid(*plain), typeid(Widget));
    EXPECT_FALSE(plain->isVisible());
    EXPECT_EQ(plain->opacity(), 128);
}

TEST_F(UiLayoutTest, UnknownClassGivesAPlainWidgetWhoseChildrenAreStillFound) {
    ASSERT_NE(loadFixture(), nullptr);
    EXPECT_EQ(app.countLog("unknown class"), 1u);
    eng::Node* mystery = findByName(root, "Mystery");
    ASSERT_NE(mystery, nullptr);
    EXPECT_EQ(typeid(*mystery), typeid(Widget));
    EXPECT_EQ(mystery->position(), eng::Vec2(780, 460));
    ASSERT_NE(findByName<Text>(mystery, "TxtInside"), nullptr);
    // Nothing else in the fixture is worth a warning.
    size_t warnings = 0;
    for (const auto& l : app.logLines())
        if (l.level >= eng::LogLevel::Warn) ++warnings;
    // The one warning allowed is the unknown-class line counted above. The log is not cleared
    // first, so a warning from an earlier step of this test would show up here too.
    EXPECT_EQ(warnings, 1u);
}

TEST_F(UiLayoutTest, RepeatedNamesAreFoundWithinTheGroupSearched) {
    ASSERT_NE(loadFixture(), nullptr);
    // The first "GrpProp" in pre-order is Root's own, before the one nested
    // in "GrpStrengthen".
    eng::Node* tab = findByName(root, "GrpProp");
    eng::Node* strengthen = findByName(root, "GrpStrengthen");
    ASSERT_NE(tab, nullptr);
    ASSERT_NE(strengthen, nullptr);
    EXPECT_EQ(tab->parent(), root);
    // Starting below Root leaves Root's own "GrpProp" out of the search, so the same name now
    // leads to the other group.
    eng::Node* nested = findByName(strengthen, "GrpProp");
    ASSERT_NE(nested, nullptr);
    EXPECT_NE(nested, tab);
    EXPECT_EQ(nested->parent(), strengthen);

    // Pairs a search scope with the text and button tag of its first match. The root and tab rows
    // agree because the walk from Root enters its own "GrpProp" before "GrpStrengthen"; moving
    // those groups in the fixture would change what the root row finds.
    const struct {
        eng::Node* scope;
        const char* text;
        int buttonTag;
    } cases[] = {
        {root, "1", 81970}, {tab, "1", 81970}, {strengthen, "2", 81980}, {nested, "2", 81980}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.scope->name());
        auto* num = findByName<Text>(c.scope, "TxtPropNum");
        ASSERT_NE(num, nullptr);
        EXPECT_EQ(num->string(), c.text);
        eng::Node* btn = findByName(c.scope, "BtnStrengthen");
        ASSERT_NE(btn, nullptr);
        EXPECT_EQ(btn->tag(), c.buttonTag);
    }
    // By tag, scoped the same way; a tag outside the scope is not found.
    EXPECT_EQ(findByTag(root, 77109), strengthen);
    EXPECT_EQ(findByTag(strengthen, 81980)->name(), "BtnStrengthen");
    EXPECT_EQ(findByTag(tab, 81980), nullptr);
    EXPECT_EQ(findByName(tab, "NoSuchName"), nullptr);
    // A cast to the wrong kind gives null rather than a later match.
    EXPECT_EQ(findByName<Button>(root, "GrpProp"), nullptr);
    // The harness path follows the same rule, through the scroll view.
    EXPECT_EQ(app.find<Button>("Root/RGrpList/BtnRow2"), findByName(root, "BtnRow2"));
    // The button is found inside the nested "GrpProp" as well, a level this path doesn't name, so
    // a path step may reach past direct children.
    EXPECT_EQ(app.find("Root/GrpStrengthen/BtnStrengthen")->tag(), 81980);
}

TEST_F(UiLayoutTest, ProtectedChildrenStayOutOfChildrenAndLookups) {
    ASSERT_NE(loadFixture(), nullptr);
    auto* back = findByName<Button>(root, "BtnBack");
    ASSERT_NE(back, nullptr);
    EXPECT_EQ(back->childCount(), 0u);
    EXPECT_TRUE(back->children().empty());
    // Renderers are there and drawn, but not found by name or tag.
    back->titleLabel()->setName("Title");
    // The label gets a name and a tag used nowhere else in this test, so a look-up that wrongly
    // entered the protected children would return it and fail the checks below.
    back->titleLabel()->setTag(4242);
    EXPECT_EQ(findByName(root, "Title"), nullptr);
    EXPECT_EQ(findByTag(root, 4242), nullptr);
    EXPECT_EQ(back->getChildByName("Title"), nullptr);
    // A child added the ordinary way is a plain child.
    auto* extra = Widget::create();
    extra->setName("Extra");
    back->addChild(extra);
    EXPECT_EQ(back->childCount(), 1u);
    EXPECT_EQ(findByName(root, "Extra"), extra);
    back->removeAllChildren();
    EXPECT_EQ(back->childCount(), 0u);
    EXPECT_EQ(back->titleLabel()->parent(), back);  // the title stays
    // The draw list is read after a frame has run with the changed tree. Matching both node and
    // text shows that the label itself is drawn and still says "Back".
    app.step();
    bool titleDrawn = false;
    for (const auto& c : app.drawList())
        if (c.node == back->titleLabel() && c.text == "Back") titleDrawn = true;
    EXPECT_TRUE(titleDrawn);
}

TEST_F(UiLayoutTest, EveryBuildIsAFreshTree) {
    const std::string doc = fixture("ui_every_kind.ExportJson");
    eng::ui::Widget* a = LayoutReader::build("a", doc);
    eng::ui::Widget* b = LayoutReader::build("b", doc);
    ASSERT_NE(a, nullptr);
    ASSERT_NE(b, nullptr);
    EXPECT_NE(a, b);
    EXPECT_NE(findByName(a, "BtnBack"), findByName(b, "BtnBack"));
    // Changing one tree and reading the other shows that the two share no text widget, even though
    // they come from the same document string.
    findByName<Text>(a, "TxtTitle")->setString("changed");
    EXPECT_EQ(findByName<Text>(b, "TxtTitle")->string(), "Every kind");
    // The texture list is taken from the document text, with no widget tree passed in. The sheet
    // is looked up in the engine's frame store, which belongs to neither tree.
    EXPECT_EQ(LayoutReader::textureList(doc), std::vector<std::string>{"sheet2.plist"});
    EXPECT_TRUE(app.engine().frames().isLoaded("sheet2.plist"));
}

TEST_F(UiLayoutTest, BadDocumentsGiveNullOrEmptyPartsWithOneLogLine) {
    // In a row, builds tells whether a widget comes back, and logged is a piece of the one line
    // expected, or null when the log must stay empty. Text that doesn't parse or has no tree
    // object gives null; an unknown class, a missing picture or ill-typed options still give a
    // widget.
    const struct {
        const char* what;
        std::string doc;
        bool builds;
        const char* logged;
    } cases[] = {
        {"not JSON", "{\"widgetTree\": {\"classname\": ", false, "not JSON"},
        {"empty text", "", false, "not JSON"},
        {"an array", "[1, 2]", false, "no widget tree"},
        {"no tree", R"({"textures": []})", false, "no widget tree"},
        {"tree not an object", R"({"widgetTree": "Panel"})", false, "no widget tree"},
        {"unknown class", R"({"widgetTree": {"classname": "Gizmo", "options": {"name": "G"}}})",
         true, "unknown class"},
        {"missing frame",
         R"({"widgetTree": {"classname": "ImageView", "options": {"name": "I",
             "fileNameData": {"path": "nope.png", "resourceType": 1}}}})",
         true, "nope.png"},
        {"missing file",
         R"({"widgetTree": {"classname": "Button", "options": {"name": "B",
             "normalData": {"path": "nope_file.png", "resourceType": 0}}}})",
         true, "nope_file.png"},
        {"ill-typed options",
         R"({"widgetTree": {"classname": "Panel", "options": {"name": 5, "x": "ten",
             "visible": "yes", "children": 3}, "children": {"a": 1}}})",
         true, nullptr},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // Cleared for each row, because the counts below are exact and would otherwise include
        // lines from earlier rows.
        app.clearLog();
        eng::ui::Widget* w = LayoutReader::build("bad", c.doc);
        EXPECT_EQ(w != nullptr, c.builds);
        if (c.logged) {
            // The two checks work together: the first allows a single line in total, the second
            // requires that line to be the expected one.
            EXPECT_EQ(app.logLines().size(), 1u);
            EXPECT_EQ(app.countLog(c.logged), 1u);
        } else {
            EXPECT_TRUE(app.logLines().empty());
        }
    }
}

TEST_F(UiLayoutTest, AMissingPictureLeavesThatPictureEmpty) {
    auto* img = dynamic_cast<Image*>(LayoutReader::build("m", R"({"widgetTree":
        {"classname": "ImageView", "options": {"name": "I", "ignoreSize": true,
         "fileNameData": {"path": "nope.png", "resourceType": 1}}}})"));
    ASSERT_NE(img, nullptr);
    EXPECT_TRUE(img->renderer()->isEmpty());
    // With ignoreSize the image takes its size from its picture, as "ImgIcon" does with its 4x4
    // one, so an empty picture leaves it 0 by 0.
    EXPECT_EQ(img->contentSize(), eng::Size(0, 0));
    show(img);
    app.step();  // drawn without a picture
}

TEST_F(UiLayoutTest, NestingDeeperThanTheLimitIsCutWithOneLogLine) {
    std::string doc = R"({"widgetTree": )";
    const int depth = 300;
    // Opens 300 nested widgets, W0 to W299, each left inside its children array. An empty object
    // goes in the innermost array, and the second loop closes one array and one object per level,
    // so the document stays valid JSON.
    for (int i = 0; i < depth; ++i)
        doc += R"({"classname": "Widget", "options": {"name": "W)" + std::to_string(i) +
               R"("}, "children": [)";
    doc += "{}";
    for (int i = 0; i < depth; ++i) doc += "]}";
    doc += "}";
    eng::ui::Widget* w = LayoutReader::build("deep", doc);
    ASSERT_NE(w, nullptr);
    // W0 is the root at depth 0, so the widget numbered kMaxDepth is the last one kept. The names
    // end at W299: the next check proves a cut only while kMaxDepth + 1 is at most 299, so a
    // higher limit needs a larger depth here.
    EXPECT_NE(findByName(w, "W" + std::to_string(LayoutReader::kMaxDepth)), nullptr);
    EXPECT_EQ(findByName(w, "W" + std::to_string(LayoutReader::kMaxDepth + 1)), nullptr);
    EXPECT_EQ(app.countLog("nests deeper"), 1u);
}

}  // namespace
