#pragma once
// Test helpers for the HTTP client: an HTTP or HTTPS server on 127.0.0.1 at
// a free port, run on its own thread for the life of the object; a
// self-signed certificate made in memory; and frame stepping that waits for
// work done on other threads.
#include <httplib.h>

#include <functional>
#include <memory>
#include <string>
#include <thread>

#include "engine/testing/headless_app.h"

namespace services_test {

// A self-signed certificate (usable as its own trust anchor) for the given
// subject alternative names, e.g. "IP:127.0.0.1,DNS:localhost".
struct TestCertificate {
    TestCertificate(const std::string& commonName, const std::string& altNames);
    ~TestCertificate();
    TestCertificate(const TestCertificate&) = delete;
    TestCertificate& operator=(const TestCertificate&) = delete;
    // Writes the certificate as PEM; false on failure.
    bool writePem(const std::string& path) const;
    bool ok() const { return cert && key; }

    X509* cert = nullptr;
    EVP_PKEY* key = nullptr;
};

class LoopbackServer {
public:
    // Plain HTTP.
    LoopbackServer();
    // HTTPS with the given certificate and key.
    explicit LoopbackServer(const TestCertificate& certificate);
    ~LoopbackServer();

    httplib::Server& server() { return *server_; }
    // Binds 127.0.0.1 at a free port and starts serving; routes must be set
    // before. False when nothing could be bound.
    bool start();
    int port() const { return port_; }
    // "http://127.0.0.1:N" (or https).
    std::string url(const std::string& path = "/") const;

private:
    std::unique_ptr<httplib::Server> server_;
    std::thread thread_;
    int port_ = -1;
    bool tls_ = false;
};

// A port on 127.0.0.1 where nothing listens (bound, then closed).
int unusedLoopbackPort();

// Steps frames (sleeping 1 ms between them) until pred holds or the wall
// time runs out; false on a time-out.
bool stepUntil(eng_testing::HeadlessApp& app, const std::function<bool()>& pred,
               double seconds = 10.0);

}  // namespace services_test
