/*
 * Loads a TMX map from XML and answers lookups on it. The open functions find and read the file
 * and end in parse, which creates the Map and has a Reader fill it: first the root's sizes and
 * properties, then tile sets and layers in file order. Bad XML or a bad root makes the load return
 * null, while a fault in a tile set, layer or object is logged, kept as a problem line, and
 * skipped or given a default. The sizes must be read first, because later defaults and the
 * objects' y depend on them.
 */
#include "engine/tmx/tmx_map.h"

#include <algorithm>
#include <charconv>
#include <cstdarg>
#include <cstdio>
#include <cstring>
#include <filesystem>

#include <pugixml.hpp>

#include "engine/base/log.h"
#include "engine/base/text.h"
#include "engine/core/engine.h"
#include "engine/platform/files.h"
#include "engine/tmx/layer_node.h"

namespace eng::tmx {
namespace {

constexpr const char* kTag = "tmx";
// Bounds that keep a damaged or hostile file from asking for gigabytes or
// overflowing pixel sizes: 65535 tiles a side, 4096-pixel tiles, and at most
// 2^24 cells (64 MB) per layer.
constexpr int kMaxTilesPerSide = 65535;
constexpr int kMaxTilePixels = 4096;
// A tile set's gaps (margin, spacing) are at most a tile's size, and its
// picture at most kMaxTilesPerSide pixels a side, so no sum or product of
// them comes near overflowing.
constexpr int kMaxSetPicturePixels = kMaxTilesPerSide;
constexpr size_t kMaxCells = size_t(1) << 24;
// Group layers nest; deeper than this is treated as damage.
constexpr int kMaxGroupDepth = 64;

std::string_view trim(std::string_view s) {
    return trimBlanks(s);
}

// True only if the whole text, blanks around it aside, is one number that fits T. from_chars takes
// no leading plus, so one is dropped: "+5" gives 5. "5px" and an empty text fail, but "5px" has by
// then written 5 to out, so callers may use out only after true.
template <typename T>
bool parseNumber(std::string_view text, T& out) {
    text = trim(text);
    if (!text.empty() && text[0] == '+') text.remove_prefix(1);
    if (text.empty()) return false;
    auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), out);
    return ec == std::errc() && end == text.data() + text.size();
}

// An absolute rel ignores dir. Otherwise the two are joined and tidied as text, without looking at
// the disk: "maps" and "../sets/a.tsx" give "sets/a.tsx". An empty rel stays empty instead of
// naming the folder itself.
std::string resolvePath(std::string_view dir, std::string_view rel) {
    if (rel.empty()) return {};
    if (rel[0] == '/' || dir.empty()) return std::filesystem::path(rel).lexically_normal().string();
    return (std::filesystem::path(dir) / std::filesystem::path(rel)).lexically_normal().string();
}

// A bare file name has no parent and gives an empty text, which resolvePath takes as "no folder".
std::string parentDir(const std::string& path) {
    return std::filesystem::path(path).parent_path().string();
}

}  // namespace

// ---------------------------------------------------------------------------
// Records

const TileSet::Tile* TileSet::tile(uint32_t localId) const {
    // Kept sorted by id when read.
    auto it = std::lower_bound(tiles.begin(), tiles.end(), localId,
                               [](const Tile& t, uint32_t id) { return t.id < id; });
    // lower_bound stops at the first id not below localId, so a gap must be ruled out: with ids 1
    // and 4, asking for 3 lands on 4 and gives null. The pointer leads into tiles and holds only
    // while that vector is unchanged.
    return it != tiles.end() && it->id == localId ? &*it : nullptr;
}

// A collection may have gaps in its ids, so it is searched. A shared picture numbers its tiles
// without gaps: with tileCount 10, id 9 passes and id 10 does not. A count of 0 means unknown, and
// then every id is accepted.
bool TileSet::hasTile(uint32_t localId) const {
    if (isImageCollection()) return tile(localId) != nullptr;
    return tileCount <= 0 || localId < static_cast<uint32_t>(tileCount);
}

// Cells lie row by row from the top: with 10 columns, column 3 of row 2 is index 23. Positions
// outside the layer read as 0, the empty cell, so callers may probe past the edges.
uint32_t TileLayer::gidAt(int column, int rowFromTop) const {
    if (column < 0 || rowFromTop < 0 || column >= columns || rowFromTop >= rows) return 0;
    size_t i = size_t(rowFromTop) * size_t(columns) + size_t(column);
    return i < cells.size() ? cells[i] & kGidMask : 0;
}

