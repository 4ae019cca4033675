#pragma once
// The item cells of the inventory and reward screens. A SlotUI shows one bag
// slot: the quality background, the icon, the count, an arrow when a bag
// equipment beats the one worn in its place, a mark on worn equipment and a
// selection frame. A tap calls the owner's callback, or opens read-only tips
// of the slot when there is none.
//
// Cells are built lazily: a cell made without initNow holds its slot but no
// pictures until delayInit (the slot list builds the cells near the visible
// area only). updateSlot with the deferred flag only records the slot; the
// redraw waits for the next delayInit. The cell does not retain its slot:
// whoever hands it one keeps it alive (the slot list retains its slots).
//
// The touch listener lives from entering the stage until leaving it; it
// swallows nothing, so a scroll view under the cell still drags. Main thread
// only.
#include <functional>
#include <string>

#include "engine/base/geometry.h"
#include "engine/core/node.h"

namespace eng {
class Event;
class Label;
class Sprite;
class Touch;
class TouchListener;
}  // namespace eng

namespace eng::ui {
class Button;
class Text;
class Widget;
}  // namespace eng::ui

namespace zib {

class Slot;

// The kinds of cell SlotUIFactory makes; any other value makes a plain cell
// with back type 4.
enum SLOT_UI_TYPE {
    SLOT_UI_NORMAL = 0,
    SLOT_UI_EQUIP = 2,
    SLOT_UI_DIAMOND = 3,
    SLOT_UI_GEM_UPDATE = 4,
};

class SlotUI : public eng::Node {
public:
    using Callback = std::function<void(SlotUI*)>;

    static constexpr float CELL_SIZE = 72;
    // The count's right edge and baseline, from the cell's right and bottom.
    static constexpr float COUNT_RIGHT = 10;
    static constexpr float COUNT_BOTTOM = 8;
    // The strength arrow: its x, and the shared bob's lowest height and step.
    static constexpr float ARROW_X = 57;
    static constexpr float BOB_START = 18;
    static constexpr float BOB_STEP = 2;
    static constexpr float BOB_TICK = 0.1f;
    static constexpr const char* BOB_KEY = "powerArrowUpdate";
    // A touch that travels further than this is a drag, not a tap.
    static constexpr float TAP_DRIFT = 10;

    // Set by the screens around a refill: cells pointed at a slot with the
    // deferred updateSlot copy it into their own show-strength flag.
    static bool showStrenth;

    // Autoreleased; null when init fails.
    static SlotUI* create(Slot* slot, Callback callback, int backType, bool initNow);
    virtual bool init(Slot* slot, Callback callback, int backType, bool initNow);
    ~SlotUI() override;

    // The tappable area and the content size.
    virtual void initBase();
    // The pictures; ends with an immediate redraw of the slot.
    virtual void initSlot();
    // Points the cell at a slot. Deferred: takes showStrenth and forceWorn
    // and only marks a redraw as pending. Otherwise redraws at once (when
    // the pictures are built).
    void updateSlot(Slot* slot, bool deferred = false, bool forceWorn = false);
    // The lazy step: builds the pictures on first call, afterwards redraws
    // a pending refresh; nothing else.
    void delayInit();

    // The drawing steps of a redraw.
    virtual void updateItem();
    virtual void updateNum();
    virtual void updateStrenth();
    virtual void updateMark();
    virtual void resetUI();
    void updateEquiped();

    void toggleSelected();
    void setSelected(bool selected);
    bool isSelected() const { return selected_; }
    // Shows the worn mark on worn-equipment and bar slots.
    void setEnEquiped(bool on);
    // Disabled cells show their pictures grey.
    void setEnabled(bool on);
    bool isEnabled() const { return enabled_; }
    // On: a touch listener of the cell's priority (registered at once);
    // off: none. Only a change acts.
    void setTouchEnabled(bool on);
    bool isTouchEnabled() const { return touchEnabled_; }
    // Taps outside the clip node's area (a list's view) are not the cell's.
    void setClipNode(eng::Node* node) { clipNode_ = node; }
    eng::Node* clipNode() const { return clipNode_; }
    void setCallback(Callback callback) { callback_ = std::move(callback); }

    // The quality background of the slot's item (colour 1 without one); null
    // for back type 0.
    eng::Sprite* getBack();

    Slot* slot() const { return slot_; }
    int backType() const { return backType_; }
    bool isInited() const { return inited_; }
    bool isRefreshPending() const { return refreshPending_; }
    bool isShowStrength() const { return showStrength_; }
    bool isTouchValid() const { return touchValid_; }
    int lastItemId() const { return lastItemId_; }
    const eng::Rect& touchRect() const { return touchRect_; }
    eng::Node* iconHolder() const { return iconHolder_; }
    eng::Label* countLabel() const { return countLabel_; }
    eng::Sprite* strengthArrow() const { return arrow_; }
    eng::Sprite* selectedMark() const { return selectedMark_; }
    eng::Sprite* wornMark() const { return wornMark_; }
    // The bob height all arrows share now.
    static float bobHeight();

