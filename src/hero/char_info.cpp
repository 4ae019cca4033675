/*
 * Builds a hero from the archive's documents and keeps level, experience, skills and properties in
 * step with them. init reads the base document, then the skills; initSelected later prepares the
 * managers of the chosen hero and computes the first totals. Changes go to memory first and then
 * through DataCenter, while some values are also mirrored in per-archive preferences. updateProp
 * is the one place that rebuilds finalProps, from the growth row, the hero's own and added
 * properties and the managers' shares. Passive skills are merged into one entry per type as skills
 * are loaded or learned, and battle code reads them through getPassiveSkillValue.
 */
#include "hero/char_info.h"

#include "hero/char_records.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <new>
#include <string_view>

#include "account/consume_manager.h"
#include "account/global_info.h"
#include "app/game_context.h"
#include "data/game_options.h"
#include "data/resource_manager.h"
#include "data/skill_data.h"
#include "data/template_reader.h"
#include "data/unit_data.h"
#include "engine/base/log.h"
#include "engine/core/engine.h"
#include "gui/action_caster.h"
#include "gui/input_layer.h"
#include "hero/achievement_manager.h"
#include "hero/award_rec_manager.h"
#include "hero/equip_prop_mgr.h"
#include "items/bag_mgr.h"
#include "items/bagua_mgr.h"
#include "meta/trial_manager.h"
#include "platform/ad_gift_manager.h"
#include "save/data_center.h"
#include "save/json_text.h"
#include "save/user_key.h"
#include "sdk/tdga.h"
#include "unit/magic_weapon_manager.h"
#include "unit/pet_mgr.h"
#include "unit/player.h"
#include "world/battle_scene.h"
#include "world/game_scene.h"

