/*
 * Drives mobs through their states: standing, patrolling, chasing, closing in, attacking, getting
 * away, being hurt, dying and changing form. The usual path runs from idle to wander, to chase
 * once an enemy is near, to warning, then to attack or flee and back to idle. The state objects
 * keep nothing about a single mob; timers, cooldowns and the upcoming skill live on the Mob, while
 * target and destination live on its controller. Updates run per frame and messages report
 * finished animations, and both may change the state, so code after changeState must expect the
 * mob to have moved on.
 */
#include "unit/mob_states.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>

#include "account/lotto_manager.h"
#include "app/game_context.h"
#include "data/unit_data.h"
#include "engine/base/log.h"
#include "engine/core/engine.h"
#include "hero/achievement_manager.h"
#include "unit/mob.h"
#include "unit/mob_controllers.h"
#include "unit/mob_sprite.h"
#include "unit/skill.h"
#include "unit/special_state.h"
#include "unit/state_manager.h"
#include "unit/unit_physics.h"
#include "util/utils.h"
#include "world/game_scene.h"
#include "world/level_manager.h"
#include "world/plot_manager.h"

namespace zib {

namespace {

constexpr const char* kTag = "mob";

// Achievement kinds a kill advances.
constexpr int kAchieveKills = 3;
constexpr int kAchieveBossKills = 4;
constexpr int kAchieveBossKinds = 21;
// The loot draws: x offsets of the three pairs.
constexpr float kLootOffsets[] = {0.0f, 40.0f, -40.0f};

Mob* asMob(Unit* unit) {
    return dynamic_cast<Mob*>(unit);
}

// Gives null both for a missing controller and for one of another kind, so callers need a single
// check. The unit itself must not be null.
AIController* aiOf(Unit* unit) {
    return dynamic_cast<AIController*>(unit->getController());
}

// The first axis of a mob's move: x or y at random.
bool randomAxis() {
    return (lrand48() & 1) != 0;
}

// The engine's inclusive uniform draw.
int randomInt(int lo, int hi) {
    eng::Engine* engine = eng::Engine::current();
    // Without a running engine the draw is lo, so a roll of 0 to 100 then comes out as 0.
    return engine ? static_cast<int>(engine->random().intIn(lo, hi)) : lo;
}

// 0.40 to 0.47: (50..59) x 80 / 100 in integers, then hundredths.
float chaseSpeedFactor() {
    const long k = (lrand48() % 10 + 50) * 80 / 100;
    return static_cast<float>(k) / 100.0f;
}

// 0.10 or 0.11: (50..59) / 5 in integers, then hundredths.
float fleeSpeedFactor() {
    const long k = (lrand48() % 10 + 50) / 5;
    return static_cast<float>(k) / 100.0f;
}

// Moves the mob toward a point with a random first axis; false without an
// AI controller (nothing can move it).
bool moveTo(Unit* unit, float x, float y, unsigned xTolerance, unsigned yTolerance, bool* arrived) {
    AIController* ai = aiOf(unit);
    if (!ai) return false;
    // The axis is drawn anew on each call, which for a walking state means each frame. When there
    // is no AI controller, arrived is not written, so callers set it to false beforehand.
    const bool first = randomAxis();
    *arrived = ai->moveToPoint(first, x, y, xTolerance, yTolerance);
    return true;
}

Unit* targetOf(Unit* unit) {
    const BaseController* c = unit->getController();
    return c ? c->getTarget() : nullptr;
}

void setTarget(Unit* unit, Unit* target) {
    if (BaseController* c = unit->getController()) c->setTarget(target);
}

float xDistance(const Unit& a, const Unit& b) {
    return std::fabs(a.getPositionX() - b.getPositionX());
}

// hp / maxHp in single precision; no share without a positive maximum.
bool hpShare(const Mob& mob, float& r) {
    const int max = mob.maxHp();
    // r is left untouched on failure, so callers must test the result before using it. With 30 of
    // 100 points r is 0.3.
    if (max <= 0) return false;
    r = static_cast<float>(mob.hp) / static_cast<float>(max);
    return true;
}

SwitchMobFormController* formsOf(Unit* unit) {
    return dynamic_cast<SwitchMobFormController*>(unit->getController());
}

}  // namespace

// ---- MobIdleState -------------------------------------------------------------

MobIdleState& MobIdleState::instance() {
    static MobIdleState state;
    return state;
}

void MobIdleState::enter(Unit* unit, void* data) {
    IdleState::instance().enter(unit, data);
}

void MobIdleState::update(float dt, Unit* unit) {
    Mob* mob = asMob(unit);
    // Nothing counts down while mobs are halted or the mob's before-time is still running, so the
    // idle time starts to shrink only afterwards.
    if (!mob || GameContext::isStopMobMove || mob->getBeforeTime() > 0.0f) return;
    float idle = mob->getIdleTime();
    if (idle > 0.0f) {
        idle -= dt;
        mob->setIdleTime(idle);
    }
    // With 0.01 s left and a frame of 0.016 s the time drops below zero and the mob wanders in
    // this same frame. Flying mobs are held back here; MobFlyIdleState sends them off when an
    // animation ends.
    if (idle <= 0.0f && !mob->isFly) mob->changeState(STATE_WANDER);
}

bool MobIdleState::handleMessage(Unit* unit, const StateMessage& message) {
    Mob* mob = asMob(unit);
    if (!mob || message.id != StateMessage::ANIM_COMPLETE) return true;
    if (mob->getBeforeTime() > 0.0f) return true;
    // A second way out of idling, taken when the standing animation ends. The time is put back to
    // zero because update may have left it slightly negative.
    if (mob->getIdleTime() <= 0.0f) {
        mob->changeState(STATE_WANDER);
        mob->setIdleTime(0.0f);
    } else {
        mob->setChangeAnimName("stand_1");
    }
    return true;
}

void MobProvokeIdleState::enter(Unit* unit, void* data) {
    MobIdleState::enter(unit, data);
    // Set after the base enter so that this animation is the one that stays. The roll has 101
    // values and the limit counts, so a chance of 20 provokes in 21 cases out of 101.
    unit->setChangeAnimName(randomInt(0, 100) <= PROVOKE_CHANCE ? "provoke" : "stand_1");
}

void MobFlyIdleState::enter(Unit* unit, void* data) {
    MobIdleState::enter(unit, data);
    // With no idle time left, the first finished animation may already send the mob off, provided
    // its attack cooldown is over.
    if (Mob* mob = asMob(unit)) mob->setIdleTime(0.0f);
}

bool MobFlyIdleState::handleMessage(Unit* unit, const StateMessage& message) {
    Mob* mob = asMob(unit);
    if (!mob || message.id != StateMessage::ANIM_COMPLETE) return true;
    if (mob->getAttackCd() > 0.0f) {
        mob->setChangeAnimName("stand_1");
    } else if (mob->getIdleTime() <= 0.0f) {
        // A flying mob that has drifted too far from its scene height, up or down, returns there
        // before it wanders again.
        const float off = std::fabs(mob->getSceneY() - mob->getPositionY());
        mob->changeState(off >= GO_BACK_DISTANCE ? STATE_GO_BACK : STATE_WANDER);
        mob->setIdleTime(NEXT_LOOK);
    }
    return true;
}

void ArcherIdleState::enter(Unit* unit, void* data) {
    IdleState::instance().enter(unit, data);
}

bool ArcherIdleState::handleMessage(Unit* unit, const StateMessage& message) {
    Mob* mob = asMob(unit);
    if (!mob || message.id != StateMessage::ANIM_COMPLETE) return true;
    setTarget(mob, mob->findNearestEnemy());
    // The skill is chosen before the state changes because the attack state casts only what is
    // already waiting as the upcoming skill. During the cooldown the archer stays idle and chooses
    // again at the next finished animation.
    mob->setUpcomingSkill(mob->getAISkill());
    if (mob->getAttackCd() <= 0.0f) mob->changeState(STATE_ATTACK);
    return true;
}

// The message is not looked at: whichever arrives first sends the mob to attack, with no cooldown
// test at this point.
bool SnakeEvolutionIdleState::handleMessage(Unit* unit, const StateMessage& /*message*/) {
    Mob* mob = asMob(unit);
    if (!mob) return true;
    setTarget(mob, mob->findNearestEnemy());
    mob->setUpcomingSkill(mob->getAISkill());
    mob->changeState(STATE_ATTACK);
    return true;
}

// ---- The form bosses ----------------------------------------------------------------

void SwitchMobIdleState::enter(Unit* unit, void* data) {
    Mob* mob = asMob(unit);
    // When a switch has begun the mob is already in the transform state, so the idle setup must
    // not run on top of it.
    if (mob && checkSwitch(mob)) return;
    MobIdleState::enter(unit, data);
}

bool SwitchMobIdleState::checkSwitch(Mob* /*mob*/) {
    return false;
}

int Boss1SwitchMobIdleState::wantedForm(float r) {
    // Form 2 holds in three bands of the remaining share and form 1 everywhere else: 0.75 gives 2,
    // 0.5 gives 1, 0.4 gives 2, 0.2 gives 1 and 0.05 gives 2. The boss therefore goes back and
    // forth as its hit points fall.
    if ((r > 0.7f && r <= 0.8f) || (r > 0.35f && r <= 0.45f) || (r >= 0.0f && r <= 0.1f)) return 2;
    return 1;
}

void Boss1SwitchMobIdleState::update(float dt, Unit* unit) {
    Mob* mob = asMob(unit);
    // Only counts the time down. Unlike MobIdleState::update it never starts the wandering, which
    // is left to the end of an animation.
    if (mob && mob->getIdleTime() > 0.0f) mob->setIdleTime(mob->getIdleTime() - dt);
}

bool Boss1SwitchMobIdleState::checkSwitch(Mob* mob) {
    SwitchMobFormController* forms = formsOf(mob);
    float r = 0.0f;
    if (!forms || !hpShare(*mob, r)) return false;
    const int form = wantedForm(r);
    // This test ends the cycle: MobTransState returns to idle after the change, and idling would
    // transform again if the form already matched and were not filtered out.
    if (forms->getCurrentForm() == form) return false;
    MobTransData change;
    // The form travels in slot 2 of the data. The record is a local, so the pointer handed to
    // changeState must not be kept beyond this call.
    change.values[2] = form;
    mob->changeState(STATE_TRANSFORM, &change);
    return true;
}

int ChiYouSwitchMobIdleState::wantedForm(float r, const char** bone) {
    // A share of 0.5 gives form 2 and 0.2 gives form 3. Above 0.7, and at exactly 0, the result is
    // 0, which means no change is wanted; bone is then not written.
    if (r > 0.3f && r <= 0.7f) {
        if (bone) *bone = "bone_bd";
        return 2;
    }
    if (r > 0.0f && r <= 0.3f) {
        if (bone) *bone = "bone_be";
        return 3;
    }
    return 0;
}

void ChiYouSwitchMobIdleState::enter(Unit* unit, void* data) {
    Mob* mob = asMob(unit);
    if (mob && checkSwitch(mob)) return;
    MobIdleState::enter(unit, data);
    if (!mob) return;
    // These three follow the base enter so that its setup cannot override them. They are skipped
    // when a switch has begun, since the function has already returned.
    mob->setIdleTime(FIRST_IDLE);
    mob->getPhysics()->gravityOn = false;
    mob->setUseBoneBoxes(true);
}

bool ChiYouSwitchMobIdleState::handleMessage(Unit* unit, const StateMessage& message) {
    Mob* mob = asMob(unit);
    SwitchMobFormController* forms = mob ? formsOf(mob) : nullptr;
    // While the current form is 0 the messages are swallowed, so the boss picks neither target nor
    // skill.
    if (!mob || (forms && forms->getCurrentForm() == 0)) return true;
    if (message.id != StateMessage::ANIM_COMPLETE) return true;
    setTarget(mob, mob->findNearestEnemy());
    mob->setUpcomingSkill(mob->getAISkill());
    if (mob->getAttackCd() <= 0.0f) mob->changeState(STATE_ATTACK);
    return true;
}

bool ChiYouSwitchMobIdleState::checkSwitch(Mob* mob) {
    SwitchMobFormController* forms = formsOf(mob);
    float r = 0.0f;
    if (!forms || !hpShare(*mob, r)) return false;
    const char* bone = nullptr;
    const int form = wantedForm(r, &bone);
    // Past this line the form is 2 or 3, and for both wantedForm has filled in bone, so the
    // assignment below never gets a null name.
    if (form == 0 || forms->getCurrentForm() == form) return false;
    MobTransData change;
    change.values[2] = form;
    mob->changeState(STATE_TRANSFORM, &change);
    // Replaces the whole list: after the change only the bone that belongs to the new form
    // remains.
    mob->hitBoneNames().assign(1, bone);
    return true;
}

// ---- WanderState -----------------------------------------------------------------------

void WanderState::enter(Unit* unit, void* /*data*/) {
    unit->setChangeAnimName("walk");
    initWanderDest(unit);
}

void WanderState::initWanderDest(Unit* unit) {
    Mob* mob = asMob(unit);
    AIController* ai = aiOf(unit);
    if (!mob || !ai) return;
    // Starting from the old destination keeps its other coordinates; only x is chosen here.
    Vector3 dest = ai->getDestPos();
    if (const Unit* target = targetOf(unit)) {
        // With a target the mob heads for the target's x or one side step to its right, and this x
        // is not held to the map's margins.
        dest.x = target->getPositionX() + static_cast<float>(randomInt(0, 1)) * TARGET_SIDE_STEP;
        ai->setDestPos(dest);
        return;
    }
    const float reach = static_cast<float>(mob->getFacing() * mob->getPatrolRange());
    // reach carries the sign of the facing. At x 500, facing -1 and a range of 200 it is -200: a
    // draw of 1 leads to 700, behind the mob, and a draw of 0 to 300, ahead of it.
    dest.x = randomInt(0, 1) == 1 ? mob->getPositionX() - reach : mob->getPositionX() + reach;
    GameScene* world = mob->getScene();
    if (!world) return;
    if (!world->isLoopMap()) {
        const float right = world->getCurrentMapSize().width - MAP_MARGIN;
        // The left margin is applied last, so it wins on a map too narrow for both. A loop map has
        // no edges to keep away from and skips this.
        dest.x = std::max(MAP_MARGIN, std::min(dest.x, right));
    }
    ai->setDestPos(dest);
}

void WanderState::update(float /*dt*/, Unit* unit) {
    Mob* mob = asMob(unit);
    AIController* ai = aiOf(unit);
    if (!mob || !ai || GameContext::isStopMobMove) return;
    const Vector3 dest = ai->getDestPos();
    bool arrived = false;
    moveTo(mob, dest.x, dest.y, ARRIVAL, AIController::IGNORE_Y, &arrived);
    if (arrived) {
        // The target has to go first, because initWanderDest heads for a target when there is one
        // and picks a patrol point only without it.
        setTarget(mob, nullptr);
        initWanderDest(mob);
        return;
    }
    Unit* enemy = mob->findNearestEnemy();
    const auto* mobs = dynamic_cast<const MobController*>(ai);
    const float range = mobs ? mobs->getWarningRange() : 0.0f;
    // The distance is cut to a whole number before the comparison, so 299.9 counts as 299. A
    // controller that is no MobController gives a range of 0, which no distance is below, and such
    // a mob never gives chase.
    if (!enemy || !(static_cast<float>(static_cast<int>(xDistance(*mob, *enemy))) < range)) return;
    setTarget(mob, enemy);
    // During the attack cooldown the enemy is remembered as target but the mob goes on wandering;
    // the chase starts on a later frame if the enemy is still in range.
    if (mob->getAttackCd() <= 0.0f) mob->changeState(STATE_CHASE);
}

// ---- MobChaseState -------------------------------------------------------------------------

void MobChaseState::enter(Unit* unit, void* /*data*/) {
    unit->attackMoveSpeed = chaseSpeedFactor();
    unit->setChangeAnimName("run_loop");
    Unit* target = targetOf(unit);
    if (!target) {
        unit->changeState(STATE_IDLE);
        return;
    }
    bool arrived = false;
    // The first step is taken at once instead of waiting for the next update. The y of 0 has no
    // effect, since the tolerance says to ignore y.
    moveTo(unit, target->getPositionX(), 0.0f, WanderState::ARRIVAL, AIController::IGNORE_Y,
           &arrived);
}

void MobChaseState::update(float /*dt*/, Unit* unit) {
    Mob* mob = asMob(unit);
    Unit* target = targetOf(unit);
    if (!mob || !target) {
        // The target left the battle.
        unit->changeState(STATE_IDLE);
        return;
    }
    // The third template parameter is the distance at which the chase turns into closing in: with
    // 250, a target 240 away triggers it and one exactly 250 away does not.
    if (mob->templateParam(2) > xDistance(*target, *mob)) {
        mob->changeState(STATE_WARNING);
        return;
    }
    bool arrived = false;
    moveTo(mob, target->getPositionX(), 0.0f, WanderState::ARRIVAL, AIController::IGNORE_Y,
           &arrived);
}

// ---- The warning family ------------------------------------------------------------------------

void MobWarningState::enter(Unit* unit, void* /*data*/) {
    if (Mob* mob = asMob(unit)) mob->setUpcomingSkill(mob->getAISkill());
    // The same factor as in the chase but negative, so the mob closes in more slowly than it ran.
    unit->attackMoveSpeed = -chaseSpeedFactor();
    unit->setChangeAnimName("walk");
}

void MobWarningState::update(float /*dt*/, Unit* unit) {
    Mob* mob = asMob(unit);
    Unit* target = targetOf(unit);
    if (!mob || !target) {
        unit->changeState(STATE_IDLE);
        return;
    }
    if (mob->isInSkillRange(target) && mob->getAttackCd() <= 0.0f) {
        // Once in range with the cooldown over, a roll above ATTACK_ABOVE attacks and the rest
        // flee, so not every approach ends in a blow.
        mob->changeState(randomInt(0, 100) > ATTACK_ABOVE ? STATE_ATTACK : STATE_FLEE);
        return;
    }
    // The choice made on entry may have found no skill, so it is repeated each frame until there
    // is one.
    if (!mob->getUpcomingSkill()) mob->setUpcomingSkill(mob->getAISkill());
    bool arrived = false;
    moveTo(mob, target->getPositionX(), 0.0f, WanderState::ARRIVAL, AIController::IGNORE_Y,
           &arrived);
    // Reaching the target without having attacked also ends in flight, so the mob does not stay
    // standing on top of it.
    if (arrived) mob->changeState(STATE_FLEE);
}

void FollowWarningState::update(float /*dt*/, Unit* unit) {
    Mob* mob = asMob(unit);
    Unit* target = targetOf(unit);
    if (!mob || !target) {
        unit->changeState(STATE_IDLE);
        return;
    }
    // Attacks as soon as the target is in range, without a cooldown test or a chance to flee.
    // Otherwise it follows on both axes, to within 20 units each.
    if (mob->isInSkillRange(target)) {
        mob->changeState(STATE_ATTACK);
        return;
    }
    bool arrived = false;
    moveTo(mob, target->getPositionX(), target->getPositionY(), 20, 20, &arrived);
    if (arrived) mob->changeState(STATE_IDLE);
}

void TrialMobFollowWarningState::update(float dt, Unit* unit) {
    // A flinching mob stands still; the pursuit resumes by itself on the first frame after the
    // flinch.
    if (unit->getSpecialState().isState(SpecialState::FLINCH)) return;
    FollowWarningState::update(dt, unit);
}

void PlayerMobWarningState::update(float /*dt*/, Unit* unit) {
    Mob* mob = asMob(unit);
    Unit* target = targetOf(unit);
    if (!mob || !target) {
        unit->changeState(STATE_IDLE);
        return;
    }
    // Works like MobWarningState but never flees: in range and off cooldown it attacks for
    // certain, and on arrival it simply keeps to the target.
    if (mob->isInSkillRange(target) && mob->getAttackCd() <= 0.0f) {
        mob->changeState(STATE_ATTACK);
        return;
    }
    if (!mob->getUpcomingSkill()) mob->setUpcomingSkill(mob->getAISkill());
    bool arrived = false;
    moveTo(mob, target->getPositionX(), 0.0f, WanderState::ARRIVAL, AIController::IGNORE_Y,
           &arrived);
}

// ---- The attack family
// ----------------------------------------------------------------------------

void MobAttackState::enter(Unit* unit, void* /*data*/) {
    SpecialState& special = unit->getSpecialState();
    if (!special.isState(SpecialState::IRON_BODY_SKILL)) return;
    // MobLandState may have given this protection after a fall. It ends with the next attack, and
    // flag and shader have to go together or the look would no longer match the state.
    special.clearState(SpecialState::IRON_BODY_SKILL);
    unit->clearIronShader();
}

void MobAttackState::startCast(Unit* unit, bool faceTarget) {
    Mob* mob = asMob(unit);
    if (!mob || mob->getAttackCd() > 0.0f || !mob->getUpcomingSkill()) return;
    mob->getPhysics()->stop();
    if (faceTarget) mob->setFacingTo(targetOf(mob));
    Skill* skill = mob->getUpcomingSkill();
    // update calls this every frame, and clearing the upcoming skill is what limits it to one
    // cast. The pointer is taken beforehand because startAttack still needs it.
    mob->setUpcomingSkill(nullptr);
    ENG_LOGD(kTag, "mob %d (%d) casts skill %d", mob->getTemplateId(), mob->getId(),
             skill->getId());
    mob->startAttack(skill);
}

void MobAttackState::update(float /*dt*/, Unit* unit) {
    startCast(unit, true);
}

void MobAttackState::exit(Unit* unit) {
    if (UnitSprite* sprite = unit->getSprite()) sprite->clearEffect(true);
    AttackState::instance().exit(unit);
}

bool MobAttackState::handleMessage(Unit* unit, const StateMessage& message) {
    Mob* mob = asMob(unit);
    if (mob && message.id == StateMessage::ALL_ANIM_COMPLETE) {
        // Gives 0.95 to 1.04 seconds: a remainder of 7 makes 102, hence 1.02. The spread keeps
        // mobs that attacked together from moving in step.
        const float idle = static_cast<float>(static_cast<double>(lrand48() % 10 - 5 + 100) / 100);
        const int r = randomInt(0, 100);
        Unit* target = targetOf(mob);
        const MobData* data = mob->getData();
        // Running away is considered only when the mob could not strike again right now. The check
        // for empty parameters comes before the first of them is read below.
        if (target && (!mob->isInSkillRange(target) || mob->getAttackCd() > 0.0f) &&
            r >= RUN_AWAY_FROM && r <= RUN_AWAY_TO && !mob->isFly && data &&
            !data->templateParams.empty()) {
            const float reach = mob->templateParam(0);
            if (reach > 0.0f && reach > xDistance(*target, *mob) &&
                mob->getRunAwayCooldown() <= 0.0f) {
                mob->changeState(STATE_RUN_AWAY);
                mob->setIdleTime(idle);
                // This way out keeps the target and does not start the attack cooldown, and
                // AttackState does not see the message.
                return true;
            }
        }
        setTarget(mob, nullptr);
        mob->setIdleTime(idle);
        // The record holds milliseconds and the mob counts seconds, so 1500 becomes 1.5. Dividing
        // by a double keeps the fraction.
        mob->setAttackCd(data ? static_cast<float>(data->attackCd / 1000.0) : 0.0f);
        mob->changeState(STATE_IDLE);
    }
    return AttackState::instance().handleMessage(unit, message);
}

bool AdvancedMobAttackState::handleMessage(Unit* unit, const StateMessage& message) {
    Mob* mob = asMob(unit);
    if (!mob || message.id != StateMessage::ALL_ANIM_COMPLETE)
        return MobAttackState::handleMessage(unit, message);
    const MobData* data = mob->getData();
    if (data && !data->templateParams2.empty()) {
        // A first entry in the second parameter list is a fixed rest in milliseconds: 800 gives
        // 0.8 s. It takes the place of the random pause, and neither target nor attack cooldown is
        // touched.
        mob->setIdleTime(to_float(data->templateParams2[0]) / 1000.0f);
        mob->changeState(STATE_IDLE);
        return true;
    }
    mob->setUpcomingSkill(mob->getAISkill());
    Unit* target = targetOf(mob);
    if (target && mob->isInSkillRange(target) && mob->getAttackCd() <= 0.0f &&
        mob->isFaceToHero()) {
        if (Skill* skill = mob->getUpcomingSkill()) {
            // Chains the next skill without leaving the attack state, so exit never runs in
            // between and the old attack has to be finished here before the new one starts.
            mob->finishAttack();
            mob->setUpcomingSkill(nullptr);
            mob->startAttack(skill);
        }
        return true;
    }
    return MobAttackState::handleMessage(unit, message);
}

void ChiYouMobAttackState::update(float /*dt*/, Unit* unit) {
    // Casts without turning, so this boss keeps the facing it has.
    startCast(unit, false);
}

// ---- Getting away ------------------------------------------------------------------------------

void MobFleeState::enter(Unit* unit, void* /*data*/) {
    unit->attackMoveSpeed = -fleeSpeedFactor();
    const Unit* target = targetOf(unit);
    UnitPhysics* physics = unit->getPhysics();
    // The mob moves the way its target is looking, which leads away from a target that faces it.
    // Without a target it goes right. Exactly one of the two keys is down afterwards.
    const bool left = target && target->getFacing() == Object::FACING_LEFT;
    physics->keyMinusX = left;
    physics->keyPlusX = !left;
    unit->setChangeAnimName("walk");
    if (Mob* mob = asMob(unit)) mob->setTimer(FLEE_SECONDS);
}

void MobFleeState::update(float /*dt*/, Unit* unit) {
    Mob* mob = asMob(unit);
    if (!mob || mob->getTimer() > 0.0f) return;
    UnitPhysics* physics = mob->getPhysics();
    // When the timer has run out the keys are set to the mob's own facing before it idles, so the
    // direction of the flight does not linger.
    const bool left = mob->getFacing() == Object::FACING_LEFT;
    physics->keyMinusX = left;
    physics->keyPlusX = !left;
    mob->changeState(STATE_IDLE);
}

void MobRunAwayState::enter(Unit* unit, void* /*data*/) {
    Mob* mob = asMob(unit);
    // -1 stands for a mob without a run-away skill.
    if (!mob || mob->getRunAwaySkillId() == -1) {
        unit->changeState(STATE_IDLE);
        return;
    }
    Skill* skill = mob->getSkill(mob->getRunAwaySkillId());
    if (!skill) {
        // Nothing to cast, and no landing would ever end the state.
        ENG_LOGW(kTag, "mob %d: no run-away skill %d; it idles", mob->getTemplateId(),
                 mob->getRunAwaySkillId());
        mob->changeState(STATE_IDLE);
        return;
    }
    mob->finishAttack();
    // Held direction keys would go on moving the mob during the skill, so they are released before
    // the cast.
    mob->getPhysics()->clearKeys();
    mob->startAttack(skill);
    mob->setRunAwayCooldown(static_cast<float>(skill->cooldown() / 1000));
}

void MobRunAwayState::update(float /*dt*/, Unit* unit) {
    // Landing is the only way this update leaves the state, so the skill has to take the mob off
    // the ground. exit then finishes the attack.
    if (unit->getPhysics()->stance() == UnitPhysics::LANDED) unit->changeState(STATE_IDLE);
}

void MobRunAwayState::exit(Unit* unit) {
    unit->finishAttack();
}

void MobBackAwayState::enter(Unit* unit, void* /*data*/) {
    // The destination must be set before the first update, which walks to whatever x the
    // controller holds.
    if (auto* mobs = dynamic_cast<MobController*>(unit->getController()))
        mobs->initBackAwayDest(unit);
    unit->faceToAttacker(targetOf(unit));
    unit->setChangeAnimName("walk");
}

void MobBackAwayState::update(float /*dt*/, Unit* unit) {
    AIController* ai = aiOf(unit);
    if (!ai) return;
    bool arrived = false;
    moveTo(unit, ai->getDestPos().x, 0.0f, WanderState::ARRIVAL, AIController::IGNORE_Y, &arrived);
    if (arrived) unit->changeState(STATE_IDLE);
}

void MobGoBackState::enter(Unit* unit, void* /*data*/) {
    unit->setChangeAnimName("stand_1");
    // With gravity on, the fall would work against the climb in update. exit resets the speed but
    // leaves gravity off, as a flying mob needs it.
    unit->getPhysics()->gravityOn = false;
    unit->attackMoveSpeed = SPEED_FACTOR;
}

void MobGoBackState::update(float dt, Unit* unit) {
    Mob* mob = asMob(unit);
    if (!mob) return;
    const float height = mob->getSceneY();
    bool arrived = false;
    if (!moveTo(mob, mob->getPositionX(), height, ARRIVAL, ARRIVAL, &arrived)) return;
    if (arrived) {
        mob->changeState(STATE_IDLE);
        return;
    }
    // The up and down keys move a flying unit along the depth lane, never
    // in height: the mob rises (or sinks) at its flying speed itself, or it
    // would hover here for good once knocked to the ground.
    UnitPhysics* physics = mob->getPhysics();
    // The speed factor is added to 1: a factor of 0.5, a run speed of 200 and a frame of 0.02 s
    // give a step of 6 units.
    const float step = (mob->attackMoveSpeed + 1.0f) * static_cast<float>(mob->runSpeed) * dt;
    const float off = height - physics->y;
    if (std::fabs(off) > static_cast<float>(ARRIVAL))
        physics->y += std::copysign(std::min(step, std::fabs(off)), off);
}

void MobGoBackState::exit(Unit* unit) {
    unit->attackMoveSpeed = 0.0f;
}

// ---- Falls, hurts and death ---------------------------------------------------------------

void MobLandState::enter(Unit* unit, void* data) {
    Mob* mob = asMob(unit);
    if (mob) {
        const MobData* record = mob->getData();
        const float pa = record ? record->paPercent : 0.0f;
        // The roll runs from 0 to 99 and the limit itself counts, so a value of 30 succeeds in 31
        // cases out of 100.
        if (static_cast<float>(lrand48() % 100) <= pa) {
            mob->getSpecialState().setState(SpecialState::IRON_BODY_SKILL);
            mob->playIronShader();
        }
        mob->resetIronBodyValue();
    }
    LandState::enter(unit, data);
}

bool MobLandState::handleMessage(Unit* unit, const StateMessage& message) {
    Mob* mob = asMob(unit);
    if (mob && mob->isFly) {
        // A flying mob does not stay down: any message sends it back to its height, or to idle if
        // it is close enough. LandState still gets the message afterwards.
        const float off = std::fabs(mob->getSceneY() - mob->getPhysics()->y);
        mob->changeState(off >= BACK_TO_HEIGHT ? STATE_GO_BACK : STATE_IDLE);
    }
    return LandState::handleMessage(unit, message);
}

MobBeHurtState& MobBeHurtState::instance() {
    static MobBeHurtState state;
    return state;
}

void MobBeHurtState::update(float dt, Unit* unit) {
    BeHurtState::update(dt, unit);
    UnitPhysics* physics = unit->getPhysics();
    // Flying mobs move with gravity off; one knocked into a fall would hang in the air unless it
    // is switched on again.
    if (physics && physics->stance() == UnitPhysics::FALLING) physics->gravityOn = true;
}

MobDieState& MobDieState::instance() {
    static MobDieState state;
    return state;
}

void MobDieState::enter(Unit* unit, void* data) {
    // The data is not passed on, because here it points to a float that only this state reads.
    DieState::enter(unit, nullptr);
    if (UnitPhysics* physics = unit->getPhysics()) physics->gravityOn = true;
    Mob* mob = asMob(unit);
    if (!mob) return;
    const auto* reward = static_cast<const float*>(data);
    // No data, or a value of exactly 1, pays the reward; another value lets the mob die without
    // one. The plot check below runs in both cases.
    if (!reward || *reward == 1.0f) doReward(mob);
    if (mob->getTemplateId() == PLOT_MOB)
        PlotManager::instance()->startChapter(PLOT_CHAPTER, true, PLOT_DELAY, nullptr);
}

void MobDieState::update(float dt, Unit* unit) {
    // A mob killed in the air keeps its current animation until it touches the ground, and only
    // then plays its death.
    if (unit->onGround) unit->setChangeAnimName("die");
    DieState::update(dt, unit);
}

void MobDieState::doReward(Mob* mob) {
    if (!mob) return;
    const MobData* data = mob->getData();
    GameScene* world = mob->getScene();
    if (data) {
        const int ids[] = {data->lottoId1, data->lottoId2, data->lottoId3};
        const int probs[] = {data->lottoProb1, data->lottoProb2, data->lottoProb3};
        for (int i = 0; i < 3; ++i) {
            if (ids[i] == 0 || probs[i] == 0) continue;
            // The draw runs from 1 to 100 and must be below the value: 30 wins with 1 to 29. The
            // three entries are drawn separately, so one death can give several kinds of loot.
            if (!(lrand48() % 100 + 1 < probs[i])) continue;
            std::vector<Reward> rewards;
            LottoManager::lotto(ids[i], rewards, LottoManager::RANDOM_INDEX, true);
            if (world) world->genPickupObjs(rewards, mob, kLootOffsets[i]);
        }
    }
    // Comes before the check for a record, so the bar disappears even for a mob that has none.
    if (MobSprite* sprite = mob->getMobSprite()) sprite->setVisibleHpBar(false);
    if (!data) return;
    if (Unit* hero = world ? world->heroUnit() : nullptr) hero->addExp(data->exp);
    // Loot and experience are already given at this point; the guide level only keeps the kill out
    // of the achievements.
    if (LevelManager::instance()->getCurrentLevelID() == LevelManager::GUIDE_LEVEL) return;
    AchievementManager& achievements = AchievementManager::instance();
    // Ordinary kills are counted by one, while the two boss entries are told which boss fell.
    achievements.update(kAchieveKills, 1);
    if (mob->isBoss()) {
        achievements.update(kAchieveBossKills, mob->getTemplateId());
        achievements.update(kAchieveBossKinds, mob->getTemplateId());
    }
}

// ---- MobTransState -----------------------------------------------------------------------------

MobTransState& MobTransState::instance() {
    static MobTransState state;
    return state;
}

void MobTransState::enter(Unit* unit, void* data) {
    Mob* mob = asMob(unit);
    SwitchMobFormController* forms = mob ? formsOf(mob) : nullptr;
    if (!mob || !forms) return;
    const auto* change = static_cast<const MobTransData*>(data);
    // Without data the mob goes to form 1.
    const int form = change ? change->form() : 1;
    // Going from form 1 to form 2 plays "trans_1_2", so a skeleton needs one animation for each
    // change it can make.
    const std::string animation =
        "trans_" + to_string(forms->getCurrentForm()) + "_" + to_string(form);
    UnitSprite* sprite = mob->getSprite();
    // The suffix is cleared before the name is set, so that the transformation is looked up under
    // its plain name.
    if (sprite) sprite->setNameSuffix("");
    mob->setChangeAnimName(animation);
    mob->getPhysics()->stand();
    // Must precede finish, which switches to whatever form is stored as the next one.
    forms->setNextForm(form);
    if (!sprite || !sprite->hasAnimation(animation)) {
        // Nothing would ever end the transformation (and the boss cannot be
        // hit meanwhile): it takes the form at once.
        ENG_LOGW(kTag, "mob %d has no animation \"%s\"; it changes form at once",
                 mob->getTemplateId(), animation.c_str());
        finish(mob);
    }
}

bool MobTransState::handleMessage(Unit* unit, const StateMessage& message) {
    if (message.id != StateMessage::ANIM_COMPLETE) return true;
    if (Mob* mob = asMob(unit)) finish(mob);
    return true;
}

void MobTransState::finish(Mob* mob) {
    SwitchMobFormController* forms = formsOf(mob);
    if (!forms) return;
    // The order matters: the current form is read after the switch so that the new form's skills
    // are loaded, and the mob idles last because a form boss compares its form with its hit points
    // on entering idle.
    forms->swithNext();
    mob->switchLoadSkillIds(forms->getCurrentForm());
    mob->changeState(STATE_IDLE);
}

GlobalMobState& GlobalMobState::instance() {
    static GlobalMobState state;
    return state;
}

}  // namespace zib
