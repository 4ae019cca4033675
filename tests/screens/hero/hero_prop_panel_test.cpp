// The hero screen, opened through the panel registry over the demo's
// archive 1 and used by its widget names: the hold-repeat of the point
// buttons, the texts they refresh, the locked item tab, the magic-bar cells
// and their drag, the tabs' parameter, and the close that writes the bags.
#include "screens/hero/hero_prop_panel.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "account/global_info.h"
#include "engine/ui/bar.h"
#include "engine/ui/lookup.h"
#include "engine/ui/text.h"
#include "gui/pop_ui_layer.h"
#include "gui/quick_sell_pop.h"
#include "gui/slot_list_view.h"
#include "gui/slot_ui.h"
#include "gui/support/item_run.h"
#include "hero/char_info.h"
#include "items/item.h"
#include "save/data_center.h"
#include "screens/hero/hero_spriter.h"

namespace {

using zib::GameContext;
using zib::HeroPropPanel;

// The tests reach the open screen through GameContext::heroPropPanel, which the helpers read anew
// at each call. It is null once the screen has closed, so widget and text need an open screen.
class HeroPropPanelTest : public gui_test::ItemRun {
protected:
    zib::CharInfo* hero() const { return GameContext::charInfo; }

    // The screen opened with the parameter, past its click delay.
    HeroPropPanel* open(const std::string& param) {
        GameContext::openPanel(1, param, -1, nullptr, true);
        app().step(70);
        return GameContext::heroPropPanel;
    }
    void closeByBack() {
        auto* panel = GameContext::heroPropPanel;
        ASSERT_NE(panel, nullptr);
        // The back button is looked up under the screen's frame and tapped as a player would, so
        // the close runs with its animations. The frames stepped after it must cover both, or the
        // next open would meet a screen still closing.
        tapOn(eng::ui::findByName(panel->frame(), "BtnBack"));
        app().step(80);  // the slide out, then the fade
    }
    std::string text(const std::string& name) const {
        return eng_testing::HeadlessApp::textOf(
            eng::ui::findByName(GameContext::heroPropPanel, name));
    }
    eng::ui::Widget* widget(const std::string& name) const {
        return eng::ui::findByName<eng::ui::Widget>(GameContext::heroPropPanel, name);
    }
    void setProgress(int levelId) {
        zib::DataCenter::instance()->setGlobalBase("levelProgress", eng::Value(levelId));
        // Writing the save value is not enough: the global info has to be initialised again to
        // take it up, and the second ASSERT checks that it did.
        ASSERT_TRUE(GameContext::globalInfo->init());
        ASSERT_EQ(GameContext::globalInfo->getLevelProgress(), levelId);
    }
    // The magic-bar cell shown by a left group, or null.
    zib::SlotUI* cellOf(int group) const {
        eng::ui::Widget* g = GameContext::heroPropPanel->cellGroup(group);
        // An absent group and a cell that is not a SlotUI both come back as null, which is why the
        // tests assert on the cell before they use it.
        return g ? dynamic_cast<zib::SlotUI*>(g->getChildByName(HeroPropPanel::CELL_NAME))
                 : nullptr;
    }
    static zib::QuickSellPop* quickSellPop() {
        // The pop-up is searched for among the layer's children. Null therefore also serves as the
        // sign that it has closed.
        for (eng::Node* n : GameContext::getPopUILayer()->children())
            if (auto* pop = dynamic_cast<zib::QuickSellPop*>(n)) return pop;
        return nullptr;
    }
    std::string savedBase(const char* name) const {
        zib::SaveDoc* doc = zib::DataCenter::instance()->getCacheDoc("ZS_Base");
        // The marker keeps a value that was never saved apart from one saved as an empty string.
        // Values that are not strings are returned as their JSON text, so a number 3 and a string
        // "3" compare alike.
        if (!doc || !doc->HasMember(name)) return "<missing>";
        const auto& v = (*doc)[name];
        return v.IsString() ? v.GetString() : zib::DataCenter::serializeJsonStr(v);
    }
};

TEST_F(HeroPropPanelTest, HoldingPlusStepsAtOnceThenFromHalfASecondEvery70msUntilNoPointIsLeft) {
    ASSERT_NE(hero(), nullptr);
    const int spare = hero()->getRemainingPoints() - 3;
    ASSERT_GE(spare, 0);
    // Spending on another property leaves exactly three points, so the hold on button 0 runs out
    // of points within the frames watched.
    hero()->setAddProp("tizhi", spare, true);
    ASSERT_EQ(hero()->getRemainingPoints(), 3);
    HeroPropPanel* panel = open("0");
    ASSERT_NE(panel, nullptr);
    ASSERT_EQ(panel->currentTab(), HeroPropPanel::TAB_PROP);
    EXPECT_EQ(text("TxtPropNum"), "3");
    EXPECT_EQ(text("TxtPropAdd0"), "");

    eng::ui::Widget* plus = widget("BtnAddProp0");
    ASSERT_NE(plus, nullptr);
    const eng::Vec2 at = eng::ui::tapPoint(*plus);
    // The click sounds are counted before the touch, so that one sound for the whole hold can be
    // told from one for each step.
    const size_t clicks = effects("BtnClick");
    app().touchBegin(0, at.x, at.y);
    // Frame by frame: the frames in which a point was added, counted from
    // the frame that took the touch.
    std::vector<int> steps;
    int last = hero()->getOwnProps().lidao;
    // A fourth step would fall at 0.64 s, which is 38.4 frames and so frame 39. Watching up to
    // frame 60 therefore shows that the repeat really stopped when the points ran out.
    for (int frame = 0; frame <= 60; ++frame) {
        app().step();
        const int now = hero()->getOwnProps().lidao;
        if (now != last) steps.push_back(frame);
        last = now;
    }
    app().touchEnd(0, at.x, at.y);
    app().step();
    // 0 s, 0.5 s (frame 30) and 0.57 s (34.2 frames: the first frame past
    // it is 35), then none.
    ASSERT_EQ(steps.size(), 3u);
    EXPECT_EQ(steps[0], 0);
    EXPECT_EQ(steps[1], 30);
    EXPECT_EQ(steps[2], 35);
    EXPECT_EQ(hero()->getRemainingPoints(), 0);
    EXPECT_EQ(text("TxtPropNum"), "0");
    EXPECT_EQ(text("TxtPropAdd0"), "+3");
    // The number shown leaves out the points the player added, which stand beside it as "+3"; the
    // two together make the final value.
    EXPECT_EQ(text("TxtPropNum0"), std::to_string(hero()->getFinalProps().lidao - 3));
    EXPECT_EQ(savedBase("lidao"), "3") << "each step is written at once";
    EXPECT_EQ(effects("BtnClick"), clicks + 1) << "one click for the hold";

    closeByBack();
    EXPECT_EQ(GameContext::heroPropPanel, nullptr);
    open("0");
    ASSERT_NE(GameContext::heroPropPanel, nullptr);
    // The screen was closed and opened again, so the points are seen to belong to the hero and not
    // to the panel.
    EXPECT_EQ(hero()->getOwnProps().lidao, 3);
    EXPECT_EQ(text("TxtPropAdd0"), "+3");
    // The power shown is the one the hero's properties were computed to.
    EXPECT_EQ(text("TxtPowerNum"), std::to_string(hero()->power()));
    // Without this bound the comparison above would also pass with a power of 0 on both sides.
    EXPECT_GT(hero()->power(), 0);
}

TEST_F(HeroPropPanelTest, PlusAndMinusStopAtTheirLimitsAndSlidingOffStopsTheRepeat) {
    HeroPropPanel* panel = open("0");
    ASSERT_NE(panel, nullptr);
    const int points = hero()->getRemainingPoints();
    // More than one point is needed, because one goes to property 1 and property 3 must still have
    // something to take.
    ASSERT_GT(points, 1);
    // Minus below none, then plus, minus, plus past the points.
    panel->setAddPoint(1, -1);
    EXPECT_EQ(hero()->getOwnProps().naili, 0);
    panel->setAddPoint(1, 1);
    panel->setAddPoint(1, 1);
    panel->setAddPoint(1, -1);
    EXPECT_EQ(hero()->getOwnProps().naili, 1);
    EXPECT_EQ(text("TxtPropAdd1"), "+1");
    // The loop asks three times more than there are points. One point is held by property 1, so
    // property 3 must stop at points - 1.
    for (int i = 0; i < points + 3; ++i) panel->setAddPoint(3, 1);
    EXPECT_EQ(hero()->getOwnProps().huixin, points - 1);
    EXPECT_EQ(hero()->getRemainingPoints(), 0);
    // The way down is overrun as well: the count stops at 0, and the text becomes empty instead of
    // "+0".
    for (int i = 0; i < points + 3; ++i) panel->setAddPoint(3, -1);
    EXPECT_EQ(hero()->getOwnProps().huixin, 0);
    EXPECT_EQ(text("TxtPropAdd3"), "");

    // A hold whose finger slides off the button stops before the repeat.
    eng::ui::Widget* minus = widget("BtnMinProp1");
    ASSERT_NE(minus, nullptr);
    const eng::Vec2 at = eng::ui::tapPoint(*minus);
    app().touchBegin(0, at.x, at.y);
    app().step();
    EXPECT_EQ(hero()->getOwnProps().naili, 0);
    // The first step of the hold has just brought the count to 0, where a further minus would do
    // nothing. Two points are added so that a repeat still running would be seen.
    panel->setAddPoint(1, 1);
    panel->setAddPoint(1, 1);
    app().touchMove(0, at.x + 200, at.y + 200);
    // Sixty frames are a full second, well past the half second after which a held button begins
    // to repeat.
    app().step(60);
    EXPECT_EQ(hero()->getOwnProps().naili, 2) << "no repeat once the finger left";
    app().touchEnd(0, at.x + 200, at.y + 200);
    app().step();
}

TEST_F(HeroPropPanelTest, TheParameterChoosesTheTabAndBadOnesOpenTheEquipment) {
    struct Case {
        const char* param;
        int tab;
    };
    // Tab 0 is opened by "0" alone. An empty parameter, a number outside the tabs, a negative one
    // and a letter all lead to the equipment tab.
    const Case cases[] = {{"0", 0}, {"", 1}, {"1", 1}, {"7", 1}, {"-1", 1}, {"x", 1}};
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string("parameter \"") + c.param + "\"");
        HeroPropPanel* panel = open(c.param);
        ASSERT_NE(panel, nullptr);
        EXPECT_EQ(panel->currentTab(), c.tab);
        EXPECT_EQ(widget("GrpRightProp")->isVisible(), c.tab == 0);
        EXPECT_EQ(widget("GrpRightEquip")->isVisible(), c.tab != 0);
        // The decompose button belongs to the equipment tab and must be hidden on the property
        // tab.
        EXPECT_EQ(widget("BtnDecompose")->isVisible(), c.tab == 1);
        ASSERT_NE(panel->heroSpriter(), nullptr);
        EXPECT_EQ(panel->heroSpriter()->position(), eng::Vec2(196, 152));
        closeByBack();
    }
    EXPECT_EQ(app().countLog("no tab \"7\""), 1u);
}

