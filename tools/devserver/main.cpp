// devserver: the game-server peer for tests and the demo. A small HTTP/1.1
// server bound to 127.0.0.1 only, speaking the game's protocol: the signed
// RPC entry and the server time. It prints "port N" as its first line once it
// listens, and stops on SIGTERM or SIGINT.
#include <httplib.h>
#include <signal.h>
#include <atomic>
#include <chrono>

#include <charconv>
#include <cstdio>
#include <fstream>
#include <sstream>
#include <string>
#include <string_view>
#include <thread>

#include "game_peer.h"

namespace {

// Turns the command line into peer settings, builds the peer from them, loads the optional
// scenario into it, then serves two HTTP routes that pass a request to the peer and copy its reply
// back. The main thread blocks the stop signals, binds the port, prints it and waits for a signal,
// while a second thread runs the accept loop. The signals must be blocked before any thread
// starts, and the port must be bound before it is printed. Bad options and an unusable scenario
// exit with 2, a failed bind with 1.
const char* kPurpose =
    "devserver: a stand-in game server for tests and the demo, on 127.0.0.1 only\n";
const char* kUsage =
    "usage: devserver [options]\n"
    "  --port N         port on 127.0.0.1 (0: a free one; default 0)\n"
    "  --scenario FILE  a JSON object:\n"
    "                     \"key\": the signing key shared with the game (no RPC is\n"
    "                       accepted without one), \"window\": seconds a signed time\n"
    "                       may differ from the peer's clock (300), \"dbs\": accepted\n"
    "                       db values ([\"\"]), \"versions\": accepted versionCheck\n"
    "                       arguments (all when absent), \"refusedState\" (-1),\n"
    "                       \"synced\": server ids with cloud data, \"giftFlag\",\n"
    "                       \"codes\": {code: {\"shopid\", \"giftStr\"}}, \"ranks\": rows,\n"
    "                       \"timeBody\": a text the time endpoint answers instead,\n"
    "                       \"raw\": {\"Model.func\": a text answered as it is},\n"
    "                       \"delayMs\": a wait before every answer\n"
    "  --time T         the peer's clock: T fixed, or +S / -S seconds from the system\n"
    "                   clock\n"
    "  --fail N         the next N requests answer 500\n"
    "  --log FILE       one JSON line per request (the signature itself is never\n"
    "                   written)\n"
    "  --help           this text\n"
    "It prints \"port N\" once it listens and stops on SIGTERM or SIGINT.\n";

// The whole text must be one number that fits T: empty text, trailing characters and overflow give
// false. For "12x" from_chars stops at the x, so p is short of the end.
template <typename T>
bool parseNumber(std::string_view text, T& out) {
    // from_chars takes a leading minus for signed types but no plus, so the plus of +S is dropped
    // first. A lone "+" leaves empty text and is refused.
    if (!text.empty() && text[0] == '+') text.remove_prefix(1);
    auto [p, ec] = std::from_chars(text.data(), text.data() + text.size(), out);
    return !text.empty() && ec == std::errc() && p == text.data() + text.size();
}

int fail(const std::string& message) {
    std::fprintf(stderr, "devserver: %s\n%s", message.c_str(), kUsage);
    return 2;
}

}  // namespace

