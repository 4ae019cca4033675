/*
 * Draws a slot as a cell, either a plain square or one of several wide rows, and turns taps into a
 * callback or the item's tips. A cell has two stages: initBase gives it a size at once, while
 * initSlot builds its pictures now or when delayInit is first called. After that each change goes
 * through redraw, which runs the update steps for a filled slot and resetUI for an empty one; the
 * row classes replace single steps. Touches need a listener, which setTouchEnabled adds and
 * leaving the stage removes. The strength arrows of all cells share one bobbing height.
 */
#include "gui/slot_ui.h"

#include <new>
#include <utility>

#include "app/audio.h"
#include "app/consts.h"
#include "app/game_context.h"
#include "app/layout_lookup.h"
#include "data/resource_manager.h"
#include "data/template_reader.h"
#include "engine/base/log.h"
#include "engine/core/engine.h"
#include "engine/input/event_hub.h"
#include "engine/input/listeners.h"
#include "engine/input/touch.h"
#include "engine/nodes/label.h"
#include "engine/nodes/sprite.h"
#include "engine/render/frame_store.h"
#include "engine/ui/button.h"
#include "engine/ui/text.h"
#include "engine/ui/widget.h"
#include "gui/base_tips_ui.h"
#include "gui/layout_widget.h"
#include "gui/tips_ui_layer.h"
#include "items/bag_mgr.h"
#include "items/diamond_item.h"
#include "items/equip_item.h"
#include "items/item.h"
#include "items/slot.h"

