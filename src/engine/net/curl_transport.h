#pragma once
// The real transport: libcurl's multi interface on one worker thread, started
// with the first request. Few requests travel, and one thread keeps their
// order simple.
//
// Rules every request follows: only http and https; plain http only to a
// loopback host (127.0.0.1, ::1, localhost), since requests carry a
// signature and may go in clear only to a local peer; https always verifies
// the peer's certificate and host name, against the system CA store or the
// configured CA file; no proxy (the environment's proxy settings are
// ignored) and no redirects. A refused URL completes with HttpError::Refused
// before any connection is attempted.
#include <atomic>
#include <cstdint>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "engine/net/transport.h"

namespace eng::net {

class CurlTransport final : public Transport {
public:
    struct Settings {
        long connectTimeoutMs = 10000;
        long totalTimeoutMs = 30000;
        // A PEM file of trusted certificates; empty: the system CA store.
        std::string caFile;
        // Refuses, at the socket, any address that is not loopback; for
        // tests, which must never reach another machine.
        bool loopbackOnly = false;
    };

    CurlTransport();
    explicit CurlTransport(Settings settings);
    // Stops as stop() does.
    ~CurlTransport() override;

    void start(uint64_t id, const HttpRequest& request, Done done) override;
    void cancel(uint64_t id) override;
    void stop() override;

    const Settings& settings() const { return settings_; }
    // Sockets opened so far (each connection attempt opens one).
    uint64_t socketsOpened() const { return socketsOpened_.load(); }

    struct Transfer;

private:
    void run();

    Settings settings_;
    std::atomic<uint64_t> socketsOpened_{0};
    // Shared with the worker under mutex_.
    std::mutex mutex_;
    std::vector<std::unique_ptr<Transfer>> incoming_;
    std::vector<uint64_t> cancelled_;
    bool stopping_ = false;
    bool stopped_ = false;
    // Set on the main thread before the worker starts; curl_multi_wakeup is
    // the only call made on it from outside the worker.
    void* multi_ = nullptr;
    std::thread worker_;
};

}  // namespace eng::net
