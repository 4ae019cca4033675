// Magic weapons: their battle effects in a battle world, and, in an open
// archive, levelling, colour breaks, equipping, buying and the round trip
// through the save database.
#include <map>
#include <string>
#include <vector>

#include "account/global_info.h"
#include "app/game_context.h"
#include "battle_fixture.h"
#include "buff_tables.h"
#include "engine/core/scene.h"
#include "gui/action_caster.h"
#include "hero/hero_fixture.h"
#include "meta/trial_manager.h"
#include "save/data_center.h"
#include "save/save_records.h"
#include "unit/buff.h"
#include "unit/magic_weapon.h"
#include "unit/magic_weapon_manager.h"
#include "unit/pet_mgr.h"
#include "world/level_manager.h"

namespace unit_test {
namespace {

using zib::MagicWeapon;
using zib::MagicWeaponManager;

MagicWeaponManager* manager() {
    return MagicWeaponManager::instance();
}

// A battle of chapter level 7004 with a hero of 100 hp and 100 SP, the
// world known to the game context as the running battle.
struct WeaponBattle {
    // The battle member is built before this body runs, so its engine is up when the tables load.
    // The manager is a shared instance and is emptied first, so no weapon of an earlier test stays
    // equipped.
    WeaponBattle() {
        loadBuffTables();
        manager()->clear();
        zib::LevelManager::instance()->startLevel(7004);
        zib::GameContext::gameScene = b.world.get();
        hero = b.spawn(zib::Object::HERO, 200, 95);
        hero->spMax = 100;
        b.frame();
    }
    // This body runs before the battle member is destroyed, so the game context lets go of the
    // world while it still exists.
    ~WeaponBattle() {
        manager()->clear();
        zib::GameContext::gameScene = nullptr;
        zib::LevelManager::instance()->clearLevel(nullptr);
    }
    // Fills the positions in order and writes 0 into the rest, so nothing of an earlier call
    // stays. After {1012, 1004, 1001}, equip({1001}) moves 1001 from position 2 to 0 and empties
    // the others.
    void equip(std::vector<int> ids) {
        for (int p = 0; p < MagicWeaponManager::POSITIONS; ++p)
            manager()->setMagicWeapon(p, p < static_cast<int>(ids.size()) ? ids[p] : 0);
    }
    // Null both when the hero lacks the buff and when the buff is of another class, so checks that
    // a buff is gone ask hasBuff directly.
    const zib::MagicWeaponBuff* marker(int id) const {
        return dynamic_cast<const zib::MagicWeaponBuff*>(hero->hasBuff(id));
    }
    // Turns seconds into frames at 60 a second. The half rounds to the nearest frame, so 3.9 gives
    // 234 even if the float product falls a little short.
    void run(float seconds) { b.frame(static_cast<int>(seconds * 60.0f + 0.5f)); }

