#pragma once
// The scene-graph node of one tile layer, made by Map::layerNode. It has
// anchor (0, 0), sits at the layer's place in the map (see position rule
// below) and is as large as the layer in pixels, so it can be added to any
// parent, moved, and compared by its world position. It holds nothing of the
// Map, which may be destroyed before it. Main thread only, like every node.
//
// Drawing: one quad command per non-empty cell, in cell order (rows from the
// top, columns from the left). A tile's picture is found when the node is
// made, so frame sheets must be loaded before:
//   - a one-picture tile set: its picture through Files and the texture
//     store, the tile's rect cut by its index, tile size, margin and spacing;
//   - an image collection: the sprite frame named by the tile's image as
//     written in the file when the frame store has it, else that picture as
//     a loose file.
// A tile whose picture is larger than a cell stands on the cell's bottom-left
// corner and reaches up and right. The flip flags of each cell are applied
// (diagonal first, then horizontal, then vertical); the vertices' texture
// coordinates carry all three, and a command's flipX / flipY repeat the
// horizontal and vertical ones. The layer's opacity is the node's, so it is
// in every command's colour; a hidden layer draws nothing until shown.
// Tiles whose picture is missing draw nothing, with one log line per missing
// picture; cells naming no tile draw nothing, with one line per node.
#include <cstdint>
#include <string>
#include <vector>

#include "engine/base/ref_containers.h"
#include "engine/core/node.h"
#include "engine/nodes/sprite.h"
#include "engine/render/texture.h"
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
    // The cells that draw a tile (non-empty, with a picture found).
    size_t drawnTileCount() const { return tiles_.size(); }

    void draw(Renderer& renderer, const Affine& transform) override;

private:
    // A texture the tiles are cut from, retained so the node draws on after
    // the stores let it go.
    struct Picture {
        RefPtr<Texture> texture;
        BlendFunc blend;
    };
    // What one gid shows, before the cell's flips.
    struct Look {
        size_t picture = 0;
        Rect textureRect;
        bool rotated = false;
        // The whole tile (a frame's untrimmed size) and, inside it with y
        // down, the part the texture rect covers.
        Size box;
        Rect inner;
        std::string frameName;
    };
    struct Tile {
        size_t look = 0;
        Rect rect;  // bounds in node space
        Quad quad;
        bool flipX = false;
        bool flipY = false;
    };
    class Builder;

    static Tile placeTile(const Look& look, const Texture& texture, uint32_t flags,
                          Vec2 cellCorner);

    int columns_ = 0;
    int rows_ = 0;
    GridSize tileSize_;
    std::vector<Picture> pictures_;
    std::vector<Look> looks_;
    std::vector<Tile> tiles_;
};

}  // namespace eng::tmx
