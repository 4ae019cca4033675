#pragma once
// What the account state asks of parts of the game that are not built yet,
// each behind one function here so GlobalInfo's own rules are complete and each
// part replaces its seam when it lands. Every seam says what it stands for and
// what it does meanwhile. Main thread only.
#include <cstdint>
#include <string>

namespace zib::account_seam {

// ---- Content store ------------------------------------------------------------
// not built yet: the content store's level descriptions, chapter level lists,
// "ShopData" rows and the game option "dgnFree". Until they land, the account
// state reads the stand-in table below, which the demo leaves empty and tests
// fill.

// The columns of a level description the account state reads.
struct LevelFacts {
    // "type": 1 for a chapter level.
    int type = 0;
    int chapter = 0;
    // The level that must be recorded before this one opens; 0 for none.
    int levelArg3 = 0;
};

// Null when the level has no description.
const LevelFacts* levelFacts(int levelId);
// The index-th base level of the chapter (from 1), 0 when there is none.
int chapterLevelByIndex(int chapter, int index);
// The chapter's highest base level id, -1 when it lists none.
int chapterLastLevel(int chapter);
// The "name" of the "ShopData" row of a store id; "" when there is none.
std::string shopName(int storeId);
bool dgnFree();

// Filling the stand-in: a level description (a base id below 10000 with a
// chapter above 0 is also listed in its chapter), a shop row, the option;
// reset empties it all.
void addLevel(int levelId, const LevelFacts& facts);
void setShopName(int storeId, const std::string& name);
void setDgnFree(bool on);
void resetContent();

// ---- Screens ------------------------------------------------------------------
// not built yet: the feedback caster's prompt of a language text; logs
// "prompt <id>" meanwhile.
void showPrompt(int languageId);
// not built yet: the panel registry's shop panel (21) on a tab (1 gold, 2
// diamonds); logs "open panel 21 tab <tab>" meanwhile.
void openShop(int tab);

// ---- Other managers -----------------------------------------------------------
// not built yet: the consume manager's money and cash totals; nothing is
// counted meanwhile.
void consumeMoney(int64_t amount);
void consumeCash(int64_t amount);
// not built yet: the achievement manager's progress of a kind; nothing is
// advanced meanwhile.
void advanceAchievement(int kind, int64_t amount);

}  // namespace zib::account_seam
