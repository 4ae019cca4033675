/*
 * Builds a pet, binds it to an owner and runs its fishing show. The controller's idle state is
 * already the fishing state, so binding a controller starts the first animation. From there
 * completion messages lead from one animation to the next, while the frame update counts down to
 * the next catch. The state objects are shared statics, so the flag and the countdown live on the
 * pet. The end state stops the catches, plays two closing animations and then takes the pet out of
 * the world.
 */
#include "unit/pet.h"

#include <algorithm>
#include <limits>
#include <vector>

#include "app/audio.h"
#include "app/game_context.h"
#include "data/resource_manager.h"
#include "data/template_reader.h"
#include "engine/base/log.h"
#include "engine/core/engine.h"
#include "meta/fishing_manager.h"
#include "unit/pet_mgr.h"
#include "unit/pet_sprite.h"
#include "unit/state_manager.h"
#include "unit/unit_physics.h"
#include "world/camera.h"
#include "world/game_scene.h"
#include "world/plat_form.h"

namespace zib {

namespace {

constexpr const char* kTag = "pet";
constexpr float kPlatformMargin = 50.0f;
// The camera's look ahead while the pet fishes.
constexpr float kCameraAhead = 100.0f;
constexpr float kCameraSpeed = 100.0f;

int& petCounter() {
    static int next = 0;
    return next;
}

// The states go through this because a unit may be in no scene when its state is entered; the
// game's current scene then stands in, and the result can still be null.
GameScene* worldOf(const Unit* unit) {
    GameScene* world = unit->getScene();
    return world ? world : GameContext::gameScene;
}

bool isComplete(const StateMessage& message) {
    return message.id == StateMessage::ANIM_COMPLETE;
}

void playLoopingMusic(const std::string& name) {
    Audio::preloadBackgroundMusic(name);
    Audio::playBackgroundMusic(name, true);
}

}  // namespace

// ---- Pet ---------------------------------------------------------------------------

Pet* Pet::create(int petTempId) {
    // The number is used up even when init fails, so the ids of living pets can have gaps.
    auto* pet = new Pet(petTempId, petCounter()++);
    if (!pet->init()) {
        delete pet;
        return nullptr;
    }
    return pet;
}

Pet::Pet(int petTempId, int id) : AIUnit(PET, id), petTempId_(petTempId) {
    setCamp(CAMP_HERO);
    setPhysics(std::make_unique<UnitPhysics>(this));
}

Pet::~Pet() {
    if (Unit* owner = owner_.get()) owner->forgetPet(this);
}

bool Pet::init() {
    const eng::ValueMap& temp = PetMgr::getPetPropTemp(petTempId_);
    if (temp.empty()) {
        ENG_LOGW(kTag, "pet %d: no PetData %d", getId(), petTempId_);
        return false;
    }
    const std::string avatar = CellReader("PetData").textOf(temp, "avatar");
    scale = 1.0f;
    SkeletonDataPtr data = ResourceManager::instance().getSkeletonData(avatar, -1, 1);
    PetSprite* sprite = data ? PetSprite::createWithData(data, scale, this) : nullptr;
    if (!sprite || !sprite->getSkeleton()) {
        ENG_LOGW(kTag, "pet %d (%d): no skeleton \"%s\"", petTempId_, getId(), avatar.c_str());
        return false;
    }
    petSprite_ = sprite;
    setSprite(sprite);
    sprite->initShadow(0);
    runSpeed = RUN_SPEED;
    // The controller comes last: binding it enters the idle state, which at once asks for an
    // animation.
    changeController(new PetController());
    return true;
}

void Pet::setOwner(Unit* owner) {
    if (!owner) return;
    setCamp(owner->getCamp());
    // The owner must be known before the new controller is bound: entering the fishing state moves
    // the camera for an owned pet alone, and with the two lines swapped the look ahead would be
    // lost.
    owner_ = UnitRef(owner);
    changeController(new PetController());
    setPatrolRange(PATROL_RANGE);
    // The queue order, for the skills a pet would fight with.
    skillChoiceMode_ = 1;
}

void Pet::update(float dt) {
    updateAttack();
    getStateManager()->update(dt);
    Unit::update(dt);
    getPhysics()->refresh(dt);
    updateAnimation();
    refreshDisplay(dt);
}

void Pet::die() {
    // A pet has no dying state: it leaves the battle.
    if (GameScene* world = getScene()) world->removePet(this);
}

Unit* Pet::findNearestEnemy() {
    GameScene* world = getScene();
    if (!world) return nullptr;
    const std::vector<Unit*> mobs = world->getMobs();
    Unit* best = nullptr;
    float bestDistance = std::numeric_limits<float>::infinity();
    for (Unit* mob : mobs) {
        if (!mob || mob->getType() != MOB) continue;
        const float d = distance(*mob);
        if (d < bestDistance) {
            bestDistance = d;
            best = mob;
        }
    }
    return best;
}

int Pet::animLoop(const std::string& name) const {
    // This animation has no follower in the fishing state's handleMessage, so it has to go on by
    // itself until the end state asks for another one.
    if (name == "fish_attack7_2") return -1;
    return Unit::animLoop(name);
}

void Pet::onEnterScene(const float* position) {
    if (position)
        setPos(position[0], position[1], 1.0f);
    else
        setPos(getPositionX(), getPositionY(), getPositionZ());
    // The sprite is placed at once, so it does not wait for the next frame to leave its old
    // position.
    if (UnitSprite* sprite = getSprite()) sprite->setPos(getViewX(), getViewY());
    if (GameScene* world = getScene()) world->enter(this);
}

void Pet::preExitScene() {
    Unit::preExitScene();
}

// ---- PetController -------------------------------------------------------------------

void PetController::setupStates() {
    StateManager* m = me_->getStateManager();
    m->add(STATE_IDLE, &PetBaLiAutoFishingState::instance());
    m->add(STATE_END_AUTO_FISHING, &PetBaLiEndAutoFishingState::instance());
}

float PetController::clampToPlatform(float x) const {
    const PlatForm* platform = me_ ? me_->standPlatform : nullptr;
    if (!platform) return x;
    const Rect2D& box = platform->getBodyBox();
    // A platform from 0 to 400 allows goals from 50 to 350, so a goal of 380 becomes 350. One from
    // 0 to 80 gives lo 50 and hi 30, and the pet is sent to 40.
    const float lo = box.minX + kPlatformMargin;
    const float hi = box.maxX - kPlatformMargin;
    // A platform narrower than both margins holds the pet at its middle.
    if (lo > hi) return (box.minX + box.maxX) * 0.5f;
    // std::clamp is undefined when lo is above hi, which is why the narrow platform has to return
    // before this.
    return std::clamp(x, lo, hi);
}

bool PetController::moveToPoint(bool yFirst, float x, float y, unsigned xTolerance,
                                unsigned yTolerance) {
    return AIController::moveToPoint(yFirst, clampToPlatform(x), y, xTolerance, yTolerance);
}

bool PetController::moveToTarget(bool yFirst, unsigned xTolerance, unsigned yTolerance) {
    // The stored goal itself is rewritten, not a copy. Clamping it again on the same platform
    // changes nothing, so repeated calls are harmless.
    dest_.x = clampToPlatform(dest_.x);
    return AIController::moveToTarget(yFirst, xTolerance, yTolerance);
}

// ---- The fishing states ------------------------------------------------------------------

PetBaLiAutoFishingState& PetBaLiAutoFishingState::instance() {
    static PetBaLiAutoFishingState state;
    return state;
}

void PetBaLiAutoFishingState::enter(Unit* unit, void* /*data*/) {
    unit->setChangeAnimName("fish_attack7_1_1");
    if (auto* p = dynamic_cast<Pet*>(unit)) {
        // No catch may happen during the two opening animations; handleMessage raises the flag
        // when the loop starts. With the full interval set here, the first catch comes 0.8 s after
        // that.
        p->fishingActive = false;
        p->fishingTimer = Pet::FISHING_INTERVAL;
    }
    // The look ahead once, for the pet its owner called: binding a pet's
    // first controller (before it has an owner) must not move the camera too.
    auto* pet = dynamic_cast<Pet*>(unit);
    if (!pet || !pet->getOwner()) return;
    if (GameScene* world = worldOf(unit))
        if (Camera* camera = world->getCamera())
            camera->move(camera->getX() + kCameraAhead, camera->getY(), kCameraSpeed);
}

void PetBaLiAutoFishingState::update(float dt, Unit* unit) {
    auto* pet = dynamic_cast<Pet*>(unit);
    if (!pet || !pet->fishingActive) return;
    pet->fishingTimer -= dt;
    if (pet->fishingTimer > 0.0f) return;
    // The countdown restarts in full and the overshoot is dropped, so one frame gives at most one
    // catch: with 0.8 left and a dt of 2.0 the rest is -1.2, one fish is caught and 0.8 is set
    // again.
    pet->fishingTimer = Pet::FISHING_INTERVAL;
    FishingMananger::instance()->autoFishing();
}

bool PetBaLiAutoFishingState::handleMessage(Unit* unit, const StateMessage& message) {
    if (!isComplete(message)) return true;
    // The name of the animation that has just ended tells which step comes next, so the shared
    // state needs no step counter.
    const std::string& current = unit->getCurAnimName();
    if (current == "fish_attack7_1_1") {
        unit->setChangeAnimName("fish_attack7_1");
    } else if (current == "fish_attack7_1") {
        playLoopingMusic("music/bali");
        unit->setChangeAnimName("fish_attack7_2");
        if (auto* pet = dynamic_cast<Pet*>(unit)) pet->fishingActive = true;
    }
    return true;
}

PetBaLiEndAutoFishingState& PetBaLiEndAutoFishingState::instance() {
    static PetBaLiEndAutoFishingState state;
    return state;
}

void PetBaLiEndAutoFishingState::enter(Unit* unit, void* /*data*/) {
    unit->setChangeAnimName("fish_attack7_3");
    if (auto* pet = dynamic_cast<Pet*>(unit)) pet->fishingActive = false;
    playLoopingMusic("music/fishbgm");
}

bool PetBaLiEndAutoFishingState::handleMessage(Unit* unit, const StateMessage& message) {
    if (!isComplete(message)) return true;
    const std::string& current = unit->getCurAnimName();
    if (current == "fish_attack7_3") {
        unit->setChangeAnimName("fish_attack7_1_2");
    } else if (current == "fish_attack7_1_2") {
        GameScene* world = worldOf(unit);
        if (world) {
            if (Camera* camera = world->getCamera()) {
                camera->setFocus(world->heroUnit());
                camera->setFocusOffXChange(0.0f);
            }
            // Nothing below may use the unit or the name taken from it, since the removal can end
            // its life. The camera has already been given back to the hero by then.
            world->removePet(unit);
        }
        // Sent with or without a world, so a listener waiting for the end of the fishing is told
        // in both cases.
        if (eng::Engine* e = eng::Engine::current()) e->eventHub().dispatchCustom("EndAutoFishing");
    }
    return true;
}

}  // namespace zib
