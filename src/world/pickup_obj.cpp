/*
 * Runs an item dropped in the battle from its creation to its removal. The hero is offered the
 * item during init(), so what follows is only show: ordinary items are thrown, fall, bounce and
 * glide to him, while souls skip the fall and steer to him at once. update() picks the step from
 * state_, which goes from dropping to collecting to removed. The steps share x_, y_ and the
 * speeds, and the sprite is placed from them.
 */
#include "world/pickup_obj.h"

#include <algorithm>
#include <atomic>
#include <cmath>
#include <cstdlib>

#include "app/game_context.h"
#include "data/game_options.h"
#include "data/resource_manager.h"
#include "engine/base/log.h"
#include "engine/core/node.h"
#include "engine/nodes/sprite.h"
#include "engine/nodes/trail.h"
#include "items/item.h"
#include "skeleton/skeleton_node.h"
#include "unit/player.h"
#include "unit/unit.h"
#include "world/game_scene.h"
#include "world/map.h"
#include "world/plat_form.h"

namespace zib {

namespace {

constexpr const char* kTag = "pickup";
constexpr const char* kSoulSkeleton = "hun_";
// The soul's trail.
constexpr float kTrailFade = 0.8f;
constexpr float kTrailMinSegment = 15.0f;
constexpr float kTrailStroke = 10.0f;
constexpr const char* kTrailTexture = "Screen/hp3.png";
// An ordinary item's icon is drawn at this share of its size.
constexpr float kIconScale = 0.6f;
// The throw: vertical and horizontal speed per unit of the throw factor,
// and the random spreads added to them.
constexpr float kThrowUp = 600.0f;
constexpr float kThrowSide = -300.0f;
constexpr long kThrowUpSpread = 300;
constexpr long kThrowSideSpread = 600;
// A fall never moves faster than this.
constexpr float kMaxFallSpeed = -1000.0f;
// A soul's start speed, and its flight speed per homing step.
constexpr double kSoulSpeed = 800.0;
constexpr double kRadToDeg = 57.29578;
constexpr double kSoulRotation = 110.0;
// Collected closer than 10 units (squared).
constexpr float kCollectDistance2 = 100.0f;
// State 2 fades out over this rise.
constexpr float kFadeHeight = 50.0f;
constexpr double kTwoPi = 6.283185307179586;
constexpr double kPi = 3.141592653589793;

std::atomic<int> nextPickupId{1000};

// Uniform in [0, n).
long randBelow(long n) {
    return lrand48() % n;
}

// Uniform in [0, 1).
double rand01() {
    return static_cast<double>(lrand48()) / 2147483648.0;
}

bool isSoul(int type) {
    return type == PickupObj::TYPE_SOUL_1 || type == PickupObj::TYPE_SOUL_2;
}

}  // namespace

PickupObj* PickupObjFactory::make(int itemId, int count, float x, float y, float z, float w,
                                  float scale) {
    // The counter gives each pickup made here its own number and so its own GUID. A refused init()
    // deletes the object at once and the caller gets null.
    auto* pickup = new PickupObj(nextPickupId.fetch_add(1));
    if (!pickup->init(itemId, count, x, y, z, w, scale)) {
        delete pickup;
        return nullptr;
    }
    return pickup;
}

PickupObj::PickupObj(int id) : Object(PICKUP, id) {}

PickupObj::~PickupObj() = default;

// init() runs before enterScene() has stored a scene, so the hero is then looked up in the global
// scene.
GameScene* PickupObj::world() const {
    return getScene() ? getScene() : GameContext::gameScene;
}

bool PickupObj::init(int itemId, int count, float x, float y, float /*z*/, float /*w*/,
                     float scale) {
    if (!Item::hasData(itemId)) {
        ENG_LOGW(kTag, "item %d has no data row: no pickup", itemId);
        return false;
    }
    GameScene* scene = world();
    Unit* hero = scene ? scene->heroUnit() : nullptr;
    if (!hero) {
        ENG_LOGW(kTag, "item %d x %d: no hero to pick it up", itemId, count);
        return false;
    }
    itemId_ = itemId;
    count_ = count;
    x_ = x;
    y_ = y + START_HEIGHT;
    // The row's own column (Item::getType counts normal items from 0).
    const int type = item_row::intOf(Item::getData(itemId), "type");

    if (isSoul(type)) {
        const std::string name = kSoulSkeleton + std::to_string(type);
        skel::SkeletonNode* soul = ResourceManager::instance().makeSkeletonAnimation(name, 0);
        if (soul) {
            soul->setAnimation(0, name, true);
            soul->setAnchorPoint({0.5f, 0.5f});
            sprite_ = soul;
        } else {
            // The reward still goes to the hero; the flight is unseen.
            ENG_LOGW(kTag, "item %d: soul skeleton \"%s\" is missing", itemId, name.c_str());
            sprite_ = eng::Node::create();
        }
        sprite_->setScale(scale);
        state_ = COLLECTING;
        // Gives 3 to 7. Besides shaping the flight, a value other than 0 is what sends
        // collecting() down the soul branch.
        homing_ = static_cast<int>(randBelow(5)) + 3;
        credit(hero);
        vx_ = static_cast<float>(randBelow(1600) - 800);
        // The vertical part is chosen so that the whole speed is about 800: a vx_ of 480 gives
        // sqrt(640000 - 230400) = 640. vx_ runs from -800 to 799, so the root never gets a
        // negative number. The sign below sends the soul towards the hero's height.
        const double up = std::floor(std::sqrt(kSoulSpeed * kSoulSpeed - double{vx_} * vx_));
        vy_ = static_cast<float>(hero->getPositionY() < y_ ? -up : up);
        trail_ = eng::Trail::create(kTrailFade, kTrailMinSegment, kTrailStroke,
                                    eng::Color3B{255, 255, 255}, kTrailTexture);
        if (trail_) trail_->setAutoUpdate(false);
    } else {
        eng::Sprite* icon = Item::getIcon(itemId);
        if (icon) {
            sprite_ = icon;
        } else {
            ENG_LOGW(kTag, "item %d: no icon", itemId);
            sprite_ = eng::Node::create();
        }
        sprite_->setAnchorPoint({0.5f, 0.0f});
        float factor = scale;
        // For money the scale sizes the icon and the throw uses factor 1; for other items the icon
        // size is fixed and the scale drives the throw.
        if (type == TYPE_MONEY) {
            sprite_->setScale(scale * kIconScale);
            factor = 1.0f;
        } else {
            sprite_->setScale(kIconScale);
        }
        credit(hero);
        state_ = DROPPING;
        // With factor 1 the upward speed is 600 to 899 and the sideways speed -300 to 299, so
        // either side is possible; with factor 2 the sideways range becomes -600 to -1.
        vy_ = factor * kThrowUp + static_cast<float>(randBelow(kThrowUpSpread));
        vx_ = factor * kThrowSide + static_cast<float>(randBelow(kThrowSideSpread));
    }

    // The world shows the trail, then the picture over it.
    if (trail_) setShadowNode(trail_.get());
    setDisplayNode(sprite_.get());

    // Measured before refreshDisplay() places the sprite, so the box is relative to the pickup;
    // getBodyBox() adds x_ and y_, which would otherwise count twice.
    const eng::Rect box = sprite_->boundingBox();
    bodyBox_ = Rect2D{box.minX(), box.minY(), box.maxX(), box.maxY()};
    refreshDisplay();
    return true;
}

void PickupObj::credit(Unit* hero) {
    // Once, here: however the pickup ends, the reward has been given.
    if (hero->addItem(itemId_, count_)) {
        ENG_LOGI(kTag, "pickup %d: item %d x %d credited to the hero", getId(), itemId_, count_);
    } else {
        ENG_LOGW(kTag, "pickup %d: item %d x %d refused by the hero (no room)", getId(), itemId_,
                 count_);
    }
}

void PickupObj::onEnterScene(const float* /*position*/) {
    if (GameScene* scene = getScene()) scene->enter(this);
}

void PickupObj::preExitScene() {
    if (GameScene* scene = getScene()) scene->exit(this);
}

Rect2D PickupObj::getBodyBox() const {
    Rect2D box = bodyBox_;
    box.translate(x_, y_);
    return box;
}

void PickupObj::destroy() {
    // The state is the guard: a second call returns here, so the scene is asked to remove the
    // pickup only once.
    if (state_ == REMOVED) return;
    state_ = REMOVED;
    if (GameScene* scene = getScene()) scene->removePickupObj(this);
}

void PickupObj::refreshDisplay() {
    if (sprite_) sprite_->setPosition(x_, y_);
}

// ---- The frame -------------------------------------------------------------------------

void PickupObj::update(float dt) {
    switch (state_) {
        case DROPPING:
            updateDropPhysics(dt);
            refreshDisplay();
            return;
        case COLLECTING: {
            GameScene* scene = getScene();
            Unit* hero = scene ? scene->heroUnit() : nullptr;
            if (!hero) {
                destroy();
                return;
            }
            if (!collecting(dt, hero)) return;
            ENG_LOGI(kTag, "pickup %d: item %d reaches the hero", getId(), itemId_);
            if (auto* player = dynamic_cast<Player*>(hero)) {
                // The sprite's position is relative to its parent, while the effect is given a
                // world position.
                eng::Node* parent = sprite_->parent();
                const eng::Vec2 at =
                    parent ? parent->convertToWorldSpace(sprite_->position()) : sprite_->position();
                player->playItemEffect(itemId_, at);
            }
            destroy();
            return;
        }
        default:
            updatePickPhysics(dt);
            return;
    }
}

bool PickupObj::collecting(float dt, Unit* hero) {
    // A zero Y offset means no aim point has been picked yet. It is then kept, so the target moves
    // with the hero without jittering: a body 60 wide and 100 high gives x from -30 to 30 and y
    // from 30 to 70.
    if (targetOffsetY_ == 0.0f) {
        const Rect2D body = hero->getBodyBox();
        targetOffsetX_ = static_cast<float>(body.width() * (rand01() - 0.5));
        targetOffsetY_ = static_cast<float>(body.height() * (0.3 + 0.4 * rand01()));
    }
    targetX_ = hero->getPositionX() + targetOffsetX_;
    targetY_ = hero->getPositionY() + targetOffsetY_;
    if (homing_ != 0) {
        updateFollow(dt, hero);
        const eng::Rect box = sprite_->boundingBox();
        const Rect2D picture{box.minX(), box.minY(), box.maxX(), box.maxY()};
        return hero->getBodyBox().intersectsOrTouches(picture);
    }
    autoPickup(dt, hero);
    // The distance below is read from the sprite, so the sprite has to be moved first.
    refreshDisplay();
    const float dx = targetX_ - sprite_->positionX();
    const float dy = targetY_ - sprite_->positionY();
    return dx * dx + dy * dy < kCollectDistance2;
}

void PickupObj::land(float h) {
    vy_ = BOUNCE_SPEED;
    // In groundY_ 0 stands for no ground found yet, so ground at height 0 is stored as
    // EMPTY_GROUND instead.
    groundY_ = h == 0.0f ? EMPTY_GROUND : h;
    y_ = groundY_;
}

void PickupObj::updateDropPhysics(float dt) {
    vy_ -= physics::env::gravity * dt;
    // The limit applies to the step, not to vy_ itself: at 1/60 s a fall covers at most about 16.7
    // units a frame.
    y_ += std::max(vy_, kMaxFallSpeed) * dt;
    // Ground is known after the first landing, so sideways motion and platform tests are over;
    // coming down to it again starts the collecting.
    if (groundY_ != 0.0f) {
        if (y_ <= groundY_) state_ = COLLECTING;
        return;
    }
    GameScene* scene = getScene();
    if (vx_ != 0.0f) {
        x_ += vx_ * dt;
        if (scene) scene->trimXZ(x_, z_);
    }
    // Once a slope is held no other platform is tested. Its height is asked again each frame
    // because the pickup keeps drifting sideways.
    if (platform_) {
        const float h = platform_->getYPos(x_);
        if (y_ < h) land(h);
        return;
    }
    const Map* map = scene ? scene->getMap() : nullptr;
    const Rect2D body = getBodyBox();
    PlatForm* hit = nullptr;
    if (map) {
        PlatForm* ground = map->getGroundPlatform();
        if (ground && body.intersectsOrTouches(ground->getBodyBox())) hit = ground;
        if (!hit)
            for (PlatForm* p : map->getPlatforms())
                if (body.intersectsOrTouches(p->getBodyBox())) {
                    hit = p;
                    break;
                }
    }
    if (hit) {
        if (hit->isPolyline()) {
            // A slope is followed until the pickup drops below it.
            platform_ = hit;
        } else {
            land(hit->getBodyBox().maxY);
        }
        return;
    }
    // Below height 0 with nothing hit: vy_ is not replaced as in land(), so there is no bounce
    // before collecting.
    if (y_ < 0.0f) groundY_ = y_ = EMPTY_GROUND;
}

void PickupObj::autoPickup(float dt, Unit* /*hero*/) {
    // Covers 1/n of what is left, which makes even steps towards a still target: 30 units with n =
    // 3 go 10, 10, then the last 10 by direct assignment.
    const int n = approachFrames_;
    if (n > 1) {
        x_ += (targetX_ - x_) / static_cast<float>(n);
        y_ += (targetY_ - y_) / static_cast<float>(n);
    } else {
        x_ = targetX_;
        y_ = targetY_;
    }
    // Counted in sixtieths of a second: a 1/30 s frame takes off 2, so the glide lasts about as
    // long at that lower frame rate.
    approachFrames_ = n - static_cast<int>(std::lround(dt * 60.0f));
}

void PickupObj::updateFollow(float dt, Unit* /*hero*/) {
    const double k = homing_ * 0.1;
    x_ += vx_ * dt;
    y_ += vy_ * dt;
    refreshDisplay();
    if (trail_) {
        trail_->setPosition(sprite_->position());
        trail_->update(dt);
    }
    double a1 = std::atan2(double{vy_}, double{vx_});
    double a2 = std::atan2(double{targetY_} - y_, double{targetX_} - x_);
    if (a1 < 0.0) a1 += kTwoPi;
    if (a2 < 0.0) a2 += kTwoPi;
    double mid = (a1 + a2) / 2.0;
    double diff = std::fabs(a1 - a2);
    if (diff > kPi) {
        mid -= kPi;
        diff -= kPi;
    }
    // For angles within pi of each other, k weights the larger and 1 - k the smaller: 1.0 and 2.0
    // rad with homing_ 3 give 1.5 + 1.0 * (0.3 - 0.5) = 1.3.
    const double heading = mid + diff * (k - 0.5);
    sprite_->setRotation(static_cast<float>(-(heading * kRadToDeg) - kSoulRotation));
    const double speed = std::trunc((k + 0.7) * kSoulSpeed);
    vx_ = static_cast<float>(speed * std::cos(heading));
    vy_ = static_cast<float>(speed * std::sin(heading));
}

void PickupObj::updatePickPhysics(float dt) {
    y_ += vy_ * dt;
    // Height 0 is opaque, 25 gives 127 and 50 gives 0. The clamps keep the value within 0 to 255
    // for the cast, since a negative y_ would give more than 255.
    const float fade = std::max(0.0f, (1.0f - y_ / kFadeHeight) * 255.0f);
    if (sprite_) sprite_->setOpacity(static_cast<uint8_t>(std::min(fade, 255.0f)));
    if (y_ > kFadeHeight) destroy();
}

void PickupObj::updateIdlePhysics(float dt) {
    y_ += vy_ * dt;
    if (y_ < 0.0f) {
        y_ = 0.0f;
        vy_ = 10.0f;
    } else if (y_ > 10.0f) {
        y_ = 10.0f;
        vy_ = -10.0f;
    }
}

}  // namespace zib
