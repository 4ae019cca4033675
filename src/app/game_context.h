#pragma once
// The game context: the hub every scene and panel reaches. Static members
// only, never instantiated; pointers to scenes, panels and managers borrow
// unless said otherwise. It holds the current scenes, the shared overlay
// layers that move into each new scene, the configuration of
// "gameConfig.xml", the server-clock accessors, the game scheduler, the scene
// switches (always through a loading view) and the opening of an archive.
// Main thread only.
#include <cstdint>
#include <ctime>
#include <functional>
#include <map>
#include <string>

#include "engine/sched/scheduler.h"
#include "save/save_context.h"

namespace eng {
class Node;
class Scene;
}  // namespace eng

namespace zib {

class BaguaPanel;
class BasePanel;
class BattleScene;
class CastLayer;
class GameScene;
class GlobalInfo;
class HeroPropPanel;
class HeroSkillPanel;
class LoadingLayer;
class MenuScene;
class NetTime;
class NpcOpLayer;
class PlotLayer;
class PetMgr;
class PopUILayer;
class ShadowLayer;
class ShieldLayer;
class TipsUILayer;
class WelcomeScene;

class GameContext : public SaveContext {
public:
    GameContext() = delete;

    // Load types of a scene switch.
    static constexpr int LOAD_WELCOME = 0;
    static constexpr int LOAD_MENU = 1;
    static constexpr int LOAD_BATTLE = 2;

    // Z orders of the overlays in the current scene.
    static constexpr int Z_PANEL = 20;
    static constexpr int Z_POP = 30;
    static constexpr int Z_TIPS = 50;
    static constexpr int Z_CAST = 55;
    static constexpr int Z_SALES = 1000;
    static constexpr int Z_DEBUG = 99999999;

    // ---- Scenes ----------------------------------------------------------
    // The scene overlay layers move into.
    static eng::Scene* curScene;
    // At most one of these three is set.
    static WelcomeScene* welcomeScene_;
    static MenuScene* menuScene_;
    static BattleScene* battleScene;
    // The battle world of the current battle (set by the battle scene).
    static GameScene* gameScene;
    // The open pause panel (panel 23); the panel forgets itself.
    static BasePanel* pauseLayer;
    // The open instance of these panels, kept by the panels themselves.
    static HeroSkillPanel* heroSkillPanel;
    static BaguaPanel* baguaPanel;
    static HeroPropPanel* heroPropPanel;

    static WelcomeScene* getWelcomeScene() { return welcomeScene_; }
    static MenuScene* getMenuScene() { return menuScene_; }

    // Unless firstStart, tidies and saves everything first; then through a
    // loading view without panel to a new title scene (fade 0.1 s).
    static void switchToWelcomeScene(bool firstStart);
    // From the archive screen (0) the hero is reported to the Java side
    // first; tidies and saves, then through the loading panel to a new menu
    // scene (fade 0.1 s).
    static void switchToMenuScene(int from);
    // A closed level shows prompt 504 and nothing else happens (false).
    // Otherwise tidies and saves, then through a loading view (with the
    // panel when showLoading) to the battle scene of the level (fade 0.2 s);
    // true: the switch is under way, so a caller may leave its screen.
    static bool switchToBattleScene(int levelId, bool showLoading, bool levelFlag, int value,
                                    bool randomMap);
    // Tidies the scene being left and saves when an archive is set up (every
    // document with saveAll); the scene type is not used.
    static void preChangeScene(int sceneType, bool saveAll);

    // Mode 0 starts a loading view for the load type and id, with onLoaded
    // as its load handler; mode 1 forwards a progress value (loadType) to
    // it; mode 2 forgets it (the view calls this when it ends).
    static void enterLoadingView(int mode, int loadType, int id, std::function<void()> onLoaded,
                                 bool showPanel);
    // Clears isLoadingView and lets the loading view end; harmless without one.
    static void endLoadingView();
    // The package loader's answer when a battle's load could not read what it
    // needs (the names, "|" between them): a loading view still waiting for
    // the battle gives up and the game goes back to the menu, where a prompt
    // (language text 901) says why; without one it is endLoadingView.
    static void battleLoadFailed(const std::string& failures);
    static constexpr int TEXT_BATTLE_LOAD_FAILED = 901;
    // The loading steps of a switch (progress 10 and 50).
    static void cleanResources(int loadType);
    static void preLoadingStart(int loadType);

    // ---- Overlays --------------------------------------------------------
    // Each is made on first use and retained for the process; when a scene is
    // current and the layer is elsewhere, it is emptied and moved into it.
    // With clear, the panel layer also loses every panel at once.
    static eng::Node* getPanelUILayer(bool clear);
    static PopUILayer* getPopUILayer();
    static TipsUILayer* getTipsUILayer();
    static CastLayer* getCastLayer();
    static void openDebugPanel(bool open);
    // Releases the shared overlay layers (panels, pop-ups, tips, feedback,
    // debug panel, shield) with what they hold; the next use makes them
    // anew. Part of shutdown, for the end of an engine.
    static void releaseOverlays();
    // Removes the input shield; unless removeOnly, shows a new black one of
    // the alpha at z.
    static void enterShield(int z, bool removeOnly, int alpha);
    static void showMask();
    static void showMenuGuide(int guideId);

