#pragma once
// Panel 35, the victory screen of trial levels 91-99 ("TrialWinPanel.ExportJson"):
// the battle's time, the trial times left, the pieces of the trial's magic
// weapon in "GrpSegment" (owned ones by their icon, the missing ones by
// their "p" picture); the clear time offered to the trial records and the
// trial achievement fed with the level. "BtnExit" leaves for the trial hub.
// Frameless. Main thread only.
#include <string>

#include "gui/base_panel.h"

namespace eng::ui {
class Text;
class Widget;
}  // namespace eng::ui

namespace zib {

class TrialWinPanel : public BasePanel {
public:
    static constexpr int kPanelId = 35;
    static constexpr const char* kName = "TrialWinPanel";
    static constexpr int HUB_LEVEL = 9003;
    static constexpr float PIECE_SPACING = 50.0f;

    static TrialWinPanel* create(const std::string& param) {
        return createPanel<TrialWinPanel>(param);
    }
    TrialWinPanel();
    bool init() override;

    // The pieces strip.
    virtual void reward();
    virtual eng::ui::Widget* getRoot();
    // Nothing to revive after a victory.
    virtual void revive() {}
    void updateTrialTimes();
    // To the trial hub, the revive position cleared.
    static void exit();

    eng::ui::Widget* root() const { return root_; }
    eng::ui::Widget* segment() const { return segment_; }

protected:
    eng::ui::Widget* root_ = nullptr;
    eng::ui::Widget* segment_ = nullptr;
    eng::ui::Text* lifeText_ = nullptr;
};

}  // namespace zib