    // The cell's touch handlers (its listener routes began, moved and ended).
    virtual bool onTouchBegan(eng::Touch* touch, eng::Event* event);
    virtual void onTouchEnded(eng::Touch* touch, eng::Event* event);
    virtual void onTouchCancelled(eng::Touch* touch, eng::Event* event);
    virtual void onTouchMoved(eng::Touch* touch, eng::Event* event);

    void onEnter() override;
    void onExit() override;

protected:
    SlotUI() = default;
    template <class T>
    static T* createCell(Slot* slot, Callback callback, int backType, bool initNow);

    // Immediate redraw of the current slot.
    void redraw();
    // Tints the icon holder's pictures by the enabled state.
    void applyTint();
    // Hides the strength arrow and stops its bob.
    void stopArrow();
    // One tick of an arrow's bob.
    void bobArrow();
    // Whether the slot's item beats the equipment worn in its place.
    bool beatsWorn() const;

    Callback callback_;
    Slot* slot_ = nullptr;  // not retained
    eng::Vec2 touchStart_;
    eng::TouchListener* touchListener_ = nullptr;  // held by the event hub while registered
    eng::Rect touchRect_;
    eng::Node* iconHolder_ = nullptr;
    eng::Label* countLabel_ = nullptr;
    eng::Sprite* arrow_ = nullptr;
    eng::Sprite* selectedMark_ = nullptr;
    eng::Sprite* wornMark_ = nullptr;
    eng::Node* clipNode_ = nullptr;  // not retained: the list view the cell lives in
    bool enabled_ = true;
    bool inited_ = false;
    bool refreshPending_ = false;
    bool touchValid_ = false;
    bool touchEnabled_ = true;
    bool selected_ = false;
    bool showWorn_ = false;
    int backType_ = 0;
    int lastItemId_ = 0;
    bool showStrength_ = false;
    bool forceWorn_ = false;

private:
    using eng::Node::init;
};

// A row of a list: a layout with the item's icon, its name in its colour and
// a second text. Rows have no count and no background; an empty slot hides
// the row.
class SlotRowUI : public SlotUI {
public:
    void initBase() override;
    void initSlot() override;
    void updateItem() override;
    void resetUI() override;

    eng::ui::Widget* layout() const { return layout_; }
    eng::ui::Text* nameText() const { return nameText_; }
    eng::ui::Text* secondText() const { return secondText_; }

protected:
    // The row's layout and what it names.
    struct RowLayout {
        const char* document;
        float width;
        float height;
        eng::Vec2 iconAt;
        const char* name;
        const char* second;
        // Given an outline too; may be null.
        const char* third;
    };
    virtual const RowLayout& rowLayout() const = 0;
    // The second text of the row's item.
    virtual std::string secondLine() = 0;
    // After the layout is added: what the kind adds.
    virtual void rowBuilt() {}

    eng::ui::Widget* layout_ = nullptr;
    eng::ui::Text* nameText_ = nullptr;
    eng::ui::Text* secondText_ = nullptr;
};

// An equipment row ("MountSetSlot.ExportJson"): the quality as second text,
// the worn mark on worn equipment.
class EquipSlotUI : public SlotRowUI {
public:
    static EquipSlotUI* create(Slot* slot, Callback callback, int backType, bool initNow);

protected:
    const RowLayout& rowLayout() const override;
    std::string secondLine() override;
    void rowBuilt() override;
};

// A gem row ("GemTips.ExportJson"): the gem's level as second text.
class DiamondSlotUI : public SlotRowUI {
public:
    static DiamondSlotUI* create(Slot* slot, Callback callback, int backType, bool initNow);

protected:
    const RowLayout& rowLayout() const override;
    std::string secondLine() override;
    void rowBuilt() override;
};

// A gem row with a choose button ("GemUpdateSlotUI.ExportJson"): the button
// shows whether the row is selected.
class GemUpdateSlotUI : public SlotRowUI {
public:
    static GemUpdateSlotUI* create(Slot* slot, Callback callback, int backType, bool initNow);
    void updateMark() override;
    eng::ui::Button* chooseButton() const { return chooseButton_; }

protected:
    const RowLayout& rowLayout() const override;
    std::string secondLine() override;
    void rowBuilt() override;

private:
    eng::ui::Button* chooseButton_ = nullptr;
};

// A bagua piece: its picture, as large as the picture; the bagua screens draw
// it with resetView.
class BaguaSlotUI : public SlotUI {
public:
    static BaguaSlotUI* create(Slot* slot, Callback callback, int backType, bool initNow);
    void initBase() override {}
    void initSlot() override {}
    void updateItem() override {}
    void resetUI() override;
    // "bagua/" + the piece's second icon + ".png", the touch rect and the
    // content size its size, in a new icon holder.
    void resetView(int unused);
};

class SlotUIFactory {
public:
    SlotUIFactory() = delete;
    // An empty cell of the kind (no slot, no callback): plain cells with back
    // type 2, the rows with back type 1, any other kind a plain cell with
    // back type 4.
    static SlotUI* makeSlotUI(int type, bool initNow);
};

}  // namespace zib
