#pragma once
// The rule set of the level being played: its kind decides when the level is
// finished, and the survive and endless kinds spawn their own mobs. Every
// kind grades a finished battle the same way: a score from the battle's
// statistics and the "ScoreData" rules, then a grade 0 (best) to 3 from the
// description's four thresholds. Made by LevelFactory::make, owned by the
// level manager. Main thread only.
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

namespace zib {

struct BattleStatistics;
struct InfinityData;
struct LevelData;
struct LevelDescData;
struct LevelScoreData;
struct PortalData;
struct SceneData;
struct SpawnReactor;

class Level {
public:
    // The kind stored in the level (the description's "levelType" 13 is
    // stored as 10; kinds without rules of their own are NORMAL).
    enum Type {
        NORMAL = 0,
        SURVIVE = 2,
        HUNT = 3,
        EXPEDITION = 4,
        ENDLESS = 6,
        WORLD_BOSS = 8,
        TRIAL = 9,
        MOB_DUNGEON = 10,
        BOSS_DUNGEON = 11,
        PK = 12,
    };
    // The description's "type" column.
    enum DescType { SAFE = 4, FISHING = 5, BOSS_RUSH = 6 };
    enum LevelState { CREATED = 0, RUNNING = 1, PAUSED = 2, FINISHED = 3 };
    // 0 battle mode; anything else is the cut-scene mode.
    using StepType = int;
    // The score options of the "ScoreData" rows ("type").
    enum BATTLE_SCORE_OPTION {
        SCORE_MAX_COMBO = 1,
        SCORE_DAMAGE_TAKEN = 2,
        SCORE_BATTLE_TIME = 3,
        SCORE_KNOCK_DOWNS = 4,
        SCORE_MAGIC_ITEMS = 5,
        SCORE_HP_PERCENT = 6,
    };
    // The grade of each of the four thresholds, in column order.
    static constexpr int grades[4] = {0, 1, 2, 3};
    static constexpr int WORST_GRADE = 3;
    static constexpr int BASE_SCORE = 200;

    // The kind a description's "levelType" gives.
    static int kindOf(int levelType);

    // A level of that id over its record (null: a level without scenes) and
    // its description (null: descType 0); no chivalry challenge is current
    // afterwards.
    Level(int levelId, const LevelData* data, const LevelDescData* desc, int type);
    virtual ~Level();
    Level(const Level&) = delete;
    Level& operator=(const Level&) = delete;

    virtual bool init() { return true; }
    // Score, score items and grade of the battle into the statistics; the
    // grade is returned. Rules by option from the content store.
    virtual int calcGrade(BattleStatistics& statistics);
    virtual void start() {}
    virtual void update(float /*dt*/) {}
    // A counted mob death: one more kill of its template and in all.
    virtual void mobDie(unsigned instanceId, unsigned mobId);
    // Whether the level is finished.
    virtual bool updateFinishCondition();
    virtual int getWaveNum() { return 0; }
    virtual int getScore() { return 0; }
    virtual void missionStart() {}

    // The grading with the rules lookup given (option -> its rows, or null).
    using ScoreRules = std::function<const LevelScoreData*(int option)>;
    int calcGrade(BattleStatistics& statistics, const ScoreRules& rules) const;
    // The score of one option for the value (Algorithms of the options:
    // threshold tables 1, 3, 6; the flawless bonus 2; per unit 4, 5); the
    // rows that paid go to items. 0 without rows or for another option.
    static int getScoreByOption(const LevelScoreData* rows, int option, int value,
                                std::vector<std::vector<int>>& items);
    // The grade of the first threshold the score reaches, 3 below all.
    static int getGradeByScore(int score, const std::vector<int>& thresholds);
    int getGradeByScore(int score) const;

    int getLevelId() const { return levelId_; }
    int getType() const { return type_; }
    int getDescType() const { return descType_; }
    int getLevelState() const { return state_; }
    void setLevelState(int state) { state_ = state; }
    const LevelData* getLevelData() const { return levelData_; }
    const LevelDescData* getLevelDesc() const { return desc_; }
    // The map name of the current scene ("" without one).
    const std::string& getLevelMapId() const;
    // The current scene's portal links and reactors (empty without one).
    const std::vector<PortalData>& getCurrentScenePortals() const;
    const std::vector<SpawnReactor>& getCurrentSceneReactors() const;
    bool isSafe() const { return descType_ == SAFE; }
    bool isFishing() const { return descType_ == FISHING; }
    bool isBossRush() const { return descType_ == BOSS_RUSH; }
    // The first scene (lowest id first) whose final column is 1, or null.
    const SceneData* getFinalSceneData() const;

    // The current scene, as the level manager's scene change sets it.
    int getCurrentSceneId() const { return currentSceneId_; }
    const SceneData* getCurrentScene() const { return currentScene_; }
    void setCurrentScene(const SceneData* scene);

    const std::map<unsigned, unsigned>& getKillsByMob() const { return killsByMob_; }
    int getTotalKills() const { return totalKills_; }

protected:
    // The finish of a normal level: the final scene, every wave spawned and
    // no mob left.
    bool normalFinish() const;

