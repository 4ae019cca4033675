// Reading a whole stage map: sizes, tile sets, layers and the object groups
// in the coordinates the game's stage code expects.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/tmx/tmx_map.h"
#include "tmx/tmx_test_env.h"

using eng::Value;
using eng::ValueMap;
using eng::tmx::Map;
using tmx_test::TmxTest;

namespace {

constexpr uint32_t kH = eng::tmx::kFlipHorizontal;
constexpr uint32_t kV = eng::tmx::kFlipVertical;
constexpr uint32_t kD = eng::tmx::kFlipDiagonal;

std::vector<std::string> keysOf(const ValueMap& m) {
    std::vector<std::string> keys;
    for (const auto& [k, v] : m) keys.push_back(k);
    return keys;
}

struct Point {
    double x, y;
};

std::vector<Point> pointsOf(const Value& v) {
    std::vector<Point> out;
    for (const Value& p : v.asValueVector()) {
        out.push_back({p.asValueMap().at("x").asDouble(), p.asValueMap().at("y").asDouble()});
    }
    return out;
}

}  // namespace

TEST_F(TmxTest, EveryDataEncodingReadsTheSameCells) {
    struct Cell {
        int column, row;
        uint32_t gid, flips;
    };
    // clang-format off
    const Cell cells[] = {
        {0, 0, 1, 0},       {1, 0, 2, 0}, {2, 0, 0, 0},  {3, 0, 3, 0},
        {0, 1, 1, kH},      {1, 1, 4, 0}, {2, 1, 2, kV}, {3, 1, 0, 0},
        {0, 2, 3, kD | kH}, {1, 2, 0, 0}, {2, 2, 5, 0},  {3, 2, 8, 0},
    };
    // clang-format on
    for (const char* name : {"encoded_xml.tmx", "encoded_csv.tmx", "encoded_base64.tmx",
                             "encoded_zlib.tmx", "encoded_gzip.tmx"}) {
        SCOPED_TRACE(name);
        auto map = Map::open(name);
        ASSERT_TRUE(map);
        EXPECT_TRUE(map->problems().empty());
        const auto* layer = map->layer("ground");
        ASSERT_TRUE(layer);
        ASSERT_EQ(layer->columns, 4);
        ASSERT_EQ(layer->rows, 3);
        for (const Cell& c : cells) {
            EXPECT_EQ(layer->gidAt(c.column, c.row), c.gid) << c.column << "," << c.row;
            EXPECT_EQ(layer->flipsAt(c.column, c.row), c.flips) << c.column << "," << c.row;
        }
        // Outside the layer there is no tile, whichever side.
        for (auto [c, r] : {std::pair{-1, 0}, {4, 0}, {0, -1}, {0, 3}, {4, 3}}) {
            EXPECT_EQ(layer->gidAt(c, r), 0u);
            EXPECT_EQ(layer->flipsAt(c, r), 0u);
        }
        // The masked gid still names a tile of the set.
        EXPECT_EQ(map->tileSetForGid(layer->gidAt(0, 2)), &map->tileSets()[0]);
    }
}

TEST_F(TmxTest, StageSizesAndMapPropertiesAsText) {
    auto map = Map::open("stage.tmx");
    ASSERT_TRUE(map);
    EXPECT_TRUE(map->problems().empty()) << map->problems().front();
    EXPECT_EQ(map->mapSize().width, 10);
    EXPECT_EQ(map->mapSize().height, 10);
    EXPECT_EQ(map->tileSize().width, 32);
    EXPECT_EQ(map->tileSize().height, 32);
    EXPECT_EQ(map->pixelWidth(), 320);
    EXPECT_EQ(map->pixelHeight(), 320);
    EXPECT_EQ(keysOf(map->properties()), (std::vector<std::string>{"bgm", "loop", "note"}));
    EXPECT_EQ(map->properties().at("bgm"), Value("stage1.mp3"));
    // Typed properties stay text; readers convert.
    EXPECT_EQ(map->properties().at("loop"), Value("1"));
    EXPECT_EQ(map->properties().at("note"), Value("two\nlines"));
}

