#pragma once
// The order of pet lists that rank pets by one talent: free pets first, then
// those in the formation, then those away on an expedition; among pets of
// one state the larger value of the talent kind in talentType first. The
// kind is process-wide: a screen sets it before it sorts (the forge sets 2
// for gem engraving, 1 for magic-item forging). Main thread only.

namespace zib {

struct PetSlot;

// The talent kind sortPetList ranks by (initially 2, gem engraving).
extern int talentType;

// Whether a comes before b; null pets come last.
bool sortPetList(const PetSlot* a, const PetSlot* b);

}  // namespace zib