namespace zib {

namespace {

constexpr const char* kTag = "hero";
constexpr const char* kProfTable = "ProfData";
constexpr int kSkillOfLevel1012 = 10014;
constexpr int kLevelOfSkill10014 = 1012;

const eng::ValueMap& profRow(int level) {
    // Levels outside the table's range read the nearest end: 0 gives row 1, anything above
    // MAX_LEVEL the last row.
    level = std::clamp(level, 1, CharInfo::MAX_LEVEL);
    return TemplateReader::getInstance()->getTemplateById(kProfTable, std::to_string(level));
}

int memberInt(const rapidjson::Value& object, const char* name) {
    return DataCenter::getSaveInt(object, name);
}

// The result has at least one part, since an empty text gives one empty part and "3||7" gives
// three. The parts are views into text, so the caller's string must outlive them.
std::vector<std::string_view> splitBars(std::string_view text) {
    std::vector<std::string_view> parts;
    while (true) {
        const size_t bar = text.find('|');
        parts.push_back(text.substr(0, bar));
        if (bar == std::string_view::npos) return parts;
        text.remove_prefix(bar + 1);
    }
}

int parseInt(std::string_view text) {
    // from_chars leaves value untouched when no number can be read, so an empty or non-numeric
    // part counts as 0.
    int value = 0;
    std::from_chars(text.data(), text.data() + text.size(), value);
    return value;
}

DataCenter* dc() {
    return DataCenter::instance();
}

// The growth row of the level, or of the highest level below it that has one:
// content that stops before level 100 keeps the last growth it gives.
const CharProp* growthRow(int level) {
    for (int lv = std::min(level, CharInfo::MAX_LEVEL); lv >= 1; --lv) {
        if (const CharProp* row = ResourceManager::instance().getCharProp(lv)) return row;
    }
    return nullptr;
}

// The analytics account, keyed by the analytics SDK's device id, carries the
// hero's level.
void reportAccountLevel(int level) {
    tdga::Account::setAccount(tdga::Analytics::deviceId())->setLevel(level);
}

}  // namespace

CharInfo* CharInfo::create(int job) {
    return eng::createAuto<CharInfo>(job);
}

// --- Building ----------------------------------------------------------------

bool CharInfo::init(int job_) {
    setNetTimeOfDay(0);
    job = job_;
    const std::string prefix = DataCenter::getJobPreById(job);
    // Each job has its own documents, told apart by the prefix. Without a base document init fails
    // before anything is read.
    const SaveDoc* base = dc()->getCacheDoc(prefix + DataCenter::CHAR_BASE);
    if (!base || !base->IsObject()) {
        ENG_LOGW(kTag, "hero %d: no base document", job);
        return false;
    }
    cid_ = memberInt(*base, "cid");
    cname_ = jsonText(*base, "cname");
    const std::string rankTopText = jsonText(*base, "ranktop");
    isActived = memberInt(*base, "isActived");
    // A stored level of 0 becomes 1, so the table lookups below start from a valid level.
    level = std::clamp(memberInt(*base, "level"), 1, MAX_LEVEL);
    exp = std::max(0, memberInt(*base, "exp"));
    weaponIdJob0 = weaponIdJob2 = memberInt(*base, "weaponId");
    fashionIdJob0 = 1;
    fashionIdJob2 = memberInt(*base, "fashionId");
    for (const auto& [index, key] : PropData::PROP_KEY_WITH_ID)
        ownProps[key] = memberInt(*base, key.c_str());
    pointsSpent = ownProps.lidao + ownProps.naili + ownProps.tizhi + ownProps.huixin;

    // This needs the clamped level. Both values are kept as fields and renewed by setLevel.
    const CharProp* growth = growthRow(level);
    maxSp_ = growth ? growth->sp : 0;
    levelExp = getLevelMaxExp(level);

    initCharSkill();
    reportAccountLevel(level);

    // The list always holds twenty ranks; older archives stored fewer.
    for (std::string_view part : splitBars(rankTopText)) {
        if (rankTopList.size() == RANK_TOP_SIZE) break;
        rankTopList.push_back(parseInt(part));
    }
    if (rankTopList.size() < RANK_TOP_SIZE || rankTopText.empty()) {
        rankTopList.resize(RANK_TOP_SIZE, 0);
        storeRankTop();
        dc()->flush(false);
    }
    // A tower battle completed before the process ended but not counted by
    // the tower screen is counted now; its mark goes once the count is stored.
    if (eng::Engine::get().preferences().getInt(wrapUserkey("lunHuiCacheFlag", true, true), 0) ==
        1) {
        dc()->countTowerBattle();
    }
    // The records get this hero as their owner and are set up last, when level, skills and ranks
    // are already filled in.
    records = std::make_unique<CharRecords>(this);
    records->init();
    return true;
}

// Defined here, where char_records.h is included, because the unique_ptr to CharRecords needs the
// complete type to delete it.
CharInfo::CharInfo() = default;
CharInfo::~CharInfo() = default;

void CharInfo::initCharSkill() {
    const SaveDoc* doc = dc()->getCacheDoc(DataCenter::getJobPreById(job) + DataCenter::CHAR_SKILL);
    if (doc && doc->IsObject()) {
        auto list = doc->FindMember("skills");
        if (list != doc->MemberEnd() && list->value.IsArray()) {
            for (const auto& entry : list->value.GetArray()) {
                const int id = memberInt(entry, "id");
                if (id == 0) continue;
                skills[id] = {id, memberInt(entry, "lv")};
                // Passive effects are not read from the document but merged again from each loaded
                // skill.
                setPassiveSkill(id);
            }
        }
    }
    for (int slot = 0; slot < EQUIP_SKILL_SLOTS; ++slot) {
        // Every slot gets an entry, 0 meaning empty, before the document is consulted. The
        // document's keys are the slot numbers as text, such as "0".
        equipSkills[slot] = 0;
        if (!doc || !doc->IsObject()) continue;
        auto equipped = doc->FindMember("equipSkills");
        if (equipped == doc->MemberEnd() || !equipped->value.IsObject()) continue;
        const std::string key = std::to_string(slot);
        if (equipped->value.HasMember(key.c_str()))
            equipSkills[slot] = memberInt(equipped->value, key.c_str());
    }

    int known = 0;
    const eng::ValueMap& books =
        TemplateReader::getInstance()->getTemplateByFileName("SkillBookData");
    for (const auto& [key, cell] : books) {
        const eng::ValueMap& row = cell.asValueMap();
        const int s1 = row.at("skill1").asInt();
        const int s2 = row.at("skill2").asInt();
        if (s1 == 0) continue;
        auto first = skills.find(s1);
        // Neither of the book's skills is taught here unless skillOpen is set. Either way this
        // book is left out of the count for this pass.
        if (first == skills.end()) {
            if (option::skillOpen) {
                learnSkill(s1);
                if (s2 != 0) learnSkill(s2);
            }
            continue;
        }
        if (s2 != 0) {
            // The two skills of a book go together: a missing second skill is learned, then raised
            // to the first one's level. With levels 5 and 3 the second becomes 5; a higher second
            // skill is left alone.
            if (!skills.count(s2)) learnSkill(s2);
            auto second = skills.find(s2);
            const int lv1 = skills[s1].lv;
            if (second != skills.end() && second->second.lv < lv1) {
                second->second.lv = lv1;
                dc()->setCharSkill(s2, lv1);
            }
        }
        ++known;
    }

    AchievementManager& achievements = AchievementManager::instance();
    if (known > 0 && !achievements.idsOfType(ACHIEVE_SKILLS).empty()) {
        int counted = known;
        Achievement* object = achievements.getAchievement(ACHIEVE_SKILLS);
        for (const auto& [id, data] : object->getRecords()) {
            // Taken and completed records are passed over, so counted ends as the lowest progress
            // among the open ones. With 5 books known and the lowest open record at 3, the
            // achievement is fed the missing 2.
            if (data.reward != 1 && data.value < data.target)
                counted = std::min(counted, data.value);
        }
        if (counted < known) {
            AchievementManager::treasurePanelOpen = true;
            achievements.update(ACHIEVE_SKILLS, known - counted);
            AchievementManager::treasurePanelOpen = false;
        }
    }
}

void CharInfo::initSelected() {
    setArchivePref("Job", job);
    setArchivePref("CID", cid_);
    BagMgr::instance()->init();
    BaguaMgr::instance()->init();
    EquipPropMgr::instance()->init();
    PetMgr::instance()->init();
    ConsumeManager::instance()->init();
    TrialManager::instance()->checkGotAchieves();
    AwardRecManager::instance().init();
    ADGiftManager::getInstance()->refreshState();
    // Comes last because it asks the equipment, pet and bagua managers, set up above, for their
    // share of the properties.
    updateProp(true);
}

// The copy carries just job, activation and level and never goes through init, so it reads no
// documents. isFake makes updateProp, setLevel and addExp return at once, which keeps the copy
// from writing over the real hero's progress. It is autoreleased, so a caller that keeps it must
// retain it.
CharInfo* CharInfo::genFakeCharInfo() const {
    CharInfo* fake = new (std::nothrow) CharInfo();
    if (!fake) return nullptr;
    fake->job = job;
    fake->isActived = isActived;
    fake->level = level;
    fake->isFake = true;
    fake->autorelease();
    return fake;
}

// --- Storing -----------------------------------------------------------------

void CharInfo::storeBaseText(const char* name, int value) {
    // Numbers sent through here are stored as text, level 12 as "12", while cid and weaponId are
    // stored as numbers. init reads both kinds with memberInt.
    dc()->setCharBase(name, eng::Value(std::to_string(value)));
}

void CharInfo::setArchivePref(const std::string& name, int value) {
    eng::Engine::get().preferences().setInt(wrapUserkey(name, true, true), value);
}

void CharInfo::storeRankTop() {
    std::string text;
    for (size_t i = 0; i < rankTopList.size(); ++i) {
        // The bar goes between entries only, so three ranks give "3|0|7" and splitBars returns the
        // same number of parts.
        if (i) text += '|';
        text += std::to_string(rankTopList[i]);
    }
    dc()->setCharBase("ranktop", eng::Value(text));
}

// --- Identity ----------------------------------------------------------------

void CharInfo::setCid(int id) {
    // The id is set once: after a value other than 0 is in place, later calls change nothing.
    if (cid_ != 0) return;
    cid_ = id;
    setArchivePref("CID", id);
    dc()->setCharBase("cid", eng::Value(id));
    dc()->flush(false);
}

void CharInfo::setCname(const std::string& name) {
    // The name too is set once, but an empty name leaves the way open for a later call.
    if (!cname_.empty()) return;
    cname_ = name;
    dc()->setCharBase("cname", eng::Value(name));
    dc()->flush(false);
}

void CharInfo::setWeaponId(int id) {
    // Only jobs 0 and 2 have a field of their own; for another job the id reaches just the
    // document and the preference.
    if (job == 0) weaponIdJob0 = id;
    if (job == 2) weaponIdJob2 = id;
    dc()->setCharBase("weaponId", eng::Value(id));
    setArchivePref("Weapon" + std::to_string(job), id);
}

int CharInfo::rankTop(int n) const {
    // n counts from 1, so place 1 is element 0. An n out of range gives 0, the same answer as for
    // a place with no rank yet.
    if (n < 1 || n > static_cast<int>(rankTopList.size())) return 0;
    return rankTopList[n - 1];
}

void CharInfo::setRankTop(int n, int rank) {
    if (rank <= 0 || n < 1 || n > RANK_TOP_SIZE) return;
    if (rankTopList.size() < RANK_TOP_SIZE) rankTopList.resize(RANK_TOP_SIZE, 0);
    const int stored = rankTopList[n - 1];
    // A smaller rank is better and 0 means none yet. With 5 stored, 7 is ignored and 3 replaces
    // it.
    if (stored != 0 && stored <= rank) return;
    rankTopList[n - 1] = rank;
    storeRankTop();
    dc()->flush(false);
}

// --- Properties --------------------------------------------------------------

PropData CharInfo::baseProps() const {
    const CharProp* growth = growthRow(level);
    // Without any growth row the hero adds nothing from its level, and the other sources still
    // count.
    if (!growth) {
        ENG_LOGW(kTag, "no CharPropData row for level %d", level);
        return {};
    }
    return growth->prop;
}

void CharInfo::updateProp(bool showGain) {
    if (isFake) return;
    level = std::clamp(level, 1, MAX_LEVEL);
    // The managers then work one after another on this same sum, so a later one sees what the
    // earlier ones added. Changing their order can change the result.
    PropData sum = baseProps() + ownProps + addedProps;
    EquipPropMgr::instance()->calcProp(sum);
    PetMgr::instance()->calcProp(sum);
    BaguaMgr::instance()->calcProp(sum);
    MagicWeaponManager::instance()->calPropData(sum, false);
    // Drops whatever the parts added to power, so calculate starts that field from 0.
    sum.power = 0;
    sum.calculate();
    finalProps = sum;
    // finalProps must be replaced before this call, or the player would refresh from the old
    // totals.
    if (player) player->refreshProps();
    maxPower = std::max(maxPower, finalProps.power);
    if (showGain) ActionCaster::instance()->powerAddAct(lastPower, finalProps.power);
    // Updated even when no gain is shown, so the next animation starts from the current power and
    // not from an older one.
    lastPower = finalProps.power;
}

bool CharInfo::addOtherProp(const std::string& key, int value, bool recompute) {
    if (key.empty()) return false;
    // Adds to what is there, so a negative value takes a bonus back. The sum lives in memory only.
    // Callers changing several properties can pass recompute as false and call updateProp once at
    // the end.
    addedProps[key] += value;
    if (recompute) updateProp(true);
    return true;
}

bool CharInfo::addOtherProp(int index, int value, bool recompute) {
    return addOtherProp(PropData::getPropKey(index), value, recompute);
}

void CharInfo::setAddProp(const std::string& key, int value, bool save) {
    int32_t& field = ownProps[key];
    // Despite the name, value is added to the field. The result stops at 0: 3 with -5 gives 0, not
    // -2.
    field = static_cast<int32_t>(std::max<int64_t>(0, int64_t{field} + value));
    if (save) dc()->setCharBase(key, eng::Value(std::to_string(field)));
    // The key may be one of these four, so the total is taken anew rather than adjusted.
    pointsSpent = ownProps.lidao + ownProps.naili + ownProps.tizhi + ownProps.huixin;
    updateProp(true);
}

int CharInfo::getLevelAddPoint(int lv) const {
    // A level above MAX_LEVEL gives the last row's points, because profRow clamps it.
    const eng::ValueMap& row = profRow(lv);
    return row.empty() ? 0 : row.at("point").asInt();
}

// --- Level and experience ------------------------------------------------------

int CharInfo::getLevelMaxExp(int lv) const {
    const eng::ValueMap& row = profRow(lv);
    if (row.empty()) return MISSING_LEVEL_EXP;
    const int need = row.at("exp").asInt();
    // A row asking for no experience would level for ever in addExp.
    return need > 0 ? need : MISSING_LEVEL_EXP;
}

void CharInfo::setLevel(int lv, bool save) {
    lv = std::min(lv, MAX_LEVEL);
    // An unchanged level ends here, so it feeds no achievement and sends no report.
    if (isFake || lv == level) return;
    level = lv;
    const CharProp* growth = growthRow(level);
    if (growth) maxSp_ = growth->sp;
    // The level itself is fed, not the number of levels gained. finalProps is untouched by this
    // method; the new growth row counts from the next updateProp on.
    AchievementManager::instance().update(ACHIEVE_LEVEL, level);
    levelExp = getLevelMaxExp(level);
    if (save) updateLevel();
    reportAccountLevel(level);
}

void CharInfo::addExp(int amount, bool show) {
    if (isFake || level >= MAX_LEVEL) return;
    // The sum is made in 64 bits, so a large gain stops at INT32_MAX instead of overflowing, and a
    // loss stops at 0.
    exp = static_cast<int>(std::clamp<int64_t>(int64_t{exp} + amount, 0, INT32_MAX));
    if (exp >= levelExp) {
        // setLevel renews levelExp on each pass, so every level is paid at its own price. If 100
        // and then 120 are needed, 250 experience gives two levels and leaves 30. Passing save as
        // false delays storing the level until the loop is done.
        while (exp >= levelExp) {
            exp -= levelExp;
            setLevel(level + 1, false);
            if (level >= MAX_LEVEL) {
                // Experience left over at the top level is dropped, and later calls return at the
                // first check.
                exp = 0;
                break;
            }
        }
        updateLevel();
        if (GameContext::gameScene) GameContext::gameScene->updateHeroLv(show);
    }
    storeBaseText("exp", exp);
}

void CharInfo::updateLevel() {
    setArchivePref("CharLevel" + std::to_string(job), level);
    storeBaseText("level", level);
}

// --- Skills ------------------------------------------------------------------

const CharInfo::SkillInfo* CharInfo::getSkillInfo(int skillId) const {
    auto it = skills.find(skillId);
    // Null means not learned. The pointer refers to the hero's own entry, so its level follows
    // later upgrades.
    return it == skills.end() ? nullptr : &it->second;
}

const CharInfo::SkillInfo* CharInfo::getSkillInfoByBookId(int bookId) const {
    const eng::ValueMap& row = TemplateReader::getInstance()->getSkillBookDataById(bookId);
    // Null stands for both an unknown book and a book whose first skill is not learned. The second
    // skill is not looked at.
    if (row.empty()) return nullptr;
    return getSkillInfo(row.at("skill1").asInt());
}

int CharInfo::getSkillLv(int skillId) const {
    const SkillInfo* info = getSkillInfo(skillId);
    return info ? info->lv : 0;
}

bool CharInfo::learnSkill(int skillId) {
    // A known skill counts as success and keeps its level. Returning here also keeps a passive
    // that adds up from being merged twice.
    if (skills.count(skillId)) return true;
    const SkillData* skill = ResourceManager::instance().getSkillData(skillId);
    if (!skill) return false;
    setPassiveSkill(skill);
    skills[skillId] = {skillId, 1};
    dc()->setCharSkill(skillId, 1);
    return true;
}

bool CharInfo::upgradeSkill(int skillId, bool pay, bool toMax) {
    const int bookId = ResourceManager::instance().getBookIdBySkillId(skillId);
    const eng::ValueMap& book = TemplateReader::getInstance()->getSkillBookDataById(bookId);
    auto skill = skills.find(skillId);
    if (bookId == 0 || book.empty() || skill == skills.end()) return false;
    // A book's two skills rise together, so the upgrade is refused before any payment when the
    // second one is not learned.
    const int paired = book.at("skill2").asInt();
    if (paired != 0 && !skills.count(paired)) return false;
    const int levelMax = book.at("levelMax").asInt();
    const int current = skill->second.lv;
    if (current >= levelMax) return false;

    const int costId = book.at("levelUpCost").asInt();
    if (pay && costId != 0) {
        GlobalInfo* account = GameContext::globalInfo;
        const eng::ValueMap& cost = TemplateReader::getInstance()->getTemplateById(
            "SkillLevelUpCostData", std::to_string(costId));
        // A price row the content lacks must not make the level free.
        if (cost.empty()) {
            ENG_LOGW(kTag, "skill %d: book %d names no price row %d", skillId, bookId, costId);
            return false;
        }
        // The price columns are chosen by the level the skill has now: going from 3 to 4 reads
        // "gold3" and "diamond3".
        const int64_t gold = cost.at("gold" + std::to_string(current)).asInt64();
        const int64_t cash = cost.at("diamond" + std::to_string(current)).asInt64();
        if ((gold > 0 || cash > 0) && !account) return false;
        // Both are checked before either is paid.
        if (gold > 0 && !account->checkMoneyEnough(gold, true)) return false;
        if (cash >= 1 && !account->checkCashEnough(cash, true)) return false;
        // The last argument is true only for the final payment: for the gold when no diamonds
        // follow, otherwise for the diamonds.
        if (gold > 0 && !account->addMoney(-gold, REASON_SKILL_GOLD, cash < 1)) return false;
        if (cash >= 1 && !account->addCash(-cash, REASON_SKILL_CASH, true)) {
            // Cannot happen after the check; give the gold back rather than
            // keep it for nothing.
            if (gold > 0) account->refundMoney(gold, true);
            return false;
        }
    }
    const int next = toMax ? levelMax : current + 1;
    skill->second.lv = next;
    dc()->setCharSkill(skillId, next);
    if (paired != 0) {
        // The paired skill takes the same level rather than one more, which brings the two back in
        // line if they differed.
        skills[paired].lv = next;
        dc()->setCharSkill(paired, next);
    }
    return true;
}

bool CharInfo::equipSkill(int slot, int skillId) {
    equipSkills[slot] = skillId;
    dc()->equipCharSkill(slot, skillId);
    return true;
}

bool CharInfo::autoEquipSkill(int skillId) {
    // Slot 0 is a valid answer, hence the comparison with 0; -1 means not equipped. False comes
    // back only when every slot is occupied.
    if (getSkillEquipIdx(skillId) >= 0) return true;
    for (int slot = 0; slot < EQUIP_SKILL_SLOTS; ++slot) {
        if (getEquipSkillId(slot) != 0) continue;
        equipSkill(slot, skillId);
        if (GameContext::battleScene) {
            // The skill buttons exist only in battle, and there they must be set up again to show
            // the new skill.
            if (InputLayer* input = GameContext::battleScene->getInputLayer())
                input->initSkillBtns();
        }
        return true;
    }
    return false;
}

int CharInfo::getEquipSkillId(int slot) const {
    auto it = equipSkills.find(slot);
    return it == equipSkills.end() ? 0 : it->second;
}

int CharInfo::getSkillEquipIdx(int skillId) const {
    // Empty slots hold 0, so asking for skill 0 finds an empty slot rather than -1.
    for (const auto& [slot, id] : equipSkills) {
        if (id == skillId) return slot;
    }
    return -1;
}

// --- Passive skills ------------------------------------------------------------

int CharInfo::getPassiveSkillType(const SkillData* skill) {
    // Types 3 to 9 are the passive ones; 0 tells the caller to leave the skill alone.
    if (!skill || skill->type < 3 || skill->type > 9) return 0;
    return skill->type;
}

void CharInfo::setPassiveSkill(int skillId) {
    if (const SkillData* skill = ResourceManager::instance().getSkillData(skillId))
        setPassiveSkill(skill);
}

void CharInfo::setPassiveSkill(const SkillData* skill) {
    const int type = getPassiveSkillType(skill);
    if (type == 0) return;
    // One entry is kept per type. A skill with arg2 of 1 adds its value and leaves the option as
    // it was; any other replaces both, but only if its value is larger in size. Against a held
    // 0.1, a skill of -0.2 wins because signs are ignored.
    auto it = passiveSkills.find(type);
    if (it == passiveSkills.end()) {
        passiveSkills[type] = {skill->arg3, skill->arg1};
    } else if (skill->arg2 == 1) {
        it->second.value += skill->arg1;
    } else if (std::fabs(skill->arg1) > std::fabs(it->second.value)) {
        it->second = {skill->arg3, skill->arg1};
    }
    // The player is told about types 3 to 5 at once; the other types have no such push from here.
    if (type >= 3 && type <= 5 && player) player->updateSomePassiveSkillsValue();
}

float CharInfo::getPassiveSkillValue(int type, int number) const {
    auto it = passiveSkills.find(type);
    if (it == passiveSkills.end()) return 0.0f;
    // For type 7 the option is a chance in percent: an option of 30 refuses draws of 31 and above.
    // Each call draws again, so a caller should ask once per event and keep the answer.
    if (type == 7) {
        const int64_t draw = eng::Engine::get().random().intIn(1, 100);
        if (it->second.option < draw) return 0.0f;
    }
    // For type 8 the option is a minimum: with 10, a number of 9 gives nothing. Other types ignore
    // number.
    if (type == 8 && number < it->second.option) return 0.0f;
    return it->second.value;
}

float CharInfo::getPassiveSkillAttackPct(int comboCount, bool onGround) const {
    float pct = getPassiveSkillValue(8, comboCount);
    // The type 6 bonus is added on top of the combo bonus, and only in the air.
    if (!onGround) pct += getPassiveSkillValue(6, 0);
    return pct;
}

std::vector<int> CharInfo::getBattleSkillIdList() const {
    std::vector<int> list;
    // The fixed skills are listed whether learned or not, each turned into the job's own id, with
    // 10000 after the others.
    for (int id = 10001; id <= 10013; ++id) list.push_back(getSkillJobId(id));
    list.push_back(getSkillJobId(10000));
    for (int slot = 0; slot < EQUIP_SKILL_SLOTS; ++slot) {
        const int id = getEquipSkillId(slot);
        if (id > 0) list.push_back(getSkillJobId(id));
    }
    // The weapon's second skill (index 1, as the weapon's buff reads it).
    const int weaponSkill = EquipPropMgr::instance()->getWeaponSkill(1);
    // The weapon's skill id goes in as it is, without the job conversion used for the other
    // entries.
    if (weaponSkill > 0) list.push_back(weaponSkill);
    // Level 1012 without a current scene uses skill 10014 even if the hero has not learned it. A
    // hero who has learned it gets it only through an equipped slot.
    if (!GameContext::curScene && GameContext::curLevel_ == kLevelOfSkill10014 &&
        !skills.count(kSkillOfLevel1012)) {
        list.push_back(getSkillJobId(kSkillOfLevel1012));
    }
    return list;
}

bool CharInfo::hasForgeSkill(const std::string& id) const {
    if (id.empty()) return false;
    const SaveDoc* doc = dc()->getCacheDoc(DataCenter::G_FORGE_SKILL);
    if (!doc) return false;
    // This copy must live as long as the loop, since the parts are views into it. Whole parts are
    // compared, so "12" is not found in "112|3".
    const std::string list = jsonText(*doc, "skillList");
    for (std::string_view part : splitBars(list)) {
        if (part == id) return true;
    }
    return false;
}

void CharInfo::saveMemento(const CharMemento& value) {
    // Keeps a copy of its own, so the caller's object may go away; an earlier memento is replaced.
    memento = std::make_unique<CharMemento>(value);
}

}  // namespace zib