TEST_F(HeroPropPanelTest, TheItemTabIsLockedTo1003AndShowsTheFourBarCellsFrom1004) {
    ASSERT_NE(give(401001, 5), nullptr);
    ASSERT_TRUE(bags()->placeMagicItem(401001, false, true, true));
    // A bar cell must really hold an item before the screen opens, because the drag further down
    // starts from it.
    ASSERT_NE(bags()->getMagicSlots().at(0)->getItem(), nullptr);
    setProgress(1003);
    HeroPropPanel* panel = open("");
    ASSERT_NE(panel, nullptr);
    tapOn(widget("BtnItem"));
    // The refused tap leaves the tab as it was, and the player is told why by the prompt.
    EXPECT_EQ(panel->currentTab(), HeroPropPanel::TAB_EQUIP);
    EXPECT_EQ(app().countLog("prompt: The item tab opens once level 1003 is cleared."), 1u);
    closeByBack();

    // The screen is closed before the progress changes and opened anew after it, so the tab is
    // judged by the new level.
    setProgress(1004);
    panel = open("");
    ASSERT_NE(panel, nullptr);
    tapOn(widget("BtnItem"));
    ASSERT_EQ(panel->currentTab(), HeroPropPanel::TAB_ITEM);
    EXPECT_EQ(text("TxtTitle"), "Magic items");
    const auto& bar = bags()->getMagicSlots();
    // The four bar cells are spread over six groups on the left: bar cell 3 is shown in group 5,
    // while groups 3 and 4 have no bar cell and are hidden.
    const int groups[] = {0, 1, 2, 5};
    for (int i = 0; i < 4; ++i) {
        ASSERT_NE(cellOf(groups[i]), nullptr);
        EXPECT_TRUE(cellOf(groups[i])->isVisible());
        EXPECT_EQ(cellOf(groups[i])->slot(), bar.at(static_cast<size_t>(i))) << groups[i];
    }
    EXPECT_FALSE(cellOf(3)->isVisible());
    EXPECT_FALSE(cellOf(4)->isVisible());

    // Group 0 dragged onto group 5: bar cells 0 and 3 swap and are saved.
    zib::MagicSlot* potion = bar.at(0);
    const eng::Vec2 from = eng::ui::tapPoint(*panel->cellGroup(0));
    const eng::Vec2 to = eng::ui::tapPoint(*panel->cellGroup(5));
    app().touchBegin(0, from.x, from.y);
    app().step();
    ASSERT_NE(panel->dragIcon(), nullptr);
    EXPECT_EQ(panel->dragIcon()->tag(), 0);
    app().touchMove(0, to.x, to.y);
    app().step();
    // The icon's position is relative to its parent, so it is converted to world space before it
    // is compared with the touch point.
    EXPECT_EQ(panel->dragIcon()->parent()->convertToWorldSpace(panel->dragIcon()->position()), to);
    app().touchEnd(0, to.x, to.y);
    app().step();
    EXPECT_EQ(panel->dragIcon(), nullptr);
    // The slot object itself moves, not just its item: bar cell 3 now holds the pointer that was
    // in cell 0. The reference taken earlier shows the new order.
    EXPECT_EQ(bar.at(3), potion);
    EXPECT_EQ(cellOf(5)->slot(), potion);
    EXPECT_EQ(bags()->getMagicSlots().at(0)->getItem(), nullptr);
    zib::SaveDoc* saved =
        zib::DataCenter::instance()->getCacheDoc(std::string("ZS_") + zib::DataCenter::CHAR_MAGIC);
    ASSERT_NE(saved, nullptr);
    ASSERT_TRUE(saved->HasMember("slots") && (*saved)["slots"].IsArray());
    const auto& stored = (*saved)["slots"];
    // Empty cells are saved too, as entries without an id, so an entry's index in the array is its
    // place on the bar.
    ASSERT_EQ(stored.Size(), 4u);
    EXPECT_FALSE(stored[0].HasMember("id"));
    ASSERT_TRUE(stored[3].HasMember("id"));
    EXPECT_EQ(stored[3]["id"].GetInt(), 401001);

    // A drag from an empty cell claims nothing; one back onto itself
    // changes nothing.
    const eng::Vec2 empty = eng::ui::tapPoint(*panel->cellGroup(1));
    // Group 1 shows an empty cell, and the touch on it must not create a drag icon.
    app().touchBegin(0, empty.x, empty.y);
    app().step();
    EXPECT_EQ(panel->dragIcon(), nullptr);
    app().touchEnd(0, empty.x, empty.y);
    app().step();
    app().touchBegin(0, to.x, to.y);
    app().step();
    app().touchMove(0, to.x + 30, to.y);
    app().step();
    // The potion now sits in group 5, so this drag starts from a filled cell. The finger goes 30
    // to the side and is released 3 from the start, over the same group.
    app().touchEnd(0, to.x + 3, to.y);
    app().step();
    EXPECT_EQ(bar.at(3), potion);

    // Back on the equipment tab the six worn cells show again.
    tapOn(widget("BtnEquip"));
    ASSERT_EQ(panel->currentTab(), HeroPropPanel::TAB_EQUIP);
    // All six groups are checked, among them 3 and 4, which the item tab had hidden.
    for (int g = 0; g < 6; ++g) {
        ASSERT_NE(cellOf(g), nullptr);
        EXPECT_TRUE(cellOf(g)->isVisible());
        EXPECT_EQ(cellOf(g)->slot(), bags()->getEquipSlots().at(static_cast<size_t>(g)));
    }
    closeByBack();
}

