#pragma once
// What the hero profile, the achievements and the equipment rules ask of
// parts of the game that are not built yet, each behind one function here so
// their own rules are complete and each part replaces its seam when it lands.
// Every seam says what it stands for and what it does meanwhile. Main thread
// only.
#include <string>

#include "data/prop_data.h"

namespace zib::hero_seam {

// ---- Property sources of the hero ---------------------------------------------
// not built yet: worn equipment (EquipPropMgr::calcProp over the bag manager's
// worn slots); adds nothing meanwhile.
void addEquipmentProps(PropData& sum);
// not built yet: pets (the pet manager's fighting pets); a zero set meanwhile.
PropData petProps();
// Bagua pieces and their suits (BaguaMgr::calcProp).
PropData baguaProps();
// not built yet: magic weapons (attack, defence and max hp of the equipped
// weapons); a zero set meanwhile.
PropData magicWeaponProps();
// not built yet: the worn weapon's skill n (EquipPropMgr::getWeaponSkill); 0
// meanwhile, as with no weapon worn.
int weaponSkill(int n);

// ---- Battle ---------------------------------------------------------------------
// not built yet: the hero unit of the running battle, which copies its combat
// values and passive values from the profile; nothing meanwhile (no battle).
void refreshHeroUnit();
// not built yet: the battle HUD (rebuilding the skill buttons, showing a new
// level); nothing meanwhile.
void rebuildSkillButtons();
void showHeroLevel(int level, bool show);
// not built yet: the game context's current scene and level; none meanwhile.
bool hasCurrentScene();
int currentLevel();

// ---- Feedback -------------------------------------------------------------------
// not built yet: the feedback caster's achievement-complete animation; logs
// "achievement: <text>" meanwhile.
void playAchievementComplete(const std::string& text);
// not built yet: the feedback caster's power roll; logs "power <from> -> <to>"
// meanwhile.
void powerRoll(int from, int to);

// ---- Other managers -------------------------------------------------------------
// not built yet: the analytics account's hero level; nothing meanwhile.
void reportAccountLevel(int level);
// not built yet: the bag manager's addItem of one item; refuses (false)
// meanwhile, so no reward holding an item is paid.
bool addRewardItem(int itemId, int count);
// The start of the hero's other managers, in order. not built yet: the bag
// manager's init (before the bagua pieces), the equipment properties, pets
// and consume records (before the trial check) and the advert gifts (last);
// skipped meanwhile. Built: the bagua pieces' init and the trial achievement
// check.
void initHeroManagers();

}  // namespace zib::hero_seam