TEST_F(TmxTest, TileSetsInlineAndExternalWithSchemesInFileOrder) {
    auto map = Map::open("stage.tmx");
    ASSERT_TRUE(map);
    const auto& sets = map->tileSets();
    ASSERT_EQ(sets.size(), 3u);

    // External, one picture; the picture resolves against the .tsx folder.
    EXPECT_EQ(sets[0].name, "ground");
    EXPECT_EQ(sets[0].firstGid, 1u);
    EXPECT_EQ(sets[0].source, "sets/ground.tsx");
    EXPECT_FALSE(sets[0].isImageCollection());
    EXPECT_EQ(sets[0].image, "../images/ground.png");
    EXPECT_EQ(sets[0].imagePath, tmx_test::kDir + "/images/ground.png");
    EXPECT_EQ(sets[0].tileCount, 8);
    EXPECT_EQ(sets[0].columns, 4);
    EXPECT_EQ(sets[0].properties.at("material"), Value("stone"));

    // Inline image collection with a hole at id 2.
    EXPECT_EQ(sets[1].name, "forest");
    EXPECT_EQ(sets[1].firstGid, 9u);
    EXPECT_TRUE(sets[1].source.empty());
    ASSERT_TRUE(sets[1].isImageCollection());
    ASSERT_EQ(sets[1].tiles.size(), 3u);
    EXPECT_EQ(sets[1].tiles[2].id, 3u);
    EXPECT_EQ(sets[1].tiles[2].width, 48);
    EXPECT_EQ(sets[1].tiles[0].imagePath, tmx_test::kDir + "/forest/tree1.png");

    // External image collection: tile pictures resolve against the .tsx.
    EXPECT_EQ(sets[2].name, "cloud");
    EXPECT_EQ(sets[2].firstGid, 13u);
    ASSERT_EQ(sets[2].tiles.size(), 1u);
    EXPECT_EQ(sets[2].tiles[0].image, "cloud/yun1.png");
    EXPECT_EQ(sets[2].tiles[0].imagePath, tmx_test::kDir + "/sets/cloud/yun1.png");

    EXPECT_EQ(map->schemeNames(),
              (std::vector<std::string>{"ground.png", "forest.png", "cloud.png"}));
}

TEST_F(TmxTest, FrameNamesOfGidsAreTheImagePathsAsWritten) {
    auto map = Map::open("stage.tmx");
    ASSERT_TRUE(map);
    const auto& sets = map->tileSets();
    struct Case {
        uint32_t gid;
        const char* frame;
        const eng::tmx::TileSet* set;
    };
    const Case cases[] = {
        {9, "forest/tree1.png", &sets[1]},
        {10, "forest/rock.png", &sets[1]},
        {kH | kV | 10, "forest/rock.png", &sets[1]},  // flips do not change the tile
        {11, "", nullptr},                            // the hole in the collection
        {12, "forest/bush.png", &sets[1]},
        {13, "cloud/yun1.png", &sets[2]},
        {14, "", nullptr},  // past the last tile of the last set
        {1, "", &sets[0]},  // a tile of a one-picture set has no frame name
        {8, "", &sets[0]},
        {0, "", nullptr},
        {kH, "", nullptr},  // flags alone are an empty cell
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.gid);
        EXPECT_EQ(map->frameNameForGid(c.gid), c.frame);
        EXPECT_EQ(map->tileSetForGid(c.gid), c.set);
    }

    // The map-object layer names its tiles by those frames.
    const auto* layer4 = map->layer("layer4");
    ASSERT_TRUE(layer4);
    EXPECT_EQ(map->frameNameForGid(layer4->gidAt(1, 6)), "forest/tree1.png");
    EXPECT_EQ(map->frameNameForGid(layer4->gidAt(8, 2)), "cloud/yun1.png");
}

