// The sell and exchange pop-ups, their stepped slider, the price dialog and
// the wait for the server clock.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "account/global_info.h"
#include "engine/core/engine.h"
#include "engine/net/fake_transport.h"
#include "engine/net/http_client.h"
#include "engine/ui/button.h"
#include "engine/ui/check_box.h"
#include "engine/ui/lookup.h"
#include "engine/ui/picture.h"
#include "engine/ui/text.h"
#include "gui/action_caster.h"
#include "gui/cast_layer.h"
#include "gui/exchange_pop.h"
#include "gui/net_prompt_pop.h"
#include "gui/pay_check_panel.h"
#include "gui/pop_ui_layer.h"
#include "gui/quick_sell_pop.h"
#include "gui/select_sell_pop.h"
#include "gui/step_slider.h"
#include "platform/net_time.h"
#include "support/item_run.h"

namespace {

using zib::GameContext;

zib::ActionCaster* caster() {
    return zib::ActionCaster::instance();
}

// The tests open a pop-up through the caster or its create(), drive it with touches on the
// headless app, and read the result from its widgets, its callbacks or the bag.
class Pops : public gui_test::ItemRun {
protected:
    // A press at a percent of the slider's length, then a release there.
    void pressSlider(eng::ui::Slider* slider, float percent) {
        // The point is taken in the slider's own space and then converted: 50 percent of a slider
        // 200 wide touches x 100 at half its height. A frame follows both the press and the
        // release, so that each is handled by itself.
        const eng::Size& size = slider->contentSize();
        const eng::Vec2 at =
            slider->convertToWorldSpace(eng::Vec2(size.width * percent / 100, size.height / 2));
        app().touchBegin(0, at.x, at.y);
        app().step();
        app().touchEnd(0, at.x, at.y);
        app().step();
    }
    static std::string textIn(eng::Node* root, const std::string& name) {
        auto* text = eng::ui::findByName<eng::ui::Text>(root, name);
        return text ? text->string() : "<none>";
    }
};

TEST_F(Pops, QuickSellBoxesStandForColoursOneToFour) {
    give(200001, 3);  // colour 1
    give(200002, 2);  // colour 2
    std::vector<zib::PopPanel*> heard;
    // The handler gets the pop-up itself on a sale and null on a cancel. A dynamic_cast of null
    // gives null, so a cancel sells nothing.
    zib::QuickSellPop* pop = caster()->showQuickSell(1, [&heard](zib::PopPanel* p) {
        heard.push_back(p);
        if (auto* chosen = dynamic_cast<zib::QuickSellPop*>(p))
            zib::BagMgr::instance()->quickSell(zib::BAG_ITEM, chosen->selections(), false);
    });
    ASSERT_NE(pop, nullptr);
    EXPECT_EQ(pop->parent(), GameContext::getPopUILayer());
    EXPECT_EQ(pop->getData(), nullptr) << "the kind is read while shown only";
    app().advance(0.35);
    for (int i = 0; i < 4; ++i) EXPECT_FALSE(pop->box(i)->isSelected()) << i;
    // A tap on the picture beside box 1 ticks it.
    tapOn(eng::ui::findByName(pop, "ImgProp1"));
    EXPECT_TRUE(pop->box(1)->isSelected());
    tapOn(eng::ui::findByName(pop, "BtnSell"));
    ASSERT_EQ(heard.size(), 1u);
    EXPECT_EQ(heard[0], pop);
    // Box i stands for colour i + 1. The tick on box 1 therefore sells the two items of colour 2
    // and leaves the three of colour 1.
    EXPECT_EQ(pop->selections(), (std::vector<bool>{false, true, false, false}));
    EXPECT_EQ(bags()->getItemNum(200002), 0) << "colour 2 sold";
    EXPECT_EQ(bags()->getItemNum(200001), 3) << "colour 1 kept";
}

TEST_F(Pops, QuickSellWithNoBoxTickedIsACancelAndKindTwoDecomposes) {
    std::vector<zib::PopPanel*> heard;
    // Kind 2 uses the same pop-up with another title and another picture on the sell button.
    zib::QuickSellPop* pop =
        caster()->showQuickSell(2, [&heard](zib::PopPanel* p) { heard.push_back(p); });
    ASSERT_NE(pop, nullptr);
    EXPECT_EQ(textIn(pop, "TxtTitle"), "Quick decompose");
    auto* sell = eng::ui::findByName<eng::ui::Button>(pop, "BtnSell");
    EXPECT_EQ(sell->rendererNormal()->pictureName(), "resolve.png");
    app().advance(0.35);
    tapOn(sell);
    ASSERT_EQ(heard.size(), 1u);
    // The handler is still called once, but with null, so the owner can treat an empty choice like
    // a cancel.
    EXPECT_EQ(heard[0], nullptr);
}

TEST_F(Pops, TheCountToSellRunsFromOneToTheStack) {
    // The stack of 7 sets the upper limit of the count. No handler is given, as nothing is sold
    // here.
    zib::SelectSellPop* pop = caster()->showSelectSell(give(200001, 7), nullptr);
    ASSERT_NE(pop, nullptr);
    EXPECT_EQ(pop->parent(), GameContext::getCastLayer());
    app().advance(0.35);
    EXPECT_EQ(pop->maxNum(), 7);
    EXPECT_EQ(textIn(pop, "txNum"), "x 1");
    // The largest comes first, so the later presses have to bring the count down as well. At 0
    // percent the count is still 1, as a sale of nothing is not offered.
    const std::pair<float, const char*> cases[] = {
        {100, "x 7"}, {50, "x 4"}, {0, "x 1"}, {85, "x 6"}};
    for (const auto& [percent, shown] : cases) {
        pressSlider(pop->slider(), percent);
        EXPECT_EQ(textIn(pop, "txNum"), shown) << percent << " %";
    }
    pop->setSelectNum(99);
    EXPECT_EQ(pop->selectNum(), 7) << "never past the stack";
    // A price of 5 for one item: 99 is held at 7, and 7 times 5 gives 35.
    EXPECT_EQ(textIn(pop, "txGold"), "35");
    // A count below the range is held at 1, the smallest sale.
    pop->setSelectNum(-3);
    EXPECT_EQ(pop->selectNum(), 1);
    EXPECT_FALSE(pop->slider()->barRenderer()->isVisible());
}

TEST_F(Pops, AnExchangeAtRateTenBuysWhatWholeCashPaysFor) {
    ASSERT_TRUE(GameContext::globalInfo->addCash(50, 1, false));
    std::vector<int> bought;
    int cancelled = 0;
    // The three zeros and the empty title leave the largest, the smallest, the step and the title
    // to the pop-up's defaults.
    zib::ExchangePop* pop = caster()->showExchange(
        "Icon/23.png", 10, [&bought](int n) { bought.push_back(n); }, [&cancelled] { ++cancelled; },
        nullptr, 0, 0, 0, "");
    ASSERT_NE(pop, nullptr);
    EXPECT_EQ(pop->parent(), GameContext::getCastLayer());
    EXPECT_EQ(pop->localZOrder(), 30);
    EXPECT_EQ(textIn(pop, "TxtTitle"), "Exchange");
    // The default largest fits 100 times the rate: 1000 at a rate of 10 here, 10000 at a rate of
    // 100 in the next test.
    EXPECT_EQ(pop->maxNum(), 1000);
    EXPECT_EQ(pop->slider()->step(), 1);
    app().advance(0.35);
    eng::Node* buy = eng::ui::findByName(pop, "BtnSell");

    struct Case {
        int asked;
        int count;
        const char* cost;
        std::vector<int> handed;
    };
    // The handed column adds up over the cases, because the list of purchases is not cleared
    // between them.
    const Case cases[] = {
        {9, 9, "0", {}},                // costs nothing: nothing happens
        {25, 25, "2", {20}},            // 2 cash pays for 20
        {40, 40, "4", {20, 40}},        // a whole multiple as it is
        {5000, 1000, "100", {20, 40}},  // capped at the largest; 100 cash is more than 50
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.asked);
        pop->setSelectNum(c.asked);
        EXPECT_EQ(pop->selectNum(), c.count);
        EXPECT_EQ(textIn(pop, "txNum"), std::to_string(c.count));
        // The cost is the count divided by the rate in whole numbers: 25 / 10 gives 2. Those 2
        // cash buy 2 * 10 = 20, so the buyer is handed 20 and not the 25 shown.
        EXPECT_EQ(textIn(pop, "txGold"), c.cost);
        tapOn(buy);
        EXPECT_EQ(bought, c.handed);
    }
    // The purchase that was too dear opened nothing on the pop-up layer.
    EXPECT_EQ(GameContext::getPopUILayer()->childCount(), 0u);
    EXPECT_EQ(pop->parent(), GameContext::getCastLayer()) << "the owner closes it";
    // Closing takes the pop-up out of its parent, which drops the parent's reference. This one
    // keeps the object alive for the parent check below.
    eng::RefPtr<zib::ExchangePop> keep(pop);
    tapOn(eng::ui::findByName(pop, "BtnQuXiao"));
    EXPECT_EQ(cancelled, 1);
    // The cancel is reported at the tap, while the pop-up leaves the layer a little later.
    app().advance(0.4);
    EXPECT_EQ(pop->parent(), nullptr);
}

