/*
 * Keeps the hero's magic weapons, pieces and equipped positions in memory and writes changes to
 * the open archive's document as they happen. loadDataBaseInfo rebuilds this state from the
 * archive. Weapons enter the map through getMagicWeapon, which leaves the choice of subclass to
 * createMagicWeapon. A purchase runs from the price through an alert to a confirmation that tests
 * everything again, because the state may have changed while the alert was open. Stat sums and
 * battle effects both walk the equipped positions in ascending order.
 */
#include "unit/magic_weapon_manager.h"

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "account/global_info.h"
#include "app/game_context.h"
#include "data/template_reader.h"
#include "engine/base/log.h"
#include "engine/core/engine.h"
#include "gui/action_caster.h"
#include "hero/achievement_manager.h"
#include "hero/char_info.h"
#include "items/item.h"
#include "meta/trial_manager.h"
#include "save/data_center.h"
#include "save/json_text.h"
#include "util/utils.h"
#include "world/level.h"
#include "world/level_manager.h"

namespace zib {

namespace {

constexpr const char* kTag = "magicweapon";
constexpr const char* kTable = "MagicWeapenData";

// A bought weapon's trial level: cleared at the top grade in no time, and
// its best trial time the lowest there is.
constexpr int kBoughtGrade = 3;
constexpr float kBoughtLevelTime = 2147483648.0f;
constexpr float kBoughtTrialTime = -2147483648.0f;

int savedInt(const rapidjson::Value& object, const char* name) {
    return DataCenter::getSaveInt(object, name);
}

}  // namespace

MagicWeaponManager* MagicWeaponManager::instance() {
    static MagicWeaponManager manager;
    return &manager;
}

// The 10 is a starting bucket count for the hash map, not a number of weapons. The loop creates
// the position keys, and setMagicWeapon refuses any key that is not in the map, so these keys
// define which positions exist.
MagicWeaponManager::MagicWeaponManager() : weapons_(10) {
    for (int p = 0; p < POSITIONS; ++p) positions_[p] = 0;
}

bool MagicWeaponManager::isOpen() const {
    return GameContext::globalInfo && GameContext::globalInfo->hasLevel(OPEN_LEVEL);
}

// Resets memory only; the archive's document is left as it is. The positions go back to 0 instead
// of being erased, because setMagicWeapon needs their keys.
void MagicWeaponManager::clear() {
    weapons_.clear();
    pieces_.clear();
    for (int p = 0; p < POSITIONS; ++p) positions_[p] = 0;
}

void MagicWeaponManager::loadDataBaseInfo() {
    // Clearing comes before the document is tested, so an archive without one leaves no weapon of
    // the previous archive behind.
    clear();
    const SaveDoc* doc = DataCenter::instance()->getCacheDoc(DataCenter::MAGIC_WEAPON);
    if (!doc || !doc->IsObject()) return;

    const rapidjson::Value* records = jsonMember(*doc, "records");
    if (records && records->IsObject()) {
        const eng::ValueMap& table = TemplateReader::getInstance()->getTemplateByFileName(kTable);
        // The content table is walked, not the saved records, so a saved id that has no row is
        // passed over.
        for (const auto& [key, cell] : table) {
            const eng::ValueMap& row = cell.asValueMap();
            const int id = row.at("id").asInt();
            if (id == 0) continue;
            const rapidjson::Value* saved = jsonMember(*records, std::to_string(id));
            if (!saved || !saved->IsObject()) continue;
            // Passing the row is enough to have the weapon made, even with create false;
            // getMagicWeapon gives up only when both are missing.
            MagicWeapon* weapon = getMagicWeapon(id, &row, false);
            if (!weapon) continue;
            // A stored colour or level the rules cannot reach would index
            // past the level caps: it is brought back into range.
            const int color = savedInt(*saved, "color");
            const int level = savedInt(*saved, "level");
            const int exp = savedInt(*saved, "exp");
            // The colour is settled first because the level cap depends on it. A saved colour 7
            // with level 150 becomes colour 4 and level 100; colour 1 with level 35 becomes level
            // 20.
            weapon->color = std::clamp(color, 0, MagicWeapon::COLOR_COUNT - 1);
            weapon->level = std::clamp(level, 1, MagicWeapon::getMaxLevel(weapon->color));
            weapon->exp = std::max(exp, 0);
            if (weapon->color != color || weapon->level != level || weapon->exp != exp)
                ENG_LOGW(kTag, "weapon %d: saved colour %d, level %d, exp %d read as %d, %d, %d",
                         id, color, level, exp, weapon->color, weapon->level, weapon->exp);
        }
    }
    for (int p = 0; p < POSITIONS; ++p) {
        const std::string name = "pos" + std::to_string(p);
        const rapidjson::Value* pos = jsonMember(*doc, name);
        // A missing or non-integer entry reads as 0, an empty position.
        positions_[p] = pos && pos->IsInt() ? pos->GetInt() : 0;
    }
    if (const rapidjson::Value* items = jsonMember(*doc, "items"); items && items->IsArray()) {
        for (const auto& item : items->GetArray())
            if (item.IsInt()) pieces_.insert(item.GetInt());
    }
}

MagicWeapon* MagicWeaponManager::getMagicWeapon(int id, const eng::ValueMap* record, bool create) {
    // A held weapon wins over both other arguments: the record is not compared with it, and no
    // second object is made for the same id.
    auto it = weapons_.find(id);
    if (it != weapons_.end()) return it->second.get();
    if (!record && !create) return nullptr;
    MagicWeapon* weapon = createMagicWeapon(id, record);
    if (!weapon) return nullptr;
    // The map's reference keeps the weapon alive once the autorelease pool lets go of it.
    weapons_[id] = weapon;
    return weapon;
}

MagicWeapon* MagicWeaponManager::createMagicWeapon(int id, const eng::ValueMap* record) {
    if (!record) record = MagicWeapon::getMagicWeaponData(id);
    if (!record) return nullptr;
    MagicWeapon* weapon = nullptr;
    switch (record->at("skillID").asInt()) {
        case MagicWeapon::WEALTH:
            weapon = new MagicWeaponWealth(id, *record);
            break;
        case MagicWeapon::PET:
            weapon = new MagicWeaponPet(id, *record);
            break;
        case MagicWeapon::DES_GUARD:
            weapon = new MagicWeaponDesGuard(id, *record);
            break;
        case MagicWeapon::REVIVE:
            weapon = new MagicWeaponRevive(id, *record);
            break;
        case MagicWeapon::ATK_MOB:
            weapon = new MagicWeaponAtkMob(id, *record);
            break;
        case MagicWeapon::SAVE_SP:
            weapon = new MagicWeaponSaveSP(id, *record);
            break;
        case MagicWeapon::ATK_SKILL:
            weapon = new MagicWeaponAtkSKill(id, *record);
            break;
        case MagicWeapon::ATK_HP:
            weapon = new MagicWeaponAtkHP(id, *record);
            break;
        case MagicWeapon::CRT_SP:
            weapon = new MagicWeaponCrtSP(id, *record);
            break;
        default:
            ENG_LOGW(kTag, "weapon %d: no kind \"%s\"", id,
                     record->at("skillID").asString().c_str());
            return nullptr;
    }
    // Hands the new object to the autorelease pool, so a caller that wants to keep it must take a
    // reference of its own, as weapons_ does.
    weapon->autorelease();
    return weapon;
}

MagicWeapon* MagicWeaponManager::addMagicWeaponReal(int id) {
    MagicWeapon* weapon = getMagicWeapon(id, nullptr, true);
    // The record is written for a weapon that was already held too, with its present level and
    // colour.
    if (weapon) weapon->saveRecord();
    return weapon;
}

int64_t MagicWeaponManager::getBuyCost(int id) const {
    int64_t cost = 0;
    for (int piece : MagicWeapon::getWeaponItemPieces(id, nullptr)) {
        if (hasMagicWeaponPiece(piece)) continue;
        const eng::ValueMap& row = Item::getData(piece);
        // A piece the content does not describe has no price: the weapon is
        // not for sale rather than free.
        if (row.empty()) {
            ENG_LOGW(kTag, "weapon %d: piece %d has no item row", id, piece);
            return -1;
        }
        // A negative price counts as 0 and cannot lower the total: missing pieces priced 300 and
        // -50 cost 300 together.
        cost += std::max<int64_t>(row.at("sellGold").asInt64(), 0);
    }
    return cost;
}

// A null answer does not by itself mean failure: it is also what the caller gets when the alert
// has been opened. A weapon comes back directly only when there was nothing to pay.
MagicWeapon* MagicWeaponManager::addMagicWeapon(int id, std::function<void()> callback,
                                                bool /*flag*/) {
    if (getMagicWeapon(id, nullptr, false)) return nullptr;
    // A weapon that could not be made is not offered: nothing is charged for
    // goods that cannot be given.
    const eng::ValueMap* record = MagicWeapon::getMagicWeaponData(id);
    const int kind = record ? record->at("skillID").asInt() : 0;
    if (kind < MagicWeapon::WEALTH || kind > MagicWeapon::CRT_SP) {
        ENG_LOGW(kTag, "weapon %d cannot be bought: no row of a known kind", id);
        return nullptr;
    }

    const int64_t cost = getBuyCost(id);
    if (cost < 0) return nullptr;
    // Reached when each piece is owned already, when the missing ones cost nothing, or when the
    // row lists no pieces.
    if (cost == 0) return addMagicWeaponReal(id);

    const std::string text = languageText(TEXT_BUY, {{"num", std::to_string(cost)}});
    // One alert pays once, and a second alert for the same weapon finds it
    // held already.
    auto answered = std::make_shared<bool>(false);
    // The cost is captured here, so the sum charged is the one the alert showed, even if pieces
    // were gained in the meantime.
    auto confirm = [this, id, cost, callback = std::move(callback), answered] {
        if (*answered) return;
        *answered = true;
        if (getMagicWeapon(id, nullptr, false)) {
            ENG_LOGI(kTag, "weapon %d is held already: nothing is charged", id);
            return;
        }
        GlobalInfo* account = GameContext::globalInfo;
        if (!account || !account->checkCashEnough(cost, true)) return;
        // Payment comes before the weapon is given; if the weapon then cannot be made, the same
        // sum is refunded.
        if (!account->addCash(-cost, REASON_BUY, true)) return;
        if (!addMagicWeaponReal(id)) {
            account->refundCash(cost, true);
            return;
        }
        // The callback runs before the trial level is recorded, so it cannot count on that level
        // being cleared yet.
        if (callback) callback();
        // The trial level follows from the id alone: id 1000 would give level 1000 - 910 = 90.
        const int level = id - TRIAL_LEVEL_OFFSET;
        account->updateLevelRecord(level, kBoughtGrade, 0, 0, kBoughtLevelTime);
        TrialManager::instance()->setLastTrialTime(level, kBoughtTrialTime);
        AchievementManager::instance().update(ACHIEVE_TRIAL, level);
    };
    // Declining also marks the alert as answered, so a confirmation arriving later does nothing.
    ActionCaster::instance()->showAlert(nullptr, text, std::move(confirm),
                                        [answered] { *answered = true; });
    return nullptr;
}

bool MagicWeaponManager::addMagicWeaponPiece(int itemId) {
    // insert reports whether the piece was new, so a duplicate never reaches the document.
    if (!pieces_.insert(itemId).second) return false;
    DataCenter::instance()->addMagicWeaponPiece(itemId);
    return true;
}

bool MagicWeaponManager::setMagicWeapon(int pos, int weaponId) {
    auto slot = positions_.find(pos);
    if (slot == positions_.end()) {
        ENG_LOGW(kTag, "no position %d for weapon %d", pos, weaponId);
        return false;
    }
    if (slot->second == weaponId) return false;
    DataCenter* dc = DataCenter::instance();
    // For 0 the search is skipped, since several positions may be empty at once. Moving weapon 5
    // from position 0 to position 2 first writes 0 to position 0, then 5 to position 2; the weapon
    // that was in position 2 is replaced, not swapped back.
    if (weaponId > 0) {
        for (auto& [p, held] : positions_) {
            if (p == pos || held != weaponId) continue;
            held = 0;
            dc->setMagicWeaponPos(p, 0);
        }
    }
    slot->second = weaponId;
    dc->setMagicWeaponPos(pos, weaponId);
    // Comes after both position changes, so the recomputed properties do not count a moved weapon
    // twice.
    if (GameContext::charInfo) GameContext::charInfo->updateProp(true);
    return true;
}

// Asking for 0 gives the lowest empty position, because empty positions hold 0.
int MagicWeaponManager::getEquipIdx(int weaponId) const {
    for (const auto& [p, held] : positions_)
        if (held == weaponId) return p;
    return -1;
}

int MagicWeaponManager::randomOneMagicWeapon() const {
    std::vector<int> equipped;
    for (const auto& [p, held] : positions_)
        if (held > 0) equipped.push_back(held);
    if (equipped.empty()) return 0;
    eng::Engine* engine = eng::Engine::current();
    // Both bounds can be drawn, hence the -1: with three weapons equipped the pick is 0, 1 or 2.
    // Without an engine it is the first.
    const int64_t pick =
        engine ? engine->random().intIn(0, static_cast<int64_t>(equipped.size()) - 1) : 0;
    return equipped[static_cast<size_t>(pick)];
}

void MagicWeaponManager::calPropData(PropData& out, bool critOnly) {
    // Adds in 64 bits and clamps the result, so a very large bonus stops at the int limit instead
    // of wrapping to a negative stat.
    auto add = [](int32_t& sum, int32_t v) { sum = clampToInt(static_cast<int64_t>(sum) + v); };
    for (const auto& [p, id] : positions_) {
        if (id <= 0) continue;
        MagicWeapon* weapon = getMagicWeapon(id, nullptr, true);
        if (!weapon) continue;
        const PropData& props = weapon->getPropData(false);
        // The two modes do not overlap: a caller that wants crit rate as well as the other stats
        // has to call twice.
        if (critOnly) {
            add(out.crtRate, props.crtRate);
        } else {
            add(out.atk, props.atk);
            add(out.def, props.def);
            add(out.maxHp, props.maxHp);
        }
    }
}

eng::Value MagicWeaponManager::exec(int kind, int argument) {
    const LevelManager* levels = LevelManager::instance();
    const Level* level = levels->getLevel();
    // The null test has to stay first, because the tests after it use the level.
    if (!level || level->isSafe() || levels->isHome() || level->getType() == Level::TRIAL ||
        level->isFishing())
        return {};
    for (const auto& [p, id] : positions_) {
        if (id <= 0) continue;
        MagicWeapon* weapon = getMagicWeapon(id, nullptr, true);
        // The search ends at the first weapon of the kind, even if its effect comes back empty;
        // another of the same kind further on is not asked.
        if (weapon && weapon->kind == kind) return weapon->exec(argument);
    }
    return {};
}

}  // namespace zib
