#pragma once
// The battle scene's light plane, above every map plane: it draws the map's
// light and dark areas (the battle and front planes again, as a black
// silhouette or with a faint glow, inside the tile map's "light" rectangles).
#include "engine/base/ref_containers.h"
#include "engine/base/value.h"
#include "engine/core/scene.h"

namespace zib {

// not built yet: the clipping node of the light records and the capture
// drawn into it, and what pause and resume do with the capture; this holds
// the map's light rectangles and draws nothing of them.
class LightLayer : public eng::Node {
public:
    // Autoreleased; null when init fails.
    static LightLayer* create() { return eng::createAuto<LightLayer>(); }
    bool init() override;
    ~LightLayer() override;

    // One rectangle of a "light" object of the map ("x", "y", "width",
    // "height"; "type" 0 a dark area, anything else a light one).
    void addLightNode(const eng::ValueMap& record);
    // Every rectangle goes (the map's lights leave the stage).
    void reset();

    // Holds one rectangle per light of the map.
    eng::Node* getLightHolder() const { return lightHolder_.get(); }
    bool hasLights() const { return lightHolder_ && lightHolder_->childCount() > 0; }

    void battlePause() {}
    void battleResume() {}
    void battleEnd() {}

private:
    eng::RefPtr<eng::Node> lightHolder_;
};

}  // namespace zib
