/*
 * Keeps one talk dialog as a hidden child and forwards show, hide and the talking query to it. The
 * touch watch is separate: its owner starts and stops it with initTouchListener() and
 * removeTouchListener(), and showing the dialog does not start it. listener_ records the
 * registration, and the destructor withdraws one that is left.
 */
#include "gui/npc_op_layer.h"

#include "app/visible_rect.h"
#include "engine/core/engine.h"
#include "engine/input/event.h"
#include "engine/input/event_hub.h"
#include "engine/input/listeners.h"
#include "gui/talk_dialog.h"

namespace zib {

bool NpcOpLayer::init() {
    if (!eng::Layer::init()) return false;
    setName("NpcOpLayer");
    dialog_ = TalkDialog::create("");
    // Without a dialog init() still succeeds; the talk methods test dialog_ and then do nothing.
    if (dialog_) {
        const eng::Rect& visible = VisibleRect::getVisibleRect();
        dialog_->setVisible(false);
        dialog_->setPosition(
            visible.origin.x + visible.size.width / 2.0f + VisibleRect::getContentOrigin().x,
            visible.origin.y + 50.0f);
        addChild(dialog_.get());
    }
    return true;
}

NpcOpLayer::~NpcOpLayer() {
    if (listener_) {
        if (eng::Engine* engine = eng::Engine::current()) engine->eventHub().remove(listener_);
        listener_ = nullptr;
    }
}

void NpcOpLayer::showTalkDialog(const std::string& side, const std::string& text,
                                const std::string& speaker, const std::string& portrait,
                                float scale, std::function<void()> callback) {
    if (!dialog_) return;
    dialog_->setVisible(true);
    dialog_->show(side == "left" ? -1 : 1, text, speaker, portrait, scale, std::move(callback));
}

void NpcOpLayer::hideTalkDialog() {
    if (dialog_) dialog_->setVisible(false);
}

bool NpcOpLayer::isTalking() const {
    return dialog_ && dialog_->isTalking();
}

void NpcOpLayer::initTouchListener() {
    if (listener_) return;
    auto* listener = eng::TouchListener::create();
    listener->setSwallowTouches(false);
    listener->onBegan = [](eng::Touch*, eng::Event* event) {
        eng::Engine::get().eventHub().dispatchCustom(kTouchEvent);
        // Swallowing is off, so this stop is what ends the touch's way; the custom event has gone
        // out before it.
        if (event) event->stopPropagation();
        return true;
    };
    // Remembered only when the hub takes it, so after a refusal a later call tries again.
    if (eng::Engine::get().eventHub().addWithNodePriority(listener, this, this))
        listener_ = listener;
}

void NpcOpLayer::removeTouchListener() {
    if (!listener_) return;
    eng::Engine::get().eventHub().remove(listener_);
    listener_ = nullptr;
}

}  // namespace zib
