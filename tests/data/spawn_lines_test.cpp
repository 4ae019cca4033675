// The spawn lines of the level tables: lines, mob, character and reactor
// entries, and portal links.
#include <gtest/gtest.h>

#include "engine/base/log.h"
#include "world/spawn_data.h"

namespace {

using zib::SpawnMob;

// Collects the log lines written while it lives. The sink captures this, so the object has to stay
// where it was built: a copy would not receive lines, and the destructor installs an empty sink so
// that no pointer to a dead object remains.
class QuietLog {
public:
    QuietLog() {
        eng::setLogSink([this](eng::LogLevel, std::string_view, std::string_view line) {
            lines.emplace_back(line);
        });
    }
    ~QuietLog() { eng::setLogSink({}); }
    std::vector<std::string> lines;
};

}  // namespace

TEST(SpawnLines, SplitLinesKeepsInnerBlankLinesAndDropsTrailingOnes) {
    struct Case {
        const char* text;
        std::vector<std::string> lines;
    };
    const Case cases[] = {
        {"", {}},
        {"a", {"a"}},
        {"a\nb", {"a", "b"}},
        {"a\n\nb", {"a", "", "b"}},
        {"a\nb\n\n\n", {"a", "b"}},
        {"\n\n", {}},
        {"\na", {"", "a"}},
    };
    for (const Case& c : cases) {
        // The vector starts out filled to show that splitLines replaces its contents; with
        // appending, even the empty text would leave one line behind.
        std::vector<std::string> out = {"left over"};
        zib::splitLines(c.text, out);
        EXPECT_EQ(out, c.lines) << '"' << c.text << '"';
    }
}

// The third field is in milliseconds and delay in seconds, so 1500 reads as 1.5 and 250 as 0.25.
// Fields left off the end fall back to facing -1, entry type 0 and an empty name.
TEST(SpawnLines, MobLinesReadTheirFieldsWithDefaults) {
    struct Case {
        const char* line;
        int mobId, spawnIndex;
        float delay;
        int facing, entryType;
        const char* entryName;
    };
    const Case cases[] = {
        {"1203,2,1500", 1203, 2, 1.5f, -1, 0, ""},
        {"1203,2,0,1,3,born", 1203, 2, 0.0f, 1, 3, "born"},
        // Facing 0 reads as left, as a missing one does.
        {"7,1,250,0,2", 7, 1, 0.25f, -1, 2, ""},
        {"7,1,250,-1", 7, 1, 0.25f, -1, 0, ""},
        // A blank line (inside a wave) gives an entry of zeros.
        {"", 0, 0, 0.0f, -1, 0, ""},
    };
    for (const Case& c : cases) {
        const SpawnMob m = zib::parseMob(c.line);
        EXPECT_EQ(m.mobId, c.mobId) << c.line;
        EXPECT_EQ(m.spawnIndex, c.spawnIndex) << c.line;
        EXPECT_FLOAT_EQ(m.delay, c.delay) << c.line;
        EXPECT_EQ(m.facing, c.facing) << c.line;
        EXPECT_EQ(m.entryType, c.entryType) << c.line;
        EXPECT_EQ(m.entryName, c.entryName) << c.line;
    }
}

// Two fields are too few for a mob line, yet the ones present are still read; the delay stays 0
// and a single log line quotes the text.
TEST(SpawnLines, AShortMobLineIsLoggedAndReadsZeros) {
    QuietLog log;
    const SpawnMob m = zib::parseMob("1203,2");
    EXPECT_EQ(m.mobId, 1203);
    EXPECT_EQ(m.spawnIndex, 2);
    EXPECT_EQ(m.delay, 0.0f);
    ASSERT_EQ(log.lines.size(), 1u);
    EXPECT_NE(log.lines[0].find("1203,2"), std::string::npos);
}

TEST(SpawnLines, WavesOfMobLinesEndingInBlankLinesHaveNoEmptyEntries) {
    std::vector<SpawnMob> wave;
    zib::fillMobs("1,0,0\n2,1,500\n\n", wave);
    ASSERT_EQ(wave.size(), 2u);
    EXPECT_EQ(wave[1].mobId, 2);
    // The vector still holds two mobs here: empty text neither adds an entry of zeros nor clears
    // what is there.
    zib::fillMobs("", wave);
    EXPECT_EQ(wave.size(), 2u);
}

// Without a fourth field, facing stays 0 here, unlike a mob's, which becomes -1. Rotation is the
// fifth field and stays 0 without it.
TEST(SpawnLines, CharacterLinesTakeFacingAndRotationOnlyWhenGiven) {
    std::vector<zib::SpawnNpc> out;
    zib::parseNpc("", out);
    EXPECT_TRUE(out.empty());
    zib::parseNpc("3001,0,500\n3002,1,0,-1\n3003,2,0,1,22.5", out);
    ASSERT_EQ(out.size(), 3u);
    EXPECT_EQ(out[0].npcId, 3001);
    EXPECT_FLOAT_EQ(out[0].delay, 0.5f);
    EXPECT_EQ(out[0].facing, 0);
    EXPECT_EQ(out[0].rotation, 0.0f);
    EXPECT_EQ(out[1].spawnIndex, 1);
    EXPECT_EQ(out[1].facing, -1);
    EXPECT_EQ(out[1].rotation, 0.0f);
    EXPECT_EQ(out[2].facing, 1);
    EXPECT_FLOAT_EQ(out[2].rotation, 22.5f);
}

TEST(SpawnLines, ReactorLinesNeedThreeFields) {
    QuietLog log;
    std::vector<zib::SpawnReactor> out;
    // The middle line has two fields, so it yields one log line and no entry, and 4003 moves up to
    // index 1. The extra 9 on the last line is ignored without a log line.
    zib::parseReactos("4001,0,crate\n4002,1\n4003,2,chest,9", out);
    ASSERT_EQ(out.size(), 2u);
    EXPECT_EQ(out[0].reactorId, 4001);
    EXPECT_EQ(out[0].name, "crate");
    EXPECT_EQ(out[1].reactorId, 4003);
    EXPECT_EQ(out[1].spawnIndex, 2);
    EXPECT_EQ(out[1].name, "chest");
    EXPECT_EQ(log.lines.size(), 1u);
}

TEST(SpawnLines, PortalLinksNeedANameAndATargetOfTwoFields) {
    struct Case {
        const char* name;
        const char* target;
        bool linked;
    };
    const Case cases[] = {
        {"door", "2,gate", true},
        {"exit", "0,worldMap", true},
        // A scene id alone: the portal leads nowhere.
        {"door", "2", false},
        {"door", "", false},
        {"", "2,gate", false},
    };
    // Keeps whatever parsePortals logs for the rejected links out of the test output; its lines
    // are not checked.
    QuietLog log;
    for (const Case& c : cases) {
        std::vector<zib::PortalData> out;
        zib::parsePortals(c.name, c.target, out);
        ASSERT_EQ(out.size(), c.linked ? 1u : 0u) << c.name << " -> " << c.target;
        if (c.linked) {
            EXPECT_EQ(out[0].name, c.name);
        }
    }
    std::vector<zib::PortalData> out;
    zib::parsePortals("door", "2,gate", out);
    EXPECT_EQ(out[0].targetScene, 2);
    EXPECT_EQ(out[0].targetPortal, "gate");
}
