#pragma once
// Draw commands: what a node asks to be drawn during a visit. Nodes never
// draw; they emit these into the Renderer, which sorts them and hands the
// list to a back end.
//
// Everything a drawing back end needs is in the command itself: vertices in
// node space with the transform to world space, texture and program by id
// (Texture::byId resolves a texture while the list is executed), uniform
// values, blend, colour, the target drawn into and the stencil state. The
// null back end ignores it all; a software back end can rasterise it.
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/base/geometry.h"

namespace eng {

class Node;

enum class CommandKind : uint8_t {
    QuadList,
    Triangles,
    Lines,
    Custom,
    TargetBegin,
    TargetEnd,
    StencilBegin,
    StencilEnd,
    Clear,
};

const char* commandKindName(CommandKind kind);

// One vertex in node space. Texture coordinates run 0..1 over the texture,
// with v = 0 at the first row kept in memory (the top of an upright
// picture, the bottom of a flipped-y one).
struct Vertex {
    Vec2 position;
    Vec2 texCoord;
    Color4B color;
    constexpr bool operator==(const Vertex& o) const = default;
};

// A uniform value as a program state recorded it.
struct UniformValue {
    enum class Kind : uint8_t { Float, Int, Mat4, Texture };
    std::string name;
    int location = -1;
    Kind kind = Kind::Float;
    // Float: 1-4 components; Mat4: 16, column-major.
    std::vector<float> floats;
    int intValue = 0;
    uint32_t textureId = 0;
};

// One low-level call a custom command's callback made on the gfx facade
// (gfx.h); recorded by the recording back end, ignored by the null one.
struct GfxCall {
    enum class Op : uint8_t {
        BindTexture,   // unit, textureId
        UseProgram,    // programId
        Uniform,       // location, floats or ints
        UniformMat4,   // location, floats (16)
        Blend,         // blend
        DrawArrays,    // primitive, layout, floats, vertexCount
        DrawIndexed,   // primitive, layout, floats, indices
        ModelView,     // transform
        Clear,         // color
        CopyToTexture  // rect, textureId
    };
    enum class Primitive : uint8_t { Triangles, TriangleStrip };
    // One vertex attribute of a draw: its location and float count.
    struct Attribute {
        int location = 0;
        int floats = 0;
        constexpr bool operator==(const Attribute& o) const = default;
    };

    Op op = Op::DrawArrays;
    int unit = 0;
    int location = -1;
    uint32_t textureId = 0;
    int programId = -1;
    BlendFunc blend;
    Primitive primitive = Primitive::Triangles;
    std::vector<Attribute> layout;
    std::vector<float> floats;
    std::vector<int> ints;
    std::vector<uint16_t> indices;
    size_t vertexCount = 0;
    Affine transform;
    Color4F color;
    Rect rect;
};

// How a label's text is laid out in its box: the lines as the label's font
// metrics cut and measured them, so a back end that draws glyphs places
// them where layout tests expect the text to be. Shared, so copying a
// command stays cheap.
struct TextLayout {
    struct Line {
        std::string text;  // UTF-8
        float width = 0;   // as measured by the label's metrics
    };
    enum class HAlign : uint8_t { Left, Center, Right };
    enum class VAlign : uint8_t { Top, Center, Bottom };
    std::vector<Line> lines;
    float lineHeight = 0;
    HAlign hAlign = HAlign::Left;
    VAlign vAlign = VAlign::Top;
    // The font file in use (a full path); empty for the system font.
    std::string fontPath;
    float outline = 0;
    Color4B outlineColor{0, 0, 0, 255};
    bool shadow = false;
    Color4B shadowColor{0, 0, 0, 255};
    Vec2 shadowOffset;
};

// What a Triangles command draws, in node space. Shared, so copying a
// command stays cheap.
struct TriangleMesh {
    std::vector<float> positions;   // x, y per vertex
    std::vector<float> uvs;         // u, v per vertex, 0..1 over the texture
    std::vector<uint16_t> indices;  // three per triangle
};

struct RenderCommand {
    CommandKind kind = CommandKind::QuadList;
    float globalZ = 0;
    // Emission order within the frame (0, 1, 2, ...); the renderer sets it.
    uint64_t order = 0;
    // Node space -> world (design) space.
    Affine transform;
    // The emitting node, for identity only: it may be gone once the frame
    // ended, so never dereference it after the visit.
    const Node* node = nullptr;
    // Quad lists: the bounds of what is drawn, in node space.
    Rect rect;
    // Displayed colour and opacity.
    Color4B color;
    BlendFunc blend = BlendFunc::alphaPremultiplied();
    // 0: no texture.
    uint32_t textureId = 0;
    // The part of the texture shown, in texture pixels (rows top-down).
    Rect textureRect;
    // The texture's rows are kept bottom-up (a render target's picture).
    bool textureFlippedY = false;
    // The region is stored turned 90 degrees clockwise in the texture.
    bool textureRotated = false;
    // The quad shows its texture rect mirrored (sprite flips). A picture
    // shows upright when flipY == textureFlippedY.
    bool flipX = false;
    bool flipY = false;
    // The sprite frame shown, when the node draws one.
    std::string frameName;
    // -1: the default program of the kind.
    int programId = -1;
    std::vector<UniformValue> uniforms;
    // 0: the screen; otherwise the id of the render target drawn into.
    uint32_t target = 0;

    // QuadList: 4 vertices per quad (bottom-left, bottom-right, top-left,
    // top-right); Triangles: 3 per triangle; Lines: 2 per segment.
    std::vector<Vertex> vertices;
    float lineWidth = 1;

    // Text drawn by a label: the text, its size and, for back ends that draw
    // glyphs, its layout in `rect`.
    std::string text;
    float fontSize = 0;
    std::shared_ptr<const TextLayout> textLayout;

    // StencilBegin: how the mask is tested.
    float alphaThreshold = 1;
    bool inverted = false;
    // Drawn into the stencil mask of the enclosing stencil group, not shown.
    bool stencilMask = false;

    // TargetBegin: the target is cleared first (to clearColor). Clear: the
    // colour. A clear made at the begin is part of it, so commands drawn
    // into the target cannot sort before it.
    bool clearTarget = false;
    Color4F clearColor{0, 0, 0, 0};

    // Triangles commands: an indexed mesh, used instead of `vertices` by
    // nodes that build many triangles at once (skeletons).
    std::shared_ptr<const TriangleMesh> mesh;
    // Custom commands: run by a drawing back end when it reaches the command.
    std::function<void()> callback;
    // Custom commands run by the recording back end: what the callback did.
    std::vector<GfxCall> gfxCalls;
};

}  // namespace eng
