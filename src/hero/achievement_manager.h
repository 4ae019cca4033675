#pragma once
// Achievements: counters that the whole game feeds by achievement type (1 to
// 23), each id of a type with its own target from "AchievementData", and a
// reward paid once when a reached achievement is claimed. The template lists
// are built once per process; progress, counters and objects are rebuilt at
// every archive load (loadDataBaseInfo) and every changed record is written
// into "G_Achieve" at once. Main thread only.
#include <cstdint>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "engine/base/ref.h"
#include "save/save_records.h"

namespace zib {

// One achievement's progress: id, value (progress), target (the row's
// "value") and reward (1 once taken).
using AchieveData = AchieveRecord;

// The records of one achievement type and the rule by which amounts move
// them. Owned by the achievement manager's cache.
class Achievement : public eng::Ref {
public:
    // 1 keeps the maximum, 2 sums, 3 takes only an amount equal to the target.
    enum Mode { MODE_MAX = 1, MODE_SUM = 2, MODE_EXACT = 3 };

    // Autoreleased; a record for every id of the type (value 0, reward 0).
    static Achievement* create(int type, int mode);
    bool init(int type, int mode);

    // Feeds amount to every record that is neither taken nor complete, in id
    // order; announces the ones that become reached and stores the changed
    // ones.
    void update(int64_t amount);
    // Null when id is not of this type.
    AchieveData* getAchieveData(int id);
    // Applies the mode's rule; true when the record changed.
    virtual bool updateData(AchieveData& data, int64_t amount);
    // value = target in the exact mode, value >= target otherwise.
    bool isComplete(const AchieveData& data) const;

    int getType() const { return type; }
    int getMode() const { return mode; }
    const std::map<int, AchieveData>& getRecords() const { return records; }

private:
    int type = 0;
    int mode = MODE_SUM;
    std::map<int, AchieveData> records;
};

class AchievementManager {
public:
    static constexpr const char* TABLE = "AchievementData";
    // Language text that heads an achievement's announcement; the prompt of a
    // bag too full for an item reward of type 21.
    static constexpr int TEXT_REACHED = 123;
    static constexpr int TEXT_BAG_FULL = 533;
    static constexpr int REASON_GOLD = 1002;
    static constexpr int REASON_CASH = 3;

    static AchievementManager& instance();

    // The mode of a type by the fixed table; 0 for a type outside 1..23.
    static int modeOfType(int type);

    // At every archive load: builds the template lists the first time, then
    // rebuilds objects and counters from "G_Achieve" and sets the account's
    // achievement points.
    void loadDataBaseInfo();
    // Drops the objects and counters (an archive closes; tests end an engine).
    void clear();

    // getAchievement(type) then its update; a type outside 1..23 is dropped.
    void update(int type, int64_t amount);
    // The cached object of the type, made on first use; null outside 1..23.
    Achievement* getAchievement(int type);
    // The progress record; null when the id has no row or the type is wrong.
    AchieveData* getAchieveData(int type, int id);
    AchieveData* getAchieveData(int id);
    // False until an object of the type exists; then whether every record of
    // the type has reached its target.
    bool isReachOption(int type) const;
    // Some record of the big type (every big type for -1) is reached and not
    // taken.
    bool canGetRewardByBigType(int bigType);
    // Pays the reward of a reached, untaken achievement once: item, gold,
    // diamonds, points, experience, then marks and stores it. False (nothing
    // paid) for an unknown id, one not reached, one already taken, or an
    // item the bag refuses.
    bool getAchieveReward(int id);
    // Counts and announces a reached achievement.
    void reachAchieveOption(int type, int id);

    int getBigTypeCount() const { return bigTypeCount; }
    int getReachedCount() const { return reachedCount; }
    int getAchievePoint() const { return achievePoint; }
    const std::vector<int>& idsOfType(int type) const;
    // The ids of a big type (a group of the achievement screen), ascending.
    const std::vector<int>& idsOfBigType(int bigType) const;
    // Every achievement of the table.
    int getTotalCount() const { return totalCount; }

private:
    AchievementManager() = default;
    ~AchievementManager();
    void buildLists();

    bool listsBuilt = false;
    int bigTypeCount = 0;
    int totalCount = 0;
    int reachedCount = 0;
    int achievePoint = 0;
    std::map<int, std::vector<int>> idsBySmallType;
    std::map<int, std::vector<int>> idsByBigType;
    // Retained; released by clear and at every load.
    std::map<int, Achievement*> achievements;
    std::set<int> existingTypes;
};

}  // namespace zib
