#pragma once
// A fresh engine per test for the game-server clients, with the settings,
// the pending RPCs and the server clock forgotten before and after, and
// the game-server peer a call away.
#include <gtest/gtest.h>
#include <rapidjson/document.h>

#include <memory>
#include <string>

#include "engine/net/curl_transport.h"
#include "engine/net/http_client.h"
#include "engine/testing/headless_app.h"
#include "platform/net_call.h"
#include "platform/net_time.h"
#include "platform/server_config.h"
#include "platform/support/dev_server.h"

namespace platform_test {

// A test key of the length the game's key has; no real server knows it.
inline const std::string kKey = "test-key-0123456789";
// The peer's clock in these tests: the harness's fake clock starts there.
inline constexpr int64_t kPeerTime = eng::FakeClock::kDefaultStart;

class NetFixture : public ::testing::Test {
protected:
    void SetUp() override {
        zib::ServerConfig::current() = {};
        zib::NetTime::forget();
        NetCall::reset();
        app_ = std::make_unique<eng_testing::HeadlessApp>();
    }
    void TearDown() override {
        EXPECT_EQ(app_->teardown(), 0);
        NetCall::reset();
        zib::NetTime::forget();
        zib::ServerConfig::current() = {};
    }

    eng_testing::HeadlessApp& app() { return *app_; }
    eng::net::HttpClient& http() { return app_->engine().http(); }

    // Requests go over real sockets (the harness's default transport only
    // scripts replies); the transport refuses any address off loopback.
    // totalTimeoutMs 0: the transport's default limit.
    void useCurl(long totalTimeoutMs = 0) {
        eng::net::CurlTransport::Settings s;
        s.loopbackOnly = true;
        if (totalTimeoutMs > 0) s.totalTimeoutMs = totalTimeoutMs;
        ASSERT_TRUE(http().setTransport(std::make_shared<eng::net::CurlTransport>(s)));
    }

    // A peer that shares kKey, runs at kPeerTime and has these further
    // scenario members ("\"versions\": [...]"); the settings point at it.
    std::unique_ptr<DevServer> startPeer(const std::string& members = "", int fail = 0) {
        DevServer::Options o;
        o.scenario = "{\"key\": \"" + kKey + "\"" + (members.empty() ? "" : ", " + members) + "}";
        o.time = std::to_string(kPeerTime);
        o.fail = fail;
        auto peer = std::make_unique<DevServer>(o);
        if (peer->ok()) {
            zib::ServerConfig::current().host = peer->url();
            zib::ServerConfig::current().key = kKey;
        }
        return peer;
    }

    bool waitFor(const std::function<bool()>& pred) { return stepUntil(*app_, pred); }
    // Runs frames for a while: time for a reply that should not come.
    void settle(double seconds = 0.3) {
        stepUntil(
            *app_, [] { return false; }, seconds);
    }

    // Whether any captured log line holds text.
    bool logged(const std::string& text) const {
        for (const auto& l : app_->logLines())
            if (l.text.find(text) != std::string::npos || l.tag.find(text) != std::string::npos)
                return true;
        return false;
    }

private:
    std::unique_ptr<eng_testing::HeadlessApp> app_;
};

// What one RPC callback saw.
struct Answer {
    int calls = 0;
    int code = -99;
    std::string body;

    NetCall::Callback callback() {
        return [this](int c, const std::string& b) {
            ++calls;
            code = c;
            body = b;
        };
    }
};

// Parses one JSON text (a peer log line or a reply); IsObject() is false when
// it is not an object.
inline rapidjson::Document parseJson(const std::string& text) {
    rapidjson::Document doc;
    doc.Parse(text.c_str());
    return doc;
}

inline std::string member(const rapidjson::Value& v, const char* name) {
    auto it = v.FindMember(name);
    if (it == v.MemberEnd()) return "<absent>";
    if (it->value.IsString()) return it->value.GetString();
    if (it->value.IsInt64()) return std::to_string(it->value.GetInt64());
    return "<not a text or integer>";
}

}  // namespace platform_test
