// The zibsave tool over a real archive: dump, get and put, and its refusals.
#include <sys/wait.h>
#include <unistd.h>
#include <algorithm>
#include <filesystem>
#include <fstream>
#include <iterator>

#include "save/save_fixture.h"

namespace save_test {
namespace {

const std::string kTool = std::string(ZIB_BINARY_DIR) + "/tools/zibsave/zibsave";

// A status of -1 means that the shell could not be started or did not exit by itself, for example
// when a signal ended it.
struct RunResult {
    int status = -1;
    std::string out;  // stdout and stderr together, unless stderr goes to a file
};

// The arguments go through a shell, so callers have to quote paths themselves, as file() does. The
// call returns only when the command has ended.
RunResult run(const std::string& args, const std::string& errFile = "") {
    RunResult r;
    const std::string err = errFile.empty() ? " 2>&1" : " 2>'" + errFile + "'";
    FILE* pipe = popen((kTool + " " + args + err).c_str(), "r");
    if (!pipe) return r;
    char buf[4096];
    size_t n;
    while ((n = fread(buf, 1, sizeof(buf), pipe)) > 0) r.out.append(buf, n);
    // Waits for the child, and comes after reading to the end of the pipe so that a long dump is
    // neither cut short nor blocked.
    int status = pclose(pipe);
    r.status = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    return r;
}

// Lets the game create a real archive and closes it again, so that the tool works on a file the
// game no longer holds open.
class ZibsaveToolTest : public SaveTest {
protected:
    void SetUp() override {
        SaveTest::SetUp();
        // A skip here leaves out the test body but not TearDown, so the base set-up has to have
        // run before it.
        if (access(kTool.c_str(), X_OK) != 0) GTEST_SKIP() << "zibsave is not built in " << kTool;
        ASSERT_TRUE(openArchive());
        dc_->closeDB();
    }
    std::string file() const { return "'" + archivePath() + "'"; }
    std::string writeJson(const std::string& text) {
        const std::string path = app_->dataDir() + "/doc.json";
        // The temporary stream is destroyed at the end of this statement, which flushes and closes
        // the file before a command reads it.
        std::ofstream(path) << text;
        return path;
    }
};

TEST_F(ZibsaveToolTest, DumpPrintsEveryDocumentAsOneJsonObject) {
    RunResult r = run("dump " + file());
    ASSERT_EQ(r.status, 0) << r.out;
    rapidjson::Document doc;
    ASSERT_TRUE(zib::parseJsonObject(r.out, &doc)) << r.out;
    // Counts the top-level keys, one for each document of a newly opened archive with hero 0
    // selected.
    EXPECT_EQ(doc.MemberCount(), 37u);
    EXPECT_STREQ(doc["G_Base"]["money"].GetString(), "5000");
    EXPECT_EQ(r.out.find(zib::savePageKey()), std::string::npos) << "the key is never printed";
}

// A document nested 300,000 levels deep once crashed the tool: it is printed
// as a text (the output stays JSON), says why on stderr, and the rest is
// printed as usual; so is the ".bad" copy the game keeps of it.
TEST_F(ZibsaveToolTest, DumpPrintsTheRestBesideADeeplyNestedDocument) {
    // The brackets balance, so depth is the only reason for the parser to refuse the text.
    const std::string deep =
        "{\"achieveRecords\":" + std::string(300000, '[') + std::string(300000, ']') + "}";
    // The temporary connection closes at the end of this statement, before the tool opens the same
    // file.
    ASSERT_TRUE(RawArchive(archivePath()).put("G_Achieve", deep));
    // The order matters: the first pass needs the deep text still under G_Achieve. In the second
    // pass the game opens the archive, moves that text to G_Achieve.bad and leaves a fresh
    // G_Achieve behind.
    for (bool openedByTheGame : {false, true}) {
        SCOPED_TRACE(openedByTheGame ? "kept aside by the game" : "as stored");
        if (openedByTheGame) {
            ASSERT_TRUE(openArchive());
            dc_->closeDB();
        }
        const std::string errFile = app_->dataDir() + "/stderr.txt";
        // Stderr goes to a file of its own, because the warning mixed into stdout would break the
        // JSON parsed below.
        RunResult r = run("dump " + file(), errFile);
        std::ifstream errIn(errFile);
        const std::string err((std::istreambuf_iterator<char>(errIn)), {});
        ASSERT_EQ(r.status, 0) << err;
        const std::string key = openedByTheGame ? "G_Achieve.bad" : "G_Achieve";
        // Searching backwards from position 0 can match only at the start, so 0 means that err
        // begins with this text.
        EXPECT_EQ(err.rfind("zibsave: \"" + key + "\" does not parse (nested deeper than 512", 0),
                  0u)
            << err;
        // One newline means one warning, so no other document was reported, in the second pass not
        // even the renewed G_Achieve.
        EXPECT_EQ(std::count(err.begin(), err.end(), '\n'), 1) << err;
        rapidjson::Document doc;
        ASSERT_TRUE(zib::parseJsonObject(r.out, &doc)) << r.out.substr(0, 2000);
        ASSERT_TRUE(doc.HasMember(key.c_str()));
        EXPECT_EQ(std::string(doc[key.c_str()].GetString()), deep);
        EXPECT_EQ(zib::DataCenter::serializeJsonStr(doc["G_Shop"]), "{\"firstBuy\":[]}");
        if (openedByTheGame) {
            EXPECT_EQ(zib::DataCenter::serializeJsonStr(doc["G_Achieve"]),
                      "{\"achieveRecords\":[]}");
        }
    }
}

TEST_F(ZibsaveToolTest, GetAndPutOneDocument) {
    RunResult r = run("get " + file() + " G_Shop");
    EXPECT_EQ(r.status, 0);
    EXPECT_EQ(r.out, "{\"firstBuy\":[]}\n");

    // The spaces and the 2.50 show that the tool parses the file and stores its own compact text,
    // with 2.5, rather than the bytes it was given.
    r = run("put " + file() + " G_Shop '" + writeJson("{ \"firstBuy\" : [4, 13], \"t\": 2.50 }\n") +
            "'");
    ASSERT_EQ(r.status, 0) << r.out;
    EXPECT_EQ(RawArchive(archivePath()).rows()["G_Shop"], "{\"firstBuy\":[4,13],\"t\":2.5}");
    // Opening through the game shows that it accepts the row the tool wrote and keeps the added
    // member t.
    ASSERT_TRUE(openArchive());
    EXPECT_EQ(docText("G_Shop"), "{\"firstBuy\":[4,13],\"t\":2.5}");
}

TEST_F(ZibsaveToolTest, RefusesWhatItCannotDoAndSaysWhy) {
    const auto before = RawArchive(archivePath()).rows();
    struct Case {
        std::string args;
        int status;
        const char* says;
    };
    // Status 2 stands for a command line the tool does not understand, 1 for a proper command that
    // could not be carried out.
    const std::vector<Case> cases = {
        {"", 2, "usage"},
        {"dump", 2, "usage"},
        {"frob " + file(), 2, "usage"},
        {"get " + file() + " G_Nothing", 1, "no document \"G_Nothing\""},
        {"dump '" + app_->dataDir() + "/missing.db'", 1, "no such file"},
        {"put " + file() + " G_Shop '" + writeJson("[1,2]") + "'", 1, "not a JSON object"},
        {"put " + file() + " G_Shop '" + writeJson("{\"a\":") + "'", 1, "not a JSON object"},
        {"put " + file() + " G_Shop '" + app_->dataDir() + "/none.json'", 1, "cannot be read"},
    };
    for (const Case& c : cases) {
        RunResult r = run(c.args);
        EXPECT_EQ(r.status, c.status) << c.args << "\n" << r.out;
        EXPECT_NE(r.out.find(c.says), std::string::npos) << c.args << "\n" << r.out;
    }
    EXPECT_EQ(RawArchive(archivePath()).rows(), before);
    // Opening a missing database with SQLite's defaults would create it, so the refusal must not
    // leave a new file behind.
    EXPECT_FALSE(std::filesystem::exists(app_->dataDir() + "/missing.db"));

    // A file of another key is no archive of this build.
    const std::string other = app_->dataDir() + "/other.db";
    {
        // The inner block closes this connection before the tool runs. Creating the table matters
        // too: it writes the first pages, and with them something that the configured key cannot
        // read.
        RawArchive raw(other, true, "otherKey9");
        ASSERT_TRUE(raw.exec("CREATE TABLE data(key TEXT PRIMARY KEY,value TEXT);"));
    }
    RunResult r = run("dump '" + other + "'");
    EXPECT_EQ(r.status, 1);
    EXPECT_NE(r.out.find("cannot be opened with the configured key"), std::string::npos) << r.out;
}

}  // namespace
}  // namespace save_test
