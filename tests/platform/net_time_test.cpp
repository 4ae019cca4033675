// The server clock: asking the peer for its time, the time derived from it,
// the events, the reset on return to the foreground, and failures.
#include <gtest/gtest.h>

#include <cstdlib>
#include <ctime>

#include "engine/net/fake_transport.h"
#include "platform/support/net_fixture.h"

namespace {

using eng::net::FakeTransport;
using eng::net::HttpMethod;
using platform_test::kPeerTime;
using platform_test::member;
using platform_test::parseJson;
using zib::NetTime;

// What the clock's listeners heard.
struct Heard {
    int updates = 0;
    int failures = 0;   // user data pointing to -1
    int successes = 0;  // null user data
    int resets = 0;
};

class NetTimeTest : public platform_test::NetFixture {
protected:
    void SetUp() override {
        NetFixture::SetUp();
        auto& hub = app().engine().eventHub();
        hub.addCustom(NetTime::kUpdateEvent, [this](eng::EventCustom* e) {
            ++heard.updates;
            if (!e->userData())
                ++heard.successes;
            else if (*static_cast<int*>(e->userData()) == -1)
                ++heard.failures;
        });
        hub.addCustom(NetTime::kResetEvent, [this](eng::EventCustom*) { ++heard.resets; });
        clock = NetTime::create();
        clock->retain();
        app().step();  // the autorelease pool lets go of create's reference
    }
    void TearDown() override {
        clock->release();
        NetFixture::TearDown();
    }

    size_t timeRequests(const platform_test::DevServer& peer) {
        size_t n = 0;
        for (const auto& line : peer.logLines()) n += member(parseJson(line), "method") == "GET";
        return n;
    }

