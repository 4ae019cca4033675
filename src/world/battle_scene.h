#pragma once
// The scene of one level (a battle, a dungeon, the home town, the fishing
// ground): it builds the fixed tree of layers the world draws into, owns the
// battle world, runs the battle frame on the game scheduler, pauses and
// resumes the battle, and shows the overlays above the world (weather,
// clouds, the low-hp warning, the charm flash, the guide text, the ripple,
// the dark-map cover and the shadow layer's dialogs).
//
// Every child it receives takes the game scheduler, so the battle's nodes,
// actions and timers all pause with it; a child added by name as
// "GiftPanel", or by name at z 3001, keeps the engine's main scheduler. Main
// thread only.
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/base/ref_containers.h"
#include "engine/core/scene.h"
#include "engine/input/key.h"
#include "engine/sched/scheduler.h"

namespace eng {
class Event;
class ParticleSystem;
class Sprite;
}  // namespace eng

namespace skel {
class SkeletonNode;
}

namespace zib {

class BattleLayer;
class BattleUILayer;
class GameScene;
class InputLayer;
class LightLayer;
class MainLayer;
class NpcOpLayer;
class PlotLayer;
class SceneCanvas;
class ScreenSqureEffect;
class ShaderEffectNode;
class ShadowLayer;
class UnitSprite;
class WaveRippleEffectNode;
struct CutSceneData;

class BattleScene : public eng::Scene {
public:
    // Z orders in the canvas.
    static constexpr int Z_FAR = 0;
    static constexpr int Z_MID1 = 1;
    static constexpr int Z_MID2 = 2;
    static constexpr int Z_BATTLE = 3;
    static constexpr int Z_WEATHER = 4;
    static constexpr int Z_FRONT2 = 5;
    static constexpr int Z_FRONT = 6;
    static constexpr int Z_LIGHT = 7;
    // Z orders in the scene.
    static constexpr int Z_CANVAS = 0;
    static constexpr int Z_SHADER = 0;
    static constexpr int Z_WARNING = 6;
    static constexpr int Z_SCREEN = 8;
    static constexpr int Z_HUD = 9;
    static constexpr int Z_INPUT = 10;
    static constexpr int Z_PAUSE_BACK = 11;
    static constexpr int Z_SHADOW = 12;
    static constexpr int Z_PLOT = 13;
    static constexpr int Z_NPC_OP = 14;
    static constexpr int Z_GUIDE = 5000;
    static constexpr int Z_CHANGE_COVER = 100000;
    static constexpr int Z_TOUCH = 9999998;
    static constexpr int Z_COVER = 9999999;
    // A child added by name at this z keeps the main scheduler.
    static constexpr int Z_UNPAUSED = 3001;
    // In the battle layer.
    static constexpr int Z_DARK_COVER = -9999;

    // Autoreleased; null when the scene cannot be built.
    static BattleScene* create(int levelId);
    BattleScene();
    bool init(int levelId);
    using eng::Scene::init;
    ~BattleScene() override;

    using eng::Node::addChild;
    void addChild(eng::Node* child, int localZ, int tag) override;
    void addChild(eng::Node* child, int localZ, const std::string& name) override;

    // Once entered: the level starts, the entry cover fades out in 0.3 s
    // and then input is taken; the frame interval becomes 1/60 s (1/45 s
    // when power saving).
    void onEnterTransitionFinished() override;
    // The world is deleted, the charm overlay goes, the frame stops.
    void onExitTransitionStarted() override;
    void onExit() override;

    // The scene's frame on the game scheduler: nothing for a dt below the
    // float epsilon; the feedback caster's delayed work, the finished
    // skeletons released, then (unless paused) the battle frame, the clouds
    // and the smoothed frame rate.
    void update(float dt) override;
    // The world's frame, the HUD's, the shader effect's; the world's
    // map-changed flag cleared.
    void gameMainLoop(float dt);

