#pragma once
// Test helpers for the game-server clients: the game-server peer
// (tools/devserver) run as a child process on a free port of 127.0.0.1 for
// the life of the object, and frame stepping that waits for replies coming
// over real sockets.
#include <sys/types.h>

#include <functional>
#include <string>
#include <vector>

#include "engine/testing/headless_app.h"

namespace platform_test {

class DevServer {
public:
    struct Options {
        // The scenario document (JSON text).
        std::string scenario = "{}";
        // --time: "T" fixed, "+S" / "-S" offset; empty: the system clock.
        std::string time;
        // --fail N.
        int fail = 0;
    };

    DevServer() : DevServer(Options{}) {}
    // Starts the peer and waits for its "port N" line; ok() says whether it
    // came.
    explicit DevServer(Options options);
    // Stops the peer.
    ~DevServer();
    DevServer(const DevServer&) = delete;
    DevServer& operator=(const DevServer&) = delete;

    bool ok() const { return port_ > 0; }
    int port() const { return port_; }
    // "http://127.0.0.1:N".
    std::string url() const;
    // The peer's request log: one JSON object per line, in order.
    std::vector<std::string> logLines() const;
    // Sends SIGTERM and waits for the exit; safe to call twice.
    void stop();

private:
    pid_t pid_ = -1;
    int port_ = -1;
    std::string dir_;
};

// A port on 127.0.0.1 where nothing listens (bound, then closed).
int unusedLoopbackPort();

// Steps frames (sleeping 1 ms between them) until pred holds or the wall
// time runs out; false on a time-out.
bool stepUntil(eng_testing::HeadlessApp& app, const std::function<bool()>& pred,
               double seconds = 10.0);

}  // namespace platform_test
