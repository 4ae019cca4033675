// The JSON dump shows what the game reads, not what the file says.
#include <gtest/gtest.h>
#include <rapidjson/document.h>

#include "engine/tmx/tmx_json.h"
#include "engine/tmx/tmx_map.h"
#include "tmx/tmx_test_env.h"

using eng::tmx::Map;
using tmx_test::TmxTest;

namespace {

// Finds the first entry with this name. A missing name records a failure without ending the test,
// and the null value is static so that the returned reference stays valid after the call.
const rapidjson::Value& named(const rapidjson::Value& list, const char* name) {
    for (const auto& e : list.GetArray()) {
        if (std::string(e["name"].GetString()) == name) return e;
    }
    static const rapidjson::Value none;
    ADD_FAILURE() << "no entry named " << name;
    return none;
}

}  // namespace

TEST_F(TmxTest, DumpShowsConvertedObjectsFlipsAndCells) {
    auto map = Map::open("stage.tmx");
    ASSERT_TRUE(map);
    // Both layouts must parse to the same values, as pretty printing may change only the white
    // space.
    for (bool pretty : {true, false}) {
        SCOPED_TRACE(pretty);
        rapidjson::Document doc;
        // Parse copies the text into the document, so the temporary string may go at the end of
        // this statement.
        doc.Parse(eng::tmx::toJson(*map, {.cells = true, .pretty = pretty}).c_str());
        ASSERT_FALSE(doc.HasParseError());
        EXPECT_EQ(doc["pixelHeight"].GetInt(), 320);
        EXPECT_TRUE(doc["problems"].GetArray().Empty());

        const auto& ports = named(doc["objectGroups"], "port")["objects"];
        EXPECT_EQ(ports[0]["y"].GetDouble(), 96);  // measured from the bottom
        // The type stays the string of the file and is not turned into the number 1.
        EXPECT_STREQ(ports[0]["type"].GetString(), "1.0");
        EXPECT_EQ(ports[1]["x"].GetDouble(), 10.5);
        const auto& stone = named(doc["objectGroups"], "layer4")["objects"][0];
        // GetInt, unlike GetDouble, demands a number written as an integer, so this also checks
        // that whole values carry no fraction.
        EXPECT_EQ(stone["y"].GetInt(), 64);
        EXPECT_EQ(stone["gid"].GetInt(), 10);
        const auto& border = named(doc["objectGroups"], "borderline")["objects"][0];
        EXPECT_EQ(border["polylinePoints"][1]["y"].GetInt(), 20);

        const auto& layer5 = named(doc["layers"], "layer5");
        // Only flipped cells are listed here. The one at column 3, row 7 shows up again below as
        // plain gid 2, so the two parts together restore the full cell.
        ASSERT_EQ(layer5["flips"].Size(), 1u);
        EXPECT_EQ(layer5["flips"][0]["column"].GetInt(), 3);
        EXPECT_EQ(layer5["flips"][0]["row"].GetInt(), 7);
        EXPECT_STREQ(layer5["flips"][0]["flags"].GetString(), "H");
        // Cells are the gids without flags, rows from the top.
        EXPECT_EQ(layer5["cells"][7][3].GetUint(), 2u);
        EXPECT_EQ(layer5["cells"][9][0].GetUint(), 1u);
        EXPECT_EQ(layer5["usedCells"].GetInt(), 21);
        EXPECT_EQ(named(doc["layers"], "layer1")["opacity"].GetDouble(), 0.75);

        const auto& forest = named(doc["tileSets"], "forest");
        EXPECT_STREQ(forest["scheme"].GetString(), "forest.png");
        EXPECT_EQ(forest["tiles"][2]["gid"].GetInt(), 12);
        EXPECT_STREQ(forest["tiles"][2]["frame"].GetString(), "forest/bush.png");
    }
}

// Leaving out the cells must not change the summary: usedCells is still counted from the layer and
// written.
TEST_F(TmxTest, DumpCanLeaveOutCellsAndListsProblems) {
    auto map = Map::open("missing_set.tmx");
    ASSERT_TRUE(map);
    rapidjson::Document doc;
    doc.Parse(eng::tmx::toJson(*map, {.cells = false}).c_str());
    ASSERT_FALSE(doc.HasParseError());
    EXPECT_FALSE(doc["layers"][0].HasMember("cells"));
    EXPECT_EQ(doc["layers"][0]["usedCells"].GetInt(), 2);
    ASSERT_EQ(doc["problems"].Size(), 1u);
    EXPECT_NE(std::string(doc["problems"][0].GetString()).find("sets/absent.tsx"),
              std::string::npos);
}

TEST_F(TmxTest, DumpShowsPathsRelativeToTheMapsFolder) {
    // Both maps are needed. The problem text of missing_set.tmx quotes the full path of the absent
    // tile set, so the folder must be taken out of messages as well as path fields.
    for (const char* file : {"missing_set.tmx", "stage.tmx"}) {
        SCOPED_TRACE(file);
        auto map = Map::openPath(tmx_test::kDir + "/" + file);
        ASSERT_TRUE(map);
        rapidjson::Document doc;
        doc.Parse(eng::tmx::toJson(*map, {.cells = false, .relativeTo = tmx_test::kDir}).c_str());
        ASSERT_FALSE(doc.HasParseError());
        EXPECT_STREQ(doc["map"].GetString(), file);
        // Searches the whole dump, so a path in any field would be caught, including one added
        // later.
        const std::string text = eng::tmx::toJson(*map, {.relativeTo = tmx_test::kDir});
        EXPECT_EQ(text.find(tmx_test::kDir), std::string::npos) << text;
    }
    auto map = Map::openPath(tmx_test::kDir + "/stage.tmx");
    rapidjson::Document doc;
    doc.Parse(eng::tmx::toJson(*map, {.relativeTo = tmx_test::kDir}).c_str());
    bool sawPicture = false;
    for (const auto& set : doc["tileSets"].GetArray()) {
        // A set without a picture path has nothing to check here.
        if (!set.HasMember("imagePath")) continue;
        sawPicture = true;
        EXPECT_NE(set["imagePath"].GetString()[0], '/') << set["imagePath"].GetString();
    }
    // Without this the test would pass with nothing checked if no set had a picture path.
    EXPECT_TRUE(sawPicture);
}
