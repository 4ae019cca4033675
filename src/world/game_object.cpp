/*
 * Keeps a plain object's hit list at one unnamed body box.
 */
#include "world/game_object.h"

namespace zib {

const std::vector<HitBox>& GameObject::getHitBoxes() {
    hitBoxes_.resize(1);
    hitBoxes_[0].name.clear();
    hitBoxes_[0].rect = getBodyBox();
    return hitBoxes_;
}

}  // namespace zib
