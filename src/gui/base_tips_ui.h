#pragma once
// The base of the item tips: the slot shown, how the tips close, the owner's
// callback and the full-screen listener that closes the tips on a tap
// anywhere (as a cancel). Tips live on the shared tips layer
// (GameContext::getTipsUILayer): the main one at z 1 with tag 331, the
// comparison (the equipment worn in the same place) at z 2 with tag 330;
// closing any tips empties the layer.
//
// An embedded tips is part of another view: it has no listener, and closing
// it only tells the owner. The ready flag makes the actions that wait on a
// question or a panel switch (sell, strengthen) act once.
//
// The tips holds a reference to its slot while it exists: selling the last
// of a stack or wearing an equipment takes the slot out of its bag, and the
// close that follows still names it. Main thread only.
#include <functional>

#include "engine/base/ref_containers.h"
#include "engine/core/node.h"
#include "items/slot.h"

namespace eng {
class Event;
class Touch;
class TouchListener;
}  // namespace eng

namespace eng::ui {
class Widget;
}

namespace zib {

class BaseTipsUI : public eng::Node {
public:
    // Told the slot on a confirmed close, null on a cancel.
    using SlotCallback = std::function<void(Slot*)>;

    static constexpr int TAG_MAIN = 331;
    static constexpr int TAG_COMPARE = 330;
    static constexpr int TAG_ROOT = 320;
    static constexpr int Z_MAIN = 1;
    static constexpr int Z_COMPARE = 2;
    // The animated close: the slide and the removal after it.
    static constexpr float SLIDE_TIME = 0.3f;
    static constexpr float CLOSE_DELAY = 0.33f;

    // The tips of the slot's item on the tips layer (a bagua piece's own
    // tips for a piece), or null: tips switched off
    // (GameContext::isShowItemTips), no slot or an empty slot. Clicks.
    static BaseTipsUI* open(Slot* slot, bool ownItem, SlotCallback callback, bool animatedClose,
                            bool embedded);

    ~BaseTipsUI() override;

    // Another slot of the same tips: false (nothing changes) for the current
    // slot, none, an empty one or a tips without an item.
    virtual bool updateData(Slot* slot);
    virtual bool initUI() { return true; }
    // Tells the owner (null on a cancel, which clicks "BtnClose"); a tips
    // that is not embedded then leaves the tips layer (with animated close
    // after sliding out) and answers true. A closed tips ignores a second
    // close; an embedded one is never removed and answers false.
    virtual bool close(bool cancel);
    // On: a listener that swallows every touch, whose end closes the tips
    // as a cancel. Off: none.
    void setTouchEnabled(bool on);
    bool isTouchEnabled() const { return touchEnabled_; }

    virtual bool onTouchBegan(eng::Touch* touch, eng::Event* event);
    virtual void onTouchEnded(eng::Touch* touch, eng::Event* event);

    int itemId() const { return itemId_; }
    Slot* slot() const { return slot_.get(); }
    bool isOwnItem() const { return ownItem_; }
    bool isEmbedded() const { return embedded_; }
    bool isAnimatedClose() const { return animatedClose_; }
    bool isReady() const { return ready_; }
    bool isClosed() const { return closed_; }
    eng::ui::Widget* layoutRoot() const { return root_; }
    void setCallback(SlotCallback callback) { callback_ = std::move(callback); }

protected:
    BaseTipsUI() = default;

    // Stores the flags, the callback and the slot, then initUI; touch on
    // unless embedded. False for a slot without an item, an item id of 0 or
    // a failing initUI.
    bool initTips(Slot* slot, bool ownItem, SlotCallback callback, bool animatedClose,
                  bool embedded);
    // Slides the roots of the tips on the layer out.
    void slideOut();

    int itemId_ = 0;
    bool ownItem_ = false;
    bool embedded_ = false;
    bool ready_ = true;
    bool touchEnabled_ = false;
    bool animatedClose_ = false;
    bool closed_ = false;
    eng::ui::Widget* root_ = nullptr;  // a child
    eng::RefPtr<Slot> slot_;
    SlotCallback callback_;
    eng::TouchListener* touchListener_ = nullptr;  // held by the event hub while registered
};

}  // namespace zib
