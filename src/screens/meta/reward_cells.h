#pragma once
// The item cells of the one-time offers (sail pack, first top-up reward): a
// row of reward cells above the offer's button. Main thread only.
#include <utility>
#include <vector>

namespace eng::ui {
class Widget;
}

namespace zib {

class SimpleSlotUI;

// One cell (back type 4, scale 0.8, anchored at its middle, z 1) per
// (item id, count) into root, from the button's position + (-85, 70): the
// first at x 0, the k-th after it at 60 x (k + 1), so the second cell
// leaves a gap after the first. An item without a data row makes no cell
// and takes no place. Returns the cells made.
std::vector<SimpleSlotUI*> addRewardCells(eng::ui::Widget* root, const eng::ui::Widget* button,
                                          const std::vector<std::pair<int, int>>& items);

}  // namespace zib
