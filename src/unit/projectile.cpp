/*
 * Runs projectiles from creation to removal: it waits out a fire delay, moves them, tests their
 * box against enemies, works out damage and drives their picture or skeleton. The factory builds
 * the kind named by the data and calls init(), which copies what is needed from the owner;
 * startCast() or startCastPrc() then supplies the damage values. After the delay, update() runs
 * the behavior, the hit test and the display in that order. Hits are grouped into rounds by the
 * attack sequence number: a target stores the number that last struck it, and incHitTimes() opens
 * a new round. The subclasses differ mainly in what opens a round and what ends the projectile.
 */
#include "unit/projectile.h"

#include <algorithm>
#include <climits>
#include <cmath>
#include <cstdlib>
#include <vector>

#include "app/game_context.h"
#include "app/game_node.h"
#include "data/game_options.h"
#include "data/projectile_data.h"
#include "data/resource_manager.h"
#include "data/unit_data.h"
#include "engine/base/log.h"
#include "engine/nodes/sprite.h"
#include "hero/char_info.h"
#include "skeleton/skeleton_node.h"
#include "unit/base_sprite.h"
#include "unit/projectile_behavior.h"
#include "unit/skill.h"
#include "unit/sp.h"
#include "unit/sprite_event.h"
#include "unit/unit_sprite.h"
#include "util/utils.h"
#include "world/camera.h"
#include "world/game_scene.h"
#include "world/map.h"
#include "world/plat_form.h"

