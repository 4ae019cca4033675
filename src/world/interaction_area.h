#pragma once
// A rectangle of the stage that reacts to the hero (the tile map's
// "interactionArea" objects): it notices the hero coming in and going out,
// hits him with its skill while he stays inside (first 0.1 s after the area
// is made, then every 2 s), and hands those events to its behaviour. The one
// behaviour with an effect moves the hero to a named portal of the map as he
// enters (a trap door, a teleporter).
//
// The stage makes the areas as it builds the battle layer and steps them
// from its own frame. The hero is the current battle world's
// (GameContext::gameScene). Main thread only.
#include <memory>
#include <string>

#include "engine/base/value.h"
#include "engine/core/node.h"
#include "world/rect2d.h"

namespace zib {

class GameObject;
class InteractionArea;
class Skill;
class Unit;

// What an area does beyond its hits; the base does nothing.
class InteractionAreaBehavior {
public:
    explicit InteractionAreaBehavior(InteractionArea* area) : area_(area) {}
    virtual ~InteractionAreaBehavior() = default;
    virtual bool init(const std::string& /*params*/) { return true; }
    virtual void toDo() {}
    virtual void update(float /*dt*/) {}
    virtual void handleBodyEnter() {}
    virtual void handleBodyOut() {}
    InteractionArea* getArea() const { return area_; }

private:
    InteractionArea* area_;
};

// Moves the hero to the portal of that name as he enters; a name the map
// has no portal of does nothing (logged).
class TransInteractionAreaBehavior : public InteractionAreaBehavior {
public:
    using InteractionAreaBehavior::InteractionAreaBehavior;
    // params: the target portal's name.
    bool init(const std::string& params) override;
    void update(float dt) override;
    void handleBodyEnter() override;
    const std::string& getTargetName() const { return target_; }
    float getTimer() const { return timer_; }

private:
    std::string target_;
    float timer_ = 0.0f;
};

// A contact record; reset gives no contact at (50, 50).
struct IntersectObj {
    bool contact = false;
    float y = 50.0f;
    float x = 50.0f;
    float hdir = 0.0f;
    float vdir = 0.0f;
    int state = 0;
    void reset() { *this = IntersectObj{}; }
};

class InteractionArea : public eng::Node {
public:
    enum Presence { OUTSIDE = 0, ENTERED = 1, INSIDE = 2 };
    // "behavior".
    static constexpr int BEHAVIOR_TELEPORT = 1;
    // Time to the first hit, and between hits.
    static constexpr float FIRST_COOLDOWN = 0.1f;
    static constexpr float COOLDOWN = 2.0f;

    // From a map object: "x", "y", "width", "height", "skill" (an id; 0 or
    // missing for none; an id the content store lacks gives none, logged),
    // "behavior" (1 teleport) and "behaviorParams". With the option
    // "visualbox" a red box shows the area. Autoreleased; null when the
    // behaviour refuses its parameters.
    static InteractionArea* create(const eng::ValueMap& object);

    InteractionArea();
    ~InteractionArea() override;

    // Stores x and y, moves the node and the box.
    void setPosition(float x, float y);
    using eng::Node::setPosition;

    // The battle world's hero; null without a world or a hero.
    Unit* getTarget() const;
    // A hero whose body box overlaps the area (touching does not count).
    bool isInteractiveTargetIn() const;
    // With a skill and a living hero: one hit of the skill on him.
    void attack();
    // A hit, then the behaviour's.
    void toDo();
    void handleBodyEnter();
    void handleBodyOut();
    // Presence, the behaviour's frame, then the hits.
    void update(float dt) override;

    float getX() const { return x_; }
    float getY() const { return y_; }
    float getAreaWidth() const { return width_; }
    float getAreaHeight() const { return height_; }
    const Rect2D& getBox() const { return box_; }
    float getCooldown() const { return cooldown_; }
    int getPresence() const { return presence_; }
    Skill* getSkill() const { return skill_.get(); }
    InteractionAreaBehavior* getBehavior() const { return behavior_.get(); }

private:
    float x_ = 0.0f;
    float y_ = 0.0f;
    float width_ = 0.0f;
    float height_ = 0.0f;
    Rect2D box_;
    float cooldown_ = FIRST_COOLDOWN;
    std::unique_ptr<Skill> skill_;
    // The skill's caster: it counts the hit sequences the damage is
    // measured against (the hero hears no attacker).
    std::unique_ptr<GameObject> caster_;
    std::unique_ptr<InteractionAreaBehavior> behavior_;
    int presence_ = ENTERED;
};

}  // namespace zib
