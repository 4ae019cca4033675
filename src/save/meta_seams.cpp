/*
 * Stands in for several game systems behind free functions. Tips and guide images are logged and
 * passed on to the screen, while calls such as equipSkill write a log line and do nothing more.
 * Learned skills, owned pets, the hero state and the rebirth value live in function-local statics,
 * so they last for the process and are not stored by this code.
 */
#include "save/meta_seams.h"

#include <set>

#include "app/game_context.h"
#include "data/template_reader.h"
#include "engine/base/log.h"
#include "ui/action_caster.h"
#include "world/battle_scene.h"

namespace zib::meta_seam {

namespace {

constexpr const char* kTag = "meta";

// Returns a reference, so the getter and the setter below share one value, which starts at 0.
int& rebirth() {
    static int value = 0;
    return value;
}

}  // namespace

void castPromptTips(int languageId, const std::string& text) {
    ENG_LOGI(kTag, "tips %d: %s", languageId, text.c_str());
    ActionCaster::instance()->castPromptTips(text);
}

void addPrompt(int languageId, const std::string& text) {
    ENG_LOGI(kTag, "prompt %d: %s", languageId, text.c_str());
    ActionCaster::instance()->castPromptTips(text);
}

namespace {
std::set<int>& learned() {
    static std::set<int> skills;
    return skills;
}
}  // namespace

// Skill 0 is refused, and so is one already in the set: learning 7 twice gives true, then false,
// until forgetSkills empties the set.
bool learnSkill(int skillId) {
    if (skillId == 0 || !learned().insert(skillId).second) return false;
    ENG_LOGI(kTag, "learn %d", skillId);
    return true;
}

void equipSkill(int skillId) {
    ENG_LOGI(kTag, "equipSkill %d", skillId);
}

void forgetSkills() {
    learned().clear();
}

void addMagicWeaponPiece(int itemId) {
    ENG_LOGI(kTag, "mwPiece %d", itemId);
}

void magicWeaponHook(int kind, int value) {
    ENG_LOGI(kTag, "mwHook %d %d", kind, value);
}

int rebirthRecorder() {
    return rebirth();
}

void setRebirthRecorder(int value) {
    rebirth() = value;
}

// Reports success for any id but does not mark the pet as owned; ownsPet changes through
// setOwnedPet.
bool createPet(int tempId) {
    ENG_LOGI(kTag, "pet %d", tempId);
    return true;
}

namespace {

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

// Any state is accepted and replaces the old one; no transition is checked.
void heroEnterState(int state) {
    heroStateValue() = state;
    ENG_LOGI(kTag, "heroState %d", state);
}

// find is used rather than the index operator, so asking about an unknown pet adds no entry. A pet
// set to false stays in the map and counts as not owned.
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
    // With no battle running the pointer is null, and the request is logged but not kept for a
    // later battle.
    if (BattleScene* battle = GameContext::battleScene) battle->showGuideImg(name, scale);
}

void hideGuideImg() {
    ENG_LOGI(kTag, "hideGuideImg");
    if (BattleScene* battle = GameContext::battleScene) battle->hideGuideImg();
}

void startPlotChapter(int chapter) {
    ENG_LOGI(kTag, "plot %d", chapter);
}

void freeGuideHand(int guideId) {
    ENG_LOGI(kTag, "freeHand %d", guideId);
}

}  // namespace zib::meta_seam
