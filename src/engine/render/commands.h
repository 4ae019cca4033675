#pragma once
// Draw commands: what a node asks to be drawn during a visit. Nodes never
// draw; they emit these into the Renderer, which sorts them and hands the
// list to a back end.
#include <cstdint>
#include <functional>
#include <memory>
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
    // Quad lists: the quads' rect in node space.
    Rect rect;
    // Displayed colour and opacity.
    Color4B color;
    BlendFunc blend = BlendFunc::alphaPremultiplied();
    // 0: no texture.
    uint32_t textureId = 0;
    Rect textureRect;
    // -1: the default program of the kind.
    int programId = -1;
    // 0: the screen; otherwise the id of the render target drawn into.
    uint32_t target = 0;
    // Triangles commands: their vertices.
    std::shared_ptr<const TriangleMesh> mesh;
    // Custom commands: run by a drawing back end when it reaches the command.
    std::function<void()> callback;
};

}  // namespace eng
