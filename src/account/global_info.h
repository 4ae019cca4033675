#pragma once
// The account state of the open archive: the wallet, level records and
// progress, open chapters and reward scenes, the sound, effect and
// power-saving switches, the trial, boss-rush, fishing and magic-weapon
// values, and the archive's hero profiles. Built from the cached "G_Base",
// "G_LevelRecord", "G_RewardScene" and "G_OpenChapter" documents when it is
// made (the archive must be open); every change is written into the cached
// documents at once and reaches the file at the save database's next flush.
//
// The wallet is computed in 64 bits and never goes negative: a change that
// would take money, cash or crystal below 0 is refused (false, one log line,
// nothing changed); one past the 32-bit range stores the largest value.
//
// One per opened archive, held by the game context. Main thread only.
#include <cstdint>
#include <map>
#include <set>
#include <string>

#include "engine/base/ref.h"

namespace zib {

class CharInfo;
class DataCenter;

struct LevelRecord {
    // Level id + difficulty x 10000.
    int id = 0;
    // 0 is the best grade.
    int grade = 0;
    int score = 0;
    // Seconds; lower is better.
    float time = 0.0f;
};

class GlobalInfo : public eng::Ref {
public:
    // Reasons of cash changes, by the name the analytics receive.
    enum CashType {
        BUY_CASH = 1,
        GET_QUEST_REWARD = 2,
        GET_ACHIEVE_REWARD = 3,
        GET_DAILY_REWARD = 4,
        GET_MAIL = 5,
        GET_GROW_GITF = 6,
        GET_CASH_USE_ITEM = 7,
        GET_CASH_FIRST_BUY_REWARD = 8,
        CONSUME_BUY_ITEM = 100,
        CONSUME_EQUIP_BLESS = 101,
        CONSUME_EQUIP_REFINE = 102,
        CONSUME_SKILL_UNLOCK = 103,
        CONSUME_LOTTO = 104,
        CONSUME_UPGRADE_SKILL = 105,
        CONSUME_BUY_FASHION = 106,
        CONSUME_KINGROAD = 107,
        CONSUME_ROLEGIRL_UNLOCK = 108,
        CONSUME_WORLD_BOSS_PK_NUMS = 109,
        CONSUME_WORLD_BOSS_CD_TIME_RESET = 110,
        CONSUME_ACTIVE_STARAGG = 111,
        CONSUME_BUY_CRYSTAL = 112,
        CONSUME_CASH_FRESH = 113,
        CONSUME_CASH_TRANS = 114,
        CONSUME_CASH_LUNHUI_SAODANG = 115,
        CONSUME_CASH_EQUIP_STRENGTH = 116,
        CONSUME_CASH_MYSTERY_REFRESH = 117,
        CONSUME_CASH_BUY_MYSITEM = 118,
        CONSUME_CASH_BUY_TREASURE = 119,
        CONSUME_CASH_NPC_BUFF = 120,
        CONSUME_CASH_REVIVE = 121,
        CONSUME_CASH_TRIAL_TIMES_EXCHANGE = 126,
    };
    // The analytics name of a cash reason; "null" for a code without one.
    static const char* getCashTypeName(int reason);

    // A spend whose reason is above this is a store id, reported under the
    // store row's name; a gain is reported only up to REWARD_REASON_MAX.
    static constexpr int STORE_REASON_BASE = 10000;
    static constexpr int REWARD_REASON_MAX = 9999;
    static constexpr int TUTORIAL_LEVEL = 9001;
    // Language texts of the two shortfall prompts, and the shop panel's tabs.
    static constexpr int TEXT_NO_MONEY = 37;
    static constexpr int TEXT_NO_CASH = 38;
    static constexpr int SHOP_TAB_GOLD = 1;
    static constexpr int SHOP_TAB_DIAMOND = 2;
    // Achievement kind advanced by fishing scores.
    static constexpr int ACHIEVE_FISHING_SCORE = 18;
    static constexpr const char* LEVEL_ENTER_TABLE = "lvEnterRecords";

    // Autoreleased; null when init fails.
    static GlobalInfo* create();
    virtual bool init();

