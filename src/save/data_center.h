#pragma once
// The save database of the open archive: one encrypted key/value file per
// archive holding one JSON document per key. While an archive is open every
// document lives in a cache; the managers of the player model change the
// cached documents, mark them dirty, and flush() writes the dirty ones in one
// transaction. Main thread only.
#include <array>
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include <rapidjson/document.h>

#include "engine/base/value.h"
#include "save/local_storage.h"
#include "save/save_records.h"

namespace zib {

using SaveDoc = rapidjson::Document;

class DataCenter {
public:
    // Account documents, loaded or created by initDB in this order.
    static constexpr const char* G_BASE = "G_Base";
    static constexpr const char* G_SHOP = "G_Shop";
    static constexpr const char* G_ACHIEVE = "G_Achieve";
    static constexpr const char* G_GUIDE = "G_Guide";
    static constexpr const char* G_PLOT = "G_Plot";
    static constexpr const char* G_SCENE_FIRST_ENTER = "G_SceneFirstEnter";
    static constexpr const char* G_SPECIAL = "G_Special";
    static constexpr const char* G_JUSTICE = "G_Justice";
    static constexpr const char* G_REWARD_SCENE = "G_RewardScene";
    static constexpr const char* G_OPEN_CHAPTER = "G_OpenChapter";
    static constexpr const char* G_PET = "G_Pet";
    static constexpr const char* G_LEVEL_RECORD = "G_LevelRecord";
    static constexpr const char* G_CHAPTER_INFO = "G_ChapterInfo";
    static constexpr const char* MYSTERY_SHOP = "MysteryShop";
    static constexpr const char* G_BAGUA = "G_Bagua";
    static constexpr const char* BAGUA = "Bagua";
    static constexpr const char* G_FORGE_SKILL = "G_ForgeSkill";
    static constexpr const char* SIMPLES = "Simples";
    static constexpr const char* FISHING = "Fishing";
    static constexpr const char* G_CARD_GIFT = "G_CardGift";
    static constexpr const char* G_CONSUME_REC = "G_ConsumeRec";
    static constexpr const char* MAGIC_WEAPON = "MagicWeapon";
    static constexpr const char* G_TRIAL_REC = "G_TrialRec";
    static constexpr const char* G_AD_GIFT = "G_AdGift";
    static constexpr const char* G_AWARD_REC = "G_AwardRec";
    static constexpr const char* G_IAP_ORDER = "G_IAPOrder";
    static constexpr std::array<const char*, 26> ACCOUNT_DOCS = {
        G_BASE,         G_SHOP,        G_ACHIEVE,
        G_GUIDE,        G_PLOT,        G_SCENE_FIRST_ENTER,
        G_SPECIAL,      G_JUSTICE,     G_REWARD_SCENE,
        G_OPEN_CHAPTER, G_PET,         G_LEVEL_RECORD,
        G_CHAPTER_INFO, MYSTERY_SHOP,  G_BAGUA,
        BAGUA,          G_FORGE_SKILL, SIMPLES,
        FISHING,        G_CARD_GIFT,   G_CONSUME_REC,
        MAGIC_WEAPON,   G_TRIAL_REC,   G_AD_GIFT,
        G_AWARD_REC,    G_IAP_ORDER};

    // The five bags, shared by every hero of the archive, by bag type 0 to 4.
    static constexpr const char* G_BAG = "G_Bag";
    static constexpr const char* G_BAG_EQUIP = "G_Bag_Equip";
    static constexpr const char* G_BAG_DIAMOND = "G_Bag_Diamond";
    static constexpr const char* G_BAG_MAGIC = "G_Bag_Magic";
    static constexpr const char* G_BAG_SPECAIL = "G_Bag_Specail";
    static constexpr std::array<const char*, 5> G_BAG_LIST = {G_BAG, G_BAG_EQUIP, G_BAG_DIAMOND,
                                                              G_BAG_MAGIC, G_BAG_SPECAIL};
    static constexpr int SPECIAL_BAG_TYPE = 4;

