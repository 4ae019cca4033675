// The light plane and the action plane: nothing is made without a light
// record, the first one arms the clipping node and the capture, each
// rectangle has its blend, the capture follows the camera's scroll and stays
// unclipped while paused, a reset disarms it for the next map, and the
// action plane hands its scheduler to what it holds.
#include "gui/light_layer.h"

#include <gtest/gtest.h>

#include <vector>

#include "app/visible_rect.h"
#include "engine/core/engine.h"
#include "engine/core/scene.h"
#include "engine/nodes/clip.h"
#include "engine/render/commands.h"
#include "engine/render/render_target.h"
#include "engine/sched/scheduler.h"
#include "engine/testing/draw_list.h"
#include "engine/testing/headless_app.h"
#include "gui/battle_layer.h"

namespace {

using zib::LightLayer;

// Builds a complete light record. In these tests type 0 comes out as the opaque rectangle that
// blends by destination alpha, and type 1 as the white one at opacity 50.
eng::ValueMap light(float x, float y, float w, float h, int type) {
    return eng::ValueMap{{"x", x}, {"y", y}, {"width", w}, {"height", h}, {"type", type}};
}

// A small battle tree under one canvas: the action plane at z-order 3, a front layer at 6 and the
// light plane at 7, above both. The node pointers are borrowed from the scene, so they must not be
// used after teardown.
struct Planes {
    eng_testing::HeadlessApp app;
    eng::Node* canvas = nullptr;
    eng::Node* battle = nullptr;
    LightLayer* lights = nullptr;