    // Selects the hero of a job, making its profile on first selection, and
    // runs the profile's start; its result.
    bool initSelectedChar(int job);
    CharInfo* getCurHero() const { return curHero; }

    // --- Wallet -----------------------------------------------------------

    int getMoney() const { return money; }
    int getCash() const { return cash; }
    // An amount of 0 changes nothing. Stores "money", the archive preference
    // "Gold", counts the amount in the consume totals and, with notify, sends
    // "Update_Money". The reason code is not used. False (nothing changed)
    // when money would go below 0.
    bool addMoney(int64_t amount, int reason, bool notify);
    // The same for cash ("cash", "Diamond"), and reports the change to the
    // analytics: a spend as an item purchase under the reason's name (the
    // store row's name for a store id), a gain with a reason up to 9999 as
    // a currency reward.
    bool addCash(int64_t amount, int reason, bool notify);
    // Gives back a spend of this session whose goods could not be given: the
    // balance is restored ("money" or "cash", the archive preference, and
    // "Update_Money" with notify) and the spend leaves the consume totals.
    // It is not income: neither the gained totals nor the analytics hear of
    // it. False (nothing changed) for an amount of 0 or less.
    bool refundMoney(int64_t amount, bool notify);
    bool refundCash(int64_t amount, bool notify);
    // True when amount is 0 or more and covered. Otherwise shows the shortfall
    // prompt and, with openShop, opens the shop on its gold (diamond) tab.
    bool checkMoneyEnough(int64_t amount, bool openShop);
    bool checkCashEnough(int64_t amount, bool openShop);
    // Crystal is not stored: it starts at 0 with every opening.
    bool addCryStal(int64_t amount);
    void setCryStal(int value);
    int getCryStal() const { return crystal; }

    // --- Saved values -------------------------------------------------------

    bool setAchievePoint(int points);
    int getAchievePoint() const { return achievePoint; }
    // Kept only when greater than the best so far.
    void setMaxCombo(int combo);
    int getMaxCombo() const { return maxCombo; }

    // music picks the music switch ("MusicOn"), else the effects switch
    // ("AudioOn"). A change sets the switch and the plain preference (1 or
    // 0), and with save the member of "G_Base". The callers switch the
    // players themselves.
    void setSound(bool on, bool music, bool save);
    bool isAudioOn() const { return audioOn; }
    bool isMusicOn() const { return musicOn; }
    void setEffect(bool on);
    bool isEffectOn() const { return effectOn; }
    void setPowerSaving(bool on);
    bool isPowerSavingOn() const { return powerSavingOn; }

    int getFishingScore() const { return fishingScore; }
    void addFishingScore(int amount);
    int getMagicWeaponScore() const { return magicWeaponScore; }
    // Sends "MagicWeaponScoreUpdate" with a pointer to the amount (valid
    // during the dispatch).
    void addMagicWeaponScore(int amount);
    int getTrialLife() const { return trialLife; }
    int getTrialTimes() const { return trialTimes; }
    // Sends "TrialNumsUpdate".
    void addTrialTimes(int amount);
    void setTrialTimes(int value);
    // Whether this load found no "trialTimes" and created it: an archive
    // from before the trials.
    bool wasTrialRecordCreated() const { return trialRecordCreated; }

    int getBossRushLv() const { return bossRushLv; }
    int getBossRushLevelNum() const { return bossRushLevelNum; }
    int getBossRushLevelId() const { return bossRushLevelId; }
    int getBossRushLevelColor() const { return bossRushLevelColor; }
    int getBossRushRefreshTimes() const { return bossRushRefreshTimes; }
    void addBossRushLv(int amount);
    void setBossRushLv(int value);
    void setBossRushLevelNum(int value);
    void setBossRushLevelId(int value);
    void setBossRushLevelColor(int value);
    void setBossRushRefreshTimes(int value);

    const std::string& getAccount() const { return account; }
    const std::string& getNick() const { return nick; }
    int64_t getTimeStamp() const { return timeStamp; }
    int getSelected() const { return selected; }
    int getEnergy() const { return energy; }
    int getStartDay() const { return startDay; }
    int getGiftGet() const { return giftGet; }

