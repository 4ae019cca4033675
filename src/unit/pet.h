#pragma once
// A pet as a battle unit: an AI unit on its owner's side, shown by a pet
// sprite and driven by a PetController. In a battle a pet appears only as the
// automatic-fishing pet, which plays its fishing show and has the fishing
// manager catch a fish every 0.8 s until automatic fishing ends; then it
// plays its end, gives the camera back to the hero and leaves. A pet cannot
// be attacked; one that dies anyway leaves the battle. Main thread only.
#include <string>

#include "engine/base/ref_containers.h"

#include "unit/ai_controller.h"
#include "unit/ai_unit.h"
#include "unit/pet_sprite.h"
#include "unit/state.h"

namespace zib {

class Pet : public AIUnit {
public:
    static constexpr int RUN_SPEED = 200;
    static constexpr int PATROL_RANGE = 300;
    // The automatic catch's period.
    static constexpr float FISHING_INTERVAL = 0.8f;

    // The next number of the pets' counter (from 0), init; null (the pet
    // deleted) when init fails.
    static Pet* create(int petTempId);
    // A pet of type 8 on side 100; no sprite, no owner.
    Pet(int petTempId, int id);
    ~Pet() override;

    // The template's "avatar" skeleton as a PetSprite at scale 1 with shadow
    // kind 0, run speed 200, a PetController. False without the template or
    // the skeleton.
    bool init();
    // The owner's side, a new PetController, patrol range 300; nothing for
    // null.
    void setOwner(Unit* owner);
    Unit* getOwner() const { return owner_.get(); }
    int getPetTempId() const { return petTempId_; }
    PetSprite* getPetSprite() const { return petSprite_.get(); }

    void update(float dt) override;
    void die() override;
    // A pet is no target.
    bool canBeAttacked() const override { return false; }
    // The nearest mob by strictly smaller distance; null without one.
    Unit* findNearestEnemy() override;
    int animLoop(const std::string& name) const override;

    // The automatic-fishing state's run: catching, and the time to the next
    // catch.
    bool fishingActive = false;
    float fishingTimer = FISHING_INTERVAL;

protected:
    void onEnterScene(const float* position) override;
    void preExitScene() override;

private:
    int petTempId_;
    eng::RefPtr<PetSprite> petSprite_;
    UnitRef owner_;
};

// Keeps the pet's goal x 50 inside the platform it stands on.
class PetController : public AIController {
public:
    void setupStates() override;
    bool moveToPoint(bool yFirst, float x, float y, unsigned xTolerance,
                     unsigned yTolerance) override;
    bool moveToTarget(bool yFirst, unsigned xTolerance, unsigned yTolerance) override;

private:
    float clampToPlatform(float x) const;
};

// State 1: "fish_attack7_1_1", "fish_attack7_1", then the fishing music and
// the looping "fish_attack7_2", during which a fish is caught every 0.8 s.
class PetBaLiAutoFishingState : public State {
public:
    static PetBaLiAutoFishingState& instance();
    void enter(Unit* unit, void* data) override;
    void update(float dt, Unit* unit) override;
    bool handleMessage(Unit* unit, const StateMessage& message) override;
};

// State 34: "fish_attack7_3", "fish_attack7_1_2", then the camera on the
// hero, the pet removed and "EndAutoFishing".
class PetBaLiEndAutoFishingState : public State {
public:
    static PetBaLiEndAutoFishingState& instance();
    void enter(Unit* unit, void* data) override;
    bool handleMessage(Unit* unit, const StateMessage& message) override;
};

}  // namespace zib
