// The rolling notice banner on a bare stage: its wait, its plays of 15 s, the
// queue's last notice first, and the notices it refuses.
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "app/consts.h"
#include "app/visible_rect.h"
#include "engine/nodes/clip.h"
#include "engine/nodes/label.h"
#include "gui/ad_notice_layer.h"
#include "support/gui_fixture.h"

namespace {

using zib::CAdNoticeLayer;
using zib::Notice;

// Gives each test a banner of its own. The banner is a singleton that would otherwise carry its
// queue and timers into the next test, so it is destroyed after each one, while the stage still
// stands.
class AdNotice : public gui_test::Stage {
protected:
    void TearDown() override {
        CAdNoticeLayer::destroyInstance();
        Stage::TearDown();
    }
    static CAdNoticeLayer* banner() { return CAdNoticeLayer::getInstance(); }
    static bool add(const std::string& text, int times) {
        // The banner takes ownership of the notice, even if it refuses it; the result tells
        // whether it was queued.
        return banner()->addNotice(std::make_unique<Notice>(text, times));
    }
    std::string rolling() const {
        eng::Label* label = banner()->rollingLabel();
        // An empty string stands for no label, so a failed comparison reports text instead of
        // reading through null.
        return label ? label->string() : "";
    }
};

TEST_F(AdNotice, AHiddenStripNearTheTop) {
    CAdNoticeLayer* layer = banner();
    ASSERT_NE(layer, nullptr);
    EXPECT_EQ(layer, CAdNoticeLayer::sm_pIntance);
    EXPECT_FALSE(layer->isVisible());
    EXPECT_EQ(layer->parent(), nullptr);
    const eng::Rect& visible = VisibleRect::getVisibleRect();
    EXPECT_FLOAT_EQ(layer->position().x, VisibleRect::center().x);
    EXPECT_FLOAT_EQ(layer->position().y, visible.origin.y + visible.size.height - 55);
    ASSERT_NE(layer->clip(), nullptr);
    EXPECT_FLOAT_EQ(layer->clip()->contentSize().width, 570);
    EXPECT_FLOAT_EQ(layer->clip()->position().x, 15);
}

TEST_F(AdNotice, OpeningWithAnEmptyQueueDoesNothing) {
    banner()->openAutoAdNotice(true, scene);
    EXPECT_EQ(banner()->parent(), nullptr);
    EXPECT_FALSE(banner()->isRunning());
    app.advance(3);
    EXPECT_FALSE(banner()->isVisible());
}

// The number of plays is counted down, so a notice must start with at least one. Refused notices
// leave the queue empty, and opening the banner then does nothing.
TEST_F(AdNotice, NoticesWithoutAPlayAreRefused) {
    for (int times : {0, -1, -100}) {
        SCOPED_TRACE(times);
        EXPECT_FALSE(add("never ends", times));
    }
    EXPECT_FALSE(banner()->addNotice(nullptr));
    EXPECT_EQ(banner()->noticeCount(), 0u);
    banner()->openAutoAdNotice(true, scene);
    EXPECT_EQ(banner()->parent(), nullptr);
}

TEST_F(AdNotice, ANoticeOfThreePlaysRollsThriceThenTheStripHides) {
    ASSERT_TRUE(add("The fair opens at dusk", 3));
    banner()->openAutoAdNotice(true, scene);
    EXPECT_EQ(banner()->parent(), scene);
    EXPECT_EQ(banner()->localZOrder(), 50);
    EXPECT_TRUE(banner()->isRunning());
    // 1.9 s falls short of the two seconds and the next 0.2 s crosses them, so the first play
    // starts at about 2 s.
    app.advance(1.9);
    EXPECT_FALSE(banner()->isVisible()) << "two seconds of wait";
    app.advance(0.2);
    ASSERT_TRUE(banner()->isVisible());
    ASSERT_NE(banner()->rollingLabel(), nullptr);
    eng::Label* first = banner()->rollingLabel();
    EXPECT_EQ(first->string(), "The fair opens at dusk");
    EXPECT_EQ(first->textColor(), zib::Consts::TUHAO_GOLD);
    const float y = banner()->clip()->contentSize().height / 2 - 3;
    EXPECT_FLOAT_EQ(first->position().y, y);
    EXPECT_LE(first->position().x, 15 + 570.0f);
    // A play is deducted when it starts, not when it ends: 3 has become 2 while the first is still
    // rolling.
    EXPECT_EQ(banner()->current()->times, 2);
    // Three plays of 15 s each, one after another, each its own label.
    app.advance(7);
    EXPECT_LT(first->position().x, 300) << "moving left";
    // The clock reaches 17.1 s, just after the second play began at 2 + 15 = 17 s. The later steps
    // of 15 s land just after 32 s and 47 s, the start of the third play and its end.
    app.advance(8);
    ASSERT_NE(banner()->current(), nullptr);
    EXPECT_EQ(banner()->current()->times, 1);
    EXPECT_TRUE(banner()->isVisible());
    EXPECT_EQ(banner()->clip()->childCount(), 1u) << "the first play's label is gone";
    app.advance(15);
    ASSERT_NE(banner()->current(), nullptr);
    // Zero plays left does not end the notice: the third is still rolling, and the notice leaves
    // the queue when that is over.
    EXPECT_EQ(banner()->current()->times, 0);
    EXPECT_EQ(rolling(), "The fair opens at dusk");
    app.advance(15);
    EXPECT_FALSE(banner()->isVisible());
    EXPECT_EQ(banner()->noticeCount(), 0u);
    EXPECT_EQ(banner()->current(), nullptr);
    EXPECT_EQ(banner()->clip()->childCount(), 0u) << "every label removed";
}

TEST_F(AdNotice, TheNoticeAddedLastPlaysFirstAndAFinishedOneLeavesByIdentity) {
    ASSERT_TRUE(add("first", 1));
    ASSERT_TRUE(add("second", 1));
    banner()->openAutoAdNotice(true, scene);
    app.advance(2.1);
    EXPECT_EQ(rolling(), "second");
    // Queued while "second" rolls: it is the queue's last element now.
    ASSERT_TRUE(add("third", 2));
    app.advance(15);
    EXPECT_EQ(rolling(), "third");
    EXPECT_EQ(banner()->noticeCount(), 2u) << "\"second\" went, not the notice behind it";
    // "third" has two plays and uses both before the older "first" gets its turn.
    app.advance(15);
    EXPECT_EQ(rolling(), "third");
    app.advance(15);
    EXPECT_EQ(rolling(), "first");
    app.advance(15);
    EXPECT_FALSE(banner()->isVisible());
    EXPECT_EQ(banner()->noticeCount(), 0u);
}

TEST_F(AdNotice, ClosingTakesTheStripOffAndAReopeningWaitsAgain) {
    ASSERT_TRUE(add("closed early", 2));
    banner()->openAutoAdNotice(true, scene);
    app.advance(2.1);
    ASSERT_TRUE(banner()->isVisible());
    banner()->openAutoAdNotice(false, scene);
    EXPECT_EQ(banner()->parent(), nullptr);
    EXPECT_FALSE(banner()->isRunning());
    app.advance(20);
    // The first play had already been deducted when the strip was closed, so one of two is left,
    // and the 20 s off the stage do not use it up.
    EXPECT_EQ(banner()->current()->times, 1) << "nothing plays off the stage";
    eng::Node* other = eng::Node::create();
    scene->addChild(other);
    banner()->openAutoAdNotice(true, other);
    EXPECT_EQ(banner()->parent(), other);
    EXPECT_FLOAT_EQ(banner()->waited(), 0);
    // Thirty seconds cover the wait and one play, 2 + 15 = 17 s, but not two plays, 32 s. A play
    // ended by closing is therefore not made again.
    app.advance(30);
    EXPECT_EQ(banner()->current(), nullptr);
    EXPECT_FALSE(banner()->isVisible());
}

}  // namespace

