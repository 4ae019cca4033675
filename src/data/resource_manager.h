#pragma once
// The content store: the one place that holds what the game reads from its
// content. Typed records by id (levels, mobs, skills, buffs, ...), the raw
// template tables that TemplateReader answers from, layout documents, preload
// lists, shader programs, skeleton data and atlases with their retention
// scheme, the chapter level lists and the UI font setting.
//
// Threads. The record loaders run once on the start-up loader thread; the
// main thread reads records only after that loading has finished, and the two
// threads touch disjoint tables meanwhile, so the record tables are not
// locked. The raw-template cache, the layout documents and the preload lists
// are filled by the loader thread while main-thread code may read them: one
// mutex guards them. Skeleton workers store skeletons while the main thread
// looks them up and runs the retention passes: a second mutex guards the
// skeleton and atlas caches. Neither lock is held across file reads or calls
// into the package loader, and content is destroyed after the lock is left.
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "data/chapter_index.h"
#include "data/record_table.h"
#include "data/retention_cache.h"
#include "engine/base/ref_containers.h"
#include "engine/base/value.h"
#include "engine/nodes/label.h"
#include "engine/render/shader.h"

namespace skel {
class SkeletonData;
class Atlas;
class SkeletonNode;
}  // namespace skel

namespace zib {

// Content records; each is defined with its loader.
struct LevelData;
struct SceneData;
struct LevelDescData;
struct LevelScoreData;
struct RandLevelData;
struct MobData;
struct NpcData;
struct ReactorData;
struct CharProp;
struct SkillData;
struct HeroActionData;
struct InputData;
struct HeroAct2SkillData;
struct ProjectileData;
struct BuffData;
struct PlotData;
struct PlotTriggerData;
struct GuideData;
struct GuideTriggerData;
struct LottoData;
struct EquipSkillLottoData;
struct DiamondStrengthData;
struct KeyExchangeData;
// The typed shop table: empty unless records are put there.
struct ShopData;
// Tables that this game never fills: their getters always answer none.
struct ComboActionData;
struct WeaponData;
struct FashionData;
struct RankData;
struct FakeRankData;
struct QuestData;
struct ArenaData;
struct AidData;
struct MailData;
struct StarAggsData;
struct RandProjectileData;
struct WaveData;
struct CutSceneData;
struct InfinityData;

using SkeletonDataPtr = std::shared_ptr<const skel::SkeletonData>;
using AtlasPtr = std::shared_ptr<skel::Atlas>;

class ResourceManager {
public:
    // The row-id column of every template table.
    static constexpr const char* DATA_ID = "id";

    // The process-wide store, made on first use and kept until exit.
    static ResourceManager& instance();
    // The one shared empty table (and row): every look-up of a missing table
    // or row answers it, so callers may test emptiness or identity.
    static const eng::ValueMap& emptyTemplate() { return eng::ValueMap::emptyMap(); }

    // A store of its own (tests, tools); the game uses instance().
    ResourceManager();
    ~ResourceManager();
    ResourceManager(const ResourceManager&) = delete;
    ResourceManager& operator=(const ResourceManager&) = delete;

    // --- Raw template tables, layout documents, preload lists (any thread) ---

    // The table stored under the file name ("LangData.plist"). A name not
    // stored is read from the file of that name through the engine's search
    // paths and stored by loadTempData; a missing or unreadable file gives
    // the empty table and is read again by the next call. The reference
    // stays valid for the life of the store (tables are never replaced).
    const eng::ValueMap& getTempData(const std::string& fileName);
    // Stores a copy of table under name unless the name is stored (the first
    // table stays) and returns the stored table. An empty table stores
    // nothing and gives emptyTemplate().
    const eng::ValueMap& loadTempData(const std::string& name, const eng::ValueMap& table);
    // Moves the table in, for a loader that has no more use of it.
    const eng::ValueMap& loadTempData(const std::string& name, eng::ValueMap&& table);

    // Stores a layout document under its name unless the name is present.
    void loadUICfg(const std::string& name, std::string document);
    // The document, or "" when absent.
    std::string getUICfg(const std::string& name) const;

    // Stores a preload list (names joined by '|') under its id unless the id
    // is present (the first stays); false when it was present. Used by
    // loadPreLoadConfig.
    bool addPreLoadConfig(int id, std::string list);
    // The list, or "" when absent.
    std::string getPreLoadConfig(int id) const;

