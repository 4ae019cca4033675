#pragma once
// Panel 24: the victory panel of an ordinary level ("BattleWinPanel.ExportJson")
// on a white veil over the battle. On the right the level's description,
// the battle time, the gold and experience gained and the award; on the left
// the four grade thresholds, the score counting up from 0 with a flying line
// per score entry, then the grade picture dropping in and the buttons: back
// (to the level the hero came from, else the menu), again and next. A
// chivalry level shows its objective instead, and the buttons at once. The
// panel does not run the base's init: no frame, no click, no back key.
// Main thread only.
#include <string>
#include <vector>

#include "gui/base_panel.h"

namespace eng::ui {
class Image;
class Text;
class Widget;
}  // namespace eng::ui

namespace zib {

struct LevelDescData;

class WinPanel : public BasePanel {
public:
    static constexpr int kPanelId = 24;
    static constexpr const char* kName = "WinPanel";
    static constexpr const char* LAYOUT = "BattleWinPanel.ExportJson";
    static constexpr float CELL_PITCH = 88;
    static constexpr int DETAIL_LINES = 7;
    static constexpr int TEXT_NO_MORE = 562;
    // The count-up's ticks: one per 0.01 s, at most once a frame.
    static constexpr float SCORE_TICK = 0.01f;
    static constexpr double SCORE_STEPS = 75;

    static WinPanel* create(const std::string& param) { return createPanel<WinPanel>(param); }
    WinPanel() {
        panelId_ = kPanelId;
        useFrame_ = false;
    }
    // False without a current level or its description.
    bool init() override;

    void initRight(const LevelDescData& desc);
    void initLeft(const LevelDescData& desc);
    void initLeftXiayi(const LevelDescData& desc);
    void showScoreMovie();
    void updateScore(float dt, float step, int target, float delay);
    void endScoreMoive();
    void showBtns(bool show);

    // The help text of "Btn1", built once per process.
    static const std::string& helpText();
    // "mm:ss" of whole seconds (minutes not wrapped).
    static std::string battleTimeText(float seconds);

    eng::ui::Widget* root() const { return root_; }
    eng::ui::Widget* leftGroup() const { return left_; }
    eng::ui::Image* gradeImage() const { return gradeImage_; }
    eng::ui::Text* scoreText() const { return scoreText_; }
    bool buttonsShown() const { return buttonsShown_; }
    bool hasNext() const { return next_ != nullptr; }
    // The flying lines made by the score movie, in entry order.
    const std::vector<eng::ui::Text*>& lines() const { return lines_; }

private:
    void backHandle();
    void againHandle();
    void nextHandle();

    eng::ui::Widget* root_ = nullptr;
    eng::ui::Widget* detail_ = nullptr;
    eng::ui::Widget* left_ = nullptr;
    eng::ui::Widget* back_ = nullptr;
    eng::ui::Widget* again_ = nullptr;
    eng::ui::Widget* next_ = nullptr;
    eng::ui::Widget* scoreButton_ = nullptr;
    eng::ui::Image* gradeImage_ = nullptr;
    eng::ui::Text* scoreText_ = nullptr;
    std::vector<eng::ui::Text*> lines_;
    int levelId_ = 0;
    int nextLevelId_ = 0;
    int type_ = 0;
    bool buttonsShown_ = false;
    bool leaving_ = false;
};

}  // namespace zib
