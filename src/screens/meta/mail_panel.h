#pragma once
// The mail list ("MailPanel.ExportJson"): the hero's mails as rows, unread
// first, an opened letter beside the list, and a delete mode in which every
// row shows its delete button. The list, its rows, the letter and its
// attachment cells talk only through the custom events below. A plain node
// (not a registry panel): its opener adds it where it should show; it swallows
// every touch that reaches it and closes by sliding away. Main thread only.
#include <string>
#include <vector>

#include "engine/base/geometry.h"
#include "engine/core/node.h"
#include "gui/touch_swallower.h"

namespace eng {
class TouchListener;
}  // namespace eng
namespace eng::ui {
class Button;
class ScrollPane;
class Widget;
}  // namespace eng::ui

namespace zib {

class MailContent;
class MailItem;
struct MailData;

namespace mail_event {
// User data: a pointer to the int uid.
constexpr const char* SHOW_CONTENT = "ShowMailContent";
// No user data.
constexpr const char* CLOSE_CONTENT = "CloseMailContent";
// User data: a pointer to the int uid.
constexpr const char* DELETE_MAIL = "DeleteMail";
// User data: the MailData whose attachments were taken.
constexpr const char* UPDATE_ITEM_STATE = "UpdateItemState";
// User data: a pointer to the int item id.
constexpr const char* SHOW_TIP = "ShowMailTip";
}  // namespace mail_event

class MailPanel : public eng::Node {
public:
    static constexpr const char* kName = "MailPanel";
    static constexpr const char* LAYOUT = "MailPanel.ExportJson";
    // The delete button's title with delete mode on and off.
    static constexpr int TEXT_DELETE_ON = 342;
    static constexpr int TEXT_DELETE_OFF = 343;
    // The question before a mail with untaken attachments is deleted.
    static constexpr int TEXT_DELETE_UNTAKEN = 336;
    static constexpr float ROW_STEP = 58;
    static constexpr float SLIDE = 170;
    static constexpr float DROP = 400;
    // The name of the attachment tip node the list removes on a touch end.
    static constexpr const char* TIP_NAME = "MailTip";

    // Autoreleased; null when init fails.
    static MailPanel* create() { return eng::createAuto<MailPanel>(); }
    ~MailPanel() override;

    bool init() override;
    void onEnter() override;
    void onExit() override;

    void openAnimation();
    void closeAnimation();
    void loadMails();
    void showMailContent(int uid);
    void closeMailContent();
    void deleteHandler(eng::Ref* sender);
    void deleteMail(int uid);
    void updateItemState(const MailData* mail);
    void closeHandler(eng::Ref* sender);
    bool delSelectedMail(int uid) const;

    bool isDeleteMode() const { return deleteMode_; }
    const std::vector<MailItem*>& rows() const { return rows_; }
    MailItem* row(int uid) const;
    // The open letter, or null (also while a closed one slides away).
    MailContent* content() const { return content_; }
    eng::ui::Widget* layoutRoot() const { return root_; }
    eng::ui::ScrollPane* list() const { return list_; }
    eng::ui::Button* deleteButton() const { return deleteBtn_; }

private:
    void listen(const char* event, void (MailPanel::*handler)(void*));
    void onShowContent(void* data);
    void onCloseContent(void* data);
    void onDeleteMail(void* data);
    void onUpdateItemState(void* data);
    void onShowTip(void* data);

    eng::ui::Widget* root_ = nullptr;
    eng::ui::ScrollPane* list_ = nullptr;   // "RGrpList"
    eng::ui::Button* deleteBtn_ = nullptr;  // "BtnDelete"
    std::vector<MailItem*> rows_;           // children of the list's content
    MailContent* content_ = nullptr;        // a child of this node
    eng::Vec2 listRest_;
    eng::Vec2 contentRest_;
    eng::Vec2 rest_;
    bool deleteMode_ = false;
    bool closing_ = false;
    TouchSwallower swallower_;
    eng::TouchListener* tipListener_ = nullptr;  // held by the event hub
    std::vector<std::string> events_;
};

}  // namespace zib
