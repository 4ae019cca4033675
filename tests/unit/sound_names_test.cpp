// The grouped sound names: pickers that never repeat their own last pick,
// the names a battle preloads, and what a skeleton "sound" event plays.
#include <gtest/gtest.h>

#include <cstdlib>
#include <functional>
#include <set>
#include <string>
#include <vector>

#include "unit/sound_names.h"

namespace {

// Ties a picker to the names it may return, so one loop can test them all.
struct Picker {
    const char* name;
    std::function<std::string()> pick;
    std::vector<std::string> group;
};

std::vector<Picker> pickers() {
    // Generic, because the name groups may differ in type and length. Copying them into vectors of
    // strings gives the table one common type.
    auto all = [](const auto& names) {
        return std::vector<std::string>(names.begin(), names.end());
    };
    return {
        {"sword", zib::getSwordSound, all(zib::sword)},
        {"swordthrow", zib::getSwordthrowSound, all(zib::swordthrow)},
        {"warior", zib::getWariorSound, all(zib::warior)},
        {"warior_special", zib::getWariorSpSound, all(zib::wariorSp)},
        {"arrow", zib::getArrowSound, all(zib::arrow)},
        {"shoot", zib::getShootSound, all(zib::shoot)},
        {"nvyao_atk", zib::getNvyaoAtkSound, all(zib::nvyao_atk)},
        {"nvyao_satk", zib::getNvYaoSatkSound, all(zib::nvyao_satk)},
        {"arrow hit", zib::getArrowHitSound, all(zib::arrowHit)},
    };
}

}  // namespace

TEST(SoundNames, APickerNeverRepeatsItsLastPickAndReachesItsWholeGroup) {
    srand48(37);
    for (const Picker& p : pickers()) {
        SCOPED_TRACE(p.name);
        // The first pick is only remembered, not compared, because a picker keeps its last name
        // from whatever ran before this test.
        std::string last = p.pick();
        std::set<std::string> seen{last};
        for (int i = 0; i < 1000; ++i) {
            const std::string next = p.pick();
            // This can hold only for a group of two or more names, and the hit sound, which is
            // always the same name, is therefore not in the table.
            ASSERT_NE(next, last);
            ASSERT_NE(std::find(p.group.begin(), p.group.end(), next), p.group.end()) << next;
            seen.insert(next);
            last = next;
        }
        // Every pick was found in the group, so equal sizes mean that the whole group was reached.
        EXPECT_EQ(seen.size(), p.group.size());
    }
}

TEST(SoundNames, PickersKeepTheirOwnLastPick) {
    srand48(5);
    // Interleaved, each picker still avoids only its own previous name.
    std::string sword = zib::getSwordSound();
    std::string arrow = zib::getArrowSound();
    for (int i = 0; i < 200; ++i) {
        // With one shared memory the arrow pick would overwrite the sword's last name, and the
        // sword could then repeat itself within these 200 rounds.
        const std::string s = zib::getSwordSound();
        const std::string a = zib::getArrowSound();
        EXPECT_NE(s, sword);
        EXPECT_NE(a, arrow);
        sword = s;
        arrow = a;
    }
    // The hit sound is the exception: it has a single name and repeats it.
    EXPECT_EQ(zib::getHitSound(), "hit2");
    EXPECT_EQ(zib::getHitSound(), "hit2");
}

TEST(SoundNames, ABattlePreloadsTwentySixNames) {
    std::set<std::string> names;
    zib::getSoundArr(names);
    EXPECT_EQ(names.size(), 26u);
    for (const char* n : {"swordthrow1", "warior4", "warior_special2", "arrow3", "shoot", "shoot3",
                          "nvyao_atk1", "nvyao_satk4"})
        EXPECT_TRUE(names.contains(n)) << n;
    // Sword and hit sounds are not among them.
    EXPECT_FALSE(names.contains("sword1"));
    EXPECT_FALSE(names.contains("hit5"));
    // Into a set that holds names already: they stay, nothing doubles.
    std::set<std::string> more{"swing", "arrow1"};
    zib::getSoundArr(more);
    EXPECT_EQ(more.size(), 27u);
}

TEST(SoundNames, SoundEventsNameAGroupOrTheirOwnSound) {
    srand48(11);
    struct Case {
        const char* text;
        std::vector<std::string> group;
    };
    auto all = [](const auto& names) {
        return std::vector<std::string>(names.begin(), names.end());
    };
    // A group's name gives one of its members, and other text comes back unchanged. The whole text
    // has to match: "swordthrow" must not be taken for "sword", and "sword1" stays itself although
    // it belongs to a group.
    const Case cases[] = {
        {"sword", all(zib::sword)},
        {"swordthrow", all(zib::swordthrow)},
        {"warior", all(zib::warior)},
        {"warior_special", all(zib::wariorSp)},
        {"arrow", all(zib::arrow)},
        {"shoot", all(zib::shoot)},
        {"nvyao_atk", all(zib::nvyao_atk)},
        {"nvyao_satk", all(zib::nvyao_satk)},
        {"swing", {"swing"}},
        {"sword1", {"sword1"}},
        {"", {""}},
    };
    for (const Case& c : cases) {
        const std::string got = zib::pickEventSound(c.text);
        EXPECT_NE(std::find(c.group.begin(), c.group.end(), got), c.group.end())
            << c.text << " gave " << got;
    }
}
