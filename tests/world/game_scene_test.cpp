// The battle world without its scene: the order of a frame, admission and
// deferred deletion per kind, pending spawns, the world's own deletion, the
// queries and bounds, and the battle statistics. Scene objects here are fakes
// that write what happens to them into one trace.
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "app/game_context.h"
#include "unit/battle_fixture.h"
#include "unit/group_buff.h"
#include "unit/joystick.h"
#include "world/battle_statistics.h"
#include "world/game_object.h"
#include "world/game_scene.h"
#include "world/map.h"

namespace world_test {
namespace {

using unit_test::Battle;
using zib::GameScene;
using zib::Object;

using Trace = std::vector<std::string>;

// What every fake does on entering, leaving, updating and going.
template <typename Base>
class Traced : public Base {
public:
    Traced(int type, int id, std::string name, Trace& trace)
        : Base(type, id), name_(std::move(name)), trace_(trace) {}
    // The body runs before the members and the base go, so the name is still readable here. The
    // trace is a reference and must live longer than the object.
    ~Traced() override { trace_.push_back(name_ + " deleted"); }
    // The name is written before the hook runs, so whatever the hook causes comes after it in the
    // trace: a hero that shoots gives "hero", then "arrow enters".
    void update(float /*dt*/) override {
        trace_.push_back(name_);
        if (onUpdate) onUpdate();
    }
    // Optional hook run inside the object's own update. It lets a test spawn, remove or look at
    // things in the middle of a pass; left empty, it is skipped.
    std::function<void()> onUpdate;
    const std::string& name() const { return name_; }

protected:
    // A null position leaves the object where it is. The qualified call runs Object's own setPos
    // even if Base overrides it. The object registers itself with the world here, so a fake that
    // did not call enter would be traced but not handed to the world.
    void onEnterScene(const float* position) override {
        if (position) this->Object::setPos(position[0], position[1], position[2]);
        trace_.push_back(name_ + " enters");
        if (zib::GameScene* world = this->getScene()) world->enter(this);
    }
    // The counterpart of entering: the line is written first, then the object is handed to the
    // world's exit. Without a scene the line is all that happens.
    void preExitScene() override {
        trace_.push_back(name_ + " exits");
        if (zib::GameScene* world = this->getScene()) world->exit(this);
    }

private:
    std::string name_;
    Trace& trace_;
};

// Alive while it has hit points (it runs no states).
class TracedUnit : public Traced<zib::Unit> {
public:
    using Traced::Traced;
    // Reads the hit points directly, so a test kills a unit by setting hp to 0, with no damage or
    // death state involved.
    bool isAlive() const override { return hp > 0; }
};
using TracedThing = Traced<zib::GameObject>;
using TracedPickup = Traced<Object>;

// Stands for the group buff step in the trace. It writes a fixed text instead of a name, and its
// update does nothing else.
class TracedGroupBuff : public zib::GroupBuff {
public:
    TracedGroupBuff(int id, Trace& trace) : GroupBuff(id, nullptr), trace_(trace) {}
    void update(float /*dt*/) override { trace_.push_back("group buff"); }

private:
    Trace& trace_;
};

// The trace outlives the battle: the world's objects write into it as they
// go.
struct TraceHolder {
    Trace trace;
};

// The order of the bases matters. Bases are destroyed in reverse, so Battle goes first and its
// objects can still write into the trace. A trace declared as a member of World would be gone
// before Battle's destructor ran.
struct World : TraceHolder, Battle {
    int nextId = 100;

