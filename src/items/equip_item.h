#pragma once
// An equipment: its rolled weapon skills and its gem sockets, one per point
// of the row's "color" (so an equipment's quality is also its socket count).
#include <vector>

#include "data/prop_data.h"
#include "engine/base/ref_containers.h"
#include "items/item.h"

namespace zib {

class DiamondSlot;

// The saved content of one socket: the gem's id (0 = empty), level and exp.
struct EquipDiamondData {
    int id = 0;
    int level = 0;
    int exp = 0;
};

class EquipItem : public Item {
public:
    static const std::vector<int> DEFAULT_EQUIP_SKILL_VEC;
    static constexpr EquipDiamondData DEFAULT_EQUIP_DIAMOND_DATA{0, 0, 0};
    // Colours run from 1 to 5, and so do the sockets.
    static constexpr int MAX_SOCKETS = 5;

    // Autoreleased; null for an id without a row. skills: the weapon skills
    // (copied), or null to roll them when randomSkills is set (else none);
    // diamonds: the gem of each socket (entries with an id above 0 become
    // gems; an id without a row leaves its socket empty), or null for empty
    // sockets.
    static EquipItem* create(int id, const std::vector<int>* skills,
                             const std::vector<EquipDiamondData>* diamonds, bool randomSkills);
    bool init(int id, const std::vector<int>* skills, const std::vector<EquipDiamondData>* diamonds,
              bool randomSkills);

    // Language texts 21 to 26 for the worn positions 0 to 5, else "".
    std::string getTypeName() override;

    // atk, def, maxHp of the row; the gain of one strengthen level.
    PropData getProp();
    PropData getStrengthProp();
    static PropData getProp(int id);
    static PropData getStrengthProp(int id);
    // The gem type the sockets take ("diamond" - 1).
    int getMatchDiamondType();
    int getStrengthGold();
    int getSuit();

    bool getInitFlag() const { return initFlag; }
    void setInitFlag(bool value) { initFlag = value; }
    // Three entries (0 = empty), or none when built with rolling off.
    std::vector<int>& getSkills() { return skills; }
    const std::vector<int>& getSkills() const { return skills; }
    // The sockets, owned by the equipment.
    const eng::RefVector<DiamondSlot>& getSockets() const { return sockets; }
    // How many sockets hold a gem.
    int getDiamondCount() const;

    EquipItem();
    ~EquipItem() override;

private:
    using Item::init;

    bool initFlag = false;
    std::vector<int> skills;
    eng::RefVector<DiamondSlot> sockets;
};

}  // namespace zib
