// The plot layer: one "SECTION_NEXT" per section end, the skip, the bars'
// places, the fades and the one screen animation.
#include <gtest/gtest.h>

#include <string>

#include "app/game_context.h"
#include "data/resource_manager.h"
#include "engine/core/engine.h"
#include "engine/core/scene.h"
#include "engine/input/event_hub.h"
#include "engine/nodes/sprite.h"
#include "gui/button.h"
#include "gui/plot_layer.h"
#include "gui/scroll_dailog.h"
#include "gui/talk_dialog.h"
#include "skeleton/skeleton_node.h"
#include "support/dialogue_fixture.h"
#include "world/level_manager.h"

namespace {

using zib::GameContext;
using zib::PlotLayer;

class Plot : public gui_test::DialogueStage {
protected:
    void SetUp() override {
        DialogueStage::SetUp();
        zib::PackageLoader::instance()->genUIPackage("Input0");
        auto& hub = app.engine().eventHub();
        // Both handlers are registered under the fixture as target, so TearDown can take them off
        // by name and target.
        hub.addCustom(
            "SECTION_NEXT", [this](eng::EventCustom*) { ++next; }, this);
        hub.addCustom(
            "PLOT_SKIP", [this](eng::EventCustom*) { ++skips; }, this);
    }
    void TearDown() override {
        // The handlers write into this fixture, so they leave the hub before the base class takes
        // the stage down.
        app.engine().eventHub().removeCustom("SECTION_NEXT", this);
        app.engine().eventHub().removeCustom("PLOT_SKIP", this);
        // The plot flag and the current level are global. Left set, they would change how the
        // layer of the next test treats touches and its skip button.
        GameContext::isPloting = false;
        zib::LevelManager::instance()->clearLevel(nullptr);
        DialogueStage::TearDown();
    }
    PlotLayer* make() {
        PlotLayer* layer = PlotLayer::create();
        scene->addChild(layer, 13);
        // One frame passes before the layer is handed out, so the tests work with a layer that has
        // already been through a frame on the stage.
        app.step(1);
        return layer;
    }
    int next = 0;
    int skips = 0;
};

TEST_F(Plot, TwoQuickTouchesAfterASectionEndGoOnOnce) {
    PlotLayer* layer = make();
    GameContext::isPloting = true;
    layer->initEventListeners();
    layer->sectionStart();
    app.tap(400, 240);
    app.step(1);
    EXPECT_EQ(next, 0) << "no section has ended";
    // The end of a section allows one step onward. The first touch uses it up, and the second,
    // sent before the next frame, finds nothing left to ask for.
    layer->sectionEnd();
    EXPECT_TRUE(layer->isHintShown());
    EXPECT_TRUE(layer->isSkipShown());
    app.tap(400, 240);
    app.tap(420, 240);
    app.step(1);
    EXPECT_EQ(next, 1);
    // Outside a plot the layer claims nothing.
    GameContext::isPloting = false;
    // The section end is there again, but with the flag down the tap does not count, so the total
    // stays at 1.
    layer->sectionEnd();
    app.tap(400, 240);
    app.step(1);
    EXPECT_EQ(next, 1);
    // The skip button hides the section end and asks for the skip.
    GameContext::isPloting = true;
    // The place is read before the tap, while the button is still shown by the section end above.
    const eng::Vec2 at = layer->skipButton()->worldPosition();
    app.tap(at.x, at.y);
    app.step(1);
    EXPECT_EQ(skips, 1);
    EXPECT_FALSE(layer->isSkipShown());
    EXPECT_FALSE(layer->isHintShown());
    layer->destroy();
    EXPECT_FALSE(layer->hasTouchListener());
}

TEST_F(Plot, InTheGuideLevelTheSkipButtonStaysHidden) {
    // The level is started before the layer is made, and TearDown clears it again. The hint still
    // shows; the level holds back the skip button alone.
    zib::LevelManager::instance()->startLevel(zib::LevelManager::GUIDE_LEVEL);
    PlotLayer* layer = make();
    layer->sectionEnd();
    EXPECT_TRUE(layer->isHintShown());
    EXPECT_FALSE(layer->isSkipShown());
}

TEST_F(Plot, TheBarsGoToTheirPlacesHoweverOftenTheyAreSent) {
    PlotLayer* layer = make();
    EXPECT_EQ(layer->topBar()->position(), layer->topBarOut());
    EXPECT_EQ(layer->bottomBar()->position(), layer->bottomBarOut());
    EXPECT_FLOAT_EQ(layer->topBarOut().y - layer->topBarIn().y, 60);
    layer->transTopBottomBg();
    seconds(0.25);
    // The second call comes in the middle of the slide, after 0.25 s. The bars must still stop at
    // the fixed inner places; a move by 60 from where they are would carry them too far.
    layer->transTopBottomBg();
    seconds(0.6);
    EXPECT_EQ(layer->topBar()->position(), layer->topBarIn());
    EXPECT_EQ(layer->bottomBar()->position(), layer->bottomBarIn());
    layer->reserveTopBottomBg();
    // Here the two calls follow each other with no time in between, the other way of sending the
    // bars twice.
    layer->reserveTopBottomBg();
    seconds(0.6);
    EXPECT_EQ(layer->topBar()->position(), layer->topBarOut());
    EXPECT_EQ(layer->bottomBar()->position(), layer->bottomBarOut());
}

TEST_F(Plot, TheTalkSceneFadesTheBackdropAwayAndTheFadesRestart) {
    PlotLayer* layer = make();
    int done = 0;
    layer->showTalkScene(
        "It was cold.\nThe wolves came.", 0, 40, 0.5f, [&] { ++done; }, 20);
    EXPECT_TRUE(layer->isTalkSceneShown());
    EXPECT_TRUE(layer->backdrop()->isVisible());
    // The offsets 0 and 40 count from the middle of the screen: (400, 240) becomes (400, 280).
    EXPECT_EQ(layer->talkSceneNode()->position(), eng::Vec2(400, 280));
    seconds(1.2);
    EXPECT_EQ(done, 1) << "two lines of 0.5 s";
    layer->hideTalkScene();
    EXPECT_FALSE(layer->isTalkSceneShown());
    // The fade is caught on its way at 1.0 s, still visible but no longer opaque, and is over by
    // 1.6 s, when the backdrop hides.
    seconds(1.0);
    EXPECT_TRUE(layer->backdrop()->isVisible());
    EXPECT_LT(layer->backdrop()->opacity(), 255);
    seconds(0.6);
    EXPECT_FALSE(layer->backdrop()->isVisible());
    EXPECT_EQ(layer->backdrop()->opacity(), 255) << "ready for the next talk scene";

    layer->playFadeIn({0, 0, 0}, 0.5f);
    seconds(0.6);
    EXPECT_EQ(layer->fadeLayer()->opacity(), 255);
    layer->playFadeOut(0.5f);
    seconds(0.6);
    EXPECT_EQ(layer->fadeLayer()->opacity(), 0);
    // Fading out ends at opacity 0 and leaves the node visible, unlike the backdrop, which is
    // hidden and set back to 255.
    EXPECT_TRUE(layer->fadeLayer()->isVisible());
    layer->playFadeIn({255, 255, 255}, 1.0f);
    // No time has passed since the call, so this reads the starting value: a new fade sets the
    // opacity to 0 itself and may use another colour.
    EXPECT_EQ(layer->fadeLayer()->opacity(), 0) << "from nothing again";

    // The red transition leaves the black backdrop behind.
    layer->playTransitionEffect();
    // The red is full by 1.1 s and gone by 1.1 + 1.6 = 2.7 s.
    seconds(1.1);
    EXPECT_EQ(layer->transitionLayer()->opacity(), 255);
    EXPECT_TRUE(layer->backdrop()->isVisible());
    seconds(1.6);
    EXPECT_EQ(layer->transitionLayer()->opacity(), 0);
}

TEST_F(Plot, ANewScreenAnimationReplacesTheLastAndTheDialogShowsOnItsSide) {
    zib::PackageLoader::instance()->init();
    PlotLayer* layer = make();
    layer->playAnim("guide_hand", "idle_1", 0, 0, 1);
    eng::Node* first = layer->screenAnimNode();
    ASSERT_NE(first, nullptr);
    // The test holds the node itself, because the next playAnim takes it off the layer and its
    // parent is read after that.
    first->retain();
    layer->playAnim("guide_hand", "idle_1", 10, 0, 0);
    EXPECT_EQ(first->parent(), nullptr) << "the earlier one goes";
    first->release();
    EXPECT_EQ(layer->screenAnim(), "guide_hand/idle_1");
    layer->removeAnim();
    EXPECT_EQ(layer->screenAnimNode(), nullptr);
    // Removing when there is no animation is allowed and changes nothing.
    layer->removeAnim();

    layer->showTalkDialog("left", "Hello.", "Hero", "hero", 1, nullptr);
    EXPECT_TRUE(layer->isTalkDialogShown());
    EXPECT_EQ(layer->talkDialog()->side(), -1);
    // "up" is no side of its own: it shows on the right, like "right" would, and is not refused.
    layer->showTalkDialog("up", "Hello.", "Hero", "hero", 1, nullptr);
    EXPECT_EQ(layer->talkDialog()->side(), 1);
    layer->hideTalkDialog();
    EXPECT_FALSE(layer->isTalkDialogShown());
    layer->removeFromParent();
    // The store keeps the figure's data beyond this test, so they are released by hand, after the
    // layer has gone.
    zib::ResourceManager::instance().releaseSkelData("guide_hand");
    zib::ResourceManager::instance().releaseAtlasData("guide_hand.atlas");
}

}  // namespace
