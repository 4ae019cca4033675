// The magic-weapon screen over the demo's archive 1: the carousel, the
// detail of the middle weapon, levelling, the colour break with its pets,
// buying score, unlocking, the back button and the home town's pause.
#include "screens/hero/magic_weapon_panel.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "app/consts.h"
#include "data/resource_manager.h"
#include "data/template_reader.h"
#include "engine/base/value.h"
#include "engine/core/engine.h"
#include "engine/nodes/progress.h"
#include "engine/nodes/sprite.h"
#include "engine/render/frame_store.h"
#include "engine/ui/text.h"
#include "gui/exchange_pop.h"
#include "hero/char_info.h"
#include "pet_screens_fixture.h"
#include "save/data_center.h"
#include "screens/hero/filter_pet_choose_panel.h"
#include "screens/hero/magic_weapon_item_ui.h"
#include "skeleton/skeleton_node.h"
#include "unit/magic_weapon_manager.h"
#include "world/battle_scene.h"
#include "world/level_manager.h"

namespace {

using zib::MagicWeapon;
using zib::MagicWeaponItemUI;
using zib::MagicWeaponManager;
using zib::MagicWeaponPanel;
using zib::PetSlot;

// Demo weapons: 1001 Wealth Charm (pieces 200101, 200102; first break pets
// 500101, 500013, 500029, 500213), 1002 Beast Bell.
constexpr int kCharm = 1001;
constexpr int kBell = 1002;
// Listed in the order of the places around the weapon, so the pet made from entry k belongs on
// place k.
const std::vector<int> kBreakPets = {500101, 500013, 500029, 500213};

// Fixture that opens the whole screen through its panel id, on a manager cleared of weapons. Tests
// prepare weapons, pets, cash and score first and then open the screen, which reads them.
class MagicWeaponScreen : public pet_test::PetScreens {
protected:
    void SetUp() override {
        PetScreens::SetUp();
        // The skeletons the screen and the town read stay in the store,
        // which outlives the engine.
        app().onTeardown(gui_test::releaseContentSkeletons);
        // The carousel's list is static and some tests replace it. It is copied here and put back
        // in TearDown(), or later tests would see the shortened list.
        saved_ = MagicWeaponPanel::itemIdList_;
        manager()->clear();
    }
    void TearDown() override {
        MagicWeaponPanel::itemIdList_ = saved_;
        manager()->clear();
        PetScreens::TearDown();
    }
    static MagicWeaponManager* manager() { return MagicWeaponManager::instance(); }
    MagicWeaponPanel* openScreen() { return open<MagicWeaponPanel>(MagicWeaponPanel::kPanelId); }

    // A weapon held at that level and colour, saved.
    MagicWeapon* own(int id, int level = 1, int colour = 0) {
        MagicWeapon* w = manager()->addMagicWeaponReal(id);
        if (!w) return nullptr;
        // The fields are set directly, without paying score or pets. The properties are worked out
        // from them afterwards and the record is saved last, so the order of these lines matters.
        w->level = level;
        w->color = colour;
        w->exp = 0;
        w->updateProp(false, false);
        w->saveRecord();
        return w;
    }
    void setScore(int n) {
        // The account is changed by a difference, not set to a value: going from 200 to 1000 adds
        // 800, and going from 200 to 0 adds -200. The assertion below confirms that the account
        // really ended at n.
        account()->addMagicWeaponScore(n - account()->getMagicWeaponScore());
        ASSERT_EQ(account()->getMagicWeaponScore(), n);
    }
    // The weapon's record in the archive's "MagicWeapon" document: its
    // field, or -1 when the document does not hold the weapon.
    int saved(int id, const char* field) const {
        zib::SaveDoc* doc = zib::DataCenter::instance()->getCacheDoc(zib::DataCenter::MAGIC_WEAPON);
        if (!doc || !doc->IsObject() || !doc->HasMember("records")) return -1;
        const auto& records = (*doc)["records"];
        // Records are keyed by the weapon's id written as text, for example "1001".
        const std::string key = std::to_string(id);
        if (!records.IsObject() || !records.HasMember(key.c_str())) return -1;
        const auto& e = records[key.c_str()];
        return e.IsObject() && e.HasMember(field) && e[field].IsInt() ? e[field].GetInt() : -1;
    }
    // Looks only inside sub-panel 0, the detail tab, so a widget of the same name elsewhere on the
    // screen is not picked up.
    static std::string txt(MagicWeaponPanel* p, const std::string& name) {
        return text(p->subPanel(0), name);
    }
    static bool shown(MagicWeaponPanel* p, const std::string& name) {
        eng::ui::Widget* w = widget(p->subPanel(0), name);
        // A name that is not in the layout counts as not shown, so a false result does not prove
        // that the widget exists.
        return w && w->isVisible();
    }

