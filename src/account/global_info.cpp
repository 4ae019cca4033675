/*
 * Holds the account-wide state of the open archive: wallet, level progress and records, sound
 * switches, mode counters and the heroes created so far. init fills it from documents that
 * DataCenter must already have cached. After that a setter changes the member first and then hands
 * the new value to DataCenter, in some cases with a copy in the preferences or an event for the
 * screens. Gold and diamonds pass through applyToWallet, and the change that really took effect is
 * then booked in ConsumeManager, so wallet and totals move together. The level queries combine the
 * stored records with the level table.
 */
#include "account/global_info.h"

#include <limits>

#include "account/consume_manager.h"
#include "app/audio.h"
#include "app/game_context.h"
#include "data/game_options.h"
#include "data/level_data.h"
#include "data/resource_manager.h"
#include "data/template_reader.h"
#include "engine/base/log.h"
#include "engine/core/engine.h"
#include "gui/action_caster.h"
#include "hero/achievement_manager.h"
#include "hero/char_info.h"
#include "platform/talking_data_ga_proxy.h"
#include "save/data_center.h"
#include "save/json_text.h"
#include "save/user_key.h"
#include "sdk/tdga.h"
#include "util/utils.h"

namespace zib {

namespace {

constexpr const char* kTag = "account";

using JVal = rapidjson::Value;

// getProgressChapterId starts its downward search here, so a chapter above this number is never
// reported as the current one.
constexpr int kMaxChapter = 8;
// A level id carries its difficulty in the ten-thousands: 20105 is base level 105 at difficulty 2.
constexpr int kDifficultyStep = 10000;
// setLevelProgress ignores levels of any other type, so playing one never moves the story
// progress.
constexpr int kChapterLevelType = 1;
constexpr int kShopPanel = 21;

// A shortfall: the prompt at once and, when asked, the shop on its tab.
void showShortfall(int textId, bool openShop, int tab) {
    ActionCaster::instance()->castPrompt(languageText(textId), nullptr, false, false);
    if (openShop) GameContext::openPanel(kShopPanel, "", tab, nullptr, false);
}

// Null when the table has no such level; the callers here test for that before they use the row.
const LevelDescData* levelDesc(int levelId) {
    return ResourceManager::instance().getLevelDescData(levelId);
}

// When set, hasLevel, isLevelOpen and hasOpenChapter answer true without looking anything up.
// Records and progress are still kept as usual.
bool dgnFree() {
    return option::dgnFree != 0;
}

// The "name" of the store row; "" when there is none.
std::string shopName(int storeId) {
    const eng::ValueMap& row =
        TemplateReader::getInstance()->getTemplateById("ShopData", std::to_string(storeId));
    const eng::Value* name = row.find("name");
    return name ? name->asString() : std::string();
}

bool has(const JVal& object, const char* name) {
    return jsonMember(object, name) != nullptr;
}

// A member that holds a switch: a bool, or a number that is not 0.
bool readBool(const JVal& object, const char* name) {
    const JVal* v = jsonMember(object, name);
    if (!v) return false;
    if (v->IsBool()) return v->GetBool();
    if (v->IsNumber()) return v->GetDouble() != 0.0;
    return false;
}

// A whole number is accepted as well as a string, so a member stored as 12345 reads as "12345"; a
// missing member or another type gives "".
std::string readText(const JVal& object, const char* name) {
    const JVal* v = jsonMember(object, name);
    if (!v) return {};
    if (v->IsString()) return std::string(v->GetString(), v->GetStringLength());
    if (v->IsInt64()) return std::to_string(v->GetInt64());
    return {};
}

// A JSON integer is read at its full 64 bits; a missing member or another type is left to
// getSaveInt.
int64_t readInt64(const JVal& object, const char* name) {
    const JVal* v = jsonMember(object, name);
    if (v && v->IsInt64()) return v->GetInt64();
    return DataCenter::getSaveInt(object, name);
}

// "name" when present, else def.
int readIntOr(const JVal& object, const char* name, int def) {
    return has(object, name) ? DataCenter::getSaveInt(object, name) : def;
}

// The key of a level at a difficulty; false when it does not fit an int.
bool levelKey(int levelId, int difficulty, int* key) {
    // Worked out in 64 bits so that the product cannot overflow before the range test. Level 105
    // at difficulty 2 gives 20105; at difficulty 214749 it gives 2147490105, which clampToInt
    // would change, so the key is refused and left unset.
    const int64_t k =
        static_cast<int64_t>(levelId) + static_cast<int64_t>(difficulty) * kDifficultyStep;
    if (k != clampToInt(k)) return false;
    *key = static_cast<int>(k);
    return true;
}

// The record of a level's first entries: difficulties 0 to 2 share the base
// level's record, holding the highest difficulty + 1 entered; other levels
// have a record of their own holding 1.
void levelEntry(int levelId, std::string* name, int* value) {
    // 20105 gives name "105" and value 3, 10105 gives "105" and 2. 30105 is outside the shared
    // range and gives "30105" and 1.
    const int difficulty = levelId / kDifficultyStep;
    if (difficulty >= 0 && difficulty <= 2) {
        *name = std::to_string(levelId % kDifficultyStep);
        *value = difficulty + 1;
    } else {
        *name = std::to_string(levelId);
        *value = 1;
    }
}

}  // namespace

// These texts go out in the analytics reports, so changing one splits its history there. An
// unknown reason gives the text "null", never a null pointer.
const char* GlobalInfo::getCashTypeName(int reason) {
    switch (reason) {
        case BUY_CASH:
            return "BUY_CASH";
        case GET_QUEST_REWARD:
            return "GET_QUEST_REWARD";
        case GET_ACHIEVE_REWARD:
            return "GET_ACHIEVE_REWARD";
        case GET_DAILY_REWARD:
            return "GET_DAILY_REWARD";
        case GET_MAIL:
            return "GET_MAIL";
        case GET_GROW_GITF:
            return "GET_GROW_GITF";
        case GET_CASH_USE_ITEM:
            return "GET_CASH_USE_ITEM";
        case GET_CASH_FIRST_BUY_REWARD:
            return "GET_CASH_FIRST_BUY_REWARD";
        // The reports have always carried this name with its number.
        case CONSUME_BUY_ITEM:
            return "CONSUME_BUY_ITEM = 100";
        case CONSUME_EQUIP_BLESS:
            return "CONSUME_EQUIP_BLESS";
        case CONSUME_EQUIP_REFINE:
            return "CONSUME_EQUIP_REFINE";
        case CONSUME_SKILL_UNLOCK:
            return "CONSUME_SKILL_UNLOCK";
        case CONSUME_LOTTO:
            return "CONSUME_LOTTO";
        case CONSUME_UPGRADE_SKILL:
            return "CONSUME_UPGRADE_SKILL";
        case CONSUME_BUY_FASHION:
            return "CONSUME_BUY_FASHION";
        case CONSUME_KINGROAD:
            return "CONSUME_KINGROAD";
        case CONSUME_ROLEGIRL_UNLOCK:
            return "CONSUME_ROLEGIRL_UNLOCK";
        case CONSUME_WORLD_BOSS_PK_NUMS:
            return "CONSUME_WORLD_BOSS_PK_NUMS";
        case CONSUME_WORLD_BOSS_CD_TIME_RESET:
            return "CONSUME_WORLD_BOSS_CD_TIME_RESET";
        case CONSUME_ACTIVE_STARAGG:
            return "CONSUME_ACTIVE_STARAGG";
        case CONSUME_BUY_CRYSTAL:
            return "CONSUME_BUY_CRYSTAL";
        case CONSUME_CASH_FRESH:
            return "CONSUME_CASH_FRESH";
        case CONSUME_CASH_TRANS:
            return "CONSUME_CASH_TRANS";
        case CONSUME_CASH_LUNHUI_SAODANG:
            return "CONSUME_CASH_LUNHUI_SAODANG";
        case CONSUME_CASH_EQUIP_STRENGTH:
            return "CONSUME_CASH_EQUIP_STRENGTH";
        case CONSUME_CASH_MYSTERY_REFRESH:
            return "CONSUME_CASH_MYSTERY_REFRESH";
        case CONSUME_CASH_BUY_MYSITEM:
            return "CONSUME_CASH_BUY_MYSITEM";
        case CONSUME_CASH_BUY_TREASURE:
            return "CONSUME_CASH_BUY_TREASURE";
        case CONSUME_CASH_NPC_BUFF:
            return "CONSUME_CASH_NPC_BUFF";
        case CONSUME_CASH_REVIVE:
            return "CONSUME_CASH_REVIVE";
        case CONSUME_CASH_TRIAL_TIMES_EXCHANGE:
            return "CONSUME_CASH_TRIAL_TIMES_EXCHANGE";
        default:
            return "null";
    }
}

GlobalInfo* GlobalInfo::create() {
    return eng::createAuto<GlobalInfo>();
}

// Gives back the reference initSelectedChar took on each hero. The global pointer is cleared
// before the release, because the hero may be destroyed by it and the pointer would dangle.
GlobalInfo::~GlobalInfo() {
    for (auto& [job, hero] : heroes) {
        if (GameContext::charInfo == hero) GameContext::charInfo = nullptr;
        hero->release();
    }
}

DataCenter* GlobalInfo::dataCenter() const {
    return DataCenter::instance();
}

bool GlobalInfo::init() {
    DataCenter* dc = dataCenter();
    const SaveDoc* baseDoc = dc->getCacheDoc(DataCenter::G_BASE);
    if (!baseDoc || !baseDoc->IsObject()) {
        ENG_LOGW(kTag, "no \"G_Base\" is cached: the account starts from its defaults");
    }
    // Takes the place of a missing base document, so the reads below need no null checks and
    // simply find no members.
    static const JVal kNoObject(rapidjson::kObjectType);
    const JVal& base =
        baseDoc && baseDoc->IsObject() ? static_cast<const JVal&>(*baseDoc) : kNoObject;

    account = readText(base, "account");
    timeStamp = readInt64(base, "timeStamp");
    nick = readText(base, "nick");
    selected = DataCenter::getSaveInt(base, "selected");
    energy = DataCenter::getSaveInt(base, "energy");
    money = DataCenter::getSaveInt(base, "money");
    cash = DataCenter::getSaveInt(base, "cash");
    achievePoint = DataCenter::getSaveInt(base, "achievePoint");
    // A balance below 0 can only come from an older build that let a spend
    // through unchecked; the wallet starts from 0 then.
    if (money < 0) {
        ENG_LOGW(kTag, "stored money %d is below 0: counted as 0", money);
        money = 0;
    }
    if (cash < 0) {
        ENG_LOGW(kTag, "stored cash %d is below 0: counted as 0", cash);
        cash = 0;
    }
    levelProgress = DataCenter::getSaveInt(base, "levelProgress");
    // The chapter is not read from the document but looked up from the level, which keeps the two
    // in step; an unknown level gives chapter 0.
    const LevelDescData* progressLevel = levelDesc(levelProgress);
    levelProgressChapter = progressLevel ? progressLevel->chapter : 0;
    maxCombo = DataCenter::getSaveInt(base, "maxCombo");
    startDay = DataCenter::getSaveInt(base, "startDay");
    giftGet = DataCenter::getSaveInt(base, "giftGet");

    // The defaults here apply to a missing member only. A stored trialLife of 0 stays 0, while an
    // archive without the member starts with 5.
    fishingScore = readIntOr(base, "fishingScore", 0);
    magicWeaponScore = readIntOr(base, "magicWeaponScore", 300);
    trialLife = readIntOr(base, "trialLife", 5);
    // Remembers that the archive had no trialTimes yet and that the count was started here.
    trialRecordCreated = !has(base, "trialTimes");
    if (!trialRecordCreated) {
        trialTimes = DataCenter::getSaveInt(base, "trialTimes");
    } else {
        trialTimes = 15;
        // Written back at once, so the next init finds the member and does not start the count
        // again. Without a cached document the 15 stays in memory.
        if (baseDoc) storeBase("trialTimes", trialTimes);
    }
    bossRushLv = readIntOr(base, "bossRushLv", 1);
    bossRushLevelNum = readIntOr(base, "bossRushLevelNum", 1);
    bossRushLevelId = readIntOr(base, "bossRushLevelId", -1);
    bossRushLevelColor = readIntOr(base, "bossRushLevelColor", -1);
    bossRushRefreshTimes = readIntOr(base, "bossRushRefreshTimes", 3);

    // The preferences hold the switches; a stored switch can only turn one
    // off (and then turns the preference off too).
    eng::Preferences& prefs = eng::Engine::get().preferences();
    audioOn = prefs.getInt("AudioOn", 1) != 0;
    musicOn = prefs.getInt("MusicOn", 1) != 0;
    // With the preference on and the stored switch off, setSound sees a change and writes both.
    // With the preference already off, the combined value equals the current one and setSound
    // returns early.
    if (has(base, "AudioOn")) setSound(audioOn && readBool(base, "AudioOn"), false, true);
    if (has(base, "MusicOn")) setSound(musicOn && readBool(base, "MusicOn"), true, true);
    effectOn = readBool(base, "EffectOn");
    powerSavingOn = readBool(base, "PowerSavingOn");
    // setSound does not touch the volume, so the music state just settled has to be applied here.
    Audio::setBackgroundMusicVolume(musicOn ? 1.0f : 0.0f);

    updateGift();

    loadLevelRecords();
    loadIdSet(DataCenter::G_REWARD_SCENE, "rewardScenes", "sceneId", rewardScenes);
    loadIdSet(DataCenter::G_OPEN_CHAPTER, "openChapters", "chapterId", openChapters);
    return true;
}

// Cleared before anything else, so a missing or malformed list leaves no records of an earlier
// load behind. Entries that are not objects are skipped.
void GlobalInfo::loadLevelRecords() {
    levelRecords.clear();
    const SaveDoc* doc = dataCenter()->getCacheDoc(DataCenter::G_LEVEL_RECORD);
    const JVal* list = doc ? jsonMember(*doc, "records") : nullptr;
    if (!list || !list->IsArray()) return;
    for (const JVal& e : list->GetArray()) {
        if (!e.IsObject()) continue;
        LevelRecord record;
        record.id = DataCenter::getSaveInt(e, "id");
        record.grade = DataCenter::getSaveInt(e, "grade");
        record.score = DataCenter::getSaveInt(e, "score");
        const JVal* time = jsonMember(e, "time");
        record.time = time && time->IsNumber() ? static_cast<float>(time->GetDouble()) : 0.0f;
        // The first record of an id is the one kept.
        levelRecords.emplace(record.id, record);
    }
}

// Shared by the reward scenes and the open chapters, which differ only in document, list and
// member names. An id listed twice ends up in the set once.
void GlobalInfo::loadIdSet(const char* docKey, const char* listName, const char* idName,
                           std::set<int>& out) {
    out.clear();
    const SaveDoc* doc = dataCenter()->getCacheDoc(docKey);
    const JVal* list = doc ? jsonMember(*doc, listName) : nullptr;
    if (!list || !list->IsArray()) return;
    for (const JVal& e : list->GetArray()) {
        if (e.IsObject()) out.insert(DataCenter::getSaveInt(e, idName));
    }
}

// A hero is created the first time its job is selected and kept in the map, so switching back
// later finds the same object with its state.
bool GlobalInfo::initSelectedChar(int job) {
    selected = job;
    auto it = heroes.find(job);
    if (it == heroes.end()) {
        CharInfo* hero = CharInfo::create(job);
        if (!hero) return false;
        // Keeps the hero alive while the map holds it; the destructor gives this reference back.
        hero->retain();
        it = heroes.emplace(job, hero).first;
    }
    curHero = it->second;
    // Set before initSelected runs, so whatever that call reaches through GameContext finds the
    // new hero and not the previous one.
    GameContext::charInfo = curHero;
    curHero->initSelected();
    return true;
}

// --- Storing -----------------------------------------------------------------

void GlobalInfo::storeBase(const std::string& name, int value) {
    dataCenter()->setGlobalBase(name, eng::Value(value));
}

// Stores the number as decimal text where storeBase stores it as a number. Money, cash and
// achievePoint use this form, and init reads both forms through getSaveInt.
void GlobalInfo::storeBaseText(const std::string& name, int value) {
    dataCenter()->setGlobalBase(name, eng::Value(std::to_string(value)));
}

void GlobalInfo::storeBaseBool(const std::string& name, bool value) {
    dataCenter()->setGlobalBase(name, eng::Value(value));
}

// A copy beside the archive. init takes money, cash and level progress from the base document and
// not from these preferences.
void GlobalInfo::setArchivePref(const char* name, int value) {
    eng::Engine::get().preferences().setInt(wrapUserkey(name, true, true), value);
}

void GlobalInfo::notifyMoney() {
    eng::Engine::get().eventHub().dispatchCustom("Update_Money");
}

// --- Wallet ------------------------------------------------------------------

bool GlobalInfo::applyToWallet(int& value, int64_t amount, const char* what) {
    // The one place where a balance changes by an amount. A sum past 64 bits is pinned to the
    // nearest end, so the two range tests below still decide correctly.
    int64_t next = 0;
    if (__builtin_add_overflow(static_cast<int64_t>(value), amount, &next)) {
        next =
            amount > 0 ? std::numeric_limits<int64_t>::max() : std::numeric_limits<int64_t>::min();
    }
    // Refused as a whole, with the balance untouched: 100 - 150 returns false, while 100 - 100 is
    // allowed and leaves 0.
    if (next < 0) {
        ENG_LOGW(kTag, "%s %d %+lld would go below 0: refused", what, value,
                 static_cast<long long>(amount));
        return false;
    }
    // A gain that is too large is cut and not refused, so true does not mean the full amount
    // arrived. Callers compare the balance before and after to learn the real change.
    if (next > std::numeric_limits<int>::max()) {
        ENG_LOGW(kTag, "%s %d %+lld is past the largest amount: kept at %d", what, value,
                 static_cast<long long>(amount), std::numeric_limits<int>::max());
        next = std::numeric_limits<int>::max();
    }
    value = static_cast<int>(next);
    return true;
}

// Returns false only when the balance would fall below 0, and then nothing is stored, booked or
// announced. The reason is not used, as gold changes are not reported.
bool GlobalInfo::addMoney(int64_t amount, int reason, bool notify) {
    (void)reason;
    if (amount == 0) return true;
    const int before = money;
    if (!applyToWallet(money, amount, "money")) return false;
    // A gain on a wallet that is already full changes nothing, so there is nothing to store or
    // book.
    if (money == before) return true;
    storeBaseText("money", money);
    setArchivePref("Gold", money);
    if (notify) notifyMoney();
    // Books the real change, not the requested one. With 2147483000 gold, adding 1000 stops at
    // 2147483647 and books 647; booking 1000 would make the totals explain more than the wallet
    // ever received.
    ConsumeManager::instance()->updateMoneyTotal(static_cast<int64_t>(money) - before);
    return true;
}

// Works like addMoney, but also reports the change under its reason. Here too the totals and the
// report get the difference that was really applied.
bool GlobalInfo::addCash(int64_t amount, int reason, bool notify) {
    if (amount == 0) return true;
    const int before = cash;
    if (!applyToWallet(cash, amount, "cash")) return false;
    if (cash == before) return true;
    const int64_t change = static_cast<int64_t>(cash) - before;
    storeBaseText("cash", cash);
    setArchivePref("Diamond", cash);
    ConsumeManager::instance()->updateCashTotal(change);
    reportCash(change, reason);
    if (notify) notifyMoney();
    return true;
}

// Takes amounts above 0 only; 0 is an error here, unlike in addMoney. After a spend of 300, a
// refund of 300 lowers the spent total again, where addMoney would leave 300 spent and add 300
// gained.
bool GlobalInfo::refundMoney(int64_t amount, bool notify) {
    if (amount <= 0) return false;
    const int before = money;
    if (!applyToWallet(money, amount, "money")) return false;
    if (money == before) return true;
    storeBaseText("money", money);
    setArchivePref("Gold", money);
    if (notify) notifyMoney();
    ConsumeManager::instance()->refundMoneyTotal(static_cast<int64_t>(money) - before);
    return true;
}

// The diamond counterpart of refundMoney. It does not go through reportCash, so returned diamonds
// are not reported as a reward.
bool GlobalInfo::refundCash(int64_t amount, bool notify) {
    if (amount <= 0) return false;
    const int before = cash;
    if (!applyToWallet(cash, amount, "cash")) return false;
    if (cash == before) return true;
    storeBaseText("cash", cash);
    setArchivePref("Diamond", cash);
    ConsumeManager::instance()->refundCashTotal(static_cast<int64_t>(cash) - before);
    if (notify) notifyMoney();
    return true;
}

// A spend whose reason lies above STORE_REASON_BASE is a store id and is reported under that row's
// name; other spends use the reason's name. A gain is reported only up to REWARD_REASON_MAX, and
// later reasons pass silently.
void GlobalInfo::reportCash(int64_t change, int reason) {
    if (change < 0) {
        const std::string item =
            reason > STORE_REASON_BASE ? shopName(reason) : getCashTypeName(reason);
        // The report takes a positive price: a change of -50 is sent as one item at 50.
        tdga::Item::onPurchase(item, 1, static_cast<double>(-change));
    } else if (reason <= REWARD_REASON_MAX) {
        tdga::VirtualCurrency::onReward(static_cast<double>(change), getCashTypeName(reason));
    }
}

// Only checks and prompts; the caller still has to spend. With 100 gold, 100 passes, while 101 and
// any negative amount count as a shortfall.
bool GlobalInfo::checkMoneyEnough(int64_t amount, bool openShop) {
    if (amount >= 0 && money >= amount) return true;
    showShortfall(TEXT_NO_MONEY, openShop, SHOP_TAB_GOLD);
    return false;
}

bool GlobalInfo::checkCashEnough(int64_t amount, bool openShop) {
    if (amount >= 0 && cash >= amount) return true;
    showShortfall(TEXT_NO_CASH, openShop, SHOP_TAB_DIAMOND);
    return false;
}

// Uses the wallet's limits, but the count stays in memory: nothing is stored, booked or announced
// here.
bool GlobalInfo::addCryStal(int64_t amount) {
    if (amount == 0) return true;
    return applyToWallet(crystal, amount, "crystal");
}

void GlobalInfo::setCryStal(int value) {
    crystal = value;
}

// --- Saved values ------------------------------------------------------------

bool GlobalInfo::setAchievePoint(int points) {
    // The result is true whether or not the points changed; an unchanged value is just not written
    // again.
    if (points == achievePoint) return true;
    achievePoint = points;
    storeBaseText("achievePoint", achievePoint);
    return true;
}

void GlobalInfo::setMaxCombo(int combo) {
    if (combo <= maxCombo) return;
    maxCombo = combo;
    storeBase("maxCombo", maxCombo);
}

// A change always reaches the preferences; save decides whether the archive gets it too. The
// playing volume is left to the caller.
void GlobalInfo::setSound(bool on, bool music, bool save) {
    bool& current = music ? musicOn : audioOn;
    const char* name = music ? "MusicOn" : "AudioOn";
    if (current == on) return;
    current = on;
    eng::Engine::get().preferences().setInt(name, on ? 1 : 0);
    if (save) storeBaseBool(name, on);
}

// This switch and power saving live in the archive alone, without the copy in the preferences that
// the sound switches have.
void GlobalInfo::setEffect(bool on) {
    if (effectOn == on) return;
    effectOn = on;
    storeBaseBool("EffectOn", on);
}

void GlobalInfo::setPowerSaving(bool on) {
    if (powerSavingOn == on) return;
    powerSavingOn = on;
    storeBaseBool("PowerSavingOn", on);
}

// Added in 64 bits and cut to the int range, so a large amount cannot wrap around. The achievement
// is given the amount, not the new score.
void GlobalInfo::addFishingScore(int amount) {
    fishingScore = clampToInt(static_cast<int64_t>(fishingScore) + amount);
    storeBase("fishingScore", fishingScore);
    AchievementManager::instance().update(ACHIEVE_FISHING_SCORE, amount);
}

void GlobalInfo::addMagicWeaponScore(int amount) {
    magicWeaponScore = clampToInt(static_cast<int64_t>(magicWeaponScore) + amount);
    storeBase("magicWeaponScore", magicWeaponScore);
    // The event carries a pointer to this local, so a listener must copy the number and not keep
    // the pointer. It is the amount added, not the new score.
    int carried = amount;
    eng::Engine::get().eventHub().dispatchCustom("MagicWeaponScoreUpdate", &carried);
}

void GlobalInfo::addTrialTimes(int amount) {
    trialTimes = clampToInt(static_cast<int64_t>(trialTimes) + amount);
    storeBase("trialTimes", trialTimes);
    eng::Engine::get().eventHub().dispatchCustom("TrialNumsUpdate");
}

// Replaces the count without sending "TrialNumsUpdate", unlike addTrialTimes; a screen showing it
// has to be refreshed by the caller.
void GlobalInfo::setTrialTimes(int value) {
    trialTimes = value;
    storeBase("trialTimes", trialTimes);
}

void GlobalInfo::addBossRushLv(int amount) {
    bossRushLv = clampToInt(static_cast<int64_t>(bossRushLv) + amount);
    storeBase("bossRushLv", bossRushLv);
}

void GlobalInfo::setBossRushLv(int value) {
    bossRushLv = value;
    storeBase("bossRushLv", bossRushLv);
}

void GlobalInfo::setBossRushLevelNum(int value) {
    bossRushLevelNum = value;
    storeBase("bossRushLevelNum", bossRushLevelNum);
}

void GlobalInfo::setBossRushLevelId(int value) {
    bossRushLevelId = value;
    storeBase("bossRushLevelId", bossRushLevelId);
}

void GlobalInfo::setBossRushLevelColor(int value) {
    bossRushLevelColor = value;
    storeBase("bossRushLevelColor", bossRushLevelColor);
}

void GlobalInfo::setBossRushRefreshTimes(int value) {
    bossRushRefreshTimes = value;
    storeBase("bossRushRefreshTimes", bossRushRefreshTimes);
}

// --- Levels and chapters -----------------------------------------------------

const LevelRecord* GlobalInfo::getLevelRecord(int levelId, int difficulty) const {
    // Difficulty 0 leaves the id as it is. The pointer leads into levelRecords, so it must not be
    // kept across a reload, which clears the map.
    int key = 0;
    if (!levelKey(levelId, difficulty, &key)) return nullptr;
    auto it = levelRecords.find(key);
    return it == levelRecords.end() ? nullptr : &it->second;
}

// Can be true without a record when dgnFree is set, so it does not prove that getLevelRecord
// returns one.
bool GlobalInfo::hasLevel(int key) const {
    return dgnFree() || levelRecords.count(key) != 0;
}

// Combo and progress are updated first, so they count even when the run beats nothing in the
// record.
void GlobalInfo::updateLevelRecord(int levelId, int grade, int score, int combo, float time) {
    setMaxCombo(combo);
    setLevelProgress(levelId);
    auto it = levelRecords.find(levelId);
    if (it == levelRecords.end()) {
        it = levelRecords.emplace(levelId, LevelRecord{levelId, grade, score, time}).first;
    } else {
        LevelRecord& r = it->second;
        // Each part keeps its own best, and a lower grade is the better one. A record of grade 2,
        // score 900, time 60 followed by a run of 3, 1000, 70 becomes 2, 1000, 60. Written this
        // way, a time that is not a number never counts as faster.
        if (grade >= r.grade && score <= r.score && !(time < r.time)) return;
        r.id = levelId;
        if (grade < r.grade) r.grade = grade;
        if (score > r.score) r.score = score;
        if (time < r.time) r.time = time;
    }
    const LevelRecord& r = it->second;
    dataCenter()->setGlobalLevelRecord(r.id, r.grade, r.score, r.time);
}

void GlobalInfo::setLevelProgress(int levelId) {
    const LevelDescData* facts = levelDesc(levelId);
    if (!facts || facts->type != kChapterLevelType) return;
    // Progress only rises. As the difficulty sits in the ten-thousands, a level at a higher
    // difficulty outranks the base levels: 10101 replaces 208. The tutorial is left out.
    if (levelId == TUTORIAL_LEVEL || levelId <= levelProgress) return;
    levelProgress = levelId;
    levelProgressChapter = facts->chapter;
    setArchivePref("Level", levelProgress);
    storeBase("levelProgress", levelProgress);
}

bool GlobalInfo::isLevelOpen(int levelId, int difficulty) const {
    if (dgnFree()) return true;
    // Difficulty -1 means that levelId is already the full key; otherwise 105 with difficulty 1 is
    // looked up as 10105. A level without a table row counts as closed.
    int key = levelId;
    if (difficulty != -1 && !levelKey(levelId, difficulty, &key)) return false;
    const LevelDescData* facts = levelDesc(key);
    if (!facts) return false;
    // The previous level is looked up by its own id, without a difficulty.
    return facts->levelArg3 == 0 || levelRecords.count(facts->levelArg3) != 0;
}

// 0 means either that nothing has to be finished before this level or that the level is unknown.
int GlobalInfo::getPreLevel(int levelId) const {
    const LevelDescData* facts = levelDesc(levelId);
    return facts ? facts->levelArg3 : 0;
}

// A chapter is open when its level of index 1 is open at the base difficulty.
bool GlobalInfo::isChapterOpen(int chapter) const {
    return isLevelOpen(ResourceManager::instance().getLevelIdByChapterIndex(chapter, 1), 0);
}

// Searches from the top, so the highest open chapter wins even if one below it is closed. With
// dgnFree set this is kMaxChapter.
int GlobalInfo::getProgressChapterId() const {
    for (int chapter = kMaxChapter; chapter >= 1; --chapter) {
        if (isChapterOpen(chapter)) return chapter;
    }
    return 1;
}

// A difficulty counts once progress has reached the chapter's last level on it. With 112 as the
// last base level, progress 10111 gives 0, 10112 gives 1 and 20112 gives 2.
int GlobalInfo::getCurDiff(int chapter) const {
    const int last = ResourceManager::instance().getLastBaseLevelId(chapter);
    if (last <= 0) return 0;
    const int64_t progress = levelProgress;
    if (progress >= static_cast<int64_t>(last) + 2 * kDifficultyStep) return 2;
    if (progress >= static_cast<int64_t>(last) + kDifficultyStep) return 1;
    return 0;
}

// An id already in the set is not sent to DataCenter again.
void GlobalInfo::setRewardScene(int sceneId) {
    if (!rewardScenes.insert(sceneId).second) return;
    dataCenter()->setRewardScene(sceneId);
}

bool GlobalInfo::hasRewardScene(int sceneId) const {
    return rewardScenes.count(sceneId) != 0;
}

void GlobalInfo::setOpenChapter(int chapter) {
    if (!openChapters.insert(chapter).second) return;
    dataCenter()->setOpenChapter(chapter);
}

// Answers from the ids passed to setOpenChapter, while isChapterOpen works from the level records,
// so the two can differ.
bool GlobalInfo::hasOpenChapter(int chapter) const {
    return dgnFree() || openChapters.count(chapter) != 0;
}

// Either source can rule out a first entry: the "LFT_" event record or the archive's own table. If
// 20105 was entered first, "105" holds 3, so 105 (value 1) and 10105 (value 2) no longer count as
// first entries either.
bool GlobalInfo::isLevelFirstEnter(int levelId) const {
    if (TalkingDataGAProxy::getTDEventRecord("LFT_" + std::to_string(levelId)) > 0) return false;
    std::string name;
    int value = 0;
    levelEntry(levelId, &name, &value);
    return dataCenter()->getSimpleRecord(LEVEL_ENTER_TABLE, name) < value;
}

// Ask isLevelFirstEnter before calling this, since the entry recorded here is what that check
// compares against.
void GlobalInfo::recordLevelEnter(int levelId) {
    std::string name;
    int value = 0;
    levelEntry(levelId, &name, &value);
    dataCenter()->updateSimpleRecord(LEVEL_ENTER_TABLE, name, value);
}

}  // namespace zib
