/*
 * Checks the node tree through its public calls: child order, adding and removing, coordinate
 * conversion, opacity and colour, and the hooks run on entering and leaving the stage. Each test
 * builds a small tree, changes it and compares what the nodes report with values worked out by
 * hand. The hook tests put probe nodes under a scene, and these write to one log shared through
 * the fixture, so a test clears it before the part it wants to compare. Nodes are made without a
 * reference for the test, so a test that needs one beyond its autorelease scope retains it and
 * releases it later.
 */
#include "engine/core/node.h"

#include <gtest/gtest.h>

#include <cmath>

#include "engine/base/autorelease.h"
#include "engine/core/scene.h"
#include "engine/support/probe.h"
#include "engine/testing/headless_app.h"

namespace {

using eng::Node;
using eng::Vec2;

class NodeTest : public ::testing::Test {
protected:
    // Runs before any member is destroyed. That matters because log is declared after app and so
    // dies first; hooks fired while the app shuts down still need it.
    void TearDown() override { EXPECT_EQ(app.teardown(), 0); }
    eng_testing::HeadlessApp app;
    // Outlives the scene, which leaves the stage at teardown.
    probe::HookLog log;
};

// Joins the names with no separator, so the tests use one-letter names to keep the order readable.
std::string childNames(const Node* n) {
    std::string out;
    for (const Node* c : n->children()) out += c->name();
    return out;
}

Node* named(const std::string& name) {
    Node* n = Node::create();
    n->setName(name);
    return n;
}

TEST_F(NodeTest, ChildrenStaySortedByZThenArrival) {
    eng::AutoreleaseScope scope;
    Node* p = Node::create();
    // With z values a=1, b=-1, c=1, d=0, e=-1 the order is b e, then d, then a c: ties stay in
    // order of arrival.
    p->addChild(named("a"), 1);
    p->addChild(named("b"), -1);
    p->addChild(named("c"), 1);
    p->addChild(named("d"), 0);
    p->addChild(named("e"), -1);
    // Sorted at once, before any frame is drawn.
    EXPECT_EQ(childNames(p), "bedac");
    // Renewing z brings a node to the front among equals.
    p->getChildByName("a")->setLocalZOrder(1);
    // a keeps z 1 but now counts as a later arrival than c, so the pair turns from ac to ca.
    EXPECT_EQ(childNames(p), "bedca");
    // e is already the last among the nodes at z -1, so renewing its z changes nothing; renewing
    // b's then moves it behind e.
    p->getChildByName("e")->setLocalZOrder(-1);
    EXPECT_EQ(childNames(p), "bedca");
    p->getChildByName("b")->setLocalZOrder(-1);
    EXPECT_EQ(childNames(p), "ebdca");
    // Lookups take the first in that order.
    p->getChildByName("c")->setTag(7);
    p->getChildByName("a")->setTag(7);
    // Both carry tag 7. c stands before a in ebdca, although a was added first.
    EXPECT_EQ(p->getChildByTag(7)->name(), "c");
}

// A game-node-like container that hands every child its own scheduler must
// see children whichever form added them.
class Collecting : public Node {
public:
    using Node::addChild;
    static Collecting* create() { return eng::createAuto<Collecting>(); }
    // Declaring these overrides hides the other addChild forms of the base, hence the using line
    // above. This form is given no name, so it logs the child's own, which means child must not be
    // null.
    void addChild(Node* child, int z, int tag) override {
        seen += child->name() + "@" + std::to_string(z) + " ";
        Node::addChild(child, z, tag);
    }
    // Logs the name passed in, since the child still has its old one at this point: c is logged as
    // GiftPanel.
    void addChild(Node* child, int z, const std::string& name) override {
        seen += name + "@" + std::to_string(z) + " ";
        Node::addChild(child, z, name);
    }
    std::string seen;
};

TEST_F(NodeTest, OverriddenAddChildSeesEveryForm) {
    eng::AutoreleaseScope scope;
    Collecting* c = Collecting::create();
    Node* a = named("a");
    a->setLocalZOrder(4);
    c->addChild(a);                 // own z and name
    c->addChild(named("b"), 3001);  // given z, own name
    c->addChild(named("c"), 2, "GiftPanel");
    c->addChild(named("d"), 5, 9);
    // Entries stand in call order, not z order, and there is one per add; a form that passed
    // through both overrides would show up twice.
    EXPECT_EQ(c->seen, "a@4 b@3001 GiftPanel@2 d@5 ");
    EXPECT_EQ(c->getChildByName("GiftPanel")->localZOrder(), 2);
    EXPECT_EQ(c->getChildByTag(9)->name(), "d");
    EXPECT_EQ(c->childCount(), 4u);
}

TEST_F(NodeTest, RetainedChildOutlivesItsParentAndMovesElsewhere) {
    Node* kept = nullptr;
    {
        eng::AutoreleaseScope scope;
        Node* parent = Node::create();
        kept = named("overlay");
        // This reference carries the node past the inner scope, when its parent is destroyed. It
        // is given back once the second parent holds the node.
        kept->retain();
        parent->addChild(kept);
        EXPECT_EQ(kept->parent(), parent);
    }
    // The parent is gone; the child was detached, not left pointing at it.
    EXPECT_EQ(kept->parent(), nullptr);
    kept->removeFromParent();  // nothing to leave
    {
        eng::AutoreleaseScope scope;
        Node* other = Node::create();
        other->retain();
        other->addChild(kept);
        EXPECT_EQ(kept->parent(), other);
        kept->release();
        EXPECT_EQ(other->childCount(), 1u);
        other->release();
    }
}

TEST_F(NodeTest, AddingRefusesParentedSelfAndAncestorChildren) {
    eng::AutoreleaseScope scope;
    Node* a = named("a");
    Node* b = named("b");
    Node* other = named("o");
    a->addChild(b);
    other->addChild(b);  // already has a parent
    EXPECT_EQ(b->parent(), a);
    // a has no parent, so the check that refused the previous add cannot catch this one; only a
    // look up b's chain of parents can.
    b->addChild(a);  // would make a cycle
    EXPECT_EQ(a->parent(), nullptr);
    a->addChild(a);
    EXPECT_EQ(a->childCount(), 1u);
    a->addChild(nullptr);
    EXPECT_EQ(a->childCount(), 1u);
}

TEST_F(NodeTest, RemovalFormsAndCleanup) {
    eng::AutoreleaseScope scope;
    Node* p = Node::create();
    Node* a = named("a");
    Node* b = named("b");
    Node* c = named("c");
    a->setTag(1);
    p->addChild(a);
    p->addChild(b);
    p->addChild(c);
    p->removeChildByTag(1);
    p->removeChildByName("c");
    EXPECT_EQ(childNames(p), "b");
    // An unknown name is no error and removes nothing.
    p->removeChildByName("missing");
    p->removeAllChildren();
    EXPECT_EQ(p->childCount(), 0u);
}

TEST_F(NodeTest, TransformsRotateClockwiseAroundTheAnchor) {
    eng::AutoreleaseScope scope;
    Node* parent = Node::create();
    parent->setPosition(100, 50);
    Node* n = Node::create();
    // The anchor is at half of 20 by 10, which is (10, 5) in the node's own space. The position
    // (10, 0) plus the parent's (100, 50) puts it at (110, 50), and the box in the parent's space
    // starts at (10 - 10, 0 - 5).
    n->setContentSize({20, 10});
    n->setAnchorPoint({0.5f, 0.5f});
    n->setPosition(10, 0);
    parent->addChild(n);

    // Unrotated: the anchor (10, 5) sits at the position.
    EXPECT_EQ(n->convertToWorldSpace({10, 5}), (Vec2{110, 50}));
    EXPECT_EQ(n->boundingBox(), (eng::Rect{0, -5, 20, 10}));

    n->setRotation(90);  // clockwise: the node's +x points down
    // This point lies 10 to the right of the anchor, so a quarter turn clockwise puts it 10 below:
    // (110, 50 - 10). The box swaps its width and height.
    Vec2 w = n->convertToWorldSpace({20, 5});
    EXPECT_NEAR(w.x, 110, 1e-4);
    EXPECT_NEAR(w.y, 40, 1e-4);
    eng::Rect bb = n->boundingBox();
    EXPECT_NEAR(bb.size.width, 10, 1e-4);
    EXPECT_NEAR(bb.size.height, 20, 1e-4);

    // Negative scale mirrors.
    n->setRotation(0);
    // The same offset of 10 becomes -20, so x is 110 - 20 = 90.
    n->setScale(-2, 1);
    w = n->convertToWorldSpace({20, 5});
    EXPECT_NEAR(w.x, 90, 1e-4);
    // And space conversion round-trips.
    Vec2 back = n->convertToNodeSpace(w);
    EXPECT_NEAR(back.x, 20, 1e-4);
    EXPECT_NEAR(back.y, 5, 1e-4);
    EXPECT_EQ(n->worldPosition(), (Vec2{110, 50}));

    // Ignoring the anchor for position puts the lower-left at the position.
    n->setScale(1);
    n->setIgnoreAnchorPointForPosition(true);
    EXPECT_EQ(n->convertToWorldSpace({0, 0}), (Vec2{110, 50}));
    // A collapsed node converts to something finite.
    n->setScale(0);
    // A scale of 0 has no inverse, so the test asks only for finite numbers and not for a certain
    // point.
    Vec2 z = n->convertToNodeSpace({1, 1});
    EXPECT_TRUE(std::isfinite(z.x) && std::isfinite(z.y));
}

TEST_F(NodeTest, OpacityAndColourCascadePerNode) {
    eng::AutoreleaseScope scope;
    Node* top = Node::create();
    Node* mid = Node::create();
    Node* leaf = Node::create();
    top->addChild(mid);
    mid->addChild(leaf);
    top->setOpacity(128);
    mid->setOpacity(128);
    top->setColor({255, 0, 128});
    // Off by default: nothing passes down.
    EXPECT_EQ(leaf->displayedOpacity(), 255);
    EXPECT_EQ(mid->displayedOpacity(), 128);
    top->setCascadeOpacityEnabled(true);
    // 128 * 128 / 255 is about 64.
    EXPECT_EQ(mid->displayedOpacity(), 64);
    // mid does not cascade, so the leaf keeps its own.
    EXPECT_EQ(leaf->displayedOpacity(), 255);
    mid->setCascadeOpacityEnabled(true);
    EXPECT_EQ(leaf->displayedOpacity(), 64);
    top->setCascadeColorEnabled(true);
    EXPECT_EQ(mid->displayedColor(), (eng::Color3B{255, 0, 128}));
    // Opacity and colour have separate switches: mid passes its opacity down by now, but not its
    // colour, so the leaf stays white.
    EXPECT_EQ(leaf->displayedColor(), (eng::Color3B{255, 255, 255}));
}

TEST_F(NodeTest, HooksUnderARunningParent) {
    eng::AutoreleaseScope scope;
    auto* scene = probe::ProbeScene::create("s", &log);
    app.engine().replaceScene(scene);
    // The step lets the scene enter; its own hooks are then cleared from the log so that only
    // those of a and b are compared.
    app.step();
    log.clear();

    auto* a = probe::ProbeNode::create("a", &log);
    auto* b = probe::ProbeNode::create("b", &log);
    a->addChild(b);
    EXPECT_EQ(log.joined(), "");  // nothing runs off the stage
    scene->addChild(a);
    // Each phase goes through the whole subtree, parent before child, before the next phase
    // starts.
    EXPECT_EQ(log.joined(), "a:enter b:enter a:etf b:etf");
    EXPECT_TRUE(a->isRunning() && b->isRunning());
    log.clear();
    // With false the nodes leave the stage but no cleanup hook runs; the removal with true below
    // adds cleanup after every exit.
    a->removeFromParent(false);
    EXPECT_EQ(log.joined(), "a:ets b:ets a:exit b:exit");
    EXPECT_FALSE(b->isRunning());
    log.clear();
    scene->addChild(a);
    a->removeFromParent(true);
    EXPECT_EQ(log.joined(),
              "a:enter b:enter a:etf b:etf a:ets b:ets a:exit b:exit a:cleanup b:cleanup");
}

TEST_F(NodeTest, AChildRemovedByASiblingsHookIsSkipped) {
    eng::AutoreleaseScope scope;
    auto* scene = probe::ProbeScene::create("s", &log);
    auto* a = probe::ProbeNode::create("a", &log);
    auto* b = probe::ProbeNode::create("b", &log);
    scene->addChild(a);
    scene->addChild(b);
    b->retain();
    // Runs after a has entered and before b's turn, so the walk over the scene's children loses
    // one it has not reached yet.
    a->afterEnter = [b](probe::ProbeNode*) { b->removeFromParent(); };
    app.engine().replaceScene(scene);
    app.step();
    // b never entered, so it gets no enter or exit hook, only the cleanup that comes with its
    // removal. The walk then goes on for s and a.
    EXPECT_EQ(log.joined(), "s:enter a:enter b:cleanup s:etf a:etf");
    EXPECT_FALSE(b->isRunning());
    b->release();
}

}  // namespace
