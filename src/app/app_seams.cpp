#include "app/app_seams.h"

namespace zib::seam {

// ---- Player model and managers ----------------------------------------------

void heroForgetBattleUnit() {}

void loadMagicWeapons() {}

int petCount() {
    return 0;
}

}  // namespace zib::seam
