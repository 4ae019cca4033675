#pragma once
// The magic-item bar of the battle controls: the bag's four magic slots as
// item buttons over the battle, one shown at a time at the bar's base. A
// tap on it uses one of its items; holding it 0.35 s opens the bar: slow
// motion, a dimmed screen, and the other three slots fly out to the left,
// upper left and top so another can be picked; it closes by a tap, by
// itself after 1 s of slowed time, or when the touch is cancelled. While
// the hero is in the air or dead, only items of type 0 can be used. The
// controls make it once a magic slot holds an item and refresh it when the
// bag changes. Main thread only.
#include <array>

#include "engine/base/geometry.h"
#include "engine/ui/widget.h"

namespace eng {
class ColorLayer;
}

namespace zib {

class SlotUI;

class MagicItemLayer : public eng::ui::Widget {
public:
    static constexpr const char* kName = "MagicItemLayer";
    static constexpr int SLOTS = 4;
    static constexpr float LONG_PRESS = 0.35f;
    static constexpr int SLOW_TYPE = 4;
    static constexpr float FLY_TIME = 0.02f;
    static constexpr int TAG_REST = 1;
    static constexpr int TAG_FLYING = 100;
    static constexpr int GUIDE_NO_OPEN = 1102;
    static constexpr int GUIDE_OPEN = 1104;
    static constexpr int TEXT_PICK_ANOTHER = 524;

    static MagicItemLayer* create() { return eng::createAuto<MagicItemLayer>(); }
    bool init() override;

    void initSlots();
    // The slots into their holders; the current slot stays while it holds an
    // item, else the first filled one becomes current; none: the bar hides.
    void updateSlots(bool all);
    void updateSlotEnabled(int index);
    // Whether every kind of item is usable (the hero on the ground and
    // alive) or type 0 only.
    void setEnabled(bool on) override;
    // Every battle frame while shown.
    void updateState();
    void showHandle(bool open);
    void showGuide(int guideId);

    bool onTouchBegan(eng::Touch* touch, eng::Event* event) override;
    void onTouchEnded(eng::Touch* touch, eng::Event* event) override;
    void onTouchCancelled(eng::Touch* touch, eng::Event* event) override;

    int currentSlot() const { return current_; }
    bool isOpen() const { return open_; }
    bool allUsable() const { return allUsable_; }
    eng::Vec2 basePosition() const { return base_; }
    eng::Node* holder(int index) const { return holders_[static_cast<size_t>(index)]; }
    SlotUI* cell(int index) const { return cells_[static_cast<size_t>(index)]; }
    eng::ColorLayer* dimLayer() const { return dim_; }

private:
    void longPress();
    bool usableNow(int index) const;
    bool inCurrentHolder(eng::Vec2 world) const;

    std::array<eng::Node*, SLOTS> holders_ = {};  // children
    std::array<SlotUI*, SLOTS> cells_ = {};       // children of the holders
    eng::ColorLayer* dim_ = nullptr;              // a child
    eng::Vec2 base_;
    int current_ = 0;
    bool open_ = false;
    bool longPressDone_ = false;
    bool allUsable_ = true;
};

}  // namespace zib
