/*
 * Lays out received items as a grid in a scroll list, or as one enlarged cell, and can reveal the
 * grid cell by cell. initUI finds the widgets and must run before showItems, which returns early
 * without a list. showItems first sorts out the entries that can be shown, because their number
 * decides the rows and the single form, and then builds the cells. One burst skeleton serves the
 * whole reveal and is moved from cell to cell.
 */
#include "screens/meta/item_result_panel.h"

#include <algorithm>
#include <cmath>

#include "app/layout_lookup.h"
#include "data/resource_manager.h"
#include "engine/base/log.h"
#include "engine/sched/actions.h"
#include "engine/ui/scroll_pane.h"
#include "engine/ui/text.h"
#include "gui/layout_widget.h"
#include "gui/simple_slot_ui.h"
#include "skeleton/skeleton_node.h"

namespace zib {

namespace {

constexpr const char* kTag = "panel";
constexpr int kBackType = 4;

}  // namespace

void ItemResultPanel::initUI() {
    setName("ItemResultPanel");
    PopPanel::initUI();
    eng::ui::Widget* root = zccs::getCCSUICfg(LAYOUT);
    if (!root) {
        ENG_LOGW(kTag, "%s cannot be built: the received items are not shown", LAYOUT);
        return;
    }
    addChild(root);
    auto* group = layout::find<eng::ui::Widget>(root, LAYOUT, "Grp1");
    if (!group) return;
    group->setTouchEnabled(false);
    content_ = group;
    if (auto* title = layout::find<eng::ui::Text>(group, LAYOUT, "TxtTitle"))
        title->enableOutline(eng::Color4B(0, 0, 0, 255), 2);
    list_ = layout::find<eng::ui::ScrollPane>(group, LAYOUT, "RewardList");
    single_ = layout::find<eng::ui::Widget>(group, LAYOUT, "Img1");
    sure_ = layout::find<eng::ui::Widget>(group, LAYOUT, "BtnSure");
    if (sure_) sure_->addClickEventListener([this](eng::Ref*) { close(false); });
}

void ItemResultPanel::showItems(const std::vector<std::vector<int>>& items, int perRow, int minRows,
                                bool animate) {
    items_ = items;
    cells_.clear();
    // The burst is a child of the list and leaves with removeAllChildren below, so the pointer
    // must not outlive this call's start.
    burst_ = nullptr;
    // The gap is divided by perRow - 1, so 1 a row would divide by zero.
    if (perRow < 2) {
        ENG_LOGW(kTag, "received items %d a row: shown 2 a row", perRow);
        perRow = 2;
    }
    // Only entries that make a cell count: an item without a data row has
    // no picture to show.
    std::vector<const std::vector<int>*> shown;
    // The cell made here is only a test and is dropped; the real one is made below. The pointers
    // kept in shown lead into items_, which must not change until the loop is done.
    for (const std::vector<int>& entry : items_) {
        if (entry.size() >= 2 && SimpleSlotUI::create(entry[0], entry[1], kBackType, 0)) {
            shown.push_back(&entry);
        } else {
            ENG_LOGW(kTag, "received item %d is not shown: no such item",
                     entry.empty() ? 0 : entry[0]);
        }
    }
    const int n = static_cast<int>(shown.size());
    // The cast to double keeps the fraction for ceil: 7 items at 5 a row give 1.4, so 2 rows, and
    // minRows 3 raises that to 3.
    rows_ = std::max(minRows, static_cast<int>(std::ceil(static_cast<double>(n) / perRow)));
    // No items at all also counts as single, so the picture and the button still appear.
    const bool single = n <= 1;
    if (single_) single_->setVisible(single);
    // Without a reveal nothing would ever show the button: it shows at once.
    if (sure_) sure_->setVisible(single || !animate);
    if (!list_) return;
    list_->removeAllChildren();

    const eng::Size listSize = list_->contentSize();
    float cellW = 0;
    float gap = 0;
    for (int e = 0; e < n; ++e) {
        const std::vector<int>& entry = *shown[static_cast<size_t>(e)];
        SimpleSlotUI* cell =
            SimpleSlotUI::create(entry[0], entry[1], kBackType, entry.size() > 2 ? entry[2] : 0);
        if (!cell) continue;
        // The first cell sets the measure for all. In a list 500 wide with cells of 90, 5 a row,
        // the gap is (500 - 450) / 4 = 12.5, cut to 12.
        if (cells_.empty()) {
            cellW = std::trunc(cell->contentSize().width);
            gap = std::trunc((listSize.width - cellW * perRow) / (perRow - 1));
        }
        list_->addChild(cell, 1);
        cells_.push_back(cell);
        if (single) {
            cell->setScale(SINGLE_SCALE);
            cell->setAnchorPoint({0.5f, 0.5f});
            cell->setPosition(listSize.width / 2 - 4, listSize.height / 2 + 6);
            continue;
        }
        const int col = e % perRow;
        const int row = e / perRow;
        // y grows upwards, so the first row gets the largest y. With 3 rows of 90 the rows stand
        // at 180, 90 and 0; the cell's width serves as row height, without a gap.
        cell->setPosition(col * (cellW + gap), (rows_ - row - 1) * cellW);
        if (!animate) continue;
        if (!burst_) {
            burst_ = ResourceManager::instance().makeSkeletonAnimation(BURST, 0);
            if (burst_) {
                burst_->setVisible(false);
                list_->addChild(burst_, 2);
            } else {
                ENG_LOGW(kTag, "no skeleton %s: the cells show without a burst", BURST);
            }
        }
        cell->setVisible(false);
        const bool last = e == n - 1;
        // The sum equals e: at 5 a row, cell 7 is row 1, column 2, and bursts after 1.4 s, showing
        // at 1.55 s. CELL_DELAY is shorter than BURST_STEP, so a cell shows before the burst moves
        // on.
        const float delay = static_cast<float>(perRow * row + col) * BURST_STEP;
        cell->runAction(eng::Sequence::create(
            eng::DelayTime::create(delay), eng::CallFunc::create([this, cell] {
                if (!burst_) return;
                const eng::Size& size = cell->contentSize();
                burst_->setPosition(cell->positionX() + size.width / 2,
                                    cell->positionY() + size.height / 2);
                burst_->setAnimation(0, BURST_ANIMATION, false);
                burst_->setVisible(true);
            }),
            eng::DelayTime::create(CELL_DELAY), eng::CallFunc::create([this, cell, last] {
                cell->setVisible(true);
                // The button was hidden for the reveal and comes back with the last cell.
                if (last && sure_) sure_->setVisible(true);
            })));
    }
    // The inner size comes first, since the top to jump to depends on it.
    list_->setInnerContainerSize({listSize.width, cellW * rows_});
    list_->jumpToTop();
}

}  // namespace zib
