/*
 * Builds rectangular areas from map objects and steps them against the hero.
 * InteractionArea::update first settles whether he is outside, just entered or inside and tells
 * the behaviour of a change, then runs the behaviour's frame and last the hit cooldown, so an
 * entry can move him before a hit is decided. Hero and world are looked up afresh at each use;
 * between frames just the presence state is kept.
 */
#include "world/interaction_area.h"

#include "app/game_context.h"
#include "data/game_options.h"
#include "data/skill_data.h"
#include "engine/base/log.h"
#include "engine/nodes/shape.h"
#include "unit/skill.h"
#include "unit/unit.h"
#include "unit/unit_physics.h"
#include "world/camera.h"
#include "world/game_object.h"
#include "world/game_scene.h"
#include "world/map.h"
#include "world/portal.h"

namespace zib {

namespace {

constexpr const char* kTag = "area";
constexpr int kZDebugBox = 1;

}  // namespace

// ---- The teleport --------------------------------------------------------------------

bool TransInteractionAreaBehavior::init(const std::string& params) {
    target_ = params;
    timer_ = 0.0f;
    return true;
}

void TransInteractionAreaBehavior::update(float dt) {
    if (timer_ > 0.0f) timer_ = std::max(0.0f, timer_ - dt);
}

void TransInteractionAreaBehavior::handleBodyEnter() {
    GameScene* world = GameContext::gameScene;
    Unit* hero = getArea()->getTarget();
    // A missing scene, map or portal is passed on as null, so the one test below catches each
    // case.
    Map* map = world ? world->getMap() : nullptr;
    Portal* portal = map ? map->getPortal(target_) : nullptr;
    if (!hero || !portal) {
        ENG_LOGW(kTag, "teleport to portal \"%s\": the map has no such portal", target_.c_str());
        return;
    }
    // Speed along x and the platform belong to the place he leaves, so neither may follow him to
    // the portal.
    if (UnitPhysics* physics = hero->getPhysics()) physics->vx = 0.0f;
    hero->standPlatform = nullptr;
    hero->setPosTo(portal->getPositionX(), portal->getPositionY());
    ENG_LOGI(kTag, "the hero is taken to portal \"%s\" at (%.0f, %.0f)", target_.c_str(),
             portal->getPositionX(), portal->getPositionY());
    // The view jumps with him.
    if (Camera* camera = world->getCamera()) camera->relocate();
}

// ---- The area ----------------------------------------------------------------------------

InteractionArea* InteractionArea::create(const eng::ValueMap& object) {
    auto* area = new InteractionArea();
    area->autorelease();
    area->setName(object.at("name").asString());
    // The size must be stored before setPosition, which derives box_ from it: x 100, y 20, width
    // 50 and height 30 give a box from (100, 20) to (150, 50).
    area->width_ = object.at("width").asFloat();
    area->height_ = object.at("height").asFloat();
    area->setContentSize(eng::Size{area->width_, area->height_});
    area->setPosition(object.at("x").asFloat(), object.at("y").asFloat());
    const int skillId = object.at("skill").asInt();
    if (skillId > 0) {
        area->skill_ = Skill::makeSkill(skillId);
        if (area->skill_) {
            // Skill and caster are made together, which is why attack() tests skill_ alone before
            // using caster_. The skill gets a bare pointer; the area stays the owner.
            area->caster_ = std::make_unique<GameObject>(Object::REACTOR, 0);
            area->skill_->setSource(area->caster_.get());
        } else {
            ENG_LOGW(kTag, "area \"%s\": skill %d does not exist; it hits nothing",
                     object.at("name").asString().c_str(), skillId);
        }
    }
    if (object.at("behavior").asInt() == BEHAVIOR_TELEPORT) {
        area->behavior_ = std::make_unique<TransInteractionAreaBehavior>(area);
    } else {
        area->behavior_ = std::make_unique<InteractionAreaBehavior>(area);
    }
    if (!area->behavior_->init(object.at("behaviorParams").asString())) return nullptr;
    area->cooldown_ = FIRST_COOLDOWN;
    if (option::visualbox) {
        if (eng::ShapeNode* debug = eng::ShapeNode::create()) {
            debug->drawRect({0.0f, 0.0f}, {area->width_, area->height_},
                            eng::Color4F(1.0f, 0.0f, 0.0f, 1.0f));
            area->addChild(debug, kZDebugBox);
        }
    }
    return area;
}

InteractionArea::InteractionArea() = default;

// Defined here because the unique_ptr members need the full Skill and GameObject types, which the
// header only declares.
InteractionArea::~InteractionArea() = default;

void InteractionArea::setPosition(float x, float y) {
    x_ = x;
    y_ = y;
    eng::Node::setPosition(eng::Vec2{x, y});
    box_ = Rect2D{x, y, x + width_, y + height_};
}

Unit* InteractionArea::getTarget() const {
    GameScene* world = GameContext::gameScene;
    return world ? world->heroUnit() : nullptr;
}

bool InteractionArea::isInteractiveTargetIn() const {
    const Unit* hero = getTarget();
    return hero && hero->getBodyBox().intersects(box_);
}

void InteractionArea::attack() {
    Unit* hero = getTarget();
    if (!skill_ || !hero || !hero->isAlive()) return;
    const SkillData* data = skill_->getData();
    // Each hit is a cast of its own: the damage is the skill's full value.
    caster_->nextAttackSeqno();
    skill_->rStartCast();
    const int damage = skill_->calcDamage(hero);
    const SkillAnimationData::AnimationData& step = data->steps[0];
    ENG_LOGI(kTag, "area at (%.0f, %.0f) hits the hero with skill %d for %d", x_, y_,
             skill_->getId(), damage);
    // The x force is negated whatever side he stands on: an xforce of 30 pushes with -30.
    hero->handleBeAttacked(nullptr, damage, -static_cast<float>(step.xforce),
                           static_cast<float>(step.yforce), data->type, 0.0f, 0.0f, 1, true, true);
}

void InteractionArea::toDo() {
    attack();
    behavior_->toDo();
}

void InteractionArea::handleBodyEnter() {
    behavior_->handleBodyEnter();
}

void InteractionArea::handleBodyOut() {
    behavior_->handleBodyOut();
}

void InteractionArea::update(float dt) {
    // ENTERED lasts one update and then becomes INSIDE, and the out event is sent from INSIDE
    // alone. Since presence_ starts as ENTERED, a hero already in the area at the first update
    // becomes INSIDE with no enter event.
    if (!isInteractiveTargetIn()) {
        if (presence_ == INSIDE) handleBodyOut();
        presence_ = OUTSIDE;
    } else if (presence_ == OUTSIDE) {
        presence_ = ENTERED;
        handleBodyEnter();
    } else {
        presence_ = INSIDE;
    }
    behavior_->update(dt);
    if (cooldown_ > 0.0f) cooldown_ -= dt;
    // Presence is tested again because handleBodyEnter may just have moved him away. The cooldown
    // also runs while he is outside, so once it has run out the hit waits for him and lands in the
    // update he enters.
    if (cooldown_ <= 0.0f && isInteractiveTargetIn()) {
        cooldown_ = COOLDOWN;
        toDo();
    }
}

}  // namespace zib
