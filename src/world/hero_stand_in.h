#pragma once
// Stands in for the hero in a battle: a unit of the hero's kind and side
// that runs a unit's frame (states, unit, physics refresh, animation,
// display) under a base controller.
#include "unit/unit.h"

namespace zib {

// not built yet: the hero (Player: its profile, properties, skills, input
// and states, PlayerController); the battle start makes this stand-in.
class HeroStandIn : public Unit {
public:
    HeroStandIn();
    void update(float dt) override;
};

}  // namespace zib