namespace {

// The banner's parent goes away in the middle of a play (a scene left):
// opened on another parent, it waits again and makes that play again rather
// than showing a label that no longer moves.
TEST_F(AdNotice, APlayCutShortByItsParentGoingIsMadeAgain) {
    ASSERT_TRUE(add("the parent goes", 2));
    eng::Node* holder = eng::Node::create();
    scene->addChild(holder);
    banner()->openAutoAdNotice(true, holder);
    app.advance(2.1);
    ASSERT_NE(banner()->rollingLabel(), nullptr);
    EXPECT_EQ(banner()->current()->times, 1);
    // Nobody closes the banner here; it loses its parent because the holder goes away, and the
    // label's movement is cut off with it.
    holder->removeFromParent(true);
    EXPECT_EQ(banner()->parent(), nullptr);
    banner()->openAutoAdNotice(true, scene);
    EXPECT_EQ(banner()->rollingLabel(), nullptr);
    EXPECT_FALSE(banner()->isVisible());
    // The interrupted play is given back, 1 + 1 = 2, and deducted again when it restarts after the
    // wait.
    EXPECT_EQ(banner()->current()->times, 2);
    app.advance(2.1);
    ASSERT_NE(banner()->rollingLabel(), nullptr);
    EXPECT_EQ(banner()->current()->times, 1);
    // Two full plays from the 2 s mark end at 32 s, and the clock now stands at 33.1 s.
    app.advance(31);
    EXPECT_EQ(banner()->noticeCount(), 0u);
    EXPECT_FALSE(banner()->isVisible());
}

}  // namespace
