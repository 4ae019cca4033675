// The markup text widget: its tags, its runs and line breaks, the cut of a
// run that overflows, the shared style, and input that must not hang it.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/nodes/label.h"
#include "engine/nodes/sprite.h"
#include "gui/markup_text.h"
#include "support/dialogue_fixture.h"

namespace {

using zib::MarkupElement;
using zib::MarkupText;

constexpr eng::Color3B kWhite{255, 255, 255};
constexpr eng::Color3B kRed{255, 0, 0};
constexpr eng::Color3B kGreen{0, 255, 0};

class Markup : public gui_test::DialogueStage {
protected:
    // Size 20: a character is 10 wide.
    MarkupText* make(const std::string& text, float width = 100, float height = 25) {
        // With the default width of 100 a line holds ten characters of 10. Tests that need another
        // limit pass their own width.
        MarkupText* m = MarkupText::create(text, "STXINGKA.TTF", 20, {width, height});
        scene->addChild(m);
        return m;
    }
    // A flat view of the parsed elements that needs no layout. Whatever is not text, be it a line
    // break or an image, reads as "<node>", so the order of text and nodes can be compared in one
    // step.
    static std::vector<std::string> texts(const MarkupText* m) {
        std::vector<std::string> out;
        for (const MarkupElement* e : m->elements())
            out.push_back(e->kind == MarkupElement::Kind::Text ? e->text : "<node>");
        return out;
    }
    // This joins the labels of one laid out line and skips its other nodes. It needs formatText()
    // first, since the lines come from the layout and not from the parse.
    static std::string row(const MarkupText* m, size_t line) {
        std::string out;
        for (const eng::Node* n : m->line(line))
            if (auto* label = dynamic_cast<const eng::Label*>(n)) out += label->string();
        return out;
    }
};

TEST_F(Markup, TagsSetTheStyleOfTheRunsTheyHoldAndClosingsGoBackToTheDefaults) {
    MarkupText* m = make(
        "<size=30><outline=1>word</outline></size> <color=0x00FF0000>green</color>"
        "<color=FF0000>six</color><color=0xFF000000>red</color>white"
        "<outline=2=0x0000FF00>o</outline><shadow>s</shadow>"
        "<u=0xFF000000>u</u><link='go'>l</link><fontname=\"x.ttf\">f</fontname>");
    const auto& e = m->elements();
    // The space between two tags is a run of its own, which is why " " stands between "word" and
    // "green".
    ASSERT_EQ(texts(m), (std::vector<std::string>{"word", " ", "green", "six", "red", "white", "o",
                                                  "s", "u", "l", "f"}));
    EXPECT_FLOAT_EQ(e[0]->fontSize, 30);
    EXPECT_EQ(e[0]->outlineSize, 1);
    EXPECT_FLOAT_EQ(e[1]->fontSize, 20) << "back to the opening size";
    // -1 stands for no outline, so it differs from any size a tag sets.
    EXPECT_EQ(e[1]->outlineSize, -1);
    // The bytes are read from the top as red, green and blue, with the lowest left out: 0xFF000000
    // is red, 0x00FF0000 green, 0x0000FF00 blue.
    EXPECT_EQ(e[2]->color, kGreen);
    EXPECT_EQ(e[3]->color, kGreen) << "six digits are green: the low byte is not a colour";
    EXPECT_EQ(e[4]->color, kRed);
    EXPECT_EQ(e[5]->color, kWhite);
    // One tag carries two values here: "2=0x0000FF00" splits at the second "=" into the size 2 and
    // the colour blue.
    EXPECT_EQ(e[6]->outlineSize, 2);
    EXPECT_EQ(e[6]->outlineColor, (eng::Color3B{0, 0, 255}));
    EXPECT_TRUE(e[7]->shadow);
    EXPECT_FALSE(e[8]->shadow);
    EXPECT_TRUE(e[8]->underline);
    EXPECT_EQ(e[8]->underlineColor, kRed);
    // The value may stand in single quotes, in double quotes or bare; the quotes do not become
    // part of it.
    EXPECT_EQ(e[9]->link, "go");
    EXPECT_EQ(e[10]->font, "x.ttf");
    EXPECT_EQ(e[5]->font, "STXINGKA.TTF");

    // The decoration reaches the labels.
    m->formatText();
    auto* word = dynamic_cast<eng::Label*>(m->line(0).at(0));
    ASSERT_NE(word, nullptr);
    EXPECT_EQ(word->outlineSize(), 1);
    EXPECT_FLOAT_EQ(word->fontSize(), 30);
    const eng::Label* shadowed = nullptr;
    // On which line "s" ends up depends on the widths of the runs before it, so the label is
    // looked for among all nodes of the container.
    for (const eng::Node* n : m->container()->children())
        if (auto* label = dynamic_cast<const eng::Label*>(n); label && label->string() == "s")
            shadowed = label;
    ASSERT_NE(shadowed, nullptr);
    EXPECT_TRUE(shadowed->isShadowEnabled());
    EXPECT_EQ(shadowed->shadowOffset(), eng::Size(2, -2));
}

TEST_F(Markup, BadMarkupReadsAsTextAndNeverHangs) {
    struct Case {
        std::string markup;
        std::vector<std::string> texts;
    };
    const Case cases[] = {
        {"<b>bold", {"b>bold"}},            // not a tag of ours: only "<" goes
        {"a<size=20", {"a", "<size=20"}},   // no ">": the rest is text, the parse ends
        {"x<", {"x"}},                      // a last "<"
        {"<shadow>a=b</shadow>", {"a=b"}},  // a value-less tag takes no "=" past ">"
        {"a\nb\nc", {"a", "<node>", "b", "<node>", "c"}},  // every newline breaks
        {"\n", {"<node>"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.markup);
        MarkupText* m = make(c.markup);
        // The elements are there as soon as the widget is made. The layout is then run as well,
        // because it has a loop of its own that must come to an end on such input.
        EXPECT_EQ(texts(m), c.texts);
        m->formatText();
    }
    MarkupText* shadow = make("<shadow>a=b</shadow>");
    EXPECT_TRUE(shadow->elements().at(0)->shadow);
    // The tag ends at its first ">", so the "=" behind it is not its value: the rest, with the
    // last ">", is plain text and the underline keeps black.
    MarkupText* u = make("<u>x=0xFF000000>");
    ASSERT_EQ(texts(u), std::vector<std::string>{"x=0xFF000000>"});
    EXPECT_EQ(u->elements().at(0)->underlineColor, (eng::Color3B{0, 0, 0}));

    // A long text lays out.
    MarkupText* big = make(std::string(5000, 'w'), 300);
    big->formatText();
    // 5000 characters at 30 to a line need 167 lines. The range leaves room for cuts that are made
    // by proportion and may fall a character short.
    EXPECT_GE(big->lineCount(), 160u);
    EXPECT_LE(big->lineCount(), 180u);
}

TEST_F(Markup, AnOverflowingRunIsCutByProportionAndNodesWrapWhole) {
    // 15 characters (150) on a 100 line: about two thirds stay.
    MarkupText* m = make("abcdefghijklmno");
    m->formatText();
    ASSERT_EQ(m->lineCount(), 2u);
    EXPECT_EQ(row(m, 0), "abcdefghij");
    EXPECT_EQ(row(m, 1), "klmno");
    // Lines go down from the top, at anchor (0, 0).
    const eng::Node* first = m->line(0).at(0);
    const eng::Node* second = m->line(1).at(0);
    EXPECT_EQ(first->anchorPoint(), eng::Vec2(0, 0));
    // y counts upwards from the bottom of the 25 high box. The first line hangs from the top edge
    // by its own height, and the next starts where the first one ends.
    EXPECT_FLOAT_EQ(first->position().y, 25 - first->contentSize().height);
    EXPECT_FLOAT_EQ(second->position().y, first->position().y - second->contentSize().height);
    EXPECT_EQ(m->contentSize(), eng::Size(100, 25)) << "the fixed size, whatever the text";

    // A node that does not fit starts a new line whole.
    MarkupText* n = make("abcdefgh");
    eng::Sprite* box = eng::Sprite::createWithSpriteFrameName("Talk/confirm.png");  // 48 wide
    // Eight characters take 80, so the 48 wide node would end at 128 on a line of 100. Unlike a
    // text run it cannot be split.
    n->pushBackElement(MarkupElement::createNode(1, kWhite, 255, box));
    n->formatText();
    ASSERT_EQ(n->lineCount(), 2u);
    EXPECT_EQ(n->line(1).at(0), box);

    // Multi-byte characters are cut whole.
    MarkupText* wide =
        make("\xe4\xbd\xa0\xe5\xa5\xbd\xe4\xbd\xa0\xe5\xa5\xbd\xe4\xbd\xa0\xe5\xa5\xbd",
             50);  // six CJK characters, 20 each
    wide->formatText();
    ASSERT_GE(wide->lineCount(), 2u);
    // Two characters take 40 and a third would need 60 of the 50. One character is three bytes, so
    // the expected row is six bytes long; a cut counted in bytes could end inside a character.
    EXPECT_EQ(row(wide, 0), "\xe4\xbd\xa0\xe5\xa5\xbd");

    // Width 0 does not wrap; a glyph wider than the line still moves on.
    MarkupText* flat = make("abcdefghijklmno", 0);
    flat->formatText();
    EXPECT_EQ(flat->lineCount(), 1u);
    MarkupText* narrow = make("abc", 5);
    narrow->formatText();
    // No glyph of 10 fits into 5, yet each line takes one. Without that the layout would never get
    // past the first character.
    EXPECT_EQ(narrow->lineCount(), 3u);
}

TEST_F(Markup, TheSameMarkupDoesNoWorkAndLayoutWaitsForTheDraw) {
    MarkupText* m = make("one");
    EXPECT_TRUE(m->needsLayout());
    m->setString("two");
    m->setString("three");
    app.step(1);
    // Setting a text only marks the layout as due. The first text and the two changes are laid out
    // together in the next frame, so the counter stands at 1 and not 3.
    EXPECT_EQ(m->layouts(), 1) << "once before the draw, for any number of changes";
    m->setString("three");
    EXPECT_FALSE(m->needsLayout());
    app.step(1);
    EXPECT_EQ(m->layouts(), 1);
    // The spacing marks the layout as due just as a new text does, although the elements stay the
    // same.
    m->setVerticalSpace(4);
    app.step(1);
    EXPECT_EQ(m->layouts(), 2);
}

TEST_F(Markup, AnOpenColourRunsOnIntoTheNextTextUntilANewWidgetOrAReset) {
    MarkupText* a = make("<color=0xFF000000>red");
    MarkupText* b = make("plain");
    EXPECT_EQ(b->elements().at(0)->color, kWhite) << "a new widget starts from the defaults";
    // The style that tags change is shared between the widgets. This text never closes its colour,
    // so the next text that is set starts in red, even in another widget.
    a->setString("<color=0xFF000000>red again");
    b->setString("goes on red");
    EXPECT_EQ(b->elements().at(0)->color, kRed);
    // This is a static call: it puts the shared style back to the defaults and needs no widget.
    MarkupText::resetStyle();
    b->setString("white again");
    EXPECT_EQ(b->elements().at(0)->color, kWhite);
}

TEST_F(Markup, ImagesAreFramesWithAScaleAndTheAdaptingModeIsOneLine) {
    MarkupText* m = make("<img='Talk/confirm.png|0.5'>a<img='Talk/none.png'>b");
    // The second image names a frame that gives no element at all: "b" follows "a" directly, and
    // nothing stands in for the image.
    ASSERT_EQ(texts(m), (std::vector<std::string>{"<node>", "a", "b"}));
    EXPECT_FLOAT_EQ(m->elements().at(0)->node->scaleX(), 0.5f);
    // In this mode the widget takes its size from its content, so the width of 100 given at
    // creation no longer holds.
    m->ignoreContentAdaptWithSize(true);
    m->formatText();
    EXPECT_EQ(m->lineCount(), 1u);
    // 48 x 0.5 + two characters of 10.
    EXPECT_FLOAT_EQ(m->contentSize().width, 44);
}

}  // namespace
