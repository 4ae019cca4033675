// The HTTP client's delivery rules, over the scripted transport, and the
// form encoding of request bodies.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/net/fake_transport.h"
#include "engine/net/form.h"
#include "engine/net/http_client.h"
#include "engine/testing/headless_app.h"

namespace {

using eng::net::FakeTransport;
using eng::net::HttpError;
using eng::net::HttpMethod;
using eng::net::HttpRequest;
using eng::net::HttpResponse;

// Requests built here report into events and last, through completions that capture the fixture.
// TearDown shuts the app down while both vectors still exist, so a completion run by the shutdown
// has somewhere to write.
class FakeHttp : public ::testing::Test {
protected:
    // The fixture keeps a share of the transport, so tests can script replies and read the
    // recorded requests while the client uses it. A refused transport is fatal: gtest then skips
    // the test body.
    void SetUp() override { ASSERT_TRUE(http().setTransport(fake)); }
    void TearDown() override { EXPECT_EQ(app.teardown(), 0); }
    eng::net::HttpClient& http() { return app.engine().http(); }

    // Records "tag@frame" or "tag:null" for every completion.
    HttpRequest request(HttpMethod method, const std::string& path, const std::string& tag) {
        HttpRequest r;
        r.method = method;
        r.url = "https://game.test:8443" + path + "?x=1";
        r.tag = tag;
        // The tag is captured by value because the completion runs frames after this function has
        // returned.
        r.completion = [this, tag](HttpResponse* resp) {
            // Null means the client was shut down before an answer was delivered. Such requests
            // appear in events but add nothing to last, so the two vectors can differ in length.
            if (!resp) {
                events.push_back(tag + ":null");
                return;
            }
            events.push_back(tag + "@" + std::to_string(eng::currentFrame()));
            // The fields are stored in last so that tests can check them after the completion has
            // returned. The tag is read from the response's request, not from the capture, which
            // also shows that a response carries its request.
            last.emplace_back(resp->succeeded(), resp->status(), resp->body(), resp->errorCode(),
                              resp->request().tag);
        };
        return r;
    }

    // One delivered response, in order of delivery. The status is 0 when the transport itself
    // failed.
    struct Last {
        Last(bool ok, long status, std::string body, HttpError error, std::string tag)
            : ok(ok), status(status), body(std::move(body)), error(error), tag(std::move(tag)) {}
        bool ok;
        long status;
        std::string body;
        HttpError error;
        std::string tag;
    };

