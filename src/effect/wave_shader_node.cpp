/*
 * Plays numbered pictures over a unit by counting updates. update turns the count into an image
 * number, loads that image with its mirrored twin and resizes the node; draw emits a command whose
 * callback, drawQuad, copies the screen area into the base texture and draws the quad with the
 * current image on texture unit 1. Nothing is emitted until the first image has loaded.
 */
#include "effect/wave_shader_node.h"

#include <cmath>
#include <vector>

#include "data/resource_manager.h"
#include "engine/base/log.h"
#include "engine/core/engine.h"
#include "engine/platform/files.h"
#include "engine/render/gfx.h"
#include "engine/render/renderer.h"
#include "engine/render/shader.h"
#include "engine/render/texture.h"
#include "engine/render/texture_store.h"
#include "unit/unit.h"

namespace zib {

namespace {
constexpr const char* kTag = "WaveShaderNode";
// One image lasts 1/30 s.
constexpr float kImagesPerSecond = 30.0f;
}  // namespace

WaveShaderNode* WaveShaderNode::shaderNodeWithVertex(const std::string& folder, Unit* unit,
                                                     int offsetX, int offsetY) {
    return eng::createAuto<WaveShaderNode>(folder, unit, offsetX, offsetY);
}

bool WaveShaderNode::init(const std::string& folder, Unit* unit, int offsetX, int offsetY) {
    if (!eng::Node::init()) return false;
    eng::ShaderProgram* program = ResourceManager::instance().getShader(kShader);
    if (!program) {
        ENG_LOGW(kTag, "shader %d is missing: no frame effect \"%s\"", kShader, folder.c_str());
        return false;
    }
    eng::Engine& engine = eng::Engine::get();
    // The folder name is kept whole, however long.
    folder_ = folder;
    // This picture is required because its texture is what drawQuad copies the screen into;
    // without it init fails before any state but the folder name is set.
    eng::Texture* base = engine.textures().addImage(folder_ + "/0.png");
    if (!base) {
        ENG_LOGW(kTag, "frame effect \"%s\" has no picture 0.png", folder_.c_str());
        return false;
    }
    setName("WaveShaderNode");
    program_ = program;
    uTex0_ = program->uniformLocation("tex0");
    uTime_ = program->uniformLocation("time");
    uResolution_ = program->uniformLocation("resolution");
    baseTexture_ = base;
    unit_ = unit;
    offsetX_ = offsetX;
    offsetY_ = offsetY;
    startEnd_ = {1.0f, 2.0f};
    setVisible(false);
    const double interval = engine.animationInterval();
    // Updates per image: an interval of 1/60 s gives 60 / 30 = 2, one of 1/30 s gives 1. A result
    // that is not positive falls back to 1, since update divides by it.
    framesPerImage_ = interval > 0.0 ? static_cast<float>(1.0 / interval) / kImagesPerSecond : 1.0f;
    if (!(framesPerImage_ > 0.0f)) framesPerImage_ = 1.0f;
    color_ = {1.0f, 1.0f, 1.0f, 1.0f};
    time_ = 0.0f;
    scheduleUpdate();
    return true;
}

void WaveShaderNode::setContentSize(const eng::Size& size) {
    eng::Node::setContentSize(size);
    resolution_ = {size.width, size.height};
}

// Time is counted in calls, not in dt. With 2 updates per image and a range of 1 to 2, calls 2 and
// 3 give image 1, calls 4 and 5 give image 2, calls 6 and 7 keep image 2 on show, and call 8 gives
// 4, which is above 3 and asks for removal.
void WaveShaderNode::update(float /*dt*/) {
    ++counter_;
    const int n = static_cast<int>(static_cast<float>(counter_) / framesPerImage_);
    const float first = startEnd_.x;
    const float last = startEnd_.y;
    if (static_cast<float>(n) < first) return;
    if (static_cast<float>(n) > last + 1.0f) {
        needRemove_ = true;
        return;
    }
    // shown_ changes only after a successful load, so the same image is not fetched twice, while a
    // missing one is looked for again at the next update and the previous picture stays up.
    if (static_cast<float>(n) > last || n == shown_) return;
    eng::Engine& engine = eng::Engine::get();
    const std::string name = folder_ + "/" + std::to_string(n);
    if (!engine.files().exists(name + ".png")) return;
    eng::Texture* image = engine.textures().addImage(name + ".png");
    if (!image) return;
    image_ = image;
    // The mirrored twin; the image itself stands in when there is none.
    eng::Texture* mirrored = engine.files().exists(name + "_.png")
                                 ? engine.textures().addImage(name + "_.png")
                                 : nullptr;
    mirrored_ = mirrored ? mirrored : image;
    shown_ = n;
    // Goes through the override above, so the shader's resolution follows the size of each image.
    setContentSize(image->contentSize());
    setVisible(true);
}

void WaveShaderNode::draw(eng::Renderer& renderer, const eng::Affine& transform) {
    if (!image_ || !program_ || !unit_) return;
    eng::Vec2 screen;
    unit_->getScreenPos(screen.x, screen.y);
    eng::RenderCommand c;
    fillCommand(c, eng::CommandKind::Custom, transform);
    // Keeps the node alive until the callback has run. The position is copied now, but image, size
    // and mirroring are read when drawQuad runs.
    eng::RefPtr<WaveShaderNode> self(this);
    c.callback = [self, screen] { self->drawQuad(screen); };
    renderer.emit(std::move(c));
}

// The copy has to precede the draw, or the quad would sample an older screen. With the unit at x =
// 400, offset 20 and width 100, the copied area starts at 420, or at 280 when mirrored; view scale
// then turns this into target pixels.
void WaveShaderNode::drawQuad(eng::Vec2 unitScreen) {
    namespace gfx = eng::gfx;
    const eng::View& view = eng::Engine::get().view();
    const eng::Size size = contentSize();
    gfx::useProgram(program_.get());
    gfx::setUniform(uResolution_, resolution_.x, resolution_.y);
    gfx::setUniformInt(uTex0_, 0);
    gfx::setUniform(uTime_, time_);
    gfx::setBlend(eng::BlendFunc::kDstAlpha, eng::BlendFunc::kZero);
    gfx::bindTexture(0, baseTexture_.get());
    // The screen under the effect goes into the base picture.
    const float x = curScaleX_ == -1 ? unitScreen.x - static_cast<float>(offsetX_) - size.width
                                     : unitScreen.x + static_cast<float>(offsetX_);
    const float y = unitScreen.y + static_cast<float>(offsetY_);
    gfx::copyTargetToTexture({x * view.scaleX(), y * view.scaleY(), size.width * view.scaleX(),
                              size.height * view.scaleY()},
                             baseTexture_.get());
    gfx::bindTexture(1, curScaleX_ == -1 ? mirrored_.get() : image_.get());
    // Mirroring swaps the horizontal texture coordinates, 1 to 0 instead of 0 to 1, while the
    // corners stay put.
    const float u0 = curScaleX_ == -1 ? 1.0f : 0.0f;
    const float u1 = 1.0f - u0;
    const float w = size.width;
    const float h = size.height;
    const eng::Color4F& k = color_;
    const std::vector<float> floats = {
        0, 0, k.r, k.g, k.b, k.a, u0, 0,  // bottom left
        w, 0, k.r, k.g, k.b, k.a, u1, 0,  // bottom right
        w, h, k.r, k.g, k.b, k.a, u1, 1,  // top right
        0, h, k.r, k.g, k.b, k.a, u0, 1,  // top left
    };
    gfx::drawIndexed(gfx::Primitive::Triangles,
                     {{eng::shaders::kLocationPosition, 2},
                      {eng::shaders::kLocationColor, 4},
                      {eng::shaders::kLocationTexCoord, 2}},
                     floats, {0, 1, 2, 2, 3, 0});
}

}  // namespace zib
