// The filtered pet picker over the demo's archive 1: which pets it lists,
// the choose limit, the closes and what a row shows.
#include "screens/hero/filter_pet_choose_panel.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

#include "app/consts.h"
#include "engine/base/ref_containers.h"
#include "engine/ui/scroll_pane.h"
#include "pet_screens_fixture.h"

namespace {

using zib::FilterPetChooseItem;
using zib::FilterPetChoosePanel;
using zib::PetSlot;
using zib::PetTalent;

constexpr int kFrog = 500101;
constexpr int kFox = 500013;
constexpr int kCat = 500229;

// The fixture keeps a counted reference to the picker, because a close takes the panel out of the
// scene and the tests still read its chosen ids, or add it to the scene again, afterwards.
class FilterPicker : public pet_test::PetScreens {
protected:
    void TearDown() override {
        // The reference goes before the base teardown, so the picker does not outlive what
        // PetScreens takes down.
        picker_.reset();
        PetScreens::TearDown();
    }
    // A picker in the middle of the screen; the test keeps it, so a close
    // only takes it off the screen.
    FilterPetChoosePanel* show() {
        picker_ = FilterPetChoosePanel::create();
        if (!picker_) return nullptr;
        picker_->setPosition({400, 240});
        scene()->addChild(picker_.get(), 100);
        return picker_.get();
    }
    static bool onScreen(const FilterPetChoosePanel* p) { return p->parent() != nullptr; }
    // The pet's row, scrolled into the list's view.
    FilterPetChooseItem* row(FilterPetChoosePanel* list, int petId) {
        // Asking for 100 minus the row's y puts the row's origin 100 above the view's bottom. A
        // row at 222 asks for -122, and clampedPosition brings that into the range the pane
        // allows. The step then runs a frame, so a tap that follows meets the scrolled position.
        for (zib::PetChooseItem* r : list->rows()) {
            if (r->petId() != petId) continue;
            eng::ui::ScrollPane* pane = list->petList();
            const eng::Vec2 at = pane->innerContainerPosition();
            pane->setInnerContainerPosition(pane->clampedPosition({at.x, 100 - r->position().y}));
            app().step();
            return dynamic_cast<FilterPetChooseItem*>(r);
        }
        return nullptr;
    }
    void choose(FilterPetChoosePanel* list, int petId) {
        FilterPetChooseItem* r = row(list, petId);
        // This ASSERT returns from the helper and not from the test, so a missing row is reported
        // and the test goes on.
        ASSERT_NE(r, nullptr) << petId;
        tapOn(r->chooseButton());
    }
    static std::vector<int> ids(const FilterPetChoosePanel* list) {
        std::vector<int> out;
        for (zib::PetChooseItem* r : list->rows()) out.push_back(r->petId());
        return out;
    }
    static zib::FilterPetChoosePanel::Filter kind(int tempId) {
        // The id is captured by value, so the filter stays valid after kind has returned.
        return [tempId](const PetSlot& p) { return p.tempId == tempId; };
    }

