// Skills with their steps, effects and resources, skill books, the hero's
// action graph, action skills, projectiles and buffs, loaded from small
// tables into a store of their own.
#include <gtest/gtest.h>

#include <memory>

#include "data/action_data.h"
#include "data/buff_data.h"
#include "data/projectile_data.h"
#include "data/resource_manager.h"
#include "data/skill_data.h"
#include "engine/testing/headless_app.h"
#include "support/record_fixtures.h"

namespace {

using recfix::row;
using recfix::table;
using zib::ResourceManager;
using zib::SkillData;

// Gives each test a headless engine and an empty store. A test puts small tables into the store's
// raw-template cache, runs the real loaders over them, and then checks the records and the log
// lines that loading left behind. Tables must be put before the loader that reads them runs, and
// loaders that look up other records need those loaded first.
class SkillRecords : public ::testing::Test {
protected:
    void TearDown() override { EXPECT_EQ(app_.teardown(), 0); }

    // The loaders find a table under its name with ".plist" added, so callers pass the bare name,
    // such as "SkillData".
    void put(const char* name, const std::vector<eng::ValueMap>& rows) {
        store_->loadTempData(std::string(name) + ".plist", table(rows));
    }

    // Loads a table holding just this row and returns its record. The row is taken by value, so
    // adding the default id 1 leaves the caller's map alone. The reference points into the current
    // store and is good only until fresh() replaces it.
    const SkillData& loadSkill(eng::ValueMap r) {
        if (!r.contains("id")) r.set("id", 1);
        const int id = r.at("id").asInt();
        put("SkillData", {r});
        store_->loadSkillData();
        const SkillData* skill = store_->getSkillData(id);
        // EXPECT and not ASSERT: a fatal assertion returns without a value, which does not compile
        // in a function that returns a reference.
        EXPECT_NE(skill, nullptr);
        // Stands in for a missing skill so that the caller's checks fail instead of dereferencing
        // null; static, because the reference outlives this call.
        static const SkillData none;
        return skill ? *skill : none;
    }

    // Swaps in an empty store, dropping cached tables and records, so the same table name and id
    // can be loaded again within one test.
    void fresh() { store_ = std::make_unique<ResourceManager>(); }

    // Declared before the store, so the store is destroyed first and the engine is still there
    // while it goes.
    eng_testing::HeadlessApp app_;
    std::unique_ptr<ResourceManager> store_ = std::make_unique<ResourceManager>();
};

}  // namespace

// act0 and act2 name animations and act1 is empty, which gives a count of 2 although "a2" sits at
// index 2. stepCount is therefore a number of animations, not the end of the filled steps.
TEST_F(SkillRecords, StepsCountOnlyThoseWithAnAnimationButAllAreFilled) {
    const SkillData& k = loadSkill(row({{"act0", "a0"},
                                        {"act2", "a2"},
                                        {"act1", ""},
                                        {"xforce1", 7},
                                        {"loop1", 2},
                                        {"hit1", "h1"},
                                        {"hit1dir", 3},
                                        {"hit1JustOne", 1},
                                        {"camshake1", 4}}));
    EXPECT_EQ(k.stepCount, 2);
    EXPECT_EQ(k.steps[0].act, "a0");
    // An empty cell reads as no animation at all, not as an animation with an empty name.
    EXPECT_FALSE(k.steps[1].act.has_value());
    EXPECT_EQ(k.steps[1].xforce, 7);
    EXPECT_EQ(k.steps[1].loop, 2);
    EXPECT_EQ(k.steps[1].hit, "h1");
    EXPECT_EQ(k.steps[1].hitdir, 3);
    EXPECT_TRUE(k.steps[1].JustOne);
    EXPECT_EQ(k.steps[1].camshake, 4);
    EXPECT_EQ(k.steps[2].act, "a2");
    // A table step reads its columns: an absent one is 0, not the -1 of a
    // step that no row fills.
    EXPECT_EQ(k.steps[3].camshake, 0);
    // A row fills steps 0 to 3, so index 4 still has its initial values.
    EXPECT_EQ(k.steps[4].camshake, -1);
    // Step 1 has no animation and does not count, yet its hit effect is still collected for the
    // skill.
    EXPECT_TRUE(k.resources.contains("h1"));
}

