/*
 * Runs HTTP requests through libcurl on a worker thread. start checks the URL, builds a complete
 * Transfer on the calling thread and puts it in incoming_; run picks it up, drives it and calls
 * its Done on the worker. cancel and stop leave a note under mutex_ and wake the worker, the one
 * thread that touches active transfers. A request that fails inside start gets its Done at once,
 * before start returns, while a transfer the worker drops for a cancel or a stop gets none.
 */
#include "engine/net/curl_transport.h"

#include <arpa/inet.h>
#include <curl/curl.h>
#include <netinet/in.h>
#include <sys/socket.h>

#include <algorithm>
#include <cstring>
#include <map>

#include "engine/base/log.h"
#include "engine/net/form.h"

namespace eng::net {

// Everything one request needs until it ends. curl keeps raw pointers to this object and to its
// error buffer, so it lives behind a unique_ptr and must not change address.
struct CurlTransport::Transfer {
    uint64_t id = 0;
    Done done;
    CURL* easy = nullptr;
    CURLU* url = nullptr;
    curl_slist* headers = nullptr;
    std::string body;
    size_t maxBody = 0;
    // The body passed maxBody: the write callback stopped the transfer.
    bool tooLarge = false;
    char errorBuffer[CURL_ERROR_SIZE] = {};
    // Points into the transport, as socketsOpened does; both stay valid because the destructor
    // joins the worker before the members go.
    const Settings* settings = nullptr;
    std::atomic<uint64_t>* socketsOpened = nullptr;

