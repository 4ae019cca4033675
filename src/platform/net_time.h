#pragma once
// The server clock: asks the game server for its time once, then answers
// "now" as that time plus the time elapsed since the answer, measured on the
// engine's monotonic clock (moving the device's wall clock changes nothing).
// Day boundaries are counted in UTC+8 through getCurrentRefreshTimestamp.
//
// One instance, kept by the game context. While a request is in flight the
// object retains itself and releases on every completion. Every completion
// dispatches "EVENT_NETTIME_UPDAATE": null user data when a time was stored, a
// pointer to an int holding -1 when the request failed. Main thread only.
#include <cstddef>
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>

#include "engine/base/ref.h"

namespace eng::net {
class HttpResponse;
}

namespace zib {

class NetTime : public eng::Ref {
public:
    using Callback = std::function<void()>;

    static constexpr const char* kPath = "/tarnoque/utils/timeUtil2.php";
    static constexpr const char* kRequestTag = "webtime";
    // A server time is a short decimal number: a longer reply is a failure,
    // and no more of it is read.
    static constexpr size_t kMaxReplyBytes = 64;
    static constexpr const char* kUpdateEvent = "EVENT_NETTIME_UPDAATE";
    static constexpr const char* kResetEvent = "NetTimeReset";
    // Eight hours: the game counts days and hours in UTC+8.
    static constexpr int64_t kRefreshOffset = 28800;
    // A reply is believed only within these (2020-01-01 to 2100-01-01 UTC).
    static constexpr int64_t kEarliest = 1577836800;
    static constexpr int64_t kLatest = 4102444800;

    // Autoreleased.
    static NetTime* create();
    bool init() { return true; }

    // Asks the server unless a request is in flight (then both arguments are
    // ignored and 0 is returned). callback runs once, after a time was stored
    // (and is then let go, so it holds nothing of its owner longer); tipText
    // is shown when the request fails (empty: none). Returns the request's
    // ticket (never 0), which stop takes.
    uint64_t requestNetTime(Callback callback, const std::string& tipText);
    // Drops the callback and tip of the request with this ticket when it is
    // the one in flight; true when they were dropped. The request itself
    // stays in flight (no second one starts before its reply), and its reply
    // is stored and announced, calling nothing. Another owner's request is
    // left alone.
    bool stop(uint64_t ticket);
    // Drops whatever callback and tip are pending; for the end of an engine.
    void stop();
    // On return to the foreground: forgets the server time, asks again and
    // dispatches "NetTimeReset".
    void resetNetTime();
    bool isRequesting() const { return requesting_; }
    // The ticket of the request in flight, else of the last one; 0 before
    // the first.
    uint64_t lastTicket() const { return serial_; }

    // Server time now in Unix seconds; 0 while unknown.
    static int64_t getCurrentTimestamp();
    // getCurrentTimestamp + 28800, or 0 while unknown.
    static int64_t getCurrentRefreshTimestamp();
    // "Y-M-D h:m:s" read as local time, in Unix seconds; 0 when the text is
    // not of that form.
    static int64_t strtotime(const std::string& text);
    // A reply body as a server time: a decimal integer (white space around
    // it allowed) from kEarliest to before kLatest.
    static std::optional<int64_t> parseServerTime(std::string_view body);
    // Forgets the server time (no request); for the end of an engine.
    static void forget();

    // The last server time stored (0: unknown), the monotonic milliseconds
    // and the wall-clock microseconds when it was stored, and the monotonic
    // milliseconds of the last request (0 after a reset).
    static int64_t serverTime;
    static int64_t startClock;
    static int64_t _lastUpdate;
    static int64_t lastRequireClock;

private:
    void onHttpComplete(uint64_t serial, eng::net::HttpResponse* response);

    bool requesting_ = false;
    Callback callback_;
    std::string tipText_;
    // Of the latest request: an older one's reply (sent before a stop) runs
    // neither the callback nor the tip of the newer one.
    uint64_t serial_ = 0;
};

}  // namespace zib
