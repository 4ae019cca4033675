// The equipment workshop, opened through the panel registry over the demo's
// archive 1 and used by its widget names: strengthening a worn position and
// what it shows and pays, the tabs and their parameter, mounting and taking
// off gems, and swallowing with the pick, the auto-fill and the swallow
// button.
#include "screens/hero/equip_strengthen_panel.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <string>
#include <vector>

#include "account/global_info.h"
#include "data/prop_data.h"
#include "data/template_reader.h"
#include "engine/ui/lookup.h"
#include "engine/ui/scroll_pane.h"
#include "engine/ui/widget.h"
#include "gui/action_caster.h"
#include "gui/item_tips_ui.h"
#include "gui/pop_ui_layer.h"
#include "gui/slot_ui.h"
#include "gui/support/item_run.h"
#include "hero/char_info.h"
#include "hero/equip_prop_mgr.h"
#include "items/diamond_item.h"
#include "items/equip_item.h"
#include "save/data_center.h"

namespace {

using zib::EquipStrengthenPanel;
using zib::GameContext;

constexpr int kSabre = 101001;     // weapon, colour 2: two sockets; atk 40, +4 a level
constexpr int kAmulet = 106001;    // amulet: atk 10, def 10, hp 80
constexpr int kRuby = 301001;      // fits weapons; atk 5, +3 a level; exp 10; level 2 at 100
constexpr int kSapphire = 302001;  // fits armour

class Workshop : public gui_test::ItemRun {
protected:
    void SetUp() override {
        ItemRun::SetUp();
        // Far enough above the positions that its level stops nothing.
        GameContext::charInfo->setLevel(9, false);
    }

