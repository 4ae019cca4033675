#pragma once
// The unit's calls into parts of the battle not built yet, each saying what
// it does meanwhile.
#include <optional>
#include <string>

namespace zib {

class Buff;
class Skill;
class Unit;

namespace seam {

// not built yet: BuffManager::addBattleBuff (the buff records' classes,
// chances, refusals and replacements). Meanwhile no buff is given: null.
Buff* addBattleBuff(int buffId, int level, Unit* target, Unit* sender);

// not built yet: ProjectileFactory::make and the projectile's cast values.
// Meanwhile nothing is cast: false.
bool castProjectile(Skill* skill, int projectileId, Unit* owner, float x, float y, float z);

// not built yet: Pet::create (pets in battle). Meanwhile there is no pet:
// null. A pet is a unit of type 8.
Unit* createPet(int petId);

// not built yet: MagicWeaponManager::exec, the battle effect of the first
// equipped magic weapon of that kind with the argument (a revive fraction,
// a damage bonus, ...). Meanwhile no weapon answers: empty, and the callers
// take their defaults.
std::optional<float> magicWeaponExec(int kind, int argument);

// not built yet: the crit property of the magic weapons' property set,
// which raises the hero's crit factor. Meanwhile 0.
int magicWeaponCritProperty();

// not built yet: speech bubbles (TalkPop) on the plot layer. Meanwhile the
// text is logged and the callback is not run.
void talkPop(Unit* unit, const std::string& text);

}  // namespace seam
}  // namespace zib