// The same lookup for the upper four bits. They stay in place and are not shifted down, so the
// result can be tested against the kFlip masks directly.
uint32_t TileLayer::flipsAt(int column, int rowFromTop) const {
    if (column < 0 || rowFromTop < 0 || column >= columns || rowFromTop >= rows) return 0;
    size_t i = size_t(rowFromTop) * size_t(columns) + size_t(column);
    return i < cells.size() ? cells[i] & kFlagMask : 0;
}

// ---------------------------------------------------------------------------
// Reader

class Reader {
public:
    // Keeps a reference, so the map must outlive the reader. It is filled in place and, after a
    // failed read, holds whatever was set up to then.
    explicit Reader(Map& map) : map_(map) {}

    bool read(std::string_view xml, const std::string& baseDir) {
        pugi::xml_document doc;
        // load_buffer parses a copy and leaves xml as it is. The string views taken from
        // attributes below point into doc and end with it.
        pugi::xml_parse_result res = doc.load_buffer(xml.data(), xml.size());
        if (!res) {
            return fail("not an XML map (%s at byte %lld)", res.description(),
                        static_cast<long long>(res.offset));
        }
        pugi::xml_node root = doc.child("map");
        if (!root) return fail("no <map> root element");

        std::string_view orientation = root.attribute("orientation").value();
        // A missing orientation counts as orthogonal.
        if (!orientation.empty() && orientation != "orthogonal") {
            return fail("orientation '%.*s' is not read, only orthogonal maps",
                        static_cast<int>(orientation.size()), orientation.data());
        }
        if (root.attribute("infinite").as_int(0) != 0) {
            return fail("infinite maps are not read");
        }
        // The chain stops at the first bad size, so only that one is reported. The caps keep a map
        // side at 65535 * 4096 = 268431360 pixels at most, which fits an int.
        if (!readDimension(root, "width", kMaxTilesPerSide, map_.mapSize_.width) ||
            !readDimension(root, "height", kMaxTilesPerSide, map_.mapSize_.height) ||
            !readDimension(root, "tilewidth", kMaxTilePixels, map_.tileSize_.width) ||
            !readDimension(root, "tileheight", kMaxTilePixels, map_.tileSize_.height)) {
            return false;
        }
        map_.properties_ = readProperties(root, "the map");

        Frame top;
        // One pass in file order, so layers are stored in that order and those of a group land
        // where the group stands.
        for (pugi::xml_node child : root.children()) {
            std::string_view kind = child.name();
            if (kind == "tileset") {
                readTileSet(child, baseDir);
            } else {
                readLayerLike(child, top, 0);
            }
        }
        return true;
    }

private:
    // What enclosing group layers add to the layers inside them.
    struct Frame {
        double offsetX = 0;
        double offsetY = 0;
        float opacity = 1.0f;
        bool visible = true;
    };

    // Returns false so that callers can write "return fail(...)". Nothing goes to the problem
    // list, as the map is dropped anyway. The format attribute counts the hidden this pointer as
    // argument 1, hence 2 and 3.
    bool fail(const char* fmt, ...) __attribute__((format(printf, 2, 3))) {
        va_list args;
        va_start(args, fmt);
        std::string why = format(fmt, args);
        va_end(args);
        ENG_LOGW(kTag, "%s: %s", map_.name_.c_str(), why.c_str());
        return false;
    }

    // For faults the load survives. The text goes to the log with the map's name in front, and to
    // the problem list without it.
    void problem(const char* fmt, ...) __attribute__((format(printf, 2, 3))) {
        va_list args;
        va_start(args, fmt);
        std::string why = format(fmt, args);
        va_end(args);
        ENG_LOGW(kTag, "%s: %s", map_.name_.c_str(), why.c_str());
        map_.problems_.push_back(std::move(why));
    }

    // vsnprintf cuts the text at 511 characters plus the closing zero, so a very long attribute
    // value shortens the message and cannot overrun buf.
    static std::string format(const char* fmt, va_list args) {
        char buf[512];
        std::vsnprintf(buf, sizeof buf, fmt, args);
        return buf;
    }

    // A missing attribute is a fault here, unlike in number(): it reads as an empty text and does
    // not parse. out is written only on success.
    bool readDimension(pugi::xml_node node, const char* attr, int max, int& out) {
        std::string_view text = node.attribute(attr).value();
        int v = 0;
        if (!parseNumber(text, v) || v < 1 || v > max) {
            return fail("map \"%s\" is '%.*s', not a whole number from 1 to %d", attr,
                        static_cast<int>(text.size()), text.data(), max);
        }
        out = v;
        return true;
    }