    // Per-hero documents: the hero's job prefix + one of these.
    static constexpr const char* CHAR_BASE = "Base";
    static constexpr const char* CHAR_SKILL = "Skill";
    static constexpr const char* CHAR_EQUIP = "Equip";
    static constexpr const char* CHAR_MAGIC = "Magic";
    static constexpr const char* CHAR_LUNHUI = "LunHui";
    static constexpr const char* CHAR_NPC_BUFFS = "NpcBuffs";

    // Documents made on demand.
    static constexpr const char* BILLS = "Bills";
    static constexpr const char* G_MAIL = "G_Mail";

    // Reserved keys that name no document of this build.
    static constexpr const char* G_LEADERBOARD = "G_LeaderBoard";
    static constexpr const char* G_GIFT = "G_Gift";
    static constexpr const char* G_BILL = "G_Bill";
    static constexpr const char* G_QUEST = "G_Quest";
    static constexpr const char* G_KING_ROAD = "G_KingRoad";
    static constexpr const char* G_ARENA = "G_Arena";
    static constexpr const char* G_QUE_TIME = "G_QueTime";
    static constexpr const char* G_ENDLESS = "G_Endless";
    static constexpr const char* G_STAR_AGG = "G_StarAgg";
    static constexpr const char* LEADERBOARD = "Leaderboard";
    static constexpr const char* CHAR_BAG = "Bag";
    static constexpr const char* CHAR_PET = "Pet";
    static constexpr const char* CHAR_LEVEL_RECORD = "LevelRecord";
    static constexpr const char* CHAR_QUEST = "Quest";
    static constexpr const char* CHAR_GIFT = "Gift";
    static constexpr const char* CHAR_HERO = "Hero";
    static constexpr const char* CHAR_ITEMS = "Items";
    static constexpr const char* CHAR_ACHIEVE = "Achieve";
    static constexpr const char* CHAR_GUIDE = "Guide";
    static constexpr const char* CHAR_SUIT = "Suit";
    static constexpr const char* CHAR_WORLD_BOSS = "WorldBoss";

    static constexpr const char* DB_NAME = "ZibFight";

    // Built on first use; registers itself as GameContext::dataCenter.
    static DataCenter* instance();

    DataCenter(const DataCenter&) = delete;
    DataCenter& operator=(const DataCenter&) = delete;

    // --- Archives -----------------------------------------------------------

    // Opens archive i (the caller has set GameContext::curSave_ to i): closes
    // the open one, opens its file and loads or creates the 26 account
    // documents, then flushes, writing at least "G_Base" so a store that
    // cannot write (a read-only file, a full disk) shows itself now. False
    // when the file cannot be opened, read or written; then no archive is
    // open and nothing was changed. Also false when the open archive cannot
    // be closed: it stays open, nothing else is opened.
    bool initDB(int archive, bool reset);
    // Loads or creates the hero's and the bag documents, flushes, and marks
    // the archive as set up ("DBINIT"). Call after initDB. False when a
    // document cannot be read; then the archive is closed unwritten.
    bool initSelectedChar(int job, bool reset);
    // Saves the dirty documents, closes the file and drops every cached
    // document, mark and pooled text. When the last flush fails (a locked or
    // read-only file) it is tried once more; failing again, the archive stays
    // open with its documents and marks, the failure is logged and the
    // result is false: the next commit point or close tries again.
    bool closeDB();
    // Removes the archive's file and its "-journal"; the open archive is
    // closed first, without saving. False when a file could not be removed,
    // or (nothing removed) when the account id is no valid file name part.
    bool deleteDB(int archive);
    // Moves the archive's file (and its "-journal") aside under a new name
    // beside it, "<file>.aside" (then ".aside2", ".aside3", ...), so a new
    // archive of that number starts empty while nothing stored is lost; the
    // open archive is closed first, without saving. True when nothing of
    // the archive is left under its name (also when there was no file).
    bool setAsideDB(int archive);
    // Why the last initDB or initSelectedChar failed: the store's state
    // (OPEN_FAILED, TABLE_FAILED) or one of the codes below; 0 after one
    // that succeeded.
    static constexpr int OPEN_FAILED = -1;
    static constexpr int TABLE_FAILED = -2;
    static constexpr int READ_FAILED = -3;
    static constexpr int WRITE_FAILED = -4;
    static constexpr int CLOSE_FAILED = -5;
    static constexpr int NO_FOLDER = -6;
    int lastOpenError() const { return openError_; }
    // The last save of the process: advances the tower counter when a tower
    // battle is still uncounted, saves and closes the store, whether the save
    // worked or not (a failure is logged). Call it before the process exits:
    // the destructor, a static one, writes nothing, since the libraries the
    // store needs may be gone by then.
    void shutdown();
    // What a manager above the save data hears of the open archive; either
    // function may be empty.
    struct Listener {
        // updateData(type), before the flush that ends it: the manager writes
        // its documents.
        std::function<void(int type)> onUpdate;
        // The archive has really closed (after its last flush, before another
        // opens): the manager drops what it holds of it.
        std::function<void()> onClosed;
        // A flush of the open archive could not store its changes (a full
        // disk, a file turned read-only): told once, until a flush succeeds
        // again. Not told while an archive is being entered (initDB and
        // initSelectedChar report that by their result).
        std::function<void()> onStoreFailed;
    };
    // One listener per owner (a second replaces the first), called in the
    // order added; the owner removes its listener before it goes.
    void addListener(const void* owner, Listener listener);
    void removeListener(const void* owner);

