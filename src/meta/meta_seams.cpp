/*
 * Small free functions that let game code report or trigger things without knowing who handles
 * them. The two text functions log and forward to ActionCaster, the hero state and pet ownership
 * are kept in function-local statics for the life of the process, and the rest write a log line
 * only.
 */
#include "meta/meta_seams.h"

#include "data/template_reader.h"
#include "engine/base/log.h"
#include "gui/action_caster.h"

namespace zib::meta_seam {

namespace {

constexpr const char* kTag = "meta";

}  // namespace

// The id goes to the log alone; what the player sees is the text, already composed by the caller.
void castPromptTips(int languageId, const std::string& text) {
    ENG_LOGI(kTag, "tips %d: %s", languageId, text.c_str());
    ActionCaster::instance()->castPromptTips(text);
}

// Shown the same way as castPromptTips; only the word in the log line differs.
void addPrompt(int languageId, const std::string& text) {
    ENG_LOGI(kTag, "prompt %d: %s", languageId, text.c_str());
    ActionCaster::instance()->castPromptTips(text);
}

void addMagicWeaponPiece(int itemId) {
    ENG_LOGI(kTag, "mwPiece %d", itemId);
}

void magicWeaponHook(int kind, int value) {
    ENG_LOGI(kTag, "mwHook %d %d", kind, value);
}

// Reports success without recording ownership: ownsPet changes only through setOwnedPet.
bool createPet(int tempId) {
    ENG_LOGI(kTag, "pet %d", tempId);
    return true;
}

namespace {

// Stays 0 until the first heroEnterState. Returned by reference so that the getter and the setter
// share one variable.
int& heroStateValue() {
    static int state = 0;
    return state;
}

std::map<int, bool>& ownedPets() {
    static std::map<int, bool> pets;
    return pets;
}

}  // namespace

int heroState() {
    return heroStateValue();
}

void heroEnterState(int state) {
    heroStateValue() = state;
    ENG_LOGI(kTag, "heroState %d", state);
}

// Uses find rather than the index operator, so that asking about an unknown pet adds no entry. A
// pet set to false counts as not owned, like one never set.
bool ownsPet(int tempId) {
    auto it = ownedPets().find(tempId);
    return it != ownedPets().end() && it->second;
}

void setOwnedPet(int tempId, bool owned) {
    ownedPets()[tempId] = owned;
}

void petsEndAutoFishing() {
    ENG_LOGI(kTag, "petsEndAutoFishing");
}

void showGuideImg(const std::string& name, float scale) {
    ENG_LOGI(kTag, "guideImg %s %g", name.c_str(), static_cast<double>(scale));
}

void hideGuideImg() {
    ENG_LOGI(kTag, "hideGuideImg");
}

void startPlotChapter(int chapter) {
    ENG_LOGI(kTag, "plot %d", chapter);
}

void freeGuideHand(int guideId) {
    ENG_LOGI(kTag, "freeHand %d", guideId);
}

}  // namespace zib::meta_seam
