#pragma once
// One row of the mail list ("letter.ExportJson"): the sender, the title, an
// icon for unread, read and attachments waiting, the selection back and the
// delete button of the delete mode. A tap on the row reads the mail and asks
// the list to open it; the delete button asks the list to delete it. Main
// thread only.
#include <string>

#include "engine/base/geometry.h"
#include "engine/core/node.h"

namespace eng::ui {
class Button;
class Text;
class Widget;
}  // namespace eng::ui

namespace zib {

class MailItem : public eng::Node {
public:
    static constexpr const char* LAYOUT = "letter.ExportJson";

    // Autoreleased; null when init fails.
    static MailItem* create(int uid, bool taken, const std::string& title, const std::string& from,
                            bool deleteMode);
    using eng::Node::init;
    bool init(int uid, bool taken, const std::string& title, const std::string& from,
              bool deleteMode);

    // The icon and the colours from the mail's read and taken flags.
    void changeState();
    void checkHandler(eng::Ref* sender);
    void deleteHandler(eng::Ref* sender);
    void selectItem(bool selected);
    void showDeleteBtn(bool show);
    // Whether the world point lies inside the part of the row its list
    // shows (the whole row outside a scroll view).
    bool isVis(eng::Vec2 worldPoint) const;

    int uid() const { return uid_; }
    bool isTaken() const { return taken_; }
    bool isSelected() const { return selected_; }
    eng::ui::Widget* layoutRoot() const { return root_; }
    eng::ui::Button* deleteButton() const { return deleteBtn_; }
    eng::ui::Widget* touchArea() const { return center_; }
    eng::ui::Text* fromText() const { return from_; }
    eng::ui::Text* titleText() const { return title_; }
    // The icon shown: 0 unread, 1 read, 2 attachments waiting; -1 none.
    int shownIcon() const;

private:
    int uid_ = 0;
    bool taken_ = false;
    bool selected_ = false;
    eng::ui::Widget* root_ = nullptr;
    eng::ui::Text* from_ = nullptr;         // "TxtFrom"
    eng::ui::Text* title_ = nullptr;        // "TxtTitle"
    eng::ui::Widget* center_ = nullptr;     // "GrpCenter"
    eng::ui::Button* deleteBtn_ = nullptr;  // "GrpCenter/BtnClose"
    eng::ui::Widget* icons_[3] = {};        // "GrpIcon/ImgIcon0..2"
    eng::ui::Widget* backs_[2] = {};        // "GrpBack/ImgBack0..1"
};

}  // namespace zib
