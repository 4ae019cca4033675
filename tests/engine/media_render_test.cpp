// The render path: shader programs, custom draws through the gfx facade,
// render targets and their command groups.
#include <gtest/gtest.h>

#include <algorithm>

#include "engine/core/engine.h"
#include "engine/core/scene.h"
#include "engine/nodes/sprite.h"
#include "engine/render/gfx.h"
#include "engine/render/render_target.h"
#include "engine/render/renderer.h"
#include "engine/render/shader.h"
#include "engine/render/texture_store.h"
#include "engine/testing/headless_app.h"

namespace {

// The smallest source that counts as complete. Tests put declarations in front of it, because
// create() refuses a source that has no main function.
const char* kMain = "void main() { gl_FragColor = vec4(1.0); }";

TEST(Shader, UniformDeclarationsWithPrecisionCommaListsAndArrays) {
    eng_testing::HeadlessApp app;
    std::string fsh = std::string(R"(
        #ifdef GL_ES
        precision mediump float;
        #endif
        uniform lowp vec4 a, b;
        uniform float time; // uniform float commented;
        /* uniform vec2 alsoCommented; */
        uniform highp vec2 pos[4], size;
        struct Ripple { vec2 center; float radius; };
        uniform Ripple ripples[3];
    )") + kMain;
    eng::ShaderProgram* p = eng::ShaderProgram::create(eng::shaders::positionTextureColor, fsh);
    ASSERT_NE(p, nullptr);
    // u_MVPMatrix is not declared in the fragment source above, so its location has to come from
    // the vertex source: both sources are searched for uniforms.
    for (const char* name : {"a", "b", "time", "pos", "size", "ripples", "u_MVPMatrix"})
        EXPECT_GE(p->uniformLocation(name), 0) << name;
    // Two of these names appear in comments and must not be found. "ripple" is just the beginning
    // of "ripples", so names have to match as a whole.
    for (const char* name : {"commented", "alsoCommented", "c", "ripple"})
        EXPECT_EQ(p->uniformLocation(name), -1) << name;
    // The precision word stands before the type and must not be taken for it. In a comma list the
    // type applies to each name, so b is a vec4 like a.
    EXPECT_EQ(p->uniform("a")->precision, "lowp");
    EXPECT_EQ(p->uniform("b")->type, "vec4");
    // The array size belongs to pos alone and is read out of a list in which `size` follows.
    EXPECT_EQ(p->uniform("pos")->arraySize, 4);
    EXPECT_NE(p->uniformLocation("a"), p->uniformLocation("b"));
    // Elements of arrays and struct members have stable, distinct locations.
    EXPECT_EQ(p->uniformLocation("pos[2]"), p->uniformLocation("pos") + 2);
    // Four elements have the indices 0 to 3, so 4 is already outside.
    EXPECT_EQ(p->uniformLocation("pos[4]"), -1);
    int center = p->uniformLocation("ripples[3].center");
    EXPECT_GE(center, 0);
    EXPECT_EQ(p->uniformLocation("ripples[3].center"), center);
    EXPECT_NE(p->uniformLocation("ripples[2].center"), center);
    EXPECT_EQ(p->uniformLocation("nothing[1].x"), -1);
}

TEST(Shader, EmptySourcesOrNoMainFailAsACompileErrorWould) {
    eng_testing::HeadlessApp app;
    struct Case {
        const char* vsh;
        const char* fsh;
    } cases[] = {
        {"", kMain},
        {kMain, "  \n"},
        {"uniform vec4 a;", kMain},
        {kMain, "void mainly() {}"},
    };
    // Either source can spoil the program: one that is empty or holds just white space, one with
    // declarations but no main, and one where "mainly" merely begins like main. Each gives null
    // and one log line.
    for (const auto& c : cases) {
        app.clearLog();
        EXPECT_EQ(eng::ShaderProgram::create(c.vsh, c.fsh), nullptr) << c.vsh << " | " << c.fsh;
        EXPECT_EQ(app.logLines().size(), 1u);
    }
    EXPECT_EQ(eng::ShaderProgram::createFromFiles("none.vsh", "none.fsh"), nullptr);
    // The counter-check: the same fragment source succeeds beside a complete vertex source, so the
    // failures above come from the other half.
    EXPECT_NE(eng::ShaderProgram::create(eng::shaders::positionTextureColor, kMain), nullptr);
}

TEST(Shader, AttributesHaveFixedStandardLocationsAndOthersFromThree) {
    eng_testing::HeadlessApp app;
    eng::ShaderProgram* p = eng::ShaderProgram::create(R"(
        attribute vec4 a_position;
        attribute mediump float edge;
        attribute vec2 a_texCoord;
        in vec2 a_texCoord2;
        float f(in vec2 notAnAttribute) { return notAnAttribute.x; }
        void main() { gl_Position = a_position; }
    )",
                                                       kMain);
    ASSERT_NE(p, nullptr);
    // a_position, a_color and a_texCoord hold 0, 1 and 2 whatever the source declares or in which
    // order. The others are numbered from 3 as they appear: edge gets 3, although it stands before
    // a_texCoord, and a_texCoord2 gets 4.
    EXPECT_EQ(p->attributeLocation("a_position"), 0);
    // The source does not declare a_color, and its fixed location is reported all the same.
    EXPECT_EQ(p->attributeLocation("a_color"), 1);
    EXPECT_EQ(p->attributeLocation("a_texCoord"), 2);
    EXPECT_EQ(p->attributeLocation("edge"), 3);
    EXPECT_EQ(p->attributeLocation("a_texCoord2"), 4);
    // The word `in` declares an attribute at file level. Inside a parameter list it marks a
    // function argument, which has no location.
    EXPECT_EQ(p->attributeLocation("notAnAttribute"), -1);
}

