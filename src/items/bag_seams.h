#pragma once
// What the items, slots and the bag manager ask of parts of the game that are
// not built yet, each behind one function here so their own rules are
// complete and each part replaces its seam when it lands. Every seam says what
// it stands for and what it does meanwhile. Main thread only.
#include <cstdint>
#include <functional>
#include <map>
#include <string>
#include <vector>

namespace eng {
class ValueMap;
}

namespace zib {

class SlotList;

namespace bag_seam {

// ---- Feedback caster --------------------------------------------------------
// not built yet: ActionCaster::addPrompt (a prompt kept for later). Meanwhile
// the prompt is shown at once with ActionCaster::castPromptTips.
void addPrompt(const std::string& text);

// ---- Hero profile -----------------------------------------------------------

// The selected hero's level (GameContext::charInfo); without a profile the
// level stored in the hero's "Base" document, 0 without an open archive.
int heroLevel();

// CharInfo::addOtherProp (property id, amount, false) of the selected hero,
// when there is one; the amounts are also summed per property id here.
void addOtherProp(int propId, int amount);
const std::map<int, int64_t>& otherProps();
// CharInfo::updateProp (true) of the selected hero, when there is one; the
// calls are also counted.
void updateProp();
int updatePropCount();
// Empties the sums and the count (a new hero profile).
void resetHero();

// ---- Item use ---------------------------------------------------------------
// ItemUseManager::useItem (row, count, no unit, no unit, prompt id) and
// ItemUseManager::useMagicItem (row, no unit yet, no unit, false), 1 when
// used; a handler set here answers instead (tests of the bag).
using ItemUseFn = std::function<int(const eng::ValueMap& row, int count)>;
int useItem(const eng::ValueMap& row, int count, int promptLanguageId);
int useMagicItem(const eng::ValueMap& row);
void setItemUse(ItemUseFn fn);

// ---- Bagua pieces -----------------------------------------------------------
// The bagua bag of BaguaMgr (capacity 4000; null before its first init) and
// BaguaMgr::addPiece (id, save).
SlotList* baguaBag();
int addPiece(int id, bool save);

// ---- Equipment rules ----------------------------------------------------------
// EquipPropMgr::quickDecompose (colours, show prompt).
bool quickDecompose(const std::vector<bool>& colours, bool showPrompt);

}  // namespace bag_seam

}  // namespace zib
