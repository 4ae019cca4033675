// Projectiles in a battle world: the hit budget, periodic re-hits, harmless
// ones, the camera-shake names, exploding on the ground, aimed flights that
// stay finite, ballistic misses that leave the map, the fire delay and a
// double destroy; hit checks that see, within a frame, a unit moved, turned,
// posed, won over or just come.
#include <cmath>
#include <cstdlib>
#include <fstream>
#include <functional>
#include <sstream>
#include <string>
#include <vector>

#include "battle_fixture.h"
#include "data/projectile_data.h"
#include "data/record_table.h"
#include "data/resource_manager.h"
#include "skeleton/skeleton_node.h"
#include "unit/projectile.h"
#include "unit/projectile_behavior.h"

namespace unit_test {
namespace {

using zib::Object;
using zib::Projectile;
using zib::ProjectileData;
using zib::ProjectileFactory;

std::shared_ptr<const skel::SkeletonData> missileSkeleton() {
    static std::shared_ptr<const skel::SkeletonData> data = [] {
        std::ifstream in(std::string(ZIB_FIXTURES_DIR) + "/unit/missile.json");
        std::stringstream text;
        text << in.rdbuf();
        return skel::JsonReader::read(text.str(), nullptr);
    }();
    return data;
}

// A record of the content store for the test's own id; the store keeps the
// first record of an id for the process.
const ProjectileData* record(int id, const ProjectileData& d) {
    auto& store = zib::ResourceManager::instance();
    if (!store.getProjectileData(id)) {
        auto made = zib::makeRecord<ProjectileData>(d);
        made->id = id;
        store.insertProjectileData(id, std::move(made));
    }
    return store.getProjectileData(id);
}

ProjectileData base(int type, const std::string& sprite, int behavior) {
    ProjectileData d;
    d.type = type;
    d.sprite = sprite;
    d.behavior = behavior;
    d.speed = 0;
    d.range = 1000;
    d.traceDur = -1.0f;
    d.hitTimes = -1;
    return d;
}

// A target that keeps the damage of every hit it takes.
class Target : public FrameUnit {
public:
    using FrameUnit::FrameUnit;
    using FrameUnit::handleBeAttacked;
    void handleBeAttacked(zib::GameObject* attacker, int damage, float xforce, float yforce,
                          int type, float xoffset, float yoffset, int isBreak, bool reflectable,
                          bool secondFlag) override {
        damages.push_back(damage);
        types.push_back(type);
        FrameUnit::handleBeAttacked(attacker, damage, xforce, yforce, type, xoffset, yoffset,
                                    isBreak, reflectable, secondFlag);
    }
    std::vector<int> damages;
    std::vector<int> types;
};

// A caster whose nearest enemy is whoever the test names.
class Caster : public FrameUnit {
public:
    using FrameUnit::FrameUnit;
    zib::Unit* findNearestEnemy() override { return enemy; }
    zib::Unit* enemy = nullptr;
};

struct ProjectileBattle : Battle {
    ProjectileBattle() {
        zib::ResourceManager::instance().loadSkelData("missile", missileSkeleton(), -1);
        hero = spawn<Caster>(Object::HERO, 500.0f, 95.0f);
        foe = spawn<Target>(Object::MOB, 500.0f, 95.0f);
        foe->baseMaxHp = foe->hp = 1000000;
        frame();
    }
    ~ProjectileBattle() { zib::ResourceManager::instance().releaseSkelData("missile"); }

    Projectile* fire(int id, float x, float y, int baseAttack = 100) {
        Projectile* p = ProjectileFactory::make(id, hero, x, y, 0.0f);
        if (!p) return nullptr;
        p->startCast(baseAttack, 1.0f, 1);
        p->enterScene(world.get());
        // The skeletons animate on the running scene.
        if (!p->display()->parent()) scene->addChild(p->display());
        return p;
    }
    bool held(const Projectile* p) const {
        for (const zib::GameObject* o : world->getProjectiles())
            if (o == p) return true;
        return false;
    }

