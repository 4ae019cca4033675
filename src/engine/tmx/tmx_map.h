#pragma once
// A tile map read from the XML map format (".tmx"): orthogonal maps, their
// tile sets (inline or external ".tsx", one picture or an image collection),
// tile layers, object groups and properties. A Map is immutable once read;
// every open() reads the file afresh, so two maps of one file share nothing.
// layerNode() makes scene-graph nodes of its tile layers (layer_node.h).
//
// Coordinates of objects are turned to the game's y-up sense when read:
//   "y" = map pixel height - file y - file height (height 0 for points,
//   polylines and polygons); a tile object's file y is already its bottom
//   edge, so its "y" = map pixel height - file y.
// "x", "width", "height" and the offsets under "polylinePoints" and
// "polygonPoints" stay as in the file (point offsets keep y growing down).
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/base/value.h"
#include "engine/tmx/tile_data.h"

namespace eng {
class Files;
}

namespace eng::tmx {

class LayerNode;

struct GridSize {
    int width = 0;
    int height = 0;
};

struct TileSet {
    // One tile of an image collection.
    struct Tile {
        uint32_t id = 0;
        // As written in the file, e.g. "forest/tree1.png"; also the tile's
        // frame name.
        std::string image;
        // image resolved against the folder of the file that names it.
        std::string imagePath;
        int width = 0;
        int height = 0;
    };

    std::string name;
    uint32_t firstGid = 0;
    // The ".tsx" path as written in the map; empty for an inline tile set.
    std::string source;
    int tileWidth = 0;
    int tileHeight = 0;
    int spacing = 0;
    int margin = 0;
    int tileCount = 0;
    int columns = 0;
    // The one picture of the set (empty for an image collection), as written
    // and resolved like Tile::image.
    std::string image;
    std::string imagePath;
    int imageWidth = 0;
    int imageHeight = 0;
    // Image collections only, in file order.
    std::vector<Tile> tiles;
    ValueMap properties;

    bool isImageCollection() const { return image.empty(); }
    // The collection tile with this local id, or null.
    const Tile* tile(uint32_t localId) const;
    // Whether localId names a tile of this set.
    bool hasTile(uint32_t localId) const;
};

struct TileLayer {
    std::string name;
    int id = 0;
    int columns = 0;
    int rows = 0;
    // The layer's "x"/"y" offset, in tiles.
    int tileX = 0;
    int tileY = 0;
    // The layer's "offsetx"/"offsety" in pixels, as in the file (y down).
    double offsetX = 0;
    double offsetY = 0;
    float opacity = 1.0f;
    bool visible = true;
    ValueMap properties;
    // columns x rows cells, row by row from the top, flip flags kept.
    std::vector<uint32_t> cells;

    // The gid at (column, row counted from the top) with the flip flags
    // masked off; 0 (no tile) outside the layer.
    uint32_t gidAt(int column, int rowFromTop) const;
    // The flip flags of that cell (kFlipHorizontal...), 0 outside.
    uint32_t flipsAt(int column, int rowFromTop) const;
};

struct ObjectGroup {
    std::string name;
    int id = 0;
    // The group's "offsetx"/"offsety" as in the file; the objects' own
    // coordinates do not include it.
    double offsetX = 0;
    double offsetY = 0;
    float opacity = 1.0f;
    bool visible = true;
    ValueMap properties;
    // One flat map per object, in file order, with the keys "id", "name",
    // "type", "x", "y", "width", "height" (numbers for id and the four
    // coordinates), "gid" and "rotation" when the file has them,
    // "polylinePoints" or "polygonPoints" (lists of {"x", "y"} maps), then the
    // custom properties as text. A property named like one of those keys
    // replaces its value in place.
    std::vector<ValueMap> objects;
};

class Map {
public:
    // Opens a map by name through the running engine's Files, so search
    // paths apply. Null, with one log line, when the map cannot be read.
    static std::unique_ptr<Map> open(std::string_view name);
    static std::unique_ptr<Map> open(const Files& files, std::string_view name);
    // Opens the map at a path of the file system (for tools).
    static std::unique_ptr<Map> openPath(const std::string& path);
    // Reads map text held in memory; external tile sets and pictures resolve
    // against baseDir. nameForLog names the map in log lines.
    static std::unique_ptr<Map> parse(std::string_view xml, std::string_view baseDir,
                                      std::string_view nameForLog);

    Map(const Map&) = delete;
    Map& operator=(const Map&) = delete;
    ~Map();

    const std::string& name() const { return name_; }
    // Width and height in tiles.
    GridSize mapSize() const { return mapSize_; }
    // One tile's width and height in pixels.
    GridSize tileSize() const { return tileSize_; }
    int pixelWidth() const { return mapSize_.width * tileSize_.width; }
    int pixelHeight() const { return mapSize_.height * tileSize_.height; }
    // Map properties, values as text.
    const ValueMap& properties() const { return properties_; }

    const std::vector<TileSet>& tileSets() const { return tileSets_; }
    const std::vector<TileLayer>& layers() const { return layers_; }
    const std::vector<ObjectGroup>& objectGroups() const { return groups_; }

    // The first tile layer or object group of that name; null, with a debug
    // log line, when the map has none, so callers can tell a missing one.
    const TileLayer* layer(std::string_view name) const;
    const ObjectGroup* objectGroup(std::string_view name) const;

    // A new node for the tile layer of that name (see LayerNode), made at
    // every call and autoreleased: the caller adds or retains it. Null, with
    // a debug log line, when the map has no such layer. Main thread only.
    LayerNode* layerNode(std::string_view name) const;

    // The tile set holding gid (flip flags ignored), or null for 0, a gid
    // beyond every set or one of a tile set that could not be read.
    const TileSet* tileSetForGid(uint32_t gid) const;
    // The image path an image-collection tile is written with, which is its
    // frame name; "" for gids outside image collections.
    const std::string& frameNameForGid(uint32_t gid) const;
    // Each tile set's name followed by ".png", in file order.
    std::vector<std::string> schemeNames() const;

    // One line for each part of the file that was skipped while reading
    // (a layer with bad data, an unreadable tile set, a malformed point...).
    const std::vector<std::string>& problems() const { return problems_; }

private:
    Map() = default;
    friend class Reader;

    std::string name_;
    GridSize mapSize_;
    GridSize tileSize_;
    ValueMap properties_;
    std::vector<TileSet> tileSets_;
    // First gids of tile sets that could not be read: their gids resolve to
    // nothing rather than to the set before them.
    std::vector<uint32_t> deadFirstGids_;
    std::vector<TileLayer> layers_;
    std::vector<ObjectGroup> groups_;
    std::vector<std::string> problems_;
};

}  // namespace eng::tmx
