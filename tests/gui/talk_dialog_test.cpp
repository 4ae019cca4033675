// The talk dialogs (portrait slide, name, revealed text, arrow, guard time)
// and the speech bubble with its typing label.
#include <gtest/gtest.h>

#include <string>

#include "data/resource_manager.h"
#include "engine/nodes/label.h"
#include "engine/nodes/sprite.h"
#include "gui/label_clipping_node.h"
#include "gui/rolling_label.h"
#include "gui/scroll_dailog.h"
#include "gui/talk_dialog.h"
#include "gui/talk_pop.h"
#include "support/dialogue_fixture.h"

namespace {

using zib::RollingLabel;
using zib::TalkDialog;
using zib::TalkPop;

// Plays talk dialogs, the speech bubble and its typing label through simulated frames, and checks
// what is shown at chosen moments. The seconds helper turns a time into whole 1/60 s frames, so
// the checks sit a little before and after each expected change instead of exactly on it. The
// waits within a test add up, and a new show or talk call on the same widget starts its sequence
// over. Callbacks count into locals of the test, which shows both that they ran and that they ran
// once.
class Talk : public gui_test::DialogueStage {
protected:
    TalkDialog* dialog() {
        TalkDialog* d = TalkDialog::create("");
        d->setPosition(400, 50);
        scene->addChild(d);
        return d;
    }
};

TEST_F(Talk, APortraitSlidesInThenTheTextRevealsAndTheArrowFollows) {
    TalkDialog* d = dialog();
    int slid = 0;
    EXPECT_TRUE(d->isTalking()) << "the guard time of a new dialog";
    EXPECT_FALSE(d->canBeEnd());
    d->show(-1, "one\ntwo\nthree", "Hero", "hero", 1.0f, [&] { ++slid; });
    eng::Sprite* portrait = d->portraitSprite();
    ASSERT_TRUE(portrait->isVisible());
    const float p = portrait->contentSize().width;
    EXPECT_FLOAT_EQ(p, 120);
    // The portrait starts just outside the left edge at -400 - 60 = -460 and ends just inside it
    // at -400 + 60 = -340. The name and text stay hidden meanwhile.
    EXPECT_EQ(portrait->position(), eng::Vec2(-400 - p * 0.5f, 153));
    EXPECT_FALSE(d->nameLabel()->isVisible());
    EXPECT_EQ(d->textNode()->opacity(), 0);
    seconds(0.1);
    EXPECT_FALSE(d->canBeEnd()) << "still guarded";
    seconds(0.15);
    EXPECT_EQ(slid, 1) << "once the portrait is in";
    EXPECT_FLOAT_EQ(portrait->position().x, -400 + p * 0.5f);
    EXPECT_TRUE(d->nameLabel()->isVisible());
    EXPECT_EQ(d->nameLabel()->string(), "Hero");
    EXPECT_EQ(d->nameLabel()->color(), (eng::Color3B{255, 215, 76}));
    seconds(0.35);
    EXPECT_TRUE(d->canBeEnd());
    // 0.6 s have passed since show. The slide was over by 0.25 s, so the delay and fade, 0.4 s
    // together, have at least begun to show the text.
    EXPECT_GT(d->textNode()->opacity(), 0) << "fading in after 0.2 s, over 0.2 s";
    seconds(2.4);
    EXPECT_EQ(d->textNode()->opacity(), 255);
    // At 3.0 s the text is fully opaque but the dialog still counts as talking; arrow and end of
    // talking come together, by 3.45 s. So canBeEnd turns true long before isTalking turns false.
    EXPECT_FALSE(d->arrow()->isVisible());
    EXPECT_TRUE(d->isTalking());
    seconds(0.45);
    EXPECT_TRUE(d->arrow()->isVisible()) << "about three seconds after the slide";
    EXPECT_FALSE(d->isTalking());
    EXPECT_EQ(slid, 1);

    // From the right the start is a whole portrait out; ending shows all now.
    d->show(1, "one\ntwo", "Girl", "girl", -1.0f, nullptr);
    // Here the start is 400 + 120 = 520, not 460 as a mirror of the left side would give. The last
    // number passed to show becomes the horizontal scale, and -1 mirrors the picture.
    EXPECT_EQ(portrait->position(), eng::Vec2(400 + p, 153));
    EXPECT_FLOAT_EQ(portrait->scaleX(), -1.0f);
    EXPECT_FALSE(d->arrow()->isVisible());
    seconds(0.5);
    d->endDailog();
    EXPECT_TRUE(d->arrow()->isVisible());
    EXPECT_FALSE(d->isTalking());
    EXPECT_EQ(d->textNode()->line(1)->state(), zib::LabelClippingNode::SHOWN);

    // No portrait: the hidden sprite still slides and the text still starts.
    int none = 0;
    // A picture name of "-1" means no portrait. The slide callback must still come, since the text
    // starts after the slide.
    d->show(-1, "alone", "", "-1", 1.0f, [&] { ++none; });
    EXPECT_FALSE(portrait->isVisible());
    seconds(0.25);
    EXPECT_EQ(none, 1);
    EXPECT_TRUE(d->isStarted());
}

TEST_F(Talk, TheSecondDialogHasNoPortraitAndCallsBackWhenItsTextIsDone) {
    zib::TalkDialog2* d = zib::TalkDialog2::create("");
    scene->addChild(d);
    EXPECT_EQ(d->portraitSprite(), nullptr);
    int done = 0;
    // Unlike the first dialog's callback, which follows the slide, this one follows the text: a
    // single line is done between 0.9 and 1.2 s. The later wait checks that it does not repeat.
    d->show("one line", "Guide", [&] { ++done; });
    EXPECT_TRUE(d->isStarted()) << "at once";
    EXPECT_EQ(d->textNode()->position(), eng::Vec2(-225, 20));
    seconds(0.9);
    EXPECT_EQ(done, 0);
    seconds(0.3);
    EXPECT_EQ(done, 1);
    EXPECT_TRUE(d->arrow()->isVisible());
    seconds(1.0);
    EXPECT_EQ(done, 1);
}

TEST_F(Talk, CharactersAreWholeUtf8Sequences) {
    struct Case {
        std::string text;
        int count;
        int cutAt;
        std::string cut;
    };
    // count and cutAt are in characters, cut is in bytes. In the first case the characters end at
    // bytes 1, 2, 5 and 6, so cutting at 3 keeps 5 bytes. Stray continuation bytes join the
    // character before them. Some literals are split because a hex escape would otherwise swallow
    // the letter after it.
    const Case cases[] = {
        {"ab\xe4\xbd\xa0"
         "c",
         4, 3, "ab\xe4\xbd\xa0"},                         // ASCII and Chinese
        {"\xc3\xa9t\xc3\xa9", 3, 1, "\xc3\xa9"},          // two-byte letters
        {"\xf0\x9f\x98\x80!", 2, 1, "\xf0\x9f\x98\x80"},  // a four-byte emoji
        {"a\x80\x80"
         "b",
         2, 1, "a\x80\x80"},               // stray continuation bytes
        {"a\xe4\xbd", 2, 2, "a\xe4\xbd"},  // cut short at the end
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        std::vector<size_t> ends = RollingLabel::characterEnds(c.text);
        EXPECT_EQ(static_cast<int>(ends.size()), c.count);
        // Matters for the text cut short: its last lead byte announces three bytes but two are
        // left, so the end must stop at the text's size.
        EXPECT_LE(ends.back(), c.text.size());
        RollingLabel* label =
            RollingLabel::create(zib::ResourceManager::instance().getFontConfig(), 200);
        label->setContent(c.text, 1.0f, 200, nullptr);
        EXPECT_EQ(label->getContentByLength(c.cutAt), c.cut);
        // A length beyond the last character gives the whole text.
        EXPECT_EQ(label->getContentByLength(99), c.text);
    }
}

TEST_F(Talk, ABubbleTypesACharacterAnIntervalAndATouchEndsIt) {
    TalkPop* pop = TalkPop::create(18);
    pop->setPosition(300, 300);
    scene->addChild(pop);
    int done = 0;
    pop->talk(std::string(20, 'x'), 0.05f, "dialog1", [&] { ++done; });
    EXPECT_TRUE(pop->isTalking());
    EXPECT_FLOAT_EQ(pop->lineWidth(), 220);
    ASSERT_EQ(pop->group()->childCount(), 1u);
    EXPECT_EQ(pop->group()->children().at(0)->position(), eng::Vec2(-30, 30));
    seconds(0.5);
    // At 0.05 s a character, 0.5 s gives about 10; one either way is allowed for frame rounding.
    const int shown = pop->label()->shown();
    EXPECT_GE(shown, 9);
    EXPECT_LE(shown, 11);
    EXPECT_EQ(pop->label()->label()->string(), std::string(static_cast<size_t>(shown), 'x'));
    seconds(0.55);
    EXPECT_FALSE(pop->label()->isStarted()) << "20 characters in about a second";
    // Typing is over at 1.05 s but the callback waits a further 0.2 s, so it is due by 1.25 s.
    EXPECT_EQ(done, 0);
    seconds(0.2);
    EXPECT_EQ(done, 1) << "0.2 s after the last";

    // A touch anywhere finishes the typing, and the callback follows.
    pop->talk("a longer line that types slowly", 0.5f, "dialog3", [&] { done += 10; });
    EXPECT_FLOAT_EQ(pop->lineWidth(), 330);
    EXPECT_EQ(pop->group()->children().at(0)->position(), eng::Vec2(-40, 40));
    seconds(0.6);
    app.tap(10, 10);
    app.step(1);
    EXPECT_EQ(pop->label()->label()->string(), "a longer line that types slowly");
    seconds(0.25);
    // The callbacks add 1, 10 and 100, so the sum tells which have run: 11 here, 111 at the end.
    EXPECT_EQ(done, 11);

    // An interval of 0 shows everything at once and still ends.
    pop->talk("now", 0, "dialog1", [&] { done += 100; });
    // Checked before any frame runs, so the text must be complete when talk returns; the callback
    // still comes later.
    EXPECT_EQ(pop->label()->label()->string(), "now");
    seconds(0.25);
    EXPECT_EQ(done, 111);
}

}  // namespace
