// The loading view: its queue of timed steps, the wait of a battle load for
// the package loader, ending once, the touch shield, the panel with its tip
// and animation, and a battle that cannot be loaded going back to the menu.
#include "gui/loading_layer.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "app/game_context.h"
#include "app/visible_rect.h"
#include "data/game_options.h"
#include "data/level_data.h"
#include "data/resource_manager.h"
#include "engine/core/engine.h"
#include "engine/input/event.h"
#include "engine/input/event_hub.h"
#include "engine/input/listeners.h"
#include "engine/nodes/label.h"
#include "engine/platform/random.h"
#include "engine/ui/text.h"
#include "engine/ui/widget.h"
#include "gui/action_caster.h"
#include "gui/cast_layer.h"
#include "package_writer.h"
#include "skeleton/skeleton_node.h"
#include "support/gui_fixture.h"

namespace {

using zib::GameContext;
using zib::LoadingLayer;

// A view put in place with the three steps of a scene switch (0.01 s apart,
// progress 10, 50, 85), recording the frames its steps and its end ran in.
class LoadingView : public gui_test::Stage {
protected:
    LoadingLayer* show(bool panel, bool ready) {
        LoadingLayer* view = LoadingLayer::create(panel);
        view->setStartHandler([this, view] {
            for (int progress : {10, 50, 85})
                view->insertLoadFunc([this] { steps.push_back(frame()); }, progress, 0.01f);
        });
        view->setLoadHandler([this] {
            ++ends;
            endFrame = frame();
        });
        view->setReady(ready);
        app.engine().replaceScene(view);
        return view;
    }
    uint64_t frame() { return app.engine().frameCount(); }

    std::vector<uint64_t> steps;
    int ends = 0;
    uint64_t endFrame = 0;
};

TEST_F(LoadingView, OnlyABattleViewWithItsPanelWaitsAfterItsStepsAndItEndsOnce) {
    struct Case {
        bool panel;
        bool ready;
        bool waits;
    };
    const Case cases[] = {
        {true, false, true}, {true, true, false}, {false, false, false}, {false, true, false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "panel " << c.panel << ", ready " << c.ready);
        steps.clear();
        ends = 0;
        LoadingLayer* view = show(c.panel, c.ready);
        app.step(30);
        ASSERT_EQ(steps.size(), 3u);
        // A frame is drawn between two steps.
        EXPECT_LT(steps[0], steps[1]);
        EXPECT_LT(steps[1], steps[2]);
        if (c.waits) {
            EXPECT_EQ(ends, 0) << "waits for the package loader";
            EXPECT_EQ(view->progress(), 85);
            view->endLoading();
        }
        EXPECT_EQ(ends, 1);
        EXPECT_EQ(view->progress(), 100);
        // Ended once: a later call finds no handler to run.
        view->endLoading();
        app.step(5);
        EXPECT_EQ(ends, 1);
    }
}

TEST_F(LoadingView, AnEndThatComesBeforeTheLastStepEndsTheViewWithIt) {
    LoadingLayer* view = show(true, false);
    app.step(2);  // the start handler has queued its steps
    ASSERT_GT(view->queuedSteps(), 0u);
    view->endLoading();
    EXPECT_TRUE(view->isReady());
    EXPECT_EQ(ends, 0) << "the steps left run first";
    app.step(30);
    ASSERT_EQ(steps.size(), 3u);
    EXPECT_EQ(ends, 1);
    EXPECT_EQ(endFrame, steps.back()) << "it ends with the last step";
}

TEST_F(LoadingView, NoTouchGetsPastTheView) {
    int heard = 0;
    auto* after = eng::TouchListener::create();
    after->onBegan = [&](eng::Touch*, eng::Event*) {
        ++heard;
        return true;
    };
    app.engine().eventHub().addWithFixedPriority(after, 1, this);
    LoadingLayer* view = show(true, false);
    app.step(2);
    ASSERT_NE(view->touchListener(), nullptr);
    for (eng::Vec2 p : {eng::Vec2(10, 10), eng::Vec2(400, 240), eng::Vec2(790, 470)}) {
        app.tap(p.x, p.y);
        app.step(1);
    }
    EXPECT_EQ(heard, 0);
    // Gone with the view: the next scene hears its touches.
    app.engine().replaceScene(eng::Scene::create());
    app.step(2);
    app.tap(400, 240);
    app.step(1);
    EXPECT_EQ(heard, 1);
    app.engine().eventHub().remove(after);
}

// ---- The panel ---------------------------------------------------------------------

TEST(LoadingPanel, ShowsATipDrawnFromTheTableAndTheTurningSkeleton) {
    gui_test::DemoRun run;
    ASSERT_TRUE(run.toMenu());
    ASSERT_EQ(LoadingLayer::tipsSize(), 3);
    const eng::View& view = run.engine().view();
    // intIn(0, 2) takes a raw value to its third of the range.
    const uint32_t third = 0xFFFFFFFFu / 3;
    struct Case {
        uint32_t raw;
        const char* tip;
    };
    const Case cases[] = {{0, "Tip: a dash passes through enemies."},
                          {2 * third, "Tip: the magic-item bar holds potions for hard fights."}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.tip);
        run.engine().random().setScript({c.raw});
        eng::RefPtr<LoadingLayer> loading(LoadingLayer::create(true));
        ASSERT_NE(loading->panel(), nullptr);
        EXPECT_EQ(loading->panel()->parent(), loading.get());
        EXPECT_EQ(loading->panel()->localZOrder(), 1);
        EXPECT_EQ(loading->panel()->position(),
                  eng::Vec2(view.windowSize().width / 2, view.windowSize().height / 2));
        ASSERT_NE(loading->tip(), nullptr);
        EXPECT_EQ(loading->tip()->string(), c.tip);
        EXPECT_EQ(loading->tip()->parent(), loading->panel());
        EXPECT_EQ(loading->tip()->position(),
                  VisibleRect::getVisibleRect().origin + eng::Vec2(400, 35));
        skel::SkeletonNode* spine = loading->animation();
        ASSERT_NE(spine, nullptr);
        EXPECT_EQ(spine->parent(), loading->panel());
        EXPECT_EQ(spine->position(), eng::Vec2(view.visibleSize().width - 100, 30));
        EXPECT_FLOAT_EQ(spine->scale(), 0.6f);
    }
    // Without the panel: a black screen and nothing else.
    eng::RefPtr<LoadingLayer> black(LoadingLayer::create(false));
    EXPECT_EQ(black->panel(), nullptr);
    EXPECT_EQ(black->tip(), nullptr);
    EXPECT_EQ(black->animation(), nullptr);
    ASSERT_EQ(black->childCount(), 1u);
    EXPECT_EQ(black->children()[0]->name(), "Black");
}

