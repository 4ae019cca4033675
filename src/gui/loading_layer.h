#pragma once
// The loading view: the scene shown between two game scenes. The game context
// makes it for every scene switch, gives it a start handler that queues the
// timed load steps and a load handler that builds and shows the next scene.
// The steps run one after the other, each after its own delay, so a frame is
// drawn in between; then the view ends and calls the load handler. Main
// thread only.
//
// not built yet: the loading panel (layout, random tip, animation) and the
// touch shield; both kinds of view show a black screen.
#include <deque>
#include <functional>

#include "engine/core/scene.h"

namespace zib {

class LoadingLayer : public eng::Scene {
public:
    using Func = std::function<void()>;

    // Autoreleased; null when init fails. With showPanel the view would show
    // the loading panel; without it a black screen.
    static LoadingLayer* create(bool showPanel);
    bool init(bool showPanel);

    // Runs 0.01 s after the view's entry transition (and is then dropped).
    void setStartHandler(Func handler) { startHandler_ = std::move(handler); }
    // Runs when the view ends (and is then dropped).
    void setLoadHandler(Func handler) { loadHandler_ = std::move(handler); }
    // Queues a step: it runs `delay` seconds after the previous one, then the
    // view receives its progress.
    void insertLoadFunc(Func fn, int progress, float delay);
    // False: once its queue is empty, a view with the panel waits for
    // endLoading instead of ending by itself.
    void setReady(bool ready) { ready_ = ready; }
    bool isReady() const { return ready_; }
    bool hasPanel() const { return withPanel_; }

    // The view may end: at once when no step is left (progress 100, the game
    // context forgets it, the load handler runs), else when the queue has run.
    // A second call does nothing visible: the handlers are gone.
    void endLoading();
    // A progress display would hook in here; the view only keeps the value.
    void changeState(int progress);
    int progress() const { return progress_; }

    void onEnterTransitionFinished() override;

private:
    struct Step {
        Func fn;
        int progress = 0;
        float delay = 0;
    };

    void startLoading();
    void handleFuncs();

    bool withPanel_ = false;
    bool ready_ = true;
    bool started_ = false;
    int progress_ = 0;
    Func startHandler_;
    Func loadHandler_;
    // Steps still to run; the first runs next.
    std::deque<Step> queue_;
};

}  // namespace zib
