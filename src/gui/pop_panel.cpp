/*
 * Runs a pop-up from its building to its removal. init calls the virtual initUI; show attaches the
 * panel, starts the slide, hands over the data and refreshes, while the touch listener is
 * registered separately, when the panel enters the stage. A tap that reaches that listener ends in
 * close, where closing_ turns repeated calls away.
 */
#include "gui/pop_panel.h"

#include "app/audio.h"
#include "app/consts.h"
#include "app/game_context.h"
#include "app/visible_rect.h"
#include "engine/core/engine.h"
#include "engine/core/scene.h"
#include "engine/input/event.h"
#include "engine/input/event_hub.h"
#include "engine/input/listeners.h"
#include "engine/sched/actions.h"
#include "gui/pop_ui_layer.h"

namespace zib {

namespace {

// Shared by show and close: content resting at y 100 starts at 580, slides to 100 and leaves
// towards 580 again.
constexpr float kSlide = 480;
constexpr float kSlideTime = 0.3f;

}  // namespace

bool PopPanel::init() {
    if (!eng::ui::Widget::init()) return false;
    Audio::playEffect("BtnClick");
    initUI();
    return true;
}

// The hub is reached through current(), tested for null, because a pop-up may outlive the engine.
PopPanel::~PopPanel() {
    if (touchListener_) {
        if (eng::Engine* engine = eng::Engine::current()) engine->eventHub().remove(touchListener_);
        touchListener_ = nullptr;
    }
}

void PopPanel::initUI() {
    setPosition(VisibleRect::getContentOrigin());
    initBack();
}

void PopPanel::initBack() {
    const eng::Size& size = VisibleRect::getLayerSize();
    auto* back = eng::ColorLayer::create(Consts::PANEL_BACK_WHITE, size.width, size.height);
    if (!back) return;
    back->setName("popBack");
    // Cancels the panel's own offset: with a content origin of (20, 30) the back sits at (-20,
    // -30), the parent's corner.
    back->setPosition(eng::Vec2(0, 0) - VisibleRect::getContentOrigin());
    addChild(back, -1);
}

void PopPanel::show(void* data) {
    if (!parent()) {
        if (PopUILayer* layer = GameContext::getPopUILayer()) layer->addChild(this, 1);
    }
    if (animate_ && content_) {
        // Wherever the content stands now is the end of the slide, so its layout must be finished
        // before show.
        const eng::Vec2 at = content_->position();
        content_->setPosition(at.x, at.y + kSlide);
        content_->runAction(eng::MoveTo::create(kSlideTime, at));
    }
    // Null leaves earlier data in place; updatePanel runs last so that it sees the new data.
    if (data) setData(data);
    updatePanel();
}

void PopPanel::close(bool cancelled) {
    if (closing_) return;
    // Set before the callback runs, so a close called from inside it returns at once.
    closing_ = true;
    // The callback may drop the last other reference to the pop-up.
    retain();
    Audio::playEffect("BtnClose");
    if (closeCallback_) {
        // A copy is called, so the callback may replace closeCallback_ without destroying the
        // function being run.
        CloseCallback callback = closeCallback_;
        callback(cancelled ? nullptr : this);
    }
    // The parent is tested after the callback, which may have removed the pop-up itself.
    // RemoveSelf waits as long as the slide, so the content is seen leaving.
    if (animate_ && content_ && parent()) {
        const eng::Vec2 at = content_->position();
        content_->stopAllActions();
        content_->runAction(eng::MoveTo::create(kSlideTime, eng::Vec2(at.x, at.y + kSlide)));
        runAction(
            eng::Sequence::create(eng::DelayTime::create(kSlideTime), eng::RemoveSelf::create()));
    } else {
        removeFromParent();
    }
    // May destroy the pop-up; no member may be touched after it.
    release();
}

bool PopPanel::onTouchBegan(eng::Touch* /*touch*/, eng::Event* /*event*/) {
    return true;
}

void PopPanel::onTouchEnded(eng::Touch* /*touch*/, eng::Event* event) {
    if (!closeOnTap_) return;
    if (event) event->stopPropagation();
    close(true);
}

void PopPanel::onEnter() {
    eng::ui::Widget::onEnter();
    // The second test keeps a repeated entry from registering two listeners.
    if (!listenTouch_ || touchListener_) return;
    auto* listener = eng::TouchListener::create();
    listener->setSwallowTouches(true);
    listener->onBegan = [this](eng::Touch* touch, eng::Event* event) {
        return onTouchBegan(touch, event);
    };
    listener->onEnded = [this](eng::Touch* touch, eng::Event* event) {
        onTouchEnded(touch, event);
    };
    if (eng::Engine::get().eventHub().addWithNodePriority(listener, this, this))
        touchListener_ = listener;
}

// The listener's lambdas hold a bare this, so it is taken off the hub whenever the panel leaves
// the stage.
void PopPanel::onExit() {
    if (touchListener_) {
        eng::Engine::get().eventHub().remove(touchListener_);
        touchListener_ = nullptr;
    }
    eng::ui::Widget::onExit();
}

}  // namespace zib