    // Holds the carousel's list from before the test, and has nothing to do with the saved()
    // lookup above.
    std::vector<int> saved_;
};

TEST_F(MagicWeaponScreen, TheCarouselShowsTheNeighboursAndASlideMovesTheMiddleAfterItsTime) {
    // Five weapons, the demo's first five.
    MagicWeaponPanel::itemIdList_ = {1001, 1002, 1003, 1004, 1005};
    MagicWeaponPanel* p = openScreen();
    ASSERT_NE(p, nullptr);
    // Entries by their holders: "Spine1" left, "Spine0" middle, "Spine2" right.
    auto shows = [&](const char* holder) {
        auto* e = dynamic_cast<MagicWeaponItemUI*>(widget(p, holder)->children().front());
        // The entry is the holder's first child. A child of another type gives -1, which matches
        // no weapon.
        return e ? e->rowId() : -1;
    };
    // The carousel is a ring: with the first weapon in the middle, its left neighbour is the last
    // of the list.
    EXPECT_EQ(shows("Spine1"), 1005);
    EXPECT_EQ(shows("Spine0"), 1001);
    EXPECT_EQ(shows("Spine2"), 1002);
    EXPECT_EQ(p->currentId(), 1001);
    // entry() counts from left to right, so 0 is left, 1 is the middle and 2 is right. The holders
    // are numbered otherwise, with "Spine0" in the middle.
    EXPECT_FLOAT_EQ(p->entry(0)->scaleX(), MagicWeaponPanel::SIDE_SCALE);
    EXPECT_EQ(p->entry(0)->opacity(), MagicWeaponPanel::SIDE_OPACITY);
    EXPECT_EQ(p->entry(1)->opacity(), 255);

    tapOn(p->entry(2));
    EXPECT_TRUE(p->isBusy());
    app().advance(0.3);
    EXPECT_EQ(p->currentId(), 1001) << "not before its 0.35 s";
    // A second tap during the slide does nothing.
    tapOn(p->entry(0));
    // This brings the slide to 0.4 s, past its 0.35 s. The tap made during it was dropped and not
    // queued: the middle is now 1002, and the screen is not busy with a slide back.
    app().advance(0.1);
    EXPECT_FALSE(p->isBusy());
    EXPECT_EQ(shows("Spine0"), 1002);
    EXPECT_EQ(shows("Spine1"), 1001);
    EXPECT_EQ(shows("Spine2"), 1003);
    EXPECT_EQ(txt(p, "TxtIntroduction0"), "A bell the pets answer.");

    // Left twice from the second: the first, then the last weapon.
    for (int expected : {1001, 1005}) {
        // The first tap goes from 1002 to 1001, the second wraps round from the start of the list
        // to 1005, whose index is 4.
        tapOn(p->entry(0));
        app().advance(0.4);
        EXPECT_EQ(p->currentId(), expected);
    }
    EXPECT_EQ(p->index(), 4);
}

TEST_F(MagicWeaponScreen, TheDetailShowsAnOwnedWeaponsLevelAndPropertiesAndTheOthersPieces) {
    MagicWeapon* charm = own(kCharm, 5, 0);
    ASSERT_NE(charm, nullptr);
    // This is one of the bell's two pieces, so its unlock group shows one piece held and one
    // missing.
    manager()->addMagicWeaponPiece(200103);
    MagicWeaponPanel* p = openScreen();
    ASSERT_NE(p, nullptr);
    ASSERT_EQ(p->currentId(), kCharm);
    // The level is shown against the limit for the weapon's colour, which is 10 at colour 0 and 20
    // at colour 1, as the colour break below shows.
    EXPECT_EQ(txt(p, "TxtLevel"), "LV5/10");
    EXPECT_EQ(txt(p, "TxtName"), "Wealth Charm");
    // ATK 4 x growth 1 x level 5.
    EXPECT_EQ(txt(p, "TxtPropNum0"), "+20");
    // Health follows the same rule as attack: 20 x growth 1 x level 5 = 100.
    EXPECT_EQ(txt(p, "TxtPropNum2"), "+100");
    EXPECT_TRUE(shown(p, "GrpProp"));
    EXPECT_FALSE(shown(p, "GrpUnlock"));
    EXPECT_TRUE(shown(p, "GrpLevelUp"));
    EXPECT_FALSE(shown(p, "GrpColorUp"));
    EXPECT_FALSE(shown(p, "GrpColorWait"));
    EXPECT_EQ(txt(p, "TxtNum0"), "100");
    EXPECT_EQ(txt(p, "TxtNum1"), "1000");

    // The bell is not owned: its two pieces centred on the base 50 apart,
    // the owned one in its own picture, the other in the "p" one.
    tapOn(p->entry(2));
    app().advance(0.4);
    ASSERT_EQ(p->currentId(), kBell);
    EXPECT_FALSE(shown(p, "GrpProp"));
    EXPECT_TRUE(shown(p, "GrpUnlock"));
    EXPECT_FALSE(shown(p, "GrpLevelUp"));
    // The list may hold more sprites than the weapon has pieces, so only the first two are looked
    // at.
    ASSERT_GE(p->pieceSprites().size(), 2u);
    const eng::Vec2 b = p->pieceBase();
    // Two pieces 50 apart around the base lie at -25 and +25.
    EXPECT_FLOAT_EQ(p->pieceSprites()[0]->position().x, b.x - 25);
    EXPECT_FLOAT_EQ(p->pieceSprites()[1]->position().x, b.x + 25);
    EXPECT_EQ(p->pieceSprites()[0]->spriteFrame(),
              eng::Engine::get().frames().find("Icon/200103.png"));
    EXPECT_EQ(p->pieceSprites()[1]->spriteFrame(),
              eng::Engine::get().frames().find("Icon/p200104.png"));
    // The entry of a weapon not owned shows its lock.
    ASSERT_NE(p->entry(1)->lockAnimation(), nullptr);
    EXPECT_TRUE(p->entry(1)->lockAnimation()->isVisible());
}

TEST_F(MagicWeaponScreen, LevellingTenTimesSpendsTheScoreRaisesTheLevelAndRunsTheRing) {
    MagicWeapon* charm = own(kCharm, 1, 0);
    ASSERT_NE(charm, nullptr);
    // Exactly the price of the tenfold button, so one tap brings the score to 0 and the next finds
    // none left.
    setScore(1000);
    zib::GameContext::charInfo->setLevel(30, false);
    MagicWeaponPanel* p = openScreen();
    ASSERT_NE(p, nullptr);
    MagicWeaponItemUI* middle = p->entry(1);
    ASSERT_NE(middle->ring(), nullptr);
    EXPECT_FLOAT_EQ(middle->ring()->percentage(), 0);

    tapOn(widget(p, "BtnLevelUp1"));
    EXPECT_EQ(account()->getMagicWeaponScore(), 0);
    // 1000 points: 122 + 148 + 178 + 212 + 250 = 910 take it to level 6
    // with 90 of 292.
    EXPECT_EQ(charm->level, 6);
    EXPECT_EQ(charm->exp, 90);
    EXPECT_EQ(saved(kCharm, "level"), 6);
    // The new level and the remaining score are on the screen at once, while the ring is still
    // running towards them.
    EXPECT_EQ(txt(p, "TxtLevel"), "LV6/10");
    EXPECT_EQ(txt(p, "TxtNum"), "0");
    EXPECT_TRUE(p->isBusy()) << "the ring runs";
    app().advance(0.5);
    EXPECT_TRUE(p->isBusy());
    // The ring is still running at 0.5 s and has to be done by 1.5 s, which leaves its exact
    // length open.
    app().advance(1.0);
    EXPECT_FALSE(p->isBusy());
    // 90 of 292 is 30.8 per cent, and the ring shows the whole part, 30.
    EXPECT_FLOAT_EQ(middle->ring()->percentage(), 30);

    // Short of score: 582, nothing spent, the screen as it was.
    tapOn(widget(p, "BtnLevelUp0"));
    EXPECT_EQ(lastPrompt(), zib::languageText(582));
    EXPECT_EQ(charm->level, 6);
    EXPECT_FALSE(p->isBusy());
}

TEST_F(MagicWeaponScreen, TheColourBreakTakesTheFourPlacedPetsAndShowsThePopUp) {
    MagicWeapon* charm = own(kCharm, 10, 0);
    ASSERT_NE(charm, nullptr);
    std::vector<int> given;
    for (int temp : kBreakPets) given.push_back(pet(temp, 10)->id);
    // Counted before the busy pet is added, which is why the refused break below expects owned +
    // 1.
    const size_t owned = pets()->getPets().size();
    // A busy pet of a needed kind is never offered.
    PetSlot* busy = pet(500101, 20);
    busy->state = PetSlot::IN_FORMATION;
    // The number is copied so that the check after the break can look the pet up without going
    // through a slot pointer.
    const int busyId = busy->id;
    MagicWeaponPanel* p = openScreen();
    ASSERT_NE(p, nullptr);
    EXPECT_EQ(txt(p, "TxtLevel"), "LV10/10");
    // At the limit of its colour the weapon offers the break in place of levelling.
    EXPECT_TRUE(shown(p, "GrpColorUp"));
    EXPECT_FALSE(shown(p, "GrpLevelUp"));
    MagicWeaponItemUI* middle = p->entry(1);
    ASSERT_EQ(middle->requiredPets().size(), 4u);

    // With an empty place the break is refused with 583 and takes nothing.
    tapOn(widget(p, "BtnColorUp"));
    EXPECT_EQ(lastPrompt(), zib::languageText(583));
    EXPECT_EQ(charm->color, 0);
    EXPECT_EQ(pets()->getPets().size(), owned + 1);

    // Each round opens the picker from one place and chooses the single pet it lists. On the first
    // place the busy 500101 would be a second row if pets in the formation were offered.
    for (int k = 0; k < 4; ++k) {
        eng::ui::Widget* place = middle->place(k);
        ASSERT_NE(place, nullptr);
        EXPECT_EQ(place->getChildByName("icon")->tag(), 0) << "grey while empty";
        tapOn(place);
        zib::FilterPetChoosePanel* picker = middle->picker();
        ASSERT_NE(picker, nullptr);
        ASSERT_EQ(picker->listedCount(), 1) << k;
        ASSERT_FALSE(picker->rows().empty());
        tapOn(picker->rows().front()->chooseButton());
        EXPECT_EQ(picker->parent(), nullptr) << "auto-closed";
        EXPECT_EQ(middle->placedPetId(k), given[k]);
        // The icon's tag tells the two states apart: 0 while the place is empty, 1 once a pet is
        // on it.
        EXPECT_EQ(place->getChildByName("icon")->tag(), 1);
    }
    // A tap takes a pet off again; a second puts it back.
    tapOn(middle->place(2));
    EXPECT_EQ(middle->placedPetId(2), 0);
    // The pet taken off is offered again straight away, so an empty place opens the picker and a
    // filled one is cleared by the same tap.
    tapOn(middle->place(2));
    tapOn(middle->picker()->rows().front()->chooseButton());
    EXPECT_EQ(middle->placedPetId(2), given[2]);

    tapOn(widget(p, "BtnColorUp"));
    // The colour, the saved record and the loss of the four pets are settled at the tap. The glow
    // that follows only delays the screen.
    EXPECT_EQ(charm->color, 1);
    EXPECT_EQ(saved(kCharm, "color"), 1);
    for (int id : given) EXPECT_EQ(pets()->getPet(id), nullptr);
    EXPECT_NE(pets()->getPet(busyId), nullptr);
    EXPECT_TRUE(p->isBusy());
    EXPECT_TRUE(p->isChanged());
    // The glow loops twice, then the detail and the pop-up follow.
    ASSERT_TRUE(app().runUntil([&] { return !p->isBusy(); }, 600));
    // The break raises the limit and not the level. At 10 of 20 the weapon can be levelled again,
    // so GrpLevelUp is back below.
    EXPECT_EQ(txt(p, "TxtLevel"), "LV10/20");
    ASSERT_TRUE(p->colorBreakPop()->isVisible());
    EXPECT_EQ(text(p->colorBreakPop(), "TxtPropOldNum1"), "LV10/10");
    EXPECT_EQ(text(p->colorBreakPop(), "TxtPropNewNum1"), "LV10/20");
    auto* oldText = eng::ui::findByName<eng::ui::Text>(p->colorBreakPop(), "TxtPropOldNum1");
    auto* newText = eng::ui::findByName<eng::ui::Text>(p->colorBreakPop(), "TxtPropNewNum1");
    EXPECT_EQ(oldText->textColor(), zib::Consts::RGB[0]);
    EXPECT_EQ(newText->textColor(), zib::Consts::RGB[1]);
    // ATK 4 x growth 1 x 10 before; 4 x 1.2 x 10 now.
    EXPECT_EQ(text(p->colorBreakPop(), "TxtPropOldNum2"), "+40");
    EXPECT_EQ(text(p->colorBreakPop(), "TxtPropNewNum2"), "+48");
    EXPECT_EQ(middle->placedPetId(0), 0) << "the places are empty again";
    EXPECT_TRUE(shown(p, "GrpLevelUp"));

    // Back with the pop-up open only hides it.
    p->backHandler(nullptr, 2);
    EXPECT_FALSE(p->colorBreakPop()->isVisible());
    EXPECT_NE(p->parent(), nullptr);
}

TEST_F(MagicWeaponScreen, APlaceWithoutAnIdlePetPrompts) {
    MagicWeapon* charm = own(kCharm, 10, 0);
    ASSERT_NE(charm, nullptr);
    // The only pet of the kind the first place needs is away, so there is nobody to list.
    PetSlot* away = pet(500101, 10);
    away->state = PetSlot::ON_EXPEDITION;
    MagicWeaponPanel* p = openScreen();
    ASSERT_NE(p, nullptr);
    MagicWeaponItemUI* middle = p->entry(1);
    tapOn(middle->place(0));
    EXPECT_EQ(lastPrompt(), zib::languageText(595, {{"name", "Mud Frog"}}));
    // The picker object exists but is not attached to anything, which means that it was not
    // opened.
    EXPECT_EQ(middle->picker()->parent(), nullptr);
    EXPECT_EQ(middle->placedPetId(0), 0);
}

TEST_F(MagicWeaponScreen, APetOnOnePlaceIsNotOfferedForAnotherOfItsKind) {
    // The bell's first break asks for two Fox Cubs and two Stone Turtles.
    MagicWeaponPanel::itemIdList_ = {kBell, kCharm};
    MagicWeapon* bell = own(kBell, 10, 0);
    ASSERT_NE(bell, nullptr);
    // One fox for two places that both need one. The pet stays owned and idle after the first
    // choice, so it has to be left out because it already stands on a place.
    PetSlot* fox = pet(500013, 10);
    MagicWeaponPanel* p = openScreen();
    ASSERT_NE(p, nullptr);
    MagicWeaponItemUI* middle = p->entry(1);
    tapOn(middle->place(0));
    ASSERT_EQ(middle->picker()->listedCount(), 1);
    tapOn(middle->picker()->rows().front()->chooseButton());
    EXPECT_EQ(middle->placedPetId(0), fox->id);
    tapOn(middle->place(1));
    EXPECT_EQ(middle->placedPetId(1), 0);
    EXPECT_EQ(lastPrompt(), zib::languageText(595, {{"name", "Fox Cub"}}));
    // One place of four is filled, so the break is refused, the colour stays 0 and the fox is
    // kept.
    tapOn(widget(p, "BtnColorUp"));
    EXPECT_EQ(bell->color, 0);
    EXPECT_NE(pets()->getPet(fox->id), nullptr);
}

TEST_F(MagicWeaponScreen, BuyingScoreCostsOneCashPerHundredOnlyWhenPaid) {
    setCash(25);
    setScore(0);
    MagicWeaponPanel* p = openScreen();
    ASSERT_NE(p, nullptr);
    // The newest exchange pop-up on the screen.
    auto exchange = [p]() -> zib::ExchangePop* {
        zib::ExchangePop* last = nullptr;
        // The whole list is walked and the last match kept, because an earlier pop-up may still be
        // a child while it slides away.
        for (eng::Node* n : p->children())
            if (auto* e = dynamic_cast<zib::ExchangePop*>(n); e && e->isVisible()) last = e;
        return last;
    };
    tapOn(widget(p, "BtnAddItem"));
    zib::ExchangePop* pop = exchange();
    ASSERT_NE(pop, nullptr);
    EXPECT_EQ(pop->minNum(), 1000);
    EXPECT_EQ(pop->maxNum(), 20000);
    pop->setSelectNum(1000);
    pop->confirm();
    // A second confirm while the pop-up slides away buys nothing more.
    pop->confirm();
    app().step();
    // 1000 points at one cash per hundred cost 10 of the 25. Had the second confirm counted too, 5
    // would be left and the score would be 2000.
    EXPECT_EQ(account()->getCash(), 15);
    EXPECT_EQ(account()->getMagicWeaponScore(), 1000);
    EXPECT_EQ(txt(p, "TxtNum"), "1000");
    EXPECT_EQ(lastPrompt(), zib::languageText(515));
    // Forty frames give the pop-up time to slide out, so that the second purchase does not find
    // the old one.
    app().step(40);
    EXPECT_EQ(exchange(), nullptr) << "closed after the purchase";

    // 2000 would cost 20 of 15: the shortage prompt and nothing bought.
    tapOn(widget(p, "BtnAddItem"));
    zib::ExchangePop* second = exchange();
    ASSERT_NE(second, nullptr);
    second->setSelectNum(2000);
    second->confirm();
    app().step();
    EXPECT_EQ(account()->getCash(), 15);
    EXPECT_EQ(account()->getMagicWeaponScore(), 1000);
    EXPECT_EQ(lastPrompt(), zib::languageText(38));
}

TEST_F(MagicWeaponScreen, UnlockingBuysTheMissingPiecesFliesThemAndBreaksTheLock) {
    // The price is read from the manager and then checked to lie between 1 and 100. If the demo's
    // prices change, the test stops at these checks and not at a puzzling cash total later.
    setCash(100);
    const int64_t price = manager()->getBuyCost(kCharm);
    ASSERT_GT(price, 0);
    ASSERT_LE(price, 100);
    MagicWeaponPanel* p = openScreen();
    ASSERT_NE(p, nullptr);
    ASSERT_EQ(p->currentId(), kCharm);
    tapOn(widget(p, "BtnUnlock"));
    zib::AlertPanel* question = alert();
    ASSERT_NE(question, nullptr);
    question->handleClick(true);
    app().step();
    EXPECT_EQ(account()->getCash(), 100 - price);
    // The weapon is owned as soon as the purchase is confirmed, while the pieces are still flying.
    // Interrupting the animation would not undo it.
    ASSERT_NE(manager()->getMagicWeapon(kCharm, nullptr, false), nullptr);
    EXPECT_TRUE(p->isBusy());
    // The flight of the pieces and the breaking lock keep the screen busy. The limit of 600 makes
    // a screen that never becomes free fail here and not hang.
    ASSERT_TRUE(app().runUntil([&] { return !p->isBusy(); }, 600));
    EXPECT_FALSE(p->pieceSprites()[0]->isVisible());
    EXPECT_TRUE(shown(p, "GrpProp"));
    EXPECT_TRUE(shown(p, "GrpLevelUp"));
    EXPECT_EQ(txt(p, "TxtLevel"), "LV1/10");
    EXPECT_FALSE(p->entry(1)->lockAnimation()->isVisible());
}

TEST_F(MagicWeaponScreen, AnUnlockConfirmedShortOfCashPromptsTheShortageAndBuysNothing) {
    // One below the price, so any purchase at the full cost is out of reach. The price is 64 bits
    // wide and setCash() is given an int, hence the cast.
    setCash(static_cast<int>(manager()->getBuyCost(kCharm)) - 1);
    const int cash = account()->getCash();
    MagicWeaponPanel* p = openScreen();
    ASSERT_NE(p, nullptr);
    tapOn(widget(p, "BtnUnlock"));
    zib::AlertPanel* question = alert();
    ASSERT_NE(question, nullptr);
    // The question opens even without enough cash. The shortage is found only when it is answered
    // with yes.
    question->handleClick(true);
    app().step();
    EXPECT_EQ(account()->getCash(), cash);
    EXPECT_EQ(manager()->getMagicWeapon(kCharm, nullptr, false), nullptr);
    EXPECT_EQ(lastPrompt(), zib::languageText(38));
    EXPECT_FALSE(p->isBusy());
}

TEST_F(MagicWeaponScreen, BackOnTheFormationTabReturnsToTheDetail) {
    MagicWeaponPanel* p = openScreen();
    ASSERT_NE(p, nullptr);
    tapOn(widget(p, "BtnSanCaiZhen"));
    EXPECT_EQ(p->currentTab(), MagicWeaponPanel::TAB_FORMATION);
    EXPECT_FALSE(p->subPanel(0)->isVisible());
    // The same call does two things in turn: from the formation tab it goes back to the detail,
    // and from the detail it closes the screen.
    p->backHandler(nullptr, 2);
    EXPECT_EQ(p->currentTab(), MagicWeaponPanel::TAB_DETAIL);
    EXPECT_TRUE(p->subPanel(0)->isVisible());
    EXPECT_NE(p->parent(), nullptr);
    p->backHandler(nullptr, 2);
    // The panel needs some frames to leave, so the scene is searched for it only after forty of
    // them.
    app().step(40);
    EXPECT_EQ(scene()->getChildByName(MagicWeaponPanel::kName), nullptr);
}

// In the home town the screen pauses the battle while it is open; after a
// colour break its back button picks a new companion before it closes.
TEST_F(MagicWeaponScreen, InTheHomeTownItPausesTheBattleAndAfterABreakPicksANewCompanion) {
    ASSERT_TRUE(run_->toBattle(999, false));
    // Read only after the battle has started, and needed before the screen opens, since opening is
    // what pauses it.
    zib::BattleScene* battle = zib::GameContext::battleScene;
    ASSERT_NE(battle, nullptr);
    MagicWeapon* charm = own(kCharm, 10, 0);
    ASSERT_NE(charm, nullptr);
    // The weapon has to stand in the formation, as the log line expected at the end is about its
    // companion.
    ASSERT_TRUE(manager()->setMagicWeapon(0, kCharm));
    std::vector<int> given;
    for (int temp : kBreakPets) given.push_back(pet(temp, 10)->id);
    MagicWeaponPanel* p = openScreen();
    ASSERT_NE(p, nullptr);
    EXPECT_TRUE(p->pausedBattle());
    EXPECT_TRUE(battle->isPaused());
    MagicWeaponItemUI* middle = p->entry(1);
    // The same filling of the four places as in the colour-break test, here only to get the weapon
    // to its next colour.
    for (int k = 0; k < 4; ++k) {
        tapOn(middle->place(k));
        ASSERT_EQ(middle->picker()->listedCount(), 1) << k;
        tapOn(middle->picker()->rows().front()->chooseButton());
    }
    tapOn(widget(p, "BtnColorUp"));
    ASSERT_EQ(charm->color, 1);
    ASSERT_TRUE(app().runUntil([&] { return !p->isBusy(); }, 600));
    // Clears what starting the battle may have logged about the companion, so that the count below
    // covers only the two back calls.
    app().clearLog();
    p->backHandler(nullptr, 2);  // hides the pop-up
    p->backHandler(nullptr, 2);
    EXPECT_EQ(app().countLog("the companion of magic weapon 1001 joins"), 1u);
    // The battle is checked after the screen has closed and left the scene, since the pause lasts
    // as long as it is open.
    app().step(40);
    EXPECT_EQ(scene()->getChildByName(MagicWeaponPanel::kName), nullptr);
    EXPECT_FALSE(battle->isPaused());
}

}  // namespace
