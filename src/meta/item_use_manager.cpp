/*
 * Applies the effect of an item and reports whether it was used. useItem sorts by the big type of
 * the item id: normal items act on the account, pets, baits or bag, and magic items act on units
 * in battle. Each path then switches on the row's "type" column, whose numbers mean different
 * things in the two paths. Checks that refuse an item return false, mostly before anything is
 * changed, so the result has to be looked at before an item is treated as spent. Taking the used
 * item out of the bag is not done here.
 */
#include "meta/item_use_manager.h"

#include <algorithm>
#include <charconv>
#include <cstdint>
#include <string_view>
#include <vector>

#include "account/global_info.h"
#include "account/lotto_manager.h"
#include "app/game_context.h"
#include "data/template_reader.h"
#include "engine/base/log.h"
#include "hero/achievement_manager.h"
#include "hero/char_info.h"
#include "items/bag_mgr.h"
#include "items/item.h"
#include "meta/fishing_manager.h"
#include "meta/prompt_tips.h"
#include "save/data_center.h"
#include "screens/meta/treasure_panel.h"
#include "unit/buff_manager.h"
#include "unit/magic_weapon_manager.h"
#include "unit/pet_mgr.h"
#include "unit/player.h"
#include "util/utils.h"

namespace zib {

namespace {

constexpr const char* kTag = "itemuse";

// Language texts.
constexpr int TEXT_BOOK = 52;
constexpr int TEXT_PET = 53;
constexpr int TEXT_TICKETS = 54;
constexpr int TEXT_GOLD = 64;
constexpr int TEXT_DIAMONDS = 65;
constexpr int TEXT_HP_FULL = 525;
constexpr int TEXT_MP_FULL = 526;
constexpr int TEXT_BOTH_FULL = 527;
// The achievement kind of skill books read.
constexpr int ACHIEVE_SKILL_BOOK = 2;

}  // namespace

bool ItemUseManager::useItem(int itemId, int count, Unit* user, Unit* target) {
    // -1 means no obtained-item prompt is shown.
    return useItem(Item::getData(itemId), count, user, target, -1);
}

bool ItemUseManager::useItem(const eng::ValueMap& row, int count, Unit* user, Unit* target,
                             int promptId) {
    switch (Item::getBigType(item_row::intOf(row, "id"))) {
        case ITEM_MAGIC:
            // count is not passed on: a magic item is used once per call, and its slots are saved.
            return useMagicItem(row, user, target, true);
        case ITEM_NORMAL:
            return useNormalItem(row, count, user, target, promptId);
        default:
            return false;
    }
}

bool ItemUseManager::useNormalItem(const eng::ValueMap& row, int count, Unit* /*user*/,
                                   Unit* /*target*/, int promptId) {
    GlobalInfo* account = GameContext::globalInfo;
    const int value = item_row::intOf(row, "value");
    const std::string name = row.at("name").asString();
    switch (item_row::intOf(row, "type")) {
        case TYPE_GOLD:
        case TYPE_DIAMONDS: {
            // The amount is count itself and the row's value plays no part: 500 gold arrives as
            // count 500. A negative count is refused, so this path cannot take money away.
            if (!account || count < 0) return false;
            bool gold = item_row::intOf(row, "type") == TYPE_GOLD;
            if (promptId != -1) {
                addLanguagePrompt(promptId,
                                  {{"name", languageText(gold ? TEXT_GOLD : TEXT_DIAMONDS)},
                                   {"num", std::to_string(count)}});
            }
            if (gold) return account->addMoney(count, GOLD_REASON, true);
            return account->addCash(count, DIAMOND_REASON, true);
        }
        case TYPE_SKILL_BOOK:
            return useSkillBook(value);
        case TYPE_PET:
            // A pet that genPet refuses gives neither tip nor success.
            if (!PetMgr::instance()->genPet(value)) return false;
            // The tip is held back while the treasure panel is open; the pet is given either way.
            if (!TreasurePanel::isTreasurePanelOpen) castLanguageTip(TEXT_PET, {{"name", name}});
            return true;
        case TYPE_LOTTO:
            useLottoItem(value, promptId);
            return true;
        case TYPE_BAIT: {
            if (count <= 0) return false;
            FishingMananger* fishing = FishingMananger::instance();
            for (int i = 0; i < count; ++i) fishing->genBait(value);
            // Flushed once after the loop, not once per bait.
            fishing->flush(true);
            return true;
        }
        case TYPE_MW_POINTS: {
            if (!account) return false;
            // Widened before multiplying: 50000 points times 50000 items is 2,500,000,000, more
            // than a 32-bit int can hold. clampToInt brings the product back to int range.
            int64_t points = static_cast<int64_t>(value) * count;
            account->addMagicWeaponScore(clampToInt(points));
            return true;
        }
        case TYPE_MW_PIECE:
            // Pieces are identified by the item's own id, not by the value column the neighbouring
            // types use.
            MagicWeaponManager::instance()->addMagicWeaponPiece(item_row::intOf(row, "id"));
            return true;
        case TYPE_TRIAL_TICKETS:
            if (!account) return false;
            account->addTrialTimes(value);
            castLanguageTip(TEXT_TICKETS, {{"name", name}, {"num", std::to_string(value)}});
            return true;
        default:
            return false;
    }
}

void ItemUseManager::useLottoItem(int lottoId, int promptId) {
    std::vector<Reward> rewards;
    // Fills the list with the drawn rewards; entries with id 0 or no quantity are skipped below,
    // so a draw can end with nothing added.
    LottoManager::lotto(lottoId, rewards, LottoManager::RANDOM_INDEX, true);
    for (const Reward& r : rewards)
        if (r.id != 0 && r.num > 0) BagMgr::instance()->addItem(r.id, r.num, promptId, true);
}

bool ItemUseManager::useSkillBook(int bookId) {
    return useSkillBook(TemplateReader::getInstance()->getSkillBookDataById(bookId));
}

bool ItemUseManager::useSkillBook(const eng::ValueMap& row) {
    // An empty row stands for an unknown book, and is refused before its columns are read.
    if (row.empty()) return false;
    // The selected hero learns; without one nobody can, and the book is not
    // spent.
    CharInfo* hero = GameContext::charInfo;
    if (!hero) {
        ENG_LOGW(kTag, "skill book %d: no hero is selected; not read", item_row::intOf(row, "id"));
        return false;
    }
    // A skill the hero knows already counts as learned; one the content
    // lacks refuses the book.
    for (const char* column : {"skill1", "skill2"}) {
        int skill = item_row::intOf(row, column);
        // 0 means the column holds no skill and is passed over.
        if (skill != 0 && !hero->learnSkill(skill)) return false;
    }
    // Only the book with id 1 equips its skill by itself, and only after the loop above has taught
    // it.
    if (item_row::intOf(row, "id") == 1) hero->autoEquipSkill(item_row::intOf(row, "skill1"));
    // Reached only when no skill was refused, so a failed reading neither counts nor shows the
    // tip.
    AchievementManager::instance().update(ACHIEVE_SKILL_BOOK, 1);
    castLanguageTip(TEXT_BOOK, {{"name", row.at("name").asString()}});
    return true;
}

bool ItemUseManager::useMagicItem(const eng::ValueMap& row, Unit* user, Unit* target,
                                  bool saveSlots) {
    bool used = false;
    switch (item_row::intOf(row, "type")) {
        case MAGIC_POTION: {
            // A potion without a target goes to its user; with neither it is refused.
            if (!target) target = user;
            if (!target) return false;
            const int hp = item_row::intOf(row, "hpAddPct");
            const int mp = item_row::intOf(row, "magicAddPct");
            bool hpFull = false;
            bool healed = false;
            // Percentages below 1 mean the potion does not restore that value. With both below 1
            // the item goes straight on to its buffs.
            if (hp >= 1) {
                if (target->hp < target->maxHp()) {
                    // 30 percent of 255 hit points is 76.5, truncated to 76. The product is formed
                    // in double because percent times maximum could overflow an int, and it is
                    // capped before the cast because converting a double outside int range is
                    // undefined.
                    target->addHp(
                        static_cast<int>(std::min(hp * static_cast<double>(target->maxHp()) * 0.01,
                                                  static_cast<double>(INT32_MAX))));
                    healed = true;
                } else {
                    hpFull = true;
                }
            }
            // A potion that restores hit points only is refused on a full target, before its buffs
            // are reached.
            if (hpFull && mp < 1) {
                castLanguageTip(TEXT_HP_FULL);
                return false;
            }
            if (mp >= 1) {
                if (target->sp < target->maxSp()) {
                    target->addSp(
                        static_cast<int>(std::min(mp * static_cast<double>(target->maxSp()) * 0.01,
                                                  static_cast<double>(INT32_MAX))));
                } else if (!healed) {
                    // SP is full and nothing was healed: either the potion restores SP only, or
                    // hit points are full too, which picks the text. If hit points were healed,
                    // full SP is no obstacle and the use goes on.
                    castLanguageTip(hp < 1 ? TEXT_MP_FULL : TEXT_BOTH_FULL);
                    return false;
                }
            }
            // A named copy, because the string_view below points into it until the loop ends.
            const std::string buffs = row.at("buff").asString();
            std::string_view ids(buffs);
            while (!ids.empty()) {
                size_t bar = ids.find('|');
                std::string_view part = ids.substr(0, bar);
                int id = 0;
                auto [end, ec] = std::from_chars(part.data(), part.data() + part.size(), id);
                // "12|15" adds buffs 12 and 15; empty, malformed and zero parts add nothing.
                if (ec == std::errc() && end == part.data() + part.size() && id != 0)
                    BuffManager::addBattleBuff(id, 1, target, user);
                ids = bar == std::string_view::npos ? std::string_view() : ids.substr(bar + 1);
            }
            used = true;
            break;
        }
        case MAGIC_SKILL: {
            int skill = item_row::intOf(row, "skill");
            auto* hero = dynamic_cast<Player*>(user);
            // The cast gives null for a missing user as well as for a unit that is not a Player,
            // so both are refused before hero is used.
            if (!hero || skill == 0 || !hero->canChangeFacing() || hero->getState() == 2)
                return false;
            if (!hero->castItemSkill(skill)) return false;
            // Comes after the cast has been accepted, so a refused skill does not reach the magic
            // weapons.
            MagicWeaponManager::instance()->exec(6, 1);
            used = true;
            break;
        }
        default:
            return false;
    }
    // Refused uses have returned by now, so the slots are written only after an effect. With
    // saveSlots false nothing is written here.
    if (used && saveSlots && GameContext::dataCenter)
        GameContext::dataCenter->updateCharMagicSlots(BagMgr::instance()->magicRecords());
    return used;
}

}  // namespace zib