TEST_F(Pops, TheSliderSetsTheCountUpwardAndAGivenStepOrTitleHolds) {
    // The numbers are the largest, the smallest and the step: 20000, 1000 and 5. The count starts
    // at 1000, which costs 1000 / 100 = 10.
    zib::ExchangePop* pop = caster()->showExchange("Icon/23.png", 100, nullptr, nullptr, nullptr,
                                                   20000, 1000, 5, "Buy score");
    ASSERT_NE(pop, nullptr);
    EXPECT_EQ(textIn(pop, "TxtTitle"), "Buy score");
    EXPECT_EQ(pop->slider()->step(), 5);
    EXPECT_EQ(pop->selectNum(), 1000) << "starts at the smallest";
    EXPECT_EQ(textIn(pop, "txGold"), "10");
    pop->setSelectNum(0);
    // The given smallest holds as the lower limit, so 0 is lifted back to 1000.
    EXPECT_EQ(pop->selectNum(), 1000);
    // A bad rate keeps the last one rather than dividing by it.
    pop->setExchangeInfo("", "Icon/23.png", 0, 0, 0, 0);
    // The rate of 0 is ignored and 100 stays. The largest, also given as 0, falls back to its
    // default for the kept rate.
    EXPECT_EQ(pop->rate(), 100);
    EXPECT_EQ(pop->maxNum(), 10000);
}

