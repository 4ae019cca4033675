#pragma once
// The calls the Java bridge makes into parts of the game that are not built
// yet, each behind one function here, so each part replaces its seam when it
// lands. Every seam says what it stands for and what it does meanwhile.
// Main thread only.
#include <string>

namespace zib::platform_seam {

// The account's sound-effect and music switches, with their preferences
// "AudioOn" and "MusicOn", set to on without writing the archive.
void setAccountSound(bool on);

// The battle HUD's reward button shows whether the sailing award may be
// claimed; refreshed after the award is bought (nothing without a HUD).
void refreshRewardButton();

// The running battle's hero revived at once (a revive offer).
void heroRevive();

// The hero profile of the open archive for the Java side's user info; false
// when no hero is loaded.
bool heroUserInfo(int* heroId, std::string* heroName, int* heroLevel);

}  // namespace zib::platform_seam
