#include "world/pickup_obj.h"

#include "app/game_context.h"
#include "engine/base/log.h"
#include "unit/unit.h"
#include "world/game_scene.h"

namespace zib {

PickupObj* PickupObjFactory::make(int itemId, int count, float x, float y, float /*z*/, float /*w*/,
                                  float /*scale*/) {
    GameScene* world = GameContext::gameScene;
    Unit* hero = world ? world->heroUnit() : nullptr;
    if (!hero) {
        ENG_LOGW("pickup", "item %d x %d at (%.0f, %.0f): no hero to take it", itemId, count, x, y);
        return nullptr;
    }
    hero->addItem(itemId, count);
    return nullptr;
}

}  // namespace zib
