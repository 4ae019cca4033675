#pragma once
// The engine's asynchronous HTTP client. Requests are sent from the main
// thread and travel on a transport (libcurl on one worker, or a scripted fake
// in tests); every completion runs on the main thread, through the main
// queue, on a later frame than its send. Main thread only.
#include <cstdint>
#include <map>
#include <memory>
#include <mutex>
#include <string>

#include "engine/base/call_log.h"
#include "engine/net/http_request.h"
#include "engine/net/transport.h"

namespace eng {
class MainQueue;
}

namespace eng::net {

class HttpClient {
public:
    using RequestId = uint64_t;

    // queue must outlive the client; transport null means none: every send
    // then fails with HttpError::Stopped.
    HttpClient(MainQueue& queue, std::shared_ptr<Transport> transport);
    // Shuts down as destroyInstance does.
    ~HttpClient();
    HttpClient(const HttpClient&) = delete;
    HttpClient& operator=(const HttpClient&) = delete;

    // Starts the request; its completion runs on a later frame, never inside
    // this call. Returns a non-zero id for cancel.
    RequestId send(HttpRequest request);
    // Drops the request's completion unrun; false when it is not in flight.
    bool cancel(RequestId id);
    // cancel for every request in flight with this tag; returns how many.
    size_t cancelTag(const std::string& tag);

    // Stops the transport (joining its worker), then calls, on this thread and
    // in send order, the completion of every request still in flight with a
    // null response, so owners that keep themselves alive for a reply let go.
    // Later sends fail with HttpError::Stopped. Safe to call twice.
    void destroyInstance();
    bool isStopped() const { return stopped_; }

    // Requests whose completion has not run yet.
    size_t inFlight() const { return inFlight_.size(); }
    // Replaces the transport; refused (false) while requests are in flight or
    // after destroyInstance.
    bool setTransport(std::shared_ptr<Transport> transport);
    Transport* transport() const { return transport_.get(); }

    // "send", "complete", "cancel" and "destroy" entries, channel "http".
    CallLog& log() { return log_; }
    const CallLog& log() const { return log_; }

private:
    struct Pending {
        HttpRequest request;
        uint64_t sentFrame = 0;
    };
    // Shared with tasks in the main queue, which may outlive the client.
    struct Link {
        HttpClient* client = nullptr;  // main thread only
        // Cleared when the client goes; a poster holds the mutex meanwhile.
        std::mutex mutex;
        MainQueue* queue = nullptr;
    };

    Transport::Done makeDone();
    static void postDelivery(const std::shared_ptr<Link>& link, RequestId id, TransportReply reply);
    void deliver(RequestId id, TransportReply reply);
    void complete(Pending pending, TransportReply reply);

    MainQueue& queue_;
    std::shared_ptr<Transport> transport_;
    std::shared_ptr<Link> link_;
    // In send order (ids grow).
    std::map<RequestId, Pending> inFlight_;
    RequestId nextId_ = 1;
    bool stopped_ = false;
    CallLog log_;
};

}  // namespace eng::net
