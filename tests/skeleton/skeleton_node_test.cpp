/*
 * Runs skeleton nodes inside a headless engine and checks their timing, draw commands and
 * lifetime. Stage supplies a scene whose node is updated by its own game scheduler; the drawing
 * tests build a scene directly and inspect the draw list after a step. Sixty steps cover one
 * second of animation, which is how step counts relate to durations and event counts here. Nodes
 * and scenes are held by raw pointer, so a test must not use them after teardown.
 */
#include "skeleton/skeleton_node.h"

#include <gtest/gtest.h>

#include "engine/core/scene.h"
#include "engine/render/backend.h"
#include "engine/render/renderer.h"
#include "engine/render/shader.h"
#include "engine/render/texture.h"
#include "engine/testing/headless_app.h"
#include "skeleton/support/fixture.h"

using namespace skel;

namespace {

// A running scene holding one skeleton node, whose update runs on a game
// scheduler that the root steps at system priority (as a battle does).
struct Stage {
    eng_testing::HeadlessApp app;
    eng::Scheduler* game = nullptr;
    eng::Scene* scene = nullptr;
    SkeletonNode* node = nullptr;
    int events = 0;

    explicit Stage(std::shared_ptr<const SkeletonData> data) {
        game = eng::Scheduler::create();
        // Keeps the scheduler alive beyond its creation; the release in the teardown hook balances
        // it.
        game->retain();
        app.engine().scheduler().scheduleUpdate(game, eng::Scheduler::kSystemPriority, false);
        // The root scheduler must stop stepping the game scheduler before the reference is given
        // up. The hook captures this, so the Stage has to stay in place until teardown has run.
        app.onTeardown([this] {
            app.engine().scheduler().unscheduleUpdate(game);
            game->release();
        });
        scene = eng::Scene::create();
        node = SkeletonNode::create(std::move(data));
        // The node takes its updates from the game scheduler and not from the root, so pausing
        // that one scheduler freezes it.
        node->setScheduler(game);
        node->setEventListener([this](int, const Event&) { ++events; });
        scene->addChild(node);
        app.engine().replaceScene(scene);
        app.step();
    }
};

}  // namespace

TEST(SkeletonNode, APausedGameSchedulerFreezesItsEvents) {
    Stage s(skel_test::fixtureJson(nullptr));
    s.node->setAnimation(0, "a", true);
    s.app.step(60);
    EXPECT_EQ(s.events, 5) << "one pass of \"a\"";
    // The returned set of targets is needed later to resume exactly what was paused here.
    auto paused = s.game->pauseAllTargets();
    double frozenAt = s.node->current(0)->trackTime();
    s.app.step(120);
    EXPECT_EQ(s.events, 5);
    // Compared exactly, because a paused track must not advance at all.
    EXPECT_EQ(s.node->current(0)->trackTime(), frozenAt);
    // Re-arming its update (unschedule, schedule) does not escape the pause.
    s.node->selfUpdate();
    s.app.step(30);
    EXPECT_EQ(s.node->current(0)->trackTime(), frozenAt);
    s.game->resumeTargets(paused);
    s.app.step(60);
    EXPECT_EQ(s.events, 10);
    // The node's own time scale freezes it too.
    s.node->setTimeScale(0);
    s.app.step(60);
    EXPECT_EQ(s.events, 10);
    s.node = nullptr;
    EXPECT_EQ(s.app.teardown(), 0);
}

