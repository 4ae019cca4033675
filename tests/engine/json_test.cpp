// The one reader of outside JSON: iterative, capped in size and in depth.
#include <gtest/gtest.h>

#include <string>

#include "engine/format/json.h"

namespace {

// The number of opening brackets is exactly the depth: 2 levels give "[[]]" when closed and "[["
// when not.
std::string nested(size_t levels, bool closed) {
    std::string text(levels, '[');
    if (closed) text += std::string(levels, ']');
    return text;
}

}  // namespace

TEST(Json, ParsesWhatFitsItsCapsAndRefusesTheRestWithAReason) {
    // For a refused text, why needs to be only a part of the reason given; for an accepted one the
    // reason must stay empty.
    struct Case {
        const char* label;
        std::string text;
        size_t maxBytes;
        unsigned maxDepth;
        bool ok;
        const char* why;
    };
    // Both caps are inclusive. "[1,2]" is 5 bytes and passes a cap of 5, while one trailing space
    // makes it 6 and fails; 8 levels pass a cap of 8 and 9 do not.
    const Case cases[] = {
        {"an object", R"({"a": [1, 2.5, "x", true, null, {"b": {}}]})", 1024, 8, true, ""},
        {"at the size cap", "[1,2]", 5, 8, true, ""},
        {"over the size cap", "[1,2] ", 5, 8, false, "6 bytes, more than the 5 allowed"},
        {"at the depth cap", nested(8, true), 1024, 8, true, ""},
        {"one level deeper", nested(9, true), 1024, 8, false, "nested deeper than 8 levels"},
        {"objects count as levels", R"({"a":{"b":{"c":1}}})", 1024, 2, false, "nested deeper"},
        {"not JSON", "{\"a\": }", 1024, 8, false, "Invalid value"},
        {"trailing text", "{} x", 1024, 8, false, "must not be followed by other values"},
        {"empty", "", 1024, 8, false, "The document is empty"},
        {"a bare number", "42", 1024, 8, true, ""},
    };
    for (const Case& c : cases) {
        rapidjson::Document doc;
        std::string why;
        EXPECT_EQ(eng::json::parse(c.text, doc, c.maxBytes, &why, c.maxDepth), c.ok) << c.label;
        if (c.ok) {
            EXPECT_TRUE(why.empty()) << c.label;
        } else {
            EXPECT_NE(why.find(c.why), std::string::npos) << c.label << ": " << why;
            EXPECT_TRUE(doc.IsNull()) << c.label;
        }
    }
}

// A reply of 500,000 unclosed "[" once overflowed the stack of the recursive
// parser; closed or not, a deep text is refused without recursion.
TEST(Json, HostileNestingIsRefusedWithoutExhaustingTheStack) {
    // No depth is passed, so the default of 512 applies. The 513th bracket, at offset 512 counted
    // from 0, is the first one too deep. The closed text is 1,000,000 bytes and must fit the size
    // cap, or size would be the reason given.
    for (bool closed : {false, true}) {
        rapidjson::Document doc;
        std::string why;
        EXPECT_FALSE(
            eng::json::parse(nested(500000, closed), doc, eng::json::kMaxDocumentBytes, &why));
        EXPECT_NE(why.find("nested deeper than 512 levels at offset 512"), std::string::npos)
            << why;
    }
}

TEST(Json, AFailedParseLeavesNothingOfWhatTheDocumentHeld) {
    rapidjson::Document doc;
    ASSERT_TRUE(eng::json::parse(R"({"kept": 1})", doc, 64));
    ASSERT_TRUE(doc.HasMember("kept"));
    // The text breaks off inside an array. The document must then hold neither the earlier "kept"
    // nor the half-read "half", and must still be usable for the next parse.
    EXPECT_FALSE(eng::json::parse(R"({"half": [)", doc, 64));
    EXPECT_TRUE(doc.IsNull());
    ASSERT_TRUE(eng::json::parse(R"({"again": 2})", doc, 64));
    EXPECT_EQ(doc["again"].GetInt(), 2);
}
