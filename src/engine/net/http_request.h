#pragma once
// What the HTTP client sends and what its completions receive.
#include <cstddef>
#include <functional>
#include <memory>
#include <string>
#include <utility>
#include <vector>

namespace eng::net {

enum class HttpMethod { Get, Post };
const char* methodName(HttpMethod method);

// Why a request did not succeed.
enum class HttpError {
    None,
    Refused,    // not sent: a URL the client does not allow (scheme, plain http off loopback)
    Connect,    // no connection (refused, unreachable, name not found)
    Timeout,    // the connect or the whole-request time limit ran out
    Tls,        // the certificate or the host name did not verify, or the handshake failed
    Status,     // an answer came, with a status outside 200-299
    Transport,  // any other failure on the way
    Stopped,    // the client was shut down before the request could be sent
    TooLarge,   // the reply's body was longer than the request allows; not read further
};
const char* errorName(HttpError error);

class HttpResponse;

// An owner that may be destroyed before its replies arrive keeps one of
// these: a request sent under it drops its completion, unrun, once the guard
// is gone. Copies share one life.
class RequestGuard {
public:
    RequestGuard() : alive_(std::make_shared<char>(0)) {}
    std::weak_ptr<void> token() const { return alive_; }

private:
    std::shared_ptr<char> alive_;
};

struct HttpRequest {
    using Completion = std::function<void(HttpResponse*)>;

    std::string url;
    HttpMethod method = HttpMethod::Get;
    std::vector<std::pair<std::string, std::string>> headers;
    std::string body;
    std::string tag;
    // The longest reply body taken; a longer one fails with
    // HttpError::TooLarge, its transfer cut short.
    size_t maxBodyBytes = kDefaultMaxBodyBytes;
    static constexpr size_t kDefaultMaxBodyBytes = size_t(16) << 20;
    // Runs on the main thread on a later frame than send(); with null when
    // the client is shut down while the request is in flight.
    Completion completion;

    // Ties the completion to the guard's life (see RequestGuard).
    void guardWith(const RequestGuard& guard) {
        guard_ = guard.token();
        guarded_ = true;
    }
    // False when guarded and the guard is gone.
    bool ownerAlive() const { return !guarded_ || !guard_.expired(); }

private:
    std::weak_ptr<void> guard_;
    bool guarded_ = false;
};

class HttpResponse {
public:
    HttpResponse(HttpRequest request, HttpError error, long status, std::string body,
                 std::string errorText)
        : request_(std::move(request)),
          error_(error),
          status_(status),
          body_(std::move(body)),
          errorText_(std::move(errorText)) {}

    // The transport worked and the status is 2xx.
    bool succeeded() const { return error_ == HttpError::None; }
    HttpError errorCode() const { return error_; }
    // The HTTP status; 0 when no answer came.
    long status() const { return status_; }
    const std::string& body() const { return body_; }
    // A one-line reason when the request failed; empty on success.
    const std::string& error() const { return errorText_; }
    const HttpRequest& request() const { return request_; }

private:
    HttpRequest request_;
    HttpError error_;
    long status_;
    std::string body_;
    std::string errorText_;
};

}  // namespace eng::net
