#pragma once
// What using an item does: consumables picked up or used from the bag (gold,
// diamonds, skill books, pets, lottery boxes, baits, magic-weapon points and
// pieces, trial tickets) and magic items used in battle (healing potions,
// buff items, skill items). Static functions; main thread only.
//
// promptId is the language id of the bag's obtained-item prompt ({name},
// {num}), or -1 for none.
#include <string>

namespace eng {
class ValueMap;
}

namespace zib {

// What item use asks of the battle unit a magic item acts on: the hero unit
// (unit/player.h) implements it, tests implement it too.
class ItemUser {
public:
    virtual ~ItemUser() = default;
    virtual int getHp() const = 0;
    virtual int getMaxHp() const = 0;
    virtual int getMp() const = 0;
    virtual int getMaxMp() const = 0;
    virtual void addHp(int amount) = 0;
    virtual void addMp(int amount) = 0;
    // A battle buff of level 1 from the user.
    virtual void addBattleBuff(int buffId, ItemUser* from) = 0;
    // Only the hero uses skill items.
    virtual bool isHero() const { return false; }
    virtual bool canTurn() const { return false; }
    virtual int getState() const { return 0; }
    // Enters state 2 with the skill's action.
    virtual void enterSkillState(int skillId) { (void)skillId; }
};

class ItemUseManager {
public:
    ItemUseManager() = delete;

    // Normal-item types.
    static constexpr int TYPE_GOLD = 2;
    static constexpr int TYPE_SKILL_BOOK = 13;
    static constexpr int TYPE_PET = 15;
    static constexpr int TYPE_LOTTO = 16;
    static constexpr int TYPE_BAIT = 18;
    static constexpr int TYPE_MW_POINTS = 19;
    static constexpr int TYPE_MW_PIECE = 20;
    static constexpr int TYPE_TRIAL_TICKETS = 21;
    static constexpr int TYPE_DIAMONDS = 99;
    // Magic-item types.
    static constexpr int MAGIC_POTION = 1;
    static constexpr int MAGIC_SKILL = 2;
    static constexpr int GOLD_REASON = 1008;
    static constexpr int DIAMOND_REASON = 7;

    static bool useItem(int itemId, int count, ItemUser* user, ItemUser* target);
    static bool useItem(const eng::ValueMap& row, int count, ItemUser* user, ItemUser* target,
                        int promptId);
    static bool useMagicItem(const eng::ValueMap& row, ItemUser* user, ItemUser* target,
                             bool saveSlots);
    static bool useNormalItem(const eng::ValueMap& row, int count, ItemUser* user, ItemUser* target,
                              int promptId);
    static bool useSkillBook(int bookId);
    static bool useSkillBook(const eng::ValueMap& row);
    static void useLottoItem(int lottoId, int promptId);
};

}  // namespace zib
