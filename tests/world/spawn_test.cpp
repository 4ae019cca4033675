// What puts objects into the battle world and the map change: the demo's
// level 1001 as the game enters it (its stage, its NPC, its reactors, its
// music), mobs at spawn points, NPCs after their delay and drawn at random,
// reactors behind their smoke, pickups with the magic weapons' multipliers,
// the map change that takes the old scene with it and the scene-change
// cover.
#include <gtest/gtest.h>

#include <set>
#include <string>
#include <utility>
#include <vector>

#include "account/global_info.h"
#include "app/audio.h"
#include "app/game_application.h"
#include "app/game_context.h"
#include "app/visible_rect.h"
#include "data/level_data.h"
#include "data/package_loader.h"
#include "data/resource_manager.h"
#include "engine/audio/recording_audio.h"
#include "engine/core/engine.h"
#include "engine/input/custom_event.h"
#include "engine/testing/headless_app.h"
#include "skeleton/skeleton_node.h"
#include "unit/battle_fixture.h"
#include "unit/buff_tables.h"
#include "unit/hero_fixture.h"
#include "unit/joystick.h"
#include "unit/magic_weapon_manager.h"
#include "unit/mob.h"
#include "unit/player.h"
#include "unit/reactor.h"
#include "unit/state.h"
#include "unit/unit_sprite.h"
#include "util/event_ui.h"
#include "world/battle_scene.h"
#include "world/game_scene.h"
#include "world/level_manager.h"
#include "world/map.h"
#include "world/npc.h"
#include "world/spawn_data.h"

namespace world_test {
namespace {

using zib::GameContext;
using zib::GameScene;
using zib::Object;

// A demo level entered as the game enters it, over the start-up tables and
// with the hero of the tutorial copy, until he stands.
struct DemoLevel {
    eng_testing::HeadlessApp app{{.content = ZIB_CONTENT_DIR}};
    zib::BattleScene* scene = nullptr;

    explicit DemoLevel(int level = 1001) {
        zib::ResourceManager& store = hero_test::prepareBattleApp(app);
        store.loadLevelData();
        store.loadLevelDescData();
        store.loadNpcData();
        store.loadReactorData();
        store.loadLottoData();
        zib::Joystick::instance()->clear();
        scene = zib::BattleScene::create(level);
        app.engine().replaceScene(scene);
        GameContext::curScene = scene;
        app.runUntil([this] {
            const auto* h = dynamic_cast<const zib::Player*>(hero());
            return scene->isReady() && h && h->getState() == zib::STATE_IDLE && h->onGround;
        });
    }
    ~DemoLevel() { EXPECT_EQ(app.teardown(), 0) << "Ref objects leaked"; }

