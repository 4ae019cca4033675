/*
 * Turns drawing calls into GfxCall values and appends them to the list installed as the sink;
 * nothing reaches a graphics API here. One shared State holds the sink, the model-view transform
 * and the target id. A ScopedSink fills that state from a render command and puts the earlier
 * values back when it ends, so scopes can nest. In between, a setter or draw builds a call for its
 * op, fills the fields that op uses and passes it to record.
 */
#include "engine/render/gfx.h"

#include "engine/render/shader.h"
#include "engine/render/texture.h"

namespace eng::gfx {
namespace {
struct State {
    std::vector<GfxCall>* sink = nullptr;
    Affine modelView;
    uint32_t target = 0;
};
State& state() {
    static State s;
    return s;
}
// Without a sink the call is dropped, yet changes to the state itself, such as setModelView's,
// still take effect.
void record(GfxCall c) {
    if (State& s = state(); s.sink) s.sink->push_back(std::move(c));
}
GfxCall call(GfxCall::Op op) {
    GfxCall c;
    c.op = op;
    return c;
}
}  // namespace

void bindTexture(int unit, const Texture* texture) {
    GfxCall c = call(GfxCall::Op::BindTexture);
    c.unit = unit;
    c.textureId = texture ? texture->id() : 0;
    record(std::move(c));
}

void useProgram(const ShaderProgram* program) {
    GfxCall c = call(GfxCall::Op::UseProgram);
    // Program ids count up from 1, so -1 cannot be mistaken for a real program.
    c.programId = program ? program->id() : -1;
    record(std::move(c));
}

void setUniform(int location, float x) {
    GfxCall c = call(GfxCall::Op::Uniform);
    c.location = location;
    // The float and int setters share one op, so a reader tells them apart by which list is filled
    // and how long it is.
    c.floats = {x};
    record(std::move(c));
}
void setUniform(int location, float x, float y) {
    GfxCall c = call(GfxCall::Op::Uniform);
    c.location = location;
    c.floats = {x, y};
    record(std::move(c));
}
void setUniform(int location, float x, float y, float z, float w) {
    GfxCall c = call(GfxCall::Op::Uniform);
    c.location = location;
    c.floats = {x, y, z, w};
    record(std::move(c));
}
void setUniformInt(int location, int i) {
    GfxCall c = call(GfxCall::Op::Uniform);
    c.location = location;
    c.ints = {i};
    record(std::move(c));
}
void setUniformMat4(int location, const float* m) {
    GfxCall c = call(GfxCall::Op::UniformMat4);
    c.location = location;
    // A null matrix is still recorded, with floats left empty. Otherwise exactly 16 floats are
    // read, so m must point to at least that many.
    if (m) c.floats.assign(m, m + 16);
    record(std::move(c));
}

void setBlend(uint32_t src, uint32_t dst) {
    GfxCall c = call(GfxCall::Op::Blend);
    c.blend = {src, dst};
    record(std::move(c));
}

namespace {
// A layout of 2 + 4 + 2 floats gives a stride of 8, so 48 floats make 6 vertices, and 50 also make
// 6 because a partial vertex is not counted. An empty layout gives 0 instead of dividing by zero.
size_t vertexCount(const std::vector<Attribute>& layout, size_t floats) {
    size_t stride = 0;
    for (const auto& a : layout) stride += a.floats > 0 ? static_cast<size_t>(a.floats) : 0;
    return stride ? floats / stride : 0;
}
}  // namespace

void drawArrays(Primitive primitive, const std::vector<Attribute>& layout,
                const std::vector<float>& floats) {
    GfxCall c = call(GfxCall::Op::DrawArrays);
    c.primitive = primitive;
    c.layout = layout;
    c.floats = floats;
    c.vertexCount = vertexCount(layout, floats.size());
    // The transform is copied into the call, so a later setModelView does not move draws already
    // recorded.
    c.transform = state().modelView;
    record(std::move(c));
}

void drawIndexed(Primitive primitive, const std::vector<Attribute>& layout,
                 const std::vector<float>& floats, const std::vector<uint16_t>& indices) {
    GfxCall c = call(GfxCall::Op::DrawIndexed);
    c.primitive = primitive;
    c.layout = layout;
    c.floats = floats;
    c.indices = indices;
    c.vertexCount = vertexCount(layout, floats.size());
    c.transform = state().modelView;
    record(std::move(c));
}

int attributeLocation(const ShaderProgram* program, const char* name) {
    return program && name ? program->attributeLocation(name) : -1;
}

void setModelView(const Affine& transform) {
    state().modelView = transform;
    GfxCall c = call(GfxCall::Op::ModelView);
    c.transform = transform;
    record(std::move(c));
}

const Affine& modelView() {
    return state().modelView;
}

bool copyTargetToTexture(const Rect& rect, Texture* texture) {
    GfxCall c = call(GfxCall::Op::CopyToTexture);
    c.rect = rect;
    c.textureId = texture ? texture->id() : 0;
    record(std::move(c));
    return false;
}

void clear(const Color4F& color) {
    GfxCall c = call(GfxCall::Op::Clear);
    c.color = color;
    record(std::move(c));
}

uint32_t currentTarget() {
    return state().target;
}

// The initialisers save the old state before the body overwrites it. The sink is not owned and
// must outlive the scope.
ScopedSink::ScopedSink(std::vector<GfxCall>* sink, const RenderCommand& command)
    : previous_(state().sink),
      previousModelView_(state().modelView),
      previousTarget_(state().target) {
    State& s = state();
    s.sink = sink;
    s.modelView = command.transform;
    s.target = command.target;
}

// A setModelView made inside the scope is undone here too. Nested scopes must end in reverse order
// of their creation, or an older state would be put back too early.
ScopedSink::~ScopedSink() {
    State& s = state();
    s.sink = previous_;
    s.modelView = previousModelView_;
    s.target = previousTarget_;
}

}  // namespace eng::gfx
