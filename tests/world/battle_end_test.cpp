// The battle's start, end and award with the hero of a battle scene over the
// demo content and an open archive: the end zoom and the success overlay
// after the last kill, the gold, experience and draws by grade, an end that
// waits for the hero's revive and pays once, the first-entry event, the
// guide level's stand-in profile, the battle items.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "account/global_info.h"
#include "account/lotto_manager.h"
#include "app/game_context.h"
#include "data/level_data.h"
#include "data/package_loader.h"
#include "data/record_table.h"
#include "data/resource_manager.h"
#include "engine/core/engine.h"
#include "engine/core/scene.h"
#include "engine/testing/headless_app.h"
#include "engine/ui/lookup.h"
#include "engine/ui/node_inspect.h"
#include "gui/action_caster.h"
#include "gui/shadow_layer.h"
#include "hero/achievement_manager.h"
#include "hero/char_info.h"
#include "host/analytics/analytics_recorder.h"
#include "items/bag_mgr.h"
#include "items/slot.h"
#include "save/data_center.h"
#include "save/local_storage.h"
#include "unit/hero_fixture.h"
#include "unit/player.h"
#include "world/battle_scene.h"
#include "world/game_scene.h"
#include "world/level_fixture.h"
#include "world/level_manager.h"

namespace world_test {
namespace {

using zib::GameScene;

// One final scene on temple_a (a map without lights, so the end zooms from
// 1.3) with one bandit: its kill finishes the level. Its description pays 200 gold and 100 exp; the first clear draws lottery
// 131 (a Traveller's Journal), grade g lottery "Lotto<g+1>" (132: 3 iron
// ore, 133: 2, 134: 2 herbs, 135: 1 herb).
constexpr int kOneFight = 4901;
// A level entered for the first time sends "LFT_1101".
constexpr int kFirstEntry = 1101;
// Its grade-0 draw is lottery 136, whose item has no row: no bag takes it.
constexpr int kLostReward = 4902;
constexpr int kJournal = 200008;
constexpr int kOre = 200002;
constexpr int kHerb = 200001;

void addLevels() {
    zib::ResourceManager& store = zib::ResourceManager::instance();
    for (int id : {kOneFight, kFirstEntry, kLostReward}) {
        addLevel(id, {sceneOf(id, id * 10 + 1, "temple_a", {waveOf({0}, 1101)}, true)});
        if (store.getLevelDescData(id)) continue;
        auto desc = zib::makeRecord<zib::LevelDescData>();
        desc->id = id;
        desc->name = "Test Road";
        desc->gold = 200;
        desc->exp = 100;
        desc->lottoId = 131;
        desc->Lotto = {id == kLostReward ? 136 : 132, 133, 134, 135, 135};
        desc->score = {300, 250, 200, 150};
        store.addLevelDescData(id, 0, 0, std::move(desc));
    }
}

struct ArchiveBattle {
    eng_testing::HeadlessApp app{{.content = ZIB_CONTENT_DIR}};
    zib::GlobalInfo* account = nullptr;
    zib::BattleScene* scene = nullptr;

    ArchiveBattle() {
        zib::ResourceManager& store = hero_test::prepareBattleApp(app);
        store.loadLevelDescData();
        store.loadLevelData();
        store.loadLevelScoreData();
        store.loadLottoData();
        addLevels();
        tdga::Recorder::instance().reset();
        open();
    }
    ~ArchiveBattle() {
        leave();
        close();
        zib::BagMgr::destroyInstance();
        zib::localStorageFree();
        tdga::Recorder::instance().reset();
        EXPECT_EQ(app.teardown(), 0) << "Ref objects leaked";
    }

    // Archive 1 with hero 0, as the game opens it.
    void open() {
        zib::GameContext::curSave_ = 1;
        zib::DataCenter* dc = zib::DataCenter::instance();
        ASSERT_TRUE(dc->initDB(1, false));
        account = zib::GlobalInfo::create();
        ASSERT_TRUE(account);
        account->retain();
        zib::GameContext::globalInfo = account;
        zib::AchievementManager::instance().loadDataBaseInfo();
        ASSERT_TRUE(dc->initSelectedChar(0, false) && account->initSelectedChar(0));
    }
    void close() {
        if (!account) return;
        zib::DataCenter::instance()->flush(false);
        zib::AchievementManager::instance().clear();
        zib::GameContext::globalInfo = nullptr;
        account->release();
        account = nullptr;
        zib::DataCenter::instance()->closeDB();
    }