// Step 0 has an empty eff0, so reading stops there and "fx1" behind it is never reached. Step 1
// has three names before the empty eff3, hence a count of 3.
TEST_F(SkillRecords, EffectsEndAtTheFirstEmptyOneAndReadTheirWave) {
    const SkillData& k = loadSkill(row({
        {"act0", "a"},
        {"act0eff0", ""},
        {"act0eff1", "fx1"},
        {"act1", "b"},
        {"act1eff0", "fx_a"},
        {"act1ani0", "play"},
        {"act1effloop0", 1},
        {"act1type0", 2},
        {"wave1eff0", "wave_fx,shock"},
        {"act1eff1", "fx_b"},
        {"wave1eff1", "wave_only"},
        {"act1eff2", "fx_c"},
        {"act1eff3", ""},
    }));
    EXPECT_EQ(k.steps[0].effectCount, 0);
    const auto& s = k.steps[1];
    ASSERT_EQ(s.effectCount, 3);
    EXPECT_EQ(s.effects[0].eff, "fx_a");
    EXPECT_EQ(s.effects[0].ani, "play");
    EXPECT_EQ(s.effects[0].effloop, 1);
    EXPECT_EQ(s.effects[0].type, 2);
    // The wave column splits at the comma: "wave_fx,shock" gives the effect "wave_fx" and the
    // animation "shock". Without a comma the whole text is the effect and the animation stays
    // unset.
    EXPECT_EQ(s.effects[0].waveEff, "wave_fx");
    EXPECT_EQ(s.effects[0].waveAni, "shock");
    EXPECT_EQ(s.effects[1].waveEff, "wave_only");
    EXPECT_FALSE(s.effects[1].waveAni.has_value());
    EXPECT_FALSE(s.effects[2].waveEff.has_value());
    // Effects and wave effects are collected, animation names such as "play" and "shock" are not.
    // "fx1" is missing too, since it lies behind the end of step 0's list.
    EXPECT_EQ(k.resources, (std::set<std::string>{"fx_a", "fx_b", "fx_c", "wave_fx", "wave_only"}));
}

TEST_F(SkillRecords, RangeIconAndGroundFriction) {
    struct Case {
        eng::Value range;
        float minRange, far;
    };
    // A single number is the far end with a near end of 0, whether it comes as text or as a
    // number. "50,300" gives both ends, and an empty cell gives 0 for both.
    const Case ranges[] = {{"300", 0, 300}, {"50,300", 50, 300}, {300, 0, 300}, {"", 0, 0}};
    for (const Case& c : ranges) {
        const SkillData& k = loadSkill(row({{"id", 10}, {"range", c.range}}));
        EXPECT_EQ(k.minRange, c.minRange) << c.range.asString();
        EXPECT_EQ(k.range, c.far) << c.range.asString();
        // Each case reuses id 10, so the next one needs an empty store. It comes after the checks
        // because k refers into the old one.
        fresh();
    }
    const SkillData& k = loadSkill(row({{"icon", "s1"},
                                        {"fricGround0", 0},
                                        {"fricGround1", 0.5},
                                        {"attackPct", "1.5"},
                                        {"flags", "2,10"}}));
    EXPECT_EQ(k.icon, "Input/s1.png");
    // A friction of 0 becomes -1, the same value an absent column gives at step 2, so a row cannot
    // ask for zero friction. Step 1 shows that 0.5 passes through unchanged.
    EXPECT_EQ(k.steps[0].fricGround, -1.0f);
    EXPECT_EQ(k.steps[1].fricGround, 0.5f);
    EXPECT_EQ(k.steps[2].fricGround, -1.0f);
    EXPECT_FLOAT_EQ(k.attackPct, 1.5f);
    // The cell lists bit numbers, not a value: "2,10" sets bits 2 and 10, which is 0x4 + 0x400 =
    // 0x404.
    EXPECT_EQ(k.flags, 0x404);
    EXPECT_EQ(k.zTolerance, 0.0f);
}

TEST_F(SkillRecords, AnEmptyIconNamesNoPicture) {
    // A made-up "Input/.png" would have the screens look for a picture that
    // cannot exist.
    EXPECT_EQ(loadSkill(row({{"icon", ""}})).icon, "");
}

