/*
 * Builds the mail list from a layout and runs it through custom events: each event handler unpacks
 * its user data and hands over to the public method that does the work. loadMails rebuilds the
 * rows from MailManager on entering and again after a deletion, so row pointers last only until
 * the next load. showMailContent and closeMailContent slide the list and the letter apart and
 * together again, measured from the rest positions taken in init. What init registers with the
 * event hub, the destructor removes.
 */
#include "screens/meta/mail_panel.h"

#include <algorithm>

#include "app/audio.h"
#include "app/visible_rect.h"
#include "data/template_reader.h"
#include "engine/base/log.h"
#include "engine/base/ref_containers.h"
#include "engine/core/engine.h"
#include "engine/input/custom_event.h"
#include "engine/input/event_hub.h"
#include "engine/input/listeners.h"
#include "engine/sched/actions.h"
#include "engine/ui/button.h"
#include "engine/ui/scroll_pane.h"
#include "engine/ui/widget.h"
#include "gui/layout_widget.h"
#include "gui/pay_check_panel.h"
#include "meta/mail_manager.h"
#include "screens/meta/mail_content.h"
#include "screens/meta/mail_item.h"

namespace zib {

namespace {

constexpr const char* kTag = "mail";
constexpr const char* kWhere = "MailPanel (MailPanel.ExportJson)";
constexpr int kFront = 100;
constexpr int kBehind = -1;

// Once a mail is marked taken its lists no longer count, so a taken mail with two items is deleted
// without a question, while an untaken one with a single currency entry asks first.
bool attachmentsLeft(const MailData& mail) {
    return !mail.taken && (!mail.items.empty() || !mail.currencies.empty());
}

// Null user data gives uid 0. The int is read inside the handler, so nothing here keeps the
// sender's pointer.
int intOf(void* data) {
    return data ? *static_cast<int*>(data) : 0;
}

}  // namespace

// The hub's callbacks capture this, so they have to go before the panel does. current() can be
// null, and then there is no hub left to leave.
MailPanel::~MailPanel() {
    eng::Engine* engine = eng::Engine::current();
    if (!engine) return;
    for (const std::string& name : events_) engine->eventHub().removeCustom(name, this);
    if (tipListener_) engine->eventHub().remove(tipListener_);
}

bool MailPanel::init() {
    if (!eng::Node::init()) return false;
    setName(kName);
    setPosition(VisibleRect::getContentOrigin());
    setContentSize(VisibleRect::getLayerSize());
    root_ = layout::attach(this, LAYOUT, -1);
    // Without the layout init still succeeds: root_, list_ and deleteBtn_ stay null, which is why
    // the later methods check them.
    if (root_) {
        root_->setAnchorPoint({0.5f, 0.5f});
        const eng::Size size = VisibleRect::getLayerSize();
        root_->setPosition(size.width / 2, size.height / 2);
        listRest_ = root_->position();
        // Letter and list share one rest position, so a letter starts exactly where the list
        // stands and the two part from there.
        contentRest_ = listRest_;
        deleteBtn_ = layout::find<eng::ui::Button>(root_, kWhere, "BtnDelete");
        if (deleteBtn_) {
            deleteBtn_->addClickEventListener([this](eng::Ref* s) { deleteHandler(s); });
            deleteBtn_->setTitleText(languageText(TEXT_DELETE_OFF));
        }
        if (auto* close = layout::find<eng::ui::Widget>(root_, kWhere, "BtnClose"))
            close->addClickEventListener([this](eng::Ref* s) { closeHandler(s); });
        layout::find<eng::ui::Widget>(root_, kWhere, "TxtTitle");
        list_ = layout::find<eng::ui::ScrollPane>(root_, kWhere, "RGrpList");
    }
    listen(mail_event::SHOW_CONTENT, &MailPanel::onShowContent);
    listen(mail_event::CLOSE_CONTENT, &MailPanel::onCloseContent);
    listen(mail_event::DELETE_MAIL, &MailPanel::onDeleteMail);
    listen(mail_event::UPDATE_ITEM_STATE, &MailPanel::onUpdateItemState);
    listen(mail_event::SHOW_TIP, &MailPanel::onShowTip);
    // An attachment tip goes away with the touch that ends after it.
    tipListener_ = eng::TouchListener::create();
    tipListener_->onBegan = [](eng::Touch*, eng::Event*) { return true; };
    tipListener_->onEnded = [this](eng::Touch*, eng::Event*) {
        if (eng::Node* tip = getChildByName(TIP_NAME)) tip->removeFromParent(true);
    };
    // A listener the hub did not accept is forgotten, so the destructor does not try to remove it.
    if (!eng::Engine::get().eventHub().addWithFixedPriority(tipListener_, -1, this))
        tipListener_ = nullptr;
    return true;
}

// Binds an event to a member function and notes its name in events_, the list the destructor
// walks. Passing this as the last argument ties the registration to the panel, and removeCustom
// uses the same key.
void MailPanel::listen(const char* event, void (MailPanel::*handler)(void*)) {
    eng::Engine::get().eventHub().addCustom(
        event,
        [this, handler](eng::EventCustom* e) { (this->*handler)(e ? e->userData() : nullptr); },
        this);
    events_.emplace_back(event);
}

// openAnimation records rest_, which closeAnimation later needs, so it has to run before the panel
// can be closed.
void MailPanel::onEnter() {
    eng::Node::onEnter();
    swallower_.attach(this);
    openAnimation();
    loadMails();
}

void MailPanel::onExit() {
    swallower_.detach();
    eng::Node::onExit();
}

// Takes the current position as the resting place, so it must be called while the panel stands
// where it belongs, not in the middle of a slide. The panel then jumps off by DROP and moves back
// within 0.3 seconds.
void MailPanel::openAnimation() {
    rest_ = position();
    setPosition(rest_ + eng::Vec2(0, DROP));
    runAction(eng::BackOut::create(eng::MoveTo::create(0.3, rest_)));
}

// closing_ is never cleared, so a second tap on the close button cannot restart the slide. An
// opening slide still under way is stopped first, or two moves would work on the same position.
// The panel removes itself at the end.
void MailPanel::closeAnimation() {
    if (closing_) return;
    closing_ = true;
    stopAllActions();
    runAction(eng::Sequence::create(
        eng::BackIn::create(eng::MoveTo::create(0.3, rest_ + eng::Vec2(0, DROP))),
        eng::RemoveSelf::create()));
}

// Null when no row carries the uid, for instance after its mail was deleted and the list rebuilt.
MailItem* MailPanel::row(int uid) const {
    for (MailItem* r : rows_)
        if (r->uid() == uid) return r;
    return nullptr;
}

void MailPanel::loadMails() {
    if (!list_) return;
    for (MailItem* r : rows_) r->removeFromParent(true);
    rows_.clear();
    MailManager* mails = MailManager::getInstance();
    std::vector<const MailData*> shown;
    for (bool read : {false, true})
        for (const MailData* m : mails->mails(read)) shown.push_back(m);
    const eng::Size view = list_->contentSize();
    // The content is at least as high as the view, so a short list hangs from the top. Three mails
    // need 174; in a view 400 high the content stays 400 and the first row's slot runs from 342 to
    // 400.
    const float height = std::max(static_cast<float>(shown.size()) * ROW_STEP, view.height);
    list_->setInnerContainerSize({view.width, height});
    float top = height;
    for (const MailData* m : shown) {
        MailItem* r = MailItem::create(m->uid, m->taken, m->title, m->from, deleteMode_);
        // top is lowered only after this check, so a row that could not be made leaves no gap
        // between its neighbours.
        if (!r) continue;
        top -= ROW_STEP;
        // Centres the row in its slot: a row 50 high in the slot starting at 342 is set at 346.
        r->setPosition(0, top + (ROW_STEP - r->contentSize().height) / 2);
        list_->addChild(r);
        rows_.push_back(r);
        // The rows are new objects, so the mark of the open letter has to be set again.
        if (content_) r->selectItem(r->uid() == content_->uid());
    }
    list_->jumpToTop();
}

// Only the first letter slides out. With one already open, its content is swapped in place and
// just the selection moves.
void MailPanel::showMailContent(int uid) {
    if (!content_) {
        content_ = MailContent::create(uid);
        if (!content_) return;
        content_->setAnchorPoint({0.5f, 0.5f});
        content_->setPosition(contentRest_);
        addChild(content_, kBehind);
        if (root_) {
            root_->stopAllActions();
            root_->runAction(eng::MoveTo::create(0.5, listRest_ - eng::Vec2(SLIDE, 0)));
        }
        // The callback is bound to this letter and not to content_, which may be null or name
        // another letter later.
        eng::Node* letter = content_;
        content_->runAction(eng::Sequence::create(
            eng::MoveTo::create(0.5, contentRest_ + eng::Vec2(SLIDE, 0)),
            eng::CallFunc::create([letter] { letter->setLocalZOrder(kFront); })));
    } else {
        content_->loadData(uid);
    }
    for (MailItem* r : rows_) r->selectItem(r->uid() == uid);
}

void MailPanel::closeMailContent() {
    if (!content_) return;
    MailContent* letter = content_;
    // Forgotten at once: a letter opened while this one slides back is a
    // new one.
    content_ = nullptr;
    letter->setLocalZOrder(kBehind);
    // Also drops a pending callback that would lift the letter to kFront while it slides back.
    letter->stopAllActions();
    if (root_) {
        root_->stopAllActions();
        // The target is absolute, so a list stopped halfway through its slide still ends exactly
        // at rest.
        root_->runAction(eng::MoveTo::create(0.5, listRest_));
    }
    letter->runAction(
        eng::Sequence::create(eng::MoveTo::create(0.5, contentRest_), eng::RemoveSelf::create()));
    for (MailItem* r : rows_) r->selectItem(false);
}

void MailPanel::deleteHandler(eng::Ref* /*sender*/) {
    Audio::playEffect("BtnClick");
    deleteMode_ = !deleteMode_;
    for (MailItem* r : rows_) {
        r->showDeleteBtn(deleteMode_);
        // A row may have no delete button even after showDeleteBtn, and there is nothing to pulse
        // when the mode goes off.
        if (!deleteMode_ || !r->deleteButton()) continue;
        r->deleteButton()->stopAllActions();
        r->deleteButton()->runAction(
            eng::Sequence::create(eng::ScaleTo::create(0.15, 1.25f), eng::ScaleTo::create(0.1, 1)));
    }
    if (deleteBtn_)
        deleteBtn_->setTitleText(languageText(deleteMode_ ? TEXT_DELETE_ON : TEXT_DELETE_OFF));
    // Goes through the hub and comes back to this panel as onCloseContent, where it does nothing
    // if no letter is open.
    if (deleteMode_) eng::Engine::get().eventHub().dispatchCustom(mail_event::CLOSE_CONTENT);
}

// A mail with nothing left to take is deleted at once; otherwise the deletion waits for the
// player's confirmation.
void MailPanel::deleteMail(int uid) {
    MailManager* mails = MailManager::getInstance();
    const MailData* mail = mails->getMailData(uid);
    if (!mail) {
        ENG_LOGW(kTag, "no mail %d to delete", uid);
        return;
    }
    if (!attachmentsLeft(*mail)) {
        mails->deleteMail(uid);
        loadMails();
        return;
    }
    PayCheckPanel* ask = PayCheckPanel::create();
    if (!ask) return;
    ask->setName("MailDeleteCheck");
    ask->setDes(languageText(TEXT_DELETE_UNTAKEN));
    ask->setOtherMSGVis(false);
    ask->setDesOutline(1);
    ask->setDesPos(-25, 15);
    ask->scaleBack(1.1f);
    // Captures the uid and not the mail pointer, since the mail may be gone from the manager by
    // the time the player answers. Other touch kinds are ignored, so one tap deletes once.
    ask->setConfirmHandler([this, uid](eng::Ref*, int touchKind) {
        if (touchKind != static_cast<int>(eng::ui::TouchKind::Ended)) return;
        MailManager::getInstance()->deleteMail(uid);
        loadMails();
    });
    addChild(ask, kFront);
}

// A mail without a row is skipped.
void MailPanel::updateItemState(const MailData* mail) {
    if (!mail) return;
    if (MailItem* r = row(mail->uid)) r->changeState();
}

void MailPanel::closeHandler(eng::Ref* /*sender*/) {
    closeAnimation();
    Audio::playEffect("BtnClose");
}

// Deletes nothing: it only tells whether the row of this uid exists and is selected.
bool MailPanel::delSelectedMail(int uid) const {
    const MailItem* r = row(uid);
    return r && r->isSelected();
}

void MailPanel::onShowContent(void* data) {
    showMailContent(intOf(data));
}
void MailPanel::onCloseContent(void* /*data*/) {
    closeMailContent();
}
void MailPanel::onDeleteMail(void* data) {
    deleteMail(intOf(data));
}
void MailPanel::onUpdateItemState(void* data) {
    updateItemState(static_cast<const MailData*>(data));
}
void MailPanel::onShowTip(void* /*data*/) {
    // The attachment cells name their item; the list shows no tip for it.
}

}  // namespace zib
