// The battle HUD over a battle of the demo content: the stacked boss bar and
// its hurt animation, the time meter's blink, the buff icons, the mini map's
// markers, the gift buttons' packing, the level and the flash, and the bars.
#include "gui/battle_ui_layer.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "app/game_context.h"
#include "data/buff_data.h"
#include "data/resource_manager.h"
#include "engine/core/engine.h"
#include "engine/nodes/progress.h"
#include "engine/nodes/sprite.h"
#include "engine/sched/actions.h"
#include "engine/ui/bar.h"
#include "engine/ui/image.h"
#include "engine/ui/lookup.h"
#include "engine/ui/text.h"
#include "gui/buff_sprite.h"
#include "gui/hp_bar.h"
#include "gui/mini_map.h"
#include "gui/progress_bar.h"
#include "unit/buff_manager.h"
#include "unit/hero_fixture.h"
#include "unit/mob.h"
#include "world/battle_scene.h"
#include "world/game_scene.h"

namespace {

using zib::BattleUILayer;
using zib::GameContext;

// A battle with its HUD switched on, plus short cuts into the HUD's widget tree. The battle and
// the HUD live as long as this object, so pointers taken from it must not be used after it.
struct Hud : hero_test::HeroBattle {
    explicit Hud(int level = hero_test::kQuietLevel) : HeroBattle(level, true) {}
    BattleUILayer* hud() const { return scene->getBattleUILayer(); }
    eng::ui::Widget* find(const std::string& name) const {
        return eng::ui::findByName<eng::ui::Widget>(hud()->root(), name);
    }
    std::string text(const std::string& name) const {
        auto* t = eng::ui::findByName<eng::ui::Text>(hud()->root(), name);
        return t ? t->string() : "<none>";
    }
    std::string barNum() const { return text("TxtBarNum"); }
    float bar() const { return hud()->bossBar()->percentage(); }
    // Dereferences the result of find() unchecked, so it suits only a HUD whose layout has that
    // widget.
    bool backShown() const { return find("BarBossBack")->isVisible(); }
    // Frames until the running hurt step is over.
    bool settle() {
        // Both conditions are needed: between two steps nothing may be running while hits still
        // wait in the queue. The result is false when the wait gives up, so the callers check it.
        return until([this] { return !hud()->isHurtRunning() && hud()->queuedHurts() == 0; });
    }
};

// ---- The boss bar ------------------------------------------------------------------------

TEST(BattleHudBossBar, ABarOfTenThousandEmptiesIntoTheNextAndCountsDown) {
    Hud h;
    BattleUILayer* hud = h.hud();
    ASSERT_NE(hud->root(), nullptr);
    ASSERT_NE(hud->bossBar(), nullptr);
    hud->setBossHpVisible(true);
    // A bar stands for 10000 points: 35000 is three full bars and 5000 on top, so the count is 4
    // and the top bar shows 5000 / 10000 = 50 %.
    hud->setBossHp(35000, 35000, 35000, "Taotie", "", true);
    EXPECT_EQ(h.barNum(), "x4");
    EXPECT_FLOAT_EQ(h.bar(), 50.0f) << "the top bar holds 5000";
    EXPECT_TRUE(h.backShown());

    // A hit of 11000 leaves 24000: two full bars and 4000 on top, so the count must come down to 3
    // and the bar end at 40 %. The call only queues the hit; the first step starts on the next
    // frame.
    hud->setBossHp(35000, 24000, 35000, "Taotie", "", true);
    EXPECT_EQ(hud->queuedHurts(), 1u);
    EXPECT_EQ(h.barNum(), "x4") << "the animation tells the rest";
    h.frames(1);
    ASSERT_TRUE(hud->isHurtRunning());
    // The time of one stretch of the animation for a hit that is alone in the queue.
    EXPECT_NEAR(hud->lastStepTime(), 0.2f, 1e-6f);
    // The top bar runs from 50 % to empty over 0.2-0.4 s, then the next bar
    // from full to 40 % over 0.4-0.6 s.
    h.seconds(0.3);
    EXPECT_GT(h.bar(), 0.0f);
    EXPECT_LT(h.bar(), 50.0f);
    // About 0.45 s in, the animation is on the second bar. The index counts emptied bars from the
    // top, so it goes from 0 to 1 as the label goes from x4 to x3.
    h.seconds(0.15);
    EXPECT_EQ(hud->barIndex(), 1);
    EXPECT_EQ(h.barNum(), "x3");
    EXPECT_TRUE(h.settle());
    EXPECT_FLOAT_EQ(h.bar(), 40.0f);
    EXPECT_EQ(h.barNum(), "x3");
}

TEST(BattleHudBossBar, SmallBossesAndThePlainStyleShowOneBar) {
    struct Case {
        int maximum;
        bool perBar;
        const char* count;
    };
    // The count rounds up: 9999 still fits one bar, while 10001 needs a second one for its last
    // point. With the per-bar style off, even 50000 is drawn as one bar.
    for (const Case& c : {Case{6000, true, "x1"}, Case{50000, false, "x1"}, Case{9999, true, "x1"},
                          Case{10001, true, "x2"}}) {
        // A HUD of its own for each case, so no maximum or queued hit carries over.
        Hud h;
        h.hud()->setBossHpVisible(true);
        h.hud()->setBossHp(c.maximum, c.maximum, c.maximum, "B", "", c.perBar);
        EXPECT_EQ(h.barNum(), c.count) << c.maximum;
        // The bar behind stands for the next one, so it may show only while the count is above
        // one.
        EXPECT_EQ(h.backShown(), std::string(c.count) != "x1") << c.maximum;
    }
    // A killing hit on a one-bar boss leaves no count at all.
    Hud h;
    h.hud()->setBossHp(6000, 6000, 6000, "B", "", true);
    h.hud()->setBossHp(6000, 0, 6000, "B", "", true);
    EXPECT_TRUE(h.settle());
    EXPECT_EQ(h.barNum(), "");
    EXPECT_FLOAT_EQ(h.bar(), 0.0f);
}

TEST(BattleHudBossBar, AQueueDrainsFasterAndItsLastStepTakesHalfASecond) {
    Hud h;
    BattleUILayer* hud = h.hud();
    hud->setBossHp(10000, 10000, 10000, "B", "", true);
    // Three hits with no frame between them, so all of them are waiting when the first step
    // starts.
    hud->setBossHp(10000, 9000, 10000, "B", "", true);
    hud->setBossHp(9000, 8000, 10000, "B", "", true);
    hud->setBossHp(8000, 7000, 10000, "B", "", true);
    // Each step starts as it leaves the queue.
    std::vector<float> steps;
    size_t queued = hud->queuedHurts();
    ASSERT_EQ(queued, 3u);
    for (int frame = 0; frame < 120 && steps.size() < 3; ++frame) {
        h.frames(1);
        // A shrinking queue means that a step has just begun, so this is the moment to read its
        // time. The loop ends after three steps, or after 120 frames if the queue gets stuck.
        if (hud->queuedHurts() < queued) steps.push_back(hud->lastStepTime());
        queued = hud->queuedHurts();
    }
    EXPECT_TRUE(h.settle());
    ASSERT_EQ(steps.size(), 3u);
    // The 0.2 s are divided by the number of hits waiting: 0.2 / 3 with three, 0.2 / 2 = 0.1 with
    // two. The last of a queue takes 0.5 s instead, unlike the lone hit in the first test, which
    // keeps 0.2 s.
    EXPECT_NEAR(steps[0], 0.2f / 3.0f, 1e-6f);
    EXPECT_NEAR(steps[1], 0.1f, 1e-6f);
    EXPECT_NEAR(steps[2], 0.5f, 1e-6f);
    EXPECT_FLOAT_EQ(h.bar(), 70.0f);
}

TEST(BattleHudBossBar, HealingRedrawsAtOnceAndBadMaximaAreIgnored) {
    Hud h;
    BattleUILayer* hud = h.hud();
    hud->setBossHp(35000, 35000, 35000, "B", "", true);
    hud->setBossHp(35000, 24000, 35000, "B", "", true);
    hud->setBossHp(24000, 14000, 35000, "B", "", true);
    // One frame starts the first hit and leaves the second waiting, so the healing has both a
    // running step and a queued one to drop.
    h.frames(1);
    ASSERT_TRUE(hud->isHurtRunning());
    // A rise from 14000 to 27000 is drawn without animation: two full bars and 7000 on top, so x3
    // and 70 %.
    hud->setBossHp(14000, 27000, 35000, "B", "", true);
    EXPECT_FALSE(hud->isHurtRunning());
    EXPECT_EQ(hud->queuedHurts(), 0u);
    EXPECT_EQ(h.barNum(), "x3");
    EXPECT_FLOAT_EQ(h.bar(), 70.0f);
    EXPECT_EQ(hud->barIndex(), 1);
    // More than the dropped steps would have needed, so a leftover action would have moved the bar
    // by now.
    h.seconds(1.0);
    EXPECT_FLOAT_EQ(h.bar(), 70.0f) << "nothing of the old steps runs on";

    h.app.clearLog();
    hud->setBossHp(10, 5, 0, "B", "", true);
    hud->setBossHp(10, 5, -3, "B", "", true);
    // The maximum and the count of the last valid call stay, since a zero or negative maximum is
    // turned away before anything is stored.
    EXPECT_EQ(hud->bossMaximum(), 35000);
    EXPECT_EQ(h.barNum(), "x3");
    EXPECT_EQ(h.logs("maximum of 0 hit points"), 1u);
    // Hit points past the maximum count as the maximum.
    hud->setBossHp(27000, 99999, 35000, "B", "", true);
    EXPECT_EQ(h.barNum(), "x4");
    // 99999 is cut to 35000, which gives the same picture as a full boss: x4 with 50 % on top.
    EXPECT_FLOAT_EQ(h.bar(), 50.0f);
}

// ---- The meter, the flash, the level -----------------------------------------------------

TEST(BattleHudMeter, TurnsRedAndBlinksAtTenSecondsAndEveryHudBlinksOnItsOwn) {
    Hud h;
    BattleUILayer* hud = h.hud();
    auto* meter = eng::ui::findByName<eng::ui::Text>(
        eng::ui::findByName(hud->root(), "GrpCenterTxt"), "TxtTime");
    ASSERT_NE(meter, nullptr);
    // Exactly 10 seconds already counts as the red range; 10.05 below is just outside it.
    hud->updateTimeMeter(10.0f);
    EXPECT_EQ(meter->string(), "00'10\"00");
    EXPECT_EQ(meter->textColor(), eng::Color4B(255, 0, 0, 255));
    EXPECT_TRUE(hud->isMeterBlinking());
    // One action and no more: a second blink on top of the first would make the opacity jump and
    // be harder to stop.
    EXPECT_EQ(meter->runningActionCount(), 1u);
    h.seconds(0.25);
    EXPECT_LT(meter->opacity(), 255);
    hud->updateTimeMeter(10.05f);
    EXPECT_EQ(meter->textColor(), eng::Color4B(255, 255, 255, 255));
    // The blink was stopped partway, with the opacity below 255, so leaving the red range has to
    // restore it as well as the colour.
    EXPECT_EQ(meter->opacity(), 255);
    EXPECT_EQ(meter->runningActionCount(), 0u);
    EXPECT_FALSE(hud->isMeterBlinking());

    // A battle that ends blinking leaves the next one's meter free to blink.
    hud->updateTimeMeter(3.0f);
    // Made while the first HUD is still blinking: the state has to belong to each layer, because a
    // shared flag would tell the new one that its blink already runs.
    BattleUILayer* next = BattleUILayer::create();
    ASSERT_NE(next, nullptr);
    next->updateTimeMeter(5.0f);
    EXPECT_TRUE(next->isMeterBlinking());
}

TEST(BattleHudEffects, EachFlashHasItsOwnColourAndTheLevelShows) {
    Hud h;
    BattleUILayer* hud = h.hud();
    hud->playFadeEffect(eng::Color3B::white(), 0.1f);
    ASSERT_NE(hud->flashLayer(), nullptr);
    EXPECT_EQ(hud->flashLayer()->localZOrder(), 99);
    EXPECT_EQ(hud->flashLayer()->color(), eng::Color3B::white());
    // Comes before the first flash has ended, so the layer must take the new colour and not keep
    // the white one.
    hud->playFadeEffect(eng::Color3B{255, 0, 0}, 0.1f);
    EXPECT_EQ(hud->flashLayer()->color(), (eng::Color3B{255, 0, 0}));
    // Well past the 0.1 s of the flash, after which the layer must be hidden and not merely
    // transparent.
    h.seconds(0.3);
    EXPECT_FALSE(hud->flashLayer()->isVisible());

    EXPECT_EQ(h.text("TxtLevel"), std::to_string(h.hero()->level()));
    // Set to true first, so that the false after the call can only come from the level-up.
    GameContext::enableShader = true;
    hud->updateHeroLv(true);
    EXPECT_FALSE(GameContext::enableShader) << "off while the level-up plays";
    eng::Node* burst = nullptr;
    // The effect has no name here and is found by its z of 60 among the scene's children.
    for (eng::Node* child : h.scene->children())
        if (child->localZOrder() == 60) burst = child;
    ASSERT_NE(burst, nullptr);
    // Taken off early (the scene going), the switch comes back all the same.
    burst->removeFromParent();
    EXPECT_TRUE(GameContext::enableShader);
    // Played a second time and left alone, so both ways out are covered: the early removal above
    // and the normal end, which has 300 frames to come.
    hud->updateHeroLv(true);
    EXPECT_TRUE(h.until([] { return GameContext::enableShader; }, 300)) << "and at its end";
}

// ---- Buff icons --------------------------------------------------------------------------

TEST(BattleHudBuffs, IconsFollowTheHerosBuffsAndCloseUpWithinTenFrames) {
    Hud h;
    zib::ResourceManager& store = zib::ResourceManager::instance();
    for (int id : {1023, 1024, 2001}) {
        zib::BuffData* data = store.getBuffData(id);
        ASSERT_NE(data, nullptr) << id;
        // Writes into the stored record itself, so it must happen before the buffs are added: the
        // three get a picture and 1020 loses its own.
        data->icon1 = "Icon/buff_burn_s.png";
    }
    store.getBuffData(1020)->icon1.reset();
    zib::Player* hero = h.hero();
    for (int id : {1023, 1024, 2001, 1020})
        ASSERT_NE(zib::BuffManager::addBattleBuff(id, 1, hero, nullptr), nullptr) << id;
    eng::Node* row = h.hud()->buffRow();
    ASSERT_EQ(row->childCount(), 3u) << "the buff without an icon gets none";
    h.frames(1);
    std::vector<int> tags;
    // An icon's tag is the id of its buff, which ties the order in the row to the order in which
    // the buffs were added.
    for (eng::Node* icon : row->children()) tags.push_back(icon->tag());
    EXPECT_EQ(tags, (std::vector<int>{1023, 1024, 2001}));
    // The icons stand 30 points apart, so the third is at 2 * 30 = 60.
    EXPECT_FLOAT_EQ(row->getChildByTag(2001)->positionX(), 60.0f);

    // Taking out the middle one leaves a gap: 1023 stays at 0 while 2001 has to move from 60 to
    // 30, and ten frames are allowed for that.
    hero->removeBuff(1024, true);
    h.frames(10);
    ASSERT_EQ(row->childCount(), 2u);
    EXPECT_FLOAT_EQ(row->getChildByTag(1023)->positionX(), 0.0f);
    EXPECT_FLOAT_EQ(row->getChildByTag(2001)->positionX(), 30.0f);
    // A timed buff's shade grows as it runs out.
    auto* icon = dynamic_cast<zib::BuffSprite*>(row->getChildByTag(2001));
    ASSERT_NE(icon, nullptr);
    ASSERT_NE(icon->shade(), nullptr);
    h.seconds(1.0);
    EXPECT_GT(icon->shade()->percentage(), 0.0f);

    hero->removeAllBuff(false);
    EXPECT_EQ(row->childCount(), 0u);
    // The countdown has to end with the icons, so no work for the row is left pending.
    EXPECT_EQ(h.hud()->buffCountdown(), 0);
}

TEST(BattleHudBuffs, ASmallIconHasItsShadeAndAMissingPictureGivesNoIcon) {
    Hud h;
    auto& frames = eng::Engine::get().frames();
    // The picture must be in the frame cache first, or the creation below would fail for a reason
    // this test isn't about.
    ASSERT_NE(frames.find("Battle/enemy1.png"), nullptr);
    // 8 points wide: a disc of radius 2.
    zib::BuffSprite* small = zib::BuffSprite::createWithSpriteFrameName("Battle/enemy1.png");
    ASSERT_NE(small, nullptr);
    EXPECT_NE(small->shade(), nullptr);
    EXPECT_EQ(zib::BuffSprite::createWithSpriteFrameName("Icon/none.png"), nullptr);
    // Progress is a fraction and the shade a percentage: 2.0 is held at 100 and -1.0 at 0.
    small->setProgress(2.0f);
    EXPECT_FLOAT_EQ(small->shade()->percentage(), 100.0f);
    small->setProgress(-1.0f);
    EXPECT_FLOAT_EQ(small->shade()->percentage(), 0.0f);
    small->setText("");
    EXPECT_EQ(small->countLabel(), nullptr);
    small->setText("3");
    // The label is made when there is a text to show, so code that reads countLabel() has to
    // expect null before that.
    ASSERT_NE(small->countLabel(), nullptr);
    EXPECT_EQ(small->countLabel()->string(), "3");
}

// ---- The mini map ------------------------------------------------------------------------

TEST(BattleHudMiniMap, TheHeroMarkerSlidesNearTheEdgesAndMobsFarOffGetNone) {
    // A 4000-point map seen through an 800-point screen.
    EXPECT_FLOAT_EQ(zib::MiniMap::heroMarkerX(100, 800, 4000), 19.125f);
    // Half a screen is 400 points, and 800 points of world make 153 on the map. The mob is 800
    // ahead of the hero, so 19.125 + 153 = 172.125, given as the whole number 172.
    EXPECT_EQ(zib::MiniMap::mobMarkerX(19.125f, 900, 100, 800), 172);
    // Away from the edges the hero stays in the middle of the 306-point map: 306 / 2 = 153.
    EXPECT_FLOAT_EQ(zib::MiniMap::heroMarkerX(2000, 800, 4000), 153.0f);
    // 100 points before the right end mirrors the first case: 306 - 100 * 153 / 800 = 286.875.
    EXPECT_FLOAT_EQ(zib::MiniMap::heroMarkerX(3900, 800, 4000), 286.875f);
    EXPECT_EQ(zib::MiniMap::mobMarkerX(153.0f, 2000 + 880, 2000, 800), 321) << "past 306";

    Hud h;
    zib::MiniMap* map = h.hud()->miniMap();
    ASSERT_NE(map, nullptr);
    EXPECT_TRUE(map->isVisible());
    // 200 points ahead is 38.25 on the map and 1000 points is 191.25, so the first mob is meant to
    // be within the map and the second may fall past its end.
    zib::Mob* near = h.world()->genMob(1101, h.hero()->getPositionX() + 200, 95, 0, "", 1);
    zib::Mob* far = h.world()->genMob(1101, h.hero()->getPositionX() + 1000, 95, 0, "", 1);
    ASSERT_NE(near, nullptr);
    ASSERT_NE(far, nullptr);
    h.frames(2);
    const auto& markers = map->markers();
    // Asserted, because at() below throws when the kind has no entry.
    ASSERT_EQ(markers.count(zib::MiniMap::MOB_NORMAL), 1u);
    int shown = 0;
    // Counts the visible markers and not the size of the list, since a marker may be kept but
    // hidden.
    for (eng::Sprite* m : markers.at(zib::MiniMap::MOB_NORMAL)) shown += m->isVisible() ? 1 : 0;
    const float hero = map->heroMarker()->positionX();
    const int expect =
        zib::MiniMap::mobMarkerX(hero, near->getPositionX(), h.hero()->getPositionX(), 800);
    // The expected number follows the hero's marker: the far mob fits only while hero + 191.25 is
    // at most 306, that is up to about 114.
    EXPECT_EQ(shown, zib::MiniMap::mobMarkerX(hero, far->getPositionX(), h.hero()->getPositionX(),
                                              800) <= 306
                         ? 2
                         : 1);
    EXPECT_FLOAT_EQ(markers.at(zib::MiniMap::MOB_NORMAL)[0]->positionX(),
                    static_cast<float>(expect));
    // The boss bar takes the mini map's place.
    h.hud()->setBossHpVisible(true);
    EXPECT_FALSE(map->isVisible());
    h.hud()->setBossHpVisible(false);
    EXPECT_TRUE(map->isVisible());
}

// ---- The gift buttons --------------------------------------------------------------------

TEST(BattleHudButtons, AtHomeOnChannelZellTheFirstRewardTakesTheGiftButtonsPlace) {
    // The channel must be set before the HUD is built, as the buttons are laid out for it then. It
    // is a static, so it is put back straight after.
    GameContext::channelDes = "channel_zell";
    Hud h(999);
    GameContext::channelDes = "";
    BattleUILayer* hud = h.hud();
    ASSERT_NE(hud->root(), nullptr);
    auto at = [&](const char* name) { return h.find(name)->position(); };
    EXPECT_FALSE(h.find("BtnCard")->isVisible()) << "no month card on that channel";
    EXPECT_TRUE(h.find("BtnFirstGift")->isVisible());
    // The places are 60 points apart, going down from 340: the first reward has the top one and
    // the gift button moves to 280.
    EXPECT_EQ(at("BtnFirstGift"), eng::Vec2(760, 340));
    EXPECT_EQ(at("BtnGift"), eng::Vec2(760, 280));
    EXPECT_EQ(at("BtnSailGift"), eng::Vec2(760, 100));
    // Has its place although it is hidden, as the check further down shows.
    EXPECT_EQ(at("BtnAds"), eng::Vec2(760, 160));
    EXPECT_FALSE(h.find("BtnGrowGift")->isVisible());
    EXPECT_FALSE(h.find("BtnAds")->isVisible()) << "the advert gift only on brindo";
    EXPECT_FALSE(h.find("GrpCenterTop")->isVisible()) << "no pause button at home";
    EXPECT_EQ(hud->miniMap(), nullptr);
}

TEST(BattleHudButtons, ThePauseButtonOpensThePauseMenuUntilTheBattleIsComplete) {
    Hud h;
    eng::ui::Widget* stop = h.find("BtnStop");
    ASSERT_NE(stop, nullptr);
    EXPECT_TRUE(h.find("GrpCenterTop")->isVisible());
    // The widget's own tap point is used, so the test doesn't depend on where the layout puts the
    // button.
    const eng::Vec2 p = eng_testing::HeadlessApp::tapPoint(*stop);
    h.app.touchBegin(0, p.x, p.y);
    h.app.touchEnd(0, p.x, p.y);
    h.frames(2);
    // 23 is the tag of the pause menu on the panel layer, the same one the back key test looks
    // for.
    EXPECT_NE(GameContext::getPanelUILayer(false)->getChildByTag(23), nullptr);
}

TEST(BattleHudButtons, OnBrindoTheBackKeyPausesARunningBattleAndOnlyStopsTheKeyOnceComplete) {
    GameContext::channelDes = "brindo";
    Hud h;
    GameContext::channelDes = "";
    auto pausePanel = [] { return GameContext::getPanelUILayer(false)->getChildByTag(23); };
    // Only the release is sent, which is therefore enough to open the pause menu.
    h.app.keyRelease(eng::Key::Back);
    h.frames(2);
    ASSERT_NE(pausePanel(), nullptr);
    // Removed by hand, so that a menu found after the second key would have to be a new one.
    pausePanel()->removeFromParent();
    // Complete: the key goes no further (the scene would ask to quit) and
    // opens nothing.
    h.world()->battleState = zib::GameScene::COMPLETE;
    // Looks for the request in both the name and the arguments of each logged Java call; each
    // match adds 1, as the comparison gives a bool.
    auto quits = [&h] {
        size_t n = 0;
        for (const auto& e : h.app.javaLog().entries())
            n += (e.name + e.args).find("quitGame") != std::string::npos;
        return n;
    };
    // The count is compared with itself, so calls logged earlier in the run don't matter.
    const size_t before = quits();
    h.app.keyRelease(eng::Key::Back);
    h.frames(2);
    EXPECT_EQ(pausePanel(), nullptr);
    EXPECT_EQ(quits(), before) << "no quit request";
}

// ---- Bars --------------------------------------------------------------------------------

TEST(Bars, TheHpBarScalesAndTheProgressBarStoresItsPercentAtOnce) {
    Hud h;
    zib::HpBar* hp = zib::HpBar::createWithFile("Battle/mobHpBar.png", "Battle/mobBarBack.png");
    ASSERT_NE(hp, nullptr);
    hp->setStaticPercent(0);
    EXPECT_FLOAT_EQ(hp->getBar()->scaleX(), 0.0f);
    // Only the filled part is scaled; the picture behind keeps its full width at 0 %.
    EXPECT_FLOAT_EQ(hp->getBack()->scaleX(), 1.0f);
    hp->setStaticPercent(100);
    EXPECT_FLOAT_EQ(hp->getBar()->scaleX(), 1.0f);

    zib::ProgressBar* bar =
        zib::ProgressBar::createWithFile("Battle/hp1.png", "", zib::ProgressBar::RIGHT, 1.0f);
    ASSERT_NE(bar, nullptr);
    EXPECT_EQ(bar->back(), nullptr);
    // The midpoint on the right edge with a change in x only: a RIGHT bar keeps its right end and
    // grows or shrinks on the left.
    EXPECT_EQ(bar->bar()->midpoint(), eng::Vec2(1, 0));
    EXPECT_EQ(bar->bar()->barChangeRate(), eng::Vec2(1, 0));
    // The animated percent runs as an action, so the bar has to be on the running scene.
    h.scene->addChild(bar, 50);
    bar->setActionPercent(40);
    h.seconds(0.5);
    bar->setActionPercent(80);
    // percent() gives the target at once, while the drawn bar is still on its way, so game logic
    // must not read the drawn value.
    EXPECT_FLOAT_EQ(bar->percent(), 80.0f);
    const float midway = bar->bar()->percentage();
    EXPECT_GT(midway, 40.0f);
    EXPECT_LT(midway, 100.0f);
    // Just over the 1.0 s given at creation, counted from the second call, which has replaced the
    // first.
    h.seconds(1.1);
    EXPECT_FLOAT_EQ(bar->bar()->percentage(), 80.0f);

    zib::ProgressBar* colour = zib::ProgressBar::createWithColor(
        {200, 40, 40, 255}, 60, 6, "Battle/back7.png", zib::ProgressBar::LEFT, 1.0f, {3, 2});
    ASSERT_NE(colour, nullptr);
    EXPECT_NE(colour->back(), nullptr);
    // The last argument moves the fill within its back picture, here by 3 and 2 points.
    EXPECT_EQ(colour->bar()->position(), eng::Vec2(3, 2));
    colour->setStaticPercent(25);
    // No time passes between the two lines: a static percent is drawn without the animation.
    EXPECT_FLOAT_EQ(colour->bar()->percentage(), 25.0f);
    EXPECT_EQ(zib::ProgressBar::createWithFile("Battle/none.png", "", 0, 1.0f), nullptr);
}

}  // namespace
