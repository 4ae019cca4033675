// The post effects over a battle, as the recording back end sees their draws:
// the after-image's clipped quad and second coordinates, its direction, the
// narrow box and the switches that stop the drawing but not the clocks; the
// shock wave's time and end; the ripple that ignores the switches.
#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

#include "app/game_context.h"
#include "data/resource_manager.h"
#include "effect/afterimage_distort.h"
#include "effect/custom_render_texture.h"
#include "engine/render/render_target.h"
#include "engine/render/renderer.h"
#include "engine/render/shader.h"
#include "engine/render/texture.h"
#include "gui/light_layer.h"
#include "skeleton/skeleton_node.h"
#include "unit/hero_fixture.h"
#include "unit/unit_sprite.h"
#include "world/battle_scene.h"
#include "world/effects/shader_effect_node.h"
#include "world/game_scene.h"
#include "world/scene_canvas.h"

namespace {

using eng::GfxCall;
using zib::AfterimageDistort;
using zib::GameContext;

// The calls of the last frame's custom commands that used program.
std::vector<GfxCall> callsOf(const eng_testing::HeadlessApp& app, const eng::ShaderProgram* p) {
    // A matching command is copied with its full call list, so the blend, texture and draw calls
    // recorded beside the program come along. A command that never selects the program adds
    // nothing, and an empty result means nothing was drawn with it.
    std::vector<GfxCall> out;
    for (const eng::RenderCommand& c : app.drawList()) {
        if (c.kind != eng::CommandKind::Custom) continue;
        const bool uses = std::any_of(c.gfxCalls.begin(), c.gfxCalls.end(), [&](const GfxCall& g) {
            return g.op == GfxCall::Op::UseProgram && g.programId == p->id();
        });
        if (uses) out.insert(out.end(), c.gfxCalls.begin(), c.gfxCalls.end());
    }
    return out;
}

// Returns the first matching call, or null. The default location of -2 accepts a call at whatever
// location. The pointer leads into the caller's vector, so that vector has to be a named local
// that outlives it.
const GfxCall* find(const std::vector<GfxCall>& calls, GfxCall::Op op, int location = -2) {
    for (const GfxCall& c : calls)
        if (c.op == op && (location == -2 || c.location == location)) return &c;
    return nullptr;
}

// The battle with shaders loaded and the drawing switch on. The switch is static and outlives a
// test, and an ASSERT can leave a test while it is off, so the destructor turns it on again for
// the next one.
struct EffectBattle : hero_test::HeroBattle {
    EffectBattle() {
        zib::ResourceManager::instance().loadShaders();
        GameContext::enableShader = true;
    }
    ~EffectBattle() { GameContext::enableShader = true; }

