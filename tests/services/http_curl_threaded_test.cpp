// The HTTP client over libcurl, against servers the tests start on
// 127.0.0.1. The transports here refuse any other address at the socket too.
#include <gtest/gtest.h>

#include <chrono>
#include <condition_variable>
#include <cstdlib>
#include <mutex>
#include <optional>
#include <thread>

#include "engine/net/curl_transport.h"
#include "engine/net/form.h"
#include "engine/net/http_client.h"
#include "services/support/loopback_server.h"

namespace {

using eng::net::CurlTransport;
using eng::net::HttpError;
using eng::net::HttpMethod;
using eng::net::HttpRequest;
using eng::net::HttpResponse;
using services_test::LoopbackServer;
using services_test::stepUntil;

// What one completion saw.
struct Seen {
    // A counter rather than a flag, so a test can tell no completion (0), exactly one (1) and a
    // repeated one (2 or more) apart.
    int calls = 0;
    // Set when the completion was handed no response at all; the fields filled from the response
    // then keep their defaults.
    bool null = false;
    bool succeeded = false;
    HttpError error = HttpError::None;
    long status = 0;
    std::string body;
    std::string errorText;
    std::string tag;
    std::string url;
    uint64_t frame = 0;
    std::thread::id thread;
};

// The returned lambda holds a reference to seen, so seen must stay at the same address until the
// request has completed or can no longer complete. Tests with several requests size their vector
// of Seen before the first send for this reason.
HttpRequest::Completion recordInto(Seen& seen) {
    return [&seen](HttpResponse* r) {
        // The count, frame and thread are recorded ahead of the null check, so a completion called
        // with null still shows up in them.
        ++seen.calls;
        seen.frame = eng::currentFrame();
        seen.thread = std::this_thread::get_id();
        seen.null = r == nullptr;
        if (!r) return;
        seen.succeeded = r->succeeded();
        seen.error = r->errorCode();
        seen.status = r->status();
        // The strings are copied out, so the test can read them after the completion has returned.
        seen.body = r->body();
        seen.errorText = r->error();
        seen.tag = r->request().tag;
        seen.url = r->request().url;
    };
}

// A handler that holds its request until released (or 10 s pass).
class Stall {
public:
    // Runs on a server thread. The caller is counted before it blocks, so once waiting() reaches n
    // the test knows that n requests have arrived at their handlers.
    void wait() {
        std::unique_lock<std::mutex> lock(mutex_);
        ++waiting_;
        // The predicate is checked before sleeping, so a release that came first is not missed,
        // and a spurious wakeup goes back to sleep. The time limit keeps a failed test from
        // hanging.
        cv_.wait_for(lock, std::chrono::seconds(10), [this] { return released_; });
    }
    // A release is permanent: released_ never returns to false, so later waits pass straight
    // through and a second release changes nothing. TearDown relies on that after tests that have
    // already released.
    void release() {
        std::lock_guard<std::mutex> lock(mutex_);
        released_ = true;
        cv_.notify_all();
    }
    // The count never goes down. It tells how many waits have begun, not how many handlers are
    // still blocked.
    int waiting() {
        std::lock_guard<std::mutex> lock(mutex_);
        return waiting_;
    }

private:
    std::mutex mutex_;
    std::condition_variable cv_;
    bool released_ = false;
    int waiting_ = 0;
};

class CurlHttp : public ::testing::Test {
protected:
    // Stalled handlers are let go first, so that their server threads can finish before the server
    // is destroyed. A test that has already torn the app down comes through here again, and
    // teardown must then give 0 once more.
    void TearDown() override {
        stall.release();
        EXPECT_EQ(app.teardown(), 0);
    }

    void useTransport(CurlTransport::Settings settings = {}) {
        // Set after the caller's settings are taken, so no test can switch the loopback
        // restriction off through its argument.
        settings.loopbackOnly = true;
        // The fixture keeps its own pointer beside the client's, for tests that stop the transport
        // or read its socket count.
        transport = std::make_shared<CurlTransport>(settings);
        ASSERT_TRUE(http().setTransport(transport));
    }
    eng::net::HttpClient& http() { return app.engine().http(); }

