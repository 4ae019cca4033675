// Damaged maps: each fault gives one clear log line and never a crash or a
// read out of bounds; a bad layer or tile set is left out while the rest of
// the map still reads.
#include <gtest/gtest.h>
#include <zlib.h>

#include <string>

#include "engine/format/base64.h"
#include "engine/platform/files.h"
#include "engine/tmx/tmx_map.h"
#include "tmx/tmx_test_env.h"

using eng::tmx::Map;
using tmx_test::TmxTest;

namespace {

// n cells of gid 1, as the base64 encodings store them.
std::string cellBytes(size_t n) {
    std::string out;
    // The explicit length 4 keeps the three zero bytes, since a plain C string would end at the
    // first one. A cell is a little-endian 32-bit gid, so n cells give 4 * n bytes.
    for (size_t i = 0; i < n; ++i) out += std::string("\x01\x00\x00\x00", 4);
    return out;
}

// windowBits 15 writes a zlib stream, 31 a gzip one.
std::string deflated(const std::string& bytes, int windowBits) {
    z_stream zs{};
    deflateInit2(&zs, 9, Z_DEFLATED, windowBits, 8, Z_DEFAULT_STRATEGY);
    // deflateBound gives the largest size the stream can reach, so the single deflate call with
    // Z_FINISH below can write all of it without a loop; the 32 bytes are spare room.
    std::string out(deflateBound(&zs, bytes.size()) + 32, '\0');
    zs.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(bytes.data()));
    zs.avail_in = static_cast<uInt>(bytes.size());
    zs.next_out = reinterpret_cast<Bytef*>(out.data());
    zs.avail_out = static_cast<uInt>(out.size());
    deflate(&zs, Z_FINISH);
    // Cut the buffer to what was written, or its zero padding would follow the stream as extra
    // data.
    out.resize(zs.total_out);
    deflateEnd(&zs);
    return out;
}

std::string zlibOf(const std::string& b) {
    return deflated(b, 15);
}
std::string gzipOf(const std::string& b) {
    return deflated(b, 31);
}
std::string b64(const std::string& b) {
    return eng::base64::encode(b);
}

// An empty encoding or compression leaves its attribute out altogether, so data("base64", "", t)
// builds uncompressed base64. The text goes in unescaped and must be valid inside XML.
std::string data(const std::string& encoding, const std::string& compression,
                 const std::string& text) {
    std::string out = "<data";
    if (!encoding.empty()) out += " encoding=\"" + encoding + "\"";
    if (!compression.empty()) out += " compression=\"" + compression + "\"";
    return out + ">" + text + "</data>";
}

// The element carries no encoding attribute, which is what marks cells written as tile elements.
// With n other than 4 the count does not fit the 2x2 layer.
std::string xmlTiles(int n) {
    std::string out = "<data>";
    for (int i = 0; i < n; ++i) out += "<tile gid=\"1\"/>";
    return out + "</data>";
}

// A 2x2 map whose layer "bad" holds the given data, beside a sound layer.
std::string mapWithLayer(const std::string& dataElement,
                         const std::string& size = R"(width="2" height="2")") {
    // The size attributes are a parameter of their own so that a case can break the layer's
    // dimensions while the map stays 2x2. The layer "good" follows the bad one, so it is there
    // only if reading went on past the fault.
    return R"(<map orientation="orthogonal" width="2" height="2" tilewidth="16" tileheight="16">
 <tileset firstgid="1" name="t" tilewidth="16" tileheight="16" tilecount="4" columns="2">
  <image source="t.png" width="32" height="32"/>
 </tileset>
 <layer name="bad" )" +
           size + ">" + dataElement + R"(</layer>
 <layer name="good" width="2" height="2"><data encoding="csv">1,2,3,4</data></layer>
</map>)";
}

}  // namespace

