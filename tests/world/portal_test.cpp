// Portals in a battle world: the plain portal's touch states, the power
// limit's prompt, the active portal's Up key and touch, the active-state
// portal's opening by a hit, the reward scenes that keep a portal shut, and
// the portals of a map entering the world with the scene's links.
#include "world/portal.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "account/global_info.h"
#include "app/game_context.h"
#include "data/level_data.h"
#include "data/record_table.h"
#include "data/resource_manager.h"
#include "data/skill_data.h"
#include "engine/core/engine.h"
#include "engine/platform/files.h"
#include "engine/ui/widget.h"
#include "gui/action_caster.h"
#include "skeleton/skeleton_node.h"
#include "unit/battle_fixture.h"
#include "unit/joystick.h"
#include "unit/skill.h"
#include "world/game_scene.h"
#include "world/level_manager.h"
#include "world/map.h"
#include "world/stage_env.h"

namespace world_test {
namespace {

using unit_test::Battle;
using unit_test::FrameUnit;
using zib::ActivePortal;
using zib::ActiveStatePortal;
using zib::Object;
using zib::Portal;

constexpr int kUp = 0;

// A hero whose attack box the test sets.
class Swinger : public FrameUnit {
public:
    using FrameUnit::FrameUnit;
    zib::Rect2D swing;
    zib::Rect2D getAttackBox() const override { return swing; }
};

eng::ValueMap port(int type, eng::ValueMap extra = {}) {
    eng::ValueMap o{{"name", eng::Value("door")},  {"type", eng::Value(type)},
                    {"id", eng::Value(4)},         {"x", eng::Value(400.0f)},
                    {"y", eng::Value(60.0f)},      {"width", eng::Value(100.0f)},
                    {"height", eng::Value(200.0f)}};
    for (const auto& [k, v] : extra) o.set(k, v);
    return o;
}

// A battle whose hero stands at (x, 95); portals made here are entered into
// its world and stepped by hand, the way the world steps the map's.
struct PortalBattle : Battle {
    Swinger* hero = nullptr;
    std::vector<std::unique_ptr<Portal>> portals;