TEST(Shader, TheCacheHoldsTheBuiltInsAndProgramStatesRecordUniformsByName) {
    eng_testing::HeadlessApp app;
    auto& cache = app.engine().programs();
    for (const char* name :
         {eng::ProgramCache::kPositionTextureColor, eng::ProgramCache::kPositionTextureColorNoMvp,
          eng::ProgramCache::kGrey})
        EXPECT_NE(cache.get(name), nullptr) << name;
    eng::ShaderProgram* p = eng::ShaderProgram::create(
        eng::shaders::positionTextureColor,
        std::string("uniform vec4 u_color; uniform float u_time;") + kMain);
    cache.add("flash", p);
    EXPECT_EQ(cache.get("flash"), p);

    auto* scene = eng::Scene::create();
    eng::Image img;
    // Two by two pixels of four bytes make the 16 bytes.
    ASSERT_TRUE(img.initWithRgba(2, 2, std::vector<uint8_t>(16, 255)));
    eng::Sprite* s = eng::Sprite::createWithTexture(app.engine().textures().addImage(img, "w"));
    // The program is set first because the uniforms below are checked against what it declares.
    s->setProgram(p);
    EXPECT_TRUE(s->programState()->setUniformVec4("u_color", 1, 0.5f, 0, 1));
    EXPECT_TRUE(s->programState()->setUniformFloat("u_time", 2));
    // A name the program does not declare is refused with false and leaves no entry, which is why
    // the command carries two uniforms and not three.
    EXPECT_FALSE(s->programState()->setUniformFloat("u_undeclared", 2));
    scene->addChild(s);
    app.engine().replaceScene(scene);
    app.step();
    auto list = app.drawList();
    ASSERT_EQ(list.size(), 1u);
    const auto& u = list[0].uniforms;
    ASSERT_EQ(u.size(), 2u);
    // The uniforms arrive in the order they were set, each with its name, its location in the
    // program and as many floats as its type has.
    EXPECT_EQ(u[0].name, "u_color");
    EXPECT_EQ(u[0].location, p->uniformLocation("u_color"));
    EXPECT_EQ(u[0].floats, (std::vector<float>{1, 0.5f, 0, 1}));
    EXPECT_EQ(u[1].floats, (std::vector<float>{2}));
    EXPECT_EQ(app.teardown(), 0);
}