    Caster* hero = nullptr;
    Target* foe = nullptr;
};

TEST(Projectile, HitBudgetOfTwoGivesTwoDamagingHitsAndOneOfZero) {
    ProjectileBattle b;
    srand48(7);
    // Four strikes open four attacks; the third (numbered 2) deals 0 and the
    // fourth is never tested.
    ProjectileData d = base(1, "missile|strike", 2);
    d.hitTimes = 2;
    record(9102, d);
    Projectile* p = b.fire(9102, 500.0f, 95.0f);
    ASSERT_NE(p, nullptr);
    EXPECT_EQ(p->getId() >= 100, true);
    EXPECT_EQ(p->hits(), 1);
    b.frameUntil([&] { return p->isDestroyed(); }, 200);
    ASSERT_EQ(b.foe->damages.size(), 3u);
    for (int i = 0; i < 2; ++i) {
        EXPECT_GE(b.foe->damages[i], 90);
        EXPECT_LE(b.foe->damages[i], 110);
    }
    EXPECT_EQ(b.foe->damages[2], 0);
    EXPECT_EQ(b.foe->types[0], 4);
    // Removed in the frame after it ended.
    b.frame(2);
    EXPECT_TRUE(b.world->getProjectiles().empty());
}

TEST(Projectile, DamageTakesArmourPerHitWithAFloorAndAPercentMode) {
    ProjectileBattle b;
    srand48(3);
    record(9103, base(1, "missile|hold", 2));
    Projectile* p = ProjectileFactory::make(9103, b.hero, 500.0f, 95.0f, 0.0f);
    ASSERT_NE(p, nullptr);
    // Never cast: the divisor is 1, not undefined.
    EXPECT_EQ(p->hits(), 1);
    p->startCast(100, 2.0f, 4);
    b.foe->baseArmor = 200;
    p->incHitTimes();
    // 200 / 4 = 50 off 100, times 0.9-1.1, times 2.
    for (int i = 0; i < 20; ++i) {
        const int d = p->calcDamage(b.foe);
        EXPECT_GE(d, 90);
        EXPECT_LE(d, 110);
    }
    b.foe->baseArmor = 100000;
    // The floor: a fifth of the attack.
    for (int i = 0; i < 20; ++i) {
        const int d = p->calcDamage(b.foe);
        EXPECT_GE(d, 36);
        EXPECT_LE(d, 44);
    }
    p->startCastPrc(10.0f, 1);
    EXPECT_EQ(p->calcDamage(b.foe), 100000);
    delete p;
}

TEST(Projectile, ReHitsEveryIntervalWhileATargetStandsInIt) {
    ProjectileBattle b;
    ProjectileData d = base(2, "missile|aura", 2);
    d.flags = Projectile::FLAG_REHIT;
    d.interval = 0.5f;
    record(9104, d);
    ASSERT_NE(b.fire(9104, 500.0f, 95.0f), nullptr);
    b.frame(120);
    // At about 0.05, 0.55, 1.05 and 1.55 s.
    EXPECT_EQ(b.foe->damages.size(), 4u);
}

TEST(Projectile, WithoutReHitsATargetIsHitOncePerAttack) {
    ProjectileBattle b;
    record(9105, base(2, "missile|aura", 2));
    ASSERT_NE(b.fire(9105, 500.0f, 95.0f), nullptr);
    b.frame(120);
    EXPECT_EQ(b.foe->damages.size(), 1u);
}

TEST(Projectile, HarmlessOnePlaysMovesAndEndsButNeverHits) {
    ProjectileBattle b;
    ProjectileData d = base(2, "missile|aura", 0);
    d.flags = Projectile::FLAG_HARMLESS;
    d.speed = 300;
    d.range = 200;
    record(9106, d);
    Projectile* p = b.fire(9106, 450.0f, 95.0f);
    ASSERT_NE(p, nullptr);
    b.frame(3);
    EXPECT_TRUE(p->display()->isVisible());
    EXPECT_GT(p->getPositionX(), 450.0f);
    b.frameUntil([&] { return !b.held(p); }, 120);
    EXPECT_FALSE(b.held(p));
    EXPECT_TRUE(b.foe->damages.empty());
}

TEST(Projectile, CameraShakeNamesGiveTheirLevels) {
    const struct {
        const char* name;
        int level;
    } cases[] = {{"camera_shake", 6},          {"camera_shake_light", 0},
                 {"camera_shake_light_x", 1},  {"camera_shake_medium", 3},
                 {"camera_shake_medium_y", 5}, {"camera_shake_heavy_x", 7},
                 {"camera_shake_other", 6},    {"camera_shake_y", 8}};
    for (const auto& c : cases) EXPECT_EQ(Projectile::cameraShakeLevel(c.name), c.level) << c.name;
}

TEST(Projectile, FireDelayZeroWaitsOneFrameAndADoubleDestroyRemovesOnce) {
    ProjectileBattle b;
    record(9107, base(1, "missile|hold", 2));
    Projectile* p = b.fire(9107, 800.0f, 95.0f);
    ASSERT_NE(p, nullptr);
    EXPECT_FALSE(p->display()->isVisible());
    EXPECT_FALSE(p->isPlaying());
    // It joins the world at the end of the frame it entered, then waits one
    // frame.
    b.frame();
    EXPECT_FALSE(p->display()->isVisible());
    b.frame();
    EXPECT_TRUE(p->display()->isVisible());
    p->destroy();
    p->destroy();
    b.frame(2);
    EXPECT_TRUE(b.world->getProjectiles().empty());
}

TEST(Projectile, ExplodingOneBurstsOnTheGround) {
    ProjectileBattle b;
    ProjectileData d = base(3, "missile", 0);
    d.yspeed = -600;
    d.hitTimes = 1;
    record(9108, d);
    auto* p = dynamic_cast<zib::AnimExplodeProjectile*>(b.fire(9108, 1200.0f, 400.0f));
    ASSERT_NE(p, nullptr);
    ASSERT_TRUE(b.frameUntil([&] { return p->isExploding(); }, 120));
    // The ground's top is 100; its box is 40 high from the position.
    EXPECT_LE(p->getPositionY(), 100.0f);
    EXPECT_EQ(p->display()->rotation(), 0.0f);
    b.frameUntil([&] { return !b.held(p); }, 120);
    EXPECT_FALSE(b.held(p));
}

TEST(Projectile, ShotAimedOverheadStaysFiniteAndEndsByItsRange) {
    ProjectileBattle b;
    b.foe->setPos(500.0f, 900.0f, 0.0f);
    b.hero->enemy = b.foe;
    ProjectileData d = base(2, "missile|hold", 1);
    d.speed = 600;
    d.range = 300;
    record(9109, d);
    // Facing away from the target changes nothing of its course.
    b.hero->setFacing(Object::FACING_LEFT);
    Projectile* p = b.fire(9109, 500.0f, 95.0f);
    ASSERT_NE(p, nullptr);
    auto* aim = dynamic_cast<zib::AimTargetProjectileBehavior*>(p->getBehavior());
    ASSERT_NE(aim, nullptr);
    EXPECT_TRUE(aim->hasTarget());
    b.frame(10);
    EXPECT_TRUE(std::isfinite(p->getPositionY()));
    EXPECT_NEAR(p->getPositionX(), 500.0f, 0.5f);
    EXPECT_GT(p->getPositionY(), 95.0f);
    b.frameUntil([&] { return p->isDestroyed(); }, 120);
    EXPECT_NEAR(p->getPositionY(), 395.0f, 12.0f);
}

TEST(Projectile, BallisticMissLeavingTheMapIsDestroyed) {
    ProjectileBattle b;
    ProjectileData d = base(2, "missile|hold", 3);
    d.speed = 200;
    d.yspeed = 500;
    record(9110, d);
    Projectile* p = b.fire(9110, 2900.0f, 300.0f);
    ASSERT_NE(p, nullptr);
    b.frame(2);
    EXPECT_FALSE(p->isDestroyed());
    ASSERT_TRUE(b.frameUntil([&] { return p->isDestroyed(); }, 300));
    EXPECT_TRUE(p->getPositionX() > 3000.0f || p->getPositionY() < 0.0f);
}

TEST(Projectile, SkyFollowHoldsOverItsTargetThenStrikesASecondLater) {
    ProjectileBattle b;
    b.hero->enemy = b.foe;
    ProjectileData d = base(4, "missile|strike", 4);
    d.behaviorParams = "1";
    d.hitTimes = 1;
    record(9113, d);
    auto* p = dynamic_cast<zib::AnimFollowTargetProjectile*>(b.fire(9113, 100.0f, 300.0f));
    ASSERT_NE(p, nullptr);
    b.frame(3);
    ASSERT_NE(p->ring(), nullptr);
    EXPECT_TRUE(p->ring()->isVisible());
    EXPECT_TRUE(p->display()->isVisible());
    // Over the target, held at the ground's height.
    b.foe->setPos(1200.0f, 95.0f, 0.0f);
    b.frame(2);
    EXPECT_FLOAT_EQ(p->getPositionX(), b.foe->getPositionX());
    EXPECT_FALSE(p->hasFired());
    b.frame(60);
    EXPECT_FALSE(p->hasFired());
    ASSERT_TRUE(b.frameUntil([&] { return p->hasFired(); }, 90));
    EXPECT_FALSE(p->ring()->isVisible());
    EXPECT_TRUE(p->skeleton()->isVisible());
    b.frameUntil([&] { return !b.held(p); }, 120);
    EXPECT_FALSE(b.held(p));
    EXPECT_FALSE(b.foe->damages.empty());
}

// A unit's hit boxes are kept from one hit check to the next: one that moved,
// turned or changed its pose between two checks of the same frame is hit
// where it stands now. The aura's box spans 770-830 (at 800).
TEST(Projectile, UnitChangedBetweenTwoChecksOfAFrameIsHitWhereItIsNow) {
    const struct {
        const char* what;
        // Puts the target out of the box, then into it.
        std::function<void(Target&)> away, into;
    } cases[] = {
        {"moved", [](Target& t) { t.setPos(500.0f, 95.0f, 0.0f); },
         [](Target& t) { t.setPos(800.0f, 95.0f, 0.0f); }},
        // Its box 100 ahead of it: 580-620 facing left, 780-820 facing right.
        {"turned",
         [](Target& t) {
             t.setPos(700.0f, 95.0f, 0.0f);
             t.getSprite()->setBoxOffset({100.0f, 0.0f});
             t.setFacing(Object::FACING_LEFT);
         },
         [](Target& t) { t.setFacing(Object::FACING_RIGHT); }},
        {"posed", [](Target& t) { t.setPos(700.0f, 95.0f, 0.0f); },
         [](Target& t) {
             skel::SkeletonNode* skeleton = t.getSprite()->getSkeleton();
             skeleton->findBone("root")->x = 100.0f;
             skeleton->skeleton().updateWorldTransform();
         }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        ProjectileBattle b;
        record(9113, base(2, "missile|aura", 2));
        c.away(*b.foe);
        Projectile* p = b.fire(9113, 800.0f, 95.0f);
        ASSERT_NE(p, nullptr);
        // The aura's attack opens at 0.05 s.
        b.frame(10);
        ASSERT_TRUE(b.foe->damages.empty());
        c.away(*b.foe);
        p->updateAttack();
        EXPECT_TRUE(b.foe->damages.empty());
        c.into(*b.foe);
        p->updateAttack();
        EXPECT_EQ(b.foe->damages.size(), 1u);
    }
}

// The units a side is hostile to are kept from one check to the next too: a
// mob that enters, and a unit that changes side, between two checks of a
// frame count from the second check on.
TEST(Projectile, SidesAndNewcomersCountFromTheNextCheckOfTheFrame) {
    ProjectileBattle b;
    record(9114, base(2, "missile|aura", 2));
    Projectile* p = b.fire(9114, 800.0f, 95.0f);
    ASSERT_NE(p, nullptr);
    b.frame(10);
    ASSERT_TRUE(b.foe->damages.empty());
    p->updateAttack();
    // Won over to the hero's side, in the box: not hit; back again: hit.
    b.foe->setCamp(Object::CAMP_HERO);
    b.foe->setPos(800.0f, 95.0f, 0.0f);
    p->updateAttack();
    EXPECT_TRUE(b.foe->damages.empty());
    b.foe->setCamp(Object::CAMP_MOB);
    p->updateAttack();
    EXPECT_EQ(b.foe->damages.size(), 1u);
    auto* newcomer = b.spawn<Target>(Object::MOB, 790.0f, 95.0f);
    newcomer->baseMaxHp = newcomer->hp = 1000000;
    p->updateAttack();
    EXPECT_EQ(newcomer->damages.size(), 1u);
    EXPECT_EQ(b.foe->damages.size(), 1u);
}

TEST(Projectile, FactoryRefusesUnknownRecordsAndKinds) {
    ProjectileBattle b;
    EXPECT_EQ(ProjectileFactory::make(9999, b.hero, 0.0f, 0.0f, 0.0f), nullptr);
    record(9111, base(7, "missile|hold", 0));
    EXPECT_EQ(ProjectileFactory::make(9111, b.hero, 0.0f, 0.0f, 0.0f), nullptr);
    // A missing skeleton makes nothing.
    record(9112, base(1, "nothing|hold", 0));
    EXPECT_EQ(ProjectileFactory::make(9112, b.hero, 0.0f, 0.0f, 0.0f), nullptr);
}

}  // namespace
}  // namespace unit_test