    PortalBattle() {
        loadStageSkeletons();
        zib::ActionCaster::instance()->reset();
        zib::Joystick::instance()->clear();
        hero = spawn<Swinger>(Object::HERO, 100, 95);
        frame(2);
    }
    ~PortalBattle() {
        zib::Joystick::instance()->clear();
        zib::LevelManager::instance()->setSceneLock(false);
        for (auto& p : portals) p->exitScene();
        portals.clear();
    }
    template <typename T = Portal>
    T* make(int type, eng::ValueMap extra = {}) {
        std::unique_ptr<Portal> p = Portal::make(type, 4);
        EXPECT_TRUE(p->init(port(type, std::move(extra))));
        p->enterScene(world.get());
        portals.push_back(std::move(p));
        return dynamic_cast<T*>(portals.back().get());
    }
    // The hero moves there; every portal takes one step.
    void at(float x, float y = 95) {
        hero->setPos(x, y, 0);
        for (auto& p : portals) p->update(dt());
        zib::Joystick::instance()->clearEvents();
    }
    size_t prompts() const { return zib::ActionCaster::instance()->promptLog().size(); }
    size_t taken() const { return logWith("portal taken at").size(); }
};

TEST(Portals, APlainPortalOpensOnTheFrameTheHeroWalksIn) {
    PortalBattle b;
    // Placed inside from the start: he must step out first.
    b.hero->setPos(450, 95, 0);
    Portal* p = b.make(0);
    EXPECT_EQ(p->getTouchState(), Portal::TOUCH_INSIDE);
    b.at(450);
    EXPECT_FALSE(p->canChangeScene());
    b.at(300);
    EXPECT_EQ(p->getTouchState(), Portal::TOUCH_OUTSIDE);
    // The edges are inside.
    b.at(400, 60);
    EXPECT_EQ(p->getTouchState(), Portal::TOUCH_ENTERED);
    EXPECT_TRUE(p->canChangeScene());
    b.at(500, 260);
    EXPECT_EQ(p->getTouchState(), Portal::TOUCH_INSIDE);
    EXPECT_FALSE(p->canChangeScene()) << "only on the frame he came in";
}

TEST(Portals, BelowThePowerLimitAPlainPortalSaysSoOncePerEntry) {
    PortalBattle b;
    Portal* p = b.make(0, {{"limit", eng::Value("100")}});
    EXPECT_FALSE(p->isLimit()) << "no hero profile: power 0";
    b.at(300);
    b.at(450);
    EXPECT_FALSE(p->canChangeScene());
    EXPECT_FALSE(p->canChangeScene());
    EXPECT_EQ(b.prompts(), 1u);
    b.at(450);
    b.at(300);
    b.at(450);
    EXPECT_FALSE(p->canChangeScene());
    EXPECT_EQ(b.prompts(), 2u) << "a new entry, a new prompt";
}

TEST(Portals, AnActivePortalIsUsedOnceByHoldingUpInsideIt) {
    PortalBattle b;
    ActivePortal* p = b.make<ActivePortal>(1, {{"res", eng::Value("portal_gate")}});
    ASSERT_TRUE(p && p->getSkeleton());
    EXPECT_EQ(p->getSkeleton()->currentAnimationName(), "open");
    ASSERT_TRUE(p->getTouchArea());
    EXPECT_EQ(p->getTouchArea()->contentSize(), eng::Size(100, 200));
    EXPECT_EQ(p->getTouchArea()->position(), eng::Vec2(0, 100)) << "raised to cover the rect";
    EXPECT_EQ(p->getBodyBox(), (zib::Rect2D{400, 60, 500, 260}));

    // Up outside the rect, or inside while the scene is locked: nothing.
    zib::Joystick::instance()->pressButton(kUp);
    b.at(300);
    zib::LevelManager::instance()->setSceneLock(true);
    b.at(450);
    EXPECT_FALSE(p->isTriggered());
    // A touch while he stands outside does not use it either.
    zib::LevelManager::instance()->setSceneLock(false);
    b.at(300);
    zib::Joystick::instance()->releaseButton(kUp);
    p->onTouchBody(0);
    EXPECT_FALSE(p->isTriggered());

    zib::Joystick::instance()->pressButton(kUp);
    for (int i = 0; i < 10; ++i) b.at(450);
    EXPECT_TRUE(p->isTriggered());
    EXPECT_TRUE(p->canChangeScene());
    EXPECT_EQ(b.taken(), 1u) << "once, though Up stays held";
}

TEST(Portals, BelowItsLimitAnActivePortalPromptsOncePerPressOfUp) {
    PortalBattle b;
    ActivePortal* p = b.make<ActivePortal>(1, {{"limit", eng::Value("50")}});
    ASSERT_TRUE(p);
    EXPECT_EQ(p->getSkeleton(), nullptr) << "no \"res\": no picture";
    EXPECT_EQ(p->getTouchArea(), nullptr);
    zib::Joystick::instance()->pressButton(kUp);
    for (int i = 0; i < 30; ++i) b.at(450);
    EXPECT_EQ(b.prompts(), 1u);
    zib::Joystick::instance()->releaseButton(kUp);
    b.at(450);
    zib::Joystick::instance()->pressButton(kUp);
    for (int i = 0; i < 5; ++i) b.at(450);
    EXPECT_EQ(b.prompts(), 2u);
    // Every touch is an attempt of its own.
    p->onTouchBody(0);
    p->onTouchBody(0);
    EXPECT_EQ(b.prompts(), 4u);
    p->onTouchBody(2);
    EXPECT_EQ(b.prompts(), 4u) << "only a touch that begins";
    EXPECT_FALSE(p->isTriggered());
    EXPECT_EQ(b.taken(), 0u);
}

TEST(Portals, AnActiveStatePortalOpensOnlyToAHitOfItsSkillTargetType) {
    PortalBattle b;
    ActiveStatePortal* p = b.make<ActiveStatePortal>(2, {{"res", eng::Value("portal_gate")},
                                                         {"skillTarget", eng::Value("1")},
                                                         {"goRes", eng::Value("portal_go|go")}});
    ASSERT_TRUE(p && p->getSkeleton());
    EXPECT_EQ(p->getSkeleton()->currentAnimationName(), "close");
    // On a running scene, as the battle layer would be, so it animates.
    b.scene->addChild(p->getPortalDisplay());
    b.scene->addChild(p->getEffectNode());
    EXPECT_EQ(p->getSkillTarget(), 1);

    // Shut: Up and touches do nothing.
    zib::Joystick::instance()->pressButton(kUp);
    b.at(450);
    p->onTouchBody(0);
    EXPECT_FALSE(p->isTriggered());
    zib::Joystick::instance()->releaseButton(kUp);
    p->playGo();
    EXPECT_EQ(p->getGoEffect(), nullptr) << "no go effect of its own";

    // A hit of another target type.
    zib::SkillData other = unit_test::skillRecord(777);
    other.target = 2;
    zib::Skill wrong(other);
    b.hero->setCurSkill(&wrong);
    b.hero->swing = {420, 100, 480, 150};
    b.at(300);
    EXPECT_FALSE(p->isOpened());
    // A box that only touches its edge is no hit.
    zib::SkillData right = unit_test::skillRecord(778);
    right.target = 1;
    zib::Skill hit(right);
    b.hero->setCurSkill(&hit);
    b.hero->swing = {300, 100, 400, 150};
    b.at(300);
    EXPECT_FALSE(p->isOpened());
    b.hero->swing = {380, 100, 420, 150};
    b.at(300);
    EXPECT_TRUE(p->isOpened());
    EXPECT_EQ(p->getSkeleton()->currentAnimationName(), "break");
    b.hero->setCurSkill(nullptr);
    b.frame(40);
    EXPECT_EQ(p->getSkeleton()->currentAnimationName(), "open");
    ASSERT_TRUE(p->getGoEffect());
    EXPECT_EQ(p->getGoEffect()->currentAnimationName(), "go");

    zib::Joystick::instance()->pressButton(kUp);
    b.at(450);
    EXPECT_TRUE(p->isTriggered());
    EXPECT_TRUE(p->canChangeScene());
}

TEST(Portals, OneGoEffectPerPortalAndNoneToATakenRewardScene) {
    PortalBattle b;
    Portal* p = b.make(0, {{"goRes", eng::Value("portal_go|go")}});
    p->playGo();
    skel::SkeletonNode* effect = p->getGoEffect();
    ASSERT_TRUE(effect);
    EXPECT_EQ(effect->position(), eng::Vec2(-30, 200));
    p->playGo();
    p->playGo();
    EXPECT_EQ(p->getGoEffect(), effect) << "restarted, not stacked";
    EXPECT_EQ(p->getEffectNode()->childCount(), 1u);
    Portal* plain = b.make(0);
    plain->playGo();
    EXPECT_EQ(plain->getGoEffect(), nullptr) << "no \"goRes\"";

    // The one-time reward of its target scene was taken: shut for good.
    eng::RefPtr<zib::GlobalInfo> account = zib::GlobalInfo::create();
    account->setRewardScene(2);
    zib::GameContext::globalInfo = account.get();
    Portal* shut = b.make(0, {{"goRes", eng::Value("portal_go|go")}});
    shut->setTargetScene(2);
    EXPECT_FALSE(shut->isOpen());
    shut->playGo();
    EXPECT_EQ(shut->getGoEffect(), nullptr);
    b.at(300);
    b.at(450);
    EXPECT_FALSE(shut->canChangeScene());
    ActivePortal* active = b.make<ActivePortal>(1);
    active->setTargetScene(2);
    zib::Joystick::instance()->pressButton(kUp);
    b.at(450);
    EXPECT_TRUE(active->isTriggered());
    EXPECT_FALSE(active->canChangeScene());
    zib::GameContext::globalInfo = nullptr;
}

TEST(Portals, AMapsPortalsEnterTheWorldWithTheScenesLinksAndAreSteppedByIt) {
    Battle b;
    loadStageSkeletons();
    b.app.engine().files().setSearchPaths(
        {std::string(ZIB_FIXTURES_DIR) + "/world", std::string(ZIB_CONTENT_DIR) + "/map"});
    // A level whose scene stands on the fixture map and links two portals.
    constexpr int kLevel = 7901;
    if (!zib::ResourceManager::instance().getLevelData(kLevel)) {
        auto level = zib::makeRecord<zib::LevelData>();
        level->id = kLevel;
        zib::SceneData scene;
        scene.level = kLevel;
        scene.scene = 1;
        scene.map = "stage_fixture";
        scene.portals = {{"a", 2, "door_left"}, {"nowhere", 3, "x"}};
        level->scenes[1] = scene;
        zib::ResourceManager::instance().insertLevelData(kLevel, std::move(level));
    }
    {
        zib::GameScene linked(kLevel, nullptr);
        ASSERT_TRUE(linked.init());
        Portal* a = linked.getPortByName("a");
        ASSERT_TRUE(a);
        EXPECT_EQ(a->getTargetScene(), 2);
        EXPECT_EQ(a->getTargetPortalName(), "door_left");
        EXPECT_EQ(linked.getPortByName("p")->getTargetScene(), 0) << "not linked";
        EXPECT_EQ(linked.getStatistics().scenesEntered, 1);
    }

    ASSERT_TRUE(b.world->changeMap("stage_fixture"));
    zib::Map* map = b.world->getMap();
    ASSERT_EQ(map->getPortals().size(), 3u);
    for (const auto& [name, portal] : map->getPortals())
        EXPECT_EQ(portal->getScene(), b.world.get()) << name;
    EXPECT_EQ(b.world->getPortByName("a"), map->getPortal("a"));
    EXPECT_EQ(b.world->getPortPos("p"), eng::Vec2(100, 80));
    EXPECT_EQ(b.world->getPortByName("nowhere"), nullptr);

    // The hero starts inside "p", walks out and back in: the world's frame
    // steps the portal.
    FrameUnit* hero = b.spawn(Object::HERO, 150, 115);
    b.frame(2);
    const std::vector<zib::PortalData> links = {{"p", 2, "door_left"}};
    EXPECT_EQ(b.world->checkEnterPortal(links, {}), nullptr);
    hero->setPos(400, 115, 0);
    b.frame(1);
    hero->setPos(150, 115, 0);
    b.frame(1);
    EXPECT_EQ(b.world->checkEnterPortal(links, {}), map->getPortal("p"));

    b.world->setPortalsActivate(true);
    EXPECT_EQ(map->getPortal("s")->getActivate(), 1);
    b.world->playPortalsGo();
    EXPECT_TRUE(map->getPortal("a")->getGoEffect());
    EXPECT_EQ(map->getPortal("s")->getGoEffect(), nullptr) << "shut until hit";

    // A new map: the old portals leave the world with their map.
    ASSERT_TRUE(b.world->changeMap("bare_fixture"));
    EXPECT_TRUE(b.world->getMap()->getPortals().empty());
    EXPECT_FALSE(b.world->changeMap("no_such_map"));
    EXPECT_EQ(b.world->getMap(), nullptr);
    b.frame(1);
}

}  // namespace
}  // namespace world_test
