/*
 * Draws a skeleton at half size into an off-screen texture, then emits a command whose callback
 * lays a quad over the unit, with the battle canvas on texture unit 0 and that picture on unit 1.
 * The off-screen pass comes first because the quad samples its result. draw measures rect_ and
 * facing_ anew, and drawScreenPass reads them when the back end runs the callback. update only
 * counts the lifetime down.
 */
#include "effect/afterimage_distort.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "app/game_context.h"
#include "data/resource_manager.h"
#include "effect/custom_render_texture.h"
#include "engine/base/log.h"
#include "engine/core/engine.h"
#include "engine/render/gfx.h"
#include "engine/render/renderer.h"
#include "engine/render/shader.h"
#include "engine/render/texture.h"
#include "skeleton/skeleton_node.h"
#include "unit/unit.h"
#include "unit/unit_sprite.h"
#include "world/game_scene.h"

namespace zib {

namespace {
constexpr const char* kTag = "AfterimageDistort";
}

AfterimageDistort* AfterimageDistort::create(skel::SkeletonNode* skeleton, Unit* unit) {
    return eng::createAuto<AfterimageDistort>(skeleton, unit);
}

// Fails without a skeleton or the shader. Without a canvas texture it still succeeds, but
// afterimage_ stays null and draw then emits no quad while the lifetime runs on.
bool AfterimageDistort::init(skel::SkeletonNode* skeleton, Unit* unit) {
    if (!eng::Node::init() || !skeleton) return false;
    eng::ShaderProgram* program = ResourceManager::instance().getShader(kShader);
    if (!program) {
        ENG_LOGW(kTag, "shader %d is missing: no after-image", kShader);
        return false;
    }
    setName("AfterimageDistort");
    skeleton_ = skeleton;
    unit_ = unit;
    // Read once, so a later change of animation on track 0 neither lengthens nor shortens the
    // effect.
    lifetime_ = skeleton->currentAnimationDuration(0);
    program_ = program;
    aPosition_ = program->attributeLocation("a_position");
    aTexCoord_ = program->attributeLocation("a_texCoord");
    aTexCoord1_ = program->attributeLocation("a_texCoord1");
    aColor_ = program->attributeLocation("a_color");
    uBaseTex_ = program->uniformLocation("baseTex");
    uDistortTex_ = program->uniformLocation("distortTex");
    uResolution_ = program->uniformLocation("resolution");
    uDirection_ = program->uniformLocation("direction");
    uTime_ = program->uniformLocation("time");
    if (eng::Texture* canvas = canvasTexture()) {
        const int w = static_cast<int>(canvas->width() / 2);
        const int h = static_cast<int>(canvas->height() / 2);
        afterimage_ = CustomRenderTexture::create(w, h, "RGBA8888");
    }
    setVisible(true);
    const float sceneScale =
        GameContext::gameScene ? GameContext::gameScene->getSceneScale() : 1.0f;
    scale_ = {sceneScale, sceneScale};
    ENG_LOGI(kTag, "after-image of \"%s\" for %.2fs", skeleton->currentAnimationName(0).c_str(),
             static_cast<double>(lifetime_));
    return true;
}

// With 0.5 s left and steps of 0.2 s, the third call takes the lifetime below zero and ends the
// effect.
void AfterimageDistort::update(float dt) {
    if (finished_) return;
    lifetime_ -= dt;
    if (lifetime_ > 0.0f) return;
    finished_ = true;
    skeleton_ = nullptr;
}

void AfterimageDistort::draw(eng::Renderer& renderer, const eng::Affine& transform) {
    if (finished_ || !skeleton_ || !sceneAllowsEffects()) return;
    const UnitSprite* display = unit_ ? unit_->getSprite() : nullptr;
    facing_ = display ? static_cast<int>(display->scaleX()) : 1;
    // A negative size counts as no bounds and gives a 1 by 1 box, which the width test below keeps
    // from emitting a quad.
    const eng::Rect box = skeleton_->skeletonBounds();
    if (box.size.width < 0.0f || box.size.height < 0.0f)
        rect_ = {0.0f, 0.0f, 1.0f, 1.0f};
    else
        rect_ = {box.origin.x, box.origin.y, box.size.width * scale_.x, box.size.height * scale_.y};

    if (afterimage_) {
        // The skeleton at half size in the texture's lower-left corner,
        // mirrored for a unit facing left.
        eng::Affine place =
            facing_ == -1
                ? eng::Affine::translation((rect_.origin.x + rect_.size.width) / 2.0f,
                                           -rect_.origin.y / 2.0f) *
                      eng::Affine::scaling(-1.0f, 1.0f)
                : eng::Affine::translation(-rect_.origin.x / 2.0f, -rect_.origin.y / 2.0f);
        // At scene scale 1, a box from x = -50 with width 100 facing left is shifted by 25, so x =
        // 50 lands at 0 and x = -50 at 50.
        place = place * eng::Affine::scaling(scale_.x / 2.0f, scale_.y / 2.0f);
        afterimage_->beginWithClear(eng::Color4F(0.0f, 0.0f, 0.0f, 0.0f));
        skeleton_->draw(renderer, place);
        afterimage_->end();
    }
    if (!afterimage_ || rect_.size.width < 2.0f || !unit_) return;

    eng::Vec2 screen;
    unit_->getScreenPos(screen.x, screen.y);
    eng::RenderCommand c;
    fillCommand(c, eng::CommandKind::Custom, transform);
    // The callback may run after draw has returned, so it holds a reference to the node and its
    // own copy of the screen position.
    eng::RefPtr<AfterimageDistort> self(this);
    c.callback = [self, screen] { self->drawScreenPass(canvasTexture(), screen); };
    renderer.emit(std::move(c));
}

// Facing left mirrors the box about the unit: with the unit at x = 400, origin -20 and width 100,
// it spans 380 to 480 facing right but 320 to 420 facing left.
void AfterimageDistort::drawScreenPass(eng::Texture* canvas, eng::Vec2 unitScreen) const {
    namespace gfx = eng::gfx;
    if (!program_ || !afterimage_) return;
    const eng::Size window = windowSize();
    const float W = window.width;
    const float H = window.height;
    if (W <= 0.0f || H <= 0.0f) return;
    const float left = facing_ == -1 ? unitScreen.x - rect_.origin.x - rect_.size.width
                                     : unitScreen.x + rect_.origin.x;
    const float bottom = unitScreen.y + rect_.origin.y;
    const float right = left + rect_.size.width;
    const float top = bottom + rect_.size.height;
    const float l = std::max(left, 0.0f);
    const float b = std::max(bottom, 0.0f);
    const float r = std::min(right, W);
    const float t = std::min(top, H);
    // Wholly off screen: nothing to draw.
    if (l >= r || b >= t) return;

    gfx::useProgram(program_.get());
    gfx::bindTexture(0, canvas);
    gfx::bindTexture(1, afterimage_->texture());
    gfx::setUniformInt(uBaseTex_, 0);
    gfx::setUniformInt(uDistortTex_, 1);
    gfx::setUniform(uResolution_, W, H);
    if (facing_ > 0)
        gfx::setUniform(uDirection_, 1.0f, 1.0f);
    else
        gfx::setUniform(uDirection_, -1.0f, 1.0f);
    // The quad's colour times the destination's alpha replaces what lies under it; none of the old
    // colour is added.
    gfx::setBlend(eng::BlendFunc::kDstAlpha, eng::BlendFunc::kZero);
    // The vertices are window pixels.
    const eng::View& view = eng::Engine::get().view();
    gfx::setModelView(eng::Affine::scaling(view.scaleX() > 0.0f ? 1.0f / view.scaleX() : 1.0f,
                                           view.scaleY() > 0.0f ? 1.0f / view.scaleY() : 1.0f));
    // Dividing by the full window size suits a half-size picture in a half-size texture. With a
    // window 960 wide and left = -30, clipping gives l = 0 and u0 = 30 / 960, so the cut-off strip
    // of the picture is skipped, not squeezed in.
    const float u0 = std::fabs(l - left) / W;
    const float v0 = std::fabs(b - bottom) / H;
    const float du = (r - l) / W;
    const float dv = (t - b) / H;
    const float corners[4][2] = {{l, b}, {r, b}, {r, t}, {l, t}};
    const float second[4][2] = {{u0, v0}, {u0 + du, v0}, {u0 + du, v0 + dv}, {u0, v0 + dv}};
    std::vector<float> floats;
    floats.reserve(40);
    for (int i = 0; i < 4; ++i) {
        floats.insert(floats.end(),
                      {corners[i][0], corners[i][1], corners[i][0] / W, corners[i][1] / H,
                       second[i][0], second[i][1], color_.r, color_.g, color_.b, color_.a});
    }
    gfx::drawIndexed(gfx::Primitive::Triangles,
                     {{aPosition_, 2}, {aTexCoord_, 2}, {aTexCoord1_, 2}, {aColor_, 4}}, floats,
                     {0, 1, 2, 2, 3, 0});
}

}  // namespace zib