    // An optional number attribute: def when absent, def and a problem line
    // when present but malformed.
    template <typename T>
    T number(pugi::xml_node node, const char* attr, T def, const std::string& where) {
        // T follows from the type of def, so a default of 0 reads whole numbers only, while 0.0
        // takes fractions too. "1.5" for an int attribute counts as malformed and gives def.
        pugi::xml_attribute a = node.attribute(attr);
        if (!a) return def;
        T v{};
        if (!parseNumber(a.value(), v)) {
            problem("%s: \"%s\" is '%s', not a number; %s used", where.c_str(), attr, a.value(),
                    std::to_string(def).c_str());
            return def;
        }
        return v;
    }

    // Values stay text whatever type the file declares for them. An owner without a <properties>
    // element gives an empty map, because pugixml lets a null node be searched like an empty one.
    ValueMap readProperties(pugi::xml_node owner, const std::string& where) {
        ValueMap out;
        for (pugi::xml_node p : owner.child("properties").children("property")) {
            std::string name = p.attribute("name").value();
            if (name.empty()) {
                problem("%s: a property without a name is skipped", where.c_str());
                continue;
            }
            if (std::string_view(p.attribute("type").value()) == "class") {
                problem("%s: property '%s' is of a class type, read as empty text", where.c_str(),
                        name.c_str());
                out.set(name, Value(std::string()));
                continue;
            }
            // Multi-line texts are written as element content instead of an
            // attribute.
            pugi::xml_attribute value = p.attribute("value");
            // The test is whether the attribute exists, so an attribute that is present but empty
            // wins over any element content.
            out.set(name, Value(std::string(value ? value.value() : p.child_value())));
        }
        return out;
    }

    // ----- tile sets

    void readTileSet(pugi::xml_node node, const std::string& mapDir) {
        uint32_t firstGid = 0;
        std::string_view firstText = node.attribute("firstgid").value();
        // firstgid is read from the map's own element, also for an external tile set. Without a
        // usable one there is no gid range to mark as dead, so this return leaves deadFirstGids_
        // alone.
        if (!parseNumber(firstText, firstGid) || firstGid < 1 || firstGid > kGidMask) {
            problem("a tile set with firstgid '%.*s' is skipped",
                    static_cast<int>(firstText.size()), firstText.data());
            return;
        }
        TileSet set;
        set.firstGid = firstGid;
        set.source = node.attribute("source").value();
        if (set.source.empty()) {
            if (fillTileSet(node, mapDir, set)) {
                keepTileSet(std::move(set));
            } else {
                // Remembered so that tileSetForGid gives null for this range. Without the entry
                // those gids would fall to the set with the next lower firstgid.
                map_.deadFirstGids_.push_back(firstGid);
            }
            return;
        }
        // An external tile set lives next to the map, or below it.
        const std::string path = resolvePath(mapDir, set.source);
        auto bytes = Files::readFile(path);
        if (!bytes) {
            problem("tile set '%s' not found at '%s'; its tiles read as empty", set.source.c_str(),
                    path.c_str());
            map_.deadFirstGids_.push_back(firstGid);
            return;
        }
        pugi::xml_document doc;
        pugi::xml_parse_result res = doc.load_buffer(bytes->data(), bytes->size());
        pugi::xml_node root = doc.child("tileset");
        if (!res || !root) {
            // A failed parse reports the parser's reason; a file that parses but has another root
            // element reports the missing <tileset>.
            problem("tile set '%s' is not an XML tile set (%s); its tiles read as empty",
                    set.source.c_str(), res ? "no <tileset> root" : res.description());
            map_.deadFirstGids_.push_back(firstGid);
            return;
        }
        // Picture paths in an external tile set are relative to that set's own file, hence
        // parentDir(path) and not mapDir: "a.png" named in "sets/a.tsx" becomes "sets/a.png". root
        // points into doc, which lives until this function returns.
        if (fillTileSet(root, parentDir(path), set)) {
            keepTileSet(std::move(set));
        } else {
            map_.deadFirstGids_.push_back(firstGid);
        }
    }

