// Pickups in a battle world without its scene: what creation credits and
// refuses, the throw, the fall with its landings (a bounce on a box, none
// where nothing lies below, a slope followed), the approach into the hero at
// either frame rate, the souls' homing flight, and the removal.
#include "world/pickup_obj.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <memory>
#include <utility>
#include <vector>

#include "app/game_context.h"
#include "data/resource_manager.h"
#include "engine/nodes/trail.h"
#include "unit/battle_fixture.h"
#include "world/game_scene.h"
#include "world/map.h"
#include "world/plat_form.h"

namespace world_test {
namespace {

using unit_test::Battle;
using unit_test::FrameUnit;
using zib::PickupObj;
using zib::PickupObjFactory;

constexpr int kHerb = 200001;   // type 1
constexpr int kPouch = 200006;  // type 2, money
constexpr int kSoul = 200012;   // type 14
constexpr int kSoul2 = 200013;  // type 15

// A hero that writes down what it is given.
class Hero : public FrameUnit {
public:
    using FrameUnit::FrameUnit;
    bool addItem(int itemId, int count) override {
        given.emplace_back(itemId, count);
        return true;
    }
    std::vector<std::pair<int, int>> given;
};

void loadItems() {
    auto row = [](int id, int type) {
        return eng::ValueMap::Entry{
            std::to_string(id),
            eng::Value(eng::ValueMap{{"id", id}, {"type", type}, {"icon", std::to_string(id)}})};
    };
    zib::ResourceManager::instance().loadTempData(
        "ItemData.plist",
        eng::ValueMap{row(kHerb, 1), row(kPouch, 2), row(kSoul, 14), row(kSoul2, 15)});
}

struct PickupWorld : Battle {
    Hero* hero = nullptr;

    explicit PickupWorld(bool withHero = true) {
        zib::GameContext::gameScene = world.get();
        loadItems();
        srand48(57);
        if (withHero) {
            hero = spawn<Hero>(zib::Object::HERO, 1000, 95);
            // The hero joins its list at the end of a frame.
            frame();
        }
    }
    ~PickupWorld() { zib::GameContext::gameScene = nullptr; }

