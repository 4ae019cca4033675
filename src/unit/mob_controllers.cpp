/*
 * Fills a unit's state manager with the shared state objects that drive a mob's behaviour, and
 * keeps the form of bosses that change shape. Each setupStates first runs its parent's version and
 * then adds its own states under the same ids, so the later registration has to win and the parent
 * call has to stay first. The state objects are function statics or singletons used by every mob
 * of a kind, so whatever belongs to one mob lives on the mob or its controller.
 */
#include "unit/mob_controllers.h"

#include "data/unit_data.h"
#include "unit/base_states.h"
#include "unit/mob.h"
#include "unit/mob_states.h"
#include "unit/state_manager.h"
#include "unit/unit_sprite.h"
#include "util/utils.h"

namespace zib {

namespace {

// The hit bones of the ChiYou boss in its first form.
constexpr const char* kChiYouBones[] = {"bone_bc", "bone_bc1"};
// A backing-away mob steps this far behind itself.
constexpr float kBackAwayDistance = 100.0f;

}  // namespace

// ---- MobController -------------------------------------------------------------

Mob* MobController::mob() const {
    return dynamic_cast<Mob*>(me_);
}

void MobController::setupStates() {
    BaseController::setupStates();
    StateManager* m = me_->getStateManager();
    static MobAttackState attack;
    static MobChaseState chase;
    static WanderState wander;
    static MobWarningState warning;
    static MobBackAwayState backAway;
    static MobRunAwayState runAway;
    static MobFleeState flee;
    static MobLandState land;
    m->add(STATE_ATTACK, &attack);
    m->add(STATE_DIE, &MobDieState::instance());
    m->add(STATE_CHASE, &chase);
    m->add(STATE_WANDER, &wander);
    m->add(STATE_WARNING, &warning);
    m->add(STATE_BACK_AWAY, &backAway);
    m->add(STATE_RUN_AWAY, &runAway);
    m->add(STATE_FLEE, &flee);
    m->add(STATE_BE_HURT, &MobBeHurtState::instance());
    m->add(STATE_LAND, &land);
    m->add(STATE_BE_ABSORBED, &BeAbsorbState::instance());
    m->add(STATE_IDLE, &MobIdleState::instance());
    // The idle state just added is the default that a ground boss keeps. Flight is tested first,
    // so a flying boss idles in the air too.
    const MobData* data = me_->getMobData();
    if (data && data->fly) {
        static MobFlyIdleState flyIdle;
        static MobGoBackState goBack;
        m->add(STATE_IDLE, &flyIdle);
        m->add(STATE_GO_BACK, &goBack);
    } else if (!me_->isBoss()) {
        static MobProvokeIdleState provokeIdle;
        m->add(STATE_IDLE, &provokeIdle);
    }
    const Mob* self = mob();
    // The third entry of the template params; a missing entry, or a unit that is no mob, gives 0.
    warningRange_ = self ? self->templateParam(2) : 0.0f;
    m->setGlobalState(&GlobalMobState::instance());
}

// At x 300 with facing 1 the destination is x 200; with facing -1 it is 400. A null unit leaves
// the old destination.
void MobController::initBackAwayDest(const Unit* unit) {
    if (!unit) return;
    dest_.x = unit->getPositionX() - kBackAwayDistance * static_cast<float>(unit->getFacing());
}

// ---- The kinds ------------------------------------------------------------------

void ArcherMobController::setupStates() {
    MobController::setupStates();
    static ArcherIdleState idle;
    me_->getStateManager()->add(STATE_IDLE, &idle);
}

void FollowMobController::setupStates() {
    MobController::setupStates();
    static FollowWarningState warning;
    me_->getStateManager()->add(STATE_WARNING, &warning);
}

void TrialMobController::setupStates() {
    MobController::setupStates();
    static TrialMobFollowWarningState warning;
    StateManager* m = me_->getStateManager();
    // Puts the plain idle back over the flying or provoking one that the parent chose.
    m->add(STATE_IDLE, &MobIdleState::instance());
    m->add(STATE_WARNING, &warning);
}

void AdvancedMobController::setupStates() {
    MobController::setupStates();
    static AdvancedMobAttackState attack;
    StateManager* m = me_->getStateManager();
    m->add(STATE_IDLE, &MobIdleState::instance());
    m->add(STATE_ATTACK, &attack);
}

void JingXiangMobController::setupStates() {
    AdvancedMobController::setupStates();
    static PlayerMobWarningState warning;
    me_->getStateManager()->add(STATE_WARNING, &warning);
}

void SnakeEvolutionController::setupStates() {
    MobController::setupStates();
    static SnakeEvolutionIdleState idle;
    me_->getStateManager()->add(STATE_IDLE, &idle);
    me_->setCanChangeFacing(false);
}

void SwitchMobFormController::setupStates() {
    MobController::setupStates();
    static Boss1SwitchMobIdleState idle;
    StateManager* m = me_->getStateManager();
    m->add(STATE_IDLE, &idle);
    m->add(STATE_TRANSFORM, &MobTransState::instance());
    // currentForm_ starts at 0, so this first call passes the equality test and sets the suffix
    // "_1".
    switchForm(1);
}

void SwitchMobFormController::switchForm(int form) {
    if (form == currentForm_) return;
    currentForm_ = form;
    if (UnitSprite* sprite = me_ ? me_->getSprite() : nullptr)
        sprite->setNameSuffix("_" + to_string(form));
}

// The pending form is read before it is cleared; the other order would switch to form -1.
void SwitchMobFormController::swithNext() {
    switchForm(nextForm_);
    nextForm_ = -1;
}

void ChiYouBossController::setupStates() {
    SwitchMobFormController::setupStates();
    static ChiYouSwitchMobIdleState idle;
    static ChiYouMobAttackState attack;
    StateManager* m = me_->getStateManager();
    m->add(STATE_IDLE, &idle);
    m->add(STATE_TRANSFORM, &MobTransState::instance());
    m->add(STATE_ATTACK, &attack);
    // Changes nothing when the parent's setup has already made form 1 current.
    switchForm(1);
    if (Mob* self = mob()) {
        // hitBoneNames drops the measured boxes before handing out the list, and assign replaces
        // old names, so a repeated setup adds no duplicates. The names count only while the mob's
        // bone boxes are switched on, which is not done here.
        std::vector<std::string>& bones = self->hitBoneNames();
        bones.assign(std::begin(kChiYouBones), std::end(kChiYouBones));
    }
}

}  // namespace zib
