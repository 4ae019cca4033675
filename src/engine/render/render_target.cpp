/*
 * Implements a node that owns a texture and a sprite showing it, and expresses drawing into that
 * texture as commands to the engine's renderer. Beginning emits TargetBegin and then pushes the
 * target id, which the renderer gives to commands that name no target; ending pops the id and
 * emits TargetEnd. The drawing_ flag keeps the two paired. The headless screen capture at the end
 * only reports failure.
 */
#include "engine/render/render_target.h"

#include "engine/base/log.h"
#include "engine/core/engine.h"
#include "engine/nodes/sprite.h"
#include "engine/render/renderer.h"

namespace eng {

RenderTarget* RenderTarget::create(int width, int height, DepthStencilFormat depth) {
    return createAuto<RenderTarget>(width, height, depth);
}

bool RenderTarget::init(int width, int height, DepthStencilFormat depth) {
    if (!Node::init()) return false;
    Texture* t = Texture::create(width, height);
    if (!t) return false;
    t->setFlippedY(true);
    t->setPath("(render target)");
    texture_ = t;
    depth_ = depth;
    Sprite* s = Sprite::createWithTexture(t);
    if (!s) return false;
    s->setFlippedY(true);
    s->setBlendFunc(BlendFunc::alphaPremultiplied());
    // Centred on the target, so it covers the target's content rect.
    s->setPosition({t->contentSize().width / 2, t->contentSize().height / 2});
    sprite_ = s;
    setContentSize(t->contentSize());
    return true;
}

Renderer& RenderTarget::renderer() const {
    return Engine::get().renderer();
}

void RenderTarget::begin() {
    beginImpl(false, {});
}

void RenderTarget::beginImpl(bool clear, const Color4F& color) {
    // A second begin is ignored, because a repeated push and TargetBegin would need a second end,
    // which drawing_ cannot count.
    if (drawing_) {
        ENG_LOGW("render", "render target %u: begin while already drawing", targetId());
        return;
    }
    drawing_ = true;
    RenderCommand c;
    fillCommand(c, CommandKind::TargetBegin, nodeToWorldTransform());
    // Named explicitly, since emit would otherwise fill in the enclosing target, which is still
    // the current one here.
    c.target = targetId();
    c.textureId = targetId();
    c.clearTarget = clear;
    c.clearColor = color;
    Renderer& r = renderer();
    r.emit(std::move(c));
    // Targets form a stack: after A begins and B begins, ending B makes A current again.
    r.pushTarget(targetId());
}

void RenderTarget::beginWithClear(const Color4F& color) {
    beginImpl(true, color);
}

void RenderTarget::clear(const Color4F& color) {
    RenderCommand c;
    fillCommand(c, CommandKind::Clear, nodeToWorldTransform());
    c.clearColor = color;
    // The command names this target even if another is current, but its place between begin and
    // end still decides the group it is sorted in.
    c.target = targetId();
    renderer().emit(std::move(c));
}

void RenderTarget::end() {
    if (!drawing_) {
        ENG_LOGW("render", "render target %u: end without begin", targetId());
        return;
    }
    drawing_ = false;
    Renderer& r = renderer();
    r.popTarget();
    RenderCommand c;
    fillCommand(c, CommandKind::TargetEnd, nodeToWorldTransform());
    c.target = targetId();
    c.textureId = targetId();
    r.emit(std::move(c));
}

void RenderTarget::visitInto(Node* node) {
    if (!node) return;
    if (!drawing_) ENG_LOGW("render", "render target %u: visitInto outside begin/end", targetId());
    // The node gets its own parent's world transform, so it is drawn where it stands in its tree
    // and not relative to this target.
    Affine parent = node->parent() ? node->parent()->nodeToWorldTransform() : Affine::identity();
    node->visit(renderer(), parent);
}

void RenderTarget::visit(Renderer& renderer, const Affine& parentTransform) {
    if (!isVisible()) return;
    Affine world = parentTransform * nodeToParentTransform();
    const auto& ch = children();
    size_t i = 0;
    // Stops at the first child whose local z is not negative, so children() must be in z order.
    // With -2, -1, 0 and 3, the first two are drawn behind the picture and the others in front.
    for (; i < ch.size() && ch[i]->localZOrder() < 0; ++i) ch[i]->visit(renderer, world);
    draw(renderer, world);
    // A sprite that has a parent is drawn by that parent's visit; drawing it here as well would
    // show it twice.
    if (sprite_ && !sprite_->parent()) sprite_->visit(renderer, world);
    for (; i < ch.size(); ++i) ch[i]->visit(renderer, world);
}

bool captureScreen(const std::string& file,
                   std::function<void(bool ok, const std::string& path)> callback) {
    ENG_LOGW("render", "screen capture to %s: no picture to capture headless", file.c_str());
    if (callback) Engine::get().mainQueue().post([cb = std::move(callback)] { cb(false, ""); });
    return false;
}

}  // namespace eng
