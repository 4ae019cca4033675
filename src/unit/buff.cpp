#include "unit/buff.h"

#include "data/buff_data.h"
#include "unit/unit.h"

namespace zib {

Buff::Buff(int id, const BuffData* data, int level, Unit* target, Unit* sender, float lifeTime)
    : id_(id), data_(data), level_(level), target_(target), sender_(sender), lifeTime_(lifeTime) {}

int Buff::getType() const {
    return data_ ? data_->type : 0;
}

void Buff::remove() {
    ended = true;
    replaced = false;
}

void Buff::update(float dt) {
    elapsed_ += dt;
    if (lifeTime_ >= 0.0f && elapsed_ >= lifeTime_ && target_) target_->removeBuff(id_, true);
}

}  // namespace zib
