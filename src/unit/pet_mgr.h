#pragma once
// The player's pets outside battle: the pets owned (made from the pet
// templates, saved in "G_Pet"), their levels, the pet shop, the four-place
// formation whose pets add to the hero's properties, and the expeditions to
// world-map zones. One per process while it exists, made on first use and
// registered as GameContext::petMgr. Main thread only.
#include <map>
#include <memory>
#include <set>
#include <vector>

#include "data/prop_data.h"

namespace zib {

// One owned pet.
struct PetSlot {
    // state: idle, in the formation, on an expedition.
    static constexpr int IDLE = 0;
    static constexpr int IN_FORMATION = 1;
    static constexpr int ON_EXPEDITION = 2;

    int id = 0;
    int tempId = 0;
    int state = IDLE;
    // Formation place 0 to 3; -1 none.
    int fightPos = -1;
};

// not built yet: the pet slots and their documents, the templates, levels,
// the shop, decomposition, the formation bonus and the expeditions. The
// manager owns no pet: the collection stays empty, the formation adds
// nothing and saving writes nothing. A pet asked for is logged "pet <template>"
// and remembered by its template, so hasPetByTempId answers it until the next
// init.
class PetMgr {
public:
    static PetMgr* instance();
    // Drops the manager and its pets (the end of an engine's game).
    static void destroyInstance();
    PetMgr(const PetMgr&) = delete;
    PetMgr& operator=(const PetMgr&) = delete;

    // When an archive opens (the hero's start): the pets and expeditions of
    // its "G_Pet".
    void init();
    // Adds the formation's bonus to the hero's property sum.
    void calcProp(PropData& sum) const;
    // A new pet of the template, or null (50 pets, an unknown template).
    // Meanwhile: a slot of the template that the collection does not hold,
    // valid until the next call.
    PetSlot* genPet(int tempId);
    bool hasPetByTempId(int tempId) const;
    // The formation's places 0 to 3: the id (with byTemplate, the template
    // id) of the pet in the formation at each, -1 for an empty place.
    std::vector<int> getPetRelationList(bool byTemplate) const;
    // Gives up an idle pet of the collection (false for any other): it
    // leaves the collection and the slot is deleted. A decomposed pet gives
    // no souls until decomposition is built (it is logged).
    bool removePet(PetSlot* slot, bool decompose);
    // Writes the pets and expeditions to their documents; with all, the save
    // database is flushed too.
    void flush(bool all);

    // By pet id.
    const std::map<int, std::unique_ptr<PetSlot>>& getPets() const { return pets_; }

private:
    PetMgr();
    ~PetMgr();

    std::map<int, std::unique_ptr<PetSlot>> pets_;
    // The templates genPet was asked for since init.
    std::set<int> madeTemplates_;
    PetSlot lastMade_;
};

}  // namespace zib
