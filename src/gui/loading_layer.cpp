#include "gui/loading_layer.h"

#include "app/game_context.h"
#include "engine/base/log.h"
#include "engine/core/engine.h"
#include "engine/sched/actions.h"

namespace zib {

LoadingLayer* LoadingLayer::create(bool showPanel) {
    return eng::createAuto<LoadingLayer>(showPanel);
}

bool LoadingLayer::init(bool showPanel) {
    if (!eng::Scene::init()) return false;
    setName("LoadingLayer");
    withPanel_ = showPanel;
    // not built yet: the loading panel with its tip and animation; both kinds
    // show the black screen of the plain view.
    const eng::View& view = eng::Engine::get().view();
    auto* black = eng::ColorLayer::create(eng::Color4B(0, 0, 0, 255), view.visibleSize().width,
                                          view.visibleSize().height);
    if (!black) return false;
    black->setPosition(view.visibleOrigin());
    addChild(black);
    return true;
}

void LoadingLayer::insertLoadFunc(Func fn, int progress, float delay) {
    queue_.push_back({std::move(fn), progress, delay});
}

void LoadingLayer::onEnterTransitionFinished() {
    eng::Scene::onEnterTransitionFinished();
    if (started_) return;
    started_ = true;
    scheduleOnce([this](float) { startLoading(); }, 0.01f, "startLoading");
}

void LoadingLayer::startLoading() {
    changeState(1);
    if (startHandler_) {
        Func handler = std::move(startHandler_);
        startHandler_ = nullptr;
        handler();
    }
    handleFuncs();
}

void LoadingLayer::handleFuncs() {
    if (queue_.empty()) {
        if (!withPanel_ || ready_) endLoading();
        return;
    }
    // The step is copied into the action, so steps queued meanwhile run after it.
    Step step = queue_.front();
    runAction(eng::Sequence::create(eng::DelayTime::create(step.delay),
                                    eng::CallFunc::create([this, step] {
                                        if (step.fn) step.fn();
                                        changeState(step.progress);
                                        if (!queue_.empty()) queue_.pop_front();
                                        handleFuncs();
                                    })));
}

void LoadingLayer::endLoading() {
    ready_ = true;
    if (!queue_.empty()) return;
    changeState(100);
    GameContext::enterLoadingView(2, 0, 0, nullptr, false);
    // Both handlers go before the load handler runs, so a view ended twice
    // never runs them again.
    Func handler = std::move(loadHandler_);
    loadHandler_ = nullptr;
    startHandler_ = nullptr;
    queue_.clear();
    if (handler) handler();
}

void LoadingLayer::changeState(int progress) {
    progress_ = progress;
    ENG_LOGD("loading", "progress %d", progress);
}

}  // namespace zib
