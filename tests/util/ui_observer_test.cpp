// The "UIEvent" flow: the UI listener, the observer's registration and what
// each flow id and data event reaches.
#include "util/ui_observer.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/engine.h"
#include "engine/testing/headless_app.h"
#include "util/event_listener_ui.h"
#include "util/event_ui.h"

namespace {

using zib::EventListenerUI;
using zib::EventUI;
using zib::UIObserver;

// Registers the observer on the app's event hub before each test and removes it afterwards.
// Results are read from the log, where each handled or refused event leaves a line with the tag
// "ui".
class UIObserverTest : public ::testing::Test {
protected:
    void SetUp() override { UIObserver::getInstance()->init(); }
    void TearDown() override {
        // The observer goes first, while the hub it listens on still exists.
        UIObserver::destroyInstance();
        EXPECT_EQ(app.teardown(), 0);
    }

    eng::EventHub& hub() { return app.engine().eventHub(); }
    // The observer's own lines.
    std::vector<std::string> uiLines() {
        std::vector<std::string> out;
        for (const auto& l : app.logLines())
            if (l.tag == "ui") out.push_back(l.text);
        return out;
    }

    eng_testing::HeadlessApp app;
};

// Flows 0 and 10 act on the battle (tests/world/battle_scene_test.cpp).
TEST_F(UIObserverTest, EachFlowIdReachesItsOwnAction) {
    struct Case {
        int flow;
        const char* action;
    };
    const std::vector<Case> cases = {
        {6, "UIEvent flow 6: payment request for store id 4"},
        {7, "UIEvent flow 7: next cut-scene step"},
        {9, "UIEvent flow 9: offer close and guide end"},
        {11, "UIEvent flow 11: payment request for store id 13"},
        {12, "UIEvent flow 12: pending scene change"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.flow);
        // Cleared for each case, so exactly one line means that this event alone started one
        // action.
        app.clearLog();
        // The data type is not read for a flow event.
        UIObserver::dispatchEventUI(EventUI::FLOW, EventUI::DATA_MONEY, c.flow);
        auto lines = uiLines();
        ASSERT_EQ(lines.size(), 1u);
        EXPECT_NE(lines[0].find(c.action), std::string::npos) << lines[0];
    }
}

TEST_F(UIObserverTest, FlowIdsWithoutAnActionAreLoggedAndIgnored) {
    // These are gaps between the handled ids (1, 5, 8), ids past the last one (13, 999) and one
    // below zero.
    for (int flow : {5, 13, -1, 1, 8, 999}) {
        SCOPED_TRACE(flow);
        app.clearLog();
        UIObserver::dispatchEventUI(EventUI::FLOW, -1, flow);
        auto lines = uiLines();
        ASSERT_EQ(lines.size(), 1u);
        EXPECT_EQ(lines[0], "UIEvent flow " + std::to_string(flow) + " has no action; ignored");
    }
}

TEST_F(UIObserverTest, DataEventsReachOnlyTheMoneyUpdate) {
    // As the save database sends them: its own event, the changed value set.
    EventUI money(EventUI::DATA);
    money.setDataType(EventUI::DATA_MONEY);
    money.setValue(eng::Value(1200));
    // A flow id left in a data event must not start that flow.
    money.setFlowType(6);
    hub().dispatch(money);
    auto lines = uiLines();
    ASSERT_EQ(lines.size(), 1u);
    // The 101 in the line is the number of DATA_MONEY. The flow id 6 left in the event adds no
    // second line.
    EXPECT_NE(lines[0].find("UIEvent data 101: menu money update"), std::string::npos);

    app.clearLog();
    // "gold" and every other key carry data type -1: no effect.
    EventUI gold(EventUI::DATA);
    gold.setValue(eng::Value(5));
    // A new event starts with data type DATA_OTHER, so a sender that sets only the value reaches
    // no action.
    EXPECT_EQ(gold.getDataType(), EventUI::DATA_OTHER);
    hub().dispatch(gold);
    // Flow 12 has an action of its own, but the event type decides first and a data event does not
    // look at the flow id.
    UIObserver::dispatchEventUI(EventUI::DATA, EventUI::DATA_OTHER, 12);
    EXPECT_TRUE(uiLines().empty());

    // Both the data type and the flow id would be valid elsewhere; the unknown event type alone
    // stops the event before either is used.
    UIObserver::dispatchEventUI(7, EventUI::DATA_MONEY, 6);
    lines = uiLines();
    ASSERT_EQ(lines.size(), 1u);
    EXPECT_EQ(lines[0], "UIEvent of unknown event type 7 ignored");
}

TEST_F(UIObserverTest, ListensOnceAtFixedPriorityOneAndLeavesOtherListenersAlone) {
    // Another part's listener of the same name, registered before.
    int otherHeard = 0;
    // Only the address of this variable is used, as the owner key under which the listener is
    // added and later removed.
    int owner = 0;
    hub().addCustom(
        EventUI::EVENT_NAME, [&](eng::EventCustom*) { ++otherHeard; }, &owner);
    // Counts the listener just added as well as the observer's own from SetUp.
    const size_t before = hub().listenerCount();

    UIObserver::getInstance()->init();  // a second init replaces the first
    EXPECT_EQ(hub().listenerCount(), before);
    const UIObserver* observer = UIObserver::getInstance();
    EXPECT_TRUE(observer->isListening());
    ASSERT_NE(observer->listener(), nullptr);
    EXPECT_EQ(observer->listener()->fixedPriority(), 1);
    // Being its owner lets the observer remove its own listener without touching others that share
    // the event name.
    EXPECT_EQ(observer->listener()->owner(), observer);

    app.clearLog();
    UIObserver::dispatchEventUI(EventUI::FLOW, -1, 6);
    EXPECT_EQ(uiLines().size(), 1u);
    EXPECT_EQ(otherHeard, 1);

    UIObserver::destroyInstance();
    EXPECT_EQ(hub().listenerCount(), before - 1);
    app.clearLog();
    // Dispatching is static and works with no observer present. The event still goes out, so the
    // other listener hears it a second time.
    UIObserver::dispatchEventUI(EventUI::FLOW, -1, 6);
    EXPECT_TRUE(uiLines().empty());
    EXPECT_EQ(otherHeard, 2);
    // The callback holds references to locals, so it has to leave the hub before the test returns.
    hub().removeCustom(EventUI::EVENT_NAME, &owner);
}

TEST_F(UIObserverTest, APlainCustomEventOfTheSameNameIsIgnored) {
    int payload = 6;
    // The payload 6 is the number of a flow with an action. It must not start that flow, because
    // the event is not an EventUI, whatever it carries.
    hub().dispatchCustom(EventUI::EVENT_NAME, &payload);
    auto lines = uiLines();
    ASSERT_EQ(lines.size(), 1u);
    EXPECT_NE(lines[0].find("not a UI event"), std::string::npos) << lines[0];
}

TEST(EventListenerUI, NeedsACallbackAndClonesWithNameCallbackAndState) {
    eng_testing::HeadlessApp app;
    eng::EventHub& hub = app.engine().eventHub();

    // Creating without a callback still gives an object. The missing callback shows in
    // checkAvailable, and the hub then refuses to add it.
    EventListenerUI* empty = EventListenerUI::create(nullptr);
    ASSERT_NE(empty, nullptr);
    EXPECT_FALSE(empty->checkAvailable());
    EXPECT_FALSE(hub.addWithFixedPriority(empty, 1));

    std::vector<int> heard;
    EventListenerUI* listener =
        EventListenerUI::create([&](EventUI* e) { heard.push_back(e->getFlowType()); });
    ASSERT_NE(listener, nullptr);
    EXPECT_TRUE(listener->checkAvailable());
    EXPECT_EQ(listener->eventName(), "UIEvent");
    // Disabled before cloning, so the check on the copy shows that the state is carried over and
    // not reset to enabled.
    listener->setEnabled(false);

    EventListenerUI* copy = listener->clone();
    ASSERT_NE(copy, nullptr);
    EXPECT_NE(copy, listener);
    EXPECT_EQ(copy->eventName(), "UIEvent");
    EXPECT_TRUE(copy->checkAvailable());
    EXPECT_FALSE(copy->isEnabled());
    // Registration is not copied: the clone has to be added to the hub itself, and enabled again
    // to hear anything.
    EXPECT_FALSE(copy->isRegistered());
    copy->setEnabled(true);
    ASSERT_TRUE(hub.addWithFixedPriority(copy, 1));

    EventUI event(EventUI::FLOW);
    event.setFlowType(12);
    hub.dispatch(event);
    // The clone calls the same callback; the original was never registered.
    EXPECT_EQ(heard, std::vector<int>{12});

    // The base form with a plain custom callback hears EventUIs too.
    std::vector<std::string> names;
    // Built from a name and a callback taking the general event type, so it gets the event without
    // the EventUI fields.
    auto* plain = eng::createAuto<EventListenerUI>(
        std::string("UIEvent"), eng::CustomListener::Callback(
                                    [&](eng::EventCustom* e) { names.push_back(e->eventName()); }));
    ASSERT_NE(plain, nullptr);
    ASSERT_TRUE(hub.addWithFixedPriority(plain, 2));
    hub.dispatch(event);
    EXPECT_EQ(names, std::vector<std::string>{"UIEvent"});
    // The second dispatch reached both listeners, so the clone's callback has now run twice.
    EXPECT_EQ(heard, (std::vector<int>{12, 12}));

    // Both callbacks capture local vectors by reference, so they are removed while those still
    // exist.
    hub.removeAll();
    EXPECT_EQ(app.teardown(), 0);
}

}  // namespace
