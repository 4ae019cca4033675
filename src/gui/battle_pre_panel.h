#pragma once
// Panel 10: the level card shown before a battle ("LevelInfoPanel.ExportJson"),
// opened with the level id. It shows the level's title at the chosen
// difficulty (easy, hard, hero; the harder ones once unlocked, opening on
// the hardest open one), three enemy names, the possible drops and a random
// tip; "BtnGo" enters the battle of difficulty x 10000 + level id, leaving
// a memento next to the hero when it is entered from a safe level. Main
// thread only.
#include <array>
#include <string>

#include "gui/base_panel.h"

namespace eng {
class Ref;
}

namespace eng::ui {
class ScrollPane;
class Text;
class Widget;
}  // namespace eng::ui

namespace zib {

class BattlePrePanel : public BasePanel {
public:
    static constexpr int kPanelId = 10;
    static constexpr const char* kName = "BattlePrePanel";
    static constexpr const char* LAYOUT = "LevelInfoPanel.ExportJson";
    static constexpr float CELL_PITCH = 88;
    static constexpr float MEMENTO_SHIFT = 150;
    static constexpr int DIFFICULTY_STEP = 10000;

    static BattlePrePanel* create(const std::string& param) {
        return createPanel<BattlePrePanel>(param);
    }
    BattlePrePanel() {
        panelId_ = kPanelId;
        closeMode_ = CLOSE_REMOVE;
        useFrame_ = false;
    }
    // False for an empty open parameter.
    bool init() override;

    void initBtns();
    void initLevelInfo();
    void showLevelInfo();
    void selectLevelDiff(eng::Ref* sender, int difficulty);
    // "BtnGo": true when the battle switch is under way.
    bool goHandle();

    int levelId() const { return levelId_; }
    int difficulty() const { return difficulty_; }
    int battleLevelId() const { return difficulty_ * DIFFICULTY_STEP + levelId_; }
    eng::ui::Widget* root() const { return root_; }
    eng::ui::ScrollPane* dropList() const { return drops_; }

private:
    int levelId_ = 0;
    int difficulty_ = 0;
    eng::ui::Widget* root_ = nullptr;
    eng::ui::Widget* right_ = nullptr;
    eng::ui::Text* title_ = nullptr;
    std::array<eng::ui::Text*, 3> enemies_ = {};
    eng::ui::ScrollPane* drops_ = nullptr;
    eng::ui::Text* tip_ = nullptr;
    std::array<eng::ui::Widget*, 3> buttons_ = {};
};

}  // namespace zib