namespace zib {

namespace {

constexpr const char* kTag = "projectile";
constexpr const char* kShakePrefix = "camera_shake";
constexpr const char* kRingAnim = "ring";
// A mob with this bit takes 1 point per hit, whatever the attack, percentage or round.
constexpr int kMobFlagOnePoint = 0x2;
// The hit type a projectile's hit hands its target.
constexpr int kHitType = 4;
// Floor for the length of a shake event: one that carries 0 still shakes for 0.2.
constexpr float kMinShakeSeconds = 0.2f;

// Casting a NaN or an out-of-range double to an integer is undefined, so NaN becomes 0 and the
// rest is clamped just inside the int64 range before the cast.
int64_t truncate64(double v) {
    if (!(v == v)) return 0;
    return static_cast<int64_t>(std::clamp(v, -9.0e18, 9.0e18));
}

// "skeleton|animation": the two parts (the second may be empty).
void splitSprite(const std::string& sprite, std::string& skeleton, std::string& animation) {
    // With no bar, find() gives npos and substr(0, npos) takes the whole text as the skeleton
    // name.
    const size_t bar = sprite.find('|');
    skeleton = sprite.substr(0, bar);
    animation = bar == std::string::npos ? std::string() : sprite.substr(bar + 1);
}

// rfind() with position 0 can match only at the very start, so the rest of the string is not
// searched.
bool startsWith(const std::string& s, const char* prefix) {
    return s.rfind(prefix, 0) == 0;
}

}  // namespace

// ---- Projectile ---------------------------------------------------------------------

Projectile::Projectile(int id, const ProjectileData& data)
    : GameObject(PROJECTILE, id), data_(&data) {
    // One past the current number, so updateAttack() finds seq below startSeq_ and hits nothing
    // until a first round is opened. data_ is kept as a pointer, so the data record must outlive
    // the projectile.
    startSeq_ = getAttackSeqno() + 1;
}

Projectile::~Projectile() = default;

Unit* Projectile::getOwner() const {
    return owner_.get();
}

// Copies the owner's crit rate, camp, facing and buff values at launch, so later changes to the
// owner do not alter this shot. On false the object may be half built and must be discarded, as
// the factory does.
bool Projectile::init(Unit* owner, float x, float y, float z) {
    if (!owner) return false;
    const ProjectileData& d = *data_;
    owner_ = UnitRef(owner);
    crtRate_ = owner->crtRate();
    setCamp(owner->getCamp());
    facing_ = owner->getFacing() == FACING_LEFT ? FACING_LEFT : FACING_RIGHT;
    ownerAttackedBuff_[0] = owner->attackedBuffTrigger;
    ownerAttackedBuff_[1] = owner->attackedBuffLevel;
    ownerAttackedBuff_[2] = owner->attackedBuffValue;
    flags_ = d.flags;
    isBreak_ = d.isBreak;
    spriteName_ = d.sprite;
    kind_ = d.type;
    zTolerance_ = d.zTolerance != 0.0f ? d.zTolerance : physics::combat::zTolerance;
    traceDur_ = d.traceDur;
    // The cast to unsigned turns -1 into the largest value, which the round comparisons then treat
    // as endless.
    hitTimes_ = static_cast<uint32_t>(d.hitTimes);
    // The delay is never left at 0, because play() is called from the countdown in update(); a
    // zero delay would skip it and the display would stay hidden.
    fireDelay_ = d.fireDelay != 0.0f ? d.fireDelay : ONE_FRAME;
    // The owner's position replaces the x and y passed in. Only the x offset is multiplied by the
    // facing, so it swaps sides with the owner while the height stays the same.
    if (hasFlag(FLAG_OWNER_OFFSET)) {
        x = owner->getPositionX() + static_cast<float>(d.xoff) * static_cast<float>(facing_);
        y = owner->getPositionY() + static_cast<float>(d.yoff);
    }
    x_ = x;
    y_ = y;
    z_ = z;
    ownerIsHero_ = owner->isHero();

    GameNode* display = GameNode::create();
    if (!display) return false;
    display->setVisible(false);
    display->setScale(d.scale);
    setDisplayNode(display);
    // Must follow setDisplayNode() and setScale(): it rewrites the x scale with the sign of the
    // facing, and without a node it would only store the value.
    setFacing(facing_);

    behavior_ = ProjectileBehavior::make(d.behavior);
    if (behavior_) behavior_->init(this);
    refreshDisplay();
    return true;
}

// Sets up damage from an attack value. The hero's passive bonus is worked out here once, from the
// combo count and ground contact at the cast, so a later combo does not raise the damage of a shot
// in flight.
void Projectile::startCast(int baseAttack, float factor, int hits) {
    if (!hasFlag(FLAG_KEEP_FACING)) setFacing(facing_);
    if (hasFlag(FLAG_HARMLESS)) return;
    baseAttack_ = baseAttack;
    factor_ = factor;
    hits_ = std::max(hits, 1);
    Unit* owner = getOwner();
    if (ownerIsHero_ && owner && GameContext::charInfo) {
        const GameScene* world = owner->getScene();
        factor_ *= 1.0f + GameContext::charInfo->getPassiveSkillAttackPct(
                              world ? world->getComboCount() : 0, owner->onGround);
    }
}

// Sets up damage as a percentage of the target's maximum health; the hero's passive bonus is not
// applied in this mode.
void Projectile::startCastPrc(float percent, int hits) {
    if (!hasFlag(FLAG_KEEP_FACING)) setFacing(facing_);
    percentMode_ = true;
    if (hasFlag(FLAG_HARMLESS)) return;
    factor_ = percent;
    hits_ = std::max(hits, 1);
}

// The order of the tests matters: a one-point mob takes 1 even in percentage mode or when the
// rounds are used up.
int Projectile::calcDamage(Unit* target) {
    if (!target) return 0;
    if (target->isMob()) {
        const MobData* mob = target->getMobData();
        if (mob && (mob->flags & kMobFlagOnePoint)) return 1;
    }
    // Unsigned, so a budget of -1 never runs out.
    if (getAttackSeqno() - startSeq_ >= hitTimes_) return 0;
    // With factor_ 5 and a maximum health of 2000 the damage is 100. Armor and the random spread
    // play no part here.
    if (percentMode_)
        return clampToInt(truncate64(static_cast<double>(factor_) * target->maxHp() / 100.0));
    // Armor is shared out over the hits of the cast, and a fifth of the attack, at least 1,
    // remains however high the armor. With attack 100, armor 50 and 2 hits: share 25, floor 20, so
    // 75 is spread over 90 to 110 percent, giving 67 to 82 before factor_. With armor 400 the
    // floor of 20 is used instead.
    const int64_t base = baseAttack_;
    const int64_t share = target->armor() / std::max(hits_, 1);
    const int64_t floor = std::max<int64_t>(1, truncate64(0.2 * static_cast<double>(base)));
    const int64_t raw = std::max(base - share, floor) * (90 + lrand48() % 21) / 100;
    return clampToInt(truncate64(static_cast<double>(raw) * factor_));
}

void Projectile::attack(Unit* target) {
    if (!target) return;
    ++hitCount_;
    int damage = calcDamage(target);
    bool crit = false;
    // The roll is 0.001 to 1.000 and crtRate_ counts in steps of 0.0005, so 200 gives about one
    // crit in ten and 2000 makes every hit one. The 1.5 is truncated, so a damage of 1 stays 1 but
    // is still shown as a crit.
    if (damage > 0 && static_cast<double>(lrand48() % 1000 + 1) * 0.001 <=
                          static_cast<double>(crtRate_) * 0.0005) {
        crit = true;
        damage = clampToInt(truncate64(static_cast<double>(damage) * 1.5));
    }
    const ProjectileData& d = *data_;
    if (!d.hit.empty())
        target->playHit(d.hit, 1.0f,
                        static_cast<float>(Hit::calcRotate(6, static_cast<int>(getAttackSeqno()))),
                        false, "");
    GameScene* world = getScene();
    if (world) world->incComboNumber(getCamp());
    if (UnitSprite* sprite = target->getSprite()) sprite->playDamageNumber(damage, crit);
    target->handleBeAttacked(this, damage, static_cast<float>(d.xforce),
                             static_cast<float>(d.yforce), kHitType, 0.0f, 0.0f, isBreak_, true,
                             true);
    if (d.buffId != 0) target->triggerBuffBeHurt(getOwner(), d.buffId, 0);
    // The data holds thousandths: 200 is passed on as 0.2.
    if (d.timeScaleDuration > 0.0f && world)
        world->setUnitsTimeScale(d.timeScaleDuration / 1000.0f, 0.0f);
}

// Reached from animation ends, used-up rounds and failed explosions, so the flag keeps the removal
// to a single request. update() and updateAttack() go on reading members after it, so the removal
// must leave the object alive until they return.
void Projectile::destroy() {
    if (destroyed_) return;
    destroyed_ = true;
    if (GameScene* world = getScene()) world->removeProjectile(this);
}

void Projectile::updatePhysics(float dt) {
    if (behavior_) behavior_->update(dt);
}

void Projectile::play() {
    if (eng::Node* node = getDisplayNode()) node->setVisible(true);
}

// While the delay runs there is no movement and no hit test, and the frame that ends it returns
// too. With a delay of 0.05 and frames of 0.016 the fourth frame calls play() and the fifth is the
// first to move.
void Projectile::update(float dt) {
    if (fireDelay_ > 0.0f) {
        fireDelay_ -= dt;
        if (fireDelay_ <= 0.0f) {
            fireDelay_ = 0.0f;
            play();
        }
        return;
    }
    // Repeated hits are timed from the first one. With an interval of 0.25 and frames of 0.1 the
    // timer goes to 0.15, then 0.05, and the third frame opens a new round. Time left over is
    // dropped, since the timer restarts at the full interval.
    if (hasFlag(FLAG_REHIT) && hitOnce_) {
        if (dt >= reHitTimer_) {
            incHitTimes();
            reHitTimer_ = data_->interval;
        } else {
            reHitTimer_ -= dt;
        }
    }
    updatePhysics(dt);
    updateAttack();
    refreshDisplay();
}

// Opens a round, which lets targets already struck be hit again. The number is advanced before the
// test because, ahead of the first round, the unsigned difference from startSeq_ would wrap to a
// huge value. With hitTimes_ 3 and the destroy flag, three rounds open and the fourth call
// destroys the projectile.
void Projectile::incHitTimes() {
    nextAttackSeqno();
    if (hasFlag(FLAG_DESTROY_AFTER_HITS) && getAttackSeqno() - startSeq_ >= hitTimes_) destroy();
}

// Strikes what the first hit box touches, at most once per target and round. A box with almost no
// area, such as one not yet set by an animation event, hits nothing.
void Projectile::updateAttack() {
    GameScene* world = getScene();
    if (!world || destroyed_ || world->battleState == GameScene::COMPLETE || hasFlag(FLAG_HARMLESS))
        return;
    const uint32_t seq = getAttackSeqno();
    if (seq < startSeq_ || seq - startSeq_ > hitTimes_) return;
    const std::vector<HitBox>& boxes = getHitBoxes();
    if (boxes.empty()) return;
    const Rect2D box = boxes.front().rect;
    if (box.width() * box.height() < 0.1f) return;

    bool hit = false;
    std::vector<Unit*> hostile;
    world->getOppositeUnits(this, hostile);
    for (Unit* unit : hostile) {
        // attack() can destroy the projectile, so the flag is looked at again before the next
        // target.
        if (destroyed_) break;
        // Most units stand far from the box: their bounds turn them away
        // before the costlier tests.
        if (!box.intersects(unit->getHitBounds())) continue;
        if (unit->lastHitSeqno(getGuid()) >= seq || !unit->canBeAttacked()) continue;
        for (const HitBox& h : unit->getHitBoxes()) {
            if (!box.intersects(h.rect)) continue;
            // Recorded before attack(), so the target already counts as struck in this round while
            // the hit is being handled. The break below keeps a target with several boxes from
            // being hit more than once.
            unit->recordHit(getGuid(), seq);
            attack(unit);
            hit = true;
            break;
        }
    }
    // Attackable objects react only to the hero's shots. They go through their own handler without
    // calcDamage(), and they do not set hit, so striking one does not start the repeat timer.
    if (ownerIsHero_ && !destroyed_) {
        std::vector<GameObject*> objects;
        world->getAttackableObject(this, objects);
        for (GameObject* object : objects) {
            if (object->lastHitSeqno(getGuid()) >= seq || !object->canBeAttacked()) continue;
            for (const HitBox& h : object->getHitBoxes()) {
                if (!box.intersects(h.rect)) continue;
                object->recordHit(getGuid(), seq);
                object->handleBeAttacked(this);
                break;
            }
        }
    }
    if (hit && hasFlag(FLAG_REHIT) && !hitOnce_) {
        hitOnce_ = true;
        reHitTimer_ = data_->interval;
    }
}

void Projectile::setFacing(int facing) {
    // Compared before facing_ is overwritten; calling with the present facing clears the flag.
    facingChanged_ = facing != facing_;
    facing_ = facing == FACING_LEFT ? FACING_LEFT : FACING_RIGHT;
    // fabs() drops any sign in the data's scale, so the facing alone decides the mirroring.
    if (eng::Node* node = getDisplayNode())
        node->setScaleX(std::fabs(data_->scale) * (facing_ == FACING_LEFT ? -1.0f : 1.0f));
}

// bodyBox_ is stored relative to the projectile, as if facing right. Facing left swaps and negates
// the x edges so that minX stays the smaller: 10 to 40 becomes -40 to -10, and at x_ 200 the
// result is 160 to 190.
Rect2D Projectile::getBodyBox() const {
    Rect2D box = bodyBox_;
    if (facing_ != FACING_RIGHT)
        box = Rect2D{-bodyBox_.maxX, bodyBox_.minY, -bodyBox_.minX, bodyBox_.maxY};
    box.translate(x_, y_);
    return box;
}

// A null position keeps the place that init() chose.
void Projectile::onEnterScene(const float* position) {
    if (position) {
        x_ = position[0];
        y_ = position[1];
        z_ = position[2];
    }
    if (GameScene* world = getScene()) world->enter(this);
    refreshDisplay();
}

void Projectile::preExitScene() {
    if (GameScene* world = getScene()) world->exit(this);
}

void Projectile::refreshDisplay() {
    if (eng::Node* node = getDisplayNode()) node->setPosition(getViewX(), getViewY());
}

// The strength gives 0, 3 or 6 and the axis adds 0, 1 or 2, so levels run from 0 to 8:
// "camera_shake_light_x" is 1, "camera_shake_medium_y" is 5, and a name without a strength counts
// as heavy.
int Projectile::cameraShakeLevel(const std::string& name) {
    // The min() keeps substr() from throwing when the name is shorter than the prefix.
    std::string rest = name.substr(std::min(name.size(), std::string(kShakePrefix).size()));
    int level = 6;
    if (startsWith(rest, "_light")) {
        level = 0;
        rest = rest.substr(6);
    } else if (startsWith(rest, "_medium")) {
        level = 3;
        rest = rest.substr(7);
    } else if (startsWith(rest, "_heavy")) {
        rest = rest.substr(6);
    }
    if (startsWith(rest, "_x"))
        level += 1;
    else if (startsWith(rest, "_y"))
        level += 2;
    return level;
}

// ---- The picture ----------------------------------------------------------------------

bool NormalProjectile::init(Unit* owner, float x, float y, float z) {
    if (!Projectile::init(owner, x, y, z)) return false;
    const std::string file = "projectile/" + spriteName_ + ".png";
    picture_ = eng::Sprite::create(file);
    if (!picture_) {
        ENG_LOGW(kTag, "projectile %d: picture \"%s\" is missing", data_->id, file.c_str());
        return false;
    }
    getDisplayNode()->addChild(picture_);
    const eng::Rect r = picture_->boundingBox();
    // The picture's own bounds serve as the hit box for the whole flight.
    bodyBox_ = Rect2D{r.minX(), r.minY(), r.maxX(), r.maxY()};
    return true;
}

void NormalProjectile::play() {
    Projectile::play();
    // A still picture sends no attack events, so the first round is opened as soon as it appears.
    incHitTimes();
}

// ---- Skeleton kinds ----------------------------------------------------------------------

AnimProjectile::~AnimProjectile() {
    // Both listeners hold a raw this. The skeleton may be kept alive by other references, so they
    // are cleared before the projectile goes.
    if (skeleton_) {
        skeleton_->setCompleteListener(nullptr);
        skeleton_->setEventListener(nullptr);
    }
}

bool AnimProjectile::init(Unit* owner, float x, float y, float z) {
    if (!Projectile::init(owner, x, y, z)) return false;
    std::string name;
    splitSprite(spriteName_, name, animName_);
    skel::SkeletonNode* skeleton = ResourceManager::instance().makeSkeletonAnimation(name, 0);
    if (!skeleton) {
        ENG_LOGW(kTag, "projectile %d: skeleton \"%s\" is missing", data_->id, name.c_str());
        return false;
    }
    skeleton_ = skeleton;
    getDisplayNode()->addChild(skeleton);
    skeleton->setCompleteListener([this](int track, int) { animEndListener(track); });
    skeleton->setEventListener([this](int, const skel::Event& e) { handleEvent(e); });
    return true;
}

void AnimProjectile::play() {
    Projectile::play();
    // No round is opened here: the hit test stays idle until the animation sends its attack event.
    if (skeleton_) skeleton_->setAnimation(0, animName_, loops());
}

const std::vector<HitBox>& AnimProjectile::getHitBoxes() {
    // The list is rebuilt at each call, so a returned reference shows the newest box; callers that
    // need a fixed one copy the rect, as updateAttack() does.
    hitBoxes_.assign(1, HitBox{"", getBodyBox()});
    return hitBoxes_;
}

void AnimProjectile::animEndListener(int track) {
    if (track == 0) destroy();
}

void AnimProjectile::handleEvent(const skel::Event& event) {
    if (event.name == BaseSprite::EVENT_NAME_ATTACK_BEGIN) {
        // A missing text names no slot: the box stays as it was.
        if (event.string && skeleton_) {
            Rect2D box;
            if (sp::getBoudingBox(box, skeleton_.get(), *event.string,
                                  BaseSprite::BOUNDING_BOX_ATTACK) == 0)
                bodyBox_ = box;
        }
        // Comes after the box is replaced, so the new round is tested with the new shape. A failed
        // lookup still opens the round with the old box, while a budget of 0 opens none.
        if (hitTimes_ != 0) incHitTimes();
    } else if (event.name == BaseSprite::EVENT_NAME_SOUND) {
        SpriteEvent sound;
        sound.type = SpriteEvent::SOUND;
        sound.intValue = event.intValue;
        sound.floatValue = event.floatValue;
        sound.text = event.string.value_or("");
        handleSound(sound);
    } else if (startsWith(event.name, kShakePrefix)) {
        GameScene* world = getScene();
        if (Camera* camera = world ? world->getCamera() : nullptr)
            camera->shake(cameraShakeLevel(event.name),
                          std::max(event.floatValue, kMinShakeSeconds), false);
    }
}

// A looping animation completes on each pass, so completion must not destroy this kind as it does
// its base.
void AnimLoopProjectile::animEndListener(int /*track*/) {}

// ---- Exploding ---------------------------------------------------------------------------

bool AnimExplodeProjectile::init(Unit* owner, float x, float y, float z) {
    if (!AnimProjectile::init(owner, x, y, z)) return false;
    Rect2D box;
    if (sp::getBoudingBox(box, skeleton_.get(), BaseSprite::BOUNDING_BOX_BATTACK,
                          BaseSprite::BOUNDING_BOX_BATTACK) == 0)
        bodyBox_ = box;
    exploding_ = 0;
    return true;
}

void AnimExplodeProjectile::play() {
    // Calls the base play() rather than AnimProjectile's, because this kind flies with a fixed
    // animation instead of the one named in the data.
    Projectile::play();
    if (skeleton_) skeleton_->setAnimation(0, FLY_ANIM_NAME, true);
    incHitTimes();
}

void AnimExplodeProjectile::update(float dt) {
    // Once exploding, the shot neither moves nor hits; only the end of the blast animation remains
    // to remove it.
    if (exploding_) return;
    // Read before the base update, which may itself start the projectile; the platform test is
    // then left to the following frame.
    const bool waiting = !isPlaying();
    Projectile::update(dt);
    if (!waiting && !exploding_ && !isDestroyed() && touchesPlatform()) explode();
}

// The first hit sets off the blast, but the loop in updateAttack() goes on, so other enemies
// touching the box in the same frame are struck too.
void AnimExplodeProjectile::attack(Unit* target) {
    Projectile::attack(target);
    explode();
}

void AnimExplodeProjectile::animEndListener(int track) {
    // The flying loop also completes on track 0, hence the test of exploding_.
    if (track == 0 && exploding_) destroy();
}

void AnimExplodeProjectile::explode() {
    if (exploding_) return;
    exploding_ = 1;
    // Undoes any turn the display took in flight, so the blast plays upright.
    if (eng::Node* node = getDisplayNode()) node->setRotation(0.0f);
    // Without a blast animation no completion would follow and update() would stay idle, so the
    // shot is removed at once.
    if (!skeleton_ || !skeleton_->hasAnimation(EXPLODE_ANIM_NAME)) {
        destroy();
        return;
    }
    // From here a completion on track 0 destroys the projectile, so the flying loop is taken off
    // the track first.
    skeleton_->clearTrack(0);
    skeleton_->setAnimation(0, EXPLODE_ANIM_NAME, false);
}

bool AnimExplodeProjectile::touchesPlatform() {
    const GameScene* world = getScene();
    const Map* map = world ? world->getMap() : nullptr;
    if (!map) return false;
    const std::vector<HitBox>& boxes = getHitBoxes();
    if (boxes.empty()) return false;
    const Rect2D box = boxes.front().rect;
    for (const PlatForm* p : map->getPlatforms())
        if (p && box.intersects(p->getBodyBox())) return true;
    // The ground is held apart from the platform list and needs its own test.
    const PlatForm* ground = map->getGroundPlatform();
    return ground && box.intersects(ground->getBodyBox());
}

// ---- Following a target ------------------------------------------------------------------

AnimFollowTargetProjectile::~AnimFollowTargetProjectile() = default;

bool AnimFollowTargetProjectile::init(Unit* owner, float x, float y, float z) {
    if (!AnimProjectile::init(owner, x, y, z)) return false;
    // A second node built on the same skeleton data, so the ring can loop while the main skeleton
    // stays hidden. It is optional: if it cannot be made, the projectile works without it.
    ring_ = skel::SkeletonNode::create(skeleton_->skeletonData());
    if (ring_) {
        ring_->setVisible(false);
        getDisplayNode()->addChild(ring_.get());
    }
    return true;
}

void AnimFollowTargetProjectile::play() {
    // The main skeleton gets no animation until fire(), so it sends no attack event to open a
    // round during the follow phase.
    if (skeleton_) skeleton_->setVisible(false);
    Projectile::play();
    if (ring_) {
        ring_->setVisible(true);
        ring_->setAnimation(0, kRingAnim, true);
    }
    // The follow phase shows it.
    if (eng::Node* node = getDisplayNode()) node->setVisible(false);
}

// Ends the follow phase, and works once. The animation is played without looping because its
// completion is what removes the projectile; an empty name falls back to the flying animation.
void AnimFollowTargetProjectile::fire() {
    if (fired_) return;
    fired_ = true;
    if (ring_) ring_->setVisible(false);
    if (!skeleton_) {
        destroy();
        return;
    }
    if (eng::Node* node = getDisplayNode()) node->setVisible(true);
    skeleton_->setVisible(true);
    skeleton_->setAnimation(
        0, animName_.empty() ? std::string(AnimExplodeProjectile::FLY_ANIM_NAME) : animName_,
        false);
}

void AnimFollowTargetProjectile::animEndListener(int track) {
    if (track == 0 && fired_) destroy();
}

// ---- The factory -------------------------------------------------------------------------

Projectile* ProjectileFactory::make(int projectileId, Unit* owner, float x, float y, float z) {
    static int nextId = 100;
    const ProjectileData* data = ResourceManager::instance().getProjectileData(projectileId);
    if (!data) {
        ENG_LOGW(kTag, "no projectile %d", projectileId);
        return nullptr;
    }
    Projectile* p = nullptr;
    const int id = nextId;
    switch (data->type) {
        case 0:
            p = new NormalProjectile(id, *data);
            break;
        case 1:
            p = new AnimProjectile(id, *data);
            break;
        case 2:
            p = new AnimLoopProjectile(id, *data);
            break;
        case 3:
            p = new AnimExplodeProjectile(id, *data);
            break;
        case 4:
            p = new AnimFollowTargetProjectile(id, *data);
            break;
        default:
            ENG_LOGW(kTag, "projectile %d has an unknown kind %d", projectileId, data->type);
            return nullptr;
    }
    // Ids are used up only for known kinds; a projectile whose init() fails still consumes one.
    ++nextId;
    if (!p->init(owner, x, y, z)) {
        delete p;
        return nullptr;
    }
    return p;
}

}  // namespace zib
