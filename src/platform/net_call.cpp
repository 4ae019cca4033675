/*
 * Sends signed form POSTs to the game server and routes each answer to the callback waiting under
 * its tag. call() registers a pending entry first, then hands the request to the HTTP client or,
 * without a host or key, posts a failure to the main queue. Both ways end in finish(), which
 * compares serials before dealWithCallBack() erases the entry and runs the callback. The pending
 * map is static and has no lock, so all of this must stay on the main thread.
 */
#include "platform/net_call.h"

#include <rapidjson/document.h>

#include "engine/base/log.h"
#include "engine/core/engine.h"
#include "engine/format/json.h"
#include "engine/net/form.h"
#include "engine/net/http_client.h"
#include "platform/md5.h"
#include "platform/server_config.h"
#include "util/utils.h"

namespace {

constexpr const char* kTag = "rpc";

}  // namespace

std::map<std::string, NetCall::Pending> NetCall::callBackMap_;
uint64_t NetCall::nextSerial_ = 1;

std::string NetCall::sign(const std::string& key, int64_t t) {
    return zib::md5Hex(key + zib::to_string(t));
}

void NetCall::call(const std::string& model, const std::string& func, const std::string& argsStr,
                   Callback callback, const std::string& db) {
    const std::string tag = model + func;
    eng::Engine* engine = eng::Engine::current();
    if (!engine) {
        ENG_LOGE(kTag, "%s: no engine; not sent", tag.c_str());
        return;
    }
    // A refused call drops its callback unrun, with only the log line to tell; isPending answers
    // beforehand.
    if (callBackMap_.count(tag)) {
        ENG_LOGW(kTag, "%s: a call is pending under this tag; this one is not sent", tag.c_str());
        return;
    }
    // Registered before the configuration check, so a call that cannot be sent also holds its tag
    // until its failure is delivered.
    Pending& pending = callBackMap_[tag];
    pending.callback = std::move(callback);
    pending.serial = nextSerial_++;
    const uint64_t serial = pending.serial;

    const zib::ServerConfig& config = zib::ServerConfig::current();
    if (config.host.empty() || config.key.empty()) {
        ENG_LOGW(kTag, "%s: no game server %s configured; not sent", tag.c_str(),
                 config.host.empty() ? "host" : "signing key");
        // Posted rather than called here, because a callback must not run inside the call that
        // registered it.
        failLater(tag, serial);
        return;
    }

    // One clock reading feeds both the signature and the "key" field; two readings could differ,
    // and the signature would then not match the time sent beside it.
    const int64_t t = zib::getLocalTime();
    const std::string key = zib::to_string(t);
    // Every value is percent-encoded: argument texts come from the player
    // (gift codes, names) and must not add or override fields.
    eng::net::HttpRequest request;
    request.url = config.url(kPath);
    request.method = eng::net::HttpMethod::Post;
    request.headers.emplace_back("Content-Type", "application/x-www-form-urlencoded");
    request.body = eng::net::formEncode({
        {"db", db.empty() ? config.db : db},
        {"pass", sign(config.key, t)},
        {"key", key},
        {"model", model},
        {"func", func},
        {"argsStr", argsStr},
    });
    request.tag = tag;
    request.maxBodyBytes = kMaxReplyBytes;
    // Captures copies of tag and serial, not the pending entry, which may be erased before the
    // answer arrives.
    request.completion = [tag, serial](eng::net::HttpResponse* response) {
        onHttpComplete(tag, serial, response);
    };
    ENG_LOGD(kTag, "%s sent", tag.c_str());
    pending.request = engine->http().send(std::move(request));
}

void NetCall::releaseCallback(const std::string& model, const std::string& func) {
    auto it = callBackMap_.find(model + func);
    if (it == callBackMap_.end()) return;
    // The id is copied out and the entry erased before cancelling, so a completion caused by the
    // cancel finds nothing to run.
    uint64_t request = it->second.request;
    callBackMap_.erase(it);
    if (eng::Engine* engine = eng::Engine::current(); engine && request != 0)
        engine->http().cancel(request);
}

bool NetCall::isPending(const std::string& model, const std::string& func) {
    return callBackMap_.count(model + func) != 0;
}

void NetCall::dealWithCallBack(const std::string& tag, int code, const std::string& body) {
    auto it = callBackMap_.find(tag);
    if (it == callBackMap_.end()) return;
    // Moved out before the erase: a callback that calls again under this tag adds a new entry,
    // which an erase after the callback would remove.
    Callback callback = std::move(it->second.callback);
    callBackMap_.erase(it);
    if (callback) callback(code, body);
}

void NetCall::finish(const std::string& tag, uint64_t serial, int code, const std::string& body) {
    auto it = callBackMap_.find(tag);
    // Released meanwhile, perhaps with a newer call under the same tag: this
    // answer is not that call's.
    if (it == callBackMap_.end() || it->second.serial != serial) return;
    dealWithCallBack(tag, code, body);
}

void NetCall::failLater(const std::string& tag, uint64_t serial) {
    // The serial travels along, so a release or a newer call before the queue runs silences this
    // failure.
    eng::Engine::get().mainQueue().post([tag, serial] { finish(tag, serial, 1, {}); });
}

void NetCall::onHttpComplete(const std::string& tag, uint64_t serial,
                             eng::net::HttpResponse* response) {
    if (!response) {
        ENG_LOGW(kTag, "%s: no response (the HTTP client shut down)", tag.c_str());
        finish(tag, serial, 1, {});
        return;
    }
    if (!response->succeeded()) {
        ENG_LOGW(kTag, "%s failed: %s", tag.c_str(), response->error().c_str());
        finish(tag, serial, 1, {});
        return;
    }
    // Every caller reads members of a JSON object; anything else (an error
    // page answered with 200, say, or a hostile reply) is a failure, not an
    // empty success.
    rapidjson::Document doc;
    std::string why;
    // IsObject is asked only after a successful parse. The document serves as a check alone; the
    // callback receives the reply text unchanged.
    if (!eng::json::parse(response->body(), doc, kMaxReplyBytes, &why) || !doc.IsObject()) {
        ENG_LOGW(kTag, "%s: the reply is not a JSON object (%zu bytes%s%s)", tag.c_str(),
                 response->body().size(), why.empty() ? "" : ": ", why.c_str());
        finish(tag, serial, 1, {});
        return;
    }
    finish(tag, serial, 0, response->body());
}
