#pragma once
// Panel 8: the six-paths tower ("LunHui.ExportJson"), a climb of 180 floors,
// each one battle level. Ten platforms show the current group of ten floors
// with the hero on the floor to fight next; a won battle walks him one
// platform up. Once a server day the climb may be reset to the first floor
// of one of three bands (1, 61, 121) and the floors climbed may be swept for
// one ticket (item 200131): the sweep pays every step's rewards in one save
// at its start, then shows them a step per 0.5 s in "LunHuiSaoDang.ExportJson".
// The hero's "LunHui" document holds "recorder", "historytop",
// "refreshday", "reset" and "saodang". Main thread only.
#include <cstdint>
#include <string>
#include <vector>

#include "engine/base/geometry.h"
#include "gui/base_panel.h"

namespace eng {
class Label;
class Node;
}  // namespace eng

namespace eng::ui {
class Panel;
class Text;
class Widget;
}  // namespace eng::ui

namespace zib {

class HeroSpriter;

class LunHuiPanel : public BasePanel {
public:
    static constexpr int kPanelId = 8;
    static constexpr const char* kName = "LunHuiPanel";
    static constexpr const char* LAYOUT = "LunHui.ExportJson";
    static constexpr const char* SWEEP_LAYOUT = "LunHuiSaoDang.ExportJson";
    static constexpr const char* FLOOR_TABLE = "SixTransData";
    static constexpr const char* SWEEP_TABLE = "SaoDangData";
    static constexpr int TOP_FLOOR = 180;
    static constexpr int FLOORS_PER_GROUP = 10;
    static constexpr int TICKET_ITEM = 200131;
    static constexpr int SOUL_ITEM = 200009;
    static constexpr int GOLD_REASON = 1015;
    static constexpr int ACHIEVE_TOWER = 16;
    static constexpr int TEXT_NO_RESET = 89;
    static constexpr int TEXT_SAME_BAND = 90;
    static constexpr int TEXT_SWEEP_USED = 91;
    static constexpr int TEXT_SWEEP_STEP = 92;
    static constexpr int TEXT_NO_SWEEP = 93;
    static constexpr int TEXT_ASK_RESET = 94;
    static constexpr int TEXT_ASK_SWEEP = 95;
    static constexpr int TEXT_LOCKED_FLOOR = 504;
    static constexpr int TEXT_NO_TIME = 541;
    static constexpr int TEXT_NO_TICKET = 570;
    static constexpr int TEXT_WAIT = 571;
    static constexpr int TEXT_BAND2_DONE = 574;
    static constexpr int TEXT_BAND3_DONE = 575;
    static constexpr int TEXT_BAND_LOCKED = 579;
    static constexpr int TEXT_BAG_FULL = 533;
    static constexpr float WALK_TIME = 1.4f;
    static constexpr float SWEEP_STEP_TIME = 0.5f;
    static constexpr float CELL = 70.0f;
    static constexpr int CELLS_PER_ROW = 4;
    static constexpr int spriteDeltaX = 7;
    static constexpr int spriteDeltaY = 13;
    // The ten platforms, then the landing above the tenth.
    static const eng::Vec2 stagePosVec[11];

    static LunHuiPanel* create(const std::string& param) { return createPanel<LunHuiPanel>(param); }
    LunHuiPanel();
    ~LunHuiPanel() override;
    bool init() override;

    // The first floor of the floor's band: 1, 61 or 121.
    static int getFirstLayerOfLevelChallenge(int floor);
    static bool isFirstLayerOfLevelChallenge(int floor);
    // A floor's place in its group of ten, 1..10.
    static int stepOf(int floor);

    void challenge();
    void reset();
    void selectResetLv(int band);
    void grpRestHandle(bool confirm);
    void doReset();
    void showResetSelectView();
    void hideResetSelectView();
    void updateBtnLvSelState();
    void addMask(eng::Node* layout);
    void removeMask();
    void getTime();
    void onGetTime(int code, const std::string& body);
    void checkAnotherDay();
    void updateView(bool placeHero);
    void updateNumView();
    // After a tower battle: result non-zero means won.
    void backFromBattleScene(int result);
    void updateViewEndOfBattle(float dt);
    void showFadeEffect(bool bandDone);

    // The sweep.
    void saodang();
    bool doSaoDang();
    void updateSaoDangView(float dt);
    void closeSaoDang();

    // For the screen's checks.
    int recorder() const { return recorder_; }
    int historytop() const { return historytop_; }
    int refreshday() const { return refreshday_; }
    int resetsLeft() const { return reset_; }
    int sweepsLeft() const { return saodang_; }
    int serverDay() const { return serverDay_; }
    int battleValue() const { return battleWon_; }
    bool busy() const { return busy_; }
    int unlockedBands() const { return unlockedBands_; }
    int selectedBand() const { return selectedBand_; }
    int sweepSteps() const { return sweepSteps_; }
    int sweepStep() const { return sweepStep_; }
    size_t sweepCells() const { return shownPieces_; }
    eng::ui::Widget* root() const { return root_; }
    eng::ui::Widget* sweepView() const { return sweep_; }
    eng::Node* tower() const { return tower_; }
    HeroSpriter* hero() const { return hero_; }

private:
    // What one sweep step pays, drawn and granted at the sweep's start.
    struct SweepStep {
        int exp = 0;
        int gold = 0;
        int ghost = 0;
        // (item id, piece slot id) of each bagua piece won.
        std::vector<std::pair<int, int>> pieces;
    };

    void write(const char* member, int value);
    void placeHeroAt(int step);
    // Today's server day: the live server clock's when it is known, else
    // the one cached in the hero; 0 when neither is.
    int knownServerDay() const;
    std::string floorName(int floor) const;
    void prompt(const std::string& text);
    void rebuildGrid();

    eng::ui::Widget* root_ = nullptr;
    eng::ui::Widget* center_ = nullptr;
    eng::ui::Widget* ticketGroup_ = nullptr;
    eng::ui::Widget* refreshGroup_ = nullptr;
    eng::ui::Widget* sweep_ = nullptr;
    eng::Node* tower_ = nullptr;
    eng::Node* mask_ = nullptr;
    eng::Label* waitLabel_ = nullptr;
    HeroSpriter* hero_ = nullptr;

    int recorder_ = 1;
    int historytop_ = 1;
    int refreshday_ = 1;
    int reset_ = 1;
    int saodang_ = 1;
    int serverDay_ = 0;
    int lastFloor_ = 0;
    int battleWon_ = 0;
    bool busy_ = false;
    int bandTarget_ = 0;
    int selectedBand_ = 1;
    int unlockedBands_ = 1;
    int tickets_ = 0;

    int sweepSteps_ = 0;
    int sweepStep_ = 1;
    int64_t totalExp_ = 0;
    int64_t totalGold_ = 0;
    int64_t totalGhost_ = 0;
    std::vector<SweepStep> sweepPlan_;
    std::vector<int> rewardIds_;
    std::vector<int> rewardResults_;
    size_t shownPieces_ = 0;
};

}  // namespace zib
