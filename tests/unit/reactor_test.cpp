// Reactors in a battle world: breaking after the toughness with drops and
// removal, going back to the first state without drops, the drop rolls over
// unequal lists, a trap's slide per frame and its strikes, the touch boxes'
// retrigger rule and the factory's refusals.
#include <cstdlib>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "battle_fixture.h"
#include "data/record_table.h"
#include "data/resource_manager.h"
#include "data/unit_data.h"
#include "unit/reactor.h"
#include "world/level_manager.h"

namespace unit_test {
namespace {

using zib::Object;
using zib::Reactor;
using zib::ReactorData;
using zib::ReactorFactory;

// The lambda fills the static on the first call, so the JSON is read once per process and later
// calls share the same const skeleton.
std::shared_ptr<const skel::SkeletonData> missileSkeleton() {
    static std::shared_ptr<const skel::SkeletonData> data = [] {
        std::ifstream in(std::string(ZIB_FIXTURES_DIR) + "/unit/missile.json");
        std::stringstream text;
        text << in.rdbuf();
        return skel::JsonReader::read(text.str(), nullptr);
    }();
    return data;
}

// Stores a record made from d under the id and returns the stored one. The resource manager is a
// singleton, so records outlive the test that made them. When the id is already taken, d is
// ignored and the older record comes back, so a new test needs an id of its own.
const ReactorData* record(int id, const ReactorData& d) {
    auto& store = zib::ResourceManager::instance();
    if (!store.getReactorData(id)) {
        auto made = zib::makeRecord<ReactorData>(d);
        made->id = id;
        store.insertReactorData(id, std::move(made));
    }
    return store.getReactorData(id);
}

ReactorData base(int type, int flags, int toughness, int stateNum) {
    ReactorData d;
    d.type = type;
    d.flags = flags;
    d.toughness = toughness;
    d.stateNum = stateNum;
    d.sprite = "missile";
    d.lottoId = "-1";
    return d;
}

// Loads the skeleton under the name that base() puts into a record's sprite. The factory refuses a
// record whose skeleton is not loaded, so this fixture has to be built before a reactor is made.
struct ReactorBattle : Battle {
    ReactorBattle() {
        zib::ResourceManager::instance().loadSkelData("missile", missileSkeleton(), -1);
    }
    ~ReactorBattle() { zib::ResourceManager::instance().releaseSkelData("missile"); }

