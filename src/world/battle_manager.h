#pragma once
// A holder of a spawn list beside the level manager; nothing reads it.
#include <vector>

#include "world/spawn_data.h"

namespace zib {

class BattleManager {
public:
    // Keeps a copy of the list; the counter starts at 0.
    void init(const std::vector<SpawnMob>& list) {
        list_ = list;
        counter_ = 0;
    }
    void update(float /*dt*/) {}
    const std::vector<SpawnMob>& getList() const { return list_; }
    int getCounter() const { return counter_; }

private:
    int counter_ = 0;
    std::vector<SpawnMob> list_;
};

}  // namespace zib
