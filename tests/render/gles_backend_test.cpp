// The drawing back end over small scenes: what it draws is read back and
// checked pixel by pixel.
#include <gtest/gtest.h>

#include "engine/core/engine.h"
#include "engine/core/scene.h"
#include "engine/nodes/clip.h"
#include "engine/nodes/label.h"
#include "engine/nodes/sprite.h"
#include "engine/render/gfx.h"
#include "engine/render/render_target.h"
#include "engine/render/renderer.h"
#include "engine/render/shader.h"
#include "engine/render/texture.h"
#include "engine/testing/headless_app.h"
#include "render/support/pictures.h"

namespace {

using pictures::at;
using pictures::near;
using pictures::Rgba;

constexpr Rgba kBlack{0, 0, 0, 255};
constexpr Rgba kRed{255, 0, 0, 255};
constexpr Rgba kGreen{0, 255, 0, 255};
constexpr Rgba kBlue{0, 0, 255, 255};

// A headless app of 200x100 pixels drawing with the back end.
struct Stage {
    std::shared_ptr<eng::GlesBackend> backend = pictures::backend();
    eng_testing::HeadlessApp app{options()};
    eng::Scene* scene = nullptr;

    eng_testing::HeadlessOptions options() {
        eng_testing::HeadlessOptions o;
        o.width = 200;
        o.height = 100;
        o.renderBackend = backend;
        return o;
    }
    Stage() {
        scene = eng::Scene::create();
        app.engine().replaceScene(scene);
    }
    eng::Image frame() {
        app.step();
        return backend ? backend->readScreen() : eng::Image{};
    }
    // A texture of w x h pixels, each row of the colour `rowColour` gives
    // (rows counted from the top).
    eng::Texture* texture(int w, int h, const std::function<Rgba(int x, int y)>& colour) {
        std::vector<uint8_t> px;
        for (int y = 0; y < h; ++y)
            for (int x = 0; x < w; ++x) {
                Rgba c = colour(x, y);
                px.insert(px.end(), {c.r, c.g, c.b, c.a});
            }
        eng::Image img;
        img.initWithRgba(w, h, std::move(px));
        return eng::Texture::createWithImage(img);
    }
};

TEST(GlesBackend, ARedLayerOverHalfTheScreenIsRedExactlyThere) {
    Stage s;
    ASSERT_TRUE(s.backend);
    s.scene->addChild(eng::ColorLayer::create({255, 0, 0, 255}, 100, 100));
    eng::Image img = s.frame();
    ASSERT_EQ(img.width(), 200);
    ASSERT_EQ(img.height(), 100);
    int red = 0, black = 0;
    for (int y = 0; y < 100; ++y)
        for (int x = 0; x < 200; ++x) {
            Rgba p = at(img, x, y);
            if (x < 100) {
                red += p == kRed;
            } else {
                black += p == kBlack;
            }
        }
    EXPECT_EQ(red, 100 * 100);
    EXPECT_EQ(black, 100 * 100);
    EXPECT_EQ(s.backend->framesDrawn(), 1u);
}

TEST(GlesBackend, OpacityBlendsAndTheDesignResolutionScalesToTheFrame) {
    Stage s;
    ASSERT_TRUE(s.backend);
    // Design 100x50 shown on 200x100: everything doubles.
    s.app.engine().view().setDesignResolution(100, 50, eng::ResolutionPolicy::ShowAll);
    auto* half = eng::ColorLayer::create({0, 0, 255, 128}, 25, 50);
    half->setPosition(75, 0);
    s.scene->addChild(eng::ColorLayer::create({255, 0, 0, 255}, 50, 50));
    s.scene->addChild(half);
    eng::Image img = s.frame();
    EXPECT_TRUE(near(at(img, 99, 50), kRed));
    EXPECT_TRUE(near(at(img, 100, 50), kBlack));
    EXPECT_TRUE(near(at(img, 160, 10), {0, 0, 128, 255}, 2)) << int(at(img, 160, 10).b);
}

TEST(GlesBackend, AStencilClipKeepsDrawingInsideItsShapeOnly) {
    struct Case {
        const char* name;
        bool inverted;
        float threshold;
        // Where green shows (design x), and where not.
        int inside, outside;
    } cases[] = {
        // The stencil: a 100x100 sprite at x 50..150 whose left half is
        // transparent. The whole rect counts at the default threshold.
        {"plain", false, 1, 60, 30},
        {"plain, right half", false, 1, 140, 170},
        // Only its opaque right half counts under a threshold.
        {"threshold", false, 0.5f, 140, 60},
        // Inverted: green outside the shape.
        {"inverted", true, 1, 30, 60},
        {"inverted, threshold", true, 0.5f, 60, 140},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Stage s;
        ASSERT_TRUE(s.backend);
        eng::Texture* t = s.texture(100, 100, [](int x, int) {
            return x < 50 ? Rgba{0, 0, 0, 0} : Rgba{255, 255, 255, 255};
        });
        auto* stencil = eng::Sprite::createWithTexture(t);
        stencil->setPosition(100, 50);
        auto* clip = eng::ClipNode::create(stencil);
        clip->setInverted(c.inverted);
        clip->setAlphaThreshold(c.threshold);
        clip->addChild(eng::ColorLayer::create({0, 255, 0, 255}, 200, 100));
        s.scene->addChild(clip);
        // Drawn after the clip ended: not clipped.
        auto* after = eng::ColorLayer::create({0, 0, 255, 255}, 200, 10);
        s.scene->addChild(after);
        eng::Image img = s.frame();
        EXPECT_EQ(at(img, c.inside, 50), kGreen);
        EXPECT_EQ(at(img, c.outside, 50), kBlack);
        // The stencil itself is not shown, and the clip ends with its group.
        EXPECT_EQ(at(img, 140, 95), kBlue);
        EXPECT_EQ(at(img, 10, 95), kBlue);
    }
}

TEST(GlesBackend, NestedClipsShowOnlyWhereBothShapesAre) {
    Stage s;
    ASSERT_TRUE(s.backend);
    auto* outerShape = eng::ColorLayer::create({255, 255, 255, 255}, 100, 100);  // x 0..100
    auto* innerShape = eng::ColorLayer::create({255, 255, 255, 255}, 100, 100);
    innerShape->setPosition(50, 0);  // x 50..150
    auto* outer = eng::ClipNode::create(outerShape);
    auto* inner = eng::ClipNode::create(innerShape);
    inner->addChild(eng::ColorLayer::create({0, 255, 0, 255}, 200, 100));
    outer->addChild(inner);
    // Clipped by the outer shape only.
    auto* red = eng::ColorLayer::create({255, 0, 0, 255}, 200, 20);
    outer->addChild(red, -1);
    s.scene->addChild(outer);
    eng::Image img = s.frame();
    EXPECT_EQ(at(img, 75, 50), kGreen);
    EXPECT_EQ(at(img, 25, 50), kBlack);
    EXPECT_EQ(at(img, 125, 50), kBlack);
    EXPECT_EQ(at(img, 25, 95), kRed);
    EXPECT_EQ(at(img, 125, 95), kBlack);
}

TEST(GlesBackend, ARenderTargetDrawnIntoShowsUprightAndAPlainSpriteOfItsTextureUpsideDown) {
    Stage s;
    ASSERT_TRUE(s.backend);
    // A picture red in its top half and blue in its bottom half.
    eng::Texture* t = s.texture(40, 40, [](int, int y) {
        return y < 20 ? Rgba{255, 0, 0, 255} : Rgba{0, 0, 255, 255};
    });
    auto* target = eng::RenderTarget::create(40, 40);
    ASSERT_TRUE(target);
    auto* picture = eng::Sprite::createWithTexture(t);
    picture->setPosition(20, 20);
    eng::RefPtr<eng::Sprite> keep = picture;
    target->setAnchorPoint({0.5f, 0.5f});
    target->setPosition(50, 50);  // x 30..70
    s.scene->addChild(target);
    auto* plain = eng::Sprite::createWithTexture(target->texture());
    plain->setPosition(150, 50);  // x 130..170
    s.scene->addChild(plain);
    // Drawn into once, outside a visit: the target keeps its picture.
    target->beginWithClear({0, 0, 0, 0});
    target->visitInto(picture);
    target->end();
    eng::Image first = s.frame();
    eng::Image later = s.frame();
    for (const eng::Image* img : {&first, &later}) {
        EXPECT_EQ(at(*img, 50, 35), kRed);   // top of the target
        EXPECT_EQ(at(*img, 50, 65), kBlue);  // bottom
        EXPECT_EQ(at(*img, 150, 35), kBlue);
        EXPECT_EQ(at(*img, 150, 65), kRed);
        EXPECT_EQ(at(*img, 10, 50), kBlack);
    }
}

TEST(GlesBackend, AProgramThatDoesNotBuildIsLoggedWithItsFilesAndDrawsNothing) {
    Stage s;
    ASSERT_TRUE(s.backend);
    // Accepted by the engine's own check (it has a main), refused by the
    // driver.
    eng::ShaderProgram* bad = eng::ShaderProgram::create(
        eng::shaders::positionTextureColor, "void main() { gl_FragColor = no_such_colour; }");
    ASSERT_TRUE(bad);
    bad->setSourceName("broken.vsh + broken.fsh");
    eng::Texture* t = s.texture(10, 10, [](int, int) { return Rgba{255, 255, 255, 255}; });
    auto* broken = eng::Sprite::createWithTexture(t);
    broken->setProgram(bad);
    broken->setPosition(50, 50);
    auto* fine = eng::Sprite::createWithTexture(t);
    fine->setPosition(150, 50);
    s.scene->addChild(broken);
    s.scene->addChild(fine);
    eng::Image img = s.frame();
    s.frame();
    EXPECT_EQ(at(img, 50, 50), kBlack);
    EXPECT_EQ(at(img, 150, 50), (Rgba{255, 255, 255, 255}));
    ASSERT_EQ(s.app.countLog("does not build"), 1u);  // once, not per frame
    for (const auto& l : s.app.logLines()) {
        if (l.text.find("does not build") == std::string::npos) continue;
        EXPECT_NE(l.text.find("broken.vsh + broken.fsh"), std::string::npos) << l.text;
        EXPECT_NE(l.text.find("no_such_colour"), std::string::npos) << l.text;
    }
    EXPECT_EQ(s.backend->failedPrograms(), std::vector<int>{bad->id()});
}

TEST(GlesBackend, AGameProgramRunsWithItsUniforms) {
    Stage s;
    ASSERT_TRUE(s.backend);
    eng::ShaderProgram* tint = eng::ShaderProgram::create(eng::shaders::positionTextureColor, R"(
        #ifdef GL_ES
        precision mediump float;
        #endif
        varying vec4 v_fragmentColor;
        varying vec2 v_texCoord;
        uniform sampler2D u_texture;
        uniform vec4 u_tint;
        void main() { gl_FragColor = texture2D(u_texture, v_texCoord) * u_tint; }
    )");
    ASSERT_TRUE(tint);
    eng::Texture* t = s.texture(20, 20, [](int, int) { return Rgba{255, 255, 255, 255}; });
    auto* sprite = eng::Sprite::createWithTexture(t);
    sprite->setProgram(tint);
    ASSERT_TRUE(sprite->programState()->setUniformVec4("u_tint", 0, 1, 0, 1));
    sprite->setPosition(100, 50);
    s.scene->addChild(sprite);
    EXPECT_EQ(at(s.frame(), 100, 50), kGreen);
    sprite->programState()->setUniformVec4("u_tint", 0, 0, 1, 1);
    EXPECT_EQ(at(s.frame(), 100, 50), kBlue);
}

// A node drawing a quad through the gfx facade with its own program.
class FacadeQuad : public eng::Node {
public:
    static FacadeQuad* create() { return eng::createAuto<FacadeQuad>(); }
    eng::RefPtr<eng::ShaderProgram> program;
    void draw(eng::Renderer& r, const eng::Affine& t) override {
        eng::RenderCommand c;
        fillCommand(c, eng::CommandKind::Custom, t);
        c.callback = [this] {
            namespace gfx = eng::gfx;
            gfx::useProgram(program.get());
            gfx::setUniform(program->uniformLocation("u_level"), 1.0f);
            gfx::setBlend(eng::BlendFunc::kOne, eng::BlendFunc::kZero);
            const int edge = gfx::attributeLocation(program.get(), "edge");
            // x, y, edge: red where edge is 1, nothing where it is 0.
            gfx::drawArrays(gfx::Primitive::TriangleStrip, {{0, 2}, {edge, 1}},
                            {0, 0, 1, 40, 0, 1, 0, 40, 1, 40, 40, 1});
        };
        r.emit(std::move(c));
    }
};

TEST(GlesBackend, ACustomCommandsFacadeCallsAreDrawnWithTheirAttributesAndUniforms) {
    Stage s;
    ASSERT_TRUE(s.backend);
    FacadeQuad* q = FacadeQuad::create();
    q->program = eng::ShaderProgram::create(R"(
        attribute vec4 a_position;
        attribute float edge;
        varying float v_edge;
        void main() { gl_Position = u_MVPMatrix * a_position; v_edge = edge; }
    )",
                                            R"(
        varying float v_edge;
        uniform float u_level;
        void main() { gl_FragColor = vec4(v_edge * u_level, 0.0, 0.0, 1.0); }
    )");
    ASSERT_TRUE(q->program);
    q->setPosition(100, 30);  // the command's transform places the quad
    s.scene->addChild(q);
    eng::Image img = s.frame();
    EXPECT_EQ(at(img, 120, 50), kRed);    // design (120, 50)
    EXPECT_EQ(at(img, 90, 50), kBlack);   // left of it
    EXPECT_EQ(at(img, 120, 75), kBlack);  // below it (design y 25)
}