// A node drawing through the gfx facade, as water effects do.
class EdgeDraw : public eng::Node {
public:
    static EdgeDraw* create() { return eng::createAuto<EdgeDraw>(); }
    // The callback uses the program after draw() has returned, so the node holds a reference to
    // it. The test must set it before the first frame.
    eng::RefPtr<eng::ShaderProgram> program;
    // Emits a Custom command and draws nothing itself. The gfx calls have to sit in the callback,
    // because the facade acts just while a back end is running the command.
    void draw(eng::Renderer& r, const eng::Affine& t) override {
        eng::RenderCommand c;
        fillCommand(c, eng::CommandKind::Custom, t);
        // The callback captures the node by plain pointer. The node must therefore outlive the
        // frame in which its command is run.
        c.callback = [this] {
            namespace gfx = eng::gfx;
            gfx::useProgram(program.get());
            int edge = gfx::attributeLocation(program.get(), "edge");
            gfx::setUniform(program->uniformLocation("u_time"), 0.5f);
            gfx::setBlend(eng::BlendFunc::kSrcAlpha, eng::BlendFunc::kOne);
            // Each vertex is three floats, two for location 0 and one for edge, so the 12 values
            // are 4 vertices: (0,0) edge 1, (10,0) edge 0, (0,10) edge 1 and (10,10) edge 0.
            // Changing the layout means regrouping the values.
            gfx::drawArrays(gfx::Primitive::TriangleStrip, {{0, 2}, {edge, 1}},
                            {0, 0, 1, 10, 0, 0, 0, 10, 1, 10, 10, 0});
        };
        r.emit(std::move(c));
    }
};

TEST(Gfx, ACustomDrawWithAnEdgeAttributeIsRecordedWithItsLocation) {
    eng_testing::HeadlessApp app;
    auto* scene = eng::Scene::create();
    EdgeDraw* d = EdgeDraw::create();
    d->program = eng::ShaderProgram::create(
        "attribute vec4 a_position; attribute float edge; void main() {}",
        std::string("uniform float u_time;") + kMain);
    ASSERT_TRUE(d->program);
    d->setPosition(5, 7);
    scene->addChild(d);
    app.engine().replaceScene(scene);
    app.step();
    auto list = app.drawList();
    ASSERT_EQ(list.size(), 1u);
    const auto& calls = list[0].gfxCalls;
    // Four calls are recorded: program, uniform, blend and draw. Asking for an attribute location
    // is a query and leaves no record.
    ASSERT_EQ(calls.size(), 4u);
    EXPECT_EQ(calls[0].op, eng::GfxCall::Op::UseProgram);
    EXPECT_EQ(calls[0].programId, d->program->id());
    EXPECT_EQ(calls[1].location, d->program->uniformLocation("u_time"));
    // Source alpha with one is the pair that BlendFunc::additive() stands for.
    EXPECT_EQ(calls[2].blend, eng::BlendFunc::additive());
    const auto& draw = calls[3];
    EXPECT_EQ(draw.op, eng::GfxCall::Op::DrawArrays);
    // The shader declares edge as its first non-standard attribute, so its location is 3. The
    // second number is the count of floats per vertex.
    EXPECT_EQ(draw.layout, (std::vector<eng::GfxCall::Attribute>{{0, 2}, {3, 1}}));
    EXPECT_EQ(draw.vertexCount, 4u);
    // The model-view is the command's world transform.
    EXPECT_EQ(draw.transform.tx, 5);
    EXPECT_EQ(draw.transform.ty, 7);
    // Outside a back end's run the facade does nothing.
    eng::gfx::useProgram(d->program.get());
    EXPECT_EQ(app.teardown(), 0);
}