    // The context's current battle, the level started, the world's first
    // map and its battle start, the frame scheduled, the NPC and shader
    // switches, the guide and plot triggers, the weather.
    void startScene();
    // Called by the world's battle start: the HUD, the controls (unless a
    // leaderboard battle), the home HUD in the home town, no overlay left;
    // the battle runs.
    void battleStart();

    int getLevelId() const { return levelId_; }
    GameScene* getGameScene() const { return world_.get(); }
    // Set when the entry cover has gone; the hero reads input only then.
    bool isReady() const { return inputReady_; }
    bool isShown() const { return shown_; }
    bool isLowFps() const { return smoothedFps_ <= 30.0f; }
    float getSmoothedFps() const { return smoothedFps_; }

    // ---- Layers ---------------------------------------------------------------
    // The action plane (units, projectiles, pickups...).
    eng::Node* getBattleView() const;
    BattleLayer* getBattleLayer() const { return battleLayer_; }
    SceneCanvas* getCanvas() const { return canvas_; }
    eng::Node* getFarLayer() const { return farLayer_; }
    eng::Node* getMidLayer1() const { return midLayer1_; }
    eng::Node* getMidLayer2() const { return midLayer2_; }
    eng::Node* getFrontLayer() const { return frontLayer_; }
    eng::Node* getFrontLayer2() const { return frontLayer2_; }
    eng::Node* getWeatherHolder() const;
    LightLayer* getLightLayer() const { return lightLayer_; }
    eng::Node* getScreenLayer() const { return screenLayer_; }
    // Null before the battle starts.
    BattleUILayer* getBattleUILayer() const { return hud_; }
    InputLayer* getInputLayer() const { return inputLayer_; }
    // The controls' fishing button 0 to 2; null without controls.
    eng::Node* getFishingButton(int index) const;
    MainLayer* getMainLayer() const { return mainLayer_; }
    ShadowLayer* getShadowLayer() const { return shadowLayer_; }
    // Made on first use.
    PlotLayer* getPlotLayer();
    NpcOpLayer* getNpcOpLayer();
    // A new input layer (z 10) / home HUD (z 9) in place of the old one.
    void showInputLayer();
    void showMainLayer();
    // The far, battle, mid and front layers back at the layer origin.
    void reset();

    // ---- Pause ----------------------------------------------------------------
    // Always pauses: every target of the game scheduler, kept (replacing the
    // set a previous pause kept); with withBack also the white "pauseBack".
    void battlePause(bool withBack);
    bool isPaused() const { return paused_; }
    // Resumes the kept targets, forgets them, removes "pauseBack".
    void clearPause();
    void battleResume();
    void showPauseView();
    void closePauseView();

    // ---- Unit displays and the map -------------------------------------------
    // The shadow (when given) at z 1, then the sprite at z, on the battle
    // layer.
    void addUnitSprite(eng::Node* sprite, int z, eng::Node* shadow);
    void removeUnitSprite(eng::Node* sprite, eng::Node* shadow);
    void setMap(eng::Node* node);
    void removeMap(eng::Node* node);

    // ---- Shadow-layer overlays (each clears the others first) -----------------
    void showReviveDialog();
    void showContinueDialog();
    // The result flow of a won battle.
    void battleEnd();
    void battleAccount();
    void showPrelog(const std::string& title, const std::string& text);
    // fresh: a new dialog of the record; otherwise the shown one moves on.
    void showDialog(const CutSceneData* record, bool fresh);
    // Hides the controls and the HUD and makes the shadow layer of type (at
    // the layer origin); addShadow then puts it in the scene at z 12.
    void makeShadow(int type);
    void addShadow();
    // Removes the shadow layer, shows the controls and the HUD again, drops
    // the dark-map cover.
    void clearShadow();

