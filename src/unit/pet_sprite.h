#pragma once
// A pet's display: a unit display with nothing of its own.
#include "unit/unit_sprite.h"

namespace zib {

class PetSprite : public UnitSprite {
public:
    static PetSprite* createWithData(SkeletonDataPtr data, float scale, Unit* unit) {
        return createFor<PetSprite>(unit, std::move(data), scale);
    }
};

}  // namespace zib
