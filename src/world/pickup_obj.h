#pragma once
// Pickups: a reward dropped in the battle, credited to the hero when it is
// made.
//
// not built yet: the pickup object itself (its fall, its flight into the
// hero, the collect effect); the factory credits the reward to the hero and
// makes no pickup.
#include "world/object.h"

namespace zib {

class PickupObj : public Object {
public:
    explicit PickupObj(int id) : Object(PICKUP, id) {}
};

class PickupObjFactory {
public:
    // The reward (itemId, count) goes to the battle's hero (its addItem); at
    // (x, y, z, w) with the size factor scale. Null: no pickup is made.
    static PickupObj* make(int itemId, int count, float x, float y, float z, float w, float scale);
};

}  // namespace zib