TEST_F(TmxTest, LayersKeepOffsetsOpacityVisibilityAndProperties) {
    auto map = Map::open("stage.tmx");
    ASSERT_TRUE(map);
    std::vector<std::string> names;
    for (const auto& l : map->layers()) names.push_back(l.name);
    // Layers inside a group layer are read in place, in document order.
    EXPECT_EQ(names, (std::vector<std::string>{"layer1", "layer4", "layer5", "layer6"}));

    const auto* layer1 = map->layer("layer1");
    ASSERT_TRUE(layer1);
    EXPECT_FALSE(layer1->visible);
    EXPECT_FLOAT_EQ(layer1->opacity, 0.75f);
    EXPECT_EQ(layer1->properties.at("parallax"), Value("0.15"));
    EXPECT_EQ(layer1->gidAt(9, 9), 4u);

    const auto* layer4 = map->layer("layer4");
    ASSERT_TRUE(layer4);
    EXPECT_EQ(layer4->tileX, 2);
    EXPECT_EQ(layer4->tileY, 1);

    // The base64 + zlib layer.
    const auto* layer5 = map->layer("layer5");
    ASSERT_TRUE(layer5);
    EXPECT_TRUE(layer5->visible);
    EXPECT_DOUBLE_EQ(layer5->offsetX, 16);
    EXPECT_DOUBLE_EQ(layer5->offsetY, -8);
    EXPECT_EQ(layer5->properties.at("speed"), Value("0.4"));
    EXPECT_EQ(layer5->gidAt(0, 9), 1u);
    EXPECT_EQ(layer5->gidAt(9, 8), 6u);
    EXPECT_EQ(layer5->gidAt(3, 7), 2u);
    EXPECT_EQ(layer5->flipsAt(3, 7), kH);
    EXPECT_EQ(layer5->gidAt(3, 6), 0u);

    // A group layer's offset and opacity carry into its layers.
    const auto* layer6 = map->layer("layer6");
    ASSERT_TRUE(layer6);
    EXPECT_DOUBLE_EQ(layer6->offsetX, 16);
    EXPECT_DOUBLE_EQ(layer6->offsetY, 2);
    EXPECT_FLOAT_EQ(layer6->opacity, 0.25f);

    EXPECT_EQ(map->layer("layer7"), nullptr);
    EXPECT_TRUE(logged("no tile layer 'layer7'"));
}

TEST_F(TmxTest, ObjectsAreMeasuredUpFromTheMapBottom) {
    auto map = Map::open("stage.tmx");
    ASSERT_TRUE(map);
    struct Case {
        const char* group;
        size_t index;
        const char* name;
        double x, y, width, height;
    };
    // The map is 320 pixels high; file y values are in the fixture.
    const Case cases[] = {
        {"actArea", 0, "actArea", 0, 100, 320, 150},   // rectangle: 320 - 70 - 150
        {"spawnInfo", 0, "heroSpawn", 120, 80, 0, 0},  // point: 320 - 240
        {"spawnInfo", 1, "mob1", 200, 70, 0, 0},
        {"plat", 0, "ground", 0, 80, 320, 40},  // 320 - 200 - 40
        {"plat", 1, "slope", 100, 170, 0, 0},   // polyline origin: 320 - 150
        {"borderline", 0, "", 0, 100, 0, 0},    // 320 - 220
        {"port", 0, "p_out", 280, 96, 32, 64},
        {"port", 1, "p_in", 10.5, 96, 32, 64},
        {"layer4", 0, "stone", 64, 64, 32, 32},         // tile object: 320 - 256, bottom edge
        {"layer4", 1, "", 128, 20, 64, 96},             // 320 - 300
        {"interactionArea", 0, "trap", 40, 220, 0, 0},  // polygon origin: 320 - 100
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.group) + "[" + std::to_string(c.index) + "]");
        const auto* group = map->objectGroup(c.group);
        ASSERT_TRUE(group);
        ASSERT_LT(c.index, group->objects.size());
        const ValueMap& o = group->objects[c.index];
        EXPECT_EQ(o.at("name").asString(), c.name);
        EXPECT_TRUE(o.at("x").isNumber());
        EXPECT_TRUE(o.at("y").isNumber());
        EXPECT_DOUBLE_EQ(o.at("x").asDouble(), c.x);
        EXPECT_DOUBLE_EQ(o.at("y").asDouble(), c.y);
        EXPECT_DOUBLE_EQ(o.at("width").asDouble(), c.width);
        EXPECT_DOUBLE_EQ(o.at("height").asDouble(), c.height);
    }
}