TEST(LoadingPanel, WithoutTipsOrLayoutTheViewStillLoads) {
    // Content of its own: no "TipsData", no loading panel, no skeleton.
    app_test::AppRun run;
    ASSERT_TRUE(run.toTitle());
    eng::RefPtr<LoadingLayer> view(LoadingLayer::create(true));
    EXPECT_EQ(LoadingLayer::tipsSize(), 0);
    EXPECT_EQ(view->panel(), nullptr);
    ASSERT_NE(view->tip(), nullptr);
    EXPECT_EQ(view->tip()->string(), "") << "an empty table gives no tip";
    EXPECT_EQ(run.app().countLog("no LoadingPanel.ExportJson"), 1u);
    ASSERT_TRUE(run.toMenu());
}

// ---- A battle that cannot be loaded ---------------------------------------------

TEST(BattleLoad, APackageThatCannotBeReadEndsTheViewIntoTheMenuWithAPrompt) {
    app_test::ContentDir content;
    content.writeLanguage(app_test::shellTexts());
    // The hero's skeleton package is there, but without its skeleton.
    zpak::PackageWriter broken;
    ASSERT_TRUE(broken.add("warriornew.atlas", "\nwarriornew.png\nsize: 4,4\n"));
    ASSERT_TRUE(broken.writeTo(content.path() + "/spine/warriornew.zib"));
    eng_testing::HeadlessOptions options;
    options.content = content.path();
    app_test::AppRun run(options);
    // A level of one empty scene: its load still reads the hero's skeleton.
    constexpr int kLevel = 4701;
    auto desc = zib::makeRecord<zib::LevelDescData>();
    desc->id = kLevel;
    desc->type = 1;
    zib::ResourceManager::instance().addLevelDescData(kLevel, 0, 1, std::move(desc));
    auto level = zib::makeRecord<zib::LevelData>();
    level->id = kLevel;
    level->scenes[1].scene = 1;
    zib::ResourceManager::instance().insertLevelData(kLevel, std::move(level));
    ASSERT_TRUE(run.toMenu());
    // The package path reads the battle's skeletons on the main thread.
    zib::option::multiThread = 0;
    GameContext::switchToBattleScene(kLevel, true, false, 0, false);
    ASSERT_TRUE(run.app().runUntil(
        [&] { return run.app().countLog("level 4701 cannot be loaded (warriornew)") > 0; }, 600));
    ASSERT_TRUE(run.runUntilScene("MenuScene"));
    // The prompt shows on the menu (the switch itself cleared the queue it
    // found).
    const std::string text = app_test::shellTexts().at(901);
    EXPECT_TRUE(run.app().runUntil(
        [&] {
            for (eng::Node* child : GameContext::getCastLayer()->children())
                if (auto* label = dynamic_cast<eng::Label*>(child);
                    label && label->string() == text)
                    return true;
            return false;
        },
        120));
    EXPECT_TRUE(run.inPlace("MenuScene"));
    EXPECT_EQ(run.app().countLog("scene: LoadingLayer -> BattleScene"), 0u);
    EXPECT_FALSE(GameContext::isLoadingView);
    EXPECT_EQ(GameContext::battleScene, nullptr);
    const auto& prompts = zib::ActionCaster::instance()->promptLog();
    ASSERT_FALSE(prompts.empty());
    EXPECT_EQ(prompts.back(), text);
    // The menu takes touches again: nothing of the view is left.
    EXPECT_EQ(run.engine().eventHub().activeTouchCount(), 0u);
    zib::option::restoreDefaults();
}

}  // namespace
