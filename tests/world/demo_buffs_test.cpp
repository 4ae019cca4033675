// The demo content's buffs and magic weapons in the battle of level 1001:
// the hero's Battle Cry (skill 10031) gives it buff 2001 with its effect,
// and every weapon row makes a weapon whose pieces can be bought.
#include <gtest/gtest.h>

#include <string>

#include "app/audio.h"
#include "app/game_application.h"
#include "app/game_context.h"
#include "app/visible_rect.h"
#include "data/package_loader.h"
#include "data/resource_manager.h"
#include "data/template_reader.h"
#include "engine/core/engine.h"
#include "engine/testing/headless_app.h"
#include "items/item.h"
#include "unit/buff.h"
#include "unit/buff_manager.h"
#include "unit/magic_weapon.h"
#include "unit/magic_weapon_manager.h"
#include "unit/skill.h"
#include "unit/state.h"
#include "unit/unit.h"
#include "unit/unit_sprite.h"
#include "world/battle_scene.h"
#include "world/game_scene.h"

namespace world_test {
namespace {

using zib::GameContext;

struct DemoBattle {
    eng_testing::HeadlessApp app{{.content = ZIB_CONTENT_DIR}};
    zib::BattleScene* scene = nullptr;

    DemoBattle() {
        app.engine().files().setSearchPaths(GameApplication::searchPaths());
        app.engine().view().setDesignResolution(800, 480, eng::ResolutionPolicy::FixedHeight);
        VisibleRect::init(false);
        GameContext::initSchedulers();
        app.onTeardown([] {
            GameContext::shutdown();
            zib::Audio::end();
            // The store outlives this engine: the skeletons and atlases the
            // battle read hold its textures (the hero's landing dust and the
            // controls' press effects too).
            for (const char* name : {"warriornew", "fx_battlecry", "yan_jumpend", "guide_hand",
                                     "shengji", "iron_quan"}) {
                zib::ResourceManager::instance().releaseSkelData(name);
                zib::ResourceManager::instance().releaseAtlasData(std::string(name) + ".atlas");
            }
        });
        // The start-up loader's tables, and the records buffs and skills need.
        zib::ResourceManager& store = zib::ResourceManager::instance();
        store.loadPreLoadConfig();
        // Skeletons load through the package loader, as in the game.
        zib::PackageLoader::instance()->init();
        zib::PackageLoader::instance()->loadTempPackage(9);
        zib::PackageLoader::instance()->loadTempPackage(7);
        store.loadBuffData();
        store.loadSkillData();
        scene = zib::BattleScene::create(1001);
        app.engine().replaceScene(scene);
        app.step();
    }
    ~DemoBattle() { EXPECT_EQ(app.teardown(), 0) << "Ref objects leaked"; }
    void seconds(double s) {
        app.step(static_cast<int>(s / app.engine().animationInterval() + 0.5));
    }
};

TEST(DemoBuffs, BattleCryGivesTheHeroBuff2001WithItsEffect) {
    DemoBattle b;
    b.seconds(2.0);
    zib::Unit* hero = b.scene->getGameScene()->heroUnit();
    ASSERT_NE(hero, nullptr);
    ASSERT_TRUE(hero->isAlive());
    ASSERT_TRUE(hero->addSkill(zib::Skill::makeSkill(10031)));
    zib::Skill* cry = hero->getSkill(10031);
    ASSERT_NE(cry, nullptr);
    hero->changeState(zib::STATE_ATTACK);
    hero->startAttack(cry);
    b.seconds(0.5);
    const zib::Buff* buff = hero->hasBuff(2001);
    ASSERT_NE(buff, nullptr) << "the step \"skill3\" carries add_buff 2001_1";
    EXPECT_EQ(buff->getSender(), hero);
    EXPECT_EQ(buff->getType(), zib::Buff::TYPE_PROP);
    EXPECT_EQ(hero->buffProp(zib::Buff::ATTACK_PCT), 20);
    EXPECT_NE(hero->getSprite()->getCurrentLoopEffect(), nullptr) << "\"fx_battlecry\" loops";
    b.seconds(10.0);
    EXPECT_EQ(hero->hasBuff(2001), nullptr);
    EXPECT_EQ(hero->buffProp(zib::Buff::ATTACK_PCT), 0);
    EXPECT_EQ(hero->getSprite()->getCurrentLoopEffect(), nullptr);
}

TEST(DemoBuffs, EveryWeaponRowMakesAWeaponWithPiecesForSale) {
    DemoBattle b;
    const eng::ValueMap& table =
        zib::TemplateReader::getInstance()->getTemplateByFileName("MagicWeapenData");
    ASSERT_GE(table.size(), 5u);
    for (const auto& [key, row] : table) {
        SCOPED_TRACE(key);
        const int id = row.asValueMap().at("id").asInt();
        eng::RefPtr<zib::MagicWeapon> weapon =
            zib::MagicWeaponManager::createMagicWeapon(id, nullptr);
        ASSERT_NE(weapon.get(), nullptr);
        EXPECT_EQ(weapon->kind, row.asValueMap().at("skillID").asInt());
        const auto pieces = zib::MagicWeapon::getWeaponItemPieces(id, nullptr);
        // The trials' Jade Mirror (1007) is made of four.
        EXPECT_EQ(pieces.size(), id == 1007 ? 4u : 2u);
        for (int piece : pieces) {
            const eng::ValueMap& item = zib::Item::getData(piece);
            EXPECT_EQ(item.at("type").asInt(), 20) << piece << " is a weapon piece";
            EXPECT_GT(item.at("sellGold").asInt(), 0) << piece;
        }
        EXPECT_GT(zib::MagicWeaponManager::instance()->getBuyCost(id), 0);
        // The companion that shows it.
        EXPECT_FALSE(row.asValueMap().at("avatar").asString().empty());
        EXPECT_GT(row.asValueMap().at("scale").asFloat(), 0.0f);
        // Every colour has its growth and its effect values.
        for (const char* list : {"growth", "var0"})
            EXPECT_EQ(zib::MagicWeapon::getWeaponDataVar(id, list).size(), 5u) << list;
    }
}

}  // namespace
}  // namespace world_test