TEST(SkeletonNode, DrawsOneTrianglesCommandPerShownPicture) {
    eng_testing::HeadlessApp app;
    {
        auto atlas = skel_test::fixtureAtlas();
        // Taken now because the atlas pointer is reset before the node is drawn.
        uint32_t pageTexture = atlas->pages()[0]->texture()->id();
        eng::Scene* scene = eng::Scene::create();
        SkeletonNode* node = SkeletonNode::create(skel_test::fixtureJson(atlas));
        // From here on the skeleton data alone must keep the page and its texture alive.
        atlas.reset();
        node->setPosition(100, 40);
        node->setColor({255, 128, 255});
        node->setOpacity(128);
        scene->addChild(node);
        app.engine().replaceScene(scene);
        app.step();
        auto list = app.drawList();
        std::vector<eng::RenderCommand> tris;
        for (const auto& c : list)
            if (c.kind == eng::CommandKind::Triangles && c.node == node) tris.push_back(c);
        // The body region and the arm mesh; the box slots draw nothing.
        ASSERT_EQ(tris.size(), 2u);
        for (const auto& c : tris) {
            EXPECT_EQ(c.textureId, pageTexture);
            EXPECT_EQ(c.programId, -1);
            // The node's position travels in the command's transform, and the mesh positions stay
            // in the node's own space.
            EXPECT_EQ(c.transform, eng::Affine::translation(100, 40));
            EXPECT_EQ(c.blend, eng::BlendFunc::alphaNonPremultiplied());
            ASSERT_NE(c.mesh, nullptr);
        }
        EXPECT_EQ(tris[0].mesh->indices, (std::vector<uint16_t>{0, 1, 2, 2, 3, 0}));
        // The arm: slot ffcc88 times node ff80ff, at half opacity.
        const eng::RenderCommand& arm = tris[1];
        // Channels multiply as fractions of 255: green is 204 * 128 / 255, about 102, blue stays
        // 136, and alpha is 255 * 128 / 255 = 128.
        EXPECT_EQ(arm.color, eng::Color4B(255, 102, 136, 128));
        // Four x, y pairs of a box 30 wide and 10 high. The node's offset of 100, 40 is not in
        // them.
        std::vector<float> armAt = {20, 45, 50, 45, 50, 55, 20, 55};
        ASSERT_EQ(arm.mesh->positions.size(), armAt.size());
        for (size_t i = 0; i < armAt.size(); ++i)
            EXPECT_NEAR(arm.mesh->positions[i], armAt[i], 1e-4);
        EXPECT_EQ(arm.mesh->indices, (std::vector<uint16_t>{0, 1, 2, 2, 3, 0}));
        EXPECT_EQ(arm.mesh->uvs.size(), 8u);

        // With an explicit transform, for a render target.
        eng::Renderer renderer;
        eng::RecordingBackend rec;
        // The given transform replaces the node's own, so the offset of 100, 40 does not appear in
        // the recorded frame.
        node->drawWith(renderer, eng::Affine::scaling(2, -2));
        renderer.flush(&rec);
        ASSERT_EQ(rec.lastFrame().size(), 2u);
        EXPECT_EQ(rec.lastFrame()[0].transform, eng::Affine::scaling(2, -2));

        // A slot at alpha 0 is not drawn.
        node->findSlot("body")->color.a = 0;
        app.step();
        size_t shown = 0;
        for (const auto& c : app.drawList()) shown += c.kind == eng::CommandKind::Triangles;
        // The arm mesh is what remains.
        EXPECT_EQ(shown, 1u);
    }
    EXPECT_EQ(app.teardown(), 0);
}

// Unit effects (flash, frozen, poison, banish) and shadows draw a skeleton
// with a program of the content store's table.
TEST(SkeletonNode, DrawsEverySlotWithTheNodesProgramAndItsUniforms) {
    // The content directory is needed for the shader paths below to resolve.
    eng_testing::HeadlessApp app({.content = ZIB_CONTENT_DIR});
    {
        eng::RefPtr<eng::ShaderProgram> flash(
            eng::ShaderProgram::createFromFiles("shader/flash.vsh", "shader/flash.fsh"));
        eng::RefPtr<eng::ShaderProgram> banish(eng::ShaderProgram::createFromFiles(
            "shader/BanishShader.vsh", "shader/BanishShader.fsh"));
        ASSERT_NE(flash, nullptr);
        ASSERT_NE(banish, nullptr);
        auto atlas = skel_test::fixtureAtlas();
        // A plain pointer, valid because the atlas stays in scope.
        eng::Texture* page = atlas->pages()[0]->texture();
        eng::Scene* scene = eng::Scene::create();
        SkeletonNode* node = SkeletonNode::create(skel_test::fixtureJson(atlas));
        scene->addChild(node);
        app.engine().replaceScene(scene);

        node->setProgram(flash.get());
        // The program state belongs to the program just set, so values are given after setProgram.
        ASSERT_TRUE(node->programState()->setUniformTexture("u_texture", page));
        app.step();
        eng_testing::DrawList list = app.drawList();
        auto slots = list.of(node);
        ASSERT_EQ(slots.size(), 2u);
        EXPECT_TRUE(list.drawnWithProgram(node, flash.get()));
        for (const auto& c : slots) {
            ASSERT_EQ(c.uniforms.size(), 1u);
            EXPECT_EQ(c.uniforms[0].name, "u_texture");
            EXPECT_EQ(c.uniforms[0].textureId, page->id());
        }

        // Another effect replaces the program, with its own values.
        node->setProgram(banish.get());
        ASSERT_TRUE(node->programState()->setUniformFloat("u_progress", 0.25f));
        app.step();
        list = app.drawList();
        EXPECT_TRUE(list.drawnWithProgram(node, banish.get()));
        EXPECT_EQ(list.nodesWithProgram(flash.get()).size(), 0u);
        for (const auto& c : list.of(node)) {
            // Exactly one value, so the "u_texture" set for the first program has not been carried
            // over to the second.
            ASSERT_EQ(c.uniforms.size(), 1u);
            EXPECT_EQ(c.uniforms[0].floats, (std::vector<float>{0.25f}));
        }

        // Plain again.
        node->setProgram(nullptr);
        app.step();
        EXPECT_TRUE(app.drawList().drawnWithProgram(node, nullptr));
        EXPECT_TRUE(app.drawList().of(node)[0].uniforms.empty());
    }
    EXPECT_EQ(app.teardown(), 0);
}

