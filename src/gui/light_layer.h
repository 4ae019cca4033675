#pragma once
// The battle scene's light plane, above every map plane: it draws the map's
// light and dark areas (the battle and front planes again, as a black
// silhouette or with a faint glow, inside the tile map's "light" rectangles).
#include "engine/base/ref_containers.h"
#include "engine/core/scene.h"

namespace zib {

// not built yet: the light records, their clipping node and the capture
// drawn into it, and what pause and resume do with the capture; this holds
// the (always empty) light holder.
class LightLayer : public eng::Node {
public:
    // Autoreleased; null when init fails.
    static LightLayer* create() { return eng::createAuto<LightLayer>(); }
    bool init() override;
    ~LightLayer() override;

    // Holds one rectangle per light of the map; no lights, no drawing.
    eng::Node* getLightHolder() const { return lightHolder_.get(); }
    bool hasLights() const { return lightHolder_ && lightHolder_->childCount() > 0; }

    void battlePause() {}
    void battleResume() {}
    void battleEnd() {}

private:
    eng::RefPtr<eng::Node> lightHolder_;
};

}  // namespace zib
