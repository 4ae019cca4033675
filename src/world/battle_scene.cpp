/*
 * Builds the layered battle screen, starts a level on it and drives it frame by frame. init()
 * makes the layers and the world, but the level starts only when the entry transition has finished
 * and startScene() has published both in GameContext. update() then runs the world and the
 * overlays unless paused_ is set, as it is from init() until battleStart() or battleResume()
 * clears it. A pause also holds the targets of the game scheduler, which is handed to the layers
 * for that purpose. Result screens and dialogs share one slot, shadowLayer_, filled by
 * makeShadow() and emptied by clearShadow().
 */
#include "world/battle_scene.h"

#include <algorithm>
#include <cfloat>

#include "app/consts.h"
#include "app/game_context.h"
#include "app/visible_rect.h"
#include "data/level_data.h"
#include "data/resource_manager.h"
#include "engine/base/log.h"
#include "engine/core/engine.h"
#include "engine/input/event.h"
#include "engine/input/event_hub.h"
#include "engine/input/listeners.h"
#include "engine/nodes/particles.h"
#include "engine/nodes/sprite.h"
#include "engine/sched/actions.h"
#include "gui/action_caster.h"
#include "gui/battle_layer.h"
#include "gui/battle_ui_layer.h"
#include "gui/input_layer.h"
#include "gui/light_layer.h"
#include "gui/main_layer.h"
#include "gui/npc_op_layer.h"
#include "gui/plot_layer.h"
#include "gui/shadow_layer.h"
#include "meta/guide_manager.h"
#include "meta/leaderboard_manager.h"
#include "platform/platform_interface.h"
#include "skeleton/skeleton_node.h"
#include "world/effects/screen_squre_effect.h"
#include "world/effects/shader_effect_node.h"
#include "world/game_scene.h"
#include "world/level_manager.h"
#include "world/plot_manager.h"
#include "world/plot_trigger.h"
#include "world/scene_canvas.h"

