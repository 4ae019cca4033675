#pragma once
// A transport for unit tests: replies scripted by method and URL path,
// delivered after a set number of frames (1 by default), and every request
// recorded. Nothing leaves the process. Main thread only.
#include <cstdint>
#include <deque>
#include <map>
#include <string>
#include <utility>
#include <vector>

#include "engine/net/transport.h"

namespace eng::net {

class FakeTransport final : public Transport {
public:
    struct Reply {
        long status = 200;
        std::string body;
        // Not HttpError::None: a transport failure (status ignored).
        HttpError error = HttpError::None;
        std::string errorText;
        int frames = 1;
        // Kept in flight, unanswered, until releaseHeld.
        bool held = false;
    };

    struct Recorded {
        uint64_t id = 0;
        HttpMethod method = HttpMethod::Get;
        std::string url;
        std::string path;
        std::vector<std::pair<std::string, std::string>> headers;
        std::string body;
        std::string tag;
        uint64_t frame = 0;
    };

    // Queues a reply for the requests of this method and path (the URL's
    // path, without the query). Replies are used in order; the last one
    // stays for every later request.
    void reply(HttpMethod method, const std::string& path, Reply reply);
    // Shorthand for a status and a body.
    void reply(HttpMethod method, const std::string& path, long status, std::string body,
               int frames = 1);
    // Answers every held request with r; returns how many.
    size_t releaseHeld(Reply r);
    // An unscripted request gets this (default: 404, empty body).
    void setDefaultReply(Reply r) { fallback_ = std::move(r); }

    const std::vector<Recorded>& requests() const { return requests_; }
    std::vector<Recorded> requests(HttpMethod method, const std::string& path) const;
    size_t heldCount() const { return held_.size(); }
    bool isStopped() const { return stopped_; }

    void start(uint64_t id, const HttpRequest& request, Done done) override;
    void cancel(uint64_t id) override;
    void stop() override;

private:
    static void answer(uint64_t id, const Reply& r, const Done& done);

    std::map<std::pair<HttpMethod, std::string>, std::deque<Reply>> script_;
    Reply fallback_{404, {}, HttpError::None, {}, 1, false};
    std::vector<Recorded> requests_;
    std::vector<std::pair<uint64_t, Done>> held_;
    bool stopped_ = false;
};

}  // namespace eng::net