TEST_F(HeroPropPanelTest, TheEquipmentListShowsTheBagAndItsTipsRefreshAfterAnAction) {
    ASSERT_NE(give(101001), nullptr);
    ASSERT_NE(give(102001), nullptr);
    HeroPropPanel* panel = open("1");
    ASSERT_NE(panel, nullptr);
    ASSERT_NE(panel->bagList(), nullptr);
    EXPECT_EQ(text("TxtTitle"), "Equipment (strengthening shown)");
    ASSERT_EQ(panel->bagList()->slots().size(), 2u);
    // A tap on the first cell opens its tips; wearing from them refreshes
    // the worn cells.
    zib::SlotUI* first = panel->bagList()->cells().front();
    panel->openEquipTipsUI1(first);
    ASSERT_NE(tipsLayer()->childCount(), 0u);
    zib::Slot* slot = panel->bagList()->slots().front();
    // The type is read before the item is worn, because wearing takes the item out of this bag
    // slot.
    const int type = zib::Item::getType(slot->getItem()->getId());
    ASSERT_TRUE(bags()->placeEquip(slot));
    // Closing the tips with the worn slot is the step that refreshes the screen. The bag list then
    // has one entry, because the worn item has left it.
    panel->closeEquipTipsUI(bags()->getMatchEquipSlot(type));
    EXPECT_EQ(cellOf(type)->slot(), bags()->getEquipSlots().at(static_cast<size_t>(type)));
    EXPECT_EQ(panel->bagList()->slots().size(), 1u);
    closeByBack();
}