int main(int argc, char** argv) {
    int port = 0;
    std::string scenarioPath;
    devserver::PeerSettings settings;
    for (int i = 1; i < argc; ++i) {
        std::string_view a = argv[i];
        if (a == "--help" || a == "-h") {
            std::fputs(kPurpose, stdout);
            std::fputs(kUsage, stdout);
            return 0;
        }
        // The name is checked before its value is looked for, so a misspelt last option is
        // reported as unknown and not as lacking a value.
        if (a != "--port" && a != "--scenario" && a != "--time" && a != "--fail" && a != "--log")
            return fail("unknown option " + std::string(a));
        if (i + 1 >= argc) return fail(std::string(a) + " needs a value");
        std::string_view v = argv[++i];
        if (a == "--port") {
            if (!parseNumber(v, port) || port < 0 || port > 65535)
                return fail("--port wants a port number");
        } else if (a == "--scenario") {
            // Only noted here; the file is read once the peer exists, so --scenario may stand
            // before or after the other options.
            scenarioPath = v;
        } else if (a == "--time") {
            int64_t t = 0;
            if (!parseNumber(v, t)) return fail("--time wants T, +S or -S");
            // The sign picks the meaning, not the value: "-30" sets offset to -30, "+30" sets it
            // to 30, and "30" sets fixedTime to 30. v[0] exists, since parseNumber refuses empty
            // text.
            if (v[0] == '+' || v[0] == '-')
                settings.offset = t;
            else
                settings.fixedTime = t;
        } else if (a == "--fail") {
            if (!parseNumber(v, settings.failCount) || settings.failCount < 0)
                return fail("--fail wants a count");
        } else if (a == "--log") {
            settings.logPath = v;
        } else {
            return fail("unknown option " + std::string(a));
        }
    }

    devserver::GamePeer peer(settings);
    if (!scenarioPath.empty()) {
        std::ifstream in(scenarioPath, std::ios::binary);
        if (!in) return fail("cannot read " + scenarioPath);
        std::stringstream text;
        text << in.rdbuf();
        std::string error;
        if (!peer.loadScenario(text.str(), error)) return fail(scenarioPath + ": " + error);
    }

    // The signals that stop the peer are taken by the main thread alone.
    sigset_t stopSignals;
    sigemptyset(&stopSignals);
    sigaddset(&stopSignals, SIGTERM);
    sigaddset(&stopSignals, SIGINT);
    // Threads started later inherit this mask, so the signals cannot end the process through one
    // of them. A signal that comes before sigwait stays pending and is picked up there.
    pthread_sigmask(SIG_BLOCK, &stopSignals, nullptr);

    httplib::Server server;
    // One request per connection: an idle kept-alive connection would hold
    // up the stop for its whole time-out.
    server.set_keep_alive_max_count(1);
    // The handlers run on the server's threads and hold peer by reference; peer is declared before
    // server, so it outlives it.
    server.Post("/tarnoque/rpc/rpc_apienter.php",
                [&](const httplib::Request& req, httplib::Response& res) {
                    devserver::Reply r = peer.rpc(req.body);
                    res.status = r.status;
                    res.set_content(r.body, r.contentType);
                });
    server.Get("/tarnoque/utils/timeUtil2.php",
               [&](const httplib::Request&, httplib::Response& res) {
                   devserver::Reply r = peer.serverTime();
                   res.status = r.status;
                   res.set_content(r.body, r.contentType);
               });

    // With port 0 the system chooses, and bound, not port, holds the number to print. A failed
    // bind to a given port becomes -1.
    int bound = port == 0 ? server.bind_to_any_port("127.0.0.1")
                          : (server.bind_to_port("127.0.0.1", port) ? port : -1);
    if (bound <= 0) {
        std::fprintf(stderr, "devserver: cannot listen on 127.0.0.1:%d\n", port);
        return 1;
    }
    std::printf("port %d\n", bound);
    // Output to a pipe is buffered in full, so without the flush a parent process waiting for the
    // port line would not see it while the server runs.
    std::fflush(stdout);

    std::atomic<bool> served{false};
    std::thread serving([&] {
        server.listen_after_bind();
        // Also reached when the loop fails at once. is_running would then stay false, and without
        // this flag the wait below would not end.
        served = true;
    });
    int sig = 0;
    sigwait(&stopSignals, &sig);
    // A stop asked for before the serving thread is listening would be lost
    // (stop only acts on a running server) and the join would wait for ever.
    while (!server.is_running() && !served)
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    server.stop();
    serving.join();
    return 0;
}
