#pragma once
// Panel 23: the pause menu of a battle ("GamePausePanel.ExportJson"). The
// registry opens it only in a battle that may be paused and keeps it as
// GameContext::pauseLayer while it exists. Opening asks the platform for an
// advert and pauses the battle; three switches turn the effect sounds, the
// music and the screen effects on and off, each stored at once;
// "BtnContinue" lifts the menu away and resumes the battle, "BtnReturn"
// quits it. The open parameter "1" shows the menu without its drop-in.
// Main thread only.
#include "engine/base/geometry.h"
#include "gui/base_panel.h"

namespace eng::ui {
class Text;
class Widget;
}  // namespace eng::ui

namespace zib {

class GamePauseLayer : public BasePanel {
public:
    static constexpr int kPanelId = 23;
    static constexpr const char* kName = "GamePauseLayer";
    static constexpr const char* LAYOUT = "GamePausePanel.ExportJson";
    static constexpr int TEXT_ON = 309;
    static constexpr int TEXT_OFF = 310;
    static constexpr int TEXT_EFFECTS_ON = 544;
    static constexpr float SWITCH_SHIFT = 40;
    static constexpr float SWITCH_TIME = 0.2f;
    static constexpr float DROP = 400;
    static constexpr float DROP_TIME = 0.5f;

    static GamePauseLayer* create(const std::string& param) {
        return createPanel<GamePauseLayer>(param);
    }
    GamePauseLayer() {
        panelId_ = kPanelId;
        closeMode_ = CLOSE_REMOVE;
        useFrame_ = false;
    }
    // Forgets itself as GameContext::pauseLayer.
    ~GamePauseLayer() override;
    bool init() override;

    void enterAnimation();
    // Lifts the menu away, then resumes the battle and closes (once).
    void exitAnimation();
    void closeHandler();
    void doNavigate() override;
    // "BtnReturn": the battle is quit and the menu closes.
    void returnHandler();

    void audioSwitch();
    void musicSwitch();
    void effectSwitch();
    void updateAudio(bool animate);
    void updateMusic(bool animate);
    void updateEffect(bool animate);
    void changeWidgetState(bool on, eng::ui::Text* label, eng::ui::Widget* button);

    bool audioOn() const { return audioOn_; }
    bool musicOn() const { return musicOn_; }
    bool effectOn() const { return effectOn_; }
    eng::ui::Widget* center() const { return center_; }
    eng::Vec2 onPosition() const { return onPos_; }
    eng::Vec2 offPosition() const { return offPos_; }

private:
    void moveSwitch(bool on, eng::ui::Text* label, eng::ui::Widget* button, bool animate);

    eng::ui::Widget* root_ = nullptr;
    eng::ui::Widget* center_ = nullptr;
    eng::ui::Text* audioText_ = nullptr;
    eng::ui::Text* musicText_ = nullptr;
    eng::ui::Text* effectText_ = nullptr;
    eng::ui::Widget* audioButton_ = nullptr;
    eng::ui::Widget* musicButton_ = nullptr;
    eng::ui::Widget* effectButton_ = nullptr;
    eng::Vec2 onPos_;
    eng::Vec2 offPos_;
    eng::Vec2 centerPos_;
    bool audioOn_ = true;
    bool musicOn_ = true;
    bool effectOn_ = true;
    bool leaving_ = false;
};

}  // namespace zib
