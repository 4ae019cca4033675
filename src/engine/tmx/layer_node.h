#pragma once
// The scene-graph node of one tile layer, made by Map::layerNode. It has
// anchor (0, 0), sits at the layer's place in the map (see position rule
// below) and is as large as the layer in pixels, so it can be added to any
// parent, moved, and compared by its world position. It holds nothing of the
// Map, which may be destroyed before it. Main thread only, like every node.
#include <string>

#include "engine/core/node.h"
#include "engine/tmx/tmx_map.h"

namespace eng::tmx {

class LayerNode : public Node {
public:
    // Autoreleased; null when the layer has no cells.
    static LayerNode* create(const Map& map, const TileLayer& layer);
    LayerNode() = default;
    bool init(const Map& map, const TileLayer& layer);

    // The layer's position in map pixels with y up: the tile offset counted
    // as the stage code counts it (tiles x tile size, x right, y up), plus
    // the editor's pixel offset with its downward y turned upward.
    static Vec2 placeOf(const Map& map, const TileLayer& layer);

    const std::string& layerName() const { return name(); }
    int columns() const { return columns_; }
    int rows() const { return rows_; }
    GridSize tileSize() const { return tileSize_; }

    // not built yet: drawing the tiles (media)

private:
    int columns_ = 0;
    int rows_ = 0;
    GridSize tileSize_;
};

}  // namespace eng::tmx
