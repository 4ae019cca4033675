// The shadow layer: how each type enters (at once or after its fade) and
// what it sends or does when its content ends, the prologue's timing, the
// dialog's skips, and the guide step: its hole, the touches it lets through,
// its fix-ups on a wide screen, its dialogs and the guided actions it does
// itself.
#include "gui/shadow_layer.h"

#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "app/game_context.h"
#include "app/visible_rect.h"
#include "data/game_options.h"
#include "data/guide_data.h"
#include "data/level_data.h"
#include "data/package_loader.h"
#include "data/resource_manager.h"
#include "engine/core/engine.h"
#include "engine/input/event_hub.h"
#include "engine/nodes/label.h"
#include "engine/ui/lookup.h"
#include "engine/ui/widget.h"
#include "gui/action_caster.h"
#include "gui/battle_result_panel.h"
#include "gui/button.h"
#include "gui/cut_scene_panel.h"
#include "gui/talk_dialog.h"
#include "meta/guide_manager.h"
#include "screens/hero/hero_skill_panel.h"
#include "screens/meta/sales_panel.h"
#include "support/gui_fixture.h"
#include "util/event_ui.h"

namespace {

using zib::EventUI;
using zib::GameContext;
using zib::GuideData;
using zib::ShadowLayer;

// The flow events sent, with the game time they came at.
class FlowLog {
public:
    // Subscribes to the interface's custom events, with this object as the key under which the
    // listener is removed again.
    explicit FlowLog(eng_testing::HeadlessApp& app) : app_(app) {
        app_.engine().eventHub().addCustom(
            EventUI::EVENT_NAME,
            [this](eng::EventCustom* e) {
                // The event name is shared by several kinds of events, so those that are not flow
                // events are dropped here.
                auto* ui = dynamic_cast<EventUI*>(e);
                if (ui && ui->getEventType() == EventUI::FLOW)
                    flows.emplace_back(ui->getFlowType(), now());
            },
            this);
    }
    ~FlowLog() {
        // The engine may already be gone when the log is destroyed; then there is no hub left to
        // unsubscribe from.
        if (eng::Engine* engine = eng::Engine::current())
            engine->eventHub().removeCustom(EventUI::EVENT_NAME, this);
    }
    double now() const {
        // Time is counted in frames and not read from a clock: at 60 frames a second, frame 120 is
        // 2.0 seconds. A slow machine does not change the result.
        return static_cast<double>(app_.engine().frameCount()) * app_.engine().animationInterval();
    }
    std::vector<int> ids() const {
        // Drops the times, so that a test can compare the plain order of the events.
        std::vector<int> out;
        for (const auto& f : flows) out.push_back(f.first);
        return out;
    }
    std::vector<std::pair<int, double>> flows;

private:
    eng_testing::HeadlessApp& app_;
};

class Shadow : public gui_test::Stage {
protected:
    void SetUp() override {
        Stage::SetUp();
        // The log listens on the running engine, so the stage has to be set up first.
        log_ = std::make_unique<FlowLog>(app);
    }
    void TearDown() override {
        // Released before the stage is torn down, so that the listener leaves the hub while the
        // engine still exists.
        log_.reset();
        Stage::TearDown();
    }
    ShadowLayer* show(int type) {
        // For layers that need no settings. The offer, texts or guide data must be set before the
        // layer is added, as entering uses them, so tests with such data create the layer
        // themselves.
        ShadowLayer* layer = ShadowLayer::create(type);
        scene->addChild(layer, GameContext::Z_SALES);
        return layer;
    }
    void seconds(double s) { app.advance(s); }
    // A touch-enabled widget under the overlay over the whole screen; it
    // records what it hears.
    eng::ui::Widget* below() {
        auto* w = eng::ui::Widget::create();
        // Anchored at its lower left corner, the widget covers 800 by 480 from the origin, so a
        // tap anywhere on the stage would reach it if the overlay let it through.
        w->setAnchorPoint({0, 0});
        w->setContentSize({800, 480});
        w->setTouchEnabled(true);
        w->addTouchEventListener([this](eng::Ref*, eng::ui::TouchKind kind) {
            heard.push_back(static_cast<int>(kind));
        });
        scene->addChild(w, 1);
        return w;
    }
    std::vector<int> flows() const { return log_->ids(); }
    // at() throws for a missing event instead of reading past the end.
    double flowTime(size_t i) const { return log_->flows.at(i).second; }
    double now() const { return log_->now(); }

