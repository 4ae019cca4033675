// The plot steps that spawn, move, animate, kill or remove units and that
// steer the battle camera.
#include <cmath>

#include "app/game_context.h"
#include "data/package_loader.h"
#include "data/resource_manager.h"
#include "data/skill_data.h"
#include "data/unit_data.h"
#include "engine/base/log.h"
#include "engine/sched/scheduler.h"
#include "skeleton/skeleton_node.h"
#include "unit/base_sprite.h"
#include "unit/mob.h"
#include "unit/player.h"
#include "unit/player_controller.h"
#include "unit/state.h"
#include "unit/unit_physics.h"
#include "unit/unit_sprite.h"
#include "util/utils.h"
#include "world/action_clips.h"
#include "world/battle_scene.h"
#include "world/camera.h"
#include "world/game_scene.h"
#include "world/loop_map.h"
#include "world/npc.h"
#include "world/plot_manager.h"

namespace zib {

namespace {

constexpr const char* kTag = "plot";
// Paired with the clip as the target in schedule(), unschedule() and isScheduled(), so the three
// must agree on both key and target to find the same walk.
constexpr const char* kWalkKey = "targetMoveTo";
// CreateNpc completes this long after its NPC entered.
constexpr float kNpcEnteredDelay = 0.2f;
constexpr int kNpcSkeletonZ = 1000;

// A step whose unit is missing is logged and still completes, so the plot does not hang on it.
void logNoTarget(int type, const std::string& target) {
    ENG_LOGI(kTag, "plot step of type %d: no unit \"%s\"", type, target.c_str());
}

// The mobs whose data id is id.
template <typename F>
void forEachMobOfId(int id, F&& f) {
    // Without a world no mob is visited and the caller goes straight on to complete its step.
    GameScene* world = GameContext::gameScene;
    if (!world) return;
    // A copy: a death or an attack may change the list.
    const std::vector<Unit*> mobs = world->getMobs();
    for (Unit* mob : mobs) {
        // A mob without data matches no id and is passed over.
        const MobData* data = mob->getMobData();
        if (data && data->id == id) f(mob);
    }
}

}  // namespace

// ---- Spawning ------------------------------------------------------------------------------

void ActionClipCreateMob::action(const std::string* target, const std::string* var, float delay) {
    // Only the pointers are kept, not copies, so both strings have to stay alive while anything
    // reads target_ or var_.
    target_ = target;
    var_ = var;
    const std::vector<std::string> f = fields(var);
    logShortVar(CREATE_MOB, f, 4);
    std::vector<std::string> xy;
    strsplit(fieldAt(f, 0), ',', xy);
    float x = to_float(fieldAt(xy, 0));
    float y = to_float(fieldAt(xy, 1));
    GameScene* scene = world();
    Unit* hero = scene ? scene->heroUnit() : nullptr;
    // Flag 1 makes the point an offset from the hero: "100,-20" with the hero at (300, 50) gives
    // (400, 30). Without a hero the numbers are taken as they are.
    if (to_int(fieldAt(f, 1)) == 1 && hero) {
        x += hero->getPositionX();
        y += hero->getPositionY();
    }
    const int facing = to_int(fieldAt(f, 3));
    int kind = 0;
    std::string params;
    // The extra values count only as a full set. With 7 fields or fewer, kind stays 0 and params
    // empty; with 8 or more, "a", "b" and "c" in fields 5 to 7 become "a|b|c".
    if (f.size() >= 8) {
        kind = to_int(f[4]);
        params = f[5] + "|" + f[6] + "|" + f[7];
    }
    Mob* mob = scene ? scene->genMob(to_int(targetText()), x, y, kind, params, -1) : nullptr;
    if (mob) {
        // Any value but -1, 0 included, turns into 1.
        mob->setFacing(facing == -1 ? -1 : 1);
        mob->changeController(new PlotMobController());
    } else {
        ENG_LOGW(kTag, "plot: mob %s not made", targetText().c_str());
    }
    // Reached with or without a mob, so a failed spawn costs the plot no more than the delay.
    actionComplete(delay);
}

// Takes the spawned mob out again, found by the same target text that named it.
void ActionClipCreateMob::skip() {
    ActionClip::skip();
    if (Unit* mob = getTarget(targetText()))
        if (GameScene* scene = world()) scene->removeMob(mob);
}

// Starts the NPC's arrival but does not complete the step on success. With an appearance skeleton,
// makeNpc() waits for the end of its animation; without one it runs at once. In both cases check()
// sees the NPC in the scene and completes.
void ActionClipCreateNpc::action(const std::string* target, const std::string* var, float delay) {
    target_ = target;
    var_ = var;
    delay_ = delay;
    done_ = false;
    const std::vector<std::string> f = fields(var);
    logShortVar(CREATE_NPC, f, 4);
    npcId_ = to_int(targetText());
    const float x = to_float(fieldAt(f, 0));
    const float y = to_float(fieldAt(f, 1));
    const int facing = to_int(fieldAt(f, 3));
    std::string skeleton;
    std::string animation;
    float scale = 1.0f;
    // The appearance needs all three values. With fewer fields skeleton stays empty, and the NPC
    // is made without an animation.
    if (f.size() >= 7) {
        skeleton = f[4];
        animation = f[5];
        scale = to_float(f[6]);
    }
    // The hook captures this, and the manager has one slot for it. end() has to empty the slot, or
    // the manager would go on calling into this clip.
    PlotManager::instance()->frameHook = [this](float dt) { check(dt); };
    GameScene* scene = world();
    skel::SkeletonNode* node = scene && !skeleton.empty()
                                   ? ResourceManager::instance().makeSkeletonAnimation(skeleton, 0)
                                   : nullptr;
    // Null stands for no scene, no appearance asked for, or one that could not be built. The last
    // still gets its NPC, just without the show.
    if (!node) {
        if (!skeleton.empty()) ENG_LOGW(kTag, "plot: no appearance \"%s\"", skeleton.c_str());
        makeNpc(x, y, facing);
        return;
    }
    node->setPosition({x, y});
    node->setLocalZOrder(kNpcSkeletonZ);
    node->setScale(scale);
    // Mirrors by the horizontal scale alone: a scale of 0.8 facing left becomes -0.8 across and
    // stays 0.8 in height.
    if (facing == -1) node->setScaleX(-scale);
    // The animation may outlast this clip. The callback tests the weak token before it touches
    // this.
    std::weak_ptr<char> alive = token();
    scene->playSkeletonAnim(node, animation, 1, [this, alive, x, y, facing] {
        if (!alive.expired()) makeNpc(x, y, facing);
    });
}

// Success leaves the step open for check(); failure completes it here.
void ActionClipCreateNpc::makeNpc(float x, float y, int facing) {
    GameScene* scene = world();
    Npc* npc = scene ? scene->genNpc(npcId_, x, y, 0.0f, facing, 0.0f) : nullptr;
    if (npc) {
        npc->changeController(new PlotController());
        return;
    }
    // Nothing will enter: the step does not wait for it.
    ENG_LOGW(kTag, "plot: NPC %d not made; the step goes on after its delay", npcId_);
    // Set before completing, so that the frame hook, which is still installed, finds the step
    // finished and does not complete it a second time.
    done_ = true;
    actionComplete(delay_);
}

// Runs through the frame hook and compares ids, not pointers. done_ limits it to one completion,
// as the hook stays in place until end().
void ActionClipCreateNpc::check(float /*dt*/) {
    GameScene* scene = world();
    if (done_ || !scene) return;
    for (Unit* npc : scene->getNpcs()) {
        if (npc->getNpcId() != npcId_) continue;
        done_ = true;
        actionComplete(kNpcEnteredDelay);
        return;
    }
}

void ActionClipCreateNpc::end() {
    done_ = false;
    PlotManager::instance()->frameHook = nullptr;
}

void ActionClipCreateNpc::destroy() {
    ActionClip::destroy();
}

// Finds the NPC by the id kept in npcId_, since the clip holds no pointer to it.
void ActionClipCreateNpc::skip() {
    ActionClip::skip();
    GameScene* scene = world();
    if (!scene) return;
    for (Unit* npc : scene->getNpcs()) {
        if (npc->getNpcId() == npcId_) {
            // Leaves right after the removal, because removeNpc() may change the list this loop
            // walks.
            scene->removeNpc(npc);
            return;
        }
    }
}

// ---- Unit actions --------------------------------------------------------------------------

void ActionClipNpcAttack::action(const std::string* target, const std::string* var, float delay) {
    // The target is either "self" for the hero or the data id of mobs, in which case every mob of
    // that id attacks. var holds the skill id.
    target_ = target;
    var_ = var;
    const int skill = to_int(varText());
    if (targetText() == "self") {
        if (Unit* hero = world() ? world()->heroUnit() : nullptr) {
            // The plot attack state reads the skill from the third value.
            int message[3] = {0, 0, skill};
            // message is a local array, so its values last only for the length of this call.
            hero->changeState(STATE_ATTACK, message);
        }
    } else {
        forEachMobOfId(to_int(targetText()), [skill](Unit* mob) {
            // A mob that lacks the skill does nothing, and the others still attack.
            if (Skill* s = mob->getSkill(skill)) mob->startAttack(s);
        });
    }
    actionComplete(delay);
}

// Queues the skill's skeletons with the loader ahead of the attack. An unknown skill or a missing
// loader queues nothing.
void ActionClipNpcAttack::preLoad(const std::string* /*target*/, const std::string* var) {
    const SkillData* data = ResourceManager::instance().getSkillData(to_int(var ? *var : ""));
    PackageLoader* loader = PackageLoader::existingInstance();
    LoaderData* load = loader ? loader->data() : nullptr;
    if (!data || !load) return;
    for (const std::string& name : data->resources) load->skeletons.push_back(name);
}

void ActionClipMobDie::action(const std::string* target, const std::string* var, float delay) {
    target_ = target;
    var_ = var;
    // Kills every mob of the id; forEachMobOfId() walks a copy, so deaths may shorten the scene's
    // list meanwhile.
    forEachMobOfId(to_int(targetText()), [](Unit* mob) { mob->die(); });
    actionComplete(delay);
}

void ActionClipSetFace::action(const std::string* target, const std::string* var, float delay) {
    target_ = target;
    var_ = var;
    if (Unit* unit = getTarget(targetText()))
        unit->setFacing(to_int(varText()) == -1 ? -1 : 1);
    else
        logNoTarget(SET_FACE, targetText());
    actionComplete(delay);
}

void ActionClipSetTargetPos::action(const std::string* target, const std::string* var,
                                    float delay) {
    target_ = target;
    var_ = var;
    const std::vector<std::string> f = fields(var);
    logShortVar(SET_TARGET_POS, f, 2);
    // The third coordinate becomes 0 whatever it was, unlike the end of a walk, which keeps it.
    if (Unit* unit = getTarget(targetText()))
        unit->setPos(to_float(fieldAt(f, 0)), to_float(fieldAt(f, 1)), 0.0f);
    else
        logNoTarget(SET_TARGET_POS, targetText());
    actionComplete(delay);
}

void ActionClipRemoveTarget::action(const std::string* target, const std::string* var,
                                    float delay) {
    target_ = target;
    var_ = var;
    Unit* unit = getTarget(targetText());
    GameScene* scene = world();
    if (unit && scene) {
        // Goes before the removal, after which the sprite may no longer exist.
        if (UnitSprite* sprite = unit->getSprite()) sprite->stopAllActions();
        // A unit that is neither NPC nor mob, such as the hero, stays in the scene and only loses
        // its running actions.
        if (unit->getType() == Object::NPC)
            scene->removeNpc(unit);
        else if (unit->getType() == Object::MOB)
            scene->removeMob(unit);
    } else {
        logNoTarget(REMOVE_TARGET, targetText());
    }
    actionComplete(delay);
}

void ActionClipTargetVisible::action(const std::string* target, const std::string* var,
                                     float delay) {
    target_ = target;
    var_ = var;
    Unit* unit = getTarget(targetText());
    // Only the exact text "1" shows the unit; any other value hides it.
    if (UnitSprite* sprite = unit ? unit->getSprite() : nullptr)
        sprite->setVisible(varText() == "1");
    actionComplete(delay);
}

// Shows the unit whatever the step did, so a skipped plot leaves nobody invisible.
void ActionClipTargetVisible::skip() {
    ActionClip::skip();
    Unit* unit = getTarget(targetText());
    if (UnitSprite* sprite = unit ? unit->getSprite() : nullptr) sprite->setVisible(true);
}

// Field 2 picks a physics mode, fields 3 and 4 are its values, and field 0 names the animation to
// play afterwards. The step completes after its delay without waiting for the motion or the
// animation.
void ActionClipSetTargetAction::action(const std::string* target, const std::string* var,
                                       float delay) {
    target_ = target;
    var_ = var;
    Unit* unit = getTarget(targetText());
    if (!unit) {
        logNoTarget(SET_TARGET_ACTION, targetText());
        actionComplete(delay);
        return;
    }
    const std::vector<std::string> f = fields(var);
    logShortVar(SET_TARGET_ACTION, f, 3);
    if (UnitSprite* sprite = unit->getSprite()) sprite->stopAllActions();
    const int mode = to_int(fieldAt(f, 2));
    const int p1 = to_int(fieldAt(f, 3));
    const int p2 = to_int(fieldAt(f, 4));
    // Reduced to 1 or -1 because it multiplies the horizontal values: p1 of 200 moves a
    // left-facing unit by -200, so a positive value means forward.
    const int facing = unit->getFacing() == -1 ? -1 : 1;
    const bool needsP1 = mode == 2 || mode == 8;
    // These modes use p1 as well; asking for 5 fields covers both values.
    const bool needsP2 = mode == 4 || mode == 5 || mode == 6;
    if ((needsP1 && f.size() < 4) || (needsP2 && f.size() < 5))
        ENG_LOGW(kTag, "plot: mode %d of unit \"%s\" lacks its values; 0 stands in", mode,
                 targetText().c_str());
    // A unit without physics skips the mode but still plays its animation.
    if (UnitPhysics* physics = unit->getPhysics()) {
        switch (mode) {
            case 0:
                physics->stop();
                unit->idle();
                unit->changeState(STATE_IDLE, nullptr);
                break;
            case 2:
                physics->shift(static_cast<float>(p1 * facing), -1.0f);
                break;
            case 3:
                physics->vx = 0.0f;
                physics->setForcedStance(8);
                break;
            case 4:
                physics->jump(static_cast<float>(p1 * facing), static_cast<float>(p2), 0.0f, false);
                break;
            case 5:
                physics->vx = static_cast<float>(p1 * facing);
                physics->vy = static_cast<float>(p2);
                physics->setForcedStance(6);
                break;
            case 6:
                physics->dash(static_cast<float>(p1 * facing), static_cast<float>(p2), -1.0f);
                break;
            case 8:
                unit->setRunSpeedUpTime(static_cast<float>(p1 / 1000));
                physics->stopForcedStance(true);
                // Holds the key of the facing side and lets go of the other. The key stays held
                // when the step completes.
                physics->keyMinusX = facing == -1;
                physics->keyPlusX = facing == 1;
                break;
            default:
                break;
        }
    }
    const std::string& animation = fieldAt(f, 0);
    // Empty or "-1" keeps the present animation. This part comes after the mode, as a state change
    // there may set an animation that the named one has to replace.
    if (!animation.empty() && animation != "-1") {
        const std::string name = BaseSprite::wrapAnimName(animation);
        unit->playStateAnimation(name, to_int(fieldAt(f, 1)), true);
        unit->setChangeAnimName(name);
    }
    actionComplete(delay);
}

// Sets the unit running and leaves the rest to tick(), which watches for arrival and completes the
// step through completeOnce(). Both work from the members stored here.
void ActionClipTargetMoveTo::action(const std::string* target, const std::string* var,
                                    float delay) {
    target_ = target;
    var_ = var;
    delay_ = delay;
    completed_ = false;
    Unit* unit = getTarget(targetText());
    if (!unit) {
        logNoTarget(TARGET_MOVE_TO, targetText());
        actionComplete(delay);
        return;
    }
    const std::vector<std::string> f = fields(var);
    logShortVar(TARGET_MOVE_TO, f, 2);
    // Held as a reference that can turn null, since the unit may be gone before the walk ends.
    unit_ = UnitRef(unit);
    if (UnitSprite* sprite = unit->getSprite()) sprite->stopAllActions();
    destX_ = to_float(fieldAt(f, 0));
    destY_ = to_float(fieldAt(f, 1));
    if (UnitPhysics* physics = unit->getPhysics()) {
        // A unit already at destX_ counts as going left; tick() then ends the walk by its distance
        // test.
        const bool right = destX_ > unit->getPositionX();
        physics->keyPlusX = right;
        physics->keyMinusX = !right;
        unit->setFacing(right ? 1 : -1);
    }
    unit->changeState(STATE_RUN, nullptr);
    // A third field of "1" lets the plot go on while the unit still walks. completed_ goes up
    // first, so the arrival does not complete the step again.
    if (f.size() >= 3 && f[2] == "1") {
        completed_ = true;
        actionComplete(delay);
    }
    // Milliseconds to seconds: "1500" gives 1.5.
    if (f.size() >= 4) unit->setRunSpeedUpTime(to_float(f[3]) / 1000.0f);
    walked_ = 0.0f;
    if (GameContext::gameScheduler)
        GameContext::gameScheduler->schedule([this](float dt) { tick(dt); }, this, 0.0, false,
                                             kWalkKey);
}

// Ends the walk in one of four ways: the unit is gone, has passed the goal, stands near it, or has
// taken too long. Each stops the ticking before it completes the step.
void ActionClipTargetMoveTo::tick(float dt) {
    walked_ += dt;
    Unit* unit = unit_.get();
    if (!unit) {
        // The walker went: nothing to wait for.
        stopWalk();
        completeOnce();
        return;
    }
    UnitPhysics* physics = unit->getPhysics();
    const float x = unit->getPositionX();
    const int facing = unit->getFacing();
    // Catches a step that jumped over the goal: facing right with destX_ 500 and x 503, the unit
    // is put back to 500. Height and depth stay as they are.
    if ((facing == 1 && x > destX_) || (facing == -1 && x < destX_)) {
        unit->setPos(destX_, unit->getPositionY(), unit->getPositionZ());
        if (physics) {
            physics->clearKeys();
            physics->stopForcedStance(true);
        }
        stopWalk();
        completeOnce();
    } else if (std::fabs(x - destX_) <= kNear) {
        // Close enough counts as arrived, and the unit stays where it is instead of being moved
        // onto the goal.
        if (physics) {
            physics->clearKeys();
            physics->stopForcedStance(true);
        }
        stopWalk();
        completeOnce();
    } else if (walked_ >= kTimeOut) {
        // Keeps a blocked walker from holding up the plot for good.
        ENG_LOGI(kTag, "plot: unit \"%s\" did not reach %.0f in %.0f s", targetText().c_str(),
                 static_cast<double>(destX_), static_cast<double>(kTimeOut));
        stopWalk();
        completeOnce();
    }
}

// Leaves completion to the caller; tick() follows it with completeOnce().
void ActionClipTargetMoveTo::stopWalk() {
    if (GameContext::gameScheduler) GameContext::gameScheduler->unschedule(kWalkKey, this);
    if (Unit* unit = unit_.get())
        if (UnitSprite* sprite = unit->getSprite()) sprite->stopAllActions();
}

// Guards against a second completion when the step was released early and the walk ends later.
void ActionClipTargetMoveTo::completeOnce() {
    if (completed_) return;
    completed_ = true;
    actionComplete(delay_);
}

// Asks the scheduler and not completed_, so it is also true for a walk that goes on after its step
// completed.
bool ActionClipTargetMoveTo::isWalking() const {
    return GameContext::gameScheduler && GameContext::gameScheduler->isScheduled(kWalkKey, this);
}

void ActionClipTargetMoveTo::skip() {
    ActionClip::skip();
    stopWalk();
}

void ActionClipTargetMoveTo::destroy() {
    // A walk that goes on past its step stops with the chapter.
    if (GameContext::gameScheduler) GameContext::gameScheduler->unschedule(kWalkKey, this);
    unit_.reset();
    ActionClip::destroy();
}

void ActionClipPlayStateAnim::action(const std::string* target, const std::string* var,
                                     float delay) {
    target_ = target;
    var_ = var;
    value_ = 0;
    ENG_LOGI(kTag, "plot: step type 15 plays nothing; it goes on after its delay");
    actionComplete(delay);
}

void ActionClipPlayStateAnim::resetAction(float /*dt*/) {
    actionComplete(0.0f);
}

// ---- Camera --------------------------------------------------------------------------------

namespace {

// Null without a world; the camera steps below then change nothing and still complete.
Camera* camera() {
    GameScene* world = GameContext::gameScene;
    return world ? world->getCamera() : nullptr;
}

}  // namespace

void ActionClipMoveCamera::action(const std::string* target, const std::string* var, float delay) {
    target_ = target;
    var_ = var;
    const std::vector<std::string> f = fields(var);
    logShortVar(MOVE_CAMERA, f, 3);
    const float x = to_float(fieldAt(f, 0));
    const float y = to_float(fieldAt(f, 1));
    if (Camera* cam = camera()) {
        // Any value but 0 glides to the point, with field 3 passed on to move(); 0 jumps there.
        if (to_int(fieldAt(f, 2)) != 0) {
            cam->move(x, y, to_float(fieldAt(f, 3)));
        } else {
            // Only the jump resets a looping map, and does so before the camera lands. The cast
            // keeps a map of another class out.
            GameScene* scene = world();
            if (scene && scene->isLoopMap())
                if (auto* loop = dynamic_cast<LoopMap*>(scene->getMap())) loop->reset();
            cam->setPos(x, y);
        }
    }
    actionComplete(delay);
}

// Hands the camera back to the hero, whichever way the step had moved it.
void ActionClipMoveCamera::skip() {
    ActionClip::skip();
    if (Camera* cam = camera()) cam->setFocus(world()->heroUnit());
}

void ActionClipShake::action(const std::string* target, const std::string* var, float delay) {
    target_ = target;
    var_ = var;
    const std::vector<std::string> f = fields(var);
    logShortVar(SHAKE, f, 2);
    if (Camera* cam = camera())
        cam->shake(to_int(fieldAt(f, 0)), static_cast<float>(to_int(fieldAt(f, 1))), true);
    actionComplete(delay);
}

void ActionClipLockCamera::action(const std::string* target, const std::string* var, float delay) {
    target_ = target;
    var_ = var;
    // A global flag that outlasts the step: it holds until another lock step or skip() changes it.
    GameContext::isLockCamera = to_int(varText()) == 1;
    actionComplete(delay);
}

void ActionClipLockCamera::skip() {
    ActionClip::skip();
    GameContext::isLockCamera = false;
}

void ActionClipSceneScale::action(const std::string* target, const std::string* var, float delay) {
    target_ = target;
    var_ = var;
    const std::vector<std::string> f = fields(var);
    logShortVar(SCENE_SCALE, f, 2);
    // The second field is in milliseconds: "1.5" and "800" zoom to 1.5 in 0.8 seconds. The step's
    // own delay, not the end of the zoom, completes it.
    if (GameScene* scene = world())
        scene->scaleTo(to_float(fieldAt(f, 0)), to_float(fieldAt(f, 1)) / 1000.0f, 0.0f, nullptr);
    actionComplete(delay);
}

void ActionClipSceneScale::skip() {
    ActionClip::skip();
    GameScene* scene = world();
    if (!scene) return;
    // A zoom still running would go on over the way back.
    if (GameContext::battleScene)
        if (eng::Node* view = GameContext::battleScene->getBattleView()) view->stopAllActions();
    // Returns to scale 1, not to the scale before the step.
    scene->scaleTo(1.0f, 0.1f, 0.0f, nullptr);
}

void ActionClipChangeCameraFocus::action(const std::string* target, const std::string* var,
                                         float delay) {
    target_ = target;
    var_ = var;
    if (Camera* cam = camera()) {
        Unit* unit = getTarget(targetText());
        // Without the target the camera stays on whom it follows.
        if (unit)
            cam->setFocus(unit);
        else
            logNoTarget(CHANGE_CAMERA_FOCUS, targetText());
        // Applied even when the target is missing, so the offset then shifts the view of the unit
        // already followed.
        cam->setFocusOffXChange(to_float(varText()));
    }
    actionComplete(delay);
}

// Undoes both changes, as the offset would otherwise stay on after the focus is back on the hero.
void ActionClipChangeCameraFocus::skip() {
    ActionClip::skip();
    if (Camera* cam = camera()) {
        cam->setFocus(world()->heroUnit());
        cam->setFocusOffXChange(0.0f);
    }
}

}  // namespace zib
