// The pet list screen (panel 3) over the demo's archive 1, used by its widget
// names: the rows by combat power, the detail, a level up and the level cap,
// the decomposition's refusals and its souls, the talent tips, the soul
// purchase and the pet-house warning.
#include "screens/hero/pet_prop_panel.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "data/template_reader.h"
#include "engine/ui/scroll_pane.h"
#include "engine/ui/text.h"
#include "screens/hero/pet_ex_change_panel.h"
#include "screens/hero/pet_relation_panel.h"
#include "screens/hero/pet_screens_fixture.h"
#include "screens/hero/pet_soul_exchange_panel.h"

namespace {

using zib::PetPropItem;
using zib::PetPropPanel;
using zib::PetSlot;

constexpr int FROG = 500101;    // colour 2, 500 gold and 10 souls a level
constexpr int FOX = 500013;     // colour 3
constexpr int FISHER = 500232;  // never taken apart

// Pets are made before the panel is opened, as panel 3 stays shut for an account without one. A
// test that changes a slot directly while the panel is open has to call setCurPet() to see it on
// screen.
class PetListTest : public pet_test::PetScreens {};

TEST_F(PetListTest, TheRegistryOpensTheListAndTheFormationOnlyForAnOwner) {
    // The two null checks below mean something only while no pet is owned, so a pet in the archive
    // stops the test here.
    ASSERT_TRUE(pets()->getPets().empty()) << "the demo's archive owns no pet";
    EXPECT_EQ(open<zib::BasePanel>(3), nullptr);
    EXPECT_EQ(open<zib::BasePanel>(26), nullptr);
    zib::PetExChangePanel* shop = open<zib::PetExChangePanel>(29);
    ASSERT_NE(shop, nullptr) << "the shop needs no pet";
    shop->close();
    // Lets the shop finish closing before the next panel is opened.
    app().step(60);
    ASSERT_NE(pet(FROG, 10), nullptr);
    EXPECT_NE(open<PetPropPanel>(3), nullptr);
}

TEST_F(PetListTest, RowsRunStrongestFirstAndTheFirstIsShown) {
    // Made in the order 5, 500, 50, which is neither rising nor falling, so rows left in the order
    // of creation, or in its reverse, would fail the checks.
    PetSlot* weak = pet(FROG, 5);
    // Kind 1 with value 7 stands before kind 0 with value 3. TxtNum4 must therefore show 7, the
    // first talent in the pet's own list, not the one of the lowest kind.
    PetSlot* strong = pet(FOX, 500, {{1, 7}, {0, 3}});
    PetSlot* middle = pet(FROG, 50);
    setSouls(4);
    PetPropPanel* panel = open<PetPropPanel>(3);
    ASSERT_NE(panel, nullptr);
    ASSERT_EQ(panel->rows().size(), 3u);
    EXPECT_EQ(panel->rows()[0]->petId(), strong->id);
    EXPECT_EQ(panel->rows()[1]->petId(), middle->id);
    EXPECT_EQ(panel->rows()[2]->petId(), weak->id);
    // 82 apart from the top of the list.
    EXPECT_FLOAT_EQ(panel->rows()[0]->position().y - panel->rows()[1]->position().y, 82);
    // The expected power comes from calCombat(), so this check follows the combat formula if that
    // changes and only tests that the row shows its result.
    EXPECT_EQ(text(panel->rows()[0], "TxtCapNum"),
              std::to_string(zib::PetMgr::calCombat(*strong).power));
    EXPECT_EQ(text(panel->rows()[0], "TxtProp"), "Fox Cub");

    EXPECT_EQ(panel->curPetId(), strong->id);
    EXPECT_EQ(text(panel, "TxtPetNum"), "3/50");
    EXPECT_EQ(text(panel, "TxtPetLV"), "LV1");
    EXPECT_EQ(text(panel, "TxtPetName"), "Fox Cub");
    EXPECT_EQ(text(panel, "TxtNum0"), "500");
    EXPECT_EQ(text(panel, "TxtNum4"), "7") << "the first talent's value";
    EXPECT_EQ(text(panel, "TxtMoney"), std::to_string(strong->levelUpGold));
    // Souls owned, then the price of the next level: 4 are owned, so the line starts with 4/ even
    // when that is too few.
    EXPECT_EQ(text(panel, "TxtMoney1"), "4/" + std::to_string(strong->levelUpSoul));
    // Talent kinds 0 and 1 are lit, 2 and 3 dimmed.
    EXPECT_EQ(widget(panel, "BtnPet0")->color(), (eng::Color3B{255, 255, 255}));
    EXPECT_EQ(widget(panel, "BtnPet1")->color(), (eng::Color3B{255, 255, 255}));
    EXPECT_EQ(widget(panel, "BtnPet2")->color(), (eng::Color3B{166, 166, 166}));
    EXPECT_EQ(widget(panel, "BtnPet3")->color(), (eng::Color3B{166, 166, 166}));
    // Only the selected row offers to take its pet apart.
    EXPECT_TRUE(widget(panel->rows()[0], "BtnDecompose")->isVisible());
    EXPECT_FALSE(widget(panel->rows()[1], "BtnDecompose")->isVisible());

    // A tap on another row has to move three things together: the current pet, the detail's texts
    // and the visible BtnDecompose.
    tapOn(panel->rows()[2]->row());
    EXPECT_EQ(panel->curPetId(), weak->id);
    EXPECT_EQ(text(panel, "TxtPetName"), "Mud Frog");
    EXPECT_TRUE(widget(panel->rows()[2], "BtnDecompose")->isVisible());
    EXPECT_FALSE(widget(panel->rows()[0], "BtnDecompose")->isVisible());
}

TEST_F(PetListTest, LevelUpTakesGoldAndSoulsAndIsSavedAndTheCapTakesNothing) {
    PetSlot* frog = pet(FROG, 10);
    // One level costs 500 gold and 10 souls, so 1200 becomes 700 and 25 becomes 15. Neither purse
    // ends at zero, so taking everything would be noticed.
    setGold(1200);
    setSouls(25);
    PetPropPanel* panel = open<PetPropPanel>(3);
    ASSERT_NE(panel, nullptr);
    // Counted before the tap, because the check is for exactly one more sound, whatever was played
    // earlier.
    const size_t dings = effects("ding");
    tapOn(widget(panel, "Btnupgrade"));
    EXPECT_EQ(frog->level, 2);
    EXPECT_EQ(account()->getMoney(), 700);
    EXPECT_EQ(souls(), 15);
    EXPECT_EQ(effects("ding"), dings + 1);
    // Read from the G_Pet document, not from the slot: the level has to reach the save data with
    // the tap itself, without closing the panel.
    EXPECT_EQ(savedLevel(frog->id), 2);
    EXPECT_EQ(text(panel, "TxtPetLV"), "LV2");
    EXPECT_EQ(text(panel, "TxtMoney1"), "15/10");
    EXPECT_EQ(text(panel->rows()[0], "TxtCapNum"),
              std::to_string(zib::PetMgr::calCombat(*frog).power))
        << "the rows follow the level up";

    // Too little gold: the wallet's prompt, nothing taken.
    setGold(100);
    // 100 gold is below the 500 needed while the 15 souls would do, so gold is the only thing
    // missing and the refusal must be the one for gold.
    tapOn(widget(panel, "Btnupgrade"));
    EXPECT_EQ(frog->level, 2);
    EXPECT_EQ(souls(), 15);
    EXPECT_EQ(lastPrompt(), zib::languageText(37));
    auto* shop =
        dynamic_cast<zib::BasePanel*>(zib::GameContext::getPanelUILayer(false)->getChildByTag(21));
    ASSERT_NE(shop, nullptr) << "the shop opens on its gold page";
    EXPECT_EQ(shop->currentPage(), 1);
    // The shop was opened by the refusal. It is closed again so that it does not lie over the list
    // at the next tap.
    shop->close();
    app().step(60);

    // At the cap: text 200, "-" for both prices, and the button does nothing.
    frog->level = PetSlot::MAX_LEVEL;
    // Enough gold for ten levels, and 15 souls are left, so only the level cap can stop the next
    // tap.
    setGold(5000);
    // The level was written straight into the slot, which the panel does not notice by itself.
    // Choosing the pet again redraws its detail.
    panel->setCurPet(frog->id);
    EXPECT_EQ(text(panel, "TxtPetLV"), zib::languageText(200));
    EXPECT_EQ(text(panel, "TxtMoney"), "-");
    EXPECT_EQ(text(panel, "TxtMoney1"), "-");
    // The refusal at the cap is silent, unlike the one for gold: the log of prompts must not grow.
    const size_t promptCount = prompts().size();
    tapOn(widget(panel, "Btnupgrade"));
    EXPECT_EQ(frog->level, PetSlot::MAX_LEVEL);
    EXPECT_EQ(account()->getMoney(), 5000);
    EXPECT_EQ(souls(), 15);
    EXPECT_EQ(prompts().size(), promptCount);
}

TEST_F(PetListTest, DecomposeRefusesInItsOrder) {
    // One refusal: the template and state of the pet to take apart, whether it is the only pet
    // owned, and the id of the text expected as the prompt.
    struct Case {
        const char* what;
        int tempId;
        int state;
        bool alone;
        int prompt;
    };
    // The first case meets two refusals at once, away and the only pet, and expects 519 rather
    // than 522: being away is looked at first. The other cases show each remaining refusal.
    const Case cases[] = {
        {"an expedition pet that is also the only pet", FROG, PetSlot::ON_EXPEDITION, true, 519},
        {"a pet in the formation", FROG, PetSlot::IN_FORMATION, false, 520},
        {"the fishing pet", FISHER, PetSlot::IDLE, false, 607},
        {"the only pet", FROG, PetSlot::IDLE, true, 522},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // The pointers are collected first and the pets removed in a second loop, so nothing is
        // removed during the walk over getPets().
        std::vector<PetSlot*> all;
        for (const auto& e : pets()->getPets()) all.push_back(e.second.get());
        for (PetSlot* old : all) {
            // Back to idle first, so no pet left by an earlier case is away or in the formation
            // when it is removed.
            old->state = PetSlot::IDLE;
            ASSERT_TRUE(pets()->removePet(old, false));
        }
        // 900 against the fox's 1 puts this pet in the first row. That row is the selected one
        // after opening, and only the selected row shows BtnDecompose.
        PetSlot* p = pet(c.tempId, 900);
        ASSERT_NE(p, nullptr);
        p->state = c.state;
        if (!c.alone) {
            ASSERT_NE(pet(FOX, 1), nullptr);
        }
        PetPropPanel* panel = open<PetPropPanel>(3);
        ASSERT_NE(panel, nullptr);
        ASSERT_EQ(panel->rows()[0]->petId(), p->id);
        tapOn(widget(panel->rows()[0], "BtnDecompose"));
        EXPECT_EQ(lastPrompt(), zib::languageText(c.prompt));
        // A refused pet never gets as far as the question: there is a prompt, no alert, and the
        // pet is still owned.
        EXPECT_EQ(alert(), nullptr);
        EXPECT_NE(pets()->getPet(p->id), nullptr);
        p->state = PetSlot::IDLE;
        panel->close();
        app().step(60);
    }
}

TEST_F(PetListTest, ADecomposeGivesItsSoulsAndTheListSelectsTheStrongestLeft) {
    PetSlot* frog = pet(FROG, 900);
    frog->level = 3;
    PetSlot* fox = pet(FOX, 300);
    PetSlot* weak = pet(FROG, 2);
    setSouls(0);
    const int yield = zib::PetMgr::getDecomposeSoulNum(*frog);
    // Worked out for the frog: colour 2 gives 20, and two levels above the first at 10 souls each
    // give 20, halved to 10. Together that is 30.
    ASSERT_EQ(yield, 2 * 10 + 2 * 10 / 2) << "colour x 10 + (level - 1) x souls a level / 2";
    PetPropPanel* panel = open<PetPropPanel>(3);
    ASSERT_NE(panel, nullptr);
    tapOn(widget(panel->rows()[0], "BtnDecompose"));
    zib::AlertPanel* question = alert();
    ASSERT_NE(question, nullptr);
    EXPECT_EQ(eng::ui::textOf(question->message()),
              zib::languageText(518, {{"num", std::to_string(yield)}}));
    // Copied before the OK, because the pet is gone from the manager afterwards and its slot must
    // not be read any more.
    const int frogId = frog->id;
    tapOn(widget(question, "BtnOk"));
    EXPECT_EQ(pets()->getPet(frogId), nullptr);
    EXPECT_EQ(souls(), yield);
    EXPECT_EQ(savedLevel(frogId), -1) << "the archive no longer holds it";
    // The rows are new objects after the rebuild, so they are fetched from the panel again and no
    // row pointer from before the OK is used.
    ASSERT_EQ(panel->rows().size(), 2u) << "the list was rebuilt under the row that asked";
    EXPECT_EQ(panel->rows()[0]->petId(), fox->id);
    EXPECT_EQ(panel->rows()[1]->petId(), weak->id);
    EXPECT_EQ(panel->curPetId(), fox->id);
    EXPECT_EQ(text(panel, "TxtPetNum"), "2/50");
}

TEST_F(PetListTest, TalentButtonsExplainTheirKindUntilATouch) {
    ASSERT_NE(pet(FROG, 10), nullptr);
    PetPropPanel* panel = open<PetPropPanel>(3);
    ASSERT_NE(panel, nullptr);
    // Held here: the screen's close lets go of them.
    eng::RefPtr<zib::PetTalentTips> tips(panel->talentTips());
    ASSERT_NE(tips.get(), nullptr);
    EXPECT_FALSE(tips->isVisible());
    EXPECT_EQ(tips->parent(), static_cast<eng::Node*>(scene())) << "over the whole scene";
    // The button's number is the talent kind it explains, here kind 2, with one text for the name
    // and another for the description.
    tapOn(widget(panel, "BtnPet2"));
    EXPECT_TRUE(tips->isVisible());
    EXPECT_EQ(text(tips.get(), "TxtName"), zib::languageText(83));
    EXPECT_EQ(text(tips.get(), "TxtDes"), zib::languageText(87));
    const size_t closes = effects("BtnClose");
    // A touch away from the talent buttons is enough to hide the tips, and it plays the close
    // sound once.
    tapAt(700, 100);
    EXPECT_FALSE(tips->isVisible());
    EXPECT_EQ(effects("BtnClose"), closes + 1);
    // The tips are a child of the scene, not of the panel, so taking the panel away would leave
    // them behind. Closing has to remove them as well.
    panel->close();
    app().step(60);
    EXPECT_EQ(tips->parent(), nullptr) << "the tips leave with the screen";
}

TEST_F(PetListTest, ASoulPurchaseShowsAtOnceInTheCostLine) {
    PetSlot* frog = pet(FROG, 10);
    setSouls(3);
    // 2000 souls cost 200 cash, so 500 becomes 300, and the 3 souls owned become 2003 in the cost
    // line.
    setCash(500);
    PetPropPanel* panel = open<PetPropPanel>(3);
    ASSERT_NE(panel, nullptr);
    tapOn(widget(panel, "BtnGhost"));
    // Opened from the list, the pop-up is a child of the panel, so it is looked up there and not
    // on the feedback layer.
    auto* pop =
        dynamic_cast<zib::PetSoulExchangePanel*>(panel->getChildByName("PetSoulExchangePanel"));
    ASSERT_NE(pop, nullptr);
    pop->setSelectNum(2000);
    tapOn(widget(pop, "BtnSell"));
    EXPECT_EQ(account()->getCash(), 300);
    EXPECT_EQ(text(panel, "TxtMoney1"), "2003/" + std::to_string(frog->levelUpSoul));
    EXPECT_EQ(pop->parent(), panel) << "the pop-up stays";
}

TEST_F(PetListTest, FortyPetsWarnThatThePetHouseIsNearlyFull) {
    // Each pet gets its own strength, 100 to 138, so no two rows tie in the order.
    for (int i = 0; i < 39; ++i) ASSERT_NE(pet(FROG, 100 + i), nullptr);
    PetPropPanel* panel = open<PetPropPanel>(3);
    ASSERT_NE(panel, nullptr);
    EXPECT_EQ(panel->rows().size(), 39u);
    // Collects the texts of the simple alerts now on the feedback layer. It is run again for each
    // check, since the layer changes between them.
    auto warnings = [] {
        std::vector<std::string> texts;
        for (eng::Node* node : zib::GameContext::getCastLayer()->children())
            if (auto* a = dynamic_cast<zib::SimpleAlertPanel*>(node))
                texts.push_back(eng::ui::textOf(a->message()));
        return texts;
    };
    EXPECT_TRUE(warnings().empty()) << "39 pets are not many";
    // The panel is closed and opened again around the fortieth pet, so the warning is checked on a
    // fresh opening.
    panel->close();
    app().step(60);
    ASSERT_NE(pet(FROG, 1000), nullptr);
    ASSERT_NE(open<PetPropPanel>(3), nullptr);
    // Comparing the whole list also proves that the warning appears once and that no other simple
    // alert came with it.
    EXPECT_EQ(warnings(), std::vector<std::string>{zib::languageText(521)});
}

TEST_F(PetListTest, ALongListScrollsToItsLastPet) {
    // Strengths fall from 800 to 730 in the order of creation, so the last pet made is the last
    // row. Eight rows 82 apart take about 656.
    for (int i = 0; i < 8; ++i) ASSERT_NE(pet(FROG, 800 - 10 * i), nullptr);
    PetPropPanel* panel = open<PetPropPanel>(3);
    ASSERT_NE(panel, nullptr);
    auto* list = eng::ui::findByName<eng::ui::ScrollPane>(panel, "Petlist");
    ASSERT_NE(list, nullptr);
    const float top = list->innerContainerPosition().y;
    // The drag starts a third of the way up the list, at half its width, and runs upwards, which
    // brings the lower rows into view.
    const eng::Vec2 at = list->convertToWorldSpace(
        eng::Vec2(list->contentSize().width / 2, list->contentSize().height / 3));
    app().touchBegin(0, at.x, at.y);
    app().step();
    // Ten moves of 40, each followed by a step, make a drag of 400 instead of a single jump.
    for (int i = 1; i <= 10; ++i) {
        app().touchMove(0, at.x, at.y + 40.f * static_cast<float>(i));
        app().step();
    }
    app().touchEnd(0, at.x, at.y + 400);
    // Gives the list time to come to rest, so that the last row is not still moving when it is
    // tapped.
    app().step(30);
    EXPECT_GT(list->innerContainerPosition().y, top + 200) << "the rows moved up";
    PetPropItem* last = panel->rows().back();
    // The tap goes to the row's place on the screen, so it selects the pet only if the drag really
    // brought that row into view.
    tapOn(last->row());
    EXPECT_EQ(panel->curPetId(), last->petId());
}

}  // namespace
