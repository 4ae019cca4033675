// Labels: fixed metrics, wrapping, dimensions, outline, font fallback, and
// character-map labels.
#include <gtest/gtest.h>

#include "engine/core/engine.h"
#include "engine/core/scene.h"
#include "engine/nodes/char_map_label.h"
#include "engine/nodes/font_metrics.h"
#include "engine/nodes/label.h"
#include "engine/testing/headless_app.h"

namespace {

// ZIB_FIXTURES_DIR is a macro that must expand to something a std::string can be built from. The
// tests that open pictures or fonts get this folder through fixtureApp().
const std::string kFixtures = std::string(ZIB_FIXTURES_DIR) + "/engine";

eng_testing::HeadlessOptions fixtureApp() {
    eng_testing::HeadlessOptions o;
    o.content = kFixtures;
    return o;
}

// Keeps just the text of each line, so a wrapping result can be compared with a plain list of
// strings in one assertion.
std::vector<std::string> lineTexts(const eng::Label& l) {
    std::vector<std::string> out;
    for (const auto& line : l.lines()) out.push_back(line.text);
    return out;
}

TEST(Label, ADefaultTtfConfigHasSize12AndNothingElse) {
    eng::TtfConfig c;
    EXPECT_EQ(c.fontFilePath, "");
    EXPECT_EQ(c.fontSize, 12);
    EXPECT_EQ(c.glyphs, eng::GlyphCollection::Dynamic);
    EXPECT_EQ(c.customGlyphs, "");
    EXPECT_FALSE(c.distanceFieldEnabled);
    EXPECT_EQ(c.outlineSize, 0);
}

// A half-width character is half the font size wide, a full-width one the whole size, and a line
// is 1.25 times the size high. So "abc" at 20 is 3 * 10 = 30 by 25. An outline adds its size on
// both sides: with outline 2 that becomes 30 + 4 = 34 by 25 + 4 = 29. With a line break the widest
// line counts: "cdef" at 10 gives 4 * 5 = 20.
TEST(Label, SizesFollowTheFixedMetrics) {
    eng_testing::HeadlessApp app;
    struct Case {
        const char* text;
        float size;
        int outline;
        eng::Size expected;
    } cases[] = {
        {"", 20, 0, {0, 0}},
        {"", 20, 3, {0, 0}},  // empty stays empty, outline or not
        {"abc", 20, 0, {30, 25}},
        {"中文", 20, 0, {40, 25}},
        {"a中", 10, 0, {15, 12.5f}},
        {"\u10FF\u1100", 10, 0, {15, 12.5f}},  // the last half-width code point, the first full one
        {"ab\ncdef", 10, 0, {20, 25}},
        {"abc", 20, 2, {34, 29}},
    };
    for (const auto& c : cases) {
        eng::Label* l = eng::Label::createWithSystemFont(c.text, "Arial", c.size);
        if (c.outline) l->enableOutline({0, 0, 0, 255}, c.outline);
        EXPECT_EQ(l->contentSize(), c.expected) << c.text;
    }
}

// The limit is inclusive: "ab你好" is 2 * 5 + 2 * 10 = 30 and still fits a width of 30. In "hello
// world 你好世界" the first eleven characters take 55, the space brings them to 60, and the next
// character would reach 70, so the break falls there and the dropped space leaves a width of 55. A
// width of 0 means no wrapping.
TEST(Label, WrapsAMixedLatinAndCjkTextAtTheMaximumWidth) {
    eng_testing::HeadlessApp app;
    // Size 10: Latin 5 wide, CJK 10 wide, lines 12.5 high.
    struct Case {
        const char* text;
        float width;
        std::vector<std::string> lines;
        eng::Size size;
    } cases[] = {
        // The word that would overflow moves down; the space at the break goes.
        {"hello world 你好世界", 60, {"hello world", "你好世界"}, {55, 25}},
        // CJK breaks anywhere, also inside a run.
        {"你好世界你好世界", 60, {"你好世界你好", "世界"}, {60, 25}},
        {"ab你好世界", 30, {"ab你好", "世界"}, {30, 25}},
        // A word longer than the width is cut by characters.
        {"abcdefghijklmnop", 30, {"abcdef", "ghijkl", "mnop"}, {30, 37.5f}},
        {"go abcdefghij", 30, {"go", "abcdef", "ghij"}, {30, 37.5f}},
        // "\n" always breaks; leading spaces stay.
        {"  ab\ncd ef", 100, {"  ab", "cd ef"}, {25, 25}},
        {"ab cd", 0, {"ab cd"}, {25, 12.5f}},
    };
    for (const auto& c : cases) {
        eng::TtfConfig config;
        config.fontSize = 10;
        // The widths in the table are whole numbers, so the cast to int loses nothing. A new
        // fractional width would be cut down before it reached the label.
        eng::Label* l = eng::Label::createWithTTF(config, c.text, eng::TextHAlignment::Left,
                                                  static_cast<int>(c.width));
        EXPECT_EQ(lineTexts(*l), c.lines) << c.text;
        EXPECT_EQ(l->contentSize(), c.size) << c.text;
        // Measuring again gives the same answer.
        l->setString(c.text);
        EXPECT_EQ(l->contentSize(), c.size) << c.text;
    }
}

TEST(Label, DimensionsAreReportedAndTheirWidthWraps) {
    eng_testing::HeadlessApp app;
    // The content size is the given 50 by 80, although the two wrapped lines measure just 45 by
    // 25.
    eng::Label* l = eng::Label::createWithSystemFont("aaaa bbbb cccc", "Arial", 10, {50, 80});
    EXPECT_EQ(l->contentSize(), (eng::Size{50, 80}));
    EXPECT_EQ(lineTexts(*l), (std::vector<std::string>{"aaaa bbbb", "cccc"}));  // 45 fits in 50
    // Zero for both lifts the wrap limit and the fixed size: the 14 characters go back on one line
    // of 14 * 5 = 70.
    l->setDimensions(0, 0);
    EXPECT_EQ(l->contentSize(), (eng::Size{70, 12.5f}));
    l->setDimensions(50, 0);  // the width fixed, the height measured
    // The fixed width is reported as 50 even though the longest line is 45. The height is two
    // lines of 12.5.
    EXPECT_EQ(l->contentSize(), (eng::Size{50, 25}));
}

TEST(Label, AMissingOrBrokenFontFallsBackToTheSystemFontOfThatName) {
    eng_testing::HeadlessApp app(fixtureApp());
    struct Case {
        const char* file;
        bool system;
    } cases[] = {{"tiny.ttf", false}, {"STXINGKA.TTF", true}, {"broken.ttf", true}};
    for (const auto& c : cases) {
        // Clearing the log for each font makes the count below belong to this font alone.
        app.clearLog();
        eng::Label* l = eng::Label::createWithTTF("abc", c.file, 28);
        ASSERT_NE(l, nullptr);
        EXPECT_EQ(l->isSystemFont(), c.system) << c.file;
        // Falling back leaves exactly one log line, and a font that loads leaves none.
        EXPECT_EQ(app.logLines().size(), c.system ? 1u : 0u) << c.file;
        if (c.system) {
            // The requested file name, extension included, becomes the system font name.
            EXPECT_EQ(l->systemFontName(), c.file);
        }
        EXPECT_EQ(l->fontSize(), 28);
        // Three half-width characters of 14 make 42, and 28 * 1.25 makes 35.
        EXPECT_EQ(l->contentSize(), (eng::Size{42, 35}));  // measured the same either way
    }
}

TEST(Label, KeepsItsTextExactlyAndDrawsItWithItsEffects) {
    eng_testing::HeadlessApp app;
    auto* scene = eng::Scene::create();
    // The last byte, FF, cannot occur in valid UTF-8. The label must still hand back and draw the
    // same bytes, neither dropping nor replacing it.
    std::string text = "Lv.3 \xE2\x98\x85 \xF0\x9F\x98\x80 \xFF";  // star, emoji, a stray byte
    eng::Label* l = eng::Label::createWithSystemFont(text, "Arial", 20);
    EXPECT_EQ(l->string(), text);
    l->enableShadow({0, 0, 0, 255}, {2, -2}, 0);
    l->setTextColor({244, 148, 42, 255});
    EXPECT_TRUE(l->isShadowEnabled());
    scene->addChild(l);
    app.engine().replaceScene(scene);
    app.step();
    auto list = app.drawList();
    // The shadow adds no command of its own: text and effects travel in one command.
    ASSERT_EQ(list.size(), 1u);
    EXPECT_EQ(list[0].text, text);
    EXPECT_EQ(list[0].fontSize, 20);
    EXPECT_EQ(list[0].color, (eng::Color4B{244, 148, 42, 255}));
    EXPECT_EQ(app.teardown(), 0);
}

TEST(CharMapLabel, CellsFromTheStartCharacterAndCharactersOutsideSkipped) {
    eng_testing::HeadlessApp app(fixtureApp());
    // pic4.png cut into 2x2 cells: '0'..'3'.
    eng::CharMapLabel* l = eng::CharMapLabel::create("0123", "pic4.png", 2, 2, '0');
    ASSERT_NE(l, nullptr);
    // Four cells of 2 by 2 side by side: 4 * 2 = 8 wide, 2 high.
    EXPECT_EQ(l->contentSize(), (eng::Size{8, 2}));
    app.clearLog();
    l->setString("3x9");
    // 'x' and '9' lie outside '0'..'3', so they take no cell and no width: the label is one cell
    // wide. Both together cost a single log line.
    EXPECT_EQ(l->shownCount(), 1u);
    EXPECT_EQ(l->contentSize(), (eng::Size{2, 2}));
    EXPECT_EQ(app.logLines().size(), 1u);

    auto* scene = eng::Scene::create();
    l->setString("31");
    scene->addChild(l);
    app.engine().replaceScene(scene);
    app.step();
    auto list = app.drawList();
    ASSERT_EQ(list.size(), 1u);
    // Two characters at four vertices each.
    ASSERT_EQ(list[0].vertices.size(), 8u);
    // '3' is the bottom-right cell: u 0.5..1, v 0.5..1 (bottom-left vertex first).
    EXPECT_EQ(list[0].vertices[0].texCoord, (eng::Vec2{0.5f, 1}));
    // Vertex 3 is the top-right corner of the first quad. v grows downwards, so its v is smaller
    // than that of vertex 0.
    EXPECT_EQ(list[0].vertices[3].texCoord, (eng::Vec2{1, 0.5f}));
    // Vertex 4 opens the second quad, which starts one cell width to the right.
    EXPECT_EQ(list[0].vertices[4].position, (eng::Vec2{2, 0}));
    EXPECT_EQ(app.teardown(), 0);
}

TEST(CharMapLabel, AMissingPictureGivesAnEmptyLabelNotNull) {
    eng_testing::HeadlessApp app(fixtureApp());
    app.clearLog();
    eng::CharMapLabel* l = eng::CharMapLabel::create("123", "Number/comNum.png", 51, 65, '0');
    ASSERT_NE(l, nullptr);
    EXPECT_EQ(app.logLines().size(), 1u);
    EXPECT_EQ(l->texture(), nullptr);
    auto* scene = eng::Scene::create();
    scene->addChild(l);
    app.engine().replaceScene(scene);
    // Changing the text must work without a texture too. The label stays in the scene and emits no
    // command.
    l->setString("456");
    app.step();
    EXPECT_TRUE(app.drawList().empty());
    EXPECT_EQ(app.teardown(), 0);
}

}  // namespace
