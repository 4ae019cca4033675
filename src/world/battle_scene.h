#pragma once
// The scene of one level, running on the game scheduler: everything under it
// pauses with the battle. It owns its battle world. Main thread only.
//
// not built yet: the battle's layers, HUD, controls, map and the rest of its
// frame; this placeholder starts its level when it has entered, steps its
// world every frame from then on and can be paused.
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/scene.h"
#include "engine/sched/scheduler.h"

namespace skel {
class SkeletonNode;
}

namespace zib {

class BattleUILayer;
class GameScene;
class InputLayer;
class MainLayer;

class BattleScene : public eng::Scene {
public:
    // Autoreleased; null when the scene cannot be built.
    static BattleScene* create(int levelId);
    bool init(int levelId);
    ~BattleScene() override;

    // Starts the level: the scene and its world become the game context's
    // current battle, and the battle runs.
    void onEnterTransitionFinished() override;
    // One battle frame: the world's update.
    void update(float dt) override;

    int getLevelId() const { return levelId_; }
    GameScene* getGameScene() const { return world_.get(); }

    // The layers of a battle; each may be null.
    eng::Node* getBattleView() const { return canvasLayer_; }
    BattleUILayer* getBattleUILayer() const { return battleUILayer_; }
    InputLayer* getInputLayer() const { return inputLayer_; }
    MainLayer* getMainLayer() const { return mainLayer_; }
    eng::Node* getPlotLayer() const { return nullptr; }
    eng::Node* getNpcOpLayer() const { return nullptr; }
    // Set when the entry has finished; the hero reads input only then.
    bool isReady() const { return ready_; }

    // Pauses every target of the game scheduler, those already paused
    // included, and keeps them (replacing the set kept before). It always
    // pauses: the flag only adds the white "pauseBack" layer at z 11 (one,
    // however often the battle is paused with it).
    void battlePause(bool withBack);
    // Clears paused, then clearPause.
    void battleResume();
    bool isPaused() const { return paused_; }
    // Resumes what the pause stopped, forgets it, removes "pauseBack".
    void clearPause();
    // Removes the shadow overlay and shows the HUD and the controls again.
    void clearShadow();
    void showInputLayer();
    // A tutorial picture over the battle at the scale (-1 when the guide
    // step gives none); hiding it is harmless when none is shown.
    // not built yet: the picture. Meanwhile logged ("guideImg <name>
    // <scale>", "hideGuideImg").
    void showGuideImg(const std::string& name, float scale);
    void hideGuideImg();
    // The skeleton on the battle layer (z 6): count -1 loops for ever; any
    // other count plays once, then the callback runs and the skeleton goes.
    void playSkeletonAnim(skel::SkeletonNode* skeleton, const std::string& animation, int count,
                          std::function<void()> callback);
    void enableWpTry(bool on) { wpTry_ = on; }

private:
    int levelId_ = 0;
    std::unique_ptr<GameScene> world_;
    eng::Node* canvasLayer_ = nullptr;
    BattleUILayer* battleUILayer_ = nullptr;
    InputLayer* inputLayer_ = nullptr;
    MainLayer* mainLayer_ = nullptr;
    std::vector<eng::TargetId> pausedTargets_;
    bool paused_ = false;
    bool ready_ = false;
    bool started_ = false;
    bool wpTry_ = false;
};

}  // namespace zib