// The host draws with the null back end: custom callbacks must run there as
// they do in tests, with their command's model-view, and leave nothing behind.
TEST(Gfx, TheNullBackEndRunsCustomCallbacksAndDiscardsTheirCalls) {
    eng_testing::HeadlessApp app({.backend = eng_testing::Backend::Null});
    auto* scene = eng::Scene::create();
    // Counts how often its callback runs and keeps the x offset of the model-view seen there. The
    // values stay in the node because this back end records nothing to look at.
    struct Probe : eng::Node {
        static Probe* create() { return eng::createAuto<Probe>(); }
        void draw(eng::Renderer& r, const eng::Affine& t) override {
            eng::RenderCommand c;
            fillCommand(c, eng::CommandKind::Custom, t);
            c.callback = [this] {
                ++runs;
                // Read while the command runs. The value must be the transform handed to
                // fillCommand, here the node's position of 12.
                seenX = eng::gfx::modelView().tx;
                eng::gfx::clear({1, 0, 0, 1});
            };
            r.emit(std::move(c));
        }
        int runs = 0;
        float seenX = 0;
    };
    Probe* p = Probe::create();
    p->setPosition(12, 0);
    scene->addChild(p);
    app.engine().replaceScene(scene);
    // Two frames, so the callback must have run exactly twice: once per frame, not just once and
    // not again from a leftover command.
    app.step(2);
    EXPECT_EQ(p->runs, 2);
    EXPECT_EQ(p->seenX, 12);
    EXPECT_TRUE(app.drawList().empty());
    EXPECT_EQ(app.teardown(), 0);
}

// Reduces the commands to their kinds, so the order of a whole frame can be compared in one
// assertion.
std::vector<eng::CommandKind> kinds(const std::vector<eng::RenderCommand>& list) {
    std::vector<eng::CommandKind> out;
    for (const auto& c : list) out.push_back(c.kind);
    return out;
}

// A canvas drawing its children into a render target, then the target.
class Canvas : public eng::Node {
public:
    static Canvas* create() { return eng::createAuto<Canvas>(); }
    // Makes the target and an empty node for the content. The content is added as a child, so the
    // base class keeps it alive and the plain pointer stays valid. Without a target, init reports
    // failure, since visit() uses the target unchecked.
    bool init() override {
        if (!Node::init()) return false;
        target = eng::RenderTarget::create(64, 32, eng::DepthStencilFormat::Depth24Stencil8);
        content = eng::Node::create();
        addChild(content);
        return target != nullptr;
    }
    // Replaces the normal walk over the children, so the content is drawn into the target and not
    // a second time on the screen. The order matters: begin, content, end, and then the target's
    // own sprite, placed with this node's transform.
    void visit(eng::Renderer& r, const eng::Affine& parent) override {
        target->beginWithClear({0, 0, 0, 0});
        target->visitInto(content);
        target->end();
        target->visit(r, parent * nodeToParentTransform());
    }
    eng::RefPtr<eng::RenderTarget> target;
    eng::Node* content = nullptr;
};

TEST(RenderTarget, AGlobalZMinusOneChildDrawnIntoATargetStaysBetweenItsBeginAndEnd) {
    eng_testing::HeadlessApp app;
    auto* scene = eng::Scene::create();
    auto* before = eng::ColorLayer::create({1, 1, 1, 255}, 10, 10);
    scene->addChild(before);
    Canvas* canvas = Canvas::create();
    auto* ripple = eng::ColorLayer::create({2, 2, 2, 255}, 10, 10);
    // The ripple is added after the plain layer below, so it can come first just through its
    // global z.
    ripple->setGlobalZOrder(-1);
    auto* plain = eng::ColorLayer::create({3, 3, 3, 255}, 10, 10);
    canvas->content->addChild(plain);
    canvas->content->addChild(ripple);
    scene->addChild(canvas);
    auto* lifted = eng::ColorLayer::create({4, 4, 4, 255}, 10, 10);
    lifted->setGlobalZOrder(-1);
    scene->addChild(lifted);
    app.engine().replaceScene(scene);
    app.step();
    auto list = app.drawList();
    using K = eng::CommandKind;
    // The frame in order: lifted, before, begin, ripple, plain, end, and the sprite that shows the
    // target. Both layers with -1 are moved forward, each within its own list: lifted ahead of the
    // screen's commands, ripple ahead of plain.
    ASSERT_EQ(kinds(list), (std::vector<K>{K::QuadList, K::QuadList, K::TargetBegin, K::QuadList,
                                           K::QuadList, K::TargetEnd, K::QuadList}));
    EXPECT_EQ(list[0].node, lifted);  // on the screen, -1 comes first
    EXPECT_EQ(list[1].node, before);
    EXPECT_TRUE(list[2].clearTarget);  // the clear is part of the begin
    EXPECT_EQ(list[3].node, ripple);   // inside the target, first only there
    EXPECT_EQ(list[4].node, plain);
    uint32_t id = canvas->target->targetId();
    // Indices 2 to 5 are the begin, the two layers and the end. The begin and the end carry the
    // target's id as well. Drawing to the screen has target 0.
    for (size_t i = 2; i < 6; ++i) EXPECT_EQ(list[i].target, id) << i;
    EXPECT_EQ(list[6].target, 0u);
    EXPECT_EQ(list[6].textureId, canvas->target->texture()->id());  // the target's sprite
    EXPECT_EQ(app.teardown(), 0);
}

