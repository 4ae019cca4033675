#pragma once
// The bookkeeping of the per-level chivalry challenges shown on the chivalry
// screen: per level the best challenge step reached (0-3) and the step
// rewards taken. No challenge objective (JusticeQuest) is ever made current
// in a battle and the records are never filled from the save, so the screen
// meets empty records and the award requests give nothing; the battle code
// still calls the feeds, which must never fail. An objective that ends
// reports through setJusticeQuest. A process-wide object; main thread only.
#include <map>

#include "save/save_records.h"

namespace zib {

struct JusticeRecordData {
    // The level id; 0 = the record was never set.
    int id = 0;
    // The best step reached, 0-3.
    int level = 0;
    // Step 1..3 -> 1 when its reward was taken.
    std::map<int, int> rewards{{1, 0}, {2, 0}, {3, 0}};

    // The save form.
    JusticeRecord toRecord() const;
};

class JusticeManager {
public:
    static constexpr int STEP_COUNT = 3;

    static JusticeManager* getInstance();

    JusticeManager(const JusticeManager&) = delete;
    JusticeManager& operator=(const JusticeManager&) = delete;

    // A level object was built: no challenge is current.
    void buildJusticeQuest() { currentQuest_ = 0; }
    void destroyJusticeQuest() {}
    // False while no challenge is current (always).
    bool isMatchQuestType(int type) const;

    // Battle feeds, forwarded only to a current challenge of the matching
    // target type; there is none, so they change nothing.
    void recordSkillNum(int count);
    void recordDamage(int amount);
    void recordHitDamage(int amount);
    void recordHitTime();
    void recordAirHitDmg(int amount);
    void endQuest();
    // An objective ended with reached thresholds met: the record of the quest
    // (questId, also its level's id) keeps the best step reached, 0-3, and is
    // written when save is set and the step grew.
    void setJusticeQuest(int questId, int reached, bool save);

    // The records the save database reads when it writes one.
    const std::map<int, JusticeRecordData>& getJusticeDBRecord() const { return records_; }
    // The record of a level, made empty on first use.
    JusticeRecordData& getJusticeDataById(int levelId);
    // Grants the reward of step (1-3) of a level once the step was reached:
    // false (nothing granted, nothing written) for a record never set, a step
    // not reached or out of range, a reward already taken or a level without
    // a "JusticeData" row.
    bool getAwardById(int levelId, int step, bool save);

    // The quest the chivalry screen entered last (0 = none), kept for the
    // level it starts.
    void setCurJusticeId(int questId) { curJusticeId_ = questId; }
    int curJusticeId() const { return curJusticeId_; }

    // Forgets every record (the end of an engine, a test).
    void reset();

private:
    JusticeManager() = default;

    // The target type of the current challenge; 0 = none.
    int currentQuest_ = 0;
    int curJusticeId_ = 0;
    std::map<int, JusticeRecordData> records_;
};

}  // namespace zib
