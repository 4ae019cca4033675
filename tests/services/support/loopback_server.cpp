/*
 * Makes self-signed certificates with OpenSSL, runs an httplib server on a background thread, and
 * steps an app while a test waits for a result. The certificate's raw pointers feed the TLS
 * server's constructor. The port is bound on the caller's thread before the accept loop is
 * launched, so a URL can be built as soon as start() has returned true.
 */
#include "services/support/loopback_server.h"

#include <arpa/inet.h>
#include <netinet/in.h>
#include <openssl/pem.h>
#include <openssl/x509v3.h>
#include <sys/socket.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>

namespace services_test {

// Failure shows in the pointers rather than as an exception: without a key the certificate is
// never made, and a failed signing frees it and sets it back to null. Either way ok() is false.
TestCertificate::TestCertificate(const std::string& commonName, const std::string& altNames) {
    key = EVP_EC_gen("P-256");
    if (!key) return;
    cert = X509_new();
    // X.509 counts versions from zero, so 2 means version 3, the one that allows extensions.
    X509_set_version(cert, 2);
    ASN1_INTEGER_set(X509_get_serialNumber(cert), 1);
    // Valid from an hour ago until 24 hours ahead, so a small clock difference does not make it
    // not yet valid.
    X509_gmtime_adj(X509_getm_notBefore(cert), -3600);
    X509_gmtime_adj(X509_getm_notAfter(cert), 24 * 3600);
    X509_set_pubkey(cert, key);
    // This is the certificate's own name object, so the entry is added in place and the pointer
    // must not be freed.
    X509_NAME* name = X509_get_subject_name(cert);
    X509_NAME_add_entry_by_txt(name, "CN", MBSTRING_ASC,
                               reinterpret_cast<const unsigned char*>(commonName.c_str()), -1, -1,
                               0);
    X509_set_issuer_name(cert, name);
    X509V3_CTX ctx;
    X509V3_set_ctx_nodb(&ctx);
    // The certificate is both issuer and subject here. The "hash" key identifier is computed from
    // the subject's public key, so the key has to be set before the extensions are built.
    X509V3_set_ctx(&ctx, cert, cert, nullptr, nullptr, 0);
    const std::pair<int, std::string> extensions[] = {
        {NID_basic_constraints, "critical,CA:TRUE"},
        {NID_key_usage, "critical,digitalSignature,keyCertSign"},
        {NID_subject_key_identifier, "hash"},
        {NID_subject_alt_name, altNames},
    };
    for (const auto& [nid, value] : extensions) {
        X509_EXTENSION* ext = X509V3_EXT_conf_nid(nullptr, &ctx, nid, value.c_str());
        // A value OpenSSL cannot parse gives null, and that extension is left out. X509_add_ext
        // stores a copy, so the local one is freed.
        if (ext) {
            X509_add_ext(cert, ext, -1);
            X509_EXTENSION_free(ext);
        }
    }
    // Signing comes last because the signature covers every field and extension set above.
    if (!X509_sign(cert, key, EVP_sha256())) {
        X509_free(cert);
        cert = nullptr;
    }
}

TestCertificate::~TestCertificate() {
    if (cert) X509_free(cert);
    if (key) EVP_PKEY_free(key);
}

bool TestCertificate::writePem(const std::string& path) const {
    FILE* f = std::fopen(path.c_str(), "w");
    if (!f) return false;
    bool ok = PEM_write_X509(f, cert) == 1;
    std::fclose(f);
    return ok;
}

LoopbackServer::LoopbackServer() : server_(std::make_unique<httplib::Server>()) {}

LoopbackServer::LoopbackServer(const TestCertificate& certificate)
    : server_(std::make_unique<httplib::SSLServer>(certificate.cert, certificate.key)),
      tls_(true) {}

LoopbackServer::~LoopbackServer() {
    // The thread is joinable only after a successful start(). stop() makes the accept loop return,
    // which lets the join finish; destroying a joinable std::thread would end the program.
    if (thread_.joinable()) {
        server_->stop();
        thread_.join();
    }
}

bool LoopbackServer::start() {
    port_ = server_->bind_to_any_port("127.0.0.1");
    if (port_ <= 0) return false;
    // Bound and listening already: connections wait in the backlog until the
    // accept loop runs.
    thread_ = std::thread([this] { server_->listen_after_bind(); });
    return true;
}

std::string LoopbackServer::url(const std::string& path) const {
    // The path is appended as it stands, so it needs its leading slash.
    return std::string(tls_ ? "https" : "http") + "://127.0.0.1:" + std::to_string(port_) + path;
}

int unusedLoopbackPort() {
    int fd = socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in addr{};
    addr.sin_family = AF_INET;
    addr.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    // Port 0 lets the kernel pick a free port; getsockname then reads back which one it chose, in
    // network byte order.
    addr.sin_port = 0;
    bind(fd, reinterpret_cast<sockaddr*>(&addr), sizeof addr);
    socklen_t len = sizeof addr;
    getsockname(fd, reinterpret_cast<sockaddr*>(&addr), &len);
    close(fd);
    return ntohs(addr.sin_port);
}

bool stepUntil(eng_testing::HeadlessApp& app, const std::function<bool()>& pred, double seconds) {
    auto deadline = std::chrono::steady_clock::now() + std::chrono::duration<double>(seconds);
    // The predicate is tested before the deadline and before any frame, so a condition that
    // already holds succeeds without stepping. A slow frame can overrun the limit, as time is
    // checked only between frames.
    while (!pred()) {
        if (std::chrono::steady_clock::now() > deadline) return false;
        app.step();
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    return true;
}

}  // namespace services_test