    static zib::ActionCaster* caster() { return zib::ActionCaster::instance(); }
    static EquipStrengthenPanel* panel() {
        return dynamic_cast<EquipStrengthenPanel*>(
            GameContext::getPanelUILayer(false)->getChildByTag(EquipStrengthenPanel::kPanelId));
    }
    EquipStrengthenPanel* open(const std::string& param) {
        GameContext::openPanel(EquipStrengthenPanel::kPanelId, param, -1, nullptr, true);
        app().step(2);
        return panel();
    }
    // A widget of a tab's layout.
    static eng::ui::Widget* in(int tab, const std::string& name) {
        return eng::ui::findByName<eng::ui::Widget>(panel()->tabLayout(tab), name);
    }
    static std::string text(int tab, const std::string& name) {
        eng::ui::Widget* w = in(tab, name);
        return w ? eng_testing::HeadlessApp::textOf(w) : "<missing " + name + ">";
    }
    // How often the language text was prompted so far.
    static size_t prompts(int id) {
        const auto& log = caster()->promptLog();
        return static_cast<size_t>(std::count(log.begin(), log.end(), zib::languageText(id)));
    }
    static void wallet(int64_t gold, int64_t cash) {
        zib::GlobalInfo* a = GameContext::globalInfo;
        ASSERT_TRUE(a->addMoney(gold - a->getMoney(), 0, false));
        ASSERT_TRUE(a->addCash(cash - a->getCash(), 0, false));
    }
    // The demo's cost rows of the strengthening steps: from level 1 100
    // gold, from 2 five diamonds, from 3 100 gold and three diamonds; level
    // 4 is the top.
    static void costRows() {
        zib::TemplateReader* reader = zib::TemplateReader::getInstance();
        const int rows[][3] = {{1, 100, 0}, {2, 0, 5}, {3, 100, 3}};
        for (const auto& r : rows) {
            const eng::ValueMap& row =
                reader->getTemplateById("EquipStrengthGoldData", std::to_string(r[0]));
            ASSERT_EQ(row.at("gold").asInt(), r[1]) << r[0];
            ASSERT_EQ(row.at("diamond").asInt(), r[2]) << r[0];
        }
        ASSERT_TRUE(reader->getTemplateById("EquipStrengthGoldData", "4").empty());
    }
    // A diamond shortage opens the main shop over the workshop: closed
    // again, true when it was open.
    bool closeShop() {
        eng::Node* shop = GameContext::getPanelUILayer(false)->getChildByTag(21);
        if (!shop) return false;
        shop->removeFromParent();
        app().step();
        return true;
    }
    static eng::Node* tabButton(const std::string& name) {
        return eng::ui::findByName(eng::ui::findByName(panel(), "GrpProp"), name);
    }
    // The strengthening level the worn-equipment document holds for a
    // position.
    static int savedLevel(int position) {
        zib::DataCenter* dc = zib::DataCenter::instance();
        zib::SaveDoc* doc = dc->getCacheDoc(dc->getJobPrefix() + zib::DataCenter::CHAR_EQUIP);
        if (!doc || !doc->HasMember("slots")) return -1;
        const auto& slots = (*doc)["slots"];
        if (!slots.IsArray() || static_cast<int>(slots.Size()) <= position) return -1;
        const auto& e = slots[static_cast<rapidjson::SizeType>(position)];
        return e.HasMember("level") ? e["level"].GetInt() : -1;
    }
    // A gem of the id with that experience, in a new slot of the gem bag.
    zib::Slot* gem(int id, int exp) {
        zib::DiamondItem* g = zib::DiamondItem::create(id, 1, exp);
        return g ? slotIn(bags()->bag(zib::BAG_DIAMOND), g) : nullptr;
    }
    template <class T>
    static T* popUp() {
        for (eng::Node* n : GameContext::getPopUILayer()->children())
            if (auto* p = dynamic_cast<T*>(n); p && !p->isClosing()) return p;
        return nullptr;
    }
    static zib::ItemTipsUI* tips(const zib::TipsUILayer* layer) {
        for (eng::Node* n : layer->children())
            if (auto* t = dynamic_cast<zib::ItemTipsUI*>(n)) return t;
        return nullptr;
    }
};

TEST_F(Workshop, StrengtheningPaysTheRowOfTheLevelAndPaysNothingWhenACostIsShort) {
    ASSERT_NO_FATAL_FAILURE(costRows());
    zib::EquipSlot* worn = wear(kSabre);
    ASSERT_NE(worn, nullptr);
    worn->setStrengthLevel(1);
    wallet(1000, 4);
    ASSERT_NE(open(""), nullptr);
    ASSERT_EQ(panel()->currentTab(), zib::EQUIP_TAB_STRENGTHEN);
    ASSERT_NE(panel()->strengthCell(), nullptr);
    EXPECT_EQ(panel()->strengthCell()->slot(), worn);
    EXPECT_EQ(text(0, "TxtTips"), "Bandit Sabre");
    EXPECT_EQ(text(0, "TxtTitle0"), worn->getItem()->getTypeName());
    EXPECT_EQ(text(0, "TxtTitle1"), "1");
    EXPECT_EQ(text(0, "TxtTitle4"), "1");
    EXPECT_EQ(text(0, "Txt5_0"), zib::languageText(EquipStrengthenPanel::TEXT_COST_GOLD));
    EXPECT_EQ(text(0, "Txt5"), "100");
    // At level 1 the value now is the base; one level adds the gain.
    EXPECT_EQ(text(0, "Txt2"), zib::PropData::getPropName("atk"));
    EXPECT_EQ(text(0, "TxtTitle2"), "+40");
    EXPECT_EQ(text(0, "TxtTitleTiSheng"), "+44");
    EXPECT_EQ(text(0, "Txt3"), "") << "the sabre has nothing but attack";

    eng::ui::Widget* button = in(0, "BtnStrengthen");
    ASSERT_NE(button, nullptr);
    const size_t sounds = effects("qianghua");
    tapOn(button);
    EXPECT_EQ(effects("qianghua"), sounds + 1);
    EXPECT_EQ(GameContext::globalInfo->getMoney(), 900);
    EXPECT_EQ(worn->getStrengthLevel(), 2);
    EXPECT_EQ(savedLevel(0), 2);
    EXPECT_EQ(text(0, "TxtTitle1"), "2");
    EXPECT_EQ(text(0, "Txt5_0"), zib::languageText(EquipStrengthenPanel::TEXT_COST_CASH));
    EXPECT_EQ(text(0, "Txt5"), "5");
    EXPECT_EQ(text(0, "TxtTitle2"), "+44");
    EXPECT_EQ(text(0, "TxtTitleTiSheng"), "+48");

    // 4 of 5 diamonds: refused, nothing paid, the shop's diamond page opens.
    const size_t short38 = prompts(38);
    tapOn(button);
    EXPECT_EQ(prompts(38), short38 + 1);
    EXPECT_EQ(GameContext::globalInfo->getMoney(), 900);
    EXPECT_EQ(GameContext::globalInfo->getCash(), 4);
    EXPECT_EQ(worn->getStrengthLevel(), 2);
    EXPECT_EQ(savedLevel(0), 2);
    EXPECT_EQ(text(0, "TxtTitle1"), "2");
    EXPECT_TRUE(closeShop());

    // Enough: the step from 3 costs both, and both are shown.
    wallet(900, 5);
    tapOn(button);
    EXPECT_EQ(GameContext::globalInfo->getCash(), 0);
    EXPECT_EQ(worn->getStrengthLevel(), 3);
    EXPECT_EQ(text(0, "Txt5_0"), zib::languageText(EquipStrengthenPanel::TEXT_COST_CASH));
    EXPECT_EQ(text(0, "Txt5"),
              "3  " + zib::languageText(EquipStrengthenPanel::TEXT_COST_GOLD) + " 100");

    // Level 4 has no row: the last level.
    wallet(100, 3);
    tapOn(button);
    EXPECT_EQ(GameContext::globalInfo->getMoney(), 0);
    EXPECT_EQ(GameContext::globalInfo->getCash(), 0);
    EXPECT_EQ(worn->getStrengthLevel(), 4);
    EXPECT_EQ(text(0, "TxtTitle4"), "-");
    EXPECT_EQ(text(0, "Txt5"), "");
    EXPECT_EQ(text(0, "Txt5_0"), "");
    EXPECT_EQ(text(0, "TxtTitle2"), "+52");
    EXPECT_EQ(text(0, "TxtTitleTiSheng"), "-");
    const size_t top = prompts(565);
    tapOn(button);
    EXPECT_EQ(prompts(565), top + 1);
    EXPECT_EQ(worn->getStrengthLevel(), 4);
    EXPECT_EQ(savedLevel(0), 4);
}

TEST_F(Workshop, TheSelectionFollowsTheRequestedPositionAndAShortCostTakesNeitherCost) {
    ASSERT_NO_FATAL_FAILURE(costRows());
    // Nothing worn yet: nothing to select, the gold label, a button that
    // does nothing.
    for (zib::EquipSlot* s : bags()->getEquipSlots()) ASSERT_EQ(s->getItem(), nullptr);
    ASSERT_NE(open(""), nullptr);
    EXPECT_EQ(panel()->strengthCell(), nullptr);
    EXPECT_EQ(text(0, "TxtTips"), "");
    EXPECT_EQ(text(0, "Txt5_0"), zib::languageText(EquipStrengthenPanel::TEXT_COST_GOLD));
    const size_t sounds = effects("qianghua");
    tapOn(in(0, "BtnStrengthen"));
    EXPECT_EQ(effects("qianghua"), sounds);

    zib::EquipSlot* sabre = wear(kSabre);
    zib::EquipSlot* amulet = wear(kAmulet);
    ASSERT_TRUE(sabre && amulet);
    // The requested position, else the first one holding an item.
    panel()->showTab(zib::EQUIP_TAB_STRENGTHEN, amulet);
    ASSERT_NE(panel()->strengthCell(), nullptr);
    EXPECT_EQ(panel()->strengthCell()->slot(), amulet);
    // Three keys with values: only atk and def are shown.
    EXPECT_EQ(text(0, "Txt2"), zib::PropData::getPropName("atk"));
    EXPECT_EQ(text(0, "TxtTitle2"), "+10");
    EXPECT_EQ(text(0, "Txt3"), zib::PropData::getPropName("def"));
    EXPECT_EQ(text(0, "TxtTitle3"), "+10");
    sabre->setStrengthLevel(3);
    panel()->showTab(zib::EQUIP_TAB_STRENGTHEN, give(kSabre));
    EXPECT_EQ(panel()->strengthCell()->slot(), sabre) << "a bag slot: the first worn one";

    // Enough gold, too few diamonds: neither is taken.
    wallet(500, 2);
    tapOn(in(0, "BtnStrengthen"));
    EXPECT_EQ(GameContext::globalInfo->getMoney(), 500);
    EXPECT_EQ(GameContext::globalInfo->getCash(), 2);
    EXPECT_EQ(sabre->getStrengthLevel(), 3);
    EXPECT_TRUE(closeShop());
    wallet(500, 3);
    tapOn(in(0, "BtnStrengthen"));
    EXPECT_EQ(GameContext::globalInfo->getMoney(), 400);
    EXPECT_EQ(GameContext::globalInfo->getCash(), 0);
    EXPECT_EQ(sabre->getStrengthLevel(), 4);
}

TEST_F(Workshop, TheParameterPicksTheTabAndOnlyTheMountListSlidesIn) {
    const struct {
        const char* param;
        int tab;
    } cases[] = {{"", 0}, {"1", 0}, {"2", 1}, {"3", 2}, {"4", 0}, {"0", 0}, {"x", 0}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.param);
        ASSERT_NE(open(c.param), nullptr);
        EXPECT_EQ(panel()->currentTab(), c.tab);
        for (int t = 0; t < EquipStrengthenPanel::TABS; ++t) {
            eng::ui::Widget* layout = panel()->tabLayout(t);
            ASSERT_NE(layout, nullptr);
            EXPECT_EQ(layout->isVisible() && layout->parent(), t == c.tab) << t;
        }
        if (c.tab == zib::EQUIP_TAB_MOUNT) {
            eng::ui::Widget* list = in(1, "RGrpEquip");
            ASSERT_NE(list, nullptr);
            EXPECT_GT(list->positionX(), 1000) << "it starts off the screen";
            app().step(30);
            EXPECT_LT(list->positionX(), 800) << "and slides in within 0.4 s";
        }
        panel()->removeFromParent();
        app().step();
    }

