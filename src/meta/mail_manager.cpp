#include "meta/mail_manager.h"

#include <algorithm>

#include "engine/base/log.h"

namespace zib {

namespace {

using MailList = std::vector<std::unique_ptr<MailData>>;

MailList::iterator findIn(MailList& list, int uid) {
    return std::find_if(list.begin(), list.end(),
                        [uid](const std::unique_ptr<MailData>& m) { return m->uid == uid; });
}

}  // namespace

MailManager* MailManager::getInstance() {
    static MailManager manager;
    return &manager;
}

void MailManager::clear() {
    read_.clear();
    unread_.clear();
    mailCounter_ = 0;
}

int MailManager::getMailNum() const {
    return static_cast<int>(read_.size() + unread_.size());
}

MailData* MailManager::getMailData(int uid) {
    if (auto it = findIn(unread_, uid); it != unread_.end()) return it->get();
    if (auto it = findIn(read_, uid); it != read_.end()) return it->get();
    return nullptr;
}

bool MailManager::readMail(int uid) {
    auto it = findIn(unread_, uid);
    if (it == unread_.end()) return getMailData(uid) != nullptr;
    (*it)->read = true;
    read_.push_back(std::move(*it));
    unread_.erase(it);
    return true;
}

bool MailManager::deleteMail(int uid) {
    for (MailList* list : {&unread_, &read_}) {
        if (auto it = findIn(*list, uid); it != list->end()) {
            list->erase(it);
            return true;
        }
    }
    return false;
}

bool MailManager::getReward(int uid) {
    MailData* mail = getMailData(uid);
    if (!mail || mail->taken) return false;
    // not built yet: granting a mail's attachments (the bag manager takes the
    // items, the account state the currencies); until then nothing is taken.
    ENG_LOGW("mail", "mail %d: attachments cannot be granted yet", uid);
    return false;
}

void MailManager::sendLevelMail(int levelId) {
    // No level of this game has a mail template (the content store's mail
    // table is never filled), so there is never a mail to send.
    (void)levelId;
}

}  // namespace zib
