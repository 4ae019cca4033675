/*
 * Orders two pets by state, then talent value; ties and null pairs compare false both ways.
 */
#include "unit/pet_sort.h"

#include "unit/pet_mgr.h"

namespace zib {

int talentType = 2;

bool sortPetList(const PetSlot* a, const PetSlot* b) {
    if (!a || !b) return a && !b;
    if (a->state != b->state) return a->state < b->state;
    return a->talent(talentType) > b->talent(talentType);
}

}  // namespace zib
