// zibfight --window under a virtual X display (Xvfb): the window opens, a
// click on the start area brings the archive screen, whose first slot makes
// a new archive and, the opening story declined, enters it; and a screenshot
// of the window equals the picture --shot takes of the same frame. Needs Xvfb, xdotool and xwd
// (scripts/deps.sh).
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <thread>

#include "render/support/pictures.h"

namespace {

namespace fs = std::filesystem;
using namespace std::chrono_literals;

std::string readFile(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::stringstream ss;
    ss << in.rdbuf();
    return ss.str();
}

bool onPath(const char* program) {
    return std::system((std::string("command -v ") + program + " >/dev/null 2>&1").c_str()) == 0;
}

// Runs a shell command line in the background; its pid.
pid_t spawn(const std::string& command) {
    pid_t pid = fork();
    if (pid == 0) {
        setpgid(0, 0);
        execl("/bin/sh", "sh", "-c", ("exec " + command).c_str(), static_cast<char*>(nullptr));
        _exit(127);
    }
    return pid;
}

// Waits for a child; its exit status, or -1 when it had to be killed.
int finish(pid_t pid, std::chrono::seconds limit) {
    auto end = std::chrono::steady_clock::now() + limit;
    int status = 0;
    while (std::chrono::steady_clock::now() < end) {
        pid_t r = waitpid(pid, &status, WNOHANG);
        if (r == pid) return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
        std::this_thread::sleep_for(50ms);
    }
    kill(-pid, SIGKILL);
    waitpid(pid, &status, 0);
    return -1;
}

bool waitForText(const std::string& file, const std::string& text, std::chrono::seconds limit) {
    auto end = std::chrono::steady_clock::now() + limit;
    while (std::chrono::steady_clock::now() < end) {
        if (readFile(file).find(text) != std::string::npos) return true;
        std::this_thread::sleep_for(100ms);
    }
    return false;
}

std::string run(const std::string& command) {
    std::string out;
    if (FILE* p = popen(command.c_str(), "r")) {
        char buf[256];
        while (fgets(buf, sizeof buf, p)) out += buf;
        pclose(p);
    }
    while (!out.empty() && (out.back() == '\n' || out.back() == ' ')) out.pop_back();
    return out;
}

// An XWD window dump (32 bits per pixel, as Xvfb's 24-bit screens give) as
// an RGBA picture.
eng::Image readXwd(const std::string& bytes) {
    eng::Image img;
    auto u32 = [&](size_t at) -> uint32_t {
        if (at + 4 > bytes.size()) return 0;
        auto b = [&](size_t i) {
            return static_cast<uint32_t>(static_cast<uint8_t>(bytes[at + i]));
        };
        return b(0) << 24 | b(1) << 16 | b(2) << 8 | b(3);
    };
    const uint32_t headerSize = u32(0), width = u32(16), height = u32(20), byteOrder = u32(28);
    const uint32_t bpp = u32(44), stride = u32(48), redMask = u32(56), greenMask = u32(60),
                   blueMask = u32(64), colours = u32(76);
    if (bpp != 32 || width == 0 || height == 0) return img;
    const size_t data = headerSize + static_cast<size_t>(colours) * 12;
    if (data + static_cast<size_t>(stride) * height > bytes.size()) return img;
    auto channel = [](uint32_t px, uint32_t mask) {
        int shift = 0;
        while (mask && !(mask & 1)) {
            mask >>= 1;
            ++shift;
        }
        return static_cast<uint8_t>((px >> shift) & 0xff);
    };
    std::vector<uint8_t> rgba;
    rgba.reserve(static_cast<size_t>(width) * height * 4);
    for (uint32_t y = 0; y < height; ++y)
        for (uint32_t x = 0; x < width; ++x) {
            const size_t at = data + static_cast<size_t>(y) * stride + x * 4;
            uint32_t px = 0;
            for (int i = 0; i < 4; ++i) {
                const uint32_t b = static_cast<uint8_t>(bytes[at + i]);
                px |= byteOrder == 0 ? b << (8 * i) : b << (8 * (3 - i));
            }
            rgba.insert(rgba.end(),
                        {channel(px, redMask), channel(px, greenMask), channel(px, blueMask), 255});
        }
    img.initWithRgba(static_cast<int>(width), static_cast<int>(height), std::move(rgba));
    return img;
}

class Window : public ::testing::Test {
protected:
    void SetUp() override {
        for (const char* tool : {"Xvfb", "xdotool", "xwd"})
            ASSERT_TRUE(onPath(tool)) << tool << " is missing (scripts/deps.sh installs it)";
        char tmpl[] = "/tmp/zibwindow-XXXXXX";
        const char* d = mkdtemp(tmpl);
        ASSERT_TRUE(d);
        dir_ = d;
        const std::string shown = dir_ + "/display";
        xvfb_ = spawn("Xvfb -displayfd 3 -screen 0 1024x768x24 -nolisten tcp 3>" + shown + " >" +
                      dir_ + "/xvfb.log 2>&1");
        auto end = std::chrono::steady_clock::now() + 20s;
        while (readFile(shown).find('\n') == std::string::npos &&
               std::chrono::steady_clock::now() < end)
            std::this_thread::sleep_for(50ms);
        std::string number = readFile(shown);
        while (!number.empty() && (number.back() == '\n')) number.pop_back();
        ASSERT_FALSE(number.empty()) << "Xvfb did not start: " << readFile(dir_ + "/xvfb.log");
        display_ = ":" + number;
    }
    void TearDown() override {
        if (game_ > 0) {
            kill(-game_, SIGKILL);
            waitpid(game_, nullptr, 0);
        }
        if (xvfb_ > 0) {
            kill(-xvfb_, SIGTERM);
            finish(xvfb_, 10s);
        }
        std::error_code ec;
        if (!dir_.empty()) fs::remove_all(dir_, ec);
    }

