// Dispatch order, claims and swallowing, and changes during a dispatch.
#include "engine/input/event_hub.h"

#include <gtest/gtest.h>

#include "engine/core/engine.h"
#include "engine/core/scene.h"
#include "engine/testing/headless_app.h"

namespace {

using eng::Event;
using eng::EventHub;
using eng::Node;
using eng::Touch;
using eng::TouchListener;

class EventHubTest : public ::testing::Test {
protected:
    // The step lets the new scene start running before a test adds nodes, since node listeners
    // hear events only while their node runs.
    void SetUp() override {
        scene = eng::Scene::create();
        app.engine().replaceScene(scene);
        app.step();
    }
    // The scene is a plain pointer without a reference of its own. It is cleared before teardown,
    // which must report 0.
    void TearDown() override {
        scene = nullptr;
        EXPECT_EQ(app.teardown(), 0);
    }
    EventHub& hub() { return app.engine().eventHub(); }
    // The parent holds the node, so the returned pointer is good for as long as the node stays in
    // the tree. A test that removes a node must not use it after the next step.
    Node* child(Node* parent, const std::string& name, int z = 0) {
        Node* n = Node::create();
        n->setName(name);
        parent->addChild(n, z);
        return n;
    }
    // A custom listener on a node that logs its name.
    eng::CustomListener* hear(Node* node, const std::string& event = "ev") {
        auto* l = eng::CustomListener::create(
            event, [this, node](eng::EventCustom*) { heard += node->name() + " "; });
        // Each call adds a name and a space to heard, which makes that string a record of the
        // dispatch order.
        hub().addWithNodePriority(l, node);
        return l;
    }
    eng_testing::HeadlessApp app;
    eng::Scene* scene = nullptr;
    std::string heard;
};

TEST_F(EventHubTest, NodeListenersRunTopMostFirstWithFixedPrioritiesAround) {
    Node* back = child(scene, "back", -1);
    Node* panel = child(scene, "panel", 0);
    Node* low = child(panel, "low", -1);
    Node* b1 = child(panel, "b1", 1);
    Node* b2 = child(panel, "b2", 1);  // later arrival, same z: above b1
    Node* top = child(scene, "top", 5);
    // Registered in an order that differs from the expected one, so a hub that simply went by
    // registration would fail.
    for (Node* n : {back, panel, low, b1, b2, top}) hear(n);
    // The scene has no name and leaves just a space, which is the second of the two spaces after
    // low in the expected text.
    hear(scene);
    auto fixed = [&](int p, const std::string& tag) {
        auto* l = eng::CustomListener::create(
            "ev", [this, tag](eng::EventCustom*) { heard += tag + " "; });
        hub().addWithFixedPriority(l, p);
    };
    fixed(2, "f2");
    fixed(-1, "m1a");
    fixed(1, "f1");
    fixed(-5, "m5");
    fixed(-1, "m1b");  // same priority: registration order
    hub().dispatchCustom("ev");
    // Negative priorities run first, the tree next and positive priorities last. Within the tree a
    // node comes after its children at z 0 or above and before those below 0: b2 and b1, then
    // panel, then low; likewise the scene comes before back.
    EXPECT_EQ(heard, "m5 m1a m1b top b2 b1 panel low  back f1 f2 ");
}

TEST_F(EventHubTest, ChildBelowZeroHearsAfterItsParent) {
    Node* panel = child(scene, "panel");
    Node* bg = child(panel, "bg", -1);
    hear(bg);
    hear(panel);
    hub().dispatchCustom("ev");
    EXPECT_EQ(heard, "panel bg ");
    // Reordering is seen by the next dispatch.
    heard.clear();
    // The listeners stay registered as they were; changing the z order alone must put bg in front
    // of its parent.
    bg->setLocalZOrder(1);
    hub().dispatchCustom("ev");
    EXPECT_EQ(heard, "bg panel ");
}

TEST_F(EventHubTest, OnlyRunningUnpausedNodesHearButFixedPrioritiesAlways) {
    Node* hidden = child(scene, "hidden");
    hidden->setVisible(false);
    Node* paused = child(scene, "paused");
    Node* off = Node::create();
    off->setName("off");
    // This node has no parent yet, so the test holds a reference until the release at the end.
    off->retain();
    hear(hidden);
    hear(paused);
    hear(off);
    paused->pause();
    // A fixed-priority listener registered for a hidden node's sake.
    int fixedCalls = 0;
    hub().addWithFixedPriority(
        eng::CustomListener::create("ev", [&](eng::EventCustom*) { ++fixedCalls; }), 1);
    hub().dispatchCustom("ev");
    // A hidden node still hears: visibility plays no part, while the paused node and the one
    // outside the scene are left out.
    EXPECT_EQ(heard, "hidden ");
    EXPECT_EQ(fixedCalls, 1);
    // The scheduler's pause-all does not silence listeners; Node::resume does
    // bring them back.
    heard.clear();
    app.engine().scheduler().pauseAllTargets();
    paused->resume();
    // Joining the running scene is what makes this listener audible. As the latest arrival at the
    // same z it also comes first in the expected order.
    scene->addChild(off);
    hub().dispatchCustom("ev");
    EXPECT_EQ(heard, "off paused hidden ");
    off->release();
}

TEST_F(EventHubTest, CustomEventsCarryUserDataAndStopPropagation) {
    int data = 42;
    std::vector<int> got;
    // The two listeners share an event name and differ in priority. The first stops the event, so
    // the second would add -1 to the list only if stopping had no effect.
    auto* a = eng::CustomListener::create("EVENT_NETTIME_UPDAATE", [&](eng::EventCustom* e) {
        got.push_back(*static_cast<int*>(e->userData()));
        e->stopPropagation();
    });
    auto* b = eng::CustomListener::create("EVENT_NETTIME_UPDAATE",
                                          [&](eng::EventCustom*) { got.push_back(-1); });
    hub().addWithFixedPriority(a, 1);
    hub().addWithFixedPriority(b, 2);
    hub().dispatchCustom("EVENT_NETTIME_UPDATE");  // another name: byte-exact match only
    EXPECT_TRUE(got.empty());
    // The event carries just the address of data, which is enough because the callbacks run before
    // this call returns.
    hub().dispatchCustom("EVENT_NETTIME_UPDAATE", &data);
    EXPECT_EQ(got, (std::vector<int>{42}));
}

// An event with fields of its own, and a listener that decides itself
// whether it can be registered.
struct EventUI : eng::EventCustom {
    // The name is fixed here, and the listener below relies on it to know which type it receives.
    EventUI() : eng::EventCustom("UIEvent") {}
    int kind = 0;
};

// A listener that can refuse its own registration. Its callback casts to EventUI without a check,
// so an event named UIEvent must really be an EventUI; a plain custom event sent under that name
// would break the cast.
class GatedListener : public eng::CustomListener {
public:
    static GatedListener* create(bool available) {
        auto* l = new GatedListener();
        l->available = available;
        // The callback holds a plain pointer to the listener that stores it. A counted reference
        // here would make the listener keep itself alive.
        l->init("UIEvent",
                [l](eng::EventCustom* e) { l->lastKind = static_cast<EventUI*>(e)->kind; });
        return static_cast<GatedListener*>(l->autorelease());
    }
    bool checkAvailable() const override {
        ++asked;
        // The base check still counts, so a listener that says it is available but was not set up
        // properly is refused too.
        return available && CustomListener::checkAvailable();
    }
    // Goes through create, so the clone gets a callback writing to itself. Copying the old
    // callback would send events to the first listener's lastKind.
    GatedListener* clone() const override { return create(available); }
    bool available = true;
    mutable int asked = 0;
    int lastKind = 0;
};

TEST_F(EventHubTest, CustomListenerSubclassIsAskedWhetherItIsAvailable) {
    auto* no = GatedListener::create(false);
    auto* yes = GatedListener::create(true);
    // Refusal shows in the return value, and the refused listener must then miss the event below,
    // with lastKind left at 0.
    EXPECT_FALSE(hub().addWithFixedPriority(no, 1));
    EXPECT_TRUE(hub().addWithFixedPriority(yes, 1));
    EXPECT_GE(no->asked, 1);
    EXPECT_GE(yes->asked, 1);
    EventUI e;
    e.kind = 7;
    hub().dispatch(e);
    EXPECT_EQ(yes->lastKind, 7);
    EXPECT_EQ(no->lastKind, 0);
    // A clone is a fresh, unregistered listener of the same kind.
    auto* copy = yes->clone();
    EXPECT_FALSE(copy->isRegistered());
    EXPECT_EQ(copy->eventName(), "UIEvent");
}

TEST_F(EventHubTest, RemoveCustomRemovesOnlyThatOwnersListeners) {
    int mine = 0, theirs = 0, other = 0;
    // Just the addresses of these two serve as owners; their values are not used.
    int ownerA = 0, ownerB = 0;
    hub().addCustom(
        "Update_Money", [&](eng::EventCustom*) { ++mine; }, &ownerA);
    hub().addCustom(
        "Update_Money", [&](eng::EventCustom*) { ++theirs; }, &ownerB);
    hub().addCustom(
        "Other", [&](eng::EventCustom*) { ++other; }, &ownerA);
    // Both the name and the owner must match: the other owner's listener for this event stays, and
    // so does this owner's listener for another event.
    hub().removeCustom("Update_Money", &ownerA);
    hub().dispatchCustom("Update_Money");
    hub().dispatchCustom("Other");
    EXPECT_EQ(mine, 0);
    EXPECT_EQ(theirs, 1);
    EXPECT_EQ(other, 1);
}

TEST_F(EventHubTest, RemovedDuringDispatchIsNeverCalledAgainAndAddedWaitsForTheNextEvent) {
    Node* n = child(scene, "n");
    std::vector<std::string> calls;
    eng::CustomListener* second = nullptr;
    eng::CustomListener* added = nullptr;
    // This callback changes the hub in the middle of a dispatch. It removes a listener still due
    // to run, takes that listener's node out of the tree, adds a new listener and starts a
    // dispatch of its own.
    auto* first = eng::CustomListener::create("ev", [&](eng::EventCustom*) {
        calls.push_back("first");
        if (second) {
            // The second listener has node priority and would come after this one at -1, so the
            // removal happens before its turn.
            hub().remove(second);
            // Its node goes too, while the dispatch still holds the snapshot.
            n->removeFromParent();
            second = nullptr;
        }
        if (!added) {
            added = eng::CustomListener::create(
                "ev", [&](eng::EventCustom*) { calls.push_back("added"); });
            hub().addWithFixedPriority(added, 5);
            // A nested dispatch does not hear it either.
            hub().dispatchCustom("nested");
        }
    });
    hub().addWithFixedPriority(first, -1);
    // Assigned after the first callback was made; the callback sees it because it captured the
    // variable by reference.
    second =
        eng::CustomListener::create("ev", [&](eng::EventCustom*) { calls.push_back("second"); });
    hub().addWithNodePriority(second, n);
    hub().addWithFixedPriority(eng::CustomListener::create(
                                   "nested", [&](eng::EventCustom*) { calls.push_back("nested"); }),
                               1);
    hub().dispatchCustom("ev");
    app.step();  // the node is released with the frame's pool
    hub().dispatchCustom("ev");
    // The first event gives first and nested, without second or added. The second event gives
    // first again and then added, which by now is registered.
    EXPECT_EQ(calls, (std::vector<std::string>{"first", "nested", "first", "added"}));
}

TEST_F(EventHubTest, AListenerWhoseNodeDiesIsDropped) {
    Node* n = child(scene, "n");
    int calls = 0;
    auto* l = eng::CustomListener::create("ev", [&](eng::EventCustom*) { ++calls; });
    // The extra reference keeps the listener readable after the hub has let it go.
    l->retain();
    hub().addWithNodePriority(l, n);
    n->removeFromParent();
    // The removed node is released with the frame's pool, so the step has to come before the
    // checks.
    app.step();  // n is gone
    EXPECT_FALSE(l->isRegistered());
    EXPECT_EQ(l->node(), nullptr);
    hub().dispatchCustom("ev");
    EXPECT_EQ(calls, 0);
    l->release();
}

// ---- Touches --------------------------------------------------------------

struct Stacked {
    // The callbacks write here through a pointer to this object, so it must outlive each touch
    // sent to its listeners.
    std::string log;
    TouchListener* add(EventHub& hub, Node* node, const std::string& name, bool claim,
                       bool swallow) {
        auto* l = TouchListener::create();
        l->setSwallowTouches(swallow);
        // The returned value is the claim, and it decides whether the listener hears the moves and
        // the end of the touch.
        l->onBegan = [this, name, claim](Touch*, Event*) {
            log += name + ".began ";
            return claim;
        };
        l->onMoved = [this, name](Touch*, Event*) { log += name + ".moved "; };
        l->onEnded = [this, name](Touch*, Event*) { log += name + ".ended "; };
        l->onCancelled = [this, name](Touch*, Event*) { log += name + ".cancelled "; };
        hub.addWithNodePriority(l, node);
        return l;
    }
};

TEST_F(EventHubTest, SwallowingIsReadAfterEachCallback) {
    // Three stacked listeners: the top one claims, turns swallowing off in
    // began (so the touch reaches below) and back on in moved (so moves stop
    // at it).
    Node* bottom = child(scene, "bottom", 0);
    Node* middle = child(scene, "middle", 1);
    Node* topNode = child(scene, "top", 2);
    Stacked s;
    s.add(hub(), bottom, "bottom", true, true);
    s.add(hub(), middle, "middle", true, false);
    TouchListener* top = s.add(hub(), topNode, "top", true, true);
    // The original callback is copied first and captured by value, because the next statement
    // replaces it.
    auto began = top->onBegan;
    top->onBegan = [&, began, top](Touch* t, Event* e) {
        top->setSwallowTouches(false);
        return began(t, e);
    };
    auto moved = top->onMoved;
    top->onMoved = [&, moved, top](Touch* t, Event* e) {
        moved(t, e);
        // Switched on after the original callback has logged the move. The hub must read the flag
        // once the callback is done for this same move to stop here.
        top->setSwallowTouches(true);
    };
    app.touchBegin(3, 10, 10);
    app.touchMove(3, 20, 10);
    app.touchMove(3, 30, 10);
    app.touchEnd(3, 30, 10);
    app.step();
    // The beginning passes all three, as the top listener turned swallowing off. Both moves stop
    // at the top, and so does the end, because the flag is still on from the moves.
    EXPECT_EQ(s.log, "top.began middle.began bottom.began top.moved top.moved top.ended ");
}

TEST_F(EventHubTest, ClaimsDecideWhoHearsTheRestOfATouch) {
    struct Case {
        const char* name;
        bool topClaims, topSwallows, stopInBegan;
        const char* expected;
    };
    // A listener that does not claim hears the beginning and nothing after it. Swallowing counts
    // only together with a claim, whereas stopping the event works without one.
    const Case cases[] = {
        {"claimed and swallowed", true, true, false, "top.began top.moved top.ended "},
        {"claimed, passed on", true, false, false,
         "top.began under.began top.moved under.moved top.ended under.ended "},
        {"not claimed, not swallowing", false, false, false,
         "top.began under.began under.moved under.ended "},
        // Swallowing without a claim does not stop the touch.
        {"not claimed, swallowing", false, true, false,
         "top.began under.began under.moved under.ended "},
        // A shield: stops the event without claiming; nothing beneath hears it.
        {"stopped without a claim", false, true, true, "top.began "},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Node* under = child(scene, "under", 0);
        Node* topNode = child(scene, "top", 1);
        Stacked s;
        s.add(hub(), under, "under", true, false);
        TouchListener* top = s.add(hub(), topNode, "top", c.topClaims, c.topSwallows);
        // Wraps the logging callback, so the beginning is still written down and the claim stays
        // as the case asks.
        if (c.stopInBegan) {
            auto began = top->onBegan;
            top->onBegan = [began](Touch* t, Event* e) {
                e->stopPropagation();
                return began(t, e);
            };
        }
        app.touchBegin(1, 5, 5);
        app.touchMove(1, 6, 5);
        app.touchEnd(1, 6, 5);
        app.step();
        EXPECT_EQ(s.log, c.expected);
        // The touch has to be forgotten after its end in each case, even where nobody claimed it.
        EXPECT_EQ(hub().activeTouchCount(), 0u);
        // The nodes leave the tree before this round's log goes out of scope, since their
        // listeners write to it. It also keeps them out of the next round.
        under->removeFromParent();
        topNode->removeFromParent();
    }
}

TEST_F(EventHubTest, TouchesCarryDesignLocationsAndDeltas) {
    eng_testing::HeadlessOptions o;
    o.width = 1024;
    o.height = 768;
    // A second app with its own window size. ShowAll scales by the smaller ratio, 1024 / 800 =
    // 1.28 against 768 / 480 = 1.6.
    eng_testing::HeadlessApp big(o);
    big.engine().view().setDesignResolution(800, 480, eng::ResolutionPolicy::ShowAll);
    big.engine().replaceScene(eng::Scene::create());
    big.step();
    std::vector<eng::Vec2> seen;
    auto* l = TouchListener::create();
    l->onBegan = [&](Touch* t, Event*) {
        seen.push_back(t->location());
        return true;
    };
    l->onMoved = [&](Touch* t, Event*) {
        seen.push_back(t->previousLocation());
        seen.push_back(t->delta());
        seen.push_back(t->startLocation());
    };
    big.engine().eventHub().addWithFixedPriority(l, 1);
    // Sent in pixels. The middle of the window, 512 and 384, has to arrive as the middle of the
    // design area, 400 and 240.
    big.touchPixel(eng::InputEvent::Kind::TouchBegan, 0, 512, 384);
    // Sent in design units: from 400, 240 to 410, 250 gives the expected difference of 10 in both
    // directions.
    big.touchMove(0, 410, 250);
    big.step();
    // One entry comes from the beginning and three from the move: previous place, difference and
    // start.
    ASSERT_EQ(seen.size(), 4u);
    EXPECT_NEAR(seen[0].x, 400, 1e-3);
    EXPECT_NEAR(seen[0].y, 240, 1e-3);
    EXPECT_NEAR(seen[2].x, 10, 1e-3);
    EXPECT_NEAR(seen[2].y, 10, 1e-3);
    // On the first move the previous place is still the start.
    EXPECT_EQ(seen[3], seen[1]);
    // The callbacks hold references to locals of this test, so the listener is taken out before
    // the app is torn down.
    big.engine().eventHub().remove(l);
    EXPECT_EQ(big.teardown(), 0);
}

TEST_F(EventHubTest, KeysGoInOrderUntilStopped) {
    std::string log;
    auto key = [&](const std::string& name, bool stop) {
        auto* l = eng::KeyListener::create();
        l->onKeyReleased = [&log, name, stop](eng::Key k, Event* e) {
            log += name + ":" + std::to_string(static_cast<int>(k)) + " ";
            if (stop) e->stopPropagation();
        };
        return l;
    };
    Node* panel = child(scene, "panel");
    // Registered first but heard second, because the listener at -1 goes ahead of those on nodes.
    // This one stops the key, so late at priority 1 hears nothing.
    hub().addWithNodePriority(key("panel", true), panel);
    hub().addWithFixedPriority(key("first", false), -1);
    hub().addWithFixedPriority(key("late", false), 1);
    app.keyRelease(eng::Key::Back);
    app.keyPress(eng::Key::Back);  // nobody listens to presses
    app.step();
    // Back has the code 6, and the press leaves no trace because just the release callback is set.
    EXPECT_EQ(log, "first:6 panel:6 ");
    // The numbers are fixed as well as the names, so reordering the keys would fail here.
    EXPECT_EQ(static_cast<int>(eng::Key::Backspace), 7);
    EXPECT_EQ(static_cast<int>(eng::Key::Menu), 18);
}

TEST_F(EventHubTest, RegistrationRefusesBadRequests) {
    // A touch listener without a callback for the beginning has no way to claim a touch, and the
    // hub refuses it.
    auto* noCallback = TouchListener::create();
    EXPECT_FALSE(hub().addWithFixedPriority(noCallback, 1));
    auto* l = eng::CustomListener::create("x", [](eng::EventCustom*) {});
    // Zero is no valid fixed priority: negative ones run before the node listeners and positive
    // ones after them.
    EXPECT_FALSE(hub().addWithFixedPriority(l, 0));
    EXPECT_FALSE(hub().addWithNodePriority(l, nullptr));
    // The two refusals must leave the listener unregistered, or this valid request would fail too.
    EXPECT_TRUE(hub().addWithFixedPriority(l, 3));
    EXPECT_FALSE(hub().addWithFixedPriority(l, 4));  // already registered
    // The refused second request must not change the priority already in place.
    EXPECT_EQ(l->fixedPriority(), 3);
}

}  // namespace