// Runs one fault at a time through Map::parse and expects the same outcome for each: the map
// exists, the layer "bad" does not, and a single problem names both the layer and the reason.
TEST_F(TmxTest, ALayerWithBadDataIsLeftOutWithAReason) {
    const std::string four = cellBytes(4);
    std::string truncatedZlib = zlibOf(four);
    // Half a stream has a valid zlib header but no end, so this case tests running out of input,
    // not corrupt data.
    truncatedZlib.resize(truncatedZlib.size() / 2);
    struct Case {
        const char* what;
        std::string layer;
        const char* reason;
    };
    // A sound layer has 2 * 2 = 4 cells, or 16 bytes once decoded, which gives the byte counts
    // below: 3 cells are 12, 5 are 20, and 4 with one stray byte are 17. 4294967296 is 2^32, the
    // first number too large for 32 bits. The negative layer is -4 by -1, whose product is a
    // plausible 4, so looking at the product alone would let it through; 60000 by 60000 would be
    // 3.6 billion cells.
    const Case cases[] = {
        {"unknown encoding", mapWithLayer(data("base85", "", "AAAA")), "unknown encoding 'base85'"},
        {"unknown compression", mapWithLayer(data("base64", "zstd", b64(zlibOf(four)))),
         "unknown compression 'zstd'"},
        {"compressed CSV", mapWithLayer(data("csv", "zlib", "1,2,3,4")), "cannot be compressed"},
        {"compressed XML", mapWithLayer("<data compression=\"gzip\"><tile/></data>"),
         "cannot be compressed"},
        {"CSV too short", mapWithLayer(data("csv", "", "1,2,3")), "3 cells, the layer needs 4"},
        {"CSV too long", mapWithLayer(data("csv", "", "1,2,3,4,5")), "more than 4 cells"},
        {"CSV empty cell", mapWithLayer(data("csv", "", "1,,3,4")), "not a tile number"},
        {"CSV word", mapWithLayer(data("csv", "", "1,x,3,4")), "not a tile number: 'x'"},
        {"CSV beyond 32 bits", mapWithLayer(data("csv", "", "1,4294967296,3,4")),
         "not a tile number"},
        {"CSV negative", mapWithLayer(data("csv", "", "1,-2,3,4")), "not a tile number"},
        {"base64 too short", mapWithLayer(data("base64", "", b64(cellBytes(3)))),
         "12 bytes, the layer needs 16"},
        {"base64 too long", mapWithLayer(data("base64", "", b64(cellBytes(5)))),
         "20 bytes, the layer needs 16"},
        {"base64 odd byte count", mapWithLayer(data("base64", "", b64(four + "x"))),
         "17 bytes, the layer needs 16"},
        {"base64 bad character", mapWithLayer(data("base64", "", "AAAA*AAA")),
         "outside the alphabet"},
        {"zlib too long", mapWithLayer(data("base64", "zlib", b64(zlibOf(cellBytes(5))))),
         "more than 16 bytes"},
        {"zlib too short", mapWithLayer(data("base64", "zlib", b64(zlibOf(cellBytes(2))))),
         "holds 8 bytes, the layer needs 16"},
        {"zlib cut off", mapWithLayer(data("base64", "zlib", b64(truncatedZlib))), "ends early"},
        {"zlib garbage", mapWithLayer(data("base64", "zlib", b64("not compressed at all"))),
         "corrupt"},
        {"gzip labelled zlib", mapWithLayer(data("base64", "zlib", b64(gzipOf(four)))), "corrupt"},
        {"zlib labelled gzip", mapWithLayer(data("base64", "gzip", b64(zlibOf(four)))), "corrupt"},
        {"empty base64", mapWithLayer(data("base64", "gzip", "")), "ends early"},
        {"XML too few tiles", mapWithLayer(xmlTiles(3)), "3 tiles, the layer needs 4"},
        {"XML too many tiles", mapWithLayer(xmlTiles(5)), "more than 4 tiles"},
        {"XML bad gid", mapWithLayer("<data><tile gid=\"a\"/><tile/><tile/><tile/></data>"),
         "has gid 'a'"},
        {"no data", mapWithLayer(""), "has no <data>"},
        {"chunks", mapWithLayer("<data encoding=\"csv\"><chunk x=\"0\" y=\"0\">1</chunk></data>"),
         "chunked"},
        {"empty layer", mapWithLayer(data("csv", "", ""), R"(width="0" height="2")"),
         "empty or too large"},
        {"huge layer", mapWithLayer(data("csv", "", "1"), R"(width="60000" height="60000")"),
         "empty or too large"},
        {"negative layer", mapWithLayer(data("csv", "", "1"), R"(width="-4" height="-1")"),
         "empty or too large"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // The app and its log are shared by all cases, so without this a line from an earlier case
        // could satisfy the check below.
        app_.clearLog();
        auto map = Map::parse(c.layer, tmx_test::kDir, "case.tmx");
        ASSERT_TRUE(map);
        EXPECT_EQ(map->layer("bad"), nullptr);
        // An exact count: a fault that set off follow-up messages would fail here. It also guards
        // the index 0 used next.
        ASSERT_EQ(map->problems().size(), 1u);
        EXPECT_NE(map->problems()[0].find("layer 'bad'"), std::string::npos) << map->problems()[0];
        EXPECT_NE(map->problems()[0].find(c.reason), std::string::npos) << map->problems()[0];
        // The log line is the stored problem with the name given to parse in front.
        EXPECT_TRUE(logged(std::string("case.tmx: ") + map->problems()[0]));
        // The rest of the map is untouched by the bad layer.
        const auto* good = map->layer("good");
        ASSERT_TRUE(good);
        // Column 1 of row 1 is the last of the cells 1,2,3,4, so the whole layer was read in
        // order.
        EXPECT_EQ(good->gidAt(1, 1), 4u);
    }
}

// Faults in the map element itself leave nothing to build on, so parse returns null. No map means
// no problems list, and the reason can be checked only in the log.
TEST_F(TmxTest, AMapThatCannotBeReadIsNullWithTheReason) {
    struct Case {
        const char* what;
        std::string text;
        const char* reason;
    };
    // The reasons quote the attribute's name and its raw text, so a missing width shows as '' and
    // a word as itself. An absent orientation is accepted, since the cases after "infinite" leave
    // it out and still get as far as their own fault.
    const Case cases[] = {
        {"empty text", "", "not an XML map"},
        {"unclosed", "<map width=\"2\"", "not an XML map"},
        {"other root", "<tileset name=\"t\"/>", "no <map> root"},
        {"isometric",
         R"(<map orientation="isometric" width="2" height="2" tilewidth="16" tileheight="16"/>)",
         "orientation 'isometric' is not read"},
        {"infinite", R"(<map infinite="1" width="2" height="2" tilewidth="16" tileheight="16"/>)",
         "infinite maps"},
        {"no width", R"(<map height="2" tilewidth="16" tileheight="16"/>)", "map \"width\" is ''"},
        {"word width", R"(<map width="ten" height="2" tilewidth="16" tileheight="16"/>)",
         "map \"width\" is 'ten'"},
        {"zero height", R"(<map width="2" height="0" tilewidth="16" tileheight="16"/>)",
         "map \"height\" is '0'"},
        {"huge tiles", R"(<map width="2" height="2" tilewidth="100000" tileheight="16"/>)",
         "map \"tilewidth\" is '100000'"},
        {"negative tiles", R"(<map width="2" height="2" tilewidth="16" tileheight="-16"/>)",
         "map \"tileheight\" is '-16'"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        app_.clearLog();
        EXPECT_FALSE(Map::parse(c.text, tmx_test::kDir, "case.tmx"));
        EXPECT_TRUE(logged(std::string("case.tmx: ") + c.reason));
    }

    // The same through a file.
    app_.clearLog();
    // The log is not cleared between these three calls; their messages differ, so each check can
    // match only its own call. A name that open cannot find says "map not found", while openPath,
    // given a full path, says "cannot read the map".
    EXPECT_FALSE(Map::open("not_xml.tmx"));
    EXPECT_TRUE(logged("not_xml.tmx: not an XML map"));
    EXPECT_FALSE(Map::open("absent.tmx"));
    EXPECT_TRUE(logged("absent.tmx: map not found"));
    EXPECT_FALSE(Map::openPath(tmx_test::kDir + "/absent.tmx"));
    EXPECT_TRUE(logged("absent.tmx: cannot read the map"));
}

// A set whose file is missing is dropped, but its gid range must stay reserved. Otherwise its gids
// would fall to the set before it and the map would show wrong pictures instead of gaps.
TEST_F(TmxTest, AnUnreadableTileSetLeavesItsGidsEmpty) {
    auto map = Map::open("missing_set.tmx");
    ASSERT_TRUE(map);
    ASSERT_EQ(map->problems().size(), 1u);
    EXPECT_TRUE(
        logged("tile set 'sets/absent.tsx' not found at '" + tmx_test::kDir + "/sets/absent.tsx'"));
    // Only the sets that were read give a scheme name, in the order of the map.
    EXPECT_EQ(map->schemeNames(), (std::vector<std::string>{"before.png", "after.png"}));
    // Gid 2 would be tile 1 of "before" if the lost set's range were ignored.
    EXPECT_EQ(map->frameNameForGid(1), "before/a.png");
    EXPECT_EQ(map->frameNameForGid(2), "");
    EXPECT_EQ(map->tileSetForGid(3), nullptr);
    // The set after the gap keeps its own gids and does not move down to fill it.
    EXPECT_EQ(map->frameNameForGid(5), "after/a.png");
    // The layer itself still reads.
    ASSERT_TRUE(map->layer("layer1"));
    // The cell keeps gid 2 although no tile set answers for it; the loss shows only when the gid
    // is looked up.
    EXPECT_EQ(map->layer("layer1")->gidAt(0, 0), 2u);

    // A tile set file that is not a tile set.
    app_.clearLog();
    // Two ways to be the wrong file: the first is not XML at all, the second is sound XML with a
    // map as its root. Each gets its own message.
    auto other = Map::parse(R"(<map width="1" height="1" tilewidth="16" tileheight="16">
 <tileset firstgid="1" source="not_xml.tmx"/>
 <tileset firstgid="3" source="stage.tmx"/>
</map>)",
                            tmx_test::kDir, "case.tmx");
    ASSERT_TRUE(other);
    EXPECT_TRUE(other->tileSets().empty());
    EXPECT_EQ(other->problems().size(), 2u);
    EXPECT_TRUE(logged("tile set 'not_xml.tmx' is not an XML tile set"));
    EXPECT_TRUE(logged("tile set 'stage.tmx' is not an XML tile set (no <tileset> root)"));
}

// Tile sets whose numbers once overflowed the reader's int arithmetic (a
// margin or a spacing near 2^31, a picture 2^31 pixels a side cut into
// 1-pixel tiles): each is skipped with one line and the rest of the map
// loads; under UBSan nothing overflows on the way. The maps are the fuzz
// corpus's regression inputs.
TEST_F(TmxTest, TileSetsWithOverflowingNumbersAreSkippedAndTheRestLoads) {
    const std::string dir = std::string(ZIB_SOURCE_DIR) + "/fuzz/corpus/tmx_fuzz/";
    for (const char* name : {"regress-margin-overflow.tmx", "regress-spacing-overflow.tmx",
                             "regress-tile-count-overflow.tmx"}) {
        SCOPED_TRACE(name);
        app_.clearLog();
        auto map = Map::openPath(dir + name);
        ASSERT_TRUE(map);
        // One problem and one log line per file, so a set is not reported again by later steps or
        // by the layer that uses its gids.
        EXPECT_EQ(map->problems().size(), 1u);
        EXPECT_EQ(app_.countLog("is skipped"), 1u);
        ASSERT_EQ(map->tileSets().size(), 1u);
        EXPECT_EQ(map->tileSets()[0].name, "t");
        // Compares addresses: the look-up returns a pointer into the map's own list, not a copy.
        EXPECT_EQ(map->tileSetForGid(2), &map->tileSets()[0]);
        EXPECT_EQ(map->tileSetForGid(100), nullptr) << "the skipped set's gids name nothing";
        ASSERT_TRUE(map->layer("ground"));
        // The layer still holds gid 100, which no remaining set covers, so dropping a set does not
        // rewrite the cells.
        EXPECT_EQ(map->layer("ground")->gidAt(1, 1), 100u);
        ASSERT_TRUE(map->objectGroup("stage"));
        EXPECT_EQ(map->objectGroup("stage")->objects.size(), 1u);
    }

    // At the caps a set still reads, its tile count held to what a gid names.
    auto map = Map::parse(R"(<map width="1" height="1" tilewidth="16" tileheight="16">
 <tileset firstgid="1" name="big" tilewidth="1" tileheight="1" spacing="0" margin="4096">
  <image source="big.png" width="65535" height="65535"/>
 </tileset>
 <tileset firstgid="2" name="gaps" tilewidth="4096" tileheight="4096" spacing="4096" margin="4096">
  <image source="gaps.png" width="65535" height="65535"/>
 </tileset>
</map>)",
                          tmx_test::kDir, "caps.tmx");
    ASSERT_TRUE(map);
    ASSERT_EQ(map->tileSets().size(), 2u);
    EXPECT_TRUE(map->problems().empty());
    // With 1-pixel tiles and no spacing, a row holds 65535 - 2 * 4096 = 57343 tiles. As many rows
    // would make about 3.29 billion tiles, more than a signed 32-bit int can hold, so the product
    // has to be limited before it is stored in tileCount.
    EXPECT_EQ(uint32_t(map->tileSets()[0].tileCount), eng::tmx::kGidMask);
    EXPECT_EQ(map->tileSets()[0].columns, 65535 - 2 * 4096);
    // (65535 - 8192 + 4096) / 8192 = 7 tiles a side.
    EXPECT_EQ(map->tileSets()[1].tileCount, 49);
}

