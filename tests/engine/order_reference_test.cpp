// Long random runs of adds, removals and re-orders of children, timers,
// actions and listeners, checked against slow reference orders kept here: the
// children by (z, arrival), timers and actions in the order they were added,
// listeners by priority, then the scene's walk, then registration.
#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <memory>
#include <random>
#include <string>
#include <vector>

#include "engine/core/engine.h"
#include "engine/core/scene.h"
#include "engine/input/event_hub.h"
#include "engine/sched/action.h"
#include "engine/testing/headless_app.h"

namespace {

using eng::Node;

// Gives each test a running scene to hang its nodes on. The scene pointer is a plain one that
// holds no reference, so it is cleared before teardown.
class OrderTest : public ::testing::Test {
protected:
    void SetUp() override {
        scene = eng::Scene::create();
        app.engine().replaceScene(scene);
        app.step();
    }
    void TearDown() override {
        scene = nullptr;
        EXPECT_EQ(app.teardown(), 0);
    }
    eng_testing::HeadlessApp app;
    eng::Scene* scene = nullptr;
};

// ---- Children ------------------------------------------------------------

struct RefChild {
    // A plain pointer: the caller's pool has to keep the node alive for as long as the model lists
    // it.
    Node* node;
    int z;
    uint64_t arrival;
};

// The reference: a plain list, sorted afresh on every look.
class ChildModel {
public:
    // next_ only grows, even across clear(), so no two entries share an arrival number and the
    // order is always fully decided.
    void add(Node* n, int z) { items_.push_back({n, z, next_++}); }
    // n must be in the list, because erasing the end iterator is undefined. The callers pick their
    // nodes from the model itself.
    void remove(Node* n) {
        items_.erase(std::find_if(items_.begin(), items_.end(),
                                  [n](const RefChild& c) { return c.node == n; }));
    }
    // Taking the entry out and adding it again gives it a new arrival number, even if z is the
    // same. With a and c both at z 1, reorder(a, 1) turns a c into c a, as setLocalZOrder does on
    // the real parent.
    void reorder(Node* n, int z) {
        remove(n);
        add(n, z);
    }
    void clear() { items_.clear(); }
    // Sorts a copy, so items_ stays in order of arrival and at(i) does not depend on z.
    std::vector<Node*> order() const {
        std::vector<RefChild> sorted = items_;
        std::stable_sort(sorted.begin(), sorted.end(), [](const RefChild& a, const RefChild& b) {
            return a.z != b.z ? a.z < b.z : a.arrival < b.arrival;
        });
        std::vector<Node*> out;
        for (const RefChild& c : sorted) out.push_back(c.node);
        return out;
    }
    size_t size() const { return items_.size(); }
    Node* at(size_t i) const { return items_[i].node; }

private:
    std::vector<RefChild> items_;
    uint64_t next_ = 0;
};

// Makes each random change to the real parent and to the model, and compares the two now and then.
// Of 100 draws 40 add, 25 remove, 20 change z, 1 clears, 9 look up a tag and 5 compare the full
// order. The fixed seed makes a failure repeatable. A failed ASSERT leaves only this helper, so
// the caller still goes on to its next seed.
void runChildOps(Node* parent, eng::RefVector<Node>& pool, uint32_t seed, int steps) {
    std::mt19937 gen(seed);
    // Children left by the previous seed must go, because the model starts empty.
    parent->removeAllChildren();
    ChildModel model;
    auto inParent = [&](Node* n) { return n->parent() == parent; };
    for (int step = 0; step < steps; ++step) {
        uint32_t op = gen() % 100;
        // Every other stretch of 500 changes goes without a look, so changes
        // pile up (long runs of out-of-order children, many removed ones).
        if ((step / 500) % 2 == 1 && op >= 86) op = gen() % 86;
        // Steps 500 to 999, 1500 to 1999 and so on never reach the two comparing branches, as a
        // draw of 86 or more was replaced by one from 0 to 85.
        Node* n = pool[gen() % pool.size()];
        // Gives -3 to 3. Seven values for 300 nodes make equal z common, so the arrival rule is
        // tested as well as z.
        const int z = static_cast<int>(gen() % 7) - 3;
        if (op < 40) {
            // A node that already has a parent would be refused, and adding it to the model anyway
            // would put the two out of step.
            if (!n->parent()) {
                // The three forms of adding; the short one keeps the node's z.
                if (op % 3 == 0) {
                    parent->addChild(n, z, static_cast<int>(gen() % 5));
                } else if (op % 3 == 1) {
                    parent->addChild(n, z);
                } else {
                    n->setLocalZOrder(z);  // off any parent: only stamps it
                    parent->addChild(n);
                }
                // One entry serves all three forms, since each leaves the node at this z as the
                // latest arrival.
                model.add(n, z);
            }
        } else if (op < 65) {
            if (model.size()) {
                // Chosen from the model and not from the pool, so it is sure to be a child at this
                // moment.
                Node* victim = model.at(gen() % model.size());
                // Whether cleanup runs is left to chance because it must make no difference to the
                // order.
                victim->removeFromParent(gen() % 2 == 0);
                model.remove(victim);
            }
        } else if (op < 85) {
            if (model.size()) {
                Node* moved = model.at(gen() % model.size());
                // z can be the value the node already has; it must still move behind its equals,
                // which reorder() does in the model.
                moved->setLocalZOrder(z);
                model.reorder(moved, z);
            }
        } else if (op < 86) {
            parent->removeAllChildren();
            model.clear();
        } else if (op < 95) {
            // A look now and then; long runs go without one.
            ASSERT_EQ(parent->childCount(), model.size()) << "step " << step;
            // Only one form of adding sets a tag, and a node keeps it when it leaves and comes
            // back. So the model stores no tags and the loop reads them from the nodes. If none
            // matches, first stays null and the lookup must return null too.
            const int tag = static_cast<int>(gen() % 5);
            Node* first = nullptr;
            for (Node* c : model.order())
                if (c->tag() == tag) {
                    first = c;
                    break;
                }
            ASSERT_EQ(parent->getChildByTag(tag), first) << "step " << step;
        } else {
            ASSERT_EQ(parent->children(), model.order()) << "step " << step;
        }
        ASSERT_EQ(inParent(n), n->parent() == parent);
    }
    // With 6000 steps the last 500 are changes only, so this is the one comparison that covers
    // them.
    ASSERT_EQ(parent->children(), model.order());
    for (Node* c : parent->children()) EXPECT_EQ(c->parent(), parent);
}

TEST_F(OrderTest, ChildrenFollowTheReferenceOrderThroughRandomChanges) {
    // The order has to be the same whether or not the parent is on the stage, so the same seeds
    // run in both states.
    for (bool running : {true, false}) {
        SCOPED_TRACE(running ? "running parent" : "parent off the stage");
        eng::RefPtr<Node> parent(Node::create());
        if (running) scene->addChild(parent.get());
        eng::RefVector<Node> pool;
        // The pool holds a reference to each node, so one that is removed can be added again
        // later.
        for (int i = 0; i < 300; ++i) {
            Node* n = Node::create();
            n->setName("n" + std::to_string(i));
            pool.pushBack(n);
        }
        for (uint32_t seed : {1u, 2u, 3u}) {
            runChildOps(parent.get(), pool, seed, 6000);
            // A node taken out must have stopped running, and one left in must run exactly when
            // its parent does.
            for (Node* n : pool) EXPECT_EQ(n->isRunning(), running && n->parent() == parent.get());
        }
        parent->removeAllChildren();
        parent->removeFromParent();
    }
}

// ---- Timers and actions --------------------------------------------------

// An action that notes its id each time it steps and never ends.
class Probe : public eng::IntervalAction {
public:
    // autorelease() gives up the reference from new, so the node that runs the action is what
    // keeps it. The log is not owned and has to outlive the action.
    static Probe* make(int id, std::vector<int>* log) {
        auto* p = new Probe();
        p->id_ = id;
        p->log_ = log;
        // Far longer than the frames stepped here, so an action leaves only when it is stopped.
        p->initWithDuration(1e9);
        p->autorelease();
        return p;
    }
    Probe* clone() const override { return make(id_, log_); }
    // The progress passed in is ignored: what counts is that there is one entry for each step, in
    // order.
    void update(double) override { log_->push_back(id_); }

private:
    int id_ = 0;
    std::vector<int>* log_ = nullptr;
};

// Each round makes 1 to 40 random changes, then checks one full frame against the reference lists.
// Of ten draws four schedule a key, three unschedule one, two start an action and one stops an
// action.
TEST_F(OrderTest, TimersAndActionsRunInTheOrderTheyWereAdded) {
    eng::RefPtr<Node> node(Node::create());
    scene->addChild(node.get());
    std::mt19937 gen(11);
    std::vector<std::string> fired;
    std::vector<std::string> timers;  // reference: live keys in schedule order
    // Held by each key's callback: an unscheduled timer lets go of it.
    std::map<std::string, std::shared_ptr<int>> tokens;
    std::vector<int> stepped;
    std::vector<std::pair<int, eng::Action*>> actions;  // reference: live, in order
    int nextAction = 0;
    for (int round = 0; round < 120; ++round) {
        const int ops = 1 + static_cast<int>(gen() % 40);
        for (int k = 0; k < ops; ++k) {
            const uint32_t op = gen() % 10;
            const std::string key = "k" + std::to_string(gen() % 60);
            // Read before the operation changes anything: the branches below need to know whether
            // the key was scheduled beforehand.
            const bool live = std::find(timers.begin(), timers.end(), key) != timers.end();
            if (op < 4) {
                // Scheduling a running key keeps its place.
                auto& token = tokens[key];
                if (!token) token = std::make_shared<int>(0);
                // An interval of 0 fires on each frame. For a key that is already live this brings
                // a new callback with the same token, and the reference list stays as it is.
                node->schedule([&fired, key, token](float) { fired.push_back(key); }, 0, key);
                if (!live) timers.push_back(key);
            } else if (op < 7) {
                node->unschedule(key);
                // A key that is not live has no entry to erase, and unscheduling it must be
                // harmless.
                if (live) timers.erase(std::find(timers.begin(), timers.end(), key));
            } else if (op < 9) {
                eng::Action* a = node->runAction(Probe::make(nextAction, &stepped));
                // The pointer serves later as the handle for stopAction. It stays valid because
                // the node keeps the action, which does not end by itself, until then.
                actions.push_back({nextAction++, a});
            } else if (!actions.empty()) {
                const size_t i = gen() % actions.size();
                node->stopAction(actions[i].second);
                actions.erase(actions.begin() + static_cast<std::ptrdiff_t>(i));
            }
            ASSERT_EQ(node->isScheduled(key),
                      std::find(timers.begin(), timers.end(), key) != timers.end());
        }
        // What was made between frames first runs in the frame after next.
        app.step();
        // The first frame may run only the older entries, so what it noted is thrown away and the
        // second frame is the one compared.
        fired.clear();
        stepped.clear();
        app.step();
        ASSERT_EQ(fired, timers) << "round " << round;
        std::vector<int> want;
        for (auto& [id, a] : actions) want.push_back(id);
        ASSERT_EQ(stepped, want) << "round " << round;
        ASSERT_EQ(node->runningActionCount(), actions.size());
        for (auto& [key, token] : tokens) {
            const bool live = std::find(timers.begin(), timers.end(), key) != timers.end();
            // The map holds one reference and a live callback the second. A count of 3 would mean
            // that scheduling a live key again left the old callback behind, and 2 for a dead key
            // that unscheduling did.
            ASSERT_EQ(token.use_count(), live ? 2 : 1) << key << " round " << round;
        }
    }
    // No other node has timers here, so the scheduler's total must equal the reference list.
    EXPECT_EQ(app.engine().scheduler().timerCount(), timers.size());
    // Done while fired and stepped still exist, since the callbacks and actions write to them.
    node->removeFromParent();
}

TEST_F(OrderTest, ATimerRemovingOthersDuringThePassKeepsTheRestInOrder) {
    eng::RefPtr<Node> node(Node::create());
    scene->addChild(node.get());
    std::vector<std::string> fired;
    for (int i = 0; i < 100; ++i) {
        const std::string key = "t" + std::to_string(i);
        node->schedule(
            [&, key, i](float) {
                fired.push_back(key);
                // Every tenth timer drops the next two and adds one at the end.
                if (i % 10 == 0) {
                    // These keys come later in the same pass, so t0 must stop t1 and t2 before
                    // they fire even once. The highest i here is 90, so i + 2 stays below 100.
                    node->unschedule("t" + std::to_string(i + 1));
                    node->unschedule("t" + std::to_string(i + 2));
                    node->schedule([&fired](float) { fired.push_back("late"); }, 0,
                                   "late" + std::to_string(i));
                }
            },
            0, key);
    }
    // Timers made between frames first fire in the second one, so fired holds a single pass: t0,
    // t3 to t9, t10, t13 and so on, 80 names.
    app.step(2);
    std::vector<std::string> want;
    for (int i = 0; i < 100; ++i)
        if (i % 10 != 1 && i % 10 != 2) want.push_back("t" + std::to_string(i));
    EXPECT_EQ(fired, want);  // the new ones wait for the next frame
    fired.clear();
    // t0, t10 and the others run their special branch again. The keys they drop are already gone
    // and the late keys they schedule are already live, so the order must not change.
    app.step();
    for (int i = 0; i < 100; i += 10) want.push_back("late");
    // The late ones were added after every t key, so they run last; t(i+1)
    // and t(i+2) stay gone.
    EXPECT_EQ(fired, want);
    node->removeFromParent();
}

// ---- Listeners -----------------------------------------------------------

struct RefListener {
    // Used only as the handle for removing the listener; the reference order itself never looks at
    // it.
    eng::CustomListener* l;
    std::string name;
    int priority;  // 0: node priority
    Node* node;
    // Compared by address only, never read through.
    const void* owner;
    int id;
};

// Node-priority order: under each node its children with z >= 0 from the
// top, then the node, then its children with z < 0 the same way.
void refWalk(Node* node, std::vector<Node*>& out) {
    // children() runs from low z to high, so it is walked backwards to get the top first. With
    // children x at -1, y at 0 and w at 2 the walk gives w, y, node, x.
    const auto& ch = node->children();
    for (auto it = ch.rbegin(); it != ch.rend(); ++it)
        if ((*it)->localZOrder() >= 0) refWalk(*it, out);
    out.push_back(node);
    for (auto it = ch.rbegin(); it != ch.rend(); ++it)
        if ((*it)->localZOrder() < 0) refWalk(*it, out);
}

// Works out the ids that should hear an event: fixed priorities below 0, then the tree walk, then
// those above 0. Listeners at 2, -1, on a node and at 1 are heard as -1, the node's, 1, 2.
std::vector<int> refOrder(const std::vector<RefListener>& all, const std::string& name,
                          Node* root) {
    std::vector<const RefListener*> fixed, byNode;
    for (const RefListener& r : all)
        if (r.name == name) (r.priority ? fixed : byNode).push_back(&r);
    // The sort must be stable: all is in order of registration, and listeners of equal priority
    // have to stay in it.
    std::stable_sort(fixed.begin(), fixed.end(), [](const RefListener* a, const RefListener* b) {
        return a->priority < b->priority;
    });
    std::vector<int> out;
    for (const RefListener* r : fixed)
        if (r->priority < 0) out.push_back(r->id);
    std::vector<Node*> walk;
    refWalk(root, walk);
    // The inner loop goes through byNode in order of registration, so several listeners on one
    // node keep that order. A node that the walk from root does not reach contributes nothing.
    for (Node* n : walk)
        for (const RefListener* r : byNode)
            if (r->node == n) out.push_back(r->id);
    for (const RefListener* r : fixed)
        if (r->priority > 0) out.push_back(r->id);
    return out;
}

TEST_F(OrderTest, ListenersFollowTheReferenceOrderThroughRandomChanges) {
    eng::EventHub& hub = app.engine().eventHub();
    std::mt19937 gen(23);
    // A small tree under the scene whose nodes carry listeners.
    eng::RefVector<Node> nodes;
    for (int i = 0; i < 40; ++i) {
        Node* n = Node::create();
        n->setName("n" + std::to_string(i));
        // The first four nodes hang from the scene and each later one from a random earlier node,
        // which gives a tree of uneven depth.
        Node* parent = i < 4 ? static_cast<Node*>(scene) : nodes[gen() % nodes.size()];
        parent->addChild(n, static_cast<int>(gen() % 5) - 2);
        nodes.pushBack(n);
    }
    const char* names[] = {"a", "b", "c"};
    // Only the addresses are used, as four distinct owners, so the values are never set.
    int owners[4];
    std::vector<RefListener> model;
    std::vector<int> heard;
    int nextId = 0;
    for (int step = 0; step < 4000; ++step) {
        const uint32_t op = gen() % 100;
        if (op < 35) {
            const std::string name = names[gen() % 3];
            const int id = nextId++;
            auto* l = eng::CustomListener::create(
                name, [&heard, id](eng::EventCustom*) { heard.push_back(id); });
            const void* owner = &owners[gen() % 4];
            if (gen() % 2) {
                Node* n = nodes[gen() % nodes.size()];
                ASSERT_TRUE(hub.addWithNodePriority(l, n, owner));
                model.push_back({l, name, 0, n, owner, id});
            } else {
                // 0 is left out because the model uses it to mark node priority.
                static const int priorities[] = {-2, -1, 1, 2};
                const int p = priorities[gen() % 4];
                ASSERT_TRUE(hub.addWithFixedPriority(l, p, owner));
                model.push_back({l, name, p, nullptr, owner, id});
            }
        } else if (op < 55) {
            if (!model.empty()) {
                const size_t i = gen() % model.size();
                hub.remove(model[i].l);
                model.erase(model.begin() + static_cast<std::ptrdiff_t>(i));
            }
        } else if (op < 60) {
            const std::string name = names[gen() % 3];
            const void* owner = &owners[gen() % 4];
            // Drops each listener that has both this name and this owner, with fixed or node
            // priority alike. There may be none, and then the model does not change either.
            hub.removeCustom(name, owner);
            model.erase(std::remove_if(model.begin(), model.end(),
                                       [&](const RefListener& r) {
                                           return r.name == name && r.owner == owner;
                                       }),
                        model.end());
        } else if (op < 75) {
            // The tree changes: a node moves to another z.
            Node* n = nodes[gen() % nodes.size()];
            // No listener call goes with this change, so the next dispatch has to pick up the new
            // order from the tree alone.
            n->setLocalZOrder(static_cast<int>(gen() % 5) - 2);
        } else {
            const std::string name = names[gen() % 3];
            // The callbacks only append, so ids from an earlier dispatch must go first.
            heard.clear();
            hub.dispatchCustom(name);
            ASSERT_EQ(heard, refOrder(model, name, scene)) << "step " << step << " event " << name;
        }
        ASSERT_EQ(hub.listenerCount(), model.size());
    }
    // Destroying a node takes its listeners with it.
    Node* gone = nodes[nodes.size() - 1];
    // The last node was made after all the others had chosen their parents, so it has no children
    // and only its own listeners go with it.
    gone->removeFromParent();
    model.erase(std::remove_if(model.begin(), model.end(),
                               [&](const RefListener& r) { return r.node == gone; }),
                model.end());
    nodes.eraseObject(gone);
    app.step();  // the frame's pool lets go of it too: destroyed
    EXPECT_EQ(hub.listenerCount(), model.size());
    for (const char* name : names) {
        heard.clear();
        hub.dispatchCustom(name);
        EXPECT_EQ(heard, refOrder(model, name, scene));
    }
    // The callbacks hold a reference to heard, a local of this test, so they must not stay in the
    // hub after it ends.
    hub.removeAll();
}

}  // namespace