    // The language text of an id, placeholders left as they are; "" for an
    // unknown id.
    std::string getLangData(int id);

    // --- Fonts and shaders (main thread) -----------------------------------

    // The UI font: the engine's defaults until loadFontData sets the game's.
    void loadFontData();
    eng::TtfConfig getFontConfig() const { return font_; }
    // Builds the numbered shader programs from the engine's sources and the
    // shader files found through the search paths; a program whose files
    // are missing or fail to build is left out (with a log line). The store
    // holds a reference to each program for its own life.
    void loadShaders();
    // Null when the index holds no program.
    eng::ShaderProgram* getShader(int index) const;
    // Drops every program: for the end of the engine that made them (the
    // host's shutdown, a test's teardown), since the process-wide store
    // outlives it.
    void releaseShaders() { shaders_.clear(); }

    // --- Typed records (main thread, after start-up loading) ---------------
    // Each returns the stored record itself, or null when the table lacks it.

    SkillData* getSkillData(int id) const { return skills_.get(id); }
    MobData* getMobData(int id) const { return mobs_.get(id); }
    NpcData* getNpcData(int id) const { return npcs_.get(id); }
    ProjectileData* getProjectileData(int id) const { return projectiles_.get(id); }
    LottoData* getLottoData(int id) const { return lottos_.get(id); }
    GuideData* getGuideData(int id) const { return guides_.get(id); }
    ReactorData* getReactorData(int id) const { return reactors_.get(id); }
    KeyExchangeData* getKeyExchangeDataById(int id) const { return keyExchanges_.get(id); }
    // The typed shop record of a store id, or null. Nothing loads the table
    // at start-up ("shop.json" is not read), so it answers null unless a
    // record was put there.
    ShopData* getShopData(int id) const { return shops_.get(id); }
    // Stores the record under the id, replacing one stored before.
    void insertShopData(int id, RecordPtr<ShopData>&& data) { shops_.replace(id, std::move(data)); }
    // Forgets every typed shop record.
    void clearShopData() { shops_ = RecordTable<int, ShopData>(); }
    CharProp* getCharProp(int id) const { return charProps_.get(id); }
    LevelDescData* getLevelDescData(int id) const { return levelDescs_.get(id); }
    BuffData* getBuffData(int id) const { return buffs_.get(id); }
    EquipSkillLottoData* getEquipSkillLottoData(int id) const { return equipSkillLottos_.get(id); }
    DiamondStrengthData* getDiamondStrengthData(int id) const { return diamondStrengths_.get(id); }
    LevelData* getLevelData(int id) const { return levels_.get(id); }
    RandLevelData* getRandLevelData(int id) const { return randLevels_.get(id); }
    LevelScoreData* getLevelScoreData(int scoreOption) const {
        return levelScores_.get(scoreOption);
    }
    PlotData* getPlotData(int id) const { return plots_.get(id); }
    PlotTriggerData* getPlotTriggerData(int id) const { return plotTriggers_.get(id); }
    HeroActionData* getHeroActionData(std::string_view action) const {
        return heroActions_.get(action);
    }
    HeroAct2SkillData* getHeroAct2SkillData(std::string_view action) const {
        return heroAct2Skills_.get(action);
    }
    // The input of key in the action, null when the action or the key is
    // absent. Defined beside the action records (it reads their inputs).
    InputData* getHeroInputData(std::string_view action, int key) const;
    // The skill book that teaches the skill, 0 when none.
    int getBookIdBySkillId(int skillId) const;
    // The guide triggers, ascending by id.
    const std::vector<RecordPtr<GuideTriggerData>>& getGuideTriggerList() const {
        return guideTriggers_;
    }
    // The steps of a plot chapter in ascending id order; empty when none.
    std::vector<PlotData*> getPlotByChapterId(int chapter) const;
    // The steps of one section, from the highest stepId to the lowest (the
    // plot player takes them from the end); steps of one stepId in id order.
    std::vector<PlotData*> getPlotByChapterIdAndSectionId(int chapter, int section) const;
    // The trigger of the lowest id for that kind of moment and value, or null.
    PlotTriggerData* getPlotTrigger(int conditionPid, int conditionVar) const;