    // ---- Animations and effects -------------------------------------------------
    // count -1 loops on track 0; otherwise one pass, then the callback, and
    // the node leaves (it is released at the start of the next frame, never
    // inside its own completion). On the battle layer at z 6.
    void playSkeletonAnim(skel::SkeletonNode* node, const std::string& animation, int count,
                          std::function<void()> callback);
    // One pass on the screen layer, then released likewise.
    void playAnimOnScreenLayer(skel::SkeletonNode* node, const std::string& animation, int count);
    void playShaderEffect(const std::string& name, float duration, eng::Vec2 point);
    void removeShaderEffect() {}
    void showWaveRippleEffect();
    void hideWaveRippleEffect();
    // The low-hp warning; never during a plot or in a trial level.
    void enableWarning(bool on);
    ScreenSqureEffect* getWarningOverlay() const { return warningOverlay_; }
    void enableCharming(bool on);
    void playCharming();
    // Takes (retains) the dark-map cover; null drops it.
    void setDarkMapCover(eng::Node* cover);
    eng::Node* getDarkMapCover() const { return darkCover_.get(); }
    // The guide text skeleton "guide_txt" playing the animation; hidden
    // again after durationMs when that is above 0.
    void showGuideImg(const std::string& animation, float durationMs);
    void hideGuideImg();
    eng::Node* getGuideNode() const { return guideNode_; }
    // The boss cut scene 15 s later.
    void showBossDialog();
    void callBossDialog();
    void battleCountStart() {}
    void battleCountEnd() {}
    void enableWpTry(bool on) { wpTry_ = on; }

    // ---- Weather and clouds ---------------------------------------------------------
    // 1 rain (at most 6 systems), 2 snow (at most 10); nothing when power
    // saving.
    void initWeather(int kind);
    int getWeatherKind() const { return weatherKind_; }
    int weatherSystems() const;
    void addCloudEff();
    void updateCloudPosition();

private:
    void initTouchLayer();
    void onKeyReleased(eng::Key key, eng::Event* event);
    eng::Node* makeLayer(const std::string& name);
    // The finished list takes the node; it leaves its parent.
    void finishSkeleton(skel::SkeletonNode* node);

    int levelId_ = 0;
    bool started_ = false;
    bool paused_ = true;
    bool inputReady_ = false;
    bool shown_ = false;
    bool wpTry_ = false;
    std::vector<eng::TargetId> pausedTargets_;
    std::unique_ptr<GameScene> world_;

    SceneCanvas* canvas_ = nullptr;
    eng::Node* farLayer_ = nullptr;
    eng::Node* midLayer1_ = nullptr;
    eng::Node* midLayer2_ = nullptr;
    BattleLayer* battleLayer_ = nullptr;
    eng::Node* weatherLayer_ = nullptr;
    eng::Sprite* weatherHolder_ = nullptr;
    eng::Node* frontLayer_ = nullptr;
    eng::Node* frontLayer2_ = nullptr;
    LightLayer* lightLayer_ = nullptr;
    eng::Node* screenLayer_ = nullptr;
    BattleUILayer* hud_ = nullptr;
    InputLayer* inputLayer_ = nullptr;
    MainLayer* mainLayer_ = nullptr;
    ShadowLayer* shadowLayer_ = nullptr;
    PlotLayer* plotLayer_ = nullptr;
    NpcOpLayer* npcOpLayer_ = nullptr;
    eng::Node* guideNode_ = nullptr;
    eng::Node* touchLayer_ = nullptr;
    ScreenSqureEffect* warningOverlay_ = nullptr;
    WaveRippleEffectNode* ripple_ = nullptr;
    eng::Sprite* clouds_[3] = {nullptr, nullptr, nullptr};
    int cloudCounter_ = 0;
    int weatherKind_ = 0;
    eng::ParticleSystem* rain_[6] = {};
    eng::ParticleSystem* snow_[10] = {};
    float smoothedFps_ = 60.0f;

    // Retained.
    eng::RefPtr<ScreenSqureEffect> charmOverlay_;
    eng::RefPtr<eng::Node> blackCover_;
    eng::RefPtr<ShaderEffectNode> shaderEffect_;
    eng::RefPtr<eng::Node> darkCover_;
    // Skeletons that finished this frame, released at the start of the next.
    eng::RefVector<skel::SkeletonNode> finishedSkeletons_;
};

}  // namespace zib
