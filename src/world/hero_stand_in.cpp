/*
 * Sets up a 100-health hero unit with its own physics; each frame updates states first and
 * refreshes the display last.
 */
#include "world/hero_stand_in.h"

#include "unit/state_manager.h"

namespace zib {

HeroStandIn::HeroStandIn() : Unit(HERO, 0) {
    setCamp(CAMP_HERO);
    setPhysics(std::make_unique<UnitPhysics>(this));
    baseMaxHp = hp = 100;
}

void HeroStandIn::update(float dt) {
    getStateManager()->update(dt);
    Unit::update(dt);
    getPhysics()->refresh(dt);
    updateAnimation();
    refreshDisplay(dt);
}

}  // namespace zib