// Steps 4 to 6 of this skill come from the loader, not from the table. The second row names no
// animation at all and still ends with 7 steps, so the count is fixed rather than 3 added to what
// the row holds.
TEST_F(SkillRecords, Skill42004HasSevenStepsWhateverItsRowHolds) {
    for (const eng::ValueMap& r :
         {row({{"id", 42004}, {"act0", "attack2_1"}, {"act1", "x"}, {"act2", "y"}, {"act3", "z"}}),
          row({{"id", 42004}})}) {
        fresh();
        const SkillData& k = loadSkill(r);
        EXPECT_EQ(k.stepCount, 7);
        struct Want {
            const char* act;
            int xforce, yforce, moveType, xmove;
            float timeScale;
            const char* ani;
        };
        // In order, the expected contents of steps 4, 5 and 6.
        const Want want[] = {{"attack2_5", 500, 500, 0, 0, 200.0f, "attack_2_5"},
                             {"attack2_6", 0, 0, 2, 1000, 200.0f, "attack_2_6"},
                             {"attack2_7", 800, 800, 0, 0, 300.0f, "attack_2_7"}};
        for (int i = 0; i < 3; ++i) {
            const auto& s = k.steps[4 + i];
            SCOPED_TRACE(want[i].act);
            EXPECT_EQ(s.act, want[i].act);
            EXPECT_EQ(s.loop, 1);
            EXPECT_EQ(s.xforce, want[i].xforce);
            EXPECT_EQ(s.yforce, want[i].yforce);
            EXPECT_EQ(s.moveType, want[i].moveType);
            EXPECT_EQ(s.xmove, want[i].xmove);
            EXPECT_EQ(s.timeScaleDuration, want[i].timeScale);
            // From here to the hit check are fields that the added steps leave unset; camshake
            // shows the same -1 as the unfilled step 4 of an ordinary skill.
            EXPECT_EQ(s.camshake, -1);
            EXPECT_EQ(s.shakeType, -1);
            EXPECT_EQ(s.fricGround, -1.0f);
            EXPECT_EQ(s.projectile, 0);
            EXPECT_FALSE(s.hit.has_value());
            ASSERT_EQ(s.effectCount, 1);
            EXPECT_EQ(s.effects[0].eff, "taotie_fx");
            EXPECT_EQ(s.effects[0].ani, want[i].ani);
            EXPECT_EQ(s.effects[0].effloop, 1);
            EXPECT_EQ(s.effects[0].type, 1);
        }
    }
    // Another skill with seven columns' worth of steps has at most four.
    fresh();
    // act4 lies beyond the four steps read from a row, so only act0 counts.
    EXPECT_EQ(loadSkill(row({{"id", 42005}, {"act0", "a"}, {"act4", "b"}})).stepCount, 1);
}

// A skill collects the skeletons its projectiles need. Of the two sprites only the type 1
// projectile's "fx_wave" is collected, not the type 0 "arrow". A state gives the part before its
// first slash: "fx_fire/idle" gives "fx_fire", "fx_end/boom/x" gives "fx_end", and "no_slash"
// gives nothing. An empty hit adds nothing either.
TEST_F(SkillRecords, ProjectilesLendTheirSkeletonsToTheSkill) {
    put("ProjectileData", {row({{"id", 300},
                                {"type", 1},
                                {"sprite", "fx_wave"},
                                {"hit", "hit_fire"},
                                {"state0", "fx_fire/idle"},
                                {"state1", "no_slash"}}),
                           row({{"id", 301},
                                {"type", 0},
                                {"sprite", "arrow"},
                                {"hit", ""},
                                {"state1", "fx_end/boom/x"}})});
    // Projectiles have to be in the store before the skills, whose loading looks them up by id.
    store_->loadProjctileData();
    // Leaves only the lines of the skill load to be counted below.
    app_.clearLog();
    // Steps 1 to 3 have no animation, but their projectiles are followed all the same: "fx_end"
    // comes from step 1.
    const SkillData& k = loadSkill(row({{"act0", "cast"},
                                        {"projectile0", 300},
                                        {"hit0", "h"},
                                        {"projectile1", 301},
                                        {"projectile2", 302},
                                        {"projectile3", -5}}));
    EXPECT_EQ(k.resources,
              (std::set<std::string>{"fx_wave", "hit_fire", "fx_fire", "h", "fx_end"}));
    EXPECT_EQ(app_.countLog("unknown projectile 302"), 1u);
    // A negative id means no projectile and is passed over silently, while the positive unknown
    // 302 is logged.
    EXPECT_EQ(app_.countLog("unknown projectile -5"), 0u);
}

