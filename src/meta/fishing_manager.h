#pragma once
// Fishing: the archive's rods and baits and the rules of a cast. The hero
// casts the equipped rod (the smallest id) with the equipped bait (the
// smallest template id), waits a random 3..fishTime seconds for a bite,
// strikes inside the reaction window (one bait used) and plays the timing
// game; a caught fish goes into the bag and adds to the fishing score. A pet
// of template 500232 fishes automatically. The hero's fishing states and the
// mini-game drive it. A singleton built on first use; main thread only.
#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <vector>

namespace zib {

struct FishingRod {
    // Unique among the archive's rods.
    int id = 0;
    int tempId = 0;
    std::string name;
    std::string desc;
    // Upper bound of the wait in seconds.
    float fishTime = 0.0f;
    float gameTime = 0.0f;
    float ability = 0.0f;
    int treasureLotto = 0;
    // Percent chance of the extras in automatic fishing.
    float chance = 0.0f;
};

struct BaitData {
    int tempId = 0;
    std::string name;
    std::string desc;
    int fishLotto = 0;
    // Never below 0.
    int num = 0;
};

struct Fish {
    int id = 0;
    int count = 0;
    float value = 0.0f;
    int score = 0;
};

class FishingMananger {
public:
    // Hero states of fishing.
    static constexpr int STATE_CAST = 30;
    static constexpr int STATE_CATCH = 31;
    static constexpr int STATE_END = 32;
    static constexpr int STATE_AUTO = 33;
    static constexpr int STATE_AUTO_END = 34;
    static constexpr int START_ROD = 1001;
    static constexpr int DAILY_BAIT = 1001;
    static constexpr int DAILY_BAIT_COUNT = 30;
    static constexpr int AUTO_FISHING_PET = 500232;
    static constexpr int MIN_WAIT = 3;
    // What the hero plays at the end of a successful catch.
    static constexpr const char* CATCH_ANIMATION = "fish_4";
    static constexpr const char* RECORD_TABLE = "FishingRecord";
    static constexpr const char* UPDATE_BAIT_EVENT = "FishingUpdateBaitNum";
    static constexpr const char* TAKE_UP_EVENT = "FishingTakeUp";

    static FishingMananger* instance();

    virtual ~FishingMananger();
    FishingMananger(const FishingMananger&) = delete;
    FishingMananger& operator=(const FishingMananger&) = delete;

    virtual float getWaitFishTime() const { return waitFishTime; }
    virtual void setWaitFishTime(float t) { waitFishTime = t; }
    virtual float getReactionFishTime() const { return reactionFishTime; }
    virtual void setReactionFishTime(float t) { reactionFishTime = t; }

    // At hero selection: the rods and baits of "Fishing" (an old single bait
    // count migrated), and the starting rod once per archive.
    void init();
    void clear();
    // Writes the rods and baits; with force also flushes the save.
    void flush(bool force);

    // A new rod of the template (id one above the largest); saved.
    FishingRod* genFishingRod(int tempId);
    // One more bait of the template; saved.
    void genBait(int tempId);
    int getBaitNum() const;
    // Null when none.
    FishingRod* getEquipedFishingRod() const;
    BaitData* getEquipedBaitData() const;
    const std::map<int, std::unique_ptr<FishingRod>>& rods() const { return rods_; }
    const std::map<int, std::unique_ptr<BaitData>>& baits() const { return baits_; }

    bool canFish();
    // Casts: the wait is drawn and the hero enters state 30. False when it
    // cannot fish.
    bool startFish();
    // A strike: inside the reaction window one bait is used and the catch
    // begins (state 31); outside it the cast is missed (state 32).
    void catchFish();
    void takeUp();
    void endFish(bool success, bool alsoExtras);
    void resetWaitTime();
    // Shows the prompts queued for the end of a catch.
    void prompt();
    // A whole number of seconds in [3, max(3, floor(rod's fishTime))].
    int calWaitTime(const FishingRod& rod);
    // The fish of a draw from the bait's table; null when nothing was drawn.
    std::unique_ptr<Fish> genFish(const BaitData& bait);
    void rewardFish(const Fish& fish);
    void genAdditionalReward(const FishingRod& rod);
    void rewardAdditionalItems();
    const std::vector<std::pair<int, int>>& pendingExtras() const { return extras_; }
    void setCurFish(std::unique_ptr<Fish> fish) { curFish_ = std::move(fish); }
    const Fish* getCurFish() const { return curFish_.get(); }
    float getLastWaitTime() const { return lastWaitTime; }

    bool canAutoFishing() const;
    bool startAutoFishing();
    // One automatic catch.
    void autoFishing();
    void endAutoFishing();

    // The daily gift of 30 baits: asks the server time, then rewardEveryDay.
    void getRewardEveryDay();
    // The gift at refresh time now (UTC+8 seconds); nothing when now is 0,
    // prompt 554 on the same day as the last gift.
    void rewardEveryDay(int64_t now);

private:
    FishingMananger() = default;

    // One bait of the template used; false (nothing used) without one.
    bool costBait(int tempId);
    // The bait entry of the smallest template id with a count above 0.
    BaitData* firstBaitInStock() const;
    void fillRod(FishingRod& rod);
    void fillBait(BaitData& bait);

    float lastWaitTime = 0.0f;
    float waitFishTime = 0.0f;
    float reactionFishTime = 0.0f;
    std::map<int, std::unique_ptr<FishingRod>> rods_;
    std::map<int, std::unique_ptr<BaitData>> baits_;
    std::vector<std::pair<int, int>> extras_;
    int curRodId_ = 0;
    int curBaitId_ = 0;
    std::unique_ptr<Fish> curFish_;
};

}  // namespace zib
