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
// not built yet: pets (the pet manager's fighting pets); a zero set meanwhile.
PropData petProps();
// Bagua pieces and their suits (BaguaMgr::calcProp).
PropData baguaProps();
// not built yet: magic weapons (attack, defence and max hp of the equipped
// weapons); a zero set meanwhile.
PropData magicWeaponProps();
// ---- Battle ---------------------------------------------------------------------
// not built yet: the hero unit of the running battle, which copies its combat
// values and passive values from the profile; nothing meanwhile (no battle).
void refreshHeroUnit();
// not built yet: the battle HUD (rebuilding the skill buttons, showing a new
// level); nothing meanwhile.
void rebuildSkillButtons();
void showHeroLevel(int level, bool show);

// ---- Feedback -------------------------------------------------------------------
// not built yet: the feedback caster's achievement-complete animation; logs
// "achievement: <text>" meanwhile.
void playAchievementComplete(const std::string& text);
// not built yet: the feedback caster's power roll; logs "power <from> -> <to>"
// meanwhile.
void powerRoll(int from, int to);

// ---- Other managers -------------------------------------------------------------
// not built yet: the pet manager's init at hero selection; nothing meanwhile.
void initPets();

}  // namespace zib::hero_seam
