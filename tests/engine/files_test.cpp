/*
 * Checks how the engine's file service turns short names into full paths and how it reads, writes
 * and removes files. Each test starts from a fresh headless app with one content root on disk, and
 * the fixture hands that root and an ordered folder list to the service. A test then puts small
 * files under the root and asks the service for them by name, so the text that comes back tells
 * which copy was picked. Tear-down runs after the test body and fails the test if the app reports
 * anything left alive.
 */
#include <filesystem>

#include <gtest/gtest.h>

#include "engine/core/engine.h"
#include "engine/testing/headless_app.h"

namespace fs = std::filesystem;

namespace {

// A content root with the game's 23 search folders.
class FilesTest : public ::testing::Test {
protected:
    void SetUp() override {
        root_ = app_.dataDir() + "/content";
        for (const char* d : kPaths) fs::create_directories(root_ + "/" + d);
        app_.engine().files().setResourceRoots({root_});
        std::vector<std::string> paths(std::begin(kPaths), std::end(kPaths));
        app_.engine().files().setSearchPaths(paths);
    }
    void TearDown() override { EXPECT_EQ(app_.teardown(), 0); }

    // Writes straight to disk under the content root, past the search paths. A failed write ends
    // only this helper, because a fatal gtest assertion returns from the function it stands in.
    void put(const std::string& rel, const std::string& text) {
        ASSERT_TRUE(eng::Files::writeFileAtomic(root_ + "/" + rel, text));
    }

    // The order is the priority: "sound" stands before "sound/effect", and both stand before
    // "projectile".
    static constexpr const char* kPaths[] = {
        "map",    "map/spine", "map/tile",     "ui",           "uicfg",    "config", "temp",  "player",
        "effect", "shader",    "mob",          "frame",        "fonts",    "sound",  "sound/common",
        "sound/effect",        "sound/ui",     "reactor",      "spine",    "icon",   "particles", "npc",
        "projectile"};
    eng_testing::HeadlessApp app_;
    std::string root_;
};

}  // namespace

TEST_F(FilesTest, TheEarlierSearchPathWins) {
    put("sound/effect/hit.mp3", "effect");
    put("sound/hit.mp3", "sound");
    put("projectile/hit.mp3", "projectile");
    eng::Files& files = app_.engine().files();
    // All three copies exist by now, and the one in "sound" wins although it was written second.
    // List order decides, not the order of creation.
    EXPECT_EQ(files.fullPathFor("hit.mp3"), root_ + "/sound/hit.mp3");
    EXPECT_EQ(files.readText("hit.mp3").value_or(""), "sound");
    // The root itself comes after every search path.
    put("splash.png", "root");
    put("ui/splash.png", "ui");
    EXPECT_EQ(files.readText("splash.png").value_or(""), "ui");
    put("only_at_root.txt", "top");
    EXPECT_EQ(files.readText("only_at_root.txt").value_or(""), "top");
    // Names with folders resolve under search paths too.
    put("map/tile/level1.tmx", "tmx");
    // Joined to the search path "map", this name gives map/tile/level1.tmx.
    EXPECT_EQ(files.readText("tile/level1.tmx").value_or(""), "tmx");
}

TEST_F(FilesTest, ACachedHitIsForgottenWhenTheFileGoes) {
    eng::Files& files = app_.engine().files();
    // An empty string means not found, and a miss must not be remembered, or the file added next
    // would stay invisible.
    EXPECT_EQ(files.fullPathFor("late.json"), "");
    put("config/late.json", "{}");  // added after a failed look-up
    EXPECT_EQ(files.fullPathFor("late.json"), root_ + "/config/late.json");
    EXPECT_TRUE(files.remove(root_ + "/config/late.json"));
    EXPECT_EQ(files.fullPathFor("late.json"), "");
    EXPECT_FALSE(files.readBytes("late.json"));
}

TEST_F(FilesTest, AbsoluteNamesAndWritableFiles) {
    eng::Files& files = app_.engine().files();
    EXPECT_EQ(files.writablePath(), app_.writablePath());
    ASSERT_TRUE(files.writeText("saves/slot.txt", "one"));
    // A relative name was written under the writable path, which already ends in a separator, so
    // none is added here.
    std::string full = app_.writablePath() + "saves/slot.txt";
    EXPECT_TRUE(files.exists(full));
    EXPECT_EQ(files.readText(full).value_or(""), "one");
    ASSERT_TRUE(files.writeText(full, "two"));  // replaced atomically
    EXPECT_EQ(files.readText(full).value_or(""), "two");
    // No temporary file is left behind.
    size_t entries = 0;
    for (auto& e : fs::directory_iterator(app_.writablePath() + "saves")) {
        (void)e;
        ++entries;
    }
    // The one entry is slot.txt itself, after two writes to it.
    EXPECT_EQ(entries, 1u);
    EXPECT_FALSE(files.exists(app_.writablePath() + "nothing"));
    EXPECT_EQ(files.fullPathFor(""), "");
}
