/*
 * Builds a left-to-right row of scaled item slots, placed relative to a button, and returns the
 * ones that were made while root holds them as children.
 */
#include "screens/meta/reward_cells.h"

#include "engine/ui/widget.h"
#include "gui/simple_slot_ui.h"

namespace zib {

namespace {

constexpr int kBackType = 4;
constexpr float kCellScale = 0.8f;
constexpr float kStep = 60;

}  // namespace

std::vector<SimpleSlotUI*> addRewardCells(eng::ui::Widget* root, const eng::ui::Widget* button,
                                          const std::vector<std::pair<int, int>>& items) {
    std::vector<SimpleSlotUI*> cells;
    if (!root || !button) return cells;
    const eng::Vec2 base = button->position() + eng::Vec2(-85, 70);
    for (const auto& item : items) {
        SimpleSlotUI* cell = SimpleSlotUI::create(item.first, item.second, kBackType, 0);
        if (!cell) continue;
        // k counts the cells made, not the items read, so a skipped item leaves no hole: three
        // cells get the x offsets 0, 120 and 180.
        const size_t k = cells.size();
        const float x = k == 0 ? 0.0f : kStep * static_cast<float>(k + 1);
        cell->setScale(kCellScale);
        cell->setAnchorPoint({0.5f, 0.5f});
        cell->setPosition(base + eng::Vec2(x, 0));
        root->addChild(cell, 1);
        cells.push_back(cell);
    }
    return cells;
}

}  // namespace zib