    Planes() {
        // The 800 by 480 resolution is set before any layer is created; the width expected of the
        // capture's texture comes from it.
        app.engine().view().setDesignResolution(800, 480, eng::ResolutionPolicy::FixedHeight);
        VisibleRect::init(false);
        eng::Scene* scene = eng::Scene::create();
        app.engine().replaceScene(scene);
        canvas = eng::Node::create();
        scene->addChild(canvas);
        battle = zib::BattleLayer::create();
        canvas->addChild(battle, 3);
        eng::Node* front = eng::Layer::create();
        front->setName("FrontLayer");
        canvas->addChild(front, 6);
        lights = LightLayer::create();
        canvas->addChild(lights, 7);
        app.step();
    }
    // The body runs before the members are destroyed, so the app is still alive for its teardown.
    // Every test using Planes thus checks for leaks, and must drop its own references before p
    // goes out of scope.
    ~Planes() { EXPECT_EQ(app.teardown(), 0) << "Ref objects leaked"; }
};

TEST(LightLayer, NothingIsMadeUntilTheFirstLightAndEachRectangleHasItsBlend) {
    Planes p;
    // Frames pass with no light added, so an update alone must not create the clipping node or the
    // capture.
    p.app.step(2);
    EXPECT_EQ(p.lights->clipNode(), nullptr);
    EXPECT_EQ(p.lights->capture(), nullptr);
    EXPECT_EQ(p.lights->childCount(), 0u);

    p.lights->addLightNode(light(100, 64, 200, 150, 0));
    p.lights->addLightNode(light(500, 64, 80, 80, 1));
    // Bad records are left out, and arm nothing more.
    p.lights->addLightNode(eng::ValueMap{{"x", 1.0f}, {"type", 0}});
    // A zero width makes this record invalid although every key is present.
    p.lights->addLightNode(light(0, 0, 0, 10, 1));
    ASSERT_NE(p.lights->clipNode(), nullptr);
    ASSERT_NE(p.lights->capture(), nullptr);
    // The rectangles' holder is itself the stencil, so adding a light widens the area through
    // which the capture shows.
    EXPECT_EQ(p.lights->clipNode()->stencil(), p.lights->getLightHolder());
    EXPECT_EQ(p.lights->capture()->parent(), p.lights->clipNode());
    EXPECT_EQ(p.lights->capture()->texture()->width(), 800);
    ASSERT_EQ(p.lights->getLightHolder()->childCount(), 2u);
    auto* dark = dynamic_cast<eng::ColorLayer*>(p.lights->getLightHolder()->children()[0]);
    auto* glow = dynamic_cast<eng::ColorLayer*>(p.lights->getLightHolder()->children()[1]);
    ASSERT_NE(dark, nullptr);
    ASSERT_NE(glow, nullptr);
    // The source is multiplied by the alpha already in the target and the old colour is dropped.
    EXPECT_EQ(dark->blendFunc(),
              (eng::BlendFunc{eng::BlendFunc::kDstAlpha, eng::BlendFunc::kZero}));
    EXPECT_EQ(dark->opacity(), 255);
    // Here the source is scaled by its own alpha, 50 / 255 or about 0.2, and again replaces what
    // was there.
    EXPECT_EQ(glow->blendFunc(),
              (eng::BlendFunc{eng::BlendFunc::kSrcAlpha, eng::BlendFunc::kZero}));
    EXPECT_EQ(glow->opacity(), 50);
    EXPECT_EQ(glow->color(), eng::Color3B::white());
    EXPECT_EQ(dark->position(), eng::Vec2(100, 64));
    EXPECT_EQ(p.app.countLog("a light without \"y\""), 1u);
}

TEST(LightLayer, TheRectanglesScrollWithTheMapAndPauseKeepsTheLastPicture) {
    Planes p;
    p.lights->addLightNode(light(100, 64, 200, 150, 1));
    p.battle->setPosition(-300, 0);
    p.app.step();
    EXPECT_EQ(p.lights->clipNode()->position(), eng::Vec2(-300, 0));
    // The planes and the rectangles go into the capture, then the capture
    // shows through the rectangles.
    std::vector<eng::CommandKind> kinds;
    for (const eng::RenderCommand& c : p.app.drawList()) kinds.push_back(c.kind);
    using K = eng::CommandKind;
    // Order is the point here: the capture must be finished before the stencil pass draws it.
    // Inside that pass the first quad list is the mask, the second the captured picture.
    EXPECT_EQ(kinds, (std::vector<K>{K::TargetBegin, K::QuadList, K::TargetEnd, K::StencilBegin,
                                     K::QuadList, K::QuadList, K::StencilEnd}));
    p.battle->setPosition(-420, 0);
    p.app.step();
    // The capture is a child of the moving clip, so it has to be shifted the opposite way: with
    // the clip at -420, a local x of 420 gives 0 in world space.
    EXPECT_EQ(p.lights->clipNode()->position(), eng::Vec2(-420, 0));
    // The capture covers the window wherever the clip stands.
    EXPECT_EQ(p.lights->clipNode()->convertToWorldSpace(p.lights->capture()->position()),
              eng::Vec2(0, 0));

    // Pausing moves the capture from the clip to the layer itself and hides the clip, so the whole
    // picture shows, not just the lit parts.
    p.lights->battlePause();
    EXPECT_EQ(p.lights->capture()->parent(), p.lights);
    EXPECT_FALSE(p.lights->clipNode()->isVisible());
    p.battle->setPosition(-500, 0);
    p.app.step();
    EXPECT_EQ(p.lights->clipNode()->position(), eng::Vec2(-420, 0)) << "nothing moves while paused";
    p.lights->battleResume();
    EXPECT_EQ(p.lights->capture()->parent(), p.lights->clipNode());
    EXPECT_TRUE(p.lights->clipNode()->isVisible());
    // A second resume with no pause between must leave the capture where it is.
    p.lights->battleResume();
    EXPECT_EQ(p.lights->capture()->parent(), p.lights->clipNode());
}

TEST(LightLayer, AResetDisarmsItAndTheNextMapsLightsArmItAgain) {
    Planes p;
    p.lights->addLightNode(light(100, 64, 200, 150, 0));
    eng::ClipNode* first = p.lights->clipNode();
    p.app.step();
    p.lights->reset();
    EXPECT_EQ(p.lights->clipNode(), nullptr);
    EXPECT_EQ(p.lights->capture(), nullptr);
    EXPECT_FALSE(p.lights->hasLights());
    EXPECT_EQ(p.lights->childCount(), 0u);
    // A frame runs while disarmed, so the update has to cope with the clip and capture being null.
    p.app.step();
    p.lights->addLightNode(light(10, 10, 20, 20, 1));
    ASSERT_NE(p.lights->clipNode(), nullptr);
    EXPECT_NE(p.lights->capture(), nullptr);
    EXPECT_TRUE(p.lights->hasLights());
    (void)first;
    p.app.step();
}

TEST(BattleLayer, WhatItHoldsRunsOnItsScheduler) {
    Planes p;
    eng::Scheduler* game = eng::Scheduler::create();
    // The test holds its own reference until the release at the end, since the nodes below are
    // checked against this pointer.
    game->retain();
    p.battle->setScheduler(game);
    eng::Node* byTag = eng::Node::create();
    eng::Node* byName = eng::Node::create();
    // Both addChild overloads, by tag and by name, have to pass the scheduler on.
    p.battle->addChild(byTag, 1, 7);
    p.battle->addChild(byName, 1, std::string("unit"));
    EXPECT_EQ(byTag->scheduler(), game);
    EXPECT_EQ(byName->scheduler(), game);
    p.battle->removeAllChildren();
    // The plane returns to the engine's scheduler before the test releases its own, so teardown
    // does not find it pointing at a scheduler that may be gone.
    p.battle->setScheduler(&p.app.engine().scheduler());
    game->release();
}

}  // namespace