// loadSkillData reads the books along with the skills, so both tables are put before the one call.
// Skill 11 stands in books 600 and 601 and ends with 601.
TEST_F(SkillRecords, SkillBooksMapSkillsAndNameMissingOnes) {
    put("SkillBookData",
        {row({{"id", 600}, {"skill1", 10}, {"skill2", 11}}), row({{"id", 0}, {"skill1", 12}}),
         row({{"id", 601}, {"skill1", 11}, {"skill2", 0}}), row({{"id", 602}, {"skill1", 99}})});
    put("SkillData", {row({{"id", 10}}), row({{"id", 11}}), row({{"id", 12}})});
    store_->loadSkillData();
    EXPECT_EQ(store_->getBookIdBySkillId(10), 600);
    // A later book of a skill wins.
    EXPECT_EQ(store_->getBookIdBySkillId(11), 601);
    // The book row with id 0 is skipped, so skill 12 has no book, which reads as 0.
    EXPECT_EQ(store_->getBookIdBySkillId(12), 0);
    EXPECT_EQ(store_->getBookIdBySkillId(0), 0);
    EXPECT_EQ(app_.countLog("book 602 teaches unknown skill 99"), 1u);
}

// Input columns become keys that a look-up takes together with the action name. The number of a
// column is not always its key: input1 answers key 4, while input11 and input51 answer 11 and 51.
// The "x" in input19 does not reach key 19, which stays empty.
TEST_F(SkillRecords, TheActionGraphAnswersHeroInputLookUps) {
    put("ActionData", {
                          row({{"id", 1},
                               {"action", "idle"},
                               {"state", 1},
                               {"input1", "attack_light_1"},
                               {"transmode1", 2},
                               {"input11", "skill1"},
                               {"transmode11", 2},
                               {"input51", "weapon1"},
                               {"transmode51", 1},
                               {"input19", "x"}}),
                          row({{"id", 2}, {"action", "attack_light_1"}, {"state", 5}}),
                          row({{"id", 3},
                               {"action", "attack_light_1"},
                               {"state", 2},
                               {"input1", "attack_light_2"},
                               {"transmode1", 1}}),
                          row({{"id", 4}, {"action", "attack_light_2"}, {"state", 2}}),
                          row({{"id", 5}, {"action", "skill1"}, {"state", 2}}),
                      });
    store_->loadActionData();
    struct Case {
        const char* action;
        int key;
        const char* next;  // null: no input
        int transmode;
    };
    // Two kinds of miss must stay apart: a null input means the action or the key does not exist,
    // while an empty action name means the key exists but leads nowhere. "attack_light_2" has no
    // input1 and still answers key 4 in the second way.
    const Case cases[] = {
        {"idle", 4, "attack_light_1", 2},
        {"idle", 11, "skill1", 2},
        {"idle", 51, "weapon1", 1},
        // Keys 5, 6, 7, 19 and 20 always exist, empty when the row names none.
        {"idle", 5, "", 0},
        {"idle", 7, "", 0},
        {"idle", 19, "", 0},
        {"idle", 20, "", 0},
        {"idle", 12, nullptr, 0},
        {"idle", 52, nullptr, 0},
        {"idle", 8, nullptr, 0},
        // The later row of an action replaces the earlier one.
        {"attack_light_1", 4, "attack_light_2", 1},
        {"attack_light_2", 4, "", 0},
        {"nowhere", 4, nullptr, 0},
    };
    for (const Case& c : cases) {
        const zib::InputData* input = store_->getHeroInputData(c.action, c.key);
        if (!c.next) {
            EXPECT_EQ(input, nullptr) << c.action << " " << c.key;
            continue;
        }
        // Guards the two reads below; a failure here ends the test, leaving the remaining cases
        // unchecked.
        ASSERT_NE(input, nullptr) << c.action << " " << c.key;
        EXPECT_EQ(input->action, c.next) << c.action << " " << c.key;
        EXPECT_EQ(input->transmode, c.transmode) << c.action << " " << c.key;
    }
    EXPECT_EQ(store_->getHeroActionData("attack_light_1")->state, 2);
    EXPECT_EQ(store_->getHeroActionData("attack_light_1")->id, 3);
    EXPECT_EQ(store_->getHeroActionData("nowhere"), nullptr);
    EXPECT_EQ(app_.countLog("action attack_light_1 twice"), 1u);
    // A target without a row of its own is only logged. The input is kept, as the key 51 case
    // shows.
    EXPECT_EQ(app_.countLog("leads to unknown action weapon1"), 1u);
}