TEST_F(Pops, ASteppedSliderMovesOneStepPerDragMoveAndNotOnTheTouch) {
    zib::ExchangePop* pop =
        caster()->showExchange("Icon/23.png", 10, nullptr, nullptr, nullptr, 100, 0, 10, "");
    app().advance(0.35);
    zib::StepSlider* slider = pop->slider();
    ASSERT_NE(slider, nullptr);
    EXPECT_EQ(slider->name(), "Slidernb");
    const eng::Size& size = slider->contentSize();
    // Gives the world point at a percent of the slider's length, at half its height.
    auto point = [&](float percent) {
        return slider->convertToWorldSpace(eng::Vec2(size.width * percent / 100, size.height / 2));
    };
    eng::Vec2 at = point(80);
    app().touchBegin(0, at.x, at.y);
    app().step();
    EXPECT_EQ(slider->percent(), 0) << "a touch does not move the ball";
    std::vector<int> seen;
    std::vector<int> counts;
    // Each move goes one step of 10 towards the finger, however far away it is. With the finger at
    // 80, 80, 80 and 85 the ball goes 10, 20, 30, 40; with the finger at 20 it comes back through
    // 30 to 20.
    for (float percent : {80.f, 80.f, 80.f, 85.f, 20.f, 20.f}) {
        at = point(percent);
        app().touchMove(0, at.x, at.y);
        app().step();
        seen.push_back(slider->percent());
        counts.push_back(pop->selectNum());
    }
    app().touchEnd(0, at.x, at.y);
    app().step();
    EXPECT_EQ(seen, (std::vector<int>{10, 20, 30, 40, 30, 20}));
    // The count runs from 0 to 100, so count and percent are the same number here and the two
    // lists can be compared.
    EXPECT_EQ(counts, seen) << "the count follows every move (a largest of 100)";
}