    std::unique_ptr<FlowLog> log_;
    // The touch kinds as numbers; a tap that gets through gives 0 for the press and 2 for the
    // lift.
    std::vector<int> heard;
};

// ---- Entering ------------------------------------------------------------------------

TEST_F(Shadow, EachTypeShowsItsContentAtOnceOrAfterItsFade) {
    struct Case {
        int type;
        int alpha;    // the opacity once entered
        double fade;  // 0: content at once
    };
    // The sale fades fastest and the victory stays lightest. The last row has a bare number as its
    // type and gets the same 140 and 0.8 seconds as the dialog and the pause.
    const Case cases[] = {{ShadowLayer::PRELOG, 0, 0},
                          {ShadowLayer::GUIDE, 0, 0},
                          {ShadowLayer::SALES, 140, 0.1},
                          {ShadowLayer::SUCCESS, 75, 0.8},
                          {ShadowLayer::DIALOG, 140, 0.8},
                          {ShadowLayer::PAUSE, 140, 0.8},
                          {ShadowLayer::ACCOUNT, 140, 0.8},
                          {ShadowLayer::MASK, 140, 0.8},
                          {12, 140, 0.8}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.type);
        // Held: the account's result removes the layer when it ends.
        eng::RefPtr<ShadowLayer> layer(ShadowLayer::create(c.type));
        // Set for each type, though the sale is the one whose card is checked against it.
        layer->offerId = 3;
        scene->addChild(layer.get(), GameContext::Z_SALES);
        ASSERT_NE(layer->content(), nullptr);
        // The layer and its content have separate origins: the layer covers the screen, while the
        // content is placed at the content origin.
        EXPECT_EQ(layer->position(), VisibleRect::getLayerOrigin());
        EXPECT_EQ(layer->content()->position(), VisibleRect::getContentOrigin());
        EXPECT_FALSE(layer->isCascadeColorEnabled());
        if (c.fade > 0) {
            EXPECT_EQ(layer->opacity(), 0);
            // Half way through, the opacity must lie strictly between none and the full value,
            // which shows a gradual fade and not a jump at its end.
            seconds(c.fade * 0.5);
            EXPECT_GT(layer->opacity(), 0);
            EXPECT_LT(layer->opacity(), c.alpha);
            EXPECT_EQ(layer->content()->childCount(), 0u) << "nothing before the fade ends";
            // The other half, with 0.05 seconds to spare for the rounding to whole frames.
            seconds(c.fade * 0.5 + 0.05);
        }
        EXPECT_EQ(layer->opacity(), c.alpha);
        // Counted after the fade, when the content has been added; types with nothing of their own
        // must still have none.
        const size_t shown = layer->content()->childCount();
        if (c.type == ShadowLayer::SUCCESS || c.type == ShadowLayer::ACCOUNT) {
            ASSERT_NE(layer->resultPanel(), nullptr);
            EXPECT_EQ(layer->resultPanel()->resultType(), c.type == ShadowLayer::SUCCESS
                                                              ? zib::BattleResultPanel::SUCCESS
                                                              : zib::BattleResultPanel::ACCOUNT);
        } else if (c.type == ShadowLayer::SALES) {
            ASSERT_NE(layer->salesPanel(), nullptr);
            EXPECT_EQ(layer->salesPanel()->storeId(), 3);
            // Offer 3 shows an advertisement picture: the card sits higher.
            EXPECT_EQ(layer->salesPanel()->position(),
                      VisibleRect::center() + eng::Vec2(0.0f, zib::SalesPanel::AD_RAISE));
        } else if (c.type == ShadowLayer::DIALOG) {
            EXPECT_NE(layer->cutScenePanel(), nullptr);
        } else if (c.type == ShadowLayer::PAUSE) {
            EXPECT_GE(shown, 3u) << "title, continue and back to town";
        } else {
            EXPECT_EQ(shown, 0u) << "no texts, record or content of its own";
        }
        // Taken down before the next type is shown, so that two overlays never stand in the scene
        // together.
        layer->removeFromParent();
    }
}

