#pragma once
// Panel 9: the chivalry quests ("XiaYi.ExportJson"). One row per
// "JusticeData" quest ("XiaYiList.ExportJson": name, a status or three step
// stars); the selected quest's description, its objective with the three
// thresholds (the reached ones red), a reward box per step (taken once,
// through the chivalry-quest manager) and the battle button that enters the
// quest's level. Frameless. Main thread only.
#include <array>
#include <string>

#include "gui/base_panel.h"
#include "gui/custom_list_item_ui.h"

namespace eng {
class Ref;
}  // namespace eng
namespace eng::ui {
class Image;
class ListPane;
class Text;
class Widget;
}  // namespace eng::ui

namespace zib {

class MarkupText;

class JusticeListItemUI : public CustomListItemUI {
public:
    static constexpr const char* LAYOUT = "XiaYiList.ExportJson";

    static JusticeListItemUI* create(const eng::ValueMap* row);

    void updateData(const eng::ValueMap* row) override;
    bool initView() override;
    void updateView() override;
    void updateMark() override;

    // The bound row, or the shared empty row.
    const eng::ValueMap& getData() const;
    int questId() const { return questId_; }
    eng::ui::Text* statusText() const { return status_; }
    eng::ui::Image* star(int step) const;

private:
    int questId_ = 0;
    eng::ui::Text* title_ = nullptr;     // "TxtXiaYi"
    eng::ui::Text* status_ = nullptr;    // "TxtTitle0"
    eng::ui::Image* selMark_ = nullptr;  // "Img0"
    std::array<eng::ui::Image*, 3> stars_{};
};

class JusticePanel : public BasePanel {
public:
    static constexpr int kPanelId = 9;
    static constexpr const char* kName = "JusticePanel";
    static constexpr const char* LAYOUT = "XiaYi.ExportJson";
    static constexpr const char* TABLE = "JusticeData";
    static constexpr int TEXT_LEVEL = 32;
    static constexpr int TEXT_REWARD = 31;
    static constexpr const char* STEP_ON = "Common/36.png";
    static constexpr const char* STEP_OFF = "Common/37.png";
    static constexpr const char* COVER_TAKEN = "Xiayi/38.png";
    static constexpr const char* COVER_LOCKED = "Common/18.png";

    static JusticePanel* create(const std::string& param) {
        return createPanel<JusticePanel>(param);
    }

    bool init() override;
    void updateList();
    void updateQuest(eng::Ref* sender);
    void rewardHandle(eng::Ref* sender, int step);
    void doQuestHandle(eng::Ref* sender);

    JusticeListItemUI* selectedRow() const { return selected_; }
    eng::ui::ListPane* list() const { return list_; }
    MarkupText* objective() const { return objective_; }
    eng::ui::Widget* battleButton() const { return battle_; }
    eng::ui::Image* rewardButton(int step) const;
    eng::ui::Image* stepMark(int step) const;
    eng::ui::Image* cover(int step) const;

private:
    friend class BasePanel;
    JusticePanel() {
        panelId_ = kPanelId;
        useFrame_ = false;
        closeMode_ = CLOSE_REMOVE;
    }

    eng::ui::Text* desc_ = nullptr;  // "Txt0Num"
    MarkupText* objective_ = nullptr;
    eng::ui::Widget* battle_ = nullptr;  // "BtnDo"
    eng::ui::ListPane* list_ = nullptr;  // "JusticeList"
    std::array<eng::ui::Image*, 3> rewards_{};
    std::array<eng::ui::Image*, 3> marks_{};
    std::array<eng::ui::Image*, 3> covers_{};
    JusticeListItemUI* selected_ = nullptr;  // a row of the list, may be null
};

}  // namespace zib
