/*
 * Fills the opened letter from a mail's record and lets the player take what is attached. The
 * order inside init matters: the layout is attached first, enableOutline then finds the attachment
 * groups, and loadData comes last because cells can go only into groups already found. Taking the
 * reward runs loadData again, which drops the old cells before initRewards adds any. The mail's
 * state stays in MailManager; the letter keeps just the uid and looks the record up whenever it
 * needs it. Taps are passed on as mail_event messages through the event hub.
 */
#include "screens/meta/mail_content.h"

#include <cstdio>
#include <ctime>

#include "app/audio.h"
#include "engine/base/log.h"
#include "engine/core/engine.h"
#include "engine/input/event_hub.h"
#include "engine/input/listeners.h"
#include "engine/input/touch.h"
#include "engine/nodes/label.h"
#include "engine/nodes/sprite.h"
#include "engine/ui/text.h"
#include "engine/ui/widget.h"
#include "gui/base_panel.h"
#include "gui/layout_widget.h"
#include "items/item.h"
#include "meta/mail_manager.h"
#include "screens/meta/mail_panel.h"

namespace zib {

namespace {

constexpr const char* kTag = "mail";
constexpr const char* kWhere = "MailContent (LetterPanel.ExportJson)";
// The texts that get the outline; the first three sit 20 units further left
// than the layout places them.
constexpr const char* kTexts[] = {"TxtFrom", "TxtTitle", "TxtTime", "TxtContent"};
constexpr float kShift = 20;

}  // namespace

// ---- An attachment cell ------------------------------------------------------------------

MailItemUI* MailItemUI::create(int itemId, int count) {
    return eng::createAuto<MailItemUI>(itemId, count);
}

// The listener's callbacks capture this cell, so it has to leave the hub before the cell is gone.
// The engine is asked for through current() and checked, since a cell may be destroyed when there
// is none.
MailItemUI::~MailItemUI() {
    if (!listener_) return;
    if (eng::Engine* engine = eng::Engine::current()) engine->eventHub().remove(listener_);
}

bool MailItemUI::init(int itemId, int count) {
    if (!eng::Node::init()) return false;
    itemId_ = itemId;
    back_ = Item::getBack(itemId);
    // The back gives the cell its size and its touch area, so init fails without one; a missing
    // icon merely leaves the back bare.
    if (!back_) {
        ENG_LOGW(kTag, "item %d has no cell back: no attachment cell", itemId);
        return false;
    }
    const eng::Size size = back_->contentSize();
    setContentSize(size);
    back_->setAnchorPoint({0, 0});
    addChild(back_);
    icon_ = Item::getIcon(itemId);
    if (icon_) {
        icon_->setPosition(size.width / 2, size.height / 2);
        addChild(icon_, 1);
    }
    if (count > 1) {
        count_ = eng::Label::createWithTTF(std::to_string(count), FONT, 20);
        if (count_) {
            // Anchored at its lower right corner, the label grows to the left as the count gets
            // longer and stays 3 units from the cell's edge.
            count_->setAnchorPoint({1, 0});
            count_->setPosition(size.width - 3, 3);
            count_->enableOutline(eng::Color4B(0, 0, 0, 255), 1);
            addChild(count_, 2);
        }
    }
    listener_ = eng::TouchListener::create();
    listener_->onBegan = [this](eng::Touch* touch, eng::Event*) {
        if (!touch || !back_) return false;
        // The test runs in the back's own space, so the scale that initRewards puts on the cell
        // needs no correction here.
        const eng::Vec2 local = back_->convertToNodeSpace(touch->location());
        const eng::Size s = back_->contentSize();
        return local.x >= 0 && local.y >= 0 && local.x <= s.width && local.y <= s.height;
    };
    listener_->onEnded = [this](eng::Touch*, eng::Event*) {
        // The event carries the address of this local copy, so a listener must read the id during
        // the dispatch and not keep the pointer.
        int id = itemId_;
        eng::Engine::get().eventHub().dispatchCustom(mail_event::SHOW_TIP, &id);
    };
    // When the hub refuses the listener the pointer is cleared, so the destructor does not try to
    // remove it; the cell still shows but answers no taps.
    if (!eng::Engine::get().eventHub().addWithNodePriority(listener_, this, this))
        listener_ = nullptr;
    return true;
}

// ---- The letter --------------------------------------------------------------------------

MailContent* MailContent::create(int uid) {
    return eng::createAuto<MailContent>(uid);
}

bool MailContent::init(int uid) {
    if (!eng::Node::init()) return false;
    setName("MailContent");
    uid_ = uid;
    // A layout that fails to load does not fail init: root_ and the groups stay null, and the
    // lookups and loadData skip what is missing.
    root_ = layout::attach(this, LAYOUT, -1);
    if (root_) {
        setContentSize(root_->contentSize());
        if (auto* close = layout::find<eng::ui::Widget>(root_, kWhere, "BtnClose"))
            close->addClickEventListener([this](eng::Ref* sender) { closeHandler(sender); });
        extract_ = layout::find<eng::ui::Widget>(root_, kWhere, "BtnExtract");
        if (extract_)
            extract_->addClickEventListener([this](eng::Ref* sender) { getRewardHandler(sender); });
        enableOutline();
    }
    loadData(uid);
    return true;
}

eng::ui::Text* MailContent::text(const char* name) const {
    return root_ ? eng::ui::findByName<eng::ui::Text>(root_, name) : nullptr;
}

eng::ui::Widget* MailContent::box(int n) const {
    return n >= 1 && n <= BOXES ? boxes_[static_cast<size_t>(n - 1)] : nullptr;
}

MailItemUI* MailContent::cell(int n) const {
    eng::ui::Widget* group = box(n);
    return group ? dynamic_cast<MailItemUI*>(group->getChildByTag(CELL_TAG)) : nullptr;
}

void MailContent::enableOutline() {
    // The shift is taken from each text's current x, so a second call would move them another 20
    // units; init calls this once.
    int shifted = 0;
    for (const char* name : kTexts) {
        eng::ui::Text* t = BasePanel::getUIText(root_, name, true, 1);
        if (!t) {
            layout::missing(kWhere, name);
            continue;
        }
        if (shifted++ < 3) t->setPositionX(t->position().x - kShift);
    }
    for (int n = 1; n <= BOXES; ++n)
        boxes_[static_cast<size_t>(n - 1)] =
            layout::find<eng::ui::Widget>(root_, kWhere, "GrpBox" + std::to_string(n));
}

std::string MailContent::timeText(int64_t seconds) {
    const std::time_t t = static_cast<std::time_t>(seconds);
    std::tm local{};
    if (!localtime_r(&t, &local)) return "";
    char out[64];
    // tm_year counts from 1900 and tm_mon from 0, so year 124, month 0, day 5, 9:07 gives
    // "2024-01-05 09:07". A moment that cannot be converted gives an empty string.
    std::snprintf(out, sizeof out, "%d-%02d-%02d %02d:%02d", local.tm_year + 1900, local.tm_mon + 1,
                  local.tm_mday, local.tm_hour, local.tm_min);
    return out;
}

void MailContent::loadData(int uid) {
    uid_ = uid;
    const MailData* mail = MailManager::getInstance()->getMailData(uid);
    if (!mail) ENG_LOGW(kTag, "no mail %d to show", uid);
    auto set = [this](const char* name, const std::string& value) {
        if (eng::ui::Text* t = text(name)) t->setString(value);
    };
    set("TxtFrom", mail ? mail->from : "");
    set("TxtTitle", mail ? mail->title : "");
    set("TxtTime", mail ? timeText(mail->time) : "");
    set("TxtContent", mail ? mail->content : "");
    // Old cells go first, whatever the new mail holds; otherwise a second load would stack cells
    // in the same group.
    for (eng::ui::Widget* group : boxes_) {
        if (!group) continue;
        while (eng::Node* old = group->getChildByTag(CELL_TAG)) group->removeChild(old, true);
    }
    const bool waiting =
        mail && !mail->taken && (!mail->items.empty() || !mail->currencies.empty());
    // setBright changes the button's look here, not whether it can be tapped, which is why
    // getRewardHandler tests the taken flag itself.
    if (extract_) extract_->setBright(waiting);
    if (waiting) initRewards(*mail);
}

void MailContent::initRewards(const MailData& mail) {
    size_t at = 0;
    for (const auto* list : {&mail.items, &mail.currencies})
        for (const MailAttachment& a : *list) {
            // Items fill the groups before currencies: three items and two currencies take groups
            // 1 to 5, and a sixth attachment logs one warning and ends the loop.
            if (at >= boxes_.size()) {
                ENG_LOGW(kTag, "mail %d: more than %d attachments; the rest are not shown",
                         mail.uid, BOXES);
                return;
            }
            eng::ui::Widget* group = boxes_[at++];
            if (!group) continue;
            MailItemUI* cell = MailItemUI::create(a.id, a.num);
            if (!cell) continue;
            // A cell larger than its group is shrunk into it.
            const eng::Size box = group->contentSize();
            const eng::Size size = cell->contentSize();
            // The second test uses the height after the width's shrink. A 100x120 cell in an 80x80
            // group first gets 0.8, but 96 is still too high, so the scale becomes 80/120; the
            // cell is then about 66.7 wide and sits 6.7 units in. Smaller cells keep scale 1 and
            // are centred.
            float scale = 1;
            if (size.width > box.width && box.width > 0) scale = box.width / size.width;
            if (size.height * scale > box.height && box.height > 0)
                scale = box.height / size.height;
            cell->setScale(scale);
            cell->setPosition((box.width - size.width * scale) / 2,
                              (box.height - size.height * scale) / 2);
            group->addChild(cell, 1, CELL_TAG);
        }
}

void MailContent::closeHandler(eng::Ref* /*sender*/) {
    // The letter does not remove itself; it announces the close and leaves the rest to whoever
    // listens.
    eng::Engine::get().eventHub().dispatchCustom(mail_event::CLOSE_CONTENT);
    Audio::playEffect("BtnClose");
}

void MailContent::getRewardHandler(eng::Ref* /*sender*/) {
    Audio::playEffect("BtnClick");
    MailManager* mails = MailManager::getInstance();
    MailData* mail = mails->getMailData(uid_);
    if (!mail || mail->taken) return;
    // A refused reward leaves the letter as it was, with no sound and no event.
    if (!mails->getReward(uid_)) return;
    Audio::playEffect("ding");
    loadData(uid_);
    // The payload here is the MailData pointer itself, not the address of a uid.
    eng::Engine::get().eventHub().dispatchCustom(mail_event::UPDATE_ITEM_STATE, mail);
}

}  // namespace zib