    Battle b;
    FrameUnit* hero = nullptr;
};

TEST(MagicWeaponEffects, TheAttackStackGrowsToItsCapAndGoesWithTheAttack) {
    WeaponBattle w;
    w.equip({1005});
    // "var1" 3 at colour 0: stacks 1, 2, 3, 3, 3 of 0.1 each.
    for (int stacks : {1, 2, 3, 3, 3}) {
        // For the attack kinds the second argument picks the step: 1 adds a stack and returns
        // nothing, 2 reads the bonus, 0 ends the attack and takes the buff away.
        EXPECT_TRUE(manager()->exec(MagicWeapon::ATK_MOB, 1).isNull());
        const zib::MagicWeaponBuff* mark = w.marker(8001);
        ASSERT_NE(mark, nullptr);
        EXPECT_EQ(mark->getLevel(), stacks);
        EXPECT_TRUE(mark->showLevel);
        EXPECT_FLOAT_EQ(mark->getWeaponValue(), 0.1f * stacks);
        EXPECT_FLOAT_EQ(manager()->exec(MagicWeapon::ATK_MOB, 2).asFloat(), 0.1f * stacks);
    }
    // A negative life time means the buff does not run out by itself; the exec with 0 below has to
    // remove it.
    EXPECT_LT(w.marker(8001)->getLifeTime(), 0.0f) << "it lasts as long as the attack";
    manager()->exec(MagicWeapon::ATK_MOB, 0);
    EXPECT_EQ(w.hero->hasBuff(8001), nullptr);
    EXPECT_TRUE(manager()->exec(MagicWeapon::ATK_MOB, 2).isNull());

    // A "var1" below 1 still gives one stack: colour 0 of the skill weapon
    // has 2; its stacks start with the second attack.
    w.equip({1007});
    manager()->exec(MagicWeapon::ATK_SKILL, 1);
    EXPECT_EQ(w.hero->hasBuff(8003), nullptr);
    for (int stacks : {1, 2, 2}) {
        manager()->exec(MagicWeapon::ATK_SKILL, 1);
        ASSERT_NE(w.marker(8003), nullptr);
        EXPECT_EQ(w.marker(8003)->getLevel(), stacks);
    }
    // Two stacks read 0.1 in total here, where the weapon above gave 0.1 for each.
    EXPECT_FLOAT_EQ(manager()->exec(MagicWeapon::ATK_SKILL, 2).asFloat(), 0.1f);
}

TEST(MagicWeaponEffects, NoEffectOutsideBattleLevels) {
    struct Case {
        int level;
        bool answers;
    };
    // Level 0 stands for no level at all: the body clears the level instead of starting one.
    for (const Case c : {Case{7004, true}, Case{999, false}, Case{7001, false}, Case{7002, false},
                         Case{7003, false}, Case{0, false}}) {
        SCOPED_TRACE(c.level);
        WeaponBattle w;
        // Equipped while level 7004 still runs, before the switch to the case's level, so only the
        // answer of exec can differ between cases.
        w.equip({1001, 1005});
        if (c.level == 0)
            zib::LevelManager::instance()->clearLevel(nullptr);
        else
            zib::LevelManager::instance()->startLevel(c.level);
        const eng::Value money = manager()->exec(MagicWeapon::WEALTH, 0);
        EXPECT_EQ(money.isNull(), !c.answers);
        if (c.answers) {
            EXPECT_EQ(money.asInt(), 5);
        }
        manager()->exec(MagicWeapon::ATK_MOB, 1);
        // Adding a stack returns an empty value even when it works, so the buff on the hero is
        // what tells whether the weapon acted.
        EXPECT_EQ(w.hero->hasBuff(8001) != nullptr, c.answers);
        // No weapon of a kind: empty, and the callers take their defaults.
        EXPECT_TRUE(manager()->exec(MagicWeapon::REVIVE, 1).isNull());
    }
}

TEST(MagicWeaponEffects, TheFirstEquippedWeaponOfTheKindAnswers) {
    WeaponBattle w;
    eng::Random& random = w.b.app.engine().random();
    // The never-paying wealth weapon sits first: it answers, and fails.
    w.equip({1012, 1004, 1001});
    // The scripted draw is the middle of the 32-bit range, 0.5, which fixes the outcome of a
    // chance.
    random.setScript({1u << 31});
    // 1001 in position 2 would pay 5, but the search stops at the first weapon of the kind, and
    // its failure is the final answer.
    EXPECT_TRUE(manager()->exec(MagicWeapon::WEALTH, 0).isNull());
    w.equip({1001});
    random.setScript({1u << 31, 1u << 31, 1u << 31});
    // The second argument chooses which payment is asked for: with 1001 equipped, 0 pays 5 and 2
    // pays 3, while 1 and 3 pay nothing.
    EXPECT_EQ(manager()->exec(MagicWeapon::WEALTH, 0).asInt(), 5);
    EXPECT_TRUE(manager()->exec(MagicWeapon::WEALTH, 1).isNull()) << "\"var1\" 0 never pays";
    EXPECT_EQ(manager()->exec(MagicWeapon::WEALTH, 2).asInt(), 3);
    EXPECT_TRUE(manager()->exec(MagicWeapon::WEALTH, 3).isNull());
    // A weapon of no known kind is no weapon.
    EXPECT_EQ(manager()->getMagicWeapon(1099, nullptr, true), nullptr);
    w.equip({1099});
    zib::PropData sum;
    // equip ignores whether the position took the id; what matters is that an unknown weapon adds
    // nothing to the hero's numbers.
    manager()->calPropData(sum, false);
    EXPECT_EQ(sum.atk, 0);
}

TEST(MagicWeaponEffects, ReviveSaveSpHpAndCritWeapons) {
    WeaponBattle w;
    // Revive: one per battle start, 30 % of the max hp kept.
    w.equip({1004});
    EXPECT_TRUE(manager()->exec(MagicWeapon::REVIVE, 1).isNull()) << "no battle start yet";
    // This marks the battle start and readies the one revive; the call with 1 above found none.
    manager()->exec(MagicWeapon::REVIVE, 0);
    // The hit is far over the hero's 100 hp. No frame runs before the checks, so the revive
    // happens inside addHp. The second hit, from 30 hp, finds it spent.
    w.hero->addHp(-500);
    EXPECT_TRUE(w.hero->isAlive());
    EXPECT_EQ(w.hero->hp, 30);
    EXPECT_NE(w.hero->hasBuff(8004), nullptr);
    w.hero->addHp(-500);
    EXPECT_FALSE(w.hero->isAlive());
}

TEST(MagicWeaponEffects, SavingSpLastsAsLongAsItsBuff) {
    WeaponBattle w;
    w.equip({1006, 1008, 1009});
    // With the weapon equipped but its buff not running the answer is 0, not an empty value. Here
    // 1 starts the saving and 2 asks whether it is on.
    EXPECT_EQ(manager()->exec(MagicWeapon::SAVE_SP, 2).asInt(), 0);
    manager()->exec(MagicWeapon::SAVE_SP, 1);
    const zib::MagicWeaponBuff* mark = w.marker(8002);
    ASSERT_NE(mark, nullptr);
    EXPECT_FLOAT_EQ(mark->getLifeTime(), 4.0f) << "the weapon's time, not the row's";
    EXPECT_EQ(manager()->exec(MagicWeapon::SAVE_SP, 2).asInt(), 1);
    // 234 frames lie inside the 4 seconds, and the 12 after them reach 4.1. The margin on both
    // sides keeps the test from hanging on the exact frame of the end.
    w.run(3.9f);
    EXPECT_EQ(manager()->exec(MagicWeapon::SAVE_SP, 2).asInt(), 1);
    w.run(0.2f);
    EXPECT_EQ(w.hero->hasBuff(8002), nullptr);
    EXPECT_EQ(manager()->exec(MagicWeapon::SAVE_SP, 2).asInt(), 0) << "its end ends the saving";

    // The lower the hp, the larger the bonus: 0.5 x (1 - 25 / 100).
    w.hero->hp = 25;
    EXPECT_FLOAT_EQ(manager()->exec(MagicWeapon::ATK_HP, 0).asFloat(), 0.375f);
    w.hero->hp = 100;
    EXPECT_FLOAT_EQ(manager()->exec(MagicWeapon::ATK_HP, 0).asFloat(), 0.0f);

    // A crit gives 1 SP with chance "var0" / hits.
    w.hero->sp = 10;
    // With one hit the chance is 1 / 1, so no scripted draw is needed.
    manager()->exec(MagicWeapon::CRT_SP, 1);
    EXPECT_EQ(w.hero->sp, 11);
    eng::Random& random = w.b.app.engine().random();
    random.setScript({1u << 31});  // 0.5 > 1 / 4
    manager()->exec(MagicWeapon::CRT_SP, 4);
    EXPECT_EQ(w.hero->sp, 11);
    // Zero hits would divide by zero; counted as one they make the chance 1, so the draw does not
    // matter.
    manager()->exec(MagicWeapon::CRT_SP, 0);
    EXPECT_EQ(w.hero->sp, 12) << "no hits count as one";
}

TEST(MagicWeaponEffects, EquippingMovesAWeaponAndAddsItOnce) {
    WeaponBattle w;
    // With nothing equipped the pick is 0, the same value that marks an empty position.
    EXPECT_EQ(manager()->randomOneMagicWeapon(), 0);
    EXPECT_TRUE(manager()->setMagicWeapon(0, 1005));
    EXPECT_FALSE(manager()->setMagicWeapon(0, 1005)) << "it sits there already";
    // The positions run from 0 to 2, so 3 is refused.
    EXPECT_FALSE(manager()->setMagicWeapon(3, 1001));
    EXPECT_TRUE(manager()->setMagicWeapon(2, 1005));
    EXPECT_EQ(manager()->getPositions().at(0), 0) << "moved, not copied";
    EXPECT_EQ(manager()->getEquipIdx(1005), 2);
    // Not equipped is -1, because 0 is a real position.
    EXPECT_EQ(manager()->getEquipIdx(1001), -1);
    zib::PropData sum;
    manager()->calPropData(sum, false);
    // Colour 0, level 1: growth 1.
    EXPECT_EQ(sum.atk, 10);
    EXPECT_EQ(sum.def, 5);
    EXPECT_EQ(sum.maxHp, 50);
    EXPECT_EQ(sum.crtRate, 0) << "the crit goes alone";
    zib::PropData crit;
    // The flag splits the sum: false gives all but the crit, true the crit alone. A full total
    // takes both calls.
    manager()->calPropData(crit, true);
    EXPECT_EQ(crit.crtRate, 2);
    EXPECT_EQ(crit.atk, 0);
    EXPECT_TRUE(manager()->setMagicWeapon(0, 1001));
    // Position 1 is empty between the two weapons; the repeated draws check that its 0 is never
    // picked.
    for (int i = 0; i < 20; ++i) {
        const int pick = manager()->randomOneMagicWeapon();
        EXPECT_TRUE(pick == 1001 || pick == 1005) << pick;
    }
}

// ---- In an open archive ------------------------------------------------------------

class MagicWeaponArchive : public hero_test::HeroTest {
protected:
    void SetUp() override {
        // The unit tests' texts and items first: the store keeps the first
        // table of a name.
        loadBuffTables();
        HeroTest::SetUp();
        manager()->clear();
        ASSERT_TRUE(openArchive());
        manager()->loadDataBaseInfo();
        // A weapon past the hero's level cannot be levelled, so the levelling tests depend on this
        // 5.
        hero()->setLevel(5, true);
        hero()->updateProp(false);
    }
    void TearDown() override {
        // showScene may have set this pointer; it is reset first so that it does not outlast the
        // scene.
        zib::GameContext::curScene = nullptr;
        HeroTest::TearDown();
    }
    // Loading builds the weapons anew, so pointers fetched before this call must not be used after
    // it.
    void reopenAndLoad() {
        reopen();
        manager()->loadDataBaseInfo();
    }
    // A running scene, so alerts have a layer to show on.
    void showScene() {
        eng::Scene* scene = eng::Scene::create();
        app_->engine().runWithScene(scene);
        // One frame runs before the game context is told of the scene, so later alerts open on a
        // scene already running.
        app_->step();
        zib::GameContext::curScene = scene;
    }
    // Taps the node at its anchor point in world coordinates, then gives the interface two frames
    // to react. False means no node has that path, so callers assert on it.
    bool tap(const std::string& path) {
        eng::Node* node = app_->find(path);
        if (!node) return false;
        const eng::Vec2 at = node->convertToWorldSpaceAR({0, 0});
        app_->tap(at.x, at.y);
        app_->step(2);
        return true;
    }
    const std::vector<std::string>& prompts() { return zib::ActionCaster::instance()->promptLog(); }
};

TEST_F(MagicWeaponArchive, LevelledBrokenAndEquippedItReopensTheSame) {
    account_->addMagicWeaponScore(5000);  // 5300 with the archive's 300
    // This way in asks no price and shows no alert; addMagicWeapon is the one that charges.
    MagicWeapon* weapon = manager()->addMagicWeaponReal(1005);
    ASSERT_NE(weapon, nullptr);
    EXPECT_EQ(weapon->level, 1);
    EXPECT_EQ(weapon->unlockSeconds, 3600);

    // 150 over level 1 (122): level 2 with 28.
    ASSERT_TRUE(weapon->addExp(150, true));
    EXPECT_EQ(weapon->level, 2);
    EXPECT_EQ(weapon->exp, 28);
    // 3000 more reach the cap of colour 0 (10) with 2220: only that is spent.
    ASSERT_TRUE(weapon->addExp(3000, true));
    // The hero is only level 5, yet one call takes the weapon from 2 to 10: the hero's level is
    // compared before the exp goes in, not after. The next call is therefore refused.
    EXPECT_EQ(weapon->level, 10);
    EXPECT_EQ(weapon->exp, 0);
    EXPECT_EQ(account_->getMagicWeaponScore(), 5300 - 150 - 2220);
    EXPECT_TRUE(weapon->isMaxLevel());
    // Past the hero's level (5) it is refused with a tip, and nothing is spent.
    EXPECT_FALSE(weapon->addExp(10, true));
    EXPECT_EQ(prompts().back(), "The weapon may not pass the hero");
    EXPECT_EQ(account_->getMagicWeaponScore(), 2930);

    // Colour 0 needs no pet.
    EXPECT_EQ(weapon->breakColor(false, true, {}), MagicWeapon::BREAK_DONE);
    EXPECT_EQ(weapon->color, 1);
    EXPECT_EQ(weapon->breakTime, 0);
    // The level stays 10 after the break, but colour 1 has a higher cap, so the weapon must be
    // levelled again first.
    EXPECT_EQ(weapon->breakColor(false, true, {}), MagicWeapon::BREAK_NOT_AT_CAP);

    const int atkBefore = hero()->atk();
    // Equipping refreshes the hero's own numbers at once; the test calls no updateProp before it
    // reads the new attack.
    ASSERT_TRUE(manager()->setMagicWeapon(0, 1005));
    // Growth 1.5 at colour 1 x level 10 x ATK 10.
    EXPECT_EQ(hero()->atk(), atkBefore + 150);
    EXPECT_TRUE(manager()->addMagicWeaponPiece(200101));
    EXPECT_FALSE(manager()->addMagicWeaponPiece(200101));

    // Nothing here asks for a save first, so what comes back rests on what each change stored as
    // it was made.
    reopenAndLoad();
    MagicWeapon* again = manager()->getMagicWeapon(1005, nullptr, false);
    ASSERT_NE(again, nullptr);
    EXPECT_NE(again, weapon);
    EXPECT_EQ(again->level, 10);
    EXPECT_EQ(again->exp, 0);
    EXPECT_EQ(again->color, 1);
    EXPECT_EQ(again->kind, MagicWeapon::ATK_MOB);
    EXPECT_EQ(manager()->getPositions().at(0), 1005);
    EXPECT_EQ(manager()->getPositions().at(1), 0);
    EXPECT_TRUE(manager()->hasMagicWeaponPiece(200101));
    EXPECT_FALSE(manager()->hasMagicWeaponPiece(200102));
    EXPECT_EQ(account_->getMagicWeaponScore(), 2930);
    EXPECT_EQ(again->getPropData(false).atk, 150);
}

TEST_F(MagicWeaponArchive, LevellingRefusals) {
    MagicWeapon* weapon = manager()->addMagicWeaponReal(1005);
    ASSERT_NE(weapon, nullptr);
    const size_t shown = prompts().size();
    // Points that fall short refuse the whole call, and none are spent. This differs from reaching
    // the cap, where the part that fits is taken.
    EXPECT_FALSE(weapon->addExp(301, true)) << "the archive's 300 is short";
    ASSERT_EQ(prompts().size(), shown + 1);
    EXPECT_EQ(prompts().back(), "Not enough weapon points");
    EXPECT_FALSE(weapon->addExp(-50, true));
    EXPECT_EQ(account_->getMagicWeaponScore(), 300);
    // At its colour's cap: refused without a word.
    weapon->level = 10;
    // Raises the hero above the weapon, so that the cap of the colour is the only reason left to
    // refuse.
    hero()->setLevel(20, true);
    EXPECT_FALSE(weapon->addExp(50, true));
    EXPECT_EQ(prompts().size(), shown + 1);
    EXPECT_EQ(account_->getMagicWeaponScore(), 300);
}

TEST_F(MagicWeaponArchive, ABreakTakesThePetsItNeedsOrNone) {
    MagicWeapon* weapon = manager()->addMagicWeaponReal(1005);
    ASSERT_NE(weapon, nullptr);
    weapon->color = 1;
    // Level 20 is the cap of colour 1; below it the break would stop before it looked at the pets.
    weapon->level = 20;
    // Colour 1 needs template 500013 at position 0.
    zib::PetSlot right{.id = 77, .tempId = 500013};
    zib::PetSlot wrong{.id = 78, .tempId = 500029};
    // In order: no pet, the wrong template, the right one with one too many, the right one at the
    // wrong position, and an empty slot.
    const std::vector<std::map<int, zib::PetSlot*>> badPets = {
        {}, {{0, &wrong}}, {{0, &right}, {1, &wrong}}, {{1, &right}}, {{0, nullptr}}};
    for (const auto& pets : badPets) {
        const size_t shown = prompts().size();
        EXPECT_EQ(weapon->breakColor(false, true, pets), MagicWeapon::BREAK_WRONG_PETS);
        EXPECT_EQ(prompts().size(), shown + 1);
        EXPECT_EQ(prompts().back(), "These are not the pets it needs");
    }
    // The right template, but a pet the pet manager does not hold: nothing
    // is given up and the colour stays.
    EXPECT_EQ(weapon->breakColor(false, true, {{0, &right}}), MagicWeapon::BREAK_PETS_NOT_FREE);
    // The templates are checked before the ownership: pet 77 passes the first check and fails the
    // second.
    EXPECT_EQ(weapon->color, 1);
    EXPECT_EQ(weapon->breakColor(false, false, {{0, &wrong}}), MagicWeapon::BREAK_WRONG_PETS);
    // Level 20 is far below the cap of colour 4, which is 100, and no pets are given, yet the top
    // colour is the answer: that check comes first.
    weapon->color = 4;
    EXPECT_EQ(weapon->breakColor(false, true, {}), MagicWeapon::BREAK_TOP_COLOR);
}

TEST_F(MagicWeaponArchive, BuyingChargesOncePerWeapon) {
    showScene();
    int called = 0;
    auto callback = [&called] { ++called; };
    // One piece owned: the other's 20 is the price.
    manager()->addMagicWeaponPiece(200101);
    EXPECT_EQ(manager()->getBuyCost(1005), 20);
    ASSERT_TRUE(account_->addCash(100, 3, false));
    const int cash = account_->getCash();

    // A cancelled alert charges nothing.
    EXPECT_EQ(manager()->addMagicWeapon(1005, callback, false), nullptr);
    // The null above does not mean a refusal, only that the alert waits for an answer. The weapon
    // itself appears in the manager after the confirmation.
    ASSERT_TRUE(tap("AlertPanel/BtnCancel"));
    EXPECT_EQ(account_->getCash(), cash);
    EXPECT_EQ(manager()->getMagicWeapon(1005, nullptr, false), nullptr);

    // Two alerts, both confirmed: one charge, one weapon.
    EXPECT_EQ(manager()->addMagicWeapon(1005, callback, false), nullptr);
    EXPECT_EQ(manager()->addMagicWeapon(1005, callback, false), nullptr);
    EXPECT_EQ(prompts().size(), 0u);
    // Both alerts share one path. The first tap closes one, so the second finds the other, which
    // by then meets a weapon already held and neither charges nor calls back.
    ASSERT_TRUE(tap("AlertPanel/BtnOk"));
    ASSERT_TRUE(tap("AlertPanel/BtnOk"));
    EXPECT_EQ(app_->find("AlertPanel"), nullptr);
    EXPECT_EQ(account_->getCash(), cash - 20);
    EXPECT_EQ(called, 1);
    ASSERT_NE(manager()->getMagicWeapon(1005, nullptr, false), nullptr);
    // Its trial level (1005 - 910) counts as cleared, at the best time.
    EXPECT_NE(account_->getLevelRecord(95, 0), nullptr);
    // This is the lowest 32-bit integer, exact as a float, and no played time is lower.
    EXPECT_FLOAT_EQ(dc_->getTrialResultTime(95), -2147483648.0f);
    EXPECT_EQ(manager()->addMagicWeapon(1005, callback, false), nullptr) << "held already";
    EXPECT_EQ(app_->find("AlertPanel"), nullptr);

    // Nothing to pay: added at once, without the callback or an alert; a
    // weapon of no known kind is not for sale.
    manager()->clear();
    // The clear above dropped the weapon and its pieces; with the weapon still held the purchase
    // would be turned down. Both pieces together bring the price to 0.
    manager()->addMagicWeaponPiece(200101);
    manager()->addMagicWeaponPiece(200102);
    EXPECT_NE(manager()->addMagicWeapon(1005, callback, false), nullptr);
    EXPECT_EQ(called, 1);
    EXPECT_EQ(manager()->addMagicWeapon(1099, callback, false), nullptr);
    // A piece without an item row has no price: not for sale, not free.
    EXPECT_EQ(manager()->getBuyCost(1010), -1);
    // The price -1 must stay apart from 0, which would hand the weapon over at once.
    EXPECT_EQ(manager()->addMagicWeapon(1010, callback, false), nullptr);
    EXPECT_EQ(manager()->getMagicWeapon(1010, nullptr, false), nullptr);
    EXPECT_EQ(app_->find("AlertPanel"), nullptr);
    EXPECT_EQ(account_->getCash(), cash - 20);
}

TEST_F(MagicWeaponArchive, SavedValuesOutOfRangeAreBroughtBack) {
    // Written straight to the data centre, past the manager, so that values it would not produce
    // reach the load. Colour 9 comes back as the top colour 4, and the level as at least 1.
    dc_->updateMagicWeaponItem(1005, zib::MagicWeaponRecord{0, -5, 9, 0});
    dc_->updateMagicWeaponItem(4242, zib::MagicWeaponRecord{3, 0, 0, 0});
    dc_->setMagicWeaponPos(1, 1004);
    manager()->loadDataBaseInfo();
    MagicWeapon* weapon = manager()->getMagicWeapon(1005, nullptr, false);
    ASSERT_NE(weapon, nullptr);
    EXPECT_EQ(weapon->color, 4);
    EXPECT_EQ(weapon->level, 1);
    EXPECT_EQ(weapon->exp, 0);
    EXPECT_EQ(manager()->getMagicWeapon(4242, nullptr, false), nullptr) << "no row, no weapon";
    // No record of 1004 was written, yet its position survives: the load does not match positions
    // against the weapons held.
    EXPECT_EQ(manager()->getPositions().at(1), 1004);
    EXPECT_EQ(app_->countLog("weapon 1005: saved colour 9"), 1u);
}

TEST(MagicWeaponData, ListsCapsAndCurves) {
    eng_testing::HeadlessApp app;
    loadBuffTables();
    EXPECT_EQ(MagicWeapon::getMaxExp(1), 122);
    EXPECT_EQ(MagicWeapon::getMaxExp(10), 500);
    EXPECT_EQ(MagicWeapon::getMaxLevel(0), 10);
    EXPECT_EQ(MagicWeapon::getMaxLevel(4), 100);
    // A colour past the last, 4, takes the last cap.
    EXPECT_EQ(MagicWeapon::getMaxLevel(7), 100);
    EXPECT_EQ(MagicWeapon::getWeaponItemPieces(1005, nullptr), (std::vector<int>{200101, 200102}));
    EXPECT_TRUE(MagicWeapon::getWeaponItemPieces(4242, nullptr).empty());
    // One entry per colour, 0 to 4: the stack cap is 3 at colour 0 and 5 at colour 4.
    EXPECT_EQ(MagicWeapon::getWeaponDataVar(1005, "var1"), (std::vector<float>{3, 3, 4, 4, 5}));
    EXPECT_TRUE(MagicWeapon::getWeaponDataVar(1005, "var2").empty());
    {
        // Held in a block of its own, so the weapon is released before the teardown below counts
        // what is left.
        eng::RefPtr<MagicWeapon> weapon = MagicWeaponManager::createMagicWeapon(1001, nullptr);
        ASSERT_NE(weapon.get(), nullptr);
        // A colour past the end of a short list reads 0 and does not fall back to the last entry,
        // unlike the level caps above.
        weapon->color = 2;
        // An empty list's entry reads 0.
        EXPECT_FLOAT_EQ(weapon->getWeaponDataColorVar("var0"), 0.0f) << "\"1\" has one entry";
        weapon->color = 0;
        EXPECT_FLOAT_EQ(weapon->getWeaponDataColorVar("var0"), 1.0f);
        EXPECT_FLOAT_EQ(weapon->getWeaponDataColorVar("nothing"), 0.0f);
    }
    EXPECT_EQ(MagicWeaponManager::createMagicWeapon(1099, nullptr), nullptr);
    EXPECT_EQ(app.teardown(), 0);
}

}  // namespace
}  // namespace unit_test
