// The command-line tools as a user meets them: the shape of --help and of a
// usage error, and what each tool promises about the files it is given.
#include <gtest/gtest.h>
#include <sys/wait.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "engine/format/png.h"

namespace {

namespace fs = std::filesystem;

// What one run left behind. The status stays -1 when the command did not end by an ordinary exit,
// so it can't be mistaken for an exit code.
struct Outcome {
    int status = -1;
    std::string out;
    std::string err;
};

// Binary mode keeps the bytes as they are, since tests compare whole files. A file that cannot be
// opened reads as an empty string, not as an error.
std::string readAll(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

// Replaces whatever the file held. The stream is a temporary, so it is flushed and closed when the
// statement ends, before a tool is started on the file.
void writeAll(const fs::path& path, const std::string& bytes) {
    std::ofstream(path, std::ios::binary) << bytes;
}

// Makes one shell word of any text. Inside single quotes only the quote itself is special, so it
// closes the string, adds an escaped quote and opens it again: it's becomes 'it'\''s'.
std::string quoted(const std::string& word) {
    std::string out = "'";
    for (char c : word) out += c == '\'' ? std::string("'\\''") : std::string(1, c);
    return out + "'";
}

// Without a newline, find() gives npos and substr() returns the whole text.
std::string firstLine(const std::string& text) {
    return text.substr(0, text.find('\n'));
}

// Counts newlines, not pieces of text: "a\nb" counts 1. A test that expects one line therefore
// also expects the message to end with a newline.
size_t lineCount(const std::string& text) {
    size_t n = 0;
    for (char c : text) n += c == '\n';
    return n;
}

// A folder of its own for each test, removed at the end.
class ToolsTest : public ::testing::Test {
protected:
    ToolsTest() {
        char tmpl[] = "/tmp/zibtools-XXXXXX";
        // mkdtemp() fills in the X's in place, which is why the template is a local array and not
        // a literal. The pointer it returns is into that array, so dir_ takes a copy.
        const char* made = mkdtemp(tmpl);
        dir_ = made ? made : "/tmp/zibtools-fallback";
    }
    ~ToolsTest() override {
        std::error_code ec;
        // The error_code form does not throw on a failed removal, which in a destructor would end
        // the whole test program.
        fs::remove_all(dir_, ec);
    }

    // Runs the program with the arguments, its output kept apart.
    Outcome run(const std::string& program, const std::vector<std::string>& args) {
        // Each word is quoted on its own, so spaces and shell signs in paths reach the tool
        // unchanged. Only the redirections added below are left for the shell to read.
        std::string command = quoted(program);
        for (const std::string& a : args) command += " " + quoted(a);
        const fs::path out = dir_ / "stdout", err = dir_ / "stderr";
        // Both files lie in dir_ and are overwritten by each run, so their text is read into the
        // Outcome before returning. With /dev/null as input, a tool that reads stdin meets the end
        // of input instead of hanging the test.
        command += " >" + quoted(out.string()) + " 2>" + quoted(err.string()) + " </dev/null";
        Outcome r;
        const int raw = std::system(command.c_str());
        // system() returns a wait status, not the exit code; the macros unpack it. A failed
        // system() call gives -1, which does not count as exited either.
        r.status = WIFEXITED(raw) ? WEXITSTATUS(raw) : -1;
        r.out = readAll(out);
        r.err = readAll(err);
        return r;
    }

    fs::path dir_;
};

// One row is one misuse, so a tool with two kinds of misuse has two rows and its --help is checked
// with each.
struct Tool {
    const char* name;
    const char* path;
    // Arguments that make a usage error.
    std::vector<std::string> misuse;
};

const std::vector<Tool>& tools() {
    // An empty misuse list is a case of its own: tmxdump with no arguments at all must fail as a
    // usage error.
    static const std::vector<Tool> all = {
        {"zpak", ZIB_TOOL_ZPAK, {"--no-such-option"}},
        {"zpak", ZIB_TOOL_ZPAK, {"list"}},
        {"zibsave", ZIB_TOOL_ZIBSAVE, {"dump"}},
        {"zibsave", ZIB_TOOL_ZIBSAVE, {"undo", "x.db"}},
        {"tmxdump", ZIB_TOOL_TMXDUMP, {"--no-such-option", "map.tmx"}},
        {"tmxdump", ZIB_TOOL_TMXDUMP, {}},
        {"skelc", ZIB_TOOL_SKELC, {"only-one.json"}},
        {"sheetpack", ZIB_TOOL_SHEETPACK, {"out.txt", "a.png"}},
        {"sheetpack", ZIB_TOOL_SHEETPACK, {"--no-such-option"}},
        {"devserver", ZIB_TOOL_DEVSERVER, {"--no-such-option"}},
        {"devserver", ZIB_TOOL_DEVSERVER, {"--port"}},
        {"zibfight", ZIB_HOST_PROGRAM, {"--no-such-option"}},
        {"zibfight", ZIB_HOST_PROGRAM, {"--frames", "many"}},
    };
    return all;
}

TEST_F(ToolsTest, HelpSaysWhatTheToolIsForAndAUsageErrorSaysWhy) {
    for (const Tool& tool : tools()) {
        SCOPED_TRACE(tool.name);
        const std::string prefix = std::string(tool.name) + ": ";

        const Outcome help = run(tool.path, {"--help"});
        EXPECT_EQ(help.status, 0);
        EXPECT_EQ(help.err, "");
        // rfind() with position 0 can match only at the start, so this asks whether the line
        // begins with the tool's name and a colon.
        EXPECT_EQ(firstLine(help.out).rfind(prefix, 0), 0u) << help.out;
        EXPECT_GT(firstLine(help.out).size(), prefix.size() + 10) << "one line of purpose";
        // The newline in the pattern makes usage start a line of its own after the purpose.
        EXPECT_NE(help.out.find("\nusage: " + std::string(tool.name)), std::string::npos)
            << help.out;
        EXPECT_NE(help.out.find("--help"), std::string::npos) << "every option is listed";

        std::string args;
        for (const std::string& a : tool.misuse) args += " " + a;
        SCOPED_TRACE("misused with" + args);
        const Outcome bad = run(tool.path, tool.misuse);
        // Status 2 is kept for misuse; the tests below expect 1 for a file that can't be used and
        // 3 for a map dumped with parts skipped.
        EXPECT_EQ(bad.status, 2);
        EXPECT_EQ(bad.out, "");
        EXPECT_EQ(firstLine(bad.err).rfind(prefix, 0), 0u) << bad.err;
        EXPECT_GT(firstLine(bad.err).size(), prefix.size()) << "the reason";
        EXPECT_NE(bad.err.find("\nusage: " + std::string(tool.name)), std::string::npos) << bad.err;
    }
}

TEST_F(ToolsTest, ZibsaveDumpAndGetNeverWriteToAFileThatIsNoArchive) {
    struct Case {
        const char* what;
        std::string bytes;
    };
    // The SQLite text is given with its length of 16 because a plain literal would stop at the
    // zero byte. With 4080 more bytes the file is 4096 long, the same as the last case.
    const std::vector<Case> cases = {
        {"an empty file", ""},
        {"a text", "these are not the documents you are looking for\n"},
        {"a plain SQLite file", std::string("SQLite format 3\0", 16) + std::string(4080, '\0')},
        {"bytes of no database", std::string(4096, '\x5a')},
    };
    for (const Case& c : cases) {
        for (const char* command : {"dump", "get"}) {
            SCOPED_TRACE(std::string(c.what) + ", " + command);
            const fs::path file = dir_ / "archive.db";
            // Written afresh for each command, so that a change made by dump could not hide one
            // made by get.
            writeAll(file, c.bytes);
            std::vector<std::string> args = {command, file.string()};
            if (std::string(command) == "get") args.push_back("Hero");
            const Outcome r = run(ZIB_TOOL_ZIBSAVE, args);
            EXPECT_EQ(r.status, 1);
            EXPECT_EQ(r.out, "");
            EXPECT_EQ(lineCount(r.err), 1u) << r.err;
            EXPECT_NE(r.err.find(file.string()), std::string::npos) << r.err;
            EXPECT_EQ(readAll(file), c.bytes) << "the file is left byte for byte";
            // Catches side files too, such as the journal SQLite can put next to a database it
            // opens for writing. The two output files come from run() itself.
            for (const auto& e : fs::directory_iterator(dir_)) {
                const std::string name = e.path().filename().string();
                EXPECT_TRUE(name == "archive.db" || name == "stdout" || name == "stderr")
                    << "left behind: " << name;
            }
        }
    }
}

TEST_F(ToolsTest, ZpakListPrintsAHeaderAndReportsAnUnreadablePackageOnce) {
    const fs::path folder = dir_ / "pkg";
    fs::create_directories(folder / "sub");
    writeAll(folder / "a.txt", "alpha");
    writeAll(folder / "sub" / "b.txt", std::string(5000, 'b'));
    const fs::path package = dir_ / "p.zib";
    // An assertion, since every check on the listing needs this package.
    ASSERT_EQ(run(ZIB_TOOL_ZPAK, {"pack", package.string(), folder.string()}).status, 0);

    const Outcome listed = run(ZIB_TOOL_ZPAK, {"list", package.string()});
    EXPECT_EQ(listed.status, 0);
    EXPECT_EQ(firstLine(listed.out), "name\tsize\tstored\tflags");
    // The header and one line for each of the two files; the folder "sub" gets no line.
    EXPECT_EQ(lineCount(listed.out), 3u) << listed.out;
    EXPECT_NE(listed.out.find("sub/b.txt\t5000\t"), std::string::npos) << listed.out;

    struct Case {
        const char* what;
        const char* bytes;  // null: no file at all
        const char* says;
    };
    for (const Case& c : {Case{"no file", nullptr, "no such file"},
                          Case{"a text", "not a package at all", "not a readable package"},
                          Case{"an empty file", "", "not a readable package"}}) {
        SCOPED_TRACE(c.what);
        const fs::path bad = dir_ / "bad.zib";
        // Clears the file of the case before, so that a null case really has no file. Removing a
        // file that is not there is no error.
        fs::remove(bad);
        if (c.bytes) writeAll(bad, c.bytes);
        for (const char* command : {"list", "cat"}) {
            std::vector<std::string> args = {command, bad.string()};
            if (std::string(command) == "cat") args.push_back("a.txt");
            const Outcome r = run(ZIB_TOOL_ZPAK, args);
            EXPECT_EQ(r.status, 1);
            EXPECT_EQ(r.out, "");
            EXPECT_EQ(lineCount(r.err), 1u) << r.err;
            // Only the start of the line is fixed, as in "zpak: <path>: no such file"; more detail
            // may follow.
            EXPECT_EQ(r.err.rfind("zpak: " + bad.string() + ": " + c.says, 0), 0u) << r.err;
        }
    }
}

TEST_F(ToolsTest, SheetpackDirLeavesOutItsOwnSheetAndSkelcSaysWhatItWrote) {
    const fs::path folder = dir_ / "pictures";
    fs::create_directories(folder);
    for (const char* name : {"a.png", "b.png"}) {
        // 4 wide, 3 high and 4 bytes a pixel make 48 bytes, each of them 200.
        eng::png::Picture pic{4, 3, std::vector<uint8_t>(4 * 3 * 4, 200)};
        writeAll(folder / name, *eng::png::encode(pic));
    }
    // The sheet goes into the folder it packs: the second run must not take
    // the first run's sheet for a picture.
    const fs::path out = folder / "sheet.plist";
    const Outcome first = run(ZIB_TOOL_SHEETPACK, {out.string(), "--dir", folder.string()});
    ASSERT_EQ(first.status, 0) << first.err;
    // Kept before the second run, which writes to the same two files.
    const std::string plist = readAll(out), sheet = readAll(folder / "sheet.png");
    const Outcome again = run(ZIB_TOOL_SHEETPACK, {out.string(), "--dir", folder.string()});
    ASSERT_EQ(again.status, 0) << again.err;
    // Had the second run packed the sheet as well, it would have counted a third frame and this
    // line would differ.
    EXPECT_EQ(again.out, first.out);
    EXPECT_NE(first.out.find("2 frames"), std::string::npos) << first.out;
    EXPECT_EQ(readAll(out), plist);
    EXPECT_EQ(readAll(folder / "sheet.png"), sheet);
    EXPECT_EQ(plist.find("<key>sheet.png</key>"), std::string::npos);

    const fs::path skel = dir_ / "fixture.skel";
    const std::string json = std::string(ZIB_FIXTURES_DIR) + "/skeleton/fixture.json";
    const Outcome converted = run(ZIB_TOOL_SKELC, {json, skel.string()});
    ASSERT_EQ(converted.status, 0) << converted.err;
    // The size is read from the disk, so the number the tool prints must match the file it really
    // wrote.
    EXPECT_EQ(converted.out, "skelc: " + skel.string() + " (" +
                                 std::to_string(fs::file_size(skel)) + " bytes) from " + json +
                                 "\n");
}

TEST_F(ToolsTest, TmxdumpShowsPathsRelativeToTheMap) {
    const std::string folder = std::string(ZIB_FIXTURES_DIR) + "/tmx";
    const Outcome clean = run(ZIB_TOOL_TMXDUMP, {"--no-cells", folder + "/stage.tmx"});
    EXPECT_EQ(clean.status, 0) << clean.err;
    EXPECT_NE(clean.out.find("\"map\": \"stage.tmx\""), std::string::npos) << clean.out;
    // The fixture folder may not appear anywhere in the dump, which keeps the output the same
    // wherever the tree is checked out.
    EXPECT_EQ(clean.out.find(folder), std::string::npos) << clean.out;
    // Parts skipped: its own status, apart from a usage error's.
    const Outcome skipped = run(ZIB_TOOL_TMXDUMP, {"--compact", folder + "/missing_set.tmx"});
    EXPECT_EQ(skipped.status, 3);
    // The missing tile set is named by its path from the map, and on stdout, so the dump is still
    // printed despite the status.
    EXPECT_NE(skipped.out.find("not found at 'sets/absent.tsx'"), std::string::npos) << skipped.out;
    EXPECT_EQ(skipped.out.find(folder), std::string::npos) << skipped.out;
}

}  // namespace
