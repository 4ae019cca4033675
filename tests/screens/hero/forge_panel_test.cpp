// The forge (panel 7) over the demo's archive 1, driven by taps: its two
// modes' lists, a recipe learned with its book and kept after a reopen, the
// refusals that spend nothing, a forge that takes the materials and the
// gold, the pets standing in its slots and the chooser's order. Demo
// recipes: 601 Red Potion (category 6, book 200411, 2 Forge Coal 200401 and
// 1 Spirit Ink 200402, 100 gold, forging 2), 602 Blue Potion (book 200412),
// 701 Thunder Charm (category 7); 101 Ruby Chip (category 1, 2 coal and 5
// pet souls, 200 gold, engraving 2), 102 Topaz (1 ink, 300 gold, 4).
#include "screens/hero/forge_panel.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "data/template_reader.h"
#include "engine/ui/button.h"
#include "engine/ui/list_pane.h"
#include "engine/ui/scroll_pane.h"
#include "hero/achievement_manager.h"
#include "hero/char_info.h"
#include "screens/hero/pet_screens_fixture.h"
#include "unit/pet_sort.h"

namespace {

using zib::ForgePanel;
using zib::PetSlot;

constexpr int BOOK = 200411;
constexpr int COAL = 200401;
constexpr int INK = 200402;
constexpr int RED_POTION = 401001;
constexpr int RUBY = 301001;
constexpr int FROG = 500101;

// Tests open the forge through the panel registry, tap its widgets by path and read the results
// from the bags, the account and the save cache. The text and widget helpers here take paths and
// hide the fixture's helpers of the same names.
class ForgeTest : public pet_test::PetScreens {
protected:
    // A node by a path of names ("GrpLearn/TxtReqMaterial1"), each looked
    // up under the one before.
    static eng::Node* at(eng::Node* root, const std::string& path) {
        size_t from = 0;
        while (root && from <= path.size()) {
            // With no further slash, find gives npos and min turns it into the path's length. For
            // "GrpLearn/TxtReqMaterial1" bar is 8 and then 24, so from goes 0, 9, 25 and the loop
            // ends past the length. A name that is not found makes root null, which also ends the
            // walk and is returned.
            const size_t bar = std::min(path.find('/', from), path.size());
            root = eng::ui::findByName(root, path.substr(from, bar - from));
            from = bar + 1;
        }
        return root;
    }
    static std::string text(eng::Node* root, const std::string& path) {
        return eng::ui::textOf(at(root, path));
    }
    static eng::ui::Widget* widget(eng::Node* root, const std::string& path) {
        return dynamic_cast<eng::ui::Widget*>(at(root, path));
    }
    ForgePanel* forge(const std::string& param) {
        auto* panel = dynamic_cast<ForgePanel*>(
            zib::GameContext::openPanel(ForgePanel::kPanelId, param, -1, nullptr, true));
        // The panel gets two frames before a test reads or taps it.
        app().step(2);
        return panel;
    }
    // Closes the forge through its back button, past the fade.
    void close(ForgePanel* panel) {
        panel->backToMain();
        app().step(60);
    }
    // A pet whose forging (kind 1) and engraving (kind 2) talents are given.
    PetSlot* smith(int forging, int engraving = 0) {
        std::vector<zib::PetTalent> talents;
        // A value of 0 leaves the talent out altogether, so smith(0, 4) is a pet that can engrave
        // but has no forging talent.
        if (forging) talents.push_back({1, forging});
        if (engraving) talents.push_back({2, engraving});
        return pet(FROG, 10, talents);
    }
    static std::vector<std::string> items(const ForgePanel* panel) {
        std::vector<std::string> names;
        for (eng::Node* item : panel->list()->items()) names.push_back(item->name());
        return names;
    }
    static eng::ui::Button* item(const ForgePanel* panel, const std::string& name) {
        for (eng::Node* n : panel->list()->items())
            if (n->name() == name) return dynamic_cast<eng::ui::Button*>(n);
        return nullptr;
    }
    static std::string picture(const eng::ui::Button* button) {
        // A missing button or picture gives an empty string, so a wrong picture shows up as a
        // failed comparison and not as a crash.
        return button && button->rendererNormal() ? button->rendererNormal()->pictureName() : "";
    }
    std::string skillList() const {
        // The learned recipes are read from the cached save document and not from the panel. A
        // missing document, a missing member or one that is not a string all read as "". The ids
        // of learned books follow the leading "0|0", as in "0|0|200411".
        zib::SaveDoc* doc =
            zib::DataCenter::instance()->getCacheDoc(zib::DataCenter::G_FORGE_SKILL);
        return doc && doc->HasMember("skillList") && (*doc)["skillList"].IsString()
                   ? (*doc)["skillList"].GetString()
                   : "";
    }
    // The row of a pet in the open chooser.
    static eng::Node* row(const ForgePanel* panel, const PetSlot* p) {
        // Each row carries its pet's id as its tag, so the lookup does not depend on the sort
        // order. A row can be found while it is scrolled out of view, but a tap on it still needs
        // it inside the clip.
        return panel->chooserList()->getChildByTag(p->id);
    }
    void openChooser(ForgePanel* panel) {
        tapOn(panel->petButton(0));
        app().step(30);  // it slides down
        ASSERT_TRUE(panel->chooser()->isVisible());
    }
    void choose(ForgePanel* panel, const PetSlot* p) {
        // The same button puts a pet on and takes it off, so calling this twice for one pet undoes
        // the first call.
        eng::Node* r = row(panel, p);
        ASSERT_NE(r, nullptr) << p->id;
        tapOn(widget(r, "BtnChoose"));
    }
    // The fill position whose slot holds the pet's figure, -1 for none.
    static int standsAt(const ForgePanel* panel, const PetSlot* p) {
        for (int i = 0; i < ForgePanel::PET_SLOTS; ++i) {
            eng::Node* figure = panel->petSlot(i)->getChildByTag(ForgePanel::FIGURE_TAG);
            // The figure's key is the pet's id as text. An empty slot has no child with the figure
            // tag and is passed over.
            if (figure && ForgePanel::keyOf(figure) == std::to_string(p->id)) return i;
        }
        return -1;
    }
    int gold() const { return account()->getMoney(); }
};

TEST_F(ForgeTest, OnlyModesOneAndTwoOpenAndEachListsItsCategories) {
    // "1x" shows that the parameter must match as a whole; reading just its leading number would
    // let it through as mode 1.
    for (const char* bad : {"", "3", "1x"}) {
        SCOPED_TRACE(bad);
        // The log is emptied for each case so that the count of 1 below belongs to this parameter
        // alone.
        app().clearLog();
        EXPECT_EQ(ForgePanel::create(bad), nullptr);
        EXPECT_EQ(app().countLog("the forge opens with \"1\" or \"2\""), 1u);
    }
    ForgePanel* gems = forge("1");
    ASSERT_NE(gems, nullptr);
    // Opening the forge sets this global to the talent kind its mode needs: mode "1" engraves with
    // kind 2 and mode "2" forges with kind 1. The pet comparator reads the same global.
    EXPECT_EQ(zib::talentType, 2);
    // Category 1 open with its recipes by id, the first one selected.
    EXPECT_EQ(items(gems),
              (std::vector<std::string>{"Category1", "Recipe101", "Recipe102", "Category2",
                                        "Category3", "Category4", "Category5"}));
    // Keys have three fields. The first is 1 for a category and 2 for a recipe, and the second is
    // the id. The third tells a learned recipe (1) from an unlearned one (0); for this category it
    // is 2 while its two recipes are listed, and it is 0 for a closed category.
    EXPECT_EQ(ForgePanel::keyOf(item(gems, "Category1")), "1|1|2");
    // Tags are the category times 1000 plus the place within it: category 1 has 1000, its second
    // recipe 1002, and the first recipe of category 2 has 2001.
    EXPECT_EQ(item(gems, "Category1")->tag(), 1000);
    EXPECT_EQ(item(gems, "Recipe102")->tag(), 1002);
    EXPECT_EQ(gems->recipeKey(), "2|101|0");
    EXPECT_EQ(gems->selectedRecipeTag(), 1001);
    // Picture 41 marks the selected recipe and 40 the others; the tap on the topaz below must swap
    // the two.
    EXPECT_EQ(picture(item(gems, "Recipe101")), "Common/41.png");
    EXPECT_EQ(picture(item(gems, "Recipe102")), "Common/40.png");
    EXPECT_EQ(picture(gems->forgeButton()), "mingke.png");
    EXPECT_EQ(text(gems, "GrpDiamondDes/TxtItemName"), "Ruby Chip");
    EXPECT_EQ(text(gems, "TxtItemName_0"), "200");
    // The figures are what is there over what is needed. No pet stands in a slot yet, so the
    // ability is 0 of 2.
    EXPECT_EQ(text(gems, "GrpDiamondDes/TxtReqAblityNum"), "0/2");
    EXPECT_EQ(text(gems, "GrpMaterial/TxtReqMaterialNum1"), "0/2");
    EXPECT_TRUE(widget(gems, "GrpMaterial/TxtReqMaterialNum2")->isVisible());
    // The ruby needs two materials, so the third line must be hidden.
    EXPECT_FALSE(widget(gems, "GrpMaterial/TxtReqMaterialNum3")->isVisible());

    // A recipe of one material shows one line.
    tapOn(item(gems, "Recipe102"));
    EXPECT_EQ(gems->recipeKey(), "2|102|0");
    EXPECT_EQ(picture(item(gems, "Recipe101")), "Common/40.png");
    EXPECT_EQ(picture(item(gems, "Recipe102")), "Common/41.png");
    EXPECT_TRUE(widget(gems, "GrpMaterial/TxtReqMaterialNum1")->isVisible());
    EXPECT_FALSE(widget(gems, "GrpMaterial/TxtReqMaterialNum2")->isVisible());
    EXPECT_EQ(gems->requiredAbility(), 4);

    // Another category swaps with the open one; the open one's tap closes it.
    tapOn(item(gems, "Category2"));
    EXPECT_EQ(items(gems), (std::vector<std::string>{"Category1", "Category2", "Recipe201",
                                                     "Category3", "Category4", "Category5"}));
    EXPECT_EQ(item(gems, "Recipe201")->tag(), 2001);
    tapOn(item(gems, "Category2"));
    EXPECT_EQ(items(gems), (std::vector<std::string>{"Category1", "Category2", "Category3",
                                                     "Category4", "Category5"}));
    // Closing the category by its own tap brings the last field of its key back to 0 and leaves no
    // category open.
    EXPECT_EQ(ForgePanel::keyOf(item(gems, "Category2")), "1|2|0");
    close(gems);

    ForgePanel* magic = forge("2");
    ASSERT_NE(magic, nullptr);
    EXPECT_EQ(zib::talentType, 1);
    EXPECT_EQ(items(magic),
              (std::vector<std::string>{"Category6", "Recipe601", "Recipe602", "Category7"}));
    EXPECT_EQ(item(magic, "Recipe601")->titleText(),
              "Red Potion(" + zib::languageText(ForgePanel::TEXT_UNLEARNED) + ")");
}

TEST_F(ForgeTest, ABookLearnsItsRecipeForGoodAndLearnedRecipesComeFirst) {
    give(BOOK);
    // With no gold the recipe can still be learned, which shows that the gold check belongs to
    // forging and not to learning.
    setGold(0);
    ForgePanel* panel = forge("2");
    ASSERT_NE(panel, nullptr);
    EXPECT_EQ(panel->recipeKey(), "2|601|0");
    EXPECT_EQ(picture(panel->forgeButton()), "xuexi.png");
    EXPECT_FALSE(widget(panel, "TxtItemName_0")->isVisible()) << "learning costs no gold";
    EXPECT_EQ(text(panel, "GrpLearn/TxtReqMaterial1"), "Red Potion Recipe");
    EXPECT_EQ(text(panel, "GrpLearn/TxtReqMaterialNum1"), "1/1");

    // No pets and no gold are needed to learn.
    tapOn(panel->forgeButton());
    EXPECT_EQ(bags()->getItemNum(BOOK), 0) << "the book is used";
    // The recipe is saved by its book's id, not by the recipe id 601.
    EXPECT_EQ(skillList(), "0|0|" + std::to_string(BOOK));
    EXPECT_EQ(lastPrompt(), zib::languageText(ForgePanel::TEXT_LEARNED, {{"name", "Red Potion"}}));
    EXPECT_EQ(item(panel, "Recipe601")->titleText(), "Red Potion");
    // The item's key and the panel's selected key must both turn to learned, because the forge
    // button's picture and the group shown follow from that state.
    EXPECT_EQ(ForgePanel::keyOf(item(panel, "Recipe601")), "2|601|1");
    EXPECT_EQ(panel->recipeKey(), "2|601|1");
    EXPECT_EQ(picture(panel->forgeButton()), "forge.png");
    EXPECT_TRUE(widget(panel, "GrpMaterial")->isVisible());
    EXPECT_FALSE(widget(panel, "GrpLearn")->isVisible());
    EXPECT_EQ(text(panel, "GrpItemDes/TxtReqAblityNum"), "0/2");
    EXPECT_TRUE(panel->forgeButton()->isVisible());
    // A panel left busy after learning could not be relied on to take the next tap on its button.
    EXPECT_FALSE(panel->busy());

    // A second copy of the same book adds nothing to the list.
    panel->addSkillToDB(std::to_string(BOOK));
    EXPECT_EQ(skillList(), "0|0|" + std::to_string(BOOK));
    close(panel);

    // Learned first, then colour, then id: 602 (colour 1, unlearned) after 601.
    ForgePanel* again = forge("2");
    ASSERT_NE(again, nullptr);
    EXPECT_EQ(items(again),
              (std::vector<std::string>{"Category6", "Recipe601", "Recipe602", "Category7"}));
    // The new panel has nothing from the old one to go by, so a learned key here shows that the
    // state came from the saved list.
    EXPECT_EQ(ForgePanel::keyOf(item(again, "Recipe601")), "2|601|1");
    EXPECT_EQ(picture(again->forgeButton()), "forge.png");
    EXPECT_EQ(again->goldCost(), 100);
    EXPECT_TRUE(again->learned());
}

TEST_F(ForgeTest, RefusalsPromptAndSpendNothing) {
    give(COAL, 2);
    give(INK, 1);
    give(BOOK);
    zib::CharInfo* hero = zib::GameContext::charInfo;
    ASSERT_NE(hero, nullptr);
    // Writing the list directly makes 601 a learned recipe without a tap and without using up the
    // book, so the cases below begin at the forging view.
    zib::DataCenter::instance()->setCache(zib::DataCenter::G_FORGE_SKILL, "skillList",
                                          eng::Value("0|0|" + std::to_string(BOOK)));
    // The value 2 is exactly what the Red Potion needs, so a case with this pet on cannot fail for
    // its ability.
    PetSlot* strong = smith(2);
    // Each case holds back one thing and has enough of the others, so the prompt tells which check
    // refused.
    struct Case {
        const char* what;
        int gold;
        bool pet;
        int coal;
        std::string prompt;
    };
    const std::vector<Case> cases = {
        {"one gold short", 99, true, 2, zib::languageText(37)},
        {"the pets too weak", 100, false, 2, zib::languageText(ForgePanel::TEXT_MAGIC_ABILITY)},
        {"a material short", 100, true, 1, zib::languageText(ForgePanel::TEXT_NO_MATERIAL)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        setGold(c.gold);
        const int coal = bags()->getItemNum(COAL);
        // The coal is brought to the exact count from either side. The first two cases want 2 and
        // the third wants 1, so one piece is taken out before it.
        if (coal > c.coal) bags()->bag(0)->removeItem(COAL, coal - c.coal);
        if (coal < c.coal) give(COAL, c.coal - coal);
        // A new panel for each case starts with empty slots. The second case depends on it,
        // because the strong pet of the first must not still count.
        ForgePanel* panel = forge("2");
        ASSERT_NE(panel, nullptr);
        ASSERT_EQ(panel->recipeKey(), "2|601|1");
        if (c.pet) {
            ASSERT_TRUE(panel->setPetOn(strong));
        }
        const size_t shown = prompts().size();
        tapOn(panel->forgeButton());
        // This has to be an ASSERT: it guarantees that a prompt exists before back() reads it, and
        // that the tap raised exactly one.
        ASSERT_EQ(prompts().size(), shown + 1);
        EXPECT_EQ(prompts().back(), c.prompt);
        EXPECT_EQ(gold(), c.gold);
        EXPECT_EQ(bags()->getItemNum(COAL), c.coal);
        EXPECT_EQ(bags()->getItemNum(INK), 1);
        EXPECT_EQ(bags()->getItemNum(RED_POTION), 0);
        EXPECT_FALSE(panel->busy());
        close(panel);
    }
    // Learning without the book: text 80.
    setGold(500);
    // The book given at the start was never used, so it has to be removed, and the list reset to
    // "0|0", before the recipe is both unlearned and without its book.
    bags()->bag(0)->removeItem(BOOK, 1);
    zib::DataCenter::instance()->setCache(zib::DataCenter::G_FORGE_SKILL, "skillList",
                                          eng::Value("0|0"));
    ForgePanel* panel = forge("2");
    ASSERT_NE(panel, nullptr);
    tapOn(panel->forgeButton());
    EXPECT_EQ(lastPrompt(), zib::languageText(ForgePanel::TEXT_NO_BOOK));
    EXPECT_EQ(skillList(), "0|0");
    EXPECT_EQ(gold(), 500);
}

TEST_F(ForgeTest, AForgeTakesMaterialsAndGoldGivesTheResultAndFeedsItsAchievement) {
    // One piece of coal more than the recipe needs, so that the material line can be seen to count
    // again after the forge.
    give(COAL, 3);
    give(INK, 1);
    zib::DataCenter::instance()->setCache(zib::DataCenter::G_FORGE_SKILL, "skillList",
                                          eng::Value("0|0|" + std::to_string(BOOK)));
    setGold(100);  // exactly the cost
    // Neither pet reaches the needed 2 alone; the forge can work only if the values of the slots
    // are added up.
    PetSlot* a = smith(1);
    PetSlot* b = smith(1);
    ForgePanel* panel = forge("2");
    ASSERT_NE(panel, nullptr);
    ASSERT_TRUE(panel->setPetOn(a));
    EXPECT_EQ(text(panel, "GrpItemDes/TxtReqAblityNum"), "1/2");
    ASSERT_TRUE(panel->setPetOn(b));
    EXPECT_EQ(panel->ability(), 2);
    EXPECT_EQ(text(panel, "GrpItemDes/TxtReqAblityNum"), "2/2");

    // With the magic-item bag full, nothing is spent.
    zib::SlotList* magic = bags()->bag(zib::BAG_MAGIC);
    const int capacity = magic->getCapacity();
    // A capacity equal to the number already held leaves no room for the result. The old capacity
    // is kept and put back before the forge that has to succeed.
    magic->init(magic->getNum());
    tapOn(panel->forgeButton());
    EXPECT_EQ(lastPrompt(), zib::languageText(ForgePanel::TEXT_BAG_FULL));
    EXPECT_EQ(gold(), 100);
    EXPECT_EQ(bags()->getItemNum(COAL), 3);
    EXPECT_EQ(bags()->getItemNum(RED_POTION), 0);
    magic->init(capacity);

    const zib::AchieveData* smithing = zib::AchievementManager::instance().getAchieveData(13);
    ASSERT_NE(smithing, nullptr);
    EXPECT_EQ(smithing->value, 0);
    // The effects are counted before the tap, so the refused attempt above cannot be taken for the
    // one that succeeds.
    const size_t shown = effects("qianghua");
    tapOn(panel->forgeButton());
    // 100 gold less the cost of 100 is 0, so having exactly the price is enough. The coal goes
    // from 3 to 1 and the ink from 1 to 0.
    EXPECT_EQ(gold(), 0);
    EXPECT_EQ(bags()->getItemNum(COAL), 1);
    EXPECT_EQ(bags()->getItemNum(INK), 0);
    EXPECT_EQ(bags()->getItemNum(RED_POTION), 1);
    EXPECT_EQ(lastPrompt(), zib::languageText(ForgePanel::TEXT_FORGED, {{"item", "Red Potion"}}));
    EXPECT_EQ(effects("qianghua"), shown + 1);
    EXPECT_EQ(zib::AchievementManager::instance().getAchieveData(13)->value, 1);
    // The view counts again: one coal left of two.
    EXPECT_EQ(text(panel, "GrpMaterial/TxtReqMaterialNum1"), "1/2");
    EXPECT_TRUE(panel->forgeButton()->isVisible());
    // The pets stand on; nothing of them is kept.
    EXPECT_EQ(standsAt(panel, a), 0);
    close(panel);
    ForgePanel* again = forge("2");
    ASSERT_NE(again, nullptr);
    // The slots belong to the open panel: a new one starts without figures and with an ability of
    // 0, although both pets still exist.
    EXPECT_EQ(standsAt(again, a), -1);
    EXPECT_EQ(again->ability(), 0);
}

TEST_F(ForgeTest, AnEngravingGivesTheGemAndFeedsTheColourAchievement) {
    give(COAL, 2);
    give(INK, 1);
    setSouls(5);
    setGold(500);
    // Engraving 4 covers the ruby's 2 and the topaz's 4, so the pet can stay in its slot for both
    // gems.
    PetSlot* p = smith(0, 4);
    ForgePanel* panel = forge("1");
    ASSERT_NE(panel, nullptr);
    ASSERT_TRUE(panel->setPetOn(p));
    // The ability shown is not cut down to the requirement.
    EXPECT_EQ(text(panel, "GrpDiamondDes/TxtReqAblityNum"), "4/2");
    // The ruby is counted before and after, because the archive may already hold some.
    const int rubies = bags()->getItemNum(RUBY);
    tapOn(panel->forgeButton());
    EXPECT_EQ(bags()->getItemNum(RUBY), rubies + 1);
    EXPECT_EQ(souls(), 0);
    // The ruby takes 200 of the 500 gold, which leaves exactly the 300 that the topaz costs.
    EXPECT_EQ(gold(), 300);
    // Achievement 14 asks for a gem of colour 2: the ruby's colour 1 is not it,
    // the topaz's is.
    const zib::AchieveData* carver = zib::AchievementManager::instance().getAchieveData(14);
    ASSERT_NE(carver, nullptr);
    EXPECT_EQ(carver->value, 0);
    tapOn(item(panel, "Recipe102"));
    tapOn(panel->forgeButton());
    EXPECT_EQ(bags()->getItemNum(303001), 1);
    EXPECT_EQ(gold(), 0);
    // One topaz takes the value from 0 to 2, which is its colour; the forging achievement above
    // rose by 1 for one forge.
    EXPECT_EQ(zib::AchievementManager::instance().getAchieveData(14)->value, 2);
    size_t engraved = 0;
    // Each entry counts at most once, and both gems must have been reported, the ruby too although
    // it did not feed the achievement.
    for (const auto& call : app().analyticsLog().entries("analytics"))
        engraved += call.args.find("BAGUA_MINGKE") != std::string::npos;
    EXPECT_EQ(engraved, 2u);
}

TEST_F(ForgeTest, FourPetsFillTheSlotsInOrderAndATapOnAFigureTakesItOff) {
    std::vector<PetSlot*> pets;
    // Listed in this order, values 5 to 1; the fifth row lies below the
    // list's clip until it is scrolled to.
    for (int i = 0; i < 5; ++i) pets.push_back(smith(5 - i));
    ForgePanel* panel = forge("2");
    ASSERT_NE(panel, nullptr);
    openChooser(panel);
    EXPECT_NE(panel->mask(), nullptr);
    // The four taps go down the list from the strongest pet, so slot i must come to hold pets[i].
    for (int i = 0; i < 4; ++i) choose(panel, pets[static_cast<size_t>(i)]);
    for (int i = 0; i < 4; ++i) {
        SCOPED_TRACE(i);
        eng::ui::Widget* slot = panel->petSlot(i);
        ASSERT_NE(slot, nullptr);
        EXPECT_EQ(slot->tag(), ForgePanel::SLOT_TAGS[i]);
        EXPECT_EQ(standsAt(panel, pets[static_cast<size_t>(i)]), i);
        eng::Node* figure = slot->getChildByTag(ForgePanel::FIGURE_TAG);
        // Figures in slots 2 and 3 are mirrored by a negative x scale. The comparison takes the
        // sign alone, so the size of the figure does not matter here.
        EXPECT_FLOAT_EQ(figure->scaleX() < 0 ? -1.f : 1.f, i >= 2 ? -1.f : 1.f);
        // A filled slot hides its add button, and emptying the slot must show it again.
        EXPECT_FALSE(panel->petButton(i)->isVisible());
        EXPECT_EQ(picture(dynamic_cast<eng::ui::Button*>(
                      widget(row(panel, pets[static_cast<size_t>(i)]), "BtnChoose"))),
                  "yixuanze.png");
    }
    // 5 + 4 + 3 + 2 is 14; the fifth pet's 1 is not in it.
    EXPECT_EQ(panel->ability(), 5 + 4 + 3 + 2);
    // A fifth finds no slot and keeps its picture.
    panel->chooserList()->jumpToBottom();
    choose(panel, pets[4]);
    EXPECT_EQ(standsAt(panel, pets[4]), -1);
    EXPECT_EQ(picture(dynamic_cast<eng::ui::Button*>(widget(row(panel, pets[4]), "BtnChoose"))),
              "choose.png");
    // A chosen pet's button takes it off; the freed slot is filled first.
    panel->chooserList()->jumpToTop();
    choose(panel, pets[1]);
    EXPECT_EQ(standsAt(panel, pets[1]), -1);
    EXPECT_TRUE(panel->petButton(1)->isVisible());
    panel->chooserList()->jumpToBottom();
    choose(panel, pets[4]);
    // The freed slot 1 is filled, although slots 2 and 3 behind it are taken. The others do not
    // move up when a pet leaves.
    EXPECT_EQ(standsAt(panel, pets[4]), 1);
    EXPECT_EQ(panel->petSlot(1)->tag(), 77112);

    tapOn(widget(panel->chooser(), "BtnOk"));
    EXPECT_FALSE(panel->chooser()->isVisible());
    EXPECT_EQ(panel->mask(), nullptr);
    // A tap on a figure takes it off without opening the chooser.
    tapOn(panel->petSlot(3)
              ->getChildByTag(ForgePanel::FIGURE_TAG)
              ->getChildByTag(ForgePanel::FIGURE_TOUCH_TAG));
    // The tap went to the figure's touch child in slot 3. The chooser staying closed shows that
    // the tap did not also reach the slot's button.
    EXPECT_EQ(standsAt(panel, pets[3]), -1);
    EXPECT_TRUE(panel->petButton(3)->isVisible());
    EXPECT_FALSE(panel->chooser()->isVisible());
    // Slots 0, 1 and 2 now hold the values 5, 1 and 3, which makes 9.
    EXPECT_EQ(panel->ability(), 5 + 1 + 3);
    // Another recipe keeps them; only the requirement changes.
    tapOn(item(panel, "Recipe602"));
    EXPECT_EQ(panel->ability(), 5 + 1 + 3);
    EXPECT_EQ(panel->requiredAbility(), 3);
}

TEST_F(ForgeTest, TheChooserListsFreePetsByValueThenTheBusyOnesWithoutAButton) {
    PetSlot* five = smith(5);
    PetSlot* nine = smith(9);
    // The highest value of the three is given to the pet in formation, so its last place in the
    // list can come only from its state.
    PetSlot* formation = smith(20);
    formation->state = PetSlot::IN_FORMATION;
    ASSERT_NE(pet(FROG, 10, {{2, 30}}), nullptr) << "engraving only: not listed for forging";
    ForgePanel* panel = forge("2");
    ASSERT_NE(panel, nullptr);
    openChooser(panel);
    EXPECT_EQ(panel->listedPets(), (std::vector<int>{nine->id, five->id, formation->id}));
    EXPECT_TRUE(widget(row(panel, nine), "BtnChoose")->isVisible());
    EXPECT_FALSE(widget(row(panel, formation), "BtnChoose")->isVisible());
    EXPECT_NE(widget(row(panel, formation), "StateMark"), nullptr);
    EXPECT_EQ(text(row(panel, nine), "TxtAblity"),
              zib::languageText(ForgePanel::TEXT_MAGIC_TALENT) + ":9");
    // The panel refuses a busy pet itself, so the rule does not rest on the row's hidden button.
    EXPECT_FALSE(panel->setPetOn(formation));
    // Rows of 77 from the top of the list.
    const float top = panel->chooserList()->innerContainerSize().height;
    // Positions count from the bottom, so the first row's origin is one row height below the top
    // and the second's two, 154.
    EXPECT_FLOAT_EQ(row(panel, nine)->position().y, top - 77);
    EXPECT_FLOAT_EQ(row(panel, five)->position().y, top - 2 * 77);

    // The comparator on its own: state first, then the value, larger first.
    zib::talentType = 1;
    EXPECT_TRUE(zib::sortPetList(nine, five));
    EXPECT_FALSE(zib::sortPetList(five, nine));
    EXPECT_TRUE(zib::sortPetList(five, formation));
    // A pet must not come before itself, since std::sort requires a strict ordering.
    EXPECT_FALSE(zib::sortPetList(five, five));
}

}  // namespace
