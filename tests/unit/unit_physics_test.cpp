// Units falling, landing, standing, walking into walls, climbing and being
// carried on the fixture stage.
#include <cmath>

#include "battle_fixture.h"
#include "data/level_data.h"
#include "data/resource_manager.h"
#include "world/level_manager.h"

namespace unit_test {
namespace {

using zib::Event;
using zib::PlatformContact;
using zib::UnitPhysics;

// The second half matters as much as the landing: over 60 more frames the unit must neither sink
// nor report LANDED again.
TEST(UnitPhysics, AUnitFallsLandsOnceAndStaysOnTheGround) {
    Battle b;
    FrameUnit* u = b.spawn(zib::Object::MOB, 200, 300);
    EventCount landed(u, Event::LANDED);
    ASSERT_TRUE(b.frameUntil([&] { return u->onGround; }));
    EXPECT_FLOAT_EQ(u->getPositionY(), 95.0f);
    EXPECT_EQ(u->standPlatform, b.world->getMap()->getGroundPlatform());
    EXPECT_EQ(landed.count, 1);
    b.frame(60);
    // Gravity is not applied to a unit standing on the ground.
    EXPECT_FLOAT_EQ(u->getPhysics()->vy, 0.0f);
    EXPECT_FLOAT_EQ(u->getPositionY(), 95.0f);
    EXPECT_EQ(landed.count, 1);
}

TEST(UnitPhysics, TheFrameOfATakeOffIsNotPulledDown) {
    Battle b;
    FrameUnit* u = b.spawn(zib::Object::MOB, 200, 95);
    b.frame(3);
    ASSERT_TRUE(u->onGround);
    UnitPhysics* p = u->getPhysics();
    // Straight up at 1000. The first frame leaves that speed alone, and the pull of 3000 a second
    // starts with the next one: 1000 - 3000 / 60 = 950.
    p->jump(0.0f, 1000.0f, 0.0f, false);
    b.frame();
    EXPECT_FLOAT_EQ(p->vy, 1000.0f);
    b.frame();
    EXPECT_NEAR(p->vy, 1000.0f - 3000.0f / 60.0f, 0.01f);
    EXPECT_FALSE(u->onGround);
}

TEST(UnitPhysics, TheFallSpeedIsCappedByFrameRateAndLevelKind) {
    // A level record of type 9 under an id of its own, which the trial cases start; the resource
    // manager takes it over by move.
    auto trial = zib::makeRecord<zib::LevelDescData>();
    trial->id = 9003;
    trial->type = 9;
    trial->levelType = 9;
    zib::ResourceManager::instance().addLevelDescData(9003, 0, 9, std::move(trial));
    struct Case {
        double interval;
        bool inTrial;
        float cap;
    };
    // The cap falls as frames get longer, but not below 2500. In the trial level it is 4000 at
    // 1/60 s, and at 1/30 s it already rests on the floor.
    const Case cases[] = {
        {1.0 / 60.0, false, 6000.0f},
        {1.0 / 30.0, false, 3000.6f},
        // 2000.4 would be slower than the floor.
        {1.0 / 20.0, false, 2500.0f},
        {1.0 / 60.0, true, 4000.0f},
        {1.0 / 30.0, true, 2500.0f},
    };
    for (const Case& c : cases) {
        Battle b;
        b.app.engine().setAnimationInterval(c.interval);
        if (c.inTrial) zib::LevelManager::instance()->startLevel(9003);
        // High enough that the unit is still falling after 200 frames: even at 6000 it covers
        // about 100 in a frame of 1/60 s, so about 20000 in all.
        FrameUnit* u = b.spawn(zib::Object::MOB, 200, 1.0e6f);
        b.frame(200);
        EXPECT_NEAR(u->getPhysics()->vy, -c.cap, 0.05f)
            << "interval " << c.interval << (c.inTrial ? " in a trial" : "");
        // The level manager is shared and outlives the battle, so a trial level left running would
        // change the cap of the next case.
        zib::LevelManager::instance()->clearLevel(nullptr);
    }
}

TEST(UnitPhysics, APlatformMoreThan60BelowIsNotMetInOneFrame) {
    // In the middle of the wide box no wall stops a unit inside it, so one
    // that misses its top ends on the ground.
    struct Case {
        float above;
        bool onBox;
    };
    for (const Case& c : {Case{59.0f, true}, Case{61.0f, false}}) {
        Battle b;
        // The box's top is at 160, and a unit standing on it has y 155. At -6000 a unit falls 100
        // in a frame, so both cases pass the top at once. From 59 above the box still catches the
        // unit, from 61 it does not.
        FrameUnit* u = b.spawn(zib::Object::MOB, 900, 160 + c.above);
        u->getPhysics()->vy = -6000.0f;
        b.frame(2);
        ASSERT_TRUE(b.frameUntil([&] { return u->onGround; }));
        if (c.onBox) {
            EXPECT_EQ(u->standPlatform, b.stage.box400) << c.above;
            EXPECT_FLOAT_EQ(u->getPositionY(), 155.0f);
        } else {
            EXPECT_EQ(u->standPlatform, b.world->getMap()->getGroundPlatform()) << c.above;
            EXPECT_FLOAT_EQ(u->getPositionY(), 95.0f);
        }
    }
}

TEST(UnitPhysics, ABoxIsAWallOnlyWithin200OfItsEdgesWhenWide) {
    struct Case {
        float startX;
        float dir;
        float stopX;  // NAN: walks through
    };
    const Case cases[] = {
        // Walking right into the narrow box stops at its left side, and
        // walking left at its right side (the body is 40 wide, 2 inside).
        {200, 1, 300 - 20 + 2},
        {600, -1, 500 + 20 - 2},
        // The wide box stops a unit at its edges...
        {600, 1, 700 - 20 + 2},
        {1200, -1, 1100 + 20 - 2},
        // ... but one in its middle walks on.
        {880, 1, NAN},
    };
    for (const Case& c : cases) {
        Battle b;
        FrameUnit* u = b.spawn(zib::Object::MOB, c.startX, 95);
        // Lets the unit settle on the ground before it runs, so that the run starts from a
        // standing unit.
        b.frame(3);
        u->changeState(zib::STATE_RUN);
        u->getPhysics()->keyPlusX = c.dir > 0;
        u->getPhysics()->keyMinusX = c.dir < 0;
        b.frame(40);
        // NAN marks a case without a stop and has to be recognised with isnan, because it is not
        // equal even to itself.
        if (std::isnan(c.stopX)) {
            EXPECT_GT(u->getPositionX(), c.startX + 200) << c.startX;
            EXPECT_FLOAT_EQ(u->getPositionY(), 95.0f);
        } else {
            // For the narrow box met from the left this is 300 - 20 + 2 = 282: half the body's
            // width before the edge, then 2 into it. hdir tells on which side the wall is.
            EXPECT_FLOAT_EQ(u->getPositionX(), c.stopX) << c.startX;
            EXPECT_FLOAT_EQ(u->platformContact().hdir, c.dir) << c.startX;
        }
    }
}

TEST(UnitPhysics, AUnitLandsOnABoxAndWalksOffItsEdge) {
    Battle b;
    FrameUnit* u = b.spawn(zib::Object::MOB, 400, 300);
    EventCount landed(u, Event::LANDED);
    ASSERT_TRUE(b.frameUntil([&] { return u->onGround; }));
    EXPECT_EQ(u->standPlatform, b.stage.box200);
    EXPECT_FLOAT_EQ(u->getPositionY(), 155.0f);
    b.frame(10);
    EXPECT_EQ(u->standPlatform, b.stage.box200);
    u->changeState(zib::STATE_RUN);
    u->getPhysics()->keyPlusX = true;
    ASSERT_TRUE(b.frameUntil([&] { return u->standPlatform != b.stage.box200; }));
    // Leaving the box is not yet landing, so this waits for both the ground's height and onGround.
    // The count of 2 below is one landing on the box and one on the ground.
    ASSERT_TRUE(b.frameUntil([&] { return u->getPositionY() == 95.0f && u->onGround; }));
    EXPECT_GT(u->getPositionX(), 500.0f);
    EXPECT_EQ(landed.count, 2);
}

TEST(UnitPhysics, AUnitOnARampFollowsItsHeight) {
    Battle b;
    FrameUnit* u = b.spawn(zib::Object::MOB, 1700, 300);
    ASSERT_TRUE(b.frameUntil([&] { return u->onGround; }));
    EXPECT_EQ(u->standPlatform, b.stage.ramp);
    EXPECT_NEAR(u->getPositionY(), 145.0f, 0.01f);
    u->changeState(zib::STATE_RUN);
    u->getPhysics()->keyPlusX = true;
    b.frame(6);
    EXPECT_EQ(u->standPlatform, b.stage.ramp);
    const float x = u->getPhysics()->x;
    // A standing unit's y is 5 below the surface of its platform, here as on the flat ones: at x
    // 1700 the ramp is at 150 and the unit at 145. The surface is read at the unit's present x,
    // since it has moved on.
    EXPECT_NEAR(u->getPhysics()->y, b.stage.ramp->getYPos(x) - 5.0f, 0.01f);
    EXPECT_GT(u->getPositionY(), 145.0f);
}

// The stage's text tells from which side the wall can be climbed: empty or "1" allows a unit
// coming from the left, "-1" does not. The wall stops the unit at 1282 in all three cases, but the
// event and the climbing state come just where climbing is allowed.
TEST(UnitPhysics, AClimbableWallIsClimbedFromTheSideItAllows) {
    struct Case {
        const char* side;
        bool climbs;
    };
    for (const Case& c : {Case{"", true}, Case{"1", true}, Case{"-1", false}}) {
        Battle b(c.side);
        FrameUnit* u = b.spawn(zib::Object::MOB, 1200, 300);
        EventCount wall(u, Event::WALL_CONTACT);
        u->changeState(zib::STATE_BE_HURT);
        // Thrown to the right in the hurt state, so the unit meets the wall in the air and not by
        // walking.
        u->getPhysics()->fall(600.0f, 0.0f);
        ASSERT_TRUE(b.frameUntil([&] { return u->platformContact().hdir == 1.0f; }, 60)) << c.side;
        b.frame();
        EXPECT_FLOAT_EQ(u->getPositionX(), 1300 - 20 + 2) << c.side;
        EXPECT_EQ(wall.count, c.climbs ? 1 : 0) << c.side;
        if (!c.climbs) continue;
        EXPECT_EQ(u->platformContact().state, PlatformContact::CLIMBING);
        EXPECT_TRUE(u->checkClimbState());
        // On the wall the pull is 60 %.
        const float vy = u->getPhysics()->vy;
        b.frame();
        // One frame of the weaker pull: 3000 / 60 x 0.6 = 30, against 50 in free fall.
        EXPECT_NEAR(u->getPhysics()->vy - vy, -3000.0f / 60.0f * 0.6f, 0.01f);
        EXPECT_EQ(wall.count, 1);
        ASSERT_TRUE(b.frameUntil([&] { return u->onGround; }));
        EXPECT_FLOAT_EQ(u->getPositionY(), 95.0f);
    }
}

TEST(UnitPhysics, AUnitOnAMovingPlatformIsCarried) {
    Battle b;
    FrameUnit* u = b.spawn(zib::Object::MOB, 2250, 350);
    ASSERT_TRUE(b.frameUntil([&] { return u->onGround; }));
    ASSERT_EQ(u->standPlatform, b.stage.mover);
    EXPECT_FLOAT_EQ(u->getPositionY(), 265.0f);
    // The unit's place relative to the platform. It has to stay within 2 while the platform moves;
    // the last check shows that the platform did move.
    const float unitFrom = u->getPositionX() - b.stage.mover->x();
    b.frame(30);
    EXPECT_EQ(u->standPlatform, b.stage.mover);
    EXPECT_NEAR(u->getPositionX() - b.stage.mover->x(), unitFrom, 2.0f);
    EXPECT_GT(b.stage.mover->x(), 2200.0f);
}

TEST(UnitPhysics, ForcedStancesAndBlinks) {
    Battle b;
    FrameUnit* u = b.spawn(zib::Object::MOB, 200, 95, nullptr, false);
    UnitPhysics* p = u->getPhysics();
    // With false the stance stays forced and blink refuses; with true it is released and blink is
    // accepted.
    p->stopForcedStance(false);
    EXPECT_FALSE(p->blink(10, 0, 0)) << "refused while a stance is forced";
    p->stopForcedStance(true);
    EXPECT_TRUE(p->blink(10, 0, 0));
    EXPECT_EQ(p->stance(), UnitPhysics::BLINK);
    p->stopInterruptableStance();
    EXPECT_EQ(p->stance(), UnitPhysics::IN_AIR) << "derived again: not on the ground yet";
    EXPECT_FALSE(p->jumpTo(p->x + 0.5f, p->z, 100, false)) << "closer than 1";
    p->jump(100, 0, 0, true);
    // The jump is held back as a pending stance, with y already raised by 10 from 95. Interrupting
    // it drops the stance and also the 100 it had put in vx.
    EXPECT_EQ(p->getForcedStance(), UnitPhysics::JUMP_PENDING);
    EXPECT_FLOAT_EQ(p->y, 105.0f);
    p->stopInterruptableStance();
    EXPECT_EQ(p->getForcedStance(), UnitPhysics::NONE);
    EXPECT_FLOAT_EQ(p->vx, 0.0f);
}

}  // namespace
}  // namespace unit_test
