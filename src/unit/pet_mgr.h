#pragma once
// The player's pets outside battle: the pets owned (made from the pet
// templates, saved in "G_Pet"), their levels, the pet shop, decomposition
// into pet souls, the four-place formation whose pets add to the hero's
// properties, and the timed expeditions to world-map zones. One per process
// while it exists, made on first use and registered as GameContext::petMgr.
// Main thread only.
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "data/prop_data.h"
#include "engine/base/value.h"

namespace eng {
class Sprite;
}

namespace zib {

struct PetTalent {
    // Talent kinds: 0 the formation bonus, 3 the expedition ability.
    static constexpr int FORMATION = 0;
    static constexpr int DISCOVER = 3;
    int type = 0;
    int value = 0;
};

struct PetTrainPropData {
    int atk = 0;
    int def = 0;
    int maxHp = 0;
    int crit = 0;
};

// One owned pet.
struct PetSlot {
    // state: idle, in the formation, on an expedition.
    static constexpr int IDLE = 0;
    static constexpr int IN_FORMATION = 1;
    static constexpr int ON_EXPEDITION = 2;
    static constexpr int MAX_LEVEL = 10;

    int id = 0;
    int tempId = 0;
    std::string avatar;
    std::string name;
    std::string icon;
    std::string dec;
    int level = 1;
    float growth = 0.0f;
    // Quality 1 to 5.
    int color = 0;
    int state = IDLE;
    // The zone of the running expedition; -1 none.
    int discoverChapterId = -1;
    // Formation place 0 to 3; -1 none.
    int fightPos = -1;
    int levelUpGold = 0;
    int levelUpSoul = 0;
    PetTrainPropData trainProps;
    std::vector<PetTalent> talents;

    // The value of the pet's first talent of the kind; 0 without one.
    int talent(int type) const;
};

// The expedition of one zone.
struct PetDiscover {
    int chapterId = 0;
    // Server time in seconds when it started; 0 none.
    int64_t discoverTime = 0;
    // 0 not decided yet, 1 success, 2 failure (the expedition screen's).
    int result = 0;
    bool isDiscovering = false;
    std::vector<int> discoverPetList;
};

class PetMgr {
public:
    // The pet soul, the currency of levels and the shop.
    static constexpr int SOUL_ITEM = 200009;
    static constexpr int MAX_PETS = 50;
    static constexpr int FORMATION_PLACES = 4;
    // The fishing pet: its template's numbers are taken as they are.
    static constexpr int EXACT_TEMPLATE = 500232;
    // Language texts: short souls, the expedition without pets, the pet
    // limit, decomposition's prompt (125 then 500 for the souls), the
    // expedition while the server clock is unknown.
    static constexpr int TEXT_NO_SOULS = 19;
    static constexpr int TEXT_NO_DISCOVER_PET = 507;
    static constexpr int TEXT_PET_LIMIT = 533;
    static constexpr int TEXT_DECOMPOSED = 125;
    static constexpr int TEXT_ITEM_NUM = 500;
    static constexpr int TEXT_NO_TIME = 563;
    // Money reasons and the achievements raised.
    static constexpr int GOLD_LEVEL_UP = 1113;
    static constexpr int GOLD_EXCHANGE = 1120;
    static constexpr int CASH_EXCHANGE = 122;
    static constexpr int ACHIEVE_PET_COLOR = 8;
    static constexpr int ACHIEVE_DISCOVER_DONE = 10;
    static constexpr int ACHIEVE_DISCOVER_FAILED = 11;

    static PetMgr* instance();
    // Drops the manager and its pets (the end of an engine's game).
    static void destroyInstance();
    PetMgr(const PetMgr&) = delete;
    PetMgr& operator=(const PetMgr&) = delete;

    // ---- Templates ------------------------------------------------------
    // The row of that id, or the shared empty row.
    static const eng::ValueMap& getPetPropTemp(int tempId);
    static const eng::ValueMap& getPetAdvanceTemp(int id);
    static const eng::ValueMap& getPetLevelTemp(int id);
    static const eng::ValueMap& getPetDiscoveryTemp(int zone);
    // The frame "pet/<id>.png" anchored at (0, 0); null without it.
    static eng::Sprite* getPetIcon(int id);

