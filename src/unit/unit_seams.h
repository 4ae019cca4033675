#pragma once
// The unit's calls into parts of the battle not built yet, each saying what
// it does meanwhile.
#include <string>

namespace zib {

class Skill;
class Unit;

namespace seam {

// not built yet: ProjectileFactory::make and the projectile's cast values.
// Meanwhile nothing is cast: false.
bool castProjectile(Skill* skill, int projectileId, Unit* owner, float x, float y, float z);

// not built yet: speech bubbles (TalkPop) on the plot layer. Meanwhile the
// text is logged and the callback is not run.
void talkPop(Unit* unit, const std::string& text);

}  // namespace seam
}  // namespace zib