    // A hero skill's distortion, on the hero's display as the display adds it.
    AfterimageDistort* afterImage() {
        // The skeleton and the distortion both become children of the hero's sprite. The result is
        // null when the animation or the effect could not be made, so callers assert on it before
        // use.
        skel::SkeletonNode* wave =
            zib::ResourceManager::instance().makeSkeletonAnimation("warriornew", 0);
        EXPECT_NE(wave, nullptr);
        if (!wave) return nullptr;
        EXPECT_TRUE(wave->setAnimation(0, "skill1_2", false));
        // Hidden before it joins the hero, so the skeleton is not drawn as an ordinary child
        // beside the distortion made from it.
        wave->setVisible(false);
        hero()->getSprite()->addChild(wave);
        AfterimageDistort* d = AfterimageDistort::create(wave, hero());
        // A refused effect is passed back as null and not added. The order of -999 puts it beneath
        // siblings with a higher one.
        if (d) hero()->getSprite()->addChild(d, -999);
        return d;
    }
    eng::ShaderProgram* program(int n) { return zib::ResourceManager::instance().getShader(n); }
};

// Puts the hero near x = 0, facing left, so that part of the mirrored box falls outside the
// window. The expected quad is then worked out from the box and the hero's screen position and
// compared with the recorded vertices.
TEST(AfterimageDistort, ALeftFacingImagePartlyOffScreenDrawsItsVisiblePartMirrored) {
    EffectBattle b;
    b.hero()->setFacing(-1);
    b.hero()->setPos(5.0f, b.hero()->getPositionY(), b.hero()->getPositionZ());
    // The facing and position are given two frames to take hold before the effect is made from the
    // hero.
    b.frames(2);
    AfterimageDistort* d = b.afterImage();
    ASSERT_NE(d, nullptr);
    EXPECT_NEAR(d->lifetime(), d->skeleton()->currentAnimationDuration(0), 1e-6);
    ASSERT_NE(d->afterimage(), nullptr);
    eng::Texture* canvas = zib::PostEffectBase::canvasTexture();
    ASSERT_NE(canvas, nullptr);
    EXPECT_EQ(d->afterimage()->texture()->width(), canvas->width() / 2);
    b.frames(1);

    EXPECT_EQ(d->facing(), -1);
    const eng::Rect r = d->rect();
    // A box under 2 wide draws nothing, and the checks on the draw calls below would then have no
    // calls to look at.
    ASSERT_GE(r.size.width, 2.0f);
    float sx = 0;
    float sy = 0;
    b.hero()->getScreenPos(sx, sy);
    // For a left-facing hero the box's origin is measured leftwards, so its far side becomes the
    // left edge. With sx = 5, an origin of -20 and a width of 60, left is 5 + 20 - 60 = -35 and
    // the right edge is 25.
    const float left = sx - r.origin.x - r.size.width;
    ASSERT_LT(left, 0.0f) << "the test wants the image to run off the left edge";
    const eng::Size window = zib::PostEffectBase::windowSize();
    const float W = window.width;
    const float H = window.height;

    // The off-screen pass went into the after-image's own target, cleared.
    bool offScreen = false;
    // Stays false when no pass began on this target, so the check below covers both the pass and
    // its clearing.
    for (const eng::RenderCommand& c : b.app.drawList())
        if (c.kind == eng::CommandKind::TargetBegin && c.target == d->afterimage()->targetId())
            offScreen = c.clearTarget;
    EXPECT_TRUE(offScreen);

    const auto calls = callsOf(b.app, b.program(9));
    const eng::ShaderProgram* p = b.program(9);
    // The uniforms are looked up by the location the program reports for their name, since the
    // recorded calls hold locations.
    const GfxCall* dir = find(calls, GfxCall::Op::Uniform, p->uniformLocation("direction"));
    ASSERT_NE(dir, nullptr);
    EXPECT_EQ(dir->floats, (std::vector<float>{-1, 1}));
    const GfxCall* res = find(calls, GfxCall::Op::Uniform, p->uniformLocation("resolution"));
    ASSERT_NE(res, nullptr);
    EXPECT_EQ(res->floats, (std::vector<float>{W, H}));
    const GfxCall* blend = find(calls, GfxCall::Op::Blend);
    ASSERT_NE(blend, nullptr);
    // Under this blend the source is multiplied by the alpha already in the destination, and the
    // old destination colour is dropped.
    EXPECT_EQ(blend->blend, (eng::BlendFunc{eng::BlendFunc::kDstAlpha, eng::BlendFunc::kZero}));
    const GfxCall* unit1 = nullptr;
    // The last binding on unit 1 is kept, which is the one in force after the recorded calls.
    for (const GfxCall& c : calls)
        if (c.op == GfxCall::Op::BindTexture && c.unit == 1) unit1 = &c;
    ASSERT_NE(unit1, nullptr);
    EXPECT_EQ(unit1->textureId, d->afterimage()->texture()->id());

    const GfxCall* draw = find(calls, GfxCall::Op::DrawIndexed);
    ASSERT_NE(draw, nullptr);
    // Two triangles share the diagonal from corner 0 to corner 2. The corners run bottom left,
    // bottom right, top right, top left, and the vertex checks below rely on that order.
    EXPECT_EQ(draw->indices, (std::vector<uint16_t>{0, 1, 2, 2, 3, 0}));
    // Four vertices of ten floats: two for the position, two for each pair of coordinates and four
    // for the colour.
    ASSERT_EQ(draw->floats.size(), 40u);
    // Per vertex: position, first and second coordinates, colour.
    auto at = [&](int v, int k) { return draw->floats[static_cast<size_t>(v * 10 + k)]; };
    // The clipped edges are recomputed here. A box starting below the window is cut at 0, and one
    // reaching past the right side is cut at W. The left edge needs no formula, since left was
    // shown to be negative.
    const float bottom = std::max(sy + r.origin.y, 0.0f);
    const float right = std::min(left + r.size.width, W);
    EXPECT_FLOAT_EQ(at(0, 0), 0.0f) << "clipped at the window's left edge";
    EXPECT_FLOAT_EQ(at(0, 1), bottom);
    EXPECT_FLOAT_EQ(at(1, 0), right);
    // The first coordinates are window fractions. With a right edge of 25 in a window 800 wide,
    // corner 2 gets 25 / 800 = 0.03125.
    EXPECT_FLOAT_EQ(at(2, 2), right / W);
    // The second coordinates start where the clipped part ends.
    EXPECT_FLOAT_EQ(at(0, 4), -left / W);
    // The visible strip runs from 0 to right, so the second coordinates grow by right / W across
    // it. With left = -35, right = 25 and W = 800 they go from 0.04375 to 0.075, a step of
    // 0.03125.
    EXPECT_FLOAT_EQ(at(1, 4) - at(0, 4), right / W);
    // The same holds upwards: corner 3 lies above corner 0, and their difference is the visible
    // height, cut at the window's top and bottom, over H.
    EXPECT_FLOAT_EQ(at(3, 5) - at(0, 5),
                    (std::min(sy + r.origin.y + r.size.height, H) - bottom) / H);
    EXPECT_FLOAT_EQ(at(0, 9), 1.0f) << "white, opaque";
}

// Takes the reasons for not drawing one at a time and undoes each before the next, so that an
// empty call list can be put down to a single cause.
TEST(AfterimageDistort, NothingDrawsForANarrowBoxLightsOrTheSwitchOffButTheLifetimeRuns) {
    EffectBattle b;
    const eng::ShaderProgram* p = b.program(9);
    b.world()->setSceneScale(0.001f);  // a box under 2 pixels wide
    AfterimageDistort* narrow = b.afterImage();
    ASSERT_NE(narrow, nullptr);
    b.frames(1);
    EXPECT_LT(narrow->rect().size.width, 2.0f);
    EXPECT_TRUE(callsOf(b.app, p).empty());
    // The narrow effect has to go before the scale is restored. Its box would otherwise grow back
    // and its calls would mix with those of the next effect.
    narrow->removeFromParent();
    b.world()->setSceneScale(1.0f);

    AfterimageDistort* d = b.afterImage();
    ASSERT_NE(d, nullptr);
    b.frames(1);
    // The control for the checks that follow: without it, an effect that never drew at all would
    // pass them.
    EXPECT_FALSE(callsOf(b.app, p).empty()) << "drawn while nothing stops it";

    GameContext::enableShader = false;
    const float before = d->lifetime();
    b.frames(1);
    d->update(0.1f);
    EXPECT_TRUE(callsOf(b.app, p).empty());
    // The tolerance of 1e-5 leaves no room for a frame's 1/60 s, so the lifetime may lose just the
    // 0.1 s handed to update, although the drawing is switched off.
    EXPECT_NEAR(d->lifetime(), before - 0.1f, 1e-5);
    GameContext::enableShader = true;

    zib::LightLayer* lights = b.scene->getLightLayer();
    ASSERT_NE(lights, nullptr);
    // A bare node is enough: what holds the drawing back is that the light holder has a child, not
    // what the child shows.
    lights->getLightHolder()->addChild(eng::Node::create());
    b.frames(1);
    EXPECT_TRUE(callsOf(b.app, p).empty()) << "map lights hold the after-image back";
    // The holder is emptied before the last part, so that the final lack of drawing comes from the
    // finished effect and not from the lights.
    lights->getLightHolder()->removeAllChildren();

    // Its animation's length ends it and lets the skeleton go.
    d->update(d->lifetime());
    EXPECT_TRUE(d->isFinished());
    // Updating by exactly the time left is enough to finish; the lifetime need not fall below zero
    // first.
    EXPECT_EQ(d->skeleton(), nullptr);
    b.frames(1);
    EXPECT_TRUE(callsOf(b.app, p).empty());
}

// Uses the plain battle, because EffectBattle would load the shaders this test has to do without.
TEST(AfterimageDistort, WithoutShaderNineNoneIsMade) {
    hero_test::HeroBattle b;  // no shaders loaded
    skel::SkeletonNode* wave =
        zib::ResourceManager::instance().makeSkeletonAnimation("warriornew", 0);
    ASSERT_NE(wave, nullptr);
    // The skeleton gets no parent here and the effect is refused, so this reference holds it.
    // Declared after the battle, it is released before the battle is torn down.
    eng::RefPtr<skel::SkeletonNode> keep(wave);
    EXPECT_EQ(AfterimageDistort::create(wave, b.hero()), nullptr);
    // Exactly one line is expected, so a repeated report would fail as well.
    EXPECT_EQ(b.logs("shader 9 is missing"), 1u);
}

// Follows one shock wave from idle to stopped. Time is fed in by hand in quarter seconds, whose
// sums are exact in floating point.
TEST(ShaderEffectNode, AShockWaveOfOneSecondStopsAtTimeOneAndAHalf) {
    EffectBattle b;
    zib::ShaderEffectNode* shock = zib::ShaderEffectNode::create(30, 0.0f, {});
    ASSERT_NE(shock, nullptr);
    zib::ShaderEffectNode* second = zib::ShaderEffectNode::create(30, 0.0f, {});
    ASSERT_NE(second, nullptr);
    // Instance numbers go up by one per node made. The second node is never added to the scene, so
    // it cannot draw.
    EXPECT_EQ(second->instanceNumber(), shock->instanceNumber() + 1);
    EXPECT_FALSE(shock->isPlaying());
    b.scene->addChild(shock, 100);
    b.frames(1);
    const eng::ShaderProgram* p = b.program(30);
    EXPECT_TRUE(callsOf(b.app, p).empty()) << "idle until played";

    shock->play(1.0f, {200.0f, 120.0f});
    for (int i = 0; i < 3; ++i) shock->update(0.25f);
    EXPECT_TRUE(shock->isPlaying());
    // The effect's time runs one and a half times as fast as the updates: 3 x 0.25 s is 0.75 s,
    // and 0.75 x 1.5 = 1.125.
    EXPECT_FLOAT_EQ(shock->time(), 1.125f);
    b.frames(1);
    const auto calls = callsOf(b.app, p);
    const eng::Size window = zib::PostEffectBase::windowSize();
    const GfxCall* posX = find(calls, GfxCall::Op::Uniform, p->uniformLocation("posX"));
    const GfxCall* posY = find(calls, GfxCall::Op::Uniform, p->uniformLocation("posY"));
    const GfxCall* time = find(calls, GfxCall::Op::Uniform, p->uniformLocation("time"));
    // The three calls are checked together before the first is dereferenced, since find gives null
    // for a missing uniform.
    ASSERT_TRUE(posX && posY && time);
    // The centre given to play in window units reaches the shader as a fraction: in a window 800
    // wide, 200 becomes 0.25.
    EXPECT_FLOAT_EQ(posX->floats[0], 200.0f / window.width);
    EXPECT_FLOAT_EQ(posY->floats[0], 120.0f / window.height);
    EXPECT_FLOAT_EQ(time->floats[0], 1.125f);
    const GfxCall* draw = find(calls, GfxCall::Op::DrawIndexed);
    ASSERT_NE(draw, nullptr);
    // The window quad's top-right corner and its coordinates.
    EXPECT_FLOAT_EQ(draw->floats[16], window.width);
    // Each vertex takes eight floats here, so corner 2 starts at index 16 with its position and
    // has its coordinates at 18 and 19.
    EXPECT_FLOAT_EQ(draw->floats[17], window.height);
    EXPECT_FLOAT_EQ(draw->floats[18], 1.0f);
    EXPECT_FLOAT_EQ(draw->floats[19], 1.0f);

    GameContext::enableShader = false;
    b.frames(1);
    // The wave is still playing at this point, so the missing calls are the switch's doing.
    EXPECT_TRUE(callsOf(b.app, p).empty()) << "the switch holds the drawing back";
    GameContext::enableShader = true;
    // The fourth quarter brings the total to 1 s, the length given to play, and the time to 1.0 x
    // 1.5 = 1.5. Reaching the end is enough to stop.
    shock->update(0.25f);
    EXPECT_FALSE(shock->isPlaying());
    EXPECT_FLOAT_EQ(shock->time(), 1.5f);
    shock->update(0.25f);
    EXPECT_FLOAT_EQ(shock->time(), 1.5f) << "stopped";
    b.frames(1);
    // The switch is on again, so now it is the stopped state that keeps the wave from drawing.
    EXPECT_TRUE(callsOf(b.app, p).empty());

    EXPECT_EQ(zib::ShaderEffectNode::create(77, 1.0f, {}), nullptr) << "no program 77";
}

TEST(WaveRippleEffectNode, RipplesWithoutEndWhateverTheSwitchAndTheLights) {
    EffectBattle b;
    // A length of -1 means no end, and unlike the shock wave this effect is playing as soon as it
    // is made.
    zib::WaveRippleEffectNode* ripple = zib::WaveRippleEffectNode::create(-1.0f, {});
    ASSERT_NE(ripple, nullptr);
    ripple->setGlobalZOrder(-1.0f);
    b.scene->getCanvas()->addChild(ripple, zib::BattleScene::Z_BATTLE);
    EXPECT_TRUE(ripple->isPlaying());
    GameContext::enableShader = false;
    // The light holder gets a child while the switch is off, so both conditions that stop the
    // after-image hold at once.
    b.scene->getLightLayer()->getLightHolder()->addChild(eng::Node::create());
    const float before = ripple->time();
    b.seconds(2.0);
    EXPECT_TRUE(ripple->isPlaying());
    // Two seconds of frames must add about two seconds of time; the shock wave's factor of 1.5
    // would give 3. The tolerance covers about three frames of 1/60 s.
    EXPECT_NEAR(ripple->time() - before, 2.0f, 0.05f) << "no speed factor";
    const eng::ShaderProgram* p = b.program(31);
    const auto calls = callsOf(b.app, p);
    ASSERT_NE(find(calls, GfxCall::Op::DrawIndexed), nullptr);
    const GfxCall* unit0 = find(calls, GfxCall::Op::BindTexture);
    ASSERT_NE(unit0, nullptr);
    // The first texture bound must be the shared canvas, so the ripple distorts the scene's own
    // picture.
    EXPECT_EQ(unit0->textureId, zib::PostEffectBase::canvasTexture()->id());
    b.scene->getLightLayer()->getLightHolder()->removeAllChildren();
}

}  // namespace

