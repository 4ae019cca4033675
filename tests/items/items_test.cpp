// Items from ids and from their save form: kinds, stacks, rolled weapon
// skills and sockets, gems and their levels, type names and icons.
#include <gtest/gtest.h>

#include <climits>
#include <cstdint>
#include <memory>
#include <vector>

#include <rapidjson/document.h>

#include "engine/nodes/sprite.h"
#include "engine/render/frame_store.h"
#include "engine/render/texture.h"
#include "engine/testing/headless_app.h"
#include "items/bag_mgr.h"
#include "items/bagua_item.h"
#include "items/diamond_item.h"
#include "items/equip_item.h"
#include "items/item_factory.h"
#include "items/magic_item.h"
#include "items/slot.h"
#include "save/data_center.h"
#include "support/item_tables.h"

namespace {

using namespace zib;

// Each test gets an engine app of its own, while the item tables are installed once and stay for
// the whole process. Rows are therefore shared between the tests, and one test must not count on
// items or bags made by another.
class Items : public ::testing::Test {
protected:
    void SetUp() override {
        app_ = std::make_unique<eng_testing::HeadlessApp>();
        bagtest::installItemTables();
    }
    // The bag manager goes before the app: it is a singleton and would otherwise live on into the
    // next test. The app's teardown result is checked too, so a test can still fail here after its
    // body has passed.
    void TearDown() override {
        BagMgr::destroyInstance();
        EXPECT_EQ(app_->teardown(), 0);
    }

    // Raw draws that make the engine's intIn(0, n - 1) answer f.
    static uint32_t rawFor(uint32_t f, uint32_t n) { return f * (0xFFFFFFFFu / n); }

    // A parse error is not looked at, so a mistyped literal is not reported here. The document
    // leaves by move, since rapidjson documents cannot be copied.
    static rapidjson::Document json(const char* text) {
        rapidjson::Document d;
        d.Parse(text);
        return d;
    }

