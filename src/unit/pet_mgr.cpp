/*
 * Keeps the player's pets and their expeditions in memory between the save document and the game.
 * init fills both maps from the document and flush turns them back into records; until init has
 * found a document, flush writes nothing. A pet's texts, colour and prices come from its template
 * row at each load, while its rolled or trained numbers come from the save. Methods that finish an
 * action flush by themselves, but setPetState, addDiscoverPet and removeDiscoverPet change memory
 * alone and rely on a later flush. Slots belong to the manager, and callers get plain pointers.
 */
#include "unit/pet_mgr.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>

#include "account/global_info.h"
#include "app/game_context.h"
#include "data/template_reader.h"
#include "engine/base/log.h"
#include "engine/core/engine.h"
#include "engine/nodes/sprite.h"
#include "gui/action_caster.h"
#include "hero/achievement_manager.h"
#include "hero/char_info.h"
#include "items/bag_mgr.h"
#include "items/item.h"
#include "items/slot_list.h"
#include "platform/talking_data_ga_proxy.h"
#include "save/data_center.h"
#include "save/json_text.h"
#include "util/utils.h"

namespace zib {

namespace {

constexpr const char* kTag = "pet";
constexpr const char* kPetTable = "PetData";
constexpr const char* kBuyTable = "PetBuyData";
constexpr const char* kDiscoverTable = "DiscoverData";
constexpr const char* kAdvanceTable = "PetAdvanceData";
constexpr const char* kLevelTable = "PetLevelUpData";
// Pet souls live in the item bag.
constexpr int kSoulBag = 0;

PetMgr*& current() {
    static PetMgr* manager = nullptr;
    return manager;
}

CellReader& petCells() {
    static CellReader reader(kPetTable);
    return reader;
}

CellReader& buyCells() {
    static CellReader reader(kBuyTable);
    return reader;
}

const eng::ValueMap& row(const char* table, int id) {
    return TemplateReader::getInstance()->getTemplateById(table, std::to_string(id));
}

int64_t draw(int64_t lo, int64_t hi) {
    return eng::Engine::get().random().intIn(lo, hi);
}

void tip(int languageId, const std::map<std::string, std::string>& params = {}) {
    ActionCaster::instance()->castPromptTips(languageText(languageId, params));
}

int savedInt(const rapidjson::Value& object, const char* name) {
    return DataCenter::getSaveInt(object, name);
}

// Accepts a number or its text; a missing member, another type or text that is no number gives 0.
// A double holds whole numbers exactly up to 2^53, which is ample for the 64-bit discoverTime read
// through here.
double savedNumber(const rapidjson::Value& object, const char* name) {
    const rapidjson::Value* v = jsonMember(object, name);
    if (!v) return 0.0;
    if (v->IsNumber()) return v->GetDouble();
    if (v->IsString()) return std::atof(v->GetString());
    return 0.0;
}

// Name, avatar, icon, description, colour and prices are left out on purpose: fillFromTemplate
// sets them again at load, so a changed table reaches pets that are already saved.
PetSlotRecord toRecord(const PetSlot& slot) {
    PetSlotRecord r;
    r.id = slot.id;
    r.state = slot.state;
    r.level = slot.level;
    r.tempId = slot.tempId;
    r.grow = slot.growth;
    r.atk = slot.trainProps.atk;
    r.def = slot.trainProps.def;
    r.maxHp = slot.trainProps.maxHp;
    r.crit = slot.trainProps.crit;
    r.fightPos = slot.fightPos;
    r.discoverChapterId = slot.discoverChapterId;
    for (const PetTalent& t : slot.talents) r.petTalents.push_back({t.type, t.value});
    return r;
}

}  // namespace

PetMgr* PetMgr::instance() {
    if (!current()) current() = new PetMgr();
    // A game context reset clears the registration while the manager lives
    // on; the screens that save through it on their way out look there.
    if (!GameContext::petMgr) GameContext::petMgr = current();
    return current();
}

void PetMgr::destroyInstance() {
    // The pointer is cleared after the delete, so an instance() call made while the destructor
    // saves still finds this manager and does not build a second one.
    delete current();
    current() = nullptr;
}

PetMgr::PetMgr() {
    GameContext::petMgr = this;
    // The save database's rewrite of every collection (-1) or of the pets
    // (2); an archive that closes takes its pets with it.
    DataCenter::instance()->addListener(this, {.onUpdate =
                                                   [this](int type) {
                                                       if (type == -1 || type == 2) flush(false);
                                                   },
                                               .onClosed =
                                                   [this] {
                                                       pets_.clear();
                                                       discovers_.clear();
                                                       // Without this a later flush would take the emptied
                                                       // maps for a player without pets and clear the
                                                       // stored ones.
                                                       loaded_ = false;
                                                   }});
}

PetMgr::~PetMgr() {
    // The pets are written while the manager still listens.
    if (DataCenter* dc = SaveContext::dataCenter) {
        dc->updateData(2);
        dc->removeListener(this);
    }
    if (GameContext::petMgr == this) GameContext::petMgr = nullptr;
}

// ---- Templates ------------------------------------------------------------------

const eng::ValueMap& PetMgr::getPetPropTemp(int tempId) {
    return row(kPetTable, tempId);
}

const eng::ValueMap& PetMgr::getPetAdvanceTemp(int id) {
    return row(kAdvanceTable, id);
}

const eng::ValueMap& PetMgr::getPetLevelTemp(int id) {
    return row(kLevelTable, id);
}

const eng::ValueMap& PetMgr::getPetDiscoveryTemp(int zone) {
    return row(kDiscoverTable, zone);
}

eng::Sprite* PetMgr::getPetIcon(int id) {
    eng::Sprite* icon =
        eng::Sprite::createWithSpriteFrameName("pet/" + std::to_string(id) + ".png");
    if (icon) icon->setAnchorPoint({0.0f, 0.0f});
    return icon;
}

// ---- Numbers ----------------------------------------------------------------------

int PetMgr::calcTalent(float growth) {
    // A growth of 2.0 gives 5.6, rounded down to 5, plus 1: a talent value of 6. A growth of 0
    // still gives 1.
    return static_cast<int>(std::floor(growth * 2.8f) + 1.0f);
}

int PetMgr::randProp(int v) {
    // A spread of 80 to 120 percent with the fraction cut off: 50 with a draw of 93 is 46.5 and
    // becomes 46.
    return static_cast<int>(static_cast<double>(v) * static_cast<double>(draw(80, 120)) / 100.0);
}

int PetMgr::getDecomposeSoulNum(const PetSlot& slot) {
    // Ten souls per colour step plus half the soul price for each level gained. Colour 3, level 4
    // and a price of 7 give 30 + 10.5, cut to 40; a pet at level 1 gives back its colour's share
    // alone.
    return static_cast<int>(slot.color * 10 + (slot.level - 1) * slot.levelUpSoul * 0.5);
}

PropData PetMgr::calCombat(const PetSlot& slot) {
    PropData p;
    p.atk = slot.trainProps.atk;
    p.def = slot.trainProps.def;
    p.maxHp = slot.trainProps.maxHp;
    p.crtRate = slot.trainProps.crit;
    p.calculate();
    return p;
}

// ---- The collection ------------------------------------------------------------------

void PetMgr::fillFromTemplate(PetSlot& slot, const eng::ValueMap& temp) {
    CellReader& cells = petCells();
    slot.name = cells.textOf(temp, "name");
    slot.avatar = cells.textOf(temp, "avatar");
    slot.icon = cells.textOf(temp, "icon");
    slot.dec = cells.textOf(temp, "dec");
    slot.color = cells.intOf(temp, "color");
    std::vector<std::string> price;
    // The cell holds gold and souls in one text: "500|3" means 500 gold and 3 souls. A missing
    // part counts as 0, so that half of the price is free.
    strsplit(cells.textOf(temp, "levelUp"), '|', price);
    slot.levelUpGold = price.size() > 0 ? to_int(price[0]) : 0;
    slot.levelUpSoul = price.size() > 1 ? to_int(price[1]) : 0;
}

void PetMgr::init() {
    pets_.clear();
    discovers_.clear();
    // Cleared before the document is looked up: when there is none, the early return leaves the
    // manager unloaded and flush refuses to write the empty maps.
    loaded_ = false;
    DataCenter* dc = SaveContext::dataCenter;
    const SaveDoc* doc = dc ? dc->getCacheDoc(DataCenter::G_PET) : nullptr;
    if (!doc || !doc->IsObject()) return;
    // Set before the lists are read, since a document without "slots" is a valid empty collection
    // that may be written back.
    loaded_ = true;

    int fighting = 0;
    const rapidjson::Value* slots = jsonMember(*doc, "slots");
    if (slots && slots->IsArray()) {
        for (const rapidjson::Value& e : slots->GetArray()) {
            if (!e.IsObject()) continue;
            const int id = savedInt(e, "id");
            // An id of 0 marks an unusable entry, as freeId starts at 1. Of two entries with the
            // same id the first is kept.
            if (id == 0 || pets_.count(id)) continue;
            auto slot = std::make_unique<PetSlot>();
            slot->id = id;
            slot->level = savedInt(e, "level");
            slot->state = savedInt(e, "state");
            slot->tempId = savedInt(e, "tempId");
            slot->growth = static_cast<float>(savedNumber(e, "grow"));
            slot->discoverChapterId = savedInt(e, "discoverChapterId");
            slot->fightPos = savedInt(e, "fightPos");
            slot->trainProps = {savedInt(e, "atk"), savedInt(e, "def"), savedInt(e, "maxHp"),
                                savedInt(e, "crit")};
            if (const rapidjson::Value* talents = jsonMember(e, "petTalents");
                talents && talents->IsArray()) {
                for (const rapidjson::Value& t : talents->GetArray())
                    if (t.IsObject())
                        slot->talents.push_back({savedInt(t, "type"), savedInt(t, "value")});
            }
            // A pet whose row is missing is logged but stays in the collection with its saved
            // numbers, so it is still part of later writes.
            const eng::ValueMap& temp = getPetPropTemp(slot->tempId);
            if (temp.empty())
                ENG_LOGW(kTag, "pet %d: template %d has no PetData row", id, slot->tempId);
            fillFromTemplate(*slot, temp);
            // Four places: a pet beyond them waits idle.
            if (slot->state == PetSlot::IN_FORMATION && ++fighting > FORMATION_PLACES) {
                slot->state = PetSlot::IDLE;
                slot->fightPos = -1;
            }
            pets_[id] = std::move(slot);
        }
    }

    const rapidjson::Value* map = jsonMember(*doc, "discoverMap");
    if (map && map->IsArray()) {
        for (const rapidjson::Value& e : map->GetArray()) {
            if (!e.IsObject()) continue;
            auto record = std::make_unique<PetDiscover>();
            record->chapterId = savedInt(e, "chapterId");
            record->discoverTime = static_cast<int64_t>(savedNumber(e, "discoverTime"));
            record->result = savedInt(e, "result");
            record->isDiscovering = savedInt(e, "isDiscovering") == 1;
            if (const rapidjson::Value* list = jsonMember(e, "discoverPetList");
                list && list->IsArray()) {
                for (const rapidjson::Value& p : list->GetArray())
                    if (p.IsObject()) record->discoverPetList.push_back(savedInt(p, "petId"));
            }
            const int zone = record->chapterId;
            // Here a repeated zone replaces the earlier record, unlike the pets above, where the
            // first entry wins.
            discovers_[zone] = std::move(record);
        }
    }
}

// Ids stay between 1 and INT32_MAX. If INT32_MAX is taken the search goes on at 1, and it ends
// because genPet refuses to add pets beyond MAX_PETS, which leaves free numbers.
int PetMgr::freeId(int64_t wanted) const {
    // Two pets made in one second may draw the same id; the next free one is
    // taken, so every pet made is stored.
    int64_t id = std::clamp<int64_t>(wanted, 1, INT32_MAX);
    while (pets_.count(static_cast<int>(id))) id = id >= INT32_MAX ? 1 : id + 1;
    return static_cast<int>(id);
}

PetSlot* PetMgr::genPet(int tempId) {
    if (pets_.size() >= static_cast<size_t>(MAX_PETS)) return nullptr;
    const eng::ValueMap& temp = getPetPropTemp(tempId);
    if (temp.empty()) {
        ENG_LOGW(kTag, "no pet template %d", tempId);
        return nullptr;
    }
    CellReader& cells = petCells();
    auto slot = std::make_unique<PetSlot>();
    // The time plus a random part makes a clash unlikely, and freeId settles the clashes that
    // remain.
    slot->id = freeId(getLocalTime() + draw(0, 99999));
    slot->tempId = tempId;
    fillFromTemplate(*slot, temp);
    // One template takes its numbers straight from the table; the others get the random spread on
    // each property and on growth.
    const bool exact = tempId == EXACT_TEMPLATE;
    auto prop = [&](const char* column) {
        const int v = cells.intOf(temp, column);
        return exact ? v : randProp(v);
    };
    slot->trainProps.atk = prop("atk");
    slot->trainProps.def = prop("def");
    slot->trainProps.maxHp = prop("hp");
    slot->trainProps.crit = prop("crit");
    slot->level = 1;
    slot->discoverChapterId = -1;
    slot->fightPos = -1;
    slot->state = PetSlot::IDLE;
    // Growth has to be settled before the talents, whose values are computed from it. A table
    // value of 1.5 becomes 1.8 or 1.2, which gives talents of 6 or 4.
    const float growth = cells.floatOf(temp, "growth");
    slot->growth = exact ? growth : (draw(0, 1) == 0 ? growth + 0.3f : growth - 0.3f);

    // "-1" asks for random talents by colour. Other text lists the types themselves: "0|2" gives
    // types 0 and 2, and an empty cell gives none.
    const std::string custom = cells.textOf(temp, "custom");
    if (custom != "-1") {
        std::vector<std::string> types;
        strsplit(custom, '|', types);
        for (const std::string& t : types)
            if (!t.empty()) slot->talents.push_back({to_int(t), calcTalent(slot->growth)});
    } else {
        randTalent(*slot, slot->color);
    }

    // Taken before the slot is moved into the map. The pointer stays good while other pets come
    // and go, because the map holds the slot through a unique_ptr; it dies with removePet, init or
    // a closed archive.
    PetSlot* made = slot.get();
    pets_[made->id] = std::move(slot);
    ENG_LOGI(kTag, "pet %d of template %d (colour %d, %zu talents)", made->id, tempId, made->color,
             made->talents.size());
    AchievementManager::instance().update(ACHIEVE_PET_COLOR, made->color);
    flush(false);
    return made;
}

void PetMgr::randTalent(PetSlot& slot, int color) {
    int count = 0;
    switch (color) {
        case 1:
            count = 1;
            break;
        case 2:
            count = roll({50, 50}) + 1;
            break;
        case 3:
            count = roll({20, 50, 30}) + 1;
            break;
        case 4:
            // The numbers are weights for the places 0 to 3, and the place plus 1 is the count.
            // The 0 in front rules out a single talent, leaving 2, 3 or 4 talents at 35, 55 and
            // 10.
            count = roll({0, 35, 55, 10}) + 1;
            break;
        case 5:
            count = 4;
            break;
        default:
            count = 0;
            break;
    }
    int types[4] = {0, 1, 2, 3};
    // Shuffles the four types by swapping each with itself or an earlier one. Taking the first
    // ones afterwards gives different types, so a pet does not draw the same talent twice.
    for (int i = 1; i < 4; ++i) std::swap(types[i], types[lrand48() % (i + 1)]);
    for (int i = 0; i < count && i < 4; ++i)
        slot.talents.push_back({types[i], calcTalent(slot.growth)});
}

bool PetMgr::hasPetByTempId(int tempId) const {
    return std::any_of(pets_.begin(), pets_.end(),
                       [tempId](const auto& p) { return p.second->tempId == tempId; });
}

// An unknown id gives null, which the getters below turn into an empty name or 0. A caller that
// must tell a missing pet from a real 0 has to ask here.
PetSlot* PetMgr::getPet(int petId) const {
    auto it = pets_.find(petId);
    return it == pets_.end() ? nullptr : it->second.get();
}

std::string PetMgr::getPetName(int petId) const {
    const PetSlot* s = getPet(petId);
    return s ? s->name : std::string();
}

int PetMgr::getPetLevel(int petId) const {
    const PetSlot* s = getPet(petId);
    return s ? s->level : 0;
}

int PetMgr::getPetState(int petId) const {
    const PetSlot* s = getPet(petId);
    return s ? s->state : 0;
}

void PetMgr::setPetState(int petId, int state) {
    // Changes memory without a flush, and leaves the formation place and the expedition zone as
    // they were; the caller keeps those in step.
    if (PetSlot* s = getPet(petId)) s->state = state;
}

int PetSlot::talent(int type) const {
    for (const PetTalent& t : talents)
        if (t.type == type) return t.value;
    return 0;
}

int PetMgr::getTalent(int petId, int type) const {
    const PetSlot* s = getPet(petId);
    return s ? s->talent(type) : 0;
}

bool PetMgr::hasTalent(int petId, int type) const {
    const PetSlot* s = getPet(petId);
    // Looks for the talent itself and not its value, so a talent worth 0 still counts, while
    // talent() returns 0 in both cases.
    return s && std::any_of(s->talents.begin(), s->talents.end(),
                            [type](const PetTalent& t) { return t.type == type; });
}

// ---- Changes ------------------------------------------------------------------------

bool PetMgr::levelUp(int petId) {
    PetSlot* slot = getPet(petId);
    GlobalInfo* account = GameContext::globalInfo;
    BagMgr* bags = BagMgr::instance();
    SlotList* soulBag = bags->bag(kSoulBag);
    if (!slot || !account || !soulBag || slot->level >= PetSlot::MAX_LEVEL) return false;
    // Both prices are checked before either is taken.
    if (!account->checkMoneyEnough(slot->levelUpGold, true)) return false;
    if (bags->getItemNum(SOUL_ITEM) < slot->levelUpSoul) {
        tip(TEXT_NO_SOULS);
        return false;
    }
    soulBag->removeItem(SOUL_ITEM, slot->levelUpSoul);
    account->addMoney(-static_cast<int64_t>(slot->levelUpGold), GOLD_LEVEL_UP, true);
    ++slot->level;
    const eng::ValueMap& temp = getPetPropTemp(slot->tempId);
    CellReader& cells = petCells();
    // The gains are the table's fixed steps; the random spread was applied once, when the pet was
    // made.
    slot->trainProps.atk += cells.intOf(temp, "atkAdd");
    slot->trainProps.def += cells.intOf(temp, "defAdd");
    slot->trainProps.maxHp += cells.intOf(temp, "hpAdd");
    slot->trainProps.crit += cells.intOf(temp, "critAdd");
    // A growth of 3.0 raises each talent by 2 (2.4 cut off). A growth of 1.0 would give 0, so the
    // lower limit makes it 1 and each level still counts.
    const int gain = std::max(1, static_cast<int>(slot->growth * 0.8f));
    for (PetTalent& t : slot->talents) t.value += gain;
    // The hero's properties are worked out again after the pet's numbers have risen, because a pet
    // in the formation adds to them through calcProp.
    refreshPetRelation();
    flush(false);
    TalkingDataGAProxy::onTDEvent("PET_UPGRADE");
    return true;
}

bool PetMgr::exchange(int buyId) {
    // The purchase arrives as a bag item and makes no pet here, yet a full collection already
    // refuses it.
    if (pets_.size() >= static_cast<size_t>(MAX_PETS)) {
        tip(TEXT_PET_LIMIT);
        return false;
    }
    GlobalInfo* account = GameContext::globalInfo;
    BagMgr* bags = BagMgr::instance();
    SlotList* soulBag = bags->bag(kSoulBag);
    const eng::ValueMap& entry = row(kBuyTable, buyId);
    if (!account || !soulBag || entry.empty()) return false;
    CellReader& cells = buyCells();
    const int condition = cells.intOf(entry, "condition");
    // A condition of 0 is open to everyone; otherwise the account's level progress must have
    // reached it.
    if (condition != 0 && condition > account->getLevelProgress()) return false;
    const int item = cells.intOf(entry, "item");
    // Room in the bag is checked before the price is taken, so nothing is paid for an item that
    // cannot be stored.
    if (!bags->canAddItem(item, 1)) return false;
    const int ghost = cells.intOf(entry, "ghost");
    const int gold = cells.intOf(entry, "gold");
    const int diamond = cells.intOf(entry, "diamond");
    // One price is taken, the first that is not 0 in the order souls, gold, diamonds: an entry
    // with 20 souls and 500 gold costs 20 souls. With all three at 0 the item is free.
    if (ghost != 0) {
        if (bags->getItemNum(SOUL_ITEM) < ghost) {
            tip(TEXT_NO_SOULS);
            return false;
        }
        soulBag->removeItem(SOUL_ITEM, ghost);
    } else if (gold != 0) {
        if (!account->checkMoneyEnough(gold, true)) return false;
        account->addMoney(-static_cast<int64_t>(gold), GOLD_EXCHANGE, true);
    } else if (diamond != 0) {
        if (!account->checkCashEnough(diamond, true)) return false;
        account->addCash(-static_cast<int64_t>(diamond), CASH_EXCHANGE, true);
    }
    bags->addItem(item, 1, -1, true);
    return true;
}

bool PetMgr::removePet(PetSlot* slot, bool decompose) {
    if (!slot) return false;
    auto it = pets_.find(slot->id);
    // The slot must be the collection's own and idle. A pet on an expedition is still listed by id
    // in that zone's record, and one in the formation still counts for the hero.
    if (it == pets_.end() || it->second.get() != slot || slot->state != PetSlot::IDLE) return false;
    const int souls = decompose ? getDecomposeSoulNum(*slot) : 0;
    BagMgr* bags = BagMgr::instance();
    if (souls > 0) {
        // The souls must fit before the pet goes: a full bag keeps the pet.
        if (!bags->canAddItem(SOUL_ITEM, souls) || bags->addItem(SOUL_ITEM, souls, -1, true) == 0) {
            ENG_LOGW(kTag, "pet %d kept: the bag has no room for %d souls", slot->id, souls);
            return false;
        }
        const eng::ValueMap& soul = Item::getData(SOUL_ITEM);
        const std::string name = soul.count("name") ? soul.at("name").asString() : std::string();
        ActionCaster::instance()->castPromptTips(
            languageText(TEXT_DECOMPOSED) +
            languageText(TEXT_ITEM_NUM, {{"item", name}, {"num", std::to_string(souls)}}));
        ENG_LOGI(kTag, "pet %d decomposed into %d souls", slot->id, souls);
    }
    // This destroys the slot, so the caller's pointer is dead from here on. The soul count and the
    // log line had to come before it.
    pets_.erase(it);
    flush(false);
    TalkingDataGAProxy::onTDEvent("PET_REMOVE");
    return true;
}

void PetMgr::refreshPetRelation() {
    if (CharInfo* hero = GameContext::charInfo) hero->updateProp(true);
}

// ---- Expeditions ----------------------------------------------------------------------

PetDiscover* PetMgr::getPetDiscover(int zone) {
    // A first look at a zone inserts an empty record, so the result is not null, and the next
    // flush writes that record too. The const queries below use find and leave the map as it is.
    auto& record = discovers_[zone];
    if (!record) {
        record = std::make_unique<PetDiscover>();
        record->chapterId = zone;
    }
    return record.get();
}

void PetMgr::addDiscoverPet(int zone, int petId) {
    PetSlot* slot = getPet(petId);
    if (!slot) return;
    // A pet on its way is noted in three places: its state, its zone and the zone's list.
    // removeDiscoverPet undoes all three, and neither method flushes.
    slot->state = PetSlot::ON_EXPEDITION;
    slot->discoverChapterId = zone;
    getPetDiscover(zone)->discoverPetList.push_back(petId);
}

void PetMgr::removeDiscoverPet(int zone, int petId) {
    PetDiscover* record = getPetDiscover(zone);
    auto& list = record->discoverPetList;
    auto it = std::find(list.begin(), list.end(), petId);
    if (it == list.end()) return;
    // A pet that no longer exists skips the reset but still leaves the list, so no dead id stays
    // behind.
    if (PetSlot* slot = getPet(petId)) {
        slot->discoverChapterId = -1;
        slot->state = PetSlot::IDLE;
    }
    list.erase(it);
}

bool PetMgr::discover(int zone) {
    PetDiscover* record = getPetDiscover(zone);
    if (record->discoverPetList.empty()) {
        tip(TEXT_NO_DISCOVER_PET);
        return false;
    }
    const int64_t now = GameContext::getNetTime(true);
    // A time of 0 or less means that no network time could be had. Starting anyway would store a
    // time that isDiscoverDone reads as not started.
    if (now <= 0) {
        tip(TEXT_NO_TIME);
        return false;
    }
    record->chapterId = zone;
    record->discoverTime = now;
    record->isDiscovering = true;
    flush(false);
    return true;
}

bool PetMgr::isDiscovering(int zone) const {
    auto it = discovers_.find(zone);
    return it != discovers_.end() && it->second->isDiscovering;
}

bool PetMgr::isDiscoverDone(int zone) const {
    auto it = discovers_.find(zone);
    // cancel sets the start to 0, so 0 means that no expedition is running.
    if (it == discovers_.end() || it->second->discoverTime == 0) return false;
    const int64_t now = GameContext::getNetTime(true);
    if (now <= 0) return false;
    const int64_t need = CellReader(kDiscoverTable).int64Of(getPetDiscoveryTemp(zone), "timeReq");
    // With a start of 1000 and a timeReq of 3600 the expedition is done from 4600 on. Without a
    // network time it counts as not done.
    return now - it->second->discoverTime >= need;
}

void PetMgr::cancel(int zone) {
    auto it = discovers_.find(zone);
    if (it != discovers_.end()) {
        // The pet list is not touched: the pets keep their expedition state until
        // removeDiscoverPet takes each one out.
        it->second->discoverTime = 0;
        it->second->result = 0;
        it->second->isDiscovering = false;
    }
    flush(false);
}

void PetMgr::finish(int zone) {
    auto it = discovers_.find(zone);
    // Read before cancel sets it to 0. Result 1 reports a success for this zone and 2 a failure;
    // other values, or a zone without a record, go straight to cancel.
    const int result = it == discovers_.end() ? 0 : it->second->result;
    const TalkingDataGAProxy::Params chapter{{"chapter", std::to_string(zone)}};
    if (result == 1) {
        AchievementManager::instance().update(ACHIEVE_DISCOVER_DONE, zone);
        TalkingDataGAProxy::onTDEvent("PET_DISCORERYS", chapter);
    } else if (result == 2) {
        AchievementManager::instance().update(ACHIEVE_DISCOVER_FAILED, 1);
        TalkingDataGAProxy::onTDEvent("PET_DISCORERYF", chapter);
    }
    cancel(zone);
}

std::vector<PetSlot*> PetMgr::getHasDiscoverTalentPetList() const {
    std::vector<PetSlot*> out;
    for (const auto& [id, slot] : pets_)
        if (hasTalent(id, PetTalent::DISCOVER)) out.push_back(slot.get());
    // Highest talent first; the stable sort leaves pets of equal value in the collection's order,
    // so a list does not reshuffle between two calls.
    std::stable_sort(out.begin(), out.end(), [this](const PetSlot* a, const PetSlot* b) {
        return getTalent(a->id, PetTalent::DISCOVER) > getTalent(b->id, PetTalent::DISCOVER);
    });
    return out;
}

// ---- The formation ----------------------------------------------------------------------

std::vector<int> PetMgr::getPetRelationList(bool byTemplate) const {
    // An empty place holds -1, an id that freeId does not give out. If two pets claim one place,
    // the later in the collection's order takes it.
    std::vector<int> places(FORMATION_PLACES, -1);
    for (const auto& [id, slot] : pets_) {
        if (slot->state != PetSlot::IN_FORMATION || slot->fightPos < 0 ||
            slot->fightPos >= FORMATION_PLACES)
            continue;
        places[static_cast<size_t>(slot->fightPos)] = byTemplate ? slot->tempId : slot->id;
    }
    return places;
}

void PetMgr::calcProp(PropData& sum) const {
    const std::vector<int> places = getPetRelationList(false);
    for (int k = 0; k < FORMATION_PLACES; ++k) {
        const PetSlot* slot = getPet(places[static_cast<size_t>(k)]);
        // Standing in the formation is not enough: without the formation talent a pet adds
        // nothing.
        if (!slot || !hasTalent(slot->id, PetTalent::FORMATION)) continue;
        // The place decides which one property counts: a pet with attack 40 and defence 30 in
        // place 1 adds 30 defence and no attack. The values are added to what sum already holds.
        switch (k) {
            case 0:
                sum.atk += slot->trainProps.atk;
                break;
            case 1:
                sum.def += slot->trainProps.def;
                break;
            case 2:
                sum.maxHp += slot->trainProps.maxHp;
                break;
            default:
                sum.crtRate += slot->trainProps.crit;
                break;
        }
    }
}

void PetMgr::flush(bool all) {
    DataCenter* dc = SaveContext::dataCenter;
    // Without the loaded_ test a flush before init would store empty maps over the player's saved
    // pets.
    if (!dc || !dc->isArchiveOpen() || !loaded_) return;
    std::map<int, PetSlotRecord> pets;
    for (const auto& [id, slot] : pets_) pets[id] = toRecord(*slot);
    if (pets.empty())
        dc->clearCharPetSlots();
    else
        dc->updateCharPetSlots(pets);
    std::map<int, std::optional<PetDiscoverRecord>> expeditions;
    for (const auto& [zone, d] : discovers_) {
        PetDiscoverRecord r;
        r.chapterId = d->chapterId;
        r.discoverTime = d->discoverTime;
        r.result = d->result;
        r.isDiscovering = d->isDiscovering;
        r.petIds = d->discoverPetList;
        expeditions[zone] = r;
    }
    dc->updatePetDiscover(expeditions);
    // Up to here the records have been handed to the data center; with all set, its own flush is
    // run as well.
    if (all) dc->flush(false);
}

}  // namespace zib
