#pragma once
// The calls the Java bridge makes into parts of the game that are not built
// yet, each behind one function here, so each part replaces its seam when it
// lands. Every seam says what it stands for and what it does meanwhile.
// Main thread only.

namespace zib::platform_seam {

// not built yet: the battle HUD's reward button, which shows whether the
// sailing award may be claimed and is refreshed after the award is bought;
// nothing meanwhile (there is no HUD).
void refreshRewardButton();

// not built yet: the running battle's hero revived at once (a revive offer,
// GameScene::heroRevive); meanwhile the offer only closes, with a log line.
void heroRevive();

}  // namespace zib::platform_seam
