/*
 * Keeps the game server's time and works out "now" from it. requestNetTime sends the request and
 * onHttpComplete receives its end: a plausible reply is stored with the monotonic reading of that
 * moment, the waiting callback runs and the outcome is announced on the event hub.
 * getCurrentTimestamp then adds the seconds elapsed since. The clock values are static, while the
 * in-flight flag, callback, tip and serial belong to the object. A failed request leaves the
 * stored time alone.
 */
#include "platform/net_time.h"

#include <charconv>
#include <ctime>

#include "engine/base/log.h"
#include "engine/core/engine.h"
#include "engine/net/http_client.h"
#include "gui/action_caster.h"
#include "platform/server_config.h"

namespace zib {
namespace {

constexpr const char* kTag = "nettime";

bool isSpace(char c) {
    return c == ' ' || c == '\t' || c == '\r' || c == '\n';
}

// Reads a non-negative decimal number that fills text; false otherwise.
template <typename T>
bool readNumber(std::string_view text, T& out) {
    // Refuses a minus sign, which from_chars would accept for a signed type.
    if (text.empty() || text[0] < '0' || text[0] > '9') return false;
    auto [p, ec] = std::from_chars(text.data(), text.data() + text.size(), out);
    // The number must end where the text ends: "12a" stops at the "a" and is refused, and so is a
    // value too large for T.
    return ec == std::errc() && p == text.data() + text.size();
}

void announce(int* failed) {
    // failed points into the frame of onHttpComplete, so a listener must not keep the pointer.
    if (eng::Engine* engine = eng::Engine::current())
        engine->eventHub().dispatchCustom(NetTime::kUpdateEvent, failed);
}

}  // namespace

int64_t NetTime::serverTime = 0;
int64_t NetTime::startClock = 0;
int64_t NetTime::_lastUpdate = 0;
int64_t NetTime::lastRequireClock = 0;

NetTime* NetTime::create() {
    return eng::createAuto<NetTime>();
}

uint64_t NetTime::requestNetTime(Callback callback, const std::string& tipText) {
    if (requesting_) return 0;
    eng::Engine* engine = eng::Engine::current();
    if (!engine) {
        ENG_LOGE(kTag, "no engine; the server time is not asked");
        return 0;
    }
    tipText_ = tipText;
    callback_ = std::move(callback);
    const ServerConfig& config = ServerConfig::current();
    // Only a warning: the request still goes to the HTTP client, and whatever comes of it is
    // handled in onHttpComplete like any other answer.
    if (config.host.empty()) ENG_LOGW(kTag, "no game server configured");

    eng::net::HttpRequest request;
    request.url = config.url(kPath);
    request.method = eng::net::HttpMethod::Get;
    request.tag = kRequestTag;
    request.maxBodyBytes = kMaxReplyBytes;
    // Incremented before use, so the first ticket is 1 and 0 stays free to mean that nothing was
    // asked.
    const uint64_t serial = ++serial_;
    // The retain below keeps this object alive until the completion runs:
    // the HTTP client runs every completion once, with null when it shuts
    // down first.
    request.completion = [this, serial](eng::net::HttpResponse* response) {
        onHttpComplete(serial, response);
    };
    retain();
    requesting_ = true;
    lastRequireClock = engine->clock().monotonicMillis();
    engine->http().send(std::move(request));
    return serial;
}

bool NetTime::stop(uint64_t ticket) {
    if (ticket == 0 || ticket != serial_ || !requesting_) return false;
    stop();
    return true;
}

void NetTime::stop() {
    // requesting_ stays true here, so no second request starts before this one's completion.
    callback_ = nullptr;
    tipText_.clear();
}

void NetTime::resetNetTime() {
    // requestNetTime sets this again when it sends. With a request already in flight nothing new
    // is sent, and that earlier reply supplies the time.
    lastRequireClock = 0;
    serverTime = 0;
    requestNetTime(nullptr, "");
    if (eng::Engine* engine = eng::Engine::current())
        engine->eventHub().dispatchCustom(kResetEvent, nullptr);
}

void NetTime::onHttpComplete(uint64_t serial, eng::net::HttpResponse* response) {
    const bool latest = serial == serial_;
    // Cleared before the callback runs, so the callback may ask for the time again.
    if (latest) requesting_ = false;
    int failed = -1;

    std::optional<int64_t> time;
    if (!response) {
        ENG_LOGW(kTag, "no response (the HTTP client shut down)");
    } else if (!response->succeeded()) {
        ENG_LOGW(kTag, "response failed: %s", response->error().c_str());
    } else if (!(time = parseServerTime(response->body()))) {
        // An error page answered with 200, say: the last known time stays.
        ENG_LOGW(kTag, "response failed: the reply (%zu bytes) is not a plausible server time",
                 response->body().size());
    }

    if (time) {
        eng::Engine& engine = eng::Engine::get();
        // Stored before the callback and the announcement, so both already see the new time.
        serverTime = *time;
        startClock = engine.clock().monotonicMillis();
        _lastUpdate = engine.clock().unixMicros();
        Callback callback;
        // The swap empties callback_ first; a callback that starts a new request can then store
        // another one without it being lost.
        if (latest) callback.swap(callback_);
        if (callback) callback();
        announce(nullptr);
    } else {
        // A shut-down client is the end of the run: no tip then.
        if (response && latest && !tipText_.empty())
            ActionCaster::instance()->castPromptTips(tipText_);
        announce(&failed);
    }
    // Last: this may be the final reference.
    release();
}

int64_t NetTime::getCurrentTimestamp() {
    if (serverTime == 0) return 0;
    eng::Engine* engine = eng::Engine::current();
    if (!engine) return serverTime;
    // Whole seconds only: with startClock at 5000 and the clock at 7900, 2900 / 1000 adds 2. A
    // negative difference counts as 0, so the result is not below the stored time.
    int64_t elapsed = (engine->clock().monotonicMillis() - startClock) / 1000;
    return serverTime + (elapsed > 0 ? elapsed : 0);
}

int64_t NetTime::getCurrentRefreshTimestamp() {
    int64_t now = getCurrentTimestamp();
    // 0 has to stay 0, or an unknown time would look like 28800. Dividing the result by 86400
    // gives the UTC+8 day: 16:00 UTC is 57600 seconds into its day, and 57600 + 28800 = 86400
    // begins the next one.
    return now == 0 ? 0 : now + kRefreshOffset;
}

std::optional<int64_t> NetTime::parseServerTime(std::string_view body) {
    while (!body.empty() && isSpace(body.front())) body.remove_prefix(1);
    while (!body.empty() && isSpace(body.back())) body.remove_suffix(1);
    int64_t t = 0;
    if (!readNumber(body, t) || t < kEarliest || t >= kLatest) return std::nullopt;
    return t;
}

int64_t NetTime::strtotime(const std::string& text) {
    // "%d-%d-%d %d:%d:%d": six numbers with the separators between them.
    static const char kSeparators[] = {'-', '-', ' ', ':', ':'};
    int fields[6] = {};
    std::string_view rest = text;
    // Each round takes a run of digits and then the separator due after it. An empty run fails in
    // readNumber, so "2024--1" is refused. Text after the sixth number is not looked at.
    for (int i = 0; i < 6; ++i) {
        size_t end = 0;
        while (end < rest.size() && rest[end] >= '0' && rest[end] <= '9') ++end;
        if (!readNumber(rest.substr(0, end), fields[i])) {
            ENG_LOGW(kTag, "strtotime: '%s' is not a date and time", text.c_str());
            return 0;
        }
        rest.remove_prefix(end);
        if (i < 5) {
            if (rest.empty() || rest.front() != kSeparators[i]) {
                ENG_LOGW(kTag, "strtotime: '%s' is not a date and time", text.c_str());
                return 0;
            }
            rest.remove_prefix(1);
        }
    }
    // std::tm counts years from 1900 and months from 0, so 2024-03 becomes 124 and 2. mktime
    // carries fields that are out of range: 2024-02-30 comes out as 1 March.
    std::tm tm{};
    tm.tm_year = fields[0] - 1900;
    tm.tm_mon = fields[1] - 1;
    tm.tm_mday = fields[2];
    tm.tm_hour = fields[3];
    tm.tm_min = fields[4];
    tm.tm_sec = fields[5];
    // Negative lets mktime work out whether daylight saving applies on that date.
    tm.tm_isdst = -1;
    std::time_t t = std::mktime(&tm);
    return t == static_cast<std::time_t>(-1) ? 0 : static_cast<int64_t>(t);
}

// Resets the static clock values only. A request still in flight keeps its object and callback,
// and its reply would store a time again.
void NetTime::forget() {
    serverTime = 0;
    startClock = 0;
    _lastUpdate = 0;
    lastRequireClock = 0;
}

}  // namespace zib
