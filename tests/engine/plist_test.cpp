/*
 * Reads and writes property lists and checks that values keep their type, text and order on the
 * way. Two tests start from the same fixture document, one checking its values and one sending it
 * through our writer and back. Another builds a map of awkward values in memory. The last one
 * feeds broken documents to the app's file reader instead of the parser, because it also checks
 * the log.
 */
#include <gtest/gtest.h>

#include "engine/core/engine.h"
#include "engine/format/plist.h"
#include "engine/testing/headless_app.h"

using eng::Value;
using eng::ValueMap;

namespace {

// Paths start from a directory macro that is not defined here, so the build has to supply it.
std::string fixture(const char* name) { return std::string(ZIB_FIXTURES_DIR) + "/engine/" + name; }

}  // namespace

TEST(Plist, ReadsADocumentMadeByAnotherWriter) {
    auto bytes = eng::Files::readFile(fixture("other_writer.plist"));
    ASSERT_TRUE(bytes);
    // Filled by the parser and printed by the assertion, so a failed parse shows its reason.
    std::string error;
    auto root = eng::plist::parse(*bytes, &error);
    ASSERT_TRUE(root) << error;
    const ValueMap& m = root->asValueMap();
    EXPECT_EQ(m.at("name").str(), "Hero & <Co>");
    EXPECT_EQ(m.at("level").type(), Value::Type::Int);
    EXPECT_EQ(m.at("level").asInt(), 12);
    // This is 2^53 + 1, which a double cannot hold; going through one would give a number ending
    // in 992.
    EXPECT_EQ(m.at("big").asInt64(), 9007199254740993LL);
    EXPECT_DOUBLE_EQ(m.at("ratio").asDouble(), 0.5);
    EXPECT_EQ(m.at("negative").asInt(), -3);
    EXPECT_TRUE(m.at("enabled").asBool());
    EXPECT_EQ(m.at("hidden").type(), Value::Type::Bool);
    EXPECT_EQ(m.at("born").str(), "2026-01-01T08:00:00Z");
    // The length is given because the data starts with a zero byte, where a plain C string would
    // end.
    EXPECT_EQ(m.at("blob").str(), std::string("\x00\x01\xffzib", 6));
    EXPECT_EQ(m.at("empty").str(), "");
    EXPECT_EQ(m.at("unicode").str(), "\xe5\xa4\xa9\xe4\xb8\x8b");
    const auto& tags = m.at("tags").asValueVector();
    ASSERT_EQ(tags.size(), 5u);
    EXPECT_EQ(tags[3].asValueMap().at("inner").str(), "x");
    EXPECT_TRUE(tags[4].isVector());
    // Document order, not sorted.
    std::string keys;
    // A sorted map would give amz.
    for (const auto& [k, v] : m.at("nested").asValueMap()) keys += k;
    EXPECT_EQ(keys, "zam");
}

TEST(Plist, OurWriterRoundTripsWhatWeRead) {
    auto bytes = eng::Files::readFile(fixture("other_writer.plist"));
    ASSERT_TRUE(bytes);
    auto first = eng::plist::parse(*bytes);
    ASSERT_TRUE(first);
    std::string written = eng::plist::write(*first);
    auto second = eng::plist::parse(written);
    ASSERT_TRUE(second);
    // Compares the values and not the text, since two writers may lay out the same document
    // differently.
    EXPECT_EQ(*first, *second);
    // Bytes that are no XML text travel as data.
    EXPECT_NE(written.find("<data>AAH/emli</data>"), std::string::npos);
}

TEST(Plist, WriterKeepsTextsThatLookSpecial) {
    ValueMap m;
    m.set("spaces", "   ");
    // The text already contains an entity, so its ampersand must be escaped in turn; otherwise it
    // would come back as a bare ampersand.
    m.set("markup", "<b>&amp;</b>");
    m.set("newline", "a\nb");
    m.set("real", 1.25);
    // Has no fraction, yet must come back as a Double and not as an Int.
    m.set("whole", 3.0);
    // An empty value reads back as empty text; its type after the round trip is not checked.
    m.set("none", Value());
    auto back = eng::plist::parse(eng::plist::write(Value(m)));
    ASSERT_TRUE(back);
    const ValueMap& r = back->asValueMap();
    EXPECT_EQ(r.at("spaces").str(), "   ");
    EXPECT_EQ(r.at("markup").str(), "<b>&amp;</b>");
    EXPECT_EQ(r.at("newline").str(), "a\nb");
    EXPECT_DOUBLE_EQ(r.at("real").asDouble(), 1.25);
    EXPECT_EQ(r.at("whole").type(), Value::Type::Double);
    EXPECT_EQ(r.at("none").str(), "");
}

TEST(Plist, BadDocumentsGiveAnEmptyMapAndOneLineNamingTheFile) {
    // Opens the plist element without closing it, so each case adds its own ending or leaves it
    // out.
    const char* head = "<?xml version=\"1.0\"?><plist version=\"1.0\">";
    const std::string cases[] = {
        std::string(head) + "<dict><key>a</key><integer>1</integer>",                  // truncated
        std::string(head) + "<dict><key>a</key><color>red</color></dict></plist>",      // unknown element
        std::string(head) + "<dict><key>a</key></dict></plist>",                        // key without value
        std::string(head) + "<dict><integer>1</integer></dict></plist>",                // value without key
        std::string(head) + "<dict><key>a</key><integer>1x</integer></dict></plist>",   // bad integer
        std::string(head) + "<dict><key>a</key><real>abc</real></dict></plist>",        // bad real
        std::string(head) + "<array><string>a</string></array></plist>",                // root not a dict
        std::string(head) + "<dict><key>a</key><data>!!</data></dict></plist>",         // bad base64
        std::string(head) + "</plist>",                                                 // empty
        "not xml at all",
        "<dict><key>a</key><string>b</string></dict>",                                  // no plist root
    };
    eng_testing::HeadlessApp app;
    for (const auto& doc : cases) {
        SCOPED_TRACE(doc);
        // All cases use the same file name, so the log is cleared each time to count the lines of
        // this document alone.
        app.clearLog();
        ASSERT_TRUE(app.engine().files().writeText("bad.plist", doc));
        ValueMap m = app.engine().files().readValueMap(app.writablePath() + "bad.plist");
        EXPECT_TRUE(m.empty());
        // Exactly one line: 0 would hide the failure, and 2 would report it twice.
        EXPECT_EQ(app.countLog("bad.plist"), 1u);
    }
    EXPECT_EQ(app.teardown(), 0);
}
