// The key exchange dialog inside the game over the demo content, archive 1
// open on the menu, the server clock answered by the fake transport.
#include <gtest/gtest.h>

#include <string>

#include "app/game_context.h"
#include "engine/base/ref_containers.h"
#include "engine/core/engine.h"
#include "engine/net/fake_transport.h"
#include "engine/net/http_client.h"
#include "engine/ui/lookup.h"
#include "engine/ui/widget.h"
#include "gui/action_caster.h"
#include "gui/support/item_run.h"
#include "platform/net_time.h"
#include "platform/server_config.h"
#include "screens/meta/key_exchange_panel.h"

namespace {

using eng::net::FakeTransport;
using eng::net::HttpMethod;
using zib::GameContext;
using zib::KeyExchangePanel;
using zib::NetTime;

// 2026-01-01 00:00:00 UTC.
constexpr const char* kServerTime = "1767225600";

// Checks that the buy button follows the server time request: dim while it is in flight or after
// it fails, usable once it is answered. The stored time, the server host and the fake transport
// are shared beyond one test, so the fixture forgets the time and puts the host back. A test
// queues its reply, held or failing, before it opens the panel, since opening sends the request;
// release() then answers a held one.
class KeyExchange : public gui_test::ItemRun {
protected:
    void SetUp() override {
        ItemRun::SetUp();
        // A fatal failure in the base SetUp only returns from that function, so it has to be
        // checked here before the engine is used.
        if (HasFatalFailure()) return;
        // A time left from earlier would spare the panel its request, and the button would not
        // have to wait.
        NetTime::forget();
        host_ = zib::ServerConfig::current().host;
        zib::ServerConfig::current().host = "https://game.test";
        fake = dynamic_cast<FakeTransport*>(eng::Engine::get().http().transport());
        ASSERT_NE(fake, nullptr);
    }
    void TearDown() override {
        NetTime::forget();
        ItemRun::TearDown();
        zib::ServerConfig::current().host = host_;
    }
    KeyExchangePanel* open() {
        auto* panel =
            dynamic_cast<KeyExchangePanel*>(GameContext::openPanel(36, "", -1, nullptr, true));
        app().step(3);
        return panel;
    }
    static bool usable(const KeyExchangePanel* panel) {
        // Two separate flags: one for taking input, one for the look.
        return panel->buyButton()->isEnabled() && panel->buyButton()->isBright();
    }
    void hold() {
        FakeTransport::Reply held;
        // A held reply keeps the request in flight until release().
        held.held = true;
        fake->reply(HttpMethod::Get, NetTime::kPath, held);
    }
    void release() {
        FakeTransport::Reply answer;
        answer.body = kServerTime;
        fake->releaseHeld(answer);
        // Frames have to run for the answer to reach its callback.
        app().step(3);
    }
    // The log may already hold entries, so tests compare its size before and after.
    size_t prompts() const { return zib::ActionCaster::instance()->promptLog().size(); }

    FakeTransport* fake = nullptr;
    std::string host_;
};

TEST_F(KeyExchange, TheButtonWaitsForTheServerTimeAndThenDoesNothing) {
    hold();
    KeyExchangePanel* panel = open();
    ASSERT_NE(panel, nullptr);
    ASSERT_NE(panel->buyButton(), nullptr);
    EXPECT_FALSE(panel->buyButton()->isEnabled());
    EXPECT_FALSE(panel->buyButton()->isBright());
    EXPECT_NE(panel->dialogText(), nullptr);
    EXPECT_NE(panel->descText(), nullptr);
    release();
    EXPECT_TRUE(usable(panel));
    const size_t before = prompts();
    // Counted after the time arrived, so that a difference can come from the tap alone.
    const size_t children = panel->childCount();
    tapOn(panel->buyButton());
    EXPECT_EQ(panel->parent(), GameContext::getPanelUILayer(false)) << "the tap changes nothing";
    EXPECT_EQ(panel->childCount(), children);
    EXPECT_EQ(prompts(), before);
    tapOn(eng::ui::findByName(panel, "BtnClose"));
    // The panel's tag on the layer is its panel id, 36.
    EXPECT_EQ(GameContext::getPanelUILayer(false)->getChildByTag(36), nullptr);
}

TEST_F(KeyExchange, WithoutANetworkTheButtonStaysDimAndNothingIsPrompted) {
    FakeTransport::Reply down;
    down.error = eng::net::HttpError::Connect;
    fake->reply(HttpMethod::Get, NetTime::kPath, down);
    // Taken before opening, so that a prompt raised by the failed request would be counted too.
    const size_t before = prompts();
    KeyExchangePanel* panel = open();
    ASSERT_NE(panel, nullptr);
    app().step(5);
    EXPECT_FALSE(panel->buyButton()->isEnabled());
    EXPECT_FALSE(panel->buyButton()->isBright());
    EXPECT_EQ(prompts(), before);
}

TEST_F(KeyExchange, ClosingEarlyDropsOnlyItsOwnRequest) {
    // Closed while its request is in flight: the late reply touches nothing.
    hold();
    KeyExchangePanel* panel = open();
    ASSERT_NE(panel, nullptr);
    // Removed while the reply is still held, so the answer arrives with the panel gone.
    panel->removeFromParent();
    app().step(2);
    release();
    EXPECT_GT(NetTime::serverTime, 0) << "the reply is still stored";

    // Another owner's request in flight: the panel asks nothing, and its
    // closing leaves the other's callback in place.
    NetTime::forget();
    hold();
    int others = 0;
    // A non-zero result means the request was accepted; the callback counts its runs in a local,
    // so it has to run before the test ends.
    ASSERT_NE(GameContext::requestNetTime([&others] { ++others; }, ""), 0u);
    panel = open();
    ASSERT_NE(panel, nullptr);
    panel->removeFromParent();
    app().step(2);
    release();
    // Exactly one: 0 would mean that closing the panel dropped the other owner's callback, 2 that
    // it ran twice.
    EXPECT_EQ(others, 1);
}

}  // namespace
