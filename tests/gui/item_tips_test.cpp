// The item tips: one tips or a comparison beside the worn equipment; the
// lines of properties, gems and weapon skills; wearing and taking off (the
// weapon shown follows only a done change); selling a stack, one, a rare
// one, once; strengthening, decomposing, the gem and magic-item actions; the
// ways tips close.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "account/global_info.h"
#include "app/visible_rect.h"
#include "engine/nodes/label.h"
#include "engine/ui/button.h"
#include "engine/ui/lookup.h"
#include "engine/ui/picture.h"
#include "engine/ui/scroll_pane.h"
#include "engine/ui/text.h"
#include "gui/alert_panel.h"
#include "gui/cast_layer.h"
#include "gui/item_tips_ui.h"
#include "gui/layout_widget.h"
#include "gui/select_sell_pop.h"
#include "gui/slot_ui.h"
#include "gui/step_slider.h"
#include "hero/char_info.h"
#include "items/diamond_item.h"
#include "items/equip_item.h"
#include "items/item_factory.h"
#include "screens/hero/equip_strengthen_panel.h"
#include "support/item_run.h"

namespace {

using zib::BaseTipsUI;
using zib::GameContext;
using zib::ItemTipsUI;
using zib::Slot;

// Opens tips for slots filled by the ItemRun helpers and finds their widgets by name in the loaded
// layout. The answers given to the tips' owner are collected in heard_, so a test can tell a
// confirmed close, a cancelled one and one that says nothing.
class Tips : public gui_test::ItemRun {
protected:
    // Opens the tips and lets them settle; the owner's answers are kept.
    ItemTipsUI* open(Slot* slot, bool own = true, bool animated = false, bool embedded = false) {
        // The callback captures the fixture, so each answer lands in heard_ in the order it was
        // given.
        ItemTipsUI* tips = ItemTipsUI::open(
            slot, own, [this](Slot* s) { heard_.push_back(s); }, animated, embedded);
        // The opening slide is over by 0.35 s, so a tap that follows meets the widgets in their
        // final places.
        app().advance(0.35);
        return tips;
    }
    template <class T = eng::ui::Widget>
    static T* in(const ItemTipsUI* tips, const std::string& name) {
        return tips ? eng::ui::findByName<T>(tips->layoutRoot(), name) : nullptr;
    }
    static std::string textOf(const ItemTipsUI* tips, const std::string& name) {
        auto* text = in<eng::ui::Text>(tips, name);
        return text ? text->string() : "<none>";
    }
    // A widget the layout lacks also counts as not shown, so a false result does not prove that
    // the widget exists.
    static bool shown(const ItemTipsUI* tips, const std::string& name) {
        eng::ui::Widget* w = in(tips, name);
        return w && w->isVisible();
    }
    size_t tipsOnLayer() { return tipsLayer()->childCount(); }
    eng::Vec2 origin() const { return VisibleRect::getVisibleRect().origin; }