    // ---- Numbers --------------------------------------------------------
    // (int)(floor(growth x 2.8) + 1).
    static int calcTalent(float growth);
    // (int)(v x a uniform 80..120 / 100) (the engine's random source).
    static int randProp(int v);
    // (int)(color x 10 + (level - 1) x levelUpSoul x 0.5).
    static int getDecomposeSoulNum(const PetSlot& slot);
    // The pet's atk, def, maxHp and crit as a property set, calculated.
    static PropData calCombat(const PetSlot& slot);

    // ---- The collection ---------------------------------------------------
    // When an archive opens (the hero's start): the pets and expeditions of
    // its "G_Pet" (members that are missing read 0; a fifth pet and any
    // later one in the formation is put back to idle).
    void init();
    // A new pet of the template, stored under an id no other pet has; null
    // with 50 pets or for an unknown template.
    PetSlot* genPet(int tempId);
    bool hasPetByTempId(int tempId) const;
    // Null for an id not held.
    PetSlot* getPet(int petId) const;
    std::string getPetName(int petId) const;
    int getPetLevel(int petId) const;
    int getPetState(int petId) const;
    void setPetState(int petId, int state);
    // The value of the pet's first talent of the type; 0 without one.
    int getTalent(int petId, int type) const;
    bool hasTalent(int petId, int type) const;
    // By pet id.
    const std::map<int, std::unique_ptr<PetSlot>>& getPets() const { return pets_; }

    // ---- Changes ----------------------------------------------------------
    // One level for the slot's gold and souls, both checked before either is
    // taken: false and nothing changes at level 10, with too little gold (the
    // wallet's own prompt) or too few souls (prompt 19).
    bool levelUp(int petId);
    // Buys the shop entry's pet item: refused (false, nothing taken) with 50
    // pets (prompt 533), below the entry's progress condition, without bag
    // room for the item, or when the price (souls, else gold, else diamonds)
    // cannot be paid.
    bool exchange(int buyId);
    // Gives up an idle pet of the collection (false for any other): it
    // leaves the collection and the slot is deleted. With decompose the
    // souls go to the bag first: when the bag cannot take them the pet is
    // kept and the answer is false.
    bool removePet(PetSlot* slot, bool decompose);
    // The hero's properties are computed again (the formation changed).
    void refreshPetRelation();

    // ---- Expeditions --------------------------------------------------------
    // The zone's record, made empty on first use.
    PetDiscover* getPetDiscover(int zone);
    void addDiscoverPet(int zone, int petId);
    void removeDiscoverPet(int zone, int petId);
    // Starts the zone's expedition at the server time: prompt 507 without a
    // pet; while the server time is unknown nothing starts (prompt 563),
    // since an expedition without a start could never end.
    bool discover(int zone);
    bool isDiscovering(int zone) const;
    // Started, and the zone's "timeReq" seconds have passed by the server
    // clock.
    bool isDiscoverDone(int zone) const;
    void cancel(int zone);
    // The achievements and analytics of the result the screen wrote, then
    // cancel.
    void finish(int zone);
    // The pets with an expedition talent, the highest value first.
    std::vector<PetSlot*> getHasDiscoverTalentPetList() const;
    const std::map<int, std::unique_ptr<PetDiscover>>& getDiscovers() const { return discovers_; }

    // ---- The formation ------------------------------------------------------
    // Places 0 to 3: the id (with byTemplate, the template id) of the pet in
    // the formation at each, -1 for an empty place.
    std::vector<int> getPetRelationList(bool byTemplate) const;
    // Each place whose pet has a formation talent adds one of its numbers to
    // the hero's sum: 0 atk, 1 def, 2 maxHp, 3 crit.
    void calcProp(PropData& sum) const;

    // Writes the pets and expeditions to their documents; with all, the save
    // database is flushed too.
    void flush(bool all);

    // Kept for the screens that call them; they do nothing.
    void updateGhostNum() {}
    void refreshProp() {}
    void addActivateNum() {}
    void advanceUp() {}
    bool isPetUnlocked() const { return false; }
    bool canUnlockPet() const { return false; }
    bool unlockPet() { return false; }

private:
    PetMgr();
    ~PetMgr();

    void randTalent(PetSlot& slot, int color);
    // The template's name, avatar, icon, text, colour and level-up price.
    static void fillFromTemplate(PetSlot& slot, const eng::ValueMap& row);
    int freeId(int64_t wanted) const;

    std::map<int, std::unique_ptr<PetSlot>> pets_;
    std::map<int, std::unique_ptr<PetDiscover>> discovers_;
    // The collection was read from an archive: only then may saving rewrite
    // the stored list (an empty one included).
    bool loaded_ = false;
};

}  // namespace zib