TEST_F(TmxTest, StageFormulasOverTheReadObjectsGiveTheExpectedPlaces) {
    // The stage code doubles the act area's y and height, offsets borderline
    // points from the object with y turned (2 (y - py)), and stores platform
    // polylines as (px, -py): these only come out right if objects are y-up
    // and point offsets stay as in the file.
    auto map = Map::open("stage.tmx");
    ASSERT_TRUE(map);

    const ValueMap& act = map->objectGroup("actArea")->objects.at(0);
    EXPECT_DOUBLE_EQ(2 * act.at("y").asDouble(), 200);
    EXPECT_DOUBLE_EQ(2 * act.at("height").asDouble(), 300);

    const ValueMap& border = map->objectGroup("borderline")->objects.at(0);
    std::vector<Point> line;
    for (const Point& p : pointsOf(border.at("polylinePoints"))) {
        line.push_back({border.at("x").asDouble() + p.x, 2 * (border.at("y").asDouble() - p.y)});
    }
    ASSERT_EQ(line.size(), 2u);
    EXPECT_DOUBLE_EQ(line[0].x, 0);
    EXPECT_DOUBLE_EQ(line[0].y, 200);
    EXPECT_DOUBLE_EQ(line[1].x, 50);
    EXPECT_DOUBLE_EQ(line[1].y, 160);

    // Ground spawn: (ground x + hero x, ground y + ground height - 5).
    const ValueMap& ground = map->objectGroup("plat")->objects.at(0);
    const ValueMap& hero = map->objectGroup("spawnInfo")->objects.at(0);
    EXPECT_DOUBLE_EQ(ground.at("x").asDouble() + hero.at("x").asDouble(), 120);
    EXPECT_DOUBLE_EQ(ground.at("y").asDouble() + ground.at("height").asDouble() - 5, 115);

    // Platform polyline offsets as in the file, y growing down.
    const ValueMap& slope = map->objectGroup("plat")->objects.at(1);
    auto pts = pointsOf(slope.at("polylinePoints"));
    ASSERT_EQ(pts.size(), 3u);
    EXPECT_DOUBLE_EQ(pts[1].x, 100);
    EXPECT_DOUBLE_EQ(pts[1].y, -50);
    EXPECT_DOUBLE_EQ(pts[2].x, 200);
    EXPECT_DOUBLE_EQ(pts[2].y, -50);
}

