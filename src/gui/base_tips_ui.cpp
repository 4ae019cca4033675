/*
 * Opens item tips and carries them to their close. open picks the kind of tips by the item,
 * initTips stores the state and lets the subclass build its view through initUI, and a tap then
 * runs through the listener into close as a cancel. close tells the owner first and clears the
 * tips layer afterwards, at once or after slideOut. The main and the comparison tips find each
 * other only through their tags on that layer, so closing either one removes both.
 */
#include "gui/base_tips_ui.h"

#include "app/audio.h"
#include "app/game_context.h"
#include "engine/core/engine.h"
#include "engine/input/event.h"
#include "engine/input/event_hub.h"
#include "engine/input/listeners.h"
#include "engine/sched/actions.h"
#include "engine/ui/widget.h"
#include "gui/item_tips_ui.h"
#include "gui/tips_ui_layer.h"
#include "items/item.h"
#include "screens/hero/bagua_tips_ui.h"

namespace zib {

namespace {

// How far the roots slide out: beside each other, or up alone.
constexpr float kSlideSideways = 590;
// slideOut uses the sideways value as a target x and this one as a distance from where the root
// stands.
constexpr float kSlideUp = 480;

}  // namespace

BaseTipsUI* BaseTipsUI::open(Slot* slot, bool ownItem, SlotCallback callback, bool animatedClose,
                             bool embedded) {
    if (!GameContext::isShowItemTips || !slot || !slot->getItem()) return nullptr;
    Audio::playEffect("BtnClick");
    // A bagua piece is also an item, so it has to be asked for first; otherwise it would get the
    // ordinary item tips.
    if (Item::toBaguaItem(slot->getItem()))
        return BaguaTipsUI::open(slot, true, std::move(callback), animatedClose, embedded, nullptr,
                                 ownItem);
    return ItemTipsUI::open(slot, ownItem, std::move(callback), animatedClose, embedded);
}

BaseTipsUI::~BaseTipsUI() {
    if (touchListener_) {
        if (eng::Engine* engine = eng::Engine::current()) engine->eventHub().remove(touchListener_);
        touchListener_ = nullptr;
    }
}

bool BaseTipsUI::initTips(Slot* slot, bool ownItem, SlotCallback callback, bool animatedClose,
                          bool embedded) {
    if (!eng::Node::init()) return false;
    Item* item = slot ? slot->getItem() : nullptr;
    if (!item || item->getId() == 0) return false;
    // The fields are filled before initUI so that a subclass can read them while building. The
    // listener comes last: a failed initUI leaves nothing registered.
    itemId_ = item->getId();
    callback_ = std::move(callback);
    ownItem_ = ownItem;
    animatedClose_ = animatedClose;
    embedded_ = embedded;
    slot_ = slot;
    if (!initUI()) return false;
    if (!embedded_) setTouchEnabled(true);
    return true;
}

bool BaseTipsUI::updateData(Slot* slot) {
    // Slots are compared by pointer, so a new item in the same slot counts as no change. On false
    // the old slot and id stay as they were; on true only these two fields are new, and redrawing
    // is left to overrides.
    if (slot == slot_.get() || !slot || !slot->getItem() || itemId_ == 0) return false;
    slot_ = slot;
    itemId_ = slot->getItem()->getId();
    return true;
}

void BaseTipsUI::setTouchEnabled(bool on) {
    if (touchEnabled_ == on) return;
    touchEnabled_ = on;
    eng::Engine* engine = eng::Engine::current();
    if (!on) {
        if (touchListener_ && engine) engine->eventHub().remove(touchListener_);
        touchListener_ = nullptr;
        return;
    }
    if (!engine) return;
    auto* listener = eng::TouchListener::create();
    listener->setSwallowTouches(true);
    listener->onBegan = [this](eng::Touch* touch, eng::Event* event) {
        return onTouchBegan(touch, event);
    };
    listener->onEnded = [this](eng::Touch* touch, eng::Event* event) {
        onTouchEnded(touch, event);
    };
    // The listener is remembered only when the hub took it, so that switching off and the
    // destructor do not remove one that was never registered.
    if (engine->eventHub().addWithNodePriority(listener, this, this)) touchListener_ = listener;
}

bool BaseTipsUI::onTouchBegan(eng::Touch* /*touch*/, eng::Event* /*event*/) {
    // True claims the touch; without it the end of the touch, which closes the tips, would not be
    // delivered.
    return true;
}

void BaseTipsUI::onTouchEnded(eng::Touch* /*touch*/, eng::Event* event) {
    if (event) event->stopPropagation();
    close(true);
}

bool BaseTipsUI::close(bool cancel) {
    if (closed_) return false;
    if (cancel) Audio::playEffect("BtnClose");
    // The owner may drop the last other reference to the tips.
    eng::RefPtr<BaseTipsUI> keep(this);
    // A copy is called, because the owner may replace callback_ through setCallback while it runs.
    SlotCallback callback = callback_;
    // closed_ stays false here, so an embedded tips can report again and again, for example once
    // per confirmed choice.
    if (embedded_) {
        if (callback) callback(cancel ? nullptr : slot_.get());
        return false;
    }
    // Set before the callback, so a callback that calls close again gets false instead of a second
    // round. The listener goes now too, and taps during the slide no longer reach this tips.
    closed_ = true;
    setTouchEnabled(false);
    if (callback) callback(cancel ? nullptr : slot_.get());
    // A tips taken off the layer meanwhile leaves the layer to the tips
    // that stand on it now.
    TipsUILayer* layer = GameContext::tipsUILayer;
    if (!layer || parent() != layer) return true;
    if (animatedClose_) {
        slideOut();
        // The wait of 0.33 s outlasts the slide of 0.3 s, so the roots reach their end before the
        // layer is emptied.
        runAction(eng::Sequence::create(eng::DelayTime::create(CLOSE_DELAY),
                                        eng::CallFunc::create([layer] {
                                            // This tips goes too: the running action
                                            // keeps it alive until the call returns.
                                            layer->removeAllChildren();
                                        })));
    } else {
        layer->removeAllChildren();
    }
    return true;
}

void BaseTipsUI::slideOut() {
    TipsUILayer* layer = GameContext::tipsUILayer;
    if (!layer) return;
    eng::Node* main = layer->getChildByTag(TAG_MAIN);
    eng::Node* mainRoot = main ? main->getChildByTag(TAG_ROOT) : nullptr;
    if (!mainRoot) return;
    const float y = mainRoot->positionY();
    eng::Node* compare = layer->getChildByTag(TAG_COMPARE);
    eng::Node* compareRoot = compare ? compare->getChildByTag(TAG_ROOT) : nullptr;
    // With both tips present the main root goes to x 590 and the comparison to x -590, both at the
    // main root's height. Alone, the main root keeps its x and rises by 480. Without a main root
    // nothing moves, and close still empties the layer after its delay.
    if (compareRoot) {
        mainRoot->runAction(eng::MoveTo::create(SLIDE_TIME, eng::Vec2(kSlideSideways, y)));
        compareRoot->runAction(eng::MoveTo::create(SLIDE_TIME, eng::Vec2(-kSlideSideways, y)));
    } else {
        mainRoot->runAction(eng::MoveBy::create(SLIDE_TIME, eng::Vec2(0, kSlideUp)));
    }
}

}  // namespace zib
