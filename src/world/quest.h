#pragma once
// Quest records and the quest manager. The content store keeps no quest
// records, so a quest's data and type are always none, and the manager's
// operations change nothing.
#include "engine/base/ref.h"

namespace zib {

struct QuestData;

class Quest : public eng::Ref {
public:
    // Autoreleased; null when init fails.
    static Quest* create(int id, int value);
    bool init(int id, int value);
    int getId() const { return id_; }
    int getValue() const { return value_; }

    // The store's record of that id (none is held).
    static const QuestData* getData(int id);
    // That record's type; -1 without a record.
    static int getType(int id);

private:
    int id_ = -1;
    int value_ = 0;
};

class QuestMgr {
public:
    static QuestMgr* instance();
    void init() {}
    void tryAddQuestObjNum(int /*kind*/, int /*count*/) {}
    bool canGetReward(int /*kind*/, int /*id*/) const { return true; }
    void getReward(int /*kind*/, int /*id*/) {}
};

}  // namespace zib