// ---- The price dialog -------------------------------------------------------------

TEST_F(Pops, ThePriceDialogAnswersOneReleasedTapOnly) {
    std::vector<int> kinds;
    // The sound count is read first and compared as a difference, since earlier taps may have
    // played the same effect.
    const size_t clicks = effects("BtnClick");
    zib::PayCheckPanel* dialog = zib::PayCheckPanel::create();
    ASSERT_NE(dialog, nullptr);
    ASSERT_NE(dialog->layoutRoot(), nullptr);
    dialog->setConfirmHandler([&kinds](eng::Ref*, int kind) { kinds.push_back(kind); });
    scene()->addChild(dialog, 40);
    eng::Node* check = eng::ui::findByName(dialog->layoutRoot(), "BtnCheck");
    const eng::Vec2 on = eng::ui::tapPoint(*check);
    // A press that slides off the button answers nothing.
    app().touchBegin(0, on.x, on.y);
    app().step();
    // The finger leaves the button before it lifts, so the release must not count as an answer: no
    // handler call, no sound, and the dialog stays.
    app().touchMove(0, on.x + 200, on.y + 100);
    app().step();
    app().touchEnd(0, on.x + 200, on.y + 100);
    app().step();
    EXPECT_TRUE(kinds.empty());
    EXPECT_EQ(dialog->parent(), scene());
    EXPECT_EQ(effects("BtnClick"), clicks);
    // A tap answers once, then the dialog goes.
    eng::RefPtr<zib::PayCheckPanel> keep(dialog);
    tapOn(check);
    // The handler is given the touch kind of the release, 2.
    EXPECT_EQ(kinds, std::vector<int>{2});
    EXPECT_EQ(dialog->parent(), nullptr);
    EXPECT_EQ(effects("BtnClick"), clicks + 1);
    // Both handlers are called directly, past the buttons, to show that an answered dialog does
    // not answer again.
    dialog->confirmHandler(nullptr, 2);
    dialog->cancelHandler(nullptr, 2);
    EXPECT_EQ(kinds, std::vector<int>{2}) << "answered already";
}

TEST_F(Pops, ThePriceDialogShowsWhatItsOwnerSets) {
    zib::PayCheckPanel* dialog = zib::PayCheckPanel::create();
    const size_t closes = effects("BtnClose");
    int cancelled = 0;
    dialog->setCancelHandler([&cancelled](eng::Ref*, int) { ++cancelled; });
    scene()->addChild(dialog, 40);
    eng::Node* root = dialog->layoutRoot();
    dialog->setDes("Buy the chest?");
    // setPriceTxt writes the number with its unit, setPrice the bare number. Both fill the same
    // text, so the later call wins.
    dialog->setPriceTxt(12);
    EXPECT_EQ(textIn(root, "TxtDes1"), "Buy the chest?");
    EXPECT_EQ(textIn(root, "TxtDiamon"), "12 diamonds");
    dialog->setPrice(30);
    EXPECT_EQ(textIn(root, "TxtDiamon"), "30");
    // The call hides the whole price row, its caption, picture and number, and leaves the
    // description alone.
    dialog->setOtherMSGVis(false);
    for (const char* name : {"Txt_Des", "ImgDiamon", "TxtDiamon"})
        EXPECT_FALSE(eng::ui::findByName(root, name)->isVisible()) << name;
    dialog->scaleBack(1.5f);
    EXPECT_EQ(eng::ui::findByName(root, "Back")->scaleX(), 1.5f);
    dialog->exchangeBtnBg();
    EXPECT_EQ(
        eng::ui::findByName<eng::ui::Button>(root, "BtnCancel")->rendererNormal()->pictureName(),
        "Red1.png");
    // Cancelling has a sound of its own, BtnClose, where confirming plays BtnClick.
    tapOn(eng::ui::findByName(root, "BtnCancel"));
    EXPECT_EQ(cancelled, 1);
    EXPECT_EQ(effects("BtnClose"), closes + 1);
}

