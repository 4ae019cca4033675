/*
 * Turns the rows of the skill table into typed records, and the skill book table into a map from
 * skill to book. loadSkillData drives the work: it reads the books, then has readSkill build a
 * record for each row with a nonzero id, which in turn fills the numbered steps and their effects.
 * On the way, names of the content that a skill shows are gathered in its resources. Projectiles,
 * buffs and the action links must already be in the store, because they are looked up here; an
 * unresolved link is only logged.
 */
#include "data/skill_data.h"

#include <string_view>
#include <vector>

#include "data/action_data.h"
#include "data/buff_data.h"
#include "data/projectile_data.h"
#include "data/record_columns.h"
#include "data/resource_manager.h"
#include "data/template_reader.h"
#include "engine/base/log.h"
#include "engine/base/value.h"
#include "util/utils.h"

namespace zib {

namespace record {

namespace {

// The skill whose last three steps are built in rather than in the table.
constexpr int kBuiltInStepsSkill = 42004;

// The step number goes between base and suffix, so col("hit", n, "dir") names the "dir" column of
// hit n.
std::string col(std::string_view base, int n, std::string_view suffix = {}) {
    std::string out = numbered(base, n);
    out += suffix;
    return out;
}

// Takes two numbers: the step's follows base and the effect's comes last, as in act, n, eff, m.
std::string col(std::string_view base, int n, std::string_view middle, int m) {
    return numbered(col(base, n, middle), m);
}

// An empty cell becomes nullopt, which lets readSkill tell a step without an animation from one
// that has it.
std::optional<std::string> optionalText(CellReader& c, const eng::ValueMap& row,
                                        std::string_view column) {
    std::string text = c.textOf(row, column);
    if (text.empty()) return std::nullopt;
    return text;
}

void addResource(SkillData& skill, const std::string& name) {
    if (!name.empty()) skill.resources.insert(name);
}

// The part of a "skeleton/animation" state before the first "/", when there
// is one.
void addStateSkeleton(SkillData& skill, const std::string& state) {
    const size_t slash = state.find('/');
    if (slash != std::string::npos) addResource(skill, state.substr(0, slash));
}

// Effects fill the slots from 0 without gaps. The first empty effect name ends the reading, so
// with names at m = 0 and m = 2 only the first is taken.
void readEffects(CellReader& c, const eng::ValueMap& row, int n, SkillData& skill,
                 SkillAnimationData::AnimationData& step) {
    for (int m = 0; m < SkillAnimationData::kMaxEffects; ++m) {
        std::string eff = c.textOf(row, col("act", n, "eff", m));
        if (eff.empty()) break;
        SkillAnimationData::Effect& e = step.effects[m];
        e.eff = std::move(eff);
        e.ani = c.textOf(row, col("act", n, "ani", m));
        e.effloop = c.intOf(row, col("act", n, "effloop", m));
        e.type = c.intOf(row, col("act", n, "type", m));
        addResource(skill, e.eff);
        ++step.effectCount;
        std::vector<std::string> wave;
        // Read only for an effect that has a name. "a,b" gives waveEff a and waveAni b; "a" alone
        // leaves waveAni as it was, and parts after the second are ignored.
        strsplit(c.textOf(row, col("wave", n, "eff", m)), ',', wave);
        if (!wave.empty()) {
            e.waveEff = wave[0];
            addResource(skill, wave[0]);
            if (wave.size() > 1) e.waveAni = wave[1];
        }
    }
}

// Fills step n from the columns that carry its number. skill.id must be set before the call, as
// the warning prints it.
void readStep(CellReader& c, const eng::ValueMap& row, int n, SkillData& skill,
              const ProjectileLookup& projectiles) {
    SkillAnimationData::AnimationData& s = skill.steps[n];
    s.act = optionalText(c, row, col("act", n));
    s.loop = c.intOf(row, col("loop", n));
    s.xforce = c.intOf(row, col("xforce", n));
    s.yforce = c.intOf(row, col("yforce", n));
    s.moveType = c.intOf(row, col("moveType", n));
    s.xmove = c.intOf(row, col("xmove", n));
    s.ymove = c.intOf(row, col("ymove", n));
    s.floated = c.intOf(row, col("floated", n));
    s.xoffset = c.intOf(row, col("xoffset", n));
    s.yoffset = c.intOf(row, col("yoffset", n));
    s.projectile = c.intOf(row, col("projectile", n));
    s.projectilex = c.intOf(row, col("projectilex", n));
    s.projectiley = c.intOf(row, col("projectiley", n));
    s.hit = optionalText(c, row, col("hit", n));
    s.hitdir = c.intOf(row, col("hit", n, "dir"));
    s.JustOne = isOne(c, row, col("hit", n, "JustOne"));
    s.blood = c.intOf(row, col("blood", n));
    s.camshake = c.intOf(row, col("camshake", n));
    s.timeScaleDuration = c.floatOf(row, col("timeScaleDuration", n));
    s.shakeType = c.intOf(row, col("shakeType", n));
    s.shakeDuration = c.intOf(row, col("shakeDuration", n));
    // A 0 is stored as -1, so the table cannot ask for a friction of exactly 0; 0.35 stays 0.35.
    const float fric = c.floatOf(row, col("fricGround", n));
    s.fricGround = fric == 0.0f ? -1.0f : fric;
    s.xforceFix = c.floatOf(row, col("xforceFix", n));
    s.yforceFix = c.floatOf(row, col("yforceFix", n));
    s.effStay = isOne(c, row, col("effStay", n));

    if (s.hit) addResource(skill, *s.hit);
    if (s.projectile >= 1) {
        // An empty lookup counts as an unknown id: the step keeps its projectile number, but
        // nothing of the projectile reaches the skill's resources.
        const ProjectileData* p = projectiles ? projectiles(s.projectile) : nullptr;
        if (!p) {
            ENG_LOGW("zib", "skill %d step %d: unknown projectile %d", skill.id, n, s.projectile);
        } else {
            // The sprite is needed only when type is not 0, while hit is added for every type. A
            // state such as "orb/fly" adds "orb"; one without a slash adds nothing.
            if (p->type != 0) addResource(skill, p->sprite);
            addResource(skill, p->hit);
            addStateSkeleton(skill, p->state0);
            addStateSkeleton(skill, p->state1);
        }
    }
    readEffects(c, row, n, skill, s);
}

// Holds the values that differ between the built-in steps; what they share is set in
// addBuiltInSteps.
struct BuiltInStep {
    const char* act;
    int xforce;
    int yforce;
    int moveType;
    int xmove;
    float timeScaleDuration;
    const char* ani;
};

// The finishing combo of the glutton skill, longer than the table's four
// steps allow.
constexpr BuiltInStep kBuiltInSteps[] = {
    {"attack2_5", 500, 500, 0, 0, 200.0f, "attack_2_5"},
    {"attack2_6", 0, 0, 2, 1000, 200.0f, "attack_2_6"},
    {"attack2_7", 800, 800, 0, 0, 300.0f, "attack_2_7"},
};

// Writes the rows of kBuiltInSteps right behind the table's steps, from index kTableSteps on. A
// row added there needs kMaxSteps to grow with it.
void addBuiltInSteps(SkillData& skill) {
    int n = SkillData::kTableSteps;
    for (const BuiltInStep& b : kBuiltInSteps) {
        SkillAnimationData::AnimationData& s = skill.steps[n++];
        // Starting from a fresh step leaves every field that is not set below at its default.
        s = SkillAnimationData::AnimationData{};
        s.act = b.act;
        s.loop = 1;
        s.xforce = b.xforce;
        s.yforce = b.yforce;
        s.moveType = b.moveType;
        s.xmove = b.xmove;
        s.timeScaleDuration = b.timeScaleDuration;
        s.effectCount = 1;
        s.effects[0].eff = "taotie_fx";
        s.effects[0].ani = b.ani;
        s.effects[0].effloop = 1;
        s.effects[0].type = 1;
    }
    // Set outright, not added to: for this skill every step counts, even a table step that has no
    // animation.
    skill.stepCount = SkillData::kMaxSteps;
}

}  // namespace

// Returns the record without storing it, so the caller deals with duplicate ids. The id is read
// first because readStep and the built-in steps depend on it.
SkillData readSkill(CellReader& c, const eng::ValueMap& row, const ProjectileLookup& projectiles) {
    SkillData k;
    k.id = c.intOf(row, "id");
    k.name = c.textOf(row, "name");
    k.desc = c.textOf(row, "desc");
    // An empty cell means no icon; a made-up "Input/.png" would only send the
    // screens looking for a picture that cannot exist.
    const std::string icon = c.textOf(row, "icon");
    if (!icon.empty()) k.icon = "Input/" + icon + ".png";
    k.type = c.intOf(row, "type");
    getBitfiledValue(c.textOf(row, "flags"), k.flags);
    k.target = c.intOf(row, "target");
    k.targetNum = c.intOf(row, "targetNum");
    k.effect = c.intOf(row, "effect");
    k.buffId = c.intOf(row, "buffId");
    k.arg1 = c.floatOf(row, "arg1");
    k.arg3 = c.intOf(row, "arg3");
    k.arg2 = c.intOf(row, "arg2");
    std::vector<std::string> range;
    strsplit(c.textOf(row, "range"), ',', range);
    // One number is the far limit alone: "120" sets range to 120 and leaves minRange at its
    // default. "50,120" sets minRange to 50 and range to 120; further parts are ignored.
    if (range.size() == 1) {
        k.range = to_float(range[0]);
    } else if (range.size() >= 2) {
        k.minRange = to_float(range[0]);
        k.range = to_float(range[1]);
    }
    k.yTolerance = c.floatOf(row, "yTolerance");
    k.attack = c.intOf(row, "attack");
    k.attackPct = c.floatOf(row, "attackPct");
    k.attackLvUp = c.intOf(row, "attackLvUp");
    k.attackPctLvUp = c.floatOf(row, "attackPctLvUp");
    k.lidao = c.intOf(row, "lidao");
    k.naili = c.intOf(row, "naili");
    k.tizhi = c.intOf(row, "tizhi");
    k.huixin = c.intOf(row, "huixin");
    k.power = c.intOf(row, "power");
    k.breakIronBody = c.intOf(row, "breakIronBody");
    k.conSp = c.intOf(row, "conSp");
    k.cooldown = c.floatOf(row, "cooldown");
    k.cooldownMinus = c.intOf(row, "cooldownMinus");
    k.behaviour = c.intOf(row, "behaviour");
    k.behaviourParams = c.textOf(row, "behaviourParams");
    k.preloadres = c.textOf(row, "preloadres");
    k.customHitTimes = c.floatOf(row, "customHitTimes");

    // Every table step is filled, also one without an animation; only those
    // with one count.
    for (int n = 0; n < SkillData::kTableSteps; ++n) {
        readStep(c, row, n, k, projectiles);
        if (k.steps[n].act) ++k.stepCount;
    }
    // Has to follow the loop, which raises stepCount for each animated table step; run earlier,
    // the count could end above kMaxSteps.
    if (k.id == kBuiltInStepsSkill) addBuiltInSteps(k);
    k.isBreak = c.intOf(row, "isBreak");
    return k;
}

}  // namespace record

// --- Loaders of the content store -------------------------------------------

void ResourceManager::loadSkillBookData() {
    // The table goes from book to skills, the map from skill to book, the direction in which
    // getBookIdBySkillId asks. A row with id 7, skill1 101 and skill2 0 files only 101 under book
    // 7.
    CellReader c("SkillBookData");
    const eng::ValueMap& table = TemplateReader(*this).getTemplateByFileName("SkillBookData");
    record::forEachRow(table, c, [&](const eng::ValueMap& row) {
        const int id = c.intOf(row, DATA_ID);
        if (id == 0) return;
        for (const char* column : {"skill1", "skill2"}) {
            const int skill = c.intOf(row, column);
            // A later book of a skill replaces an earlier one.
            if (skill > 0) skillBooks_[skill] = id;
        }
    });
}

// Works in two passes: all rows first, then the links that point at skills, since a book or an
// action may name a skill from any row.
void ResourceManager::loadSkillData() {
    loadSkillBookData();
    CellReader c("SkillData");
    const eng::ValueMap& table = TemplateReader(*this).getTemplateByFileName("SkillData");
    // Bound to this store, so that a test's own store resolves projectiles in its own table.
    const record::ProjectileLookup projectiles = [this](int id) { return getProjectileData(id); };
    record::forEachRow(table, c, [&](const eng::ValueMap& row) {
        // Tested before readSkill, so that a row without an id causes no projectile warnings.
        if (c.intOf(row, DATA_ID) == 0) return;
        SkillData skill = record::readSkill(c, row, projectiles);
        // Copied out because skill is moved into the record below, while the last warning still
        // needs the id.
        const int id = skill.id;
        // A buffId of 0 names no buff. An unknown one does not keep the record from being stored.
        if (skill.buffId != 0 && !getBuffData(skill.buffId))
            ENG_LOGW("zib", "SkillData: skill %d names unknown buff %d", id, skill.buffId);
        if (!skills_.insert(id, makeRecord<SkillData>(std::move(skill))))
            ENG_LOGW("zib", "SkillData: skill %d twice; the first stays", id);
    });
    // The books and the attack actions were read before the skills.
    for (const auto& [skill, book] : skillBooks_) {
        // When several books teach one skill, only the last of them is still in the map, so the
        // warning names that one.
        if (!getSkillData(skill))
            ENG_LOGW("zib", "SkillBookData: book %d teaches unknown skill %d", book, skill);
    }
    // The action keeps its link even when the skill is unknown; looking that skill up then gives
    // null.
    for (const auto& [action, cast] : heroAct2Skills_) {
        if (!getSkillData(cast->skill))
            ENG_LOGW("zib", "Act2skillData: action %s casts unknown skill %d", action.c_str(),
                     cast->skill);
    }
}

}  // namespace zib