    // The panel registry: opens panel id (1 to 48) with the text argument on
    // parent (the panel layer when null), or brings it to the front when it
    // is open there. Null when no panel was opened.
    static BasePanel* openPanel(int id, const std::string& arg, int page, eng::Node* parent,
                                bool closeOthers);

    static eng::Node* panelUILayer;
    static PopUILayer* popUILayer;
    static TipsUILayer* tipsUILayer;
    static CastLayer* castLayer_;
    // Retained while shown.
    static eng::Node* debugPanel_;
    static ShieldLayer* shieldLayer_;
    // The purchase-offer or menu-guide overlay shown (not retained).
    static ShadowLayer* salesShadowLayer_;
    // The loading view of the switch in progress (not retained).
    static LoadingLayer* loadingView_;
    // The two payment confirmation panels while shown (not retained).
    static BasePanel* confirmPanel0_;
    static BasePanel* confirmPanel1_;

    // ---- Battle glue (nothing without a battle scene) --------------------
    static eng::Node* getBattleView();
    static PlotLayer* getPlotLayer();
    static NpcOpLayer* getNpcOpLayer();
    static void setBattleUIVisible(bool visible);
    static void showBattleUI();
    static void battleStart();
    static void updateMagicItemLayer();
    static void updateBattleSpCost();
    static void showBattleGuide(int step);
    static void enableWpTry(bool on);
    // Only in an ordinary battle: the go hint and the portals.
    static void enableGo(bool on);
    static void pauseBattleScene();
    static void resumeBattleScene();
    // Hooks the battle, the town and the menu call that have no effect in
    // this game: the menu's money text (refreshed by its own "Update_Money"
    // listeners), the boss and warning banners, the gift panel of a gift box
    // and the in-app update.
    static void updateMenuUIMoney() {}
    static void enableBossWarning(bool on) { (void)on; }
    static void enableWarningDouble(bool on) { (void)on; }
    static void enableWarningSp(bool on) { (void)on; }
    static void castGiftPanel(int giftId) { (void)giftId; }
    static void appUpdate() {}
    static void loginSuccess();
    static bool isOpenShaderEffect();
    static bool isPowerSavingOn();
    static bool isTouchEventBegin(int type) { return type == 0; }
    static bool isTouchEventEnd(int type) { return type == 2; }

    // The control layout "JPCfg": one digit per input slot 1 to 4 ("1234"
    // when missing or malformed); slots of the map with a value of 1 to 9
    // change, and a changed layout is stored (and, with refresh, the battle's
    // controls rebuilt).
    static void updateInputUIConfig(const std::map<int, int>& slots, bool refresh);
    static std::string getInputUIConfig();
    // Refreshes the bag documents 1 s later on the current scene; calls while
    // one is pending are ignored, and a scene switch cancels it.
    static void delayUpdateCharBag();

    // ---- Archive and models ----------------------------------------------
    // Opens archive n and builds its models. False when it cannot be opened
    // (nothing entered; an alert, text 573, tells the player why) or when
    // its wallet checks fail (the archive is open, not entered; the caller
    // tells the player).
    static bool initDataBase(int archive);
    // Once per opened archive: init, then the first hero.
    static bool initSaveData();
    static void init();
    static bool initSelectedChar(int hero);

    // The scheduler part of init: the engine's root scheduler, and the game
    // scheduler made once and stepped by the root at system priority.
    static void initSchedulers();
    // Unregisters and releases the game scheduler and forgets both.
    static void releaseSchedulers();
    // Saves and closes the open archive, releases every engine object the
    // context holds (overlays, loader, game scheduler, account state, clock)
    // and the managers of the archive, then puts every static of the context
    // (SaveContext's too) back to its starting value; for the end of an
    // engine (the host at exit, every test at teardown).
    static void shutdown();

    static eng::Scheduler* rootScheduler;
    static eng::Scheduler* gameScheduler;
    // Retained while an archive is open. The hero profile, the save
    // database, the bag manager and the open archive (charInfo, dataCenter,
    // bagMgr, curSave_) are SaveContext's.
    static GlobalInfo* globalInfo;
    // Set by the pet manager while it exists.
    static PetMgr* petMgr;

    // Level of the battle being entered or played.
    static int curLevel_;

