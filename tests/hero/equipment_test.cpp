// Equipment over a real archive: strengthening, gems, feeding and
// decomposing, and what the hero's power makes of them after a reopen.
#include <string>
#include <vector>

#include "hero/equip_prop_mgr.h"
#include "hero_fixture.h"
#include "items/slot.h"
#include "items/slot_list.h"

namespace hero_test {
namespace {

using zib::BagMgr;
using zib::EquipPropMgr;

// Runs each test on an open archive with the two managers at hand. The base tear-down destroys the
// bag manager, so both pointers are fetched anew for each test.
class EquipmentTest : public HeroTest {
protected:
    void SetUp() override {
        // The base set-up comes first because it creates the app and sets dc_, which openArchive
        // uses.
        HeroTest::SetUp();
        ASSERT_TRUE(openArchive());
        bags_ = BagMgr::instance();
        mgr_ = EquipPropMgr::instance();
    }

    // Sets exact balances by adding the difference to what the account holds, so the starting
    // amounts of a new archive don't matter; the difference may be negative.
    void setWallet(int money, int cash) {
        ASSERT_TRUE(account_->addMoney(money - account_->getMoney(), 0, false));
        ASSERT_TRUE(account_->addCash(cash - account_->getCash(), 0, false));
    }

    zib::Slot* give(int id) {
        // addItem answers with a slot id, 0 when nothing was added, and the id is turned into the
        // slot that the managers take.
        const int slotId = bags_->addItem(id, 1, -1, true);
        return slotId ? bags_->getSlotById(id, slotId) : nullptr;
    }

    // Gives the weapon and wears it; its worn position.
    zib::EquipSlot* wearSword() {
        zib::Slot* slot = give(100001);
        if (!slot || !bags_->placeEquip(slot)) return nullptr;
        // Position 0 is the weapon's. Callers get the position, not the bag slot, because strength
        // and sockets are reached through it.
        return bags_->getMatchEquipSlot(0);
    }

    zib::DiamondSlot* socket(zib::EquipSlot* worn, size_t i) {
        return worn && worn->getItem() ? worn->getItem()->getSockets().at(i) : nullptr;
    }

    // Counts occupied slots, which equals the number of gems here because each ruby takes its own
    // slot.
    int gemsInBag() const { return bags_->bag(zib::BAG_DIAMOND)->getNum(); }

