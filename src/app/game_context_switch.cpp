// The scene switches of the game context: every switch tidies the scene being
// left, saves, and passes through a loading view whose three steps run 0.01 s
// apart (progress 10, 50, 85) before the target scene fades in.
#include <string>

#include "account/global_info.h"
#include "app/audio.h"
#include "app/game_context.h"
#include "app/menu_scene.h"
#include "app/welcome_scene.h"
#include "data/level_data.h"
#include "data/package_loader.h"
#include "data/resource_manager.h"
#include "data/template_reader.h"
#include "engine/base/log.h"
#include "engine/core/engine.h"
#include "engine/core/transition.h"
#include "engine/render/frame_store.h"
#include "engine/render/texture_store.h"
#include "gui/action_caster.h"
#include "gui/battle_ui_layer.h"
#include "gui/input_layer.h"
#include "gui/loading_layer.h"
#include "gui/main_layer.h"
#include "hero/char_info.h"
#include "meta/leaderboard_manager.h"
#include "platform/platform_interface.h"
#include "platform/talking_data_ga_proxy.h"
#include "save/data_center.h"
#include "screens/meta/lun_hui_panel.h"
#include "unit/unit.h"
#include "world/battle_scene.h"
#include "world/game_scene.h"
#include "world/level_manager.h"

