// The bag manager over an opened archive: giving, room, wearing, the magic
// bar, sales, the delayed bag rewrite and a lossless reload.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <climits>
#include <map>
#include <string>
#include <vector>

#include <rapidjson/document.h>

#include "account/global_info.h"
#include "engine/core/scene.h"
#include "engine/input/event_hub.h"
#include "gui/action_caster.h"
#include "hero/char_info.h"
#include "items/bag_mgr.h"
#include "items/item_factory.h"
#include "save/save_fixture.h"
#include "support/item_tables.h"
#include "unit/player.h"

namespace {

using namespace zib;
using ::testing::HasSubstr;
using ::testing::Not;

// Adds to the save fixture what the bag manager works with: item tables, a selected hero, a wallet
// and a running scene. Tests read results from three places: the live slots, the cached documents
// through docText, and the prompt log.
class Bags : public save_test::SaveTest {
protected:
    void SetUp() override {
        SaveTest::SetUp();
        bagtest::installItemTables();
        ASSERT_TRUE(openArchive());
        // The hero comes before init, because loading the special bag applies its boosts to the
        // selected hero.
        renewHero();
        mgr_ = BagMgr::instance();
        mgr_->init();
        wallet_ = GlobalInfo::create();
        ASSERT_NE(wallet_, nullptr);
        // This reference is the fixture's own and is given back in TearDown.
        wallet_->retain();
        GameContext::globalInfo = wallet_;
        prefix_ = dc_->getJobPrefix();
        // The caster is shared by the whole process, so prompts left by an earlier test would
        // spoil the counts.
        ActionCaster::instance()->reset();
        // The delayed bag refresh runs on the current scene.
        eng::Scene* scene = eng::Scene::create();
        app_->engine().runWithScene(scene);
        app_->step(1);
        GameContext::curScene = scene;
    }

    // Global pointers are cleared before the objects behind them are released, so nothing can
    // reach a freed wallet or hero in between. The base tear-down comes last because it ends what
    // these steps still use.
    void TearDown() override {
        GameContext::curScene = nullptr;
        ActionCaster::instance()->reset();
        // Prompts are shown on the shared feedback layer.
        GameContext::releaseOverlays();
        GameContext::globalInfo = nullptr;
        if (wallet_) wallet_->release();
        dropHero();
        dc_->closeDB();
        BagMgr::destroyInstance();
        SaveTest::TearDown();
    }

    SlotList* bag(int type) { return mgr_->bag(type); }

    // A new profile of hero 0 over the open archive, selected.
    void renewHero() {
        dropHero();
        hero_ = CharInfo::create(0);
        ASSERT_NE(hero_, nullptr);
        hero_->retain();
        GameContext::charInfo = hero_;
    }
    // Does nothing harmful when there is no hero, which renewHero relies on at its first call and
    // TearDown relies on if SetUp stopped early.
    void dropHero() {
        GameContext::charInfo = nullptr;
        if (hero_) hero_->release();
        hero_ = nullptr;
    }

    // The counts of the slots of a bag holding id, in bag order.
    std::vector<int> counts(int type, int id) {
        std::vector<int> out;
        for (Slot* slot : bag(type)->getSlots())
            if (slot->getItem() && slot->getItem()->getId() == id) out.push_back(slot->getNum());
        return out;
    }

    // How many prompts of that text the feedback caster was asked for.
    static size_t prompts(const std::string& text) {
        const auto& log = ActionCaster::instance()->promptLog();
        return static_cast<size_t>(std::count(log.begin(), log.end(), text));
    }

    Slot* slotOf(int type, int slotId) { return bag(type)->getSlotById(slotId); }

    // An old sword holding two gems, in the equipment bag.
    Slot* oldSwordWithGems() {
        rapidjson::Document data;
        data.Parse(R"({"init":1,"diamond0":"300001|2|30","diamond1":"300002|1|5"})");
        EquipItem* old = ItemFactory::makeEquip(100002, &data, "");
        Slot* slot = Slot::create(old);
        bag(BAG_EQUIP)->addSlot(slot);
        return slot;
    }

    // Replaces the cached document, not the database row, so a following mgr_->init() loads
    // whatever text the test wants, broken entries included.
    void putDoc(const std::string& key, const char* text) {
        SaveDoc* doc = dc_->getCacheDoc(key);
        ASSERT_NE(doc, nullptr) << key;
        doc->Parse(text);
        ASSERT_FALSE(doc->HasParseError()) << text;
    }