    // The current tab's button does nothing; another one clicks and switches.
    ASSERT_NE(open(""), nullptr);
    const size_t clicks = effects("BtnClick");
    tapOn(tabButton("BtnStrengthen"));
    EXPECT_EQ(effects("BtnClick"), clicks);
    tapOn(tabButton("BtnDevour"));
    EXPECT_EQ(effects("BtnClick"), clicks + 1);
    EXPECT_EQ(panel()->currentTab(), zib::EQUIP_TAB_SWALLOW);
    tapOn(tabButton("BtnMount"));
    EXPECT_EQ(panel()->currentTab(), zib::EQUIP_TAB_MOUNT);
}

TEST_F(Workshop, AMountedGemLeavesTheGemBagAndJoinsTheSumAndItsTipsTakeItOffOrSwallow) {
    zib::EquipSlot* worn = wear(kSabre);
    ASSERT_NE(worn, nullptr);
    worn->setStrengthLevel(3);
    ASSERT_NE(give(kRuby), nullptr);
    ASSERT_NE(give(kSapphire), nullptr);
    ASSERT_NE(open("2"), nullptr);
    app().step(30);
    ASSERT_NE(panel()->mountCell(), nullptr);
    EXPECT_EQ(panel()->mountCell()->slot(), worn) << "worn equipment first";
    for (int i = 0; i < EquipStrengthenPanel::SOCKETS; ++i)
        EXPECT_EQ(in(1, "Lock" + std::to_string(i))->isVisible(), i >= 2) << i;
    // The base and two levels of strengthening.
    EXPECT_EQ(text(1, "TxtProp0"), zib::PropData::getPropName("atk"));
    EXPECT_EQ(text(1, "TxtPropNum"), "+48");

    // A locked socket does nothing; an empty one lists the gems that fit.
    tapOn(in(1, "SlotGem3"));
    EXPECT_EQ(popUp<zib::DiamondSetPanel>(), nullptr);
    tapOn(in(1, "SlotGem0"));
    app().step(20);
    auto* list = popUp<zib::DiamondSetPanel>();
    ASSERT_NE(list, nullptr);
    ASSERT_EQ(list->list()->slots().size(), 1u) << "the sapphire fits no weapon";
    EXPECT_EQ(list->list()->slots()[0]->getItem()->getId(), kRuby);
    ASSERT_NE(list->mountButton(), nullptr);
    EXPECT_TRUE(list->mountButton()->isVisible());
    const size_t set = prompts(EquipStrengthenPanel::TEXT_GEM_SET);
    tapOn(list->mountButton());
    app().step(20);
    EXPECT_EQ(prompts(EquipStrengthenPanel::TEXT_GEM_SET), set + 1);
    EXPECT_EQ(bags()->getItemNum(kRuby), 0) << "it left the gem bag";
    zib::DiamondSlot* socket = worn->getItem()->getSockets().at(0);
    ASSERT_NE(socket->getItem(), nullptr);
    EXPECT_EQ(socket->getItem()->getId(), kRuby);
    EXPECT_EQ(text(1, "TxtPropNum"), "+53");
    EXPECT_NE(in(1, "SlotGem0")->getChildByTag(EquipStrengthenPanel::CELL_TAG), nullptr);

    // Its tips: take it off.
    tapOn(in(1, "SlotGem0"));
    app().step(20);
    zib::ItemTipsUI* gemTips = tips(tipsLayer());
    ASSERT_NE(gemTips, nullptr);
    const size_t out = effects("xiangqian");
    tapOn(eng::ui::findByName(gemTips, "BtnRemove"));
    app().step(20);
    EXPECT_EQ(effects("xiangqian"), out + 1);
    EXPECT_EQ(socket->getItem(), nullptr);
    EXPECT_EQ(bags()->getItemNum(kRuby), 1);
    EXPECT_EQ(text(1, "TxtPropNum"), "+48");

    // Mounted again, its tips' swallow opens the swallow tab on that gem.
    ASSERT_TRUE(zib::EquipPropMgr::instance()->equipSetDiamond(
        socket, bags()->bag(zib::BAG_DIAMOND)->getItemSlot(kRuby), true));
    panel()->mountSetUpdateEquip();
    tapOn(in(1, "SlotGem0"));
    app().step(20);
    gemTips = tips(tipsLayer());
    ASSERT_NE(gemTips, nullptr);
    tapOn(eng::ui::findByName(gemTips, "BtnSwallow"));
    app().step(2);
    EXPECT_EQ(panel()->currentTab(), zib::EQUIP_TAB_SWALLOW);
    ASSERT_NE(panel()->gemCell(), nullptr);
    EXPECT_EQ(panel()->gemCell()->slot(), socket);
    EXPECT_EQ(panel()->gemList()->slots().front(), socket) << "socketed gems first";
}