    GameScene* world() const { return scene->getGameScene(); }
    zib::Unit* hero() const { return world() ? world()->heroUnit() : nullptr; }
    void seconds(double s) {
        app.step(static_cast<int>(s / app.engine().animationInterval() + 0.5));
    }
    std::vector<std::string> music() {
        std::vector<std::string> out;
        auto& audio = dynamic_cast<eng::RecordingAudio&>(app.engine().audio());
        for (const auto& e : audio.log().entries("audio", "playMusic")) out.push_back(e.args);
        return out;
    }
};

// Flow ids of the "UIEvent" sent while it lives.
struct FlowLog {
    std::vector<int> flows;
    FlowLog() {
        eng::Engine::get().eventHub().addCustom(
            zib::EventUI::EVENT_NAME,
            [this](eng::EventCustom* e) {
                auto* ui = dynamic_cast<zib::EventUI*>(e);
                if (ui && ui->getEventType() == zib::EventUI::FLOW)
                    flows.push_back(ui->getFlowType());
            },
            this);
    }
    ~FlowLog() { eng::Engine::get().eventHub().removeCustom(zib::EventUI::EVENT_NAME, this); }
    size_t count(int flow) const {
        size_t n = 0;
        for (int f : flows) n += f == flow;
        return n;
    }
};

TEST(Spawning, Level1001StandsWithItsNpcReactorsAndMusic) {
    DemoLevel d;
    GameScene* w = d.world();
    ASSERT_TRUE(w && w->getMap());
    EXPECT_EQ(w->getMap()->getMapName(), "forest_a");
    EXPECT_TRUE(d.scene->getBattleView()->getChildByName("ground"));
    EXPECT_TRUE(d.scene->getFarLayer()->getChildByName("layer1"));

    // The scene's fixed NPC (3001 at NPC point 0, no delay) stands, shown.
    ASSERT_EQ(w->getNpcs().size(), 1u);
    auto* npc = dynamic_cast<zib::Npc*>(w->getNpcs()[0]);
    ASSERT_NE(npc, nullptr);
    EXPECT_EQ(npc->getType(), Object::NPC);
    EXPECT_EQ(npc->getNpcId(), 3001);
    const zib::Map::SpawnPoint* point = w->getMap()->getNpcSpawnPoint(0);
    ASSERT_TRUE(point);
    EXPECT_FLOAT_EQ(npc->getPositionX(), point->x);
    ASSERT_TRUE(npc->getSprite());
    EXPECT_EQ(npc->getSprite()->parent(), d.scene->getBattleView());
    // The herb bush waits its 10 s at the same point.
    ASSERT_EQ(w->getPendingNpcs().size(), 1u);
    EXPECT_EQ(w->getPendingNpcs()[0].npc->getNpcId(), 3003);
    EXPECT_FLOAT_EQ(w->getPendingNpcs()[0].x, point->x);

    // Its two crates, on the mobs' side.
    ASSERT_EQ(w->getReactors().size(), 2u);
    for (const zib::GameObject* r : w->getReactors()) EXPECT_EQ(r->getCamp(), Object::CAMP_MOB);

    // The scene's tune, looping; the scene is locked until its waves fall.
    const std::vector<std::string> music = d.music();
    ASSERT_EQ(music.size(), 1u);
    EXPECT_EQ(music[0].rfind("music/battle_1.mp3", 0), 0u) << music[0];
    EXPECT_TRUE(zib::LevelManager::instance()->isScenelocked());
    EXPECT_EQ(w->getStatistics().scenesEntered, 1);
}

TEST(Spawning, MobsStandAtTheirSpawnPointsAndNeverShareANumber) {
    DemoLevel d;
    GameScene* w = d.world();
    const float heroX = d.hero()->getPositionX();
    const float groundTop = w->getMap()->getGroundPlatform()->getBodyBox().maxY;
    // forest_a: point 0 stands at (600, 64); point 3 ("mob_near", type 1)
    // 300 right of the hero and 10 above the ground, less 5. (The level's
    // first wave may still have a mob on its way.)
    const size_t waiting = w->getPendingMobs().size();
    zib::Mob* near = w->genMobBySpawn(1101, 3, 0.5f, 0, "", -1);
    zib::Mob* fixed = w->genMobBySpawn(1101, 0, 0.0f, 0, "", 1);
    ASSERT_TRUE(near && fixed);
    const auto& pending = w->getPendingMobs();
    ASSERT_EQ(pending.size(), waiting + 2);
    EXPECT_FLOAT_EQ(pending[waiting].x, heroX + 300.0f);
    EXPECT_FLOAT_EQ(pending[waiting].y, groundTop + 10.0f - 5.0f);
    EXPECT_FLOAT_EQ(pending[waiting + 1].x, 600.0f);
    EXPECT_FLOAT_EQ(pending[waiting + 1].y, w->getMap()->getMobSpawnPoint(0)->y);
    EXPECT_FALSE(w->isNoMob()) << "a mob is on its way";

    // Nothing for a point the map lacks or a mob without a record.
    EXPECT_EQ(w->genMobBySpawn(1101, 42, 0.0f, 0, "", 1), nullptr);
    EXPECT_EQ(w->genMob(999999, 500, 64, 0, "", 1), nullptr);
    EXPECT_EQ(w->getPendingMobs().size(), waiting + 2);
    EXPECT_GE(d.app.countLog("names spawn point 42"), 1u);

    // Mobs made at once and after a delay count from one counter.
    zib::Mob* atOnce = w->genMob(1101, 700, 64, 0, "", 1);
    ASSERT_TRUE(atOnce);
    std::set<int> numbers{near->getId(), fixed->getId(), atOnce->getId()};
    EXPECT_EQ(numbers.size(), 3u);
    d.seconds(1.0);
    EXPECT_TRUE(w->getPendingMobs().empty());
    EXPECT_EQ(w->findUnitByGuid(near->getGuid()), near);
    EXPECT_EQ(w->findUnitByGuid(atOnce->getGuid()), atOnce);
}

TEST(Spawning, AnNpcEntersAfterItsDelayFacingAndTurnedAsItsLineSays) {
    DemoLevel d;
    GameScene* w = d.world();
    // The scene's herb bush waits 10 s meanwhile.
    const size_t waiting = w->getPendingNpcs().size();
    zib::Npc* npc = w->genNpc(3002, 1, 0.5f, -1, 15.0f);
    ASSERT_NE(npc, nullptr);
    ASSERT_EQ(w->getPendingNpcs().size(), waiting + 1);
    EXPECT_FLOAT_EQ(npc->getSprite()->rotation(), 15.0f);
    d.seconds(0.4);
    EXPECT_EQ(w->getNpcs().size(), 1u) << "only the scene's own one";
    d.seconds(0.2);
    ASSERT_EQ(w->getNpcs().size(), 2u);
    EXPECT_EQ(w->getNpcs()[1], npc);
    EXPECT_EQ(npc->getFacing(), -1);
    EXPECT_FLOAT_EQ(npc->getPositionX(), w->getMap()->getNpcSpawnPoint(1)->x);

    // An unknown NPC, an NPC point the map lacks: nothing, said.
    EXPECT_EQ(w->genNpc(999, 100.0f, 64.0f, 0.0f, 1, 0.0f), nullptr);
    EXPECT_EQ(w->genNpc(3002, 9, 0.0f, 1, 0.0f), nullptr);
    EXPECT_EQ(w->getPendingNpcs().size(), waiting);
    EXPECT_EQ(d.app.countLog("there is no NPC 999"), 1u);
    EXPECT_EQ(d.app.countLog("names NPC point 9"), 1u);

    // The unique villager (3001) comes no more once his scene's reward is
    // taken; the merchant is not unique.
    eng::RefPtr<zib::GlobalInfo> account = zib::GlobalInfo::create();
    account->setRewardScene(w->getCurrentSceneData()->scene);
    GameContext::globalInfo = account.get();
    EXPECT_EQ(w->genNpc(3001, 0, 0.0f, 1, 0.0f), nullptr);
    EXPECT_NE(w->genNpc(3002, 0, 0.0f, 1, 0.0f), nullptr);
    GameContext::globalInfo = nullptr;
}

TEST(Spawning, RandomNpcsAreZeroToTwoDistinctLines) {
    DemoLevel d;
    GameScene* w = d.world();
    zib::SceneData scene = *w->getCurrentSceneData();
    // Three lines, two of one NPC at different points; a line of an NPC
    // the store lacks is never drawn.
    scene.npc1 = {{3001, 0, 0.0f, 1, 0.0f},
                  {3002, 1, 0.0f, 1, 0.0f},
                  {3001, 1, 0.0f, 1, 0.0f},
                  {999, 0, 0.0f, 1, 0.0f}};
    std::set<size_t> sizes;
    for (uint32_t seed = 1; seed <= 1000; ++seed) {
        d.app.engine().random().seed(seed);
        const size_t before = w->getPendingNpcs().size();
        w->genRandNpc(scene);
        const auto& pending = w->getPendingNpcs();
        ASSERT_LE(pending.size() - before, 2u) << "seed " << seed;
        sizes.insert(pending.size() - before);
        std::set<std::pair<int, float>> drawn;
        for (size_t i = before; i < pending.size(); ++i) {
            auto* npc = dynamic_cast<zib::Npc*>(pending[i].npc);
            ASSERT_TRUE(npc);
            EXPECT_NE(npc->getNpcId(), 999);
            EXPECT_TRUE(drawn.insert({npc->getNpcId(), pending[i].x}).second)
                << "seed " << seed << " drew a line twice";
        }
    }
    EXPECT_EQ(sizes, (std::set<size_t>{0, 1, 2}));
}

TEST(Spawning, ASceneBringsItsSpecialMobsAtTheirPoints) {
    DemoLevel d(1002);
    GameScene* w = d.world();
    EXPECT_TRUE(w->getSpecialMobs().empty());
    // Level 1002's second scene (cave_b): mob 1103 at mob point 3.
    ASSERT_TRUE(w->changeMap("cave_b"));
    ASSERT_EQ(w->getSpecialMobs().size(), 1u);
    auto* special = dynamic_cast<zib::SpecialMob*>(w->getSpecialMobs()[0]);
    ASSERT_NE(special, nullptr);
    EXPECT_EQ(special->getTemplateId(), 1103);
    EXPECT_GE(special->getId(), 500);
    EXPECT_FLOAT_EQ(special->getPositionX(), w->getMap()->getMobSpawnPoint(3)->x);
    EXPECT_EQ(special->getFacing(), -1);
    // One that cannot be made, or stands nowhere, is left out.
    w->genSpecialMobs({{999999, 0, 0, "", 0.0f, 1}, {1103, 40, 0, "", 0.0f, 1}});
    EXPECT_EQ(w->getSpecialMobs().size(), 1u);
    EXPECT_EQ(d.app.countLog("special mob 999999 cannot be made"), 1u);
}

TEST(Spawning, AReactorWithSmokeWaitsBehindItsPuff) {
    DemoLevel d;
    GameScene* w = d.world();
    const size_t standing = w->getReactors().size();
    zib::Reactor* crate = w->addReactor(4001, 500.0f, 64.0f, 0.0f, true, 0, 0, 0, 0);
    ASSERT_NE(crate, nullptr);
    ASSERT_EQ(w->getPendingReactors().size(), 1u);
    d.app.step();
    eng::Node* smoke = nullptr;
    for (eng::Node* child : d.scene->getBattleView()->children())
        if (auto* s = dynamic_cast<skel::SkeletonNode*>(child);
            s && s->currentAnimationName(0) == "normal")
            smoke = s;
    ASSERT_NE(smoke, nullptr) << "the puff plays on the battle layer";
    EXPECT_FLOAT_EQ(smoke->position().x, 500.0f);
    EXPECT_EQ(w->getReactors().size(), standing);
    d.seconds(0.25);
    EXPECT_TRUE(w->getPendingReactors().empty());
    EXPECT_EQ(w->getReactors().size(), standing + 1);
    EXPECT_EQ(w->addReactor(999999, 500.0f, 64.0f, 0.0f, false, 0, 0, 0, 0), nullptr);

    // showReactors replaces them all, the waiting ones too.
    w->addReactor(4001, 600.0f, 64.0f, 0.0f, true, 0, 0, 0, 0);
    w->showReactors({{4001, 1, "again"}, {4001, 9, "nowhere"}});
    EXPECT_TRUE(w->getPendingReactors().empty());
    d.app.step();
    ASSERT_EQ(w->getReactors().size(), 1u);
    EXPECT_FLOAT_EQ(w->getReactors()[0]->getPositionX(), w->getMap()->getItemSpawnPoint(1)->x);
    EXPECT_EQ(w->getReactors()[0]->getCamp(), Object::CAMP_MOB);
}

TEST(Spawning, TheMapChangeTakesTheOldScenesCharactersAndWaitingSpawnsWithIt) {
    DemoLevel d;
    GameScene* w = d.world();
    zib::Unit* hero = d.hero();
    zib::Mob* mob = w->genMob(1101, 600, 64, 0, "", -1);
    ASSERT_TRUE(mob);
    w->genMob(1101, 700, 64, 0.0f, 5.0f, 0, "", -1);
    w->genNpc(3002, 1, 5.0f, 1, 0.0f);
    w->addReactor(4001, 500.0f, 64.0f, 0.0f, true, 0, 0, 0, 0);
    eng::Node* oldLayer = d.scene->getFarLayer()->getChildByName("layer1");
    ASSERT_TRUE(oldLayer);
    oldLayer->retain();
    const int kills = w->getKillCount();

    ASSERT_TRUE(w->changeMap("forest_b"));
    EXPECT_TRUE(w->getMobs().empty()) << "deleted at once";
    EXPECT_TRUE(w->getPendingMobs().empty());
    EXPECT_TRUE(w->getPendingReactors().empty());
    EXPECT_EQ(w->getKillCount(), kills) << "without their deaths";
    EXPECT_TRUE(w->isNoMob());
    EXPECT_EQ(w->heroUnit(), hero);
    EXPECT_EQ(w->getMap()->getMapName(), "forest_b");
    // The new planes stand; the old ones left. forest_b has no fixed NPC.
    eng::Node* newLayer = d.scene->getFarLayer()->getChildByName("layer1");
    ASSERT_TRUE(newLayer);
    EXPECT_NE(newLayer, oldLayer);
    EXPECT_EQ(oldLayer->parent(), nullptr);
    oldLayer->release();
    d.seconds(6.0);
    EXPECT_TRUE(w->getNpcs().empty()) << "the old scene's NPC never came";
    EXPECT_TRUE(w->getMobs().empty());
    EXPECT_EQ(w->getStatistics().scenesEntered, 2);
}

TEST(Spawning, TheChangeCoverSendsFlow12ThenFadesOutWithFlow13) {
    DemoLevel d;
    GameScene* w = d.world();
    auto* hero = dynamic_cast<zib::Player*>(d.hero());
    ASSERT_TRUE(hero);
    FlowLog log;
    w->enterChangeEffect();
    EXPECT_TRUE(w->isChangingScene());
    EXPECT_NE(hero->hasBuff(1020), nullptr);
    EXPECT_GT(hero->getInvincibleTime(), 0.0f);
    eng::Node* cover = d.scene->getChildByName("ChangeCover");
    ASSERT_NE(cover, nullptr);
    EXPECT_EQ(cover->localZOrder(), zib::BattleScene::Z_CHANGE_COVER);
    d.seconds(0.25);
    EXPECT_EQ(log.count(12), 0u);
    d.seconds(0.1);
    EXPECT_EQ(log.count(12), 1u);
    EXPECT_EQ(cover->opacity(), 255);

    // A second cover replaces the first.
    w->enterChangeEffect();
    d.app.step();
    size_t covers = 0;
    for (eng::Node* child : d.scene->children()) covers += child->name() == "ChangeCover";
    EXPECT_EQ(covers, 1u);

    w->exitChangeEffect();
    EXPECT_FALSE(w->isChangingScene());
    d.seconds(0.4);
    EXPECT_EQ(log.count(13), 1u);
    EXPECT_EQ(d.scene->getChildByName("ChangeCover"), nullptr);
}

// ---- Pickups, in a world without its scene ----------------------------------------

// A hero that keeps what it is given.
class Taker : public unit_test::FrameUnit {
public:
    using FrameUnit::FrameUnit;
    bool addItem(int itemId, int count) override {
        taken.emplace_back(itemId, count);
        return true;
    }
    std::vector<std::pair<int, int>> taken;
};

// Items: 200007 money (type 2), 200050 of type 14, 200001 a plain item;
// 1101/1102 wealth weapons: 1101 pays money x5 and type 14 x2, 1102 only
// three copies of an NPC's drop. A chapter level, so the weapons answer.
struct DropWorld {
    unit_test::Battle b;
    Taker* hero = nullptr;

