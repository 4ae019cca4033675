/*
 * Implements weapons whose numbers come from a template table, with growth shared by all kinds and
 * an effect per kind. Experience raises the level up to the colour's cap, and a break at that cap
 * trades pets for the next colour; both recompute the bonus properties and then save the record.
 * The effects are reached through exec, where the argument selects the step, such as arming,
 * triggering or reading, and an empty value means there is nothing to apply. Their strengths come
 * from var(n), which depends on the current colour, and several keep state between calls in
 * counter, in candidates or in a buff on the hero.
 */
#include "unit/magic_weapon.h"

#include <algorithm>
#include <cstdint>
#include <set>

#include "account/global_info.h"
#include "app/game_context.h"
#include "data/resource_manager.h"
#include "data/template_reader.h"
#include "engine/base/log.h"
#include "engine/core/engine.h"
#include "gui/action_caster.h"
#include "hero/char_info.h"
#include "save/data_center.h"
#include "save/save_records.h"
#include "unit/buff.h"
#include "unit/buff_manager.h"
#include "unit/magic_weapon_manager.h"
#include "unit/mob.h"
#include "unit/pet_mgr.h"
#include "unit/unit.h"
#include "util/utils.h"
#include "world/game_scene.h"

namespace zib {

namespace {

constexpr const char* kTag = "magicweapon";
constexpr const char* kTable = "MagicWeapenData";

// Prompts: the weapon may not pass the hero, the score is short, the pets
// are not the ones the break needs.
constexpr int kTextHeroLevel = 586;
constexpr int kTextScoreShort = 582;
constexpr int kTextWrongPets = 583;

// The buff that marks the revive the weapon gave.
constexpr int kReviveBuff = 8004;
// Pet templates that may join again after they were picked.
constexpr int kReturningPets[] = {500013, 500029, 500213, 500229};

CellReader& cells() {
    static CellReader reader(kTable);
    return reader;
}

int truncToInt(double v) {
    // NaN is the one value unequal to itself. It gives 0, and the clamp below keeps the cast in
    // range, since casting an out-of-range double to int is undefined.
    if (!(v == v)) return 0;
    return static_cast<int>(
        std::clamp(v, static_cast<double>(INT32_MIN), static_cast<double>(INT32_MAX)));
}

// One uniform draw from the engine's random source in [lo, hi].
int64_t drawIn(int64_t lo, int64_t hi) {
    // Without an engine the draw falls back to the lower bound.
    eng::Engine* engine = eng::Engine::current();
    return engine ? engine->random().intIn(lo, hi) : lo;
}

}  // namespace

// ---- The weapon ------------------------------------------------------------------

MagicWeapon::MagicWeapon(int weaponId, const eng::ValueMap& data) : id(weaponId), data_(&data) {
    kind = cells().intOf(data, "skillID");
    const std::vector<float>& hours = getWeaponDataVar(weaponId, "time");
    // The column holds hours: 1.5 becomes 5400 seconds. An empty column gives 0.
    unlockSeconds = hours.empty() ? 0 : truncToInt(static_cast<double>(hours[0]) * 3600.0);
}

eng::Value MagicWeapon::exec(int /*argument*/) {
    return {};
}

int MagicWeapon::getMaxLevel(int c) {
    // Colours outside the table use the nearest end of it.
    return MAXLEVEL[std::clamp(c, 0, COLOR_COUNT - 1)];
}

int MagicWeapon::getMaxExp(int lv) {
    // Experience needed to leave level lv: level 10 takes 200 + 200 + 100 = 500. The 64-bit
    // arithmetic keeps the square from overflowing before the clamp.
    const int64_t l = lv;
    return clampToInt(2 * l * l + 20 * l + 100);
}

const eng::ValueMap* MagicWeapon::getMagicWeaponData(int weaponId) {
    const eng::ValueMap& row =
        TemplateReader::getInstance()->getTemplateById(kTable, std::to_string(weaponId));
    // An empty row stands for an unknown weapon. The result points at the reader's row and is not
    // owned by the caller.
    return row.empty() ? nullptr : &row;
}

std::vector<int> MagicWeapon::getWeaponItemPieces(int weaponId, const eng::ValueMap* record) {
    // A caller that already has the row can pass it and save the lookup.
    if (!record) record = getMagicWeaponData(weaponId);
    std::vector<int> pieces;
    if (!record) return pieces;
    std::vector<std::string> parts;
    strsplit(cells().textOf(*record, "item"), '|', parts);
    for (const std::string& part : parts)
        if (const int item = to_int(part); item > 0) pieces.push_back(item);
    return pieces;
}

const std::vector<float>& MagicWeapon::getWeaponDataVar(int weaponId, const std::string& key) {
    // Parsed lists are kept for the life of the process, including empty ones for unknown weapons
    // or columns. References handed out stay valid because std::map does not move its entries when
    // others are added.
    static std::map<int, std::map<std::string, std::vector<float>>> cache;
    auto& byKey = cache[weaponId];
    auto it = byKey.find(key);
    if (it != byKey.end()) return it->second;
    std::vector<float> values;
    if (const eng::ValueMap* row = getMagicWeaponData(weaponId)) {
        std::vector<std::string> parts;
        strsplit(cells().textOf(*row, key), '|', parts);
        for (const std::string& part : parts)
            values.push_back(static_cast<float>(eng::parseLeadingDouble(part)));
    }
    return byKey.emplace(key, std::move(values)).first->second;
}

float MagicWeapon::getWeaponDataColorVar(const std::string& key) const {
    const std::vector<float>& values = getWeaponDataVar(id, key);
    // The list has one entry per colour: with "0.1|0.2|0.3", colour 2 gives 0.3. A colour beyond
    // the list gives 0.
    return color >= 0 && color < static_cast<int>(values.size()) ? values[color] : 0.0f;
}

float MagicWeapon::var(int n) const {
    return getWeaponDataColorVar("var" + std::to_string(n));
}

bool MagicWeapon::addExp(int amount, bool prompt) {
    const CharInfo* profile = GameContext::charInfo;
    if (!profile || level >= profile->getLevel()) {
        if (prompt) ActionCaster::instance()->castPromptTips(languageText(kTextHeroLevel));
        return false;
    }
    const int cap = getMaxLevel(color);
    // At the cap, or for an amount that is not positive, the call fails without a prompt.
    if (level >= cap || amount <= 0) return false;
    GlobalInfo* account = GameContext::globalInfo;
    if (!account || account->getMagicWeaponScore() < amount) {
        if (prompt)
            ActionCaster::instance()->castPrompt(languageText(kTextScoreShort), nullptr, false,
                                                 false);
        return false;
    }
    // What the levels up to the cap still take: more is not spent.
    int64_t toCap = -static_cast<int64_t>(exp);
    // For level 1, cap 3 and exp 50 the levels take 122 + 148, so 220 is still missing. An amount
    // of 500 then spends only 220.
    for (int l = level; l < cap; ++l) toCap += getMaxExp(l);
    const int64_t spend = std::clamp<int64_t>(toCap, 0, amount);
    account->addMagicWeaponScore(-static_cast<int>(spend));

    const int before = level;
    int64_t e = static_cast<int64_t>(exp) + spend;
    // One call can pass several levels, each taking its own cost from the remainder.
    while (level < cap && e >= getMaxExp(level)) {
        e -= getMaxExp(level);
        ++level;
    }
    // A weapon at its cap holds no leftover experience.
    if (level >= cap) e = 0;
    exp = clampToInt(e);
    // The properties depend on level and colour, not on exp, so they are recomputed only when a
    // level was gained.
    if (level != before) updateProp(true, true);
    saveRecord();
    return true;
}

int MagicWeapon::breakColor(bool /*flag*/, bool prompt, const std::map<int, PetSlot*>& pets) {
    // Colours 0 to 3 can be broken; the checks from here to the pet removal change nothing, so a
    // refusal leaves the weapon as it was.
    if (color > 3) return BREAK_TOP_COLOR;
    if (!isMaxLevel()) return BREAK_NOT_AT_CAP;

    // The pet template each position needs; an empty entry needs none.
    std::vector<std::string> needed;
    strsplit(cells().textOf(*data_, "pet" + std::to_string(color)), '|', needed);
    auto wrongPets = [&] {
        if (prompt) ActionCaster::instance()->castPromptTips(languageText(kTextWrongPets));
        return BREAK_WRONG_PETS;
    };
    // Each offered pet must stand at a position that needs one and have exactly the template named
    // there. A null slot is refused here, which lets the later loops dereference it.
    for (const auto& [position, slot] : pets) {
        if (position < 0 || position >= static_cast<int>(needed.size()) || needed[position].empty())
            return wrongPets();
        if (!slot || std::to_string(slot->tempId) != needed[position]) return wrongPets();
    }
    // The opposite direction: no needed position may be left out. Together the two loops demand an
    // exact match.
    for (size_t p = 0; p < needed.size(); ++p)
        if (!needed[p].empty() && !pets.count(static_cast<int>(p))) return wrongPets();

    // Every pet must be one the manager can give up before any goes: a
    // break never takes some pets and then fails.
    PetMgr* petMgr = PetMgr::instance();
    std::set<const PetSlot*> given;
    for (const auto& [position, slot] : pets) {
        auto held = petMgr->getPets().find(slot->id);
        // The manager must hold this very slot object under its id, and the pet must be idle.
        const bool free = held != petMgr->getPets().end() && held->second.get() == slot &&
                          slot->state == PetSlot::IDLE;
        // The set refuses the same slot offered at two positions, which could be given up only
        // once.
        if (!free || !given.insert(slot).second) {
            ENG_LOGW(kTag, "weapon %d: pet %d at position %d cannot be given up", id, slot->id,
                     position);
            return BREAK_PETS_NOT_FREE;
        }
    }
    for (const auto& [position, slot] : pets) {
        if (!petMgr->removePet(slot, false)) {
            ENG_LOGE(kTag, "weapon %d: pet at position %d was not given up", id, position);
            return BREAK_PETS_NOT_FREE;
        }
    }

    breakTime = 0;
    ++color;
    // Comes after the colour change, because growth is read for the current colour.
    updateProp(true, false);
    saveRecord();
    return BREAK_DONE;
}

void MagicWeapon::updateProp(bool refreshHero, bool heroFlag) {
    if (!props_) props_ = std::make_unique<PropData>();
    // Growth times level scales every base value: growth 1.5 at level 10 turns an ATK of 4 into
    // 60. Fractions are cut off, not rounded.
    const float g = getWeaponDataColorVar("growth") * static_cast<float>(level);
    *props_ = PropData{};
    props_->atk = truncToInt(cells().floatOf(*data_, "ATK") * g);
    props_->def = truncToInt(cells().floatOf(*data_, "DEF") * g);
    props_->maxHp = truncToInt(cells().floatOf(*data_, "HP") * g);
    props_->crtRate = truncToInt(cells().floatOf(*data_, "CRITRATE") * g);
    // Only an equipped weapon, one with an index of 0 or more, makes the hero recompute.
    if (refreshHero && GameContext::charInfo &&
        MagicWeaponManager::instance()->getEquipIdx(id) >= 0)
        GameContext::charInfo->updateProp(heroFlag);
}

const PropData& MagicWeapon::getPropData(bool flag) {
    // Properties are computed on first use; later calls return the stored set, which the level and
    // colour changes refresh.
    if (!props_) updateProp(flag, true);
    return *props_;
}

MagicWeaponRecord MagicWeapon::getRecord() const {
    return MagicWeaponRecord{level, exp, color, breakTime};
}

void MagicWeapon::saveRecord() const {
    DataCenter::instance()->updateMagicWeaponItem(id, getRecord());
}

bool MagicWeapon::chance(float x) {
    eng::Engine* engine = eng::Engine::current();
    // x is a probability, so 0.25 succeeds about one time in four. Without an engine the answer is
    // false.
    return engine && static_cast<double>(x) >= engine->random().real01();
}

Unit* MagicWeapon::hero() {
    return GameContext::gameScene ? GameContext::gameScene->heroUnit() : nullptr;
}

void MagicWeapon::stackBuff(int buffId, float time) {
    Unit* h = hero();
    if (!h) return;
    // At least one stack is allowed even where the column is missing and var(1) reads 0.
    const int cap = std::max(1, truncToInt(var(1)));
    int stacks = 1;
    // The running buff's level serves as the stack count. With var(0) 0.05 and a cap of 3,
    // successive calls give 0.05, 0.10, 0.15 and then stay at 0.15.
    if (const Buff* running = h->hasBuff(buffId); running && !running->ended)
        stacks = std::min(running->getLevel() + 1, cap);
    const float value = static_cast<float>(stacks) * var(0);
    // The callback hands the value to the new buff; the cast skips a buff of another type.
    BuffManager::addBattleBuff(buffId, stacks, h, h, [value, time](Buff* buff) {
        if (auto* marker = dynamic_cast<MagicWeaponBuff*>(buff))
            marker->setData(value, time, true, "");
    });
}

eng::Value MagicWeapon::runningBuffValue(int buffId) {
    Unit* h = hero();
    // The cast passes null through, so a missing buff and one of another type both end in the
    // empty value below.
    const auto* marker = h ? dynamic_cast<const MagicWeaponBuff*>(h->hasBuff(buffId)) : nullptr;
    if (!marker || marker->ended) return {};
    return eng::Value(marker->getWeaponValue());
}

// ---- The kinds -------------------------------------------------------------------

eng::Value MagicWeaponWealth::exec(int argument) {
    static constexpr int kMultipliers[] = {5, 2, 3};
    // The argument indexes both the chance and the multiplier: 0 tries var(0) for a 5, 1 tries
    // var(1) for a 2. The check must precede the array access.
    if (argument < 0 || argument > 2) return {};
    if (!chance(var(argument))) return {};
    return eng::Value(kMultipliers[argument]);
}

eng::Value MagicWeaponPet::exec(int argument) {
    if (argument == 0) {
        // Argument 0 refills the list from the pet relations, dropping what earlier picks had
        // left; argument 1 tries to call one pet from it.
        candidates.clear();
        for (int pet : PetMgr::instance()->getPetRelationList(true))
            if (pet > 0) candidates.push_back(pet);
        return {};
    }
    if (argument != 1 || candidates.empty() || !chance(var(0))) return {};
    Unit* h = hero();
    if (!h) return {};
    // The list is not empty here, so size - 1 is a valid upper index.
    const auto pick = static_cast<size_t>(drawIn(0, static_cast<int64_t>(candidates.size()) - 1));
    const int pet = candidates[pick];
    // A picked pet leaves the list and cannot come again until the next refill, except for the few
    // listed as returning.
    if (std::find(std::begin(kReturningPets), std::end(kReturningPets), pet) ==
        std::end(kReturningPets))
        candidates.erase(candidates.begin() + static_cast<std::ptrdiff_t>(pick));
    GameScene* world = GameContext::gameScene;
    // The pet appears at the hero's place with an attack taken from the hero's: var(1) of 0.5 and
    // an attack of 400 give 200.
    if (Unit* mob = world ? world->genFriendlyMob(pet, h->getViewX(), h->getViewY()) : nullptr)
        mob->baseAttack = truncToInt(static_cast<double>(var(1)) * h->attack());
    return {};
}

eng::Value MagicWeaponDesGuard::exec(int argument) {
    // Argument 0 only reads the strength; argument 1 rolls var(1) and on success adds a full bar
    // of SP to the hero.
    if (argument == 0) return eng::Value(var(0));
    if (argument == 1 && chance(var(1)))
        if (Unit* h = hero()) h->addSp(h->maxSp());
    return {};
}

eng::Value MagicWeaponRevive::exec(int argument) {
    if (argument == 0) {
        // Arms a single use. Argument 1 consumes it, and further calls return the empty value
        // until it is armed again.
        counter = 1;
        return {};
    }
    if (argument != 1 || counter <= 0) return {};
    --counter;
    if (Unit* h = hero()) BuffManager::addBattleBuff(kReviveBuff, 0, h, h);
    // The value is returned even when there is no hero to carry the marking buff.
    return eng::Value(var(0));
}

eng::Value MagicWeaponAtkMob::exec(int argument) {
    switch (argument) {
        case 0:
            // Argument 0 drops the buff and with it the stacks, 1 adds a stack and 2 reads the
            // current bonus.
            if (Unit* h = hero()) h->removeBuff(BUFF, true);
            return {};
        case 1:
            stackBuff(BUFF, -1.0f);
            return {};
        case 2:
            return runningBuffValue(BUFF);
        default:
            return {};
    }
}

eng::Value MagicWeaponSaveSP::exec(int argument) {
    Unit* h = hero();
    switch (argument) {
        case 1: {
            // Argument 1 tries to start saving, 2 reports whether it is on and 3 ends it. The
            // counter is used as a flag, 0 or 1.
            if (!h || !chance(var(0))) return {};
            const float seconds = var(1);
            Buff* buff = BuffManager::addBattleBuff(BUFF, 1, h, h, [seconds](Buff* b) {
                if (auto* marker = dynamic_cast<MagicWeaponBuff*>(b))
                    marker->setData(0.0f, seconds, false, "");
            });
            // Saving without its buff would never end.
            if (!buff) return {};
            counter = 1;
            // The button is refreshed after the flag changes, here and when saving ends.
            if (GameContext::gameScene) GameContext::gameScene->updateSpBtn(h->sp);
            return {};
        }
        case 2:
            return eng::Value(counter);
        case 3:
            counter = 0;
            if (GameContext::gameScene && h) GameContext::gameScene->updateSpBtn(h->sp);
            return {};
        default:
            return {};
    }
}

eng::Value MagicWeaponAtkSKill::exec(int argument) {
    if (argument == 1) {
        // The first call only counts; the second adds stack 1 and the third stack 2, up to the
        // cap.
        ++counter;
        // The bonus starts with the second attack.
        if (counter >= 2) stackBuff(BUFF, 0.0f);
        return {};
    }
    if (argument == 2) return runningBuffValue(BUFF);
    return {};
}

eng::Value MagicWeaponAtkHP::exec(int /*argument*/) {
    const Unit* h = hero();
    if (!h) return {};
    const int max = h->maxHp();
    // A maximum of 0 counts as full health, which avoids the division, and health above the
    // maximum is held at 1 so the bonus cannot turn negative.
    const double ratio = max > 0 ? std::min(static_cast<double>(h->hp) / max, 1.0) : 1.0;
    // The bonus grows with missing health: 250 of 1000 with var(0) 0.4 gives 0.4 * 0.75 = 0.3.
    return eng::Value(static_cast<float>(var(0) * (1.0 - ratio)));
}

eng::Value MagicWeaponCrtSP::exec(int argument) {
    // The argument divides the chance: var(0) 0.3 with 3 hits leaves 0.1 for this call. Zero or
    // less counts as one hit, so the division is always defined.
    const int hits = std::max(1, argument);
    if (chance(var(0) / static_cast<float>(hits)))
        if (Unit* h = hero()) h->addSp(1);
    return {};
}

}  // namespace zib