TEST_F(Workshop, AutoFillTakesTheSmallestFittingGemsUpToTheFreePlacesOrTheGold) {
    zib::Slot* swallower = gem(kRuby, 20);
    std::vector<zib::Slot*> big;
    for (int i = 0; i < 9; ++i) big.push_back(gem(kRuby, 20));
    zib::Slot* g13 = gem(kRuby, 13);
    zib::Slot* g50 = gem(kRuby, 50);
    zib::Slot* g11 = gem(kRuby, 11);
    ASSERT_NE(gem(kSapphire, 1), nullptr);
    zib::Slot* g12 = gem(kRuby, 12);
    wallet(100000, 0);
    ASSERT_NE(open("3"), nullptr);
    panel()->showTab(zib::EQUIP_TAB_SWALLOW, swallower);
    ASSERT_NE(panel()->selectedGem(), nullptr);
    EXPECT_EQ(panel()->gemCell()->slot(), swallower);
    EXPECT_EQ(text(2, "Txt5"), "20/100");
    EXPECT_EQ(text(2, "TxtAtk"), "Ruby Chiplv1");

    // Nine places taken: three free take the three smallest rubies.
    panel()->fillFeeds(big);
    ASSERT_EQ(panel()->freeFeeds(), 3);
    tapOn(in(2, "BtnGem1"));
    EXPECT_EQ(panel()->freeFeeds(), 0);
    EXPECT_EQ(panel()->feed(9), g11);
    EXPECT_EQ(panel()->feed(10), g12);
    EXPECT_EQ(panel()->feed(11), g13);
    EXPECT_EQ(text(2, "TxtMoney"), std::to_string((180 + 36) * 100));
    EXPECT_EQ(text(2, "Txt5"), std::to_string(20 + 180 + 36) + "/100") << "past the cap";
    const size_t full = prompts(EquipStrengthenPanel::TEXT_FEEDS_FULL);
    tapOn(in(2, "BtnGem1"));
    EXPECT_EQ(prompts(EquipStrengthenPanel::TEXT_FEEDS_FULL), full + 1);

    // A tapped place is freed.
    tapOn(in(2, "SlotGem10"));
    EXPECT_EQ(panel()->feed(10), nullptr);

    // Gold for two of them: two are taken, then prompt 37.
    panel()->swUpdateSelectedSlots(-1, true);
    wallet((11 + 12) * 100, 0);
    const size_t poor = prompts(37);
    tapOn(in(2, "BtnGem1"));
    EXPECT_EQ(prompts(37), poor + 1);
    EXPECT_EQ(panel()->feed(0), g11);
    EXPECT_EQ(panel()->feed(1), g12);
    EXPECT_EQ(panel()->feed(2), nullptr);
    EXPECT_EQ(GameContext::globalInfo->getMoney(), 2300) << "nothing is paid before the swallow";

    // Enough to reach the top: the gem that gets there is taken, then 508.
    panel()->swUpdateSelectedSlots(-1, true);
    for (zib::Slot* b : big) bags()->bag(zib::BAG_DIAMOND)->removeSlot(b);
    wallet(100000, 0);
    zib::Slot* huge = gem(kRuby, 700);
    const size_t enough = prompts(EquipStrengthenPanel::TEXT_FEED_ENOUGH);
    tapOn(in(2, "BtnGem1"));
    EXPECT_EQ(prompts(EquipStrengthenPanel::TEXT_FEED_ENOUGH), enough + 1);
    EXPECT_EQ(panel()->feed(4), huge);
    EXPECT_EQ(panel()->feed(3), g50);
}