    // --- Cache --------------------------------------------------------------

    // Borrowed; valid until the archive closes (getResetDocument keeps the
    // same object). Null when not cached.
    SaveDoc* getCacheDoc(const std::string& key);
    SaveDoc* getCharCacheDoc(const std::string& suffix);
    // Only while an archive is open.
    void setDirty(const std::string& key, bool mark);
    // Writes every document marked true (every marked one with force), in
    // ascending key order, in one transaction, then empties the marks. On a
    // failed write nothing is stored, the marks stay (the next flush tries
    // again), the result is false and the listeners hear onStoreFailed.
    bool flush(bool force);
    // Writes one cached document at once (no mark needed).
    bool flushDB(const std::string& key);
    // Rewrites the collection documents from their managers (the bags; the
    // listeners' own), then flushes.
    void updateData(int type);

    // Sets or adds one member by the value's type (int, bool, text, float or
    // double; other types change nothing), marks the document dirty and
    // sends the "UIEvent" data event. Does nothing when key is not cached.
    void setCache(const std::string& docKey, const std::string& name, const eng::Value& value);
    void setGlobalBase(const std::string& name, const eng::Value& value);
    void setCharBase(const std::string& name, const eng::Value& value);
    void dispatchUIEvent(const std::string& name, const eng::Value& value);

    // Empties the cached document in place into {arrayName: [], docKey: 1}
    // ({docKey: 1} for an empty arrayName) and returns it, unmarked; null
    // when docKey is not cached. Pointers into the old contents are invalid.
    SaveDoc* getResetDocument(const std::string& docKey, const std::string& arrayName);

    // A copy of text that lives until the archive closes, for member names
    // and string values added to documents.
    const std::string& wrapDBKey(const std::string& text);

    static std::string getJobPreById(int job);
    // The databases folder beside the writable folder, ending in '/'.
    static std::string getWritableDBPath();
    static std::string getDBName(int archive);

    void updateLunHuiCacheFlag(bool flag);
    // Counts a completed tower battle that the tower screen did not count:
    // the hero's tower counter moves on and is flushed, and the mark
    // "lunHuiCacheFlag" is cleared only once the counter is stored (by this
    // flush or, when it fails, by the next one that succeeds), so a crash in
    // between neither loses the battle nor counts it twice. Without an open
    // hero it does nothing: the next opening counts it.
    void countTowerBattle();

    int getCurJob() const { return curJob; }
    const std::string& getJobPrefix() const { return jobPrefix; }
    int getDbInitState() const { return dbInitState; }
    bool isArchiveOpen() const { return isOpen == 1; }
    bool getLunHuiCacheFlag() const { return lunHuiCacheFlag; }
    const std::map<std::string, bool>& getDirtyMap() const { return dirtyMap; }

