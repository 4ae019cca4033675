#pragma once
// The low-level facade custom draw callbacks use instead of a graphics API.
// A custom command's callback runs when a back end reaches the command; the
// back end installs a sink for the calls and sets the model-view transform to
// the command's world transform first. The recording back end lists the
// calls in the command, the null back end discards them; with no sink
// installed (a call outside a callback) they do nothing. Main thread only.
#include <cstdint>
#include <initializer_list>
#include <vector>

#include "engine/base/geometry.h"
#include "engine/render/commands.h"

namespace eng {
class ShaderProgram;
class Texture;
}  // namespace eng

namespace eng::gfx {

using Primitive = GfxCall::Primitive;
using Attribute = GfxCall::Attribute;

void bindTexture(int unit, const Texture* texture);
void useProgram(const ShaderProgram* program);
void setUniform(int location, float x);
void setUniform(int location, float x, float y);
void setUniform(int location, float x, float y, float z, float w);
void setUniformInt(int location, int i);
// 16 floats, column-major.
void setUniformMat4(int location, const float* m);
void setBlend(uint32_t src, uint32_t dst);

// Vertices as interleaved floats; the layout lists (attribute location,
// float count) per vertex. The standard attributes sit at 0 (position),
// 1 (colour) and 2 (tex coord); others at ShaderProgram::attributeLocation.
void drawArrays(Primitive primitive, const std::vector<Attribute>& layout,
                const std::vector<float>& floats);
void drawIndexed(Primitive primitive, const std::vector<Attribute>& layout,
                 const std::vector<float>& floats, const std::vector<uint16_t>& indices);
// The attribute's location in the program (-1 when undeclared).
int attributeLocation(const ShaderProgram* program, const char* name);

// Replaces the model-view transform for the calls that follow; programs
// receive projection x model-view through their MVP uniform.
void setModelView(const Affine& transform);
const Affine& modelView();

// Copies a part of the current target (pixels, y up) into the texture. The
// call is recorded and answers false: the drawing back end copies when it
// replays the callback's calls, after the callback has returned.
bool copyTargetToTexture(const Rect& rect, Texture* texture);
void clear(const Color4F& color);
// The render target bound while the command runs (0: the screen).
uint32_t currentTarget();

// Installs where calls go while one custom command runs (back ends only);
// restores the previous sink when it ends.
class ScopedSink {
public:
    ScopedSink(std::vector<GfxCall>* sink, const RenderCommand& command);
    ~ScopedSink();
    ScopedSink(const ScopedSink&) = delete;
    ScopedSink& operator=(const ScopedSink&) = delete;

private:
    std::vector<GfxCall>* previous_;
    Affine previousModelView_;
    uint32_t previousTarget_;
};

}  // namespace eng::gfx