// ---- The wait for the server clock ----------------------------------------------------

TEST_F(Pops, AKnownServerTimeSucceedsOnTheFirstFrame) {
    // A time past kEarliest counts as known, so the wait has nothing to ask for.
    zib::NetTime::serverTime = zib::NetTime::kEarliest + 1000;
    int success = 0, failure = 0;
    zib::NetPromptPop* wait = caster()->showNetPromptPop(
        nullptr, [&success] { ++success; }, [&failure] { ++failure; });
    ASSERT_NE(wait, nullptr);
    EXPECT_EQ(wait->parent(), GameContext::getCastLayer());
    // The wait removes itself as soon as it has its answer; without this reference the parent
    // check would read a deleted object.
    eng::RefPtr<zib::NetPromptPop> keep(wait);
    app().step(2);
    EXPECT_EQ(success, 1);
    EXPECT_EQ(failure, 0);
    EXPECT_EQ(wait->parent(), nullptr);
    // The time is static, and the next test starts from an unknown one.
    zib::NetTime::forget();
}

TEST_F(Pops, NoServerAnswerFailsOnceAfterTenSecondsAsksOnceAndLetsNoTouchThrough) {
    // An unknown server time reads as 0; the rest of the test depends on it.
    ASSERT_EQ(GameContext::getNetTime(true), 0);
    auto* http = dynamic_cast<eng::net::FakeTransport*>(eng::Engine::get().http().transport());
    ASSERT_NE(http, nullptr);
    auto timeRequests = [http] {
        size_t n = 0;
        // A comparison adds 1 or 0, so just the requests with the time's tag are counted and other
        // traffic does not disturb the test.
        for (const auto& request : http->requests()) n += request.tag == zib::NetTime::kRequestTag;
        return n;
    };
    const size_t asked = timeRequests();
    int pressed = 0;
    auto* below = eng::ui::Button::create();
    // The size is set by hand, so the button must not fit itself to its content; without a picture
    // it would have no area to tap.
    below->ignoreContentAdaptWithSize(false);
    below->setContentSize({200, 100});
    below->setPosition({400, 240});
    below->addClickEventListener([&pressed](eng::Ref*) { ++pressed; });
    scene()->addChild(below, 40);

    int success = 0, failure = 0;
    zib::NetPromptPop* wait = caster()->showNetPromptPop(
        nullptr, [&success] { ++success; }, [&failure] { ++failure; });
    eng::RefPtr<zib::NetPromptPop> keep(wait);
    // The tap falls in the middle of the button, which would hear it if the wait let it through.
    tapAt(400, 240);
    EXPECT_EQ(pressed, 0) << "the wait swallows every touch";
    // Just short of ten seconds; the next 0.3 goes past them and brings the failure together with
    // one new request.
    app().advance(9.8);
    EXPECT_EQ(failure, 0);
    EXPECT_EQ(timeRequests(), asked);
    app().advance(0.3);
    EXPECT_EQ(failure, 1);
    EXPECT_EQ(success, 0);
    EXPECT_EQ(timeRequests(), asked + 1) << "the time is asked for again";
    EXPECT_EQ(wait->parent(), nullptr);
    // More than a second full wait, so a timer left running would fail or ask again in this time.
    app().advance(11);
    EXPECT_EQ(failure, 1);
    EXPECT_EQ(timeRequests(), asked + 1);
    tapAt(400, 240);
    EXPECT_EQ(pressed, 1) << "touches pass once it is gone";
}

}  // namespace