    // ---- Clock -----------------------------------------------------------
    static void initTime();
    // Server-based time when known, else local time.
    static int64_t getTime();
    // Server-based time, 0 while unknown.
    static int64_t getNetTime(bool wait);
    // Days in UTC+8: (t + 28800) / 86400; t = 0 means now.
    static unsigned int getTimeStampDay(time_t t, bool useServer);
    static int64_t getRemainTime(int64_t target, int64_t from, bool useServer);
    // Asks the server clock for the time unless a request is in flight (then
    // nothing happens and 0 is returned). On success callback runs and
    // "EVENT_NETTIME_UPDAATE" follows; on failure the message (when not
    // empty) is prompted and the event carries -1. Returns the request's
    // ticket, for stopNetTime.
    static uint64_t requestNetTime(std::function<void()> callback, const std::string& message);
    // Forgets the callback of the request with this ticket while it is in
    // flight; another caller's request keeps its own.
    static void stopNetTime(uint64_t ticket);
    static void netTimeCallback() {}
    static NetTime* netTime;

    // ---- Configuration and version ---------------------------------------
    // Reads "gameConfig.xml" (a missing or empty one keeps the built-in
    // values), then brings "storeMapData" into the content store.
    static void loadGameConfig();
    // With "versionCheck" "1" asks the server whether this version may
    // play; otherwise the check has passed.
    static void versionCheck();
    static void onVersionCheck(int code, const std::string& reply);
    // The text the version check sends: channelDes + "|" + the version from
    // one character before its first "." (the whole text without one).
    static std::string versionCheckArgs();
    // The advert registration hook (nothing to register here).
    static void ADRegest() {}

    static std::string versionDes;
    static std::string channelDes;
    // The two gift codes the daily panel answers itself (achievement type 23
    // with 1 and 2): "localGiftCode1" and "localGiftCode2" of
    // "gameConfig.xml"; an empty one answers nothing.
    static std::string localGiftCode1;
    static std::string localGiftCode2;
    static std::string needSplash;
    static std::string versionCheckFlag;
    static std::string needQuit;
    static std::string needOrderCheck;
    static int needLogout;
    static int checkLogin;
    static int checkVerfied;
    // 0 not known yet, 1 passed, -1 the request failed, else the server's.
    static int versionCheckState;

    // multyAccount and the platform account id (accountId) are
    // SaveContext's.
    static std::string deviceVersion;
    static bool isIphoneX_;
    // Operator kind (set by the SIM answer).
    static int IMSI;

    // ---- Real-name verification (app/game_context_real_name.cpp) --------
    // The age class the Java side reported: -1 not verified (or no answer
    // yet), 0 adult, 1 aged 16-17, 2 aged 8-15, 3 under 8.
    static int verifiedLevel;
    // When the player presses start: 1 when no verification is needed;
    // otherwise asks the Java side (no answer yet) or hands the known class
    // to the title scene, and returns 0.
    static int checkVerfiedInfo();
    // The Java side's answer: sets verifiedLevel, then tells the title scene.
    static void checkVerfiedBack(int age);
    // Whether a minor may start now: 08:00-21:59 of server time in UTC+8;
    // false while the server time is unknown.
    static bool checkVerfiedLogin();
    // Whether a single purchase of this cost (whole yuan) may go ahead; a
    // refusal shows its tip.
    static bool checkVerfiedPay(int cost);

    // ---- Purchases (app/game_context_pay.cpp) ----------------------------
    // A purchase from the shop or a sales panel: the ShopData row must exist.
    static void payConfirm(int storeId);
    // Credits a paid product: the purchase record, the card and award
    // effects, gold and diamonds (with the first-purchase bonus), the shop
    // marks; saves; then "Update_Store" (user data: the store id) and
    // "Update_Money". A store id without a ShopData row credits nothing.
    static void payCallBack(int storeId);
    // A purchase offer raised by the UI flow; the revive offers 4 and 13
    // revive a running battle's hero at once.
    static void payRequest(int type, int value);
    // Removes the sales overlay; it lives until the end of the frame.
    static void payClose(bool flag, int storeId);
    static int payCheck(int type) { return (void)type, 0; }
    static void diamondCallBack(int storeId) { (void)storeId; }
    static void rmbCallBack(int storeId) { (void)storeId; }
    static void onADRegest() {}

    // ---- Flags -----------------------------------------------------------
    static bool isLoadingView;
    // The open archive's models are built (gates saving).
    static bool isInitSaveData_;
    // isWaitingFlush_ (a delayed refresh of the bag documents is pending) is
    // SaveContext's.
    static bool isPloting;
    // While false the battle's non-player characters skip their frame; the
    // battle scene sets it when its level starts, the plots change it.
    static bool isShowNpcBtn;
    // Full-screen shader effects may draw (off during a battle's end zoom).
    static bool enableShader;
    static bool isLockCamera;
    static bool isStopMobMove;
    static bool isDelayCreateMob;
    static bool isEnterTrial;
    static bool isHideSkillBtns_;
    static bool isDieGuide;
    static bool giftFlag;
    static bool isDoubleMoney;
    // Item tips open only while set; a starting guide clears it, the
    // victory panel and the bag screen set it again.
    static bool isShowItemTips;

private:
    // Every static back to its starting value (the end of shutdown).
    static void resetState();
    // Empties the layer and moves it into curScene at z when it is elsewhere.
    static void moveToCurScene(eng::Node* layer, int z);
};

}  // namespace zib