TEST_F(Workshop, SwallowingPaysAHundredAPointTakesTheFedGemsAndReselectsTheGem) {
    zib::Slot* swallower = gem(kRuby, 20);
    zib::Slot* a = gem(kRuby, 10);
    zib::Slot* b = gem(kRuby, 10);
    ASSERT_TRUE(a && b);
    wallet(5000, 0);
    ASSERT_NE(open(""), nullptr);
    panel()->showTab(zib::EQUIP_TAB_SWALLOW, swallower);
    ASSERT_EQ(panel()->gemCell()->slot(), swallower);

    // No fed gem: refused by the screen, nothing swallowed.
    const size_t none = prompts(EquipStrengthenPanel::TEXT_NO_FEED);
    const size_t fed = prompts(534);
    tapOn(in(2, "BtnTunShi"));
    EXPECT_EQ(prompts(EquipStrengthenPanel::TEXT_NO_FEED), none + 1);
    EXPECT_EQ(prompts(534), fed);

    panel()->fillFeeds({a, b});
    EXPECT_EQ(text(2, "TxtMoney"), "2000");
    const size_t sound = effects("tunshi");
    tapOn(in(2, "BtnTunShi"));
    EXPECT_EQ(effects("tunshi"), sound + 1);
    EXPECT_EQ(prompts(534), fed + 1);
    EXPECT_EQ(GameContext::globalInfo->getMoney(), 3000);
    auto* g = zib::Item::toDiamondItem(swallower->getItem());
    EXPECT_EQ(g->getExp(), 40);
    EXPECT_EQ(bags()->getItemNum(kRuby), 1) << "the two fed rubies are gone";
    EXPECT_EQ(panel()->gemCell()->slot(), swallower) << "the same gem again";
    EXPECT_EQ(panel()->freeFeeds(), EquipStrengthenPanel::FEEDS);
    EXPECT_EQ(text(2, "Txt5"), "40/100");
    EXPECT_EQ(text(2, "TxtMoney"), "0");
    // Saved: the gem bag's document holds the swallower with its experience.
    zib::DataCenter* dc = zib::DataCenter::instance();
    zib::SaveDoc* doc = dc->getCacheDoc(zib::DataCenter::G_BAG_DIAMOND);
    ASSERT_NE(doc, nullptr);
    const std::string saved = zib::DataCenter::serializeJsonStr(*doc);
    EXPECT_NE(saved.find("40"), std::string::npos) << saved;

    // A fed gem the gold cannot pay: nothing is swallowed, no swallow sound.
    zib::Slot* c = gem(kRuby, 10);
    panel()->fillFeeds({c});
    wallet(999, 0);
    tapOn(in(2, "BtnTunShi"));
    EXPECT_TRUE(closeShop()) << "the gold page opens";
    EXPECT_EQ(effects("tunshi"), sound + 1);
    EXPECT_EQ(g->getExp(), 40);
    EXPECT_EQ(GameContext::globalInfo->getMoney(), 999);
    EXPECT_EQ(bags()->getItemNum(kRuby), 2);
    EXPECT_EQ(panel()->freeFeeds(), EquipStrengthenPanel::FEEDS);
}