TEST_F(Shadow, ADefeatShowsTheWhiteVeilAtOnceAndATimeOutAfterItsFade) {
    ShadowLayer* failed = show(ShadowLayer::FAILED);
    // No time has passed since the layer was added, so the veil and its white colour come with the
    // entry itself.
    EXPECT_EQ(failed->opacity(), ShadowLayer::kVeilAlpha);
    EXPECT_EQ(failed->color(), (eng::Color3B{255, 255, 255}));
    ASSERT_NE(failed->resultPanel(), nullptr);
    EXPECT_EQ(failed->resultPanel()->resultType(), zib::BattleResultPanel::LOSE);
    EXPECT_EQ(failed->resultPanel()->position(), VisibleRect::getVisibleRect().origin);
    failed->removeFromParent();

    ShadowLayer* timeout = show(ShadowLayer::TIMEOUT);
    // A time-out starts black and turns white by the end of its fade, where the defeat is white
    // from the start.
    EXPECT_EQ(timeout->color(), (eng::Color3B{0, 0, 0}));
    seconds(0.85);
    EXPECT_EQ(timeout->opacity(), ShadowLayer::kVeilAlpha);
    EXPECT_EQ(timeout->color(), (eng::Color3B{255, 255, 255}));
    ASSERT_NE(timeout->resultPanel(), nullptr);
    EXPECT_EQ(timeout->resultPanel()->resultType(), zib::BattleResultPanel::TIMEOUT);
}

// ---- Ending ---------------------------------------------------------------------------

TEST_F(Shadow, TheResultFlowsSendTheirEventAndStayWhileTheOthersLeave) {
    struct Case {
        int type;
        int offer;
        int daily;
        std::vector<int> flows;
        bool stays;
    };
    // Without an offer the sale leaves by itself. The daily type leaves at a value of -1 and stays
    // at 1.
    const std::vector<Case> cases = {
        // The results wait for the player: only a revive sends their flow.
        {ShadowLayer::FAILED, -1, -1, {}, true},  {ShadowLayer::TIMEOUT, -1, -1, {}, true},
        {ShadowLayer::SUCCESS, -1, -1, {}, true}, {ShadowLayer::ACCOUNT, -1, -1, {}, true},
        {ShadowLayer::SALES, -1, -1, {}, false},  {ShadowLayer::DAILY, -1, -1, {}, false},
        {ShadowLayer::DAILY, -1, 1, {}, true},    {ShadowLayer::NONE, -1, -1, {}, false},
        {ShadowLayer::MASK, -1, -1, {}, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "type " << c.type << ", daily " << c.daily);
        log_->flows.clear();
        // Held here because some of these layers remove themselves, and the parent is still read
        // afterwards.
        eng::RefPtr<ShadowLayer> layer(ShadowLayer::create(c.type));
        layer->offerId = c.offer;
        layer->dailyValue = c.daily;
        scene->addChild(layer.get(), GameContext::Z_SALES);
        // Longer than the longest fade of 0.8 seconds, so each type has reached its content, or
        // has left, by now.
        seconds(1.0);
        EXPECT_EQ(flows(), c.flows);
        EXPECT_EQ(layer->parent() == scene, c.stays);
        layer->removeFromParent();
    }
}

TEST_F(Shadow, AnOfferThatLeavesByItselfIsNoLongerTheOverlayShown) {
    // No offer is set, so this sale is one that leaves once its fade of 0.1 seconds is over.
    ShadowLayer* offer = show(ShadowLayer::SALES);
    // The global pointer is set by hand, as the layer was not opened through the game's own call.
    // It must not outlive the layer it points to.
    GameContext::salesShadowLayer_ = offer;
    seconds(0.2);
    app.step(2);  // the frame's pool lets it go
    EXPECT_EQ(GameContext::salesShadowLayer_, nullptr);
}

TEST_F(Shadow, ThePrologueSendsTheBattleStartTwoSecondsInOrFiveWithAText) {
    struct Case {
        std::string text;
        double at;
    };
    const Case cases[] = {{"", 2.0}, {"The bandits wait on the forest road.", 5.0}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        log_->flows.clear();
        ShadowLayer* layer = ShadowLayer::create(ShadowLayer::PRELOG);
        // The texts go in before the layer is added, since its timing starts with the entry.
        layer->paramSetPrelog("Edge of the Forest", c.text);
        // Read before the layer is added, so that the measured delay includes the entry.
        const double start = now();
        scene->addChild(layer, 12);
        auto* title = eng::ui::findByName<eng::Label>(layer, "PrelogTitle");
        ASSERT_NE(title, nullptr);
        // The title starts fully transparent and is faded in.
        EXPECT_EQ(title->opacity(), 0);
        EXPECT_EQ(title->position(), VisibleRect::center() + eng::Vec2(0, 150));
        seconds(c.at + 0.5);
        // Exactly one event, flow 0, even though half a second more than needed has passed.
        ASSERT_EQ(flows(), std::vector<int>{0});
        // The tolerance is two and a half frames, about 0.04 seconds, since events can come on
        // whole frames only.
        EXPECT_NEAR(flowTime(0) - start, c.at, 2.5 / 60.0);
        EXPECT_EQ(eng::ui::findByName(layer, "PrelogText") != nullptr, !c.text.empty());
        EXPECT_EQ(layer->parent(), scene) << "its owner removes it";
        layer->removeFromParent();
    }
    // Without texts nothing shows and nothing is sent.
    log_->flows.clear();
    ShadowLayer* empty = show(ShadowLayer::PRELOG);
    // Longer than the five seconds of a prologue with a text, so an event that was merely late
    // would be caught.
    seconds(6.0);
    EXPECT_EQ(empty->content()->childCount(), 0u);
    EXPECT_TRUE(flows().empty());
}