TEST(SkeletonNode, CurrentAnimationAndReplacedData) {
    Stage s(skel_test::fixtureJson(nullptr));
    EXPECT_EQ(s.node->currentAnimationName(), "");
    EXPECT_EQ(s.node->currentAnimationDuration(), 0);
    int ends = 0;
    s.node->setEndListener([&](int) { ++ends; });
    s.node->setAnimation(0, "short", true);
    // Ten steps are about 0.17 s, well inside the 0.5 s of "short", so nothing has ended before
    // the data is replaced.
    s.app.step(10);
    EXPECT_EQ(s.node->currentAnimationName(), "short");
    EXPECT_FLOAT_EQ(s.node->currentAnimationDuration(), 0.5f);
    EXPECT_TRUE(s.node->hasAnimation("b"));
    EXPECT_EQ(s.node->countEvents("a", "attack_begin"), 2);

    // New data clears the tracks (their end fires once) and stands in the
    // setup pose; the node's listeners carry over.
    s.node->setSkeletonData(skel_test::fixtureBinary(nullptr));
    EXPECT_EQ(ends, 1);
    EXPECT_FALSE(s.node->hasEntries());
    EXPECT_FLOAT_EQ(s.node->findBone("arm")->rotation, 0);
    s.node->setAnimation(0, "a", false);
    s.app.step(60);
    EXPECT_EQ(s.events, 5);
    // The second end comes from "a", which does not loop and lasts one second. The listener was
    // set before the data was replaced and still fires.
    EXPECT_EQ(ends, 2);
    s.node = nullptr;
    EXPECT_EQ(s.app.teardown(), 0);
}

TEST(SkeletonNode, RemovingItselfInsideItsEndCallbackIsSafe) {
    Stage s(skel_test::fixtureJson(nullptr));
    bool ended = false;
    auto entry = s.node->setAnimation(0, "short", false);
    // This listener sits on the track entry, so the node is removed while it is still in the
    // middle of its own update.
    entry->setEndListener([&](int) {
        ended = true;
        s.node->removeFromParent();  // the parent held the only reference
    });
    // Forty steps are about 0.67 s, enough to pass the end of "short" at 0.5 s.
    s.app.step(40);
    EXPECT_TRUE(ended);
    EXPECT_EQ(s.scene->childCount(), 0u);
    s.node = nullptr;
    EXPECT_EQ(s.app.teardown(), 0);
}

TEST(SkeletonNode, CreateNeedsData) {
    eng_testing::HeadlessApp app;
    EXPECT_EQ(SkeletonNode::create(nullptr), nullptr);
    // Creation without any data argument must fail in the same way, giving null and one log line
    // per attempt.
    EXPECT_EQ(eng::createAuto<SkeletonNode>(), nullptr);
    EXPECT_EQ(app.logLines().size(), 2u);
}
