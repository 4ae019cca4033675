/*
 * Checks the preferences store against a file under the writable path that a headless app
 * supplies. Values set on a store stay in memory until flush, and another store opened on the same
 * path shows what reached the disk. The cases cover typed reads, a flush with nothing to write, an
 * unreadable file that is moved aside, and a write that fails and is repeated later.
 */
#include <filesystem>
#include <fstream>

#include <gtest/gtest.h>

#include "engine/core/engine.h"
#include "engine/prefs/preferences.h"
#include "engine/testing/headless_app.h"

namespace fs = std::filesystem;

TEST(Preferences, SurviveAReopenWithTheirTypes) {
    eng_testing::HeadlessApp app;
    std::string path = app.writablePath() + "prefs.json";
    {
        eng::Preferences p(path);
        EXPECT_EQ(p.getInt("selectSaveIndex", 7), 7);  // default when absent
        p.setBool("MusicOn", false);
        p.setInt("selectSaveIndex", 2);
        p.setString("JPCfg", "1234");
        p.setDouble("volume", 0.75);
        p.setString("name", "\xe5\xa4\xa9 \"quoted\"");
        EXPECT_FALSE(fs::exists(path));  // nothing is written before flush
        ASSERT_TRUE(p.flush());
    }
    eng::Preferences q(path);
    EXPECT_FALSE(q.getBool("MusicOn", true));
    EXPECT_EQ(q.getInt("selectSaveIndex"), 2);
    EXPECT_EQ(q.getString("JPCfg"), "1234");
    EXPECT_DOUBLE_EQ(q.getDouble("volume"), 0.75);
    EXPECT_EQ(q.getString("name"), "\xe5\xa4\xa9 \"quoted\"");
    EXPECT_EQ(q.getString("selectSaveIndex"), "2");  // typed reads convert
    q.remove("JPCfg");
    ASSERT_TRUE(q.flush());
    // A fresh store reads the file again, so this checks the flushed removal and not what q holds
    // in memory.
    EXPECT_FALSE(eng::Preferences(path).contains("JPCfg"));
    EXPECT_EQ(app.teardown(), 0);
}

TEST(Preferences, FlushWritesOnlyWhenSomethingChanged) {
    eng_testing::HeadlessApp app;
    std::string path = app.writablePath() + "prefs.json";
    eng::Preferences p(path);
    p.setInt("a", 1);
    ASSERT_TRUE(p.flush());
    // With the file deleted, a write becomes visible: if the next flush wrote anything, the path
    // would exist again.
    fs::remove(path);
    p.setInt("a", 1);  // the same value: nothing changed
    ASSERT_TRUE(p.flush());
    EXPECT_FALSE(fs::exists(path));
    p.setInt("a", 2);
    ASSERT_TRUE(p.flush());
    EXPECT_TRUE(fs::exists(path));
    // The log counts calls, not changes: the middle setInt, which repeated the value 1, is in it
    // too.
    EXPECT_EQ(p.callLog().entries("prefs", "set").size(), 3u);
}

// A damaged file, or one nested deep enough to have overflowed the stack of
// a recursive parser at every launch, is moved aside before anything else.
TEST(Preferences, ACorruptFileIsKeptAsideAndTheStoreStartsEmpty) {
    const std::string corrupt = std::string(ZIB_FIXTURES_DIR) + "/engine/prefs_corrupt.json";
    for (bool deep : {false, true}) {
        eng_testing::HeadlessApp app;
        std::string path = app.writablePath() + "prefs.json";
        if (deep) {
            // The temporary stream closes at the end of this statement, so the whole file is on
            // disk before the store opens it.
            std::ofstream(path) << std::string(500000, '[');
        } else {
            fs::copy_file(corrupt, path);
        }
        eng::Preferences p(path);
        EXPECT_TRUE(p.getBool("MusicOn", true)) << "the default: nothing was read";
        EXPECT_TRUE(fs::exists(path + ".bad"));
        EXPECT_FALSE(fs::exists(path));
        EXPECT_EQ(app.countLog("prefs.json.bad"), 1u);
        p.setBool("MusicOn", false);
        ASSERT_TRUE(p.flush());
        // The stored false differs from the default true, so a value that was lost would show.
        EXPECT_FALSE(eng::Preferences(path).getBool("MusicOn", true));
        EXPECT_EQ(app.teardown(), 0);
    }
}

TEST(Preferences, AFailedWriteIsLoggedAndTriedAgainAtTheNextFlush) {
    eng_testing::HeadlessApp app;
    std::string path = app.writablePath() + "prefs.json";
    eng::Preferences p(path);
    p.setInt("selectSaveIndex", 3);
    // A folder where the file belongs: the rename over it fails.
    fs::create_directories(path + "/in-the-way");
    // Clearing here limits the count below to what the failing flush logs.
    app.clearLog();
    EXPECT_FALSE(p.flush());
    EXPECT_EQ(app.countLog("prefs.json cannot be written; 1 keys are kept"), 1u);
    fs::remove_all(path);
    // No setter ran since the failure, so this flush writes only if the failed one left the store
    // marked as changed.
    ASSERT_TRUE(p.flush());
    EXPECT_EQ(eng::Preferences(path).getInt("selectSaveIndex"), 3);
    EXPECT_EQ(app.teardown(), 0);
}

TEST(Preferences, TheEnginesStoreLivesUnderTheWritablePath) {
    eng_testing::HeadlessApp app;
    app.engine().preferences().setString("JPCfg", "1234");
    ASSERT_TRUE(app.engine().preferences().flush());
    EXPECT_TRUE(fs::exists(app.writablePath() + "prefs.json"));
    EXPECT_EQ(app.teardown(), 0);
}