    // The compact text of a document, numbers as "%g".
    static std::string serializeJsonStr(const rapidjson::Value& doc);
    // A member that older writers stored as a string of digits and newer
    // ones as a number: the text's leading decimal number, or the number
    // (truncated); 0 when missing or of another type.
    static int getSaveInt(const rapidjson::Value& object, const char* name);
    // The same in 64 bits, for time stamps.
    static int64_t getSaveInt64(const rapidjson::Value& object, const char* name);

    // --- Document writers ---------------------------------------------------

    void recordBuyStoreItem(int storeId);
    void setAchieve(const std::map<int, AchieveRecord>& entries);
    void setGuide(int id, int value, int param);
    void setPlot(int id, int value, int param);
    void setGlobalSceneFirstEnter(int sceneId);
    // Looks the quest up in the chivalry-quest manager.
    void updateJusticeDBRecord(int questId);
    void updateJusticeDBRecord(const JusticeRecord& record);
    void setRewardScene(int sceneId);
    void setOpenChapter(int chapterId);
    // An empty map leaves the stored pets as they are.
    void updateCharPetSlots(const std::map<int, PetSlotRecord>& pets);
    // Empties the stored pet list: the pet manager's answer once its last
    // pet has gone (an empty map above keeps the stored list).
    void clearCharPetSlots();
    // Entries without a record are skipped.
    void updatePetDiscover(const std::map<int, std::optional<PetDiscoverRecord>>& expeditions);
    void setGlobalLevelRecord(int id, int grade, int score, double time);
    void setGlobalChapterReward(const std::string& rewardKey);
    void updateMysteryShopInfo(int itemId, int buy);
    // Rebuilds "MysteryShop" with the refresh time and the offers of the
    // hero records.
    void updateMysteryShopInfo(int64_t time);
    void updateMysteryShopInfo(int64_t time, const std::vector<MysteryShopOfferRecord>& offers);
    // One entry per bag slot: an empty slot is nullopt and skipped; an item
    // that is not a bagua piece comes as the empty piece record.
    void updateBaguaBag(const std::vector<std::optional<BaguaPieceRecord>>& slots);
    // The worn pieces of title n; an empty slot is written as the empty piece.
    void updateCharBagua(const std::vector<std::optional<BaguaPieceRecord>>& slots, int title);
    // 0 (unmarked) when the record already holds value, else 1.
    int updateSimpleRecord(const std::string& table, const std::string& record, int value);
    int getSimpleRecord(const std::string& table, const std::string& record);
    // The same for time stamps, stored in 64 bits.
    int updateSimpleTime(const std::string& table, const std::string& record, int64_t value);
    int64_t getSimpleTime(const std::string& table, const std::string& record);
    void updateCharFishingRod(const std::map<int, FishingRodRecord>& rods);
    void updateCharBaitData(const std::map<int, BaitRecord>& baits);
    void updateGlobalCardGift(const std::string& name, int value);
    void updateGlobalADGift(const std::string& name, int value);
    void updateGlobalAwardRec(const std::string& name, const eng::Value& value);
    // "iaprec" is stored at once and left unmarked.
    void updateGlobalConsumeRec(const std::string& name, const eng::Value& value);
    // Rebuilds "G_IAPOrder" and stores it at once; without writeNow it is
    // only marked, so the next flush stores it in one transaction with the
    // other changes (a credited order and its goods).
    void updateGlobalIAPOrder(const std::vector<IAPOrderRecord>& orders, bool writeNow = true);
    // Sets or adds "records"[weaponId]; the magic-weapon manager hands over
    // the weapon's record (the save layer knows no weapons).
    void updateMagicWeaponItem(int weaponId, const MagicWeaponRecord& record);
    void setMagicWeaponPos(int pos, int weaponId);
    void addMagicWeaponPiece(int pieceId);
    void setTrialData(int trialLevel, double time);
    float getTrialResultTime(int trialLevel);
    // Rewrites the bag documents from the bag manager.
    void updateCharBagSlots(bool all);
    // Whether updateCharBagSlots rewrites the bag of this type.
    static bool shouldRewriteBag(int bagType, bool bagDirty, bool all);
    // Rebuilds the document of bag type from its filled slots, in order.
    void writeBagDocument(int bagType, const std::vector<BagItemRecord>& items);
    void updateCharEquipSlots(const std::vector<EquipSlotRecord>& slots);
    // An empty cell, or one with a count of 0, is written as {}.
    void updateCharMagicSlots(const std::vector<std::optional<MagicSlotRecord>>& slots);
    void setCharSkill(int skillId, int level);
    void equipCharSkill(int slot, int skillId);
    void updateCharLunHui(const std::string& name, int value);
    void updateLunHuiRecorder();
    // Rewrites from the hero records' NPC buffs.
    void updateCharNpcBuff();
    void updateCharNpcBuff(const std::vector<NpcBuffRecord>& buffs);
    // "Bills" with the device id of the Java bridge.
    void initHeroBills(const std::string& channel, int version);
    void initHeroBills(const std::string& deviceId, const std::string& channel, int version);
    void updateMailLevels(int levelId);
    void updateMailData(const std::vector<MailRecord>& mails);