    // node is either the map's own <tileset> element or the root of an external file. False means
    // a problem line is already written and set is only partly filled, so the caller must drop it
    // and record its firstgid as dead.
    bool fillTileSet(pugi::xml_node node, const std::string& dir, TileSet& set) {
        set.name = node.attribute("name").value();
        const std::string where = "tile set '" + set.name + "'";
        // A missing tile size falls back to the map's, which read has already checked.
        set.tileWidth = number(node, "tilewidth", map_.tileSize_.width, where);
        set.tileHeight = number(node, "tileheight", map_.tileSize_.height, where);
        set.spacing = number(node, "spacing", 0, where);
        set.margin = number(node, "margin", 0, where);
        set.tileCount = number(node, "tilecount", 0, where);
        set.columns = number(node, "columns", 0, where);
        // Lower bounds here and upper bounds in the next check keep the later arithmetic in range.
        // tilesAlong divides by tile size plus spacing, which is at least 1 once this has passed.
        if (set.tileWidth < 1 || set.tileHeight < 1 || set.tileCount < 0 || set.columns < 0 ||
            set.spacing < 0 || set.margin < 0) {
            problem("%s has a negative or empty size and is skipped", where.c_str());
            return false;
        }
        if (set.tileWidth > kMaxTilePixels || set.tileHeight > kMaxTilePixels ||
            set.spacing > kMaxTilePixels || set.margin > kMaxTilePixels ||
            set.columns > kMaxTilesPerSide || uint32_t(set.tileCount) > kGidMask) {
            problem(
                "%s is skipped: tiles of %dx%d, spacing %d, margin %d, %d tiles in %d columns "
                "(tiles and gaps at most %d pixels, %d columns, %u tiles)",
                where.c_str(), set.tileWidth, set.tileHeight, set.spacing, set.margin,
                set.tileCount, set.columns, kMaxTilePixels, kMaxTilesPerSide, kGidMask);
            return false;
        }
        // An <image> directly under the tile set is one picture shared by all its tiles. Without
        // it the pictures are looked for tile by tile.
        if (pugi::xml_node image = node.child("image")) {
            set.image = image.attribute("source").value();
            set.imagePath = resolvePath(dir, set.image);
            set.imageWidth = number(image, "width", 0, where);
            set.imageHeight = number(image, "height", 0, where);
            if (set.image.empty()) {
                problem("%s has an <image> without a source and is skipped", where.c_str());
                return false;
            }
            if (set.imageWidth < 0 || set.imageHeight < 0 ||
                set.imageWidth > kMaxSetPicturePixels || set.imageHeight > kMaxSetPicturePixels) {
                problem("%s is skipped: its picture is said to be %dx%d (at most %d a side)",
                        where.c_str(), set.imageWidth, set.imageHeight, kMaxSetPicturePixels);
                return false;
            }
            // Derives the count when the file gives none: a 256x128 picture with 32-pixel tiles
            // and no gaps has 8 * 4 = 32 tiles in 8 columns. A columns value from the file is
            // kept. If the picture's size is missing too, the count stays 0, which hasTile reads
            // as unknown.
            if (set.tileCount == 0 && set.imageWidth > 0 && set.imageHeight > 0) {
                const int64_t across = tilesAlong(set.imageWidth, set.tileWidth, set);
                const int64_t down = tilesAlong(set.imageHeight, set.tileHeight, set);
                // Within the caps both are at most 65535; their product is
                // capped at what a gid can name.
                set.tileCount = static_cast<int>(std::min<int64_t>(across * down, kGidMask));
                if (set.columns == 0) set.columns = static_cast<int>(across);
            }
        } else {
            for (pugi::xml_node t : node.children("tile")) {
                pugi::xml_node image = t.child("image");
                // Tiles without a picture only carry properties or animations.
                if (!image) continue;
                TileSet::Tile tile;
                const std::string_view idText = t.attribute("id").value();
                // The id comes from the file, not from the tile's position, so gaps are allowed. A
                // bad id costs only this tile and not the set.
                if (!parseNumber(idText, tile.id) || tile.id > kGidMask) {
                    problem("%s: a tile with id '%.*s' is skipped", where.c_str(),
                            static_cast<int>(idText.size()), idText.data());
                    continue;
                }
                tile.image = image.attribute("source").value();
                tile.imagePath = resolvePath(dir, tile.image);
                tile.width = number(image, "width", 0, where);
                tile.height = number(image, "height", 0, where);
                set.tiles.push_back(std::move(tile));
            }
            // TileSet::tile searches by halves and needs this order. The sort must be stable:
            // among equal ids the first in the file then stays in front, and std::unique keeps the
            // front one of each run.
            std::stable_sort(set.tiles.begin(), set.tiles.end(),
                             [](const auto& a, const auto& b) { return a.id < b.id; });
            auto dup =
                std::adjacent_find(set.tiles.begin(), set.tiles.end(),
                                   [](const auto& a, const auto& b) { return a.id == b.id; });
            // One line names the first repeated id, while the erase below removes the repeats of
            // every id. dup has to be used before the erase, which makes it invalid.
            if (dup != set.tiles.end()) {
                problem("%s: tile id %u appears more than once; the first is kept", where.c_str(),
                        dup->id);
                set.tiles.erase(
                    std::unique(set.tiles.begin(), set.tiles.end(),
                                [](const auto& a, const auto& b) { return a.id == b.id; }),
                    set.tiles.end());
            }
        }
        // Read once the set is sure to be kept, so a skipped set adds no lines about its
        // properties.
        set.properties = readProperties(node, where);
        return true;
    }

