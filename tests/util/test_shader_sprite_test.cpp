// The water-ripple sprite: its grid with the edge flags, ripples made at
// their times with the lifespan left, removed when it runs out, none once the
// effect's time is up; its draw; and the manager that lays it over a capture.
#include <gtest/gtest.h>

#include <vector>

#include "data/resource_manager.h"
#include "data/wave_data.h"
#include "engine/core/engine.h"
#include "engine/core/scene.h"
#include "engine/render/texture.h"
#include "engine/testing/headless_app.h"
#include "util/test_shader_sprite.h"
#include "util/wave_shader_manager.h"

namespace {

using zib::TestShaderSprite;
using zib::WaveData;

// Sets up what a ripple sprite needs: the design resolution, loaded shaders and a 64 by 32
// texture. Tests build their wave records in code through wave(), so the numbers they check can be
// worked out from that helper.
class TestShaderSpriteTest : public ::testing::Test {
protected:
    void SetUp() override {
        // The width of 800 also decides where a ripple reflected at the right edge ends up.
        app_.engine().view().setDesignResolution(800, 480, eng::ResolutionPolicy::ExactFit);
        app_.engine().files().setSearchPaths({"shader", "effect"});
        zib::ResourceManager::instance().loadShaders();
        picture_ = eng::Texture::create(64, 32);
    }
    void TearDown() override {
        // The fixture's members outlive this call, so the texture reference is dropped by hand
        // before teardown is checked. The manager and the shaders are released first for the same
        // reason.
        picture_ = nullptr;
        zib::WaveShaderManager::destroyInstance();
        zib::ResourceManager::instance().releaseShaders();
        EXPECT_EQ(app_.teardown(), 0);
    }
    // Builds a record of 64 by 32 split into 2 by 2 cells, each 32 by 16. Each entry in waves is
    // an x, a y and the time at which its ripple starts, and lastTime is how long the whole effect
    // runs.
    static WaveData wave(float lastTime, std::vector<WaveData::Wave> waves) {
        WaveData w;
        w.id = 7;
        w.width = 64;
        w.height = 32;
        w.lastTime = lastTime;
        w.strength = 2.0f;
        w.radius = 30.0f;
        w.numX = 2;
        w.numY = 2;
        w.sType = zib::RIPPLE_TYPE_WATER;
        w.waves = std::move(waves);
        return w;
    }

