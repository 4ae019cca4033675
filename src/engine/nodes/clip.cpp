#include "engine/nodes/clip.h"

#include <typeinfo>

#include "engine/nodes/shape.h"
#include "engine/render/renderer.h"

namespace eng {
namespace {

float cross(Vec2 o, Vec2 a, Vec2 b) {
    return (a.x - o.x) * (b.y - o.y) - (a.y - o.y) * (b.x - o.x);
}

// Edges included, either winding.
bool inTriangle(Vec2 p, Vec2 a, Vec2 b, Vec2 c) {
    const float d1 = cross(a, b, p), d2 = cross(b, c, p), d3 = cross(c, a, p);
    const bool neg = d1 < 0 || d2 < 0 || d3<0, pos = d1> 0 || d2 > 0 || d3 > 0;
    return !(neg && pos);
}

// Whether the node or its visible subtree draws at p; `world` is the node's
// transform to world space.
bool drawsAt(const Node& n, const Affine& world, Vec2 p) {
    if (!n.isVisible()) return false;
    const Vec2 local = world.inverse().apply(p);
    if (const auto* shape = dynamic_cast<const ShapeNode*>(&n)) {
        const auto& t = shape->triangles();
        for (size_t i = 0; i + 2 < t.size(); i += 3)
            if (inTriangle(local, t[i].position, t[i + 1].position, t[i + 2].position)) return true;
    } else if (typeid(n) != typeid(Node)) {
        const Size& s = n.contentSize();
        if (s.width > 0 && s.height > 0 && Rect{0, 0, s.width, s.height}.containsPoint(local))
            return true;
    }
    for (const Node* child : n.children())
        if (drawsAt(*child, world * child->nodeToParentTransform(), p)) return true;
    return false;
}

}  // namespace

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

bool ClipNode::isPointShown(Vec2 worldPoint) const {
    if (!stencil_) return inverted_;
    // The stencil is drawn with this node's transform, as if it were a child.
    const Affine world = nodeToWorldTransform() * stencil_->nodeToParentTransform();
    return drawsAt(*stencil_, world, worldPoint) != inverted_;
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