namespace zib {

namespace {

// Back and pressed scales shrink the plain back and the held icon; the z values put arrow, worn
// mark and row frame above the icon holder.
constexpr const char* kTag = "SlotUI";
constexpr const char* kSelectedFrame = "Common/iselected.png";
constexpr const char* kArrowFrame = "Common/arrow.png";
constexpr const char* kWornFrame = "Common/yizhuangbei.png";
constexpr float kBackScale = 0.9f;
constexpr float kPressedScale = 0.95f;
constexpr int kArrowZ = 2;
constexpr int kRowMarkZ = 10;
constexpr float kRowMarkScale = 0.85f;
// The arrow's tag while it bobs.
constexpr int kArrowRunning = 1;
constexpr int kLevelTextId = 34;

// The bob turns when the height passes these: it runs 18, 20, ..., 26, 24,
// ..., 18, ...
constexpr float kBobTurnLow = 19;
constexpr float kBobTurnHigh = 24;
// The bob all arrows share: one height, one step.
float gBobHeight = SlotUI::BOB_START;
float gBobStep = SlotUI::BOB_STEP;

eng::Sprite* frameSprite(const char* frame) {
    return eng::Sprite::createWithSpriteFrameName(frame);
}

}  // namespace

// A switch for all cells, copied into a cell by a deferred updateSlot. Changing it alone leaves
// the cells on screen as they are.
bool SlotUI::showStrenth = false;

float SlotUI::bobHeight() {
    return gBobHeight;
}

// Shared by the create methods of all cell types. init runs after the constructor, so its calls to
// initBase and initSlot reach the derived class. A cell whose init fails is deleted here, before
// the autorelease pool knows it.
template <class T>
T* SlotUI::createCell(Slot* slot, Callback callback, int backType, bool initNow) {
    T* cell = new (std::nothrow) T();
    if (!cell) return nullptr;
    if (!cell->init(slot, std::move(callback), backType, initNow)) {
        delete cell;
        return nullptr;
    }
    cell->autorelease();
    return cell;
}

SlotUI* SlotUI::create(Slot* slot, Callback callback, int backType, bool initNow) {
    return createCell<SlotUI>(slot, std::move(callback), backType, initNow);
}

bool SlotUI::init(Slot* slot, Callback callback, int backType, bool initNow) {
    if (!eng::Node::init()) return false;
    setName("SlotUI");
    slot_ = slot;
    callback_ = std::move(callback);
    backType_ = backType;
    // Runs even for a bare cell, because a list reads the cell's size to scale and place it long
    // before its pictures exist.
    initBase();
    if (initNow) {
        // Set before initSlot, which ends in redraw, and redraw does nothing while inited_ is
        // false.
        inited_ = true;
        refreshPending_ = true;
        initSlot();
    }
    return true;
}

SlotUI::~SlotUI() {
    if (touchListener_) {
        // The listener's functions hold a bare pointer to this cell, so the hub must drop it
        // before the cell is gone.
        if (eng::Engine* engine = eng::Engine::current()) engine->eventHub().remove(touchListener_);
        touchListener_ = nullptr;
    }
}

void SlotUI::initBase() {
    touchRect_ = eng::Rect(0, 0, CELL_SIZE, CELL_SIZE);
    setContentSize(eng::Size(CELL_SIZE, CELL_SIZE));
}

void SlotUI::initSlot() {
    const eng::Size& size = contentSize();
    // The holder sits in the middle of the cell, so that icon and back are centred on it and a
    // press can scale both together.
    iconHolder_ = eng::Node::create();
    iconHolder_->setPosition(size.width / 2, size.height / 2);
    addChild(iconHolder_);

    eng::TtfConfig font = ResourceManager::instance().getFontConfig();
    font.fontSize = 18;
    font.outlineSize = 1;
    countLabel_ = eng::Label::createWithTTF(font, "", eng::TextHAlignment::Right);
    if (countLabel_) {
        countLabel_->setTextColor(eng::Color4B(255, 255, 255, 255));
        countLabel_->enableOutline(eng::Color4B(0, 0, 0, 255), 1);
        countLabel_->setAnchorPoint({1, 0});
        countLabel_->setPosition(size.width - COUNT_RIGHT, COUNT_BOTTOM);
        addChild(countLabel_, 1);
    }

    selectedMark_ = frameSprite(kSelectedFrame);
    selectedMark_->setPosition(size.width / 2, size.height / 2);
    selectedMark_->setVisible(false);
    addChild(selectedMark_, 1);
    redraw();
}

// A deferred call only stores the slot and the flags; delayInit draws them once the cell comes
// near the view. An immediate call keeps the strength and worn flags of the last deferred one and
// draws now, or, for a cell not yet built, leaves the drawing to initSlot.
void SlotUI::updateSlot(Slot* slot, bool deferred, bool forceWorn) {
    slot_ = slot;
    if (deferred) {
        showStrength_ = showStrenth;
        forceWorn_ = forceWorn;
        refreshPending_ = true;
        return;
    }
    refreshPending_ = false;
    if (inited_) redraw();
}

// Builds on the first call and later redraws only if a refill is waiting, so a list can call it at
// each look without repeating work.
void SlotUI::delayInit() {
    if (!inited_) {
        inited_ = true;
        initSlot();
    } else if (refreshPending_) {
        updateSlot(slot_);
    }
}

void SlotUI::redraw() {
    refreshPending_ = false;
    if (!inited_) return;
    if (slot_ && slot_->getItem()) {
        // updateItem goes first: it sets the holder's size, from which updateEquiped places the
        // worn mark.
        updateItem();
        updateNum();
        updateStrenth();
        updateMark();
        updateEquiped();
    } else {
        resetUI();
    }
}

void SlotUI::updateItem() {
    Item* item = slot_ ? slot_->getItem() : nullptr;
    const int id = item ? item->getId() : -1;
    // Pictures are rebuilt only when the item id changes; an empty slot counts as -1. Going from
    // five to four of the same item therefore touches the label alone.
    if (id == lastItemId_ || !iconHolder_) return;
    lastItemId_ = id;
    iconHolder_->removeAllChildren();
    if (backType_ > 0) {
        if (eng::Sprite* back = getBack()) {
            back->setScale(kBackScale);
            iconHolder_->addChild(back);
        }
    }
    if (item) {
        if (eng::Sprite* icon = item->getIcon()) {
            const eng::Size& s = icon->contentSize();
            // The holder takes the icon's drawn size, not the raw one: 100 x 100 at scale 0.7
            // gives 70 x 70. The worn mark's place depends on it.
            iconHolder_->setContentSize(
                eng::Size(s.width * icon->scaleX(), s.height * icon->scaleY()));
            iconHolder_->addChild(icon);
        }
    }
    // The new children come without a tint, so a disabled cell has to be greyed again.
    applyTint();
}

// Back type 2 with an item of colour 3 gives "Common/ditu2_3.png"; an empty slot uses colour 1.
eng::Sprite* SlotUI::getBack() {
    if (backType_ == 0) return nullptr;
    Item* item = slot_ ? slot_->getItem() : nullptr;
    const int colour = item ? item->getColor() : 1;
    return frameSprite(
        ("Common/ditu" + std::to_string(backType_) + "_" + std::to_string(colour) + ".png")
            .c_str());
}

void SlotUI::updateNum() {
    if (!countLabel_ || !slot_) return;
    const int count = slot_->getNum();
    // A negative maximum means the slot has no limit to show, and a count of 1 or less is hidden.
    // Otherwise the label stays visible whatever the count, as in "0/3".
    if (slot_->getMaxNum() < 0) {
        countLabel_->setString(std::to_string(count));
        countLabel_->setVisible(count > 1);
    } else {
        countLabel_->setString(std::to_string(count) + "/" + std::to_string(slot_->getMaxNum()));
        countLabel_->setVisible(true);
    }
}

// True only for equipment in a normal slot whose quality is higher than that of the piece worn in
// the matching place. With no such place, or an empty one, the comparison is against 0; equal
// quality does not win.
bool SlotUI::beatsWorn() const {
    Item* item = slot_ ? slot_->getItem() : nullptr;
    if (!item || !slot_->isNormalSlot() || !item->isEquip()) return false;
    int worn = 0;
    if (EquipSlot* place = BagMgr::instance()->getMatchEquipSlot(item->getType())) {
        if (EquipItem* equipment = place->getItem()) worn = equipment->getQuality();
    }
    return item->getQuality() > worn;
}

void SlotUI::updateStrenth() {
    if (showStrength_ && beatsWorn()) {
        if (!arrow_) {
            arrow_ = frameSprite(kArrowFrame);
            addChild(arrow_, kArrowZ);
        }
        // The tag tells whether the bob is already scheduled, so a redraw does not restart it.
        if (arrow_->tag() != kArrowRunning) {
            arrow_->setTag(kArrowRunning);
            arrow_->setVisible(true);
            // Starts at the shared height, so a new arrow joins the others in step.
            arrow_->setPosition(ARROW_X, gBobHeight);
            schedule([this](float) { bobArrow(); }, BOB_TICK, BOB_KEY);
        }
        return;
    }
    stopArrow();
}

// Keeps the arrow node for later use. Clearing the tag is what lets updateStrenth start the bob
// again.
void SlotUI::stopArrow() {
    if (!arrow_) return;
    arrow_->setTag(0);
    arrow_->setVisible(false);
    unschedule(BOB_KEY);
}

// Take two arrows at 20 with a step of 2. The first to tick finds itself at the shared height,
// moves that to 22 and follows; the second is still at 20, so it only moves to 22. The exact float
// comparison works because each arrow's y is a copy of the shared value.
void SlotUI::bobArrow() {
    if (!arrow_) return;
    // Only the first arrow to tick after a change moves the shared height;
    // the others follow it, so every arrow stands at the same height.
    if (arrow_->positionY() == gBobHeight) {
        gBobHeight += gBobStep;
        if (gBobHeight < kBobTurnLow || gBobHeight > kBobTurnHigh) gBobStep = -gBobStep;
    }
    arrow_->setPosition(ARROW_X, gBobHeight);
}

void SlotUI::updateMark() {
    // The selection belongs to the cell, not to the slot, and stays when the cell is pointed
    // elsewhere.
    if (selectedMark_) selectedMark_->setVisible(selected_);
}

void SlotUI::updateEquiped() {
    // Hidden first, so that each early return below leaves no mark from an earlier item. Items in
    // normal slots get none, whatever the flags say.
    if (wornMark_) wornMark_->setVisible(false);
    if (!slot_ || !slot_->getItem() || !(showWorn_ || forceWorn_) || slot_->isNormalSlot()) return;
    if (!iconHolder_) return;
    if (!wornMark_) {
        wornMark_ = frameSprite(kWornFrame);
        wornMark_->setAnchorPoint({0, 0});
        addChild(wornMark_, kArrowZ);
    }
    const eng::Size& held = iconHolder_->contentSize();
    // Puts the mark's lower left corner 40 percent of the icon's size down and left of its centre:
    // for a holder at (50, 50) and an icon of 70 x 70 that is (22, 22).
    wornMark_->setPosition(iconHolder_->position() -
                           eng::Vec2(held.width * 0.4f, held.height * 0.4f));
    wornMark_->setVisible(true);
}

// The same steps handle the empty slot: updateItem leaves just the back, and updateStrenth stops
// the arrow because nothing beats the worn piece. selected_ keeps its value, only its frame is
// hidden.
void SlotUI::resetUI() {
    updateItem();
    updateEquiped();
    updateStrenth();
    if (countLabel_) countLabel_->setVisible(false);
    if (selectedMark_) selectedMark_->setVisible(false);
}

void SlotUI::toggleSelected() {
    selected_ = !selected_;
    updateMark();
}

void SlotUI::setSelected(bool selected) {
    if (selected_ == selected) return;
    toggleSelected();
}

// On a bare cell the flag is only stored; the first redraw applies it.
void SlotUI::setEnEquiped(bool on) {
    showWorn_ = on;
    if (inited_) updateEquiped();
}

// Changes the tint only. onTouchBegan does not ask for enabled_, so a grey cell still answers
// taps.
void SlotUI::setEnabled(bool on) {
    if (enabled_ == on) return;
    enabled_ = on;
    applyTint();
}

void SlotUI::applyTint() {
    if (!iconHolder_) return;
    const eng::Color3B tint = enabled_ ? eng::Color3B{255, 255, 255} : Consts::DRAK_GRAY;
    // Colours the holder's direct children, which are the back and the icon; count and marks keep
    // their colours.
    for (eng::Node* child : iconHolder_->children()) child->setColor(tint);
}

// Keeps the flag and the listener together. Without an engine, turning touches on stores just the
// flag, and onEnter tries again later.
void SlotUI::setTouchEnabled(bool on) {
    if (touchEnabled_ == on) return;
    touchEnabled_ = on;
    eng::Engine* engine = eng::Engine::current();
    if (!on) {
        if (touchListener_ && engine) engine->eventHub().remove(touchListener_);
        touchListener_ = nullptr;
        return;
    }
    if (!engine || touchListener_) return;
    auto* listener = eng::TouchListener::create();
    // Touches are not swallowed, so a scroll view around the cell can still follow a drag that
    // begins on it.
    listener->setSwallowTouches(false);
    listener->onBegan = [this](eng::Touch* touch, eng::Event* event) {
        return onTouchBegan(touch, event);
    };
    listener->onMoved = [this](eng::Touch* touch, eng::Event* event) {
        onTouchMoved(touch, event);
    };
    listener->onEnded = [this](eng::Touch* touch, eng::Event* event) {
        onTouchEnded(touch, event);
    };
    // Remembered only if the hub took it, so that a later removal names a listener the hub knows.
    if (engine->eventHub().addWithNodePriority(listener, this, this)) touchListener_ = listener;
}

// Returning false gives up the rest of this touch, so no move or end arrives for it. Bare and
// empty cells refuse right away.
bool SlotUI::onTouchBegan(eng::Touch* touch, eng::Event* /*event*/) {
    if (!inited_ || !slot_ || !slot_->getItem()) return false;
    // A node's own flag says nothing about its parents, so a hidden panel is found only by walking
    // up.
    for (const eng::Node* node = this; node; node = node->parent())
        if (!node->isVisible()) return false;
    touchStart_ = touch->location();
    // A cell scrolled out of its view is still in the tree. The point is tested in the view's own
    // coordinates, so such a cell does not react outside the visible part.
    if (clipNode_) {
        const eng::Size& clip = clipNode_->contentSize();
        if (!eng::Rect(0, 0, clip.width, clip.height)
                 .containsPoint(clipNode_->convertToNodeSpace(touchStart_)))
            return false;
    }
    // A cell pressed closes the tips open over the screen.
    if (TipsUILayer* tips = GameContext::getTipsUILayer()) tips->removeAllChildren();
    touchValid_ = touchRect_.containsPoint(convertToNodeSpace(touchStart_));
    if (touchValid_ && iconHolder_) iconHolder_->setScale(kPressedScale);
    return touchValid_;
}

void SlotUI::onTouchMoved(eng::Touch* touch, eng::Event* /*event*/) {
    // Once the finger has strayed too far the tap is lost for good; coming back does not restore
    // it, so a scroll does not end as a tap.
    if (touch->location().distance(touchStart_) > TAP_DRIFT) touchValid_ = false;
}

void SlotUI::onTouchEnded(eng::Touch* /*touch*/, eng::Event* /*event*/) {
    // Done before the check, because a press that turned into a drag must let go of the icon too.
    if (iconHolder_) iconHolder_->setScale(1.0f);
    if (!touchValid_) return;
    touchValid_ = false;
    // The callback may take the cell off its list.
    eng::RefPtr<SlotUI> keep(this);
    Audio::playEffect("BtnChoose");
    if (callback_) {
        // Called through a copy: the callback may set another one on this cell, which would
        // destroy the function while it runs.
        Callback callback = callback_;
        callback(this);
    } else {
        // Without a callback a tap opens the item's tips.
        BaseTipsUI::open(slot_, false, nullptr, false, false);
    }
}

// Undoes the press without running the callback.
void SlotUI::onTouchCancelled(eng::Touch* /*touch*/, eng::Event* /*event*/) {
    if (iconHolder_) iconHolder_->setScale(1.0f);
    touchValid_ = false;
}

void SlotUI::onEnter() {
    eng::Node::onEnter();
    if (touchEnabled_) {
        // Cleared first, since setTouchEnabled returns at once when the flag already has the
        // wanted value, and the listener would not be registered.
        touchEnabled_ = false;
        setTouchEnabled(true);
    }
}

void SlotUI::onExit() {
    // This clears the flag along with the listener, so a cell put back on the stage takes touches
    // only after another setTouchEnabled(true).
    setTouchEnabled(false);
    eng::Node::onExit();
}

// ---- Rows -----------------------------------------------------------------

void SlotRowUI::initBase() {
    // A provisional size from the table, so that a list can place the bare row; initSlot replaces
    // it with the size of the loaded layout.
    const RowLayout& row = rowLayout();
    touchRect_ = eng::Rect(0, 0, row.width, row.height);
    setContentSize(eng::Size(row.width, row.height));
}

// Replaces the plain cell's build without calling it. A row therefore has no count label, and its
// selection mark, if it has one, comes from rowBuilt; the shared steps test both for null.
void SlotRowUI::initSlot() {
    const RowLayout& row = rowLayout();
    layout_ = zccs::getCCSUICfg(row.document);
    if (layout_) {
        // The layout takes no touches itself, so the cell's own listener handles the whole row.
        layout_->setTouchEnabled(false);
        addChild(layout_);
        const eng::Size& size = layout_->contentSize();
        touchRect_ = eng::Rect(0, 0, size.width, size.height);
        setContentSize(size);
        nameText_ = layout::find<eng::ui::Text>(layout_, row.document, row.name);
        secondText_ = layout::find<eng::ui::Text>(layout_, row.document, row.second);
        for (eng::ui::Text* text : {nameText_, secondText_})
            if (text) text->enableOutline(eng::Color4B(0, 0, 0, 255), 2);
        // The third text is only outlined and keeps the words of the layout; a row kind without
        // one leaves the name null.
        if (row.third) {
            if (auto* third = layout::find<eng::ui::Text>(layout_, row.document, row.third))
                third->enableOutline(eng::Color4B(0, 0, 0, 255), 2);
        }
    } else {
        ENG_LOGW(kTag, "row %s cannot be built: the cell shows its icon only", row.document);
    }
    iconHolder_ = eng::Node::create();
    iconHolder_->setPosition(row.iconAt);
    addChild(iconHolder_, 1);
    // Before redraw, because the marks and flags that rowBuilt sets are used by it.
    rowBuilt();
    redraw();
}

// Unlike the plain cell it rebuilds each time, as the second line may change while the item id
// stays the same. Showing the row first undoes the hiding done by resetUI.
void SlotRowUI::updateItem() {
    setVisible(true);
    Item* item = slot_ ? slot_->getItem() : nullptr;
    lastItemId_ = item ? item->getId() : -1;
    if (!iconHolder_) return;
    iconHolder_->removeAllChildren();
    if (!item) return;
    if (eng::Sprite* icon = item->getIcon()) {
        const eng::Size& s = icon->contentSize();
        iconHolder_->setContentSize(eng::Size(s.width * icon->scaleX(), s.height * icon->scaleY()));
        iconHolder_->addChild(icon);
    }
    applyTint();
    if (nameText_) {
        nameText_->setString(item->getName());
        nameText_->setTextColor(Item::getColor4B(item->getColor()));
    }
    // The row kinds differ here: each supplies its own text through secondLine.
    if (secondText_) secondText_->setString(secondLine());
}

void SlotRowUI::resetUI() {
    // An empty row disappears as a whole instead of showing an empty frame, and onTouchBegan
    // refuses hidden cells.
    setVisible(false);
}

const SlotRowUI::RowLayout& EquipSlotUI::rowLayout() const {
    // Built once and shared by all rows of this kind: the layout document, the size used until it
    // is loaded, the icon's place and the names of the text widgets.
    static const RowLayout row{
        "MountSetSlot.ExportJson", 245, 80, {36, 42}, "TxtProp", "TxtTitle", "TxtTitle_0"};
    return row;
}

EquipSlotUI* EquipSlotUI::create(Slot* slot, Callback callback, int backType, bool initNow) {
    return createCell<EquipSlotUI>(slot, std::move(callback), backType, initNow);
}

std::string EquipSlotUI::secondLine() {
    Item* item = slot_ ? slot_->getItem() : nullptr;
    return item ? std::to_string(item->getQuality()) : std::string();
}

// Makes the frame that the row's initSlot leaves out, centred on the icon and above the layout.
// Setting showWorn_ lets the worn mark appear for items outside normal slots without a forced
// refill.
void EquipSlotUI::rowBuilt() {
    selectedMark_ = frameSprite(kSelectedFrame);
    selectedMark_->setScale(kRowMarkScale);
    selectedMark_->setPosition(rowLayout().iconAt);
    selectedMark_->setVisible(false);
    addChild(selectedMark_, kRowMarkZ);
    showWorn_ = true;
}

const SlotRowUI::RowLayout& DiamondSlotUI::rowLayout() const {
    static const RowLayout row{"GemTips.ExportJson", 245,        80, {36, 42}, "TxtProp",
                               "TxtTitle1",          "TxtTitle0"};
    return row;
}

DiamondSlotUI* DiamondSlotUI::create(Slot* slot, Callback callback, int backType, bool initNow) {
    return createCell<DiamondSlotUI>(slot, std::move(callback), backType, initNow);
}

std::string DiamondSlotUI::secondLine() {
    // An empty slot, or an item that is no gem, gives a null gem and so an empty line.
    DiamondItem* gem = slot_ ? Item::toDiamondItem(slot_->getItem()) : nullptr;
    return gem ? std::to_string(gem->getLevel()) : std::string();
}

void DiamondSlotUI::rowBuilt() {
    selectedMark_ = frameSprite(kSelectedFrame);
    selectedMark_->setScale(kRowMarkScale);
    selectedMark_->setPosition(rowLayout().iconAt);
    selectedMark_->setVisible(false);
    addChild(selectedMark_, kRowMarkZ);
}

const SlotRowUI::RowLayout& GemUpdateSlotUI::rowLayout() const {
    static const RowLayout row{
        "GemUpdateSlotUI.ExportJson", 300, 80, {36, 38}, "TxtName", "TxtAblity", nullptr};
    return row;
}

GemUpdateSlotUI* GemUpdateSlotUI::create(Slot* slot, Callback callback, int backType,
                                         bool initNow) {
    return createCell<GemUpdateSlotUI>(slot, std::move(callback), backType, initNow);
}

std::string GemUpdateSlotUI::secondLine() {
    DiamondItem* gem = slot_ ? Item::toDiamondItem(slot_->getItem()) : nullptr;
    if (!gem) return {};
    // A gem of level 3 reads as the language text followed by ": 3".
    return languageText(kLevelTextId) + ": " + std::to_string(gem->getLevel());
}

void GemUpdateSlotUI::rowBuilt() {
    const RowLayout& row = rowLayout();
    chooseButton_ =
        layout_ ? layout::find<eng::ui::Button>(layout_, row.document, "BtnChoose") : nullptr;
    // The button only displays the state. With its touches off, a tap on it counts as a tap on the
    // row.
    if (chooseButton_) chooseButton_->setTouchEnabled(false);
}

// Replaces the frame of the other cells, so both redraw and toggleSelected end in a change of this
// picture. Without a layout there is no button and nothing happens.
void GemUpdateSlotUI::updateMark() {
    // The row has no frame: the button's picture shows the selection.
    if (chooseButton_)
        chooseButton_->loadTextureNormal(selected_ ? "yixuanze.png" : "choose.png",
                                         eng::ui::ResType::Frame);
}

// ---- Bagua pieces ------------------------------------------------------------

BaguaSlotUI* BaguaSlotUI::create(Slot* slot, Callback callback, int backType, bool initNow) {
    return createCell<BaguaSlotUI>(slot, std::move(callback), backType, initNow);
}

void BaguaSlotUI::resetUI() {
    // An empty piece is hidden; resetView shows it again once the slot has an item.
    setVisible(false);
}

void BaguaSlotUI::resetView(int /*unused*/) {
    Item* item = slot_ ? slot_->getItem() : nullptr;
    // Without an item the last picture and size stay untouched.
    if (!item) return;
    eng::Sprite* picture = frameSprite(("bagua/" + item->getIconId2() + ".png").c_str());
    picture->setAnchorPoint({0, 0});
    const eng::Size size = picture->contentSize();
    // The cell takes the size of its picture, and touches are tested against that same rectangle.
    touchRect_ = eng::Rect(0, 0, size.width, size.height);
    setContentSize(size);
    // A redraw replaces the holder of the last one.
    if (iconHolder_) iconHolder_->removeFromParent();
    iconHolder_ = eng::Node::create();
    iconHolder_->setContentSize(size);
    // Holder and picture both hang from their lower left corners, so the picture fills the cell
    // exactly from its origin.
    iconHolder_->setAnchorPoint({0, 0});
    iconHolder_->addChild(picture);
    addChild(iconHolder_);
    setVisible(true);
}

// ---- Factory ---------------------------------------------------------------------

SlotUI* SlotUIFactory::makeSlotUI(int type, bool initNow) {
    // Cells come without slot or callback; the caller sets them later, as SlotListView does. The
    // number passed is the back type, which matters for plain cells, since the rows draw no back
    // in updateItem. An unknown type gives a plain cell with back type 4 rather than null.
    switch (type) {
        case SLOT_UI_NORMAL:
            return SlotUI::create(nullptr, nullptr, 2, initNow);
        case SLOT_UI_EQUIP:
            return EquipSlotUI::create(nullptr, nullptr, 1, initNow);
        case SLOT_UI_DIAMOND:
            return DiamondSlotUI::create(nullptr, nullptr, 1, initNow);
        case SLOT_UI_GEM_UPDATE:
            return GemUpdateSlotUI::create(nullptr, nullptr, 1, initNow);
        default:
            return SlotUI::create(nullptr, nullptr, 4, initNow);
    }
}

}  // namespace zib
