#pragma once
// Panel 45: the power trial's entry screen ("PowerTrial.ExportJson"), the
// daily boss rush of five boss levels drawn with a colour each. It shows
// the boss-rush level, the current level's colour and bosses, the five
// pillars of the day's progress, the crystal reward and the free
// refreshes left, and offers battle, refresh (free, else 5 cash) and the
// rules. A new server day refreshes the progress once (stored as
// "PowerTrialRecord"/"PowerRefreshEveryDayTime"); until the server time is
// known battle and refresh answer with prompt 542. Closing saves. The base's
// init is not run (no frame). Main thread only.
#include <cstdint>
#include <string>

#include "gui/base_panel.h"

namespace eng::ui {
class Text;
class Widget;
}  // namespace eng::ui

namespace zib {

class PowerTrialPanel : public BasePanel {
public:
    static constexpr int kPanelId = 45;
    static constexpr const char* kName = "PowerTrialPanel";
    static constexpr const char* LAYOUT = "PowerTrial.ExportJson";
    static constexpr const char* RECORD_TABLE = "PowerTrialRecord";
    static constexpr const char* RECORD_DAY = "PowerRefreshEveryDayTime";
    static constexpr int REFRESH_PRICE = 5;
    static constexpr int CASH_REASON = 127;
    static constexpr int TEXT_BUY_REFRESH = 604;
    static constexpr int TEXT_WAIT = 542;
    static constexpr int TEXT_COLOUR_BASE = 598;
    static constexpr int MEMENTO_KIND = 45;
    static constexpr int PILLARS = 5;
    static constexpr int BOSS_VIEWS = 3;

    static PowerTrialPanel* create(const std::string& param) {
        return createPanel<PowerTrialPanel>(param);
    }
    PowerTrialPanel() { panelId_ = kPanelId; }
    ~PowerTrialPanel() override;
    bool init() override;

    void refreshEveryDay();
    void _refreshEveryDay();
    void updateInfo();
    void updateDifficulty();
    void updateLv();
    void updateRefreshTimes();
    void updateRewardNum();
    void _addRefreshTimes();
    void addRefreshTimes();
    void handleBuyRefreshTimes();
    // Starts the battle of the current level (a memento at the hero first).
    static void enter();
    void battleHandle();
    void flushHandle();

    bool waiting() const { return waiting_; }
    eng::ui::Widget* root() const { return root_; }

private:
    eng::ui::Widget* root_ = nullptr;
    uint64_t timeTicket_ = 0;
    bool waiting_ = false;
    bool buying_ = false;
};

}  // namespace zib