// Puts a different fault in each object and one in the tile set. The smallest broken part is
// dropped or replaced, and the object around it stays.
TEST_F(TmxTest, MalformedObjectPartsAreSkippedOneByOne) {
    auto map = Map::parse(R"(<map width="2" height="2" tilewidth="16" tileheight="16">
 <tileset firstgid="0" name="zero"/>
 <objectgroup name="g">
  <object id="1" x="abc" y="8" width="4" height="4"/>
  <object id="2" x="1" y="2"><polyline points="0,0 5 7,x 10,10 ,3"/></object>
  <object id="3" gid="tile" x="1" y="2" width="4" height="4"/>
  <object id="4" x="1" y="2"><properties><property value="nameless"/></properties></object>
 </objectgroup>
</map>)",
                          tmx_test::kDir, "case.tmx");
    ASSERT_TRUE(map);
    const auto* g = map->objectGroup("g");
    ASSERT_TRUE(g);
    // All four objects survive, so the indexes below match the order in the text.
    ASSERT_EQ(g->objects.size(), 4u);
    // An x that is not a number reads as 0.
    EXPECT_EQ(g->objects[0].at("x").asDouble(), 0);
    // The file measures y from the top, the game from the bottom. The map is 2 * 16 = 32 pixels
    // high, so y 8 with height 4 becomes 32 - 8 - 4 = 20, the object's lower edge.
    EXPECT_EQ(g->objects[0].at("y").asDouble(), 32 - 8 - 4);
    const auto& pts = g->objects[1].at("polylinePoints").asValueVector();
    // Of the five points split at spaces, only 0,0 and 10,10 have two numbers; the others are left
    // out and the line joins what remains.
    ASSERT_EQ(pts.size(), 2u);
    EXPECT_EQ(pts[1].asValueMap().at("x").asDouble(), 10);
    // A bad gid leaves a plain rectangle.
    EXPECT_FALSE(g->objects[2].contains("gid"));
    EXPECT_EQ(g->objects[2].at("y").asDouble(), 32 - 2 - 4);
    // In TMX gid 0 means an empty cell, so a set cannot start there.
    EXPECT_TRUE(logged("tile set with firstgid '0' is skipped"));
    EXPECT_TRUE(logged("object 1: \"x\" is 'abc', not a number"));
    EXPECT_TRUE(logged("point '5' is not \"x,y\""));
    EXPECT_TRUE(logged("point '7,x' is not \"x,y\""));
    EXPECT_TRUE(logged("point ',3' is not \"x,y\""));
    EXPECT_TRUE(logged("gid 'tile' is not a number"));
    EXPECT_TRUE(logged("a property without a name"));
    // One for the tile set, one for x, three for the points, one for the gid and one for the
    // property: no fault hides another.
    EXPECT_EQ(map->problems().size(), 7u);
}

