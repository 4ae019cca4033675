#pragma once
// The hero's magic weapons: the pieces and weapons owned, the three equipped
// positions, their growth properties added to the hero's, and the one battle
// effect of each weapon's kind. One per process, made on first use. Main
// thread only.
#include "data/prop_data.h"
#include "engine/base/value.h"

namespace zib {

// not built yet: the weapons, pieces and positions and their document, the
// growth properties, buying and levelling, and the battle effects. Nothing is
// owned: the properties add nothing and every effect answers the empty
// value; a piece given and an effect asked for are logged ("mwPiece <item>",
// "mwHook <kind> <argument>").
class MagicWeaponManager {
public:
    static MagicWeaponManager* instance();
    MagicWeaponManager(const MagicWeaponManager&) = delete;
    MagicWeaponManager& operator=(const MagicWeaponManager&) = delete;

    // Rebuilds everything from the open archive's magic-weapon document.
    void loadDataBaseInfo();
    bool hasMagicWeaponPiece(int itemId) const;
    // False when the piece is owned already; otherwise adds and records it.
    bool addMagicWeaponPiece(int itemId);
    // Adds the equipped weapons' attack, defence and max hp (with critOnly,
    // their crit rate only).
    void calPropData(PropData& out, bool critOnly) const;
    // The battle effect of the kind for the argument; empty when none.
    eng::Value exec(int kind, int argument);
    // The feature opens once level 1060 is cleared (every level with the
    // option "dgnFree"); false without an open archive.
    bool isOpen() const;
    static constexpr int OPEN_LEVEL = 1060;

private:
    MagicWeaponManager() = default;
};

}  // namespace zib
