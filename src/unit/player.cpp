#include "unit/player.h"

#include "engine/base/log.h"

namespace zib {

void Player::changeState(int id, void* /*data*/) {
    state_ = id;
    ENG_LOGI("hero", "heroState %d", id);
}

void Player::removeBuff(int /*id*/, bool /*notify*/) {}

void Player::addNpcBuff(int /*buffId*/, float /*elapsedSeconds*/) {}

void Player::refreshProps() {}

void Player::updateSomePassiveSkillsValue() {}

}  // namespace zib
