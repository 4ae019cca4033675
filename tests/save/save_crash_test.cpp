// A process killed while it flushes leaves a readable archive holding either
// the documents of the last finished flush or those of the interrupted one.
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include "save/save_fixture.h"

namespace save_test {
namespace {

using SaveCrashTest = SaveTest;

// The letter follows from the generation, so a text from another flush is noticed: 0 gives 'a', 1
// gives 'b', and 26 gives 'a' again.
std::string padFor(int gen) {
    return std::string(1500, static_cast<char>('a' + gen % 26));
}

TEST_F(SaveCrashTest, KilledDuringFlushLeavesOldOrNewDocumentsNeverAMix) {
    const std::vector<std::string> keys = allDocKeys();
    ASSERT_TRUE(openArchive());
    for (const std::string& key : keys) {
        dc_->setCache(key, "gen", eng::Value(0));
        dc_->setCache(key, "pad", eng::Value(padFor(0)));
    }
    ASSERT_TRUE(dc_->flush(false));
    // Closed before the fork, so parent and child each open the archive for themselves.
    dc_->closeDB();

    int lastGen = 0;
    for (int round = 0; round < 6; ++round) {
        int fds[2];
        ASSERT_EQ(pipe(fds), 0);
        pid_t pid = fork();
        ASSERT_GE(pid, 0);
        if (pid == 0) {
            close(fds[0]);
            // _exit skips the exit handlers copied from the test process; the codes 2 to 4 tell
            // which step failed.
            if (!openArchive()) _exit(2);
            int gen = (*dc_->getCacheDoc("G_Base"))["gen"].GetInt();
            for (int i = 0; i < 1000000; ++i) {
                ++gen;
                for (const std::string& key : keys) {
                    dc_->setCache(key, "gen", eng::Value(gen));
                    dc_->setCache(key, "pad", eng::Value(padFor(gen)));
                }
                if (!dc_->flush(false)) _exit(3);
                // One byte after the first finished flush tells the parent that a newer generation
                // is stored.
                if (i == 0 && write(fds[1], "x", 1) != 1) _exit(4);
            }
            _exit(0);
        }
        // With its own write end closed, the parent's read ends if the child dies early, instead
        // of blocking for ever.
        close(fds[1]);
        char c = 0;
        ASSERT_EQ(read(fds[0], &c, 1), 1) << "the child never finished a flush";
        close(fds[0]);
        // Waits from 0.5 ms in round 0 to 13 ms in round 5, so the kills fall at different points
        // of the flushing.
        usleep(static_cast<useconds_t>(500 + round * 2500));
        kill(pid, SIGKILL);
        int status = 0;
        ASSERT_EQ(waitpid(pid, &status, 0), pid);
        ASSERT_TRUE(WIFSIGNALED(status))
            << "the child ended on its own with " << WEXITSTATUS(status);

        app_->clearLog();
        ASSERT_TRUE(openArchive()) << "round " << round;
        EXPECT_EQ(checkDbReports(), 0u) << "no document was lost or broken";
        const int gen = (*dc_->getCacheDoc("G_Base"))["gen"].GetInt();
        // The child counts on from the stored generation, so each round must end higher than the
        // one before.
        EXPECT_GT(gen, lastGen) << "the first flush of the child was finished";
        for (const std::string& key : keys) {
            zib::SaveDoc* doc = dc_->getCacheDoc(key);
            ASSERT_NE(doc, nullptr) << key;
            // One flush is one transaction: every document shows the same flush.
            EXPECT_EQ((*doc)["gen"].GetInt(), gen) << key;
            EXPECT_EQ(std::string((*doc)["pad"].GetString()), padFor(gen)) << key;
        }
        lastGen = gen;
        dc_->closeDB();
    }
}

}  // namespace
}  // namespace save_test
