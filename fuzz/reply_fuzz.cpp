// Game-server replies through the fake transport: the input is the body of
// every reply, to the version check, a gift-code redemption and the server
// clock, answered with status 200; frames run until every callback is done.
// The reward panels' own "getServerTime" reading takes the same body.
#include <memory>
#include <string>

#include "app/game_context.h"
#include "engine/net/fake_transport.h"
#include "engine/net/http_client.h"
#include "engine/testing/headless_app.h"
#include "fuzz_support.h"
#include "meta/code_gift.h"
#include "platform/net_call.h"
#include "platform/net_time.h"
#include "platform/server_config.h"
#include "screens/meta/reward_rows.h"

namespace {

eng_testing::HeadlessApp& app() {
    static eng_testing::HeadlessApp* instance = new eng_testing::HeadlessApp();
    return *instance;
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    // After the app, which would otherwise keep every log line of the run.
    (void)app();
    zib_fuzz::quietLog();
    app().engine().runWithScene(eng::Scene::create());
    app().step();
    zib::ServerConfig::current().host = "http://127.0.0.1:9";
    zib::ServerConfig::current().key = "fuzz-key-0123456789";
    // A gift can only be given into an open archive.
    zib::GameContext::initDataBase(1);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    // A fresh transport and call log each time: neither keeps what earlier
    // inputs sent.
    auto fake = std::make_shared<eng::net::FakeTransport>();
    zib_fuzz::check(app().engine().http().setTransport(fake));
    app().engine().http().log().clear();
    eng::net::FakeTransport::Reply reply;
    reply.status = 200;
    reply.body = std::string(zib_fuzz::bytesOf(data, size));
    fake->setDefaultReply(reply);

    zib::GameContext::versionCheckFlag = "1";
    zib::GameContext::versionCheck();
    CodeGift::getGift("FUZZ-1234");
    zib::NetTime* clock = zib::NetTime::create();
    clock->retain();
    clock->requestNetTime(nullptr, "");
    app().runUntilIdle(30);
    clock->stop();
    clock->release();
    zib_fuzz::check(NetCall::pendingCount() == 0);
    (void)zib::reward::serverDayOfReply(reply.body);
    app().step();
    return 0;
}