    // Made and handed to the world, as the drops do.
    PickupObj* drop(int itemId, float x, float y, float scale = 1.0f) {
        PickupObj* p = PickupObjFactory::make(itemId, 3, x, y, y, 0.0f, scale);
        if (p) p->enterScene(world.get());
        return p;
    }
    bool alive(const PickupObj* p) const {
        for (const zib::Object* o : world->getPickups())
            if (o == p) return true;
        return false;
    }
};

TEST(Pickups, CreditTheRewardOnceWhenMadeAndRefuseWhatCannotBePicked) {
    {
        PickupWorld w;
        // No data row: nothing is made and nothing credited.
        EXPECT_EQ(PickupObjFactory::make(999999, 1, 100, 100, 100, 0, 1), nullptr);
        EXPECT_TRUE(w.hero->given.empty());
        EXPECT_EQ(w.logWith("item 999999 has no data row").size(), 1u);

        // Credited at once, numbered one after the other, 150 above the drop.
        PickupObj* a = w.drop(kHerb, 400, 200);
        PickupObj* b = w.drop(kSoul, 400, 200);
        ASSERT_TRUE(a && b);
        EXPECT_EQ(b->getId(), a->getId() + 1);
        EXPECT_GE(a->getId(), 1000);
        EXPECT_EQ(a->getType(), zib::Object::PICKUP);
        EXPECT_FLOAT_EQ(a->getPositionY(), 350.0f);
        EXPECT_EQ(w.hero->given, (std::vector<std::pair<int, int>>{{kHerb, 3}, {kSoul, 3}}));
        EXPECT_EQ(w.logWith("credited to the hero").size(), 2u);
        // Never collected: the world goes with them and nothing more is given.
    }
    {
        PickupWorld w(false);
        EXPECT_EQ(PickupObjFactory::make(kHerb, 1, 100, 100, 100, 0, 1), nullptr)
            << "no hero to pick it up";
    }
}

TEST(Pickups, AreThrownByTheirSizeAndSoulsStartTowardsTheHero) {
    PickupWorld w;
    struct Case {
        int item;
        float scale;
        float iconScale, vxMin, vxMax, vyMin, vyMax;
    };
    // Money keeps a symmetric throw and grows its icon; other items keep
    // their icon and are thrown higher and to the left by their size.
    const Case cases[] = {
        {kPouch, 2.0f, 1.2f, -300, 299, 600, 899},
        {kHerb, 1.0f, 0.6f, -300, 299, 600, 899},
        {kHerb, 1.5f, 0.6f, -450, 149, 900, 1199},
    };
    for (const Case& c : cases) {
        for (int i = 0; i < 40; ++i) {
            PickupObj* p = w.drop(c.item, 500, 100, c.scale);
            ASSERT_TRUE(p);
            EXPECT_EQ(p->getState(), PickupObj::DROPPING);
            EXPECT_FLOAT_EQ(p->getSprite()->scale(), c.iconScale);
            EXPECT_EQ(p->getSprite()->anchorPoint(), eng::Vec2(0.5f, 0.0f));
            EXPECT_EQ(p->getTrail(), nullptr);
            EXPECT_GE(p->getVelocityX(), c.vxMin);
            EXPECT_LE(p->getVelocityX(), c.vxMax);
            EXPECT_GE(p->getVelocityY(), c.vyMin);
            EXPECT_LE(p->getVelocityY(), c.vyMax);
        }
    }
    // A soul flies at once, at 800 in a direction whose vertical part points
    // at the hero (below the drop here), with its trail.
    for (int i = 0; i < 20; ++i) {
        PickupObj* s = w.drop(i % 2 ? kSoul : kSoul2, 500, 300, 1.0f);
        ASSERT_TRUE(s);
        EXPECT_EQ(s->getState(), PickupObj::COLLECTING);
        EXPECT_GE(s->getHoming(), 3);
        EXPECT_LE(s->getHoming(), 7);
        EXPECT_LE(s->getVelocityY(), 0.0f);
        const float speed = std::hypot(s->getVelocityX(), s->getVelocityY());
        EXPECT_NEAR(speed, 800.0f, 1.5f);
        ASSERT_TRUE(s->getTrail());
        EXPECT_FALSE(s->getTrail()->isAutoUpdate());
        EXPECT_FLOAT_EQ(s->getTrail()->fadeTime(), 0.8f);
        EXPECT_FLOAT_EQ(s->getTrail()->minSegment(), 15.0f);
        EXPECT_FLOAT_EQ(s->getTrail()->strokeWidth(), 10.0f);
    }
    EXPECT_EQ(w.logWith("soul skeleton \"hun_14\" is missing").size(), 10u)
        << "the reward is still credited without the picture";
}

TEST(Pickups, LandOnceWithABounceOrAtATenthWhereNothingLiesBelow) {
    PickupWorld w;
    // Over the box at 300-500 (top 160): the fall ends on its top, bounces
    // up at 600 and comes back to it, then the approach starts.
    PickupObj* p = w.drop(kHerb, 400, 200);
    p->setVelocity(0.0f, 0.0f);
    ASSERT_TRUE(w.frameUntil([&] { return p->getGroundY() != 0.0f; }));
    EXPECT_FLOAT_EQ(p->getGroundY(), 160.0f);
    EXPECT_FLOAT_EQ(p->getPositionY(), 160.0f);
    EXPECT_FLOAT_EQ(p->getVelocityY(), PickupObj::BOUNCE_SPEED);
    EXPECT_FLOAT_EQ(p->getPositionX(), 400.0f);
    float highest = 0.0f;
    ASSERT_TRUE(w.frameUntil([&] {
        highest = std::max(highest, p->getPositionY());
        return p->getState() == PickupObj::COLLECTING;
    }));
    EXPECT_GT(highest, 200.0f) << "one bounce";
    EXPECT_LE(p->getPositionY(), 160.0f + 1.0f);

    // A stage with nothing at all: the fall ends at 0.1 without a bounce.
    w.world->setMap(std::make_unique<zib::Map>());
    PickupObj* q = w.drop(kHerb, 400, 0);
    q->setVelocity(0.0f, 0.0f);
    ASSERT_TRUE(w.frameUntil([&] { return q->getGroundY() != 0.0f; }));
    EXPECT_FLOAT_EQ(q->getGroundY(), PickupObj::EMPTY_GROUND);
    EXPECT_FLOAT_EQ(q->getPositionY(), PickupObj::EMPTY_GROUND);
    EXPECT_LT(q->getVelocityY(), 0.0f) << "no bounce";
    w.frame();
    EXPECT_EQ(q->getState(), PickupObj::COLLECTING);
}

TEST(Pickups, FollowASlopeUntilTheyDropBelowIt) {
    PickupWorld w;
    // The ramp rises from the ground at 1600 to 200 at 1800. A pickup
    // falling into its box keeps falling, then lands on the slope's height
    // where it is by then, not on the box's top.
    PickupObj* p = w.drop(kHerb, 1640, 150);
    p->setVelocity(120.0f, 0.0f);
    ASSERT_TRUE(w.frameUntil([&] { return p->getPlatform() != nullptr; }));
    EXPECT_EQ(p->getPlatform(), w.stage.ramp);
    EXPECT_EQ(p->getGroundY(), 0.0f);
    ASSERT_TRUE(w.frameUntil([&] { return p->getGroundY() != 0.0f; }));
    const float x = p->getPositionX();
    EXPECT_GT(x, 1640.0f) << "it moved along while falling";
    EXPECT_FLOAT_EQ(p->getGroundY(), w.stage.ramp->getYPos(x));
    EXPECT_LT(p->getGroundY(), 200.0f);
    EXPECT_GT(p->getGroundY(), 100.0f);
}

TEST(Pickups, ReachTheHeroWithinTenUnitsAtEitherFrameRate) {
    for (double interval : {1.0 / 60.0, 1.0 / 150.0}) {
        PickupWorld w;
        w.app.engine().setAnimationInterval(interval);
        PickupObj* p = w.drop(kHerb, 700, 95);
        p->setVelocity(0.0f, 0.0f);
        ASSERT_TRUE(w.frameUntil([&] { return p->getState() == PickupObj::COLLECTING; }));
        const int before = p->getApproachFrames();
        int frames = 0;
        ASSERT_TRUE(w.frameUntil(
            [&] {
                if (p->getState() == PickupObj::REMOVED) return true;
                ++frames;
                return false;
            },
            2000))
            << interval;
        // Collected where it stood in its last frame.
        const float distance = std::hypot(p->getTargetX() - p->getSprite()->positionX(),
                                          p->getTargetY() - p->getSprite()->positionY());
        EXPECT_LT(distance, 10.0f);
        // Its aim is on the hero's body.
        const zib::Rect2D body = w.hero->getBodyBox();
        EXPECT_GE(p->getTargetX(), body.minX - 0.01f);
        EXPECT_LE(p->getTargetX(), body.maxX + 0.01f);
        EXPECT_GE(p->getTargetY(), w.hero->getPositionY() + 0.3f * body.height() - 0.01f);
        EXPECT_LE(p->getTargetY(), w.hero->getPositionY() + 0.7f * body.height() + 0.01f);
        if (interval < 1.0 / 120.0) {
            // No whole frame passes: the count stays and the steps stay 1/30.
            EXPECT_EQ(p->getApproachFrames(), before);
            EXPECT_GT(frames, 30);
        } else {
            EXPECT_LE(frames, 31);
        }
        // Removed from the world at the start of the next frame, once.
        EXPECT_TRUE(w.alive(p));
        p->destroy();
        w.frame();
        EXPECT_FALSE(w.alive(p));
        EXPECT_EQ(w.hero->given.size(), 1u);
    }
}

TEST(Pickups, SoulsTurnHalfwayAtHomingFiveAndAreCaughtByTheHerosBody) {
    PickupWorld w;
    PickupObj* s = w.drop(kSoul, 600, 300);
    ASSERT_TRUE(s);
    // Speed by homing: whole units of (homing / 10 + 0.7) x 800.
    const std::pair<int, float> speeds[] = {{3, 800}, {4, 880}, {5, 960}, {6, 1040}, {7, 1120}};
    for (const auto& [homing, speed] : speeds) {
        s->setHoming(homing);
        s->setVelocity(800.0f, 0.0f);
        s->updateFollow(0.0f, w.hero);
        EXPECT_NEAR(std::hypot(s->getVelocityX(), s->getVelocityY()), speed, 0.01f) << homing;
    }
    // Heading 0 (right) and the target straight up from the soul: homing 5
    // heads exactly between them; 3 and 7 turn less and more.
    auto headingAfter = [&](int homing) {
        s->setHoming(homing);
        s->setPos(s->getTargetX(), s->getTargetY() - 100.0f, 0.0f);
        s->setVelocity(800.0f, 0.0f);
        s->updateFollow(0.0f, w.hero);
        return std::atan2(s->getVelocityY(), s->getVelocityX());
    };
    w.frame();  // the soul has its aim on the hero now
    constexpr double kQuarter = 3.141592653589793 / 4.0;
    EXPECT_NEAR(headingAfter(5), kQuarter, 1e-4);
    EXPECT_NEAR(s->getSprite()->rotation(), -(kQuarter * 57.29578) - 110.0, 1e-3);
    EXPECT_LT(headingAfter(3), kQuarter);
    EXPECT_GT(headingAfter(7), kQuarter);

    // Left to itself it reaches the hero's body and goes.
    PickupObj* t = w.drop(kSoul2, 300, 300);
    ASSERT_TRUE(w.frameUntil([&] { return t->getState() == PickupObj::REMOVED; }, 600));
    w.frame();
    EXPECT_FALSE(w.alive(t));
}

TEST(Pickups, GoWhenTheHeroIsGoneAndFadeOnceRemoved) {
    PickupWorld w;
    PickupObj* s = w.drop(kSoul, 600, 300);
    w.frame();
    ASSERT_TRUE(w.alive(s));
    w.world->removeUnit(w.hero);
    w.frame();  // the hero goes at this frame's start; the soul sees no hero
    EXPECT_EQ(s->getState(), PickupObj::REMOVED);
    // A removed pickup only rises and fades; a second destroy asks nothing.
    s->setPos(0.0f, 25.0f, 0.0f);
    s->setVelocity(0.0f, 0.0f);
    s->updatePickPhysics(0.1f);
    EXPECT_EQ(s->getSprite()->opacity(), 127);
    s->destroy();
    EXPECT_EQ(s->getState(), PickupObj::REMOVED);
    w.frame();
    EXPECT_FALSE(w.alive(s));
}

TEST(Pickups, GoByTheirItemIdOnceEach) {
    PickupWorld w;
    PickupObj* a = w.drop(kHerb, 600, 300);
    PickupObj* b = w.drop(kHerb, 700, 300);
    PickupObj* other = w.drop(kPouch, 800, 300);
    w.frame();
    ASSERT_TRUE(w.alive(a) && w.alive(b) && w.alive(other));
    w.world->removePickupObjsByItemId(kHerb);
    // Asking twice queues nothing twice.
    w.world->removePickupObjsByItemId(kHerb);
    EXPECT_EQ(a->getState(), PickupObj::REMOVED);
    w.frame();
    EXPECT_FALSE(w.alive(a));
    EXPECT_FALSE(w.alive(b));
    EXPECT_TRUE(w.alive(other));
}

}  // namespace
}  // namespace world_test
