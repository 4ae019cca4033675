/*
 * Runs the objects placed on a map: breakable things, traps, boxes that react to the hero's touch,
 * and a portal. Each has a numbered state with a looped idle animation and an action animation
 * that leads to the next state. transferTo starts the action, and the skeleton's complete listener
 * finishes the change through handleActionAnimComplete, which subclasses override to add their own
 * ending. Skeleton events open and close a trap's strike, while update does the per-frame tests.
 * Objects come from the factory, which constructs and then initialises them, and leave through
 * destroy, which tells the level manager before the scene removes them.
 */
#include "unit/reactor.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <vector>

#include "account/global_info.h"
#include "account/lotto_manager.h"
#include "app/game_context.h"
#include "app/game_node.h"
#include "data/level_data.h"
#include "data/resource_manager.h"
#include "data/unit_data.h"
#include "engine/base/log.h"
#include "engine/core/engine.h"
#include "engine/input/event_hub.h"
#include "engine/nodes/particles.h"
#include "engine/nodes/sprite.h"
#include "save/data_center.h"
#include "skeleton/skeleton_node.h"
#include "unit/base_sprite.h"
#include "unit/skill.h"
#include "unit/sp.h"
#include "unit/unit.h"
#include "util/utils.h"
#include "world/game_scene.h"
#include "world/level.h"
#include "world/level_manager.h"
#include "world/plot_manager.h"

