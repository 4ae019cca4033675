#pragma once
// What the hero records, the trials and the bagua pieces ask of parts of the
// game that are not built yet, each behind one function here so their own
// rules are complete and each part replaces its seam when it lands. Main
// thread only.
#include <string>

namespace zib::records_seam {

// not built yet: the battle world's current cut scene id; 0 (none playing)
// meanwhile.
int currentCutSceneId();

// not built yet: the hero's battle unit (Unit::removeBuff and
// BuffManager::addBattleBuff with the owner as caster, then the new buff's
// elapsed time). Meanwhile there is no battle unit: hasHeroUnit is false and
// the two calls do nothing.
bool hasHeroUnit();
void removeHeroBuff(int buffId);
void addHeroBuff(int buffId, float elapsedSeconds);

}  // namespace zib::records_seam
