#pragma once
// A render texture: a node that owns a texture other nodes can be drawn
// into. Headless, its picture stays transparent; what is drawn into it is
// the group of commands between its TargetBegin and TargetEnd, which the
// renderer keeps together however their global z sort.
//
// Its texture keeps its rows bottom-up, as drawn, and says so
// (Texture::flippedY): a plain sprite of it shows the picture upside down.
// sprite(), the target's own sprite, is flipped back, so the target in the
// tree, or its sprite, shows the picture upright. Main thread only.
#include <cstdint>
#include <functional>
#include <string>

#include "engine/base/ref_containers.h"
#include "engine/core/node.h"
#include "engine/render/texture.h"

namespace eng {

class Renderer;
class Sprite;

enum class DepthStencilFormat : uint8_t { None, Depth24Stencil8 };

class RenderTarget : public Node {
public:
    // Autoreleased; null for a size below one pixel.
    static RenderTarget* create(int width, int height,
                                DepthStencilFormat depth = DepthStencilFormat::None);
    bool init(int width, int height, DepthStencilFormat depth);

    Texture* texture() const { return texture_.get(); }
    Sprite* sprite() const { return sprite_.get(); }
    // The target's id in draw commands (its texture's id).
    uint32_t targetId() const { return texture_ ? texture_->id() : 0; }
    DepthStencilFormat depthStencilFormat() const { return depth_; }
    // Always RGBA8888 headless.
    const char* pixelFormat() const { return "RGBA8888"; }
    // Whether drawing into the target keeps the current transform instead
    // of starting from the target's own projection; recorded only.
    void setKeepMatrix(bool keep) { keepMatrix_ = keep; }
    bool keepMatrix() const { return keepMatrix_; }

    // Commands emitted between begin and end go into the target. They go to
    // the engine's renderer, during a visit or outside one (they then join
    // the frame being built). Virtual so subclasses can record and restore
    // what they bind around them.
    virtual void begin();
    virtual void beginWithClear(const Color4F& color);
    virtual void end();
    bool isDrawing() const { return drawing_; }
    // Draws a node that may live elsewhere in the tree into the target, with
    // its own world transform; call between begin and end.
    void visitInto(Node* node);
    // Adds a clear command to the target; call between begin and end.
    void clear(const Color4F& color);

    // Draws the target's sprite (the picture, upright) unless the sprite was
    // added to another parent.
    void visit(Renderer& renderer, const Affine& parentTransform) override;

private:
    Renderer& renderer() const;
    void beginImpl(bool clear, const Color4F& color);

    RefPtr<Texture> texture_;
    RefPtr<Sprite> sprite_;
    DepthStencilFormat depth_ = DepthStencilFormat::None;
    bool keepMatrix_ = false;
    bool drawing_ = false;
};
using RenderTexture = RenderTarget;

// The screen capture: no pixels headless, so it answers failure (one log
// line) and no file is written. The callback gets (false, "") on a later
// frame, through the main queue.
bool captureScreen(const std::string& file,
                   std::function<void(bool ok, const std::string& path)> callback);

}  // namespace eng
