/*
 * Makes autoreleased quest records from an id and a value, and reads a quest's type through the
 * resource manager's record, where a null record becomes type -1.
 */
#include "world/quest.h"

#include "data/level_data.h"
#include "data/resource_manager.h"

namespace zib {

Quest* Quest::create(int id, int value) {
    return eng::createAuto<Quest>(id, value);
}

bool Quest::init(int id, int value) {
    id_ = id;
    value_ = value;
    return true;
}

const QuestData* Quest::getData(int id) {
    return ResourceManager::instance().getQuestData(id);
}

int Quest::getType(int id) {
    const QuestData* data = getData(id);
    return data ? data->type : -1;
}

QuestMgr* QuestMgr::instance() {
    static QuestMgr manager;
    return &manager;
}

}  // namespace zib