    // Enters the reactor into the world and runs one frame, after which the world lists it. The
    // result is null for a null reactor and for one that is not a T, so a refusal by the factory
    // or a wrong type shows up in the caller's assertion.
    template <class T = Reactor>
    T* place(Reactor* r) {
        if (!r) return nullptr;
        r->enterScene(world.get());
        // The node is added by hand only when enterScene has left it without a parent.
        if (!r->getDisplayNode()->parent()) scene->addChild(r->getDisplayNode());
        frame();
        return dynamic_cast<T*>(r);
    }
    // Compares addresses only, so it can still be asked about a reactor that the world has already
    // removed.
    bool held(const Reactor* r) const {
        for (const zib::GameObject* o : world->getReactors())
            if (o == r) return true;
        return false;
    }
};

TEST(Reactor, ToughnessThreeTakesTwoReactionsThenBreaksDropsAndGoes) {
    ReactorBattle b;
    ReactorData d = base(1, Reactor::FLAG_HITTABLE | Reactor::FLAG_DROPS, 3, 1);
    d.lottoId = "3";
    // At 100 percent the drop is certain, so the test needs no random seed.
    d.lottoPer = "100";
    record(9201, d);
    auto* crate =
        b.place<zib::SceneObj>(ReactorFactory::make(9201, 600.0f, 100.0f, 0.0f, -1, 0, 0, 0));
    ASSERT_NE(crate, nullptr);
    // The object's own id is separate from the record id 9201 it was made from.
    EXPECT_GE(crate->getId(), 10000);
    EXPECT_TRUE(crate->canBeAttacked());
    crate->handleBeAttacked(nullptr);
    EXPECT_TRUE(crate->isActing());
    EXPECT_EQ(crate->getNextState(), 0);
    // Forty frames let the reaction play out, so the next hit meets a crate at rest.
    b.frame(40);
    EXPECT_FALSE(crate->isActing());
    crate->handleBeAttacked(nullptr);
    // Every hit takes one off: 3 becomes 2, then 1 here, and the third hit uses up the last one
    // and breaks the crate.
    EXPECT_EQ(crate->getToughness(), 1);
    EXPECT_TRUE(b.world->pickupDrops().empty());
    b.frame(40);
    crate->handleBeAttacked(nullptr);
    EXPECT_FALSE(crate->canBeAttacked());
    // No frame has run since the third hit, so the drop comes from the hit itself and not from the
    // end of the last action or from the removal.
    EXPECT_EQ(b.world->pickupDrops().size(), 1u);
    // Its last action plays, then it goes.
    EXPECT_TRUE(b.held(crate));
    b.frameUntil([&] { return !b.held(crate); }, 120);
    EXPECT_FALSE(b.held(crate));
    // The level manager remembers the break under the record id, which stays the same when the
    // reactor object is gone.
    EXPECT_TRUE(zib::LevelManager::instance()->isReactorDestoryed(0, 9201));
}

TEST(Reactor, LastStateWithoutDropsGoesBackToTheFirstAndCannotBeHitAgain) {
    ReactorBattle b;
    // Toughness 1 makes the first hit the last one. FLAG_DROPS is left out, and that is what keeps
    // the object in the world instead of sending it away.
    record(9202, base(1, Reactor::FLAG_HITTABLE, 1, 1));
    auto* obj =
        b.place<zib::SceneObj>(ReactorFactory::make(9202, 600.0f, 100.0f, 0.0f, 1, 0, 0, 0));
    ASSERT_NE(obj, nullptr);
    obj->handleBeAttacked(nullptr);
    b.frame(40);
    EXPECT_EQ(obj->getState(), 0);
    EXPECT_FALSE(obj->canBeAttacked());
    EXPECT_TRUE(b.held(obj));
    // A missing action ("1-action") completes at once.
    record(9203, base(1, Reactor::FLAG_HITTABLE, 1, 3));
    auto* two =
        b.place<zib::SceneObj>(ReactorFactory::make(9203, 900.0f, 100.0f, 0.0f, 1, 0, 0, 0));
    // Starting from state 1 makes the transfer look for "1-action". State 2 is reached within the
    // call, with no frame run in between.
    two->switchTo(1);
    two->transferTo(2);
    EXPECT_EQ(two->getState(), 2);
    EXPECT_FALSE(two->isActing());
}

TEST(Reactor, DropsRollOnlyOverTheIdsThatHaveAPercentage) {
    ReactorBattle b;
    ReactorData d = base(1, Reactor::FLAG_HITTABLE | Reactor::FLAG_DROPS, 1, 1);
    d.lottoId = "1|2|3";
    // Two percentages stand against three ids: id 1 has 100 and drops, id 2 has 0 and does not,
    // and id 3 has no percentage and is not rolled. That leaves one drop.
    d.lottoPer = "100|0";
    record(9204, d);
    auto* r = b.place(ReactorFactory::make(9204, 600.0f, 100.0f, 0.0f, 1, 0, 0, 0));
    ASSERT_NE(r, nullptr);
    r->lotto();
    EXPECT_EQ(b.world->pickupDrops().size(), 1u);
    // The drop lies 20 to the right of the reactor's x of 600.
    EXPECT_NEAR(b.world->pickupDrops()[0].x, 620.0f, 0.01f);
}

TEST(Reactor, TrapSlidesItsRangeAndBackInAHundredFramesWhateverTheFrameTime) {
    ReactorBattle b;
    record(9205, base(2, 0, 0, 1));
    auto* trap =
        b.place<zib::TrapObj>(ReactorFactory::make(9205, 400.0f, 100.0f, 0.0f, 1, 1, 2, 100));
    ASSERT_NE(trap, nullptr);
    // Taking the offset from the position gives the point the slide starts from, whatever the
    // offset is after the frame that place() runs.
    const float start = trap->getPositionX() - static_cast<float>(trap->moveOffset());
    EXPECT_FLOAT_EQ(start, 400.0f);
    // It joins the world at the end of its first frame.
    EXPECT_EQ(trap->moveOffset(), 0);
    // The frame times swing between 0.5 and 0.001 s, yet the trap moves 2 per update: 50 updates
    // make 100, the end of its range.
    for (int i = 0; i < 50; ++i) trap->update(i % 2 ? 0.5f : 0.001f);
    EXPECT_EQ(trap->moveOffset(), 100);
    trap->update(0.1f);
    EXPECT_EQ(trap->moveOffset(), 98);
    // The trap has turned and stands at 98, so 49 more steps of 2 bring it to 0. Out and back take
    // 50 + 50 = 100 updates.
    for (int i = 0; i < 49; ++i) trap->update(0.016f);
    EXPECT_EQ(trap->moveOffset(), 0);
    EXPECT_FLOAT_EQ(trap->getPositionX(), 400.0f);
}

TEST(Reactor, TrapStrikesOnlyBetweenItsAttackEvents) {
    ReactorBattle b;
    record(9206, base(2, 0, 0, 1));
    auto* trap = b.place<zib::TrapObj>(ReactorFactory::make(9206, 500.0f, 95.0f, 0.0f, 1, 0, 0, 0));
    ASSERT_NE(trap, nullptr);
    EXPECT_FALSE(trap->isAttacking());
    // The trap does not strike while it rests. The transfer starts an action, and that action's
    // events turn the striking on and then off again.
    trap->transferTo(0);
    ASSERT_TRUE(b.frameUntil([&] { return trap->isAttacking(); }, 30));
    ASSERT_TRUE(b.frameUntil([&] { return !trap->isAttacking(); }, 30));
    EXPECT_FALSE(trap->isActing() && trap->isAttacking());
}

// A gift box that counts what it does.
class CountingGift : public zib::GiftObj {
public:
    using GiftObj::GiftObj;
    // The base act() is not called, so a trigger only raises the count, while the rule for when to
    // trigger is still the one in GiftObj.
    void act() override { ++acts; }
    int acts = 0;
};

// Clear of the stage's platforms, which would push the hero aside.
constexpr float kOnGift = 1200.0f;

TEST(Reactor, GiftBoxTriggersOncePerTouchAndAgainOnlyAfterLeavingAndItsCooldown) {
    ReactorBattle b;
    ReactorData d = base(3, 0, 0, 1);
    d.lottoId = "42";
    const ReactorData* data = record(9207, d);
    // The factory would not make the counting class, so the gift is built by hand and init() has
    // to be called here before it is placed.
    auto* gift = new CountingGift(77777, *data);
    ASSERT_TRUE(gift->init(kOnGift, 100.0f, 0.0f, 1));
    EXPECT_EQ(gift->getGiftId(), 42);
    b.place(gift);
    zib::Unit* hero = b.spawn(Object::HERO, 400.0f, 95.0f);
    b.frame();
    EXPECT_EQ(gift->acts, 0);
    hero->setPos(kOnGift, 95.0f, 0.0f);
    b.frame();
    EXPECT_EQ(gift->acts, 1);
    // Standing on it does nothing more.
    b.frame(200);
    hero->setPos(kOnGift, 95.0f, 0.0f);
    b.frame();
    EXPECT_EQ(gift->acts, 1);
    // Off and back at once: still cooling.
    hero->setPos(400.0f, 95.0f, 0.0f);
    b.frame();
    EXPECT_EQ(gift->acts, 1);
    // Two calls in a row still end in one plain removal within two frames.
    gift->destroy();
    gift->destroy();
    b.frame(2);
    EXPECT_FALSE(b.held(gift));

    // A new object starts with no count and no running cooldown, so the timing below begins at its
    // own first touch.
    auto* again = new CountingGift(77778, *data);
    ASSERT_TRUE(again->init(kOnGift, 100.0f, 0.0f, 1));
    b.place(again);
    hero->setPos(kOnGift, 95.0f, 0.0f);
    b.frame();
    EXPECT_EQ(again->acts, 1);
    hero->setPos(400.0f, 95.0f, 0.0f);
    b.frame();
    hero->setPos(kOnGift, 95.0f, 0.0f);
    // The hero was away for a single frame. Leaving is not enough by itself, as the cooldown still
    // holds the trigger back.
    b.frame(30);
    EXPECT_EQ(again->acts, 1);
    hero->setPos(400.0f, 95.0f, 0.0f);
    // By the end of this wait 1 + 30 + 70 = 101 frames have passed since the first trigger and the
    // hero is off the box, so both conditions are met.
    b.frame(70);
    hero->setPos(kOnGift, 95.0f, 0.0f);
    b.frame();
    EXPECT_EQ(again->acts, 2);
}

TEST(Reactor, FactoryRefusesUnknownRecordsTypesAndSkeletons) {
    ReactorBattle b;
    EXPECT_EQ(ReactorFactory::make(9299, 0.0f, 0.0f, 0.0f, 1, 0, 0, 0), nullptr);
    record(9208, base(9, 0, 0, 1));
    EXPECT_EQ(ReactorFactory::make(9208, 0.0f, 0.0f, 0.0f, 1, 0, 0, 0), nullptr);
    ReactorData d = base(1, 1, 1, 1);
    // Type 1 is a valid type, so the refusal can only come from the sprite name, for which no
    // skeleton is loaded.
    d.sprite = "nothing";
    record(9209, d);
    EXPECT_EQ(ReactorFactory::make(9209, 0.0f, 0.0f, 0.0f, 1, 0, 0, 0), nullptr);
    // A portal point is never hit.
    record(9210, base(4, Reactor::FLAG_HITTABLE, 1, 2));
    auto* point =
        b.place<zib::PointObj>(ReactorFactory::make(9210, 0.0f, 100.0f, 0.0f, 1, 0, 0, 0));
    ASSERT_NE(point, nullptr);
    // The record has FLAG_HITTABLE and a toughness of 1, so the refusal comes from the type and
    // overrides the flag.
    EXPECT_FALSE(point->canBeAttacked());
    point->openPortal();
    EXPECT_EQ(point->getState(), 1);
}

TEST(Reactor, SwitchingThePortalsOnOpensTheScenesLivePortalPoints) {
    ReactorBattle b;
    record(9211, base(4, 0, 1, 3));
    auto* point =
        b.place<zib::PointObj>(ReactorFactory::make(9211, 0.0f, 100.0f, 0.0f, 1, 0, 0, 0));
    ASSERT_NE(point, nullptr);
    b.world->setPortalsActivate(false);
    EXPECT_EQ(point->getState(), 0) << "switching off opens nothing";
    b.world->setPortalsActivate(true);
    EXPECT_EQ(point->getState(), 1);
    // No frame runs after destroy(), so the world has not yet let go of the point and its state
    // can still be read below.
    point->destroy();
    b.world->setPortalsActivate(true);
    EXPECT_EQ(point->getState(), 1) << "a destroyed point stays as it was";
}

}  // namespace
}  // namespace unit_test
