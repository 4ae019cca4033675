#pragma once
// The battle world's calls into parts of the game that are not built yet,
// each saying what it does meanwhile. Main thread only.
#include <string>

namespace zib::world_seam {

// not built yet: the sound-name pickers of the attack sound groups
// (getSwordSound, getSwordthrowSound, getWariorSound, getWariorSpSound,
// getArrowSound, getShootSound, getNvyaoAtkSound, getNvYaoSatkSound: one
// variant at random, never the same twice in a row). Meanwhile the group's
// first variant: "sword" -> "sword1", "shoot" -> "shoot".
std::string pickSound(const std::string& group);

}  // namespace zib::world_seam
