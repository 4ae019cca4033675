#pragma once
// How the HTTP client's requests travel. The client owns the rules of
// delivery (main thread, a later frame, shutdown); a transport only moves
// bytes and reports what happened.
#include <cstdint>
#include <functional>
#include <string>

#include "engine/net/http_request.h"

namespace eng::net {

struct TransportReply {
    // HttpError::None when an answer came; the client turns a non-2xx
    // status into HttpError::Status.
    HttpError error = HttpError::None;
    long status = 0;
    std::string body;
    std::string errorText;
    // The completion runs no earlier than this many frames after the send
    // (at least 1).
    int delayFrames = 1;
};

class Transport {
public:
    using Done = std::function<void(uint64_t id, TransportReply reply)>;

    virtual ~Transport() = default;
    // Called on the main thread. done runs exactly once for the request, on
    // any thread and possibly inside start, unless cancel or stop came first.
    virtual void start(uint64_t id, const HttpRequest& request, Done done) = 0;
    // Forgets the request and aborts it where it can. A done already on its
    // way may still arrive; the client ignores it.
    virtual void cancel(uint64_t id) = 0;
    // Ends all work and joins any thread; done is never called for earlier
    // requests once it returns. A start after it answers HttpError::Stopped.
    virtual void stop() = 0;
};

}  // namespace eng::net
