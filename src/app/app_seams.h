#pragma once
// The calls the app shell makes into parts of the game that are not built
// yet, each behind one function here, so the shell's own flow is complete and
// each part replaces its seam when it lands. Every seam says what it stands
// for and what it does meanwhile. Main thread only, except where said.

namespace zib::seam {

// ---- Player model and managers ----------------------------------------------
// not built yet: the hero unit of a battle, which the hero profile forgets
// when the battle is left; nothing to forget meanwhile.
void heroForgetBattleUnit();
// not built yet: the magic weapons' saved state; nothing loaded meanwhile.
void loadMagicWeapons();
// not built yet: the pet manager; it holds no pets meanwhile.
int petCount();

}  // namespace zib::seam
