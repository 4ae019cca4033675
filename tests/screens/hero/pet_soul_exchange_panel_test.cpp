// The pet-soul purchase pop-up over the demo's archive 1: its stepped
// quantity, the purchase and what it refuses.
#include "screens/hero/pet_soul_exchange_panel.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "account/global_info.h"
#include "data/template_reader.h"
#include "engine/core/engine.h"
#include "engine/input/event_hub.h"
#include "engine/input/listeners.h"
#include "engine/ui/lookup.h"
#include "engine/ui/node_inspect.h"
#include "engine/ui/text.h"
#include "gui/action_caster.h"
#include "gui/cast_layer.h"
#include "gui/step_slider.h"
#include "gui/support/item_run.h"

namespace {

using zib::GameContext;
using zib::PetSoulExchangePanel;

constexpr int SOUL = PetSoulExchangePanel::SOUL_ITEM;

// Opens the pop-up through the action caster, which puts it on the feedback layer, and counts the
// two callbacks it gives back. The callbacks hold a pointer to the fixture and must not run after
// it is gone.
class PetSoulPop : public gui_test::ItemRun {
protected:
    PetSoulExchangePanel* open() {
        zib::ActionCaster::instance()->showPetSoulPanel(
            nullptr, [this] { ++bought_; }, [this] { ++cancelled_; });
        app().step();
        return dynamic_cast<PetSoulExchangePanel*>(
            GameContext::getCastLayer()->getChildByName("PetSoulExchangePanel"));
    }
    static std::string text(eng::Node* root, const std::string& name) {
        return eng::ui::textOf(eng::ui::findByName(root, name));
    }
    zib::GlobalInfo* account() const { return GameContext::globalInfo; }
    // Adds the difference to the present cash, which is negative when the amount has to fall, so
    // the result does not depend on what the archive holds.
    void setCash(int cash) {
        ASSERT_TRUE(account()->addCash(cash - account()->getCash(), 1, false));
    }

    int bought_ = 0;
    int cancelled_ = 0;
};

TEST_F(PetSoulPop, TheQuantityRunsInStepsOfOneHundredFromOneHundredToTwoThousand) {
    PetSoulExchangePanel* pop = open();
    ASSERT_NE(pop, nullptr);
    zib::StepSlider* slider = pop->slider();
    ASSERT_NE(slider, nullptr);
    // One step is 5 percent and stands for 100 souls, so the 20 steps of the full slider reach
    // 2000.
    EXPECT_EQ(slider->step(), 5);
    EXPECT_EQ(text(pop, "txNum"), "100") << "whatever the slider shows";
    EXPECT_EQ(text(pop, "txGold"), "10");

    // A drag to the slider's end, one step per move, then back to its start.
    const eng::Size& size = slider->contentSize();
    // Turns a percentage of the slider's width into a point on the screen, at half its height,
    // because touches are given in screen places.
    auto point = [&](float percent) {
        return slider->convertToWorldSpace(eng::Vec2(size.width * percent / 100, size.height / 2));
    };
    std::vector<std::string> nums;
    // The finger jumps straight to the target and is then moved there again and again: the slider
    // follows by one step per move, however far away the finger is. The quantity is noted after
    // each move.
    auto drag = [&](float from, float to, int moves) {
        eng::Vec2 at = point(from);
        app().touchBegin(0, at.x, at.y);
        app().step();
        at = point(to);
        for (int i = 0; i < moves; ++i) {
            app().touchMove(0, at.x, at.y);
            app().step();
            nums.push_back(text(pop, "txNum"));
        }
        app().touchEnd(0, at.x, at.y);
        app().step();
    };
    // Twenty moves reach the end and the 21st must change nothing. Entry i holds (i + 1) x 100, so
    // entry 6 is 700 and entry 19 is 2000.
    drag(0, 100, 21);
    EXPECT_EQ(slider->percent(), 100);
    EXPECT_EQ(nums[0], "100");
    EXPECT_EQ(nums[6], "700");
    EXPECT_EQ(nums[19], "2000");
    EXPECT_EQ(text(pop, "txNum"), "2000");
    EXPECT_EQ(text(pop, "txGold"), "200");
    // Emptied so that the entries of the way back count from 0 again.
    nums.clear();
    drag(100, 0, 21);
    EXPECT_EQ(slider->percent(), 0);
    // On the way back entry 0 is 1900 and entry 18 is 100, at 5 percent. The next move reaches 0
    // percent, which would mean no souls and is not taken over.
    EXPECT_EQ(nums[18], "100");
    EXPECT_EQ(text(pop, "txNum"), "100") << "0 % is below 100 souls: the last quantity stays";
    EXPECT_EQ(text(pop, "txGold"), "10");

    pop->setSelectNum(1500);
    // 99 is below the smallest quantity. It is ignored, not raised to 100, so 1500 and its price
    // of 150 stay.
    pop->setSelectNum(99);
    EXPECT_EQ(pop->selectNum(), 1500);
    EXPECT_EQ(text(pop, "txGold"), "150");
}

TEST_F(PetSoulPop, ABuyChargesOneCashForTenSoulsAndStaysOpen) {
    setCash(250);
    // The archive may already hold souls, so the purchase is checked as a gain on this number.
    const int souls = bags()->getItemNum(SOUL);
    PetSoulExchangePanel* pop = open();
    ASSERT_NE(pop, nullptr);
    pop->setSelectNum(2000);
    tapOn(eng::ui::findByName(pop, "BtnSell"));
    EXPECT_EQ(account()->getCash(), 50);
    EXPECT_EQ(bags()->getItemNum(SOUL), souls + 2000);
    EXPECT_EQ(bought_, 1);
    EXPECT_EQ(zib::ActionCaster::instance()->promptLog().back(), zib::languageText(515));
    EXPECT_EQ(pop->parent(), GameContext::getCastLayer()) << "stays for another purchase";
    // 200 cash is more than 50: nothing is bought.
    tapOn(eng::ui::findByName(pop, "BtnSell"));
    EXPECT_EQ(account()->getCash(), 50);
    EXPECT_EQ(bags()->getItemNum(SOUL), souls + 2000);
    EXPECT_EQ(bought_, 1);

    // Cancelling takes the pop-up off its layer, so it is held here for the check of its parent.
    eng::RefPtr<PetSoulExchangePanel> keep(pop);
    tapOn(eng::ui::findByName(pop, "BtnQuXiao"));
    EXPECT_EQ(cancelled_, 1);
    EXPECT_EQ(pop->parent(), nullptr);
}

TEST_F(PetSoulPop, NothingUnderThePopUpIsTouched) {
    PetSoulExchangePanel* pop = open();
    ASSERT_NE(pop, nullptr);
    int heard = 0;
    auto* under = eng::TouchListener::create();
    // Returns true to claim the touch, and counts it. The count stays 0 only if the pop-up takes
    // the touch before this listener hears it.
    under->onBegan = [&heard](eng::Touch*, eng::Event*) {
        ++heard;
        return true;
    };
    eng::Engine::get().eventHub().addWithFixedPriority(under, 5, this);
    tapAt(5, 5);
    EXPECT_EQ(heard, 0);
    // The listener writes to a local variable of this test, so it has to be gone before the test
    // returns.
    eng::Engine::get().eventHub().remove(under);
}

}  // namespace
