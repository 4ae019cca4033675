#pragma once
// The pop-up listing the items a player received, shown through
// ActionCaster::castItemResultPanel on the pop-up layer. Its close callback
// (PopPanel's) hears how it ended.
#include <string>
#include <vector>

#include "engine/base/log.h"
#include "gui/pop_panel.h"

namespace zib {

// not built yet: the cells of the received items. Meanwhile the pop-up keeps
// the items it is given, logs them, dims the screen and closes on a tap.
class ItemResultPanel : public PopPanel {
public:
    // Autoreleased; null when init fails.
    static ItemResultPanel* create() { return createPop<ItemResultPanel>(); }
    bool init() override {
        if (!PopPanel::init()) return false;
        setName("ItemResultPanel");
        return true;
    }

    // Items as [item id, count, ...] lists, cellsPerRow to a row, at least
    // minRows rows.
    void showItems(const std::vector<std::vector<int>>& items, int cellsPerRow, int minRows,
                   bool flag) {
        items_ = items;
        std::string list;
        for (const std::vector<int>& item : items_) {
            if (item.size() < 2) continue;
            list += " " + std::to_string(item[0]) + "x" + std::to_string(item[1]);
        }
        ENG_LOGI("panel", "ItemResultPanel is not built yet: items%s (%d a row, %d rows, %d)",
                 list.c_str(), cellsPerRow, minRows, flag ? 1 : 0);
    }
    const std::vector<std::vector<int>>& items() const { return items_; }

private:
    std::vector<std::vector<int>> items_;
};

}  // namespace zib
