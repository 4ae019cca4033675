#pragma once
// The player's in-game mail, as the mail screens ask for it. The only sender
// in the game is the level mail of a completed battle, and no level has a
// mail template, so mails come only through addMail (the saved mail document
// is not read). A change to a mail rewrites the cached "G_Mail" document's
// list (nothing when the document is not cached). Made on first use, kept
// for the process; main thread only.
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace zib {

struct MailAttachment {
    int id = 0;
    int num = 0;
};

struct MailData {
    int uid = 0;
    int64_t time = 0;
    std::string from;
    std::string title;
    std::string content;
    std::string props;
    std::vector<MailAttachment> items;
    // Currency ids with their amounts.
    std::vector<MailAttachment> currencies;
    bool read = false;
    bool taken = false;
};

class MailManager {
public:
    static MailManager* getInstance();

    MailManager(const MailManager&) = delete;
    MailManager& operator=(const MailManager&) = delete;

    // Frees every mail and resets the counter; when the save is closed.
    void clear();

    // Mails of both lists.
    int getMailNum() const;
    // The mail with that uid, unread list first; null when there is none.
    // Owned by the manager until clear or deleteMail.
    MailData* getMailData(int uid);
    bool hasNewMail() const { return !unread_.empty(); }
    // The unread or the read mails, in list order.
    std::vector<const MailData*> mails(bool read) const;

    // Each acts on the mail with that uid and is false, changing and saving
    // nothing, when there is none.
    // Marks the mail read (it moves to the read list, kept in uid order).
    bool readMail(int uid);
    bool deleteMail(int uid);
    // Gives both attachment lists into the bags and marks them taken: all
    // of them or, when the bags cannot take every one, none (prompt 533);
    // false then, and for a mail already taken.
    bool getReward(int uid);

    // Takes a mail in with a fresh uid (the one it carries is replaced),
    // into the read or unread list by its read flag; returns the uid.
    int addMail(MailData mail);

    // After a completed battle: sends the level's mail when the level has a
    // mail template; no level has one, so nothing is sent.
    void sendLevelMail(int levelId);

private:
    MailManager() = default;
    void save();

    std::vector<std::unique_ptr<MailData>> read_;
    std::vector<std::unique_ptr<MailData>> unread_;
    // Uids handed out so far.
    int mailCounter_ = 0;
};

}  // namespace zib
