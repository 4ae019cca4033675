#pragma once
// The playable levels as the content tables describe them: the scenes of each
// level with what they spawn, the description and rewards of a level, the
// scoring rules of a finished battle and the scene pool of random levels.
// Records are built once by the content store's loaders and owned by the
// store for the life of the process; everyone else borrows them.
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "world/spawn_data.h"

namespace eng {
class ValueMap;
}

namespace zib {

class CellReader;

// One scene of a level (one row of "levelData").
struct SceneData {
    int level = 0;
    int type = 0;
    int scene = 0;
    // Non-zero marks the level's final scene.
    int final = 0;
    int firstEnter = 0;
    std::string map;
    std::string sp;
    std::string cardLotto0;
    std::string cardLotto1;
    // Candidate mob lines; present only when the cell is not empty, and then
    // the scene's waves are drawn from it at run time instead of "mobs".
    std::optional<std::string> randomMob;
    int randomMobWave = 0;
    int randomMobNum = 0;
    std::string bgm;
    int itemId = 0;
    // The map is a looping map.
    bool loop = false;
    std::vector<PortalData> portals;
    std::vector<std::vector<SpawnMob>> waves;
    std::vector<SpawnReactor> reactors;
    // Placed on every entry.
    std::vector<SpawnNpc> npc;
    // A few of these are drawn on entry.
    std::vector<SpawnNpc> npc1;
    std::vector<SpawnMob> specialMobs;
    int mapConfig = 0;
};

// The final column is 1.
bool isFinalScene(const SceneData& scene);

// One level: its scenes by scene id (ascending).
struct LevelData {
    int id = 0;
    std::map<int, SceneData> scenes;
};

// How one level is presented and rewarded (one row of "levelDescData").
struct LevelDescData {
    int id = 0;
    std::string name;
    std::string desc;
    int energy = 0;
    int exp = 0;
    int gold = 0;
    int type = 0;
    int lottoId = 0;
    // The level kind that picks the level's rules.
    int levelType = 0;
    int levelArg1 = 0;
    int levelArg2 = 0;
    int levelArg3 = 0;
    int finishTime = 0;
    int remainBlood = 0;
    int levelPower = 0;
    int chapter = 0;
    // "score1" .. "score4": the grade thresholds, always four.
    std::vector<int> score;
    // Lotto ids; an empty cell gives the single entry 0.
    std::vector<int> items;
    // "Lotto1" .. "Lotto5", always five.
    std::vector<int> Lotto;
    // The non-empty of "enemy1" .. "enemy3", in that order.
    std::vector<std::string> enemy;
    int weather = 0;
};

// The scoring rule of one score option: the "ScoreData" rows of that type, in
// table order; entry i of the three lists comes from the same row.
struct LevelScoreData {
    int type = 0;
    std::vector<int> arg;
    std::vector<int> score;
    std::vector<int> ids;
};

// One scene of a random level (one row of "randLevelData").
struct RandSceneData {
    int level = 0;
    int type = 0;
    int scene = 0;
    int final = 0;
    // Ids of "randMapData" rows separated by "|"; one is drawn per entry.
    std::string lottoMap;
    std::string bgm;
    bool loop = false;
    std::string sp;
    std::vector<PortalData> portals;
};

struct RandLevelData {
    int id = 0;
    std::map<int, RandSceneData> scenes;
};

// One entry of an endless-mode wave record.
struct InfinityEntry {
    int mobId = 0;
    int score = 0;
    int reactor = 0;
};

// One record of the endless-mode table ("infinity.json"), keyed by the
// highest wave number it serves ("numMax"): the ordinary mobs and the boss
// mobs its waves draw from.
struct InfinityData {
    int numMax = 0;
    std::vector<InfinityEntry> mobs;
    std::vector<InfinityEntry> bosses;
};

// A dialogue cut scene and each of its steps: a step is a line of one
// speaker, its id the step's key (1, 2, ...); the cut scene holds its steps
// in key order. The store keeps none.
struct CutSceneData {
    int id = 0;
    std::string charName;
    int position = 0;
    std::string lines;
    std::vector<CutSceneData> steps;
};

// A quest record (the store keeps none).
struct QuestData {
    int id = 0;
    int type = 0;
};

// Row readers the store's loaders and the random-map builder share. They read
// every column of their record; what a loader skips or groups is its own.
namespace record {

// A scene from a "levelData" (or "randMapData"-shaped) row, with its waves,
// characters, reactors, special mobs and portal links parsed.
SceneData readScene(CellReader& c, const eng::ValueMap& row);
// The waves of a row: "mobs", then "mobs1" .. "mobs9", up to the first empty
// or absent one; each column is one wave of one mob line per line.
void fillWaves(CellReader& c, const eng::ValueMap& row, SceneData& scene);
// The links of "portal0" .. "portal3" with their "Target" columns.
void readPortals(CellReader& c, const eng::ValueMap& row, std::vector<PortalData>& out);
LevelDescData readLevelDesc(CellReader& c, const eng::ValueMap& row);
RandSceneData readRandScene(CellReader& c, const eng::ValueMap& row);

}  // namespace record

}  // namespace zib
