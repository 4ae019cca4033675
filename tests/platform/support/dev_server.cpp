/*
 * Runs the game-server peer as a child process and steps the engine while a test waits on it. The
 * constructor writes the scenario into a fresh temporary directory, forks, and learns the port
 * from the child's first line of output, sent through a pipe. port_ stays -1 until that line
 * parses, so each early return leaves ok() false. The request log lives in the same directory,
 * which the destructor removes only after the child has stopped.
 */
#include "platform/support/dev_server.h"

#include <arpa/inet.h>
#include <fcntl.h>
#include <netinet/in.h>
#include <poll.h>
#include <signal.h>
#include <sys/prctl.h>
#include <sys/socket.h>
#include <sys/wait.h>
#include <unistd.h>

#include <charconv>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <thread>

namespace platform_test {
namespace {

const char* kBinary = ZIB_BINARY_DIR "/tools/devserver/devserver";

// Reads the first line the child prints, waiting at most 10 s.
std::string readFirstLine(int fd) {
    std::string line;
    auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
    // The line may arrive in pieces, so chunks are gathered until a newline shows up. The time
    // left is worked out afresh on each pass, which keeps the limit on the whole wait and not on
    // each read.
    while (line.find('\n') == std::string::npos) {
        auto left = std::chrono::duration_cast<std::chrono::milliseconds>(
                        deadline - std::chrono::steady_clock::now())
                        .count();
        if (left <= 0) break;
        pollfd p{fd, POLLIN, 0};
        if (poll(&p, 1, static_cast<int>(left)) <= 0) break;
        char buf[256];
        ssize_t n = read(fd, buf, sizeof buf);
        if (n <= 0) break;
        line.append(buf, static_cast<size_t>(n));
    }
    // With no newline find() gives npos, so a time-out or an early exit returns the partial text,
    // possibly empty.
    return line.substr(0, line.find('\n'));
}

}  // namespace

DevServer::DevServer(Options options) {
    char pattern[] = "/tmp/zib-devserver-XXXXXX";
    if (!mkdtemp(pattern)) return;
    dir_ = pattern;
    { std::ofstream(dir_ + "/scenario.json") << options.scenario; }
    std::vector<std::string> args = {kBinary,
                                     "--port",
                                     "0",
                                     "--scenario",
                                     dir_ + "/scenario.json",
                                     "--log",
                                     dir_ + "/requests.log"};
    if (!options.time.empty()) args.insert(args.end(), {"--time", options.time});
    if (options.fail > 0) args.insert(args.end(), {"--fail", std::to_string(options.fail)});
    // These pointers reach into the strings of args, which must not change before execv(). Both
    // are built ahead of the fork because allocating in the child is not async-signal-safe.
    std::vector<char*> argv;
    for (auto& a : args) argv.push_back(a.data());
    argv.push_back(nullptr);

    int out[2];
    if (pipe(out) != 0) return;
    pid_t parent = getpid();
    pid_t pid = fork();
    if (pid == 0) {
        // Only async-signal-safe calls until exec. The peer dies with the
        // test program, even when that one crashes.
        prctl(PR_SET_PDEATHSIG, SIGTERM);
        // The death signal covers only a parent that dies after prctl(). If it died between fork()
        // and that call, the child already has another parent and leaves here.
        if (getppid() != parent) _exit(127);
        dup2(out[1], STDOUT_FILENO);
        close(out[0]);
        close(out[1]);
        execv(kBinary, argv.data());
        _exit(127);
    }
    // While the parent held this end open, a child that died early would give no end-of-file and
    // the read would last until its deadline.
    close(out[1]);
    if (pid < 0) {
        close(out[0]);
        return;
    }
    pid_ = pid;
    std::string line = readFirstLine(out[0]);
    close(out[0]);
    int port = 0;
    // For "port 40123" parsing starts at offset 5 and gives 40123; a missing number, 0 or a
    // negative one leaves port_ at -1.
    if (line.rfind("port ", 0) == 0) {
        auto [p, ec] = std::from_chars(line.data() + 5, line.data() + line.size(), port);
        if (ec == std::errc() && port > 0) port_ = port;
    }
    if (port_ <= 0) {
        std::fprintf(stderr, "DevServer: %s did not start (first line '%s')\n", kBinary,
                     line.c_str());
        stop();
    }
}

DevServer::~DevServer() {
    stop();
    if (!dir_.empty()) {
        std::error_code ec;
        std::filesystem::remove_all(dir_, ec);
    }
}

std::string DevServer::url() const {
    return "http://127.0.0.1:" + std::to_string(port_);
}

std::vector<std::string> DevServer::logLines() const {
    std::vector<std::string> lines;
    // Read anew on each call; a log that does not exist yet gives an empty list.
    std::ifstream in(dir_ + "/requests.log");
    for (std::string line; std::getline(in, line);)
        if (!line.empty()) lines.push_back(line);
    return lines;
}

void DevServer::stop() {
    if (pid_ <= 0) return;
    kill(pid_, SIGTERM);
    // A peer that does not leave within 5 s is killed: a test must never
    // hang on its helper.
    int status = 0;
    auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(5);
    // waitpid() returns 0 only while the child still runs; its exit or an error ends the loop.
    while (waitpid(pid_, &status, WNOHANG) == 0) {
        if (std::chrono::steady_clock::now() > deadline) {
            std::fprintf(stderr, "DevServer: peer %d did not stop; killing it\n", static_cast<int>(pid_));
            kill(pid_, SIGKILL);
            waitpid(pid_, &status, 0);
            break;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
    // Makes a second stop(), such as the destructor's, return at once instead of signalling a pid
    // that may since belong to another process.
    pid_ = -1;
}

int unusedLoopbackPort() {
    int fd = socket(AF_INET, SOCK_STREAM, 0);
    if (fd < 0) return -1;
    sockaddr_in addr{};
    addr.sin_family = AF_INET;
    addr.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    // Port 0 lets the system pick a free one, which getsockname() then reads back.
    addr.sin_port = 0;
    socklen_t len = sizeof addr;
    int port = -1;
    if (bind(fd, reinterpret_cast<sockaddr*>(&addr), sizeof addr) == 0 &&
        getsockname(fd, reinterpret_cast<sockaddr*>(&addr), &len) == 0)
        port = ntohs(addr.sin_port);
    close(fd);
    return port;
}

bool stepUntil(eng_testing::HeadlessApp& app, const std::function<bool()>& pred, double seconds) {
    auto deadline = std::chrono::steady_clock::now() + std::chrono::duration<double>(seconds);
    // pred is tested before the first frame, so a condition that already holds runs none.
    while (!pred()) {
        if (std::chrono::steady_clock::now() > deadline) return false;
        app.step();
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    return true;
}

}  // namespace platform_test
