#include "world/game_object.h"

namespace zib {

std::vector<HitBox> GameObject::getHitBoxes() {
    hitBoxes_.clear();
    hitBoxes_.push_back(HitBox{std::string(), getBodyBox()});
    return hitBoxes_;
}

}  // namespace zib
