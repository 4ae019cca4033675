#pragma once
// The hero's magic weapons: the pieces and weapons owned, the three equipped
// positions, their growth properties added to the hero's, buying a weapon
// for its missing pieces, and the one battle effect of each weapon's kind.
// What it owns lives in the open archive's "MagicWeapon" document. One per
// process, made on first use. Main thread only.
#include <cstdint>
#include <functional>
#include <map>
#include <set>
#include <unordered_map>

#include "data/prop_data.h"
#include "engine/base/ref_containers.h"
#include "engine/base/value.h"
#include "unit/magic_weapon.h"

namespace zib {

class MagicWeaponManager {
public:
    static constexpr int POSITIONS = 3;
    // Clearing this level opens the magic weapons.
    static constexpr int OPEN_LEVEL = 1060;
    // The cash reason of a bought weapon.
    static constexpr int REASON_BUY = 128;
    // A bought weapon counts as cleared trial level id - TRIAL_LEVEL_OFFSET.
    static constexpr int TRIAL_LEVEL_OFFSET = 910;
    static constexpr int ACHIEVE_TRIAL = 19;
    static constexpr int TEXT_BUY = 611;

    static MagicWeaponManager* instance();
    MagicWeaponManager(const MagicWeaponManager&) = delete;
    MagicWeaponManager& operator=(const MagicWeaponManager&) = delete;

    // Once level 1060 has been cleared.
    bool isOpen() const;
    // Rebuilds weapons, positions and pieces from the open archive's
    // document; a saved value out of range is logged and brought into it.
    void loadDataBaseInfo();
    // Forgets every weapon, position and piece (the end of an engine's game).
    void clear();

    // The held weapon of the id; when none is held and a record is given or
    // create is set, a new one of the record's kind (the id's own row when
    // record is null) is held and returned. Null for an id without a row or
    // with a kind outside 1 to 9.
    MagicWeapon* getMagicWeapon(int id, const eng::ValueMap* record, bool create);
    // A new weapon of the kind the row's "skillID" names (autoreleased), or
    // null.
    static MagicWeapon* createMagicWeapon(int id, const eng::ValueMap* record);
    // Holds the weapon and writes its record.
    MagicWeapon* addMagicWeaponReal(int id);
    // Buying a weapon not yet held: its missing pieces' "sellGold" in cash.
    // Nothing to pay adds it at once (callback not called); a piece without
    // a price keeps it off sale. Otherwise an
    // alert (text 611, {num} the cost) asks and null is returned; its
    // confirmation acts once, and only while the weapon is still not held:
    // the cash is spent (reason 128), the weapon added, callback called, and
    // the weapon's trial level counted as cleared. flag is not used.
    MagicWeapon* addMagicWeapon(int id, std::function<void()> callback, bool flag);
    // The cash the missing pieces of the weapon cost; -1 (not for sale) when
    // a missing piece has no item row.
    int64_t getBuyCost(int id) const;

    bool hasMagicWeaponPiece(int itemId) const { return pieces_.count(itemId) > 0; }
    // False when the piece is owned already; otherwise adds and records it.
    bool addMagicWeaponPiece(int itemId);
    const std::set<int>& getPieces() const { return pieces_; }

    // Equips the weapon (0: none) at position 0 to 2; false when it sits
    // there already or the position does not exist. A weapon equipped
    // elsewhere moves: one weapon never holds two positions. The hero's
    // properties are recomputed.
    bool setMagicWeapon(int pos, int weaponId);
    // The position holding the weapon, or -1.
    int getEquipIdx(int weaponId) const;
    // Position -> weapon id (0 empty), for positions 0 to 2.
    const std::map<int, int>& getPositions() const { return positions_; }
    // One of the equipped weapon ids, drawn uniformly; 0 when none.
    int randomOneMagicWeapon() const;
    // Adds the equipped weapons' attack, defence and max hp (with critOnly,
    // their crit rate only).
    void calPropData(PropData& out, bool critOnly);

    // The battle effect of the first equipped weapon (in position order) of
    // the kind for the argument; empty when none answers, and always in safe
    // levels, the home town, trial levels, fishing levels and outside a
    // level.
    eng::Value exec(int kind, int argument);

private:
    MagicWeaponManager();

    std::set<int> pieces_;
    std::map<int, int> positions_;
    std::unordered_map<int, eng::RefPtr<MagicWeapon>> weapons_;
};

}  // namespace zib