    // Leaves the method at its default; the POST test sets method, body and headers on the result.
    // The completion refers to seen, so seen must outlive the request.
    HttpRequest get(const std::string& url, Seen& seen, const std::string& tag = "t") {
        HttpRequest r;
        r.url = url;
        r.tag = tag;
        r.completion = recordInto(seen);
        return r;
    }

    // Declared first, so it outlives the engine and its worker.
    Stall stall;
    // Members are destroyed in reverse order, so the app goes before the server and no engine is
    // left talking to a server that is gone.
    LoopbackServer server;
    eng_testing::HeadlessApp app;
    std::shared_ptr<CurlTransport> transport;
};

TEST_F(CurlHttp, PostBodyArrivesUnchangedAndCompletesOnTheMainThreadInALaterFrame) {
    // The handler writes the strings on a server thread while the test thread reads them later, so
    // both sides take this mutex.
    std::mutex mutex;
    std::string gotBody, gotType, gotHeader;
    server.server().Post("/tarnoque/rpc/rpc_apienter.php",
                         [&](const httplib::Request& req, httplib::Response& res) {
                             std::lock_guard<std::mutex> lock(mutex);
                             gotBody = req.body;
                             gotType = req.get_header_value("Content-Type");
                             gotHeader = req.get_header_value("X-Zib-Test");
                             res.set_content("{\"state\":1}", "application/json");
                         });
    ASSERT_TRUE(server.start());
    useTransport();

    // Form text, a zero byte, bytes that are not UTF-8, and UTF-8.
    const std::string body =
        eng::net::formEncode({{"db", "a&b=c"}, {"argsStr", "{\"k\": \"v w\"}"}}) +
        std::string("&raw=\0\xff\xfe", 9) + "\xe5\x90\x8d";
    Seen seen;
    HttpRequest req = get(server.url("/tarnoque/rpc/rpc_apienter.php"), seen, "GiftversionCheck");
    req.method = HttpMethod::Post;
    req.body = body;
    req.headers = {{"Content-Type", "application/x-www-form-urlencoded"}, {"X-Zib-Test", "yes"}};
    // The frame number does not move between this step and the send, so sentFrame is the frame the
    // request was sent in, and the completion must carry a greater one.
    app.step();
    const uint64_t sentFrame = eng::currentFrame();
    http().send(std::move(req));
    EXPECT_EQ(seen.calls, 0);  // never inside send

    ASSERT_TRUE(stepUntil(app, [&] { return seen.calls > 0; }));
    EXPECT_EQ(seen.calls, 1);
    EXPECT_GT(seen.frame, sentFrame);
    // stepUntil runs on the test's thread, so equal ids mean the completion was delivered by a
    // frame step and not by the transport's worker.
    EXPECT_EQ(seen.thread, std::this_thread::get_id());
    EXPECT_TRUE(seen.succeeded) << seen.errorText;
    EXPECT_EQ(seen.status, 200);
    EXPECT_EQ(seen.body, "{\"state\":1}");
    EXPECT_EQ(seen.tag, "GiftversionCheck");
    std::lock_guard<std::mutex> lock(mutex);
    // The comparison covers the full length, so a body cut at a zero byte fails. The nine bytes
    // taken from the literal are &raw= (5), a zero, two high bytes and the literal's own
    // terminator, so two zero bytes have to arrive.
    EXPECT_EQ(gotBody, body);
    EXPECT_EQ(gotType, "application/x-www-form-urlencoded");
    EXPECT_EQ(gotHeader, "yes");
}

TEST_F(CurlHttp, AStatusOutside2xxIsAFailureThatKeepsStatusAndBody) {
    // One pattern route serves all the cases: the digits in the path become both the status and
    // the page text, so /status/404 answers 404 with "page 404".
    server.server().Get(R"(/status/(\d+))",
                        [](const httplib::Request& req, httplib::Response& res) {
                            res.status = std::atoi(req.matches[1].str().c_str());
                            // A redirect elsewhere must not be followed.
                            if (res.status == 302)
                                res.set_header("Location", "http://192.0.2.1/elsewhere");
                            res.set_content("page " + req.matches[1].str(), "text/plain");
                        });
    ASSERT_TRUE(server.start());
    useTransport();
    struct Case {
        long status;
        bool succeeded;
    };
    // The 302 must come back as itself, a failure with its own page. Had the redirect been
    // followed, the status and body would be those of the other address, or there would be a
    // connection error.
    const Case cases[] = {{200, true}, {204, true}, {302, false}, {404, false}, {500, false}};
    // Sized once and never grown, because each completion keeps a reference to its element and a
    // reallocation would leave it dangling.
    std::vector<Seen> seen(std::size(cases));
    for (size_t i = 0; i < std::size(cases); ++i)
        http().send(get(server.url("/status/" + std::to_string(cases[i].status)), seen[i]));
    // The requests are in flight together and may finish in any order, so the loop waits until
    // every element has been called rather than for the last one sent.
    ASSERT_TRUE(stepUntil(app, [&] {
        for (auto& s : seen)
            if (!s.calls) return false;
        return true;
    }));
    for (size_t i = 0; i < std::size(cases); ++i) {
        SCOPED_TRACE(cases[i].status);
        EXPECT_EQ(seen[i].status, cases[i].status);
        EXPECT_EQ(seen[i].succeeded, cases[i].succeeded);
        EXPECT_EQ(seen[i].error, cases[i].succeeded ? HttpError::None : HttpError::Status);
        // A 204 reply has no body in HTTP, whatever text the handler sets, so there is nothing to
        // compare.
        if (cases[i].status != 204) {
            EXPECT_EQ(seen[i].body, "page " + std::to_string(cases[i].status));
        }
    }
}

// A reply longer than its request allows is a failure, and the transfer
// stops there: whether the length is declared up front or the body is sent
// in chunks without one.
TEST_F(CurlHttp, ABodyOverTheRequestsCapFailsAndIsNotReadFurther) {
    // 3 MiB against a cap of 1 MiB, so the limit is crossed with two thirds of the body still to
    // come.
    const std::string big(3u << 20, 'x');
    server.server().Get("/declared", [&](const httplib::Request&, httplib::Response& res) {
        res.set_content(big, "text/plain");
    });
    server.server().Get("/chunked", [&](const httplib::Request&, httplib::Response& res) {
        // The provider is called again and again with the number of bytes sent so far. At 64 KiB a
        // piece the whole body takes 48 calls, and the next one, at offset 3145728, ends the
        // stream.
        res.set_chunked_content_provider("text/plain", [&](size_t offset, httplib::DataSink& sink) {
            if (offset >= big.size()) {
                sink.done();
                return true;
            }
            // The result of the write is passed on, so a client that has closed the connection
            // ends the provider instead of being sent the rest.
            return sink.write(big.data() + offset,
                              std::min<size_t>(64 * 1024, big.size() - offset));
        });
    });
    server.server().Get("/fits", [](const httplib::Request&, httplib::Response& res) {
        res.set_content(std::string(1024, 'y'), "text/plain");
    });
    ASSERT_TRUE(server.start());
    useTransport();
    struct Case {
        const char* path;
        size_t cap;
        bool succeeded;
    };
    // The cap is inclusive: a body of 1024 bytes passes with a cap of 1024 and fails with 1023.
    const Case cases[] = {{"/declared", 1u << 20, false},
                          {"/chunked", 1u << 20, false},
                          {"/fits", 1024, true},
                          {"/fits", 1023, false}};
    std::vector<Seen> seen(std::size(cases));
    for (size_t i = 0; i < std::size(cases); ++i) {
        HttpRequest r = get(server.url(cases[i].path), seen[i]);
        r.maxBodyBytes = cases[i].cap;
        http().send(std::move(r));
    }
    ASSERT_TRUE(stepUntil(app, [&] {
        for (auto& s : seen)
            if (!s.calls) return false;
        return true;
    }));
    for (size_t i = 0; i < std::size(cases); ++i) {
        SCOPED_TRACE(std::string(cases[i].path) + " " + std::to_string(cases[i].cap));
        EXPECT_EQ(seen[i].succeeded, cases[i].succeeded) << seen[i].errorText;
        if (cases[i].succeeded) continue;
        EXPECT_EQ(seen[i].error, HttpError::TooLarge);
        // The part that did fit under the cap is not handed over, so a caller cannot mistake a cut
        // body for a whole one.
        EXPECT_TRUE(seen[i].body.empty());
        EXPECT_NE(seen[i].errorText.find("longer than"), std::string::npos) << seen[i].errorText;
    }
}

TEST_F(CurlHttp, ARefusedConnectionAndATimeoutFailWithTheirCodes) {
    server.server().Get("/slow", [&](const httplib::Request&, httplib::Response& res) {
        stall.wait();
        res.set_content("late", "text/plain");
    });
    ASSERT_TRUE(server.start());
    CurlTransport::Settings settings;
    // Far below the 10 seconds a stalled handler may hold, so the client gives up while the server
    // is still silent. TearDown releases the handler afterwards.
    settings.totalTimeoutMs = 300;
    useTransport(settings);

    Seen refused, timedOut;
    // Nothing listens on this port, so the connection is turned down by the system at once and
    // does not run into the time limit.
    http().send(get(
        "http://127.0.0.1:" + std::to_string(services_test::unusedLoopbackPort()) + "/x", refused));
    http().send(get(server.url("/slow"), timedOut));
    ASSERT_TRUE(stepUntil(app, [&] { return refused.calls && timedOut.calls; }));
    EXPECT_FALSE(refused.succeeded);
    EXPECT_EQ(refused.error, HttpError::Connect) << refused.errorText;
    // No status line was ever received, so the status keeps 0; the same holds for the request that
    // timed out.
    EXPECT_EQ(refused.status, 0);
    EXPECT_FALSE(timedOut.succeeded);
    EXPECT_EQ(timedOut.error, HttpError::Timeout) << timedOut.errorText;
    EXPECT_FALSE(timedOut.errorText.empty());
    EXPECT_EQ(timedOut.status, 0);
}

// No server is started, since the decision has to come from the URL alone. The uppercase scheme
// shows that case does not matter, and the ftp URL that a loopback host does not make another
// scheme acceptable.
TEST_F(CurlHttp, PlainHttpOffLoopbackAndOtherSchemesAreRefusedWithoutAConnection) {
    useTransport();
    const char* urls[] = {
        "http://192.0.2.1/tarnoque/utils/timeUtil2.php",
        "http://[2001:db8::1]:8080/x",
        "HTTP://192.0.2.7/x",
        // The host is what follows the '@', not what precedes it.
        "http://127.0.0.1@192.0.2.1/x",
        "http://127.0.0.1:80@192.0.2.1:80/x",
        "ftp://127.0.0.1/x",
        "file:///etc/passwd",
        "not a url",
    };
    std::vector<Seen> seen(std::size(urls));
    for (size_t i = 0; i < std::size(urls); ++i) http().send(get(urls[i], seen[i]));
    // One step has to be enough, as a refusal waits for no network; it still arrives through the
    // frame loop like other completions.
    app.step();
    for (size_t i = 0; i < std::size(urls); ++i) {
        SCOPED_TRACE(urls[i]);
        EXPECT_EQ(seen[i].calls, 1);
        EXPECT_FALSE(seen[i].succeeded);
        EXPECT_EQ(seen[i].error, HttpError::Refused);
    }
    // The error code alone could also be set after a connection attempt; the socket count shows
    // that none was made.
    EXPECT_EQ(transport->socketsOpened(), 0u);
}

TEST_F(CurlHttp, ProxySettingsOfTheEnvironmentAreIgnored) {
    server.server().Get("/here", [](const httplib::Request&, httplib::Response& res) {
        res.set_content("direct", "text/plain");
    });
    ASSERT_TRUE(server.start());
    // Set before the worker exists and cleared after it is joined.
    const char* names[] = {"http_proxy", "HTTPS_PROXY", "ALL_PROXY", "all_proxy"};
    // The proxy address is from a range reserved for documentation, so a request sent through it
    // could not come back with "direct". The last argument overwrites a value the environment
    // already has.
    for (const char* n : names) setenv(n, "http://192.0.2.1:3128", 1);
    useTransport();
    Seen seen;
    http().send(get(server.url("/here"), seen));
    // Kept in a variable and asserted only after the cleanup. An ASSERT here would leave the
    // function on failure with the proxy variables still set for the tests that follow.
    bool done = stepUntil(app, [&] { return seen.calls > 0; });
    // Changing the environment while another thread may read it is a data race, so the worker has
    // to end before the variables are removed.
    transport->stop();
    for (const char* n : names) unsetenv(n);
    ASSERT_TRUE(done);
    EXPECT_TRUE(seen.succeeded) << seen.errorText;
    EXPECT_EQ(seen.body, "direct");
}

TEST_F(CurlHttp, DestroyInstanceCallsEveryRequestInFlightWithNullAtOnce) {
    server.server().Get("/hold", [&](const httplib::Request&, httplib::Response& res) {
        stall.wait();
        res.set_content("late", "text/plain");
    });
    ASSERT_TRUE(server.start());
    useTransport();
    std::vector<std::string> order;
    // Builds a completion that notes its name, with ":null" added when there is no response, so
    // one vector shows the order, the number and the kind of the calls.
    auto completion = [&](const char* name) {
        return [&order, name](HttpResponse* r) {
            order.push_back(std::string(name) + (r ? "" : ":null"));
        };
    };
    HttpRequest a, b;
    a.url = b.url = server.url("/hold");
    a.completion = completion("a");
    b.completion = completion("b");
    http().send(a);
    http().send(b);
    // Both handlers must be holding their requests before the instance goes, so that both are
    // truly in flight and neither is still queued.
    ASSERT_TRUE(stepUntil(app, [&] { return stall.waiting() == 2; }));

    http().destroyInstance();
    // Checked without a step in between, so the completions have to run inside destroyInstance
    // itself, in the order of sending.
    EXPECT_EQ((std::vector<std::string>{"a:null", "b:null"}), order);
    // Now the late replies can leave the server. Five frames give them time to cause a second
    // completion, which the unchanged size rules out.
    stall.release();
    app.step(5);
    EXPECT_EQ(order.size(), 2u);

    // Later sends fail, on a later frame.
    Seen after;
    http().send(get(server.url("/hold"), after));
    EXPECT_EQ(after.calls, 0);
    app.step();
    EXPECT_EQ(after.calls, 1);
    // recordInto fills in the error only from a response, so this send got a response object with
    // a code, unlike the requests that were in flight and got null.
    EXPECT_EQ(after.error, HttpError::Stopped);
}

TEST_F(CurlHttp, TheEngineGoingAwayJoinsTheWorkerAndCallsInFlightCompletionsWithNull) {
    server.server().Get("/hold", [&](const httplib::Request&, httplib::Response& res) {
        stall.wait();
        res.set_content("late", "text/plain");
    });
    ASSERT_TRUE(server.start());
    useTransport();
    Seen seen;
    http().send(get(server.url("/hold"), seen));
    ASSERT_TRUE(stepUntil(app, [&] { return stall.waiting() == 1; }));
    // The handler is still stalled here, so the worker has to abandon its transfer; waiting for
    // the reply would take until the stall's limit.
    EXPECT_EQ(app.teardown(), 0);
    EXPECT_EQ(seen.calls, 1);
    EXPECT_TRUE(seen.null);
}

TEST_F(CurlHttp, ACancelledRequestNeverCompletes) {
    server.server().Get("/hold", [&](const httplib::Request&, httplib::Response& res) {
        stall.wait();
        res.set_content("late", "text/plain");
    });
    server.server().Get("/quick", [](const httplib::Request&, httplib::Response& res) {
        res.set_content("quick", "text/plain");
    });
    ASSERT_TRUE(server.start());
    useTransport();
    Seen cancelled, other;
    auto id = http().send(get(server.url("/hold"), cancelled));
    // Cancelling only once the server holds the request tests the hard case, a transfer already
    // under way.
    ASSERT_TRUE(stepUntil(app, [&] { return stall.waiting() == 1; }));
    EXPECT_TRUE(http().cancel(id));
    // Lets the late reply go out after the cancel, so that a completion would follow if the client
    // still kept the request.
    stall.release();
    http().send(get(server.url("/quick"), other));
    ASSERT_TRUE(stepUntil(app, [&] { return other.calls > 0; }));
    // The quick request has completed, so replies are being delivered; three more frames leave
    // room for the cancelled one to appear.
    app.step(3);
    EXPECT_EQ(cancelled.calls, 0);
    EXPECT_EQ(http().inFlight(), 0u);
}

struct TlsCase {
    const char* name;
    // Names the certificate is valid for, in OpenSSL's notation: IP: or DNS: before each one,
    // separated by commas.
    const char* altNames;
    bool trustIt;  // give the certificate as the CA file
    bool succeeds;
};

// GoogleTest finds this by argument-dependent lookup, so it has to stay in the namespace of
// TlsCase. Without it a failure would print the struct as raw bytes.
void PrintTo(const TlsCase& c, std::ostream* os) {
    *os << c.name;
}

class CurlTls : public CurlHttp, public ::testing::WithParamInterface<TlsCase> {};

TEST_P(CurlTls, HttpsVerifiesTheCertificateAndTheHostName) {
    const TlsCase& c = GetParam();
    services_test::TestCertificate cert("zib test", c.altNames);
    ASSERT_TRUE(cert.ok());
    const std::string caFile = app.dataDir() + "/ca.pem";
    ASSERT_TRUE(cert.writePem(caFile));
    // Local to the test, so it is destroyed when the body ends, before TearDown takes the app
    // down. That is why the transport is stopped by hand below.
    LoopbackServer tls(cert);
    tls.server().Get("/secure", [](const httplib::Request&, httplib::Response& res) {
        res.set_content("secret", "text/plain");
    });
    ASSERT_TRUE(tls.start());
    CurlTransport::Settings settings;
    if (c.trustIt) settings.caFile = caFile;
    useTransport(settings);

    Seen seen;
    http().send(get(tls.url("/secure"), seen));
    ASSERT_TRUE(stepUntil(app, [&] { return seen.calls > 0; }));
    transport->stop();  // before the server goes
    EXPECT_EQ(seen.succeeded, c.succeeds) << seen.errorText;
    if (c.succeeds) {
        EXPECT_EQ(seen.body, "secret");
    } else {
        // An issuer that is not trusted and a host name that does not match are reported with the
        // same code.
        EXPECT_EQ(seen.error, HttpError::Tls) << seen.errorText;
        EXPECT_TRUE(seen.body.empty());
    }
}

// In the last case the certificate is trusted, so only the host name check can fail it; in the
// first the address matches, so only the trust check can. The lambda's names become part of the
// test names and may hold only letters, digits and underscores.
INSTANTIATE_TEST_SUITE_P(
    Cases, CurlTls,
    ::testing::Values(TlsCase{"SelfSignedNotTrusted", "IP:127.0.0.1", false, false},
                      TlsCase{"TrustedThroughTheCaFile", "IP:127.0.0.1,DNS:localhost", true, true},
                      TlsCase{"TrustedButForAnotherHost", "DNS:other.test", true, false}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace
