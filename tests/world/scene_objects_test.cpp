// Scene objects: events, sides, attack sequences; platforms; the battle
// world's lists.
#include <gtest/gtest.h>

#include <algorithm>

#include <vector>

#include "app/audio.h"
#include "engine/audio/recording_audio.h"
#include "unit/battle_fixture.h"
#include "unit/sprite_event.h"
#include "world/arc.h"
#include "world/eventable_object.h"
#include "world/game_object.h"
#include "world/plat_form.h"

namespace world_test {
namespace {

using unit_test::Battle;
using unit_test::FrameUnit;
using zib::Event;
using zib::EventListener;
using zib::Object;
using zib::PlatForm;

TEST(SceneObjects, ListenersRunInOrderAndMayRemoveThemselvesOrOthers) {
    zib::EventableObject o;
    std::vector<int> calls;
    // The first listener's lambda is built before secondL exists, so it captures this pointer by
    // reference and sees the address assigned further down.
    EventListener* second = nullptr;
    EventListener first([&](Event&) {
        calls.push_back(1);
        o.removeEventListener(105, second);
    });
    EventListener secondL([&](Event&) { calls.push_back(2); });
    second = &secondL;
    EventListener self([&](Event&) {
        calls.push_back(3);
        o.removeEventListener(105, &self);
    });
    // Registration order is self, first, secondL. In the first dispatch self records 3 and removes
    // itself, then first records 1 and removes secondL before its turn, giving {3, 1}. Only first
    // is left for the second dispatch, where it asks again to remove a listener that has already
    // gone, which must do no harm.
    o.addEventListener(105, &self);
    o.addEventListener(105, &first);
    o.addEventListener(105, &secondL);
    o.addEventListener(103, &secondL);
    Event e(105);
    o.dispatchEvent(e);
    EXPECT_EQ(calls, (std::vector<int>{3, 1})) << "a listener removed before its turn does not run";
    calls.clear();
    o.dispatchEvent(e);
    EXPECT_EQ(calls, (std::vector<int>{1}));
    EXPECT_EQ(o.listenerCount(105), 1u);
    // Removal works per event type: secondL left 105 but still listens to 103.
    EXPECT_EQ(o.listenerCount(103), 1u);
    // Neither a removal under a type nobody registered nor a dispatch without listeners may fail;
    // getting through both calls is the whole check.
    o.removeEventListener(999, &first);
    Event other(400);
    o.dispatchEvent(other);
}

TEST(SceneObjects, HostilityFollowsTheCampTable) {
    const int camps[] = {100, 102, 250, 251, 999};
    // Rows: this camp; columns: the other's.
    const bool table[5][5] = {
        {false, false, true, false, false}, {true, false, true, true, false},
        {true, false, false, false, false}, {false, false, true, false, false},
        {true, false, true, true, false},
    };
    for (int i = 0; i < 5; ++i) {
        for (int j = 0; j < 5; ++j) {
            Object a(3, 1), b(4, 2);
            a.setCamp(camps[i]);
            b.setCamp(camps[j]);
            // Hostility is one-sided, so every ordered pair is tried: 102 is hostile to 100, while
            // 100 is not hostile to 102. The row is the object asked, the column the one it looks
            // at.
            EXPECT_EQ(a.isHostile(b), table[i][j]) << camps[i] << " vs " << camps[j];
        }
    }
}

TEST(SceneObjects, EveryObjectStartsItsOwnAttackSequence) {
    Object a(3, 0), b(3, 0);
    EXPECT_NE(a.getAttackSeqno(), b.getAttackSeqno());
    EXPECT_NE(a.getAttackSeqno(), 0u);
    // Zero stands for "never hit by this attacker", which is why a live sequence number must not
    // be zero.
    EXPECT_EQ(b.lastHitSeqno(a.getGuid()), 0u);
    b.recordHit(a.getGuid(), a.getAttackSeqno());
    // The victim keeps the number of the swing that hit it. Once the attacker moves on, the kept
    // number is lower than the current one, so the new swing counts as a fresh hit.
    a.nextAttackSeqno();
    EXPECT_LT(b.lastHitSeqno(a.getGuid()), a.getAttackSeqno());
    // Number high, type code low.
    EXPECT_EQ((zib::GUID{4, 7}.key()), (uint64_t{7} << 32) | 4);
    // A plain scene object can be hit only through its body box, which is
    // none.
    zib::GameObject g(10, 1);
    EXPECT_FALSE(g.canBeAttacked());
    ASSERT_EQ(g.getHitBoxes().size(), 1u);
    EXPECT_TRUE(g.getHitBoxes()[0].rect.isEmpty());
    Object right(3, 1);
    right.initPos(10, 0);
    Object left(4, 1);
    left.initPos(5, 0);
    right.setFacingTo(&left);
    EXPECT_EQ(right.getFacing(), -1);
    right.setCanChangeFacing(false);
    // Turning toward itself means equal x, which would normally face right (1). Staying at -1
    // shows that the lock holds.
    right.setFacingTo(&right);
    EXPECT_EQ(right.getFacing(), -1);
}

TEST(SceneObjects, ADispatchHearsOnlyWhoWasThereWhenItBegan) {
    // The object lives on the heap because a listener deletes it in the last part of this test.
    // The listeners are locals and outlive it.
    auto* o = new zib::EventableObject();
    std::vector<int> calls;
    EventListener late([&](Event&) { calls.push_back(9); });
    EventListener adder([&](Event&) {
        calls.push_back(1);
        o->addEventListener(7, &late);
    });
    o->addEventListener(7, &adder);
    Event e(7);
    o->dispatchEvent(e);
    EXPECT_EQ(calls, (std::vector<int>{1})) << "a listener added meanwhile waits for the next";
    calls.clear();
    // The adder must go before the second dispatch, or it would record 1 and register late again.
    o->removeEventListener(7, &adder);
    o->dispatchEvent(e);
    EXPECT_EQ(calls, (std::vector<int>{9}));

    // A listener may delete the object it listens to; the rest of that
    // dispatch is dropped.
    calls.clear();
    EventListener killer([&](Event&) {
        calls.push_back(2);
        delete o;
    });
    EventListener after([&](Event&) { calls.push_back(3); });
    o->removeEventListener(7, &late);
    o->addEventListener(7, &killer);
    o->addEventListener(7, &after);
    // The killer runs first and deletes the object in the middle of its own dispatch, so the loop
    // must not touch the object's list afterwards. The pointer dangles from here on, and no
    // further delete may follow.
    o->dispatchEvent(e);
    EXPECT_EQ(calls, (std::vector<int>{2}));
}

TEST(SceneObjects, ObjectsOfNoSideAndTheSidesNobodyFights) {
    const int camps[] = {0, 100, 102, 250, 251, 999};
    for (int camp : camps) {
        // The first object keeps the camp it was built with, since no setCamp is called on it. It
        // is expected to be hostile to 100, 250 and 251 only.
        Object none(6, 1), other(4, 2);
        other.setCamp(camp);
        EXPECT_EQ(none.isHostile(other), camp != 0 && camp != 102 && camp != 999) << camp;
    }
}

TEST(SceneObjects, InRangeObjectsAndFacingEdges) {
    Object a(3, 1), b(4, 1), c(4, 2);
    // Repeats and null are ignored: b twice, null and c leave two entries. The two share type code
    // 4 and differ only by number, so the set must tell them apart by the whole identity.
    a.addInRangeObject(&b);
    a.addInRangeObject(&b);
    a.addInRangeObject(nullptr);
    a.addInRangeObject(&c);
    EXPECT_EQ(a.getInRangeObjects().size(), 2u);
    a.removeInRangeObject(&b);
    a.removeInRangeObject(nullptr);
    EXPECT_EQ(a.getInRangeObjects().count(c.getGuid()), 1u);

    a.initPos(10, 20);
    b.initPos(10, 0);
    // Facing starts at -1 so that the 1 expected below can come only from setFacingTo.
    a.setFacing(-1);
    a.setFacingTo(&b);
    EXPECT_EQ(a.getFacing(), 1) << "equal x faces right";
    a.setFacing(-1);
    a.setFacingTo(nullptr);
    EXPECT_EQ(a.getFacing(), -1);
    a.initPos(Vector3(1, 2, 99));
    EXPECT_EQ(a.getPosition(), Vector3(1, 2, 0)) << "initPos leaves the depth";
    a.setPos(Vector3(4, 5, 6));
    // setPos writes the depth, unlike initPos. a now has depth 6 and b still has 0, hence a
    // distance of 6.
    EXPECT_FLOAT_EQ(a.distanceZ(b), 6.0f);
    EXPECT_FALSE(a.isInDungeon()) << "outside a world";

    // Identities order by number first.
    EXPECT_LT((zib::GUID{12, 1}), (zib::GUID{3, 2}));
    // With equal numbers the type code decides.
    EXPECT_LT((zib::GUID{3, 2}), (zib::GUID{4, 2}));
    Object first(3, 0), second(3, 0);
    // The two numbers are consecutive only because nothing takes a sequence number between the two
    // constructions.
    EXPECT_EQ(second.getAttackSeqno(), first.getAttackSeqno() + 1);
    EXPECT_TRUE(first.canBeHitBy(second));
    first.recordHit(second.getGuid(), second.getAttackSeqno());
    EXPECT_FALSE(first.canBeHitBy(second)) << "once per sequence";
    second.nextAttackSeqno();
    EXPECT_TRUE(first.canBeHitBy(second));
}

TEST(SceneObjects, RectanglesTurnAboutAPointAndTouchAtTheirEdges) {
    zib::Rect2D r{0, 0, 40, 10};
    zib::Rect2D same = r;
    same.rotate(0.0f, 20, 5);
    EXPECT_EQ(same, r);
    // The turn is about the rectangle's own centre (20, 5), so the half extents 20 and 5 swap: x
    // runs 15 to 25 and y runs -15 to 25.
    r.rotate(static_cast<float>(M_PI / 2), 20, 5);
    EXPECT_NEAR(r.width(), 10.0f, 1e-4f);
    EXPECT_NEAR(r.height(), 40.0f, 1e-4f);
    EXPECT_NEAR(r.minX, 15.0f, 1e-4f);
    EXPECT_NEAR(r.minY, -15.0f, 1e-4f);
    // A quarter turn about the origin carries (10, 0)-(20, 5) to x -5..0.
    zib::Rect2D q{10, 0, 20, 5};
    // The turn maps (x, y) to (-y, x). Corner (10, 0) goes to (0, 10) and (20, 5) to (-5, 20), so
    // minimum and maximum must be taken anew from the turned corners.
    q.rotate(static_cast<float>(M_PI / 2), 0, 0);
    EXPECT_NEAR(q.minX, -5.0f, 1e-4f);
    EXPECT_NEAR(q.maxX, 0.0f, 1e-4f);
    EXPECT_NEAR(q.minY, 10.0f, 1e-4f);
    EXPECT_NEAR(q.maxY, 20.0f, 1e-4f);

    zib::Rect2D left{0, 0, 10, 10}, right{10, 0, 20, 10};
    EXPECT_FALSE(left.intersects(right));
    EXPECT_TRUE(left.intersectsOrTouches(right));
    // The shift makes right span x 9 to 19, a real overlap of 1 instead of a shared edge at 10.
    right.translate(-1, 0);
    EXPECT_TRUE(left.intersects(right));
}

TEST(Platforms, PassFlagsComeFromTheDigitsOfIsThrough) {
    struct Case {
        int isThrough;
        bool below, left, right, above;
    };
    // Read from the units digit upward, the digits mean below, right, left, above. 1011 therefore
    // opens above, right and below but not left. Only the digit 1 opens a side: the 2 in 2001
    // leaves above closed.
    const Case cases[] = {
        {0, false, false, false, false},   {11, true, false, true, false},
        {1011, true, false, true, true},   {1100, false, true, false, true},
        {2001, true, false, false, false},
    };
    for (const Case& c : cases) {
        PlatForm p(0, 0, 100, 20, 4, c.isThrough);
        EXPECT_EQ(p.passFromBelow(), c.below) << c.isThrough;
        EXPECT_EQ(p.passFromLeft(), c.left) << c.isThrough;
        EXPECT_EQ(p.passFromRight(), c.right) << c.isThrough;
        EXPECT_EQ(p.passFromAbove(), c.above) << c.isThrough;
    }
}

TEST(Platforms, PolylinesAreStoredUpwardAndMeasuredAlongTheirSegments) {
    // Input points have y growing downward, so -50 becomes 50 above the base at 300. Width and
    // height are passed as 0 and come from the points.
    PlatForm p(1000, 300, 0, 0, 0, 0, PlatForm::STILL, 0, 0, {{0, 0}, {100, -50}, {200, -50}});
    EXPECT_EQ(p.type(), PlatForm::POLYLINE) << "points make a type 0 a polyline";
    EXPECT_FLOAT_EQ(p.height(), 50.0f);
    EXPECT_FLOAT_EQ(p.width(), 200.0f);
    // Halfway along the first segment, which climbs 50 over 100: 300 + 25. The order of these
    // lookups matters, because 1150 moves the cached segment forward before 1010 asks for an
    // earlier one.
    EXPECT_FLOAT_EQ(p.getYPos(1050), 325.0f);
    EXPECT_FLOAT_EQ(p.getYPos(1150), 350.0f);
    EXPECT_FLOAT_EQ(p.getYPos(1010), 305.0f) << "walking back from the cached segment";
    EXPECT_FLOAT_EQ(p.getYPos(900), 300.0f) << "left of the first point";
    EXPECT_FLOAT_EQ(p.getYPos(1300), 350.0f) << "right of the last point";

    // Points above the base (drawn downward) lower the base.
    PlatForm q(0, 300, 0, 0, 9, 0, PlatForm::STILL, 0, 0, {{0, 20}, {100, 0}});
    // The point at 20 lies 20 below the base, so the base drops from 300 to 280 and the points
    // become 0 and 20 above it.
    EXPECT_FLOAT_EQ(q.y(), 280.0f);
    EXPECT_FLOAT_EQ(q.getYPos(0), 280.0f);
    EXPECT_FLOAT_EQ(q.getYPos(100), 300.0f);
    EXPECT_FLOAT_EQ(q.height(), 21.0f) << "at least 1, grown by the shift";

    // A box has a flat top at y plus height, 100 + 30.
    PlatForm box(0, 100, 50, 30, 4);
    EXPECT_FLOAT_EQ(box.getYPos(25), 130.0f);
}

TEST(Platforms, AMovingPlatformTravelsBackAndForthPerFrame) {
    PlatForm p(100, 50, 40, 10, 4, 0, PlatForm::MOVE_X, 2, 100);
    std::vector<int> travel;
    for (int i = 0; i < 52; ++i) {
        // The speed of 2 is a distance per update, not per second. Fifty updates reach the range
        // of 100, the next turns back to 98, and the last of the 52 ends at 96.
        p.update(1.0f / 60.0f);
        travel.push_back(static_cast<int>(p.x() - 100));
    }
    EXPECT_EQ(travel[0], 2);
    EXPECT_EQ(travel[49], 100);
    EXPECT_EQ(travel[50], 98);
    // This is the latest step, not the position, so it is negative on the way back.
    EXPECT_FLOAT_EQ(p.getMovePos().x, -2.0f);
    EXPECT_FLOAT_EQ(p.getBodyBox().minX, 100 + 96);
    EXPECT_FLOAT_EQ(p.getBodyBox().maxY, 60);
}

TEST(Arcs, AJumpOfHeightHUnderGravityTakesTwiceTheRise) {
    // The rise takes sqrt(2h/g) = sqrt(300/3000) = sqrt(0.1), and the fall as long again.
    EXPECT_FLOAT_EQ(zib::calcParabolicTime(150.0f, -3000.0f), 2.0f * std::sqrt(0.1f));
}

TEST(Arcs, TheArcRisesToItsHeightHalfWayAndIsBackAtTheEnd) {
    EXPECT_FLOAT_EQ(zib::calcParabolicCurveY(2.0f, 0.0f, 150.0f, -3000.0f), 0.0f);
    EXPECT_NEAR(zib::calcParabolicCurveY(2.0f, 1.0f, 150.0f, -3000.0f), 150.0f, 1e-3f);
    EXPECT_NEAR(zib::calcParabolicCurveY(2.0f, 2.0f, 150.0f, -3000.0f), 0.0f, 1e-3f);
    // The arguments are course length, elapsed time, height and gravity. A quarter of the way
    // through, the arc stands at 4 * 0.25 * 0.75 = 0.75 of its height, 112.5 of 150.
    EXPECT_NEAR(zib::calcParabolicCurveY(4.0f, 1.0f, 150.0f, -3000.0f), 112.5f, 1e-3f);
    // No arc without a downward gravity or a course.
    EXPECT_EQ(zib::calcParabolicCurveY(2.0f, 1.0f, 150.0f, 3000.0f), 0.0f);
    EXPECT_EQ(zib::calcParabolicCurveY(2.0f, 1.0f, 150.0f, 0.0f), 0.0f);
    // A course as short as 0.0005 counts as none and yields 0.
    EXPECT_EQ(zib::calcParabolicCurveY(0.0005f, 1.0f, 150.0f, -3000.0f), 0.0f);
}

TEST(SceneObjects, SoundEventsPlayAVariantOfTheirGroupOrTheirOwnName) {
    eng_testing::HeadlessApp app;
    // A group plays one of its numbered variants; any other name itself.
    struct Case {
        const char* event;
        bool group;
    };
    const Case cases[] = {
        {"sword", true},      {"swordthrow", true}, {"warior", true},    {"warior_special", true},
        {"arrow", true},      {"shoot", true},      {"nvyao_atk", true}, {"nvyao_satk", true},
        {"door_open", false}, {"Sword", false},
    };
    Object o(3, 1);
    auto& audio = dynamic_cast<eng::RecordingAudio&>(app.engine().audio());
    for (const Case& c : cases) {
        zib::SpriteEvent e;
        e.type = zib::SpriteEvent::SOUND;
        e.text = c.event;
        o.handleSound(e);
        // The log keeps growing over the loop, so the last entry is the one for this case.
        const auto plays = audio.log().entries("audio", "playEffect");
        ASSERT_FALSE(plays.empty());
        const std::string& args = plays.back().args;
        const std::string event = c.event;
        // The arguments begin with the file name; what precedes this suffix is the name played,
        // and the suffix also pins one-shot playback at default pitch, pan and gain.
        const size_t mp3 = args.find(".mp3 loop=0 pitch=1 pan=0 gain=1");
        ASSERT_NE(mp3, std::string::npos) << args;
        const std::string played = args.substr(0, mp3);
        if (c.group) {
            // rfind from position 0 is a prefix test. It must stop the test on failure, since the
            // substr below needs a name at least as long as the event.
            ASSERT_EQ(played.rfind(event, 0), 0u) << c.event << ": " << args;
            const std::string rest = played.substr(event.size());
            // Only digits may follow the group name. This keeps overlapping groups apart: a
            // "warior_special" sound played for "warior" would leave "_special" and fail.
            EXPECT_TRUE(rest.empty() || std::all_of(rest.begin(), rest.end(), ::isdigit))
                << c.event << ": " << args;
        } else {
            EXPECT_EQ(played, event) << args;
        }
    }
    zib::Audio::end();
    EXPECT_EQ(app.teardown(), 0);
}

TEST(BattleWorld, UnitsJoinAtTheEndOfTheFrameAndGoOnceAtTheStartOfTheNext) {
    Battle b;
    FrameUnit* hero = b.spawn(Object::HERO, 200, 95, nullptr, false);
    FrameUnit* mob = b.spawn(Object::MOB, 400, 95, nullptr, false);
    EXPECT_EQ(b.world->heroUnit(), hero);
    EXPECT_TRUE(b.world->getUnits().empty()) << "the hero waits for the end of the frame";
    ASSERT_EQ(b.world->getMobs().size(), 1u) << "mobs join at once";
    std::vector<zib::Unit*> out;
    b.world->getOppositeUnits(mob, out);
    EXPECT_TRUE(out.empty()) << "entering units are not counted";
    b.frame();
    b.world->getOppositeUnits(mob, out);
    EXPECT_EQ(out, (std::vector<zib::Unit*>{hero}));
    out.clear();
    b.world->getOppositeUnits(hero, out);
    EXPECT_EQ(out, (std::vector<zib::Unit*>{mob}));

    // The raw mob pointer dangles once the removal is carried out; the reference turns null
    // instead and can still be asked.
    zib::UnitRef ref(mob);
    b.world->removeMob(mob);
    // A second removal of the same mob before the frame must not lead to a second delete.
    b.world->removeMob(mob);
    EXPECT_NE(ref.get(), nullptr) << "alive until the next frame";
    b.frame();
    EXPECT_EQ(ref.get(), nullptr);
    EXPECT_TRUE(b.world->getMobs().empty());
    b.world->removeUnit(hero);
    b.frame();
    EXPECT_EQ(b.world->heroUnit(), nullptr);
    EXPECT_TRUE(b.world->getUnits().empty());
}

TEST(BattleWorld, TheClockRunsOnlyWhileTheBattleRuns) {
    Battle b;
    // Thirty frames of 1/60 s make the 0.5 s expected.
    b.frame(30);
    EXPECT_NEAR(b.world->getBattleTime(), 0.5f, 0.001f);
    b.world->battleState = zib::GameScene::HERO_DYING;
    // Frames go on in this state, but battle time must stay at 0.5.
    b.frame(30);
    EXPECT_NEAR(b.world->getBattleTime(), 0.5f, 0.001f);
    float right = 0, left = 0;
    // The right boundary is the first output, the left the second.
    b.world->getCurrentBoundary(right, left);
    EXPECT_FLOAT_EQ(left, 60.0f);
    EXPECT_FLOAT_EQ(right, 2940.0f);
    EXPECT_EQ(b.world->minZ(), b.world->maxZ());
}

}  // namespace
}  // namespace world_test