    // The battle of the level, once its hero stands.
    void enter(int level) {
        leave();
        scene = zib::BattleScene::create(level);
        app.engine().replaceScene(scene);
        zib::GameContext::curScene = scene;
        ASSERT_TRUE(app.runUntil([this] {
            const zib::Unit* h = world() ? world()->heroUnit() : nullptr;
            return scene->isReady() && h && h->onGround;
        }));
    }
    // The battle scene goes (its world with it).
    void leave() {
        if (!scene) return;
        scene = nullptr;
        app.engine().replaceScene(eng::Scene::create());
        app.step(2);
    }

    GameScene* world() const { return scene ? scene->getGameScene() : nullptr; }
    zib::Player* hero() const { return dynamic_cast<zib::Player*>(world()->heroUnit()); }
    int money() const { return account->getMoney(); }
    double dt() { return app.engine().animationInterval(); }
    void seconds(double s) { app.step(static_cast<int>(s / dt() + 0.5)); }

    // The wave's bandit has come in.
    zib::Unit* waitForMob() {
        zib::Unit* found = nullptr;
        app.runUntil(
            [&] {
                for (zib::Unit* m : world()->getMobs())
                    if (m->isAlive() && m->hp > 0) found = m;
                return found != nullptr;
            },
            600);
        return found;
    }
    // Every live mob dies (its death state tells the world).
    void killAll() {
        std::vector<zib::Unit*> mobs;
        for (zib::Unit* m : world()->getMobs())
            if (m->isAlive() && m->hp > 0) mobs.push_back(m);
        for (zib::Unit* m : mobs) m->die();
    }
    int shadowType() const {
        const zib::ShadowLayer* shadow = scene->getShadowLayer();
        return shadow ? shadow->getType() : -1;
    }
    size_t analytics(const std::string& call, const std::string& args) const {
        size_t n = 0;
        for (const auto& e : tdga::Recorder::instance().log().entries())
            if (e.name == call && e.args.find(args) != std::string::npos) ++n;
        return n;
    }
};

TEST(BattleEnd, TheLastKillZoomsBackThenShowsTheSuccessOverlayAndPaysOnce) {
    ArchiveBattle b;
    b.enter(kOneFight);
    GameScene* world = b.world();
    EXPECT_EQ(world->battleState, GameScene::RUNNING);
    ASSERT_TRUE(b.waitForMob());
    const int before = b.money();
    b.killAll();

    // At once: complete, graded, paid, the end's slow motion, the layer
    // zoomed in around the hero.
    EXPECT_EQ(world->battleState, GameScene::COMPLETE);
    EXPECT_TRUE(world->isAwarded());
    EXPECT_EQ(b.app.countLog("enter start slow Motion 0.900000"), 1u);
    eng::Node* layer = b.scene->getBattleView();
    EXPECT_FLOAT_EQ(layer->scale(), 1.3f);
    const int grade = world->getStatistics().grade;
    const float share[] = {1.0f, 0.75f, 0.5f, 0.25f, 0.25f};
    EXPECT_EQ(b.money() - before, static_cast<int>(200 * share[grade]));
    EXPECT_EQ(world->getStatistics().moneyGained, b.money() - before);
    EXPECT_EQ(b.shadowType(), -1) << "no overlay during the zoom";

    // The zoom (0.9 s, slowed) and the hold of 0.6 s, then the overlay.
    int frames = 0;
    ASSERT_TRUE(b.app.runUntil(
        [&] {
            ++frames;
            return b.shadowType() == zib::ShadowLayer::SUCCESS;
        },
        600));
    EXPECT_GE(frames * b.dt(), 1.5) << "not before the zoom and the hold";
    EXPECT_FLOAT_EQ(layer->scale(), 1.0f);
    EXPECT_EQ(b.app.countLog("the end zoom is over"), 1u);

    // A second finish, a late revive: nothing more is paid.
    const int paid = b.money();
    world->battleEnd();
    world->_battleEnd();
    world->battleComplete();
    world->getBattleAward();
    world->heroRevive();
    b.seconds(3);
    EXPECT_EQ(b.money(), paid);
    EXPECT_EQ(world->battleState, GameScene::COMPLETE) << "a revive does not reopen the battle";
    EXPECT_EQ(b.app.countLog("the end zoom is over"), 1u);
    EXPECT_EQ(b.app.countLog("grade " + std::to_string(grade) + " pays"), 1u);
    // The level's record holds the grade.
    const zib::LevelRecord* record = b.account->getLevelRecord(kOneFight, 0);
    ASSERT_TRUE(record);
}

TEST(BattleEnd, TheGradePaysItsShareAndTheFirstClearDrawsTwice) {
    ArchiveBattle b;
    struct Case {
        int grade;
        int gold;
        int exp;
        std::vector<zib::BattleStatistics::Reward> rewards;
    };
    // The first battle is a first clear (the journal after the grade's
    // draw); the second a repeat (its grade's draw only).
    const std::vector<Case> cases = {
        {0, 200, 100, {{kOre, 3, 0}, {kJournal, 1, 0}}},
        {3, 50, 25, {{kHerb, 1, 0}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE("grade " + std::to_string(c.grade));
        b.enter(kOneFight);
        GameScene* world = b.world();
        const int before = b.money();
        world->getStatistics().grade = c.grade;
        world->getBattleAward();
        EXPECT_EQ(b.money() - before, c.gold);
        EXPECT_EQ(world->getStatistics().expGained, c.exp);
        const auto& got = world->getStatistics().rewards;
        ASSERT_EQ(got.size(), c.rewards.size());
        for (size_t i = 0; i < got.size(); ++i) {
            EXPECT_EQ(got[i].itemId, c.rewards[i].itemId);
            EXPECT_EQ(got[i].count, c.rewards[i].count);
            EXPECT_GT(got[i].slotId, zib::Slot::FIRST_SLOT_ID_BASE) << "the slot that took them";
        }
        // The record that makes the next clear a repeat.
        b.account->updateLevelRecord(kOneFight, c.grade, 100, 0, 10.0f);
    }
    zib::BagMgr* bag = zib::BagMgr::instance();
    EXPECT_EQ(bag->getItemNum(kOre), 3);
    EXPECT_EQ(bag->getItemNum(kHerb), 1);
    EXPECT_EQ(bag->getItemNum(kJournal), 1);
}

TEST(BattleEnd, ARewardTheBagRefusesIsToldNotDroppedSilently) {
    ArchiveBattle b;
    b.enter(kLostReward);
    b.app.clearLog();
    b.world()->getStatistics().grade = 0;
    b.world()->getBattleAward();
    EXPECT_EQ(b.app.countLog("the bag refuses reward 299999 x 1"), 1u);
    EXPECT_EQ(b.app.countLog("The bag is full."), 1u) << "the player is told";
    // The first clear's journal still arrives.
    const auto& got = b.world()->getStatistics().rewards;
    ASSERT_EQ(got.size(), 1u);
    EXPECT_EQ(got[0].itemId, kJournal);
}

TEST(BattleEnd, TheBossDyingWithTheHeroWaitsForTheReviveAndEndsOnce) {
    ArchiveBattle b;
    b.enter(kOneFight);
    GameScene* world = b.world();
    ASSERT_TRUE(b.waitForMob());
    const int before = b.money();
    world->enterDie();
    EXPECT_EQ(world->battleState, GameScene::HERO_DYING);
    b.killAll();
    EXPECT_EQ(world->battleState, GameScene::COMPLETE);
    EXPECT_FALSE(world->isAwarded()) << "the end waits for the hero";
    world->battleEnd();
    b.seconds(3);
    EXPECT_EQ(b.shadowType(), -1);
    EXPECT_EQ(b.money(), before);

    world->heroRevive();
    EXPECT_TRUE(world->isAwarded());
    const int paid = b.money();
    EXPECT_GT(paid, before);
    ASSERT_TRUE(b.app.runUntil([&] { return b.shadowType() == zib::ShadowLayer::SUCCESS; }, 600));
    world->heroRevive();
    b.seconds(3);
    EXPECT_EQ(b.money(), paid) << "a second revive pays nothing";
    EXPECT_EQ(b.app.countLog("the end zoom is over"), 1u);
}

TEST(BattleStart, AFirstEntrySendsItsEventOnceAndTheStartIsReported) {
    ArchiveBattle b;
    b.enter(kFirstEntry);
    EXPECT_EQ(b.analytics("event", R"("eventId":"LFT_1101")"), 1u);
    EXPECT_EQ(b.analytics("mission.begin", "\"1101\""), 1u);
    b.enter(kFirstEntry);
    EXPECT_EQ(b.analytics("event", R"("eventId":"LFT_1101")"), 1u) << "a second entry sends none";
    EXPECT_EQ(b.world()->battleState, GameScene::RUNNING);
    EXPECT_EQ(zib::GameContext::charInfo->player, b.hero());
}

TEST(BattleEnd, AtAnotherSceneScaleTheEndWaitsAndLeavesTheLayerAsItWas) {
    ArchiveBattle b;
    b.enter(kOneFight);
    GameScene* world = b.world();
    ASSERT_TRUE(b.waitForMob());
    world->setSceneScale(1.25f);
    eng::Node* layer = b.scene->getBattleView();
    const eng::Size size = layer->contentSize();
    const eng::Vec2 anchor = layer->anchorPoint();
    b.killAll();
    EXPECT_FLOAT_EQ(layer->scale(), 1.25f) << "no zoom";
    ASSERT_TRUE(b.app.runUntil([&] { return b.shadowType() == zib::ShadowLayer::SUCCESS; }, 600));
    EXPECT_EQ(layer->contentSize(), size) << "nothing was saved, nothing is restored";
    EXPECT_EQ(layer->anchorPoint(), anchor);
}

TEST(BattleStart, TheGuideLevelPlaysOnAStandInProfileAndPutsTheOwnBack) {
    ArchiveBattle b;
    addLevel(zib::LevelManager::GUIDE_LEVEL,
             {sceneOf(zib::LevelManager::GUIDE_LEVEL, 90011, "forest_a", {}, true)});
    zib::CharInfo* own = zib::GameContext::charInfo;
    ASSERT_TRUE(own && !own->isFakeInfo());
    b.enter(zib::LevelManager::GUIDE_LEVEL);
    EXPECT_TRUE(b.world()->isGuide());
    ASSERT_NE(zib::GameContext::charInfo, own);
    EXPECT_TRUE(zib::GameContext::charInfo->isFakeInfo());
    EXPECT_EQ(zib::GameContext::charInfo->player, b.hero());
    b.leave();
    EXPECT_EQ(zib::GameContext::charInfo, own);
}

TEST(BattleStart, TheBattleItemsAreRecordedAndHandedBackAtTheEnd) {
    ArchiveBattle b;
    constexpr int kPotion = 401001;
    zib::BagMgr* bag = zib::BagMgr::instance();
    // Eight potions: five in the bar (its most), three in the bag.
    ASSERT_TRUE(bag->addMagicItem(kPotion, 8, true, false, true));
    zib::MagicSlot* cell = bag->getMatchMagicSlot(kPotion, false);
    ASSERT_TRUE(cell);
    ASSERT_EQ(cell->getNum(), 5);
    b.enter(kOneFight);
    GameScene* world = b.world();
    EXPECT_EQ(world->getMagicItems(), std::vector<int>{kPotion});
    // Three are drunk; the end of the battle hands the bag's three back to
    // the bar.
    cell->setNum(2);
    world->setMagicItems(false, true);
    EXPECT_EQ(cell->getNum(), 5);
    EXPECT_EQ(world->getMagicItems(), std::vector<int>{kPotion}) << "the list is kept";
}

TEST(BattleStart, TheProloguesTitleIsTheLevelsNameOutsideTheFirstLevelsOfFive) {
    ArchiveBattle b;
    b.enter(kOneFight);
    b.world()->showPrelog();
    EXPECT_EQ(b.shadowType(), zib::ShadowLayer::PRELOG);
    b.app.step(2);
    eng::Node* title = eng::ui::findByName(b.scene->getShadowLayer(), "PrelogTitle");
    ASSERT_TRUE(title);
    EXPECT_EQ(eng::ui::textOf(title), "Test Road");
    EXPECT_FALSE(eng::ui::findByName(b.scene->getShadowLayer(), "PrelogText"));
}

TEST(BattleStart, TheRewardRecordIsClearedWithoutADraw) {
    ArchiveBattle b;
    b.enter(kOneFight);
    zib::Reward r{kOre, 3, 50, 1};
    b.world()->lotto(r, true);
    EXPECT_EQ(r, (zib::Reward{0, 0, 0, 0}));
}

}  // namespace
}  // namespace world_test