    eng::RefPtr<FilterPetChoosePanel> picker_;
};

TEST_F(FilterPicker, ListsTheIdlePetsThatPassInIdOrderOneRowHeightApart) {
    PetSlot* a = pet(kFrog, 10);
    PetSlot* busy = pet(kFrog, 11);
    PetSlot* away = pet(kFrog, 12);
    PetSlot* b = pet(kFrog, 13);
    PetSlot* c = pet(kFrog, 14);
    PetSlot* d = pet(kFrog, 15);
    pet(kFox, 16);
    ASSERT_TRUE(a && busy && away && b && c && d);
    // The states are set before the panel is filled. Both pets pass the kind filter, so their
    // absence from the list can come only from the idle rule.
    busy->state = PetSlot::IN_FORMATION;
    away->state = PetSlot::ON_EXPEDITION;
    FilterPetChoosePanel* list = show();
    ASSERT_NE(list, nullptr);
    // After the filter come the maximum that may be chosen, whether reaching it closes the panel,
    // and whether an empty list closes it.
    list->setFilter(kind(kFrog), 1, true, true);
    std::vector<int> idle = {a->id, b->id, c->id, d->id};
    std::sort(idle.begin(), idle.end());
    EXPECT_EQ(ids(list), idle);
    EXPECT_EQ(list->listedCount(), 4);
    // Rows 74 high in a list 256 high: four make it 296.
    const float inner = list->petList()->innerContainerSize().height;
    EXPECT_FLOAT_EQ(inner, 296);
    std::vector<float> ys;
    for (zib::PetChooseItem* r : list->rows()) ys.push_back(r->position().y);
    // Positions count up from the bottom of the 296 high container: the first row sits at 296 - 74
    // = 222 and the fourth at 0.
    EXPECT_EQ(ys, (std::vector<float>{222, 148, 74, 0}));

    // No filter: every idle pet, the fox too; a second setFilter starts over.
    list->setFilter(nullptr, 1, true, true);
    EXPECT_EQ(list->listedCount(), static_cast<int>(list->rows().size()));
    for (zib::PetChooseItem* r : list->rows()) EXPECT_EQ(r->pet()->state, PetSlot::IDLE);
    EXPECT_EQ(list->rows().size(), ids(list).size());
    // Four idle frogs and the fox make five; the bound is open upwards because the archive may
    // hold other pets.
    EXPECT_GE(list->listedCount(), 5);
}

TEST_F(FilterPicker, WithAutoCloseTheMaximumChosenClosesAndTheCallbackSeesThem) {
    PetSlot* a = pet(kCat, 10);
    pet(kCat, 11);
    FilterPetChoosePanel* list = show();
    ASSERT_NE(list, nullptr);
    std::vector<int> seen;
    int closes = 0;
    list->setFilter(kind(kCat), 1, true, false);
    list->setCloseCallback([&](FilterPetChoosePanel* p) {
        ++closes;
        // The callback reads the chosen pets from the panel, so a close must not empty that list
        // before it calls back.
        for (PetSlot* s : p->chosenPets()) seen.push_back(s->id);
    });
    choose(list, a->id);
    EXPECT_EQ(closes, 1);
    EXPECT_EQ(seen, std::vector<int>{a->id});
    EXPECT_FALSE(onScreen(list));
    // Filled again for another use: the chosen list is empty once more.
    scene()->addChild(list);
    // Filling the panel again is what clears the old choice; without it the maximum of 1 would
    // already be used up.
    list->setFilter(kind(kCat), 1, true, false);
    EXPECT_TRUE(list->chosen().empty());
    EXPECT_EQ(list->listedCount(), 2);
}

TEST_F(FilterPicker, PastTheMaximumAChooseIsRefusedUntilOneIsTakenBack) {
    PetSlot* a = pet(kCat, 10);
    PetSlot* b = pet(kCat, 11);
    PetSlot* c = pet(kCat, 12);
    FilterPetChoosePanel* list = show();
    ASSERT_NE(list, nullptr);
    list->setFilter(kind(kCat), 2, false, false);
    // The count is taken first so that the refusal of the third pet can be shown to raise no
    // prompt.
    const size_t promptsBefore = prompts().size();
    choose(list, a->id);
    choose(list, b->id);
    choose(list, c->id);
    // The chosen ids stand in the order of the taps, not in id order.
    EXPECT_EQ(list->chosen(), (std::vector<int>{a->id, b->id}));
    FilterPetChooseItem* third = row(list, c->id);
    EXPECT_FALSE(third->isSelected());
    EXPECT_TRUE(third->chooseButton()->isVisible());
    EXPECT_FALSE(third->unchooseButton()->isVisible());
    EXPECT_EQ(prompts().size(), promptsBefore);
    EXPECT_TRUE(onScreen(list));

    tapOn(row(list, a->id)->unchooseButton());
    EXPECT_EQ(list->chosen(), std::vector<int>{b->id});
    choose(list, c->id);
    // Taking a back leaves b alone in the list, and c joins at the end.
    EXPECT_EQ(list->chosen(), (std::vector<int>{b->id, c->id}));
    EXPECT_TRUE(row(list, c->id)->isSelected());
    // The pets' records are the caller's business.
    EXPECT_EQ(c->state, PetSlot::IDLE);
}

TEST_F(FilterPicker, NothingPassingClosesAtOnceWhenAskedAndStaysOtherwise) {
    pet(kFrog, 10)->state = PetSlot::IN_FORMATION;
    FilterPetChoosePanel* list = show();
    ASSERT_NE(list, nullptr);
    int closes = 0;
    // The callback is set before the filter here, because setFilter itself may close the panel and
    // would otherwise do so unheard.
    list->setCloseCallback([&](FilterPetChoosePanel*) { ++closes; });
    list->setFilter(kind(kFrog), 1, true, false);
    EXPECT_EQ(list->listedCount(), 0);
    EXPECT_TRUE(onScreen(list));
    EXPECT_EQ(closes, 0);
    // The same empty list is filled again with the last flag set, which alone makes the difference
    // between staying and closing.
    list->setFilter(kind(kFrog), 1, true, true);
    EXPECT_EQ(list->listedCount(), 0);
    EXPECT_FALSE(onScreen(list));
    EXPECT_EQ(closes, 1);
}

TEST_F(FilterPicker, ATapOutsideTheBoxClosesAndOneOnTheBoxDoesNot) {
    pet(kCat, 10);
    FilterPetChoosePanel* list = show();
    ASSERT_NE(list, nullptr);
    int closes = 0;
    list->setFilter(kind(kCat), 1, true, false);
    list->setCloseCallback([&](FilterPetChoosePanel*) { ++closes; });
    tapOn(widget(list, "ImgIcon1"));
    EXPECT_TRUE(onScreen(list));
    tapAt(40, 40);
    EXPECT_FALSE(onScreen(list));
    EXPECT_EQ(closes, 1);
    // The panel goes back on the scene with its callback still set, so the close button brings the
    // same counter to 2.
    scene()->addChild(list);
    tapOn(widget(list, "BtnClose"));
    EXPECT_FALSE(onScreen(list));
    EXPECT_EQ(closes, 2);
}

TEST_F(FilterPicker, ARowShowsLevelGrowthAndGreysTheTalentKindsThePetLacks) {
    // Each pair is a talent kind and its value. The pet has kinds 0 and 2, so the pictures of
    // kinds 1 and 3 must be grey.
    PetSlot* a = pet(kCat, 10, {{0, 5}, {2, 7}});
    ASSERT_NE(a, nullptr);
    a->level = 7;
    a->growth = 1.25f;
    PetSlot* b = pet(kCat, 11);
    b->growth = 2.0f;
    FilterPetChoosePanel* list = show();
    ASSERT_NE(list, nullptr);
    list->setFilter(kind(kCat), 1, true, false);
    FilterPetChooseItem* r = row(list, a->id);
    ASSERT_NE(r, nullptr);
    EXPECT_EQ(text(r, "TxtLevel"), "7");
    EXPECT_EQ(text(r, "TxtGrowthRate"), "1.25");
    // A whole growth rate is written without decimals: 2.0 shows as "2", while 1.25 keeps both of
    // its digits.
    EXPECT_EQ(text(row(list, b->id), "TxtGrowthRate"), "2");
    const eng::Color3B grey = zib::Consts::DRAK_GRAY;
    for (int k = 0; k < 4; ++k) {
        const eng::Color3B c = widget(r, "ImgSkill" + std::to_string(k))->color();
        const bool lacks = k == 1 || k == 3;
        EXPECT_EQ(c.r == grey.r && c.g == grey.g && c.b == grey.b, lacks) << k;
    }
    EXPECT_NE(r->getChildByName("icon"), nullptr);
}

}  // namespace
