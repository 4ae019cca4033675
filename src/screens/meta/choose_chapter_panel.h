#pragma once
// Panel 12: the chapter screen ("Chapter<N>.ExportJson", N the open
// parameter). Up to ten level buttons ("Grp<i>/BtnLevel"), bright and
// tappable while their level is open, dimmed otherwise; the grade earned at
// each difficulty ("Img1".."Img3"); the arrow "jian" over the level to play
// next; the chests of "GrpBaoXiang" open or closed by the account's reward
// scenes. A bright level opens the battle entry card (panel 10) with its
// id. No frame and no money texts: the base's init is not run. A parameter
// without a layout fails init (one log line), so the registry opens
// nothing. Main thread only.
#include <string>

#include "gui/base_panel.h"

namespace eng {
class Ref;
class Touch;
class Event;
}  // namespace eng
namespace eng::ui {
class Widget;
}
namespace skel {
class SkeletonNode;
}

namespace zib {

class ChooseChapterPanel : public BasePanel {
public:
    static constexpr int kPanelId = 12;
    static constexpr const char* kName = "ChooseChapterPanel";
    static constexpr int MAX_LEVELS = 10;
    static constexpr int TEXT_CLOSED = 506;
    static constexpr const char* ARROW = "jian";
    static constexpr int ARROW_Z = 99;

    static ChooseChapterPanel* create(const std::string& param) {
        return createPanel<ChooseChapterPanel>(param);
    }
    // Lets the arrow go and drops its skeleton from the content store.
    ~ChooseChapterPanel() override;

    bool init() override;
    void updateLevelGrade();
    void updateLevelProgress();
    void updateRewardScene();
    void onEnterLevel(eng::Ref* sender, int type);
    // Puts the arrow on level group index (1-based); nothing when the group
    // or its anchor "Gp<index>" is missing.
    void addProgressAnim(int index);

    bool touchBegan(eng::Touch* touch, eng::Event* event);
    void touchMove(eng::Touch* touch, eng::Event* event);
    void touchEnd(eng::Touch* touch, eng::Event* event);

    int chapter() const { return chapter_; }
    int levelCount() const { return levelCount_; }
    eng::ui::Widget* layoutRoot() const { return layout_; }
    skel::SkeletonNode* arrow() const { return arrow_; }
    // The level group the arrow stands on; 0 for none.
    int arrowGroup() const { return arrowGroup_; }

private:
    friend class BasePanel;
    ChooseChapterPanel() { panelId_ = kPanelId; }

    // The chapter's index-th level id (from 1), 0 when it has none.
    int levelAt(int index) const;
    eng::ui::Widget* group(int index) const;

    eng::ui::Widget* layout_ = nullptr;
    int chapter_ = 0;
    int scrollWidth_ = 0;
    int levelCount_ = 0;
    skel::SkeletonNode* arrow_ = nullptr;
    int arrowGroup_ = 0;
    std::string layoutName_;
};

}  // namespace zib
