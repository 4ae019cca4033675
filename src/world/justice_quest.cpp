/*
 * Turns a quest record into an objective and grades it when the battle ends. create picks the
 * subclass, init parses the thresholds, recordQuest gathers events during play, and endQuest has
 * the subclass set value and direction before counting thresholds and reporting the count to
 * JusticeManager. Most kinds read their value from the inputs at the end; the skill and air-hit
 * kinds depend on what was recorded before.
 */
#include "world/justice_quest.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdint>
#include <limits>
#include <string>

#include "app/game_context.h"
#include "engine/base/log.h"
#include "meta/justice_manager.h"
#include "unit/unit.h"
#include "util/utils.h"
#include "world/battle_statistics.h"
#include "world/game_scene.h"

namespace zib {

namespace {
constexpr const char* kTag = "JusticeQuest";

int clampToInt(double v) {
    // NaN and infinities become 0. The clamp must come before the cast, since converting an
    // out-of-range double to int is undefined; 3e9 becomes 2147483647.
    if (!std::isfinite(v)) return 0;
    const double lo = std::numeric_limits<int>::min();
    const double hi = std::numeric_limits<int>::max();
    return static_cast<int>(std::clamp(v, lo, hi));
}

// a x 100 / b, truncated; 0 when b is not positive.
int percentOf(int64_t a, int64_t b) {
    if (b <= 0) return 0;
    // The product is formed in 64 bits, so a large int times 100 cannot overflow. 50 of 150 gives
    // 33.
    return clampToInt(static_cast<double>(a * 100 / b));
}

template <typename T>
T* make(const eng::ValueMap& record) {
    return eng::createAuto<T>(record);
}
}  // namespace

JusticeQuest* JusticeQuest::create(const eng::ValueMap& record) {
    const int type = record.at("targetType").asInt();
    switch (type) {
        case TIME:
            return make<JusticeQuestTime>(record);
        case SKILL:
            return make<JusticeQuestSkill>(record);
        case HP:
            return make<JusticeQuestHp>(record);
        case MAX_COMBO:
            return make<JusticeQuestMaxCombo>(record);
        case AVER_DAMAGE:
            return make<JusticeQuestAverDamage>(record);
        case HIT_TIME:
            return make<JusticeQuestHitTime>(record);
        case DAMAGE:
            return make<JusticeQuestDamage>(record);
        case AIR_HIT_DMG:
            return make<JusticeQuestAirHitDmg>(record);
        default:
            ENG_LOGW(kTag, "quest %d: no objective of target type %d", record.at("id").asInt(),
                     type);
            return nullptr;
    }
}

bool JusticeQuest::init(const eng::ValueMap& record) {
    id = record.at("id").asInt();
    levelId = record.at("levelId").asInt();
    targetType = record.at("targetType").asInt();
    thresholds.clear();
    std::vector<std::string> parts;
    strsplit(record.at("targetArg").asString(), '|', parts);
    for (std::string part : parts) {
        // "80%| 50 |x" yields 80 and 50, and x is dropped. Blanks are trimmed because from_chars
        // does not skip them, and the end check refuses text with a tail, such as "12a".
        part.erase(std::remove(part.begin(), part.end(), '%'), part.end());
        const size_t first = part.find_first_not_of(" \t");
        const size_t last = part.find_last_not_of(" \t");
        const std::string text =
            first == std::string::npos ? std::string() : part.substr(first, last - first + 1);
        int t = 0;
        const auto [end, err] = std::from_chars(text.data(), text.data() + text.size(), t);
        if (text.empty() || err != std::errc() || end != text.data() + text.size()) {
            ENG_LOGW(kTag, "quest %d: threshold \"%s\" is no number, left out", id, part.c_str());
            // A dropped threshold leaves no gap: the later ones move up, and reached counts over
            // the shortened list.
            continue;
        }
        thresholds.push_back(t);
    }
    return true;
}

void JusticeQuest::recordQuest(JusticeQuestData /*data*/) {}

void JusticeQuest::endQuest() {
    JusticeQuestInputs inputs;
    if (GameScene* world = GameContext::gameScene) {
        inputs.statistics = &world->getStatistics();
        if (const Unit* hero = world->heroUnit()) {
            inputs.heroHp = hero->hp;
            inputs.heroMaxHp = hero->maxHp();
        }
    }
    endQuest(inputs);
}

void JusticeQuest::endQuest(const JusticeQuestInputs& inputs) {
    // Set before measure, which may replace it with -1.
    direction = 1;
    measure(inputs);
    reached = 0;
    // The count stops at the first threshold missed: a later one never counts.
    for (int t : thresholds) {
        // Multiplying both sides by direction lets one comparison serve both senses. With
        // direction -1, value 95 and thresholds 120, 100, 90, the first two are met and the third
        // stops the loop, so reached is 2. The 64-bit product keeps the negation of the smallest
        // int from overflowing.
        if (static_cast<int64_t>(direction) * value < static_cast<int64_t>(direction) * t) break;
        ++reached;
    }
    JusticeManager::getInstance()->setJusticeQuest(id, reached, true);
}

void JusticeQuestTime::measure(const JusticeQuestInputs& in) {
    direction = -1;
    // The fraction is dropped, so 90.9 still meets a threshold of 90.
    value = in.statistics ? clampToInt(std::trunc(in.statistics->battleTime)) : 0;
}

void JusticeQuestSkill::recordQuest(JusticeQuestData data) {
    // Keyed by skill id, so repeats count once: ids 5, 5, 7 make a value of 2.
    usedSkills[data.value] = true;
}

void JusticeQuestSkill::measure(const JusticeQuestInputs& /*in*/) {
    direction = -1;
    value = static_cast<int>(usedSkills.size());
}

void JusticeQuestHp::measure(const JusticeQuestInputs& in) {
    direction = 1;
    value = percentOf(in.heroHp, in.heroMaxHp);
}

void JusticeQuestMaxCombo::measure(const JusticeQuestInputs& in) {
    direction = 1;
    value = in.statistics ? in.statistics->highestCombo : 0;
}

void JusticeQuestAverDamage::measure(const JusticeQuestInputs& in) {
    direction = 1;
    // A battle of no time has no average.
    value = 0;
    if (in.statistics && in.statistics->battleTime > 0.0f)
        value = clampToInt(std::trunc(static_cast<double>(in.statistics->damageToMobs) /
                                      static_cast<double>(in.statistics->battleTime)));
}

void JusticeQuestHitTime::measure(const JusticeQuestInputs& in) {
    direction = -1;
    value = in.statistics ? in.statistics->knockDowns : 0;
}

void JusticeQuestDamage::measure(const JusticeQuestInputs& in) {
    direction = -1;
    // 30 damage against 200 maximum hit points gives 15; without a hero the maximum is 0 and so is
    // the value.
    value = in.statistics ? percentOf(in.statistics->damageToHero, in.heroMaxHp) : 0;
}

void JusticeQuestAirHitDmg::recordQuest(JusticeQuestData data) {
    // The sum lives in value itself, so measure must leave value alone here, and ending the quest
    // does not reset it.
    value += data.value;
}

// The value is the sum the air hits recorded.
void JusticeQuestAirHitDmg::measure(const JusticeQuestInputs& /*in*/) {
    direction = 1;
}

}  // namespace zib
