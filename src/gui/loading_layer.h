#pragma once
// The loading view: the scene shown between two game scenes. The game context
// makes it for every scene switch, gives it a start handler that queues the
// timed load steps and a load handler that builds and shows the next scene.
// The steps run one after the other, each after its own delay, so a frame is
// drawn in between; then the view ends and calls the load handler. It shows
// the loading panel with a random tip and a turning animation, or a plain
// black screen, and swallows every touch while it is up. Main thread only.
#include <deque>
#include <functional>
#include <string>

#include "engine/core/scene.h"

namespace eng {
class TouchListener;
namespace ui {
class Text;
class Widget;
}  // namespace ui
}  // namespace eng

namespace skel {
class SkeletonNode;
}

namespace zib {

// One queued step of a loading view.
struct LoadingFuncItem {
    float delay = 0;
    // Reported to the view after the step ran (0 to 100).
    int progress = 0;
    std::function<void()> function;
};

class LoadingLayer : public eng::Scene {
public:
    using Func = std::function<void()>;

    static constexpr const char* kPanelLayout = "LoadingPanel.ExportJson";
    static constexpr const char* kTipsTable = "TipsData";
    static constexpr const char* kSpine = "loadingSpine";
    // The language text before every tip.
    static constexpr int TEXT_TIP = 386;

    // Autoreleased; null when init fails. With showPanel the loading panel
    // with its tip and animation; without it a black screen.
    static LoadingLayer* create(bool showPanel);
    LoadingLayer();
    bool init(bool showPanel);

    // Runs 0.01 s after the view's entry transition (and is then dropped).
    void setStartHandler(Func handler) { startHandler_ = std::move(handler); }
    // Runs when the view ends (and is then dropped).
    void setLoadHandler(Func handler) { loadHandler_ = std::move(handler); }
    const Func& loadHandler() const { return loadHandler_; }
    // Queues a step: it runs `delay` seconds after the previous one, then the
    // view receives its progress.
    void insertLoadFunc(Func fn, int progress, float delay);
    // False: once its queue is empty, a view with the panel waits for
    // endLoading instead of ending by itself.
    void setReady(bool ready) { ready_ = ready; }
    bool isReady() const { return ready_; }
    bool hasPanel() const { return withPanel_; }
    size_t queuedSteps() const { return queue_.size(); }

    // progress 1, the start handler once, then the queue.
    void startLoading();
    // The next step after its delay; with none left the view ends unless it
    // shows the panel and is not ready.
    void handleFuncs();
    // The view may end: at once when no step is left (progress 100, the game
    // context forgets it, the load handler runs), else when the queue has run.
    // A second call does nothing visible: the handlers are gone.
    void endLoading();
    // The view gives up: its steps and both handlers go, the game context
    // forgets it, and it never ends (endLoading does nothing); the caller
    // moves on to another scene.
    void abandon();
    bool isAbandoned() const { return abandoned_; }
    // A progress display would hook in here; the view only keeps the value.
    void changeState(int progress);
    int progress() const { return progress_; }

    // The pieces of the panel (null without it).
    eng::ui::Widget* panel() const { return panel_; }
    eng::ui::Text* tip() const { return tip_; }
    skel::SkeletonNode* animation() const { return animation_; }
    eng::TouchListener* touchListener() const { return listener_; }
    // The rows "TipsData" had when the first view counted them (0 until
    // then, and while the table is empty).
    static int tipsSize() { return tipsSize_; }

    void onEnterTransitionFinished() override;
    void onExit() override;

private:
    using eng::Scene::init;

    // The tip text: language text 386 and the "name" of a random row; empty
    // when the table has no rows or the row drawn is missing.
    static std::string drawTip();

    static int tipsSize_;

    bool withPanel_ = false;
    bool ready_ = true;
    bool started_ = false;
    bool abandoned_ = false;
    int progress_ = 0;
    eng::ui::Widget* panel_ = nullptr;
    eng::ui::Text* tip_ = nullptr;
    skel::SkeletonNode* animation_ = nullptr;
    eng::TouchListener* listener_ = nullptr;  // held by the event hub
    Func startHandler_;
    Func loadHandler_;
    // Steps still to run; the first runs next.
    std::deque<LoadingFuncItem> queue_;
};

}  // namespace zib