TEST(RenderTarget, APlainSpriteOfItsTextureIsUpsideDownAndItsOwnSpriteUpright) {
    eng_testing::HeadlessApp app;
    eng::RenderTarget* rt = eng::RenderTarget::create(8, 4);
    ASSERT_NE(rt, nullptr);
    EXPECT_TRUE(rt->texture()->flippedY());
    auto* scene = eng::Scene::create();
    // This sprite and the target's own sprite show the same texture. They differ in how the quad
    // is flipped.
    eng::Sprite* plain = eng::Sprite::createWithTexture(rt->texture());
    scene->addChild(plain);
    scene->addChild(rt);
    app.engine().replaceScene(scene);
    app.step();
    auto list = app.drawList();
    ASSERT_EQ(list.size(), 2u);
    // For the plain sprite the texture is flipped and the quad is not, so the picture stands on
    // its head. For the target's own sprite both are flipped, which cancels out.
    auto upright = [](const eng::RenderCommand& c) {
        // The picture's top is the quad's top when the rows read bottom-up
        // (flipped texture) are flipped back by the quad.
        return c.flipY == c.textureFlippedY;
    };
    EXPECT_EQ(list[0].node, plain);
    EXPECT_FALSE(upright(list[0]));
    EXPECT_EQ(list[1].node, rt->sprite());
    EXPECT_TRUE(upright(list[1]));
    // The corners agree: the plain sprite's top edge samples v = 0, the first
    // row kept, which is the picture's bottom.
    EXPECT_EQ(list[0].vertices[2].texCoord.y, 0.0f);
    EXPECT_EQ(list[1].vertices[2].texCoord.y, 1.0f);
    EXPECT_EQ(app.teardown(), 0);
}

TEST(RenderTarget, VisitingASubtreeOutsideAVisitRecordsItsCommandsInTheNextFrame) {
    eng_testing::HeadlessApp app;
    auto* scene = eng::Scene::create();
    app.engine().replaceScene(scene);
    app.step();
    eng::RefPtr<eng::RenderTarget> rt = eng::RenderTarget::create(16, 16);
    // This node is never added to the scene, so visitInto is the one way its layers can reach the
    // draw list.
    auto* subtree = eng::Node::create();
    subtree->setPosition(3, 4);
    auto* a = eng::ColorLayer::create({9, 9, 9, 255}, 2, 2);
    auto* b = eng::ColorLayer::create({8, 8, 8, 255}, 2, 2);
    a->addChild(b);
    subtree->addChild(a);
    // No frame is being drawn here. The commands have to wait and come out with the next step().
    rt->begin();
    rt->visitInto(subtree);
    rt->end();
    app.step();
    auto list = app.drawList();
    using K = eng::CommandKind;
    // The scene is empty and the target is not part of it, so no quad for the target's sprite
    // follows the end. These four commands are the whole frame.
    ASSERT_EQ(kinds(list),
              (std::vector<K>{K::TargetBegin, K::QuadList, K::QuadList, K::TargetEnd}));
    EXPECT_EQ(list[1].node, a);
    EXPECT_EQ(list[2].node, b);
    EXPECT_EQ(list[1].transform.tx, 3);  // the subtree's own transform
    // A nested child is drawn into the same target as its parent.
    EXPECT_EQ(list[2].target, rt->targetId());
    rt = nullptr;
    EXPECT_EQ(app.teardown(), 0);
}

}  // namespace