TEST_F(Shadow, ALongPrologueTextWrapsWithinTheScreen) {
    ShadowLayer* layer = ShadowLayer::create(ShadowLayer::PRELOG);
    std::string text;
    // Thirty sentences of 40 characters make 1200, far more than one line of the screen can hold.
    for (int i = 0; i < 30; ++i) text += "The road is long and the night is cold. ";
    layer->paramSetPrelog(text, text);
    scene->addChild(layer, GameContext::Z_SALES);
    seconds(1.6);
    const float room = VisibleRect::getLayerSize().width;
    for (const char* name : {"PrelogTitle", "PrelogText"}) {
        SCOPED_TRACE(name);
        auto* label = eng::ui::findByName<eng::Label>(layer, name);
        ASSERT_NE(label, nullptr);
        // A width above zero means that wrapping is switched on; the next check shows that the
        // wrapped label also fits.
        EXPECT_GT(label->maxLineWidth(), 0.0f);
        EXPECT_LE(label->contentSize().width, room);
    }
}

TEST_F(Shadow, TapsOnTheDialogCompleteThenFinishItsLineAndNothingBelowHearsThem) {
    below();
    ShadowLayer* layer = show(ShadowLayer::DIALOG);
    // During the fade there is no panel to pass the tap to, so it is swallowed without effect.
    app.tap(400, 240);
    app.step(1);
    EXPECT_TRUE(flows().empty()) << "no panel yet during the fade";
    seconds(0.9);
    ASSERT_NE(layer->cutScenePanel(), nullptr);
    zib::CutSceneData line;
    line.charName = "hero";
    line.lines = "We go on.";
    // The line is handed to the layer, which passes it on to its panel.
    layer->updateDailog(&line);
    seconds(0.4);  // the portrait slides in, the text starts
    // The first tap completes the text, the second finishes the line.
    for (int i = 0; i < 2; ++i) {
        app.tap(100.0f + 200.0f * i, 100);
        app.step(1);
    }
    app.step(1);
    EXPECT_EQ(layer->cutScenePanel()->skips(), 2);
    // Two taps give one event: the first just completes the text, and the second, which finishes
    // the line, sends flow 7.
    EXPECT_EQ(flows(), (std::vector<int>{7})) << "the line read counts a step";
    EXPECT_TRUE(heard.empty());
    // A later line goes to the same panel.
    layer->updateDailog(nullptr);
    EXPECT_EQ(layer->cutScenePanel()->linesShown(), 3);
}

TEST_F(Shadow, ThePauseCardHasItsTextsAndItsTwoButtons) {
    ShadowLayer* layer = show(ShadowLayer::PAUSE);
    seconds(0.9);
    eng::Node* title = eng::ui::findByName(layer, "PauseTitle");
    ASSERT_NE(title, nullptr);
    // The card's parts are placed from the centre and the corner of the visible area, not at fixed
    // points, so they keep their place on other screens.
    EXPECT_EQ(title->position(), VisibleRect::center() + eng::Vec2(0, 40));
    eng::Node* resume = eng::ui::findByName(layer, "GrpContinue");
    eng::Node* leave = eng::ui::findByName(layer, "GrpToTown");
    ASSERT_NE(resume, nullptr);
    ASSERT_NE(leave, nullptr);
    EXPECT_EQ(resume->position(), VisibleRect::center() + eng::Vec2(110, -110));
    EXPECT_EQ(leave->position(), VisibleRect::leftTop() + eng::Vec2(110, -40));
    auto* cont = eng::ui::findByName<zib::Button>(resume, "BtnContinue");
    auto* toTown = eng::ui::findByName<zib::Button>(leave, "BtnToTown");
    ASSERT_NE(cont, nullptr);
    ASSERT_NE(toTown, nullptr);
    // The continue button's touch reaches 120 further left, the other's 20
    // further up.
    EXPECT_FLOAT_EQ(cont->touchRect().origin.x,
                    -cont->normalImage()->contentSize().width / 2 - 120);
    EXPECT_FLOAT_EQ(toTown->touchRect().size.height,
                    toTown->normalImage()->contentSize().height + 20);
    EXPECT_FLOAT_EQ(toTown->scaleX(), 1.5f);
}