namespace zib {

namespace {

constexpr const char* kTag = "context";
constexpr float kFade = 0.1f;
// In seconds. It is also the delay before the reincarnation panel reopens at home, so changing the
// fade moves that panel with it.
constexpr float kBattleFade = 0.2f;
constexpr float kStepDelay = 0.01f;
// The reincarnation panel reopened when coming home from its battle.
constexpr int kLunHuiPanel = 8;

void fadeTo(eng::Scene* scene, float seconds) {
    eng::Engine::get().replaceScene(eng::FadeTransition::create(seconds, scene));
}

}  // namespace

// The first start has no scene to leave and nothing to save, so the tidying is skipped. Later
// calls are the only switch here that asks preChangeScene for the full save.
void GameContext::switchToWelcomeScene(bool firstStart) {
    if (!firstStart) preChangeScene(0, true);
    PackageLoader::instance()->startLoad(
        LOAD_WELCOME, 0,
        [] {
            // The scene is built inside the callback, not at the call. After preChangeScene has
            // run, curScene stays null until then, and code running in between must expect that.
            WelcomeScene* scene = WelcomeScene::create();
            welcomeScene_ = scene;
            curScene = scene;
            fadeTo(scene, kFade);
        },
        false);
}

void GameContext::switchToMenuScene(int from) {
    // Only 0 sends the user info. The two fallbacks from a battle that failed to build or load
    // pass 1 and -1 and skip it.
    if (from == 0) PlatformInterface::sendUserInfo(1);
    preChangeScene(1, false);
    PackageLoader::instance()->startLoad(
        LOAD_MENU, 0,
        [] {
            MenuScene* scene = MenuScene::create();
            menuScene_ = scene;
            curScene = scene;
            fadeTo(scene, kFade);
        },
        true);
}

bool GameContext::switchToBattleScene(int levelId, bool showLoading, bool levelFlag, int value,
                                      bool randomMap) {
    // Without an open archive there is no account to ask: the level is let in.
    if (globalInfo && !globalInfo->isLevelOpen(levelId, -1)) {
        // The tip names the level that comes before the refused one. When that level has no
        // description the name is empty and the tip is still shown.
        const LevelDescData* pre =
            ResourceManager::instance().getLevelDescData(globalInfo->getPreLevel(levelId));
        const std::string name = pre ? pre->name : std::string();
        ActionCaster::instance()->castPromptTips(
            TemplateReader::getInstance()->getLanguageById("504", {{"levelName", name}}));
        // Refusal comes before preChangeScene, so the current scene keeps running untouched.
        return false;
    }
    preChangeScene(2, false);
    // Set before the load starts because the callback reads curLevel_ when it runs. Only value is
    // captured.
    curLevel_ = levelId;
    if (randomMap) LevelManager::instance()->randMap(levelId);
    LevelManager::instance()->isLeading = levelFlag;
    PackageLoader::instance()->startLoad(
        LOAD_BATTLE, curLevel_,
        [value] {
            BattleScene* scene = BattleScene::create(curLevel_);
            if (!scene) {
                // Without its battle the player would wait on a black screen.
                ENG_LOGW(kTag, "level %d cannot be built; back to the menu", curLevel_);
                // By now preChangeScene has cleared the scene pointers, so this second switch
                // finds no battle to tidy and simply starts the menu's load.
                switchToMenuScene(1);
                return;
            }
            battleScene = scene;
            curScene = scene;
            fadeTo(scene, kBattleFade);
            // The panel reopens only when three things hold: the level just built is home, a
            // memento exists, and its panel id is 8. charInfo may be null.
            const CharMemento* memento = charInfo ? charInfo->getMemento() : nullptr;
            if (curLevel_ == LevelManager::HOME_LEVEL && memento &&
                memento->panelId == kLunHuiPanel) {
                scene->scheduleOnce(
                    [value](float) {
                        // The null parent puts the panel in the shared layer. If openPanel returns
                        // null the cast gives null too, and value is dropped.
                        BasePanel* p = openPanel(kLunHuiPanel, "", -1, nullptr, true);
                        if (auto* lunHui = dynamic_cast<LunHuiPanel*>(p))
                            lunHui->backFromBattleScene(value);
                    },
                    kBattleFade, "reopenLunHui");
            }
        },
        showLoading);
    if (globalInfo && globalInfo->isLevelFirstEnter(levelId))
        TalkingDataGAProxy::onTDEvent("LFE_" + std::to_string(levelId));
    // True says that the switch was started, not that the battle was built: the callback can still
    // fall back to the menu.
    return true;
}

// The order matters: the battle is tidied while its pointers are valid, then the pointers are
// cleared, then the archive is saved. The scene type is not used.
void GameContext::preChangeScene(int /*sceneType*/, bool saveAll) {
    if (battleScene) {
        if (gameScene) {
            gameScene->endRemoveBuff();
            if (Unit* hero = gameScene->heroUnit()) hero->dieRemoveBuff();
        }
        // Leaving unpaused: whatever a pause held runs again.
        battleScene->clearPause();
        battleScene->battleResume();
        LeaderboardManager::instance()->endBattle();
        // charInfo is kept across the switch, so its player pointer is dropped together with the
        // battle.
        if (charInfo) charInfo->player = nullptr;
    }
    // Must run while gameScene is set, because payClose uses it to resume a battle that the offer
    // had paused.
    payClose(false, -1);
    // The argument is true only when no battle is being left. It must be read before battleScene
    // is cleared below, after which it would be true every time.
    ActionCaster::instance()->clearPrompt(battleScene == nullptr);
    ActionCaster::instance()->clearFrameAnimation();
    Audio::stopBackgroundMusic();
    curScene = nullptr;
    welcomeScene_ = nullptr;
    // Helpers such as enableGo and setBattleUIVisible test this pointer, so they do nothing from
    // here until the next battle scene is set.
    battleScene = nullptr;
    gameScene = nullptr;
    menuScene_ = nullptr;
    // The pause panel belongs to the battle being left; it may live on in the
    // shared panel layer until the next scene empties it, and must not count
    // as open there.
    pauseLayer = nullptr;
    isWaitingFlush_ = false;
    isLoadingView = false;
    // Before the save data is set up there is nothing to write, so both steps are skipped.
    if (isInitSaveData_) {
        DataCenter::instance()->updateData(saveAll ? -1 : 0);
        DataCenter::instance()->flush(false);
    }
}

// Mode 0 puts up a new loading view, 1 changes the state of the current one, 2 forgets it, and
// other values do nothing. onLoaded and showPanel matter only for mode 0.
void GameContext::enterLoadingView(int mode, int loadType, int id, std::function<void()> onLoaded,
                                   bool showPanel) {
    if (mode == 1) {
        // In this mode loadType carries the view's new state, not a kind of load.
        if (loadingView_) loadingView_->changeState(loadType);
        return;
    }
    if (mode == 2) {
        // Only the pointer is dropped; the view itself is not removed here.
        loadingView_ = nullptr;
        isLoadingView = false;
        return;
    }
    if (mode != 0) return;
    LoadingLayer* view = LoadingLayer::create(showPanel);
    loadingView_ = view;
    view->setStartHandler([view, loadType, id] {
        // Cleaning goes first to free what the old scene left before new sheets arrive. Run after
        // the preload, it could drop sheets that were just loaded and are not yet used by
        // anything.
        view->insertLoadFunc([loadType] { cleanResources(loadType); }, 10, kStepDelay);
        view->insertLoadFunc([loadType] { preLoadingStart(loadType); }, 50, kStepDelay);
        view->insertLoadFunc(
            [loadType, id] { PackageLoader::instance()->startRealLoad(loadType, id, 0); }, 85,
            kStepDelay);
    });
    view->setLoadHandler(std::move(onLoaded));
    isLoadingView = true;
    // A battle's view starts out not ready, while menu and welcome views are ready at once.
    // battleLoadFailed relies on this to tell whether a view is still waiting for a battle.
    view->setReady(loadType != LOAD_BATTLE);
    eng::Engine::get().replaceScene(view);
}

void GameContext::endLoadingView() {
    isLoadingView = false;
    // A finish handler left from an earlier battle load may call this when no
    // view is up.
    if (loadingView_) loadingView_->endLoading();
}

// A failed load ends in one of two ways. If no view is waiting for a battle, the failure is logged
// and the current view may finish; otherwise the player is sent to the menu and told there.
void GameContext::battleLoadFailed(const std::string& failures) {
    LoadingLayer* view = loadingView_;
    if (!view || view->isReady()) {
        // No view waits for this battle: whatever shows now goes on.
        ENG_LOGW(kTag, "a load could not read %s", failures.c_str());
        endLoadingView();
        return;
    }
    // Waiting on would swallow every touch for good: back to the menu.
    ENG_LOGW(kTag, "level %d cannot be loaded (%s); back to the menu", curLevel_, failures.c_str());
    // The waiting view is given up before the switch, which brings in the menu's own loading view.
    view->abandon();
    switchToMenuScene(-1);
    LoadingLayer* next = loadingView_;
    if (!next) return;
    // The prompt waits for the menu: the switch itself clears the prompts.
    next->setLoadHandler([toMenu = next->loadHandler()] {
        if (toMenu) toMenu();
        ActionCaster::instance()->castPromptTips(languageText(TEXT_BATTLE_LOAD_FAILED));
    });
}

// Textures go last: one still referred to by an atlas or a cached frame counts as in use and would
// survive the sweep.
void GameContext::cleanResources(int /*loadType*/) {
    ResourceManager::instance().autoReleaseSkeleton(true);
    ResourceManager::instance().autoReleaseAtlas(true);
    eng::Engine& engine = eng::Engine::get();
    engine.frames().removeUnused();
    engine.textures().removeUnused();
}

void GameContext::preLoadingStart(int loadType) {
    // The welcome load needs none of these packages. A menu load opens the five shared sheets and
    // one skeleton; a battle load opens the same five, another skeleton and two sheets of its own.
    if (loadType != LOAD_MENU && loadType != LOAD_BATTLE) return;
    PackageLoader* loader = PackageLoader::instance();
    for (const char* name : {"icon", "Common", "Button", "talk", "Talkback"})
        loader->genUIPackage(name);
    if (loadType == LOAD_MENU) {
        loader->genSkelPackage("warriornew", -1, -1);
    } else {
        loader->genSkelPackage("shengji", -1, -1);
        loader->genUIPackage("Battle");
        loader->genUIPackage("Input0");
    }
}

// ---- Battle glue --------------------------------------------------------------

eng::Node* GameContext::getBattleView() {
    // Null outside a battle, as with the two getters below, so callers must test the result.
    return battleScene ? battleScene->getBattleView() : nullptr;
}

PlotLayer* GameContext::getPlotLayer() {
    return battleScene ? battleScene->getPlotLayer() : nullptr;
}

NpcOpLayer* GameContext::getNpcOpLayer() {
    return battleScene ? battleScene->getNpcOpLayer() : nullptr;
}

// Switches the HUD, the input layer and the town layer together. Each is tested on its own, so a
// missing one does not keep the others from changing.
void GameContext::setBattleUIVisible(bool visible) {
    if (!battleScene) return;
    if (BattleUILayer* hud = battleScene->getBattleUILayer()) hud->setVisible(visible);
    if (InputLayer* input = battleScene->getInputLayer()) input->setVisible(visible);
    if (MainLayer* town = battleScene->getMainLayer()) town->setVisible(visible);
}

void GameContext::showBattleUI() {
    // Only the battle scene's shadow is cleared. Layers hidden by setBattleUIVisible(false) need
    // setBattleUIVisible(true) to come back.
    if (battleScene) battleScene->clearShadow();
}

void GameContext::battleStart() {
    if (battleScene && gameScene) gameScene->battleStart();
}

void GameContext::updateMagicItemLayer() {
    if (battleScene && battleScene->getInputLayer())
        battleScene->getInputLayer()->updateMagicSlots();
}

void GameContext::updateBattleSpCost() {
    if (battleScene && battleScene->getInputLayer()) battleScene->getInputLayer()->updateSpCost();
}

void GameContext::showBattleGuide(int step) {
    if (battleScene && battleScene->getInputLayer())
        battleScene->getInputLayer()->enterInputGuide(step);
}

void GameContext::enableWpTry(bool on) {
    if (battleScene) battleScene->enableWpTry(on);
}

// The early returns hold for switching off as well: during a plot, at home, in a guide level or in
// a safe level, enableGo(false) changes nothing either.
void GameContext::enableGo(bool on) {
    if (!battleScene || isPloting) return;
    LevelManager* levels = LevelManager::instance();
    const Level* level = levels->getLevel();
    if (levels->isHome() || levels->isGuideLevel() || (level && level->isSafe())) return;
    if (BattleUILayer* hud = battleScene->getBattleUILayer()) hud->enableGo(on);
    if (gameScene) {
        gameScene->setPortalsActivate(on);
        // The portals' go effect is played only when switching on; switching off just deactivates
        // them.
        if (on) gameScene->playPortalsGo();
    }
}

void GameContext::pauseBattleScene() {
    // Only the music stops here. The battle itself is paused through the game scene, as payRequest
    // does.
    Audio::pauseBackgroundMusic();
}

void GameContext::resumeBattleScene() {
    Audio::resumeBackgroundMusic();
}

void GameContext::loginSuccess() {
    // A login answer that arrives after the welcome scene was left is dropped.
    if (welcomeScene_) welcomeScene_->loginSuccess();
}

bool GameContext::isOpenShaderEffect() {
    // Without an open archive the effect counts as off, and so does power saving below.
    return globalInfo && globalInfo->isEffectOn();
}

bool GameContext::isPowerSavingOn() {
    return globalInfo && globalInfo->isPowerSavingOn();
}

}  // namespace zib
