#pragma once
// What gift codes, item use, fishing, guides and chivalry quests ask of parts
// of the game that are not built yet, each behind one function here so their
// own rules are complete and each part replaces its seam when it lands. Every
// seam says what it stands for and what it does meanwhile; the ones that only
// report log one line under the tag "meta" ("<what> <arguments>"), which the
// tests read. Main thread only.
#include <cstdint>
#include <functional>
#include <map>
#include <string>
#include <utility>
#include <vector>

namespace zib::meta_seam {

// ---- Feedback caster --------------------------------------------------------
// not built yet: ActionCaster's prompt queue (addPrompt). Both log "tips
// <language id>: <text>" / "prompt <id>: <text>" and go to
// ActionCaster::castPromptTips meanwhile.
void castPromptTips(int languageId, const std::string& text);
void addPrompt(int languageId, const std::string& text);

// ---- Hero skills and magic weapons ------------------------------------------
// not built yet: the wiring to CharInfo::learnSkill / equipSkill of the
// selected hero.
// Meanwhile the skills learned are kept here: learning one already learned
// (or 0) is refused; logged "learn <id>", "equipSkill <id>".
bool learnSkill(int skillId);
void equipSkill(int skillId);
void forgetSkills();
// not built yet: MagicWeaponManager::addPiece and its hook 6. Meanwhile
// logged "mwPiece <item id>", "mwHook <kind> <value>".
void addMagicWeaponPiece(int itemId);
void magicWeaponHook(int kind, int value);

// ---- Hero and pets ----------------------------------------------------------
// not built yet: the hero's rebirth record ("LunHui" "recorder").
// Meanwhile set here (0 at first).
int rebirthRecorder();
void setRebirthRecorder(int value);
// not built yet: PetMgr::createPet (template) and the saving of the pet
// slots. Meanwhile logged "pet <id>"; true.
bool createPet(int tempId);

// ---- Fishing states ------------------------------------------------------------
// not built yet: the battle hero's state (the fishing states 30-34 among
// them) and its state changes. Meanwhile the state kept here (0 at first),
// each change logged "heroState <n>".
int heroState();
void heroEnterState(int state);
// not built yet: PetMgr ownership of a pet template. Meanwhile set here
// (none owned at first).
bool ownsPet(int tempId);
void setOwnedPet(int tempId, bool owned);
// not built yet: the battle world's pets (units of kind 8) entering state 34.
// Meanwhile logged "petsEndAutoFishing".
void petsEndAutoFishing();

// ---- Battle and plots -------------------------------------------------------
// The guide picture: logged "guideImg <name> <value>" / "hideGuideImg" and
// shown on (hidden from) the running battle scene, which plays the picture's
// name as its guide text animation and reads the value as the time to show it
// in milliseconds (none above 0: until hidden).
// not built yet: PlotManager::startChapter and ActionCaster::freeGuideHand.
// Meanwhile logged "plot <chapter>", "freeHand <id>".
void showGuideImg(const std::string& name, float scale);
void hideGuideImg();
void startPlotChapter(int chapter);
void freeGuideHand(int guideId);

}  // namespace zib::meta_seam