    // Whole tiles along a picture side of `side` pixels, margins and
    // spacing taken off; 0 when none fits.
    static int64_t tilesAlong(int side, int tile, const TileSet& set) {
        // n tiles take n * tile + (n - 1) * spacing, so adding one spacing to the room lets a
        // plain division count them. Side 102 with margin 2, spacing 1 and tile 32 has room 99,
        // and 99 / 33 is 3. Margins wider than the picture make room negative, which the max turns
        // into 0.
        const int64_t room = int64_t(side) - 2 * int64_t(set.margin) + set.spacing;
        return std::max<int64_t>(0, room / (int64_t(tile) + set.spacing));
    }

    void keepTileSet(TileSet set) { map_.tileSets_.push_back(std::move(set)); }

    // ----- layers

    void readLayerLike(pugi::xml_node node, const Frame& frame, int depth) {
        std::string_view kind = node.name();
        if (kind == "layer") {
            readTileLayer(node, frame);
        } else if (kind == "objectgroup") {
            readObjectGroup(node, frame);
        } else if (kind == "group") {
            // The root's children start at depth 0, so 64 nested groups are read and the next one
            // is left out with its contents. The bound keeps the recursion from using up the
            // stack.
            if (depth >= kMaxGroupDepth) {
                problem("group layers nest deeper than %d; the rest is skipped", kMaxGroupDepth);
                return;
            }
            const std::string where = std::string("group '") + node.attribute("name").value() + "'";
            // Works on a copy, so the group's siblings keep the outer values. Offsets add up and
            // opacities multiply: 0.5 inside 0.5 leaves 0.25 for the layers within. A hidden group
            // hides everything inside it.
            Frame inner = frame;
            inner.offsetX += number(node, "offsetx", 0.0, where);
            inner.offsetY += number(node, "offsety", 0.0, where);
            inner.opacity *= number(node, "opacity", 1.0f, where);
            inner.visible = inner.visible && number(node, "visible", 1, where) != 0;
            for (pugi::xml_node child : node.children()) readLayerLike(child, inner, depth + 1);
        } else if (kind == "imagelayer") {
            problem("image layer '%s' is not read", node.attribute("name").value());
        }
        // Other elements (properties, editor settings) carry nothing for
        // layers.
    }

    // Folds the enclosing groups into the layer's own values, so that users of the map need not
    // know about groups. A layer with offsetx 4 in a group shifted by 16 ends up at 20.
    void readCommon(pugi::xml_node node, const Frame& frame, const std::string& where, int& id,
                    double& offsetX, double& offsetY, float& opacity, bool& visible) {
        id = number(node, "id", 0, where);
        offsetX = frame.offsetX + number(node, "offsetx", 0.0, where);
        offsetY = frame.offsetY + number(node, "offsety", 0.0, where);
        opacity = frame.opacity * number(node, "opacity", 1.0f, where);
        visible = frame.visible && number(node, "visible", 1, where) != 0;
    }

    void readTileLayer(pugi::xml_node node, const Frame& frame) {
        TileLayer layer;
        layer.name = node.attribute("name").value();
        const std::string where = "layer '" + layer.name + "'";
        readCommon(node, frame, where, layer.id, layer.offsetX, layer.offsetY, layer.opacity,
                   layer.visible);
        // The size falls back to the map's when absent, but a layer may state its own.
        layer.columns = number(node, "width", map_.mapSize_.width, where);
        layer.rows = number(node, "height", map_.mapSize_.height, where);
        layer.tileX = number(node, "x", 0, where);
        layer.tileY = number(node, "y", 0, where);
        // Must come before the cells are decoded, because the decoders reserve memory for the full
        // count. The sides are widened to size_t first, as 65535 * 65535 does not fit an int. A
        // layer of 4096x4096 is exactly 2^24 cells and passes.
        if (layer.columns < 1 || layer.rows < 1 || layer.columns > kMaxTilesPerSide ||
            layer.rows > kMaxTilesPerSide ||
            size_t(layer.columns) * size_t(layer.rows) > kMaxCells) {
            problem("%s is skipped: its size %dx%d is empty or too large", where.c_str(),
                    layer.columns, layer.rows);
            return;
        }
        layer.properties = readProperties(node, where);

        pugi::xml_node data = node.child("data");
        if (!data) {
            problem("%s is skipped: it has no <data>", where.c_str());
            return;
        }
        if (data.child("chunk")) {
            problem("%s is skipped: chunked (infinite) data is not read", where.c_str());
            return;
        }
        const size_t expected = size_t(layer.columns) * size_t(layer.rows);
        const std::string_view encoding = data.attribute("encoding").value();
        const std::string_view compression = data.attribute("compression").value();
        std::string error;
        // No encoding attribute means one <tile> element per cell; any other value is left to
        // decodeTileText to accept or refuse. Both fill layer.cells with exactly `expected` cells
        // or report why not.
        bool ok = encoding.empty() ? readXmlCells(data, compression, expected, layer.cells, error)
                                   : decodeTileText(encoding, compression, data.child_value(),
                                                    expected, layer.cells, error);
        if (!ok) {
            // The layer is dropped as a whole: a short one is not padded and a long one is not
            // cut.
            problem("%s (%dx%d) is skipped: %s", where.c_str(), layer.columns, layer.rows,
                    error.c_str());
            return;
        }
        map_.layers_.push_back(std::move(layer));
    }

