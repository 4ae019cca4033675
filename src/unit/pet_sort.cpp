#include "unit/pet_sort.h"

#include "unit/pet_mgr.h"

namespace zib {

int talentType = 2;

namespace {

// The value of the pet's first talent of the kind; 0 without one.
int talentOf(const PetSlot& pet, int type) {
    for (const PetTalent& t : pet.talents)
        if (t.type == type) return t.value;
    return 0;
}

}  // namespace

bool sortPetList(const PetSlot* a, const PetSlot* b) {
    if (!a || !b) return a && !b;
    if (a->state != b->state) return a->state < b->state;
    return talentOf(*a, talentType) > talentOf(*b, talentType);
}

}  // namespace zib
