#pragma once
// Panel 34, the defeat screen of trial levels 91-99 ("TrialFailPanel.ExportJson"):
// the battle's time and the trial times left; "BtnRevive" revives the hero
// where he last stood for one trial time (with none left the purchase
// pop-up opens over the screen), "BtnExit" asks (text 608) and leaves for
// the trial hub. Opening it ends slow motion, hides the battle HUD and
// counts the defeat. Frameless. Main thread only.
#include <string>

#include "gui/base_panel.h"

namespace eng::ui {
class Text;
class Widget;
}  // namespace eng::ui

namespace zib {

class TrialFailPanel : public BasePanel {
public:
    static constexpr int kPanelId = 34;
    static constexpr const char* kName = "TrialFailPanel";
    static constexpr int HUB_LEVEL = 9003;
    static constexpr int ACHIEVE_TRIAL_FAIL = 20;
    static constexpr int TEXT_LEAVE = 608;

    static TrialFailPanel* create(const std::string& param) {
        return createPanel<TrialFailPanel>(param);
    }
    TrialFailPanel();
    bool init() override;

    // One trial time for a revival; false when nothing was spent.
    virtual bool revive();
    // "TxtLife": the trial times left.
    virtual void updateTrialTimes();
    // Builds and adds the screen's layout; null when it cannot be built.
    virtual eng::ui::Widget* getRoot();
    // The leave question; its OK goes to the trial hub.
    void exit();

    eng::ui::Widget* root() const { return root_; }

protected:
    // Opens the purchase pop-up over the screen.
    void buyTimes();

    eng::ui::Widget* root_ = nullptr;
    eng::ui::Text* lifeText_ = nullptr;
};

}  // namespace zib
