/*
 * Answers requests from a script without any network. start records the request, picks a reply and
 * calls Done before returning, passing the delay on as delayFrames instead of waiting; a held
 * reply parks the Done in held_ until releaseHeld, cancel or stop.
 */
#include "engine/net/fake_transport.h"

#include <algorithm>

#include "engine/base/call_log.h"
#include "engine/base/log.h"
#include "engine/net/form.h"

namespace eng::net {

void FakeTransport::reply(HttpMethod method, const std::string& path, Reply r) {
    script_[{method, path}].push_back(std::move(r));
}

void FakeTransport::reply(HttpMethod method, const std::string& path, long status, std::string body,
                          int frames) {
    Reply r;
    r.status = status;
    r.body = std::move(body);
    r.frames = frames;
    reply(method, path, std::move(r));
}

void FakeTransport::answer(uint64_t id, const Reply& r, const Done& done) {
    TransportReply out;
    out.error = r.error;
    // A failure carries neither status nor body, even if the script set them: a Timeout reply left
    // at the default status 200 arrives with 0.
    out.status = r.error == HttpError::None ? r.status : 0;
    out.body = r.error == HttpError::None ? r.body : std::string();
    out.errorText = r.errorText;
    out.delayFrames = r.frames;
    done(id, std::move(out));
}

void FakeTransport::start(uint64_t id, const HttpRequest& request, Done done) {
    Recorded rec;
    rec.id = id;
    rec.method = request.method;
    rec.url = request.url;
    auto parts = splitUrl(request.url);
    rec.path = parts ? parts->path : std::string();
    rec.headers = request.headers;
    rec.body = request.body;
    rec.tag = request.tag;
    rec.frame = currentFrame();
    // Recorded before the stopped check, so requests made after stop are listed too.
    requests_.push_back(rec);

    if (stopped_) {
        Reply r;
        r.error = HttpError::Stopped;
        r.errorText = "transport stopped";
        answer(id, r, done);
        return;
    }
    Reply r = fallback_;
    auto it = script_.find({rec.method, rec.path});
    if (it != script_.end() && !it->second.empty()) {
        r = it->second.front();
        // The last reply stays in place. After 500 and 200 are scripted, the first request gets
        // 500 and later ones 200. A reply added once only 200 is left comes into use after 200 has
        // been given once more.
        if (it->second.size() > 1) it->second.pop_front();
    } else {
        ENG_LOGI("http", "fake transport: no reply scripted for %s %s", methodName(rec.method),
                 rec.path.c_str());
    }
    if (r.held) {
        // Only the Done is kept; the reply given to releaseHeld supplies the content and delay.
        held_.emplace_back(id, std::move(done));
        return;
    }
    answer(id, r, done);
}

size_t FakeTransport::releaseHeld(Reply r) {
    r.held = false;
    // Emptied before answering, so a Done that starts another held request adds to held_ and not
    // to the list being walked.
    auto held = std::move(held_);
    held_.clear();
    for (auto& [id, done] : held) answer(id, r, done);
    return held.size();
}

std::vector<FakeTransport::Recorded> FakeTransport::requests(HttpMethod method,
                                                             const std::string& path) const {
    std::vector<Recorded> out;
    for (const auto& r : requests_)
        if (r.method == method && r.path == path) out.push_back(r);
    return out;
}

// Forgets a held request without calling its Done; one already answered is unaffected.
void FakeTransport::cancel(uint64_t id) {
    held_.erase(
        std::remove_if(held_.begin(), held_.end(), [&](const auto& h) { return h.first == id; }),
        held_.end());
}

void FakeTransport::stop() {
    stopped_ = true;
    held_.clear();
}

}  // namespace eng::net
