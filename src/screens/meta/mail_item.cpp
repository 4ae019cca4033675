/*
 * Builds one mail row and turns its taps into calls on MailManager and messages on the event hub.
 * init collects the widgets first and then calls showDeleteBtn, selectItem and changeState, which
 * set the row's first look and skip widgets that were not found. The row keeps its uid rather than
 * a pointer to the mail, so changeState and checkHandler look the record up anew. Opening and
 * deleting are requests to listeners, and both handlers hold a reference to the row while those
 * run.
 */
#include "screens/meta/mail_item.h"

#include "app/audio.h"
#include "engine/base/ref_containers.h"
#include "engine/core/engine.h"
#include "engine/input/event_hub.h"
#include "engine/sched/actions.h"
#include "engine/ui/button.h"
#include "engine/ui/scroll_pane.h"
#include "engine/ui/text.h"
#include "engine/ui/widget.h"
#include "gui/base_panel.h"
#include "gui/layout_widget.h"
#include "meta/mail_manager.h"
#include "screens/meta/mail_panel.h"

namespace zib {

namespace {

constexpr const char* kWhere = "MailItem (letter.ExportJson)";
constexpr eng::Color4B kPlain{255, 255, 255, 255};
constexpr eng::Color4B kGrey{150, 150, 150, 255};

// A null mail counts as having nothing left, so callers need no check of their own.
bool attachmentsLeft(const MailData* mail) {
    return mail && !mail->taken && (!mail->items.empty() || !mail->currencies.empty());
}

}  // namespace

MailItem* MailItem::create(int uid, bool taken, const std::string& title, const std::string& from,
                           bool deleteMode) {
    return eng::createAuto<MailItem>(uid, taken, title, from, deleteMode);
}

bool MailItem::init(int uid, bool taken, const std::string& title, const std::string& from,
                    bool deleteMode) {
    if (!eng::Node::init()) return false;
    uid_ = uid;
    taken_ = taken;
    setName("Mail" + std::to_string(uid));
    root_ = layout::attach(this, LAYOUT, -1);
    // Without its layout the row still exists with its uid and name; its widget pointers stay
    // null.
    if (!root_) return true;
    setContentSize(root_->contentSize());
    from_ = BasePanel::getUIText(root_, "TxtFrom", true, 1);
    title_ = BasePanel::getUIText(root_, "TxtTitle", true, 1);
    if (from_)
        from_->setString(from);
    else
        layout::missing(kWhere, "TxtFrom");
    if (title_)
        title_->setString(title);
    else
        layout::missing(kWhere, "TxtTitle");
    center_ = layout::find<eng::ui::Widget>(root_, kWhere, "GrpCenter");
    if (center_) {
        deleteBtn_ = layout::find<eng::ui::Button>(center_, kWhere, "BtnClose");
        center_->setTouchEnabled(true);
        center_->setSwallowTouches(false);
        center_->addClickEventListener([this](eng::Ref* sender) { checkHandler(sender); });
    }
    if (deleteBtn_) {
        // The delete button keeps its tap from the row beneath it, so a
        // delete never opens the mail as well; the list still hears it.
        deleteBtn_->setTouchEnabled(true);
        deleteBtn_->setSwallowTouches(true);
        deleteBtn_->addClickEventListener([this](eng::Ref* sender) { deleteHandler(sender); });
    }
    // This has to follow the block above, which turns the button's touch on: outside the delete
    // mode it hides the button and turns touch off again.
    showDeleteBtn(deleteMode);
    if (eng::Node* group = layout::find<eng::ui::Widget>(root_, kWhere, "GrpIcon"))
        for (int i = 0; i < 3; ++i)
            icons_[i] = layout::find<eng::ui::Widget>(group, kWhere, "ImgIcon" + std::to_string(i));
    if (eng::Node* group = layout::find<eng::ui::Widget>(root_, kWhere, "GrpBack"))
        for (int i = 0; i < 2; ++i)
            backs_[i] = layout::find<eng::ui::Widget>(group, kWhere, "ImgBack" + std::to_string(i));
    selectItem(false);
    changeState();
    return true;
}

void MailItem::changeState() {
    const MailData* mail = MailManager::getInstance()->getMailData(uid_);
    if (mail) taken_ = mail->taken;
    const bool read = mail && mail->read;
    // Waiting attachments outrank the read flag for the icon, while the colour follows the read
    // flag alone. A read mail with an untaken item therefore shows icon 2 with grey texts; a mail
    // no longer found shows icon 0 with white texts.
    const int shown = attachmentsLeft(mail) ? 2 : (read ? 1 : 0);
    for (int i = 0; i < 3; ++i)
        if (icons_[i]) icons_[i]->setVisible(i == shown);
    for (eng::ui::Text* text : {from_, title_})
        if (text) text->setTextColor(read ? kGrey : kPlain);
}

int MailItem::shownIcon() const {
    for (int i = 0; i < 3; ++i)
        if (icons_[i] && icons_[i]->isVisible()) return i;
    return -1;
}

bool MailItem::isVis(eng::Vec2 worldPoint) const {
    // The nearest scroll pane above the row decides, edges included. With a 300x400 pane, a point
    // at (150, 420) in its space is outside even if the row itself reaches there.
    for (const eng::Node* n = parent(); n; n = n->parent()) {
        const auto* pane = dynamic_cast<const eng::ui::ScrollPane*>(n);
        if (!pane) continue;
        const eng::Size size = pane->contentSize();
        const eng::Vec2 local = pane->convertToNodeSpace(worldPoint);
        return local.x >= 0 && local.y >= 0 && local.x <= size.width && local.y <= size.height;
    }
    return true;
}

void MailItem::checkHandler(eng::Ref* /*sender*/) {
    // A row can reach past the edge of its pane, so a tap that ends outside the visible part is
    // dropped before anything is marked read.
    if (!center_ || !isVis(center_->touchEndPosition())) return;
    // The list may rebuild its rows while it hears the event.
    eng::RefPtr<MailItem> keep(this);
    MailManager* mails = MailManager::getInstance();
    const MailData* mail = mails->getMailData(uid_);
    // readMail comes before changeState so that the row's icon and colours are worked out from the
    // updated record, and it is skipped for a mail already read.
    if (mail && !mail->read) mails->readMail(uid_);
    changeState();
    int uid = uid_;
    eng::Engine::get().eventHub().dispatchCustom(mail_event::SHOW_CONTENT, &uid);
    Audio::playEffect("BtnClick");
}

void MailItem::deleteHandler(eng::Ref* /*sender*/) {
    // Deleting a mail rebuilds the list's rows, this one among them, before
    // the dispatch returns: the row stays alive until its handler ends.
    eng::RefPtr<MailItem> keep(this);
    eng::EventHub& hub = eng::Engine::get().eventHub();
    // The close goes out before the delete, so listeners can put away an open letter while its
    // mail still exists.
    hub.dispatchCustom(mail_event::CLOSE_CONTENT);
    int uid = uid_;
    hub.dispatchCustom(mail_event::DELETE_MAIL, &uid);
    Audio::playEffect("BtnClick");
}

void MailItem::selectItem(bool selected) {
    // The flag is stored even when the back pictures are missing, so isSelected stays right
    // without them.
    selected_ = selected;
    if (backs_[0]) backs_[0]->setVisible(!selected);
    if (backs_[1]) backs_[1]->setVisible(selected);
}

void MailItem::showDeleteBtn(bool show) {
    if (!deleteBtn_) return;
    // Visibility and touch change together: the button swallows touches, and a hidden one left
    // enabled could take taps meant for the row.
    deleteBtn_->setVisible(show);
    deleteBtn_->setTouchEnabled(show);
}

}  // namespace zib