    eng_testing::HeadlessApp app;
    std::shared_ptr<FakeTransport> fake = std::make_shared<FakeTransport>();
    std::vector<std::string> events;
    std::vector<Last> last;
};

TEST_F(FakeHttp, ScriptedRepliesArriveAfterTheirFramesAndEveryRequestIsRecorded) {
    // Without a frame count a reply takes one frame. Both requests go out in frame 2, so this one
    // arrives in frame 3 and the next, scripted for 3 frames, in frame 5.
    fake->reply(HttpMethod::Get, "/tarnoque/utils/timeUtil2.php", 200, "1767225600");
    fake->reply(HttpMethod::Post, "/tarnoque/rpc/rpc_apienter.php", 200, "{\"state\":1}", 3);
    app.step(2);  // frame 2
    auto rpc = request(HttpMethod::Post, "/tarnoque/rpc/rpc_apienter.php", "GiftversionCheck");
    rpc.body = "db=&model=Gift";
    rpc.headers = {{"Content-Type", "application/x-www-form-urlencoded"}};
    http().send(rpc);
    http().send(request(HttpMethod::Get, "/tarnoque/utils/timeUtil2.php", "webtime"));
    // Sending never runs the completion inside the call.
    EXPECT_TRUE(events.empty());
    app.step(3);
    EXPECT_EQ((std::vector<std::string>{"webtime@3", "GiftversionCheck@5"}), events);
    ASSERT_EQ(last.size(), 2u);
    EXPECT_TRUE(last[0].ok);
    EXPECT_EQ(last[0].body, "1767225600");
    EXPECT_EQ(last[1].body, "{\"state\":1}");
    EXPECT_EQ(last[1].tag, "GiftversionCheck");

    // The transport records in send order, while last follows delivery: the POST is first here but
    // second there.
    ASSERT_EQ(fake->requests().size(), 2u);
    const auto& r = fake->requests()[0];
    EXPECT_EQ(r.method, HttpMethod::Post);
    EXPECT_EQ(r.path, "/tarnoque/rpc/rpc_apienter.php");
    EXPECT_EQ(r.body, "db=&model=Gift");
    EXPECT_EQ(r.tag, "GiftversionCheck");
    EXPECT_EQ(r.frame, 2u);
    EXPECT_EQ(r.headers, rpc.headers);
    EXPECT_EQ(http().inFlight(), 0u);
}

TEST_F(FakeHttp, RepliesAreUsedInOrderAndTheLastOneStays) {
    fake->reply(HttpMethod::Get, "/n", 200, "one");
    fake->reply(HttpMethod::Get, "/n", 500, "two");
    // Three sends against two scripted replies: the first takes "one", the second "two", and the
    // third gets "two" again since the last reply is not used up.
    for (int i = 0; i < 3; ++i) http().send(request(HttpMethod::Get, "/n", "n"));
    // A path nobody scripted, and the same path by another method.
    http().send(request(HttpMethod::Get, "/other", "other"));
    // A script belongs to method and path together, so the replies for GET /n do not answer this
    // POST; it gets 404 like the unknown path.
    http().send(request(HttpMethod::Post, "/n", "post"));
    app.step();
    ASSERT_EQ(last.size(), 5u);
    EXPECT_EQ(last[0].body, "one");
    EXPECT_EQ(last[1].body, "two");
    EXPECT_EQ(last[2].body, "two");
    EXPECT_EQ(last[2].error, HttpError::Status);
    EXPECT_EQ(last[3].status, 404);
    EXPECT_EQ(last[4].status, 404);
}

TEST_F(FakeHttp, ACompletionNeverRunsInTheFrameOfItsSend) {
    // A reply scripted for 0 frames still waits for the next frame, also
    // when the request is sent from a task the main queue runs.
    FakeTransport::Reply now;
    now.body = "x";
    now.frames = 0;
    fake->reply(HttpMethod::Get, "/now", now);
    // The task runs during frame 1 and sends from there. If its reply were delivered in that same
    // pass, the event would read inDrain@1, not inDrain@2.
    app.engine().mainQueue().post(
        [&] { http().send(request(HttpMethod::Get, "/now", "inDrain")); });
    app.step();  // frame 1: the task sends
    EXPECT_TRUE(events.empty());
    app.step();
    EXPECT_EQ((std::vector<std::string>{"inDrain@2"}), events);
}

TEST_F(FakeHttp, SucceededMeansTheTransportWorkedAndTheStatusIs2xx) {
    struct Case {
        long status;
        HttpError transportError;
        bool ok;
        HttpError error;
    };
    // The rows sit on both edges of the 2xx range, 199/200 and 299/300. In the last two the
    // transport error wins over a scripted 200.
    const Case cases[] = {
        {200, HttpError::None, true, HttpError::None},
        {299, HttpError::None, true, HttpError::None},
        {199, HttpError::None, false, HttpError::Status},
        {300, HttpError::None, false, HttpError::Status},
        {404, HttpError::None, false, HttpError::Status},
        {200, HttpError::Connect, false, HttpError::Connect},
        {200, HttpError::Timeout, false, HttpError::Timeout},
    };
    for (size_t i = 0; i < std::size(cases); ++i) {
        FakeTransport::Reply r;
        r.status = cases[i].status;
        r.error = cases[i].transportError;
        r.errorText = "scripted";
        // Each case has its own path, as replies on a shared path would queue up. All take one
        // frame and arrive in send order, so last[i] belongs to cases[i].
        std::string path = "/case" + std::to_string(i);
        fake->reply(HttpMethod::Get, path, r);
        http().send(request(HttpMethod::Get, path, path));
    }
    app.step();
    ASSERT_EQ(last.size(), std::size(cases));
    for (size_t i = 0; i < std::size(cases); ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(last[i].ok, cases[i].ok);
        EXPECT_EQ(last[i].error, cases[i].error);
        // A status scripted next to a transport error is not passed on: 200 becomes 0.
        if (cases[i].transportError != HttpError::None) {
            EXPECT_EQ(last[i].status, 0);
        }
    }
}

// The cap holds whatever the transport: a longer body never reaches the
// completion.
TEST_F(FakeHttp, ABodyOverTheRequestsCapIsAFailureWithoutTheBody) {
    fake->reply(HttpMethod::Get, "/time", 200, std::string(65, '1'));
    // The cap is inclusive. The same 65-byte body passes with a cap of 65 and fails with 64, where
    // it is dropped whole, not cut to fit.
    for (size_t cap : {size_t(65), size_t(64)}) {
        HttpRequest r = request(HttpMethod::Get, "/time", "t" + std::to_string(cap));
        r.maxBodyBytes = cap;
        http().send(std::move(r));
    }
    app.step(2);
    ASSERT_EQ(last.size(), 2u);
    EXPECT_TRUE(last[0].ok);
    EXPECT_EQ(last[0].body.size(), 65u);
    EXPECT_FALSE(last[1].ok);
    EXPECT_EQ(last[1].error, HttpError::TooLarge);
    EXPECT_TRUE(last[1].body.empty());
    EXPECT_EQ(std::string(eng::net::errorName(HttpError::TooLarge)), "too-large");
}

TEST_F(FakeHttp, CancelledOrOrphanedRequestsReachNoCompletion) {
    // With two frames of delay every reply here is due in frame 2, so the cancels and the guard's
    // end below all come before delivery.
    fake->reply(HttpMethod::Get, "/r", 200, "ok", 2);
    // Held by pointer so that the test can end the guard's life early; liveGuard below stays alive
    // through the whole body and shows that a guard alone does not stop a request.
    auto guard = std::make_unique<eng::net::RequestGuard>();
    auto byId = http().send(request(HttpMethod::Get, "/r", "byId"));
    http().send(request(HttpMethod::Get, "/r", "byTag"));
    http().send(request(HttpMethod::Get, "/r", "byTag"));
    auto guarded = request(HttpMethod::Get, "/r", "guarded");
    guarded.guardWith(*guard);
    http().send(guarded);
    auto kept = request(HttpMethod::Get, "/r", "kept");
    eng::net::RequestGuard liveGuard;
    kept.guardWith(liveGuard);
    http().send(kept);

    EXPECT_TRUE(http().cancel(byId));
    // The id is gone after the first cancel, so a second one reports false. Cancelling by tag
    // returns how many requests it removed.
    EXPECT_FALSE(http().cancel(byId));
    EXPECT_EQ(http().cancelTag("byTag"), 2u);
    guard.reset();  // the owner goes away
    // Runs to frame 3, one past the due frame, so a late delivery would show up too.
    app.step(3);
    EXPECT_EQ((std::vector<std::string>{"kept@2"}), events);
    // The guard also holds through a shutdown.
    auto late = request(HttpMethod::Get, "/hold", "late");
    auto lateGuard = std::make_unique<eng::net::RequestGuard>();
    late.guardWith(*lateGuard);
    FakeTransport::Reply held;
    // A held reply does not arrive by itself, so the request is still open when destroyInstance
    // runs. Without the ended guard that call would add "late:null" to events.
    held.held = true;
    fake->reply(HttpMethod::Get, "/hold", held);
    http().send(late);
    lateGuard.reset();
    http().destroyInstance();
    EXPECT_EQ((std::vector<std::string>{"kept@2"}), events);
}

TEST_F(FakeHttp, DestroyInstanceAnswersHeldRequestsWithNullInSendOrderThenRefusesSends) {
    FakeTransport::Reply held;
    held.held = true;
    fake->reply(HttpMethod::Get, "/hold", held);
    fake->reply(HttpMethod::Get, "/fast", 200, "fast", 5);
    http().send(request(HttpMethod::Get, "/hold", "first"));
    // Its reply would be due in frame 5, but the client is destroyed in frame 1.
    http().send(request(HttpMethod::Get, "/fast", "second"));  // answered, not yet delivered
    http().send(request(HttpMethod::Get, "/hold", "third"));
    app.step();
    // Only "first" and "third" are held; "second" is waiting for its frame.
    EXPECT_EQ(fake->heldCount(), 2u);
    // The completions run inside this call, in send order, whether a request was held or already
    // scheduled.
    http().destroyInstance();
    EXPECT_EQ((std::vector<std::string>{"first:null", "second:null", "third:null"}), events);
    EXPECT_TRUE(fake->isStopped());
    // Goes on to frame 7, past frame 5, where "second" would have been delivered a second time.
    app.step(6);
    EXPECT_EQ(events.size(), 3u);  // the queued delivery of "second" found nothing

    // A send after the shutdown still gets exactly one answer, and still not inside the call. It
    // comes in the next frame as a response with the Stopped error, not as null. It is the first
    // entry in last, because the three null completions stored nothing there.
    http().send(request(HttpMethod::Get, "/fast", "afterwards"));
    EXPECT_EQ(events.size(), 3u);
    app.step();
    ASSERT_EQ(last.size(), 1u);
    EXPECT_EQ(last[0].error, HttpError::Stopped);
    EXPECT_FALSE(last[0].ok);
    http().destroyInstance();  // a second call finds nothing to answer
    EXPECT_EQ(events.size(), 4u);
}

TEST_F(FakeHttp, ACompletionMaySendTheNextRequest) {
    fake->reply(HttpMethod::Get, "/a", 200, "a");
    fake->reply(HttpMethod::Get, "/b", 200, "b");
    HttpRequest first = request(HttpMethod::Get, "/a", "a");
    // The recording completion is copied out before it is replaced. The wrapper holds that copy by
    // value; calling first.completion instead would make it call itself.
    auto inner = first.completion;
    first.completion = [&, inner](HttpResponse* r) {
        inner(r);
        http().send(request(HttpMethod::Get, "/b", "b"));
    };
    http().send(first);
    // The inner request is sent during frame 1 and obeys the same rule as any other send: its
    // answer comes in frame 2.
    app.step(2);
    EXPECT_EQ((std::vector<std::string>{"a@1", "b@2"}), events);
}

TEST_F(FakeHttp, TheCallLogNamesSendsAndCompletionsButNotBodies) {
    fake->reply(HttpMethod::Post, "/p", 200, "reply");
    auto r = request(HttpMethod::Post, "/p", "tagged");
    r.body = "pass=0123456789abcdef";
    http().send(r);
    app.step();
    auto sends = http().log().entries("http", "send");
    auto completes = http().log().entries("http", "complete");
    ASSERT_EQ(sends.size(), 1u);
    ASSERT_EQ(completes.size(), 1u);
    // The log shows the full URL with its query, unlike the transport's record, which has the path
    // alone. Anything put into a query therefore appears in the log, while the body's pass value
    // must not.
    EXPECT_NE(sends[0].args.find("POST https://game.test:8443/p?x=1"), std::string::npos);
    EXPECT_NE(sends[0].args.find("tag=tagged"), std::string::npos);
    EXPECT_EQ(sends[0].args.find("0123456789abcdef"), std::string::npos);
    EXPECT_EQ(completes[0].frame, 1u);
    EXPECT_NE(completes[0].args.find("status=200"), std::string::npos);
}

TEST(FormEncode, EscapesWhatTheFormSyntaxReservesAndKeepsTheRest) {
    struct Case {
        std::string in;
        std::string out;
    };
    // A space becomes "+", so a real plus has to become %2B. The entry with a zero byte passes its
    // length, since a plain literal would end at that byte and test an empty string.
    const Case cases[] = {
        {"a&b", "a%26b"},
        {"k=v", "k%3Dv"},
        {"100%", "100%25"},
        {"two words", "two+words"},
        {"a+b", "a%2Bb"},
        {"\xe5\x90\x8d\xe5\xad\x97", "%E5%90%8D%E5%AD%97"},  // UTF-8, byte by byte
        {"{\"id\":1}", "%7B%22id%22%3A1%7D"},
        {"AZaz09*-._", "AZaz09*-._"},
        {std::string("\0\n", 2), "%00%0A"},
        {"", ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.in);
        EXPECT_EQ(eng::net::formEscape(c.in), c.out);
    }
    // Pairs keep their order, and an empty value keeps its "=". The "&" and "=" inside argsStr are
    // escaped, so they cannot be taken for separators.
    EXPECT_EQ(eng::net::formEncode({{"db", "x y"}, {"argsStr", "a=1&b=2"}, {"e", ""}}),
              "db=x+y&argsStr=a%3D1%26b%3D2&e=");
}

TEST(FormEncode, DecodingGivesBackWhatWasEncoded) {
    // Keys are escaped like values: "sp ace" has a space in the key, and its value "+" must not
    // come back as a space.
    eng::net::FormPairs pairs = {{"db", "a&b=c 100%"},
                                 {"name", "\xe5\x90\x8d"},
                                 {"argsStr", "{\"k\":[1,2]}"},
                                 {"empty", ""},
                                 {"sp ace", "+"}};
    auto back = eng::net::formDecode(eng::net::formEncode(pairs));
    ASSERT_TRUE(back);
    EXPECT_EQ(*back, pairs);
    // A percent sign needs two hex digits after it, in keys as in values. One bad escape rejects
    // the whole text, with no partial result.
    for (const char* bad : {"a=%", "a=%4", "a=%zz", "%g1=x"}) {
        SCOPED_TRACE(bad);
        EXPECT_FALSE(eng::net::formDecode(bad));
    }
}

TEST(SplitUrl, FindsTheHostAfterAnyUserPart) {
    struct Case {
        const char* url;
        const char* host;
        int port;
        const char* path;
    };
    const Case cases[] = {
        {"http://127.0.0.1:8080/tarnoque/rpc/rpc_apienter.php?a=1", "127.0.0.1", 8080,
         "/tarnoque/rpc/rpc_apienter.php"},
        {"https://Game.Test", "game.test", 0, "/"},
        {"http://[::1]:9/x#frag", "::1", 9, "/x"},
        {"http://127.0.0.1@192.0.2.1/x", "192.0.2.1", 0, "/x"},
        {"http://u:p@localhost:1/", "localhost", 1, "/"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.url);
        auto parts = eng::net::splitUrl(c.url);
        ASSERT_TRUE(parts);
        EXPECT_EQ(parts->host, c.host);
        EXPECT_EQ(parts->port, c.port);
        EXPECT_EQ(parts->path, c.path);
    }
    // In order: no scheme, an empty host, a port above 65535, a port that is no number, and a
    // bracket that is never closed.
    for (const char* bad :
         {"no scheme", "http://", "http://h:99999/", "http://h:x/", "http://[::1/"}) {
        SCOPED_TRACE(bad);
        EXPECT_FALSE(eng::net::splitUrl(bad));
    }
    EXPECT_TRUE(eng::net::isLoopbackHost("LOCALHOST"));
    EXPECT_TRUE(eng::net::isLoopbackHost("::1"));
    // The whole name has to match; one that merely begins with the loopback address is a different
    // host.
    EXPECT_FALSE(eng::net::isLoopbackHost("127.0.0.1.test"));
}

}  // namespace
