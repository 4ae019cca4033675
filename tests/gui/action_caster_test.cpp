// The feedback caster: the pooled damage numbers, the combo counter, the
// prompt queue drained by the feedback layer (also after a paused battle),
// error prompts, guide hands, kept nodes, the power roll and the tips.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "data/resource_manager.h"
#include "engine/core/engine.h"
#include "engine/nodes/char_map_label.h"
#include "engine/nodes/label.h"
#include "engine/nodes/nine_slice.h"
#include "engine/sched/scheduler.h"
#include "engine/ui/text.h"
#include "gui/action_caster.h"
#include "gui/battle_ui_layer.h"
#include "gui/cast_layer.h"
#include "support/gui_fixture.h"
#include "world/battle_scene.h"

namespace {

using app_test::AppRun;
using zib::ActionCaster;
using zib::GameContext;

ActionCaster* caster() {
    return ActionCaster::instance();
}

// The prompt labels on the feedback layer.
int promptsShown() {
    // Prompts are recognised by their z-order alone, so another node added to the layer at
    // Z_PROMPT would be counted too. Prompts put on the running scene, as error prompts are, do
    // not appear in this count.
    int n = 0;
    for (eng::Node* child : GameContext::getCastLayer()->children())
        if (child->localZOrder() == ActionCaster::Z_PROMPT) ++n;
    return n;
}

// Looks at direct children and goes no deeper, so the parent passed must be the very node the
// numbers were cast on.
int labelsTagged(eng::Node* parent, int tag) {
    int n = 0;
    for (eng::Node* child : parent->children())
        if (child->tag() == tag) ++n;
    return n;
}

// ---- Damage numbers -----------------------------------------------------------

class DamageNumbers : public gui_test::Stage {};

// Ordinary hits borrow from a pool of 30 labels, and a hit that finds the pool empty is dropped. A
// critical hit makes its own label, so it still appears while the pool is exhausted.
TEST_F(DamageNumbers, ThirtyOneHitsShowThirtyNumbersAndACriticalStillShows) {
    const auto& pool = caster()->labelPool();
    ASSERT_EQ(pool.freeList().size(), 30u);
    // The values run from 10 to 40. The first 30 hits empty the free list and the last one, 40,
    // has no label to take.
    for (int i = 0; i < 31; ++i)
        caster()->castDamage(10 + i, scene, false, i % 2 == 0, {400, 240}, 1);
    EXPECT_EQ(labelsTagged(scene, ActionCaster::DAMAGE_LABEL_TAG), 30);
    EXPECT_TRUE(pool.freeList().empty());
    caster()->castDamage(999, scene, true, false, {400, 240}, -1);
    // Thirty pooled labels plus the critical one make 31. The critical label was added last, which
    // is why it is fetched from the back of the children.
    ASSERT_EQ(scene->childCount(), 31u);
    auto* critical = dynamic_cast<eng::Label*>(scene->children().back());
    ASSERT_NE(critical, nullptr);
    EXPECT_EQ(critical->string(), "999");
    EXPECT_EQ(critical->textColor(), eng::Color4B(255, 0, 0, 255));
    // A critical number stands 100 above the point it was cast at: 240 + 100 = 340.
    EXPECT_EQ(critical->position(), eng::Vec2(400, 340));
    // Values below 1 show nothing, pooled or not.
    for (int value : {0, -5}) {
        // The two styles take their arguments in a different order: castDamage has the value
        // first, newCastDamage has it last, after the direction.
        caster()->castDamage(value, scene, true, true, {0, 0}, 1);
        caster()->newCastDamage(scene, 1, value);
    }
    EXPECT_EQ(scene->childCount(), 31u);

    // The jump lasts 0.5 s; then every label is back and can be taken again.
    app.advance(0.5);
    // One more frame past the half second gives the callback that ends the jump a chance to run
    // before the lists are counted.
    app.step(1);
    EXPECT_EQ(pool.freeList().size(), 30u);
    EXPECT_EQ(labelsTagged(scene, ActionCaster::DAMAGE_LABEL_TAG), 0);
    caster()->castDamage(7, scene, false, true, {100, 100}, -1);
    EXPECT_EQ(pool.inUseList().size(), 1u);
    eng::Label* label = pool.inUseList().front();
    EXPECT_EQ(label->string(), "7");
    EXPECT_EQ(label->textColor(), eng::Color4B(225, 209, 121, 255));
    EXPECT_FLOAT_EQ(label->scale(), 0.5f);
    // Flying away from the way the unit faces: direction -1 goes left.
    app.advance(0.25);
    // The label started at (100, 100) and is half way through its jump, so it must be well to the
    // left and still above its starting height.
    EXPECT_LT(label->positionX(), 90.0f);
    EXPECT_GT(label->positionY(), 100.0f);
}

// A label normally returns to the pool when its jump ends. If its parent goes first that end never
// comes, so clearPrompt has to collect the labels still in use, or the pool would shrink with
// every scene change.
TEST_F(DamageNumbers, LabelsInFlightAtASceneChangeComeBackToThePool) {
    const auto& pool = caster()->labelPool();
    eng::Node* hud = eng::Node::create();
    scene->addChild(hud);
    for (int i = 0; i < 12; ++i) caster()->castDamage(5, hud, false, false, {0, 0}, 1);
    app.step(5);
    // The scene is left mid-jump: its parent goes, the jumps never end.
    hud->removeFromParent();
    caster()->clearPrompt(false);
    // 18 labels were never taken and 12 come back, 30 in total.
    EXPECT_EQ(pool.freeList().size(), 30u);
    EXPECT_TRUE(pool.inUseList().empty());
    for (eng::Label* l : pool.freeList()) {
        // A returned label must have neither a parent nor a running action, otherwise the next hit
        // could not add it elsewhere or would inherit the rest of the old jump.
        EXPECT_EQ(l->parent(), nullptr);
        EXPECT_EQ(l->runningActionCount(), 0u);
    }
}

// Both styles draw on the same 30 labels, so a label must have its effects set for the style in
// use, not left from an earlier cast. Here the shadow is on and the outline off.
TEST_F(DamageNumbers, TheSecondStyleUsesThePoolAndAShadow) {
    caster()->newCastDamage(scene, -1, 42);
    const auto& pool = caster()->labelPool();
    ASSERT_EQ(pool.inUseList().size(), 1u);
    eng::Label* label = pool.inUseList().front();
    EXPECT_TRUE(label->isShadowEnabled());
    EXPECT_FALSE(label->isOutlineEnabled());
    EXPECT_FLOAT_EQ(label->scale(), 0.8f);
    app.advance(0.85);
    EXPECT_EQ(pool.freeList().size(), 30u);
}

// Checks reference counts around the pool's destructor, and how request and putback treat an empty
// pool, null and duplicates.
TEST_F(DamageNumbers, ThePoolOwnsNothingItIsGiven) {
    // A pool that does not own its objects only forgets them.
    eng::Label* kept = eng::Label::create();
    kept->retain();
    const int held = kept->refCount();
    {
        zib::ObjectPool<eng::Label> pool(2, false);
        pool.add(kept);
        EXPECT_EQ(pool.request(), kept);
        // The one object is already out, so a request on the empty pool gives null and does not
        // create another.
        EXPECT_EQ(pool.request(), nullptr);
        pool.putback(nullptr);
        pool.putback(kept);
        // Putting the same label back twice must leave a single entry. Two entries would let two
        // later requests share one label.
        pool.putback(kept);
        EXPECT_EQ(pool.freeList().size(), 1u);
    }
    EXPECT_EQ(kept->refCount(), held);
    {
        // One that owns them releases what it holds.
        zib::ObjectPool<eng::Label> owning(1, true);
        // This extra reference is the one the owning pool gives up in its destructor, so the count
        // is back at its earlier value after the block. The release at the end of the test matches
        // the first retain.
        kept->retain();
        owning.add(kept);
    }
    EXPECT_EQ(kept->refCount(), held);
    kept->release();
}

// ---- Prompts ----------------------------------------------------------------------

TEST(Prompts, FiveQueuedInOneFrameShowOneByOneMoreThanAFractionOfASecondApart) {
    // The queue is drained one prompt at a time with a little over 0.8 s between them. The test
    // steps frame by frame and notes when prompts leave the queue and when they leave the screen.
    gui_test::DemoRun run;
    ASSERT_TRUE(run.toMenu());
    run.app().step(2);
    for (int i = 0; i < 5; ++i) caster()->castPromptTips("prompt " + std::to_string(i));
    EXPECT_EQ(promptsShown(), 0) << "queued, not shown";
    std::vector<double> shownAt;
    std::vector<double> goneAt;
    int before = 0;
    int maxSeen = 0;
    const double start = run.engine().totalTime();
    // Seven seconds are enough: the fifth prompt appears after four gaps, at about 3.3 s, and is
    // gone 1.9 s later, at about 5.2 s.
    for (int frame = 0; frame < 60 * 7; ++frame) {
        run.app().step(1);
        const int now = promptsShown();
        // Showings are read from the shrinking queue, not from the number on screen, since an
        // arrival and a departure in the same frame would cancel out there.
        const size_t shown = 5 - caster()->queuedPrompts();
        while (shownAt.size() < shown) shownAt.push_back(run.engine().totalTime() - start);
        // Records one departure for a frame in which the count falls. That is sufficient because
        // the prompts start at least 0.8 s apart and last equally long, so no two leave together.
        if (now < before) goneAt.push_back(run.engine().totalTime() - start);
        maxSeen = std::max(maxSeen, now);
        before = now;
    }
    ASSERT_EQ(shownAt.size(), 5u);
    EXPECT_NEAR(shownAt[0], 1.0 / 60, 1e-6) << "the first on the next frame";
    for (size_t i = 1; i < shownAt.size(); ++i) {
        EXPECT_GT(shownAt[i] - shownAt[i - 1], 0.8);
        // The gap can end only on a frame, so up to two frames of 1/60 s are allowed on top of the
        // 0.8 s.
        EXPECT_LT(shownAt[i] - shownAt[i - 1], 0.8 + 2.0 / 60);
    }
    ASSERT_EQ(goneAt.size(), 5u);
    for (size_t i = 0; i < 5; ++i) EXPECT_NEAR(goneAt[i] - shownAt[i], 1.9, 2.0 / 60) << i;
    // With starts near 0, 0.8 and 1.6 s the third prompt arrives before the first leaves at 1.9 s;
    // the fourth, near 2.4 s, comes after that.
    EXPECT_EQ(maxSeen, 3) << "each lasts 1.9 s";
}

TEST(Prompts, WhileTheBattleIsPausedAPromptShowsAtOnce) {
    gui_test::DemoRun run;
    ASSERT_TRUE(run.toMenu());
    ASSERT_TRUE(run.toBattle(101));
    // While the battle is paused castPromptTips bypasses the queue, so the label is on the layer
    // before any frame has run. After battleResume the same call queues again.
    GameContext::battleScene->battlePause(false);
    caster()->castPromptTips("paused");
    EXPECT_EQ(promptsShown(), 1);
    EXPECT_EQ(caster()->queuedPrompts(), 0u);
    // The kept prompts too.
    caster()->addPrompt("kept");
    EXPECT_EQ(caster()->keptPrompts().size(), 1u);
    caster()->popAllPrompt();
    EXPECT_EQ(promptsShown(), 2);
    EXPECT_TRUE(caster()->keptPrompts().empty());
    GameContext::battleScene->battleResume();
    caster()->castPromptTips("running");
    EXPECT_EQ(caster()->queuedPrompts(), 1u);
}

// The feedback layer is carried from the battle to the menu, so a paused scheduler it picked up in
// battle could stall the queue there for good. The scene change must put it back on the root
// scheduler.
TEST(Prompts, TheQueueDrainsOnTheMenuAfterABattleWhosePauseNothingLifted) {
    gui_test::DemoRun run;
    ASSERT_TRUE(run.toMenu());
    ASSERT_TRUE(run.toBattle(101));
    // The feedback layer runs on the battle's scheduler, as a battle that
    // hands its children the game scheduler makes it, and that scheduler is
    // paused by a pause nothing lifts.
    zib::CastLayer* layer = GameContext::getCastLayer();
    eng::Node* battle = layer->parent();
    ASSERT_EQ(battle, GameContext::battleScene);
    // The battle may hold the last reference to the layer, so one is taken before the layer is
    // removed and given up after addChild has made the battle its owner again.
    layer->retain();
    layer->removeFromParent(false);
    // Set while the layer is detached, so that it joins the battle already running on the game
    // scheduler.
    layer->setSchedulerFromParent(GameContext::gameScheduler);
    battle->addChild(layer, GameContext::Z_CAST);
    layer->release();
    ASSERT_EQ(layer->scheduler(), GameContext::gameScheduler);
    GameContext::gameScheduler->pauseAllTargets();
    caster()->castPromptTips("waits");
    run.app().step(60);
    EXPECT_EQ(caster()->queuedPrompts(), 1u) << "the battle's layer waits with it";

    GameContext::switchToMenuScene(1);
    ASSERT_TRUE(run.runUntilScene("MenuScene"));
    // The menu gets the same layer object, not a new one, so the change of scheduler below is a
    // real repair of its state.
    EXPECT_EQ(GameContext::getCastLayer(), layer);
    EXPECT_EQ(layer->scheduler(), GameContext::rootScheduler);
    run.app().step(1);
    for (int i = 0; i < 3; ++i) caster()->castPromptTips("on the menu " + std::to_string(i));
    // Three prompts a little over 0.8 s apart have left the queue after about 1.7 s, which is
    // within these two seconds.
    run.app().advance(2.0);
    EXPECT_EQ(caster()->queuedPrompts(), 0u);
}

// Toasts have a queue of their own with a 3.5 s interval, and clearPrompt drops that queue only
// when its argument is true.
TEST(Prompts, ToastsAreQueuedByThreeAndAHalfSecondsAndTheSceneChangeDropsTheQueues) {
    gui_test::DemoRun run;
    ASSERT_TRUE(run.toMenu());
    run.app().step(1);
    for (const char* text : {"A", "B"}) caster()->achComAct(text, false, nullptr);
    EXPECT_EQ(caster()->queuedToasts(), 2u);
    run.app().step(1);
    EXPECT_EQ(caster()->queuedToasts(), 1u);
    // 3.4 s after A was taken B still waits; the next 0.2 s carry the clock to 3.6 s, past the
    // interval.
    run.app().advance(3.4);
    EXPECT_EQ(caster()->queuedToasts(), 1u);
    run.app().advance(0.2);
    EXPECT_EQ(caster()->queuedToasts(), 0u);
    // A toast slides in from the left edge, holds and leaves after 2.5 s.
    auto toasts = [] {
        int n = 0;
        for (eng::Node* c : GameContext::getCastLayer()->children())
            if (c->localZOrder() == ActionCaster::Z_TOAST) ++n;
        return n;
    };
    EXPECT_GE(toasts(), 1);
    run.app().advance(2.6);
    EXPECT_EQ(toasts(), 0);

    caster()->achComAct("C", false, nullptr);
    caster()->castPromptTips("P");
    // False empties the prompt queue and leaves toast C waiting, while true, below, drops the
    // toast as well.
    caster()->clearPrompt(false);
    EXPECT_EQ(caster()->queuedPrompts(), 0u);
    EXPECT_EQ(caster()->queuedToasts(), 1u);
    caster()->clearPrompt(true);
    EXPECT_EQ(caster()->queuedToasts(), 0u);
}

TEST(Prompts, ErrorCodesOneToElevenShowTheirTextsAndOthersNothing) {
    // The language ids follow no order that could be computed (355 comes before 354), so the table
    // is written out, with code 1 at index 0. An unknown code gives 0, which means no text.
    const int expected[] = {193, 188, 189, 243, 191, 192, 200, 215, 355, 354, 356};
    for (int code = 1; code <= 11; ++code)
        EXPECT_EQ(ActionCaster::errorLanguageId(code), expected[code - 1]) << code;
    for (int code : {0, 12, -1}) EXPECT_EQ(ActionCaster::errorLanguageId(code), 0) << code;

    gui_test::DemoRun run;
    ASSERT_TRUE(run.toMenu());
    // The log is compared with its size at this point, because the caster is a shared instance and
    // may hold entries from earlier calls.
    const size_t asked = caster()->promptLog().size();
    caster()->castErrorPrompt(12, 0);
    EXPECT_EQ(caster()->promptLog().size(), asked);
    caster()->castErrorPrompt(3, 0);
    EXPECT_EQ(caster()->promptLog().size(), asked + 1);
    // Shown at once on the running scene.
    int onScene = 0;
    for (eng::Node* c : run.engine().runningScene()->children())
        if (c->localZOrder() == ActionCaster::Z_PROMPT) ++onScene;
    EXPECT_EQ(onScene, 1);
}

// ---- The combo counter -------------------------------------------------------------

TEST(Combo, TheCounterStandsFurtherRightForLongerCounts) {
    gui_test::DemoRun run;
    ASSERT_TRUE(run.toMenu());
    // The second argument takes the counter away. Without a counter there is nothing to remove,
    // and the call must not build one.
    caster()->castCombo(5, true);  // before any combo
    EXPECT_EQ(caster()->comboBack(), nullptr);
    caster()->castCombo(5, false);
    EXPECT_EQ(caster()->comboBack(), nullptr) << "no battle, no counter";

    ASSERT_TRUE(run.toBattle(101));
    eng::Node* hud = GameContext::battleScene->getBattleUILayer();
    const eng::Vec2 leftTop = VisibleRect::leftTop();
    struct Case {
        int count;
        float dx;
    };
    // The counts sit on both sides of the steps: two digits stand at 125, three at 135 and four at
    // 175 from the left edge.
    for (const Case& c : {Case{99, 125}, Case{100, 135}, Case{999, 135}, Case{1000, 175}}) {
        caster()->castCombo(c.count, false);
        eng::Node* back = caster()->comboBack();
        ASSERT_NE(back, nullptr);
        EXPECT_EQ(back->parent(), hud);
        EXPECT_FLOAT_EQ(back->positionX() - leftTop.x, c.dx) << c.count;
        EXPECT_FLOAT_EQ(back->positionY() - leftTop.y, -135) << c.count;
        EXPECT_EQ(caster()->comboNumber()->string(), std::to_string(c.count));
    }
    EXPECT_EQ(caster()->comboTier(), 5);
    // Hiding detaches the counter but the caster keeps the node, so comboBack is still valid with
    // a null parent, and the next combo puts it back on the same hud.
    caster()->castCombo(0, true);
    EXPECT_EQ(caster()->comboBack()->parent(), nullptr);
    caster()->castCombo(12, false);
    EXPECT_EQ(caster()->comboBack()->parent(), hud);
    EXPECT_EQ(caster()->comboTier(), 1);
    // The scene change drops it; the next battle builds it again.
    caster()->clearPrompt(false);
    EXPECT_EQ(caster()->comboBack(), nullptr);
}

// Unlike the pool test above, clearPrompt is not called here: leaving the battle by the ordinary
// scene switch has to bring the 20 borrowed labels back and drop the combo counter.
TEST(Combo, DamageNumbersInFlightOnTheHudComeBackWhenTheBattleIsLeft) {
    gui_test::DemoRun run;
    ASSERT_TRUE(run.toMenu());
    ASSERT_TRUE(run.toBattle(101));
    eng::Node* hud = GameContext::battleScene->getBattleUILayer();
    for (int i = 0; i < 20; ++i) caster()->castDamage(3, hud, false, false, {200, 200}, 1);
    run.app().step(3);
    EXPECT_EQ(caster()->labelPool().inUseList().size(), 20u);
    GameContext::switchToMenuScene(1);
    ASSERT_TRUE(run.runUntilScene("MenuScene"));
    EXPECT_EQ(caster()->labelPool().freeList().size(), 30u);
    EXPECT_EQ(caster()->comboBack(), nullptr);
}

// ---- Guide hands and kept nodes ---------------------------------------------------

void installGuideSteps() {
    eng::ValueMap steps;
    for (int id : {7001, 7002}) {
        eng::ValueMap row;
        row["id"] = eng::Value(id);
        steps[std::to_string(id)] = eng::Value(std::move(row));
    }
    zib::ResourceManager::instance().loadTempData("GuideData.plist", std::move(steps));
    zib::ResourceManager::instance().loadGuideData();
}

TEST(GuideHands, AHandGoesToTheFeedbackLayerAndASecondOneForItsIdReplacesIt) {
    installGuideSteps();
    gui_test::DemoRun run;
    ASSERT_TRUE(run.toMenu());
    EXPECT_EQ(caster()->castGuideHand(6999, 0, {10, 10}, nullptr), nullptr) << "no such step";
    ASSERT_EQ(GameContext::salesShadowLayer_, nullptr);
    // Held by a RefPtr because the second cast drops this hand from the layer, and its parent is
    // still read after that.
    eng::RefPtr<eng::Node> firstHand = caster()->castGuideHand(7001, 0, {100, 100}, nullptr);
    eng::Node* first = firstHand.get();
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(first->parent(), GameContext::getCastLayer());
    EXPECT_EQ(first->localZOrder(), ActionCaster::Z_GUIDE_HAND);
    EXPECT_FALSE(first->isVisible());
    run.app().advance(0.25);
    EXPECT_TRUE(first->isVisible());
    eng::RefPtr<eng::Node> secondHand = caster()->castGuideHand(7001, 1, {200, 100}, nullptr);
    eng::Node* second = secondHand.get();
    ASSERT_NE(second, nullptr);
    EXPECT_EQ(first->parent(), nullptr) << "the first leaves the screen";
    EXPECT_EQ(caster()->guideHand(7001), second);

    // Freed, then cast again before the hands are cleared: the new one stays.
    caster()->freeGuideHand(7001);
    EXPECT_EQ(second->parent(), nullptr);
    eng::Node* third = caster()->castGuideHand(7001, 2, {300, 100}, nullptr);
    caster()->clearGuideHands();
    EXPECT_EQ(caster()->guideHand(7001), third);
    caster()->freeGuideHand(6999);  // no hand: nothing

    // On the menu the freed hands go at the next frame.
    eng::Node* other = caster()->castGuideHand(7002, 5, {0, 0}, nullptr);
    ASSERT_NE(other, nullptr);
    caster()->freeGuideHand(7002);
    // No explicit clear is needed here, as the layer's frame update does it.
    run.app().step(1);
    EXPECT_EQ(caster()->guideHand(7002), nullptr);
    caster()->visibleGuideHands(false);
    EXPECT_FALSE(third->isVisible());
}

TEST(GuideHands, NodesKeptForAFrameAreLetGoOnTheMenuToo) {
    gui_test::DemoRun run;
    ASSERT_TRUE(run.toMenu());
    auto* node = new eng::Node();  // not autoreleased: only the counts below
    // The caster adds its own reference and drops it after one frame, so the count goes from 1 to
    // 2 and back to 1. The final release gives up the reference from new and destroys the node.
    caster()->pushDelayNode(node);
    EXPECT_EQ(node->refCount(), 2);
    EXPECT_EQ(caster()->delayedNodes(), 1u);
    run.app().step(1);
    EXPECT_EQ(caster()->delayedNodes(), 0u);
    EXPECT_EQ(node->refCount(), 1);
    node->release();
}

// ---- The power roll, tips and the flow tip ------------------------------------------

eng::Node* powerRoll() {
    return GameContext::getCastLayer()->getChildByName("spPowerAdd");
}

// The roll's tag holds the gain still to be counted up. A second gain during the roll is added to
// it, 50 + 30 = 80, and the tag falls to 0 once the total is shown; a gain after that gets a node
// of its own.
TEST(Feedback, TwoGainsInOneRollShowTheirSumAndALaterGainStartsANewRoll) {
    gui_test::DemoRun run;
    ASSERT_TRUE(run.toMenu());
    // An old power of 0 is taken as not known yet, so going from 0 to 50 shows nothing, just as 80
    // to 80 does.
    caster()->powerAddAct(0, 50);
    caster()->powerAddAct(80, 80);
    EXPECT_EQ(powerRoll(), nullptr) << "no old power, or no gain";
    caster()->powerAddAct(100, 150);
    eng::Node* roll = powerRoll();
    ASSERT_NE(roll, nullptr);
    EXPECT_EQ(roll->tag(), 50);
    run.app().advance(0.3);
    caster()->powerAddAct(150, 180);
    EXPECT_EQ(powerRoll(), roll);
    EXPECT_EQ(roll->tag(), 80);
    run.app().advance(0.35);
    EXPECT_EQ(roll->tag(), 0);
    eng::CharMapLabel* total = nullptr;
    for (eng::Node* c : roll->children())
        if (auto* l = dynamic_cast<eng::CharMapLabel*>(c)) total = l;
    ASSERT_NE(total, nullptr);
    EXPECT_EQ(total->string(), "80");
    caster()->powerAddAct(180, 190);
    ASSERT_NE(powerRoll(), nullptr);
    EXPECT_NE(powerRoll(), roll);
    EXPECT_EQ(powerRoll()->tag(), 10);
    // Not during a plot.
    run.app().advance(1.2);
    GameContext::isPloting = true;
    caster()->powerAddAct(190, 300);
    EXPECT_EQ(powerRoll(), nullptr);
    // The flag is global and would silence the power roll in later tests if it stayed set.
    GameContext::isPloting = false;
}

TEST(Feedback, AFlowTipNearTheEdgesStaysOnTheLayer) {
    gui_test::DemoRun run;
    ASSERT_TRUE(run.toMenu());
    // The point lies close to the right and bottom edges, so the tip is pushed back on both axes.
    // It hangs from its top left corner: x becomes the layer width less w, and y the layer's
    // bottom plus h.
    caster()->showFlowTip("a tip of some length", {790, 5});
    eng::ui::Text* tip = caster()->flowTip();
    ASSERT_NE(tip, nullptr);
    const eng::Size text = tip->contentSize();
    // The background is 10 wider than the text on every side, hence 20 on each axis.
    const float w = text.width + 20;
    const float h = text.height + 20;
    const eng::Vec2 world = tip->worldPosition();
    EXPECT_FLOAT_EQ(world.x, VisibleRect::getLayerSize().width - w);
    EXPECT_FLOAT_EQ(world.y, VisibleRect::getLayerOrigin().y + h);
    auto* back = dynamic_cast<eng::NineSlice*>(tip->getChildByName("back"));
    ASSERT_NE(back, nullptr);
    EXPECT_EQ(back->contentSize(), eng::Size(w, h));
    // Away from the edges it stands beside the point.
    caster()->showFlowTip("x", {100, 300});
    // With room to spare the tip stands 20 to the right of the point and 10 below it: 100 + 20 and
    // 300 - 10.
    EXPECT_FLOAT_EQ(tip->worldPosition().x, 120);
    EXPECT_FLOAT_EQ(tip->worldPosition().y, 290);
    // False hides the tip and keeps it for reuse; true removes it. A second removal with no tip
    // left must do nothing.
    caster()->hideFlowTips(false);
    EXPECT_FALSE(tip->isVisible());
    caster()->hideFlowTips(true);
    EXPECT_EQ(caster()->flowTip(), nullptr);
    caster()->hideFlowTips(true);
}

TEST(Feedback, ATipWithoutAutoCloseGoesAtTheFirstTouchAndOneWithItAfterASecond) {
    gui_test::DemoRun run;
    ASSERT_TRUE(run.toMenu());
    auto tips = [] {
        int n = 0;
        for (eng::Node* c : GameContext::getCastLayer()->children())
            if (c->name() == "tipsWithBg") ++n;
        return n;
    };
    caster()->showTipsWithBg("stays", nullptr, false);
    run.app().advance(2.0);
    EXPECT_EQ(tips(), 1);
    // The touch only has to land somewhere, not on the tip. The step after it lets the removal
    // take effect before counting.
    run.app().tap(20, 20);
    run.app().step(1);
    EXPECT_EQ(tips(), 0);
    caster()->showTipsWithBg("goes", nullptr, true);
    // The tip is still there at 1.2 s and gone at 1.4 s, so its closing time lies between the two.
    run.app().advance(1.2);
    EXPECT_EQ(tips(), 1);
    run.app().advance(0.2);
    EXPECT_EQ(tips(), 0);
}

TEST(Feedback, TheLevelUpFlashAndTheRisingTextGoByThemselves) {
    gui_test::DemoRun run;
    ASSERT_TRUE(run.toMenu());
    eng::Scene* scene = run.engine().runningScene();
    caster()->castItemLevelupFeedback("Common/30.png", 1.5f);
    eng::Node* flash = scene->getChildByName("SingleFlash");
    ASSERT_NE(flash, nullptr);
    EXPECT_EQ(flash->localZOrder(), 1000);
    EXPECT_EQ(flash->position(), VisibleRect::center());
    caster()->castLang("+1", nullptr, {300, 200}, 7);
    // The text is found by the unusual z-order 7 it was cast with. The RefPtr keeps it alive after
    // it leaves the layer, so that its parent can be checked at the end.
    eng::RefPtr<eng::Node> kept;
    for (eng::Node* c : GameContext::getCastLayer()->children())
        if (c->localZOrder() == 7) kept = c;
    ASSERT_NE(kept.get(), nullptr);
    eng::Node* text = kept.get();
    run.app().advance(0.6);
    EXPECT_NEAR(text->positionY(), 260, 20) << "half way up its 120";
    run.app().advance(1.0);
    EXPECT_EQ(scene->getChildByName("SingleFlash"), nullptr);
    EXPECT_EQ(text->parent(), nullptr);
}

TEST(Feedback, FrameAnimationsPlayOnceAndKeptOnesCanBeCutShort) {
    gui_test::DemoRun run;
    ASSERT_TRUE(run.toMenu());
    eng::Node* layer = GameContext::getCastLayer();
    const size_t before = layer->childCount();
    caster()->castFrameAnimation("slash", nullptr, 6, 0.1f, {50, 50}, 3, false);
    caster()->castFrameAnimation("slash", nullptr, 6, 0.1f, {60, 50}, 3, true);
    caster()->castFrameAnimation("noSuchAnimation", nullptr, 6, 0.1f, {60, 50}, 3, true);
    // Two of the three casts add a sprite, as an unknown animation name adds nothing. The last
    // argument decides whether the sprite is also kept in the list that clearFrameAnimation
    // empties, so one sprite is kept and the other plays to its end.
    EXPECT_EQ(layer->childCount(), before + 2);
    EXPECT_EQ(caster()->keptFrameSprites(), 1u);
    caster()->clearFrameAnimation();
    EXPECT_EQ(layer->childCount(), before + 1);
    // Six frames of 0.1 s last 0.6 s, so the uncut animation has removed itself by now.
    run.app().advance(0.65);
    EXPECT_EQ(layer->childCount(), before);
    EXPECT_EQ(caster()->fetchAnimation("slash"), nullptr);
}

}  // namespace