    std::unique_ptr<eng_testing::HeadlessApp> app_;
};

// A kind covers 100000 ids, so both edges of a range matter: 199999 is still equipment and 200000
// is already a normal item. INT_MAX, 2147483647, also begins with a 2 but has ten digits and must
// stay invalid, as must negative ids.
TEST_F(Items, KindFollowsTheLeadingDigitWithExactBoundaries) {
    const struct {
        int id;
        int bigType;
    } cases[] = {
        {-5, ITEM_INVALID},      {0, ITEM_INVALID},       {99999, ITEM_INVALID},
        {100000, ITEM_EQUIP},    {199999, ITEM_EQUIP},    {200000, ITEM_NORMAL},
        {299999, ITEM_NORMAL},   {300000, ITEM_DIAMOND},  {400000, ITEM_MAGIC},
        {500000, ITEM_FISH},     {599999, ITEM_FISH},     {600000, ITEM_BAGUA},
        {700000, ITEM_SPECIAL},  {799999, ITEM_SPECIAL},  {800000, ITEM_INVALID},
        {INT_MAX, ITEM_INVALID}, {INT_MIN, ITEM_INVALID},
    };
    for (const auto& c : cases) EXPECT_EQ(Item::getBigType(c.id), c.bigType) << c.id;
}

// The factory chooses the class from the id's kind, and the casts used here answer null for an
// item of another class. Null data means there is no saved form, so the items are built as new
// ones.
TEST_F(Items, FactoryBuildsTheClassOfEachKindAndNothingForFishOrMissingRows) {
    Item* herb = ItemFactory::make(200001, nullptr, "");
    ASSERT_NE(herb, nullptr);
    EXPECT_EQ(herb->getKind(), ITEM_NORMAL);
    Item* talisman = ItemFactory::make(700001, nullptr, "");
    ASSERT_NE(talisman, nullptr);
    EXPECT_EQ(talisman->getKind(), ITEM_SPECIAL);
    EXPECT_NE(Item::toEquipItem(ItemFactory::make(100001, nullptr, "")), nullptr);
    EXPECT_NE(Item::toDiamondItem(ItemFactory::make(300001, nullptr, "")), nullptr);
    EXPECT_NE(Item::toMagicItem(ItemFactory::make(400001, nullptr, "")), nullptr);
    BaguaItem* piece = Item::toBaguaItem(ItemFactory::make(600001, nullptr, ""));
    ASSERT_NE(piece, nullptr);
    EXPECT_EQ(piece->getProp(1), "0|0|0");
    EXPECT_EQ(piece->getProp(7), "");

    // Fish ids are never items, and an id without a row is none either.
    EXPECT_EQ(ItemFactory::make(500001, nullptr, ""), nullptr);
    EXPECT_TRUE(Item::getData(500001).empty());
    // 299999 lies in the range of normal items but has no row, while 800000 lies outside the
    // ranges of the kinds. Both end in the same null.
    EXPECT_EQ(ItemFactory::make(299999, nullptr, ""), nullptr);
    EXPECT_EQ(ItemFactory::make(800000, nullptr, ""), nullptr);
    EXPECT_EQ(Item::toEquipItem(herb), nullptr);
    EXPECT_EQ(Item::toEquipItem(nullptr), nullptr);
}

// The answer depends on the kind: the talisman's row has no "stack" column and still gives
// INT_MAX, while the sword, the ruby and the bagua piece give 1. The herb and the blue potion take
// the 10 from their rows.
TEST_F(Items, StackSizesByKindAndAZeroStackCountsAsOne) {
    const struct {
        int id;
        int stack;
    } cases[] = {
        {200001, 10},      {400002, 10}, {200006, 1},  // "stack" 0 in the row
        {700001, INT_MAX}, {100001, 1},  {300001, 1},
        {600001, 1},       {500001, 1},  {299999, 1},  // no row: no "stack" either
    };
    for (const auto& c : cases) EXPECT_EQ(Item::getItemStack(c.id), c.stack) << c.id;
}

TEST_F(Items, NewEquipmentRollsEachWeaponSkillFromItsDrawAndHasOneSocketPerColour) {
    // Draw 9001 has chances 5 and 7 (running totals 5, 12): f = 4 is still
    // the first skill, f = 5 the second. Draw 9002 holds one skill.
    app_->engine().random().setScript({rawFor(5, 12), rawFor(3, 4), rawFor(4, 12)});
    // The three scripted values serve skillLotto1 to skillLotto3 in that order: 5 of 12 on draw
    // 9001 gives 2002, 3 of 4 on 9002 gives 2101, and 4 of 12 on 9001 gives 2001. As a raw number
    // the first is 5 * 357913941 = 1789569705.
    EquipItem* sword = Item::toEquipItem(ItemFactory::make(100001, nullptr, ""));
    ASSERT_NE(sword, nullptr);
    // An empty script shows that the three columns each took a draw. A value left over would mean
    // that a skill was filled without rolling.
    EXPECT_EQ(app_->engine().random().scriptLeft(), 0u);
    EXPECT_EQ(sword->getSkills(), (std::vector<int>{2002, 2101, 2001}));
    EXPECT_TRUE(sword->getInitFlag());
    // The count comes from the row's colour: the sword has colour 3 and so three sockets, the cap
    // further down colour 1 and one socket. New sockets are empty and point back to their
    // equipment.
    ASSERT_EQ(sword->getSockets().size(), 3u);
    for (DiamondSlot* socket : sword->getSockets()) {
        EXPECT_EQ(socket->getItem(), nullptr);
        EXPECT_EQ(socket->getOwner(), sword);
    }

    // A row with one draw column leaves the later skills empty.
    app_->engine().random().setScript({rawFor(0, 4)});
    // The cap names only draw 9002, whose total is 4, so the scripted 0 falls on skill 2101. The
    // list still has three places, with 0 for a skill that was not rolled.
    EquipItem* cap = ItemFactory::makeEquip(100003, nullptr, "");
    ASSERT_NE(cap, nullptr);
    EXPECT_EQ(cap->getSkills(), (std::vector<int>{2101, 0, 0}));
    EXPECT_EQ(cap->getSockets().size(), 1u);

    // Built only to show its tips: no roll, no skills.
    EquipItem* shown = ItemFactory::makeEquip(100001, nullptr, "tips!s");
    // The third argument is what stops the roll here, since the same id with an empty one got
    // three skills above. The init flag stays false because nothing was rolled.
    ASSERT_NE(shown, nullptr);
    EXPECT_TRUE(shown->getSkills().empty());
    EXPECT_FALSE(shown->getInitFlag());

    // A colour past the palette does not make that many sockets.
    EquipItem* odd = ItemFactory::makeEquip(100004, nullptr, "!s");
    ASSERT_NE(odd, nullptr);
    // The row's colour is 7, so the count is cut to MAX_SOCKETS.
    EXPECT_EQ(odd->getSockets().size(), static_cast<size_t>(EquipItem::MAX_SOCKETS));
}

// The number at the end of a key is the position: "skill1" fills the second place although
// "skill0" is missing, and a missing key reads as 0 or as an empty socket. A gem is stored as id,
// level and experience, so "300001|3|40" is gem 300001 at level 3 with 40 experience. With "init"
// at 1 nothing is rolled.
TEST_F(Items, LoadedEquipmentKeepsItsSkillsAndGemsAndWritesTheSameForm) {
    rapidjson::Document data = json(R"({"skill1":"2001","diamond1":"300001|3|40","init":1})");
    EquipItem* sword = ItemFactory::makeEquip(100001, &data, "");
    ASSERT_NE(sword, nullptr);
    EXPECT_EQ(sword->getSkills(), (std::vector<int>{0, 2001, 0}));
    ASSERT_EQ(sword->getSockets().size(), 3u);
    EXPECT_EQ(sword->getSockets()[0]->getItem(), nullptr);
    DiamondItem* gem = sword->getSockets()[1]->getItem();
    ASSERT_NE(gem, nullptr);
    EXPECT_EQ(gem->getId(), 300001);
    EXPECT_EQ(gem->getLevel(), 3);
    EXPECT_EQ(gem->getExp(), 40);
    EXPECT_TRUE(gem->isInSocket());
    EXPECT_EQ(sword->getDiamondCount(), 1);

    // The way back to text runs from the item to a record and from the record to JSON. The strings
    // are compared whole, so the order of the keys and the leaving out of empty skills and sockets
    // belong to the saved form. A change to either breaks this check.
    SaveDoc doc(rapidjson::kObjectType);
    const BagItemRecord record = BagMgr::itemRecord(sword, 1);
    ASSERT_TRUE(record.equipData.has_value());
    rapidjson::Value written = DataCenter::instance()->makeEquipData(*record.equipData, doc);
    EXPECT_EQ(DataCenter::serializeJsonStr(written),
              R"({"skill1":"2001","diamond1":"300001|3|40","init":1})");
}

TEST_F(Items, EquipmentSavedWithoutInitRollsAgainUnlessItIsAWeapon) {
    rapidjson::Document data = json(R"({"skill0":"2101","diamond0":"299999|1|0"})");
    // The weapon keeps what was stored, numbers where text belongs included.
    rapidjson::Document numbers = json(R"({"skill2":2002})");
    // No "init" is stored and no draws are scripted. The sword is spared the roll by its type, and
    // the number 2002 is read just like the text "2002".
    EquipItem* weapon = ItemFactory::makeEquip(100001, &numbers, "");
    ASSERT_NE(weapon, nullptr);
    EXPECT_EQ(weapon->getSkills(), (std::vector<int>{0, 0, 2002}));

    // The helmet rolls: its stored skill is not kept; a gem id without a
    // row leaves its socket empty.
    app_->engine().random().setScript({rawFor(2, 4)});
    EquipItem* cap = ItemFactory::makeEquip(100003, &data, "");
    ASSERT_NE(cap, nullptr);
    EXPECT_EQ(cap->getSkills(), (std::vector<int>{2101, 0, 0}));
    // The stored skill and the only skill of draw 9002 are both 2101, so the list alone cannot
    // tell a roll from a load. The used-up script is what proves the roll.
    EXPECT_EQ(app_->engine().random().scriptLeft(), 0u);
    EXPECT_TRUE(cap->getInitFlag());
    EXPECT_EQ(cap->getDiamondCount(), 0);

    // Saved data does not stand in for a template row: 199999 is in the equipment range but has
    // none, so nothing is built.
    EXPECT_EQ(ItemFactory::makeEquip(199999, &data, ""), nullptr);
}

// Level 1 with experience 0 is how a new gem is recognised, and only that pair takes the 10 from
// the ruby's row. Level 0 is raised to 1 after that decision, which is why it ends with experience
// 0 and not 10.
TEST_F(Items, GemLevelAndExperienceAtCreation) {
    const struct {
        int id, level, exp;
        int wantLevel, wantExp;
    } cases[] = {
        {300001, 1, 0, 1, 10},  // a new gem carries the row's experience
        {300001, 2, 0, 2, 0},   // a stored gem keeps what it had
        {300001, 0, 0, 1, 0},   // level 0 counts as 1, without the row's exp
        {300001, -4, 7, 1, 7},  // bad saved level
        {300001, 1, 25, 1, 25},
    };
    for (const auto& c : cases) {
        DiamondItem* gem = DiamondItem::create(c.id, c.level, c.exp);
        ASSERT_NE(gem, nullptr);
        EXPECT_EQ(gem->getLevel(), c.wantLevel) << c.level << "/" << c.exp;
        EXPECT_EQ(gem->getExp(), c.wantExp) << c.level << "/" << c.exp;
    }
    // JSON nulls read as 0 for both fields, which leads to the same result as the 0 and 0 case
    // above: level 1 without the row's experience.
    rapidjson::Document stored = json(R"({"level":null,"exp":null})");
    DiamondItem* loaded = ItemFactory::makeDiamond(300001, &stored);
    ASSERT_NE(loaded, nullptr);
    EXPECT_EQ(loaded->getLevel(), 1);
    EXPECT_EQ(loaded->getExp(), 0);
}

TEST_F(Items, GemExperienceClimbsSeveralLevelsAndStopsAtTheTop) {
    // Thresholds 100, 250, 450: the top level is 4.
    DiamondItem* gem = DiamondItem::create(300002, 1, 0);
    ASSERT_NE(gem, nullptr);
    EXPECT_EQ(gem->getExp(), 0);
    EXPECT_EQ(gem->getLvMaxExp(), 100);
    // Zero and negative amounts change nothing, so experience cannot be taken away through this
    // call.
    EXPECT_EQ(gem->addExp(0), 0);
    EXPECT_EQ(gem->addExp(-50), 0);
    EXPECT_EQ(gem->getLevel(), 1);

    // Experience is kept as a running total and is not reduced by a level gained: 260 passes 100
    // and 250 but not 450, which gives level 3 in a single call. The next threshold is then 450.
    EXPECT_EQ(gem->addExp(260), 260);
    EXPECT_EQ(gem->getLevel(), 3);
    EXPECT_EQ(gem->getNextLevel(), 4);
    EXPECT_EQ(gem->getLvMaxExp(), 450);
    EXPECT_FALSE(gem->isMaxLevel());

    // 260 plus INT_MAX does not fit an int, so the total must stop at INT_MAX and not wrap to a
    // negative number. At the top level the next level and the threshold stay at 4 and 450.
    gem->addExp(INT_MAX);
    EXPECT_EQ(gem->getLevel(), 4);
    EXPECT_EQ(gem->getExp(), INT_MAX);
    EXPECT_TRUE(gem->isMaxLevel());
    EXPECT_EQ(gem->getNextLevel(), 4);
    EXPECT_EQ(gem->getLvMaxExp(), 450);
    EXPECT_EQ(gem->getMaxExp(), 450);

    // Each level above 1 adds the row's strength gains once.
    DiamondItem* ruby = DiamondItem::create(300001, 3, 0);
    // Level 3 is two steps above 1, so attack gains 2 * 2 = 4 and the critical rate 2 * 1 = 2.
    // getProp() holds the row's own attack of 5 without these gains.
    EXPECT_EQ(ruby->getStrengthProp().atk, 4);
    EXPECT_EQ(ruby->getStrengthProp().crtRate, 2);
    EXPECT_EQ(ruby->getProp().atk, 5);
    EXPECT_EQ(DiamondItem::getStrengthProp(300001, 1).atk, 0);
}

// The names are texts of the language table, chosen by class and row type: 21 for type 1
// equipment, 22 for type 2, 27 for a plain item and 98 for type 15. Gems and equipment of type 8
// give an empty string.
TEST_F(Items, TypeNamesByClassAndRowType) {
    EXPECT_EQ(ItemFactory::make(200008, nullptr, "")->getTypeName(), "Pet");  // "type" 15
    EXPECT_EQ(ItemFactory::make(200001, nullptr, "")->getTypeName(), "Item");
    EXPECT_EQ(ItemFactory::makeEquip(100001, nullptr, "!s")->getTypeName(), "Weapon");
    EXPECT_EQ(ItemFactory::makeEquip(100003, nullptr, "!s")->getTypeName(), "Helmet");
    EXPECT_EQ(ItemFactory::makeEquip(100004, nullptr, "!s")->getTypeName(), "");  // "type" 8
    EXPECT_EQ(ItemFactory::make(300001, nullptr, "")->getTypeName(), "");
    EXPECT_EQ(Item::getColorName(1), "Green");
    EXPECT_EQ(Item::getProfName(0), "Any job");
}

TEST_F(Items, RowQueriesAndWhatSells) {
    Item* scroll = ItemFactory::make(200008, nullptr, "");
    // The row holds "type" 15, and getType() answers one less. Code that compares types must know
    // which of the two numberings it has.
    EXPECT_EQ(scroll->getType(), 14);
    EXPECT_EQ(scroll->getQuality(), 5);  // has "quality"
    Item* herb = ItemFactory::make(200001, nullptr, "");
    EXPECT_EQ(herb->getQuality(), 1);  // falls back to the colour
    EXPECT_EQ(herb->getName(), "Herb");
    EXPECT_TRUE(herb->canSell());
    EXPECT_FALSE(ItemFactory::make(200007, nullptr, "")->canSell());  // no "sellGold"
    EXPECT_TRUE(herb->canPlace());
    EXPECT_EQ(Item::getColor4B(3).b, 255);
    EXPECT_EQ(Item::getColor3B(9).r, Item::getColor3B(5).r);  // clamped into the palette
    EquipItem* sword = ItemFactory::makeEquip(100001, nullptr, "!s");
    EXPECT_EQ(sword->getProp().atk, 30);
    EXPECT_EQ(EquipItem::getStrengthProp(100001).atk, 3);
    EXPECT_EQ(MagicItem::getMaxNum(400002), 3);
    // An id without a row gives 0 and no error.
    EXPECT_EQ(MagicItem::getMaxNum(299999), 0);
}

// An icon is looked up by the frame name made from the row's "icon", which these tables set to the
// item's own id. Only the three frames added here exist, so the test decides which lookups fail.
TEST_F(Items, IconsFallBackAndAreFittedAndBacksStopAtColourFour) {
    eng::FrameStore& frames = app_->engine().frames();
    eng::Texture* texture = eng::Texture::create(256, 64);
    frames.addFrame(eng::SpriteFrame::create(texture, {0, 0, 140, 40}), "Icon/200001.png");
    frames.addFrame(eng::SpriteFrame::create(texture, {0, 0, 50, 50}), "Icon/23.png");
    frames.addFrame(eng::SpriteFrame::create(texture, {0, 0, 10, 10}), "Common/ditu1_4.png");

    eng::Sprite* icon = Item::getIcon(200001);
    ASSERT_NE(icon->spriteFrame(), nullptr);
    EXPECT_EQ(icon->spriteFrame()->name(), "Icon/200001.png");
    EXPECT_FLOAT_EQ(icon->scaleX(), 0.5f);  // 140 points wide, fitted to 70

    // There is no frame for 200002, so the shared picture 23 is used. At 50 points it is below the
    // limit of 70 and keeps its scale, so fitting shrinks pictures but does not enlarge them.
    eng::Sprite* fallback = ItemFactory::make(200002, nullptr, "")->getIcon();
    ASSERT_NE(fallback->spriteFrame(), nullptr);
    EXPECT_EQ(fallback->spriteFrame()->name(), "Icon/23.png");
    EXPECT_FLOAT_EQ(fallback->scaleX(), 1.0f);

    // The talisman is colour 4, the odd equipment colour 7: one frame.
    EXPECT_EQ(Item::getBack(700001)->spriteFrame()->name(), "Common/ditu1_4.png");
    EXPECT_EQ(Item::getBack(100004)->spriteFrame()->name(), "Common/ditu1_4.png");
    frames.removeAll();
}

// Different slot classes draw from one counter, which is why the ids follow each other across the
// three calls. Only the lower bound and the steps are checked, so the test does not depend on how
// many slots were made before it.
TEST_F(Items, SlotIdsAreUniqueAndAscendFromAbove10000) {
    Slot* a = Slot::create(nullptr);
    Slot* b = EquipSlot::create(nullptr);
    Slot* c = MagicSlot::create(nullptr, 0);
    EXPECT_GT(a->getSlotId(), Slot::FIRST_SLOT_ID_BASE);
    EXPECT_EQ(b->getSlotId(), a->getSlotId() + 1);
    EXPECT_EQ(c->getSlotId(), b->getSlotId() + 1);
    EXPECT_TRUE(b->isEquipSlot());
    EXPECT_EQ(c->toEquipSlot(), nullptr);
    // A gem socket cannot be made without its owner, so null comes back.
    EXPECT_EQ(DiamondSlot::create(nullptr, nullptr), nullptr);
}

TEST_F(Items, ASocketTakesOverTheGemHandedToItAndReleasesTheOldOne) {
    EquipItem* sword = ItemFactory::makeEquip(100001, nullptr, "!s");
    DiamondSlot* socket = sword->getSockets()[0];
    DiamondItem* first = DiamondItem::create(300001, 1, 0);
    DiamondItem* second = DiamondItem::create(300001, 2, 0);
    // This handle keeps the first gem alive after the socket lets go of it; without it the later
    // checks would lean on the autorelease pool alone.
    eng::RefPtr<DiamondItem> watchFirst(first);
    // setItem() takes over a reference and does not add one, so the caller has to retain first.
    // For the first gem the count goes from 1 at creation to 2 with the handle and 3 here, then
    // back to 2 when the second gem replaces it.
    first->retain();  // handed over to the socket
    socket->setItem(first);
    EXPECT_TRUE(first->isInSocket());
    second->retain();
    socket->setItem(second);
    EXPECT_FALSE(first->isInSocket());
    EXPECT_TRUE(second->isInSocket());
    EXPECT_EQ(socket->getItem(), second);
    // The first gem is held only by the autorelease pool and our handle now.
    EXPECT_EQ(first->refCount(), 2);
}

}  // namespace