TEST_F(Workshop, ThePickPopUpListsLargestFirstAndKeepsToTheFreePlacesAndTheGold) {
    zib::Slot* swallower = gem(kRuby, 20);
    zib::Slot* g15 = gem(kRuby, 15);
    zib::Slot* g40 = gem(kRuby, 40);
    zib::Slot* g25 = gem(kRuby, 25);
    ASSERT_NE(gem(kSapphire, 90), nullptr);
    wallet(100000, 0);
    ASSERT_NE(open("3"), nullptr);
    panel()->showTab(zib::EQUIP_TAB_SWALLOW, swallower);
    // Eleven places taken by the 15: one pick left (the 15 is not listed).
    std::vector<zib::Slot*> fill;
    for (int i = 0; i < 10; ++i) fill.push_back(gem(kSapphire, 1));
    panel()->fillFeeds({g15});
    for (int i = 0; i < 10; ++i) panel()->fillFeeds({fill[static_cast<size_t>(i)]});
    ASSERT_EQ(panel()->freeFeeds(), 1);
    tapOn(in(2, "BtnGem0"));
    app().step(20);
    auto* pick = popUp<zib::GemSwallowSelectPanel>();
    ASSERT_NE(pick, nullptr);
    const auto& listed = pick->list()->slots();
    ASSERT_EQ(listed.size(), 2u);
    EXPECT_EQ(listed[0], g40);
    EXPECT_EQ(listed[1], g25);
    const auto& cells = pick->list()->cells();
    pick->selectDiamond(cells[0]);
    pick->selectDiamond(cells[1]);
    ASSERT_EQ(pick->picked().size(), 1u) << "one free place";
    EXPECT_EQ(pick->expSum(), 15 + 10 + 40);
    pick->selectDiamond(cells[0]);
    EXPECT_TRUE(pick->picked().empty());
    EXPECT_EQ(pick->expSum(), 15 + 10);
    pick->selectDiamond(cells[1]);
    pick->confirm();
    app().step(20);
    EXPECT_EQ(panel()->feed(11), g25);
}

}  // namespace
