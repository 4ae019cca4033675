#pragma once
// The stage of the current scene as the units see it: the ground, the other
// platforms, the walkable rectangle and the spawn points.
#include <memory>
#include <vector>

#include "world/plat_form.h"
#include "world/rect2d.h"

namespace zib {

// not built yet: the tile-map stage (layers, object groups, portals, areas,
// parallax planes) and looping maps; this is a flat ground with the
// platforms code adds.
class Map {
public:
    struct Point {
        float x = 0.0f;
        float y = 0.0f;
    };

    // A ground box of the given width whose top is groundTop; units stand 5
    // below a surface's top, so the ground spawn point is at groundTop - 5.
    static std::unique_ptr<Map> createFlat(float width, float groundTop);

    PlatForm* getGroundPlatform() const { return ground_.get(); }
    // The other platforms, in map order.
    const std::vector<PlatForm*>& getPlatforms() const { return platformList_; }
    // Takes the platform; returns it.
    PlatForm* addPlatform(std::unique_ptr<PlatForm> platform);

    // Its y is the ground height.
    Point getPlatGroundSpawnPoint() const { return groundSpawn_; }
    Point getHeroSpawnPosition() const { return heroSpawn_; }
    void setHeroSpawnPosition(Point p) { heroSpawn_ = p; }
    // Where units may walk: x in [minX, maxX], depth pinned to minY.
    const Rect2D& getActionRect() const { return actionRect_; }
    float getWidth() const { return actionRect_.maxX; }
    // The stage's size in points: its width by the design height.
    float getHeight() const { return height_; }

    // The map's own frame (its interaction areas and animations): nothing
    // on the flat stage.
    void update(float /*dt*/) {}
    // One frame of the moving platforms.
    void updatePlatforms(float dt);

private:
    std::unique_ptr<PlatForm> ground_;
    std::vector<std::unique_ptr<PlatForm>> platforms_;
    std::vector<PlatForm*> platformList_;
    Point groundSpawn_;
    Point heroSpawn_;
    Rect2D actionRect_;
    float height_ = 480.0f;
};

}  // namespace zib