    // One entry per answer: the slot for a confirmed close, nullptr for a cancel. An action that
    // tells the owner nothing leaves it unchanged.
    std::vector<Slot*> heard_;
};

TEST_F(Tips, ABagSwordBesideAWornOneSlidesInToEitherSide) {
    // The worn sword has to be in place before the bag's sword is opened, since the worn position
    // decides whether a comparison appears.
    ASSERT_NE(wear(101001), nullptr);
    Slot* sword = give(101002);
    // The tips are opened directly and not through open(), whose 0.35 s would carry both panels
    // past the starting positions checked below.
    ItemTipsUI* main = ItemTipsUI::open(sword, true, nullptr, true, false);
    ASSERT_NE(main, nullptr);
    auto* compare = dynamic_cast<ItemTipsUI*>(tipsLayer()->getChildByTag(BaseTipsUI::TAG_COMPARE));
    ASSERT_NE(compare, nullptr);
    EXPECT_EQ(tipsLayer()->getChildByTag(BaseTipsUI::TAG_MAIN), main);
    EXPECT_EQ(main->localZOrder(), 1);
    EXPECT_EQ(compare->localZOrder(), 2);
    // Both start outside their final places and move towards the middle: the main tips from x 530
    // to 145, the comparison from -370 to -145.
    EXPECT_EQ(main->position(), origin() + eng::Vec2(530, 0));
    EXPECT_EQ(compare->position(), origin() + eng::Vec2(-370, 0));
    EXPECT_FALSE(compare->isTouchEnabled());
    EXPECT_FALSE(compare->isOwnItem());
    // An animated close was asked for in the call, but the comparison overrides it.
    EXPECT_FALSE(main->isAnimatedClose()) << "a comparison closes at once";
    app().advance(0.32);
    EXPECT_EQ(main->position(), origin() + eng::Vec2(145, 0));
    EXPECT_EQ(compare->position(), origin() + eng::Vec2(-145, 0));
    EXPECT_EQ(compare->slot(), bags()->getMatchEquipSlot(0));

    // With nothing worn in its place: one tips at the origin.
    ItemTipsUI* alone = ItemTipsUI::open(give(102001), true, nullptr, false, false);
    ASSERT_NE(alone, nullptr);
    // Both earlier panels, the main one and the comparison, have to leave for the count to be 1.
    EXPECT_EQ(tipsOnLayer(), 1u) << "the old tips went";
    EXPECT_EQ(alone->position(), origin());
    EXPECT_EQ(tipsLayer()->getChildByTag(BaseTipsUI::TAG_COMPARE), nullptr);
}

TEST_F(Tips, OpeningNeedsTheSwitchAndAnItem) {
    Slot* herbs = give(200001);
    GameContext::isShowItemTips = false;
    EXPECT_EQ(BaseTipsUI::open(herbs, true, nullptr, false, false), nullptr);
    // The switch is turned on again before the next checks, so that their nullptr comes from the
    // missing slot or item. It is a static flag as well, and other tests need it on.
    GameContext::isShowItemTips = true;
    EXPECT_EQ(BaseTipsUI::open(nullptr, true, nullptr, false, false), nullptr);
    EXPECT_EQ(BaseTipsUI::open(Slot::create(nullptr), true, nullptr, false, false), nullptr);
    EXPECT_EQ(tipsOnLayer(), 0u);
    EXPECT_NE(BaseTipsUI::open(herbs, true, nullptr, false, false), nullptr);
    // Three refused calls and one opened tips give a single click, so a refusal makes no sound.
    EXPECT_EQ(effects("BtnClick"), 1u);
}

TEST_F(Tips, WearingAWeaponSetsItsIdAndTakingItOffGoesBackTo101) {
    auto swaps = countEvent("Swap_Weapon");
    Slot* sword = give(101002);
    ItemTipsUI* tips = open(sword);
    ASSERT_TRUE(shown(tips, "BtnPlace"));
    EXPECT_FALSE(shown(tips, "BtnRemove"));
    tapOn(in(tips, "BtnPlace"));
    // Position 0 is the weapon's; the same slot object stays in use while its item comes and goes.
    zib::EquipSlot* worn = bags()->getMatchEquipSlot(0);
    ASSERT_NE(worn->getItem(), nullptr);
    EXPECT_EQ(worn->getItem()->getId(), 101002);
    // The weapon shown is the item's id plus 100, so 101002 gives 101102. With no weapon worn it
    // falls back to 101.
    EXPECT_EQ(GameContext::charInfo->weaponId(), 101002 + 100);
    EXPECT_EQ(*swaps, 1);
    EXPECT_EQ(tipsOnLayer(), 0u);
    ASSERT_EQ(heard_.size(), 1u);
    EXPECT_EQ(heard_[0], sword) << "a confirmed close names the slot";

    ItemTipsUI* wornTips = open(worn);
    ASSERT_TRUE(shown(wornTips, "BtnRemove"));
    EXPECT_FALSE(shown(wornTips, "BtnDecompose"));
    eng::ui::Widget* remove = in(wornTips, "BtnRemove");
    eng::ui::Widget* strength = in(wornTips, "BtnStrength");
    // Without the decompose button the two that remain move to the right, to x 75 and x 210, to
    // share the row.
    EXPECT_EQ(remove->positionX(), 45 + 30);
    EXPECT_EQ(strength->positionX(), 140 + 70);
    tapOn(remove);
    EXPECT_EQ(worn->getItem(), nullptr);
    EXPECT_EQ(GameContext::charInfo->weaponId(), 101);
    EXPECT_EQ(*swaps, 2);

    // A helmet is no weapon, whatever its id: the weapon shown stays.
    zib::EquipSlot* cap = wear(102001);
    ASSERT_NE(cap, nullptr);
    tapOn(in(open(cap), "BtnRemove"));
    EXPECT_EQ(cap->getItem(), nullptr);
    EXPECT_EQ(GameContext::charInfo->weaponId(), 101);
    // Two swaps have been counted by now, one for wearing the sword and one for taking it off. The
    // helmet must not add a third.
    EXPECT_EQ(*swaps, 2);
}

TEST_F(Tips, ARefusedTakeOffKeepsTheWeaponShownAndTheTipsOpen) {
    auto swaps = countEvent("Swap_Weapon");
    ASSERT_NE(wear(101001), nullptr);
    // The value is read before the attempt, so the check afterwards does not depend on which
    // weapon is worn.
    const int shownWeapon = GameContext::charInfo->weaponId();
    // A worn position the bag manager does not know refuses the removal.
    zib::EquipSlot* stray =
        zib::EquipSlot::create(zib::EquipItem::create(101002, nullptr, nullptr, false));
    ItemTipsUI* tips = open(stray);
    ASSERT_TRUE(shown(tips, "BtnRemove"));
    tapOn(in(tips, "BtnRemove"));
    // The item still in its slot shows that the removal was refused, and the weapon id and the
    // swap event must follow that result and not the press.
    EXPECT_NE(stray->getItem(), nullptr);
    EXPECT_EQ(GameContext::charInfo->weaponId(), shownWeapon);
    EXPECT_EQ(*swaps, 0);
    EXPECT_EQ(tipsOnLayer(), 1u);
}

TEST_F(Tips, TheEquipmentLinesStandFromTheTopWithTheirGemsAndSkills) {
    // The first two numbers of an entry are the gem's id and level; id 0 leaves a socket empty.
    // Each line keeps its socket's index, so the third gem is shown in TxtDiamondProp_2 and does
    // not move up into the gap.
    const std::vector<zib::EquipDiamondData> gems = {{302001, 11, 0}, {0, 0, 0}, {301001, 1, 0}};
    zib::EquipItem* amulet = zib::EquipItem::create(106001, nullptr, &gems, false);
    ASSERT_NE(amulet, nullptr);
    Slot* slot = slotIn(bags()->bag(zib::BAG_EQUIP), amulet);
    ItemTipsUI* tips = open(slot);
    ASSERT_NE(tips, nullptr);
    EXPECT_EQ(textOf(tips, "TxtName"), "Jade Amulet");
    EXPECT_EQ(textOf(tips, "TxtEquipType"), "Amulet");
    EXPECT_EQ(textOf(tips, "TxtSecProp"), "Attack +10");
    EXPECT_EQ(textOf(tips, "TxtSecProp1"), "Defence +10");
    EXPECT_TRUE(shown(tips, "ImgCut1"));
    EXPECT_TRUE(shown(tips, "TxtProp1"));
    EXPECT_TRUE(shown(tips, "TxtDiamondProp_0"));
    EXPECT_FALSE(shown(tips, "TxtDiamondProp_1")) << "an empty socket";
    EXPECT_TRUE(shown(tips, "TxtDiamondProp_2"));
    EXPECT_FALSE(shown(tips, "TxtDiamondProp_3"));
    // Level 11: its second property on a line indented 13 + 2 x 2 - 2.
    EXPECT_EQ(textOf(tips, "TxtDiamondProp_0"),
              "11 lv Sapphire Chip: Defence+24\n" + std::string(15, ' ') + "HP+180");
    // At level 1 this gem has one property, so no second line follows.
    EXPECT_EQ(textOf(tips, "TxtDiamondProp_2"), "1 lv Ruby Chip: Attack+5");
    EXPECT_EQ(in<eng::ui::Text>(tips, "TxtDiamondProp_0")->textColor(), zib::Item::getColor4B(1));
    EXPECT_FALSE(shown(tips, "TxtSkill")) << "no weapon-skill draws";
    // Read from the top: each shown line below the one before.
    const char* order[] = {"TxtSecProp", "TxtSecProp1",      "ImgCut1",
                           "TxtProp1",   "TxtDiamondProp_0", "TxtDiamondProp_2"};
    for (size_t i = 1; i < std::size(order); ++i)
        EXPECT_LT(in(tips, order[i])->positionY(), in(tips, order[i - 1])->positionY()) << order[i];
    auto* middle = in<eng::ui::ScrollPane>(tips, "GrpMiddle");
    // The scrolled content may not be smaller than its window, even when the lines would need less
    // height.
    EXPECT_GE(middle->innerContainerSize().height, middle->contentSize().height);
}

TEST_F(Tips, WeaponSkillsShowTheRolledSkillsOrWhatEachDrawMayGive) {
    // Not rolled (made for showing): the draws' descriptions.
    Slot* shownOnly = Slot::create(zib::ItemFactory::make(101002, nullptr, "!s"));
    ItemTipsUI* tips = open(shownOnly, false);
    EXPECT_TRUE(shown(tips, "TxtSkill"));
    EXPECT_EQ(textOf(tips, "TxtSkill_0"), "May draw Battle Cry or Fire Wave");
    EXPECT_EQ(textOf(tips, "TxtSkill_1"), "May draw Whirlwind or Battle Cry");
    EXPECT_EQ(textOf(tips, "TxtSkill_2"), "May draw Battle Cry or Fire Wave");
    EXPECT_FALSE(shown(tips, "BtnDecompose")) << "not the player's";

    // Rolled: the skills' names and descriptions, none for an empty draw.
    const std::vector<int> skills = {0, 10031, 10015};
    // The first draw is 0 and takes no line: 10031 moves up to TxtSkill_0 and 10015 to TxtSkill_1,
    // which leaves TxtSkill_2 hidden. This differs from the gems, whose lines stay with their
    // sockets.
    zib::EquipItem* rolled = zib::EquipItem::create(101002, &skills, nullptr, false);
    tips = open(Slot::create(rolled), false);
    EXPECT_EQ(textOf(tips, "TxtSkill_0"), "Battle Cry: Raises attack for a while.");
    EXPECT_EQ(textOf(tips, "TxtSkill_1"), "Whirlwind: Spins and cuts everything around.");
    EXPECT_FALSE(shown(tips, "TxtSkill_2"));
}

TEST_F(Tips, AWornPositionsStrengtheningStandsBesideItsBaseProperty) {
    zib::EquipSlot* worn = wear(101002);
    ASSERT_NE(worn, nullptr);
    // The level belongs to the worn position and not to the sword, and it is set before opening
    // because the tips build their text then.
    worn->setStrengthLevel(3);
    ItemTipsUI* tips = open(worn);
    auto* line = in<eng::ui::Text>(tips, "TxtSecProp");
    ASSERT_NE(line, nullptr);
    EXPECT_EQ(line->string(), "Attack +70");
    // The gain is a label of its own, attached to the property's line, so the base text stays
    // "Attack +70" and does not become a sum.
    auto* gain = dynamic_cast<eng::Label*>(line->getChildByName("strengthGain"));
    ASSERT_NE(gain, nullptr);
    EXPECT_EQ(gain->string(), " +14") << "7 a level, two levels above 1";
    EXPECT_FALSE(shown(tips, "TxtSecProp1"));
}

TEST_F(Tips, ALongDescriptionWrapsInItsBox) {
    ItemTipsUI* tips = open(give(200008));
    auto* description = in<eng::ui::Text>(tips, "TxtDes");
    ASSERT_NE(description, nullptr);
    EXPECT_GE(description->stringLength(), 1000u);
    // The renderer is asked for its line count because the string itself would be just as long
    // without any wrapping.
    EXPECT_GT(description->renderer()->lineCount(), 10u);
    EXPECT_LE(description->contentSize().width, 252);
    // Without an icon of its own, the cell shows the fallback icon.
    ASSERT_NE(tips->slotCell(), nullptr);
    EXPECT_TRUE(shown(tips, "BtnSell"));
    EXPECT_EQ(in(tips, "BtnSell")->positionX(), 95 + 45);
}

TEST_F(Tips, AStackOfSevenAtHalfSellsFour) {
    auto money = countEvent("Update_Money");
    Slot* herbs = give(200001, 7);
    const int gold = GameContext::globalInfo->getMoney();
    ItemTipsUI* tips = open(herbs);
    tapOn(in(tips, "BtnSell"));
    EXPECT_FALSE(tips->isVisible()) << "hidden while the count is chosen";
    auto* pop = dynamic_cast<zib::SelectSellPop*>(
        GameContext::getCastLayer()->getChildByName("SelectSellPop"));
    ASSERT_NE(pop, nullptr);
    EXPECT_EQ(pop->localZOrder(), -1);
    // The count panel needs time to open before its slider and buttons can be pressed.
    app().advance(0.35);
    auto* number = eng::ui::findByName<eng::ui::Text>(pop, "txNum");
    EXPECT_EQ(number->string(), "x 1");
    // One herb is worth 5 gold, and the panel starts with a count of one.
    EXPECT_EQ(eng::ui::findByName<eng::ui::Text>(pop, "txGold")->string(), "5");
    // A press at the middle of the slider.
    zib::StepSlider* slider = pop->slider();
    ASSERT_NE(slider, nullptr);
    // Touches are given in world coordinates, so the slider's centre is converted from its own
    // space.
    const eng::Vec2 half = slider->convertToWorldSpace(
        eng::Vec2(slider->contentSize().width / 2, slider->contentSize().height / 2));
    app().touchBegin(0, half.x, half.y);
    app().step();
    app().touchEnd(0, half.x, half.y);
    app().step();
    EXPECT_EQ(slider->percent(), 50);
    // Half of the stack of seven is 3.5 and the panel settles on 4, which at 5 gold each makes 20.
    EXPECT_EQ(number->string(), "x 4");
    EXPECT_EQ(eng::ui::findByName<eng::ui::Text>(pop, "txGold")->string(), "20");
    tapOn(eng::ui::findByName(pop, "BtnSell"));
    app().step(2);
    // Four of the seven are gone. The slot still holds three, yet the owner is told of it as a
    // confirmed close.
    EXPECT_EQ(bags()->getItemNum(200001), 3);
    EXPECT_EQ(GameContext::globalInfo->getMoney(), gold + 20);
    // The event may be sent more than once for one sale, so only its presence is required.
    EXPECT_GE(*money, 1);
    EXPECT_EQ(effects("chushouchenggong"), 1u);
    EXPECT_EQ(tipsOnLayer(), 0u);
    ASSERT_EQ(heard_.size(), 1u);
    EXPECT_EQ(heard_[0], herbs);
}

TEST_F(Tips, CancellingTheCountSellsNothingAndClosesTheTipsAsACancel) {
    Slot* herbs = give(200001, 7);
    ItemTipsUI* tips = open(herbs);
    tapOn(in(tips, "BtnSell"));
    auto* pop = GameContext::getCastLayer()->getChildByName("SelectSellPop");
    ASSERT_NE(pop, nullptr);
    app().advance(0.35);
    // Cancelling in the count panel also ends the tips hidden behind it, so they do not come back
    // into view; the owner hears nullptr.
    tapOn(eng::ui::findByName(pop, "BtnQuXiao"));
    app().step(2);
    EXPECT_EQ(bags()->getItemNum(200001), 7);
    EXPECT_EQ(tipsOnLayer(), 0u);
    ASSERT_EQ(heard_.size(), 1u);
    EXPECT_EQ(heard_[0], nullptr);
}

TEST_F(Tips, SellingActsOncePerTips) {
    ItemTipsUI* tips = open(give(200001, 7));
    // sell() is called directly because the first call hides the tips, and a second tap could not
    // reach the button. The second call must not add another count panel.
    tips->sell();
    tips->sell();
    size_t pops = 0;
    for (eng::Node* child : GameContext::getCastLayer()->children())
        pops += child->name() == "SelectSellPop";
    EXPECT_EQ(pops, 1u);
}

TEST_F(Tips, OneCommonItemSellsAtOnceALegendaryOneAsksFirst) {
    const int gold = GameContext::globalInfo->getMoney();
    // With a single item there is no count to choose, so the sale is done as soon as the button is
    // tapped.
    tapOn(in(open(give(200001)), "BtnSell"));
    EXPECT_EQ(bags()->getItemNum(200001), 0);
    EXPECT_EQ(GameContext::globalInfo->getMoney(), gold + 5);

    ItemTipsUI* pearl = open(give(200007));
    tapOn(in(pearl, "BtnSell"));
    auto* alert =
        dynamic_cast<zib::AlertPanel*>(GameContext::getCastLayer()->getChildByName("AlertPanel"));
    ASSERT_NE(alert, nullptr);
    EXPECT_EQ(alert->message()->string(), "Sell this legendary item?");
    EXPECT_EQ(bags()->getItemNum(200007), 1) << "nothing sold yet";
    // Nothing leaves the bag before this confirmation; the pearl's 500 gold then comes on top of
    // the herb's 5.
    tapOn(alert->okButton());
    EXPECT_EQ(bags()->getItemNum(200007), 0);
    EXPECT_EQ(GameContext::globalInfo->getMoney(), gold + 5 + 500);

    // What cannot be sold closes the tips as a cancel.
    heard_.clear();
    Slot* map = give(200005);
    tapOn(in(open(map), "BtnSell"));
    EXPECT_EQ(bags()->getItemNum(200005), 1);
    EXPECT_EQ(tipsOnLayer(), 0u);
    ASSERT_EQ(heard_.size(), 1u);
    EXPECT_EQ(heard_[0], nullptr);
}

TEST_F(Tips, StrengtheningOpensTheWorkshopOnceAndTellsTheOwnerNothing) {
    zib::EquipSlot* worn = wear(101001);
    ASSERT_NE(worn, nullptr);
    Slot* sword = give(101002);
    ItemTipsUI* tips = open(sword);
    eng::ui::Widget* strength = in(tips, "BtnStrength");
    ASSERT_TRUE(strength && strength->isVisible());
    EXPECT_EQ(strength->hitRect(), eng::Rect(35, 5, 70, 70));
    // The tap takes the tips off their layer, which could free them. The extra reference keeps
    // them valid for the second call at the end of the test.
    eng::RefPtr<ItemTipsUI> keep(tips);
    tapOn(strength);
    auto* workshop = dynamic_cast<zib::EquipStrengthenPanel*>(
        GameContext::getPanelUILayer(false)->getChildByTag(17));
    ASSERT_NE(workshop, nullptr);
    EXPECT_EQ(workshop->currentTab(), zib::EQUIP_TAB_STRENGTHEN);
    // A bag equipment is none of the six positions: the worn weapon is chosen.
    ASSERT_NE(workshop->strengthCell(), nullptr);
    // The sword being looked at is still in the bag, so the workshop falls back to the worn
    // weapon's cell.
    EXPECT_EQ(workshop->strengthCell()->slot(), worn);
    EXPECT_TRUE(heard_.empty());
    EXPECT_EQ(tipsOnLayer(), 0u);
    // The tips have already done their one action, so asking for another tab must not change the
    // open workshop.
    tips->openEquipStrengthPanel(zib::EQUIP_TAB_MOUNT);
    EXPECT_EQ(workshop->currentTab(), zib::EQUIP_TAB_STRENGTHEN) << "once per tips";
}

TEST_F(Tips, AnOrdinaryEquipmentDecomposesAtOnce) {
    Slot* sword = give(101002);
    // The ore is counted beforehand because the check is for a gain, not for a fixed yield.
    const int ore = bags()->getItemNum(200002);
    tapOn(in(open(sword), "BtnDecompose"));
    EXPECT_EQ(bags()->getItemNum(101002), 0);
    EXPECT_GT(bags()->getItemNum(200002), ore) << "decomposed into ore";
    EXPECT_EQ(tipsOnLayer(), 0u);
    ASSERT_EQ(heard_.size(), 1u);
    EXPECT_EQ(heard_[0], sword);
}

TEST_F(Tips, TheGemsButtonsGoToTheEquipmentScreen) {
    Slot* gem = slotIn(bags()->bag(zib::BAG_DIAMOND), zib::DiamondItem::create(302001, 11, 40));
    std::vector<int> codes;
    ItemTipsUI* tips = open(gem);
    EXPECT_EQ(textOf(tips, "TxtLvNum"), "11");
    // The level 11 gem gives the same figures here as on an equipment's gem line: defence 24 and
    // HP 180.
    EXPECT_EQ(textOf(tips, "Txt2"), "Defence +24");
    EXPECT_EQ(textOf(tips, "Txt1"), "HP +180");
    EXPECT_TRUE(shown(tips, "BtnRemove"));
    EXPECT_TRUE(shown(tips, "BtnSwallow"));
    EXPECT_EQ(in<eng::ui::Button>(tips, "BtnPlace")->rendererNormal()->pictureName(), "equip.png");
    // The gem callback is separate from the owner's: it receives a code for the button, 3 for
    // setting the gem and 2 for swallowing.
    tips->setGemCallback([&codes](Slot*, int code) { codes.push_back(code); });
    tapOn(in(tips, "BtnPlace"));
    EXPECT_EQ(codes, std::vector<int>{3});
    EXPECT_EQ(tipsOnLayer(), 0u);
    EXPECT_TRUE(heard_.empty()) << "setting a gem tells the owner nothing";

    tips = open(gem);
    // These are new tips, so the callback has to be given again.
    tips->setGemCallback([&codes](Slot*, int code) { codes.push_back(code); });
    tapOn(in(tips, "BtnSwallow"));
    EXPECT_EQ(codes, (std::vector<int>{3, 2}));
    // Swallowing answers the owner as well as the gem callback, while setting the gem left this
    // list empty.
    ASSERT_EQ(heard_.size(), 1u);
    EXPECT_EQ(heard_[0], gem);

    // Embedded, the set button sells.
    tips = open(gem, true, false, true);
    EXPECT_FALSE(shown(tips, "BtnSwallow"));
    EXPECT_EQ(in<eng::ui::Button>(tips, "BtnPlace")->rendererNormal()->pictureName(), "sell.png");
    EXPECT_EQ(in(tips, "BtnPlace")->positionX(), 140 - 60);
}

TEST_F(Tips, AMagicItemGoesOntoTheBarAndBack) {
    ASSERT_TRUE(bags()->addMagicItem(401001, 3, false, false, true));
    std::vector<Slot*> potions;
    // The potions are looked up in the bag because addMagicItem() reports success but does not
    // hand back the slot they went into.
    bags()->getBagMagicItems(potions, false, 0);
    ASSERT_EQ(potions.size(), 1u);
    ItemTipsUI* tips = open(potions[0]);
    EXPECT_EQ(in<eng::ui::Button>(tips, "BtnPlace")->rendererNormal()->pictureName(), "equip.png");
    EXPECT_TRUE(shown(tips, "BtnSell"));
    tapOn(in(tips, "BtnPlace"));
    zib::MagicSlot* cell = bags()->getMatchMagicSlot(401001, false);
    ASSERT_NE(cell, nullptr);
    // The whole stack of three moves to the bar, not a single potion.
    EXPECT_EQ(cell->getNum(), 3);

    tips = open(cell);
    // On the bar the same button takes the item off again, so its picture changes, and the sell
    // button is gone until the potions are back in the bag.
    EXPECT_EQ(in<eng::ui::Button>(tips, "BtnPlace")->rendererNormal()->pictureName(), "xiexia.png");
    EXPECT_EQ(in(tips, "BtnPlace")->positionX(), 95 + 45);
    EXPECT_FALSE(shown(tips, "BtnSell"));
    tapOn(in(tips, "BtnPlace"));
    EXPECT_EQ(bags()->getMatchMagicSlot(401001, false), nullptr);
    EXPECT_EQ(bags()->getItemNum(401001), 3);
}

TEST_F(Tips, ATapBesideCancelsAnAnimatedCloseSlidesOutAndEmbeddedTipsStay) {
    Slot* herbs = give(200001);
    ItemTipsUI* tips = open(herbs, true, true);
    eng::Node* root = tips->getChildByTag(BaseTipsUI::TAG_ROOT);
    ASSERT_EQ(root, tips->layoutRoot());
    // The resting height is noted before the close, since the slide out is measured from it.
    const float y = root->positionY();
    tapAt(30, 30);
    ASSERT_EQ(heard_.size(), 1u);
    EXPECT_EQ(heard_[0], nullptr);
    EXPECT_EQ(effects("BtnClose"), 1u);
    EXPECT_EQ(tipsOnLayer(), 1u) << "sliding out";
    // The panel is still on its layer while it slides, so a second tap can reach it; it must
    // neither answer the owner again nor restart the close.
    tapAt(30, 30);
    EXPECT_EQ(heard_.size(), 1u) << "closed once";
    app().advance(0.3);
    // After 0.3 s the root has risen by 480. The tips leave the layer a moment later, which is why
    // the removal is checked after another 0.1 s.
    EXPECT_FLOAT_EQ(root->positionY(), y + 480);
    app().advance(0.1);
    EXPECT_EQ(tipsOnLayer(), 0u);

    ItemTipsUI* embedded = open(herbs, true, false, true);
    EXPECT_FALSE(embedded->isTouchEnabled());
    // Embedded tips return false and stay where they are, but the owner is still told the slot;
    // taking the panel away is left to whoever embedded it.
    EXPECT_FALSE(embedded->close(false));
    EXPECT_EQ(embedded->parent(), tipsLayer()) << "not removed by its own close";
    ASSERT_EQ(heard_.size(), 2u);
    EXPECT_EQ(heard_[1], herbs);
}

TEST_F(Tips, AWidgetALayoutLacksIsLoggedWithTheLayout) {
    ItemTipsUI* tips = open(give(200001));
    // A missing widget gives nullptr and a log line. The layout's name is passed in so that the
    // line can say which layout lacks the widget.
    EXPECT_EQ(zib::layout::find<eng::ui::Text>(tips->layoutRoot(), "ItemTipsLayer.ExportJson",
                                               "TxtNothing"),
              nullptr);
    bool logged = false;
    // Only part of a line has to match, so whatever else the log holds does not matter.
    for (const auto& line : app().logLines())
        logged |=
            line.text.find("ItemTipsLayer.ExportJson has no \"TxtNothing\"") != std::string::npos;
    EXPECT_TRUE(logged);
}

}  // namespace
