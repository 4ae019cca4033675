/*
 * Reports no cut scene and no hero unit, so the buff calls do nothing.
 */
#include "hero/records_seams.h"

namespace zib::records_seam {

int currentCutSceneId() {
    return 0;
}

bool hasHeroUnit() {
    return false;
}

void removeHeroBuff(int /*buffId*/) {}

void addHeroBuff(int /*buffId*/, float /*elapsedSeconds*/) {}

}  // namespace zib::records_seam