    // Camp and hit points are set before entering, so the world meets a finished unit. With enter
    // false the unit belongs to nobody yet, and the caller has to pass it on, for instance to
    // enterSpecialMob or addPendingMob.
    TracedUnit* unit(int type, int camp, const std::string& name, bool enter = true) {
        auto* u = new TracedUnit(type, nextId++, name, trace);
        u->setCamp(camp);
        u->baseMaxHp = u->hp = 10;
        if (enter) u->enterScene(world.get());
        return u;
    }
    TracedThing* thing(int type, const std::string& name, bool enter = true) {
        auto* t = new TracedThing(type, nextId++, name, trace);
        if (enter) t->enterScene(world.get());
        return t;
    }
    TracedPickup* pickup(const std::string& name) {
        auto* p = new TracedPickup(Object::PICKUP, nextId++, name, trace);
        p->enterScene(world.get());
        return p;
    }
    // The trace of one frame.
    Trace frameTrace() {
        // Drops what was written while the test set things up, such as the "enters" lines. The
        // result is a copy, so the next call does not change it.
        trace.clear();
        frame();
        return trace;
    }
};

TEST(BattleWorldFrame, RunsItsStepsInOrder) {
    World w;
    TracedUnit* hero = w.unit(Object::HERO, Object::CAMP_HERO, "hero");
    w.unit(Object::PET, Object::CAMP_HERO, "pet");
    w.thing(Object::PROJECTILE, "projectile");
    w.unit(Object::NPC, 0, "npc");
    TracedUnit* mob = w.unit(Object::MOB, Object::CAMP_MOB, "mob");
    w.unit(Object::MOB, Object::CAMP_FRIENDLY_MOB, "friendly");
    TracedUnit* special = w.unit(Object::MOB, Object::CAMP_MOB, "special", false);
    w.world->enterSpecialMob(special);
    w.pickup("pickup");
    w.thing(Object::REACTOR, "reactor");
    w.world->addGroupBuff(std::make_unique<TracedGroupBuff>(5, w.trace), 2);

    // The first frame updates only the mobs, which joined at once; the
    // others wait for its end. The clock has moved before any update.
    float seen = -1;
    // The hook sits on a mob because mobs are updated in this first frame. The hero would not run
    // it until the second.
    mob->onUpdate = [&] { seen = w.world->getBattleTime(); };
    EXPECT_EQ(w.frameTrace(), (Trace{"mob", "friendly", "special", "group buff"}));
    EXPECT_GT(seen, 0.0f);

    // A removal asked during a frame takes effect at the start of the next;
    // a pending mob enters after every update; the key events of a frame
    // are read in it and gone after it.
    TracedThing* doomed = w.thing(Object::REACTOR, "doomed", true);
    // Lets the doomed reactor join its list at the end of this frame, so that the removal below
    // concerns a listed object and not one still waiting.
    w.frame();
    TracedUnit* late = w.unit(Object::MOB, Object::CAMP_MOB, "late mob", false);
    // A delay of 0 makes the spawn due in the very next frame. 300 and the closing -1 come back
    // below as its x and its facing.
    w.world->addPendingMob({0.0f, 300, 95, late, 0, "", -1});
    w.world->removeReactor(doomed);
    zib::Joystick::instance()->pressButton(4);
    bool heard = false;
    hero->onUpdate = [&] { heard = !zib::Joystick::instance()->getEvents().empty(); };
    EXPECT_EQ(w.frameTrace(),
              (Trace{"doomed exits", "doomed deleted", "hero", "pet", "projectile", "npc", "mob",
                     "friendly", "special", "pickup", "reactor", "late mob enters", "group buff"}));
    EXPECT_TRUE(heard);
    EXPECT_TRUE(zib::Joystick::instance()->getEvents().empty());
    EXPECT_EQ(w.world->getMobs().back(), late);
    EXPECT_EQ(late->getFacing(), -1);
    EXPECT_FLOAT_EQ(late->getPositionX(), 300.0f);

    // While the NPC button is off the NPCs skip their frame.
    zib::GameContext::isShowNpcBtn = false;
    // The flag is static and shared by all tests, so it is set back right after the frame, before
    // any expectation is checked.
    const Trace t = w.frameTrace();
    zib::GameContext::isShowNpcBtn = true;
    EXPECT_EQ(std::count(t.begin(), t.end(), "npc"), 0);
    // The late mob entered after the updates of the frame before, so this is the first frame in
    // which it is updated.
    EXPECT_EQ(std::count(t.begin(), t.end(), "late mob"), 1);

    // No time, no frame.
    w.trace.clear();
    w.world->update(0.0f);
    w.world->update(-1.0f);
    EXPECT_TRUE(w.trace.empty());
}

TEST(BattleWorldFrame, WhatEntersDuringAPassWaitsForTheNextFrame) {
    World w;
    TracedUnit* hero = w.unit(Object::HERO, Object::CAMP_HERO, "hero");
    TracedUnit* mob = w.unit(Object::MOB, Object::CAMP_MOB, "mob");
    w.frame();
    bool shot = false;
    // The guard makes the hook act once. Without it the second frame would shoot again, and its
    // trace would hold another "arrow enters".
    hero->onUpdate = [&] {
        if (shot) return;
        shot = true;
        w.thing(Object::PROJECTILE, "arrow");
    };
    bool summoned = false;
    mob->onUpdate = [&] {
        if (summoned) return;
        summoned = true;
        w.unit(Object::MOB, Object::CAMP_MOB, "summoned");
    };
    const Trace first = w.frameTrace();
    // Both newcomers enter in the middle of the pass, right after the one that made them, and
    // neither is updated in it. That holds for the summoned mob too, although its list has already
    // grown.
    EXPECT_EQ(first, (Trace{"hero", "arrow enters", "mob", "summoned enters"}));
    EXPECT_EQ(w.world->getProjectiles().size(), 1u) << "joined at the end of the frame";
    EXPECT_EQ(w.world->getMobs().size(), 2u) << "a mob joins its list at once";
    EXPECT_EQ(w.frameTrace(), (Trace{"hero", "arrow", "mob", "summoned"}));
}

TEST(BattleWorldFrame, EveryKindIsRemovedOnceAtTheStartOfTheNextFrame) {
    // One row per kind: how to make it, which removal call takes it and which list shows it. Hero
    // and pet have different removal calls but are counted in the same list.
    struct Case {
        const char* kind;
        std::function<Object*(World&)> make;
        std::function<void(GameScene&, Object*)> remove;
        std::function<size_t(const GameScene&)> count;
    };
    // The table passes plain Object pointers, while the removal calls want the derived type. Each
    // row must use the cast that fits what its make function built.
    auto asUnit = [](Object* o) { return dynamic_cast<zib::Unit*>(o); };
    auto asThing = [](Object* o) { return dynamic_cast<zib::GameObject*>(o); };
    const std::vector<Case> cases = {
        {"hero", [](World& w) { return w.unit(Object::HERO, 100, "x"); },
         [&](GameScene& g, Object* o) { g.removeUnit(asUnit(o)); },
         [](const GameScene& g) { return g.getUnits().size(); }},
        {"pet", [](World& w) { return w.unit(Object::PET, 100, "x"); },
         [&](GameScene& g, Object* o) { g.removePet(asUnit(o)); },
         [](const GameScene& g) { return g.getUnits().size(); }},
        {"mob", [](World& w) { return w.unit(Object::MOB, 250, "x"); },
         [&](GameScene& g, Object* o) { g.removeMob(asUnit(o)); },
         [](const GameScene& g) { return g.getMobs().size(); }},
        {"friendly mob", [](World& w) { return w.unit(Object::MOB, 251, "x"); },
         [&](GameScene& g, Object* o) { g.removeFriendlyMob(asUnit(o)); },
         [](const GameScene& g) { return g.getFriendlyMobs().size(); }},
        {"npc", [](World& w) { return w.unit(Object::NPC, 0, "x"); },
         [&](GameScene& g, Object* o) { g.removeNpc(asUnit(o)); },
         [](const GameScene& g) { return g.getNpcs().size(); }},
        {"projectile", [](World& w) { return w.thing(Object::PROJECTILE, "x"); },
         [&](GameScene& g, Object* o) { g.removeProjectile(asThing(o)); },
         [](const GameScene& g) { return g.getProjectiles().size(); }},
        {"reactor", [](World& w) { return w.thing(Object::REACTOR, "x"); },
         [&](GameScene& g, Object* o) { g.removeReactor(asThing(o)); },
         [](const GameScene& g) { return g.getReactors().size(); }},
        {"pickup", [](World& w) { return w.pickup("x"); },
         [](GameScene& g, Object* o) { g.removePickupObj(o); },
         [](const GameScene& g) { return g.getPickups().size(); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.kind);
        // A fresh world for each row, so the counts of "x" in the trace belong to one object.
        World w;
        Object* o = c.make(w);
        w.frame();
        ASSERT_EQ(c.count(*w.world), 1u);
        // Asked twice from inside its own update: it finishes that frame.
        auto* traced = dynamic_cast<TracedUnit*>(o);
        // Asking twice checks that a repeated request does not delete twice or leave a dangling
        // entry behind.
        auto ask = [&] {
            c.remove(*w.world, o);
            c.remove(*w.world, o);
        };
        // Units ask from inside their update, so the first frame below runs them and the second
        // deletes them. The other kinds ask before any frame, so the first one already deletes
        // them. Hence the expected 0 or 1.
        if (traced)
            traced->onUpdate = ask;
        else
            ask();
        w.frame();
        EXPECT_EQ(std::count(w.trace.begin(), w.trace.end(), "x deleted"), traced ? 0 : 1);
        w.frame();
        // The trace is not cleared between the two frames, so a count of 1 means once over both.
        EXPECT_EQ(std::count(w.trace.begin(), w.trace.end(), "x exits"), 1);
        EXPECT_EQ(std::count(w.trace.begin(), w.trace.end(), "x deleted"), 1);
        EXPECT_EQ(c.count(*w.world), 0u);
    }

    // Removed before it joined its list: it still goes, once.
    World w;
    TracedUnit* pet = w.unit(Object::PET, 100, "early");
    // No frame has run, so the pet is still waiting to join. The two requests come through
    // different calls and must still end in one deletion.
    w.world->removePet(pet);
    w.world->removeUnit(pet);
    w.frame();
    EXPECT_EQ(std::count(w.trace.begin(), w.trace.end(), "early deleted"), 1);
    EXPECT_TRUE(w.world->getUnits().empty());
    EXPECT_EQ(w.world->heroUnit(), nullptr);
}

TEST(BattleWorldFrame, TheWorldsDeletionFreesEverythingPendingSpawnsIncluded) {
    // A copy outside the block, because the world's own trace is gone when the block ends.
    Trace trace;
    {
        World w;
        w.unit(Object::HERO, 100, "hero");
        w.frame();
        w.unit(Object::PET, 100, "entering pet");
        w.unit(Object::MOB, 250, "mob");
        w.thing(Object::PROJECTILE, "projectile");
        auto* queued = w.unit(Object::MOB, 250, "queued");
        // No frame follows, so the mob is in its list and in the removal queue at once when the
        // world goes. It must still be freed once.
        w.world->removeMob(queued);
        // The three spawns wait 5 s and no frame runs after this, so they are still pending when
        // the world is deleted.
        w.world->addPendingMob({5.0f, 0, 0, w.unit(Object::MOB, 250, "pending mob", false)});
        w.world->addPendingReactor(
            {5.0f, 0, 0, 0, w.thing(Object::REACTOR, "pending reactor", false)});
        w.world->addPendingNpc({5.0f, 1, 0, 0, w.unit(Object::NPC, 0, "pending npc", false)});
        EXPECT_FALSE(w.world->isNoMob());
        w.trace.clear();
        // The world is deleted while the trace is still alive, so what its objects write on going
        // can be copied.
        w.world.reset();
        trace = w.trace;
    }
    // Exactly one each: 0 would be a leak, 2 a double deletion.
    for (const char* name : {"hero", "entering pet", "mob", "projectile", "queued", "pending mob",
                             "pending reactor", "pending npc"})
        EXPECT_EQ(std::count(trace.begin(), trace.end(), std::string(name) + " deleted"), 1)
            << name;
    EXPECT_EQ(std::count(trace.begin(), trace.end(), "pending mob exits"), 0)
        << "a spawn that never entered does not leave";
}

TEST(BattleWorldFrame, APendingSpawnKeepsTheWorldFromBeingClear) {
    World w;
    TracedUnit* mob = w.unit(Object::MOB, 250, "mob");
    mob->hp = 0;
    EXPECT_TRUE(w.world->isNoMob()) << "a dead mob counts as none";
    TracedUnit* pending = w.unit(Object::MOB, 250, "pending", false);
    w.world->addPendingMob({0.5f, 500, 95, pending, 0, "", 1});
    EXPECT_FALSE(w.world->isNoMob());
    // The plot may hold the spawns.
    zib::GameContext::isDelayCreateMob = true;
    // More frames than the 32 that bring the spawn in below, so the hold is what keeps it pending
    // here.
    w.frame(60);
    zib::GameContext::isDelayCreateMob = false;
    EXPECT_EQ(w.world->getPendingMobs().size(), 1u);
    w.frame(32);
    ASSERT_TRUE(w.world->getPendingMobs().empty());
    EXPECT_EQ(pending->getFacing(), 1);
    EXPECT_FALSE(w.world->isNoMob());
    pending->hp = 0;
    EXPECT_TRUE(w.world->isNoMob());
}

TEST(BattleWorldQueries, EnemiesByTheOneSidedRule) {
    World w;
    auto* hero = w.unit(Object::HERO, 100, "hero");
    auto* pet = w.unit(Object::PET, 100, "pet");
    auto* aid = w.unit(Object::AID, 999, "aid");
    auto* elves = w.unit(Object::ELVES, 102, "elves");
    auto* mob = w.unit(Object::MOB, 250, "mob");
    auto* friendly = w.unit(Object::MOB, 251, "friendly");
    auto* special = w.unit(Object::MOB, 250, "special", false);
    w.world->enterSpecialMob(special);
    // Everything but the mobs joins its list at the end of a frame. Without this one the hero and
    // the pet would be missing from the answers.
    w.frame();
    using Units = std::vector<zib::Unit*>;
    auto enemiesOf = [&](const Object* o) {
        Units out;
        w.world->getOppositeUnits(o, out);
        return out;
    };
    EXPECT_EQ(enemiesOf(hero), (Units{mob, special}));
    EXPECT_EQ(enemiesOf(mob), (Units{hero, pet})) << "assist units and companions are nobody's";
    // The friendly mob counts the mobs as enemies, yet it is missing from the mob's own list
    // above: the relation need not hold both ways.
    EXPECT_EQ(enemiesOf(friendly), (Units{mob, special}));
    EXPECT_EQ(enemiesOf(aid), (Units{hero, pet, mob, special}));
    EXPECT_EQ(w.world->getElves(), elves);
    EXPECT_EQ(w.world->findUnitByGuid(hero->getGuid()), hero);
    EXPECT_EQ(w.world->findUnitByGuid(mob->getGuid()), mob);
    // Ids here are handed out from 100 upwards, so 9999 belongs to no object.
    EXPECT_EQ(w.world->findUnitByGuid(zib::GUID{4, 9999}), nullptr);
    int seen = 0;
    // Of the three mobs present, this walk visits one.
    w.world->foreachMob([&](zib::Unit*) { ++seen; });
    EXPECT_EQ(seen, 1);
}

TEST(BattleWorldQueries, TheStageBoundsPinTheDepthToTheBottomEdge) {
    World w;
    // The fixture's stage: 3000 wide, its action rectangle from y 0 to 100.
    EXPECT_FLOAT_EQ(w.world->maxX(), 3000.0f);
    EXPECT_FLOAT_EQ(w.world->minX(), 0.0f);
    EXPECT_FLOAT_EQ(w.world->maxY(), 0.0f);
    EXPECT_FLOAT_EQ(w.world->minY(), 0.0f);
    EXPECT_EQ(w.world->maxZ(), w.world->minZ());
    float x = -50, z = 30;
    // x is kept 60 inside either edge: -50 becomes 0 + 60 = 60, and 5000 below becomes 3000 - 60 =
    // 2940. z has no room at all, so 30 becomes 0.
    w.world->trimXZ(x, z);
    EXPECT_FLOAT_EQ(x, 60.0f);
    EXPECT_FLOAT_EQ(z, 0.0f);
    x = 5000;
    w.world->trimXZ(x, z);
    EXPECT_FLOAT_EQ(x, 2940.0f);
    EXPECT_FLOAT_EQ(w.world->getCurrentMapSize().width, 3000.0f);

    // Areas 0 to 2 are neighbouring windows 896 wide, for example 896 to 1792 for area 1. Areas 3
    // and 4 span all three, from 0 to 2688.
    const float right[] = {896, 1792, 2688, 2688, 2688};
    const float left[] = {0, 896, 1792, 0, 0};
    for (int area = 0; area < 5; ++area) {
        w.world->setAreaState(area);
        EXPECT_FLOAT_EQ(w.world->maxCurrentX(), right[area]) << area;
        EXPECT_FLOAT_EQ(w.world->minCurrentX(), left[area]) << area;
    }

    w.world->setMap(nullptr);
    EXPECT_FLOAT_EQ(w.world->getCurrentMapSize().width, 0.0f);
    EXPECT_FLOAT_EQ(w.world->maxX(), 0.0f);
    // Nothing is expected of this frame except that it runs without a map.
    w.frame();
}

TEST(BattleWorldState, KillsCountInRunningAndDyingStatesAndTheClockOnlyRuns) {
    World w;
    auto* mob = w.unit(Object::MOB, 250, "mob");
    w.world->battleState = GameScene::READY;
    w.frame(6);
    EXPECT_FLOAT_EQ(w.world->getBattleTime(), 0.0f);
    // The same mob dies three times in this test. The world counts the calls made in a counting
    // state, not distinct units: this one is ignored, the next two give 2.
    w.world->unitDie(mob);
    EXPECT_EQ(w.world->getKillCount(), 0);
    w.world->battleState = GameScene::RUNNING;
    w.world->unitDie(mob);
    w.world->enterDie();
    EXPECT_EQ(w.world->battleState, GameScene::HERO_DYING);
    w.world->unitDie(mob);
    EXPECT_EQ(w.world->getKillCount(), 2);
    w.world->battleState = GameScene::COMPLETE;
    w.world->enterDie();
    EXPECT_EQ(w.world->battleState, GameScene::COMPLETE) << "a finished battle stays finished";
    EXPECT_TRUE(w.world->isBattleComplete());
    w.world->battleState = GameScene::RUNNING;
    w.world->stopTime();
    // The earlier frames ran in the READY state, so the clock still stands at 0 and any step here
    // would show.
    w.frame(6);
    EXPECT_FLOAT_EQ(w.world->getBattleTime(), 0.0f) << "a stopped clock";
}

TEST(BattleStatistics, RewardsMergeByItemAndSlot) {
    zib::BattleStatistics s;
    // The arguments are item, count and slot. Item and slot together form the key: 2 + 3 become 5
    // in slot 10002, while the same item in slot 10003 keeps its own entry.
    s.setReward(200001, 2, 10002);
    s.setReward(200001, 3, 10002);
    s.setReward(200001, 1, 10003);
    s.setReward(300001, 1, 10004);
    using R = zib::BattleStatistics::Reward;
    EXPECT_EQ(s.rewards,
              (std::vector<R>{{200001, 5, 10002}, {200001, 1, 10003}, {300001, 1, 10004}}));
    EXPECT_EQ(s.grade, 3);
    // 55 * 100 / 200 is 27.5, cut to 27.
    s.setHpPercent(55, 200);
    EXPECT_EQ(s.hpPercent, 27);
    // 2000000000 * 100 does not fit in 32 bits, so the product needs a wider type. The exact value
    // is about 95.2.
    s.setHpPercent(2000000000, 2100000000);
    EXPECT_EQ(s.hpPercent, 95) << "no overflow";
    s.setHpPercent(10, 0);
    EXPECT_EQ(s.hpPercent, 0) << "no maximum, no division";
}

TEST(BattleStatistics, TheTrialClockNeitherDriftsNorStops) {
    zib::BattleStatistics s;
    EXPECT_EQ(s.trialTime, "0");
    // Far into a trial a frame of 1/60 s still counts in full.
    s.trialTime = "12000";
    double expect = 12000;
    for (int i = 0; i < 600; ++i) {
        s.addTrialTime(1.0 / 60.0);
        expect += 1.0 / 60.0;
    }
    EXPECT_NEAR(s.getTrialTime(), expect, 1e-6);
    // 600 frames of 1/60 s are 10 s. The sum above shares the rounding of the additions; this
    // compares with the plain number.
    EXPECT_NEAR(s.getTrialTime(), 12010.0, 1e-6);
    // The text reads back as the very number written.
    s.trialTime = "0";
    s.addTrialTime(0.1);
    EXPECT_EQ(s.trialTime, "0.1");
    s.trialTime = "not a number";
    // Text that is no number counts as 0, so the clock goes on from there: 0 + 1.5.
    s.addTrialTime(1.5);
    EXPECT_EQ(s.trialTime, "1.5");
}

}  // namespace
}  // namespace world_test
