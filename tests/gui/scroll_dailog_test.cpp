// The dialogue lines: the colour codes of one line, its wipe, and the
// seven-line dialogue that reveals its lines one after another.
#include <gtest/gtest.h>

#include <string>

#include "data/resource_manager.h"
#include "engine/nodes/shape.h"
#include "gui/label_clipping_node.h"
#include "gui/markup_text.h"
#include "gui/scroll_dailog.h"
#include "support/dialogue_fixture.h"

namespace {

using zib::LabelClippingNode;
using zib::MarkupElement;
using zib::ScrollDailog;

constexpr eng::Color3B kWhite{255, 255, 255};
constexpr eng::Color3B kRed{255, 0, 0};

class Dialogue : public gui_test::DialogueStage {
protected:
    // The step is the distance between two lines. The callback adds to a counter that runs on
    // through the whole test, whatever dialogue text is set.
    ScrollDailog* make(float step = 25) {
        eng::TtfConfig config = zib::ResourceManager::instance().getFontConfig();
        config.fontSize = 18;
        ScrollDailog* d = ScrollDailog::createWithParam(config, step);
        d->setCallBackFunc([this] { ++called; });
        scene->addChild(d);
        return d;
    }
    // The text elements of line k.
    static const eng::RefVector<MarkupElement>& parts(ScrollDailog* d, int k) {
        // The parsed elements are compared rather than the raw text, as they carry the colour,
        // size and outline of each piece.
        return d->line(k)->markup()->elements();
    }
    int called = 0;
};

TEST_F(Dialogue, ColourCodesBecomeMarkupAtTheLinesSizeWithAnOutline) {
    // A bare # closes the open colour. Here #g and #b are never closed, so both colour tags stay
    // open and just the outline and size tags end the string.
    EXPECT_EQ(LabelClippingNode::parse("#rword# rest #gg#bb", 18),
              "<size=18><outline=1><color=0xFF000000>word</color> rest "
              "<color=0x00FF0000>g<color=0x87B9FF00>b</outline></size>");
    ScrollDailog* d = make();
    d->setContent("#rword# rest", 0, 18);
    const auto& e = parts(d, 0);
    // The closing # splits the line in two; the second piece keeps its leading space and is white
    // again.
    ASSERT_EQ(e.size(), 2u);
    EXPECT_EQ(e[0]->text, "word");
    EXPECT_EQ(e[0]->color, kRed);
    EXPECT_EQ(e[0]->outlineSize, 1);
    EXPECT_FLOAT_EQ(e[0]->fontSize, 18);
    EXPECT_EQ(e[1]->text, " rest");
    EXPECT_EQ(e[1]->color, kWhite);
}

TEST_F(Dialogue, ThreeLinesRevealTopDownEachOverASecondThenCallBackOnce) {
    ScrollDailog* d = make(25);
    d->resetDailog();
    d->setContent("one\ntwo\nthree", 0, 18);
    EXPECT_EQ(d->lineCount(), 3);
    for (int k = 0; k < 3; ++k) {
        EXPECT_EQ(d->line(k)->state(), LabelClippingNode::READY);
        // With a step of 25 the lines stand at 0, -25 and -50, so the text grows downwards from
        // the node's origin.
        EXPECT_EQ(d->line(k)->position(), eng::Vec2(0, -25.0f * static_cast<float>(k)));
        EXPECT_EQ(d->line(k)->parent(), nullptr) << "a child once first revealed";
        EXPECT_FLOAT_EQ(d->line(k)->duration(), 1.0f) << "a full line in a second";
    }
    d->startDailog();
    // Half of the first line's second has passed, so its mask is about half way. A range is
    // checked because time moves in whole frames.
    seconds(0.5);
    EXPECT_EQ(d->line(0)->state(), LabelClippingNode::REVEALING);
    EXPECT_EQ(d->line(0)->parent(), d);
    EXPECT_GT(d->line(0)->mask()->position().x, 300.0f);
    EXPECT_LT(d->line(0)->mask()->position().x, 400.0f);
    EXPECT_EQ(d->line(1)->state(), LabelClippingNode::READY);
    // 1.5 seconds in all: the first line is done and the second is half way.
    seconds(1.0);
    EXPECT_EQ(d->line(0)->state(), LabelClippingNode::SHOWN);
    EXPECT_FLOAT_EQ(d->line(0)->mask()->position().x, ScrollDailog::LINE_WIDTH);
    EXPECT_EQ(d->line(1)->state(), LabelClippingNode::REVEALING);
    // 2.9 seconds in all, just short of the three the lines need; the next 0.3 carries it past the
    // end.
    seconds(1.4);
    EXPECT_EQ(called, 0);
    EXPECT_EQ(d->line(2)->state(), LabelClippingNode::REVEALING);
    seconds(0.3);
    EXPECT_EQ(called, 1);
    EXPECT_FALSE(d->isRunning());
    seconds(1.0);
    EXPECT_EQ(called, 1) << "once";
}

TEST_F(Dialogue, LinesSplitAtNewlinesOnlyAndSevenAtMost) {
    ScrollDailog* d = make();
    struct Case {
        std::string text;
        int lines;
        std::string first;
    };
    const Case cases[] = {
        {"the winner wins", 1, "the winner wins"},  // a letter n is a letter
        {"stored\\nbreak", 2, "stored"},            // a backslash-n from a table
        {"", 1, ""},                                // an empty text is one empty line
        {"1\n2\n3\n4\n5\n6\n7\n8\n9", 7, "1"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        // The log is cleared for each case, so that the warning of one text is not counted for the
        // next.
        app.clearLog();
        d->resetDailog();
        d->setContent(c.text, 0, 18);
        EXPECT_EQ(d->lineCount(), c.lines);
        std::string first;
        // A line may consist of several elements, so its text is joined again before it is
        // compared.
        for (const MarkupElement* e : parts(d, 0)) first += e->text;
        EXPECT_EQ(first, c.first);
        // The nine-line text is cut to seven and logged once; the shorter texts must log nothing.
        EXPECT_EQ(app.countLog("a dialogue text of 9 lines shows its first 7"),
                  c.lines == 7 ? 1u : 0u);
    }
    // The empty line is revealed like any other: about a second.
    d->resetDailog();
    d->setContent("", 0, 18);
    d->startDailog();
    seconds(0.9);
    EXPECT_EQ(called, 0);
    // 1.1 seconds in all. The cases above never start the dialogue, so the counter was still at
    // zero.
    seconds(0.2);
    EXPECT_EQ(called, 1);
}

TEST_F(Dialogue, EndingDuringTheSecondLineShowsAllAndCallsNobody) {
    ScrollDailog* d = make();
    d->resetDailog();
    d->setContent("one\ntwo\nthree", 0, 18);
    d->startDailog();
    // 1.3 seconds falls inside the second line, which runs from 1.0 to 2.0.
    seconds(1.3);
    ASSERT_EQ(d->line(1)->state(), LabelClippingNode::REVEALING);
    d->endDailog();
    EXPECT_FALSE(d->isRunning());
    // The loop runs over all LINES and not just the three in use: unused lines are shown and
    // attached as well.
    for (int k = 0; k < ScrollDailog::LINES; ++k) {
        EXPECT_EQ(d->line(k)->state(), LabelClippingNode::SHOWN) << k;
        EXPECT_EQ(d->line(k)->parent(), d) << k;
    }
    // Longer than the 1.7 seconds the reveal still had to go, so a callback left pending would
    // have come by now.
    seconds(3.0);
    EXPECT_EQ(called, 0);
}

TEST_F(Dialogue, AColourRunsOnOverTheLinesOfOneTextOnly) {
    ScrollDailog* d = make();
    d->resetDailog();
    d->setContent("#rred\nstill red#white", 0, 18);
    EXPECT_EQ(parts(d, 0).at(0)->color, kRed);
    // In "still red#white" the code is #w, so the parts are "still red", red from the line above,
    // and "hite" in white.
    ASSERT_EQ(parts(d, 1).size(), 2u);
    EXPECT_EQ(parts(d, 1).at(0)->color, kRed);
    EXPECT_EQ(parts(d, 1).at(1)->color, kWhite);
    d->resetDailog();
    // The red is left open on purpose; after a reset and a new text it must not carry over.
    d->setContent("#ropen", 0, 18);
    d->resetDailog();
    d->setContent("plain", 0, 18);
    EXPECT_EQ(parts(d, 0).at(0)->color, kWhite) << "a new text starts white";
}

}  // namespace
