/*
 * Lets the player fill four control slots by dragging pictures. A touch on a list picture or a
 * filled slot starts the drag in selectBtnHandle; the panel's onTouchEvent then moves the drag
 * picture and, on release, finds the slot beneath and calls changeHandle. slots_ holds the layout,
 * and updateView redraws the slot pictures from it after a change. The drag sprite carries the
 * drag's state: being visible means one is under way, and its tag tells where it came from.
 */
#include "gui/key_set_panel.h"

#include "app/audio.h"
#include "app/game_context.h"
#include "app/layout_lookup.h"
#include "app/visible_rect.h"
#include "data/package_loader.h"
#include "data/template_reader.h"
#include "engine/base/log.h"
#include "engine/nodes/sprite.h"
#include "engine/ui/widget.h"
#include "gui/action_caster.h"
#include "gui/layout_widget.h"

namespace zib {

namespace {

constexpr const char* kGroup = "GrpOption";
constexpr int kDragZ = 10;
constexpr uint8_t kDragOpacity = 200;
// Tags above this are slots 1-3 (slot = tag - 5).
constexpr int kSlotTagBase = 5;
// Compared with TouchKind cast to int, so they have to keep that enum's numbering.
constexpr int kTouchBegan = 0;
constexpr int kTouchMoved = 1;
constexpr int kTouchEnded = 2;
constexpr int kTouchCancelled = 3;

}  // namespace

bool KeySetPanel::init() {
    if (!BasePanel::init()) return false;
    setName(kName);
    pictures_ = {"Input/light.png", "Input/jump.png", "Input/dash.png", "Input/joystick_1.png",
                 "Input/joystick_2.png"};
    for (int slot = 1; slot <= SLOTS; ++slot) slots_[slot] = 0;
    // The pictures are the battle controls' own.
    PackageLoader::instance()->genUIPackage("Input0");
    root_ = zccs::getCCSUICfg(LAYOUT);
    if (!root_) {
        ENG_LOGW("panel", "panel %d: %s cannot be built; nothing to set", kPanelId, LAYOUT);
        // The panel still counts as built: the widget pointers stay null, which the touch and
        // drawing code checks for.
        return true;
    }
    root_->setTouchEnabled(false);
    root_->setAnchorPoint({0.5f, 0.5f});
    const eng::Size& size = contentSize();
    root_->setPosition({size.width / 2, size.height / 2});
    addChild(root_);
    eng::ui::Widget* group = layout::find<eng::ui::Widget>(root_, LAYOUT, kGroup);
    if (!group) return true;
    for (int j = 1; j <= 5; ++j) {
        auto* img = layout::find<eng::ui::Widget>(group, LAYOUT, "Img" + std::to_string(j));
        if (!img) continue;
        img->setTouchEnabled(true);
        // The touch must also reach the background, whose onTouchEvent moves and drops the
        // picture.
        img->setSwallowTouches(false);
        img->setTag(j);
        img->addTouchEventListener([this, img](eng::Ref* sender, eng::ui::TouchKind kind) {
            selectBtnHandle(sender, static_cast<int>(kind), img);
        });
    }
    for (int j = 1; j <= SLOTS; ++j) {
        auto* slot = layout::find<eng::ui::Widget>(group, LAYOUT, "Slot" + std::to_string(j));
        slotWidgets_[j - 1] = slot;
        slotPictures_[j - 1] = nullptr;
        // Slot4 is recorded above as a drop target but gets no listener, so no drag can start from
        // it.
        if (!slot || j == SLOTS) continue;
        slot->setTouchEnabled(true);
        slot->setSwallowTouches(false);
        slot->setTag(j + kSlotTagBase);
        slot->addTouchEventListener([this, slot](eng::Ref* sender, eng::ui::TouchKind kind) {
            selectBtnHandle(sender, static_cast<int>(kind), slot);
        });
    }
    if (auto* save = layout::find<eng::ui::Widget>(group, LAYOUT, "Btn1"))
        save->addClickEventListener([this](eng::Ref*) { saveHandle(true); });
    if (auto* close = layout::find<eng::ui::Widget>(group, LAYOUT, "BtnClose"))
        close->addClickEventListener([this](eng::Ref*) { this->close(); });
    updateView();
    return true;
}

// Looks up without inserting, so asking for an unknown slot reads 0 and leaves slots_ as it is.
int KeySetPanel::slotValue(int slot) const {
    auto it = slots_.find(slot);
    return it == slots_.end() ? 0 : it->second;
}

std::string KeySetPanel::pictureOf(int value) const {
    return value >= 1 && value <= 5 ? pictures_[value - 1] : std::string();
}

void KeySetPanel::selectBtnHandle(eng::Ref* /*sender*/, int kind, eng::ui::Widget* widget) {
    if (kind != kTouchBegan || !widget) return;
    const int tag = widget->tag();
    // Tag 2 is the list picture with value 2; tag 7 is slot 2, and the value is whatever that slot
    // holds. An empty slot gives 0 and starts no drag.
    const int value = tag > kSlotTagBase ? slotValue(tag - kSlotTagBase) : tag;
    if (value <= 0) return;
    if (!drag_) {
        drag_ = eng::Sprite::create();
        drag_->setOpacity(kDragOpacity);
        drag_->setAnchorPoint({0.5f, 0.5f});
        addChild(drag_, kDragZ);
    }
    drag_->setScale(widget->scaleX(), widget->scaleY());
    drag_->setPosition(widget->touchBeganPosition() - VisibleRect::getContentOrigin());
    drag_->setSpriteFrame(pictureOf(value));
    // Kept for the drop, which needs to know the source: a drag from a slot swaps, one from the
    // list does not.
    drag_->setTag(tag);
    drag_->setVisible(true);
}

void KeySetPanel::onTouchEvent(eng::ui::Widget* widget, int type) {
    if (!drag_ || !drag_->isVisible() || !widget) return;
    if (type == kTouchMoved) {
        drag_->setPosition(widget->touchMovePosition() - VisibleRect::getContentOrigin());
        return;
    }
    if (type == kTouchCancelled) {
        // The system took the touch: the drag ends where it began.
        drag_->setVisible(false);
        return;
    }
    if (type != kTouchEnded) return;
    drag_->setVisible(false);
    const eng::Vec2 at = widget->touchEndPosition();
    int target = 0;
    // Stops at the first slot hit, so where slots overlap the lowest number wins.
    for (int i = 1; i <= SLOTS && !target; ++i) {
        eng::ui::Widget* slot = slotWidgets_[i - 1];
        if (slot && slot->hitTest(at)) target = i;
    }
    if (!target) return;
    const int tag = drag_->tag();
    const int value = tag > kSlotTagBase ? slotValue(tag - kSlotTagBase) : tag;
    // Slots 1-3 take the values 1-3 and slot 4 takes 4 or 5; a drop that does not fit changes
    // nothing.
    const bool accepted = (target <= 3 && value >= 1 && value <= 3) || (target == 4 && value > 3);
    if (!accepted) return;
    Audio::playEffect("BtnChoose");
    changeHandle(target, value, tag > kSlotTagBase);
}

// Keeps a value from standing in two of the slots 1-3. With slot 1 = 1 and slot 2 = 2, dragging
// slot 1 onto slot 2 gives 2 and 1; dropping list picture 1 on slot 2 leaves slot 1 empty and slot
// 2 = 1.
void KeySetPanel::changeHandle(int slot, int value, bool fromSlot) {
    if (slotValue(slot) == value) return;
    for (int i = 1; i <= 3; ++i) {
        if (slotValue(i) != value) continue;
        // Reads the target's old value, so it must run before the target is overwritten below.
        // Values 4 and 5 find no match here and simply replace what slot 4 held.
        slots_[i] = fromSlot ? slotValue(slot) : 0;
        break;
    }
    slots_[slot] = value;
    updateView();
}

void KeySetPanel::updateView() {
    for (int i = 1; i <= SLOTS; ++i) {
        const int value = slotValue(i);
        // A reference into the array, so the sprite created below is remembered and reused on
        // later calls.
        eng::Sprite*& picture = slotPictures_[i - 1];
        eng::ui::Widget* slot = slotWidgets_[i - 1];
        if (value == 0 && !picture) continue;
        if (!picture) {
            if (!slot || !slot->parent()) continue;
            picture = eng::Sprite::create();
            picture->setScale(slot->scaleX(), slot->scaleY());
            picture->setPosition(slot->position());
            picture->setAnchorPoint({0.5f, 0.5f});
            picture->setName("Pic" + std::to_string(i));
            slot->parent()->addChild(picture, slot->localZOrder());
        }
        // Only slot 4's own widget gives way to its picture; slots 1-3 stay visible behind theirs.
        if (i == SLOTS && slot) slot->setVisible(value == 0);
        if (value != 0) picture->setSpriteFrame(pictureOf(value));
        picture->setVisible(value != 0);
    }
}

void KeySetPanel::saveHandle(bool prompt) {
    for (int i = 1; i <= SLOTS; ++i) {
        // The first empty slot ends the attempt with the panel still open; prompt decides just
        // whether the player is told.
        if (slotValue(i) != 0) continue;
        if (prompt) ActionCaster::instance()->castPromptTips(languageText(TEXT_INCOMPLETE));
        return;
    }
    GameContext::updateInputUIConfig(slots_, true);
    close();
}

}  // namespace zib
