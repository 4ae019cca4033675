#pragma once
// The calls the app shell makes into parts of the game that are not built
// yet, each behind one function here, so the shell's own flow is complete and
// each part replaces its seam when it lands. Every seam says what it stands
// for and what it does meanwhile. Main thread only, except where said.
#include <string>

namespace zib::seam {

// ---- Player model and managers ----------------------------------------------
// The hero profile's memento of the last battle: the panel it was left from
// and its value; false when there is none.
bool heroMemento(int* panel, int* value);
void heroForgetBattleUnit();
void loadAchievements();
void loadMagicWeapons();
void loadGuides();
bool isGuideRunning();
void guideTrigger(int type, const std::string& text);
void initFishing();
int petCount();
bool isTrialOpen(int trial);

}  // namespace zib::seam