    // Keeps the same contract as decodeTileText: exactly `expected` cells and true, or false with
    // an empty out and a reason in error.
    static bool readXmlCells(pugi::xml_node data, std::string_view compression, size_t expected,
                             std::vector<uint32_t>& out, std::string& error) {
        if (!compression.empty()) {
            error = "XML tile data cannot be compressed ('" + std::string(compression) + "')";
            return false;
        }
        out.clear();
        out.reserve(expected);
        for (pugi::xml_node t : data.children("tile")) {
            // Checked before the push, so surplus elements cannot grow the vector past the
            // reserved size.
            if (out.size() == expected) {
                error = "XML data has more than " + std::to_string(expected) + " tiles";
                out.clear();
                return false;
            }
            uint32_t gid = 0;
            pugi::xml_attribute a = t.attribute("gid");
            // A <tile> without a gid attribute is an empty cell and stores 0, while a gid that is
            // present but malformed fails the whole layer.
            if (a && !parseNumber(a.value(), gid)) {
                error = "XML tile " + std::to_string(out.size()) + " has gid '" + a.value() + "'";
                out.clear();
                return false;
            }
            out.push_back(gid);
        }
        if (out.size() != expected) {
            error = "XML data has " + std::to_string(out.size()) + " tiles, the layer needs " +
                    std::to_string(expected);
            out.clear();
            return false;
        }
        return true;
    }

    // ----- object groups

    void readObjectGroup(pugi::xml_node node, const Frame& frame) {
        ObjectGroup group;
        group.name = node.attribute("name").value();
        const std::string where = "object group '" + group.name + "'";
        readCommon(node, frame, where, group.id, group.offsetX, group.offsetY, group.opacity,
                   group.visible);
        group.properties = readProperties(node, where);
        // readObject has no failure result, so each <object> element gives one entry, in file
        // order, even if some of its attributes fell back to defaults.
        for (pugi::xml_node obj : node.children("object")) {
            group.objects.push_back(readObject(obj, where));
        }
        map_.groups_.push_back(std::move(group));
    }

