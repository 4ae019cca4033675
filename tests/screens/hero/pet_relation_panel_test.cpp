// The pet formation screen (panel 26) over the demo's archive 1, driven by
// touches: a drag from the list onto a place, between places and off the
// places, the pets that cannot be dragged, the bonus texts and the
// formation after a reopen.
#include "screens/hero/pet_relation_panel.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "screens/hero/pet_screens_fixture.h"

namespace {

using zib::PetRelationPanel;
using zib::PetSlot;
using zib::PetSlotView;

constexpr int FROG = 500101;
const std::vector<zib::PetTalent> GUARD = {{zib::PetTalent::FORMATION, 2}};

class PetFormationTest : public pet_test::PetScreens {
protected:
    // A guardian pet: atk as given, def, maxHp and crit from it.
    PetSlot* guard(int atk) {
        PetSlot* p = pet(FROG, atk, GUARD);
        if (p) p->trainProps = {atk, atk / 10, atk * 10, 1};
        return p;
    }
    static eng::Vec2 middle(const eng::Node* node) {
        return node->convertToWorldSpace(
            eng::Vec2(node->contentSize().width / 2, node->contentSize().height / 2));
    }
    // A drag from the middle of one node to a point, in a few moves.
    void drag(const eng::Node* from, eng::Vec2 to) {
        ASSERT_NE(from, nullptr);
        const eng::Vec2 start = middle(from);
        app().touchBegin(0, start.x, start.y);
        app().step();
        for (int i = 1; i <= 4; ++i) {
            const eng::Vec2 at = start + (to - start) * (static_cast<float>(i) / 4);
            app().touchMove(0, at.x, at.y);
            app().step();
        }
        app().touchEnd(0, to.x, to.y);
        app().step();
    }
    void drag(const eng::Node* from, const eng::Node* to) {
        ASSERT_NE(to, nullptr);
        drag(from, middle(to));
    }
    static int shownId(const PetSlotView* view) {
        return view && view->pet() ? view->pet()->id : -1;
    }
};

TEST_F(PetFormationTest, OnlyGuardiansAreListedStrongestFirst) {
    PetSlot* weak = guard(10);
    ASSERT_NE(pet(FROG, 500), nullptr) << "no formation talent";
    PetSlot* strong = guard(300);
    PetRelationPanel* panel = open<PetRelationPanel>(26);
    ASSERT_NE(panel, nullptr);
    ASSERT_EQ(panel->listedPets().size(), 2u);
    EXPECT_EQ(panel->listedPets()[0], strong);
    EXPECT_EQ(panel->listedPets()[1], weak);
    // Places 0 and 2 hold small figures, 1 and 3 large ones.
    for (int i = 0; i < 4; ++i) {
        SCOPED_TRACE(i);
        PetSlotView* view = panel->placeView(i);
        ASSERT_NE(view, nullptr);
        EXPECT_EQ(view->tag(), PetRelationPanel::PLACE_TAG);
        EXPECT_EQ(view->parent(), widget(panel, "SlotGem" + std::to_string(i)));
        EXPECT_FLOAT_EQ(view->figureScale(), i % 2 ? 0.5f : 0.3f);
        EXPECT_FLOAT_EQ(view->contentSize().width, i % 2 ? 150.f : 100.f);
        EXPECT_EQ(shownId(view), -1);
    }
    EXPECT_EQ(text(panel, "TxtPropNum4"), "+0");
}

TEST_F(PetFormationTest, ADropReplacesSwapsAndRemovesAndIsSavedAtOnce) {
    PetSlot* a = guard(300);
    PetSlot* b = guard(200);
    PetRelationPanel* panel = open<PetRelationPanel>(26);
    ASSERT_NE(panel, nullptr);
    PetSlotView* place1 = panel->placeView(1);
    PetSlotView* place3 = panel->placeView(3);
    PetSlotView* place0 = panel->placeView(0);

    // List onto place 1.
    drag(panel->listView(a->id), place1);
    EXPECT_EQ(shownId(place1), a->id);
    EXPECT_EQ(a->state, PetSlot::IN_FORMATION);
    EXPECT_EQ(a->fightPos, 1);
    EXPECT_EQ(savedPlace(a->id), 1);
    EXPECT_NE(place1->figure(), nullptr);
    EXPECT_EQ(text(panel, "TxtUp1"), "+" + std::to_string(a->trainProps.def));
    EXPECT_EQ(text(panel, "TxtUp0"), "");

    // A placed pet cannot be dragged from the list again.
    drag(panel->listView(a->id), place3);
    EXPECT_EQ(shownId(place3), -1);
    EXPECT_EQ(a->fightPos, 1);

    // Another onto the occupied place: the old one steps back.
    drag(panel->listView(b->id), place1);
    EXPECT_EQ(shownId(place1), b->id);
    EXPECT_EQ(a->state, PetSlot::IDLE);
    EXPECT_EQ(a->fightPos, -1);
    EXPECT_EQ(savedPlace(a->id), -1);
    EXPECT_EQ(b->fightPos, 1);

    // Place to an empty place moves; place to an occupied place swaps.
    drag(place1, place3);
    EXPECT_EQ(shownId(place1), -1);
    EXPECT_EQ(shownId(place3), b->id);
    EXPECT_EQ(b->fightPos, 3);
    drag(panel->listView(a->id), place0);
    drag(place3, place0);
    EXPECT_EQ(shownId(place0), b->id);
    EXPECT_EQ(shownId(place3), a->id);
    EXPECT_EQ(b->fightPos, 0);
    EXPECT_EQ(a->fightPos, 3);
    EXPECT_EQ(savedPlace(b->id), 0);
    EXPECT_EQ(savedPlace(a->id), 3);
    EXPECT_EQ(text(panel, "TxtUp0"), "+" + std::to_string(b->trainProps.atk));
    EXPECT_EQ(text(panel, "TxtUp3"), "+" + std::to_string(a->trainProps.crit));
    EXPECT_LT(widget(panel, "SlotGem3")->scaleX(), 0) << "the right places face the hero";

    // Off every place: out of the formation.
    drag(place3, eng::Vec2{150, 440});
    EXPECT_EQ(shownId(place3), -1);
    EXPECT_EQ(a->state, PetSlot::IDLE);
    EXPECT_EQ(a->fightPos, -1);
    EXPECT_EQ(savedPlace(a->id), -1);
    EXPECT_EQ(panel->dragSource(), nullptr);

    // The formation is the pets': a reopen shows it again.
    panel->close();
    app().step(60);
    panel = open<PetRelationPanel>(26);
    ASSERT_NE(panel, nullptr);
    EXPECT_EQ(shownId(panel->placeView(0)), b->id);
    EXPECT_EQ(shownId(panel->placeView(3)), -1);
}

TEST_F(PetFormationTest, AnAwayPetStaysInTheListAndADropFromTheListOffThePlacesDoesNothing) {
    PetSlot* away = guard(300);
    away->state = PetSlot::ON_EXPEDITION;
    PetSlot* idle = guard(100);
    PetRelationPanel* panel = open<PetRelationPanel>(26);
    ASSERT_NE(panel, nullptr);
    drag(panel->listView(away->id), panel->placeView(1));
    EXPECT_EQ(shownId(panel->placeView(1)), -1);
    EXPECT_EQ(away->state, PetSlot::ON_EXPEDITION);
    EXPECT_EQ(away->fightPos, -1);

    drag(panel->listView(idle->id), eng::Vec2{150, 440});
    EXPECT_EQ(idle->state, PetSlot::IDLE);
    for (int i = 0; i < 4; ++i) EXPECT_EQ(shownId(panel->placeView(i)), -1);
}

TEST_F(PetFormationTest, AFullFormationLendsAllFourNumbers) {
    PetSlot* p[4];
    for (int i = 0; i < 4; ++i) {
        p[i] = guard(100 * (i + 1));
        p[i]->state = PetSlot::IN_FORMATION;
        p[i]->fightPos = i;
    }
    PetRelationPanel* panel = open<PetRelationPanel>(26);
    ASSERT_NE(panel, nullptr);
    EXPECT_EQ(text(panel, "TxtUp0"), "+" + std::to_string(p[0]->trainProps.atk));
    EXPECT_EQ(text(panel, "TxtUp1"), "+" + std::to_string(p[1]->trainProps.def));
    EXPECT_EQ(text(panel, "TxtUp2"), "+" + std::to_string(p[2]->trainProps.maxHp));
    EXPECT_EQ(text(panel, "TxtUp3"), "+" + std::to_string(p[3]->trainProps.crit));
    zib::PropData sum;
    sum.atk = p[0]->trainProps.atk;
    sum.def = p[1]->trainProps.def;
    sum.maxHp = p[2]->trainProps.maxHp;
    sum.crtRate = p[3]->trainProps.crit;
    EXPECT_EQ(text(panel, "TxtPropNum4"), "+" + std::to_string(sum.calculate()));
    // Every place glows, and the ground under the hero.
    for (int n = 1; n <= 5; ++n) {
        eng::Node* glow = eng::ui::findByName(panel, "guishenzhen_fx_" + std::to_string(n));
        ASSERT_NE(glow, nullptr) << n;
        EXPECT_TRUE(glow->isVisible()) << n;
    }
    p[2]->state = PetSlot::IDLE;
    p[2]->fightPos = -1;
    panel->close();
    app().step(60);
    panel = open<PetRelationPanel>(26);
    ASSERT_NE(panel, nullptr);
    EXPECT_FALSE(eng::ui::findByName(panel, "guishenzhen_fx_5")->isVisible()) << "place 2's glow";
    EXPECT_TRUE(eng::ui::findByName(panel, "guishenzhen_fx_4")->isVisible());
    EXPECT_EQ(text(panel, "TxtUp2"), "");
}

}  // namespace
