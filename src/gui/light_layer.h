#pragma once
// The battle scene's light plane, above every map plane: it draws the map's
// light and dark areas. The tile map's "light" rectangles are the stencil of
// a clipping node; inside them a window-sized capture of the battle and
// front planes, redrawn every frame, shows again with a black silhouette
// (dark areas) or a faint white glow (light areas) over it. Without a light
// record nothing is made and nothing drawn. Main thread only.
#include "engine/base/ref_containers.h"
#include "engine/base/value.h"
#include "engine/core/scene.h"
#include "engine/nodes/clip.h"
#include "engine/render/render_target.h"

namespace zib {

class LightLayer : public eng::Node {
public:
    // Autoreleased; null when init fails.
    static LightLayer* create() { return eng::createAuto<LightLayer>(); }
    bool init() override;
    ~LightLayer() override;

    // One rectangle of a "light" object of the map ("x", "y", "width",
    // "height"; "type" 0 a dark area, anything else a light one). The first
    // one makes the clipping node and the capture.
    void addLightNode(const eng::ValueMap& record);
    // Every rectangle, the capture and the clipping node go (the map's
    // lights leave the stage); the next record arms the layer again.
    void reset();

    // While paused the last capture stays on screen, unclipped.
    void battlePause();
    void battleResume();
    void battleEnd() {}

    // Redraws the planes into the capture, then draws as a node.
    void visit(eng::Renderer& renderer, const eng::Affine& parentTransform) override;

    // Holds one rectangle per light of the map.
    eng::Node* getLightHolder() const { return lightHolder_.get(); }
    bool hasLights() const { return lightHolder_ && lightHolder_->childCount() > 0; }
    eng::ClipNode* clipNode() const { return clip_.get(); }
    eng::RenderTarget* capture() const { return capture_.get(); }

private:
    eng::Node* plane(const char* name) const;

    eng::RefPtr<eng::Node> lightHolder_;
    eng::RefPtr<eng::ClipNode> clip_;
    eng::RefPtr<eng::RenderTarget> capture_;
};

}  // namespace zib