    ValueMap readObject(pugi::xml_node obj, const std::string& groupWhere) {
        const int id = number(obj, "id", 0, groupWhere);
        // The id goes into the place text so that a problem line can be traced to its object.
        const std::string where = groupWhere + ", object " + std::to_string(id);
        ValueMap o;
        o.set("id", Value(id));
        o.set("name", Value(std::string(obj.attribute("name").value())));
        // Newer editors write the object's type as "class".
        pugi::xml_attribute type = obj.attribute("type");
        if (!type) type = obj.attribute("class");
        o.set("type", Value(std::string(type.value())));

        if (obj.attribute("template")) {
            problem("%s: object templates are not read; only its own attributes are",
                    where.c_str());
        }
        const double x = number(obj, "x", 0.0, where);
        const double fileY = number(obj, "y", 0.0, where);
        const double width = number(obj, "width", 0.0, where);
        const double height = number(obj, "height", 0.0, where);

        const char* pointsKey = nullptr;
        pugi::xml_node shape = obj.child("polyline");
        // shape ends as the element whose points are read, or null. pointsKey doubles as the flag
        // for "has points"; a polyline is looked for first.
        if (shape) {
            pointsKey = "polylinePoints";
        } else if ((shape = obj.child("polygon"))) {
            pointsKey = "polygonPoints";
        }
        const bool isPoint = static_cast<bool>(obj.child("point"));
        pugi::xml_attribute gidAttr = obj.attribute("gid");
        uint32_t gid = 0;
        if (gidAttr && !parseNumber(gidAttr.value(), gid)) {
            problem("%s: gid '%s' is not a number; read as a plain rectangle", where.c_str(),
                    gidAttr.value());
            // Clearing the handle makes the tests further down behave as if the attribute were
            // absent, so both the y rule and the gid key follow the rectangle case.
            gidAttr = pugi::xml_attribute();
        }

        // The game measures y upward from the map's bottom edge: a
        // rectangle's y is its bottom edge, a point's or polyline's origin
        // stays the origin, and a tile object's file y already is its bottom.
        const double mapHeight = map_.pixelHeight();
        // On a map 320 pixels high, an object with file y 100 and height 32 gets 320 - 100 - 32 =
        // 188 as a rectangle, but 220 as a tile object, a point or a polyline.
        double y;
        if (gidAttr) {
            y = mapHeight - fileY;
        } else if (pointsKey || isPoint) {
            y = mapHeight - fileY;
        } else {
            y = mapHeight - fileY - height;
        }
        o.set("x", Value(x));
        o.set("y", Value(y));
        o.set("width", Value(width));
        o.set("height", Value(height));
        // Stored only when the file gives it, as are gid and the points, so the presence of the
        // key tells something too.
        if (obj.attribute("rotation"))
            o.set("rotation", Value(number(obj, "rotation", 0.0, where)));
        // Only the gid bits are stored: 0x80000005 becomes 5.
        if (gidAttr) o.set("gid", Value(static_cast<int64_t>(gid & kGidMask)));
        if (pointsKey) o.set(pointsKey, Value(readPoints(shape, where)));

        // Custom properties share one map with the built-in keys and are set after them, so the
        // order matters where a property is named like one of them, say "x".
        for (const auto& [key, value] : readProperties(obj, where)) o.set(key, value);
        return o;
    }

    // Splits the text at blanks into "x,y" pairs: "0,0 32,16" gives two points. The y values go in
    // as written, without the turn readObject applies to the object's own y. A missing attribute
    // gives an empty vector.
    ValueVector readPoints(pugi::xml_node shape, const std::string& where) {
        ValueVector points;
        std::string_view text = shape.attribute("points").value();
        size_t pos = 0;
        while (pos < text.size()) {
            while (pos < text.size() && std::strchr(" \t\r\n", text[pos])) ++pos;
            if (pos >= text.size()) break;
            size_t end = pos;
            while (end < text.size() && !std::strchr(" \t\r\n", text[end])) ++end;
            std::string_view pair = text.substr(pos, end - pos);
            // Moved on before the pair is parsed, so the continue for a bad pair goes on to the
            // next one and cannot loop on the same text.
            pos = end;
            size_t comma = pair.find(',');
            double px = 0, py = 0;
            if (comma == std::string_view::npos || !parseNumber(pair.substr(0, comma), px) ||
                !parseNumber(pair.substr(comma + 1), py)) {
                // At most 40 characters of the pair are quoted, as a text without blanks would
                // otherwise be repeated whole.
                problem("%s: point '%.*s' is not \"x,y\" and is skipped", where.c_str(),
                        static_cast<int>(std::min<size_t>(pair.size(), 40)), pair.data());
                continue;
            }
            points.push_back(Value(ValueMap{{"x", Value(px)}, {"y", Value(py)}}));
        }
        return points;
    }

    Map& map_;
};

// ---------------------------------------------------------------------------
// Map

Map::~Map() = default;

// Takes the file lookup from the running engine. Without an engine it logs an error and returns
// null; use the overload with Files, or openPath, when none is running.
std::unique_ptr<Map> Map::open(std::string_view name) {
    Engine* engine = Engine::current();
    if (!engine) {
        ENG_LOGE(kTag, "%.*s: no engine is running to find the map", static_cast<int>(name.size()),
                 name.data());
        return nullptr;
    }
    return open(engine->files(), name);
}

// The folder of the path found, not of the name asked for, becomes the base for external tile sets
// and pictures. The map keeps the name as given, and the log lines use it.
std::unique_ptr<Map> Map::open(const Files& files, std::string_view name) {
    const std::string path = files.fullPathFor(name);
    if (path.empty()) {
        ENG_LOGW(kTag, "%.*s: map not found", static_cast<int>(name.size()), name.data());
        return nullptr;
    }
    auto bytes = Files::readFile(path);
    if (!bytes) {
        ENG_LOGW(kTag, "%.*s: cannot read '%s'", static_cast<int>(name.size()), name.data(),
                 path.c_str());
        return nullptr;
    }
    return parse(*bytes, parentDir(path), name);
}