// ---- The guide step ----------------------------------------------------------------------

GuideData step(int id, eng::Rect rect, int introPos = 0, std::string content = "",
               int handType = -1) {
    // Builds a dark step. A rectangle of size -1 means no hole. The text kind is 0 for none, 1 for
    // the speaker's dialog and 2 for the plain one, and a hand type of -1 leaves the hand out.
    GuideData g;
    g.id = id;
    g.type = 2;
    g.handType = handType;
    g.rect = rect;
    g.introPos = introPos;
    g.content1 = std::move(content);
    g.isBlack = true;
    return g;
}

TEST_F(Shadow, ADarkStepLetsATouchInItsHoleThroughAndEndsOnTheLift) {
    eng::ui::Widget* button = below();
    const GuideData g = step(7301, eng::Rect(0, 0, 120, 80));
    ShadowLayer* layer = ShadowLayer::create(ShadowLayer::GUIDE);
    layer->setGuideData(&g);
    scene->addChild(layer, GameContext::Z_SALES);
    // The hole stands 30 above the window's centre.
    EXPECT_EQ(layer->guidePoint(), eng::Vec2(400, 270));
    // The hole is 120 by 80 around (400, 270), so it reaches from 340 to 460 across and from 230
    // to 310 up.
    ASSERT_TRUE(layer->hasGuideRect());
    ASSERT_NE(layer->guideHole(), nullptr);
    EXPECT_EQ(layer->guideHole()->position(), VisibleRect::center());
    EXPECT_EQ(layer->opacity(), 0) << "the step's picture dims, not the layer";

    // Outside: swallowed, nothing ends.
    for (eng::Vec2 p : {eng::Vec2(470, 270), eng::Vec2(400, 315), eng::Vec2(100, 100)}) {
        app.tap(p.x, p.y);
        app.step(1);
    }
    EXPECT_TRUE(heard.empty());
    EXPECT_TRUE(flows().empty());

    // 50 right of the hole's centre: the button below takes it, the lift
    // ends the step, once.
    app.touchBegin(0, 450, 270);
    app.step(1);
    EXPECT_EQ(heard, std::vector<int>{0});
    EXPECT_TRUE(flows().empty()) << "nothing ends before the finger lifts";
    app.touchEnd(0, 450, 270);
    app.step(1);
    EXPECT_EQ(heard, (std::vector<int>{0, 2}));
    // Flow 9 is the event that ends a step, and it follows the lift, when the widget below has had
    // both halves of the tap.
    EXPECT_EQ(flows(), std::vector<int>{9});
    // A second tap inside the hole. The step has already ended, so it must not send another event,
    // which would skip a step.
    app.tap(420, 260);
    app.step(1);
    EXPECT_EQ(flows(), std::vector<int>{9}) << "a step ends once";
    (void)button;
}

TEST_F(Shadow, TouchModeOnePassesEveryTouchAndNeverEndsTheStep) {
    below();
    GuideData g = step(7302, eng::Rect(0, 0, 120, 80));
    // This field switches the touch mode. With 1 the overlay neither holds touches back nor ends
    // on them.
    g.isDelay = 1;
    ShadowLayer* layer = ShadowLayer::create(ShadowLayer::GUIDE);
    layer->setGuideData(&g);
    scene->addChild(layer, GameContext::Z_SALES);
    // The taps fall inside the hole, where an ordinary dark step would end on the first one.
    for (int i = 0; i < 3; ++i) {
        app.tap(400, 270);
        app.step(1);
    }
    EXPECT_EQ(heard, (std::vector<int>{0, 2, 0, 2, 0, 2}));
    EXPECT_TRUE(flows().empty());
}

