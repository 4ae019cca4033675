#pragma once
// The calls the app shell makes into parts of the game that are not built
// yet, each behind one function here, so the shell's own flow is complete and
// each part replaces its seam when it lands. Every seam says what it stands
// for and what it does meanwhile. Main thread only, except where said.
#include <cstdint>
#include <functional>
#include <map>
#include <string>

namespace eng {
class Node;
}

namespace zib::seam {

// ---- Content store and options -------------------------------------------
void createContentStore();
// Reads the game options document; a missing one leaves the built-in values.
void loadOptionData(const std::string& file);
void loadShaders();
// One loader of the start-up worker, by name ("loadProfData", ...). Called on
// the worker thread.
void runContentLoader(const char* loader);
// Brings a template table into the store's raw-table cache.
void cacheTemplate(const std::string& table);
// Releases the content store's unused skeletons and atlases.
void releaseUnusedSkeletons();
// The skeleton animation `name` of the store; null when it cannot be made.
eng::Node* makeSkeletonAnimation(const std::string& name, int retention);
// Language text `id` with "{key}" placeholders replaced.
std::string languageText(int id, const std::map<std::string, std::string>& values = {});
// A level's name and kind from its description; "" and 0 when unknown.
std::string levelName(int levelId);
int levelKind(int levelId);
// The "scene" field of a guide step; false when the step is unknown.
bool guideStepScene(int guideId, int* scene);

// ---- Java side ----------------------------------------------------------------
void setSIM();
void adStart();
void quitRequest();
void sendUserInfo(int caller);

// ---- Player model and managers ----------------------------------------------
// A new account state for the archive just opened.
void newAccountState();
void accountSelectHero();
bool isLevelOpen(int levelId);
int getPreLevel(int levelId);
bool isLevelFirstEnter(int levelId);
bool isOpenShaderEffect();
bool isPowerSavingOn();
// The hero profile's memento of the last battle: the panel it was left from
// and its value; false when there is none.
bool heroMemento(int* panel, int* value);
void heroForgetBattleUnit();
void localRankEndBattle();
void loadAchievements();
void loadMagicWeapons();
void loadShopInfo();
void loadGuides();
bool isGuideRunning();
void guideTrigger(int type, const std::string& text);
void initFishing();
int petCount();
bool isTrialOpen(int trial);
// Removes the purchase-offer overlay.
void payClose();
bool checkCashValid();
bool checkMoneyValid();

}  // namespace zib::seam
