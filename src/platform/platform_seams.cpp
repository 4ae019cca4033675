/*
 * Neither function changes game state or reports back, so a caller cannot tell that nothing
 * happened.
 */
#include "platform/platform_seams.h"

#include "engine/base/log.h"

namespace zib::platform_seam {
namespace {

constexpr const char* kTag = "platform";

}  // namespace

void refreshRewardButton() {}

void heroRevive() {
    ENG_LOGI(kTag, "revive offer: the battle's hero revive is not built yet");
}

}  // namespace zib::platform_seam
