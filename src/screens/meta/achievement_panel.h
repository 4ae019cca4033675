#pragma once
// Panel 19: the achievements of one group (a big type of
// "AchievementData"), rewards waiting first, with the completed count, the
// completion percentage and the account's points, a mark on every group
// button with a reward to take, and each reward paid once through the
// achievement manager. Frameless, closed by removal. Main thread only.
#include <map>
#include <string>
#include <vector>

#include "engine/base/ref_containers.h"
#include "gui/base_panel.h"
#include "gui/custom_list_item_ui.h"
#include "hero/achievement_manager.h"

namespace eng {
class CustomListener;
}
namespace eng::ui {
class Button;
class ListPane;
class Text;
}  // namespace eng::ui

namespace zib {

// One achievement.
class AchievementListItemUI : public CustomListItemUI {
public:
    static AchievementListItemUI* create(eng::ui::Widget* widget, const AchieveData* record,
                                         const eng::ValueMap* row);
    bool init(eng::ui::Widget* widget, const AchieveData* record, const eng::ValueMap* row);

    void updateView() override;
    void rewardHandle(eng::Ref* sender);

    // The text "TxtDes" shows for a row and its record.
    static std::string description(const eng::ValueMap& row, const AchieveData& record);

    eng::ui::Widget* claimButton() const { return button_; }

private:
    using CustomListItemUI::init;

    AchieveData record_;
    eng::ui::Text* name_ = nullptr;
    eng::ui::Text* des_ = nullptr;
    eng::ui::Text* point_ = nullptr;
    eng::ui::Text* reward_ = nullptr;
    eng::ui::Text* state_ = nullptr;
    eng::ui::Widget* button_ = nullptr;
};

class AchievementPanel : public BasePanel {
public:
    static constexpr int kPanelId = 19;
    static constexpr const char* LAYOUT = "Achievement.ExportJson";
    static constexpr const char* MARK_EVENT = "updateBtnsMark";
    static constexpr const char* MARK_NAME = "spPoint";
    static constexpr const char* MARK_PICTURE = "Common/point.png";
    static constexpr const char* GROUP_ON = "Common/41.png";
    static constexpr const char* GROUP_OFF = "Common/40.png";
    static constexpr int TEXT_WAITING = 49;
    static constexpr int TEXT_TAKEN = 50;
    static constexpr int TEXT_POINTS = 63;
    static constexpr int TEXT_GOLD = 64;
    static constexpr int TEXT_DIAMOND = 65;
    static constexpr int TEXT_EXP = 66;

    static AchievementPanel* create(const std::string& param);
    ~AchievementPanel() override;

    bool init() override;
    // The registry's page: another group, silently.
    void switchPage(int page) override;
    void selectChapter(eng::Ref* sender, int group);
    void updateChapter();
    void updateBaseInfo();
    // The marks of one group's button, or of all with 0.
    void updateBtnsMark(int group);

    // The ids of a group in the order the list shows them: claimable, then in
    // progress, then taken, each by id.
    static std::vector<int> sortedIds(int group);
    // "Txt5": the whole percent of done in total, then "%" (0% of nothing).
    static std::string percentText(int done, int total);

    int currentGroup() const { return group_; }
    eng::ui::Button* groupButton(int group) const;
    // The rows now in the list, in order.
    std::vector<AchievementListItemUI*> shownRows() const;
    size_t rowCount() const { return rows_.size(); }
    eng::ui::Widget* layoutRoot() const { return root_; }

private:
    friend class BasePanel;
    AchievementPanel();

    eng::ui::Widget* root_ = nullptr;
    int group_ = -1;
    eng::ui::Text* completed_ = nullptr;
    eng::ui::Text* percent_ = nullptr;
    eng::ui::Text* points_ = nullptr;
    eng::RefPtr<eng::ui::Widget> template_;
    eng::ui::ListPane* list_ = nullptr;
    std::map<int, eng::ui::Button*> buttons_;
    std::vector<eng::RefPtr<AchievementListItemUI>> rows_;
    eng::CustomListener* markListener_ = nullptr;
};

}  // namespace zib
