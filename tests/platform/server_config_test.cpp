// The game server's settings: the documents they come from, the host rules,
// and the key kept out of the log.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "engine/testing/headless_app.h"
#include "platform/server_config.h"

namespace {

using zib::ServerConfig;

TEST(ServerConfigTest, HostRules) {
    const std::pair<const char*, const char*> cases[] = {
        {"https://game.example.com", "https://game.example.com"},
        {"https://game.example.com/", "https://game.example.com"},
        {"https://game.example.com:8443/zib//", "https://game.example.com:8443/zib"},
        {"http://127.0.0.1:8080", "http://127.0.0.1:8080"},
        {"http://localhost:9", "http://localhost:9"},
        {"http://[::1]:9/", "http://[::1]:9"},
        {"http://game.example.com", nullptr},  // in clear off this machine
        {"ftp://127.0.0.1", nullptr},
        {"https://game.example.com/?db=1", nullptr},
        {"https://game.example.com/#x", nullptr},
        {"game.example.com", nullptr},
        {"https://", nullptr},
        {"", nullptr},
    };
    for (const auto& [url, want] : cases) {
        std::string error;
        auto got = ServerConfig::normaliseHost(url, error);
        if (want) {
            ASSERT_TRUE(got.has_value()) << url << ": " << error;
            EXPECT_EQ(*got, want);
        } else {
            EXPECT_FALSE(got.has_value()) << url;
            EXPECT_FALSE(error.empty()) << url;
        }
    }
}

class ServerConfigFiles : public ::testing::Test {
protected:
    void SetUp() override {
        content_ = app_.dataDir() + "/content";
        std::filesystem::create_directories(content_);
        app_.engine().files().setResourceRoots({content_});
    }
    void write(const std::string& path, const std::string& text) { std::ofstream(path) << text; }

    eng_testing::HeadlessApp app_;
    std::string content_;
};

// The shipped document, then the one in the writable folder member by
// member; members of the wrong type and refused hosts are skipped.
TEST_F(ServerConfigFiles, LaterDocumentsOverrideMemberByMember) {
    EXPECT_EQ(ServerConfig::load(app_.engine().files()).host, "") << "nothing built in";
    write(content_ + "/server.json",
          R"({"host": "https://game.example.com/", "key": "shipped-key-0123456", "db": "zib"})");
    write(app_.writablePath() + "server.json", R"({"key": "local-key-0123456789", "db": 7})");
    ServerConfig c = ServerConfig::load(app_.engine().files());
    EXPECT_EQ(c.host, "https://game.example.com");
    EXPECT_EQ(c.key, "local-key-0123456789");
    EXPECT_EQ(c.db, "zib") << "a db that is not a text is skipped";

    write(app_.writablePath() + "server.json", R"({"host": "http://game.example.com"})");
    EXPECT_EQ(ServerConfig::load(app_.engine().files()).host, "https://game.example.com")
        << "a refused host leaves the one before";
    write(app_.writablePath() + "server.json", R"({"host": ""})");
    EXPECT_EQ(ServerConfig::load(app_.engine().files()).host, "");

    const std::string deep = "{\"host\": " + std::string(300000, '[');
    for (std::string bad : {"not json", "[1]", "{\"host\": ", deep.c_str()}) {
        write(app_.writablePath() + "server.json", bad);
        ServerConfig kept = ServerConfig::load(app_.engine().files());
        EXPECT_EQ(kept.key, "shipped-key-0123456") << bad.substr(0, 20);
        EXPECT_EQ(kept.host, "https://game.example.com") << bad.substr(0, 20);
    }
    for (const auto& line : app_.logLines()) {
        EXPECT_EQ(line.text.find("shipped-key"), std::string::npos) << line.text;
        EXPECT_EQ(line.text.find("local-key"), std::string::npos) << line.text;
    }
}

// The game option names the database; a document that names one (an empty
// text too) keeps its own, one of the wrong type does not count.
TEST_F(ServerConfigFiles, TheGameOptionNamesTheDatabaseUnlessADocumentDoes) {
    struct Case {
        const char* document;
        const char* db;
    };
    const Case cases[] = {
        {nullptr, "opt"},
        {R"({"key": "k-0123456789abcdef"})", "opt"},
        {R"({"db": "zib"})", "zib"},
        {R"({"db": ""})", ""},
        {R"({"db": 7})", "opt"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.document ? c.document : "no document");
        std::filesystem::remove(app_.writablePath() + "server.json");
        if (c.document) write(app_.writablePath() + "server.json", c.document);
        ServerConfig config = ServerConfig::load(app_.engine().files());
        config.useOptionDb("opt");
        EXPECT_EQ(config.db, c.db);
    }
}

// A key of the wrong type is named in the log, never shown.
TEST_F(ServerConfigFiles, AKeyOfTheWrongTypeIsSkippedUnshown) {
    write(app_.writablePath() + "server.json", R"({"key": ["secret-key-012345678"]})");
    ServerConfig c = ServerConfig::load(app_.engine().files());
    EXPECT_EQ(c.key, "");
    EXPECT_GE(app_.countLog("\"key\" is not a text"), 1u);
    EXPECT_EQ(app_.countLog("secret-key"), 0u);
}

}  // namespace