namespace {

// The same fixture under another suite name, for listeners that receive touches as a list.
class TouchAllTest : public EventHubTest {};

TEST_F(TouchAllTest, HearsTouchesNoOneByOneListenerSwallowed) {
    Node* button = child(scene, "button", 1);
    Node* pad = child(scene, "pad", 0);
    std::string log;
    auto* one = TouchListener::create();
    one->onBegan = [&](Touch* t, Event*) {
        log += "one-began ";
        // The claim depends on the place, so one listener can serve the claimed case at x = 50 and
        // the unclaimed one at x = 300.
        return t->location().x < 100;  // claims only the left side
    };
    one->onMoved = [&](Touch*, Event*) { log += "one-moved "; };
    one->onEnded = [&](Touch*, Event*) { log += "one-ended "; };
    // The button lies above the pad and swallows at first; the third part turns this off to
    // compare.
    one->setSwallowTouches(true);
    hub().addWithNodePriority(one, button);
    auto* all = eng::TouchAllListener::create();
    all->onTouchesBegan = [&](const std::vector<Touch*>& ts, Event*) {
        log += "all-began(" + std::to_string(ts.size()) + ") ";
    };
    all->onTouchesMoved = [&](const std::vector<Touch*>&, Event*) { log += "all-moved "; };
    all->onTouchesEnded = [&](const std::vector<Touch*>&, Event*) { log += "all-ended "; };
    all->onTouchesCancelled = [&](const std::vector<Touch*>&, Event*) { log += "all-cancelled "; };
    hub().addWithNodePriority(all, pad);

    // Claimed by a swallowing one-by-one listener: the all-at-once one hears nothing.
    hub().touchBegan(1, {50, 50});
    // The touches are handed to the hub directly, so they are dispatched at once and no frame has
    // to run between them.
    hub().touchMoved(1, {60, 50});
    hub().touchEnded(1, {60, 50});
    EXPECT_EQ(log, "one-began one-moved one-ended ");

    // Not claimed: it passes to the all-at-once listener for its whole life.
    log.clear();
    hub().touchBegan(2, {300, 50});
    hub().touchMoved(2, {310, 50});
    hub().touchEnded(2, {310, 50});
    // The one-by-one listener is asked at the beginning, declines, and hears nothing more of this
    // touch.
    EXPECT_EQ(log, "one-began all-began(1) all-moved all-ended ");

    // Claimed without swallowing: both hear it, one-by-one first.
    log.clear();
    one->setSwallowTouches(false);
    hub().touchBegan(3, {50, 50});
    hub().touchMoved(3, {55, 50});
    // Ends the touch without an end event. The one-by-one listener has no callback for cancelling,
    // so just the other one shows up in the log.
    hub().cancelAllTouches();
    EXPECT_EQ(log, "one-began all-began(1) one-moved all-moved all-cancelled ");
    // Cancelling must also clear the hub's list of active touches.
    EXPECT_EQ(hub().activeTouchCount(), 0u);
}

}  // namespace
