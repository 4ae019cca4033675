#pragma once
// Panel 22: the settings screen ("SetPanel.ExportJson"). Four switches in
// "GrpTop" (sound effects, music, screen effects, power saving), each a knob
// "BtnOn" that slides between its on and off places with a label reading
// on (black) or off (red); every change is applied and stored at once.
// "BtnOption" opens the control layout (panel 33) in place of every panel,
// "BtnExit" goes back to the title, "BtnClose" (on touch began) and
// "BtnAbout" lift "GrpCenter" away and close the panel once. Frameless.
// Main thread only.
#include <string>

#include "engine/base/geometry.h"
#include "gui/base_panel.h"

namespace eng {
class Ref;
}
namespace eng::ui {
class Text;
class Widget;
}  // namespace eng::ui

namespace zib {

class SetPanel : public BasePanel {
public:
    static constexpr int kPanelId = 22;
    static constexpr const char* kName = "SetPanel";
    static constexpr const char* LAYOUT = "SetPanel.ExportJson";
    static constexpr int TEXT_ON = 309;
    static constexpr int TEXT_OFF = 310;
    static constexpr int TEXT_EFFECTS_ON = 544;
    static constexpr int TEXT_POWER_SAVING_ON = 576;
    static constexpr int KEY_SET_PANEL = 33;
    static constexpr float SWITCH_SHIFT = 40;
    static constexpr float SWITCH_TIME = 0.2f;
    static constexpr float DROP = 400;
    static constexpr float DROP_TIME = 0.5f;

    static SetPanel* create(const std::string& param) { return createPanel<SetPanel>(param); }

    bool init() override;

    void audioSwitch(eng::Ref* sender);
    void musicSwitch(eng::Ref* sender);
    void effectSwitch(eng::Ref* sender);
    void powerSwitch(eng::Ref* sender);
    void updateAudio(bool animate);
    void updateMusic(bool animate);
    void updateEffect(bool animate);
    void updatePowerSave(bool animate);
    void changeWidgetState(bool on, eng::ui::Text* text, eng::ui::Widget* knob);

    void enterAnimation();
    // Lifts "GrpCenter" away, then closes; a second call while it runs does
    // nothing.
    void exitAnimation();
    void closeHandler(eng::Ref* sender);

    bool audioOn() const { return audioOn_; }
    bool musicOn() const { return musicOn_; }
    bool effectOn() const { return effectOn_; }
    bool powerSaveOn() const { return powerSaveOn_; }
    bool isClosing() const { return closing_; }
    eng::Vec2 onPosition() const { return knobPositions_[0]; }
    eng::Vec2 offPosition() const { return knobPositions_[1]; }
    eng::ui::Widget* layoutRoot() const { return layout_; }

private:
    friend class BasePanel;
    SetPanel() {
        panelId_ = kPanelId;
        useFrame_ = false;
    }
    void moveKnob(bool on, eng::ui::Text* text, eng::ui::Widget* knob, bool animate);

    eng::ui::Widget* layout_ = nullptr;
    eng::ui::Widget* center_ = nullptr;
    eng::Vec2 centerPos_;
    eng::ui::Text* audioText_ = nullptr;
    eng::ui::Text* musicText_ = nullptr;
    eng::ui::Text* effectText_ = nullptr;
    eng::ui::Text* powerText_ = nullptr;
    eng::ui::Widget* audioKnob_ = nullptr;
    eng::ui::Widget* musicKnob_ = nullptr;
    eng::ui::Widget* effectKnob_ = nullptr;
    eng::ui::Widget* powerKnob_ = nullptr;
    eng::Vec2 knobPositions_[2];
    bool audioOn_ = true;
    bool musicOn_ = true;
    bool effectOn_ = false;
    bool powerSaveOn_ = false;
    // Set by the first exit: touches during the lift close nothing more.
    bool closing_ = false;
};

}  // namespace zib