    int currentSceneId_ = 0;
    const SceneData* currentScene_ = nullptr;
    int descType_ = 0;
    int type_ = NORMAL;
    int state_ = CREATED;
    int levelId_ = 0;
    const LevelData* levelData_ = nullptr;
    const LevelDescData* desc_ = nullptr;
    std::map<unsigned, unsigned> killsByMob_;
    int totalKills_ = 0;
};

// Kinds 0, 1, 5, 7, 14 and any other without rules of its own.
class NormalLevel : public Level {
public:
    NormalLevel(int levelId, const LevelData* data, const LevelDescData* desc)
        : Level(levelId, data, desc, NORMAL) {}
};

class WorldBossLevel : public Level {
public:
    WorldBossLevel(int levelId, const LevelData* data, const LevelDescData* desc)
        : Level(levelId, data, desc, WORLD_BOSS) {}
};

class TrialLevel : public Level {
public:
    TrialLevel(int levelId, const LevelData* data, const LevelDescData* desc)
        : Level(levelId, data, desc, TRIAL) {}
};

// Waves of the level's last scene one after another, each once the kills
// reach its running total; finished at the target wave count ("levelArg1").
class SurviveDungeonLevel : public Level {
public:
    static constexpr int QUOTAS = 10;
    SurviveDungeonLevel(int levelId, const LevelData* data, const LevelDescData* desc);
    void update(float dt) override;
    void mobDie(unsigned instanceId, unsigned mobId) override;
    bool updateFinishCondition() override;
    int getWaveNum() override { return waveIndex_; }
    const std::vector<int>& quotas() const { return quotas_; }

private:
    const SceneData* lastScene() const;

    int targetWaves_ = 0;
    int waveIndex_ = 0;
    // quotas_[i]: the mobs of waves 0..i of the last scene; 0 past its waves.
    std::vector<int> quotas_ = std::vector<int>(QUOTAS, 0);
    bool spawnPending_ = true;
};

// Finished at "levelArg1" kills.
class HuntDungeonLevel : public Level {
public:
    HuntDungeonLevel(int levelId, const LevelData* data, const LevelDescData* desc);
    void mobDie(unsigned instanceId, unsigned mobId) override;
    bool updateFinishCondition() override;

private:
    int killTarget_ = 0;
};

// Finished at "levelArg2" kills of the mob "levelArg1".
class ExpeditionDungeonLevel : public Level {
public:
    ExpeditionDungeonLevel(int levelId, const LevelData* data, const LevelDescData* desc);
    bool updateFinishCondition() override;

private:
    unsigned targetMob_ = 0;
    unsigned targetCount_ = 0;
};

// Waves from the infinity table until the time limit or the hero's death:
// a 3 s pause with the clock stopped, then a boss every fifth wave or ten
// mobs; a boss kill halts the waves until the next stage begins
// (missionStart).
class EndlessDungeonLevel : public Level {
public:
    using Table = std::map<int, InfinityData*>;
    static constexpr float WAVE_PAUSE = 3.0f;
    static constexpr int BOSS_EVERY = 5;
    static constexpr int WAVE_MOBS = 10;
    static constexpr unsigned BOSS_REMAINDER = 31;
    static constexpr int NEXT_STAGE_LOAD = 2;
    static constexpr int NEXT_STAGE_ID = 50000;

    // The table is borrowed (the content store's, or a test's).
    EndlessDungeonLevel(int levelId, const LevelData* data, const LevelDescData* desc,
                        const Table& table);
    bool init() override;
    void update(float dt) override;
    void mobDie(unsigned instanceId, unsigned mobId) override;
    bool updateFinishCondition() override { return false; }
    int getWaveNum() override { return waveNum_; }
    int getScore() override { return score_; }
    void missionStart() override;
    bool isBossBreak() const { return bossBreak_; }

private:
    void spawnWave();

    bool bossBreak_ = false;
    int waveNum_ = 0;
    int score_ = 0;
    int tableKey_ = 0;
    const Table& table_;
    float waveTimer_ = 0.0f;
    bool waveStarted_ = false;
};

// The dungeon kinds whose counters no content sets: they start at 0 and the
// level finishes as a normal one.
class MobDungeonLevel : public Level {
public:
    MobDungeonLevel(int levelId, const LevelData* data, const LevelDescData* desc);
    void update(float dt) override;
    void mobDie(unsigned instanceId, unsigned mobId) override;
    bool updateFinishCondition() override;
    virtual void doUpdate() {}

protected:
    int remaining_ = 0;
    int count_ = 0;
    int target_ = 0;
    float timer_ = 0.0f;
    float interval_ = 0.0f;
};

class BonusDungeonLevel : public MobDungeonLevel {
public:
    BonusDungeonLevel(int levelId, const LevelData* data, const LevelDescData* desc);
    void update(float dt) override;

private:
    float timer2_ = 0.0f;
    bool running_ = true;
};

class BossDungeonLevel : public Level {
public:
    BossDungeonLevel(int levelId, const LevelData* data, const LevelDescData* desc);
    void mobDie(unsigned instanceId, unsigned mobId) override;
    bool updateFinishCondition() override;

private:
    int bossCounter_ = 0;
};

// Finished at the first counted kill.
class PKDungeonLevel : public Level {
public:
    PKDungeonLevel(int levelId, const LevelData* data, const LevelDescData* desc)
        : Level(levelId, data, desc, PK) {}
    void mobDie(unsigned instanceId, unsigned mobId) override;
    bool updateFinishCondition() override { return finished_; }

private:
    bool finished_ = false;
};

class LevelFactory {
public:
    // The level of that id by its description's "levelType", with its
    // kind's set-up (time limits on the battle world the level manager
    // holds); null when its init fails. A level without a record or a
    // description is made as a normal level, logged.
    static std::unique_ptr<Level> make(int levelId);
};

}  // namespace zib