TEST_F(Shadow, AFingerThatSlidesOutOfTheHoleEndsNothing) {
    below();
    const GuideData g = step(7303, eng::Rect(0, 0, 120, 80));
    ShadowLayer* layer = ShadowLayer::create(ShadowLayer::GUIDE);
    layer->setGuideData(&g);
    scene->addChild(layer, GameContext::Z_SALES);
    app.touchBegin(0, 400, 270);
    app.step(1);
    // The press inside the hole opens the way to what lies below; the state is checked again on
    // the move, not just on the press.
    EXPECT_TRUE(layer->isPassThrough());
    app.touchMove(0, 600, 100);
    app.step(1);
    EXPECT_FALSE(layer->isPassThrough());
    // The lift decides whether the step ends, and by then the finger is outside. A player who
    // slides away can therefore change their mind.
    app.touchEnd(0, 600, 100);
    app.step(1);
    EXPECT_TRUE(flows().empty());
}

TEST(ShadowGuide, AStepShownTwiceOnAWideScreenLandsAtTheSamePlace) {
    eng_testing::HeadlessOptions options = gui_test::demoContent();
    options.width = 1280;
    options.height = 720;
    eng_testing::HeadlessApp app(options);
    // The height stays at 480 and the width grows: 720 / 480 is a scale of 1.5, so 1280 pixels
    // show about 853 units instead of 800.
    app.engine().view().setDesignResolution(800, 480, eng::ResolutionPolicy::FixedHeight);
    VisibleRect::init(true);
    eng::Scene* scene = eng::Scene::create();
    app.engine().replaceScene(scene);
    app.step();
    const float origin = VisibleRect::getContentOrigin().x;
    // With an origin of 0 both cases would expect the same place, and the shift would not be
    // tested.
    ASSERT_GT(origin, 0.0f);
    const float centre = app.engine().view().windowSize().width / 2;
    // Step 400 is moved left by the content origin; 7304 keeps its place.
    struct Case {
        int id;
        float x;
    };
    const Case cases[] = {{400, centre + 100 - origin}, {7304, centre + 100}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.id);
        const GuideData g = step(c.id, eng::Rect(100, 50, 120, 80));
        // The same record is shown twice. If the shift were written back into it, the second layer
        // would stand one content origin further left than the first.
        for (int shown = 0; shown < 2; ++shown) {
            ShadowLayer* layer = ShadowLayer::create(ShadowLayer::GUIDE);
            layer->setGuideData(&g);
            scene->addChild(layer, GameContext::Z_SALES);
            EXPECT_FLOAT_EQ(layer->guidePoint().x, c.x);
            // Half the height of 480, the rectangle's own 50, and the fixed raise of 30 give 320.
            EXPECT_FLOAT_EQ(layer->guidePoint().y, 240 + 50 + 30);
            // Half the hole is 60 by 40, so an offset of (55, 35) is still inside and 65 to the
            // right is outside.
            EXPECT_TRUE(layer->isInGuideRect(layer->guidePoint() + eng::Vec2(55, 35)));
            EXPECT_FALSE(layer->isInGuideRect(layer->guidePoint() + eng::Vec2(65, 0)));
            layer->removeFromParent();
        }
        EXPECT_EQ(g.rect.origin.x, 100) << "the record is left as it is";
    }
    scene = nullptr;
    // An empty scene takes the place of the old one and a frame is run, so that the old nodes are
    // let go before the teardown.
    app.engine().replaceScene(eng::Scene::create());
    app.step();
    // VisibleRect keeps its values beyond this app, so the wide-screen setting is taken back for
    // the tests that follow.
    VisibleRect::init(false);
    EXPECT_EQ(app.teardown(), 0);
}

TEST_F(Shadow, ADialogOnlyStepEndsOnATapOnlyOnceItsTextIsDone) {
    below();
    // Text kind 2 has two parts, the text and the speaker. The rectangle of size -1 leaves the
    // step without a hole.
    const GuideData g = step(7305, eng::Rect(0, 0, -1, -1), 2, "Well done.|Guide");
    ShadowLayer* layer = ShadowLayer::create(ShadowLayer::GUIDE);
    layer->setGuideData(&g);
    scene->addChild(layer, GameContext::Z_SALES);
    // The cast tells the two dialogs apart: text kind 2 must give a TalkDialog2.
    auto* dialog = dynamic_cast<zib::TalkDialog2*>(layer->talkDialog());
    ASSERT_NE(dialog, nullptr);
    EXPECT_EQ(dialog->parent(), layer->content());
    EXPECT_EQ(dialog->localZOrder(), ShadowLayer::Z_GUIDE_TALK);
    EXPECT_EQ(dialog->position(), VisibleRect::getVisibleRect().origin + eng::Vec2(400, 50));
    EXPECT_EQ(dialog->text(), "Well done.");
    EXPECT_EQ(dialog->speaker(), "Guide");
    EXPECT_FALSE(layer->hasGuideRect());
    // Within the guard time the tap does nothing.
    app.tap(400, 240);
    app.step(1);
    EXPECT_TRUE(dialog->isStarted());
    // While the text runs, a tap finishes the text, not the step.
    app.advance(0.4);
    // The guard time is over but the text is still being written, so this tap completes it and
    // sends nothing.
    app.tap(400, 240);
    app.step(1);
    EXPECT_FALSE(dialog->isTalking());
    EXPECT_TRUE(flows().empty());
    // Now a tap ends the step.
    app.tap(400, 240);
    app.step(1);
    EXPECT_EQ(flows(), std::vector<int>{9});
    EXPECT_TRUE(heard.empty()) << "none of these taps went below";
}