    ~Transfer() {
        // The easy handle goes first, since it still refers to the URL handle and the header list,
        // which curl does not copy.
        if (easy) curl_easy_cleanup(easy);
        if (url) curl_url_cleanup(url);
        if (headers) curl_slist_free_all(headers);
    }
};

namespace {

// curl_global_init must finish before other curl calls; call_once ensures that when several
// transports are made.
void initCurlOnce() {
    static std::once_flag once;
    std::call_once(once, [] { curl_global_init(CURL_GLOBAL_DEFAULT); });
}

size_t writeBody(char* data, size_t size, size_t count, void* user) {
    auto* t = static_cast<CurlTransport::Transfer*>(user);
    const size_t n = size * count;
    // The body never exceeds maxBody, so the subtraction cannot wrap. With a cap of 100 and 90
    // bytes held, a chunk of 10 fits and one of 11 stops the transfer. This also catches replies
    // that declare no length.
    if (n > t->maxBody - t->body.size()) {
        // Nothing more is read of a reply too long to use: curl stops the
        // transfer when fewer bytes are taken than it handed over.
        t->tooLarge = true;
        return 0;
    }
    t->body.append(data, n);
    return n;
}

bool isLoopbackAddress(const curl_sockaddr* a) {
    if (a->family == AF_INET) {
        const auto* in = reinterpret_cast<const sockaddr_in*>(&a->addr);
        return ntohl(in->sin_addr.s_addr) == INADDR_LOOPBACK;
    }
    if (a->family == AF_INET6) {
        const auto* in6 = reinterpret_cast<const sockaddr_in6*>(&a->addr);
        return IN6_IS_ADDR_LOOPBACK(&in6->sin6_addr);
    }
    return false;
}

// curl calls this with the resolved address, so the check sees where the connection really goes,
// not the name in the URL. A refusal reaches the caller as a failed connection and is not counted.
curl_socket_t openSocket(void* user, curlsocktype, curl_sockaddr* address) {
    auto* t = static_cast<CurlTransport::Transfer*>(user);
    if (t->settings->loopbackOnly && !isLoopbackAddress(address)) {
        ENG_LOGE("http",
                 "refused a connection to a non-loopback address (loopback-only transport)");
        return CURL_SOCKET_BAD;
    }
    t->socketsOpened->fetch_add(1);
    return socket(address->family, address->socktype, address->protocol);
}

// Only failures of the transfer itself are errors here: a 404 or 500 reply is CURLE_OK and arrives
// as None with its status. Timeout covers both the connect and the total limit.
HttpError classify(CURLcode code) {
    switch (code) {
        case CURLE_OK:
            return HttpError::None;
        case CURLE_OPERATION_TIMEDOUT:
            return HttpError::Timeout;
        case CURLE_COULDNT_CONNECT:
        case CURLE_COULDNT_RESOLVE_HOST:
        case CURLE_COULDNT_RESOLVE_PROXY:
            return HttpError::Connect;
        case CURLE_PEER_FAILED_VERIFICATION:
        case CURLE_SSL_CONNECT_ERROR:
        case CURLE_SSL_CERTPROBLEM:
        case CURLE_SSL_CIPHER:
        case CURLE_SSL_CACERT_BADFILE:
        case CURLE_SSL_ISSUER_ERROR:
        case CURLE_SSL_PINNEDPUBKEYNOTMATCH:
        case CURLE_SSL_INVALIDCERTSTATUS:
            return HttpError::Tls;
        default:
            return HttpError::Transport;
    }
}

// curl returns an IPv6 host in brackets, so "[::1]" becomes "::1" for the loopback check. A null
// host becomes empty text.
std::string hostWithoutBrackets(const char* host) {
    std::string h = host ? host : "";
    if (h.size() >= 2 && h.front() == '[' && h.back() == ']') h = h.substr(1, h.size() - 2);
    return h;
}

}  // namespace

CurlTransport::CurlTransport() : CurlTransport(Settings{}) {}

CurlTransport::CurlTransport(Settings settings) : settings_(std::move(settings)) {
    initCurlOnce();
}

CurlTransport::~CurlTransport() {
    stop();
}

void CurlTransport::start(uint64_t id, const HttpRequest& request, Done done) {
    // The client logs the failure when it delivers it.
    auto fail = [&](HttpError error, std::string text) {
        TransportReply reply;
        reply.error = error;
        reply.errorText = std::move(text);
        done(id, std::move(reply));
    };
    bool stopped;
    {
        std::lock_guard<std::mutex> lock(mutex_);
        stopped = stopping_ || stopped_;
    }
    // Without this check a start after stop would find no joinable worker and launch a new one.
    if (stopped) {
        fail(HttpError::Stopped, "transport stopped");
        return;
    }

    auto t = std::make_unique<Transfer>();
    t->id = id;
    t->settings = &settings_;
    t->maxBody = request.maxBodyBytes;
    t->socketsOpened = &socketsOpened_;
    // The URL is parsed once, by curl, and that parse is what it connects
    // to: the host checked here is the host used.
    t->url = curl_url();
    // With no flags curl does not guess a scheme, so a URL without one is refused here.
    if (!t->url || curl_url_set(t->url, CURLUPART_URL, request.url.c_str(), 0) != CURLUE_OK) {
        fail(HttpError::Refused, "not a valid URL");
        return;
    }
    char* scheme = nullptr;
    char* host = nullptr;
    curl_url_get(t->url, CURLUPART_SCHEME, &scheme, 0);
    curl_url_get(t->url, CURLUPART_HOST, &host, 0);
    std::string schemeText = scheme ? scheme : "";
    std::string hostText = hostWithoutBrackets(host);
    // Both strings belong to curl and were copied above; curl_free accepts null.
    curl_free(scheme);
    curl_free(host);
    if (schemeText != "http" && schemeText != "https") {
        fail(HttpError::Refused, "only http and https are allowed");
        return;
    }
    if (schemeText == "http" && !isLoopbackHost(hostText)) {
        fail(HttpError::Refused, "plain http is allowed only to a loopback host");
        return;
    }

    t->easy = curl_easy_init();
    if (!t->easy) {
        fail(HttpError::Transport, "could not make a transfer");
        return;
    }
    CURL* e = t->easy;
    curl_easy_setopt(e, CURLOPT_CURLU, t->url);
    curl_easy_setopt(e, CURLOPT_PROTOCOLS_STR, "http,https");
    // A redirect therefore comes back as an ordinary reply with its 3xx status.
    curl_easy_setopt(e, CURLOPT_FOLLOWLOCATION, 0L);
    curl_easy_setopt(e, CURLOPT_PROXY, "");
    // Keeps curl from using signals for timeouts, which do not mix with transfers on a worker
    // thread.
    curl_easy_setopt(e, CURLOPT_NOSIGNAL, 1L);
    curl_easy_setopt(e, CURLOPT_CONNECTTIMEOUT_MS, settings_.connectTimeoutMs);
    curl_easy_setopt(e, CURLOPT_TIMEOUT_MS, settings_.totalTimeoutMs);
    curl_easy_setopt(e, CURLOPT_SSL_VERIFYPEER, 1L);
    curl_easy_setopt(e, CURLOPT_SSL_VERIFYHOST, 2L);
    if (!settings_.caFile.empty()) {
        curl_easy_setopt(e, CURLOPT_CAINFO, settings_.caFile.c_str());
        // Clears the default certificate directory, so that only the configured file is trusted.
        curl_easy_setopt(e, CURLOPT_CAPATH, static_cast<char*>(nullptr));
    }
    curl_easy_setopt(e, CURLOPT_OPENSOCKETFUNCTION, &openSocket);
    curl_easy_setopt(e, CURLOPT_OPENSOCKETDATA, t.get());
    // A declared length over the cap is refused before the body comes.
    curl_easy_setopt(e, CURLOPT_MAXFILESIZE_LARGE, static_cast<curl_off_t>(request.maxBodyBytes));
    curl_easy_setopt(e, CURLOPT_WRITEFUNCTION, &writeBody);
    curl_easy_setopt(e, CURLOPT_WRITEDATA, t.get());
    curl_easy_setopt(e, CURLOPT_ERRORBUFFER, t->errorBuffer);
    curl_easy_setopt(e, CURLOPT_PRIVATE, t.get());
    for (const auto& [name, value] : request.headers)
        t->headers = curl_slist_append(t->headers, (name + ": " + value).c_str());
    // No "Expect: 100-continue" pause before larger bodies.
    t->headers = curl_slist_append(t->headers, "Expect:");
    // curl keeps the pointer without copying the list, so the Transfer owns it until the easy
    // handle is gone.
    curl_easy_setopt(e, CURLOPT_HTTPHEADER, t->headers);
    if (request.method == HttpMethod::Post) {
        curl_easy_setopt(e, CURLOPT_POST, 1L);
        // The size first, so bodies holding zero bytes are copied whole.
        curl_easy_setopt(e, CURLOPT_POSTFIELDSIZE_LARGE,
                         static_cast<curl_off_t>(request.body.size()));
        // Copied because the request belongs to the caller and the transfer runs after start has
        // returned.
        curl_easy_setopt(e, CURLOPT_COPYPOSTFIELDS, request.body.data());
    } else {
        curl_easy_setopt(e, CURLOPT_HTTPGET, 1L);
    }

    if (!worker_.joinable()) {
        // The worker and its multi handle start with the first request; both
        // are touched here only on the main thread, before the thread exists.
        multi_ = curl_multi_init();
        if (!multi_) {
            fail(HttpError::Transport, "could not start the HTTP worker");
            return;
        }
        worker_ = std::thread([this] { run(); });
    }
    // Moved only now: fail calls the local done, so no failure path may follow this line.
    t->done = std::move(done);
    {
        std::lock_guard<std::mutex> lock(mutex_);
        incoming_.push_back(std::move(t));
    }
    // Ends the worker's poll early, so the request does not wait out the poll timeout.
    curl_multi_wakeup(multi_);
}

// Only queues the id, so a transfer finishing at that moment may still call its Done after this
// returns. An id that is unknown or already finished is ignored by the worker.
void CurlTransport::cancel(uint64_t id) {
    {
        std::lock_guard<std::mutex> lock(mutex_);
        if (!worker_.joinable()) return;
        cancelled_.push_back(id);
    }
    curl_multi_wakeup(multi_);
}

// Waits for the worker, including a Done it is running, so it must not be called from a Done on
// that thread. A second call returns at once.
void CurlTransport::stop() {
    {
        std::lock_guard<std::mutex> lock(mutex_);
        if (stopped_) return;
        stopping_ = true;
    }
    if (worker_.joinable()) {
        curl_multi_wakeup(multi_);
        // Joined without holding mutex_, which run takes every round; holding it would deadlock.
        // The multi handle is freed only after the join, because the worker uses it to the end.
        worker_.join();
    }
    std::lock_guard<std::mutex> lock(mutex_);
    incoming_.clear();
    cancelled_.clear();
    if (multi_) curl_multi_cleanup(multi_);
    multi_ = nullptr;
    stopped_ = true;
}

void CurlTransport::run() {
    CURLM* multi = multi_;
    std::map<CURL*, std::unique_ptr<Transfer>> active;
    auto drop = [&](CURL* easy) {
        curl_multi_remove_handle(multi, easy);
        active.erase(easy);
    };
    for (;;) {
        std::vector<std::unique_ptr<Transfer>> added;
        std::vector<uint64_t> cancelled;
        {
            std::lock_guard<std::mutex> lock(mutex_);
            if (stopping_) break;
            added.swap(incoming_);
            cancelled.swap(cancelled_);
        }
        // Added before the cancels are handled, so a request started and cancelled between two
        // rounds is found in active and dropped.
        for (auto& t : added) {
            CURL* easy = t->easy;
            curl_multi_add_handle(multi, easy);
            active.emplace(easy, std::move(t));
        }
        for (uint64_t id : cancelled) {
            for (auto& [easy, t] : active) {
                if (t->id == id) {
                    drop(easy);
                    // The erase has invalidated the loop's iterator, so the loop must end here.
                    break;
                }
            }
        }

        int running = 0;
        curl_multi_perform(multi, &running);
        int left = 0;
        while (CURLMsg* msg = curl_multi_info_read(multi, &left)) {
            if (msg->msg != CURLMSG_DONE) continue;
            CURL* easy = msg->easy_handle;
            auto it = active.find(easy);
            if (it == active.end()) continue;
            Transfer& t = *it->second;
            TransportReply reply;
            reply.error = classify(msg->data.result);
            // Checked before the general error, because a transfer stopped by writeBody ends as a
            // write error, which classify would report as Transport.
            if (t.tooLarge || msg->data.result == CURLE_FILESIZE_EXCEEDED) {
                reply.error = HttpError::TooLarge;
                reply.errorText =
                    "the reply is longer than " + std::to_string(t.maxBody) + " bytes";
            } else if (reply.error == HttpError::None) {
                long status = 0;
                curl_easy_getinfo(easy, CURLINFO_RESPONSE_CODE, &status);
                reply.status = status;
                reply.body = std::move(t.body);
            } else {
                reply.errorText =
                    t.errorBuffer[0] ? t.errorBuffer : curl_easy_strerror(msg->data.result);
            }
            // Done and id are taken out before drop destroys the Transfer. Done runs last and
            // without mutex_, so it may call start or cancel.
            Done done = std::move(t.done);
            uint64_t id = t.id;
            drop(easy);
            done(id, std::move(reply));
        }
        // Sleeps until there is socket activity, a curl timer, a wakeup or one second. A wakeup
        // sent before the poll begins is not lost: the poll then returns at once.
        curl_multi_poll(multi, nullptr, 0, 1000, nullptr);
    }
    // Stopping: the transfers still running end here, unanswered; the client
    // answers their owners itself.
    for (auto& [easy, t] : active) curl_multi_remove_handle(multi, easy);
    active.clear();
}

}  // namespace eng::net
