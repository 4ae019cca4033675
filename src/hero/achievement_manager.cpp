/*
 * Tracks progress towards achievements, stores it in the save and pays each reward once. The
 * manager sorts the table's ids by small type and by big type, and makes one Achievement per small
 * type on first use, which holds that type's records. Progress enters through update, which
 * changes the records, announces those just reached and saves what changed; getAchieveReward later
 * pays and marks a record. loadDataBaseInfo must run first, because records are built from the id
 * lists it prepares.
 */
#include "hero/achievement_manager.h"

#include <algorithm>
#include <new>

#include "account/global_info.h"
#include "app/game_context.h"
#include "data/template_reader.h"
#include "engine/base/log.h"
#include "gui/action_caster.h"
#include "hero/char_info.h"
#include "hero/equip_rules.h"
#include "items/bag_mgr.h"
#include "save/data_center.h"
#include "screens/meta/treasure_panel.h"
#include "util/utils.h"

namespace zib {

namespace {

constexpr const char* kTag = "achieve";
constexpr int kFirstType = 1;
constexpr int kLastType = 23;

// An id the table does not know gives an empty row, which callers test for before they read cells.
const eng::ValueMap& rowOf(int id) {
    return TemplateReader::getInstance()->getTemplateById(AchievementManager::TABLE,
                                                          std::to_string(id));
}

// The achievement rows; a bad cell is logged once.
CellReader& cells() {
    static CellReader reader(AchievementManager::TABLE);
    return reader;
}

}  // namespace

// --- Achievement -------------------------------------------------------------

Achievement* Achievement::create(int type, int mode) {
    return eng::createAuto<Achievement>(type, mode);
}

// Makes one record per id of the type, with value and reward at their defaults. The ids come from
// the manager's lists, so an object made before buildLists has filled them stays without records.
bool Achievement::init(int type_, int mode_) {
    type = type_;
    mode = mode_;
    for (int id : AchievementManager::instance().idsOfType(type)) {
        AchieveData data;
        data.id = id;
        data.target = cells().intOf(rowOf(id), "value");
        records[id] = data;
    }
    return true;
}

AchieveData* Achievement::getAchieveData(int id) {
    auto it = records.find(id);
    return it == records.end() ? nullptr : &it->second;
}

// An exact achievement is complete on equality alone; the other modes also accept values beyond
// the target.
bool Achievement::isComplete(const AchieveData& data) const {
    return mode == MODE_EXACT ? data.value == data.target : data.value >= data.target;
}

// Returns whether the record took the amount. With value 5 and amount 3, MODE_MAX refuses and
// MODE_SUM goes to 8; MODE_EXACT ignores every amount but the target itself, so partial progress
// is not kept.
bool Achievement::updateData(AchieveData& data, int64_t amount) {
    const int clamped = clampToInt(amount);
    switch (mode) {
        case MODE_MAX:
            if (clamped <= data.value) return false;
            data.value = clamped;
            return true;
        case MODE_EXACT:
            if (clamped != data.target) return false;
            data.value = clamped;
            return true;
        default: {
            // Added in 64 bits and clamped afterwards, so a huge total stops at the int limit
            // instead of overflowing.
            data.value = clampToInt(int64_t{data.value} + clamped);
            return true;
        }
    }
}

void Achievement::update(int64_t amount) {
    std::map<int, AchieveData> changed;
    for (auto& [id, data] : records) {
        // Finished or paid records are passed over. This is what makes the announcement below come
        // once, at the moment the target is met.
        if (data.reward == 1 || isComplete(data)) continue;
        if (!updateData(data, amount)) continue;
        if (data.value >= data.target) AchievementManager::instance().reachAchieveOption(type, id);
        changed[id] = data;
    }
    // The changed records are saved together in one call, and nothing is written when no record
    // moved.
    if (!changed.empty()) DataCenter::instance()->setAchieve(changed);
}

// --- Manager -----------------------------------------------------------------

AchievementManager& AchievementManager::instance() {
    static AchievementManager manager;
    return manager;
}

AchievementManager::~AchievementManager() {
    // The process is ending: the engine that counted the objects is gone, so
    // they are only forgotten.
    achievements.clear();
}

// Types from 1 to 23 not listed here count as exact. Types outside that range give 0, for which
// getAchievement makes no object.
int AchievementManager::modeOfType(int type) {
    switch (type) {
        case 1:
        case 12:
        case 16:
            return Achievement::MODE_MAX;
        case 2:
        case 3:
        case 6:
        case 7:
        case 11:
        case 15:
        case 17:
        case 18:
        case 20:
            return Achievement::MODE_SUM;
        default:
            return type >= kFirstType && type <= kLastType ? Achievement::MODE_EXACT : 0;
    }
}

// An unknown type gets a shared empty list, so the returned reference stays valid and callers need
// no null test.
const std::vector<int>& AchievementManager::idsOfType(int type) const {
    static const std::vector<int> kNone;
    auto it = idsBySmallType.find(type);
    return it == idsBySmallType.end() ? kNone : it->second;
}

const std::vector<int>& AchievementManager::idsOfBigType(int bigType) const {
    static const std::vector<int> kNone;
    auto it = idsByBigType.find(bigType);
    return it == idsByBigType.end() ? kNone : it->second;
}

void AchievementManager::buildLists() {
    if (listsBuilt) return;
    const eng::ValueMap& table = TemplateReader::getInstance()->getTemplateByFileName(TABLE);
    // An empty table (content not loaded yet) is asked again next time.
    if (table.empty()) return;
    listsBuilt = true;
    for (const auto& [key, cell] : table) {
        const eng::ValueMap& row = cell.asValueMap();
        const int id = cells().intOf(row, "id");
        // Rows whose id reads as 0 are left out of the lists and of totalCount.
        if (id == 0) continue;
        idsBySmallType[cells().intOf(row, "smallType")].push_back(id);
        idsByBigType[cells().intOf(row, "type")].push_back(id);
    }
    // Sorted so that the order of ids does not depend on the order of the table.
    for (auto& [type, ids] : idsBySmallType) std::sort(ids.begin(), ids.end());
    totalCount = 0;
    for (auto& [type, ids] : idsByBigType) {
        std::sort(ids.begin(), ids.end());
        totalCount += static_cast<int>(ids.size());
    }
    bigTypeCount = static_cast<int>(idsByBigType.size());
}

// Each release matches the retain in getAchievement. The id lists stay, as they come from the
// table and not from the save.
void AchievementManager::clear() {
    for (auto& [type, object] : achievements) object->release();
    achievements.clear();
    existingTypes.clear();
    achievePoint = 0;
    reachedCount = 0;
}

// Rebuilds the state from the save, and the order matters: the lists must exist before
// getAchieveData makes objects, and clear keeps a second load from counting points and reached
// records twice.
void AchievementManager::loadDataBaseInfo() {
    buildLists();
    clear();
    SaveDoc* doc = DataCenter::instance()->getCacheDoc(DataCenter::G_ACHIEVE);
    if (doc && doc->IsObject()) {
        // An older or new save may lack the array; it is added and the document marked dirty, so
        // the lookup below finds a member.
        if (!doc->HasMember("achieveRecords")) {
            doc->AddMember("achieveRecords", rapidjson::Value(rapidjson::kArrayType),
                           doc->GetAllocator());
            DataCenter::instance()->setDirty(DataCenter::G_ACHIEVE, true);
        }
        const rapidjson::Value& list = (*doc)["achieveRecords"];
        if (list.IsArray()) {
            for (const auto& saved : list.GetArray()) {
                if (!saved.IsObject()) continue;
                const int id = DataCenter::getSaveInt(saved, "id");
                const eng::ValueMap& row = rowOf(id);
                // Saved ids without a table row are skipped and add nothing to the counts.
                if (row.empty()) continue;
                AchieveData* data = getAchieveData(cells().intOf(row, "smallType"), id);
                if (!data) continue;
                data->reward = DataCenter::getSaveInt(saved, "reward");
                data->value = DataCenter::getSaveInt(saved, "value");
                // A paid record counts as reached and brings its points; one that is reached but
                // unpaid counts as reached only, since its points come with the reward.
                if (data->reward == 1) {
                    achievePoint += cells().intOf(row, "point");
                    ++reachedCount;
                } else if (data->value >= data->target) {
                    ++reachedCount;
                }
            }
        }
    }
    // Done even when no save was read, so the account shows 0 and not a former value.
    if (GameContext::globalInfo) GameContext::globalInfo->setAchievePoint(achievePoint);
}

Achievement* AchievementManager::getAchievement(int type) {
    const int mode = modeOfType(type);
    if (mode == 0) return nullptr;
    auto it = achievements.find(type);
    if (it != achievements.end()) return it->second;
    Achievement* object = Achievement::create(type, mode);
    if (!object) return nullptr;
    // The map holds plain pointers and the object is autoreleased, so this reference keeps it
    // alive until clear.
    object->retain();
    achievements[type] = object;
    existingTypes.insert(type);
    return object;
}

void AchievementManager::update(int type, int64_t amount) {
    // A type without rows has nothing to move: no object is made for it, so
    // feeding it leaves isReachOption false.
    if (idsOfType(type).empty()) return;
    if (Achievement* object = getAchievement(type)) object->update(amount);
}

AchieveData* AchievementManager::getAchieveData(int type, int id) {
    Achievement* object = getAchievement(type);
    return object ? object->getAchieveData(id) : nullptr;
}

AchieveData* AchievementManager::getAchieveData(int id) {
    const eng::ValueMap& row = rowOf(id);
    if (row.empty()) return nullptr;
    return getAchieveData(cells().intOf(row, "smallType"), id);
}

// Searches the existing objects without making one, so a type not yet used answers false.
// Otherwise every record of the type must have its target.
bool AchievementManager::isReachOption(int type) const {
    auto it = achievements.find(type);
    if (it == achievements.end()) return false;
    for (const auto& [id, data] : it->second->getRecords()) {
        if (data.value < data.target) return false;
    }
    return true;
}

// Tells whether a reached reward of the big type is still unpaid; -1 asks about all big types
// numbered from 1 to bigTypeCount.
bool AchievementManager::canGetRewardByBigType(int bigType) {
    for (const auto& [big, ids] : idsByBigType) {
        if (bigType != -1 && big != bigType) continue;
        if (bigType == -1 && (big < 1 || big > bigTypeCount)) continue;
        for (int id : ids) {
            const AchieveData* data = getAchieveData(id);
            if (data && data->reward != 1 && data->value >= data->target) return true;
        }
    }
    return false;
}

void AchievementManager::reachAchieveOption(int type, int id) {
    // Counted before the test below, so an open treasure panel holds back the message for type 8
    // but not the count.
    ++reachedCount;
    if (type == 8 && TreasurePanel::isTreasurePanelOpen) return;
    TemplateReader* reader = TemplateReader::getInstance();
    ActionCaster::instance()->achComAct(
        reader->getLanguageById(std::to_string(TEXT_REACHED)) + rowOf(id).at("name").asString(), 0,
        nullptr);
}

bool AchievementManager::getAchieveReward(int id) {
    const eng::ValueMap& row = rowOf(id);
    if (row.empty()) return false;
    const int type = cells().intOf(row, "smallType");
    AchieveData* data = getAchieveData(type, id);
    // A double tap or a screen that lags behind must not pay twice, and an
    // achievement pays only once it is reached.
    if (!data || data->reward == 1 || data->value < data->target) {
        ENG_LOGW(kTag, "reward %d refused: not reached or already taken", id);
        return false;
    }
    GlobalInfo* account = GameContext::globalInfo;
    const int item = cells().intOf(row, "item");
    const int gold = cells().intOf(row, "gold");
    const int cash = cells().intOf(row, "diamond");
    // Tested before the item is handed out, so a missing account cannot leave a reward half paid.
    if (!account && (gold > 0 || cash > 0)) {
        ENG_LOGW(kTag, "reward %d refused: no account", id);
        return false;
    }
    // The item goes first because it is the one part whose failure is checked. When nothing was
    // added, no gold, cash or points are paid and the record stays unpaid, so the player can claim
    // it later.
    if (item > 0 && BagMgr::instance()->addItem(item, 1, -1, true) == 0) {
        if (type == 21) equip_rules::showTips(TEXT_BAG_FULL);
        return false;
    }
    if (gold > 0) account->addMoney(gold, REASON_GOLD, true);
    if (cash > 0) account->addCash(cash, REASON_CASH, true);
    const int point = cells().intOf(row, "point");
    if (point > 0) {
        achievePoint += point;
        if (account) account->setAchievePoint(achievePoint);
    }
    const int exp = cells().intOf(row, "exp");
    if (exp > 0 && GameContext::charInfo) GameContext::charInfo->addExp(exp, true);
    // Marks the record in memory and saves it, which makes the next call for this id refuse.
    data->reward = 1;
    DataCenter::instance()->setAchieve({{id, *data}});
    return true;
}

}  // namespace zib
