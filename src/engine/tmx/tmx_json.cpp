/*
 * Writes a loaded map as one JSON object: sizes and properties, tile sets, layers, object groups,
 * then the problem lines. toJson picks a pretty or a compact rapidjson writer over one string
 * buffer, and the functions that write are templates on the writer type so both share the same
 * code. writeMap walks the map and hands free-form data to writeValue, which recurses through
 * vectors and maps. The writers work as a stream: each key must be followed by its value, and each
 * Start call needs its End.
 */
#include "engine/tmx/tmx_json.h"

#include <rapidjson/prettywriter.h>
#include <rapidjson/stringbuffer.h>
#include <rapidjson/writer.h>

#include <cmath>
#include <filesystem>

#include "engine/tmx/tmx_map.h"

namespace eng::tmx {
namespace {

// JSON has no NaN or infinity, so those become null. 32.0 comes out as 32 and 0.5 as 0.5. The
// 9.0e15 bound lies just below 2^53, so the cast to int64_t stays in range and exact.
template <typename W>
void writeNumber(W& w, double d) {
    // Whole numbers print without a fraction, as an author wrote them.
    if (std::isfinite(d) && std::trunc(d) == d && std::fabs(d) < 9.0e15) {
        w.Int64(static_cast<int64_t>(d));
    } else if (std::isfinite(d)) {
        w.Double(d);
    } else {
        w.Null();
    }
}

// Floats print as their shortest text ("0.3", not 0.30000001192092896).
template <typename W>
void writeNumber(W& w, float f) {
    // Reading the short text back gives the double nearest to "0.3", which prints as 0.3; widening
    // f directly would carry its rounding error into the output.
    writeNumber(w, parseLeadingDouble(formatShortest(f)));
}

// Writes exactly one value per call, containers counting as one. That is why None writes a null
// instead of nothing: a Key without a value would break the document.
template <typename W>
void writeValue(W& w, const Value& v) {
    switch (v.type()) {
        case Value::Type::None:
            w.Null();
            break;
        case Value::Type::Bool:
            w.Bool(v.asBool());
            break;
        case Value::Type::Int:
            w.Int64(v.asInt64());
            break;
        case Value::Type::Float:
            writeNumber(w, v.asFloat());
            break;
        case Value::Type::Double:
            writeNumber(w, v.asDouble());
            break;
        case Value::Type::String:
            // The length is passed along, so text with a zero byte inside is not cut there.
            w.String(v.str().c_str(), static_cast<rapidjson::SizeType>(v.str().size()));
            break;
        case Value::Type::Vector:
            w.StartArray();
            for (const Value& e : v.asValueVector()) writeValue(w, e);
            w.EndArray();
            break;
        case Value::Type::Map:
            w.StartObject();
            for (const auto& [k, e] : v.asValueMap()) {
                w.Key(k.c_str(), static_cast<rapidjson::SizeType>(k.size()));
                writeValue(w, e);
            }
            w.EndObject();
            break;
    }
}

template <typename W>
void key(W& w, const char* k) {
    w.Key(k);
}

template <typename W>
void text(W& w, const char* k, const std::string& s) {
    w.Key(k);
    w.String(s.c_str(), static_cast<rapidjson::SizeType>(s.size()));
}

// Goes through writeValue by wrapping the map in a Value. The key is written even when there are
// no properties.
template <typename W>
void properties(W& w, const ValueMap& props) {
    w.Key("properties");
    writeValue(w, Value(props));
}

// The letters come in the fixed order H, V, D, R: flags of 0xA0000000 give "HD", and no flags give
// an empty text.
std::string flipText(uint32_t flags) {
    std::string out;
    if (flags & kFlipHorizontal) out += "H";
    if (flags & kFlipVertical) out += "V";
    if (flags & kFlipDiagonal) out += "D";
    if (flags & kRotateHex120) out += "R";
    return out;
}

// A path as the options want it shown: relative to their folder when it is
// below or beside it, else as it is.
std::string shownPath(const std::string& path, const JsonOptions& options) {
    // Relative paths are left alone, since only an absolute one can be set against the folder.
    // With the folder "/game", "/game/maps/a.tmx" is shown as "maps/a.tmx".
    if (options.relativeTo.empty() || path.empty()) return path;
    const std::filesystem::path p(path);
    if (!p.is_absolute()) return path;
    // Works on the text of the paths alone and does not look at the disk. An empty result means no
    // relative form exists, for instance when the folder itself is given as a relative path.
    const std::filesystem::path rel = p.lexically_relative(options.relativeTo);
    return rel.empty() ? path : rel.generic_string();
}

// A problem line with the options' folder taken out of the paths it names.
std::string shownProblem(std::string line, const JsonOptions& options) {
    if (options.relativeTo.empty()) return line;
    std::string dir = options.relativeTo;
    // back() needs a text that is not empty, which the early return ensures. The slash keeps
    // "/data" from matching inside "/database/x" and is removed together with the folder.
    if (dir.back() != '/') dir += '/';
    // The search resumes at the same position because erase has just moved the following text
    // there. Each pass shortens the line, so the loop ends.
    for (size_t at = line.find(dir); at != std::string::npos; at = line.find(dir, at))
        line.erase(at, dir.size());
    return line;
}

template <typename W>
void writeMap(W& w, const Map& map, const JsonOptions& options) {
    w.StartObject();
    text(w, "map", shownPath(map.name(), options));
    // The comma operator runs key first and the value after it, in one statement. This also lets
    // an if without braces guard the pair, as with spacing below.
    key(w, "width"), w.Int(map.mapSize().width);
    key(w, "height"), w.Int(map.mapSize().height);
    key(w, "tileWidth"), w.Int(map.tileSize().width);
    key(w, "tileHeight"), w.Int(map.tileSize().height);
    key(w, "pixelWidth"), w.Int(map.pixelWidth());
    key(w, "pixelHeight"), w.Int(map.pixelHeight());
    properties(w, map.properties());

    key(w, "tileSets");
    w.StartArray();
    for (const TileSet& s : map.tileSets()) {
        w.StartObject();
        text(w, "name", s.name);
        // Built the same way as the names from Map::schemeNames, so the two have to change
        // together.
        text(w, "scheme", s.name + ".png");
        key(w, "firstGid"), w.Uint(s.firstGid);
        if (!s.source.empty()) text(w, "source", s.source);
        key(w, "tileWidth"), w.Int(s.tileWidth);
        key(w, "tileHeight"), w.Int(s.tileHeight);
        key(w, "tileCount"), w.Int(s.tileCount);
        key(w, "columns"), w.Int(s.columns);
        if (s.spacing) key(w, "spacing"), w.Int(s.spacing);
        if (s.margin) key(w, "margin"), w.Int(s.margin);
        // The two kinds of tile set carry different keys: one shared picture with its size, or one
        // entry per tile with a picture of its own.
        if (!s.isImageCollection()) {
            text(w, "image", s.image);
            text(w, "imagePath", shownPath(s.imagePath, options));
            key(w, "imageWidth"), w.Int(s.imageWidth);
            key(w, "imageHeight"), w.Int(s.imageHeight);
        } else {
            key(w, "tiles");
            w.StartArray();
            for (const TileSet::Tile& t : s.tiles) {
                w.StartObject();
                key(w, "id"), w.Uint(t.id);
                // The number a cell holds for this tile: firstGid 101 and id 3 give 104.
                key(w, "gid"), w.Uint(s.firstGid + t.id);
                text(w, "frame", t.image);
                text(w, "imagePath", shownPath(t.imagePath, options));
                key(w, "width"), w.Int(t.width);
                key(w, "height"), w.Int(t.height);
                w.EndObject();
            }
            w.EndArray();
        }
        properties(w, s.properties);
        w.EndObject();
    }
    w.EndArray();

    key(w, "layers");
    w.StartArray();
    for (const TileLayer& l : map.layers()) {
        w.StartObject();
        text(w, "name", l.name);
        key(w, "id"), w.Int(l.id);
        key(w, "columns"), w.Int(l.columns);
        key(w, "rows"), w.Int(l.rows);
        key(w, "tileX"), w.Int(l.tileX);
        key(w, "tileY"), w.Int(l.tileY);
        key(w, "offsetX"), writeNumber(w, l.offsetX);
        key(w, "offsetY"), writeNumber(w, l.offsetY);
        key(w, "opacity"), writeNumber(w, l.opacity);
        key(w, "visible"), w.Bool(l.visible);
        properties(w, l.properties);
        // Counted in the pass that lists the flips, but written only after that array is closed,
        // because a key cannot go inside an array.
        int used = 0;
        key(w, "flips");
        w.StartArray();
        for (int r = 0; r < l.rows; ++r) {
            for (int c = 0; c < l.columns; ++c) {
                if (l.gidAt(c, r) != 0) ++used;
                // Only cells with a flag bit get an entry, so the column and row are needed to
                // place it. The test does not look at the gid.
                if (uint32_t f = l.flipsAt(c, r)) {
                    w.StartObject();
                    key(w, "column"), w.Int(c);
                    key(w, "row"), w.Int(r);
                    text(w, "flags", flipText(f));
                    w.EndObject();
                }
            }
        }
        w.EndArray();
        key(w, "usedCells"), w.Int(used);
        if (options.cells) {
            key(w, "cells");
            w.StartArray();
            for (int r = 0; r < l.rows; ++r) {
                w.StartArray();
                // gidAt takes the flags off, so these are plain gids. A layer of 3 columns and 2
                // rows gives two arrays of three numbers.
                for (int c = 0; c < l.columns; ++c) w.Uint(l.gidAt(c, r));
                w.EndArray();
            }
            w.EndArray();
        }
        w.EndObject();
    }
    w.EndArray();

    key(w, "objectGroups");
    w.StartArray();
    for (const ObjectGroup& g : map.objectGroups()) {
        w.StartObject();
        text(w, "name", g.name);
        key(w, "id"), w.Int(g.id);
        key(w, "offsetX"), writeNumber(w, g.offsetX);
        key(w, "offsetY"), writeNumber(w, g.offsetY);
        key(w, "opacity"), writeNumber(w, g.opacity);
        key(w, "visible"), w.Bool(g.visible);
        properties(w, g.properties);
        key(w, "objects");
        w.StartArray();
        // An object is already a map of keys, so it is written as the reader stored it, with its
        // custom properties beside x, y and the rest.
        for (const ValueMap& o : g.objects) writeValue(w, Value(o));
        w.EndArray();
        w.EndObject();
    }
    w.EndArray();

    key(w, "problems");
    w.StartArray();
    for (const std::string& line : map.problems()) {
        const std::string p = shownProblem(line, options);
        w.String(p.c_str(), static_cast<rapidjson::SizeType>(p.size()));
    }
    w.EndArray();
    w.EndObject();
}

}  // namespace

std::string toJson(const Map& map, const JsonOptions& options) {
    rapidjson::StringBuffer buffer;
    if (options.pretty) {
        rapidjson::PrettyWriter<rapidjson::StringBuffer> w(buffer);
        w.SetIndent(' ', 2);
        // Puts the elements of an array on one line, so that a row of cells reads as a row.
        w.SetFormatOptions(rapidjson::kFormatSingleLineArray);
        writeMap(w, map, options);
    } else {
        rapidjson::Writer<rapidjson::StringBuffer> w(buffer);
        writeMap(w, map, options);
    }
    return std::string(buffer.GetString(), buffer.GetSize());
}

}  // namespace eng::tmx