    BagMgr* bags_ = nullptr;
    EquipPropMgr* mgr_ = nullptr;
};

TEST_F(EquipmentTest, FinalPowerWithStrengthAndAGemMatchesAHandComputedValueAfterAReopen) {
    // Level 1 needs 100 experience and level 2 needs 200, so 300 lands exactly on level 3.
    hero()->addExp(300, false);  // level 3
    setWallet(10000, 1);
    zib::EquipSlot* sword = wearSword();
    ASSERT_NE(sword, nullptr);
    // Four steps would reach level 5, past hero level + 1.
    EXPECT_FALSE(mgr_->equipStrength(sword->getItem(), 4));
    EXPECT_EQ(app_->countLog("prompt tip: Hero level too low"), 1u);
    EXPECT_EQ(account_->getMoney(), 10000);
    EXPECT_EQ(sword->getStrengthLevel(), 1);
    // The steps from 1 and 2 cost 100 and 200 gold, and the second takes the one diamond in the
    // wallet.
    ASSERT_TRUE(mgr_->equipStrength(sword->getItem(), 2));
    EXPECT_EQ(sword->getStrengthLevel(), 3);
    EXPECT_EQ(account_->getMoney(), 10000 - 300);
    EXPECT_EQ(account_->getCash(), 0);
    // The total over the six positions: five at level 1 and this one at 3.
    EXPECT_EQ(zib::AchievementManager::instance().getAchieveData(5)->value, 8);

    zib::Slot* ruby = give(300001);
    ASSERT_TRUE(mgr_->equipSetDiamond(socket(sword, 0), ruby, true));
    EXPECT_EQ(gemsInBag(), 0);

    // Growth at level 3, the sword's 30 attack and two strengthen gains of 3,
    // the ruby's 5 attack and 1 crit (level 1: no strength gain).
    const int atk = growthAtk(3) + 30 + 2 * 3 + 5;
    const int def = growthDef(3);
    const int hp = growthHp(3);
    const int crit = 5 + 1;
    const int want = 2 * (atk + 2 * def) + hp + 20 * crit;
    // By hand: attack 56 + 30 + 6 + 5 = 97, defence 21, hp 960, crit 6, so 2 * (97 + 42) + 960 +
    // 120 = 1358. The literal catches a change in the fixture's figures before the hero is blamed.
    ASSERT_EQ(want, 1358);
    EXPECT_EQ(hero()->power(), want);

    reopen();
    // Looked up again, since opening the archive loads the worn positions anew and the earlier
    // pointer may be stale.
    sword = bags_->getMatchEquipSlot(0);
    ASSERT_NE(sword, nullptr);
    EXPECT_EQ(sword->getStrengthLevel(), 3);
    ASSERT_NE(socket(sword, 0), nullptr);
    EXPECT_NE(socket(sword, 0)->getItem(), nullptr);
    EXPECT_EQ(hero()->power(), want);
    EXPECT_EQ(mgr_->getWeaponSkill(5), 0);
}

TEST_F(EquipmentTest, FeedingStopsAtTheFirstMaterialThatCannotBePaidAndRefusesBadLists) {
    zib::Slot* target = give(300001);
    zib::Slot* m1 = give(300001);
    zib::Slot* m2 = give(300001);
    zib::Slot* m3 = give(300001);
    ASSERT_TRUE(target && m1 && m2 && m3);
    setWallet(2500, 0);

    // A bad list is refused whole, before any payment: gold and all four gems are still there
    // afterwards.
    EXPECT_FALSE(mgr_->equipDiamondStrength(target, {m1, m1})) << "the same slot twice";
    EXPECT_FALSE(mgr_->equipDiamondStrength(target, {m1, target})) << "the target itself";
    EXPECT_EQ(account_->getMoney(), 2500);
    EXPECT_EQ(gemsInBag(), 4);

    // 1000 gold each: two are paid, the third finds 500 left.
    EXPECT_TRUE(mgr_->equipDiamondStrength(target, {m1, m2, m3}));
    EXPECT_EQ(account_->getMoney(), 500);
    EXPECT_EQ(gemsInBag(), 2);
    auto* gem = zib::Item::toDiamondItem(target->getItem());
    ASSERT_NE(gem, nullptr);
    // The gem's own 10 plus 10 from each of the two paid materials.
    EXPECT_EQ(gem->getExp(), 30);
    // The slot of the unpaid material stays valid; those of m1 and m2 must not be used after the
    // call.
    EXPECT_TRUE(bags_->bag(zib::BAG_DIAMOND)->contains(m3));
    EXPECT_EQ(app_->countLog("prompt tip: Gems fed"), 1u);
}

TEST_F(EquipmentTest, SocketsSwapGemsAndAnEmptySocketHasNothingToGive) {
    zib::EquipSlot* sword = wearSword();
    ASSERT_NE(sword, nullptr);
    // A null slot means taking the gem out, which fails on an empty socket.
    EXPECT_FALSE(mgr_->equipSetDiamond(socket(sword, 0), nullptr, true));
    zib::Slot* first = give(300001);
    zib::Slot* second = give(300001);
    ASSERT_TRUE(mgr_->equipSetDiamond(socket(sword, 0), first, true));
    EXPECT_EQ(gemsInBag(), 1);
    // Kept for comparing addresses only, to show that the socket holds another gem after the swap.
    zib::DiamondItem* firstGem = socket(sword, 0)->getItem();
    ASSERT_TRUE(mgr_->equipSetDiamond(socket(sword, 0), second, true));
    EXPECT_EQ(gemsInBag(), 1) << "the old gem went back";
    EXPECT_NE(socket(sword, 0)->getItem(), firstGem);
    EXPECT_TRUE(mgr_->equipSetDiamond(socket(sword, 0), nullptr, true));
    EXPECT_EQ(gemsInBag(), 2);
    EXPECT_EQ(socket(sword, 0)->getItem(), nullptr);
}

TEST_F(EquipmentTest, DecomposingAWornEquipmentEmptiesThePositionAndKeepsItsGems) {
    zib::EquipSlot* sword = wearSword();
    ASSERT_NE(sword, nullptr);
    ASSERT_TRUE(mgr_->equipSetDiamond(socket(sword, 0), give(300001), true));
    const int before = hero()->power();
    // The result is the number of equipments decomposed. The ruby must reach the bag before its
    // sword disappears, and the hero's power drops within the same call.
    EXPECT_EQ(mgr_->equipDecompose(sword, true), 1);
    EXPECT_EQ(sword->getItem(), nullptr);
    EXPECT_EQ(gemsInBag(), 1);
    EXPECT_EQ(bags_->getItemNum(200001), 3);
    EXPECT_LT(hero()->power(), before);
    // The text joins language row 40 with row 500, whose {item} and {num} become Ore and 3.
    EXPECT_EQ(app_->countLog("prompt tip: Decomposed: Ore x3"), 1u);

    // A draw that gives nothing leaves the equipment where it is.
    zib::Slot* charm = give(100003);
    EXPECT_EQ(mgr_->equipDecompose(charm, true), 0);
    EXPECT_EQ(bags_->getItemNum(100003), 1);
    EXPECT_EQ(mgr_->equipDecompose(nullptr, true), 0);
}

TEST_F(EquipmentTest, QuickDecompositionTakesOnlyTheChosenColours) {
    ASSERT_NE(give(100001), nullptr);  // colour 2
    ASSERT_NE(give(100002), nullptr);  // colour 3
    // Entry i of the list stands for colour i + 1, so {false, true} picks colour 2 and leaves the
    // cap of colour 3.
    EXPECT_TRUE(mgr_->quickDecompose({false, true}, true));
    EXPECT_EQ(bags_->getItemNum(100001), 0);
    EXPECT_EQ(bags_->getItemNum(100002), 1);
    EXPECT_EQ(bags_->getItemNum(200001), 3);
    EXPECT_FALSE(mgr_->quickDecompose({false, true}, true)) << "nothing left of colour 2";
}

TEST_F(EquipmentTest, DecompositionKeepsAnEquipmentWhoseRewardsTheBagCannotTake) {
    ASSERT_NE(give(100001), nullptr);
    zib::Slot* amulet = give(100004);
    ASSERT_NE(amulet, nullptr);
    app_->clearLog();
    // The amulet's draw gives item 200404, which has no row, so no bag accepts it and the prompt
    // speaks of a full bag although there is room. The equipment must not be lost for rewards that
    // cannot be handed over.
    EXPECT_EQ(mgr_->equipDecompose(amulet, true), 0);
    EXPECT_EQ(bags_->getItemNum(100004), 1);
    EXPECT_EQ(app_->countLog("prompt tip: The bag is full"), 1u);

    // The quick walk takes what it can give and keeps the rest.
    EXPECT_TRUE(mgr_->quickDecompose({false, true}, true));
    EXPECT_EQ(bags_->getItemNum(100001), 0);
    EXPECT_EQ(bags_->getItemNum(200001), 3);
    EXPECT_EQ(bags_->getItemNum(100004), 1);
    // One prompt from the direct attempt and one from the quick walk, which meets the amulet
    // again.
    EXPECT_EQ(app_->countLog("prompt tip: The bag is full"), 2u);
    EXPECT_FALSE(mgr_->quickDecompose({false, true}, true)) << "only the amulet is left";
    EXPECT_EQ(bags_->getItemNum(100004), 1);
}

// An empty list counts as success here, prompt included, although validFeedList refuses one. A
// missing target is still refused.
TEST_F(EquipmentTest, FeedingNothingLeavesTheGemAsItIs) {
    zib::Slot* target = give(300001);
    ASSERT_NE(target, nullptr);
    setWallet(2500, 0);
    const int exp = zib::Item::toDiamondItem(target->getItem())->getExp();
    EXPECT_TRUE(mgr_->equipDiamondStrength(target, {}));
    EXPECT_EQ(app_->countLog("prompt tip: Gems fed"), 1u);
    EXPECT_EQ(zib::Item::toDiamondItem(target->getItem())->getExp(), exp);
    EXPECT_EQ(account_->getMoney(), 2500);
    EXPECT_FALSE(mgr_->equipDiamondStrength(nullptr, {})) << "no gem to feed";
}

}  // namespace
}  // namespace hero_test
