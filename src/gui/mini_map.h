#pragma once
// The battle HUD's mini map: a 306-point strip over the HUD's "ImgMiniMap"
// frame with the hero's marker (in the middle while the camera can follow
// him, sliding to an end near the map's edges; fixed on a looping map) and
// pooled markers of the live mobs within reach (ordinary, elite, flying).
// Main thread only.
#include <map>
#include <vector>

#include "engine/core/node.h"

namespace eng {
class Sprite;
}

namespace zib {

class MiniMap : public eng::Node {
public:
    static constexpr int kHalfWidth = 153;
    static constexpr int kWidth = 2 * kHalfWidth;
    // Marker kinds ("Battle/enemy<kind>.png").
    static constexpr int MOB_NORMAL = 1;
    static constexpr int MOB_ELITE = 2;
    static constexpr int MOB_FLYING = 3;

    // Autoreleased; null for a null frame.
    static MiniMap* create(eng::Node* frame);
    virtual bool init(eng::Node* frame);
    using eng::Node::init;

    // The current map's width (at least two screens) and whether it loops;
    // the hero marker back in the middle.
    void initMapInfo();
    // Shows or hides the strip and its frame.
    void setVisible(bool visible) override;
    // A shown marker of that kind, reused when one is hidden; null when its
    // picture is missing.
    eng::Sprite* getMobSpByType(int kind);
    void update(float dt) override;

    eng::Sprite* heroMarker() const { return hero_; }
    const std::map<int, std::vector<eng::Sprite*>>& markers() const { return markers_; }
    int mapWidth() const { return mapWidth_; }
    int screenWidth() const { return screenWidth_; }
    bool isLooping() const { return looping_; }
    // The strip's layout over screen width w and map width m, hero at x
    // (not looping): the hero marker's x, and a mob's at mobX (whole part).
    static float heroMarkerX(float x, float w, float m);
    static int mobMarkerX(float heroMarker, float mobX, float heroX, float w);

private:
    int screenWidth_ = 0;
    int mapWidth_ = 0;
    bool looping_ = false;
    std::map<int, std::vector<eng::Sprite*>> markers_;
    eng::Sprite* hero_ = nullptr;
    eng::Node* frame_ = nullptr;
};

}  // namespace zib