namespace zib {

namespace {

constexpr const char* kTag = "battle";
constexpr const char* kGiftPanel = "GiftPanel";
constexpr const char* kPauseBack = "pauseBack";
constexpr float kCoverFade = 0.3f;
constexpr double kFrame = 1.0 / 60.0;
constexpr double kSavingFrame = 1.0 / 45.0;
constexpr double kSavingFirstFrame = 1.0 / 30.0;
// The shader effect node's program, duration and centre.
constexpr int kShockShader = 30;
// The boss cut scene: its record, the scene step it moves to, its delay.
constexpr int kBossCutscene = 101;
constexpr int kBossCutsceneStep = 1;
constexpr float kBossDialogDelay = 15.0f;
// Weather: the area the particles cover, and the systems at most.
constexpr float kWeatherWidth = 5000.0f;
// Bounds the index into rain_ in initWeather(), so it must not exceed the size of that array;
// kMaxSnow does the same for snow_.
constexpr int kMaxRain = 6;
constexpr int kMaxSnow = 10;
// Levels above this clear every overlay when the battle starts.
constexpr int kClearOverlaysAbove = 100;

eng::Vec2 layerOrigin() {
    return VisibleRect::getLayerOrigin();
}

}  // namespace

BattleScene* BattleScene::create(int levelId) {
    return eng::createAuto<BattleScene>(levelId);
}

BattleScene::BattleScene() = default;

// Returns the layer without a parent; the caller adds it. On the game scheduler its actions and
// timers stop with battlePause().
eng::Node* BattleScene::makeLayer(const std::string& name) {
    eng::Layer* layer = eng::Layer::create();
    layer->setName(name);
    layer->setPosition(layerOrigin());
    if (GameContext::gameScheduler) layer->setScheduler(GameContext::gameScheduler);
    return layer;
}

bool BattleScene::init(int levelId) {
    // Keeps update() from running the game loop before battleStart() has put the HUD and the
    // controls in place.
    paused_ = true;
    if (!eng::Scene::init()) return false;
    setName("BattleScene");
    levelId_ = levelId;
    smoothedFps_ = 60.0f;
    // Has to come before the first addChild(), which passes this scheduler on to the children.
    if (GameContext::gameScheduler) setScheduler(GameContext::gameScheduler);

    canvas_ = SceneCanvas::create(this);
    if (!canvas_) return false;
    canvas_->setPosition(0.0f, -5.0f);
    addChild(canvas_, Z_CANVAS);
    // The layers from here to the light layer hang on the canvas and share its position. Those
    // added to the scene itself, such as the screen layer and the cover, do not move with it.
    farLayer_ = makeLayer("FarLayer");
    canvas_->addChild(farLayer_, Z_FAR);
    midLayer1_ = makeLayer("MidLayer1");
    canvas_->addChild(midLayer1_, Z_MID1);
    midLayer2_ = makeLayer("MidLayer2");
    canvas_->addChild(midLayer2_, Z_MID2);
    battleLayer_ = BattleLayer::create();
    battleLayer_->setPosition(layerOrigin());
    if (GameContext::gameScheduler) battleLayer_->setScheduler(GameContext::gameScheduler);
    canvas_->addChild(battleLayer_, Z_BATTLE);
    weatherLayer_ = makeLayer("WeatherLayer");
    // A node of its own for the particle systems, so initWeather() can clear them and
    // weatherSystems() can count them by its children alone.
    weatherHolder_ = eng::Sprite::create();
    weatherHolder_->setName("WeatherHolder");
    weatherHolder_->setAnchorPoint({0.0f, 0.0f});
    weatherLayer_->addChild(weatherHolder_);
    canvas_->addChild(weatherLayer_, Z_WEATHER);
    frontLayer2_ = makeLayer("FrontLayer2");
    canvas_->addChild(frontLayer2_, Z_FRONT2);
    frontLayer_ = makeLayer("FrontLayer");
    canvas_->addChild(frontLayer_, Z_FRONT);
    lightLayer_ = LightLayer::create();
    lightLayer_->setPosition(layerOrigin());
    canvas_->addChild(lightLayer_, Z_LIGHT);

    // Made once with duration 0 and reused by each playShaderEffect(). It may be null, which every
    // user tests for.
    shaderEffect_ = ShaderEffectNode::create(kShockShader, 0.0f, {0.0f, 0.0f});
    if (shaderEffect_) addChild(shaderEffect_.get(), Z_SHADER);
    screenLayer_ = makeLayer("ScreenLayer");
    addChild(screenLayer_, Z_SCREEN);
    guideNode_ = eng::Node::create();
    guideNode_->setName("GuideNode");
    guideNode_->setVisible(false);
    addChild(guideNode_, Z_GUIDE);
    const eng::Size& visible = eng::Engine::get().view().visibleSize();
    // Opaque black, so nothing of the half-built battle shows until onEnterTransitionFinished()
    // fades it out.
    eng::ColorLayer* cover =
        eng::ColorLayer::create(eng::Color4B(0, 0, 0, 255), visible.width, visible.height);
    cover->setName("BlackCover");
    cover->setPosition(layerOrigin());
    blackCover_ = cover;
    addChild(cover, Z_COVER);

    // Only constructed here. Its init() waits for startScene(), when GameContext already points at
    // this scene and this world.
    world_ = std::make_unique<GameScene>(levelId, this);
    initTouchLayer();
    // Turns true once the black cover has faded.
    inputReady_ = false;

    auto* keys = eng::KeyListener::create();
    keys->onKeyReleased = [this](eng::Key key, eng::Event* event) { onKeyReleased(key, event); };
    eng::Engine::get().eventHub().addWithNodePriority(keys, this);
    return true;
}

BattleScene::~BattleScene() {
    // The world goes first, while the layers still exist, since its units may take their sprites
    // off them on the way out.
    world_.reset();
    shadowLayer_ = nullptr;
    plotLayer_ = nullptr;
    darkCover_ = nullptr;
    blackCover_ = nullptr;
    shaderEffect_ = nullptr;
    charmOverlay_ = nullptr;
    finishedSkeletons_.clear();
    // Cleared only if it is still this scene; a following battle may have registered itself
    // already.
    if (GameContext::battleScene == this) GameContext::battleScene = nullptr;
}

// A child the base refuses (it has a parent already) keeps its scheduler; an
// accepted one is handed the game scheduler for as long as it stays here, so
// a layer that moves on to another scene runs on that scene's again.
void BattleScene::addChild(eng::Node* child, int localZ, int tag) {
    if (child && !child->parent() && scheduler()) child->setSchedulerFromParent(scheduler());
    eng::Scene::addChild(child, localZ, tag);
}

void BattleScene::addChild(eng::Node* child, int localZ, const std::string& name) {
    // The gift panel (and whatever comes at 3001) runs while the battle is
    // paused.
    const bool unpaused = name == kGiftPanel || localZ == Z_UNPAUSED;
    if (child && !unpaused && !child->parent() && scheduler())
        child->setSchedulerFromParent(scheduler());
    eng::Scene::addChild(child, localZ, name);
}

// ---- Entering and leaving -------------------------------------------------------------

void BattleScene::onEnterTransitionFinished() {
    eng::Scene::onEnterTransitionFinished();
    // Entering again, for instance on the way back from another scene, fires this once more.
    // Without the guard the level would start anew over the running battle.
    if (started_) return;
    started_ = true;
    startScene();
    shown_ = true;
    if (blackCover_) {
        eng::Node* cover = blackCover_.get();
        // The cover is hidden after the fade and not removed, and only then does inputReady_ go
        // up, 0.3 seconds after the start.
        cover->runAction(eng::Sequence::create(eng::FadeTo::create(kCoverFade, 0),
                                               eng::CallFunc::create([this, cover] {
                                                   cover->setVisible(false);
                                                   inputReady_ = true;
                                               })));
    }
    eng::Engine& engine = eng::Engine::get();
    // The interval belongs to the engine, not to this scene, so it stays in force after the battle
    // until something else sets it.
    if (GameContext::isPowerSavingOn()) {
        engine.setAnimationInterval(kSavingFirstFrame);
        engine.setAnimationInterval(kSavingFrame);
    } else {
        engine.setAnimationInterval(kFrame);
    }
}

void BattleScene::startScene() {
    // Published before the level and the world start, because code they reach, such as the plot
    // steps, finds the scene and the world through GameContext.
    GameContext::battleScene = this;
    GameContext::gameScene = world_.get();
    GameContext::getCastLayer();
    LevelManager* levels = LevelManager::instance();
    levels->setGameScene(world_.get());
    levels->startLevel(levelId_);
    if (!world_->init()) {
        // A battle without its stage cannot be played.
        ENG_LOGW(kTag, "level %d has no stage to stand on; back to the menu", levelId_);
        GameContext::switchToMenuScene(-1);
        // Leaves before scheduleUpdate(), so no frame runs on a world without a stage.
        return;
    }
    world_->battleStart();
    const int cutScene = levels->getCurrentCutSceneID();
    scheduleUpdate();
    GameContext::isShowNpcBtn = true;
    GameContext::enableShader = true;
    GuideManager* guides = GuideManager::instance();
    guides->reset();
    PlotTrigger::instance().checkTrigger(PlotTrigger::BATTLE_START, cutScene, 0.2f, nullptr);
    guides->checkTrigger(2, std::to_string(levelId_));
    // The flag is used up here: the guide starts in one battle and not again until the flag is
    // raised anew.
    if (GameContext::isDieGuide) {
        guides->guideStart(1601, false);
        GameContext::isDieGuide = false;
    }
    const LevelDescData* desc = ResourceManager::instance().getLevelDescData(levelId_);
    // A level without a description gets kind 0, which clears the weather and makes none.
    initWeather(desc ? desc->weather : 0);
}

void BattleScene::battleStart() {
    if (battleLayer_) battleLayer_->setPosition(layerOrigin());
    // The HUD is made once and kept when battleStart() runs again, whereas the input and main
    // layers are replaced.
    if (!hud_) {
        hud_ = BattleUILayer::create();
        addChild(hud_, Z_HUD);
    }
    if (!LeaderboardManager::instance()->isLeaderboardBattle()) showInputLayer();
    if (LevelManager::instance()->isHome()) showMainLayer();
    // Takes a leftover overlay off without touching the visibility of the controls or the dark
    // cover.
    if (shadowLayer_) {
        shadowLayer_->removeFromParent();
        shadowLayer_ = nullptr;
    }
    // Level 100 keeps those as they are; from 101 on the dark cover goes and the controls are
    // shown.
    if (levelId_ > kClearOverlaysAbove) clearShadow();
    // Last, so the game loop finds everything above in place on its first frame.
    paused_ = false;
}

void BattleScene::onExitTransitionStarted() {
    // The world is released when the scene starts to leave, well before the destructor. Later
    // calls can therefore meet a null world_ and have to test it.
    world_.reset();
    if (charmOverlay_) {
        charmOverlay_->removeFromParent();
        charmOverlay_ = nullptr;
    }
    unscheduleUpdate();
    eng::Scene::onExitTransitionStarted();
}

void BattleScene::onExit() {
    eng::Scene::onExit();
    shown_ = false;
}

// ---- The frame ----------------------------------------------------------------------------

void BattleScene::update(float dt) {
    // Written as a negation so that NaN is refused along with zero and negative steps. It also
    // protects the division by dt below.
    if (!(dt >= FLT_EPSILON)) return;
    // Above the pause test, so guide hands and delayed actions are served in a paused battle too.
    ActionCaster::instance()->clearGuideHands();
    ActionCaster::instance()->performDelay();
    // Finished one-shots leave now, outside their own completion.
    finishedSkeletons_.clear();
    if (paused_) return;
    gameMainLoop(dt);
    // The clouds move only when all three exist, that is after addCloudEff().
    if (clouds_[0] && clouds_[1] && clouds_[2]) updateCloudPosition();
    // Each frame counts for half: at 60 and a dt of 1/30 the value goes to (30 + 60) / 2 = 45,
    // then to 37.5.
    smoothedFps_ = (1.0f / dt + smoothedFps_) * 0.5f;
}

// The world moves first, so the HUD shows the state of the same frame.
void BattleScene::gameMainLoop(float dt) {
    if (world_) world_->update(dt);
    if (hud_) {
        hud_->update(dt);
        if (hud_->updateShowTime() > 150.0f) hud_->resetEquText();
    }
    if (shaderEffect_) shaderEffect_->update(dt);
    // The map-changed mark is cleared last, so the parts above can still see it in this frame.
    // world_ is tested again because those updates may have released it.
    if (world_) world_->clearMapChanged();
}

// ---- Layers ---------------------------------------------------------------------------------

eng::Node* BattleScene::getBattleView() const {
    return battleLayer_;
}

eng::Node* BattleScene::getWeatherHolder() const {
    return weatherHolder_;
}

// Made on first use and kept for the scene's life. Its scheduler is the game's, so plot actions
// stop with a pause.
PlotLayer* BattleScene::getPlotLayer() {
    if (!plotLayer_) {
        plotLayer_ = PlotLayer::create();
        plotLayer_->setPosition(layerOrigin());
        if (GameContext::gameScheduler) plotLayer_->setScheduler(GameContext::gameScheduler);
        addChild(plotLayer_, Z_PLOT);
    }
    return plotLayer_;
}

NpcOpLayer* BattleScene::getNpcOpLayer() {
    if (!npcOpLayer_) {
        npcOpLayer_ = NpcOpLayer::create();
        npcOpLayer_->setPosition(layerOrigin());
        addChild(npcOpLayer_, Z_NPC_OP);
    }
    return npcOpLayer_;
}

void BattleScene::showInputLayer() {
    // The old controls go first, or two sets would take the same touches.
    if (inputLayer_) inputLayer_->removeFromParent();
    inputLayer_ = InputLayer::create();
    inputLayer_->setPosition(layerOrigin());
    addChild(inputLayer_, Z_INPUT);
}

void BattleScene::showMainLayer() {
    if (mainLayer_) mainLayer_->removeFromParent();
    mainLayer_ = MainLayer::create();
    mainLayer_->setPosition(layerOrigin());
    addChild(mainLayer_, Z_HUD);
}

void BattleScene::reset() {
    // battleLayer_ is cast because a braced list needs one element type. The weather, light and
    // screen layers are not among those put back.
    for (eng::Node* layer : {farLayer_, static_cast<eng::Node*>(battleLayer_), midLayer1_,
                             midLayer2_, frontLayer_, frontLayer2_})
        if (layer) layer->setPosition(layerOrigin());
}

// ---- Pause ------------------------------------------------------------------------------------

eng::Node* BattleScene::getFishingButton(int index) const {
    return inputLayer_ ? inputLayer_->getFishingButton(index) : nullptr;
}

void BattleScene::battlePause(bool withBack) {
    // Stops the game loop; the scheduler hold below stops the actions and timers that run beside
    // it.
    paused_ = true;
    // A key held into the pause would still be held when the battle goes on.
    if (inputLayer_) inputLayer_->releaseHeldKeys();
    // Every target, those a first pause already holds included, so this set
    // alone brings all of them back.
    if (eng::Scheduler* game = GameContext::gameScheduler) pausedTargets_ = game->pauseAllTargets();
    if (lightLayer_) lightLayer_->battlePause();
    // The name lookup keeps a second pause from stacking another sheet, and clearPause() removes
    // the sheet by the same name.
    if (withBack && !getChildByName(kPauseBack)) {
        const eng::Size& visible = eng::Engine::get().view().visibleSize();
        eng::ColorLayer* back =
            eng::ColorLayer::create(Consts::PANEL_BACK_WHITE, visible.width, visible.height);
        back->setPosition(layerOrigin());
        addChild(back, Z_PAUSE_BACK, kPauseBack);
    }
}

// Lifts the scheduler hold and the sheet but leaves paused_ alone, so the game loop stays still
// until battleResume() or battleStart().
void BattleScene::clearPause() {
    // Resumes just what battlePause() held. The set is emptied afterwards, so a second call brings
    // nothing back.
    if (eng::Scheduler* game = GameContext::gameScheduler) game->resumeTargets(pausedTargets_);
    pausedTargets_.clear();
    if (lightLayer_) lightLayer_->battleResume();
    removeChildByName(kPauseBack);
}

void BattleScene::battleResume() {
    paused_ = false;
    clearPause();
}

void BattleScene::showPauseView() {
    // The battle is held before GameContext pauses the scene; closePauseView() undoes the two in
    // reverse order.
    battlePause(true);
    GameContext::pauseBattleScene();
    shown_ = false;
}

void BattleScene::closePauseView() {
    GameContext::resumeBattleScene();
    battleResume();
    shown_ = true;
}

// ---- Unit displays and the map ------------------------------------------------------------------

void BattleScene::addUnitSprite(eng::Node* sprite, int z, eng::Node* shadow) {
    if (!battleLayer_) return;
    // All shadows share z 1, apart from their sprites, so one unit's shadow does not cover another
    // unit drawn at a higher z.
    if (shadow) battleLayer_->addChild(shadow, 1);
    if (sprite) battleLayer_->addChild(sprite, z);
}

void BattleScene::removeUnitSprite(eng::Node* sprite, eng::Node* shadow) {
    // Only nodes still on the battle layer are removed; one that has moved to another parent is
    // left to it.
    for (eng::Node* n : {shadow, sprite})
        if (n && n->parent() == battleLayer_) n->removeFromParent();
}

void BattleScene::setMap(eng::Node* node) {
    if (node && battleLayer_) battleLayer_->addChild(node);
}

void BattleScene::removeMap(eng::Node* node) {
    if (node && battleLayer_ && node->parent() == battleLayer_) node->removeFromParent();
}

// ---- Shadow-layer overlays ---------------------------------------------------------------------

void BattleScene::makeShadow(int type) {
    // Builds the overlay and hides the controls but does not show it yet; addShadow() does that
    // once the contents are set. Call clearShadow() first, as an overlay still on screen would
    // lose its pointer here and stay there.
    if (inputLayer_) inputLayer_->setVisible(false);
    if (hud_) hud_->setVisible(false);
    shadowLayer_ = ShadowLayer::create(type);
    if (shadowLayer_) shadowLayer_->setPosition(layerOrigin());
}

void BattleScene::addShadow() {
    // Added once its maker has set it up: some contents show as it enters.
    if (shadowLayer_ && !shadowLayer_->parent()) addChild(shadowLayer_, Z_SHADOW);
}

// Ends whatever overlay is up and gives the controls back. It is harmless to call with no overlay,
// as the callers do before they make a new one.
void BattleScene::clearShadow() {
    if (shadowLayer_) {
        shadowLayer_->removeFromParent();
        shadowLayer_ = nullptr;
    }
    if (inputLayer_) inputLayer_->setVisible(true);
    if (hud_) hud_->setVisible(true);
    // The cover was handed over through setDarkMapCover() and lives no longer than the overlay.
    if (darkCover_) {
        darkCover_->removeFromParent();
        darkCover_ = nullptr;
    }
}

// clearShadow() shows the controls and makeShadow() hides them again within one call, so no frame
// draws them in between. The other result screens work the same way.
void BattleScene::showReviveDialog() {
    clearShadow();
    makeShadow(ShadowLayer::FAILED);
    addShadow();
}

void BattleScene::showContinueDialog() {
    clearShadow();
    makeShadow(ShadowLayer::TIMEOUT);
    addShadow();
}

void BattleScene::battleEnd() {
    clearShadow();
    makeShadow(ShadowLayer::SUCCESS);
    addShadow();
}

void BattleScene::battleAccount() {
    clearShadow();
    makeShadow(ShadowLayer::ACCOUNT);
    addShadow();
}

void BattleScene::showPrelog(const std::string& title, const std::string& text) {
    clearShadow();
    makeShadow(ShadowLayer::PRELOG);
    if (shadowLayer_) shadowLayer_->paramSetPrelog(title, text);
    addShadow();
}

void BattleScene::showDialog(const CutSceneData* record, bool fresh) {
    // A record that is not fresh goes to the overlay already up, so a dialog has to be opened with
    // fresh set before. With no overlay the record is dropped.
    if (!fresh) {
        if (shadowLayer_) shadowLayer_->updateDailog(record);
        return;
    }
    clearShadow();
    makeShadow(ShadowLayer::DIALOG);
    if (shadowLayer_) shadowLayer_->paramSetDialog(record);
    addShadow();
}

// ---- Animations and effects
// -----------------------------------------------------------------------

void BattleScene::finishSkeleton(skel::SkeletonNode* node) {
    // Holding the node comes first: removeFromParent() drops the parent's reference, and the node
    // may be in the middle of its own completion call. update() lets it go on a later frame.
    finishedSkeletons_.pushBack(node);
    node->setEventListener(nullptr);
    node->setCompleteListener(nullptr);
    node->removeFromParent();
}

// A count of -1 loops, any other value plays once. A loop gets no completion listener, so callback
// is never called and the node stays until someone removes it. A null node returns without calling
// callback either.
void BattleScene::playSkeletonAnim(skel::SkeletonNode* node, const std::string& animation,
                                   int count, std::function<void()> callback) {
    if (!node || !battleLayer_) return;
    if (!node->parent()) battleLayer_->addChild(node, 6);
    if (count == -1) {
        node->setAnimation(0, animation, true);
        return;
    }
    if (!node->setAnimation(0, animation, false)) {
        // A missing animation never completes: end it now, so whoever waits
        // on the callback goes on.
        ENG_LOGW(kTag, "no animation \"%s\" to play on the battle layer", animation.c_str());
        finishSkeleton(node);
        if (callback) callback();
        return;
    }
    node->setCompleteListener([this, node, callback](int, int) {
        // Runs before the node is taken off, so the callback still finds it on its layer.
        if (callback) callback();
        finishSkeleton(node);
    });
}

// The one-shot counterpart on the screen layer, which lies outside the canvas. count is ignored,
// and nobody is told about the end.
void BattleScene::playAnimOnScreenLayer(skel::SkeletonNode* node, const std::string& animation,
                                        int /*count*/) {
    if (!node || !screenLayer_) return;
    if (!node->parent()) screenLayer_->addChild(node);
    if (!node->setAnimation(0, animation, false)) {
        finishSkeleton(node);
        return;
    }
    node->setCompleteListener([this, node](int, int) { finishSkeleton(node); });
}

void BattleScene::playShaderEffect(const std::string& name, float duration, eng::Vec2 point) {
    // name only reaches the log; the effect played is the one made in init().
    if (!GameContext::isOpenShaderEffect() || !shaderEffect_) return;
    ENG_LOGI(kTag, "screen effect %s for %gs at (%g, %g)", name.c_str(),
             static_cast<double>(duration), static_cast<double>(point.x),
             static_cast<double>(point.y));
    shaderEffect_->play(duration, point);
}

void BattleScene::showWaveRippleEffect() {
    // One ripple at a time: a call while one is up changes nothing.
    if (!GameContext::isOpenShaderEffect() || ripple_ || !canvas_) return;
    ripple_ = WaveRippleEffectNode::create(-1.0f, {0.0f, 0.0f});
    if (!ripple_) return;
    ripple_->setGlobalZOrder(-1.0f);
    canvas_->addChild(ripple_, Z_BATTLE);
}

void BattleScene::hideWaveRippleEffect() {
    if (!GameContext::isOpenShaderEffect() || !ripple_) return;
    ripple_->removeFromParent();
    ripple_ = nullptr;
}

void BattleScene::enableWarning(bool on) {
    // The old overlay goes before any test, so switching off works during a plot too, and
    // switching on again restarts the pulse instead of adding a second image.
    if (warningOverlay_) {
        warningOverlay_->removeFromParent();
        warningOverlay_ = nullptr;
    }
    if (!on || GameContext::isPloting) return;
    if (world_ && world_->levelKind() == Level::TRIAL) return;
    warningOverlay_ = ScreenSqureEffect::create("Screen/warning.png");
    if (!warningOverlay_) return;
    warningOverlay_->setName("WarningOverlay");
    warningOverlay_->setPosition(layerOrigin());
    addChild(warningOverlay_, Z_WARNING);
    // One round lasts 3.2 seconds and ends at opacity 0. From the second round on, the first fade
    // runs from 0 to 0, so the image is away for 1.2 seconds between pulses.
    warningOverlay_->runAction(eng::RepeatForever::create(
        eng::Sequence::create(eng::FadeTo::create(1.0, 0), eng::FadeTo::create(1.0, 255),
                              eng::FadeTo::create(1.0, 0), eng::DelayTime::create(0.2))));
}

// Only prepares the overlay, without a parent; playCharming() puts it on screen. Switching on
// again replaces the one held.
void BattleScene::enableCharming(bool on) {
    if (charmOverlay_) {
        charmOverlay_->removeFromParent();
        charmOverlay_ = nullptr;
    }
    if (!on) return;
    ScreenSqureEffect* charm = ScreenSqureEffect::create("Screen/charming.png");
    if (!charm) return;
    charm->setName("CharmOverlay");
    const eng::Rect& visible = VisibleRect::getVisibleRect();
    const eng::Vec2 origin = layerOrigin();
    // Placed by its centre in the visible area, whereas the warning overlay sits at the layer
    // origin.
    charm->setPosition(visible.origin.x + visible.size.width / 2.0f + origin.x,
                       visible.origin.y + visible.size.height / 2.0f + origin.y);
    charmOverlay_ = charm;
}

void BattleScene::playCharming() {
    if (!charmOverlay_) return;
    ScreenSqureEffect* charm = charmOverlay_.get();
    // A call during a blink finds the overlay still on screen and must not add it twice.
    // RemoveSelf takes it off afterwards, while charmOverlay_ keeps it alive for the next blink.
    if (!charm->parent()) addChild(charm, Z_WARNING);
    charm->runAction(eng::Sequence::create(eng::Blink::create(0.1, 1), eng::RemoveSelf::create()));
}

void BattleScene::setDarkMapCover(eng::Node* cover) {
    // Only remembered, not added: the caller places the cover, and clearShadow() removes it.
    darkCover_ = cover;
}

void BattleScene::showGuideImg(const std::string& animation, float durationMs) {
    ENG_LOGI(kTag, "guideImg %s %g", animation.c_str(), static_cast<double>(durationMs));
    if (!guideNode_) return;
    // Drops the text of an earlier guide, so two never overlap.
    guideNode_->removeAllChildren();
    guideNode_->setVisible(true);
    if (skel::SkeletonNode* text =
            ResourceManager::instance().makeSkeletonAnimation("guide_txt", 0)) {
        text->setAnchorPoint({0.5f, 0.5f});
        if (!text->setAnimation(0, animation, true))
            ENG_LOGW(kTag, "the guide text has no animation \"%s\"", animation.c_str());
        guideNode_->addChild(text);
    }
    const eng::Size& layer = VisibleRect::getLayerSize();
    // Centred across and 130 above the middle: a layer height of 640 with origin 0 gives y 450.
    guideNode_->setPosition(layer.width / 2.0f, layer.height / 2.0f + layerOrigin().y + 130.0f);
    // The timer of an earlier guide would otherwise hide this one too soon.
    unschedule("hideGuideImg");
    // Milliseconds to seconds, so 2500 hides it after 2.5. With 0 or less it stays until
    // hideGuideImg() is called or a later guide sets a timer.
    if (durationMs > 0.0f)
        scheduleOnce([this](float) { hideGuideImg(); }, durationMs / 1000.0f, "hideGuideImg");
}

void BattleScene::hideGuideImg() {
    if (guideNode_) guideNode_->setVisible(false);
}

// Comes 15 seconds later through the scene's scheduler, so the wait does not block the caller.
void BattleScene::showBossDialog() {
    scheduleOnce([this](float) { callBossDialog(); }, kBossDialogDelay, "bossDialog");
}

void BattleScene::callBossDialog() {
    LevelManager::instance()->startCutscene(kBossCutscene, kBossCutsceneStep);
    // Lowered once the cut scene has been started. The world may have been released during the
    // wait, hence the test.
    if (world_) world_->bossDialogFlag = false;
}

// ---- Weather and clouds
// ------------------------------------------------------------------------------

int BattleScene::weatherSystems() const {
    return weatherHolder_ ? static_cast<int>(weatherHolder_->childCount()) : 0;
}

void BattleScene::initWeather(int kind) {
    // Returns before anything is cleared, so with power saving on weatherKind_ and the systems
    // present stay as they are.
    if (GameContext::isPowerSavingOn() || !weatherHolder_) return;
    weatherKind_ = kind;
    weatherHolder_->removeAllChildren();
    // The systems were just removed, so the slots must not go on pointing at them. Slots not
    // filled below stay null.
    std::fill(std::begin(rain_), std::end(rain_), nullptr);
    std::fill(std::begin(snow_), std::end(snow_), nullptr);
    const eng::Size& window = eng::Engine::get().view().windowSize();
    const float W = window.width;
    const float H = window.height;
    // Both counts below divide by W.
    if (!(W > 0.0f)) return;
    if (kind == 1) {
        // At W 1280 the width asks for 15 systems, cut to 6. They stand half a window apart, at x
        // 0, 640 and so on to 3200.
        const int n = std::min(kMaxRain, static_cast<int>(kWeatherWidth * 4.0f / W));
        for (int i = 0; i < n; ++i) {
            eng::ParticleSystem* rain =
                eng::ParticleSystem::create(i % 2 ? "rain1.plist" : "rain.plist");
            if (!rain) continue;
            rain->setRotation(20.0f);
            weatherHolder_->addChild(rain);
            rain->setSourcePosition({W * 0.5f * static_cast<float>(i), H * 0.5f});
            rain_[i] = rain;
        }
    } else if (kind == 2) {
        const int n = std::min(kMaxSnow, static_cast<int>(kWeatherWidth * 6.0f / W));
        for (int i = 0; i < n; ++i) {
            eng::ParticleSystem* snow = eng::ParticleSystem::create("Snow.plist");
            if (!snow) continue;
            snow->setPositionType(eng::ParticleSystem::PositionType::Relative);
            weatherHolder_->addChild(snow);
            // Starts one step left of the window: at W 1200 the systems stand at -200, 0, 200 and
            // so on, 300 above the middle of the window.
            snow->setPosition(W / 6.0f * static_cast<float>(i - 1), H * 0.5f + 300.0f);
            // Restarted after the move, so the snow begins from the new place.
            snow->resetSystem();
            snow_[i] = snow;
        }
    }
}

void BattleScene::addCloudEff() {
    if (!farLayer_) return;
    const eng::Rect& visible = VisibleRect::getVisibleRect();
    const eng::Vec2 centre(visible.origin.x + visible.size.width / 2.0f,
                           visible.origin.y + visible.size.height / 2.0f);
    const char* frames[3] = {"mapobj/1.png", "mapobj/2.png", "mapobj/3.png"};
    const eng::Vec2 offsets[3] = {{-400.0f, 130.0f}, {0.0f, 120.0f}, {400.0f, 143.0f}};
    for (int i = 0; i < 3; ++i) {
        // A second call replaces the clouds instead of doubling them.
        if (clouds_[i]) clouds_[i]->removeFromParent();
        clouds_[i] = eng::Sprite::createWithSpriteFrameName(frames[i]);
        clouds_[i]->setAnchorPoint({0.0f, 0.0f});
        clouds_[i]->setPosition(centre.x + offsets[i].x, centre.y + offsets[i].y);
        farLayer_->addChild(clouds_[i]);
    }
    cloudCounter_ = 0;
}

void BattleScene::updateCloudPosition() {
    // The clouds drift every third frame.
    if (++cloudCounter_ < 3) return;
    cloudCounter_ = 0;
    for (eng::Sprite* cloud : clouds_) {
        if (!cloud) continue;
        cloud->setPositionX(cloud->positionX() - 0.2f);
        const float width = cloud->contentSize().width;
        // Tested in world coordinates, so the scrolling of the far layer counts as well as the
        // drift. A cloud 200 wide that reaches -201 is moved 1000 to the right, to 799 on an
        // unscaled layer.
        if (cloud->worldPosition().x < -width)
            cloud->setPositionX(cloud->positionX() + 800.0f + width);
    }
}

// ---- Input
// ------------------------------------------------------------------------------------------

void BattleScene::initTouchLayer() {
    eng::Layer* layer = eng::Layer::create();
    layer->setName("TouchLayer");
    layer->setContentSize(VisibleRect::getLayerSize());
    layer->setPosition(layerOrigin());
    auto* touches = eng::TouchListener::create();
    touches->setSwallowTouches(false);
    // A touch anywhere hides the flow tip and goes on to the controls.
    touches->onBegan = [](eng::Touch*, eng::Event*) {
        ActionCaster::instance()->hideFlowTips(false);
        return false;
    };
    eng::Engine::get().eventHub().addWithNodePriority(touches, layer);
    touchLayer_ = layer;
    addChild(layer, Z_TOUCH);
}

void BattleScene::onKeyReleased(eng::Key key, eng::Event* event) {
    if (key != eng::Key::Back && key != eng::Key::Backspace && key != eng::Key::Menu) return;
    // Stopped only for the keys handled here, so no later listener acts on the same press; other
    // keys pass through untouched.
    if (event) event->stopPropagation();
    PlatformInterface::quitRequest();
}

}  // namespace zib
