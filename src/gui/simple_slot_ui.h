#pragma once
// A static item icon with a count, bound to an item id rather than a bag
// slot: the reward lists' cell (73 x 73). A tap opens read-only tips of the
// item: of the bag's own copy when a bag slot id names one, else of a copy
// made for the tips. Main thread only.
#include <string>

#include "gui/custom_list_item_ui.h"

namespace eng {
class Label;
class Sprite;
}  // namespace eng

namespace eng::ui {
class Button;
}

namespace zib {

class SimpleSlotUI : public CustomListItemUI {
public:
    static constexpr float CELL_SIZE = 73;
    static constexpr float ICON_WIDTH = 70;
    static constexpr const char* FONT = "STXINGKA.TTF";

    // Autoreleased; null for an item id without a data row (callers skip
    // such rewards).
    static SimpleSlotUI* create(int itemId, int count, int backType, int bagSlotId);
    bool init(const eng::ValueMap* row, int count, int backType, int bagSlotId);

    // The back, the icon button, the count and the tap; then the base's.
    bool initView() override;
    void updateView() override;
    // Another item and count; an id without a row hides the cell.
    void updateData(int itemId, int count);
    using CustomListItemUI::updateData;
    // The icon button follows the cell.
    void setTouchEnabled(bool on) override;

    // "Common/ditu" + back type + "_" + the row's colour + ".png"; "" for
    // back type 0.
    std::string getBackPath() const;
    // What a tap does.
    void openTips();

    int count() const { return count_; }
    int bagSlotId() const { return bagSlotId_; }
    int backType() const { return backType_; }
    eng::Sprite* background() const { return back_; }
    eng::ui::Button* iconButton() const { return icon_; }
    eng::Label* countText() const { return countText_; }

private:
    SimpleSlotUI() = default;

    eng::Sprite* back_ = nullptr;
    eng::ui::Button* icon_ = nullptr;
    eng::Label* countText_ = nullptr;
    int count_ = 0;
    int bagSlotId_ = 0;
    int backType_ = 0;
};

}  // namespace zib
