// The mail manager with mails of its own: reading keeps the read list in uid
// order, attachments are given whole or not at all, uids are fresh.
#include <gtest/gtest.h>

#include "items/bag_mgr.h"
#include "meta/mail_manager.h"
#include "meta_tables.h"
#include "save/save_fixture.h"

namespace {

using zib::MailData;
using zib::MailManager;

// The mail manager is a singleton shared by the tests of the process, so it is cleared on both
// sides of each test. The bags need the open archive and the item rows, since rewards land in
// them.
class MailManagerRun : public save_test::SaveTest {
protected:
    void SetUp() override {
        SaveTest::SetUp();
        save_test::installMetaItems();
        ASSERT_TRUE(openArchive());
        bags()->init();
        mails()->clear();
    }
    void TearDown() override {
        mails()->clear();
        zib::BagMgr::destroyInstance();
        SaveTest::TearDown();
    }
    static MailManager* mails() { return MailManager::getInstance(); }
    static zib::BagMgr* bags() { return zib::BagMgr::instance(); }
    // Each mail carries the same uid, 77, so distinct results prove that addMail() assigns its
    // own. The returned uid is the handle for all later calls.
    static int add(const char* title, bool read = false) {
        MailData m;
        m.uid = 77;
        m.title = title;
        m.read = read;
        return mails()->addMail(m);
    }
};

TEST_F(MailManagerRun, ReadingMovesAMailIntoTheReadListInUidOrder) {
    const int a = add("a");
    const int b = add("b");
    const int c = add("c", true);
    EXPECT_EQ(a, 1);
    EXPECT_EQ(b, 2) << "the uid it carried is replaced";
    EXPECT_EQ(mails()->getMailNum(), 3);
    EXPECT_TRUE(mails()->hasNewMail());
    EXPECT_TRUE(mails()->readMail(a));
    // c was in the read list first, so plain appending would give c, a; the mail has to be
    // inserted by uid.
    ASSERT_EQ(mails()->mails(true).size(), 2u);
    EXPECT_EQ(mails()->mails(true)[0]->uid, a);
    EXPECT_EQ(mails()->mails(true)[1]->uid, c);
    EXPECT_TRUE(mails()->readMail(a)) << "reading a read mail is no change";
    EXPECT_FALSE(mails()->readMail(99));
    EXPECT_TRUE(mails()->readMail(b));
    EXPECT_FALSE(mails()->hasNewMail());
    EXPECT_TRUE(mails()->deleteMail(b));
    EXPECT_FALSE(mails()->deleteMail(b));
    // Read mails count too: three were added and one deleted.
    EXPECT_EQ(mails()->getMailNum(), 2);
}

TEST_F(MailManagerRun, AttachmentsAreGivenWholeOrNotAtAll) {
    MailData good;
    good.items = {{200001, 2}};
    good.currencies = {{200002, 1}};
    const int g = mails()->addMail(good);
    MailData bad;
    // The valid herbs come first on purpose: giving item by item would hand out two of them before
    // meeting the unknown id.
    bad.items = {{200001, 2}, {999999, 1}};  // an id without a row
    const int b = mails()->addMail(bad);
    const int herbs = bags()->getItemNum(200001);
    const int ores = bags()->getItemNum(200002);

    EXPECT_FALSE(mails()->getReward(b));
    // A refused mail stays untaken, so its reward isn't marked as spent.
    EXPECT_FALSE(mails()->getMailData(b)->taken);
    EXPECT_EQ(bags()->getItemNum(200001), herbs) << "nothing given of a mail the bags refuse";

    EXPECT_TRUE(mails()->getReward(g));
    EXPECT_TRUE(mails()->getMailData(g)->taken);
    // Items and currencies both end up in the bag, here two herbs and one ore.
    EXPECT_EQ(bags()->getItemNum(200001), herbs + 2);
    EXPECT_EQ(bags()->getItemNum(200002), ores + 1);
    EXPECT_FALSE(mails()->getReward(g)) << "taken once";
    EXPECT_EQ(bags()->getItemNum(200001), herbs + 2);
    EXPECT_FALSE(mails()->getReward(12345));
}

}  // namespace