    Heard heard;
    NetTime* clock = nullptr;
};

TEST_F(NetTimeTest, ParsesOnlyAPlausibleDecimalTime) {
    const std::pair<const char*, int64_t> cases[] = {
        {"1767225600", 1767225600},
        {" 1767225600\r\n", 1767225600},
        {"1577836800", 1577836800},  // 2020-01-01, the first time believed
        {"1577836799", 0},
        {"4102444799", 4102444799},
        {"4102444800", 0},  // 2100-01-01
        {"0", 0},
        {"-1767225600", 0},
        {"+1767225600", 0},
        {"1767225600.5", 0},
        {"1.7e9", 0},
        {"1767225600abc", 0},
        {"17672256001767225600", 0},
        {"<html>500</html>", 0},
        {"", 0},
        {"1767 225600", 0},
    };
    for (const auto& [body, want] : cases) {
        auto got = NetTime::parseServerTime(body);
        EXPECT_EQ(got.value_or(0), want) << "'" << body << "'";
    }
}

TEST_F(NetTimeTest, StrtotimeReadsLocalTime) {
    const char* old = std::getenv("TZ");
    std::string saved = old ? old : "";
    setenv("TZ", "UTC0", 1);
    tzset();
    const std::pair<const char*, int64_t> cases[] = {
        {"2026-01-01 00:00:00", 1767225600},
        {"2026-1-2 3:04:05", 1767225600 + 86400 + 3 * 3600 + 4 * 60 + 5},
        {"2026-01-01", 0},
        {"2026/01/01 00:00:00", 0},
        {"", 0},
        {"a-b-c d:e:f", 0},
    };
    for (const auto& [text, want] : cases) EXPECT_EQ(NetTime::strtotime(text), want) << text;
    if (old)
        setenv("TZ", saved.c_str(), 1);
    else
        unsetenv("TZ");
    tzset();
}

// After a reply the clock answers the server's time plus the monotonic time
// since, shifted by eight hours for day boundaries; moving the wall clock
// either way changes nothing.
TEST_F(NetTimeTest, AnswersTheServerTimePlusElapsedTime) {
    useCurl();
    auto peer = startPeer();
    ASSERT_TRUE(peer->ok());
    EXPECT_EQ(NetTime::getCurrentTimestamp(), 0);
    EXPECT_EQ(NetTime::getCurrentRefreshTimestamp(), 0) << "unknown is 0, not 28800";

    int called = 0;
    clock->requestNetTime([&] { ++called; }, "time request failed");
    EXPECT_TRUE(clock->isRequesting());
    EXPECT_EQ(clock->refCount(), 2) << "kept alive while in flight";
    ASSERT_TRUE(waitFor([&] { return heard.updates > 0; }));
    EXPECT_FALSE(clock->isRequesting());
    EXPECT_EQ(clock->refCount(), 1);
    EXPECT_EQ(called, 1);
    EXPECT_EQ(heard.successes, 1);
    EXPECT_EQ(NetTime::getCurrentTimestamp(), kPeerTime);
    EXPECT_EQ(NetTime::getCurrentRefreshTimestamp(), kPeerTime + 28800);

    app().clock().advance(90.5);
    EXPECT_EQ(NetTime::getCurrentTimestamp(), kPeerTime + 90);
    EXPECT_EQ(NetTime::getCurrentRefreshTimestamp(), kPeerTime + 90 + 28800);
    app().clock().setUnixSeconds(kPeerTime - 86400);
    EXPECT_EQ(NetTime::getCurrentTimestamp(), kPeerTime + 90) << "wall clock set back";
    app().clock().setUnixSeconds(kPeerTime + 7 * 86400);
    EXPECT_EQ(NetTime::getCurrentTimestamp(), kPeerTime + 90) << "wall clock set forward";
    EXPECT_EQ(timeRequests(*peer), 1u);
}

// While a request is in flight a second one is ignored, its callback and tip
// with it.
TEST_F(NetTimeTest, ASecondRequestInFlightIsIgnored) {
    useCurl();
    auto peer = startPeer();
    ASSERT_TRUE(peer->ok());
    int first = 0, second = 0;
    clock->requestNetTime([&] { ++first; }, "");
    clock->requestNetTime([&] { ++second; }, "second tip");
    ASSERT_TRUE(waitFor([&] { return heard.updates > 0; }));
    settle();
    EXPECT_EQ(first, 1);
    EXPECT_EQ(second, 0);
    EXPECT_EQ(heard.updates, 1);
    EXPECT_EQ(timeRequests(*peer), 1u);
}

// Back in the foreground: the time is unknown at once, "NetTimeReset" is
// posted, the server is asked again and the new answer is used.
TEST_F(NetTimeTest, AResetForgetsTheTimeAndAsksAgain) {
    useCurl();
    auto peer = startPeer();
    ASSERT_TRUE(peer->ok());
    clock->requestNetTime(nullptr, "");
    ASSERT_TRUE(waitFor([&] { return heard.successes == 1; }));
    app().clock().advance(600);
    ASSERT_EQ(NetTime::getCurrentTimestamp(), kPeerTime + 600);

    clock->resetNetTime();
    EXPECT_EQ(heard.resets, 1);
    EXPECT_EQ(NetTime::getCurrentTimestamp(), 0);
    EXPECT_EQ(NetTime::getCurrentRefreshTimestamp(), 0);
    EXPECT_TRUE(clock->isRequesting());
    ASSERT_TRUE(waitFor([&] { return heard.successes == 2; }));
    // The peer's clock is fixed: the new answer, not the old time + elapsed.
    EXPECT_EQ(NetTime::getCurrentTimestamp(), kPeerTime);
    EXPECT_EQ(timeRequests(*peer), 2u);

    // A reset while a request is in flight sends no second one.
    clock->requestNetTime(nullptr, "");
    clock->resetNetTime();
    EXPECT_EQ(heard.resets, 2);
    ASSERT_TRUE(waitFor([&] { return heard.successes == 3; }));
    settle();
    EXPECT_EQ(timeRequests(*peer), 3u);
}

// Every failure posts the event with -1, shows the tip, runs no callback,
// lets the object go and keeps the time known before.
TEST_F(NetTimeTest, FailuresAreReportedAndKeepTheLastTime) {
    useCurl();
    const int deadPort = platform_test::unusedLoopbackPort();
    ASSERT_GT(deadPort, 0);
    struct Case {
        const char* name;
        std::string members;
        int fail = 0;
        bool deadHost = false;
        // A time limit for the whole request, in milliseconds.
        long timeoutMs = 0;
    };
    const Case cases[] = {
        {"connection refused", "", 0, true},
        {"status 500", "", 1},
        {"a body that is not a number", "\"timeBody\": \"<html>It works</html>\""},
        {"an implausible time", "\"timeBody\": \"12345\""},
        {"a negative time", "\"timeBody\": \"-1767225600\""},
        {"a number with more after it", "\"timeBody\": \"1767225600;\""},
        {"an empty body", "\"timeBody\": \"\""},
        {"a time padded past 64 bytes",
         "\"timeBody\": \"1767225600" + std::string(NetTime::kMaxReplyBytes, ' ') + "\""},
        {"a time-out", "\"delayMs\": 1500", 0, false, 200},
    };
    for (bool known : {false, true}) {
        for (const Case& c : cases) {
            NetTime::forget();
            if (known) {
                // A time known before the failure stays.
                auto good = startPeer();
                ASSERT_TRUE(good->ok());
                int before = heard.successes;
                clock->requestNetTime(nullptr, "");
                ASSERT_TRUE(waitFor([&] { return heard.successes > before; }));
            }
            const int64_t expected = known ? kPeerTime : 0;
            auto peer = startPeer(c.members, c.fail);
            ASSERT_TRUE(peer->ok()) << c.name;
            if (c.deadHost)
                zib::ServerConfig::current().host = "http://127.0.0.1:" + std::to_string(deadPort);
            if (c.timeoutMs) useCurl(c.timeoutMs);
            app().clearLog();
            int failures = heard.failures, successes = heard.successes, called = 0;
            clock->requestNetTime([&] { ++called; }, "time request failed");
            ASSERT_TRUE(waitFor([&] { return heard.failures > failures; })) << c.name;
            EXPECT_EQ(heard.successes, successes) << c.name;
            EXPECT_EQ(called, 0) << c.name;
            EXPECT_FALSE(clock->isRequesting()) << c.name;
            EXPECT_EQ(clock->refCount(), 1) << c.name;
            EXPECT_EQ(NetTime::serverTime, expected) << c.name;
            EXPECT_TRUE(logged("response failed")) << c.name;
            EXPECT_TRUE(logged("tip: time request failed")) << c.name;
            if (c.timeoutMs) useCurl();
        }
    }
}

// Each request has its ticket: a stop with another ticket leaves the pending
// callback alone, and a stopped request still blocks a second one until its
// reply, so no two are ever in flight.
TEST_F(NetTimeTest, AStopForgetsOnlyTheCallersOwnRequest) {
    useCurl();
    auto peer = startPeer();
    ASSERT_TRUE(peer->ok());
    int first = 0, second = 0;
    const uint64_t ticket = clock->requestNetTime([&] { ++first; }, "");
    ASSERT_NE(ticket, 0u);
    EXPECT_EQ(clock->lastTicket(), ticket);
    EXPECT_EQ(clock->requestNetTime([&] { ++second; }, ""), 0u) << "one in flight";
    EXPECT_FALSE(clock->stop(ticket + 1)) << "another owner's ticket";
    EXPECT_FALSE(clock->stop(0));
    ASSERT_TRUE(waitFor([&] { return heard.updates == 1; }));
    EXPECT_EQ(first, 1);
    EXPECT_EQ(second, 0);
    EXPECT_FALSE(clock->stop(ticket)) << "answered already";

    int third = 0, fourth = 0;
    const uint64_t next = clock->requestNetTime([&] { ++third; }, "a tip for a closed panel");
    ASSERT_NE(next, 0u);
    EXPECT_NE(next, ticket);
    EXPECT_TRUE(clock->stop(next));
    EXPECT_TRUE(clock->isRequesting());
    EXPECT_EQ(clock->requestNetTime([&] { ++fourth; }, ""), 0u) << "the stopped one is in flight";
    ASSERT_TRUE(waitFor([&] { return heard.updates == 2; }));
    settle();
    EXPECT_EQ(third, 0);
    EXPECT_EQ(fourth, 0);
    EXPECT_EQ(heard.successes, 2) << "the stopped request's time is still stored";
    EXPECT_EQ(timeRequests(*peer), 2u);
}

// An owner that stops the clock and lets it go before the reply: the reply
// is stored and announced, calls nothing, and frees the object.
TEST_F(NetTimeTest, StopAndReleaseBeforeTheReply) {
    useCurl();
    auto peer = startPeer();
    ASSERT_TRUE(peer->ok());
    NetTime* other = NetTime::create();
    other->retain();
    app().step();
    ASSERT_EQ(other->refCount(), 1);
    int called = 0;
    other->requestNetTime([&] { ++called; }, "a tip for a closed panel");
    other->stop();
    EXPECT_TRUE(other->isRequesting()) << "its reply is still on its way";
    int64_t live = eng::Ref::liveCount();
    other->release();
    EXPECT_EQ(eng::Ref::liveCount(), live) << "kept alive by its request";
    app().clearLog();
    ASSERT_TRUE(waitFor([&] { return heard.updates > 0; }));
    EXPECT_EQ(eng::Ref::liveCount(), live - 1) << "freed by its completion";
    EXPECT_EQ(called, 0);
    EXPECT_EQ(heard.successes, 1);
    EXPECT_EQ(NetTime::getCurrentTimestamp(), kPeerTime);
    EXPECT_FALSE(logged("a tip for a closed panel"));
}

// A client shut down with the request in flight counts as no response: the
// event says failure, no tip shows, and the object is let go.
TEST_F(NetTimeTest, AShutDownClientIsNoResponse) {
    auto& config = zib::ServerConfig::current();
    config.host = "https://game.test";
    auto* fake = dynamic_cast<FakeTransport*>(http().transport());
    ASSERT_NE(fake, nullptr);
    FakeTransport::Reply held;
    held.held = true;
    fake->reply(HttpMethod::Get, NetTime::kPath, held);
    int called = 0;
    clock->requestNetTime([&] { ++called; }, "time request failed");
    app().step(3);
    ASSERT_EQ(fake->heldCount(), 1u);
    EXPECT_EQ(fake->requests(HttpMethod::Get, NetTime::kPath).at(0).url,
              "https://game.test/tarnoque/utils/timeUtil2.php");
    EXPECT_EQ(fake->requests(HttpMethod::Get, NetTime::kPath).at(0).tag, "webtime");
    http().destroyInstance();
    EXPECT_EQ(heard.failures, 1);
    EXPECT_EQ(called, 0);
    EXPECT_EQ(clock->refCount(), 1);
    EXPECT_FALSE(logged("tip:"));
}

}  // namespace