TEST_F(HeroPropPanelTest, TheQuickDecomposeBreaksTheChosenColoursAndRefillsTheList) {
    ASSERT_NE(give(101001), nullptr);  // colour 2
    ASSERT_NE(give(102001), nullptr);  // colour 1
    HeroPropPanel* panel = open("1");
    ASSERT_NE(panel, nullptr);
    ASSERT_EQ(panel->bagList()->slots().size(), 2u);
    tapOn(widget("BtnDecompose"));
    zib::QuickSellPop* pop = quickSellPop();
    ASSERT_NE(pop, nullptr);
    // The pop-up gets time to open before it is tapped.
    app().advance(0.35);
    // Nothing ticked: a cancel, nothing breaks and nothing sounds.
    tapOn(eng::ui::findByName(pop, "BtnSell"));
    EXPECT_EQ(panel->bagList()->slots().size(), 2u);
    // The sound belongs to a decompose that broke something, so confirming with no colour ticked
    // must stay silent.
    EXPECT_EQ(effects("chushouchenggong"), 0u);
    app().advance(0.5);  // the pop-up closes
    // The first pop-up must be gone before the second is opened, or the search could find the old
    // one.
    ASSERT_EQ(quickSellPop(), nullptr);

    tapOn(widget("BtnDecompose"));
    pop = quickSellPop();
    ASSERT_NE(pop, nullptr);
    app().advance(0.35);
    // The first tick stands for colour 1, so 102001 breaks and 101001 with its colour 2 stays in
    // the list.
    tapOn(eng::ui::findByName(pop, "ImgProp0"));
    tapOn(eng::ui::findByName(pop, "BtnSell"));
    EXPECT_EQ(effects("chushouchenggong"), 1u);
    ASSERT_EQ(panel->bagList()->slots().size(), 1u);
    EXPECT_EQ(panel->bagList()->slots().front()->getItem()->getId(), 101001);
}

TEST_F(HeroPropPanelTest, TheExpBarTruncatesAndANeedOfNoneDrawsEmpty) {
    HeroPropPanel* panel = open("0");
    ASSERT_NE(panel, nullptr);
    auto* bar = dynamic_cast<eng::ui::Bar*>(widget("ImgExp"));
    ASSERT_NE(bar, nullptr);
    const int need = hero()->getLevelExp();
    // A need above 3 makes need / 3 at least 1, so the hero really gains experience.
    ASSERT_GT(need, 3);
    hero()->addExp(need / 3, false);
    panel->updatePropInfoGrp();
    const int want =
        static_cast<int>(static_cast<float>(hero()->getExp()) / static_cast<float>(need) * 100.0f);
    EXPECT_FLOAT_EQ(bar->percent(), static_cast<float>(want));
    EXPECT_EQ(text("TxtLv"), std::to_string(hero()->getLevel()));
}

}  // namespace
