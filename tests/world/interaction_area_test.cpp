// Interaction areas over a battle world without its scene: the hits of the
// area's skill while the hero is inside (the first after 0.1 s, then every
// 2 s, again at once on coming back after the cooldown), what the hero hears
// of a hit, areas without a skill, and the teleport to a portal of the map.
#include "world/interaction_area.h"

#include <gtest/gtest.h>

#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "app/game_context.h"
#include "data/resource_manager.h"
#include "engine/core/engine.h"
#include "engine/format/plist.h"
#include "unit/battle_fixture.h"
#include "unit/skill.h"
#include "unit/unit_physics.h"
#include "world/game_scene.h"
#include "world/map.h"
#include "world/portal.h"
#include "world/stage_env.h"

namespace world_test {
namespace {

using unit_test::Battle;
using unit_test::FrameUnit;
using zib::InteractionArea;

// The demo's trap skill: 25 damage, knocked back 200 and up 400.
constexpr int kThorns = 50402;
// Exact in binary: 0.1 s is over in the second frame, 2 s in 32 frames.
constexpr float kStep = 0.0625f;

// A hero that writes down the hits it hears.
class Hero : public FrameUnit {
public:
    using FrameUnit::FrameUnit;
    struct Hit {
        zib::GameObject* attacker;
        int damage;
        float xforce, yforce;
        int type;
    };
    void handleBeAttacked(zib::GameObject* attacker, int damage, float xforce, float yforce,
                          int type, float xoffset, float yoffset, int isBreak, bool reflectable,
                          bool secondFlag) override {
        hits.push_back({attacker, damage, xforce, yforce, type});
        EXPECT_EQ(xoffset, 0.0f);
        EXPECT_EQ(yoffset, 0.0f);
        EXPECT_EQ(isBreak, 1);
        EXPECT_TRUE(reflectable && secondFlag);
    }
    bool isAlive() const override { return hp > 0; }
    std::vector<Hit> hits;
};

void loadSkills() {
    std::ifstream in(
        std::string(ZIB_SOURCE_DIR) + "/content/packages/temp/temp.zib/SkillData.plist",
        std::ios::binary);
    std::stringstream text;
    text << in.rdbuf();
    zib::ResourceManager& store = zib::ResourceManager::instance();
    store.loadTempData("SkillData.plist",
                       eng::plist::readDictionary(text.str(), "SkillData.plist"));
    store.loadSkillData();
}

eng::ValueMap areaObject(float x, float y, float w, float h, int skill, int behavior = 0,
                         const std::string& params = "") {
    return eng::ValueMap{{"name", eng::Value("trap")},
                         {"x", eng::Value(x)},
                         {"y", eng::Value(y)},
                         {"width", eng::Value(w)},
                         {"height", eng::Value(h)},
                         {"skill", eng::Value(skill)},
                         {"behavior", eng::Value(behavior)},
                         {"behaviorParams", eng::Value(params)}};
}

struct AreaWorld : Battle {
    Hero* hero = nullptr;
    AreaWorld() {
        zib::GameContext::gameScene = world.get();
        loadSkills();
        hero = spawn<Hero>(zib::Object::HERO, 200, 95);
        hero->baseMaxHp = hero->hp = 100000;
        frame();
    }
    ~AreaWorld() { zib::GameContext::gameScene = nullptr; }