// Reads many damaged copies of a sound map and ignores each single result, because null and a map
// with problems are both fine. What counts is that every call returns.
TEST_F(TmxTest, CutOrScrambledFilesNeverCrash) {
    // Under the sanitizers this catches any read past a buffer on the way.
    auto text = app_.engine().files().readText("stage.tmx");
    ASSERT_TRUE(text);
    int opened = 0;
    for (size_t cut = 0; cut < text->size(); cut += 5) {
        // The view is cut without copying, so no terminator stands at its end and the reader has
        // to go by the length.
        if (Map::parse(std::string_view(*text).substr(0, cut), tmx_test::kDir, "cut.tmx")) ++opened;
    }
    for (size_t at = 0; at < text->size(); at += 3) {
        // Start from a fresh copy each time, so that exactly one position is overwritten.
        std::string scrambled = *text;
        // Seven characters that matter to XML, numbers or lists. The step of 3 shares no factor
        // with 7, so the positions 0, 3, 6, 9 and on pick characters 0, 3, 6, 2 and so on through
        // all seven.
        scrambled[at] = "0<\"9-,="[at % 7];
        if (Map::parse(scrambled, tmx_test::kDir, "scrambled.tmx")) ++opened;
    }
    // Sanity: most single-character changes still leave a readable map.
    EXPECT_GT(opened, 0);
}