TEST_F(Shadow, AStepWithNeitherRectangleNorTextEndsOnTheFirstTap) {
    const GuideData g = step(7306, eng::Rect(0, 0, -1, -1), 0);
    ShadowLayer* layer = ShadowLayer::create(ShadowLayer::GUIDE);
    layer->setGuideData(&g);
    scene->addChild(layer, GameContext::Z_SALES);
    // Such a step has nothing to point at or to read. It is logged once and may be ended by a tap
    // anywhere, or the player would be stuck behind it.
    EXPECT_EQ(app.countLog("guide 7306 has neither a rectangle nor a dialog"), 1u);
    app.tap(700, 400);
    app.step(1);
    EXPECT_EQ(flows(), std::vector<int>{9});
}

TEST_F(Shadow, TheSpeakersDialogTakesItsPartsAndDefaultsForMissingOnes) {
    struct Case {
        std::string content;
        std::string text, speaker, portrait, back;
        int side;
        float scale;
        size_t logged;
    };
    // The parts are text, speaker, side, portrait, scale and back picture. Left gives -1, and
    // right or no side gives 1; a missing portrait is "-1" and a missing scale is 1. The back
    // picture may be left out without a log entry, as the second row shows.
    const Case cases[] = {
        {"Hi|Sage|left|sage|-1|plank", "Hi", "Sage", "sage", "plank", -1, -1.0f, 0},
        {"Hi|Sage|right|sage|2", "Hi", "Sage", "sage", "", 1, 2.0f, 0},
        {"Hello", "Hello", "", "-1", "", 1, 1.0f, 1},
        {"Hi|Sage|left", "Hi", "Sage", "-1", "", -1, 1.0f, 1},
    };
    int id = 7310;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.content);
        app.clearLog();
        // Each case gets its own id, from 7311 up, because the log line is searched for by that
        // id.
        const GuideData g = step(++id, eng::Rect(0, 0, 120, 80), 1, c.content);
        ShadowLayer* layer = ShadowLayer::create(ShadowLayer::GUIDE);
        layer->setGuideData(&g);
        scene->addChild(layer, GameContext::Z_SALES);
        zib::TalkDialog* dialog = layer->talkDialog();
        ASSERT_NE(dialog, nullptr);
        // Text kind 1 gives the speaker's dialog, which must not be the other class.
        EXPECT_EQ(dynamic_cast<zib::TalkDialog2*>(dialog), nullptr);
        EXPECT_EQ(dialog->text(), c.text);
        EXPECT_EQ(dialog->speaker(), c.speaker);
        EXPECT_EQ(dialog->portrait(), c.portrait);
        EXPECT_EQ(dialog->backName(), c.back);
        EXPECT_EQ(dialog->side(), c.side);
        EXPECT_FLOAT_EQ(dialog->portraitScale(), c.scale);
        EXPECT_EQ(app.countLog("guide " + std::to_string(id) + ": \"content1\" has"), c.logged);
        layer->removeFromParent();
        EXPECT_EQ(dialog->parent(), nullptr) << "the dialog leaves with the layer";
    }
    // Text kinds other than 1 and 2 show no text.
    const GuideData none = step(7399, eng::Rect(0, 0, 120, 80), 3, "Hi|Sage");
    ShadowLayer* layer = ShadowLayer::create(ShadowLayer::GUIDE);
    layer->setGuideData(&none);
    scene->addChild(layer, GameContext::Z_SALES);
    // The kind alone decides: content is given here too, but kind 3 builds no dialog from it.
    EXPECT_EQ(layer->talkDialog(), nullptr);
}