    // zibfight in a window on the virtual display; its output in `log`.
    void startGame(const std::string& args) {
        fs::create_directories(dir_ + "/data");
        // No session bus: the desktop library would otherwise start one
        // through a forked helper, which can stall a sanitized process. No
        // leak check at the window's exit either: the sanitizer's
        // stop-the-world pass can crash among the display and driver
        // threads of a loaded machine; the game's own leaks are checked by
        // the headless runs.
        std::string sanitizer;
        if (const char* asan = std::getenv("ASAN_OPTIONS"))
            sanitizer = std::string(" ASAN_OPTIONS=") + asan + ":detect_leaks=0";
        game_ =
            spawn("env DISPLAY=" + display_ + sanitizer +
                  " SDL_VIDEODRIVER=x11 DBUS_SESSION_BUS_ADDRESS=unix:path=/nonexistent " +
                  ZIB_HOST_PROGRAM + " --window --frame-size 800x480 --seed 1 --content " +
                  ZIB_CONTENT_DIR + " --data " + dir_ + "/data " + args + " >" + log() + " 2>&1");
    }
    std::string log() const { return dir_ + "/game.log"; }
    std::string windowId() {
        return run(
            "env DISPLAY=" + display_ +
            " xdotool search --sync --onlyvisible --name '^zibfight$' 2>/dev/null | head -1");
    }
    void click(const std::string& window, int x, int y) {
        run("env DISPLAY=" + display_ + " xdotool mousemove --window " + window + " " +
            std::to_string(x) + " " + std::to_string(y) + " click 1");
    }
    // Closes the window as a desktop would; the game's exit status.
    int close() {
        kill(game_, SIGTERM);  // SDL turns it into a quit event
        int status = finish(game_, 60s);
        game_ = 0;
        return status;
    }

    std::string dir_;
    std::string display_;
    pid_t xvfb_ = 0;
    pid_t game_ = 0;
};

TEST_F(Window, AClickOnTheStartAreaBringsTheArchiveScreenAndASlotOpensItsArchive) {
    startGame("");
    ASSERT_TRUE(waitForText(log(), "scene: LoadingLayer -> WelcomeScene", 90s)) << readFile(log());
    const std::string window = windowId();
    ASSERT_FALSE(window.empty()) << "no window named zibfight";
    std::this_thread::sleep_for(1s);  // the title's fade in
    click(window, 400, 240);          // the start area
    std::this_thread::sleep_for(1s);
    click(window, 200, 240);  // archive 1 on the archive screen: made at once
    EXPECT_TRUE(waitForText(log(), "archives: creating archive 1", 30s)) << readFile(log());
    std::this_thread::sleep_for(500ms);
    click(window, 490, 310);  // no opening story ("Grp2/BtnCancel")
    EXPECT_TRUE(waitForText(log(), "scene: LoadingLayer -> MenuScene", 60s)) << readFile(log());
    EXPECT_EQ(close(), 0) << readFile(log());
}

TEST_F(Window, AScreenshotOfTheWindowEqualsTheShotOfTheSameFrame) {
    const std::string shot = dir_ + "/frame.png";
    startGame("--frames 360 --shot " + shot + "@360");  // the title by then
    ASSERT_TRUE(waitForText(log(), "frame 360 shown", 120s)) << readFile(log());
    const std::string window = windowId();
    ASSERT_FALSE(window.empty());
    std::this_thread::sleep_for(200ms);  // a few more presents of the same frame
    const std::string dump = dir_ + "/window.xwd";
    run("env DISPLAY=" + display_ + " xwd -silent -id " + window + " -out " + dump);
    EXPECT_EQ(close(), 0) << readFile(log());
    eng::Image screen = readXwd(readFile(dump));
    eng::Image picture = pictures::readPng(shot);
    ASSERT_TRUE(screen.hasPixels()) << "no window dump";
    ASSERT_TRUE(picture.hasPixels()) << readFile(log());
    pictures::Difference d = pictures::compare(screen, picture, 0);
    EXPECT_TRUE(d.why.empty()) << d.why;
    EXPECT_EQ(d.share, 0.0) << "worst " << d.worst;
}

}  // namespace
