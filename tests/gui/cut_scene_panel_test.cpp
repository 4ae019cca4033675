// The cut-scene panel: speakers' portraits that stay or slide, the names,
// and the two touches that complete and then finish a line.
#include <gtest/gtest.h>

#include <string>

#include "data/level_data.h"
#include "data/template_reader.h"
#include "engine/nodes/label.h"
#include "engine/nodes/sprite.h"
#include "gui/cut_scene_panel.h"
#include "gui/scroll_dailog.h"
#include "support/dialogue_fixture.h"

namespace {

using zib::CutSceneData;
using zib::CutScenePanel;

// Position 0 puts the speaker on the left and 1 on the right.
CutSceneData line(const std::string& who, int position, const std::string& text) {
    CutSceneData d;
    d.charName = who;
    d.position = position;
    d.lines = text;
    return d;
}

class CutScene : public gui_test::DialogueStage {
protected:
    CutScenePanel* make() {
        CutScenePanel* p = CutScenePanel::create();
        p->setPosition(400, 240);
        p->setFinishedCallback([this] { ++finished; });
        scene->addChild(p);
        return p;
    }
    // Both touches of a line: the text whole, then the line read.
    void readLine(CutScenePanel* p) {
        p->onSkipClick();
        p->onSkipClick();
        // A frame passes so that the finish is through before the next line is given.
        app.step(1);
    }
    int finished = 0;
};

TEST_F(CutScene, TheSameLeftSpeakerKeepsThePortraitAndTheTextStartsAtOnce) {
    CutScenePanel* p = make();
    const CutSceneData first = line("hero", 0, "We go on.");
    p->updateCutSceneView(&first);
    EXPECT_EQ(p->nameLabel()->string(), zib::languageText(53));
    app.step(2);
    eng::Sprite* hero = p->leftPortrait();
    ASSERT_NE(hero, nullptr);
    const float w = hero->contentSize().width;
    // The panel stands at x 400, so -400 in its own coordinates is x 0 of the scene; the portrait
    // comes to rest half its width to the right of that.
    EXPECT_LT(hero->position().x, -400 + w * 0.5f) << "sliding in";
    seconds(0.25);
    EXPECT_FLOAT_EQ(hero->position().x, -400 + w * 0.5f);
    EXPECT_EQ(p->step(), 0) << "the text reveals";
    EXPECT_TRUE(p->textNode()->isRunning());

    // The first touch completes the text, the second finishes the line.
    p->onSkipClick();
    EXPECT_FALSE(p->textNode()->isRunning());
    app.step(2);
    EXPECT_EQ(finished, 0);
    p->onSkipClick();
    app.step(1);
    EXPECT_EQ(finished, 1);
    p->onSkipClick();
    app.step(2);
    EXPECT_EQ(finished, 1) << "no line, nothing to finish";

    const CutSceneData second = line("hero", 0, "Quietly.");
    p->updateCutSceneView(&second);
    // Three frames are far shorter than the 0.25 s allowed for a slide, so step 0 here means the
    // text began without one.
    app.step(3);
    EXPECT_EQ(p->leftPortrait(), hero) << "the same sprite";
    EXPECT_EQ(hero->color(), (eng::Color3B{255, 255, 255}));
    EXPECT_EQ(p->step(), 0) << "no slide to wait for";
}

TEST_F(CutScene, ANewRightSpeakerSlidesTheOldOneOutAndTheNewOneIn) {
    CutScenePanel* p = make();
    const CutSceneData hero = line("hero", 0, "Who goes there?");
    const CutSceneData girl = line("girl", 1, "A friend.");
    const CutSceneData heroRight = line("hero", 1, "Not mine.");
    p->updateCutSceneView(&hero);
    // Long enough for the slide to end, so the two touches of readLine() meet a text that is
    // already revealing.
    seconds(0.3);
    readLine(p);
    p->updateCutSceneView(&girl);
    seconds(0.3);
    eng::Sprite* left = p->leftPortrait();
    eng::Sprite* right = p->rightPortrait();
    ASSERT_NE(right, nullptr);
    EXPECT_TRUE(right->isFlippedX());
    EXPECT_EQ(left->color(), (eng::Color3B{128, 128, 128})) << "the listener greys";
    EXPECT_EQ(p->step(), 0);
    readLine(p);

    // The old portrait leaves its parent once it has slid out, but its parent and position are
    // read after that. The extra reference keeps the sprite alive until release().
    right->retain();
    p->updateCutSceneView(&heroRight);
    EXPECT_EQ(p->nameLabel()->string(), zib::languageText(53));
    const float w = right->contentSize().width;
    const float rest = right->position().x;
    seconds(0.1);
    EXPECT_GT(right->position().x, rest) << "the old one slides out to the right";
    // The slot is empty while the old sprite leaves; the new portrait appears in it only after
    // that one has gone.
    EXPECT_EQ(p->rightPortrait(), nullptr);
    // With the 0.1 s above this makes 0.25 s, enough for the slide out; the two further frames let
    // the removal happen and the new slide begin.
    seconds(0.15);
    app.step(2);
    EXPECT_EQ(right->parent(), nullptr) << "and goes";
    EXPECT_FLOAT_EQ(right->position().x, rest + w);
    right->release();
    ASSERT_NE(p->rightPortrait(), nullptr);
    EXPECT_NE(p->step(), 0) << "the new one still slides in";
    seconds(0.25);
    EXPECT_EQ(p->step(), 0) << "then the text";
    EXPECT_FLOAT_EQ(p->rightPortrait()->position().x, rest);
}

// A null line is allowed: the panel stays at step -3 and a touch does not call the finished
// callback.
TEST_F(CutScene, WithoutALineThePanelWaits) {
    CutScenePanel* p = make();
    p->updateCutSceneView(nullptr);
    app.step(3);
    EXPECT_EQ(p->step(), -3) << "nothing to show";
    p->onSkipClick();
    app.step(2);
    EXPECT_EQ(finished, 0);
}

TEST(CutSceneNames, SpeakerKeysNameTheirTextsAndOthersTextZero) {
    gui_test::DemoRun run;
    ASSERT_TRUE(run.toMenu());
    // The ids do not follow the boss numbers: boss3 comes first with 56, then boss1, boss2 and
    // boss4.
    const std::pair<const char*, int> names[] = {{"hero", 53},  {"girl", 54},   {"heroine", 55},
                                                 {"boss3", 56}, {"boss1", 57},  {"boss2", 58},
                                                 {"boss4", 59}, {"villager", 0}};
    for (const auto& [key, id] : names) EXPECT_EQ(zib::getCharName(key), zib::languageText(id));
    // The loop compares two lookups, which would agree even if the texts came out blank; the
    // literal shows that a real text was found.
    EXPECT_EQ(zib::getCharName("hero"), "Hero");
    EXPECT_EQ(zib::getCharName("villager"), "") << "text 0 is empty";
}

}  // namespace
