#pragma once
// What a skill does step by step: its numbers, up to seven action steps with
// their movement, hits and effect skeletons, and the names of every skeleton
// and effect it needs, which the package loader brings in before a battle.
// Built once by the content store's loader and owned by the store.
#include <array>
#include <functional>
#include <optional>
#include <set>
#include <string>

namespace eng {
class ValueMap;
}

namespace zib {

class CellReader;

struct ProjectileData;

struct SkillAnimationData {
    // One effect skeleton played with a step.
    struct Effect {
        std::string eff;
        std::string ani;
        // "waveNeffM" is "skeleton[,animation]".
        std::optional<std::string> waveEff;
        std::optional<std::string> waveAni;
        int effloop = 0;
        int type = 0;
    };

    static constexpr int kMaxEffects = 4;

    // One action step; the columns carry the step number.
    struct AnimationData {
        // The step's animation; absent when the cell is empty.
        std::optional<std::string> act;
        int loop = 0;
        int xforce = 0;
        int yforce = 0;
        int moveType = 0;
        int xmove = 0;
        int ymove = 0;
        int floated = 0;
        int xoffset = 0;
        int yoffset = 0;
        // ProjectileData id; 0 for none.
        int projectile = 0;
        int projectilex = 0;
        int projectiley = 0;
        std::optional<std::string> hit;
        int hitdir = 0;
        bool JustOne = false;
        int blood = 0;
        int camshake = -1;
        float timeScaleDuration = 0.0f;
        int shakeType = -1;
        int shakeDuration = 0;
        // -1.0 when the table gives 0 or nothing: keep the ground friction.
        float fricGround = -1.0f;
        float xforceFix = 0.0f;
        float yforceFix = 0.0f;
        bool effStay = false;
        int effectCount = 0;
        std::array<Effect, kMaxEffects> effects;
    };
};

// One skill (a row of "SkillData").
struct SkillData {
    static constexpr int kTableSteps = 4;
    static constexpr int kMaxSteps = 7;

    int id = 0;
    std::string name;
    std::string desc;
    // "Input/<icon>.png"; empty when the row gives no icon.
    std::string icon;
    int type = 0;
    int flags = 0;
    int target = 0;
    int targetNum = 0;
    int effect = 0;
    int buffId = 0;
    float arg1 = 0.0f;
    int arg3 = 0;
    int arg2 = 0;
    // "range" is "far" or "near,far".
    float range = 0.0f;
    float minRange = 0.0f;
    // No column.
    float zTolerance = 0.0f;
    float yTolerance = 0.0f;
    int attack = 0;
    float attackPct = 1.0f;
    int attackLvUp = 0;
    float attackPctLvUp = 0.0f;
    int lidao = 0;
    int naili = 0;
    int tizhi = 0;
    int huixin = 0;
    int power = 0;
    int breakIronBody = 0;
    // Skill points consumed.
    int conSp = 0;
    float cooldown = 0.0f;
    int cooldownMinus = 0;
    // The skill behaviour kind.
    int behaviour = 0;
    std::string behaviourParams;
    std::string preloadres;
    float customHitTimes = 0.0f;
    int isBreak = 0;
    // Skeleton and effect names the skill needs (never empty names).
    std::set<std::string> resources;
    // Steps in use: the table's steps with an animation (they need not be the
    // first ones), or 7 for the skill that has built-in steps.
    int stepCount = 0;
    std::array<SkillAnimationData::AnimationData, kMaxSteps> steps;
};

namespace record {

// Looks a projectile up by id; null when unknown.
using ProjectileLookup = std::function<const ProjectileData*(int)>;

// A skill with its steps, effects and resources. A step that names an
// unknown projectile is logged and its projectile adds no resources.
SkillData readSkill(CellReader& c, const eng::ValueMap& row, const ProjectileLookup& projectiles);

}  // namespace record

}  // namespace zib
