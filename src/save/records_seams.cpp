/*
 * Returns fixed answers (cut scene 0, no hero unit), ignores hero buff changes and writes both
 * kinds of prompt to the log under one tag; it keeps no state.
 */
#include "save/records_seams.h"

#include "engine/base/log.h"

namespace zib::records_seam {

namespace {
constexpr const char* kTag = "records";
}

int currentCutSceneId() {
    return 0;
}

bool hasHeroUnit() {
    return false;
}

void removeHeroBuff(int /*buffId*/) {}

void addHeroBuff(int /*buffId*/, float /*elapsedSeconds*/) {}

void castPrompt(int languageId, const std::string& text) {
    ENG_LOGI(kTag, "cast prompt %d: %s", languageId, text.c_str());
}

void castPromptTips(int languageId, const std::string& text) {
    ENG_LOGI(kTag, "prompt tips %d: %s", languageId, text.c_str());
}

}  // namespace zib::records_seam