namespace zib {

namespace {

constexpr const char* kTag = "reactor";
constexpr const char* kRootBone = "root";
constexpr const char* kTrapSlot = "box0";
constexpr const char* kShadow = "Battle/shadow.png";
constexpr float kShadowDy = -10.0f;
constexpr const char* kBuyPet = "BuyPetSuccess";
constexpr const char* kBuyMars = "BuyMarsSuccess";
// The drop's draw and its spread on the ground.
constexpr int kLottoIndex = 5;
constexpr float kDropSpread = 20.0f;
// The largest z distance at which a touch counts; x and y are left to the body boxes.
constexpr float kGiftReach = 50.0f;
constexpr float kLotteryReach = 200.0f;

// State 2 gives "2-action" or "2-idle"; a skeleton must name its animations this way to be found.
std::string stateAnim(int state, bool action) {
    char name[32];
    std::snprintf(name, sizeof name, action ? "%d-action" : "%d-idle", state);
    return name;
}

int toInt(const std::string& text) {
    return std::atoi(text.c_str());
}

}  // namespace

// ---- Reactor ------------------------------------------------------------------------

Reactor::Reactor(int id, const ReactorData& data)
    : GameObject(REACTOR, id), dataId_(data.id), data_(&data) {
    // These values are copied, but data_ stays a pointer that is read again later, so the record
    // must outlive the reactor.
    flags_ = data.flags;
    type_ = data.type;
    subtype_ = data.subtype;
    lottoText_ = data.lottoId;
    lottoPer_ = data.lottoPer;
    // Reactors stand with the mobs: traps strike the hero's side.
    setCamp(CAMP_MOB);
}

Reactor::~Reactor() {
    // Both listeners capture this. Clearing them keeps a skeleton that is still referenced
    // elsewhere from calling into a deleted reactor.
    if (skeleton_) {
        skeleton_->setCompleteListener(nullptr);
        skeleton_->setEventListener(nullptr);
    }
}

bool Reactor::init(float x, float y, float z, int facing) {
    x_ = x;
    y_ = y;
    z_ = z;
    auto data = ResourceManager::instance().getSkeletonData(data_->sprite, -1, 0);
    if (!data) {
        ENG_LOGW(kTag, "reactor %d: skeleton \"%s\" is missing", dataId_, data_->sprite.c_str());
        return false;
    }
    GameNode* display = GameNode::create();
    skel::SkeletonNode* skeleton = display ? skel::SkeletonNode::create(data) : nullptr;
    if (!skeleton) return false;
    setDisplayNode(display);
    skeleton_ = skeleton;
    display->addChild(skeleton);
    if (!data_->particle.empty()) {
        if (auto* particles = eng::ParticleSystem::create(data_->particle + ".plist")) {
            particles->setPosition(0.0f, 0.0f);
            display->addChild(particles);
        } else {
            ENG_LOGW(kTag, "reactor %d: particles \"%s.plist\" are missing", dataId_,
                     data_->particle.c_str());
        }
    }
    // acting_ tells which kind of animation has just ended, so it must be set before an animation
    // starts. Other tracks do not drive the state.
    skeleton->setCompleteListener([this](int track, int) {
        if (track != 0) return;
        if (acting_)
            handleActionAnimComplete();
        else
            handleIdleAnimComplete();
    });
    skeleton->setEventListener([this](int, const skel::Event& e) {
        // Events in an idle animation are ignored: a strike has to be part of an action.
        if (acting_) handleActionEvent(e);
    });
    Rect2D box;
    // A result of 0 means the box was found; otherwise bodyBox_ keeps its initial value.
    if (sp::getBoudingBox(box, skeleton, BaseSprite::BOUNDING_BOX_BATTACK,
                          BaseSprite::BOUNDING_BOX_BATTACK) == 0)
        bodyBox_ = box;
    rootBone_ = skeleton->findBone(kRootBone);
    // Comes after skeleton_ and the listeners are set, since it starts the first idle animation on
    // that skeleton.
    switchTo(data_->initState);
    refreshDisplay();
    setFacing(facing);
    if (facing == FACING_LEFT) display->setScaleX(-1.0f);
    return true;
}

void Reactor::playStateAnim(int state, bool action) {
    if (!skeleton_) return;
    skeleton_->clearTracks();
    const std::string name = stateAnim(state, action);
    if (!skeleton_->hasAnimation(name)) {
        // A state without an action animation would never report an end, so the change is
        // completed at once. transferTo can therefore return with the new state already in place,
        // or with a breakable object already destroyed.
        if (action) handleActionAnimComplete();
        return;
    }
    skeleton_->setAnimation(0, name, !action);
}

void Reactor::switchTo(int state) {
    state_ = state;
    acting_ = false;
    playStateAnim(state, false);
}

void Reactor::transferTo(int state) {
    // Both fields must be set before the animation starts, because a missing one calls
    // handleActionAnimComplete inside this very call. state_ stays the old one meanwhile, as the
    // action played belongs to the state being left.
    nextState_ = state;
    acting_ = true;
    playStateAnim(state_, true);
}

void Reactor::handleActionAnimComplete() {
    state_ = nextState_;
    acting_ = false;
    playStateAnim(state_, false);
}

void Reactor::destroy() {
    if (destroyed_) return;
    // Set before the calls below, so that a nested or second destroy does not report the object
    // again.
    destroyed_ = true;
    LevelManager::instance()->reactorDestroyed(dataId_);
    if (GameScene* world = getScene()) world->removeReactor(this);
}

void Reactor::update(float /*dt*/) {
    refreshDisplay();
}

Rect2D Reactor::getBodyBox() const {
    // bodyBox_ is relative to the reactor; the copy is moved to its place on the map and the
    // stored box stays unchanged.
    Rect2D box = bodyBox_;
    box.translate(x_, y_);
    return box;
}

bool Reactor::canBeAttacked() const {
    return (flags_ & FLAG_HITTABLE) != 0;
}

void Reactor::lotto() {
    if (lottoText_ == "-1") return;
    std::vector<std::string> ids;
    std::vector<std::string> pers;
    strsplit(lottoText_, '|', ids);
    strsplit(lottoPer_, '|', pers);
    if (ids.size() != pers.size())
        ENG_LOGW(kTag, "reactor %d: %zu lotto ids against %zu percentages; the extra are skipped",
                 dataId_, ids.size(), pers.size());
    const size_t n = std::min(ids.size(), pers.size());
    // Each pair is rolled on its own, so one break may drop several rewards or none. With ids
    // "12|30" and percentages "50|100", the first is drawn on rolls 0 to 49 and the second on
    // every roll; a percentage of 0 never draws.
    for (size_t i = 0; i < n; ++i) {
        const long roll = lrand48() % 100;
        if (roll >= toInt(pers[i])) continue;
        std::vector<Reward> rewards;
        LottoManager::lotto(toInt(ids[i]), rewards, kLottoIndex, true);
        if (GameScene* world = getScene()) world->genPickupObjs(rewards, this, kDropSpread);
    }
}

void Reactor::onEnterScene(const float* position) {
    // A null position keeps the one given to init.
    if (position) {
        x_ = position[0];
        y_ = position[1];
        z_ = position[2];
    }
    if (GameScene* world = getScene()) world->enter(this);
    refreshDisplay();
}

void Reactor::preExitScene() {
    if (GameScene* world = getScene()) world->exit(this);
}

void Reactor::refreshDisplay() {
    if (eng::Node* node = getDisplayNode()) node->setPosition(getViewX(), getViewY());
}

// ---- Breakable objects -----------------------------------------------------------------

bool SceneObj::init(float x, float y, float z, int facing) {
    if (!Reactor::init(x, y, z, facing)) return false;
    if (auto* shadow = eng::Sprite::create(kShadow)) {
        shadow->setPosition(0.0f, kShadowDy);
        getDisplayNode()->addChild(shadow, -1);
    }
    // A record value of 0 or less leaves the member's default in place.
    if (data_->toughness > 0) toughness_ = data_->toughness;
    return true;
}

bool SceneObj::canBeAttacked() const {
    return toughness_ > 0 && (flags_ & FLAG_HITTABLE) != 0;
}

void SceneObj::beAttacked(GameObject* /*attacker*/) {
    if (toughness_ <= 0 || destroyed_) return;
    const int old = toughness_--;
    // With toughness 3 the first two hits (old 3 and 2) play the current state's action and return
    // to that state; the third (old 1) moves on. Toughness is then 0 and further hits are ignored.
    if (old > 1) {
        transferTo(state_);
        return;
    }
    int next = state_ + 1;
    // A next state equal to stateNum is no real state but the sign for destruction. With stateNum
    // 1 and state 0, the last hit gives 1: with FLAG_DROPS the rewards are rolled now, at the hit,
    // and the 1 is kept; without it the object returns to state 0 and stays.
    if (next >= data_->stateNum) {
        if (flags_ & FLAG_DROPS)
            lotto();
        else
            next = 0;
    }
    transferTo(next);
}

void SceneObj::handleActionAnimComplete() {
    // A real state is entered as usual. One past the last means the breaking animation has now
    // been seen to its end, and the object can go.
    if (nextState_ < data_->stateNum) {
        Reactor::handleActionAnimComplete();
        return;
    }
    acting_ = false;
    destroy();
    const Level* level = LevelManager::instance()->getLevel();
    // In an endless level, breaking such an object is what starts the mission.
    if (level && level->getType() == Level::ENDLESS) LevelManager::instance()->missionStart();
}

// ---- Traps --------------------------------------------------------------------------------

TrapObj::TrapObj(int id, const ReactorData& data, int moveAxis, int moveSpeed, int moveRange)
    : Reactor(id, data), moveAxis_(moveAxis), moveSpeed_(moveSpeed), moveRange_(moveRange) {}

TrapObj::~TrapObj() = default;

bool TrapObj::init(float x, float y, float z, int facing) {
    if (!Reactor::init(x, y, z, facing)) return false;
    Rect2D box;
    // Kept relative to the root bone; getAttackBox adds that bone's position later.
    if (sp::getBoudingBox(box, skeleton_.get(), kTrapSlot, BaseSprite::BOUNDING_BOX_ATTACK) == 0)
        attackBox_ = box;
    skill_ = Skill::makeSkill(data_->skillId);
    // Skill 0 is a trap without a strike and gives no warning; another id that yields no skill
    // does.
    if (!skill_ && data_->skillId != 0)
        ENG_LOGW(kTag, "trap %d: no skill %d; it strikes nothing", dataId_, data_->skillId);
    if (skill_) skill_->setSource(this);
    // The fixed point from which updateMove measures its offset.
    baseX_ = x;
    baseY_ = y;
    return true;
}

void TrapObj::handleActionEvent(const skel::Event& event) {
    if (event.name == BaseSprite::EVENT_NAME_ATTACK_BEGIN) {
        // Each strike is a cast of its own: its hit counts afresh.
        if (skill_) skill_->rStartCast();
        // A fresh number makes units hit by the previous strike eligible again. ATTACKING then
        // keeps the hit test running until the end event.
        nextAttackSeqno();
        attackFlags_ |= ATTACKING;
    } else if (event.name == BaseSprite::EVENT_NAME_ATTACK_END) {
        attackFlags_ &= ~ATTACKING;
    }
}

Rect2D TrapObj::getAttackBox() const {
    Rect2D box = attackBox_;
    // The root bone is read at each call, so the box follows an animation that moves the root.
    box.translate(x_ + (rootBone_ ? rootBone_->x : 0.0f), y_ + (rootBone_ ? rootBone_->y : 0.0f));
    return box;
}

void TrapObj::updateReactor() {
    GameScene* world = getScene();
    if (!skill_ || !isAttacking() || !world) return;
    const uint32_t seq = getAttackSeqno();
    const Rect2D box = getAttackBox();
    std::vector<Unit*> hostile;
    world->getOppositeUnits(this, hostile);
    for (Unit* unit : hostile) {
        // The test runs every frame of a strike, but a unit is hit once per strike. In strike 5 a
        // unit last hit in 4 passes and is recorded with 5, then is skipped until strike 6.
        if (unit->lastHitSeqno(getGuid()) >= seq || !unit->canBeAttacked()) continue;
        if (!box.intersects(unit->getBodyBox())) continue;
        unit->recordHit(getGuid(), seq);
        skill_->rAttack(unit);
    }
}

void TrapObj::updateMove() {
    if (moveAxis_ == 0) return;
    // The speed is a distance per update, not per second. With speed 4 and range 10 the offset
    // runs 4, 8, 10, 6, 2, 0 and then up again: each end is clamped before the direction turns, so
    // the trap cannot drift beyond its range.
    moveOffset_ += moveSpeed_;
    if (moveOffset_ >= moveRange_) {
        moveOffset_ = moveRange_;
        moveSpeed_ = -moveSpeed_;
    } else if (moveOffset_ <= 0) {
        moveOffset_ = 0;
        moveSpeed_ = -moveSpeed_;
    }
    if (moveAxis_ == 1)
        x_ = baseX_ + static_cast<float>(moveOffset_);
    else
        y_ = baseY_ + static_cast<float>(moveOffset_);
}

void TrapObj::update(float /*dt*/) {
    // The strike is tested at the position before this frame's move; the display is refreshed last
    // so that it shows the new one.
    updateReactor();
    updateMove();
    refreshDisplay();
}

// ---- Touch boxes --------------------------------------------------------------------------

TouchReactor::TouchReactor(int id, const ReactorData& data, float zReach)
    : Reactor(id, data), zReach_(zReach) {}

void TouchReactor::update(float dt) {
    refreshDisplay();
    // While the cooldown runs touching is not looked at, so a hero who leaves and returns within
    // it counts as never having left.
    if (cooldown_ > 0.0f) {
        cooldown_ -= dt;
        return;
    }
    const GameScene* world = getScene();
    const Unit* hero = world ? world->heroUnit() : nullptr;
    const bool touching = hero && std::fabs(hero->getPositionZ() - z_) <= zReach_ &&
                          hero->getBodyBox().intersects(getBodyBox());
    // Acts on the start of a touch, not for as long as it lasts: a hero who stays in the box must
    // step out, with the cooldown over, before it acts again. Both fields are set before act(),
    // which may open a plot or a panel.
    if (touching && !touched_) {
        touched_ = true;
        cooldown_ = COOLDOWN;
        act();
    } else if (!touching) {
        touched_ = false;
    }
}

GiftObj::GiftObj(int id, const ReactorData& data) : TouchReactor(id, data, kGiftReach) {}

GiftObj::~GiftObj() {
    removeListeners();
}

bool GiftObj::init(float x, float y, float z, int facing) {
    // For this type the record's lottoId holds the gift's number, not a list of draws.
    giftId_ = toInt(data_->lottoId);
    if (!Reactor::init(x, y, z, facing)) return false;
    if (eng::Engine* engine = eng::Engine::current()) {
        // Either purchase starts the plot and removes the box. The listeners capture this, so they
        // must be gone before the box is.
        auto bought = [this](eng::EventCustom*) {
            PlotManager::instance()->startChapter(PLOT_CHAPTER, true, 0.0f, {});
            destroy();
        };
        engine->eventHub().addCustom(kBuyPet, bought, this);
        engine->eventHub().addCustom(kBuyMars, bought, this);
        listening_ = true;
    }
    return true;
}

void GiftObj::removeListeners() {
    // Called from destroy and again from the destructor; the flag makes the second call do
    // nothing. The engine may already be gone by then, hence the check below.
    if (!listening_) return;
    listening_ = false;
    if (eng::Engine* engine = eng::Engine::current()) {
        engine->eventHub().removeCustom(kBuyPet, this);
        engine->eventHub().removeCustom(kBuyMars, this);
    }
}

void GiftObj::act() {
    const int gift = giftId_;
    PlotManager* plots = PlotManager::instance();
    // Once the plot has been played, the panel opens at once.
    if (plots->isPloted(PLOT_CHAPTER)) {
        GameContext::castGiftPanel(gift);
        return;
    }
    // The panel needs only the gift's id: the box may be gone when the plot
    // ends. A plot that does not start does not keep the gift from the hero.
    if (!plots->startChapter(PLOT_CHAPTER, true, 0.0f,
                             [gift] { GameContext::castGiftPanel(gift); }))
        GameContext::castGiftPanel(gift);
}

void GiftObj::destroy() {
    // Done first, so that a purchase announced after this point no longer reaches a box that is
    // leaving.
    removeListeners();
    Reactor::destroy();
}

void PointObj::openPortal() {
    // Goes straight to the next state's idle animation without playing an action, unlike
    // transferTo.
    state_ += 1;
    acting_ = false;
    playStateAnim(state_, false);
}

LotteryObj::LotteryObj(int id, const ReactorData& data) : TouchReactor(id, data, kLotteryReach) {}

void RewardSceneObj::destroy() {
    // The base has its own guard, but that would only leave the base call: without this one a
    // second destroy would mark and flush again.
    if (destroyed_) return;
    GameScene* world = getScene();
    // Read before the base destroy takes the object out of its scene.
    const SceneData* scene = world ? world->getCurrentSceneData() : nullptr;
    Reactor::destroy();
    if (!scene) {
        ENG_LOGW(kTag, "reward object %d: no current scene to mark", dataId_);
        return;
    }
    // Marked before the flush, so that the mark is there when the data is saved.
    if (GameContext::globalInfo) GameContext::globalInfo->setRewardScene(scene->scene);
    if (DataCenter* data = DataCenter::instance()) data->flush(false);
}

// ---- The factory --------------------------------------------------------------------------

Reactor* ReactorFactory::make(int reactorId, float x, float y, float z, int facing, int moveAxis,
                              int moveSpeed, int moveRange) {
    static int nextId = 10000;
    const ReactorData* data = ResourceManager::instance().getReactorData(reactorId);
    if (!data) {
        ENG_LOGW(kTag, "no reactor %d", reactorId);
        return nullptr;
    }
    // The number is used up only for a known type, so an unknown one leaves no gap. A failed init
    // still uses it.
    const int id = nextId;
    Reactor* r = nullptr;
    switch (data->type) {
        case 0:
            r = new Reactor(id, *data);
            break;
        case 1:
            r = new SceneObj(id, *data);
            break;
        case 2:
            // Only a trap takes the movement arguments; the other types ignore them.
            r = new TrapObj(id, *data, moveAxis, moveSpeed, moveRange);
            break;
        case 3:
            r = new GiftObj(id, *data);
            break;
        case 4:
            r = new PointObj(id, *data);
            break;
        case 5:
            r = new LotteryObj(id, *data);
            break;
        case 6:
            r = new RewardSceneObj(id, *data);
            break;
        default:
            ENG_LOGW(kTag, "reactor %d has an unknown type %d", reactorId, data->type);
            return nullptr;
    }
    ++nextId;
    // A separate step because init is virtual and would not reach the subclass from a constructor.
    // On failure the half-built object is deleted here and the caller gets null.
    if (!r->init(x, y, z, facing)) {
        delete r;
        return nullptr;
    }
    return r;
}

}  // namespace zib