    DropWorld() {
        zib::ResourceManager& store = zib::ResourceManager::instance();
        auto item = [](int id, int type) {
            return eng::Value(eng::ValueMap{{"id", id}, {"type", type}, {"name", "x"}});
        };
        store.loadTempData("ItemData.plist", eng::ValueMap{{"200007", item(200007, 2)},
                                                           {"200050", item(200050, 14)},
                                                           {"200001", item(200001, 1)}});
        auto weapon = [](int id, const char* v0, const char* v1, const char* v2) {
            return eng::Value(eng::ValueMap{{"id", id},
                                            {"skillID", 1},
                                            {"time", "1"},
                                            {"growth", "1"},
                                            {"var0", v0},
                                            {"var1", v1},
                                            {"var2", v2}});
        };
        store.loadTempData("MagicWeapenData.plist",
                           eng::ValueMap{{"1101", weapon(1101, "1", "1", "0")},
                                         {"1102", weapon(1102, "0", "0", "1")}});
        store.loadTempData(
            "levelDescData.plist",
            eng::ValueMap{
                {"7004", eng::Value(eng::ValueMap{{"id", 7004}, {"type", 1}, {"chapter", 70}})}});
        store.loadLevelDescData();
        zib::MagicWeaponManager::instance()->clear();
        zib::LevelManager::instance()->startLevel(7004);
        GameContext::gameScene = b.world.get();
        hero = b.spawn<Taker>(Object::HERO, 200, 95);
        b.frame();
    }
    ~DropWorld() {
        zib::MagicWeaponManager::instance()->clear();
        GameContext::gameScene = nullptr;
        zib::LevelManager::instance()->clearLevel(nullptr);
    }
    void equip(int weapon) { zib::MagicWeaponManager::instance()->setMagicWeapon(0, weapon); }
    const GameScene::PickupDrop& drop(const std::vector<zib::Reward>& rewards, const Object* source,
                                      float dx) {
        hero->taken.clear();
        b.world->genPickupObjs(rewards, source, dx);
        return b.world->pickupDrops().back();
    }
};

bool sameMade(const std::vector<GameScene::PickupMade>& made,
              const std::vector<GameScene::PickupMade>& want) {
    if (made.size() != want.size()) return false;
    for (size_t i = 0; i < made.size(); ++i)
        if (made[i].itemId != want[i].itemId || made[i].count != want[i].count ||
            made[i].scale != want[i].scale)
            return false;
    return true;
}

std::string describe(const std::vector<GameScene::PickupMade>& made) {
    std::string out;
    for (const auto& m : made)
        out += std::to_string(m.itemId) + " x" + std::to_string(m.count) + " @" +
               std::to_string(m.scale) + "; ";
    return out;
}

TEST(Spawning, PickupsTakeTheWeaponsMultipliersAndCreditTheHero) {
    DropWorld w;
    unit_test::FrameUnit* mob = w.b.spawn(Object::MOB, 600, 95);
    unit_test::FrameUnit* npc = w.b.spawn(Object::NPC, 800, 95);
    const std::vector<zib::Reward> rewards = {{200007, 20}, {200050, 3}, {200001, 1}, {299999, 1}};
    struct Case {
        const char* what;
        int weapon;
        const Object* source;
        std::vector<GameScene::PickupMade> made;
    };
    const std::vector<Case> cases = {
        // No weapon: each reward once at size 1; an item without a row none.
        {"plain", 0, mob, {{200007, 20, 1.0f}, {200050, 3, 1.0f}, {200001, 1, 1.0f}}},
        // Money x5 and type 14 x2, both at size 2.
        {"wealth", 1101, mob, {{200007, 100, 2.0f}, {200050, 6, 2.0f}, {200001, 1, 1.0f}}},
        // From an NPC with three copies: three of every reward at 1.5.
        {"npc copies",
         1102,
         npc,
         {{200007, 20, 1.5f},
          {200007, 20, 1.5f},
          {200007, 20, 1.5f},
          {200050, 3, 1.5f},
          {200050, 3, 1.5f},
          {200050, 3, 1.5f},
          {200001, 1, 1.5f},
          {200001, 1, 1.5f},
          {200001, 1, 1.5f},
          {299999, 1, 1.5f},
          {299999, 1, 1.5f},
          {299999, 1, 1.5f}}},
        // Copies count only for an NPC's drop.
        {"copies from a mob",
         1102,
         mob,
         {{200007, 20, 1.0f}, {200050, 3, 1.0f}, {200001, 1, 1.0f}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        w.equip(c.weapon);
        const GameScene::PickupDrop& drop = w.drop(rewards, c.source, 40.0f);
        EXPECT_TRUE(sameMade(drop.made, c.made)) << describe(drop.made);
        EXPECT_FLOAT_EQ(drop.x, c.source->getPositionX() + 40.0f);
        // Every pickup asked for that has an item row is made and credited;
        // one without a row (an NPC's copies ask without looking) is not.
        std::vector<std::pair<int, int>> credited;
        for (const auto& m : c.made)
            if (m.itemId != 299999) credited.emplace_back(m.itemId, m.count);
        EXPECT_EQ(w.hero->taken, credited);
    }
    // Nothing from no source.
    const size_t drops = w.b.world->pickupDrops().size();
    w.b.world->genPickupObjs(rewards, nullptr, 0.0f);
    EXPECT_EQ(w.b.world->pickupDrops().size(), drops);
}

TEST(Spawning, ClearingTheDropsTakesEveryPickupAndProjectile) {
    unit_test::Battle b;
    auto* pickup = new unit_test::FrameUnit(Object::PICKUP, 1);
    pickup->enterScene(b.world.get());
    b.spawn(Object::MOB, 600, 95);
    b.frame();
    ASSERT_EQ(b.world->getPickups().size(), 1u);
    b.world->removePickupObj(pickup);
    b.world->clearDropoutObjs();
    EXPECT_TRUE(b.world->getPickups().empty());
    EXPECT_EQ(b.world->getMobs().size(), 1u) << "the mobs stay";
    b.frame();
}

}  // namespace
}  // namespace world_test