    BagMgr* mgr_ = nullptr;
    GlobalInfo* wallet_ = nullptr;
    CharInfo* hero_ = nullptr;
    std::string prefix_;
};

TEST_F(Bags, Giving25OfAStackOf10FillsThePartialStackThenNewSlots) {
    // The result is the id of the last slot filled, here the one holding the remaining 5, even
    // though the variable is called first.
    const int first = mgr_->addItem(200001, 25);
    EXPECT_EQ(counts(BAG_ITEM, 200001), (std::vector<int>{10, 10, 5}));
    EXPECT_EQ(first, bag(BAG_ITEM)->getSlots()[2]->getSlotId());

    // Onto a stack of 7: 3 fill it, then new slots of 10, 10 and 2.
    mgr_->addItem(200001, 2);
    const int last = mgr_->addItem(200001, 25);
    EXPECT_EQ(counts(BAG_ITEM, 200001), (std::vector<int>{10, 10, 10, 10, 10, 2}));
    ASSERT_EQ(bag(BAG_ITEM)->getNum(), 6);
    EXPECT_EQ(last, bag(BAG_ITEM)->getSlots()[5]->getSlotId());
    EXPECT_EQ(mgr_->getItemNum(200001), 52);
}

TEST_F(Bags, CountsOfZeroOrLessAndIdsWithoutARowAddNothing) {
    ASSERT_NE(mgr_->addItem(200001, 7), 0);
    // INT_MIN is included because its negation does not fit an int, so a check that flips the sign
    // would go wrong on it.
    for (int n : {0, -1, -25, INT_MIN}) {
        EXPECT_EQ(mgr_->addItem(200001, n), 0) << n;
        EXPECT_EQ(bag(BAG_ITEM)->addItem(200001, n), 0) << n;
        EXPECT_FALSE(mgr_->canAddItem(200001, n)) << n;
    }
    EXPECT_EQ(counts(BAG_ITEM, 200001), (std::vector<int>{7}));

    app_->clearLog();
    EXPECT_EQ(mgr_->addItem(299999, 3), 0);
    EXPECT_EQ(mgr_->addItem(500001, 3), 0);  // fish ids are never items
    EXPECT_EQ(bag(BAG_ITEM)->addItem(299999, 3), 0);
    EXPECT_EQ(app_->countLog("299999 has no template row"), 2u);
    EXPECT_EQ(bag(BAG_ITEM)->getNum(), 1);
}

// The third argument switches the prompt on. The failed give of 299999 must stay silent, so the
// log holds a single text.
TEST_F(Bags, APickUpPromptNamesWhatArrived) {
    ASSERT_NE(mgr_->addItem(200001, 3, 600), 0);
    ASSERT_NE(mgr_->addItem(200001, 2), 0);  // -1: no prompt
    EXPECT_EQ(mgr_->addItem(299999, 2, 600), 0);
    EXPECT_EQ(ActionCaster::instance()->promptLog(), (std::vector<std::string>{"Got Herb x3"}));
}

// Taken literally, a stack of 0 would leave no room in any slot, so it works as 1.
TEST_F(Bags, AStackOfZeroInTheRowGivesOneItemPerSlot) {
    ASSERT_NE(mgr_->addItem(200006, 3), 0);
    EXPECT_EQ(counts(BAG_ITEM, 200006), (std::vector<int>{1, 1, 1}));
}

TEST_F(Bags, SpecialItemsStackInOneSlotAndTheirRoomIsCountedIn64Bits) {
    ASSERT_NE(mgr_->addItem(700001, 1), 0);
    ASSERT_NE(mgr_->addItem(700001, 2), 0);
    EXPECT_EQ(counts(BAG_SPECIAL, 700001), (std::vector<int>{3}));
    // Free slots x stack is far past 32 bits here.
    EXPECT_TRUE(mgr_->canAddItem(700001, INT_MAX));
    // The two requests add up to 4294967294, about twice what an int holds, so the wanted total
    // needs 64 bits as much as the room does.
    EXPECT_TRUE(bag(BAG_SPECIAL)->canAddItems({{700001, INT_MAX}, {700001, INT_MAX}}));
}

TEST_F(Bags, RoomTestsOfASmallList) {
    // Two cells: one holds 5 herbs (stack 10), one is free.
    SlotList* list = SlotList::create(2);
    ASSERT_NE(list->addItem(200001, 5), 0);
    const struct {
        int id, n;
        bool fits;
    } single[] = {
        {200001, 10, true},  {200001, 12, true},  // 10 in the free cell + 5 in the partial stack
        {200001, 15, true},  {200001, 16, false}, {200001, 0, false},
        {200001, -3, false}, {100001, 1, true},   // equipment does not stack: one per cell
        {100001, 2, false},  {299999, 1, false},  // no row
    };
    for (const auto& c : single)
        EXPECT_EQ(list->canAddItem(c.id, c.n), c.fits) << c.id << " x" << c.n;

    // Requests share the room, so order and sums matter. Six herbs and one 200002 fail: five herbs
    // fill the partial stack, the sixth takes the free cell, and nothing is left for the other
    // item. 20 and -15 would fit as a net 5, but the 20 is measured by itself. A zero count passes
    // in a list, whereas canAddItem refuses it.
    const struct {
        std::vector<ItemCfg> items;
        bool fits;
    } several[] = {
        {{{200001, 9}}, true},  // 5 into the partial stack, 4 into a new one
        {{{200001, 16}}, false},
        {{{200001, 20}, {200001, -15}}, false},  // a negative entry cancels nothing
        {{{200001, 5}, {200002, 1}}, true},
        {{{200001, 6}, {200002, 1}}, false},
        {{{200001, 0}}, true},
        {{{299999, 1}}, false},
    };
    for (size_t i = 0; i < std::size(several); ++i)
        EXPECT_EQ(list->canAddItems(several[i].items), several[i].fits) << "case " << i;

    // What the room test accepts is what adding gives.
    ASSERT_NE(list->addItem(200001, 15), 0);
    EXPECT_EQ(list->getItemNum(200001), 20);
    EXPECT_EQ(list->addItem(200001, 1), 0);  // full
    EXPECT_EQ(list->getItemNum(200001), 20);
}

TEST_F(Bags, RemovingTakesFromTheLastSlotFirst) {
    SlotList* items = bag(BAG_ITEM);
    mgr_->addItem(200001, 20);
    ASSERT_EQ(items->getNum(), 2);
    Slot* first = items->getSlots()[0];
    // The last slot gives its 10 and disappears, then the first gives 5 and keeps 5. The first
    // slot stays the same object.
    items->removeItem(200001, 15);
    ASSERT_EQ(items->getNum(), 1);
    EXPECT_EQ(items->getSlots()[0], first);
    EXPECT_EQ(first->getNum(), 5);

    // removeSlotItem is all or nothing: asking for 6 of 5 changes nothing. removeItem further down
    // takes what there is instead.
    EXPECT_FALSE(items->removeSlotItem(first, 6));
    EXPECT_FALSE(items->removeSlotItem(first, 0));
    EXPECT_FALSE(bag(BAG_DIAMOND)->removeSlotItem(first, 1));  // not of that bag
    EXPECT_EQ(first->getNum(), 5);
    EXPECT_TRUE(items->removeSlotItem(first, 5));
    EXPECT_EQ(items->getNum(), 0);

    mgr_->addItem(200001, 3);
    items->removeItem(200001, 50);  // more than there are
    EXPECT_EQ(items->getNum(), 0);
}

TEST_F(Bags, WearingOverAnEquipmentWithGemsReturnsTheGemsAndSwapsIntoTheBagSlot) {
    Slot* oldSlot = oldSwordWithGems();
    EquipItem* old = oldSlot->getItem()->toEquipItem();
    // The old sword changes holders several times below; this reference keeps it alive for the
    // checks whatever the slots let go of.
    eng::RefPtr<EquipItem> holdOld(old);
    // Into an empty position the bag slot goes.
    ASSERT_TRUE(mgr_->placeEquip(oldSlot));
    EXPECT_EQ(bag(BAG_EQUIP)->getNum(), 0);
    EXPECT_EQ(mgr_->getMatchEquipSlot(0)->getItem(), old);
    EXPECT_EQ(old->getDiamondCount(), 2);

    ActionCaster::instance()->reset();
    const int atkBefore = hero_->atk();
    Slot* swordSlot = slotOf(BAG_EQUIP, mgr_->addItem(100001, 1));
    ASSERT_NE(swordSlot, nullptr);
    EquipItem* sword = swordSlot->getItem()->toEquipItem();
    ASSERT_TRUE(mgr_->placeEquip(swordSlot));

    EXPECT_EQ(mgr_->getMatchEquipSlot(0)->getItem(), sword);
    ASSERT_EQ(bag(BAG_EQUIP)->getNum(), 1);
    // The swap happens inside the slot: the same slot object stays in the bag and holds the old
    // sword in place of the new one.
    EXPECT_EQ(bag(BAG_EQUIP)->getSlots()[0], swordSlot);
    EXPECT_EQ(swordSlot->getItem(), old);
    EXPECT_EQ(old->getDiamondCount(), 0);

    // The gems come back in socket order with the level and experience they had in the sword, and
    // a single prompt covers both.
    SlotList* gems = bag(BAG_DIAMOND);
    ASSERT_EQ(gems->getNum(), 2);
    DiamondItem* ruby = gems->getSlots()[0]->getItem()->toDiamondItem();
    DiamondItem* shard = gems->getSlots()[1]->getItem()->toDiamondItem();
    ASSERT_TRUE(ruby && shard);
    EXPECT_EQ(ruby->getId(), 300001);
    EXPECT_EQ(ruby->getLevel(), 2);
    EXPECT_EQ(ruby->getExp(), 30);
    EXPECT_FALSE(ruby->isInSocket());
    EXPECT_EQ(shard->getId(), 300002);
    EXPECT_EQ(prompts("The gems went back to the bag"), 1u);
    EXPECT_NE(hero_->atk(), atkBefore) << "the hero's properties follow the worn sword";

    // Stored at once: the worn sword, the old one in the bag, the gems.
    EXPECT_THAT(docText(prefix_ + "Equip"), HasSubstr("\"id\":100001"));
    EXPECT_THAT(docText(DataCenter::G_BAG_EQUIP), HasSubstr("\"id\":100002"));
    // The gems now belong to the gem bag's document. If the old sword's entry still named them,
    // the next load would create them twice.
    EXPECT_THAT(docText(DataCenter::G_BAG_EQUIP), Not(HasSubstr("diamond")));
    EXPECT_THAT(docText(DataCenter::G_BAG_DIAMOND),
                HasSubstr(R"({"id":300001,"num":1,"diamondData":{"level":2,"exp":30}})"));
}

// Unlike replacing a worn equipment with another, taking it off leaves its gems in their sockets,
// so no gem bag is involved.
TEST_F(Bags, TakingOffKeepsTheGemsInTheEquipment) {
    Slot* oldSlot = oldSwordWithGems();
    EquipItem* old = oldSlot->getItem()->toEquipItem();
    ASSERT_TRUE(mgr_->placeEquip(oldSlot));
    EquipSlot* worn = mgr_->getMatchEquipSlot(0);
    worn->setStrengthLevel(3);
    ASSERT_TRUE(mgr_->removeEquip(worn));
    EXPECT_EQ(worn->getItem(), nullptr);
    EXPECT_EQ(worn->getStrengthLevel(), 3);  // the level stays with the position
    ASSERT_EQ(bag(BAG_EQUIP)->getNum(), 1);
    EXPECT_EQ(bag(BAG_EQUIP)->getSlots()[0]->getItem(), old);
    EXPECT_EQ(old->getDiamondCount(), 2);
    EXPECT_TRUE(mgr_->removeEquip(worn));                         // already empty
    EXPECT_FALSE(mgr_->removeEquip(EquipSlot::create(nullptr)));  // not a worn position
}

TEST_F(Bags, FillingTheMagicBarPastItsLimit) {
    // The item passes through the bag on its way to the bar, and since all 3 fit into the cell's
    // 5, the bag ends up empty.
    ASSERT_TRUE(mgr_->addMagicItem(400001, 3, true, true, true));
    MagicSlot* cell = mgr_->getMagicSlots()[0];
    EXPECT_EQ(cell->getNum(), 3);
    EXPECT_EQ(cell->getMaxNum(), 5);
    EXPECT_EQ(bag(BAG_MAGIC)->getNum(), 0);

    // 7 more into a cell of 5 holding 3: 2 move, 5 stay in the bag.
    Slot* bagSlot = slotOf(BAG_MAGIC, mgr_->addItem(400001, 7));
    ASSERT_NE(bagSlot, nullptr);
    // A partial move counts as success even though the last argument is false; that argument
    // decides the answer only when the cell has no room at all.
    EXPECT_TRUE(mgr_->placeMagicItem(bagSlot, true, true, false));
    EXPECT_EQ(cell->getNum(), 5);
    EXPECT_EQ(cell->getRemainNum(), 0);
    EXPECT_EQ(bagSlot->getNum(), 5);

    // A full cell answers what the caller asks it to.
    EXPECT_TRUE(mgr_->placeMagicItem(bagSlot, true, true, true));
    EXPECT_FALSE(mgr_->placeMagicItem(bagSlot, true, true, false));
    EXPECT_EQ(bagSlot->getNum(), 5);

    // Three other potions take the other cells; a fifth kind finds none.
    for (int id : {400003, 400004, 400005})
        ASSERT_TRUE(mgr_->addMagicItem(id, 1, true, false, false));
    // The bar has four cells, now held by 400001, 400003, 400004 and 400005, so this kind stays in
    // the bag with its count of 2.
    ASSERT_NE(mgr_->addItem(400002, 2), 0);
    ActionCaster::instance()->reset();
    EXPECT_FALSE(mgr_->placeMagicItem(400002, true, false, true));
    EXPECT_EQ(prompts("The bar is full"), 1u);
    EXPECT_EQ(counts(BAG_MAGIC, 400002), (std::vector<int>{2}));

    // Valid indexes are 0 to 3. One bad index refuses the switch before either cell moves.
    EXPECT_FALSE(mgr_->switchMagicItem(0, 4, true));
    EXPECT_FALSE(mgr_->switchMagicItem(-1, 0, true));
    EXPECT_EQ(mgr_->getMagicSlots()[0], cell);
    // The cell objects trade places rather than their contents, so the pointer taken at index 0 is
    // found at index 3 and the stored order changes with it.
    ASSERT_TRUE(mgr_->switchMagicItem(0, 3, true));
    EXPECT_EQ(mgr_->getMagicSlots()[3], cell);
    EXPECT_THAT(docText(prefix_ + "Magic"),
                HasSubstr(R"("slots":[{"id":400005,"num":1},{"id":400003,"num":1},)"
                          R"({"id":400004,"num":1},{"id":400001,"num":5}])"));

    // Back into the bag: onto the partial stack of 5.
    ASSERT_TRUE(mgr_->removeMagicItem(cell, true));
    // The cell stays on the bar as an empty place; its 5 potions join the 5 in the bag to make one
    // full stack.
    EXPECT_EQ(cell->getItem(), nullptr);
    EXPECT_EQ(counts(BAG_MAGIC, 400001), (std::vector<int>{10}));
    EXPECT_TRUE(mgr_->removeMagicItem(cell, true));  // empty already
    EXPECT_FALSE(mgr_->removeMagicItem(MagicSlot::create(nullptr, 0), true));
    EXPECT_FALSE(mgr_->addMagicItem(200001, 1, true, false, false));  // no magic item
}

TEST_F(Bags, UsingTheLastItemOfABarCellEmptiesIt) {
    ASSERT_TRUE(mgr_->addMagicItem(400001, 1, true, false, true));
    MagicSlot* cell = mgr_->getMagicSlots()[0];
    EXPECT_EQ(cell->useItem(), 0);  // no battle hero to use it: nothing changes
    EXPECT_EQ(cell->getNum(), 1);
    // This player lives on the test's stack, so the hero's pointer to it has to be cleared before
    // the test returns; the hero itself lasts until TearDown.
    Player battleHero;
    hero_->player = &battleHero;
    EXPECT_EQ(cell->useItem(), 1);
    EXPECT_EQ(cell->getItem(), nullptr);
    // The qualified call reads the value kept by the base class, past whatever MagicSlot answers
    // for an empty cell.
    EXPECT_EQ(cell->Slot::getMaxNum(), 5);  // kept until a new item is set
    EXPECT_EQ(cell->useItem(), 0);
    // Empty cells are written as empty objects, which keeps the place of each cell when the bar is
    // loaded.
    EXPECT_THAT(docText(prefix_ + "Magic"), HasSubstr(R"("slots":[{},{},{},{}])"));
    hero_->player = nullptr;
}

TEST_F(Bags, OneDelayedRewriteOneSecondAfterTheFirstChange) {
    const std::string before = docText(DataCenter::G_BAG);
    eng::Scheduler& root = app_->engine().scheduler();
    // Timers that already run are counted first, so the checks see just the one that the bag adds.
    const size_t timers = root.timerCount();

    ASSERT_NE(mgr_->addItem(200001, 3), 0);
    EXPECT_TRUE(GameContext::isWaitingFlush_);
    EXPECT_EQ(root.timerCount(), timers + 1);
    app_->advance(0.5);
    ASSERT_NE(mgr_->addItem(200002, 4), 0);
    EXPECT_EQ(root.timerCount(), timers + 1);  // still the one refresh
    EXPECT_EQ(docText(DataCenter::G_BAG), before);

    // Now 1.1 seconds after the first change but only 0.6 after the second, so the rewrite shows
    // that later changes do not restart the wait.
    app_->advance(0.6);
    EXPECT_FALSE(GameContext::isWaitingFlush_);
    EXPECT_EQ(root.timerCount(), timers);
    EXPECT_THAT(docText(DataCenter::G_BAG),
                HasSubstr(R"("slots":[{"id":200001,"num":3},{"id":200002,"num":4}])"));
    EXPECT_FALSE(mgr_->getBagFlushState(BAG_ITEM));
    // The delayed step rewrites the cached document and leaves it marked as dirty; reaching the
    // database is a separate step.
    EXPECT_EQ(dc_->getDirtyMap().count(DataCenter::G_BAG), 1u);

    // Special items are permanent: their bag is rewritten at once.
    ASSERT_NE(mgr_->addItem(700001, 2), 0);
    EXPECT_THAT(docText(DataCenter::G_BAG_SPECAIL), HasSubstr(R"({"id":700001,"num":2})"));
    EXPECT_FALSE(GameContext::isWaitingFlush_);
}

TEST_F(Bags, SpecialBoostsApplyWhenGivenAndAgainAtEveryLoad) {
    // Brings the properties up to date before the starting hp is read, so the later difference of
    // 50 comes from the boost alone.
    hero_->updateProp(false);
    const int maxHp = hero_->maxHp();
    ASSERT_NE(mgr_->addItem(700001, 2), 0);
    EXPECT_EQ(hero_->getAddedProps().atk, 20);
    EXPECT_EQ(hero_->getAddedProps().maxHp, 50);
    EXPECT_EQ(hero_->maxHp(), maxHp + 50) << "recomputed with the boost";
    // The boosts live in the hero object and are not carried over to the new profile; init has to
    // apply them again from the stored special bag. Two items giving 20 attack and 50 hp means 10
    // and 25 each.
    renewHero();
    mgr_->init();
    EXPECT_EQ(hero_->getAddedProps().atk, 20);
    EXPECT_EQ(hero_->getAddedProps().maxHp, 50);
}

TEST_F(Bags, ItemsUsedOnPickUpAreNotStored) {
    // A gold pouch pays its count in gold.
    const int money = wallet_->getMoney();
    // The 1 is no slot id, as nothing is stored; it tells the caller that the item was accepted.
    EXPECT_EQ(mgr_->addItem(200005, 3), 1);
    EXPECT_EQ(wallet_->getMoney(), money + 3);
    EXPECT_TRUE(mgr_->canAddItem(200005, 3));
    EXPECT_EQ(bag(BAG_ITEM)->getNum(), 0);
}

TEST_F(Bags, SellingChecksEverythingBeforeTakingTheItems) {
    Slot* herbs = slotOf(BAG_ITEM, mgr_->addItem(200001, 8));
    Slot* keepsake = slotOf(BAG_ITEM, mgr_->addItem(200007, 1));
    ASSERT_TRUE(herbs && keepsake);
    const int money = wallet_->getMoney();
    int updates = 0;
    app_->engine().eventHub().addCustom(
        "Update_Money", [&](eng::EventCustom*) { ++updates; }, this);

    // Refused in turn: a count of zero, more than the slot holds, an item without a price and a
    // sale without a wallet. None of them may touch the items, the gold or the listeners.
    EXPECT_FALSE(mgr_->sellBagItem(herbs, 0, false, true));
    EXPECT_FALSE(mgr_->sellBagItem(herbs, 9, false, true));
    EXPECT_FALSE(mgr_->sellBagItem(keepsake, 1, false, true));  // no "sellGold"
    GameContext::globalInfo = nullptr;
    EXPECT_FALSE(mgr_->sellBagItem(herbs, 8, false, true));  // nobody to pay
    // Put back at once, because the successful sale below pays into it and TearDown expects it.
    GameContext::globalInfo = wallet_;
    EXPECT_EQ(herbs->getNum(), 8);
    EXPECT_EQ(wallet_->getMoney(), money);
    EXPECT_EQ(updates, 0);

    ActionCaster::instance()->reset();
    EXPECT_TRUE(mgr_->sellBagItem(herbs, 8, true, true));
    EXPECT_EQ(counts(BAG_ITEM, 200001), std::vector<int>{});
    // Eight herbs at 5 gold each.
    EXPECT_EQ(wallet_->getMoney(), money + 40);
    EXPECT_EQ(prompts("Sold for 40 gold (|0|)"), 1u);
    EXPECT_EQ(updates, 1);
    // A sale is stored right away instead of waiting for the delayed rewrite, so the paid-for
    // herbs cannot come back on a reload.
    EXPECT_THAT(docText(DataCenter::G_BAG), Not(HasSubstr("200001")));
    // The listener refers to the local counter, so it must be gone before the test returns.
    app_->engine().eventHub().removeCustom("Update_Money", this);
}

TEST_F(Bags, QuickSaleSellsTheChosenColoursOnly) {
    mgr_->addItem(200001, 3);  // colour 1, 5 each
    mgr_->addItem(200004, 2);  // colour 2
    mgr_->addItem(200002, 4);  // colour 3, 7 each
    mgr_->addItem(200003, 1);  // colour 4: the list has no entry for it
    mgr_->addItem(200007, 1);  // colour 1, cannot be sold
    const int money = wallet_->getMoney();
    ActionCaster::instance()->reset();
    // Colours 1 and 3 are chosen: 3 herbs at 5 and 4 of 200002 at 7 make 15 + 28 = 43. A colour
    // past the end of the list counts as not chosen.
    ASSERT_TRUE(mgr_->quickSell(BAG_ITEM, {true, false, true}, true));
    EXPECT_EQ(wallet_->getMoney(), money + 43);
    EXPECT_EQ(prompts("Sold for {num} gold (43)"), 1u);
    std::vector<int> left;
    for (Slot* slot : bag(BAG_ITEM)->getSlots()) left.push_back(slot->getItem()->getId());
    EXPECT_EQ(left, (std::vector<int>{200004, 200003, 200007}));
    EXPECT_THAT(docText(DataCenter::G_BAG), Not(HasSubstr("200002")));

    // The keepsake still has a chosen colour, but without a price it does not count as something
    // to sell.
    EXPECT_FALSE(mgr_->quickSell(BAG_ITEM, {true, false, true}, true));  // nothing left to sell
    EXPECT_EQ(wallet_->getMoney(), money + 43);
}

TEST_F(Bags, LoadingDropsEntriesThatCannotBeItems) {
    // The bag is given, in order, a good entry, an equipment, an id without a row, counts of zero
    // and below, a bare string and a null id. The last entry writes its numbers as text and is
    // still accepted.
    putDoc(DataCenter::G_BAG, R"({"slots":[{"id":200001,"num":4},{"id":100001,"num":1},)"
                              R"({"id":299999,"num":2},{"id":200002,"num":0},)"
                              R"({"id":200002,"num":-3},"junk",{"id":null,"num":1},)"
                              R"({"id":"200003","num":"2"}]})");
    putDoc(prefix_ + "Equip", R"({"slots":[{"level":0,"id":300001},{"level":null},)"
                              R"({"level":5,"id":100003,"equipData":{"init":1,"skill0":"7"}}]})");
    putDoc(prefix_ + "Magic", R"({"slots":[{"id":200001,"num":2},{"id":400001,"num":-2},)"
                              R"({"id":400001,"num":2}]})");
    mgr_->init();

    std::vector<std::pair<int, int>> items;
    for (Slot* slot : bag(BAG_ITEM)->getSlots())
        items.emplace_back(slot->getItem()->getId(), slot->getNum());
    // Dropped entries leave no gap in a bag, unlike on the bar and the worn positions below, where
    // the index has a meaning.
    EXPECT_EQ(items, (std::vector<std::pair<int, int>>{{200001, 4}, {200003, 2}}));

    const auto& worn = mgr_->getEquipSlots();
    // The document lists three positions, yet six exist: missing ones are filled in empty at level
    // 1, the level that 0 and null also become. The total is therefore 5 + 5 * 1 = 10.
    ASSERT_EQ(worn.size(), 6u);
    EXPECT_EQ(worn[0]->getItem(), nullptr);
    EXPECT_EQ(worn[0]->getStrengthLevel(), 1);
    EXPECT_EQ(worn[1]->getStrengthLevel(), 1);
    ASSERT_NE(worn[2]->getItem(), nullptr);
    EXPECT_EQ(worn[2]->getStrengthLevel(), 5);
    EXPECT_EQ(worn[2]->getItem()->getSkills(), (std::vector<int>{7, 0, 0}));
    EXPECT_EQ(worn[5]->getStrengthLevel(), 1);
    EXPECT_EQ(mgr_->getTotalEquipStrengthLevel(), 10);

    const auto& bar = mgr_->getMagicSlots();
    ASSERT_EQ(bar.size(), 4u);
    EXPECT_EQ(bar[0]->getItem(), nullptr);
    EXPECT_EQ(bar[1]->getItem(), nullptr);
    // The good entry keeps index 2, because the two bad ones before it turn into empty cells
    // instead of being skipped.
    ASSERT_NE(bar[2]->getItem(), nullptr);
    EXPECT_EQ(bar[2]->getNum(), 2);
    EXPECT_EQ(bar[3]->getItem(), nullptr);
    // Loading marks nothing dirty.
    for (int t = 0; t < BagMgr::BAG_COUNT; ++t) EXPECT_FALSE(mgr_->getBagFlushState(t)) << t;
    EXPECT_FALSE(GameContext::isWaitingFlush_);
}

TEST_F(Bags, AReopenedArchiveWritesBackExactlyWhatItStored) {
    // A fixed seed makes anything the gives draw at random come out the same in each run.
    app_->engine().random().seed(7);
    mgr_->addItem(200001, 25);
    mgr_->addItem(200004, 3);
    mgr_->addItem(300001, 1);
    // Added as a ready slot because addItem has no way to ask for level 3 and 40 experience.
    bag(BAG_DIAMOND)->addSlot(Slot::create(DiamondItem::create(300001, 3, 40)));
    mgr_->addItem(100001, 1);
    mgr_->addItem(100003, 1);
    ASSERT_TRUE(mgr_->placeEquip(oldSwordWithGems()));
    mgr_->getMatchEquipSlot(0)->setStrengthLevel(4);
    mgr_->addItem(700001, 2);
    ASSERT_TRUE(mgr_->addMagicItem(400001, 4, true, false, true));
    mgr_->addItem(400002, 2);
    // Closes before the delayed rewrite had any time to run, so the rows read below also prove
    // that closing stores pending bag changes.
    dc_->closeDB();

    std::vector<std::string> keys(DataCenter::G_BAG_LIST.begin(), DataCenter::G_BAG_LIST.end());
    keys.push_back(prefix_ + "Equip");
    keys.push_back(prefix_ + "Magic");
    std::map<std::string, std::string> stored;
    {
        // Reads the rows straight from the archive, past the data centre. The enclosing block ends
        // this reader before the archive is opened again.
        save_test::RawArchive raw(archivePath());
        ASSERT_TRUE(raw.ok());
        const auto rows = raw.rows();
        for (const std::string& key : keys) stored[key] = rows.at(key);
    }
    EXPECT_THAT(stored[prefix_ + "Equip"],
                HasSubstr(R"({"level":4,"id":100002,"equipData":)"
                          R"({"diamond0":"300001|2|30","diamond1":"300002|1|5","init":1}})"));
    EXPECT_THAT(
        stored[DataCenter::G_BAG],
        HasSubstr(R"({"id":200001,"num":10},{"id":200001,"num":10},{"id":200001,"num":5})"));

    ASSERT_TRUE(openArchive());
    renewHero();
    mgr_->init();
    EXPECT_EQ(hero_->getAddedProps().atk, 20);
    EXPECT_EQ(hero_->getAddedProps().maxHp, 50);
    // Writes the documents again from the loaded bags. Without this the comparison could pass on
    // rows that nobody had rewritten.
    dc_->updateData(-1);
    dc_->closeDB();

    save_test::RawArchive raw(archivePath());
    ASSERT_TRUE(raw.ok());
    const auto rows = raw.rows();
    // Whole texts are compared, so the order of slots and of members has to survive the round trip
    // as well as the values.
    for (const std::string& key : keys) EXPECT_EQ(rows.at(key), stored[key]) << key;
}

TEST_F(Bags, WritesBeforeTheBagsAreLoadedLeaveTheStoredBagsAlone) {
    mgr_->addItem(200001, 4);
    mgr_->addMagicItem(400001, 2, true, false, true);
    dc_->updateData(-1);
    const std::string bagText = docText(DataCenter::G_BAG);
    const std::string barText = docText(prefix_ + "Magic");
    ASSERT_THAT(bagText, HasSubstr("200001"));

    // The new manager has not run init, so its bags are empty while the documents still hold
    // items. Both writes below must notice this; storing the empty bags would wipe the archive's
    // items.
    BagMgr::destroyInstance();
    mgr_ = BagMgr::instance();  // not loaded yet
    dc_->updateData(-1);
    dc_->updateCharBagSlots(true);
    EXPECT_EQ(docText(DataCenter::G_BAG), bagText);
    EXPECT_EQ(docText(prefix_ + "Magic"), barText);
}

TEST_F(Bags, LookUpsAndScreenLists) {
    Slot* herbs = slotOf(BAG_ITEM, mgr_->addItem(200001, 2));
    mgr_->addItem(200004, 1);
    EXPECT_EQ(mgr_->getSlotById(200001, herbs->getSlotId()), herbs);
    EXPECT_EQ(mgr_->getSlotById(200001, Slot::FIRST_SLOT_ID_BASE), nullptr);
    // The item id picks the bag to search, so a valid slot id paired with a gem's id finds
    // nothing.
    EXPECT_EQ(mgr_->getSlotById(300001, herbs->getSlotId()), nullptr);  // another bag
    EXPECT_EQ(mgr_->bag(herbs), bag(BAG_ITEM));
    EXPECT_EQ(mgr_->calPrice(herbs), 5);
    EXPECT_EQ(mgr_->getItemNum(500001), 0);
    EXPECT_FALSE(mgr_->canAddItem(500001, 1));

    std::vector<Slot*> fish;
    mgr_->getFishItems(fish, true, 0);
    ASSERT_EQ(fish.size(), 1u);
    EXPECT_EQ(fish[0]->getItem()->getId(), 200004);

    SlotList* gems = bag(BAG_DIAMOND);
    gems->addSlot(Slot::create(DiamondItem::create(300002, 1, 0)));   // quality 1
    gems->addSlot(Slot::create(DiamondItem::create(300001, 2, 40)));  // quality 2
    gems->addSlot(Slot::create(DiamondItem::create(300001, 2, 90)));
    std::vector<Slot*> sorted;
    // The better quality comes first. The two rubies share quality and level, so their experience
    // decides: 90 before 40, then the shard with 0.
    mgr_->getBagDiamond(sorted, false, 2);
    ASSERT_EQ(sorted.size(), 3u);
    std::vector<int> exps;
    for (Slot* s : sorted) exps.push_back(s->getItem()->toDiamondItem()->getExp());
    EXPECT_EQ(exps, (std::vector<int>{90, 40, 0}));

    std::vector<Slot*> mixed = {Slot::create(nullptr), sorted[2], sorted[1]};
    BagMgr::sortSlots(mixed, 1);
    EXPECT_EQ(mixed[0], sorted[1]);
    EXPECT_EQ(mixed[1], sorted[2]);
    EXPECT_EQ(mixed[2]->getItem(), nullptr);  // empty slots last

    // Two equipments with the same id, one worn and one in the bag, show that the flag of
    // getEquipSlot chooses where to look.
    Slot* capSlot = slotOf(BAG_EQUIP, mgr_->addItem(100003, 1));
    Slot* spare = slotOf(BAG_EQUIP, mgr_->addItem(100003, 1));
    ASSERT_TRUE(mgr_->placeEquip(capSlot));
    EXPECT_EQ(mgr_->getEquipSlot(100003, true), mgr_->getMatchEquipSlot(1));
    EXPECT_EQ(mgr_->getEquipSlot(100003, false), spare);
    std::vector<Slot*> all;
    mgr_->getAllEquip(all, false, 0);
    ASSERT_EQ(all.size(), 2u);
    // Worn equipment is listed ahead of what lies in the bag.
    EXPECT_EQ(all[0], mgr_->getMatchEquipSlot(1));
    EXPECT_EQ(all[1], spare);
    // A socket's answer follows the place of its equipment: true in a worn position, false in the
    // bag.
    EXPECT_TRUE(mgr_->getMatchEquipSlot(1)->getItem()->getSockets()[0]->isInEquipedSlot());
    EXPECT_FALSE(spare->getItem()->toEquipItem()->getSockets()[0]->isInEquipedSlot());
}

}  // namespace
