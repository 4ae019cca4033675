// Mobs in a battle scene with its HUD: the entry effect that hides a mob
// until its skeleton has played, the boss bar and the iron-body gauge on
// the HUD, and the break's flash and skeleton.
#include <gtest/gtest.h>

#include <string>

#include "app/audio.h"
#include "app/game_application.h"
#include "app/game_context.h"
#include "app/visible_rect.h"
#include "data/package_loader.h"
#include "data/resource_manager.h"
#include "data/unit_data.h"
#include "engine/testing/headless_app.h"
#include "engine/ui/lookup.h"
#include "engine/ui/text.h"
#include "gui/battle_ui_layer.h"
#include "skeleton/skeleton_node.h"
#include "unit/mob_fixture.h"
#include "world/battle_scene.h"
#include "world/game_scene.h"
#include "world/scene_canvas.h"

namespace world_test {
namespace {

using mob_test::kBandit;
using mob_test::kTaotie;
using zib::GameContext;
using zib::Mob;

struct MobScene {
    // The app is the first member and so the last to be destroyed; the scene below is a borrowed
    // pointer that the engine holds.
    eng_testing::HeadlessApp app{{.content = ZIB_CONTENT_DIR}};
    zib::BattleScene* scene = nullptr;
    // The keys of the skeleton data loaded here, given back one by one at teardown.
    std::vector<std::string> lent;

    MobScene() {
        mob_test::installTables();
        app.engine().files().setSearchPaths(GameApplication::searchPaths());
        app.engine().view().setDesignResolution(800, 480, eng::ResolutionPolicy::FixedHeight);
        VisibleRect::init(false);
        GameContext::initSchedulers();
        // Registered before anything is loaded. The callback holds this and reads the list only
        // when it runs, so keys added later are released too.
        app.onTeardown([this] {
            for (const std::string& key : lent)
                zib::ResourceManager::instance().releaseSkelData(key);
            // The HUD's iron gauge.
            zib::ResourceManager::instance().releaseSkelData("iron_quan");
            zib::ResourceManager::instance().releaseAtlasData("iron_quan.atlas");
            GameContext::shutdown();
            zib::Audio::end();
        });
        for (const char* name : {"bandit", "taotie", "breakiron"}) {
            zib::ResourceManager::instance().loadSkelData(name, mob_test::demo(name), -1);
            lent.push_back(name);
        }
        // The HUD's layout.
        zib::ResourceManager::instance().loadPreLoadConfig();
        // The layout has to be loaded before the battle scene is created below, as the HUD is
        // built with it.
        zib::PackageLoader::instance()->loadUICfgPackage(8);
        scene = zib::BattleScene::create(1001);
        app.engine().replaceScene(scene);
        app.step();
        // Drops the lines written during setup, so logWith counts only what a test causes itself.
        app.clearLog();
    }
    // The teardown is called here because its callback reads the list of keys. Left to the app's
    // own destructor it would come too late: members go in reverse order, and the list is gone
    // before the app.
    ~MobScene() { EXPECT_EQ(app.teardown(), 0) << "Ref objects leaked"; }

