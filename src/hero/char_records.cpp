/*
 * Keeps the hero's records beside the profile: the sign-in gift, the town blessing, chapter
 * rewards, treasure box marks and the mystery shop's offers. init loads the blessing, chapter
 * rewards and shop from cached save documents, while gift days and box marks are looked up as
 * simple records at each query. Changes go back through GameContext::dataCenter, and chapter
 * rewards also feed the bonuses of charInfo, which must be set before init for them to count.
 * Server time 0 means the time is not known yet, and the gift and blessing are then refused.
 * Purchases check first, then pay, give the goods and store the result.
 */
#include "hero/char_records.h"

#include <algorithm>

#include "account/global_info.h"
#include "account/lotto_manager.h"
#include "app/game_context.h"
#include "data/buff_data.h"
#include "data/resource_manager.h"
#include "data/template_reader.h"
#include "engine/base/log.h"
#include "gui/action_caster.h"
#include "hero/char_info.h"
#include "items/bag_mgr.h"
#include "items/bagua_mgr.h"
#include "items/item.h"
#include "items/slot_list.h"
#include "platform/talking_data_ga_proxy.h"
#include "save/data_center.h"
#include "unit/player.h"
#include "util/utils.h"

namespace zib {

// Shared by all CharRecords objects: small type, then progress range, then the row ids. The first
// initMysteryShop that finds it empty fills it, and later profiles reuse it.
CharRecords::TypeIndex CharRecords::mysteryShopTypeIds_;

namespace {

constexpr const char* kTag = "records";
constexpr const char* kDaily = "dailyRecords";
constexpr const char* kNpcBuff = "npcBuffRecords";
constexpr const char* kTreasure = "treasureRecords";
constexpr const char* kShopTable = "MysteriousShopData";
constexpr int kTreasureBaguaBox = 3;

// Server day of a time stamp, 0 for an unknown (0) time.
unsigned int dayOf(int64_t t) {
    return t > 0 ? GameContext::getTimeStampDay(static_cast<time_t>(t), true) : 0;
}

// Gives 0 until the server time is known, so callers test for 0 before they compare the result
// with a stored day.
unsigned int serverDay() {
    return dayOf(GameContext::getNetTime(false));
}

// The result is a reference to the reader's row; callers test it with empty() to catch an id that
// has no row.
const eng::ValueMap& rowOf(const char* table, int id) {
    return TemplateReader::getInstance()->getTemplateById(table, std::to_string(id));
}

std::vector<std::string> split(const std::string& text, char sep) {
    std::vector<std::string> parts;
    strsplit(text, sep, parts);
    return parts;
}

// Reads 0 without a data center, the same value the callers take for "not done yet".
int simple(const char* table, const std::string& key) {
    DataCenter* dc = GameContext::dataCenter;
    return dc ? dc->getSimpleRecord(table, key) : 0;
}

// Does nothing without a data center. It asks for no flush, so a caller that needs the value in
// the file at once must flush afterwards, as useNpcBuffFreeDraw does.
void setSimple(const char* table, const std::string& key, int value) {
    if (DataCenter* dc = GameContext::dataCenter) dc->updateSimpleRecord(table, key, value);
}

const BuffData* buffOf(int buffId) {
    return buffId != 0 ? ResourceManager::instance().getBuffData(buffId) : nullptr;
}

// "low|high" holds the progress; an empty range holds every progress.
bool rangeHolds(const std::string& range, int progress) {
    if (range.empty()) return true;
    const std::vector<std::string> parts = split(range, '|');
    // A range without both ends holds no progress at all, unlike the empty range.
    if (parts.size() < 2) return false;
    // Both ends are included: "1001|1010" holds 1001 and 1010 but not 1011.
    return to_int(parts[0]) <= progress && progress <= to_int(parts[1]);
}

}  // namespace

// Meant to run once per profile, before its updateProp: initGlobalChapter adds the reward bonuses
// without recomputing, and a second run would add them again.
void CharRecords::init() {
    initCharNpcBuffs();
    initGlobalChapter();
    initMysteryShop();
}

// ---- Sign-in gift ----------------------------------------------------------------

int CharRecords::getDailyGiftGotNum() const {
    return simple(kDaily, "gotNum");
}

// Needs a day left in the gift row, a known server day, and a day other than the one stored at the
// last gift.
bool CharRecords::canGetDailyGift() const {
    const unsigned int today = serverDay();
    return getDailyGiftGotNum() < DAILY_GIFT_DAYS && today > 0 &&
           static_cast<int>(today) != simple(kDaily, "gotTime");
}

// Returns 1 when the gift is taken and 0 when it is refused. The day must lie past the count
// already taken: with 3 taken, day 3 is refused and day 4 passes.
int CharRecords::getDailyGift(int day) {
    const eng::ValueMap& row = rowOf("dailyGiftData", day);
    if (row.empty()) return 0;
    const int taken = getDailyGiftGotNum();
    const unsigned int today = serverDay();
    if (day <= taken || today == 0 || static_cast<int>(today) == simple(kDaily, "gotTime"))
        return 0;

    CellReader cells("dailyGiftData");
    std::vector<ItemCfg> gift;
    for (int k = 1; k <= 4; ++k) {
        const std::string text = cells.textOf(row, "reward" + std::to_string(k));
        if (text.empty()) continue;
        const std::vector<std::string> parts = split(text, '|');
        // A cell such as "1001|5" gives item 1001 five times. Without a '|' both numbers become 0,
        // so the check below skips the cell and the rest of the gift still counts.
        const int id = parts.size() >= 2 ? to_int(parts[0]) : 0;
        const int count = parts.size() >= 2 ? to_int(parts[1]) : 0;
        if (id <= 0 || count <= 0) {
            ENG_LOGW(kTag, "sign-in gift of day %d: \"%s\" is not \"item|count\"; skipped", day,
                     text.c_str());
            continue;
        }
        gift.push_back({id, count});
    }
    // The day is taken only with its whole gift: a bag that cannot hold it
    // keeps the day for later.
    BagMgr* bags = BagMgr::instance();
    if (!bags->canAddItems(gift)) {
        ENG_LOGW(kTag, "sign-in gift of day %d kept: the bag cannot take it", day);
        ActionCaster::instance()->castPromptTips(languageText(TEXT_BAG_FULL));
        return 0;
    }
    std::string message;
    for (const ItemCfg& item : gift) {
        if (bags->addItem(item.id, item.num, -1, true) == 0) {
            ENG_LOGW(kTag, "sign-in gift of day %d: item %d x%d not given", day, item.id, item.num);
            continue;
        }
        if (!message.empty()) message += ",";
        message += Item::getName(item.id) + "*" + std::to_string(item.num);
    }
    ActionCaster::instance()->castPromptTips(languageText(TEXT_DAILY_GIFT) + ": " + message);
    setSimple(kDaily, "gotNum", taken + 1);
    // "gotTime" holds a day number, not a time stamp; the equality tests in canGetDailyGift and
    // above depend on that.
    setSimple(kDaily, "gotTime", static_cast<int>(today));
    return 1;
}

// ---- Town blessing ---------------------------------------------------------------

bool CharRecords::isNpcBuffFree() const {
    // "buyRecord" is the day of the last blessing, whether bought through addCharNpcBuff or drawn
    // through useNpcBuffFreeDraw, so either one uses up the free draw of that day.
    const unsigned int today = serverDay();
    return today > 0 && static_cast<int>(today) != simple(kNpcBuff, "buyRecord");
}

// The end itself no longer counts: a blessing taken at 1000 that lasts 600 is available at 1599
// and gone at 1600. An unknown buff or an unknown server time also gives false.
bool CharRecords::isNpcBuffAvailable(int buffId, int64_t time) const {
    const BuffData* buff = buffOf(buffId);
    const int64_t now = GameContext::getNetTime(false);
    if (!buff || now == 0) return false;
    return static_cast<double>(time) + buff->lastTime > static_cast<double>(now);
}

Player* CharRecords::heroUnit() const {
    return charInfo ? charInfo->player : nullptr;
}

// Replaces the hero's one blessing, kept under key 0. Returns null with nothing changed for an
// unknown buff or without server time; otherwise the pointer refers to the entry inside npcBuffs.
const NpcBuffData* CharRecords::addCharNpcBuff(int buffId) {
    const int64_t now = GameContext::getNetTime(false);
    if (!buffOf(buffId) || now == 0) return nullptr;
    NpcBuffData& record = npcBuffs[0];
    if (Player* unit = heroUnit()) {
        // The old buff must leave the unit before the record is overwritten below, since the
        // record is what still names it.
        if (record.buffId != 0) unit->removeBuff(record.buffId, false);
        unit->addNpcBuff(buffId, 0.0f);
    }
    record = {buffId, now};
    setSimple(kNpcBuff, "buyRecord", static_cast<int>(dayOf(now)));
    saveNpcBuffs();
    TalkingDataGAProxy::onTDEvent("NPC_BUFF_BUY");
    return &record;
}

// Only marks the day as used and flushes it; the blessing itself is granted by addCharNpcBuff.
bool CharRecords::useNpcBuffFreeDraw() {
    const unsigned int today = serverDay();
    if (today == 0) return false;
    setSimple(kNpcBuff, "buyRecord", static_cast<int>(today));
    if (DataCenter* dc = GameContext::dataCenter) dc->flush(false);
    return true;
}

const NpcBuffData* CharRecords::getNpcBuffByState(int key) {
    auto it = npcBuffs.find(key);
    if (it == npcBuffs.end()) return nullptr;
    if (isNpcBuffAvailable(it->second.buffId, it->second.time)) return &it->second;
    it->second.buffId = 0;
    return nullptr;
}

void CharRecords::addNpcBuffsToPlayer() {
    const int64_t now = GameContext::getNetTime(false);
    Player* unit = heroUnit();
    bool expired = false;
    for (auto& [key, record] : npcBuffs) {
        if (isNpcBuffAvailable(record.buffId, record.time)) {
            // The unit is told how long the blessing has already run: taken at 1000 and applied at
            // 1300, it gets 300. The floor of 0 covers a record time later than now.
            if (unit)
                unit->addNpcBuff(record.buffId,
                                 static_cast<float>(std::max<int64_t>(0, now - record.time)));
        } else if (record.buffId != 0) {
            record.buffId = 0;
            expired = true;
        }
    }
    // Saved once after the loop, and only when an entry was cleared, so a battle start with a
    // running blessing writes nothing.
    if (expired) saveNpcBuffs();
}

void CharRecords::saveNpcBuffs() {
    DataCenter* dc = GameContext::dataCenter;
    if (!dc) return;
    std::vector<NpcBuffRecord> list;
    // The keys are not stored; initCharNpcBuffs puts what it reads back under key 0.
    for (const auto& [key, record] : npcBuffs) list.push_back({record.buffId, record.time});
    dc->updateCharNpcBuff(list);
}

void CharRecords::initCharNpcBuffs() {
    npcBuffs.clear();
    DataCenter* dc = GameContext::dataCenter;
    const SaveDoc* doc = dc ? dc->getCharCacheDoc(DataCenter::CHAR_NPC_BUFFS) : nullptr;
    if (!doc || !doc->IsObject() || !doc->HasMember("buffs") || !(*doc)["buffs"].IsArray()) return;
    for (const auto& entry : (*doc)["buffs"].GetArray()) {
        if (!entry.IsObject()) continue;
        const int id = DataCenter::getSaveInt(entry, "id");
        // Entries whose buff has no data are dropped. Expiry is not judged here but when the
        // blessing is used.
        if (id == 0 || !buffOf(id)) continue;
        // With several valid entries the last one wins, as they all go to key 0.
        npcBuffs[0] = {id, DataCenter::getSaveInt64(entry, "time")};
    }
}

// ---- Chapter rewards -------------------------------------------------------------

int CharRecords::getChapterGradeBestNum(int chapter) const {
    // Counts records, not levels: each level counts once per difficulty 0 to 2 at which its grade
    // is 0, the top grade. A chapter of 5 levels can therefore reach 15.
    const GlobalInfo* account = GameContext::globalInfo;
    const std::vector<int>* levels = ResourceManager::instance().getChapterLevelIds(chapter);
    if (!account || !levels) return 0;
    int best = 0;
    for (int id : *levels) {
        for (int difficulty = 0; difficulty <= 2; ++difficulty) {
            const LevelRecord* record = account->getLevelRecord(id, difficulty);
            if (record && record->grade == 0) ++best;
        }
    }
    return best;
}

bool CharRecords::hasGotChapterReward(int chapter, int grade) const {
    // The key is "chapter-grade", such as "3-2". The same text is saved and split again by
    // initGlobalChapter, so its form must not change.
    return chRewards.count(std::to_string(chapter) + "-" + std::to_string(grade)) != 0;
}

// Turns the "index|value" cell of the grade into a bonus on the profile. Such bonuses are not
// stored themselves, which is why initGlobalChapter calls this again for each reward already
// taken.
bool CharRecords::applyChapterReward(int chapter, int grade, bool recompute) {
    const eng::ValueMap& row = rowOf("ChapterRewardData", chapter);
    if (row.empty() || !charInfo) return false;
    CellReader cells("ChapterRewardData");
    const std::vector<std::string> parts =
        split(cells.textOf(row, "reward" + std::to_string(grade)), '|');
    if (parts.size() < 2) return false;
    return charInfo->addOtherProp(to_int(parts[0]), to_int(parts[1]), recompute);
}

int CharRecords::getChapterReward(int chapter, int grade) {
    if (hasGotChapterReward(chapter, grade)) return 0;
    // The screen offers only a reward that is due; asked anyway, the count of
    // top grades is checked here too.
    const eng::ValueMap& row = rowOf("ChapterRewardData", chapter);
    const int needed = CellReader("ChapterRewardData").intOf(row, "good" + std::to_string(grade));
    if (getChapterGradeBestNum(chapter) < needed) {
        ENG_LOGW(kTag, "chapter %d reward %d asks for %d top grades; not taken", chapter, grade,
                 needed);
        return 0;
    }
    // Applied before it is marked, so a reward with a missing row or a malformed cell is not
    // recorded as taken. The recompute makes the bonus count at once.
    if (!applyChapterReward(chapter, grade, true)) return 0;
    const std::string key = std::to_string(chapter) + "-" + std::to_string(grade);
    chRewards[key] = 1;
    if (DataCenter* dc = GameContext::dataCenter) dc->setGlobalChapterReward(key);
    return 1;
}

void CharRecords::initGlobalChapter() {
    chRewards.clear();
    DataCenter* dc = GameContext::dataCenter;
    const SaveDoc* doc = dc ? dc->getCacheDoc(DataCenter::G_CHAPTER_INFO) : nullptr;
    if (!doc || !doc->IsObject() || !doc->HasMember("chRewards") || !(*doc)["chRewards"].IsArray())
        return;
    for (const auto& entry : (*doc)["chRewards"].GetArray()) {
        if (!entry.IsObject() || !entry.HasMember("id") || !entry["id"].IsString()) continue;
        const std::string key = entry["id"].GetString();
        // A key listed twice in the save must add its bonus only once.
        if (chRewards.count(key)) continue;
        chRewards[key] = 1;
        const std::vector<std::string> parts = split(key, '-');
        if (parts.size() >= 2) applyChapterReward(to_int(parts[0]), to_int(parts[1]), false);
    }
}

// ---- Treasure boxes --------------------------------------------------------------

bool CharRecords::hasTreasureBuyRecord(int boxId, bool second) const {
    // The second purchase of a box has its own mark, ten above the first: box 3 uses "3" and then
    // "13". Box ids must therefore not lie ten apart.
    return simple(kTreasure, std::to_string(second ? boxId + 10 : boxId)) != 0;
}

int CharRecords::recordTreasureBuy(int boxId, bool second) {
    // The mark goes into the same flush as the goods it paid for: a crash
    // after that flush can neither lose the goods nor sell the box again.
    const std::string key = std::to_string(second ? boxId + 10 : boxId);
    setSimple(kTreasure, key, 1);
    DataCenter* dc = GameContext::dataCenter;
    // The bag slots have to be written into the documents before the flush below, or the file
    // would hold the mark without the goods.
    if (dc) dc->updateCharBagSlots(false);
    // This box saves through BaguaMgr::updateDB in place of the direct flush.
    if (boxId == kTreasureBaguaBox) {
        BaguaMgr::instance()->updateDB();
    } else if (dc) {
        dc->flush(false);
    }
    TalkingDataGAProxy::onTDEvent("TREASURE_BUY", {{"id", key}});
    return 1;
}

// ---- Mystery shop ----------------------------------------------------------------

void CharRecords::initMysteryShop() {
    if (mysteryShopTypeIds_.empty()) {
        CellReader cells(kShopTable);
        for (const auto& [rowKey, cell] :
             TemplateReader::getInstance()->getTemplateByFileName(kShopTable)) {
            const eng::ValueMap& row = cell.asValueMap();
            const int id = cells.intOf(row, "id");
            if (id == 0) continue;
            const std::string range = cells.textOf(row, "levelProgress");
            int type = cells.intOf(row, "smallType");
            // Rows open to every progress are filed ten above their type: small type 4 goes under
            // 14. refreshMysteryShop looks them up with the same offset.
            if (range == ANY_PROGRESS) type += 10;
            mysteryShopTypeIds_[type][range].push_back(id);
        }
    }
    mysteryItems.clear();
    mysteryRefreshTime = 0;
    DataCenter* dc = GameContext::dataCenter;
    const SaveDoc* doc = dc ? dc->getCacheDoc(DataCenter::MYSTERY_SHOP) : nullptr;
    if (!doc || !doc->IsObject()) return;
    if (doc->HasMember("time") && (*doc)["time"].IsNumber()) {
        const double t = (*doc)["time"].GetDouble();
        // A negative or zero time becomes 0, which checkRefresh reads as "never refreshed".
        mysteryRefreshTime = t > 0 ? static_cast<uint64_t>(t) : 0;
    }
    if (!doc->HasMember("mysteryShopItems") || !(*doc)["mysteryShopItems"].IsArray()) return;
    for (const auto& entry : (*doc)["mysteryShopItems"].GetArray()) {
        if (!entry.IsObject()) continue;
        mysteryItems.push_back(
            {DataCenter::getSaveInt(entry, "id"), DataCenter::getSaveInt(entry, "buy")});
    }
}

// Returns 1 when new offers were drawn. Unforced, that happens with no offers, no stored refresh
// time, or a stored time that falls on another day than now.
int CharRecords::checkRefresh(bool force, bool useServerTime) {
    if (!force && !mysteryItems.empty() && mysteryRefreshTime != 0) {
        const int64_t now = useServerTime ? GameContext::getNetTime(false) : getLocalTime();
        const unsigned int today = dayOf(now);
        // Day 0 is an unknown time, not a new day, so the present offers stay.
        if (today == 0 || today == dayOf(static_cast<int64_t>(mysteryRefreshTime))) return 0;
    }
    // Also holds back a forced refresh and the very first one.
    if (!canRefresh(useServerTime)) return 0;
    refreshMysteryShop(force, useServerTime);
    return 1;
}

bool CharRecords::canRefresh(bool useServerTime) const {
    // A refresh on server time waits for the server: a day guessed from the
    // device's clock would let a moved clock buy a new set of offers.
    return !useServerTime || GameContext::getNetTime(false) != 0;
}

// The time check comes before the payment because a refresh refused after it would have cost
// diamonds for nothing. A price of 0 is accepted, a negative one refused.
int CharRecords::buyMysteryRefresh(int price, bool useServerTime) {
    GlobalInfo* account = GameContext::globalInfo;
    if (!account || price < 0) return 0;
    if (!canRefresh(useServerTime)) {
        ENG_LOGI(kTag, "mystery shop: no server time yet; refresh refused, nothing charged");
        return 0;
    }
    if (!account->checkCashEnough(price, true)) return 0;
    if (!account->addCash(-static_cast<int64_t>(price), REASON_MYSTERY_REFRESH, true)) return 0;
    refreshMysteryShop(true, useServerTime);
    return 1;
}

bool CharRecords::offerAllowed(const eng::ValueMap& row) const {
    CellReader cells(kShopTable);
    const int item = cells.intOf(row, "item");
    // For rows marked 1, the item must have data, and a skill book is left out once the hero knows
    // its skill.
    if (cells.intOf(row, "isBought") == 1) {
        if (!Item::hasData(item)) return false;
        const eng::ValueMap& itemRow = Item::getData(item);
        if (itemRow.at("type").asInt() == SKILL_BOOK_TYPE && charInfo &&
            charInfo->getSkillInfoByBookId(itemRow.at("value").asInt()))
            return false;
    }
    const int type = cells.intOf(row, "smallType");
    // Small types 1 and 8 leave out items already in the hero's forge skill list.
    if ((type == 8 || type == 1) && charInfo && charInfo->hasForgeSkill(std::to_string(item)))
        return false;
    return true;
}

void CharRecords::refreshMysteryShop(bool forced, bool useServerTime) {
    mysteryItems.clear();
    int64_t now = useServerTime ? GameContext::getNetTime(false) : getLocalTime();
    // The stored time must not stay 0, or checkRefresh would take the shop as never refreshed and
    // draw again at its next call.
    if (now <= 0) now = GameContext::getTime();
    mysteryRefreshTime = static_cast<uint64_t>(now);

    const GlobalInfo* account = GameContext::globalInfo;
    int progress = account ? account->getLevelProgress() : 0;
    // Progress of 1000 or less, or no account, is treated as 1001, so that the range lookup has a
    // starting point.
    if (progress <= 1000) progress = 1001;

    CellReader cells(kShopTable);
    // Draws one offer per type from two sources: for type 3, the any-progress rows under 13 and
    // the rows under 3 whose range holds the progress.
    for (int type = 1; type <= MYSTERY_TYPES; ++type) {
        std::vector<const std::vector<int>*> lists;
        auto any = mysteryShopTypeIds_.find(type + 10);
        if (any != mysteryShopTypeIds_.end()) {
            auto list = any->second.find(ANY_PROGRESS);
            if (list != any->second.end()) lists.push_back(&list->second);
        }
        auto own = mysteryShopTypeIds_.find(type);
        if (own != mysteryShopTypeIds_.end()) {
            for (const auto& [range, ids] : own->second) {
                if (rangeHolds(range, progress)) {
                    lists.push_back(&ids);
                    // Only the first matching range counts, in the order of the range texts, so
                    // overlapping ranges do not add up.
                    break;
                }
            }
        }
        std::vector<int> ids;
        std::vector<int> chances;
        for (const std::vector<int>* list : lists) {
            for (int id : *list) {
                const eng::ValueMap& row = rowOf(kShopTable, id);
                if (row.empty() || !offerAllowed(row)) continue;
                // ids and chances grow together; lotto takes them as parallel lists, so a skipped
                // row must be missing from both.
                ids.push_back(id);
                chances.push_back(cells.intOf(row, "chance"));
            }
        }
        // Pushed even when no row qualified, so offer n always belongs to type n.
        mysteryItems.push_back({LottoManager::lotto(ids, chances, -1), 0});
    }

    if (DataCenter* dc = GameContext::dataCenter) {
        std::vector<MysteryShopOfferRecord> offers;
        for (const MysteryShopItemData& offer : mysteryItems)
            offers.push_back({offer.id, offer.bought});
        dc->updateMysteryShopInfo(static_cast<int64_t>(mysteryRefreshTime), offers);
        // Flushed at once so that a restart shows these offers and not a new draw.
        dc->flush(false);
    }
    if (forced) TalkingDataGAProxy::onTDEvent("MYSTERY_REFRESH");
}

// Takes the position of the offer, counted from 1, not its id. Returns 1 when bought and 0 when
// refused.
int CharRecords::buyMysteryShopItem(int n) {
    if (n < 1 || n > static_cast<int>(mysteryItems.size())) return 0;
    // A reference, so the bought mark set below lands in the list itself.
    MysteryShopItemData& offer = mysteryItems[static_cast<size_t>(n - 1)];
    if (offer.bought == 1) return 0;
    const eng::ValueMap& row = rowOf(kShopTable, offer.id);
    GlobalInfo* account = GameContext::globalInfo;
    if (row.empty() || !account) return 0;
    CellReader cells(kShopTable);
    const int item = cells.intOf(row, "item");
    const int num = cells.intOf(row, "num");
    const int gold = cells.intOf(row, "gold");
    const int diamond = cells.intOf(row, "diamond");

    // Everything that can refuse is asked before anything is paid.
    const eng::ValueMap& itemRow = Item::getData(item);
    // The empty test also protects the at() lookups that follow, which need the row's cells to
    // exist.
    if (itemRow.empty() || num <= 0) {
        ENG_LOGW(kTag, "mystery offer %d: item %d x%d cannot be given", offer.id, item, num);
        return 0;
    }
    const int bigType = Item::getBigType(item);
    // Room is asked only for goods that go into a bag here; items with isUse 1 and bagua items
    // skip the question.
    if (itemRow.at("isUse").asInt() != 1 && bigType != ITEM_BAGUA) {
        SlotList* bag = BagMgr::instance()->bagOfId(item);
        if (!bag || !bag->canAddItem(item, num)) {
            ENG_LOGW(kTag, "mystery offer %d: no room for item %d", offer.id, item);
            return 0;
        }
    }
    // Gold comes first: a row with gold 500 and diamond 20 costs 500 gold and no diamonds. A row
    // with neither is free.
    if (gold > 0) {
        if (!account->checkMoneyEnough(gold, true)) return 0;
        if (!account->addMoney(-static_cast<int64_t>(gold), REASON_MYSTERY_GOLD, true)) return 0;
    } else if (diamond > 0) {
        if (!account->checkCashEnough(diamond, true)) return 0;
        if (!account->addCash(-static_cast<int64_t>(diamond), REASON_MYSTERY_CASH, true)) return 0;
    }
    if (BagMgr::instance()->addItem(item, num, -1, true) == 0) {
        // The goods could not be given after all: the price goes back and the
        // offer stays open.
        ENG_LOGW(kTag, "mystery offer %d: item %d not given, price returned", offer.id, item);
        // Must follow the same order as the payment above, so that the currency taken is the one
        // returned.
        if (gold > 0)
            account->refundMoney(gold, true);
        else if (diamond > 0)
            account->refundCash(diamond, true);
        return 0;
    }
    // Marked only after the goods are in. Bag and mark are then both written before the one flush,
    // so the file does not get this mark without the goods.
    offer.bought = 1;
    if (DataCenter* dc = GameContext::dataCenter) {
        dc->updateCharBagSlots(false);
        dc->updateMysteryShopInfo(offer.id, 1);
        dc->flush(false);
    }
    TalkingDataGAProxy::onTDEvent("MYSTERY_BUY",
                                  {{"id", std::to_string(item)}, {"num", std::to_string(num)}});
    return 1;
}

}  // namespace zib
