/*
 * Reads the level tables into records: fixed scenes, level descriptions, score rules and the
 * scenes of random levels. The read functions turn one row into one record, and the loaders then
 * group rows, scenes under their level and score rows under their type, creating the group when
 * its first row arrives. Wave and portal parsing is shared, so the same column layout holds
 * wherever those cells occur. Repeated scenes and descriptions are logged and the first one is
 * kept.
 */
#include "data/level_data.h"

#include "data/record_columns.h"
#include "data/resource_manager.h"
#include "data/template_reader.h"
#include "engine/base/log.h"
#include "engine/base/value.h"
#include "util/utils.h"

namespace zib {

// Only the exact value 1 marks a final scene; any other number does not.
bool isFinalScene(const SceneData& scene) {
    return scene.final == 1;
}

namespace record {

namespace {

// Covers the columns "mobs" and "mobs1" to "mobs9".
constexpr int kMaxWaves = 10;
constexpr int kPortalColumns = 4;

}  // namespace

// Appends to scene.waves without clearing it, so a second call on the same scene adds its waves
// after the first ones. With "mobs", "mobs1" and "mobs3" filled but "mobs2" empty, two waves
// result.
void fillWaves(CellReader& c, const eng::ValueMap& row, SceneData& scene) {
    for (int i = 0; i < kMaxWaves; ++i) {
        const std::string text = c.textOf(row, i == 0 ? std::string("mobs") : numbered("mobs", i));
        // A gap ends the waves: a later column after an empty one is not read.
        if (text.empty()) break;
        std::vector<SpawnMob> wave;
        fillMobs(text, wave);
        scene.waves.push_back(std::move(wave));
    }
}

// All four pairs, "portal0" with "portal0Target" up to "portal3" with "portal3Target", are read
// even when an earlier one is empty. This differs from the waves, where a gap ends the reading.
void readPortals(CellReader& c, const eng::ValueMap& row, std::vector<PortalData>& out) {
    for (int k = 0; k < kPortalColumns; ++k) {
        const std::string name = numbered("portal", k);
        parsePortals(c.textOf(row, name), c.textOf(row, name + "Target"), out);
    }
}

SceneData readScene(CellReader& c, const eng::ValueMap& row) {
    SceneData s;
    s.level = c.intOf(row, "level");
    s.type = c.intOf(row, "type");
    s.scene = c.intOf(row, "scene");
    s.final = c.intOf(row, "final");
    s.firstEnter = c.intOf(row, "firstEnter");
    s.map = c.textOf(row, "map");
    s.sp = c.textOf(row, "sp");
    s.cardLotto0 = c.textOf(row, "cardLotto0");
    s.cardLotto1 = c.textOf(row, "cardLotto1");
    // The field is set only for a non-empty cell, because its being set is what later turns off
    // the fixed waves. This block therefore has to stay ahead of that test. Without candidates,
    // the wave and count fields keep their defaults.
    std::string randomMob = c.textOf(row, "randomMob");
    if (!randomMob.empty()) {
        s.randomMob = std::move(randomMob);
        s.randomMobWave = c.intOf(row, "randomMobWave");
        s.randomMobNum = c.intOf(row, "randomMobNum");
    }
    s.bgm = c.textOf(row, "bgm");
    s.itemId = c.intOf(row, "itemId");
    s.loop = isOne(c, row, "loop");
    s.mapConfig = c.intOf(row, "mapConfig");

    // Random waves replace the fixed ones: the level flow draws them from the
    // candidates before the level is entered.
    if (!s.randomMob) fillWaves(c, row, s);
    parseNpc(c.textOf(row, "npc"), s.npc);
    parseNpc(c.textOf(row, "npc1"), s.npc1);
    parseReactos(c.textOf(row, "reactors"), s.reactors);
    fillMobs(c.textOf(row, "specialMobs"), s.specialMobs);
    readPortals(c, row, s.portals);
    return s;
}

LevelDescData readLevelDesc(CellReader& c, const eng::ValueMap& row) {
    LevelDescData d;
    d.id = c.intOf(row, "id");
    d.name = c.textOf(row, "name");
    d.desc = c.textOf(row, "desc");
    d.energy = c.intOf(row, "energy");
    d.exp = c.intOf(row, "exp");
    d.gold = c.intOf(row, "gold");
    d.type = c.intOf(row, "type");
    d.lottoId = c.intOf(row, "lottoId");
    d.levelType = c.intOf(row, "levelType");
    d.levelArg1 = c.intOf(row, "levelArg1");
    d.levelArg2 = c.intOf(row, "levelArg2");
    d.levelArg3 = c.intOf(row, "levelArg3");
    d.finishTime = c.intOf(row, "finishTime");
    d.remainBlood = c.intOf(row, "remainBlood");
    d.levelPower = c.intOf(row, "levelPower");
    d.chapter = c.intOf(row, "chapter");
    // Four entries are pushed whatever the cells hold, so score[0] belongs to "score1" and
    // positions can be relied on.
    for (int i = 1; i <= 4; ++i) d.score.push_back(c.intOf(row, numbered("score", i)));
    // Unlike most lists of the tables, an empty cell still gives one entry
    // (lotto 0, which names no draw).
    std::vector<std::string> items;
    strsplit(c.textOf(row, "items"), '|', items);
    if (items.empty()) items.emplace_back();
    for (const std::string& item : items) d.items.push_back(to_int(item));
    // Zeros are kept here too, so Lotto[i - 1] is the value of column i.
    for (int i = 1; i <= 5; ++i) d.Lotto.push_back(c.intOf(row, numbered("Lotto", i)));
    for (int i = 1; i <= 3; ++i) {
        std::string enemy = c.textOf(row, numbered("enemy", i));
        // Unlike the scores, empty cells are dropped: if "enemy1" is empty, the text of "enemy2"
        // becomes enemy[0].
        if (!enemy.empty()) d.enemy.push_back(std::move(enemy));
    }
    d.weather = c.intOf(row, "weather");
    return d;
}

// Reads no mobs, NPCs or reactors; the map is given by the lottoMap text instead of a fixed name.
RandSceneData readRandScene(CellReader& c, const eng::ValueMap& row) {
    RandSceneData s;
    s.level = c.intOf(row, "level");
    s.type = c.intOf(row, "type");
    s.scene = c.intOf(row, "scene");
    s.final = c.intOf(row, "final");
    s.lottoMap = c.textOf(row, "lottoMap");
    s.bgm = c.textOf(row, "bgm");
    s.loop = isOne(c, row, "loop");
    s.sp = c.textOf(row, "sp");
    readPortals(c, row, s.portals);
    return s;
}

}  // namespace record

// --- Loaders of the content store -------------------------------------------

void ResourceManager::loadLevelData() {
    // Score rules are loaded as part of this call, so loading them separately as well would append
    // each rule a second time.
    loadLevelScoreData();
    CellReader c("levelData");
    const eng::ValueMap& table = TemplateReader(*this).getTemplateByFileName("levelData");
    record::forEachRow(table, c, [&](const eng::ValueMap& row) {
        if (c.intOf(row, DATA_ID) == 0) return;
        SceneData scene = record::readScene(c, row);
        // Both numbers are copied because scene is moved into the level below, while the log line
        // still needs them.
        const int levelId = scene.level;
        const int sceneId = scene.scene;
        // A missing description is only logged; the scene is stored all the same.
        if (!getLevelDescData(levelId))
            ENG_LOGW("zib", "levelData: level %d has no description", levelId);
        // The first row of a level creates it and later rows add their scenes to the same object.
        LevelData* level = levels_.getOrAdd(levelId, [&] {
            RecordPtr<LevelData> made = makeRecord<LevelData>();
            made->id = levelId;
            return made;
        });
        if (!level->scenes.emplace(sceneId, std::move(scene)).second)
            ENG_LOGW("zib", "levelData: level %d has scene %d twice; the first stays", levelId,
                     sceneId);
    });
}

void ResourceManager::loadLevelScoreData() {
    CellReader c("ScoreData");
    const eng::ValueMap& table = TemplateReader(*this).getTemplateByFileName("ScoreData");
    record::forEachRow(table, c, [&](const eng::ValueMap& row) {
        const int id = c.intOf(row, DATA_ID);
        if (id == 0) return;
        const int type = c.intOf(row, "type");
        LevelScoreData* rule = levelScores_.getOrAdd(type, [&] {
            RecordPtr<LevelScoreData> made = makeRecord<LevelScoreData>();
            made->type = type;
            return made;
        });
        // The three lists run in parallel, so index i in each belongs to the same row and they
        // must grow together. Two rows of one type with arg 60 and 90 and score 10 and 5 give arg
        // {60, 90} and score {10, 5}. Table order is kept and repeated ids are not filtered out.
        rule->ids.push_back(id);
        rule->arg.push_back(c.intOf(row, "arg"));
        rule->score.push_back(c.intOf(row, "score"));
    });
}

// Fills waves for a row handed in directly. It does not look at randomMob, so the fixed columns
// are read even for a scene that has random candidates.
void ResourceManager::levelFillMobs(const eng::ValueMap& row, SceneData& scene) {
    CellReader c("scene row");
    record::fillWaves(c, row, scene);
}

void ResourceManager::loadLevelDescData() {
    CellReader c("levelDescData");
    const eng::ValueMap& table = TemplateReader(*this).getTemplateByFileName("levelDescData");
    record::forEachRow(table, c, [&](const eng::ValueMap& row) {
        LevelDescData desc = record::readLevelDesc(c, row);
        // A second row of an id is dropped whole: listing its id in a chapter
        // again would make the level its own successor.
        if (getLevelDescData(desc.id)) {
            ENG_LOGW("zib", "levelDescData: level %d twice; the first stays", desc.id);
            return;
        }
        // Copied before the call because the order in which arguments are evaluated is not fixed,
        // and one of them moves desc away.
        const int id = desc.id;
        const int chapter = desc.chapter;
        const int type = desc.type;
        addLevelDescData(id, chapter, type, makeRecord<LevelDescData>(std::move(desc)));
    });
}

void ResourceManager::loadRandLevelData() {
    CellReader c("randLevelData");
    const eng::ValueMap& table = TemplateReader(*this).getTemplateByFileName("randLevelData");
    record::forEachRow(table, c, [&](const eng::ValueMap& row) {
        // There is no test for a zero DATA_ID here, unlike in the fixed level table.
        RandSceneData scene = record::readRandScene(c, row);
        const int levelId = scene.level;
        const int sceneId = scene.scene;
        RandLevelData* level = randLevels_.getOrAdd(levelId, [&] {
            RecordPtr<RandLevelData> made = makeRecord<RandLevelData>();
            made->id = levelId;
            return made;
        });
        // sceneId is unique only within its level; the same number may occur in another level
        // without a clash.
        if (!level->scenes.emplace(sceneId, std::move(scene)).second)
            ENG_LOGW("zib", "randLevelData: level %d has scene %d twice; the first stays", levelId,
                     sceneId);
    });
}

}  // namespace zib
