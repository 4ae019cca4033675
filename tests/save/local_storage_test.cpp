// The keyed store under the save database: encryption of new and plain
// files, the key, the three answers of a read, and SQL-shaped keys.
#include <unistd.h>

#include <cstdlib>
#include <filesystem>

#include "save/save_fixture.h"

namespace save_test {
namespace {

using zib::StoreRead;

// Each test drives the store through the free functions in zib and then looks at the same file
// from outside, by its raw bytes or a RawArchive connection. The store is one process-wide state,
// so a test that opens a second time calls localStorageFree first.
class LocalStorageTest : public SaveTest {
protected:
    std::string path() const { return app_->dataDir() + "/store.db"; }
};

TEST_F(LocalStorageTest, NewFileIsEncryptedFromItsFirstPageAndReopensWithTheKey) {
    zib::localStorageInit(path());
    ASSERT_EQ(zib::localStorageState(), zib::kStoreOpen);
    ASSERT_TRUE(zib::localStorageSetItem("G_Base", "{\"money\":\"5000\"}"));
    zib::localStorageFree();
    EXPECT_EQ(zib::localStorageState(), zib::kStoreClosed);

    std::string head = readHead(path(), 16);
    // Checked first because a missing or short file would also differ from the plain header and
    // let the next check pass for nothing.
    ASSERT_EQ(head.size(), 16u);
    EXPECT_NE(head, kPlainHeader);
    {
        // Both raw connections go out of scope before the store opens the file again.
        RawArchive unkeyed(path(), /*keyed=*/false);
        EXPECT_TRUE(unkeyed.rows().empty()) << "an unkeyed connection must not read the rows";
        RawArchive wrongKey(path(), true, "not-the-key");
        EXPECT_TRUE(wrongKey.rows().empty());
    }

    // The second opening keys the existing file and reads what the first wrote.
    zib::localStorageInit(path());
    ASSERT_EQ(zib::localStorageState(), zib::kStoreOpen);
    std::string value;
    EXPECT_EQ(zib::localStorageReadItem("G_Base", &value), StoreRead::Found);
    EXPECT_EQ(value, "{\"money\":\"5000\"}");
}

TEST_F(LocalStorageTest, PlainArchiveIsEncryptedInPlaceAndKeepsItsRows) {
    {
        // Builds an archive without a key, with the table the store reads afterwards. The block
        // ends the connection before the store opens the file.
        RawArchive plain(path(), /*keyed=*/false);
        ASSERT_TRUE(plain.exec("CREATE TABLE data(key TEXT PRIMARY KEY,value TEXT);"));
        ASSERT_TRUE(plain.put("G_Shop", "{\"firstBuy\":[4]}"));
        ASSERT_TRUE(plain.put("G_Base", "{\"nick\":\"Old\"}"));
    }
    // Proves the starting point: without a plain header here, the check for a changed header after
    // the conversion would show nothing.
    ASSERT_EQ(readHead(path(), 16), kPlainHeader);

    zib::localStorageInit(path());
    ASSERT_EQ(zib::localStorageState(), zib::kStoreOpen);
    EXPECT_EQ(zib::localStorageGetItem("G_Shop"), "{\"firstBuy\":[4]}");
    EXPECT_EQ(zib::localStorageGetItem("G_Base"), "{\"nick\":\"Old\"}");
    zib::localStorageFree();

    EXPECT_NE(readHead(path(), 16), kPlainHeader);
    // The conversion must leave no file with this suffix beside the archive.
    EXPECT_FALSE(std::filesystem::exists(path() + ".keyed"));
    RawArchive keyed(path());
    EXPECT_EQ(keyed.rows().size(), 2u);
}

TEST_F(LocalStorageTest, ReadTellsAbsentFromError) {
    std::string value = "stale";
    EXPECT_EQ(zib::localStorageReadItem("G_Base", &value), StoreRead::Error)
        << "the store is closed";

    zib::localStorageInit(path());
    // A row holding an empty string is Found while a missing one is Absent. Since Absent also
    // empties the output, a caller has to go by the answer and not by the string.
    ASSERT_TRUE(zib::localStorageSetItem("empty", ""));
    EXPECT_EQ(zib::localStorageReadItem("missing", &value), StoreRead::Absent);
    EXPECT_EQ(value, "");
    EXPECT_EQ(zib::localStorageReadItem("empty", &value), StoreRead::Found);

    // Another connection holding the write lock makes the read fail, which is
    // no absent row.
    ASSERT_TRUE(zib::localStorageSetItem("G_Base", "{}"));
    RawArchive other(path());
    ASSERT_TRUE(other.exec("BEGIN EXCLUSIVE;"));
    EXPECT_EQ(zib::localStorageReadItem("G_Base", &value), StoreRead::Error);
    EXPECT_FALSE(zib::localStorageSetItem("G_Base", "{\"x\":1}"));
    ASSERT_TRUE(other.exec("ROLLBACK;"));
    // The same store connection works again once the lock is gone, and the old value shows that
    // the refused write left nothing behind.
    EXPECT_EQ(zib::localStorageReadItem("G_Base", &value), StoreRead::Found);
    EXPECT_EQ(value, "{}");
}

TEST_F(LocalStorageTest, KeysAndValuesNeverChangeTheStatement) {
    zib::localStorageInit(path());
    // Pasted between quotes, the first key would end the literal after x and run the DROP. The
    // last key covers bytes outside ASCII.
    const std::vector<std::string> keys = {"x'); DROP TABLE data;--", "a\"b", "k;DELETE FROM data",
                                           "\xe4\xb8\xad"};
    // All keys are written before any is read, so a DROP or DELETE run by a later key would show
    // as a lost earlier value.
    for (const std::string& key : keys) ASSERT_TRUE(zib::localStorageSetItem(key, key + "'value"));
    for (const std::string& key : keys) EXPECT_EQ(zib::localStorageGetItem(key), key + "'value");
    std::vector<std::string> stored;
    ASSERT_TRUE(zib::localStorageKeys(&stored));
    EXPECT_EQ(stored.size(), keys.size());
    ASSERT_TRUE(zib::localStorageRemoveItem(keys[0]));
    // The output pointer may be null when only the answer matters.
    EXPECT_EQ(zib::localStorageReadItem(keys[0], nullptr), StoreRead::Absent);
}

TEST_F(LocalStorageTest, FileThatIsNoDatabaseFailsAndStaysFailedUntilFreed) {
    {
        std::ofstream junk(path(), std::ios::binary);
        junk << std::string(4096, 'x');
    }
    zib::localStorageInit(path());
    // SQLite does not read the file when it opens it, so the bad content first shows when the
    // table is created.
    EXPECT_EQ(zib::localStorageState(), zib::kStoreTableFailed);
    EXPECT_EQ(app_->countLog("Error in CREATE TABLE"), 1u);
    EXPECT_EQ(app_->countLog("Error initializing DB"), 1u);
    EXPECT_FALSE(zib::localStorageSetItem("G_Base", "{}"));

    // This path is usable, as the opening after the free shows, so only the kept failure can block
    // it here.
    zib::localStorageInit(app_->dataDir() + "/other.db");
    EXPECT_EQ(zib::localStorageState(), zib::kStoreTableFailed)
        << "a failed store ignores later opens";
    zib::localStorageFree();
    zib::localStorageInit(app_->dataDir() + "/other.db");
    EXPECT_EQ(zib::localStorageState(), zib::kStoreOpen);
    EXPECT_EQ(readHead(path(), 4096), std::string(4096, 'x'))
        << "the unreadable file is left as it was";
}

TEST_F(LocalStorageTest, OneTransactionStoresAllOrNothing) {
    zib::localStorageInit(path());
    ASSERT_TRUE(zib::localStorageSetItem("a", "1"));
    ASSERT_TRUE(zib::localStorageBegin());
    // One overwritten row and one new row, so the rollback has to undo both an update and an
    // insert.
    ASSERT_TRUE(zib::localStorageSetItem("a", "2"));
    ASSERT_TRUE(zib::localStorageSetItem("b", "2"));
    zib::localStorageRollback();
    EXPECT_EQ(zib::localStorageGetItem("a"), "1");
    EXPECT_EQ(zib::localStorageReadItem("b", nullptr), StoreRead::Absent);

    // Beginning again also shows that the rollback ended the first transaction.
    ASSERT_TRUE(zib::localStorageBegin());
    ASSERT_TRUE(zib::localStorageSetItem("a", "3"));
    ASSERT_TRUE(zib::localStorageCommit());
    zib::localStorageFree();
    // Read by a separate connection after the store is closed, so the value comes from the file.
    RawArchive raw(path());
    EXPECT_EQ(raw.rows()["a"], "3");
}

// The SQLCipher command-line tool, when installed, opens an archive with the
// configured key: the files are standard SQLCipher databases.
TEST_F(LocalStorageTest, CommandLineToolOpensTheArchiveWithTheKey) {
    if (access("/usr/bin/sqlcipher", X_OK) != 0)
        GTEST_SKIP() << "the sqlcipher tool is not installed";
    zib::localStorageInit(path());
    ASSERT_TRUE(zib::localStorageSetItem("G_Base", "{\"nick\":\"YourName\"}"));
    zib::localStorageFree();

    std::string key = zib::savePageKey();
    std::string quoted;
    // Doubles each single quote for the SQL literal: a'b becomes a''b.
    for (char c : key) quoted += c == '\'' ? std::string("''") : std::string(1, c);
    const std::string script = app_->dataDir() + "/script.sql";
    {
        // The block closes the stream, so the script is fully written before the shell reads it.
        std::ofstream out(script);
        // The key has to be set before the first statement that reads the database.
        out << "PRAGMA key='" << quoted << "';\nSELECT value FROM data WHERE key='G_Base';\n";
    }
    const std::string command = "/usr/bin/sqlcipher '" + path() + "' < '" + script + "' 2>&1";
    FILE* pipe = popen(command.c_str(), "r");
    ASSERT_NE(pipe, nullptr);
    std::string output;
    char buf[256];
    while (fgets(buf, sizeof(buf), pipe)) output += buf;
    // Output is read to its end before pclose, which then gives the exit status. Errors were
    // merged into the output, so a failure prints them.
    EXPECT_EQ(pclose(pipe), 0) << output;
    EXPECT_NE(output.find("{\"nick\":\"YourName\"}"), std::string::npos) << output;
}

}  // namespace
}  // namespace save_test
