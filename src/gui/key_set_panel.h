#pragma once
// Panel 33: the control layout settings. The player drags the pictures of
// the attack, jump and dash buttons ("Img1"-"Img3") onto the three layout
// slots "Slot1"-"Slot3", and one of the two joystick pictures ("Img4" fixed,
// "Img5" floating) onto "Slot4"; a filled slot can itself be dragged onto
// another slot, and the two swap. Saving a full layout stores it as
// "JPCfg" and lays the running battle's controls out again; a layout with
// an empty slot is not saved (prompt 572). Every slot starts empty. Main
// thread only.
#include <array>
#include <map>
#include <string>

#include "gui/base_panel.h"

namespace eng {
class Ref;
class Sprite;
}  // namespace eng

namespace eng::ui {
class Widget;
}

namespace zib {

class KeySetPanel : public BasePanel {
public:
    static constexpr int kPanelId = 33;
    static constexpr const char* kName = "KeySetPanel";
    static constexpr const char* LAYOUT = "SetOptionPanel.ExportJson";
    static constexpr int TEXT_INCOMPLETE = 572;
    static constexpr int SLOTS = 4;

    static KeySetPanel* create(const std::string& param) { return createPanel<KeySetPanel>(param); }
    KeySetPanel() {
        panelId_ = kPanelId;
        closeMode_ = CLOSE_REMOVE;
        useFrame_ = false;
    }
    bool init() override;

    // A touch began on a picture of the list (tags 1-5) or on a filled slot
    // (tags 6-8): the drag picture shows its value.
    void selectBtnHandle(eng::Ref* sender, int kind, eng::ui::Widget* widget);
    // The background's touches: the drag follows the finger and drops on a
    // slot that takes its value.
    void onTouchEvent(eng::ui::Widget* widget, int type) override;
    void changeHandle(int slot, int value, bool fromSlot);
    void updateView();
    void saveHandle(bool prompt);

    // Slot 1-4's value: 0 empty, 1 attack, 2 jump, 3 dash, 4 fixed
    // joystick, 5 floating pad.
    int slotValue(int slot) const;
    eng::Sprite* dragPicture() const { return drag_; }
    eng::Sprite* slotPicture(int slot) const { return slotPictures_[slot - 1]; }
    eng::ui::Widget* root() const { return root_; }

private:
    std::string pictureOf(int value) const;

    eng::Sprite* drag_ = nullptr;  // a child
    std::map<int, int> slots_;
    std::array<eng::Sprite*, SLOTS> slotPictures_ = {};  // children of the slots' parents
    std::array<eng::ui::Widget*, SLOTS> slotWidgets_ = {};
    std::array<std::string, 5> pictures_;
    eng::ui::Widget* root_ = nullptr;
};

}  // namespace zib