    // --- Levels and chapters ------------------------------------------------

    // The record under levelId + difficulty x 10000; null when there is none.
    // Valid while this object lives.
    const LevelRecord* getLevelRecord(int levelId, int difficulty) const;
    const std::map<int, LevelRecord>& getLevelRecords() const { return levelRecords; }
    // Always true with the option "dgnFree".
    bool hasLevel(int key) const;
    // Keeps the max combo and the level progress, then merges the result into
    // the level's record field by field (the lower grade, the higher score,
    // the lower time) and stores it; a result better on no count stores
    // nothing.
    void updateLevelRecord(int levelId, int grade, int score, int maxCombo, float time);
    // Moves the progress on to a chapter level (type 1, not the tutorial)
    // beyond the current one; stores "levelProgress" and the preference
    // "Level".
    void setLevelProgress(int levelId);
    int getLevelProgress() const { return levelProgress; }
    int getLevelProgressChapter() const { return levelProgressChapter; }
    // difficulty -1 looks levelId up as it is. Always true with "dgnFree".
    bool isLevelOpen(int levelId, int difficulty) const;
    // The level that opens this one; 0 for none or an unknown level.
    int getPreLevel(int levelId) const;
    bool isChapterOpen(int chapter) const;
    // The highest open chapter from 8 down, 1 when none is open.
    int getProgressChapterId() const;
    // 0, 1 or 2: the highest difficulty the progress has reached in the
    // chapter; 0 for a chapter without levels.
    int getCurDiff(int chapter) const;

    void setRewardScene(int sceneId);
    bool hasRewardScene(int sceneId) const;
    void setOpenChapter(int chapter);
    // Always true with "dgnFree".
    bool hasOpenChapter(int chapter) const;

    // Whether entering the level now counts as a first entry at its
    // difficulty; recordLevelEnter keeps the entry (a later entry of a lower
    // difficulty overwrites a higher one).
    bool isLevelFirstEnter(int levelId) const;
    void recordLevelEnter(int levelId);

    // Called after loading and after a payment; there is nothing to refresh.
    void updateGift() {}

    GlobalInfo() = default;
    ~GlobalInfo() override;

private:
    // value + amount in 64 bits, kept within the 32-bit range; false (value
    // unchanged) when it would go below 0.
    bool applyToWallet(int& value, int64_t amount, const char* what);
    void storeBase(const std::string& name, int value);
    void storeBaseText(const std::string& name, int value);
    void storeBaseBool(const std::string& name, bool value);
    void setArchivePref(const char* name, int value);
    void notifyMoney();
    void reportCash(int64_t change, int reason);
    void loadLevelRecords();
    void loadIdSet(const char* docKey, const char* listName, const char* idName,
                   std::set<int>& out);
    DataCenter* dataCenter() const;

    bool audioOn = true;
    bool musicOn = true;
    bool effectOn = false;
    bool powerSavingOn = false;
    std::string account;
    int64_t timeStamp = 0;
    std::string nick;
    int cash = 0;
    int selected = 0;
    int energy = 0;
    int money = 0;
    int levelProgress = 0;
    int levelProgressChapter = 0;
    int maxCombo = 0;
    int startDay = 0;
    int giftGet = 0;
    int crystal = 0;
    int achievePoint = 0;
    // Borrowed from heroes; null until a hero is selected.
    CharInfo* curHero = nullptr;
    // Job -> profile made in this opening.
    std::map<int, CharInfo*> heroes;
    // By level id + difficulty x 10000.
    std::map<int, LevelRecord> levelRecords;
    std::set<int> rewardScenes;
    std::set<int> openChapters;
    int fishingScore = 0;
    int magicWeaponScore = 300;
    int trialLife = 5;
    int trialTimes = 15;
    bool trialRecordCreated = false;
    int bossRushLv = 1;
    int bossRushLevelNum = 1;
    int bossRushLevelId = -1;
    int bossRushLevelColor = -1;
    int bossRushRefreshTimes = 3;
};

}  // namespace zib
