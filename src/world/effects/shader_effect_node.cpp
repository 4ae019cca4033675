/*
 * Draws a timed, window-sized shader quad over the battle's canvas texture. While an effect plays,
 * update moves its clock and draw queues a render command whose callback reaches renderDistrot,
 * which sets the program and leaves the shared uniforms, blend and geometry to drawWindowQuad. The
 * ripple subclass reuses that path but overrides the shader lookup, the clock and the draw
 * condition.
 */
#include "world/effects/shader_effect_node.h"

#include "data/resource_manager.h"
#include "engine/base/log.h"
#include "engine/core/engine.h"
#include "engine/render/gfx.h"
#include "engine/render/renderer.h"
#include "engine/render/shader.h"
#include "engine/render/texture.h"

namespace zib {

namespace {
constexpr const char* kTag = "ShaderEffectNode";
int nextInstance = 1;
}  // namespace

ShaderEffectNode* ShaderEffectNode::create(int shader, float duration, eng::Vec2 centre) {
    return eng::createAuto<ShaderEffectNode>(shader, duration, centre);
}

// The duration is not used here, and centre is only stored: nothing plays until play is called.
bool ShaderEffectNode::init(int shader, float /*duration*/, eng::Vec2 centre) {
    if (!eng::Node::init()) return false;
    if (!loadShader(shader)) return false;
    setName("ShaderEffectNode");
    // Numbered after the shader has loaded, so a failed init uses up no number.
    instance_ = nextInstance++;
    centre_ = centre;
    return true;
}

bool ShaderEffectNode::loadShader(int shader) {
    eng::ShaderProgram* p = ResourceManager::instance().getShader(shader);
    if (!p) {
        ENG_LOGW(kTag, "shader %d is missing: no screen effect", shader);
        return false;
    }
    program_ = p;
    uTime_ = p->uniformLocation("time");
    uResolution_ = p->uniformLocation("resolution");
    uBaseTex_ = p->uniformLocation("baseTex");
    // Looked up for the shader but given no value.
    uCurWaveDis_ = p->uniformLocation("curWaveDis");
    uPosX_ = p->uniformLocation("posX");
    uPosY_ = p->uniformLocation("posY");
    return true;
}

// Calling this during a running effect restarts it from time 0. The canvas texture's id is taken
// here and kept for all draws of this play, with 0 standing for no canvas.
void ShaderEffectNode::play(float duration, eng::Vec2 centre) {
    time_ = 0.0f;
    remaining_ = duration;
    centre_ = centre;
    playing_ = true;
    eng::Texture* canvas = canvasTexture();
    canvasTextureId_ = canvas ? canvas->id() : 0;
}

void ShaderEffectNode::update(float dt) {
    if (!playing_) return;
    // Only the shader's clock is sped up; the countdown runs in real seconds. At speed 1.5 a play
    // of 2 s ends with time_ near 3.
    time_ += dt * speed_;
    remaining_ -= dt;
    if (remaining_ <= 0.0f) playing_ = false;
}

bool ShaderEffectNode::wantsDraw() const {
    return playing_ && sceneAllowsEffects();
}

void ShaderEffectNode::draw(eng::Renderer& renderer, const eng::Affine& transform) {
    if (!program_ || !wantsDraw()) return;
    eng::RenderCommand c;
    fillCommand(c, eng::CommandKind::Custom, transform);
    // The command runs after draw has returned, so the callback holds a reference that keeps the
    // node alive until then.
    eng::RefPtr<ShaderEffectNode> self(this);
    c.callback = [self, transform] { self->renderDistrot(transform, 0); };
    renderer.emit(std::move(c));
}

// The caller must have put the program in use, since the uniforms set here go to the current one.
void ShaderEffectNode::drawWindowQuad(uint32_t canvasTextureId) {
    namespace gfx = eng::gfx;
    const eng::Size window = windowSize();
    const float W = window.width;
    const float H = window.height;
    resolution_ = {W, H};
    gfx::bindTexture(0, eng::Texture::byId(canvasTextureId));
    gfx::setUniformInt(uBaseTex_, 0);
    gfx::setUniform(uTime_, time_);
    gfx::setUniform(uResolution_, W, H);
    // The source is multiplied by the alpha already in the target and the old colour is dropped,
    // so where that alpha is 0 the result is 0.
    gfx::setBlend(eng::BlendFunc::kDstAlpha, eng::BlendFunc::kZero);
    // The vertices are window pixels.
    const eng::View& view = eng::Engine::get().view();
    // Cancels the view's scale: at a scale of 2 the factor is 0.5. A scale of zero or less falls
    // back to 1, avoiding a division by zero.
    gfx::setModelView(eng::Affine::scaling(view.scaleX() > 0.0f ? 1.0f / view.scaleX() : 1.0f,
                                           view.scaleY() > 0.0f ? 1.0f / view.scaleY() : 1.0f));
    const eng::Color4F& k = color_;
    // Eight floats a vertex, in the order of the attribute list below: position 2, texture
    // coordinate 2, colour 4.
    const std::vector<float> floats = {
        0, 0, 0, 0, k.r, k.g, k.b, k.a,  // bottom left
        W, 0, 1, 0, k.r, k.g, k.b, k.a,  // bottom right
        W, H, 1, 1, k.r, k.g, k.b, k.a,  // top right
        0, H, 0, 1, k.r, k.g, k.b, k.a,  // top left
    };
    const eng::ShaderProgram* p = program_.get();
    // The indices make two triangles sharing the diagonal from bottom left to top right.
    gfx::drawIndexed(gfx::Primitive::Triangles,
                     {{gfx::attributeLocation(p, "a_position"), 2},
                      {gfx::attributeLocation(p, "a_texCoord"), 2},
                      {gfx::attributeLocation(p, "a_color"), 4}},
                     floats, {0, 1, 2, 2, 3, 0});
}

void ShaderEffectNode::renderDistrot(const eng::Affine& /*transform*/, uint32_t /*flags*/) {
    const eng::Size window = windowSize();
    // An empty window has nothing to draw and would make the divisions below divide by zero.
    if (window.width <= 0.0f || window.height <= 0.0f) return;
    // The centre as a fraction of the window.
    eng::gfx::useProgram(program_.get());
    // A centre at x 200 in a window 800 wide gives 0.25.
    eng::gfx::setUniform(uPosX_, centre_.x / window.width);
    eng::gfx::setUniform(uPosY_, centre_.y / window.height);
    drawWindowQuad(canvasTextureId_);
}

WaveRippleEffectNode* WaveRippleEffectNode::create(float duration, eng::Vec2 centre) {
    return eng::createAuto<WaveRippleEffectNode>(duration, centre);
}

bool WaveRippleEffectNode::init(float duration, eng::Vec2 centre) {
    // Goes through the virtual three-argument init, so both ways in start the ripple.
    return init(kShader, duration, centre);
}

bool WaveRippleEffectNode::init(int shader, float duration, eng::Vec2 centre) {
    // The base init calls the virtual loadShader, which here resolves to the ripple's own version.
    if (!ShaderEffectNode::init(shader, duration, centre)) return false;
    setName("WaveRippleEffectNode");
    play(duration, centre);
    scheduleUpdate();
    return true;
}

bool WaveRippleEffectNode::loadShader(int shader) {
    eng::ShaderProgram* p = ResourceManager::instance().getShader(shader);
    if (!p) {
        ENG_LOGW(kTag, "shader %d is missing: no screen ripple", shader);
        return false;
    }
    program_ = p;
    // The position uniforms are not looked up and stay at -1; the ripple's draw never sets them.
    uBaseTex_ = p->uniformLocation("baseTex");
    uTime_ = p->uniformLocation("time");
    uResolution_ = p->uniformLocation("resolution");
    return true;
}

// No speed factor and no end: the owner removes the ripple.
void WaveRippleEffectNode::update(float dt) {
    if (playing_) time_ += dt;
}

bool WaveRippleEffectNode::wantsDraw() const {
    return playing_;
}

void WaveRippleEffectNode::renderDistrot(const eng::Affine& /*transform*/, uint32_t /*flags*/) {
    if (windowSize().width <= 0.0f || windowSize().height <= 0.0f) return;
    // Fetched anew at each draw, unlike the shock wave, because a ripple without an end may
    // outlast the canvas texture it started with.
    eng::Texture* canvas = canvasTexture();
    eng::gfx::useProgram(program_.get());
    drawWindowQuad(canvas ? canvas->id() : 0);
}

}  // namespace zib
