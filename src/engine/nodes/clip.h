#pragma once
// A node that shows its children only where its stencil draws (or, when
// inverted, only where it does not), with an alpha threshold for textured
// stencils. Headless, the stencil and flags are kept and emitted: a
// StencilBegin carrying them, the stencil's commands marked as the mask,
// the children, then a StencilEnd.
//
// The stencil is not a child, but it enters and exits with the clip node,
// so it reports running exactly while the clip node runs. Main thread only.
#include "engine/base/ref_containers.h"
#include "engine/core/node.h"

namespace eng {

class ClipNode : public Node {
public:
    static ClipNode* create();
    static ClipNode* create(Node* stencil);
    bool init() override;

    // A stencil replaced while running exits, and the new one enters.
    void setStencil(Node* stencil);
    Node* stencil() const { return stencil_.get(); }
    // 1 (the default) keeps every pixel the stencil draws; lower values keep
    // only pixels whose alpha is above it.
    void setAlphaThreshold(float threshold) { alphaThreshold_ = threshold; }
    float alphaThreshold() const { return alphaThreshold_; }
    void setInverted(bool inverted) { inverted_ = inverted; }
    bool isInverted() const { return inverted_; }

    // Whether a point (world space) lies where the children show, for hit
    // tests. The mask is where the visible stencil subtree draws: a shape
    // node's filled triangles, the content rect of any other drawing kind
    // (sprites, colour layers, ...); plain nodes only hold parts of it. The
    // alpha threshold is not looked at. Without a stencil nothing shows
    // (everything, inverted).
    bool isPointShown(Vec2 worldPoint) const;

    void onEnter() override;
    void onEnterTransitionFinished() override;
    void onExitTransitionStarted() override;
    void onExit() override;
    void cleanup() override;
    void visit(Renderer& renderer, const Affine& parentTransform) override;

private:
    RefPtr<Node> stencil_;
    float alphaThreshold_ = 1;
    bool inverted_ = false;
};
using ClippingNode = ClipNode;

}  // namespace eng
