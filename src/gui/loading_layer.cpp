/*
 * Runs a queue of timed steps behind a panel or a black screen, then hands over to the next scene.
 * The end of the entry transition schedules startLoading, whose start handler normally fills the
 * queue; handleFuncs then works through it, one delayed action at a time, and calls endLoading
 * when it is empty and the view may end. ready_ and the queue decide together when that is,
 * whichever is settled last. abandon cuts the chain at any point, and its flag is tested at the
 * head of each stage.
 */
#include "gui/loading_layer.h"

#include "app/game_context.h"
#include "app/layout_lookup.h"
#include "app/visible_rect.h"
#include "data/resource_manager.h"
#include "data/template_reader.h"
#include "engine/base/log.h"
#include "engine/core/engine.h"
#include "engine/input/event.h"
#include "engine/input/event_hub.h"
#include "engine/input/listeners.h"
#include "engine/platform/random.h"
#include "engine/sched/actions.h"
#include "engine/ui/text.h"
#include "engine/ui/widget.h"
#include "skeleton/skeleton_node.h"

namespace zib {

namespace {

constexpr const char* kTag = "loading";
constexpr const char* kTipFont = "STXINGKA.TTF";
constexpr float kTipSize = 20.0f;
constexpr float kStartDelay = 0.01f;
constexpr int kPanelZ = 1;
constexpr int kPieceZ = 2;

}  // namespace

int LoadingLayer::tipsSize_ = 0;

LoadingLayer* LoadingLayer::create(bool showPanel) {
    return eng::createAuto<LoadingLayer>(showPanel);
}

LoadingLayer::LoadingLayer() {
    if (tipsSize_ == 0) {
        tipsSize_ = static_cast<int>(
            TemplateReader::getInstance()->getTemplateByFileName(kTipsTable).size());
    }
}

std::string LoadingLayer::drawTip() {
    if (tipsSize_ <= 0) return {};
    // The table's ids have to run from 1 without gaps: with 3 rows the draw gives 0 to 2 and asks
    // for the ids "1" to "3". An id that is not there gives an empty tip.
    const int i = static_cast<int>(eng::Engine::get().random().intIn(0, tipsSize_ - 1));
    const eng::ValueMap& row =
        TemplateReader::getInstance()->getTemplateById(kTipsTable, std::to_string(i + 1));
    const eng::Value* name = row.find("name");
    if (!name) return {};
    return languageText(TEXT_TIP) + name->asString();
}

bool LoadingLayer::init(bool showPanel) {
    if (!eng::Scene::init()) return false;
    setName("LoadingLayer");
    // Keeps what was asked for, not what could be loaded: a view whose panel layout is missing
    // still waits for endLoading while it is not ready.
    withPanel_ = showPanel;
    eng::Engine& engine = eng::Engine::get();
    const eng::View& view = engine.view();
    eng::Node* holder = nullptr;
    if (showPanel) {
        panel_ = zccs::getCCSUICfg(kPanelLayout);
        if (panel_) {
            panel_->setAnchorPoint({0.5f, 0.5f});
            panel_->setPosition(view.windowSize().width / 2.0f, view.windowSize().height / 2.0f);
            panel_->setTouchEnabled(true);
            addChild(panel_, kPanelZ);
            holder = panel_;
        } else {
            ENG_LOGW(kTag, "no %s: the tip and the animation show on black", kPanelLayout);
        }
    }
    if (!holder) {
        auto* black = eng::ColorLayer::create(eng::Color4B(0, 0, 0, 255), view.visibleSize().width,
                                              view.visibleSize().height);
        if (!black) return false;
        black->setName("Black");
        black->setPosition(view.visibleOrigin());
        addChild(black);
        // The plain black view is complete here, so its tip_ and animation_ stay null.
        if (!showPanel) return true;
        holder = black;
    }

    tip_ = eng::ui::Text::create("", kTipFont, kTipSize);
    tip_->setName("TxtTip");
    tip_->setAnchorPoint({0.5f, 0.5f});
    const eng::Rect& visible = VisibleRect::getVisibleRect();
    tip_->setPosition(visible.origin.x + visible.size.width / 2.0f, visible.origin.y + 35.0f);
    // An empty table, or a row the draw does not find, gives no tip.
    const std::string text = drawTip();
    tip_->setString(text);
    if (!text.empty()) ENG_LOGD(kTag, "the tip shows \"%s\"", text.c_str());
    holder->addChild(tip_, kPieceZ);

    animation_ = ResourceManager::instance().makeSkeletonAnimation(kSpine, -1);
    if (animation_) {
        animation_->setName("LoadingSpine");
        animation_->setPosition(view.visibleSize().width - 100.0f, 30.0f);
        if (!animation_->setAnimation(0, "play", true))
            ENG_LOGW(kTag, "the skeleton %s has no animation \"play\"", kSpine);
        animation_->setScale(0.6f);
        holder->addChild(animation_, kPieceZ);
    }
    return true;
}

void LoadingLayer::insertLoadFunc(Func fn, int progress, float delay) {
    // Only appends and starts nothing; startLoading calls handleFuncs right after the start
    // handler, which picks up what that handler queued. Delays add up: steps with 0.1, 0.2 and 0.3
    // come due about 0.1, 0.3 and 0.6 seconds after the start.
    queue_.push_back({delay, progress, std::move(fn)});
}

void LoadingLayer::onEnterTransitionFinished() {
    eng::Scene::onEnterTransitionFinished();
    // A view that is entered again must not run its start a second time.
    if (started_) return;
    started_ = true;
    scheduleOnce([this](float) { startLoading(); }, kStartDelay, "startLoading");
    // Nothing under the view hears a touch while it is up.
    auto* listener = eng::TouchListener::create();
    listener->setSwallowTouches(true);
    listener->onBegan = [](eng::Touch*, eng::Event* event) {
        if (event) event->stopPropagation();
        return true;
    };
    // The pointer is kept only when the hub took the listener, so onExit removes nothing that was
    // never added.
    if (eng::Engine::get().eventHub().addWithNodePriority(listener, this, this))
        listener_ = listener;
}

void LoadingLayer::onExit() {
    if (listener_) {
        eng::Engine::get().eventHub().remove(listener_);
        listener_ = nullptr;
    }
    eng::Scene::onExit();
}

void LoadingLayer::startLoading() {
    if (abandoned_) return;
    changeState(1);
    if (startHandler_) {
        // Moved to a local first, so the member is already empty while the handler runs and the
        // handler may set it or abandon the view without destroying the function being run.
        Func handler = std::move(startHandler_);
        startHandler_ = nullptr;
        handler();
    }
    handleFuncs();
}

void LoadingLayer::handleFuncs() {
    if (abandoned_) return;
    if (queue_.empty()) {
        if (!withPanel_ || ready_) endLoading();
        return;
    }
    // The step is copied into the action, so steps queued meanwhile run after it.
    LoadingFuncItem step = queue_.front();
    runAction(eng::Sequence::create(eng::DelayTime::create(step.delay),
                                    eng::CallFunc::create([this, step] {
                                        if (step.function) step.function();
                                        changeState(step.progress);
                                        // The step leaves the queue only after it ran. An
                                        // endLoading called from inside it therefore finds the
                                        // queue filled, just marks the view ready, and the end
                                        // follows from handleFuncs. A step that calls abandon
                                        // empties the queue itself, hence the test before the pop.
                                        if (!queue_.empty()) queue_.pop_front();
                                        handleFuncs();
                                    })));
}

void LoadingLayer::endLoading() {
    if (abandoned_) return;
    // Set before the queue is looked at: with steps left this call returns, and handleFuncs needs
    // the flag to end the view after the last one.
    ready_ = true;
    if (!queue_.empty()) return;
    changeState(100);
    // A later switch's view is not this one's to forget.
    if (!GameContext::loadingView_ || GameContext::loadingView_ == this)
        GameContext::enterLoadingView(2, 0, 0, nullptr, false);
    // Both handlers go before the load handler runs, so a view ended twice
    // never runs them again.
    Func handler = std::move(loadHandler_);
    loadHandler_ = nullptr;
    startHandler_ = nullptr;
    queue_.clear();
    // Comes last and from a local, because the handler may replace this scene; no member is
    // touched after it.
    if (handler) handler();
}

void LoadingLayer::abandon() {
    // It waits for nothing now, and must never end into the scene it was for.
    abandoned_ = true;
    // Drops a step still waiting out its delay; the next line does the same for a start that has
    // not fired yet. Calls that arrive later are stopped by abandoned_.
    stopAllActions();
    unschedule("startLoading");
    queue_.clear();
    startHandler_ = nullptr;
    loadHandler_ = nullptr;
    if (GameContext::loadingView_ == this) GameContext::enterLoadingView(2, 0, 0, nullptr, false);
}

void LoadingLayer::changeState(int progress) {
    progress_ = progress;
    ENG_LOGD(kTag, "progress %d", progress);
}

}  // namespace zib
