#pragma once
// What using an item does: consumables picked up or used from the bag (gold,
// diamonds, skill books, pets, lottery boxes, baits, magic-weapon points and
// pieces, trial tickets) and magic items used in battle (healing potions,
// buff items, skill items). Static functions; main thread only.
//
// promptId is the language id of the bag's obtained-item prompt ({name},
// {num}), or -1 for none. The units are the battle's: a potion heals the
// target's hit points and SP, a skill item makes the hero cast.
#include <string>

namespace eng {
class ValueMap;
}

namespace zib {

class Unit;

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

    static bool useItem(int itemId, int count, Unit* user, Unit* target);
    static bool useItem(const eng::ValueMap& row, int count, Unit* user, Unit* target,
                        int promptId);
    static bool useMagicItem(const eng::ValueMap& row, Unit* user, Unit* target, bool saveSlots);
    static bool useNormalItem(const eng::ValueMap& row, int count, Unit* user, Unit* target,
                              int promptId);
    static bool useSkillBook(int bookId);
    static bool useSkillBook(const eng::ValueMap& row);
    static void useLottoItem(int lottoId, int promptId);
};

}  // namespace zib
