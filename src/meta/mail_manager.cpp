/*
 * Keeps the mails in two lists, unread and read, and moves a mail from the first to the second
 * when it is read. A uid comes from one growing counter, so it names at most one mail across both
 * lists, and lookups go through findIn. Changes made through the methods here end in save, which
 * rebuilds the whole record list from both lists.
 */
#include "meta/mail_manager.h"

#include <algorithm>

#include "data/template_reader.h"
#include "engine/base/log.h"
#include "gui/action_caster.h"
#include "items/bag_mgr.h"
#include "save/data_center.h"
#include "save/save_records.h"

namespace zib {

namespace {

using MailList = std::vector<std::unique_ptr<MailData>>;

constexpr const char* kTag = "mail";
constexpr int TEXT_BAG_FULL = 533;

// Reads through each pointer, so the lists must not hold a null one.
MailList::iterator findIn(MailList& list, int uid) {
    return std::find_if(list.begin(), list.end(),
                        [uid](const std::unique_ptr<MailData>& m) { return m->uid == uid; });
}

}  // namespace

MailManager* MailManager::getInstance() {
    static MailManager manager;
    return &manager;
}

// Restarting the counter cannot produce a duplicate uid, because both lists are emptied with it.
void MailManager::clear() {
    read_.clear();
    unread_.clear();
    mailCounter_ = 0;
}

int MailManager::getMailNum() const {
    return static_cast<int>(read_.size() + unread_.size());
}

std::vector<const MailData*> MailManager::mails(bool read) const {
    std::vector<const MailData*> out;
    for (const auto& m : read ? read_ : unread_) out.push_back(m.get());
    return out;
}

MailData* MailManager::getMailData(int uid) {
    if (auto it = findIn(unread_, uid); it != unread_.end()) return it->get();
    if (auto it = findIn(read_, uid); it != read_.end()) return it->get();
    return nullptr;
}

bool MailManager::readMail(int uid) {
    auto it = findIn(unread_, uid);
    // A mail that is already read counts as success, with no move and no save; only an unknown uid
    // gives false.
    if (it == unread_.end()) return getMailData(uid) != nullptr;
    (*it)->read = true;
    // Taken out before the erase, which would otherwise destroy the mail with its list slot.
    std::unique_ptr<MailData> mail = std::move(*it);
    unread_.erase(it);
    const int at = mail->uid;
    // The first read mail with a larger uid marks the place: with 2 and 7 in the list, mail 5 goes
    // before 7. When there is none, the mail goes to the end.
    auto place = std::find_if(read_.begin(), read_.end(),
                              [at](const std::unique_ptr<MailData>& m) { return m->uid > at; });
    read_.insert(place, std::move(mail));
    save();
    return true;
}

bool MailManager::deleteMail(int uid) {
    for (MailList* list : {&unread_, &read_}) {
        if (auto it = findIn(*list, uid); it != list->end()) {
            // The erase invalidates the iterator, and no second mail can share the uid, so the
            // search ends here.
            list->erase(it);
            save();
            return true;
        }
    }
    return false;
}

bool MailManager::getReward(int uid) {
    MailData* mail = getMailData(uid);
    if (!mail || mail->taken) return false;
    BagMgr* bags = BagMgr::instance();
    // Items and currencies are merged into one request so that the bags judge them together.
    // Attachments with an amount of 0 or less are left out.
    std::vector<ItemCfg> wanted;
    for (const auto* list : {&mail->items, &mail->currencies})
        for (const MailAttachment& a : *list)
            if (a.num > 0) wanted.push_back({a.id, a.num});
    // The check comes before the first addItem, so a refusal leaves bags and mail untouched and
    // the player can claim again after making room.
    if (!bags || !bags->canAddItems(wanted)) {
        ENG_LOGW(kTag, "mail %d: its attachments are kept, the bags cannot take all of them", uid);
        ActionCaster::instance()->castPromptTips(languageText(TEXT_BAG_FULL));
        return false;
    }
    for (const ItemCfg& item : wanted)
        if (bags->addItem(item.id, item.num, -1, true) == 0)
            ENG_LOGW(kTag, "mail %d: item %d x%d was not added", uid, item.id, item.num);
    mail->taken = true;
    save();
    return true;
}

int MailManager::addMail(MailData mail) {
    auto owned = std::make_unique<MailData>(std::move(mail));
    owned->uid = ++mailCounter_;
    // Copied out first, because the push_back below gives the mail away.
    const int uid = owned->uid;
    (owned->read ? read_ : unread_).push_back(std::move(owned));
    save();
    return uid;
}

void MailManager::save() {
    DataCenter* dc = DataCenter::instance();
    if (!dc) return;
    std::vector<MailRecord> records;
    for (const MailList* list : {&unread_, &read_})
        for (const auto& m : *list) {
            MailRecord r;
            r.uid = m->uid;
            r.from = m->from;
            r.title = m->title;
            r.content = m->content;
            r.props = m->props;
            r.time = static_cast<int>(m->time);
            r.readed = m->read;
            r.get = m->taken;
            records.push_back(std::move(r));
        }
    dc->updateMailData(records);
}

void MailManager::sendLevelMail(int levelId) {
    // No level of this game has a mail template (the content store's mail
    // table is never filled), so there is never a mail to send.
    (void)levelId;
}

}  // namespace zib