    // Never filled in this game: always none.
    ComboActionData* getComboActionData(int) const { return nullptr; }
    WeaponData* getWeaponData(int) const { return nullptr; }
    FashionData* getFashionData(int) const { return nullptr; }
    RankData* getRankData(int) const { return nullptr; }
    FakeRankData* getFakeRankData(int, int) const { return nullptr; }
    QuestData* getQuestData(int) const { return nullptr; }
    ArenaData* getArenaData(int) const { return nullptr; }
    AidData* getAidData(int) const { return nullptr; }
    MailData* getMailData(int) const { return nullptr; }
    StarAggsData* getStarAggsData(int) const { return nullptr; }
    RandProjectileData* getRandProjectileData(int) const { return nullptr; }
    WaveData* getWaveData(int) const { return nullptr; }
    CutSceneData* getCutSceneData(int) const { return nullptr; }
    // The endless-mode waves: always the empty map.
    const std::map<int, InfinityData*>& getInfinityMap() const;

    // --- Levels and chapters -------------------------------------------------
    // Chapter lists hold base level ids (below 10000); level / 10000 is the
    // difficulty.

    // The "type" column of the level's description, 0 when unknown.
    int getLevelType(int levelId) const;
    // The "chapter" column of the level's description, 0 when unknown.
    int getChapterByLevel(int levelId) const;
    // The chapter's level ids in ascending order, null when it has none.
    const std::vector<int>* getChapterLevelIds(int chapter) const;
    // The level after levelId in the chapter, at levelId's difficulty; 0 when
    // levelId is last, not listed, or the chapter has no list.
    int getNextChapterLevel(int chapter, int levelId) const;
    // The index-th level of the chapter (from 1), or 0.
    int getLevelIdByChapterIndex(int chapter, int index) const;
    // The description of the level that follows levelId (of level 1001 for
    // levelId <= 0), or null.
    LevelDescData* getNextLevelDescData(int levelId) const;
    // The highest level id of the chapter, -1 when its list is empty or
    // missing.
    int getLastBaseLevelId(int chapter) const;
    // Stores a level built elsewhere (random maps) unless its id is present;
    // true when stored.
    bool insertLevelData(int id, RecordPtr<LevelData>&& level);
    // Store a record built elsewhere unless its id is present; true when
    // stored.
    bool insertProjectileData(int id, RecordPtr<ProjectileData>&& data);
    bool insertReactorData(int id, RecordPtr<ReactorData>&& data);

    // --- Skeletons and atlases (any thread) ---------------------------------
    // Retention counts: n > 0 survives n passes without the at-once flag and
    // goes at the pass after; 0 goes at the next pass; below 0 stays until
    // released by name. Content that leaves the store is destroyed outside
    // the lock; nodes made from it keep their own share.

    // The package loader stores what it has read; the first data of a key
    // stays. A null data stores nothing.
    void loadSkelData(const std::string& key, SkeletonDataPtr data, int count);
    void loadAtlasData(const std::string& name, AtlasPtr atlas, int count);
    bool isSkelDataLoaded(const std::string& key) const;
    // The data stored under key, or null; never asks the skeleton loader, so
    // any thread may look.
    SkeletonDataPtr findSkeletonData(const std::string& key) const;
    // The data of name + skin ("hero", 2 -> "hero2"; skin -1 is none). A key
    // not stored is asked of the skeleton loader (without the lock held),
    // passing count; null when it is still missing.
    SkeletonDataPtr getSkeletonData(const std::string& name, int skin, int count);
    // A new autoreleased skeleton node over getSkeletonData(name, -1, count),
    // or null. Main thread.
    skel::SkeletonNode* makeSkeletonAnimation(const std::string& name, int count);
    AtlasPtr getAtlasData(const std::string& name) const;
    // Drop the content now (counters are kept); an absent name does nothing.
    void releaseSkelData(const std::string& key);
    void releaseAtlasData(const std::string& name);
    // One retention pass (see RetentionCache::pass): with atOnce at scene
    // switches, without it between stages of an endless dungeon.
    void autoReleaseSkeleton(bool atOnce);
    void autoReleaseAtlas(bool atOnce);
    // For diagnostics and tests: a key's counter (none when it has none) and
    // whether it awaits release.
    std::optional<int> skeletonCounter(const std::string& key) const;
    bool isSkeletonAwaitingRelease(const std::string& key) const;
    bool isAtlasLoaded(const std::string& name) const;