namespace {

// Nests two targets to show that each end brings back what was bound at the matching begin, first
// another target and then the screen, whose id is 0.
TEST(CustomRenderTexture, BindsItsOwnTargetAndGivesTheOneBeforeBack) {
    eng_testing::HeadlessApp app;
    eng::RefPtr<eng::RenderTarget> outer(eng::RenderTarget::create(64, 64));
    eng::RefPtr<zib::CustomRenderTexture> inner(
        zib::CustomRenderTexture::create(32, 32, "RGBA8888"));
    ASSERT_TRUE(outer && inner);
    EXPECT_TRUE(inner->keepMatrix());
    eng::Renderer& r = app.engine().renderer();
    outer->begin();
    inner->beginWithClear(eng::Color4F(0, 0, 0, 0));
    // The outer target's id is noted when the inner one begins. Without it, end could not tell
    // that it has to return to a target and not to the screen.
    EXPECT_EQ(inner->previousTarget(), outer->targetId());
    EXPECT_EQ(r.currentTarget(), inner->targetId());
    inner->end();
    EXPECT_EQ(r.currentTarget(), outer->targetId()) << "the one bound before is back";
    outer->end();
    EXPECT_EQ(r.currentTarget(), 0u);
    // Begun again with nothing around it, the same object must note 0 and not hold on to the outer
    // id from its first use.
    inner->begin();
    EXPECT_EQ(inner->previousTarget(), 0u) << "the screen";
    inner->end();
    // One frame is run over the recorded begins and ends before the log is searched.
    app.step();
    EXPECT_EQ(app.countLog("left"), 0u);
    // Both a format other than the one used above and a width of zero give null instead of an
    // object.
    EXPECT_EQ(zib::CustomRenderTexture::create(8, 8, "RGB565"), nullptr);
    EXPECT_EQ(zib::CustomRenderTexture::create(0, 8, "RGBA8888"), nullptr);
    // The references are dropped by hand, since teardown has to report 0 and the locals would
    // otherwise let go only at the end of the test.
    inner = nullptr;
    outer = nullptr;
    EXPECT_EQ(app.teardown(), 0);
}

}  // namespace
