#include "engine/net/http_client.h"

#include <algorithm>

#include "engine/base/log.h"
#include "engine/platform/main_queue.h"

namespace eng::net {

const char* methodName(HttpMethod method) {
    return method == HttpMethod::Post ? "POST" : "GET";
}

const char* errorName(HttpError error) {
    switch (error) {
        case HttpError::None:
            return "none";
        case HttpError::Refused:
            return "refused";
        case HttpError::Connect:
            return "connect";
        case HttpError::Timeout:
            return "timeout";
        case HttpError::Tls:
            return "tls";
        case HttpError::Status:
            return "status";
        case HttpError::Transport:
            return "transport";
        case HttpError::Stopped:
            return "stopped";
        case HttpError::TooLarge:
            return "too-large";
    }
    return "?";
}

HttpClient::HttpClient(MainQueue& queue, std::shared_ptr<Transport> transport)
    : queue_(queue), transport_(std::move(transport)), link_(std::make_shared<Link>()) {
    link_->client = this;
    link_->queue = &queue_;
}

HttpClient::~HttpClient() {
    destroyInstance();
    link_->client = nullptr;
    std::lock_guard<std::mutex> lock(link_->mutex);
    link_->queue = nullptr;
}

Transport::Done HttpClient::makeDone() {
    // Runs on the transport's thread: it only hands the reply to the main queue.
    std::weak_ptr<Link> weak = link_;
    return [weak](uint64_t id, TransportReply reply) {
        if (auto link = weak.lock()) postDelivery(link, id, std::move(reply));
    };
}

void HttpClient::postDelivery(const std::shared_ptr<Link>& link, RequestId id,
                              TransportReply reply) {
    std::weak_ptr<Link> weak = link;
    std::lock_guard<std::mutex> lock(link->mutex);
    if (!link->queue) return;
    link->queue->post([weak, id, reply = std::move(reply)]() mutable {
        auto l = weak.lock();
        if (l && l->client) l->client->deliver(id, std::move(reply));
    });
}

HttpClient::RequestId HttpClient::send(HttpRequest request) {
    RequestId id = nextId_++;
    log_.add("http", "send",
             std::string(methodName(request.method)) + " " + request.url + " tag=" + request.tag +
                 " body=" + std::to_string(request.body.size()));
    Pending& p = inFlight_[id];
    p.request = std::move(request);
    p.sentFrame = currentFrame();
    if (stopped_ || !transport_) {
        TransportReply reply;
        reply.error = HttpError::Stopped;
        reply.errorText = stopped_ ? "the HTTP client was shut down" : "no HTTP transport";
        postDelivery(link_, id, std::move(reply));
        return id;
    }
    // The entry exists before start: a transport may answer inside it.
    transport_->start(id, p.request, makeDone());
    return id;
}

void HttpClient::deliver(RequestId id, TransportReply reply) {
    auto it = inFlight_.find(id);
    if (it == inFlight_.end()) return;  // cancelled, or shut down meanwhile
    uint64_t ready = it->second.sentFrame + static_cast<uint64_t>(std::max(1, reply.delayFrames));
    if (currentFrame() < ready) {
        // Too early (the answer came within the frame of the send, or a
        // scripted delay): wait in the queue for a later frame.
        postDelivery(link_, id, std::move(reply));
        return;
    }
    Pending pending = std::move(it->second);
    inFlight_.erase(it);
    complete(std::move(pending), std::move(reply));
}

void HttpClient::complete(Pending pending, TransportReply reply) {
    HttpError error = reply.error;
    std::string errorText = std::move(reply.errorText);
    if (error == HttpError::None && (reply.status < 200 || reply.status > 299)) {
        error = HttpError::Status;
        errorText = "HTTP status " + std::to_string(reply.status);
    }
    // Whatever the transport: a body over the request's cap is never handed on.
    if (reply.body.size() > pending.request.maxBodyBytes) {
        if (error == HttpError::None) {
            error = HttpError::TooLarge;
            errorText = "the reply is longer than " + std::to_string(pending.request.maxBodyBytes) +
                        " bytes";
        }
        reply.body.clear();
    }
    log_.add("http", "complete",
             "tag=" + pending.request.tag + " status=" + std::to_string(reply.status) +
                 " error=" + errorName(error));
    if (error != HttpError::None) {
        ENG_LOGI("http", "%s %s failed (%s): %s", methodName(pending.request.method),
                 pending.request.url.c_str(), errorName(error), errorText.c_str());
    }
    if (!pending.request.ownerAlive()) {
        log_.add("http", "dropped", "tag=" + pending.request.tag + " owner gone");
        return;
    }
    HttpRequest::Completion completion = pending.request.completion;
    HttpResponse response(std::move(pending.request), error, reply.status, std::move(reply.body),
                          std::move(errorText));
    if (completion) completion(&response);
}

bool HttpClient::cancel(RequestId id) {
    auto it = inFlight_.find(id);
    if (it == inFlight_.end()) return false;
    log_.add("http", "cancel", "tag=" + it->second.request.tag);
    inFlight_.erase(it);
    if (transport_ && !stopped_) transport_->cancel(id);
    return true;
}

size_t HttpClient::cancelTag(const std::string& tag) {
    std::vector<RequestId> ids;
    for (const auto& [id, p] : inFlight_)
        if (p.request.tag == tag) ids.push_back(id);
    for (RequestId id : ids) cancel(id);
    return ids.size();
}

void HttpClient::destroyInstance() {
    if (!stopped_) {
        stopped_ = true;
        log_.add("http", "destroy", std::to_string(inFlight_.size()) + " in flight");
        // After this no reply can arrive from the worker.
        if (transport_) transport_->stop();
    }
    std::map<RequestId, Pending> pending;
    pending.swap(inFlight_);
    for (auto& [id, p] : pending) {
        log_.add("http", "complete", "tag=" + p.request.tag + " null (shut down)");
        if (p.request.ownerAlive() && p.request.completion) p.request.completion(nullptr);
    }
}

bool HttpClient::setTransport(std::shared_ptr<Transport> transport) {
    if (stopped_ || !inFlight_.empty()) {
        ENG_LOGW("http", "the transport can only be replaced while nothing is in flight");
        return false;
    }
    if (transport_) transport_->stop();
    transport_ = std::move(transport);
    return true;
}

}  // namespace eng::net
