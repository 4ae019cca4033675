#pragma once
// Mobs in a battle world without its scene: the demo's skill table and
// skeletons, and test rows of "MobData" (ids 9101 and up, the tutorial's
// 20001, 20004 and 20005) and "LottoData" (9901), which the content store
// keeps for the process. A mob made here shows the demo skeleton in the
// running scene, so its animations run and end.
#include <gtest/gtest.h>

#include <algorithm>
#include <climits>
#include <cstdlib>
#include <fstream>
#include <initializer_list>
#include <sstream>
#include <string>

#include "battle_fixture.h"
#include "data/resource_manager.h"
#include "engine/base/value.h"
#include "engine/format/plist.h"
#include "sprite_fixture.h"
#include "unit/mob.h"
#include "unit/mob_controllers.h"
#include "unit/mob_sprite.h"
#include "unit/state_manager.h"
#include "world/level_manager.h"

namespace mob_test {

// The test rows.
enum : int {
    kBandit = 9101,  // template 1, ground, notices within 450
    kBanditBoss = 9102,
    kWisp = 9103,    // template 1, flying
    kStatue = 9104,  // template 2: no AI of its own
    kArcher = 9105,
    kAdvanced = 9106,
    kTaotie = 9107,  // template 7: two forms, iron body 300
    kChiYou = 9108,
    kMirror = 9109,       // template 9
    kTrial = 9110,        // template 10
    kFollower = 9111,     // template 4
    kSnake = 9112,        // template 6
    kUnknownAi = 9113,    // template 99
    kLooter = 9120,       // drops lottery 9901 with probability 100
    kRareLooter = 9121,   // ... with probability 1
    kShortParams = 9123,  // templateParams "1|2"
    kBadSkills = 9124,    // skill list "50101,77777,x|50201"
    kRunner = 9125,       // run-away skill 77777 the store lacks
    kNoSkeleton = 9126,
    kBanditForms = 9127,   // template 7 on a skeleton without form animations
    kHitLooter = 9128,     // every hit draws lottery 9901
    kTripleLooter = 9129,  // three loot pairs of lottery 9901, probability 100
    kBare = 9130,          // no skills
    kPlotBoss = 10503,
    kTutorialFirst = 20001,
    kTutorialSecond = 20004,
    kTutorialThird = 20005,
    kLottery = 9901,
};

inline eng::ValueMap mobRow(int id, int templateId,
                            std::initializer_list<eng::ValueMap::Entry> overrides = {}) {
    eng::ValueMap row{{"name", "Test Mob"},
                      {"icon", "m_test"},
                      {"id", id},
                      {"flags", ""},
                      {"templateID", templateId},
                      {"walkSpeed", 120},
                      {"HP", 300},
                      {"ATK", 30},
                      {"DEF", 5},
                      {"avatar", "bandit"},
                      {"scale", 1.0f},
                      {"iceScale", 1.0f},
                      {"hitScale", 1.0f},
                      {"skillId", "50101"},
                      {"exp", 20},
                      {"beforeTime", 300},
                      {"attackCd", 1500},
                      {"patrol", 200},
                      {"templateParams", "150|0|450"}};
    for (const auto& [key, value] : overrides) row.set(key, value);
    return row;
}

inline std::string sourceFile(const std::string& path) {
    std::ifstream in(std::string(ZIB_SOURCE_DIR) + "/" + path, std::ios::binary);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

// Once per process: the demo's skills, the test mobs and lottery.
inline void installTables() {
    static bool installed = false;
    if (installed) return;
    installed = true;
    zib::ResourceManager& store = zib::ResourceManager::instance();
    store.loadTempData(
        "SkillData.plist",
        eng::plist::readDictionary(sourceFile("content/packages/temp/temp.zib/SkillData.plist"),
                                   "SkillData.plist"));
    store.loadSkillData();

    const char* boss = "51301|42004,51302";
    eng::ValueMap mobs;
    auto add = [&](eng::ValueMap row) {
        const int id = row.find("id")->asInt();
        mobs.set(std::to_string(id), eng::Value(std::move(row)));
    };
    add(mobRow(kBandit, 1));
    add(mobRow(kBanditBoss, 1, {{"sType", 2}}));
    add(mobRow(kWisp, 1, {{"fly", 1}, {"templateParams", "0|0|400"}}));
    add(mobRow(kStatue, 2));
    add(mobRow(kArcher, 3, {{"skillId", "50301"}, {"sType", 1}}));
    add(mobRow(kAdvanced, 5, {{"templateParams2", "400"}}));
    add(mobRow(kTaotie, 7,
               {{"avatar", "taotie"},
                {"sType", 2},
                {"HP", 6000},
                {"DEF", 20},
                {"skillId", boss},
                {"skillId2", "51301|51302"},
                {"skillId3", "51301|42004"},
                {"ironBody", 1},
                {"ironBodyValue", 300},
                {"breakIronScale", 1.5f}}));
    add(mobRow(kChiYou, 8, {{"avatar", "taotie"}, {"sType", 2}, {"HP", 6000}}));
    add(mobRow(kMirror, 9));
    add(mobRow(kTrial, 10));
    add(mobRow(kFollower, 4));
    add(mobRow(kSnake, 6));
    add(mobRow(kUnknownAi, 99));
    add(mobRow(kLooter, 1, {{"lottoId1", kLottery}, {"lottoProb1", 100}}));
    add(mobRow(kRareLooter, 1, {{"lottoId1", kLottery}, {"lottoProb1", 1}}));
    add(mobRow(kShortParams, 1, {{"templateParams", "1|2"}}));
    add(mobRow(kBadSkills, 1, {{"skillId", "50101,77777,x|50201"}}));
    add(mobRow(kRunner, 1, {{"skillId", "50101||77777"}}));
    add(mobRow(kNoSkeleton, 1, {{"avatar", "no_such_skeleton"}}));
    add(mobRow(kBanditForms, 7, {{"sType", 2}, {"skillId2", "50201"}}));
    add(mobRow(kHitLooter, 1, {{"hitLotto", kLottery}}));
    add(mobRow(kBare, 1, {{"skillId", ""}}));
    add(mobRow(kTripleLooter, 1,
               {{"lottoId1", kLottery},
                {"lottoProb1", 100},
                {"lottoId2", kLottery},
                {"lottoProb2", 100},
                {"lottoId3", kLottery},
                {"lottoProb3", 100}}));
    add(mobRow(kPlotBoss, 1, {{"sType", 2}}));
    add(mobRow(kTutorialFirst, 1));
    add(mobRow(kTutorialSecond, 1));
    add(mobRow(kTutorialThird, 1));
    store.loadTempData("MobData.plist", std::move(mobs));
    store.loadMobData();

    eng::ValueMap lottery{
        {"id", kLottery}, {"type", 1}, {"itemId0", 200001}, {"itemNum0", 2}, {"itemChance0", 100}};
    store.loadTempData("LottoData.plist",
                       eng::ValueMap{{std::to_string(kLottery), eng::Value(std::move(lottery))}});
    store.loadLottoData();
}

inline sprite_test::SkeletonDataPtr demo(const std::string& name) {
    return sprite_test::demoSkeleton(name);
}

// The next engine draw intIn(lo, hi) answers r.
inline void scriptIntIn(eng::Engine& engine, int64_t lo, int64_t hi, int64_t r) {
    const uint64_t n = static_cast<uint64_t>(hi - lo + 1);
    const uint64_t bucket = 0xffffffffull / n;
    engine.random().setScript({static_cast<uint32_t>(static_cast<uint64_t>(r - lo) * bucket)});
}

// What lrand48 answers next, the generator left where it was.
inline long peekLrand48() {
    unsigned short any[3] = {0, 0, 0};
    unsigned short saved[3];
    const unsigned short* before = seed48(any);
    std::copy(before, before + 3, saved);
    seed48(saved);
    const long next = lrand48();
    seed48(saved);
    return next;
}

// A battle of the test mobs and a hero-side unit on flat ground 3000 wide
// (its top at 100).
struct MobBattle : unit_test::Battle {
    std::vector<std::string> lent;

    MobBattle() {
        installTables();
        world->setMap(zib::Map::createFlat(3000.0f, 100.0f));
        for (const char* name : {"bandit", "taotie", "breakiron"}) {
            zib::ResourceManager::instance().loadSkelData(name, demo(name), -1);
            lent.push_back(name);
        }
        app.clearLog();
    }
    ~MobBattle() {
        world.reset();
        for (const std::string& key : lent) zib::ResourceManager::instance().releaseSkelData(key);
        zib::LevelManager::instance()->clearLevel(nullptr);
    }

    // A mob of that row, initialised, its display in the running scene; null
    // when init fails (the mob is deleted).
    template <class T = zib::Mob>
    T* make(int templateId) {
        static int number = 1;
        auto* mob = new T(templateId, number++);
        if (!mob->init()) {
            delete mob;
            return nullptr;
        }
        scene->addChild(mob->getSprite());
        return mob;
    }
    // ... entered at (x, 95) facing left.
    template <class T = zib::Mob>
    T* enter(int templateId, float x, int facing = -1) {
        T* mob = make<T>(templateId);
        if (mob) world->mobEnterScene(mob, x, 95.0f, 0, "", facing);
        return mob;
    }
    // A hero-side unit at x that takes no knock-back and does not die.
    unit_test::FrameUnit* hero(float x) {
        unit_test::FrameUnit* h = spawn(zib::Object::HERO, x, 95.0f);
        h->getSpecialState().setState(zib::SpecialState::IRON_BODY_COUNTED);
        h->baseMaxHp = h->hp = 1000000;
        frame();
        return h;
    }
};

}  // namespace mob_test
