// Display nodes: progress, clip, nine-slice, shapes, frame animations,
// trails and particle systems.
#include <gtest/gtest.h>

#include <cmath>

#include "engine/core/engine.h"
#include "engine/core/scene.h"
#include "engine/nodes/animation.h"
#include "engine/nodes/clip.h"
#include "engine/nodes/nine_slice.h"
#include "engine/nodes/particles.h"
#include "engine/nodes/progress.h"
#include "engine/nodes/shape.h"
#include "engine/nodes/sprite.h"
#include "engine/nodes/trail.h"
#include "engine/render/frame_store.h"
#include "engine/render/shader.h"
#include "engine/render/texture_store.h"
#include "engine/testing/headless_app.h"

namespace {

const std::string kFixtures = std::string(ZIB_FIXTURES_DIR) + "/engine";

eng_testing::HeadlessOptions fixtureApp() {
    eng_testing::HeadlessOptions o;
    o.content = kFixtures;
    return o;
}

// Runs a scene holding `node` for one frame and returns its commands.
std::vector<eng::RenderCommand> drawOnce(eng_testing::HeadlessApp& app, eng::Node* node) {
    // The new scene replaces the running one and keeps running after the return. Callers rely on
    // this: they change the node, call app.step() and read app.drawList() again without building
    // another scene.
    auto* scene = eng::Scene::create();
    scene->addChild(node);
    app.engine().replaceScene(scene);
    app.step();
    return app.drawList();
}

// Reads the vertices in threes and adds up half the absolute cross product of two edges, so the
// winding does not matter. Triangles that overlap are counted twice. For (0,0), (10,0), (10,5) it
// gives |10 * 5 - 10 * 0| / 2 = 25.
float triangleArea(const std::vector<eng::Vertex>& v) {
    float area = 0;
    // Writing i + 2 < size instead of i < size - 2 keeps an empty list from wrapping the unsigned
    // size round. One or two leftover vertices are ignored.
    for (size_t i = 0; i + 2 < v.size(); i += 3) {
        eng::Vec2 a = v[i].position, b = v[i + 1].position, c = v[i + 2].position;
        area += std::fabs((b.x - a.x) * (c.y - a.y) - (c.x - a.x) * (b.y - a.y)) / 2;
    }
    return area;
}

// The sprite is 100 by 40 with opaque white pixels. The progress tests build their numbers on that
// size: half the width is x = 50 and the full area is 4000.
eng::Sprite* bigSprite(eng_testing::HeadlessApp& app) {
    eng::Image img;
    img.initWithRgba(100, 40, std::vector<uint8_t>(100 * 40 * 4, 255));
    return eng::Sprite::createWithTexture(app.engine().textures().addImage(img, "bar.png"));
}

// For each axis the shown length is 1 - rate + rate * percent / 100, and the start is midpoint *
// (1 - length). With 50 percent, midpoint 0.5 and rate 1 the length is 0.5 and the start 0.25. An
// axis with rate 0 stays at full length whatever the percentage.
TEST(ProgressNode, BarShowsTheFractionAroundItsMidpoint) {
    eng_testing::HeadlessApp app;
    struct Case {
        float percent;
        eng::Vec2 midpoint, rate;
        eng::Rect shown;  // fractions of the sprite
    } cases[] = {
        {50, {1, 0}, {1, 0}, {0.5f, 0, 0.5f, 1}},  // empties towards its right end
        {50, {0, 0}, {1, 0}, {0, 0, 0.5f, 1}},     // keeps the left end
        {25, {0, 0}, {0, 1}, {0, 0, 1, 0.25f}},    // keeps the bottom
        {50, {0.5f, 0.5f}, {1, 1}, {0.25f, 0.25f, 0.5f, 0.5f}},
        {100, {1, 0}, {1, 0}, {0, 0, 1, 1}},
        {130, {1, 0}, {1, 0}, {0, 0, 1, 1}},  // clamped to 100
    };
    for (const auto& c : cases) {
        eng::ProgressNode* p = eng::ProgressNode::create(bigSprite(app));
        p->setType(eng::ProgressType::Bar);
        p->setMidpoint(c.midpoint);
        p->setBarChangeRate(c.rate);
        p->setPercentage(c.percent);
        EXPECT_EQ(p->barFractions(), c.shown) << c.percent << " " << c.midpoint.x;
    }
    // Drawn as one quad over the right half, with the texture's right half.
    eng::ProgressNode* p = eng::ProgressNode::create(bigSprite(app));
    p->setType(eng::ProgressType::Bar);
    p->setMidpoint({1, 0});
    p->setBarChangeRate({1, 0});
    p->setPercentage(50);
    auto list = drawOnce(app, p);
    ASSERT_EQ(list.size(), 1u);
    ASSERT_EQ(list[0].vertices.size(), 4u);
    // The shown part starts at 0.5 * 100 = 50. Vertex 0 is the bottom-left corner and vertex 3 the
    // top-right one, and v is 1 at the bottom edge.
    EXPECT_EQ(list[0].vertices[0].position, (eng::Vec2{50, 0}));
    EXPECT_EQ(list[0].vertices[3].position, (eng::Vec2{100, 40}));
    EXPECT_EQ(list[0].vertices[0].texCoord, (eng::Vec2{0.5f, 1}));
    EXPECT_EQ(app.teardown(), 0);
}

TEST(ProgressNode, RadialCoversTheSectorClockwiseFromTwelve) {
    eng_testing::HeadlessApp app;
    eng::ProgressNode* p = eng::ProgressNode::create(bigSprite(app));
    p->setType(eng::ProgressType::Radial);
    p->setPercentage(25);
    // 12 to 3 o'clock: the top-right quarter.
    auto poly = p->radialPolygon();
    // In fractions of the sprite with y upwards: the centre first, then the rim from the middle of
    // the top edge, clockwise through the corner to the middle of the right edge.
    std::vector<eng::Vec2> expected{{0.5f, 0.5f}, {0.5f, 1}, {1, 1}, {1, 0.5f}};
    ASSERT_EQ(poly.size(), expected.size());
    // The rim points are compared with a small tolerance, not for equality.
    for (size_t i = 0; i < poly.size(); ++i) {
        EXPECT_NEAR(poly[i].x, expected[i].x, 1e-6f) << i;
        EXPECT_NEAR(poly[i].y, expected[i].y, 1e-6f) << i;
    }
    auto list = drawOnce(app, p);
    ASSERT_EQ(list.size(), 1u);
    EXPECT_EQ(list[0].kind, eng::CommandKind::Triangles);
    for (const auto& v : list[0].vertices) {
        // The sector must stay right of the centre x = 50 and above the centre y = 20, each with a
        // little room for rounding.
        EXPECT_GE(v.position.x, 50 - 1e-3f);
        EXPECT_GE(v.position.y, 20 - 1e-3f);
    }
    EXPECT_NEAR(triangleArea(list[0].vertices), 100 * 40 * 0.25f, 1e-2f);

    // The angle is taken in the sprite's fractions, not in its pixels. At 12.5 percent the edge
    // therefore runs through the corner of the 100 by 40 sprite and covers 0.125 * 4000 = 500. A
    // 45 degree line in pixels would meet the top edge at x = 70 and cover just 200.
    struct Case {
        float percent;
        float areaFraction;
    } cases[] = {{0, 0}, {12.5f, 0.125f}, {50, 0.5f}, {75, 0.75f}, {100, 1}};
    for (const auto& c : cases) {
        p->setPercentage(c.percent);
        app.step();
        auto l = app.drawList();
        // An empty draw list counts as area 0, so at 0 percent the node may emit nothing at all.
        float area = l.empty() ? 0 : triangleArea(l[0].vertices);
        EXPECT_NEAR(area, 100 * 40 * c.areaFraction, 1e-2f) << c.percent;
    }
    EXPECT_EQ(app.teardown(), 0);
}

TEST(ProgressNode, ProgressActionsRunThePercentage) {
    eng_testing::HeadlessApp app;
    eng::ProgressNode* p = eng::ProgressNode::create(bigSprite(app));
    p->setPercentage(100);
    // Puts the node into a running scene before the action starts, so that advancing the app moves
    // the action on.
    drawOnce(app, p);
    p->runAction(eng::ProgressTo::create(1.0, 0));
    app.advance(0.5);
    // Halfway from 100 to 0. One frame of 1/60 s moves the value by about 1.7, so a tolerance of 2
    // allows for one frame more or less.
    EXPECT_NEAR(p->percentage(), 50, 2);
    // Brings the total to 1.1 s, past the end of the 1 s action, where the value has to be exactly
    // the target.
    app.advance(0.6);
    EXPECT_EQ(p->percentage(), 0);
    // This action brings its own start value: the percentage is 0 here, yet it runs from 20 to 40.
    p->runAction(eng::ProgressFromTo::create(0.5, 20, 40));
    app.advance(0.6);
    EXPECT_EQ(p->percentage(), 40);
    EXPECT_EQ(app.teardown(), 0);
}

TEST(ClipNode, TheStencilRunsExactlyWhileTheClipNodeRuns) {
    eng_testing::HeadlessApp app;
    auto* scene = eng::Scene::create();
    // The scene has to be running before the clip node is added, so that addChild itself starts
    // the clip node and its stencil. The checks follow without another step.
    app.engine().replaceScene(scene);
    app.step();
    auto* stencil = eng::ColorLayer::create({0, 0, 0, 255}, 10, 10);
    // This reference keeps the clip node alive between removeFromParent and the second addChild,
    // when no scene holds it.
    eng::RefPtr<eng::ClipNode> clip = eng::ClipNode::create(stencil);
    EXPECT_FALSE(stencil->isRunning());
    scene->addChild(clip.get());
    EXPECT_TRUE(clip->isRunning());
    EXPECT_TRUE(stencil->isRunning());
    EXPECT_EQ(stencil->parent(), nullptr);  // not a child
    EXPECT_EQ(clip->childCount(), 0u);

    auto* other = eng::Node::create();
    // Swapping the stencil on a running clip node stops the old one and starts the new one at
    // once.
    clip->setStencil(other);
    EXPECT_FALSE(stencil->isRunning());
    EXPECT_TRUE(other->isRunning());
    clip->removeFromParent(false);
    EXPECT_FALSE(other->isRunning());
    scene->addChild(clip.get());
    EXPECT_TRUE(other->isRunning());
    // Gives up the test's own reference before teardown is checked.
    clip = nullptr;
    EXPECT_EQ(app.teardown(), 0);
}

TEST(ClipNode, EmitsTheStencilAsAMaskThenTheChildrenInOneGroup) {
    eng_testing::HeadlessApp app;
    auto* stencil = eng::ColorLayer::create({0, 0, 0, 255}, 10, 10);
    eng::ClipNode* clip = eng::ClipNode::create(stencil);
    clip->setInverted(true);
    clip->setAlphaThreshold(0.05f);
    auto* content = eng::ColorLayer::create({5, 5, 5, 255}, 20, 20);
    // Sorted on its own, this layer would come ahead of everything with a higher global z. The
    // group has to keep it between the stencil's begin and end.
    content->setGlobalZOrder(-1);
    clip->addChild(content);
    auto list = drawOnce(app, clip);
    using K = eng::CommandKind;
    ASSERT_EQ(list.size(), 4u);
    EXPECT_EQ(list[0].kind, K::StencilBegin);
    EXPECT_TRUE(list[0].inverted);
    EXPECT_EQ(list[0].alphaThreshold, 0.05f);
    EXPECT_EQ(list[3].kind, K::StencilEnd);
    // The content's global z sorts it inside the group only.
    EXPECT_EQ(list[1].node, content);
    // The content's -1 places it ahead of the stencil, so the order in the list does not tell the
    // two apart. The stencilMask flag does.
    EXPECT_FALSE(list[1].stencilMask);
    EXPECT_EQ(list[2].node, stencil);
    EXPECT_TRUE(list[2].stencilMask);
    EXPECT_EQ(app.teardown(), 0);
}

TEST(NineSlice, NineQuadsKeepTheCornersAndTheGreyStateUsesTheGreyProgram) {
    eng_testing::HeadlessApp app;
    eng::Image img;
    img.initWithRgba(30, 30, std::vector<uint8_t>(30 * 30 * 4, 255));
    eng::Texture* t = app.engine().textures().addImage(img, "panel.png");
    // The panel is looked up by frame name, so the texture has to be registered as a frame as
    // well. The frame covers the whole 30 by 30 picture.
    app.engine().frames().addFrame(eng::SpriteFrame::create(t, {0, 0, 30, 30}), "panel.png");
    eng::NineSlice* n = eng::NineSlice::createWithSpriteFrameName("panel.png", {10, 10, 10, 10});
    n->setContentSize({100, 50});
    auto q = n->quads();
    // Nine quads of four vertices. They run row by row from the bottom left, so quad 4, the
    // centre, starts at vertex 16.
    ASSERT_EQ(q.size(), 36u);
    // The bottom-left corner keeps 10x10 and its texture part (u 0..1/3, v 2/3..1).
    EXPECT_EQ(q[0].position, (eng::Vec2{0, 0}));
    EXPECT_EQ(q[3].position, (eng::Vec2{10, 10}));
    EXPECT_NEAR(q[3].texCoord.x, 1 / 3.0f, 1e-6f);
    // v grows downwards, so the top of the 10 high bottom corner lies at 1 - 10 / 30 = 2/3.
    EXPECT_NEAR(q[3].texCoord.y, 2 / 3.0f, 1e-6f);
    // The centre stretches to 80x30.
    EXPECT_EQ(q[16].position, (eng::Vec2{10, 10}));
    // The opposite corners take 10 off the far sides: 100 - 10 = 90 and 50 - 10 = 40.
    EXPECT_EQ(q[19].position, (eng::Vec2{90, 40}));

    n->setState(eng::NineSlice::State::Grey);
    auto list = drawOnce(app, n);
    ASSERT_EQ(list.size(), 1u);
    EXPECT_EQ(list[0].programId, app.engine().programs().grey()->id());
    EXPECT_EQ(list[0].vertices.size(), 36u);
    n->setState(eng::NineSlice::State::Normal);
    app.step();
    // Going back to Normal has to clear the grey program again. A programId of -1 is what the
    // command carries then.
    EXPECT_EQ(app.drawList()[0].programId, -1);

    app.clearLog();
    // A missing frame still gives a node. It logs once and has no quads, so callers need no null
    // check.
    eng::NineSlice* missing = eng::NineSlice::createWithSpriteFrameName("nothere.png");
    ASSERT_NE(missing, nullptr);
    EXPECT_EQ(app.logLines().size(), 1u);
    EXPECT_TRUE(missing->quads().empty());
    EXPECT_EQ(app.teardown(), 0);
}

TEST(ShapeNode, ShapesAreKeptUntilClearedAndDrawnAsTrianglesAndLines) {
    eng_testing::HeadlessApp app;
    eng::ShapeNode* s = eng::ShapeNode::create();
    s->drawSolidRect({0, 0}, {10, 5}, {1, 0, 0, 1});
    // The fill has alpha 0, so the polygon adds no triangles: its 4 * 4 = 16 would push the area
    // below far past the tolerance. The outline is four edges of two points each, which makes the
    // 8 line vertices.
    s->drawPolygon({{0, 0}, {4, 0}, {4, 4}, {0, 4}}, {0, 0, 0, 0}, 1, {0, 1, 0, 1});
    s->drawDot({20, 20}, 3, {1, 1, 1, 1});
    // The rectangle gives 10 * 5 = 50 and the dot about 3.14 * 3 * 3 = 28.3. The dot is built from
    // triangles and covers slightly less than a true circle, hence the wide tolerance.
    EXPECT_NEAR(triangleArea(s->triangles()), 50 + 3.14159f * 9, 1.0f);
    EXPECT_EQ(s->lines().size(), 8u);  // the unfilled polygon's outline
    auto list = drawOnce(app, s);
    // Filled parts and lines go out as two commands, the triangles first, however many shapes were
    // drawn.
    ASSERT_EQ(list.size(), 2u);
    EXPECT_EQ(list[0].kind, eng::CommandKind::Triangles);
    EXPECT_EQ(list[1].kind, eng::CommandKind::Lines);
    // Shapes take colours as floats from 0 to 1, while the vertices hold bytes: 1 becomes 255.
    EXPECT_EQ(list[0].vertices[0].color, (eng::Color4B{255, 0, 0, 255}));
    s->clear();
    app.step();
    EXPECT_TRUE(app.drawList().empty());
    EXPECT_EQ(app.teardown(), 0);
}

TEST(Animate, ShowsEachFrameForItsDelayAndRestoresTheOriginal) {
    eng_testing::HeadlessApp app(fixtureApp());
    // The sheet has to be loaded before the sprite and the animation look up "a.png" and "b.png"
    // by name.
    ASSERT_TRUE(app.engine().frames().addSheetFile("sheet2.plist"));
    auto& frames = app.engine().frames();
    eng::Sprite* s = eng::Sprite::createWithSpriteFrameName("a.png");
    drawOnce(app, s);
    auto anim = std::make_unique<eng::Animation>();
    anim->frames.pushBack(frames.find("b.png"));
    anim->frames.pushBack(frames.find("a.png"));
    // The animation ends on b.png while the sprite starts on a.png. That difference lets the last
    // checks tell a restored frame from one left standing.
    anim->frames.pushBack(frames.find("b.png"));
    anim->delayPerUnit = 0.1f;
    anim->loops = 2;
    anim->restoreOriginalFrame = true;
    eng::Animate* a = eng::Animate::create(*anim);
    // The animation is destroyed before the action runs, so the action must not depend on the
    // caller's object after create.
    anim.reset();
    ASSERT_NE(a, nullptr);
    // Three pictures of 0.1 s, played twice.
    EXPECT_NEAR(a->duration(), 0.6, 1e-6);
    s->runAction(a);
    std::vector<int> shown;
    // The 0.6 s take 36 frames of 1/60 s. The 37th step leaves room for the action to finish and
    // be removed.
    for (int i = 0; i < 37; ++i) {
        app.step();
        // The index is read just while the sprite still runs an action. `a` is a plain pointer
        // that holds no reference, so it must not be used once the action has been removed.
        if (s->runningActionCount()) shown.push_back(a->currentFrameIndex());
    }
    // 1/60 s frames: 6 frames per picture, two rounds.
    ASSERT_GE(shown.size(), 36u);
    EXPECT_EQ(shown[0], 0);
    EXPECT_EQ(shown[5], 0);
    // The index after step i is (i / 6) % 3 in whole numbers: step 6 shows picture 1, step 12
    // picture 2, and step 18 starts the second round at 0.
    EXPECT_EQ(shown[6], 1);
    EXPECT_EQ(shown[12], 2);
    EXPECT_EQ(shown[18], 0);
    EXPECT_TRUE(s->isFrameDisplayed(frames.find("a.png")));  // restored
    EXPECT_EQ(s->runningActionCount(), 0u);
    // An animation without frames gives no action but null.
    EXPECT_EQ(eng::Animate::create(eng::Animation{}), nullptr);
    EXPECT_EQ(app.teardown(), 0);
}

TEST(Trail, AddsPointsPerMinimumSegmentAndFadesThemOut) {
    eng_testing::HeadlessApp app(fixtureApp());
    eng::Trail* t = eng::Trail::create(0.8f, 15, 10, {255, 255, 255}, "pic4.png");
    ASSERT_NE(t, nullptr);
    EXPECT_NE(t->texture(), nullptr);
    // With automatic updates off, the frames stepped by the app do not age the points. Time passes
    // for the trail just through the update calls below, which keeps the ages exact.
    t->setAutoUpdate(false);
    drawOnce(app, t);
    // The distance is measured from the last point kept, not from the last position. At x = 20 the
    // kept point is 0, so 20 passes the minimum of 15. At x = 30 the kept point is 20, so 10 does
    // not.
    for (int i = 0; i < 5; ++i) {
        t->setPosition(static_cast<float>(i) * 10, 0);
        t->update(0.1f);
    }
    // x 0, 10 (too close), 20, 30 (too close), 40.
    ASSERT_EQ(t->points().size(), 3u);
    EXPECT_EQ(t->points()[1].position, (eng::Vec2{20, 0}));
    app.step();
    EXPECT_EQ(app.drawList().size(), 1u);
    // Three points make two segments, and each segment takes two triangles of three vertices.
    EXPECT_EQ(app.drawList()[0].vertices.size(), 12u);  // two segments
    t->update(0.45f);                   // the first point is 0.85 s old, past the 0.8 s fade
    // The point at 20 is 0.2 + 0.45 = 0.65 s old and the one at 40 is 0.45 s old, so both remain.
    EXPECT_EQ(t->points().size(), 2u);  // the head did not move: no new point
    EXPECT_EQ(t->points().front().position, (eng::Vec2{20, 0}));
    // A trail is created even when its picture is missing. It just has no texture.
    EXPECT_EQ(eng::Trail::create(1, 1, 1, {}, "missing.png")->texture(), nullptr);
    EXPECT_EQ(app.teardown(), 0);
}

TEST(ParticleSystem, EmbeddedPictureEmissionAndItsOwnRandomStream) {
    eng_testing::HeadlessApp app(fixtureApp());
    // A copy of the shared generator, not a reference. It stands still while the particles run, so
    // it can be compared with the engine's generator at the end.
    eng::Random before = app.engine().random();
    // This reference lets the test look at the system after it has taken itself out of the scene.
    eng::RefPtr<eng::ParticleSystem> p = eng::ParticleSystem::create("particle.plist");
    ASSERT_NE(p.get(), nullptr);
    // No file "embedded_spark.png": the picture comes from textureImageData.
    ASSERT_NE(p->texture(), nullptr);
    EXPECT_EQ(p->texture()->width(), 4);
    EXPECT_EQ(p->totalParticles(), 20);
    EXPECT_EQ(p->emissionRate(), 10);  // 20 particles over a 2 s life
    EXPECT_EQ(p->blendFunc(), eng::BlendFunc::additive());
    drawOnce(app, p.get());
    app.advance(1.0);
    // One second at 10 particles per second. None has reached its 2 s life yet.
    EXPECT_NEAR(static_cast<double>(p->particleCount()), 10, 1);
    // Thrown upwards at about 100 per second.
    for (auto pos : p->particlePositions()) EXPECT_GE(pos.y, 0);
    app.advance(3.0);
    // Full, give or take the one that just died.
    EXPECT_NEAR(static_cast<double>(p->particleCount()), 20, 1);
    ASSERT_EQ(app.drawList().size(), 1u);
    // Each living particle is one quad of four vertices, and the whole system goes out in one
    // command.
    EXPECT_EQ(app.drawList()[0].vertices.size(), 4 * p->particleCount());

    // The game's shared random sequence did not move.
    EXPECT_EQ(app.engine().random().next32(), before.next32());

    // Stopping ends the emission but leaves living particles in place. With a life of about 2 s,
    // the 2.5 s below outlast them, and then the automatic removal can act.
    p->stopSystem();
    p->setAutoRemoveOnFinish(true);
    app.advance(2.5);
    EXPECT_EQ(p->particleCount(), 0u);
    EXPECT_EQ(app.runningScene()->childCount(), 0u);  // removed itself
    // Just the reference held by this test is left, so the scene and the engine have let go of the
    // system.
    EXPECT_EQ(p->refCount(), 1);
    p = nullptr;
    EXPECT_EQ(app.teardown(), 0);
}

TEST(ParticleSystem, StreamsDependOnTheSeedAndTheCountOfSystemsMade) {
    // Every run has an engine of its own, so what one run creates cannot shift the next. `skip`
    // makes that many extra systems first. They never enter the scene, and their creation alone
    // must change the random stream the measured system gets.
    auto run = [](uint32_t seed, int skip) {
        eng_testing::HeadlessOptions o = fixtureApp();
        o.seed = seed;
        eng_testing::HeadlessApp app(o);
        for (int i = 0; i < skip; ++i) eng::ParticleSystem::createWithTotalParticles(1);
        eng::ParticleSystem* p = eng::ParticleSystem::create("particle.plist");
        drawOnce(app, p);
        app.advance(0.5);
        // The positions are copied out while the app still exists. The particle system must not be
        // touched after the lambda returns.
        auto out = p->particlePositions();
        EXPECT_EQ(app.teardown(), 0);
        return out;
    };
    auto a = run(7, 0);
    // Without this check two empty lists would compare equal, and the reproducibility test would
    // pass without having seen a particle.
    ASSERT_FALSE(a.empty());
    EXPECT_EQ(run(7, 0), a);  // reproducible
    EXPECT_NE(run(8, 0), a);
    EXPECT_NE(run(7, 1), a);
}

TEST(ParticleSystem, MissingOrBrokenFilesGiveAnEmptySystemAndOneLogLine) {
    eng_testing::HeadlessApp app(fixtureApp());
    // These are three ways to fail: no such file, a damaged file, and the sprite sheet that the
    // Animate test loads successfully, which does not describe particles.
    for (const char* file : {"nothere.plist", "corrupt.plist", "sheet2.plist"}) {
        app.clearLog();
        eng::ParticleSystem* p = eng::ParticleSystem::create(file);
        ASSERT_NE(p, nullptr) << file;
        EXPECT_EQ(app.logLines().size(), 1u) << file;
        // With a total of 0 the system has no room for particles, though the caller still gets an
        // object.
        EXPECT_EQ(p->totalParticles(), 0) << file;
    }
    // Built in memory, so the emission settings are good and just the picture data is bad. Unlike
    // the broken files above, this system must keep working.
    eng::ValueMap bad;
    bad["maxParticles"] = 5;
    bad["particleLifespan"] = 1;
    bad["duration"] = -1;
    bad["textureImageData"] = "!!not base64!!";
    app.clearLog();
    eng::ParticleSystem* p = eng::ParticleSystem::createWithDictionary(bad, "bad");
    EXPECT_EQ(p->texture(), nullptr);
    EXPECT_EQ(app.logLines().size(), 2u);  // the data, then the missing texture
    drawOnce(app, p);
    app.advance(1.0);
    EXPECT_GT(p->particleCount(), 0u);  // still emits, untextured
    EXPECT_EQ(app.teardown(), 0);
}

}  // namespace
