// The frame-sequence distortion: one image per 1/30 s, visible from its first
// image, removed once past its last; mirrored for a left-facing effect.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <string>

#include "data/resource_manager.h"
#include "effect/wave_shader_node.h"
#include "engine/render/shader.h"
#include "engine/render/texture.h"
#include "unit/hero_fixture.h"

namespace {

namespace fs = std::filesystem;
using zib::WaveShaderNode;

struct FrameBattle : hero_test::HeroBattle {
    // The distortion draws with shader 9, so the shaders have to be loaded before a node is made.
    FrameBattle() { zib::ResourceManager::instance().loadShaders(); }
};

TEST(WaveShaderNode, ShowsOneImagePerThirtiethAndAsksToGoAfterTheLast) {
    FrameBattle b;
    // The frame counts below rest on this interval: an image lasts 1/30 s, and 1/30 divided by
    // 1/60 gives two frames per image.
    ASSERT_DOUBLE_EQ(b.app.engine().animationInterval(), 1.0 / 60.0);
    eng::RefPtr<WaveShaderNode> n(
        WaveShaderNode::shaderNodeWithVertex("wave_ring", b.hero(), 10, 20));
    ASSERT_TRUE(n);
    EXPECT_FLOAT_EQ(n->framesPerImage(), 2.0f);
    EXPECT_EQ(n->getStartEnd(), (eng::Vec2{1, 2}));
    EXPECT_FALSE(n->isVisible());
    // Frame by frame: image n at frame 2n; past image 3 it asks to go.
    struct Step {
        int image;
        bool visible;
        bool remove;
    };
    // Row k is the state after update k. Image 1 comes at update 2 and image 2 at update 4.
    // Updates 6 and 7 leave the number at 2, and at update 8, where 8 / 2 = 4 is past 3, the node
    // asks to go while still visible.
    const Step steps[] = {{0, false, false}, {1, true, false}, {1, true, false}, {2, true, false},
                          {2, true, false},  {2, true, false}, {2, true, false}, {2, true, true}};
    for (const Step& s : steps) {
        // A step of zero seconds still moves the sequence on, so it counts updates and not elapsed
        // time.
        n->update(0.0f);
        SCOPED_TRACE(testing::Message() << "image " << s.image);
        EXPECT_EQ(n->imageNumber(), s.image);
        EXPECT_EQ(n->isVisible(), s.visible);
        EXPECT_EQ(n->getNeedRemove(), s.remove);
    }
    ASSERT_NE(n->image(), nullptr);
    // The mirrored picture is a texture of its own, so the drawing below can be told apart by
    // texture id.
    EXPECT_NE(n->mirroredImage(), n->image());
    EXPECT_EQ(n->contentSize(), n->image()->contentSize());

    // Drawn over the hero, mirrored when the effect faces left.
    n->setCurScaleX(-1);
    b.hero()->getSprite()->addChild(n.get());
    b.frames(1);
    const eng::ShaderProgram* p = zib::ResourceManager::instance().getShader(9);
    const eng::GfxCall* draw = nullptr;
    const eng::GfxCall* unit1 = nullptr;
    const eng::GfxCall* copy = nullptr;
    // Held in a local copy, because draw, unit1 and copy point into it after the loop.
    const auto list = b.app.drawList();
    for (const eng::RenderCommand& c : list) {
        // Picks the commands by node and not by program, so the check on shader 9 inside the loop
        // can really fail.
        if (c.kind != eng::CommandKind::Custom || c.node != n.get()) continue;
        for (const eng::GfxCall& g : c.gfxCalls) {
            if (g.op == eng::GfxCall::Op::DrawIndexed) draw = &g;
            if (g.op == eng::GfxCall::Op::BindTexture && g.unit == 1) unit1 = &g;
            if (g.op == eng::GfxCall::Op::CopyToTexture) copy = &g;
            if (g.op == eng::GfxCall::Op::UseProgram) {
                EXPECT_EQ(g.programId, p->id());
            }
        }
    }
    ASSERT_TRUE(draw && unit1 && copy);
    EXPECT_EQ(unit1->textureId, n->mirroredImage()->id());
    // Position, colour, coordinates: the left edge samples u = 1.
    EXPECT_FLOAT_EQ(draw->floats[6], 1.0f);
    // With eight floats per vertex, index 6 is the first vertex's u and 14 the second's. Going
    // from 1 down to 0 turns the picture round from left to right.
    EXPECT_FLOAT_EQ(draw->floats[14], 0.0f);
    float sx = 0;
    float sy = 0;
    b.hero()->getScreenPos(sx, sy);
    const float scale = b.app.engine().view().scaleX();
    // Facing left, the 10 counts leftwards and the image lies to the left of that point. With sx =
    // 400, a width of 100 and a scale of 2, the copy starts at (400 - 10 - 100) x 2 = 580. The 20
    // upwards is not mirrored.
    EXPECT_FLOAT_EQ(copy->rect.origin.x, (sx - 10.0f - n->contentSize().width) * scale);
    EXPECT_FLOAT_EQ(copy->rect.origin.y, (sy + 20.0f) * b.app.engine().view().scaleY());
    n->removeFromParent();
}

// Builds a folder holding just the base picture 0.png: enough to make the node, but with no image
// to show.
TEST(WaveShaderNode, AFolderWithoutImageOneNeverShowsButStillGoes) {
    FrameBattle b;
    const fs::path folder = fs::path(b.app.dataDir()) / "only_base";
    fs::create_directories(folder);
    const std::string base = b.app.engine().files().fullPathFor("wave_ring/0.png");
    ASSERT_FALSE(base.empty());
    fs::copy_file(base, folder / "0.png");
    eng::RefPtr<WaveShaderNode> n(
        WaveShaderNode::shaderNodeWithVertex(folder.string(), b.hero(), 0, 0));
    ASSERT_TRUE(n);
    int removedAt = 0;
    // Stops at the first request to go. Ten frames bound the loop, and removedAt stays 0 if no
    // request comes.
    for (int frame = 1; frame <= 10 && !removedAt; ++frame) {
        n->update(0.0f);
        EXPECT_FALSE(n->isVisible());
        if (n->getNeedRemove()) removedAt = frame;
    }
    EXPECT_EQ(removedAt, 8) << "image number 4, past 3";

    // A folder name of any length is kept whole.
    const fs::path deep = folder / std::string(120, 'x') / std::string(120, 'y');
    // The two folder names alone come to 240 characters, so a short fixed buffer for the path
    // would cut it off.
    fs::create_directories(deep);
    fs::copy_file(base, deep / "0.png");
    eng::RefPtr<WaveShaderNode> far(
        WaveShaderNode::shaderNodeWithVertex(deep.string(), b.hero(), 0, 0));
    ASSERT_TRUE(far);
    EXPECT_EQ(far->folder(), deep.string());
    // Without the base picture no node is made, and the log says so.
    EXPECT_EQ(WaveShaderNode::shaderNodeWithVertex("no_such_frames", b.hero(), 0, 0), nullptr);
    EXPECT_GE(b.logs("has no picture 0.png"), 1u);
}

}  // namespace
