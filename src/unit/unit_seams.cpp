#include "unit/unit_seams.h"

#include "engine/base/log.h"
#include "unit/unit.h"

namespace zib::seam {

namespace {
constexpr const char* kTag = "unit";
}

void talkPop(Unit* unit, const std::string& text) {
    ENG_LOGI(kTag, "unit %d/%d says \"%s\" (speech bubbles are not built yet)",
             unit ? unit->getType() : 0, unit ? unit->getId() : 0, text.c_str());
}

}  // namespace zib::seam