// "attack_light_1" has two rows and ends with skill 10002, the later one. That skill has no row,
// and "ghost" has no action row. Each gap costs one log line but not the record, so a caller can
// meet an entry whose skill or action does not exist.
TEST_F(SkillRecords, ActionSkillsTakeTheLaterRowAndNameMissingSkills) {
    put("ActionData", {row({{"action", "attack_light_1"}})});
    put("Act2skillData", {row({{"action", "attack_light_1"}, {"skill", 10001}}),
                          row({{"action", "attack_light_1"}, {"skill", 10002}}),
                          row({{"action", "ghost"}, {"skill", 10001}})});
    put("SkillData", {row({{"id", 10001}})});
    store_->loadActionData();
    store_->loadAction2Skill();
    store_->loadSkillData();
    ASSERT_NE(store_->getHeroAct2SkillData("attack_light_1"), nullptr);
    EXPECT_EQ(store_->getHeroAct2SkillData("attack_light_1")->skill, 10002);
    EXPECT_EQ(store_->getHeroAct2SkillData("nowhere"), nullptr);
    EXPECT_NE(store_->getHeroAct2SkillData("ghost"), nullptr);
    EXPECT_EQ(app_.countLog("Act2skillData: unknown action ghost"), 1u);
    EXPECT_EQ(app_.countLog("casts unknown skill 10002"), 1u);
}

// Absent columns overwrite a projectile's initial values with 0, so a row without a scale column
// has scale 0, not 1.
TEST_F(SkillRecords, ProjectilesOverwriteTheirValuesBeforeLoading) {
    put("ProjectileData", {row({{"id", 0}, {"sprite", "zero"}}),
                           row({{"id", 7}, {"speed", 500}, {"flags", "0,4"}, {"buffId", 9}})});
    store_->loadProjctileData();
    // No row is skipped, an id of 0 included.
    ASSERT_NE(store_->getProjectileData(0), nullptr);
    const zib::ProjectileData* p = store_->getProjectileData(7);
    ASSERT_NE(p, nullptr);
    EXPECT_EQ(p->speed, 500);
    EXPECT_EQ(p->range, 0);
    EXPECT_EQ(p->scale, 0.0f);
    // Bit numbers again: "0,4" gives 0x1 + 0x10 = 0x11.
    EXPECT_EQ(p->flags, 0x11);
    // No buffs are loaded in this test, so buff 9 is unknown; the projectile is stored regardless.
    EXPECT_EQ(app_.countLog("projectile 7 names unknown buff 9"), 1u);
}

// prop1 to prop3 go to indices 0 to 2, and a missing column keeps its place as 0. With prop2
// absent, prop3's 4 still lands at index 2 and stays in line with value and delta.
TEST_F(SkillRecords, BuffIconsSlotsAndDispelledStates) {
    put("BuffData", {row({{"id", 1},
                          {"icon", "b1"},
                          {"icon1", ""},
                          {"prop1", 2},
                          {"value1", 20.5},
                          {"delta1", "1.5"},
                          {"prop3", 4},
                          {"destate", "3|5"},
                          {"lastTime", -1}}),
                     row({{"id", 2}}), row({{"id", 0}, {"name", "skipped"}})});
    store_->loadBuffData();
    const zib::BuffData* b = store_->getBuffData(1);
    ASSERT_NE(b, nullptr);
    EXPECT_EQ(b->icon, "Icon/b1.png");
    // An empty buff icon is unset, unlike a skill's empty icon, which is an empty string.
    EXPECT_FALSE(b->icon1.has_value());
    EXPECT_EQ(b->prop, (std::vector<int>{2, 0, 4}));
    EXPECT_EQ(b->value, (std::vector<float>{20.5f, 0.0f, 0.0f}));
    EXPECT_EQ(b->delta, (std::vector<float>{1.5f, 0.0f, 0.0f}));
    // States are separated by a bar, where flags and ranges use a comma.
    EXPECT_EQ(b->destate, (std::vector<int>{3, 5}));
    EXPECT_EQ(b->lastTime, -1.0f);
    const zib::BuffData* plain = store_->getBuffData(2);
    ASSERT_NE(plain, nullptr);
    EXPECT_FALSE(plain->icon.has_value());
    // No states listed: the buff blocks and dispels nothing (not state 0).
    EXPECT_TRUE(plain->destate.empty());
    // The three slots exist even when a row names no property, so indices 0 to 2 can be read for
    // any loaded buff.
    EXPECT_EQ(plain->prop.size(), 3u);
    // Buffs skip a row with id 0, whereas projectiles keep theirs.
    EXPECT_EQ(store_->getBuffData(0), nullptr);
}
