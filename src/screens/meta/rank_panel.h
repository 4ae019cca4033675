#pragma once
// Panel 20: the server leaderboard. Fourteen boards (cultivation,
// achievements, the six-paths tower, fishing and the ten trial levels' best
// clear times); every request uploads the hero's own values so the server
// ranks and answers in one call. Before the first ranking the player picks a
// display name, which must be short enough, free of the word lists and of
// the request's field separator. The first good reply of each board is kept
// while the panel lives, so going back to a board asks nothing. Main thread
// only.
#include <map>
#include <string>
#include <vector>

#include "gui/base_panel.h"

namespace eng {
class Label;
class Ref;
}  // namespace eng

namespace eng::ui {
class ScrollPane;
class Text;
class TextInput;
class Widget;
}  // namespace eng::ui

namespace zib {

struct RankItemData {
    int index = 0;  // from 0
    std::string name;
    std::string level;
    std::string third;
};

// One row of a board, adopting a clone of "RankPlayerSlot.ExportJson".
class RankListItemUI : public eng::Node {
public:
    // Autoreleased; null without a layout.
    static RankListItemUI* create(eng::ui::Widget* layout);
    bool initWithLayout(eng::ui::Widget* layout);
    void updateView(const RankItemData& data);
    eng::ui::Widget* layout() const { return layout_; }

private:
    eng::ui::Widget* layout_ = nullptr;
    eng::ui::Text* rank_ = nullptr;
    eng::ui::Text* name_ = nullptr;
    eng::ui::Text* level_ = nullptr;
    eng::ui::Text* des_ = nullptr;
    eng::ui::Widget* badge_ = nullptr;
};

class RankPanel : public BasePanel {
public:
    static constexpr int kPanelId = 20;
    static constexpr const char* kName = "RankPanel";
    static constexpr const char* LAYOUT = "RankPanel.ExportJson";
    static constexpr const char* ROW_LAYOUT = "RankPlayerSlot.ExportJson";
    static constexpr const char* WORDS = "BadWord.plist";
    static constexpr int FIELDS = 22;
    static constexpr float ROW_HEIGHT = 58;
    static constexpr int MAX_NAME_LENGTH = 15;  // display length refused from here
    static constexpr int TOWER_LAST_FLOOR = 180;
    static constexpr int TOWER_LEVEL_BASE = 31000;
    static constexpr int FIRST_TRIAL_LEVEL = 91;
    // Language texts.
    static constexpr int TEXT_EMPTY_NAME = 112;
    static constexpr int TEXT_FAILED = 113;
    static constexpr int TEXT_BAD_WORD = 115;
    static constexpr int TEXT_NO_ID = 116;
    static constexpr int TEXT_UNRANKED = 117;
    static constexpr int TEXT_TOO_LONG = 118;
    static constexpr int TEXT_NO_NAME = 501;
    static constexpr int TEXT_SPECIAL_WORD = 505;
    static constexpr int TEXT_TOWER_TOP = 564;

    // Autoreleased; null when init fails.
    static RankPanel* create(const std::string& param) { return createPanel<RankPanel>(param); }
    RankPanel() { panelId_ = kPanelId; }
    ~RankPanel() override;
    bool init() override;
    void backToMain() override;

    static bool isTrialRank(int board) { return static_cast<unsigned>(board - 5) < 10u; }
    // 0 when the name may be sent, else the language text saying why not:
    // empty 112, too long 118, a listed bad word (or a character the
    // request cannot carry: '|', a control character, broken UTF-8) 115, a
    // listed special word 505. Empty pieces of the word lists match nothing.
    static int checkName(const std::string& name);
    // The request's '|'-joined fields for the board and name.
    static std::string rankArgs(int board, const std::string& name);

    void showRank();
    void onGetRank(int code, const std::string& body);
    void selectRank(int board);
    void selectTrialRank(int n);
    // The name entry's "BtnOk" (true) and "BtnClose" (false). The node's
    // own setName(text) stays reachable as eng::Node::setName.
    void setName(bool confirm);
    void updateButtonState();

    int board() const { return board_; }
    bool isReady() const { return ready_; }
    const std::string& playerName() const { return playerName_; }
    bool isCached(int board) const { return cache_.count(board) != 0; }
    bool isNameEntryShown() const;
    const std::vector<RankListItemUI*>& rows() const { return rows_; }
    eng::ui::Widget* root() const { return root_; }

private:
    void closeNameEntry();
    std::string thirdText(const std::map<std::string, std::string>& row) const;
    eng::ui::Widget* tab(int board) const;

    int board_ = 1;
    bool ready_ = true;
    std::string playerName_;
    std::map<int, std::string> cache_;
    std::vector<RankListItemUI*> rows_;       // retained
    eng::ui::Widget* rowTemplate_ = nullptr;  // retained
    eng::ui::Widget* root_ = nullptr;
    eng::ui::Widget* nameEntry_ = nullptr;
    eng::ui::TextInput* nameField_ = nullptr;
    eng::ui::Widget* center_ = nullptr;
    eng::ui::Widget* trial_ = nullptr;
    eng::ui::ScrollPane* list_ = nullptr;
    eng::ui::ScrollPane* trialList_ = nullptr;
    eng::Node* mask_ = nullptr;
    eng::Label* loading_ = nullptr;
};

}  // namespace zib