    // Frames of kStep in which the area steps; the 1-based frames that hit.
    std::vector<int> hitFrames(InteractionArea* area, int frames, int first = 1) {
        std::vector<int> out;
        for (int i = 0; i < frames; ++i) {
            const size_t before = hero->hits.size();
            area->update(kStep);
            if (hero->hits.size() > before) out.push_back(first + i);
        }
        return out;
    }
};

TEST(InteractionAreas, HitTheHeroAfterATenthThenEveryTwoSecondsWhileHeStaysInside) {
    AreaWorld w;
    InteractionArea* area = InteractionArea::create(areaObject(0, 0, 3000, 1000, kThorns));
    ASSERT_TRUE(area);
    ASSERT_TRUE(area->getSkill());
    EXPECT_EQ(area->getSkill()->hitsPerCast(), 1);
    EXPECT_EQ(area->getPresence(), InteractionArea::ENTERED) << "as made";
    EXPECT_FLOAT_EQ(area->getCooldown(), 0.1f);
    EXPECT_EQ(w.hitFrames(area, 70), (std::vector<int>{2, 34, 66}));

    // No attacker; the skill's damage; knocked back by its first step's
    // knock, up by its second; the skill's type.
    ASSERT_EQ(w.hero->hits.size(), 3u);
    const Hero::Hit& hit = w.hero->hits[0];
    EXPECT_EQ(hit.attacker, nullptr);
    EXPECT_GE(hit.damage, 22);
    EXPECT_LE(hit.damage, 28);
    EXPECT_FLOAT_EQ(hit.xforce, -200.0f);
    EXPECT_FLOAT_EQ(hit.yforce, 400.0f);
    EXPECT_EQ(hit.type, 0);
    EXPECT_EQ(w.logWith("hits the hero with skill 50402").size(), 3u);
}

TEST(InteractionAreas, AHeroComingBackIsHitAsSoonAsTheCooldownHasRunOut) {
    AreaWorld w;
    InteractionArea* area = InteractionArea::create(areaObject(100, 50, 200, 200, kThorns));
    EXPECT_EQ(w.hitFrames(area, 2), (std::vector<int>{2}));
    // Out for 10 frames, in again for 10: the cooldown still runs.
    w.hero->setPosTo(1000, 95);
    EXPECT_TRUE(w.hitFrames(area, 10).empty());
    EXPECT_EQ(area->getPresence(), InteractionArea::OUTSIDE);
    w.hero->setPosTo(200, 95);
    EXPECT_TRUE(w.hitFrames(area, 10).empty());
    EXPECT_EQ(area->getPresence(), InteractionArea::INSIDE);
    // Out until it has run out, then the first frame back hits.
    w.hero->setPosTo(1000, 95);
    EXPECT_TRUE(w.hitFrames(area, 20).empty());
    EXPECT_LE(area->getCooldown(), 0.0f);
    w.hero->setPosTo(200, 95);
    EXPECT_EQ(w.hitFrames(area, 1), (std::vector<int>{1}));

    // A dead hero is not hit.
    w.hero->hp = 0;
    EXPECT_TRUE(w.hitFrames(area, 40).empty());
}

TEST(InteractionAreas, WithoutASkillOrWithAnUnknownOneTheyHitNothing) {
    AreaWorld w;
    InteractionArea* none = InteractionArea::create(areaObject(0, 0, 3000, 1000, 0));
    InteractionArea* unknown = InteractionArea::create(areaObject(0, 0, 3000, 1000, 987654));
    ASSERT_TRUE(none && unknown);
    EXPECT_EQ(none->getSkill(), nullptr);
    EXPECT_EQ(unknown->getSkill(), nullptr);
    EXPECT_EQ(w.logWith("skill 987654 does not exist").size(), 1u);
    EXPECT_TRUE(w.hitFrames(none, 40).empty());
    EXPECT_TRUE(w.hitFrames(unknown, 40).empty());
    EXPECT_FLOAT_EQ(w.hero->getPositionX(), 200.0f);
    // Touching edges is not inside.
    InteractionArea* beside = InteractionArea::create(areaObject(0, 0, 10, 10, kThorns));
    beside->setPosition(w.hero->getBodyBox().maxX, 0.0f);
    EXPECT_FALSE(beside->isInteractiveTargetIn());
    EXPECT_EQ(beside->getBox().minX, w.hero->getBodyBox().maxX);

    zib::IntersectObj contact;
    contact.contact = true;
    contact.x = contact.y = contact.hdir = contact.vdir = 3.0f;
    contact.state = 2;
    contact.reset();
    EXPECT_FALSE(contact.contact);
    EXPECT_EQ(contact.y, 50.0f);
    EXPECT_EQ(contact.x, 50.0f);
    EXPECT_EQ(contact.hdir + contact.vdir, 0.0f);
    EXPECT_EQ(contact.state, 0);
}

TEST(InteractionAreas, ATeleportTakesAnEnteringHeroToItsPortal) {
    AreaWorld w;
    loadStageSkeletons();
    w.app.engine().files().setSearchPaths(
        {std::string(ZIB_FIXTURES_DIR) + "/world", std::string(ZIB_CONTENT_DIR) + "/map"});
    ASSERT_TRUE(w.world->changeMap("stage_fixture"));
    const zib::Portal* target = w.world->getMap()->getPortal("a");
    ASSERT_TRUE(target);
    ASSERT_TRUE(w.frameUntil([&] { return w.hero->standPlatform != nullptr; }, 120));

    // Inside when it is made: no enter event, so no teleport.
    InteractionArea* door = InteractionArea::create(
        areaObject(100, 50, 200, 200, 0, InteractionArea::BEHAVIOR_TELEPORT, "a"));
    ASSERT_TRUE(door);
    auto* behavior = dynamic_cast<zib::TransInteractionAreaBehavior*>(door->getBehavior());
    ASSERT_TRUE(behavior);
    EXPECT_EQ(behavior->getTargetName(), "a");
    EXPECT_EQ(behavior->getTimer(), 0.0f);
    const float x0 = w.hero->getPositionX();
    door->update(kStep);
    door->update(kStep);
    EXPECT_FLOAT_EQ(w.hero->getPositionX(), x0);

    // Out, then in: taken to the portal, still, off its platform.
    w.hero->setPosTo(1000, w.hero->getPositionY());
    door->update(kStep);
    w.hero->setPosTo(200, w.hero->getPositionY());
    w.hero->getPhysics()->vx = 300.0f;
    door->update(kStep);
    EXPECT_FLOAT_EQ(w.hero->getPositionX(), target->getPositionX());
    EXPECT_FLOAT_EQ(w.hero->getPositionY(), target->getPositionY());
    EXPECT_EQ(w.hero->getPhysics()->vx, 0.0f);
    EXPECT_EQ(w.hero->standPlatform, nullptr);
    EXPECT_EQ(w.logWith("the hero is taken to portal \"a\"").size(), 1u);

    // A portal the map lacks: the hero stays where he is.
    InteractionArea* nowhere = InteractionArea::create(
        areaObject(0, 0, 3000, 1000, 0, InteractionArea::BEHAVIOR_TELEPORT, "nowhere"));
    w.hero->setPosTo(5000, 5000);
    nowhere->update(kStep);
    w.hero->setPosTo(300, 200);
    nowhere->update(kStep);
    EXPECT_FLOAT_EQ(w.hero->getPositionX(), 300.0f);
    EXPECT_EQ(w.logWith("teleport to portal \"nowhere\": the map has no such portal").size(), 1u);
}

}  // namespace
}  // namespace world_test
