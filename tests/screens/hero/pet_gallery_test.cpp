// The pet gallery family, made directly (no registry id opens it): the
// gallery's drifting background and its formation button, the detail
// pop-up's level-up and slide, the tips, the skill tips' texts.
#include <gtest/gtest.h>

#include <string>

#include "engine/base/ref_containers.h"
#include "engine/ui/scroll_pane.h"
#include "screens/hero/pet_foot.h"
#include "screens/hero/pet_panel.h"
#include "screens/hero/pet_pop.h"
#include "screens/hero/pet_relation_panel.h"
#include "screens/hero/pet_screens_fixture.h"
#include "screens/hero/pet_skill_tips.h"

namespace {

using zib::PetPanel;
using zib::PetPop;

// Adds nothing to the fixture. These panels come from create(), so each test puts its own panel on
// the scene and steps the app itself instead of using open().
class Gallery : public pet_test::PetScreens {};

TEST_F(Gallery, TheBackgroundDriftsAgainstTheScrollAndTheButtonAddsAFormation) {
    PetPanel* gallery = PetPanel::create("");
    ASSERT_NE(gallery, nullptr);
    scene()->addChild(gallery, 100);
    // The same 70 steps as the fixture's open(), so the click delay has run out before BtnPet is
    // tapped below.
    app().step(70);
    eng::ui::ScrollPane* roll = gallery->roll();
    ASSERT_NE(roll, nullptr);
    EXPECT_EQ(roll->innerContainerSize(), (eng::Size{2000, 480}));
    EXPECT_EQ(roll->direction(), eng::ui::ScrollDirection::Horizontal);
    // Moving the roll fires its scrolling event: the background drifts the
    // other way by 0.2, once per move.
    const float x = gallery->centerBack()->position().x;
    const float y = roll->innerContainerPosition().y;
    roll->setInnerContainerPosition({-100, y});
    EXPECT_FLOAT_EQ(gallery->centerBack()->position().x, x + 0.2f);
    gallery->scrollCallback(roll, eng::ui::ScrollEvent::Scrolling);
    EXPECT_FLOAT_EQ(gallery->centerBack()->position().x, x + 0.2f) << "the roll did not move";
    // From -100 back to -20 is a move of 80, yet the background returns by the same 0.2 that the
    // move of 100 gave. Only the direction of a move counts, not its length.
    roll->setInnerContainerPosition({-20, y});
    EXPECT_FLOAT_EQ(gallery->centerBack()->position().x, x);
    gallery->scrollCallback(roll, eng::ui::ScrollEvent::ScrollToLeft);
    EXPECT_FLOAT_EQ(gallery->centerBack()->position().x, x);

    pet(500101, 10);
    tapOn(widget(gallery, "BtnPet"));
    bool formation = false;
    // The gallery's parent here is the scene, so the formation panel has to be looked for among
    // the scene's children, not the gallery's.
    for (eng::Node* n : scene()->children())
        formation = formation || dynamic_cast<zib::PetRelationPanel*>(n) != nullptr;
    EXPECT_TRUE(formation) << "beside the gallery, on its parent";
}

TEST_F(Gallery, ThePopUpLevelsItsPetUpAndSlidesAway) {
    zib::PetSlot* frog = pet(500101, 10);
    ASSERT_NE(frog, nullptr);
    PetPop* pop = PetPop::create();
    ASSERT_NE(pop, nullptr);
    pop->setPet(frog);
    scene()->addChild(pop, 50);
    // Must be read before the first step: the content starts DROP above its resting place, and the
    // slide then changes its position.
    const float place = pop->content()->position().y - PetPop::DROP;
    app().step(30);
    EXPECT_FLOAT_EQ(pop->content()->position().y, place) << "dropped in";
    // Far more than one level costs (500 gold, 10 souls), so when BtnJinJie leaves the level at 2,
    // a lack of money is not the reason.
    setGold(10000);
    setSouls(100);
    tapOn(widget(pop, "BtnUp"));
    EXPECT_EQ(frog->level, 2);
    EXPECT_EQ(pop->pet(), frog);
    tapOn(widget(pop, "BtnJinJie"));
    EXPECT_EQ(frog->level, 2) << "no advancement exists";

    // The closing slide takes the pop-up off the scene. This reference keeps it alive so that
    // parent() can still be read afterwards.
    eng::RefPtr<PetPop> held(pop);
    pop->closeAnimation();
    app().step(30);
    EXPECT_EQ(pop->parent(), nullptr);
}

TEST_F(Gallery, TheTipsAndTheSkillTips) {
    zib::PetFoot* foot = zib::PetFoot::create();
    ASSERT_NE(foot, nullptr);
    ASSERT_NE(foot->root(), nullptr);
    EXPECT_FLOAT_EQ(foot->root()->position().x, -zib::PetFoot::SHIFT);
    EXPECT_FALSE(foot->petGroup()->isTouchEnabled());

    auto* tips = zib::PetSkillTips::create();
    ASSERT_NE(tips, nullptr);
    scene()->addChild(tips, 50);
    // Level 2 of the skill whose level 1 is row 10001.
    tips->setSkillInfo(1, zib::PetSkill{10001, 3, 2}, 0);
    EXPECT_EQ(text(tips, "TxtTitle"), "Light Slash II");
    EXPECT_EQ(text(tips, "TxtProp_2"), "3/0") << "the demo has no pet skill levels";
    // The tap removes the tips from the scene, so they are held for the last check.
    eng::RefPtr<zib::PetSkillTips> held(tips);
    tapOn(widget(tips, "GrpPetSkillTips"));
    EXPECT_EQ(tips->parent(), nullptr);
}

}  // namespace