    eng_testing::HeadlessApp app_{{.width = 800, .height = 480, .content = ZIB_CONTENT_DIR}};
    eng::RefPtr<eng::Texture> picture_;
};

TEST_F(TestShaderSpriteTest, TheGridOfTwoByTwoWithItsEdges) {
    eng::RefPtr<TestShaderSprite> s(
        TestShaderSprite::CreateSpriteWithWave(picture_.get(), wave(1, {}), nullptr, 0));
    ASSERT_TRUE(s);
    EXPECT_EQ(app_.countLog("consume test init "), 1u);
    // Two columns have three vertical grid lines with two vertices on each, so a strip has 6
    // vertices, and two rows make 12.
    EXPECT_EQ(s->getVerticesPrStrip(), 6);
    EXPECT_EQ(s->getBuffSize(), 12);
    // Each strip runs left to right, alternating between the two sides of its row. The line at y =
    // 16 belongs to both strips, so its points appear twice; the inner point (32, 16) is at
    // indices 3 and 8.
    const std::vector<eng::Vec2> vertices = {{0, 0},   {0, 16},  {32, 0},  {32, 16},
                                             {64, 0},  {64, 16}, {0, 16},  {0, 32},
                                             {32, 16}, {32, 32}, {64, 16}, {64, 32}};
    EXPECT_EQ(s->getVertice(), vertices);
    // Index 9 is the vertex (32, 32), and 32 / 64 and 32 / 32 give (0.5, 1).
    EXPECT_EQ(s->getTextureCoordinate()[9], (eng::Vec2{0.5f, 1.0f}));
    // The border of the grid, strip by strip: the middle column's inner
    // vertices are the only ones off it.
    EXPECT_EQ(s->getEdgeVertice(), (std::vector<float>{1, 1, 1, 0, 1, 1, 1, 1, 0, 1, 1, 1}));
}

TEST_F(TestShaderSpriteTest, AFirstWaveAfterTheEffectsTimeMakesNoRippleAndFinishes) {
    eng::RefPtr<TestShaderSprite> s(TestShaderSprite::CreateSpriteWithWave(
        picture_.get(), wave(1.0f, {{10, 10, 2.0f}}), nullptr, 0));
    ASSERT_TRUE(s);
    // Six updates of 0.5 reach 3 s, past both the effect's end at 1 s and the wave's start at 2 s.
    for (int i = 0; i < 6; ++i) {
        s->update(0.5f);
        EXPECT_TRUE(s->getRippleList().empty());
    }
    EXPECT_TRUE(s->isFinished());
}

TEST_F(TestShaderSpriteTest, ARippleLivesTheTimeLeftAndGoesTheFrameItRunsOut) {
    eng::RefPtr<TestShaderSprite> s(TestShaderSprite::CreateSpriteWithWave(
        picture_.get(), wave(1.5f, {{16, 8, 0.25f}}), nullptr, 0));
    ASSERT_TRUE(s);
    // This update passes the wave's start at 0.25 and brings the effect to 0.5 of its 1.5 s, which
    // leaves the ripple a lifespan of 1.0.
    s->update(0.5f);
    ASSERT_EQ(s->getRippleList().size(), 1u);
    // The reference points into the sprite's ripple list, so it must not be read after the update
    // that removes the ripple.
    const zib::rippleData& r = *s->getRippleList().front();
    EXPECT_FLOAT_EQ(r.lifespan, 1.0f) << "the effect's time left";
    EXPECT_FLOAT_EQ(r.reach, 60.0f);
    EXPECT_EQ(r.rippleType, zib::RIPPLE_TYPE_WATER);
    EXPECT_FALSE(r.isParent);
    EXPECT_EQ(r.center, (eng::Vec2{16, 8}));
    // Texture coordinates count from the top.
    EXPECT_EQ(r.coorCenter, (eng::Vec2{0.25f, 0.75f}));
    EXPECT_FLOAT_EQ(r.currentRadius, 0.0f);
    // The frame that makes the ripple already counts towards its run time, so one more update of
    // 0.5 reaches the lifespan of 1.0.
    EXPECT_FLOAT_EQ(r.runTime, 0.5f);
    s->update(0.5f);
    EXPECT_TRUE(s->getRippleList().empty()) << "its lifespan ran out on this frame";
    EXPECT_FALSE(s->isFinished());
    // The effect stands at 1.0 after the second update and is still running; 0.6 more takes it
    // past 1.5.
    s->update(0.6f);
    EXPECT_TRUE(s->isFinished());

    // A reflected copy: mirrored across the edge, stronger, the source marked.
    zib::rippleData parent;
    parent.isParent = true;
    parent.center = {10, 20};
    parent.strength = 2.0f;
    s->addRippleChild(parent, TestShaderSprite::EDGE_RIGHT);
    EXPECT_TRUE(parent.childCreated[TestShaderSprite::EDGE_RIGHT]);
    ASSERT_EQ(s->getRippleList().size(), 1u);
    const zib::rippleData& child = *s->getRippleList().back();
    EXPECT_FALSE(child.isParent);
    // The mirror line is the right side of the 800 wide design area, not of the 64 wide sprite: 2
    // * 800 - 10 = 1590, with y unchanged.
    EXPECT_EQ(child.center, (eng::Vec2{1590, 20}));
    // The copy gets ten times the parent's strength of 2.
    EXPECT_FLOAT_EQ(child.strength, 20.0f);
}

TEST_F(TestShaderSpriteTest, WithoutARecordAPictureOrTheShaderNoneIsMade) {
    EXPECT_EQ(TestShaderSprite::CreateSpriteWithFile(picture_.get(), 7, nullptr, 0), nullptr);
    EXPECT_EQ(app_.countLog("no wave record 7"), 1u);
    EXPECT_EQ(TestShaderSprite::CreateSpriteWithWave(nullptr, wave(1, {}), nullptr, 0), nullptr);
    // The shader goes last, as the earlier checks need it loaded to show that the missing record
    // or picture alone stops the creation.
    zib::ResourceManager::instance().releaseShaders();
    EXPECT_EQ(TestShaderSprite::CreateSpriteWithWave(picture_.get(), wave(1, {}), nullptr, 0),
              nullptr);
    EXPECT_EQ(app_.countLog("shader 10 is missing"), 1u);
}

TEST_F(TestShaderSpriteTest, ItDrawsTheCapturedAreaAsStripsWithItsRipples) {
    auto* scene = eng::Scene::create();
    app_.engine().replaceScene(scene);
    app_.step();
    TestShaderSprite* s = TestShaderSprite::CreateSpriteWithWave(
        picture_.get(), wave(2.0f, {{16, 8, 0.0f}}), nullptr, 0);
    ASSERT_NE(s, nullptr);
    s->setPosition(100, 50);
    scene->addChild(s);
    // Drawing needs the sprite in the running scene, and the wave starting at 0 makes its ripple
    // as soon as time passes.
    app_.step(2);
    EXPECT_GT(s->getElapsed(), 0.0f);
    ASSERT_EQ(s->getRippleList().size(), 1u);
    // Picks the custom draw command that belongs to this sprite out of the frame's list, so other
    // drawing does not affect the checks.
    std::vector<eng::GfxCall> calls;
    for (const eng::RenderCommand& c : app_.drawList())
        if (c.kind == eng::CommandKind::Custom && c.node == s) calls = c.gfxCalls;
    ASSERT_FALSE(calls.empty());
    // The copy from the screen has to come before the strips, because they draw the texture it
    // fills.
    EXPECT_EQ(calls[0].op, eng::GfxCall::Op::CopyToTexture);
    // The copied area starts at the sprite's position and has the record's size of 64 by 32.
    EXPECT_EQ(calls[0].rect, eng::Rect(100, 50, 64, 32));
    EXPECT_EQ(calls[0].textureId, picture_->id());
    int strips = 0;
    bool rippleCentre = false;
    const eng::ShaderProgram* p = zib::ResourceManager::instance().getShader(10);
    for (const eng::GfxCall& g : calls) {
        if (g.op == eng::GfxCall::Op::DrawArrays) {
            ++strips;
            EXPECT_EQ(g.vertexCount, 6u);
            EXPECT_EQ(g.primitive, eng::GfxCall::Primitive::TriangleStrip);
        }
        if (g.op == eng::GfxCall::Op::Uniform &&
            g.location == p->uniformLocation("ripples[0].center"))
            rippleCentre = g.floats == std::vector<float>{16, 8};
    }
    // One strip is drawn for each of the two grid rows.
    EXPECT_EQ(strips, 2);
    EXPECT_TRUE(rippleCentre);
}

TEST_F(TestShaderSpriteTest, TheManagerLaysTheRippleOverTheCaptureAndDropsItOnceFinished) {
    auto* waves = zib::WaveShaderManager::getInstance();
    // No scene holds this node, so the test keeps its own reference to it.
    eng::RefPtr<eng::Node> parent(eng::Node::create());
    const std::string path = app_.engine().files().fullPathFor("Screen/warning.png");
    ASSERT_FALSE(path.empty());
    // Enters at the step that follows a capture, with a picture already on disk, so no screen has
    // to be captured.
    waves->afterCapture(100, wave(0.5f, {}), parent.get(), path, 30, 40);
    ASSERT_EQ(waves->rippleCount(), 1u);
    ASSERT_EQ(parent->childCount(), 1u);
    eng::Node* sprite = parent->children()[0];
    EXPECT_EQ(sprite->localZOrder(), zib::WaveShaderManager::kRippleZOrder);
    EXPECT_EQ(sprite->position(), (eng::Vec2{30, 40}));
    auto* ripple = dynamic_cast<TestShaderSprite*>(sprite);
    ASSERT_NE(ripple, nullptr);
    waves->update(0.1f);
    EXPECT_EQ(waves->rippleCount(), 1u);
    // One second exceeds the effect's 0.5 s, so the sprite is finished, but it stays in place
    // until the manager's next update removes it. The ripple pointer must not be used after that.
    ripple->update(1.0f);
    waves->update(0.1f);
    EXPECT_EQ(waves->rippleCount(), 0u);
    EXPECT_EQ(parent->childCount(), 0u);
}

}  // namespace
