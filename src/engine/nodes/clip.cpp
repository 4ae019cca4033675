#include "engine/nodes/clip.h"

#include "engine/render/renderer.h"

namespace eng {

ClipNode* ClipNode::create() {
    return createAuto<ClipNode>();
}

ClipNode* ClipNode::create(Node* stencil) {
    ClipNode* c = create();
    if (c) c->setStencil(stencil);
    return c;
}

bool ClipNode::init() {
    return Node::init();
}

void ClipNode::setStencil(Node* stencil) {
    if (stencil_.get() == stencil) return;
    RefPtr<Node> old = stencil_;
    if (old && isRunning()) {
        old->onExitTransitionStarted();
        old->onExit();
    }
    stencil_ = stencil;
    if (stencil && isRunning()) {
        stencil->onEnter();
        if (isTransitionFinished()) stencil->onEnterTransitionFinished();
    }
}

void ClipNode::onEnter() {
    Node::onEnter();
    if (stencil_) stencil_->onEnter();
}

void ClipNode::onEnterTransitionFinished() {
    Node::onEnterTransitionFinished();
    if (stencil_) stencil_->onEnterTransitionFinished();
}

void ClipNode::onExitTransitionStarted() {
    if (stencil_) stencil_->onExitTransitionStarted();
    Node::onExitTransitionStarted();
}

void ClipNode::onExit() {
    if (stencil_) stencil_->onExit();
    Node::onExit();
}

void ClipNode::cleanup() {
    if (stencil_) stencil_->cleanup();
    Node::cleanup();
}

void ClipNode::visit(Renderer& renderer, const Affine& parentTransform) {
    if (!isVisible()) return;
    Affine world = parentTransform * nodeToParentTransform();
    if (!stencil_) {
        // Nothing to clip by: an inverted clip shows everything, a plain one
        // nothing.
        if (inverted_) visitChildren(renderer, world);
        return;
    }
    RenderCommand begin;
    fillCommand(begin, CommandKind::StencilBegin, world);
    begin.alphaThreshold = alphaThreshold_;
    begin.inverted = inverted_;
    renderer.emit(std::move(begin));
    renderer.beginStencilMask();
    stencil_->visit(renderer, world);
    renderer.endStencilMask();
    visitChildren(renderer, world);
    RenderCommand end;
    fillCommand(end, CommandKind::StencilEnd, world);
    renderer.emit(std::move(end));
}

}  // namespace eng