TEST_F(TmxTest, ObjectKeysAndPropertiesOverridingAttributes) {
    auto map = Map::open("stage.tmx");
    ASSERT_TRUE(map);
    const auto& ports = map->objectGroup("port")->objects;
    ASSERT_EQ(ports.size(), 2u);

    // Properties named like attributes replace them in place; others follow.
    EXPECT_EQ(keysOf(ports[0]), (std::vector<std::string>{"id", "name", "type", "x", "y", "width",
                                                          "height", "goPos"}));
    EXPECT_EQ(ports[0].at("type"), Value("1.0"));
    EXPECT_EQ(ports[0].at("type").asInt(), 1);
    EXPECT_EQ(ports[0].at("id"), Value("12"));
    EXPECT_EQ(ports[0].at("goPos"), Value("-30|200"));
    // Without a property, id is the attribute's number and the newer "class"
    // attribute is the type.
    EXPECT_EQ(ports[1].at("id"), Value(8));
    EXPECT_EQ(ports[1].at("type"), Value("gate"));

    const auto& spawns = map->objectGroup("spawnInfo")->objects;
    EXPECT_EQ(spawns[0].at("type"), Value(""));
    EXPECT_EQ(spawns[1].at("type"), Value("1"));
    EXPECT_EQ(spawns[1].at("spawnX"), Value("300"));
    EXPECT_FALSE(spawns[0].contains("spawnX"));

    const ValueMap& slope = map->objectGroup("plat")->objects.at(1);
    EXPECT_EQ(slope.at("isThrough"), Value("1011"));
    EXPECT_EQ(slope.at("behaviorParams"), Value("3|2|1"));
    EXPECT_FALSE(slope.contains("polygonPoints"));
    EXPECT_FALSE(map->objectGroup("plat")->objects.at(0).contains("polylinePoints"));

    // Tile objects carry their gid with the flip flags masked off.
    const auto& decor = map->objectGroup("layer4")->objects;
    EXPECT_EQ(decor[0].at("gid"), Value(10));
    EXPECT_EQ(decor[1].at("gid"), Value(9));

    const ValueMap& trap = map->objectGroup("interactionArea")->objects.at(0);
    EXPECT_EQ(keysOf(trap),
              (std::vector<std::string>{"id", "name", "type", "x", "y", "width", "height",
                                        "rotation", "polygonPoints", "skill"}));
    EXPECT_DOUBLE_EQ(trap.at("rotation").asDouble(), 45);
    EXPECT_EQ(pointsOf(trap.at("polygonPoints")).size(), 3u);
}

TEST_F(TmxTest, MissingGroupReadsAsAbsentAndIsLogged) {
    auto map = Map::open("stage.tmx");
    ASSERT_TRUE(map);
    EXPECT_EQ(map->objectGroup("npc"), nullptr);
    EXPECT_TRUE(logged("no object group 'npc'"));
    // An empty group is present, so callers can tell it from a missing one.
    const auto* light = map->objectGroup("light");
    ASSERT_TRUE(light);
    EXPECT_TRUE(light->objects.empty());
    // A group named like a tile layer is found as a group, not as the layer.
    ASSERT_TRUE(map->objectGroup("layer4"));
    EXPECT_EQ(map->objectGroup("layer4")->objects.size(), 2u);
}

TEST_F(TmxTest, TwoMapsOfOneFileAreIndependent) {
    auto first = Map::open("stage.tmx");
    auto second = Map::open("stage.tmx");
    ASSERT_TRUE(first);
    ASSERT_TRUE(second);
    EXPECT_NE(first.get(), second.get());
    EXPECT_NE(first->layer("layer5"), second->layer("layer5"));
    EXPECT_EQ(first->layer("layer5")->cells, second->layer("layer5")->cells);
    const ValueMap port = first->objectGroup("port")->objects.at(0);
    first.reset();
    // Nothing of the second points into the first.
    EXPECT_EQ(second->objectGroup("port")->objects.at(0), port);
    EXPECT_EQ(second->frameNameForGid(12), "forest/bush.png");
}

TEST_F(TmxTest, MapsAreFoundThroughTheSearchPaths) {
    app_.engine().files().setSearchPaths({});
    EXPECT_FALSE(Map::open("stage.tmx"));
    EXPECT_TRUE(logged("stage.tmx: map not found"));
    // With the folder on the search path the map, and its external tile sets
    // next to it, are found.
    app_.engine().files().setSearchPaths({"nowhere", "tmx"});
    auto map = Map::open("stage.tmx");
    ASSERT_TRUE(map);
    EXPECT_EQ(map->tileSets().size(), 3u);
    EXPECT_EQ(map->name(), "stage.tmx");
}