    // Asked by getSkeletonData for a skeleton it lacks (name, skin, count);
    // it is expected to load the skeleton and store it with loadSkelData.
    // Set on the main thread before any look-up.
    using SkeletonLoader = std::function<void(const std::string& name, int skin, int count)>;
    void setSkeletonLoader(SkeletonLoader loader);

    // --- Record loaders -------------------------------------------------------
    // Each reads its whole table once, on the start-up loader thread, in the
    // order of the start-up loading scene. They are defined beside the
    // records they fill and write the tables below directly. They read
    // through TemplateReader(*this), so that a store of its own (a test's)
    // reads its own tables.

    // Options, levels, units, skills, actions, projectiles and buffs (defined
    // with those records, as is getHeroInputData).
    void loadOptionData();
    void loadPhysicsData();
    void loadPreLoadConfig();
    void loadLevelData();
    void loadLevelScoreData();
    void levelFillMobs(const eng::ValueMap& row, SceneData& scene);
    void loadLevelDescData();
    void loadRandLevelData();
    void loadMobData();
    void loadNpcData();
    void loadReactorData();
    void loadCharProp();
    void loadSkillData();
    void loadSkillBookData();
    void loadActionData();
    void loadAction2Skill();
    void loadProjctileData();
    void loadBuffData();
    // Plots, guides, lotteries and key exchanges (defined with those records,
    // as are the plot queries).
    void loadPlotData();
    void loadPlotTriggerData();
    void loadGuideData();
    void loadGuideTriggerData();
    void loadLottoData();
    void loadKeyExchangeData();
    // The weapon-skill draws and the gem experience curves (defined with
    // those records).
    void loadEquipSkillLottoData();
    void loadDiamondStrengthData();
    // The profession table is not used by this game: nothing to read.
    void loadProfData() {}

    // Level descriptions are filed with the two columns the chapter queries
    // read: "chapter" and "type" (not "levelType"). loadLevelDescData goes
    // through this, never through the table itself. The description is
    // stored under id unless the id is present; in either case, a chapter
    // above 0 with an id of 9999 or below lists the id in that chapter (kept
    // ascending). A null description files nothing. True when the
    // description was stored.
    bool addLevelDescData(int id, int chapter, int type, RecordPtr<LevelDescData>&& desc);

private:
    // The record tables, written by the loaders above (member functions)
    // while the loader thread runs, then only read.
    RecordTable<int, SkillData> skills_;
    std::map<int, int> skillBooks_;  // skill id -> skill book id
    RecordTable<int, LevelData> levels_;
    RecordTable<int, RandLevelData> randLevels_;
    RecordTable<int, MobData> mobs_;
    RecordTable<int, ProjectileData> projectiles_;
    RecordTable<int, LottoData> lottos_;
    RecordTable<int, GuideData> guides_;
    RecordTable<int, ReactorData> reactors_;
    RecordTable<std::string, HeroActionData> heroActions_;
    RecordTable<std::string, HeroAct2SkillData> heroAct2Skills_;
    RecordTable<int, CharProp> charProps_;
    RecordTable<int, EquipSkillLottoData> equipSkillLottos_;
    RecordTable<int, DiamondStrengthData> diamondStrengths_;
    RecordTable<int, LevelScoreData> levelScores_;  // by score option
    RecordTable<int, BuffData> buffs_;
    RecordTable<int, PlotData> plots_;
    RecordTable<int, PlotTriggerData> plotTriggers_;
    RecordTable<int, NpcData> npcs_;
    std::vector<RecordPtr<GuideTriggerData>> guideTriggers_;  // ascending by id once loaded
    RecordTable<int, KeyExchangeData> keyExchanges_;
    RecordTable<int, ShopData> shops_;

    // Guarded by cacheMutex_.
    mutable std::mutex cacheMutex_;
    std::unordered_map<std::string, eng::ValueMap> tempData_;
    std::unordered_map<std::string, std::string> uiCfg_;
    std::map<int, std::string> preLoad_;

    // Guarded by skelMutex_.
    mutable std::mutex skelMutex_;
    RetentionCache<SkeletonDataPtr> skeletons_;
    RetentionCache<AtlasPtr> atlases_;
    SkeletonLoader skeletonLoader_;

    // Main thread only.
    eng::TtfConfig font_;
    std::map<int, eng::RefPtr<eng::ShaderProgram>> shaders_;

    RecordTable<int, LevelDescData> levelDescs_;
    ChapterIndex chapters_;  // the columns of levelDescs_ that the chapter queries read
};

}  // namespace zib
