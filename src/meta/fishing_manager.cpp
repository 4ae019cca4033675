/*
 * Holds the archive's rods and baits in two maps ordered by id and runs a catch on them, by hand
 * or automatically. By hand, startFish picks rod and bait and draws the wait, catchFish spends the
 * bait if the reaction time is above zero, and endFish hands out the fish and extras that were set
 * in between. autoFishing does the spending, drawing and rewarding in one call. init has to run
 * with the archive open, because it fills the maps, and flush writes them back. The hero's state
 * number keeps a step from being carried out twice.
 */
#include "meta/fishing_manager.h"

#include <algorithm>
#include <cmath>

#include "account/global_info.h"
#include "account/lotto_manager.h"
#include "app/audio.h"
#include "app/game_context.h"
#include "data/template_reader.h"
#include "engine/base/log.h"
#include "engine/core/engine.h"
#include "engine/input/event_hub.h"
#include "gui/action_caster.h"
#include "hero/char_info.h"
#include "items/bag_mgr.h"
#include "meta/prompt_tips.h"
#include "platform/net_time.h"
#include "save/data_center.h"
#include "unit/pet_mgr.h"
#include "unit/player.h"
#include "util/utils.h"
#include "world/game_scene.h"

namespace zib {

namespace {

constexpr const char* kTag = "fishing";

// Language texts.
constexpr int TEXT_NO_BAIT = 547;
constexpr int TEXT_MISSED = 549;
constexpr int TEXT_CAUGHT = 550;
constexpr int TEXT_EXTRA = 551;
constexpr int TEXT_ESCAPED = 552;
constexpr int TEXT_DAILY = 553;
constexpr int TEXT_DAILY_TAKEN = 554;
// The server clock could not be asked.
constexpr int TEXT_NO_TIME = 563;

// The hero unit of the fishing level; null outside a battle.
Player* hero() {
    CharInfo* profile = GameContext::charInfo;
    return profile ? profile->player : nullptr;
}

// Without a running engine the event is dropped silently.
void dispatch(const char* name) {
    if (eng::Engine* e = eng::Engine::current()) e->eventHub().dispatchCustom(name);
}

// Treats a missing data center and a closed archive alike, so callers need one null check before
// touching the save.
DataCenter* dataCenter() {
    DataCenter* dc = GameContext::dataCenter;
    return dc && dc->isArchiveOpen() ? dc : nullptr;
}

}  // namespace

FishingMananger* FishingMananger::instance() {
    static FishingMananger manager;
    return &manager;
}

FishingMananger::~FishingMananger() = default;

// Copies the template's columns into a rod whose tempId is already set. The save keeps only id and
// tempId, so a changed template row also reaches rods made earlier.
void FishingMananger::fillRod(FishingRod& rod) {
    const eng::ValueMap& row =
        TemplateReader::getInstance()->getTemplateById("FishRodData", std::to_string(rod.tempId));
    rod.name = row.at("name").asString();
    rod.desc = row.at("desc").asString();
    rod.fishTime = row.at("fishTime").asFloat();
    rod.gameTime = row.at("gameTime").asFloat();
    rod.ability = row.at("ability").asFloat();
    rod.treasureLotto = row.at("treasureLotto").asInt();
    rod.chance = row.at("chance").asFloat();
}

void FishingMananger::fillBait(BaitData& bait) {
    const eng::ValueMap& row =
        TemplateReader::getInstance()->getTemplateById("BaitData", std::to_string(bait.tempId));
    bait.name = row.at("name").asString();
    bait.desc = row.at("desc").asString();
    bait.fishLotto = row.at("fishLotto").asInt();
}

// Starts from empty maps, so entries of a previously loaded archive cannot mix in. The old "baits"
// form is read before "baitsMap", and the starting rod comes last, when the saved rod ids are
// known and genFishingRod can pick a free one.
void FishingMananger::init() {
    clear();
    DataCenter* dc = dataCenter();
    SaveDoc* doc = dc ? dc->getCacheDoc(DataCenter::FISHING) : nullptr;
    if (doc && doc->IsObject()) {
        auto& a = doc->GetAllocator();
        auto rods = doc->FindMember("fishingRods");
        if (rods != doc->MemberEnd() && rods->value.IsArray()) {
            for (const auto& e : rods->value.GetArray()) {
                if (!e.IsObject()) continue;
                int id = DataCenter::getSaveInt(e, "id");
                // Of two saved rods with the same id the first is kept; id 0 is not accepted.
                if (id == 0 || rods_.count(id)) continue;
                auto rod = std::make_unique<FishingRod>();
                rod->id = id;
                rod->tempId = DataCenter::getSaveInt(e, "tempId");
                fillRod(*rod);
                rods_[id] = std::move(rod);
            }
        }
        // An older save kept one bait count as the length of "baits".
        auto old = doc->FindMember("baits");
        // An old array of 12 elements becomes one entry of bait 1001 with num 12. The array is
        // emptied afterwards, otherwise the next load would migrate the same baits again.
        if (old != doc->MemberEnd() && old->value.IsArray() && !old->value.Empty()) {
            auto bait = std::make_unique<BaitData>();
            bait->tempId = DAILY_BAIT;
            bait->num = static_cast<int>(old->value.Size());
            fillBait(*bait);
            baits_[DAILY_BAIT] = std::move(bait);
            old->value.Clear();
            dc->setDirty(DataCenter::FISHING, true);
        }
        auto map = doc->FindMember("baitsMap");
        if (map == doc->MemberEnd()) {
            doc->AddMember("baitsMap", rapidjson::Value(rapidjson::kArrayType), a);
            dc->setDirty(DataCenter::FISHING, true);
            // AddMember may move the members in memory and so invalidate iterators, hence the
            // second lookup.
            map = doc->FindMember("baitsMap");
        }
        if (map->value.IsArray()) {
            for (const auto& e : map->value.GetArray()) {
                if (!e.IsObject()) continue;
                int tempId = DataCenter::getSaveInt(e, "tempId");
                // The first entry of a template wins, and a migrated one counts as the first.
                if (baits_.count(tempId)) continue;
                auto bait = std::make_unique<BaitData>();
                bait->tempId = tempId;
                // A negative saved count is read as 0, which keeps the rule that num is never
                // below 0.
                bait->num = std::max(0, DataCenter::getSaveInt(e, "num"));
                fillBait(*bait);
                baits_[tempId] = std::move(bait);
            }
        }
        // The migrated count is stored in the new form.
        if (baits_.count(DAILY_BAIT) && dc->getDirtyMap().count(DataCenter::FISHING)) flush(false);
    }
    curRodId_ = 0;
    curBaitId_ = 0;
    curFish_.reset();
    // The record decides, not an empty rod map, so an archive gets this rod once even if its rod
    // list is empty later.
    if (dc && dc->getSimpleRecord(RECORD_TABLE, "isSendFishingRod") != 1) {
        genFishingRod(START_ROD);
        dc->updateSimpleRecord(RECORD_TABLE, "isSendFishingRod", 1);
    }
}

void FishingMananger::clear() {
    rods_.clear();
    baits_.clear();
    extras_.clear();
    curRodId_ = 0;
    curBaitId_ = 0;
    curFish_.reset();
    waitFishTime = 0.0f;
    reactionFishTime = 0.0f;
}

void FishingMananger::flush(bool force) {
    DataCenter* dc = dataCenter();
    if (!dc) return;
    // The records carry only ids and counts; fillRod and fillBait supply the remaining fields
    // again on load.
    std::map<int, FishingRodRecord> rods;
    for (const auto& [id, rod] : rods_) rods[id] = FishingRodRecord{rod->id, rod->tempId};
    std::map<int, BaitRecord> baits;
    for (const auto& [id, bait] : baits_) baits[id] = BaitRecord{bait->tempId, bait->num};
    dc->updateCharFishingRod(rods);
    dc->updateCharBaitData(baits);
    if (force) dc->flush(false);
}

FishingRod* FishingMananger::genFishingRod(int tempId) {
    // One above the largest id: unique, and no clock or random number can
    // overflow it or make two rods collide.
    int id = rods_.empty() ? 1 : rods_.rbegin()->first + 1;
    if (id <= 0) {
        ENG_LOGW(kTag, "no rod id is left; rod %d not made", tempId);
        return nullptr;
    }
    auto rod = std::make_unique<FishingRod>();
    rod->id = id;
    rod->tempId = tempId;
    fillRod(*rod);
    // The address is taken before the move. The map owns the rod, so the returned pointer holds
    // until clear() runs, which init() also calls.
    FishingRod* out = rod.get();
    rods_[id] = std::move(rod);
    flush(false);
    return out;
}

// An entry used down to 0 stays in the map and is counted up again here; a full count of INT32_MAX
// stays as it is.
void FishingMananger::genBait(int tempId) {
    auto it = baits_.find(tempId);
    if (it == baits_.end()) {
        auto bait = std::make_unique<BaitData>();
        bait->tempId = tempId;
        bait->num = 1;
        fillBait(*bait);
        baits_[tempId] = std::move(bait);
    } else if (it->second->num < INT32_MAX) {
        ++it->second->num;
    }
    flush(false);
}

// Summed in 64 bits because several entries together can exceed an int: two stacks of 2000000000
// make 4000000000, returned as 2147483647.
int FishingMananger::getBaitNum() const {
    int64_t total = 0;
    for (const auto& [id, bait] : baits_) total += bait->num;
    return static_cast<int>(std::min<int64_t>(total, INT32_MAX));
}

FishingRod* FishingMananger::getEquipedFishingRod() const {
    return rods_.empty() ? nullptr : rods_.begin()->second.get();
}

BaitData* FishingMananger::getEquipedBaitData() const {
    return baits_.empty() ? nullptr : baits_.begin()->second.get();
}

// costBait leaves entries with 0 in the map, so with {1001: 0, 1002: 4} the equipped bait is 1001
// but this gives 1002.
BaitData* FishingMananger::firstBaitInStock() const {
    // The equipped entry may be used up while others remain.
    for (const auto& [id, bait] : baits_)
        if (bait->num > 0) return bait.get();
    return nullptr;
}

// Only a lack of bait is told to the player; no hero, a cast already running or no rod gives a
// silent false.
bool FishingMananger::canFish() {
    Player* unit = hero();
    if (!unit || unit->getState() == STATE_CAST || !getEquipedFishingRod()) return false;
    if (getBaitNum() <= 0) {
        castLanguageTip(TEXT_NO_BAIT);
        return false;
    }
    return true;
}

int FishingMananger::calWaitTime(const FishingRod& rod) {
    // A rod whose upper bound is below the lower one waits the lower bound.
    int hi = MIN_WAIT;
    // A fishTime of 7.8 gives an upper bound of 7, one of 2.5 keeps 3. NaN and infinity also keep
    // 3, and the cap at 3600 comes before the cast so that a huge value still fits an int.
    if (std::isfinite(rod.fishTime) && rod.fishTime > MIN_WAIT)
        hi = static_cast<int>(std::min(std::floor(rod.fishTime), 3600.0f));
    return static_cast<int>(eng::Engine::get().random().intIn(MIN_WAIT, hi));
}

// Remembers rod and bait by id, not by pointer, and drops the fish of the previous cast.
bool FishingMananger::startFish() {
    if (!canFish()) return false;
    FishingRod* rod = getEquipedFishingRod();
    BaitData* bait = firstBaitInStock();
    if (!rod || !bait) return false;
    curRodId_ = rod->id;
    curBaitId_ = bait->tempId;
    curFish_.reset();
    // With the reaction time at 0 a strike counts as missed until someone sets it above 0.
    setReactionFishTime(0.0f);
    float wait = static_cast<float>(calWaitTime(*rod));
    setWaitFishTime(wait);
    lastWaitTime = wait;
    // Changed last, so the wait is already in place when the cast state begins. hero() is not null
    // here because canFish has checked it.
    hero()->changeState(STATE_CAST);
    return true;
}

// Restarts the wait drawn by startFish instead of drawing a new one, and closes the reaction
// window.
void FishingMananger::resetWaitTime() {
    setWaitFishTime(lastWaitTime);
    setReactionFishTime(0.0f);
}

void FishingMananger::prompt() {
    ActionCaster::instance()->popAllPrompt();
}

// Forces the save at once, so a spent bait is recorded before the outcome of the catch is known.
// The entry is kept even at 0, which leaves pointers to it valid.
bool FishingMananger::costBait(int tempId) {
    auto it = baits_.find(tempId);
    if (it == baits_.end() || it->second->num <= 0) return false;
    --it->second->num;
    flush(true);
    dispatch(UPDATE_BAIT_EVENT);
    return true;
}

void FishingMananger::catchFish() {
    Player* unit = hero();
    if (!unit) return;
    const int state = unit->getState();
    // A second strike during the catch would otherwise cost another bait.
    if (state == STATE_CATCH) return;
    if (getReactionFishTime() > 0.0f) {
        costBait(curBaitId_);
        unit->changeState(STATE_CATCH);
    } else if (state != STATE_END) {
        castLanguageTip(TEXT_MISSED);
        unit->changeState(STATE_END);
    }
}

void FishingMananger::takeUp() {
    dispatch(TAKE_UP_EVENT);
}

std::unique_ptr<Fish> FishingMananger::genFish(const BaitData& bait) {
    std::vector<Reward> rewards;
    LottoManager::lotto(bait.fishLotto, rewards, LottoManager::RANDOM_INDEX, true);
    // Only the first reward of the draw becomes the fish; an id of 0 or a count below 1 means no
    // catch.
    if (rewards.empty() || rewards[0].id == 0 || rewards[0].num <= 0) return nullptr;
    auto fish = std::make_unique<Fish>();
    fish->id = rewards[0].id;
    fish->count = rewards[0].num;
    const eng::ValueMap& item = TemplateReader::getInstance()->getItemDataById(fish->id);
    fish->value = item.at("value").asFloat();
    fish->score = item.at("score").asInt();
    return fish;
}

void FishingMananger::rewardFish(const Fish& fish) {
    // No score for a fish that did not reach the bag.
    if (!zib::BagMgr::instance()->canAddItem(fish.id, fish.count)) return;
    if (zib::BagMgr::instance()->addItem(fish.id, fish.count, -1, true) == 0) return;
    const eng::ValueMap& item = TemplateReader::getInstance()->getItemDataById(fish.id);
    // The "num" in this prompt is the score, not how many fish were caught. The score is added
    // once per catch, whatever the count.
    addLanguagePrompt(TEXT_CAUGHT,
                      {{"name", item.at("name").asString()}, {"num", std::to_string(fish.score)}});
    if (GameContext::globalInfo) GameContext::globalInfo->addFishingScore(fish.score);
}

void FishingMananger::genAdditionalReward(const FishingRod& rod) {
    std::vector<Reward> rewards;
    LottoManager::lotto(rod.treasureLotto, rewards, LottoManager::RANDOM_INDEX, true);
    // Replaces the list, so extras left from an earlier draw are not carried over.
    extras_.clear();
    for (const Reward& r : rewards)
        if (r.id != 0 && r.num > 0) extras_.emplace_back(r.id, r.num);
}

void FishingMananger::rewardAdditionalItems() {
    for (const auto& [id, num] : extras_)
        if (zib::BagMgr::instance()->canAddItem(id, num))
            zib::BagMgr::instance()->addItem(id, num, TEXT_EXTRA, true);
    // Emptied whether or not the items fitted, so a second call cannot give the same extras again.
    extras_.clear();
}

void FishingMananger::endFish(bool success, bool alsoExtras) {
    Player* unit = hero();
    // A hero already in the end state has had this catch settled, so a repeated call neither
    // rewards nor prompts again.
    if (!unit || unit->getState() == STATE_END) return;
    // Success without a current fish, as when genFish drew nothing, is handled as an escape.
    if (success && curFish_) {
        rewardFish(*curFish_);
        if (alsoExtras) rewardAdditionalItems();
        // The hero holds up the catch.
        std::string animation = CATCH_ANIMATION;
        unit->changeState(STATE_END, &animation);
    } else {
        unit->changeState(STATE_END);
        addLanguagePrompt(TEXT_ESCAPED);
    }
    // Saves after both outcomes, once the rewards have been handed out.
    if (DataCenter* dc = dataCenter()) dc->flush(false);
}

bool FishingMananger::canAutoFishing() const {
    return PetMgr::instance()->hasPetByTempId(AUTO_FISHING_PET);
}

bool FishingMananger::startAutoFishing() {
    Player* unit = hero();
    if (!unit) return false;
    const int state = unit->getState();
    // Covers states 30 to 33, so casting, catching, ending and automatic fishing block a start.
    // State 34 lies outside, and automatic fishing can begin again from there.
    if (state >= STATE_CAST && state <= STATE_AUTO) return false;
    if (getBaitNum() <= 0) {
        castLanguageTip(TEXT_NO_BAIT);
        return false;
    }
    unit->changeState(STATE_AUTO);
    return true;
}

void FishingMananger::autoFishing() {
    BaitData* bait = getEquipedBaitData();
    FishingRod* rod = getEquipedFishingRod();
    // Running out of bait or having no rod ends automatic fishing here, not in startAutoFishing,
    // which does not look at the rod.
    if (getBaitNum() <= 0 || !bait || !rod) {
        endAutoFishing();
        return;
    }
    bait = firstBaitInStock();
    // The bait is paid before the draw, so an empty draw costs one too. The pointer stays usable
    // because costBait only lowers the count.
    if (!bait || !costBait(bait->tempId)) return;
    if (auto fish = genFish(*bait)) rewardFish(*fish);
    // 0..100 against the whole chance: a chance of 0 still wins 1 in 101,
    // as the game always had it.
    int64_t r = eng::Engine::get().random().intIn(0, 100);
    // The cast drops the fraction: a chance of 12.5 becomes 12, so the draws 0 to 12 win, 13 out
    // of 101.
    if (r <= static_cast<int64_t>(rod->chance)) {
        genAdditionalReward(*rod);
        rewardAdditionalItems();
    }
}

// Only tells the scene to stop its pets; the hero's state is not changed here.
void FishingMananger::endAutoFishing() {
    if (GameScene* world = GameContext::gameScene) world->endPetsAutoFishing();
}

void FishingMananger::getRewardEveryDay() {
    GameContext::requestNetTime(
        [] { instance()->rewardEveryDay(NetTime::getCurrentRefreshTimestamp()); },
        languageText(TEXT_NO_TIME));
}

void FishingMananger::rewardEveryDay(int64_t now) {
    DataCenter* dc = dataCenter();
    if (now == 0 || !dc) return;
    const int64_t last = dc->getSimpleTime(RECORD_TABLE, "rewardEveryDayTime");
    // The time of the last gift is compared by day, not by hours passed, so two gifts can lie less
    // than 24 hours apart.
    if (!isNextDay(now, last)) {
        castLanguageTip(TEXT_DAILY_TAKEN);
        return;
    }
    for (int i = 0; i < DAILY_BAIT_COUNT; ++i) genBait(DAILY_BAIT);
    // Recorded before the forced flush, so the baits and the time of the gift go into the same
    // save. Flushing in between could store the baits without the mark that they were taken.
    dc->updateSimpleTime(RECORD_TABLE, "rewardEveryDayTime", now);
    flush(true);
    castLanguageTip(TEXT_DAILY, {{"num", std::to_string(DAILY_BAIT_COUNT)}});
    dispatch(UPDATE_BAIT_EVENT);
    Audio::playEffect("ding");
}

}  // namespace zib