TEST_F(Shadow, AStepWithAHandPutsItOnTheOverlayAtTheTarget) {
    // The store asks the loader for the hand's skeleton.
    zib::PackageLoader::instance()->init();
    eng::ValueMap rows;
    eng::ValueMap row;
    row["id"] = eng::Value(7320);
    rows["7320"] = eng::Value(std::move(row));
    // The guide table is given a row for this step before it is loaded, as the caster is asked for
    // the hand by the step's id.
    zib::ResourceManager::instance().loadTempData("GuideData.plist", std::move(rows));
    zib::ResourceManager::instance().loadGuideData();
    const GuideData g = step(7320, eng::Rect(-100, 20, 120, 80), 0, "", 1);
    ShadowLayer* layer = ShadowLayer::create(ShadowLayer::GUIDE);
    layer->setGuideData(&g);
    scene->addChild(layer, GameContext::Z_SALES);
    eng::Node* hand = zib::ActionCaster::instance()->guideHand(7320);
    ASSERT_NE(hand, nullptr);
    // The hand hangs on the layer itself and not on its content node.
    EXPECT_EQ(hand->parent(), layer);
    // From the centre (400, 240), the rectangle's (-100, 20) and the raise of 30 give (300, 290).
    EXPECT_EQ(hand->position(), eng::Vec2(300, 290));
    // The hand goes first and its skeleton and atlas after it. The resource manager is shared, so
    // what was loaded here would stay for later tests.
    zib::ActionCaster::instance()->freeGuideHand(7320);
    zib::ResourceManager::instance().releaseSkelData("guide_hand");
    zib::ResourceManager::instance().releaseAtlasData("guide_hand.atlas");
}

// The guided actions the overlay does itself, by the guide manager's step.
TEST(ShadowGuide, TheGuidedActionsNeedTheirScreenOpen) {
    eng::ValueMap rows;
    // 7330 is a step without an action of its own, to show that an unknown id is turned down.
    for (int id : {110, 114, 400, 1501, 7330}) {
        eng::ValueMap row;
        row["id"] = eng::Value(id);
        row["type"] = eng::Value(1);
        row["nextId"] = eng::Value(-1);
        rows[std::to_string(id)] = eng::Value(std::move(row));
    }
    zib::ResourceManager::instance().loadTempData("GuideData.plist", std::move(rows));
    zib::ResourceManager::instance().loadGuideData();
    gui_test::DemoRun run;
    ASSERT_TRUE(run.toMenu());
    // The demo content leaves guides off (it has no tutorial fight).
    zib::option::hasGuide = 1;
    // Declared after the run, so it is destroyed first, while the engine it listens on is still
    // there.
    FlowLog log(run.app());
    const GuideData g = step(7331, eng::Rect(0, 0, 120, 80));
    auto force = [&](int guide) {
        // The action depends on the manager's current step. The layer's own record is always 7331,
        // so it cannot be what selects the action.
        zib::GuideManager::instance()->guideStart(guide, false);
        // The layer is never added to a scene; this reference owns it and frees it when the call
        // returns.
        eng::RefPtr<ShadowLayer> layer(ShadowLayer::create(ShadowLayer::GUIDE));
        layer->setGuideData(&g);
        return layer->forceGuideDo();
    };
    log.flows.clear();
    // The skill screen is closed: nothing to switch or leave.
    EXPECT_FALSE(force(110));
    EXPECT_FALSE(force(114));
    EXPECT_FALSE(force(7330));
    EXPECT_TRUE(log.flows.empty());

    // Panel 2 is the skill screen, which step 110 needs open before it can act.
    ASSERT_NE(GameContext::openPanel(2, "", -1, nullptr, true), nullptr);
    ASSERT_NE(GameContext::heroSkillPanel, nullptr);
    // Moved to the second page first, so that the change back to page 0 by step 110 can be seen.
    GameContext::heroSkillPanel->switchSubPanel(nullptr, 1);
    EXPECT_TRUE(force(110));
    EXPECT_EQ(GameContext::heroSkillPanel->currentSubPanel(), 0);
    EXPECT_TRUE(force(400));
    EXPECT_NE(run.app().findNode("PanelUILayer/HeroPropPanel"), nullptr);
    // The action counts as done and ends its step although the battle refuses the scene change, so
    // the guide does not hang on it.
    EXPECT_TRUE(force(1501));
    // Asked of a battle whose level lacks that scene: refused.
    EXPECT_EQ(run.app().countLog("has no scene 2004; the change to it is refused"), 1u);
    // Step 400 opened its panel but sent no event, so the list holds two entries for three
    // actions.
    EXPECT_EQ(log.ids(), (std::vector<int>{9, 9})) << "110 and 1501 end their step";
}

}  // namespace
