#include "unit/player_controller.h"

#include <string>
#include <vector>

#include "app/game_context.h"
#include "data/action_data.h"
#include "data/resource_manager.h"
#include "engine/base/log.h"
#include "unit/joystick.h"
#include "unit/mob_states.h"
#include "unit/player.h"
#include "unit/player_states.h"
#include "unit/special_state.h"
#include "unit/state_manager.h"
#include "world/battle_scene.h"
#include "world/game_scene.h"

namespace zib {

namespace {

constexpr const char* kTag = "hero";
// The one action the graph may offer on the ground that only the air
// allows.
constexpr const char* kAirOnlyAction = "air_attack_light_1";

bool isFishingState(int state) {
    return state >= STATE_FISHING && state <= STATE_AUTO_FISHING;
}

}  // namespace

// ---- PlayerController ----------------------------------------------------------

Player* PlayerController::hero() const {
    return dynamic_cast<Player*>(me_);
}

void PlayerController::setupStates() {
    BaseController::setupStates();
    StateManager* m = me_->getStateManager();
    m->add(STATE_ATTACK, &PlayerAttackState::instance());
    m->add(STATE_IDLE, &PlayerIdleState::instance());
    m->add(STATE_RUN, &PlayerRunState::instance());
    m->add(STATE_JUMP, &PlayerJumpState::instance());
    m->add(STATE_DASH, &PlayerDashState::instance());
    m->add(STATE_AIR_RUSH, &PlayerAirRushState::instance());
    m->add(STATE_TURN_ROUND, &PlayerTurnroundState::instance());
    m->add(STATE_DIE, &PlayerDieState::instance());
    m->add(STATE_FALL, &PlayerFallState::instance());
    m->add(STATE_CLIMB_WALL, &PlayerClimbWall::instance());
    m->add(STATE_WALL_JUMP, &PlayerWallJumpState::instance());
    m->add(STATE_LAND, &PlayerLandState::instance());
    m->add(STATE_BE_ABSORBED, &BeAbsorbState::instance());
    m->add(STATE_COLLECT, &PlayerCollectState::instance());
    m->add(STATE_FISHING, &PlayerFishingState::instance());
    m->add(STATE_CATCH_FISH, &PlayerCatchFishState::instance());
    m->add(STATE_END_FISHING, &PlayerEndFishingState::instance());
    m->add(STATE_AUTO_FISHING, &PlayerAutoFishingState::instance());
    m->setGlobalState(&GlobalPlayerState::instance());
}

void PlayerController::update(float dt) {
    if (GameContext::isPloting || !me_) return;
    const GameScene* world = me_->getScene();
    const BattleScene* scene = world ? world->getBattleScene() : nullptr;
    if (!scene || !scene->isReady()) return;
    handleInput(dt);
}

void PlayerController::handleInput(float /*dt*/) {
    Player* p = hero();
    if (!p) return;
    UnitPhysics* physics = p->getPhysics();
    const int state = p->getState();
    // Automatic fishing walks with a key of its own.
    if (physics && state != STATE_AUTO_FISHING) physics->clearKeys();
    Joystick* joy = Joystick::instance();
    if (!p->isAlive()) {
        joy->clearEvents();
        return;
    }
    if (isFishingState(state) || state == STATE_BE_ABSORBED ||
        p->getSpecialState().isState(SpecialState::SWALLOW))
        return;
    // A copy: a state change may touch the joystick (a plot clears it).
    const std::vector<Joystick::Event> events = joy->getEvents();
    for (const Joystick::Event& e : events) {
        if (e.key != Joystick::NONE) handleInputAction(e.key, e.down);
        // An event may have ended the battle for the hero.
        if (me_ != p || !p->isAlive()) return;
    }
    if (!physics || joy->Left == joy->Right || !p->canChangeFacing()) return;
    physics->keyMinusX = joy->Left;
    physics->keyPlusX = joy->Right;
}

void PlayerController::handleInputAction(int key, bool pressed) {
    Player* p = hero();
    if (!p) return;
    // 1. The current state sees the key first; false keeps it.
    if (State* s = p->getStateManager()->getCurrentState()) {
        StateMessage m;
        m.id = StateMessage::INPUT;
        m.key = key;
        m.pressed = pressed;
        if (!s->handleMessage(p, m)) return;
    }
    const SpecialState& special = p->getSpecialState();
    // 2. Left and right, either way: the facing the next action takes.
    if (key == Joystick::LEFT || key == Joystick::RIGHT) {
        if (special.isState(SpecialState::ATTACK_HOLD))
            p->bufferedFacing = key == Joystick::LEFT ? -1 : 1;
        return;
    }
    // 3. Releases of the other keys lead nowhere.
    if (!pressed) return;
    const int state = p->getState();
    // 4-5. Jumps and rushes left.
    if (key == Joystick::JUMP && (p->jumpTimes <= 0 || state == STATE_DASH)) return;
    if (key == Joystick::DASH) {
        if (p->rushTimes <= 0) return;
        // The jump asked for this frame has not started its animation yet.
        if (state == STATE_JUMP && p->getChangeAnimName() == "jump_up" &&
            p->getCurAnimName() != "jump_up")
            return;
    }
    // 6. Attack with a direction held.
    if (key == Joystick::ATTACK) {
        const Joystick* joy = Joystick::instance();
        if (joy->Up)
            key = KEY_ATTACK_UP;
        else if (joy->Down)
            key = KEY_ATTACK_DOWN;
    }
    // 7-9. The graph: from the action playing, by the key.
    const std::string current = p->getActionName();
    const ResourceManager& store = ResourceManager::instance();
    const InputData* input = store.getHeroInputData(current, key);
    if (!input || input->action.empty()) return;
    std::string next = input->action;
    if (next == kAirOnlyAction && p->onGround) return;
    const HeroActionData* data = store.getHeroActionData(next);
    if (!data) {
        ENG_LOGW(kTag, "action %s leads by key %d to %s, which the graph lacks", current.c_str(),
                 key, next.c_str());
        return;
    }
    // 10. At once, or when the attack lets go (kept while the window is
    // open; a later input replaces an earlier one).
    switch (input->transmode) {
        case TRANSMODE_WAIT:
            if (special.isState(SpecialState::INPUT_BUFFER)) {
                ENG_LOGD(kTag, "hero buffers %s after %s", next.c_str(), current.c_str());
                p->bufferedAction = next;
            } else if (!special.isState(SpecialState::ATTACK_HOLD)) {
                ENG_LOGD(kTag, "hero action %s after %s (key %d)", next.c_str(), current.c_str(),
                         key);
                p->changeState(data->state, &next);
            } else {
                ENG_LOGD(kTag, "hero drops %s: %s holds", next.c_str(), current.c_str());
            }
            break;
        case TRANSMODE_NOW:
            ENG_LOGD(kTag, "hero action %s after %s (key %d)", next.c_str(), current.c_str(), key);
            p->changeState(data->state, &next);
            break;
        default:
            break;
    }
}

// ---- PlotController, PlotMobController ----------------------------------------------

void PlotController::setupStates() {
    BaseController::setupStates();
    StateManager* m = me_->getStateManager();
    m->add(STATE_ATTACK, &PlayerPlotAttackState::instance());
    m->add(STATE_PLOT, &PlayerPlotState::instance());
}

void PlotMobController::setupStates() {
    PlotController::setupStates();
    StateManager* m = me_->getStateManager();
    m->add(STATE_DIE, &MobDieState::instance());
    m->add(STATE_BE_HURT, &MobBeHurtState::instance());
}

}  // namespace zib
