#pragma once
// Remote-procedure calls to the game server: a signed form POST to the RPC
// entry whose reply text goes to a callback registered under the tag
// model + func. Main thread only; callbacks run on the main thread on a later
// frame than their call, never inside it.
//
// At most one call per tag is pending. A call made while one is pending under
// its tag is neither registered nor sent, so a double tap cannot, say, redeem
// a gift code twice. An owner that goes away releases its tag
// (releaseCallback), which also cancels the request: a late reply then finds
// nothing to call.
#include <cstddef>
#include <cstdint>
#include <functional>
#include <map>
#include <string>

namespace eng::net {
class HttpResponse;
}

class NetCall {
public:
    // code 0: the server answered 2xx with a JSON object, body is its text;
    // code 1: any failure (no connection, time-out, another status, a body
    // that is not a JSON object, nests too deep or is longer than
    // kMaxReplyBytes, no server or key configured), body empty.
    using Callback = std::function<void(int code, const std::string& body)>;

    static constexpr const char* kPath = "/tarnoque/rpc/rpc_apienter.php";
    // A longer reply is a failure; the transfer stops once it is passed.
    static constexpr size_t kMaxReplyBytes = size_t(4) << 20;

    // Sends model.func(argsStr) unless a call under the tag is pending. db
    // empty: the configured default (ServerConfig::db).
    static void call(const std::string& model, const std::string& func, const std::string& argsStr,
                     Callback callback, const std::string& db = "");
    // Forgets the pending callback of the tag and cancels its request.
    static void releaseCallback(const std::string& model, const std::string& func);
    // Runs and erases the pending callback of tag with (code, body); nothing
    // when none is pending. The callback is erased before it runs, so it may
    // call again under its own tag.
    static void dealWithCallBack(const std::string& tag, int code, const std::string& body);

    static bool isPending(const std::string& model, const std::string& func);
    // Drops every pending callback unrun; for the end of an engine (each
    // test runs its own).
    static void reset() { callBackMap_.clear(); }
    static size_t pendingCount() { return callBackMap_.size(); }

    // The signature of a request made at Unix time t: the MD5 of the key
    // text followed by the decimal text of t. Never logged.
    static std::string sign(const std::string& key, int64_t t);

private:
    struct Pending {
        Callback callback;
        // Tells this call's completion from one of an earlier call under the
        // same tag that was released.
        uint64_t serial = 0;
        // The HTTP client's id of the request; 0 when none was sent.
        uint64_t request = 0;
    };

    // The completion of the request sent for (tag, serial); response null when
    // the HTTP client was shut down first.
    static void onHttpComplete(const std::string& tag, uint64_t serial,
                               eng::net::HttpResponse* response);
    static void finish(const std::string& tag, uint64_t serial, int code, const std::string& body);
    static void failLater(const std::string& tag, uint64_t serial);

    static std::map<std::string, Pending> callBackMap_;
    static uint64_t nextSerial_;
};
