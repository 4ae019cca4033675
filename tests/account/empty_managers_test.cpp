// The managers that hold nothing in this game: they must still answer the
// screens and change nothing.
#include "account/account_fixture.h"
#include "meta/key_exchange_manager.h"
#include "meta/leaderboard_manager.h"
#include "meta/mail_manager.h"

namespace account_test {
namespace {

// Pins the fixed answers of three managers: -1, 0, false, null or an empty list. The leaderboard
// test is a plain TEST with no archive behind it, while the mail and key exchange tests take the
// open archive of AccountTest. The mail test compares the cached documents before and after its
// calls.
TEST(LeaderboardManager, NoLeaderboardBattleEverRuns) {
    zib::LeaderboardManager* board = zib::LeaderboardManager::instance();
    EXPECT_EQ(board, zib::LeaderboardManager::instance());
    EXPECT_EQ(board->getLeaderboardBattleId(), -1);
    EXPECT_FALSE(board->isLeaderboardBattle());
    EXPECT_EQ(board->getRankThreshold(), -1);
    board->endBattle();
    board->endBattle();
    EXPECT_EQ(board->getLeaderboardBattleId(), -1);
    EXPECT_TRUE(board->getScoreRecords().empty());
    EXPECT_TRUE(board->getRankEntries().empty());
}

using EmptyManagersTest = AccountTest;

TEST_F(EmptyManagersTest, MailIsAlwaysEmptyAndItsOperationsChangeAndSaveNothing) {
    zib::MailManager* mail = zib::MailManager::getInstance();
    // The flush empties the dirty map, so an entry found there at the end can only come from the
    // mail calls.
    ASSERT_TRUE(dc_->flush(true));
    const auto before = cachedTexts();
    // No id is special: zero, a negative and a large one get the same refusals.
    for (int uid : {0, 1, -1, 12345}) {
        EXPECT_EQ(mail->getMailNum(), 0);
        EXPECT_EQ(mail->getMailData(uid), nullptr);
        EXPECT_FALSE(mail->hasNewMail());
        EXPECT_FALSE(mail->readMail(uid));
        EXPECT_FALSE(mail->getReward(uid));
        EXPECT_FALSE(mail->deleteMail(uid));
    }
    // 1001 is a level the fixture describes, so the mail count stays 0 even for a known level.
    mail->sendLevelMail(1001);
    EXPECT_EQ(mail->getMailNum(), 0);
    mail->clear();
    EXPECT_EQ(mail->getMailNum(), 0);
    EXPECT_TRUE(dc_->getDirtyMap().empty());
    EXPECT_EQ(cachedTexts(), before);
    EXPECT_EQ(dc_->getCacheDoc("G_Mail"), nullptr) << "no mail document is made";
}

TEST_F(EmptyManagersTest, AKeyExchangeManagerIsAPlainCountedObject) {
    eng::RefPtr<zib::KeyExchangeManager> manager = zib::KeyExchangeManager::create();
    ASSERT_NE(manager.get(), nullptr);
    // One reference of ours and one of the autorelease pool.
    EXPECT_EQ(manager->refCount(), 2);
}

}  // namespace
}  // namespace account_test
