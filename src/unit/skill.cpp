#include "unit/skill.h"

#include "data/skill_data.h"

namespace zib {

int Skill::flags() const {
    return data_ ? data_->flags : 0;
}

}  // namespace zib
