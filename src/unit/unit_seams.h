#pragma once
// The unit's calls into parts of the battle not built yet, each saying what
// it does meanwhile.
#include <string>

namespace zib {

class Unit;

namespace seam {

// not built yet: speech bubbles (TalkPop) on the plot layer. Meanwhile the
// text is logged, and Unit::talkPop runs its callback at once.
void talkPop(Unit* unit, const std::string& text);

}  // namespace seam
}  // namespace zib
