#include "unit/fish_obj.h"

#include "engine/base/log.h"
#include "unit/unit.h"

namespace zib {

void FishObj::enterScene() {
    active_ = true;
    ENG_LOGI("fishing", "the fish on the line of unit %d shows (its flight is not built yet)",
             target_ ? target_->getId() : 0);
}

void FishObj::exitScene() {
    active_ = false;
    ENG_LOGI("fishing", "the fish on the line goes");
    removeFromParent();
}

}  // namespace zib
