/*
 * Draws the screen area under the sprite as a rippling picture on a grid of triangle strips.
 * Creation fetches the shader, its uniform locations and the grid; the sprite is not made without
 * a shader and a texture. Each update starts the waves that are due, ages the ripples, adds
 * mirrored ones at the window edges and then extends the uniform slots to match the list. draw
 * only queues a command, and its callback drawGrid copies the screen and uploads the ripples,
 * pairing rippleList_ with rippleUniforms_ by position.
 */
#include "util/test_shader_sprite.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "data/resource_manager.h"
#include "engine/base/log.h"
#include "engine/core/engine.h"
#include "engine/platform/clock.h"
#include "engine/render/gfx.h"
#include "engine/render/renderer.h"
#include "engine/render/shader.h"
#include "engine/render/texture.h"

namespace zib {

namespace {
constexpr const char* kTag = "TestShaderSprite";
// The grid's size is the record's; past this many quads a side it is cut.
constexpr int kMaxQuads = 256;
}  // namespace

TestShaderSprite* TestShaderSprite::CreateSpriteWithFile(eng::Texture* texture, int waveId,
                                                         ShadedUnit* unit, int parameter) {
    const WaveData* wave = ResourceManager::instance().getWaveData(waveId);
    if (!wave) {
        ENG_LOGW(kTag, "no wave record %d", waveId);
        return nullptr;
    }
    return CreateSpriteWithWave(texture, *wave, unit, parameter);
}

TestShaderSprite* TestShaderSprite::CreateSpriteWithWave(eng::Texture* texture,
                                                         const WaveData& wave, ShadedUnit* unit,
                                                         int parameter) {
    const int64_t start = eng::Engine::get().clock().monotonicMillis();
    auto* sprite = new TestShaderSprite();
    if (!sprite->initWithFile(texture, wave, unit, parameter)) {
        // The sprite is not autoreleased yet, so a failed init is cleaned up with a plain delete.
        delete sprite;
        return nullptr;
    }
    sprite->autorelease();
    const long took = static_cast<long>(eng::Engine::get().clock().monotonicMillis() - start);
    ENG_LOGI(kTag, "consume test init %ld", took);
    return sprite;
}

TestShaderSprite::~TestShaderSprite() = default;

bool TestShaderSprite::initWithFile(eng::Texture* texture, const WaveData& wave, ShadedUnit* unit,
                                    int parameter) {
    if (!eng::Node::init()) return false;
    eng::ShaderProgram* program = ResourceManager::instance().getShader(kShader);
    if (!program) {
        ENG_LOGW(kTag, "shader %d is missing: no ripple", kShader);
        return false;
    }
    if (!texture) {
        ENG_LOGW(kTag, "wave %d: no picture to ripple", wave.id);
        return false;
    }
    setName("TestShaderSprite");
    program_ = program;
    uTextureMax_ = program->uniformLocation("texture_max");
    uRippleNum_ = program->uniformLocation("ripple_num");
    wave_ = wave;
    unit_ = unit;
    parameter_ = parameter;
    texture_ = texture;
    scheduleUpdate();
    if (wave.numX < 1 || wave.numY < 1 || wave.numX > kMaxQuads || wave.numY > kMaxQuads)
        ENG_LOGW(kTag, "wave %d: a grid of %d x %d is cut to 1..%d a side", wave.id, wave.numX,
                 wave.numY, kMaxQuads);
    // At least one quad a side keeps tesselate from dividing by zero: a count of 0 becomes 1, and
    // 300 becomes 256.
    quadCountX_ = std::clamp(wave.numX, 1, kMaxQuads);
    quadCountY_ = std::clamp(wave.numY, 1, kMaxQuads);
    // Needs texture_ and both quad counts set, since the grid is sized from them.
    tesselate();
    setContentSize(texture->contentSize());
    return true;
}

// Each row of quads is stored as its own strip, so inner row borders are held twice. A 4 x 3 grid
// has (4 + 1) * 2 = 10 vertices a strip and 30 in all. drawGrid relies on this strip-by-strip
// order.
void TestShaderSprite::tesselate() {
    verticesPrStrip_ = (quadCountX_ + 1) * 2;
    buffSize_ = verticesPrStrip_ * quadCountY_;
    vertice_.assign(static_cast<size_t>(buffSize_), {});
    textureCoordinate_.assign(static_cast<size_t>(buffSize_), {});
    edgeVertice_.assign(static_cast<size_t>(buffSize_), 0.0f);
    const float w = texture_ ? static_cast<float>(texture_->width()) : 0.0f;
    const float h = texture_ ? static_cast<float>(texture_->height()) : 0.0f;
    const float maxS = texture_ ? texture_->maxS() : 1.0f;
    const float maxT = texture_ ? texture_->maxT() : 1.0f;
    size_t n = 0;
    for (int j = 0; j < quadCountY_; ++j) {
        for (int i = 0; i <= quadCountX_; ++i) {
            for (int k = 0; k < 2; ++k) {
                const float fx = static_cast<float>(i) / static_cast<float>(quadCountX_);
                // k picks the row's first or second border: with 4 rows, j = 1 gives 0.25 for k =
                // 0 and 0.5 for k = 1.
                const float fy = static_cast<float>(j + k) / static_cast<float>(quadCountY_);
                vertice_[n] = {fx * w, fy * h};
                textureCoordinate_[n] = {fx * maxS, fy * maxT};
                // Only the outer border of the whole grid is flagged; k matters because a first or
                // last row has just one border on the outside.
                const bool edge = i == 0 || i == quadCountX_ || (j == 0 && k == 0) ||
                                  (j == quadCountY_ - 1 && k == 1);
                edgeVertice_[n] = edge ? 1.0f : 0.0f;
                ++n;
            }
        }
    }
}

// Flips y, as t runs against the screen's y: in a picture 200 high with maxT 1, y = 50 gives 0.75.
// The result is not clamped, so a centre outside the picture gets coordinates outside its range.
// texture_ must be set.
eng::Vec2 TestShaderSprite::texturePoint(eng::Vec2 screen) const {
    const float w = static_cast<float>(texture_->width());
    const float h = static_cast<float>(texture_->height());
    const float maxS = texture_->maxS();
    const float maxT = texture_->maxT();
    if (w <= 0.0f || h <= 0.0f) return {};
    return {screen.x / w * maxS, maxT - screen.y / h * maxT};
}

void TestShaderSprite::CreateRipple(eng::Vec2 position, int type) {
    // A ripple lives for the rest of the whole effect: with lastTime 3, one made at 1 lasts 2.
    const float lifespan = wave_.lastTime - elapsed_;
    // Its time is already up: a ripple of no life would divide by zero.
    if (lifespan <= 0.0f) return;
    auto r = std::make_unique<rippleData>();
    r->center = position;
    r->coorCenter = texturePoint(position);
    r->rippleType = type;
    // The radius approached at the end of the ripple's life; update scales it by the share of life
    // that has passed.
    r->reach = wave_.radius * wave_.strength;
    r->strength = wave_.strength;
    r->lifespan = lifespan;
    rippleList_.push_back(std::move(r));
}

// Imitates a reflection by mirroring the centre in a window edge: at width 800, a centre at x =
// 700 gives a child at 900. Run time, lifespan and reach are copied, so the child's circle keeps
// growing from where the parent's stands.
void TestShaderSprite::addRippleChild(rippleData& ripple, int edge) {
    // Keeps edge within the range used to index childCreated.
    if (edge < EDGE_LEFT || edge > EDGE_BOTTOM) return;
    const eng::Size window = eng::Engine::get().view().frameSize();
    auto child = std::make_unique<rippleData>(ripple);
    // update makes children only for parents, so reflections are not reflected again.
    child->isParent = false;
    for (bool& made : child->childCreated) made = false;
    const eng::Vec2 c = ripple.center;
    switch (edge) {
        case EDGE_LEFT:
            child->center = {-c.x, c.y};
            break;
        case EDGE_TOP:
            child->center = {c.x, 2.0f * window.height - c.y};
            break;
        case EDGE_RIGHT:
            child->center = {2.0f * window.width - c.x, c.y};
            break;
        default:
            child->center = {c.x, -c.y};
            break;
    }
    child->coorCenter = texturePoint(child->center);
    // reach was copied before this, so the larger strength does not widen the child's circle.
    child->strength = ripple.strength * 10.0f;
    ripple.childCreated[edge] = true;
    // update calls this while iterating over rippleList_, so the container's iterators have to
    // stay valid when it grows.
    rippleList_.push_back(std::move(child));
}

// Looks up locations only for slots not seen before, such as "ripples[0].center". Slots belong to
// positions in the list, not to particular ripples, so they stay usable after ripples are erased.
void TestShaderSprite::checkGLUniformLocation() {
    if (!program_) return;
    while (rippleUniforms_.size() < rippleList_.size()) {
        const std::string base = "ripples[" + std::to_string(rippleUniforms_.size()) + "].";
        RippleUniforms u;
        u.center = program_->uniformLocation(base + "center");
        u.coorCenter = program_->uniformLocation(base + "coor_center");
        u.rippleType = program_->uniformLocation(base + "ripple_type");
        u.runTime = program_->uniformLocation(base + "run_time");
        u.currentRadius = program_->uniformLocation(base + "current_radius");
        rippleUniforms_.push_back(u);
    }
}

void TestShaderSprite::update(float dt) {
    if (finished_) return;
    elapsed_ += dt;
    const eng::View& view = eng::Engine::get().view();
    // Stops at the first wave not yet due, so the waves have to be in order of start time. A long
    // frame can start several at once.
    while (nextWave_ < wave_.waves.size() && wave_.waves[nextWave_].startTime < elapsed_) {
        const WaveData::Wave& w = wave_.waves[nextWave_];
        CreateRipple(
            {static_cast<float>(w.x) * view.scaleX(), static_cast<float>(w.y) * view.scaleY()},
            wave_.sType);
        ++nextWave_;
    }
    if (elapsed_ > wave_.lastTime) {
        finished_ = true;
        return;
    }
    const eng::Size window = view.frameSize();
    for (auto it = rippleList_.begin(); it != rippleList_.end();) {
        rippleData& r = **it;
        // With reach 200 and lifespan 2, a run time of 0.5 gives a radius of 50. The radius is
        // taken before runTime advances, so it trails by one step.
        r.currentRadius = r.runTime * r.reach / r.lifespan;
        r.runTime += dt;
        if (r.runTime >= r.lifespan) {
            it = rippleList_.erase(it);
            continue;
        }
        if (r.isParent) {
            const float rad = r.currentRadius;
            // A centre at x = 30 touches the left edge once the radius is 30. The childCreated
            // mark limits each parent to one child an edge.
            if (!r.childCreated[EDGE_LEFT] && r.center.x - rad <= 0.0f)
                addRippleChild(r, EDGE_LEFT);
            if (!r.childCreated[EDGE_TOP] && r.center.y + rad >= window.height)
                addRippleChild(r, EDGE_TOP);
            if (!r.childCreated[EDGE_RIGHT] && r.center.x + rad >= window.width)
                addRippleChild(r, EDGE_RIGHT);
            if (!r.childCreated[EDGE_BOTTOM] && r.center.y - rad <= 0.0f)
                addRippleChild(r, EDGE_BOTTOM);
        }
        ++it;
    }
    // Has to follow the loop, because children added there need slots too.
    checkGLUniformLocation();
}

void TestShaderSprite::draw(eng::Renderer& renderer, const eng::Affine& transform) {
    if (!texture_ || !parent() || !program_) return;
    eng::RenderCommand c;
    fillCommand(c, eng::CommandKind::Custom, transform);
    // The callback may run after draw has returned; the captured reference keeps the sprite alive
    // until then.
    eng::RefPtr<TestShaderSprite> self(this);
    c.callback = [self] { self->drawGrid(); };
    renderer.emit(std::move(c));
}

void TestShaderSprite::drawGrid() {
    namespace gfx = eng::gfx;
    // The sprite can leave its parent between draw and this callback, and the position below is
    // converted through the parent.
    if (!parent()) return;
    const eng::View& view = eng::Engine::get().view();
    // The screen under the sprite goes into its picture first.
    const eng::Vec2 at = parent()->convertToWorldSpace(position());
    gfx::copyTargetToTexture({at.x * view.scaleX(), at.y * view.scaleY(),
                              static_cast<float>(wave_.width) * view.scaleX(),
                              static_cast<float>(wave_.height) * view.scaleY()},
                             texture_.get());
    gfx::useProgram(program_.get());
    gfx::bindTexture(0, texture_.get());
    gfx::setUniform(uTextureMax_, texture_->maxS(), texture_->maxT());
    gfx::setUniformInt(uRippleNum_, static_cast<int>(rippleList_.size()));
    size_t i = 0;
    for (const auto& r : rippleList_) {
        // Keeps the slot index in range should the list be longer than the looked-up locations.
        if (i >= rippleUniforms_.size()) break;
        const RippleUniforms& u = rippleUniforms_[i++];
        gfx::setUniform(u.center, r->center.x, r->center.y);
        gfx::setUniform(u.coorCenter, r->coorCenter.x, r->coorCenter.y);
        gfx::setUniformInt(u.rippleType, r->rippleType);
        gfx::setUniform(u.runTime, r->runTime);
        gfx::setUniform(u.currentRadius, r->currentRadius);
    }
    const int edge = gfx::attributeLocation(program_.get(), "a_edge");
    const size_t perStrip = static_cast<size_t>(verticesPrStrip_);
    for (int j = 0; j < quadCountY_; ++j) {
        std::vector<float> floats;
        // Five floats a vertex: position 2, texture coordinate 2, edge flag 1. The order must
        // match the attribute list given to drawArrays.
        floats.reserve(perStrip * 5);
        // With 10 vertices a strip, row 2 takes vertices 20 to 29.
        for (size_t v = static_cast<size_t>(j) * perStrip;
             v < (static_cast<size_t>(j) + 1) * perStrip; ++v) {
            floats.insert(floats.end(), {vertice_[v].x, vertice_[v].y, textureCoordinate_[v].x,
                                         textureCoordinate_[v].y, edgeVertice_[v]});
        }
        // One call a row, since running the rows together as a single strip would draw stray
        // triangles from the end of one to the start of the next.
        gfx::drawArrays(
            gfx::Primitive::TriangleStrip,
            {{eng::shaders::kLocationPosition, 2}, {eng::shaders::kLocationTexCoord, 2}, {edge, 1}},
            floats);
    }
}

}  // namespace zib
