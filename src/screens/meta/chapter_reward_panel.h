#pragma once
// Panel 14: the chapter rewards ("ChapterReward.ExportJson"). One tab
// ("Btn1".."Btn8") per chapter with a "ChapterRewardData" row, marked with a
// red dot ("spPoint") while a step of it can be claimed; the selected
// chapter's steps in "RewardList" after the header "Grp2", each row cloned
// from "Grp1" and kept for the next chapter. A step is due when it is not
// taken and the chapter's best-grade count reaches its "good" value; its
// claim goes through the hero's records, which check both again. The open
// parameter (and a later page) selects a chapter. Frameless. Main thread
// only.
#include <string>
#include <vector>

#include "engine/base/ref_containers.h"
#include "gui/base_panel.h"
#include "gui/custom_list_item_ui.h"

namespace eng {
class CustomListener;
class Ref;
}  // namespace eng
namespace eng::ui {
class Button;
class ListPane;
class Text;
class Widget;
}  // namespace eng::ui

namespace zib {

// One step of the selected chapter; its tag is the step number.
class ChapterRewardListItemUI : public CustomListItemUI {
public:
    static ChapterRewardListItemUI* create(eng::ui::Widget* widget, const eng::ValueMap* row);
    bool initView() override;
    void updateView() override;
    void rewardHandle(eng::Ref* sender);

    int step() const { return step_; }
    eng::ui::Widget* claimButton() const { return button_; }

private:
    int step_ = 0;
    eng::ui::Text* needText_ = nullptr;    // "Txt1_1"
    eng::ui::Text* countText_ = nullptr;   // "Txt1"
    eng::ui::Text* rewardText_ = nullptr;  // "Txt2"
    eng::ui::Text* stateText_ = nullptr;   // "Txt1_0"
    eng::ui::Widget* button_ = nullptr;    // "Btn1"
};

class ChapterRewardPanel : public BasePanel {
public:
    static constexpr int kPanelId = 14;
    static constexpr const char* kName = "ChapterRewardPanel";
    static constexpr const char* LAYOUT = "ChapterReward.ExportJson";
    static constexpr const char* TABLE = "ChapterRewardData";
    static constexpr const char* MARK_EVENT = "updateBtnsMark";
    static constexpr const char* MARK_NAME = "spPoint";
    static constexpr const char* MARK_PICTURE = "Common/point.png";
    static constexpr int CHAPTERS = 8;
    static constexpr int TEXT_NEED = 48;
    static constexpr int TEXT_SHORT = 49;
    static constexpr int TEXT_TAKEN = 50;

    // The best-grade count of the selected chapter, read by every row.
    static int curChapterSNum_;

    static ChapterRewardPanel* create(const std::string& param) {
        return createPanel<ChapterRewardPanel>(param);
    }
    // Drops its own mark listener (no other) and the rows it kept.
    ~ChapterRewardPanel() override;

    bool init() override;
    void switchPage(int page) override;
    void selectChapter(eng::Ref* sender, int chapter);
    void updateChapter();
    void updateBtnsMark(int chapter);

    int shownChapter() const { return shownChapter_; }
    eng::ui::Button* chapterButton(int chapter) const;
    // The rows shown for the selected chapter, in order.
    std::vector<ChapterRewardListItemUI*> shownRows() const;

    // The step's "good" value of the chapter's row; 0 ends the steps.
    static int need(int chapter, int step);

private:
    friend class BasePanel;
    ChapterRewardPanel() {
        panelId_ = kPanelId;
        useFrame_ = false;
    }

    int shownChapter_ = -1;
    eng::ui::Widget* root_ = nullptr;
    eng::ui::Widget* headerItem_ = nullptr;
    eng::ui::Widget* rowTemplate_ = nullptr;
    eng::ui::ListPane* rewardList_ = nullptr;
    std::vector<eng::ui::Button*> chapterButtons_;
    std::vector<eng::RefPtr<ChapterRewardListItemUI>> rows_;
    eng::CustomListener* markListener_ = nullptr;
};

}  // namespace zib