// Uses the path as it stands, without the lookup of the open functions. The path also serves as
// the map's name, in the log as well as in the JSON output.
std::unique_ptr<Map> Map::openPath(const std::string& path) {
    auto bytes = Files::readFile(path);
    if (!bytes) {
        ENG_LOGW(kTag, "%s: cannot read the map", path.c_str());
        return nullptr;
    }
    return parse(*bytes, parentDir(path), path);
}

std::unique_ptr<Map> Map::parse(std::string_view xml, std::string_view baseDir,
                                std::string_view nameForLog) {
    // The nothrow form gives null when this one allocation fails, in line with the null returned
    // for other failures.
    std::unique_ptr<Map> map(new (std::nothrow) Map());
    if (!map) return nullptr;
    // Has to be set before reading, because fail and problem put the name in front of their log
    // lines.
    map->name_ = std::string(nameForLog);
    Reader reader(*map);
    // On failure the half-filled map is destroyed with its unique_ptr, so callers see either a map
    // that was read to the end or null.
    if (!reader.read(xml, std::string(baseDir))) return nullptr;
    return map;
}

// Where names repeat, the first in file order is found. The pointer leads into the map's own list,
// so it must not be used after the map is gone.
const TileLayer* Map::layer(std::string_view name) const {
    for (const auto& l : layers_) {
        if (l.name == name) return &l;
    }
    ENG_LOGD(kTag, "%s: no tile layer '%.*s'", name_.c_str(), static_cast<int>(name.size()),
             name.data());
    return nullptr;
}

// Gives null when there is no such layer, which layer() has then logged. The node is created from
// references to this map and its layer record, not from the name.
LayerNode* Map::layerNode(std::string_view name) const {
    const TileLayer* l = layer(name);
    return l ? LayerNode::create(*this, *l) : nullptr;
}

// Follows the same rules as layer(): first match in file order, a pointer into the map, null for
// an unknown name.
const ObjectGroup* Map::objectGroup(std::string_view name) const {
    for (const auto& g : groups_) {
        if (g.name == name) return &g;
    }
    ENG_LOGD(kTag, "%s: no object group '%.*s'", name_.c_str(), static_cast<int>(name.size()),
             name.data());
    return nullptr;
}

// Takes a raw cell value, as the flip flags are masked off first; gid 0 is the empty cell and has
// no tile set. The owner is the set with the highest firstGid not above the gid: with sets at 1
// and 101, gid 150 is local id 49 of the second. The whole list is scanned, so its order does not
// matter.
const TileSet* Map::tileSetForGid(uint32_t gid) const {
    gid &= kGidMask;
    if (gid == 0) return nullptr;
    const TileSet* best = nullptr;
    for (const auto& s : tileSets_) {
        if (s.firstGid <= gid && (!best || s.firstGid > best->firstGid)) best = &s;
    }
    if (!best) return nullptr;
    // A tile set that could not be loaded still owns its range. With a loaded set at 1 and a dead
    // one at 101, gid 120 gives null instead of passing for tile 119 of the first.
    for (uint32_t dead : deadFirstGids_) {
        if (dead <= gid && dead > best->firstGid) return nullptr;
    }
    // The highest firstGid alone is not enough: a gid past the set's last tile, or in a gap of a
    // collection, belongs to no set.
    return best->hasTile(gid - best->firstGid) ? best : nullptr;
}

const std::string& Map::frameNameForGid(uint32_t gid) const {
    // The result is a reference, so a miss needs a string that outlives the call; one static empty
    // string serves them all.
    static const std::string kNone;
    const TileSet* set = tileSetForGid(gid);
    // Only a collection has a picture per tile. For a shared picture the answer is the empty
    // string, the same as for an unknown gid.
    if (!set || !set->isImageCollection()) return kNone;
    // tileSetForGid masks its own copy, so the flags must come off here again before the
    // subtraction, or a flipped tile would get a wrong local id.
    const TileSet::Tile* tile = set->tile((gid & kGidMask) - set->firstGid);
    return tile ? tile->image : kNone;
}

std::vector<std::string> Map::schemeNames() const {
    std::vector<std::string> out;
    out.reserve(tileSets_.size());
    // One entry per tile set that was kept, in file order and with repeats left in; a set named
    // "ground" gives "ground.png". Skipped sets do not appear.
    for (const auto& s : tileSets_) out.push_back(s.name + ".png");
    return out;
}

}  // namespace eng::tmx