TEST(GlesBackend, ALabelsGlyphsLieInsideItsBoxOnItsLayout) {
    Stage s;
    ASSERT_TRUE(s.backend);
    auto* label = eng::Label::createWithSystemFont("HH", "Arial", 40);
    // Fixed metrics: 2 x 20 wide, 50 high.
    ASSERT_EQ(label->contentSize(), (eng::Size{40, 50}));
    label->setPosition(100, 50);  // box x 80..120, y 25..75
    s.scene->addChild(label);
    eng::Image img = s.frame();
    int lit = 0, litOutside = 0;
    for (int y = 0; y < 100; ++y)
        for (int x = 0; x < 200; ++x) {
            Rgba p = at(img, x, y);
            bool on = p.r > 128;
            bool inside = x >= 80 && x < 120 && y >= 25 && y < 75;
            (inside ? lit : litOutside) += on;
        }
    EXPECT_GT(lit, 100);
    EXPECT_EQ(litOutside, 0);
    // Each H stays in its own 20-unit cell: the gap between the two cells
    // has the second glyph's left stem close after it.
    int leftCell = 0, rightCell = 0;
    for (int y = 25; y < 75; ++y) {
        for (int x = 80; x < 100; ++x) leftCell += at(img, x, y).r > 128;
        for (int x = 100; x < 120; ++x) rightCell += at(img, x, y).r > 128;
    }
    EXPECT_GT(leftCell, 50);
    EXPECT_NEAR(leftCell, rightCell, leftCell / 5);
}

TEST(GlesBackend, TexturesThatDieAreForgottenAndChangedPicturesShowAtTheNextFrame) {
    Stage s;
    ASSERT_TRUE(s.backend);
    eng::Texture* t = s.texture(10, 10, [](int, int) { return Rgba{255, 0, 0, 255}; });
    auto* sprite = eng::Sprite::createWithTexture(t);
    sprite->setPosition(100, 50);
    s.scene->addChild(sprite);
    EXPECT_EQ(at(s.frame(), 100, 50), kRed);
    std::vector<uint8_t> blue;
    for (int i = 0; i < 100; ++i) blue.insert(blue.end(), {0, 0, 255, 255});
    ASSERT_TRUE(t->setPixels(blue));
    EXPECT_EQ(at(s.frame(), 100, 50), kBlue);
    sprite->removeFromParent();
    EXPECT_EQ(at(s.frame(), 100, 50), kBlack);
}

}  // namespace