    zib::GameScene* world() const { return scene->getGameScene(); }
    zib::BattleUILayer* hud() const { return scene->getBattleUILayer(); }
    // Engine frames: the battle scene runs the world's.
    void frames(int n) { app.step(n); }
    std::vector<std::string> logWith(const std::string& text) const {
        std::vector<std::string> out;
        for (const auto& line : app.logLines())
            if (line.text.find(text) != std::string::npos) out.push_back(line.text);
        return out;
    }
    // The skeletons the battle layer shows that are not unit displays.
    int skeletonsOnTheBattleLayer() const {
        int n = 0;
        for (eng::Node* child : scene->getBattleView()->children())
            if (dynamic_cast<skel::SkeletonNode*>(child)) ++n;
        return n;
    }
};

TEST(MobEntry, AMobStaysHiddenUntilItsEntrySkeletonHasPlayed) {
    MobScene s;
    const int before = s.skeletonsOnTheBattleLayer();
    // The effect string has three parts, and the last is the scale. With 1.5 and the facing -1 the
    // node gets the scale (-1.5, 1.5).
    Mob* mob = s.world()->genMob(kBandit, 600, 95, 1, "breakiron|breakiron|1.5", -1);
    ASSERT_NE(mob, nullptr);
    EXPECT_TRUE(mob->getIsEnteringScene());
    EXPECT_FALSE(mob->getSprite()->isVisible());
    EXPECT_FALSE(mob->canBeAttacked());
    ASSERT_EQ(s.skeletonsOnTheBattleLayer(), before + 1);
    // Where the mob stands, mirrored as it faces left, in front by depth.
    skel::SkeletonNode* entry = nullptr;
    for (eng::Node* child : s.scene->getBattleView()->children())
        if (auto* node = dynamic_cast<skel::SkeletonNode*>(child)) entry = node;
    ASSERT_NE(entry, nullptr);
    EXPECT_FLOAT_EQ(entry->positionX(), 600.0f);
    EXPECT_FLOAT_EQ(entry->scaleX(), -1.5f);
    EXPECT_FLOAT_EQ(entry->scaleY(), 1.5f);
    EXPECT_EQ(entry->localZOrder(), 999);
    // While it enters, its frame does nothing.
    const int state = mob->getStateManager()->currentId();
    // At 60 frames a second the 0.4 s are 24 frames: 10 are still inside the effect, and 40 in all
    // are past it.
    s.frames(10);
    EXPECT_TRUE(mob->getIsEnteringScene());
    EXPECT_EQ(mob->getStateManager()->currentId(), state);

    s.frames(30);  // the burst lasts 0.4 s
    EXPECT_FALSE(mob->getIsEnteringScene());
    EXPECT_TRUE(mob->getSprite()->isVisible());
    EXPECT_TRUE(mob->canBeAttacked());
    EXPECT_EQ(s.skeletonsOnTheBattleLayer(), before);
}

TEST(MobEntry, AnEntryThatCannotPlayLetsTheMobInPlainly) {
    MobScene s;
    // The first string lacks its scale, the second names a skeleton that is not loaded. Either way
    // the mob must not stay hidden waiting for an effect that will not end, so it is let in at
    // once with one log line.
    for (const char* effect : {"breakiron|breakiron", "no_such_fx|a|1"}) {
        SCOPED_TRACE(effect);
        s.app.clearLog();
        Mob* mob = s.world()->genMob(kBandit, 600, 95, 1, effect, 1);
        ASSERT_NE(mob, nullptr);
        EXPECT_FALSE(mob->getIsEnteringScene());
        EXPECT_TRUE(mob->getSprite()->isVisible());
        EXPECT_EQ(s.logWith("enters plainly").size(), 1u);
    }
    // Other kinds of entry show nothing.
    Mob* plain = s.world()->genMob(kBandit, 700, 95, 2, "breakiron|breakiron|1", 1);
    ASSERT_NE(plain, nullptr);
    EXPECT_FALSE(plain->getIsEnteringScene());
}

TEST(MobEntry, ADeathDuringTheEntryEndsIt) {
    MobScene s;
    const int before = s.skeletonsOnTheBattleLayer();
    Mob* mob = s.world()->genMob(kBandit, 600, 95, 1, "breakiron|breakiron|1", 1);
    ASSERT_NE(mob, nullptr);
    // Takes exactly the hp it has. The checks below run before the next frame, so the death itself
    // has to end the entry, show the mob and remove the effect.
    mob->addHp(-mob->hp);
    EXPECT_FALSE(mob->getIsEnteringScene());
    EXPECT_TRUE(mob->getSprite()->isVisible());
    EXPECT_EQ(s.skeletonsOnTheBattleLayer(), before);
    // It dies and leaves as any mob does.
    s.frames(240);
    EXPECT_TRUE(s.world()->getMobs().empty());
}

TEST(MobEntry, DelayedMobsEnterWhenTheirDelayRunsOut) {
    MobScene s;
    // This overload takes a delay in seconds. The mob is made at once and its pointer is good from
    // the start, but it waits on the pending list and is not among the world's mobs.
    Mob* mob = s.world()->genMob(kBandit, 600, 95, 0, 0.5f, 0, "", -1);
    ASSERT_NE(mob, nullptr);
    EXPECT_TRUE(s.world()->getMobs().empty());
    ASSERT_EQ(s.world()->getPendingMobs().size(), 1u);
    int frames = 0;
    // The limit of 60 ends the loop if the mob does not arrive. A delay of 0.5 s at 60 frames a
    // second makes the 30 expected below.
    while (s.world()->getMobs().empty() && frames < 60) {
        s.frames(1);
        ++frames;
    }
    EXPECT_EQ(frames, 30);
    ASSERT_EQ(s.world()->getMobs().size(), 1u);
    EXPECT_EQ(mob->getFacing(), -1);
    EXPECT_FLOAT_EQ(mob->getPositionX(), 600.0f);
    // One numbering for every mob the world makes.
    Mob* other = s.world()->genMob(kBandit, 700, 95, 0, "", 1);
    ASSERT_NE(other, nullptr);
    EXPECT_NE(other->getId(), mob->getId());
}

TEST(MobHud, ABossShowsItsBarAndItsIronBodyOnTheHud) {
    MobScene s;
    Mob* boss = s.world()->genMob(kTaotie, 600, 95, 0, "", -1);
    ASSERT_NE(boss, nullptr);
    zib::BattleUILayer* hud = s.hud();
    // Asserted because the lookups below search from this node and use their result directly.
    ASSERT_NE(hud->root(), nullptr);
    EXPECT_TRUE(eng::ui::findByName(hud->root(), "GrpBoss")->isVisible()) << "shown as it enters";
    EXPECT_EQ(hud->bossMaximum(), 6000);
    EXPECT_EQ(eng::ui::findByName<eng::ui::Text>(hud->root(), "TxtBarNum")->string(), "x1");
    boss->addHp(-1500);
    EXPECT_EQ(hud->queuedHurts(), 1u) << "the hit waits for its animation";
    EXPECT_TRUE(eng::ui::findByName(hud->root(), "GrpIron")->isVisible());

    // The gauge shows how much is used up, not what is left: 150 of 300 gives 50 percent, and the
    // second 150 fills it and breaks the iron body.
    boss->reduceIronBodyValue(150);
    EXPECT_FLOAT_EQ(hud->ironPercent(), 50.0f);
    boss->reduceIronBodyValue(150);
    EXPECT_FLOAT_EQ(hud->ironPercent(), 100.0f) << "broken: the gauge runs full";
    ASSERT_NE(hud->flashLayer(), nullptr);
    EXPECT_TRUE(hud->flashLayer()->isVisible());
    EXPECT_EQ(hud->flashLayer()->color(), eng::Color3B::white());
    // The log has been kept since setup, so this covers the whole fight: the break found its
    // animation in the loaded skeleton.
    EXPECT_EQ(s.logWith("no animation \"breakiron\"").size(), 0u);
}

}  // namespace
}  // namespace world_test
