#pragma once
// Panel 37, the trial door of the trial hub ("TheDoor.ExportJson"): the ten
// trial levels 91-100 as rows "GrpLevel1".."GrpLevel10" of the horizontal
// list "GrpList", each open or locked by TrialManager::isOpen, with the
// pieces of its magic weapon the player owns; the trial times left; the
// rules; and the entry into an open level, which costs one trial time (with
// none left the purchase pop-up opens instead). Once a server day the times
// are topped up to 15. Frameless: it closes by leaving its parent, without
// a fade or a save. Main thread only.
#include <array>
#include <cstdint>
#include <string>

#include "gui/base_panel.h"

namespace eng::ui {
class ScrollPane;
class Text;
class Widget;
}  // namespace eng::ui

namespace zib {

class TrialDoorPanel : public BasePanel {
public:
    static constexpr int kPanelId = 37;
    static constexpr const char* kName = "TrialDoorPanel";
    static constexpr const char* LAYOUT = "TheDoor.ExportJson";
    static constexpr int ROWS = 10;
    static constexpr float ROW_WIDTH = 110.0f;
    static constexpr const char* RECORD_TABLE = "TrialRecord";
    static constexpr const char* RECORD_DAY = "refreshEveryDayTime";
    // The hero's return point lies this far to the left of where he stood.
    static constexpr float MEMENTO_SHIFT = 150.0f;

    // What a row stands for.
    struct TrialLevel {
        int levelId = 0;
        int row = 0;
        // The magic weapon whose pieces the row shows; -1 for none.
        int weaponId = -1;
    };

    static TrialDoorPanel* create(const std::string& param) {
        return createPanel<TrialDoorPanel>(param);
    }
    TrialDoorPanel();
    ~TrialDoorPanel() override;
    bool init() override;
    void onEnter() override;

    // The selected row full size with its enter button (when open), the
    // others smaller.
    void updateSelected();
    // Locks, grey pictures and the owned pieces' icons of every row.
    void updateState();
    // "TxtNum": the trial times left.
    void updateTrialTimes();
    // Asks for the server time; the top-up follows its answer.
    void refreshEveryDay();
    void _refreshEveryDay();
    // Into the trial level (the row's weapon kept for the victory screen);
    // with no trial time left the purchase pop-up opens on the door. The
    // time and the memento are taken only once the switch was accepted.
    // False when nothing was entered.
    bool enter(int level, bool flag, int weaponId);
    static bool isOpen(int level);

    int selectedRow() const { return selectedRow_; }
    const TrialLevel& trialLevel(int row) const { return levels_.at(row); }
    eng::ui::Widget* row(int index) const { return rows_.at(index); }
    eng::ui::ScrollPane* list() const { return list_; }
    // The horizontal percent the list jumped to on entry.
    float listPercent() const { return listPercent_; }

private:
    std::array<TrialLevel, ROWS> levels_{};
    std::array<eng::ui::Widget*, ROWS> rows_{};
    eng::ui::Widget* root_ = nullptr;
    eng::ui::ScrollPane* list_ = nullptr;
    eng::ui::Text* timesText_ = nullptr;
    eng::ui::Widget* rules_ = nullptr;
    int selectedRow_ = 0;
    float listPercent_ = 0.0f;
    uint64_t timeTicket_ = 0;
};

}  // namespace zib