    // The "equipData" object of an equipment item, in doc's allocator.
    rapidjson::Value makeEquipData(const EquipDataRecord& data, SaveDoc& doc);

private:
    DataCenter();
    ~DataCenter();

    // The stored text of key: Absent also while resetting or closed.
    StoreRead getDB(const std::string& key, std::string* text);
    bool setDB(const std::string& key, const std::string& text);
    // Parses text into a new cached document under key; a cached document
    // stays and the new one is dropped. False when text is no JSON object.
    bool phaseJsonStr(const std::string& key, const std::string& text, std::string* why);
    // Loads key's stored document or builds its defaults (marked dirty);
    // false on a read error.
    bool loadDocument(const std::string& key);
    void buildDefaults(const std::string& key, SaveDoc& doc);
    void adjustLoaded(const std::string& key);
    void reportCheckDb(const char* param, const std::string& key, const char* isFlush);
    // Drops the archive without writing anything.
    void discardArchive();
    // Tells the listeners of a failed flush, once per run of failures.
    void reportStoreFailure();

    rapidjson::Value pooled(const std::string& text);
    // The table of "Simples", added when missing; null without the document
    // or when the member is no table (logged).
    rapidjson::Value* simpleTable(const std::string& table);
    rapidjson::Value bagItemValue(const BagItemRecord& item, SaveDoc& doc);
    rapidjson::Value baguaPieceValue(const BaguaPieceRecord& piece, SaveDoc& doc);
    void setOrAddInt(SaveDoc& doc, rapidjson::Value& object, const std::string& name,
                     int64_t value);

    // Pooled member names and string values; emptied when the archive closes.
    std::set<std::string> keyPool;
    // Documents waiting to be written: true written by every flush, false
    // only by a forced one.
    std::map<std::string, bool> dirtyMap;
    std::map<std::string, std::unique_ptr<SaveDoc>> docCache;
    int curJob = 0;
    std::string jobPrefix;
    // While set, stored texts are ignored and documents built from defaults.
    bool isReset = false;
    // 0 never set up, 1 set up, 2 a missing document was reported this opening.
    int dbInitState = 0;
    int isOpen = 0;
    // A tower battle is completed and the tower screen has not counted it.
    bool lunHuiCacheFlag = false;
    // countTowerBattle moved the counter on in the cache; the next successful
    // flush stores it and clears the mark.
    bool towerCountUnstored_ = false;
    std::string towerMarkKey_;
    // Path of the open archive's file, empty while none is open.
    std::string openPath_;
    // initDB or initSelectedChar is running: their flush failing is their
    // result, not a failure to tell.
    bool entering_ = false;
    // The listeners heard of a failed flush; cleared by one that succeeds.
    bool storeFailureTold_ = false;
    int openError_ = 0;
    std::vector<std::pair<const void*, Listener>> listeners_;
};

}  // namespace zib
