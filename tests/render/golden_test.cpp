// Golden pictures: scenes drawn by the back end and compared with the PNGs
// under tests/render/golden, a few pixels off by a little allowed (the
// software rasteriser rounds differently across versions).
// ZIB_UPDATE_GOLDEN=1 (scripts/update_golden.sh) writes them anew.
#include <gtest/gtest.h>

#include <array>
#include <chrono>
#include <memory>
#include <string>
#include <thread>

#include "account/global_info.h"
#include "app/data_loading_scene.h"
#include "app/game_application.h"
#include "app/game_context.h"
#include "app/menu_scene.h"
#include "data/resource_manager.h"
#include "data/shop_data.h"
#include "engine/core/engine.h"
#include "engine/core/scene.h"
#include "engine/java/bridge.h"
#include "engine/net/fake_transport.h"
#include "engine/net/http_client.h"
#include "engine/nodes/clip.h"
#include "engine/nodes/label.h"
#include "engine/nodes/nine_slice.h"
#include "engine/nodes/shape.h"
#include "engine/nodes/sprite.h"
#include "engine/render/frame_store.h"
#include "engine/render/render_target.h"
#include "engine/render/shader.h"
#include "engine/render/texture.h"
#include "engine/testing/headless_app.h"
#include "engine/ui/image.h"
#include "engine/ui/panel.h"
#include "engine/ui/text.h"
#include "gui/ad_notice_layer.h"
#include "gui/battle_ui_layer.h"
#include "gui/talk_dialog.h"
#include "hero/char_info.h"
#include "host/java/simulated_java_side.h"
#include "items/bag_mgr.h"
#include "items/bagua_item.h"
#include "items/bagua_mgr.h"
#include "meta/justice_manager.h"
#include "meta/mail_manager.h"
#include "platform/net_time.h"
#include "platform/platform_interface.h"
#include "platform/server_config.h"
#include "render/support/pictures.h"
#include "save/data_center.h"
#include "screens/hero/forge_panel.h"
#include "screens/hero/hero_skill_panel.h"
#include "screens/hero/pet_prop_panel.h"
#include "screens/meta/mail_panel.h"
#include "screens/meta/world_map_panel.h"
#include "unit/magic_weapon_manager.h"
#include "unit/pet_mgr.h"
#include "world/battle_scene.h"
#include "world/game_scene.h"

namespace {

eng_testing::HeadlessOptions options(std::shared_ptr<eng::GlesBackend> backend, int w, int h,
                                     const std::string& content = {}) {
    eng_testing::HeadlessOptions o;
    o.width = w;
    o.height = h;
    o.content = content;
    o.renderBackend = std::move(backend);
    return o;
}

// A picture of w x h pixels from a colour function (y from the top).
eng::Texture* picture(int w, int h, const std::function<pictures::Rgba(int, int)>& colour) {
    std::vector<uint8_t> px;
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            pictures::Rgba c = colour(x, y);
            px.insert(px.end(), {c.r, c.g, c.b, c.a});
        }
    eng::Image img;
    img.initWithRgba(w, h, std::move(px));
    return eng::Texture::createWithImage(img);
}

// A warm gradient with a light ring, so effects show.
eng::Texture* ringPicture(int size) {
    return picture(size, size, [size](int x, int y) {
        const float fx = static_cast<float>(x) / size, fy = static_cast<float>(y) / size;
        const float dx = fx - 0.5f, dy = fy - 0.5f, r = std::sqrt(dx * dx + dy * dy);
        if (r > 0.5f) return pictures::Rgba{0, 0, 0, 0};
        const bool ring = r > 0.35f && r < 0.45f;
        return ring ? pictures::Rgba{250, 240, 200, 255}
                    : pictures::Rgba{static_cast<uint8_t>(80 + 150 * fx), 60,
                                     static_cast<uint8_t>(200 - 150 * fy), 255};
    });
}

// The game launched from start-up over the app, with the simulated Java
// side and the teardown a game run needs.
void launchGame(eng_testing::HeadlessApp& app) {
    app.onTeardown([] {
        zib::GameContext::shutdown();
        zib::PlatformInterface::forget();
    });
    app.engine().java().setJavaSide(std::make_shared<host::SimulatedJavaSide>());
    ASSERT_TRUE(app.launch(createGameApplication()));
    if (auto* loading = dynamic_cast<zib::DataLoadingScene*>(app.engine().pendingScene()))
        loading->waitForWorker();
}

// Whether the named scene runs with no transition or scene change pending.
bool sceneInPlace(eng_testing::HeadlessApp& app, const char* name) {
    eng::Scene* s = app.runningScene();
    return s && s->name() == name && !app.engine().isTransitionRunning() &&
           !app.engine().pendingScene();
}

// From start-up to the menu of a new archive 1, settled: the title once its
// animation has flown in, a tap on the start area, the archive, then no
// opening story.
void openNewArchiveMenu(eng_testing::HeadlessApp& app) {
    ASSERT_NO_FATAL_FAILURE(launchGame(app));
    auto inPlace = [&](const char* name) { return sceneInPlace(app, name); };
    ASSERT_TRUE(app.runUntil([&] { return inPlace("WelcomeScene"); }, 1200));
    app.step(70);
    ASSERT_TRUE(app.tapNode("startArea"));
    app.step(30);
    ASSERT_TRUE(app.tapNode("GrpSave1"));
    app.step(2);
    ASSERT_TRUE(app.tapNode("Grp2/BtnCancel"));
    ASSERT_TRUE(app.runUntil([&] { return inPlace("MenuScene"); }, 1200));
    app.step(40);
}

// The game from start-up: the title once its animation has flown in, the
// archive screen after a tap on the start area, the menu of a new archive 1
// (two taps: the archive, then no opening story), the leaderboard opened
// over it, and the main shop over the menu.
TEST(Golden, TitleArchiveScreenMenuLeaderboardAndShop) {
    auto backend = pictures::backend();
    ASSERT_TRUE(backend);
    eng_testing::HeadlessApp app(options(backend, 800, 480, ZIB_CONTENT_DIR));
    ASSERT_NO_FATAL_FAILURE(launchGame(app));
    auto inPlace = [&](const char* name) { return sceneInPlace(app, name); };
    ASSERT_TRUE(app.runUntil([&] { return inPlace("WelcomeScene"); }, 1200));
    app.step(70);  // the title has flown in (1.2 s)
    EXPECT_TRUE(pictures::matchesGolden(backend->readScreen(), "title"));

    ASSERT_TRUE(app.tapNode("startArea"));
    app.step(30);
    ASSERT_NE(app.findNode("GrpSave1"), nullptr);
    EXPECT_TRUE(pictures::matchesGolden(backend->readScreen(), "archive"));

    ASSERT_TRUE(app.tapNode("GrpSave1"));
    app.step(2);
    ASSERT_TRUE(app.tapNode("Grp2/BtnCancel"));
    ASSERT_TRUE(app.runUntil([&] { return inPlace("MenuScene"); }, 1200));
    app.step(40);  // past the menu's fade-in
    EXPECT_TRUE(pictures::matchesGolden(backend->readScreen(), "menu"));

    // The leaderboard over the menu: a first visit asks for the hero's name
    // over the empty board (the test has no game server to rank it).
    ASSERT_NE(zib::GameContext::openPanel(20, "", -1, nullptr, true), nullptr);
    app.step(40);
    ASSERT_NE(app.findNode("RankPanel/Grp1/BtnOk"), nullptr);
    EXPECT_TRUE(pictures::matchesGolden(backend->readScreen(), "leaderboard"));

    // The main shop over the menu, on its diamond tab.
    app.findNode("RankPanel")->removeFromParent();
    ASSERT_NE(zib::GameContext::openPanel(21, "2", -1, nullptr, true), nullptr);
    app.step(40);
    ASSERT_NE(app.findNode("GrpPosition3/BtnBuy"), nullptr);
    EXPECT_TRUE(pictures::matchesGolden(backend->readScreen(), "shop"));
}

// The hero screen on its attributes tab over the menu of a new archive 1,
// once it has slid in.
TEST(Golden, HeroScreenAttributesTab) {
    auto backend = pictures::backend();
    ASSERT_TRUE(backend);
    eng_testing::HeadlessApp app(options(backend, 800, 480, ZIB_CONTENT_DIR));
    ASSERT_NO_FATAL_FAILURE(openNewArchiveMenu(app));
    ASSERT_NE(zib::GameContext::openPanel(1, "0", -1, nullptr, true), nullptr);
    app.step(60);  // the attributes slide in (0.4 s) and the frame's mask lifts
    ASSERT_NE(app.findNode("HeroPropPanel/GrpRightProp"), nullptr);
    EXPECT_TRUE(pictures::matchesGolden(backend->readScreen(), "hero_prop"));
}

// The skill screen on the detail of the first book over the menu of a new
// archive 1: the book strip, the texts, the prices, the equip button and the
// hero acting the skill out.
TEST(Golden, SkillScreenDetail) {
    auto backend = pictures::backend();
    ASSERT_TRUE(backend);
    eng_testing::HeadlessApp app(options(backend, 800, 480, ZIB_CONTENT_DIR));
    ASSERT_NO_FATAL_FAILURE(openNewArchiveMenu(app));
    ASSERT_NE(zib::GameContext::openPanel(2, "", -1, nullptr, true), nullptr);
    app.step(70);  // the frame's mask lifts after a second
    ASSERT_TRUE(app.tapNode("HeroSkillPanel/Book600015"));
    app.step(20);
    ASSERT_NE(zib::GameContext::heroSkillPanel, nullptr);
    ASSERT_EQ(zib::GameContext::heroSkillPanel->currentSubPanel(), 1);
    EXPECT_TRUE(pictures::matchesGolden(backend->readScreen(), "skill_detail"));
}

// The first battle of chapter 1 with its controls (the fixed joystick, the
// attack, jump and dash buttons) once the hero has landed, before the first
// wave comes in.
TEST(Golden, ABattleWithItsControls) {
    auto backend = pictures::backend();
    ASSERT_TRUE(backend);
    eng_testing::HeadlessApp app(options(backend, 800, 480, ZIB_CONTENT_DIR));
    ASSERT_NO_FATAL_FAILURE(openNewArchiveMenu(app));
    auto inPlace = [&](const char* name) { return sceneInPlace(app, name); };
    ASSERT_TRUE(zib::GameContext::switchToBattleScene(1001, true, false, 0, false));
    ASSERT_TRUE(app.runUntil([&] { return inPlace("BattleScene"); }, 1200));
    app.step(40);  // the entry cover has faded and the hero stands
    ASSERT_NE(app.findNode("InputLayer/BtnAttack"), nullptr);
    ASSERT_NE(app.findNode("InputLayer/JoystickPad"), nullptr);
    EXPECT_TRUE(pictures::matchesGolden(backend->readScreen(), "battle_controls"));
}

// The world map of a new archive 1 with chapter 1's entrance shown by a tap
// on its tower, and a chapter's announcement over it, grown to its size.
TEST(Golden, WorldMapEntranceAndAnnouncement) {
    auto backend = pictures::backend();
    ASSERT_TRUE(backend);
    eng_testing::HeadlessApp app(options(backend, 800, 480, ZIB_CONTENT_DIR));
    ASSERT_NO_FATAL_FAILURE(openNewArchiveMenu(app));
    ASSERT_TRUE(app.tapNode("WorldMapPanel/Grp1/Btn1"));
    app.step(10);
    ASSERT_NE(app.findNode("Grp1/WorldMapEntrance/BtnEnter"), nullptr);
    zib::MenuScene* menu = zib::GameContext::getMenuScene();
    ASSERT_NE(menu, nullptr);
    ASSERT_NE(menu->getWorldMapPanel(), nullptr);
    menu->getWorldMapPanel()->popPrompt(2, "", "");
    app.step(30);
    EXPECT_TRUE(pictures::matchesGolden(backend->readScreen(), "world_map"));
}

// The battle HUD over the first battle: the hero's portrait, level, bar and
// pips at the top left, a boss of 35,000 hit points (four bars, the top one
// half full, the next one's colour behind it) and the pause button at the
// top (the mini map gives way to it), the forest's glow around the hero.
TEST(Golden, TheBattleHudWithABossBar) {
    auto backend = pictures::backend();
    ASSERT_TRUE(backend);
    eng_testing::HeadlessApp app(options(backend, 800, 480, ZIB_CONTENT_DIR));
    ASSERT_NO_FATAL_FAILURE(openNewArchiveMenu(app));
    auto inPlace = [&](const char* name) { return sceneInPlace(app, name); };
    ASSERT_TRUE(zib::GameContext::switchToBattleScene(1001, true, false, 0, false));
    ASSERT_TRUE(app.runUntil([&] { return inPlace("BattleScene"); }, 1200));
    app.step(40);
    zib::BattleUILayer* hud = zib::GameContext::battleScene->getBattleUILayer();
    ASSERT_NE(hud, nullptr);
    ASSERT_NE(hud->root(), nullptr);
    hud->setBossHpVisible(true);
    hud->setBossHp(35000, 35000, 35000, "Taotie", "", true);
    app.step(2);
    EXPECT_TRUE(pictures::matchesGolden(backend->readScreen(), "battle_hud"));
}

// The low-hit-point warning over the first battle: the red picture in the
// four corners of the screen, mirrored, as its blinking starts.
TEST(Golden, TheLowHitPointWarningOverlay) {
    auto backend = pictures::backend();
    ASSERT_TRUE(backend);
    eng_testing::HeadlessApp app(options(backend, 800, 480, ZIB_CONTENT_DIR));
    ASSERT_NO_FATAL_FAILURE(openNewArchiveMenu(app));
    auto inPlace = [&](const char* name) { return sceneInPlace(app, name); };
    ASSERT_TRUE(zib::GameContext::switchToBattleScene(1001, true, false, 0, false));
    ASSERT_TRUE(app.runUntil([&] { return inPlace("BattleScene"); }, 1200));
    app.step(40);
    zib::GameScene* world = zib::GameContext::battleScene->getGameScene();
    ASSERT_NE(world, nullptr);
    world->enableWarning(true);
    ASSERT_NE(zib::GameContext::battleScene->getWarningOverlay(), nullptr);
    app.step(2);
    EXPECT_TRUE(pictures::matchesGolden(backend->readScreen(), "warning_overlay"));
}

// The treasure lottery over the menu of a new archive 1: the three boxes at
// rest with their offers, once the frame's mask has lifted.
TEST(Golden, TreasureLottery) {
    auto backend = pictures::backend();
    ASSERT_TRUE(backend);
    eng_testing::HeadlessApp app(options(backend, 800, 480, ZIB_CONTENT_DIR));
    ASSERT_NO_FATAL_FAILURE(openNewArchiveMenu(app));
    ASSERT_NE(zib::GameContext::openPanel(18, "", -1, nullptr, true), nullptr);
    app.step(60);
    ASSERT_NE(app.findNode("GrpTreasure2/BtnBuy10"), nullptr);
    EXPECT_TRUE(pictures::matchesGolden(backend->readScreen(), "treasure"));
}

// The chapter screen of chapter 1 over the menu of a new archive 1: level
// 1001 cleared with the best grade and 1002 with the next, so the arrow
// stands over 1003; the chest of scene 10012 taken, the other still closed
// to the player.
TEST(Golden, TheChapterScreen) {
    auto backend = pictures::backend();
    ASSERT_TRUE(backend);
    eng_testing::HeadlessApp app(options(backend, 800, 480, ZIB_CONTENT_DIR));
    ASSERT_NO_FATAL_FAILURE(openNewArchiveMenu(app));
    zib::GlobalInfo* account = zib::GameContext::globalInfo;
    ASSERT_NE(account, nullptr);
    account->updateLevelRecord(1001, 0, 300, 1, 30);
    account->updateLevelRecord(1002, 1, 250, 1, 30);
    account->setRewardScene(10012);
    ASSERT_NE(zib::GameContext::openPanel(12, "1", -1, nullptr, true), nullptr);
    app.step(30);
    ASSERT_NE(app.findNode("ChooseChapterPanel/jian"), nullptr);
    EXPECT_TRUE(pictures::matchesGolden(backend->readScreen(), "chapter_screen"));
}

// The chivalry quests over the menu of a new archive 1: quest 1001 selected,
// its step 2 reached with step 1's reward taken, so the row says a reward
// waits, two thresholds are red, box 1 is grey under its taken cover, box 2
// can be taken and box 3 is locked.
TEST(Golden, TheChivalryQuests) {
    auto backend = pictures::backend();
    ASSERT_TRUE(backend);
    eng_testing::HeadlessApp app(options(backend, 800, 480, ZIB_CONTENT_DIR));
    ASSERT_NO_FATAL_FAILURE(openNewArchiveMenu(app));
    zib::JusticeManager* quests = zib::JusticeManager::getInstance();
    quests->reset();
    zib::JusticeRecordData& rec = quests->getJusticeDataById(1001);
    rec.id = 1001;
    rec.level = 2;
    rec.rewards[1] = 1;
    ASSERT_NE(zib::GameContext::openPanel(9, "", -1, nullptr, true), nullptr);
    app.step(30);
    ASSERT_NE(app.findNode("JusticePanel/Quest1001"), nullptr);
    EXPECT_TRUE(pictures::matchesGolden(backend->readScreen(), "justice"));
    quests->reset();
}

// A talk dialog over the menu of a new archive 1, as a plot shows it: the
// hero's portrait slid in from the left, his gold name, two lines revealed
// (the second with a red word) and the arrow that asks for the touch.
TEST(Golden, ATalkDialogWithItsPortraitAndText) {
    auto backend = pictures::backend();
    ASSERT_TRUE(backend);
    eng_testing::HeadlessApp app(options(backend, 800, 480, ZIB_CONTENT_DIR));
    ASSERT_NO_FATAL_FAILURE(openNewArchiveMenu(app));
    zib::TalkDialog* dialog = zib::TalkDialog::create("");
    ASSERT_NE(dialog, nullptr);
    dialog->setPosition(400, 50);
    app.runningScene()->addChild(dialog, 100);
    dialog->show(-1, "The camp is behind us.\nWolves were seen on the road: #rstay close#.", "Hero",
                 "hero", 1.0f, nullptr);
    app.step(200);
    ASSERT_TRUE(dialog->arrow()->isVisible());
    EXPECT_TRUE(pictures::matchesGolden(backend->readScreen(), "talk_dialog"));
}

// The daily gift panel on its sign-in tab over the menu of a new archive 1,
// the server clock answering: day 1 to take, days 2 to 7 grey.
TEST(Golden, DailyGiftSignInTab) {
    auto backend = pictures::backend();
    ASSERT_TRUE(backend);
    eng_testing::HeadlessApp app(options(backend, 800, 480, ZIB_CONTENT_DIR));
    ASSERT_NO_FATAL_FAILURE(openNewArchiveMenu(app));
    auto* http = dynamic_cast<eng::net::FakeTransport*>(app.engine().http().transport());
    ASSERT_NE(http, nullptr);
    ASSERT_TRUE(zib::ServerConfig::current().setHost("http://127.0.0.1:9"));
    http->reply(eng::net::HttpMethod::Get, zib::NetTime::kPath, 200, "1728000000");
    ASSERT_NE(zib::GameContext::openPanel(28, "", -1, nullptr, true), nullptr);
    app.step(40);
    ASSERT_NE(app.findNode("DailyPanel/Grpqiandao/RewardList"), nullptr);
    EXPECT_TRUE(pictures::matchesGolden(backend->readScreen(), "daily"));
    zib::ServerConfig::current() = {};
}

// A sprite drawn with one of the game's own programs, and its uniforms.
TEST(Golden, ASpriteWithTheGamesFireProgram) {
    auto backend = pictures::backend();
    ASSERT_TRUE(backend);
    eng_testing::HeadlessApp app(options(backend, 320, 160, ZIB_CONTENT_DIR));
    auto* scene = eng::Scene::create();
    eng::ShaderProgram* fire =
        eng::ShaderProgram::createFromFiles("shader/FireShader.vsh", "shader/FireShader.fsh");
    ASSERT_TRUE(fire);
    eng::ShaderProgram* gray =
        eng::ShaderProgram::createFromFiles("shader/flash.vsh", "shader/gray.fsh");
    ASSERT_TRUE(gray);
    eng::Texture* ring = ringPicture(128);
    struct Placed {
        eng::ShaderProgram* program;
        float x;
    } placed[] = {{nullptr, 60}, {fire, 160}, {gray, 260}};
    for (const auto& p : placed) {
        auto* s = eng::Sprite::createWithTexture(ring);
        s->setScale(0.7f);
        s->setPosition(p.x, 80);
        if (p.program) {
            s->setProgram(p.program);
            if (p.program == fire) s->programState()->setUniformFloat("time", 0.25f);
        }
        scene->addChild(s);
    }
    app.engine().replaceScene(scene);
    app.step();
    EXPECT_TRUE(pictures::matchesGolden(backend->readScreen(), "shader_sprite"));
    EXPECT_TRUE(backend->failedPrograms().empty());
}

// A clipping panel whose content overflows it, and a nine-slice picture
// stretched with its corners kept.
TEST(Golden, AClippedPanelAndANineSliceImage) {
    auto backend = pictures::backend();
    ASSERT_TRUE(backend);
    eng_testing::HeadlessApp app(options(backend, 400, 200));
    auto* scene = eng::Scene::create();

    auto* panel = eng::ui::Panel::create();
    panel->setContentSize({160, 120});
    panel->setPosition(20, 40);
    panel->setBackGroundColorType(eng::ui::BackgroundColorType::Solid);
    panel->setBackGroundColor({40, 60, 110});
    panel->setClippingEnabled(true);
    auto* text = eng::ui::Text::create("Clipped text 裁剪", "Arial", 30);
    text->setPosition({80, 60});
    panel->addChild(text);
    auto* ring = eng::Sprite::createWithTexture(ringPicture(128));
    ring->setPosition(150, 20);  // mostly outside the panel
    panel->addChild(ring);
    scene->addChild(panel);

    // A 30x30 frame: 10-pixel light border caps around a dark middle.
    eng::Texture* framePic = picture(30, 30, [](int x, int y) {
        const bool edge = x < 3 || y < 3 || x >= 27 || y >= 27;
        const bool cap = x < 10 || y < 10 || x >= 20 || y >= 20;
        if (edge) return pictures::Rgba{240, 200, 90, 255};
        return cap ? pictures::Rgba{150, 90, 40, 255} : pictures::Rgba{60, 40, 30, 255};
    });
    app.engine().frames().addFrame(eng::SpriteFrame::create(framePic, {0, 0, 30, 30}),
                                   "test/frame.png");
    auto* image = eng::ui::Image::create("test/frame.png", eng::ui::ResType::Frame);
    ASSERT_TRUE(image);
    image->setScale9Enabled(true);
    image->setCapInsets({10, 10, 10, 10});
    image->setContentSize({170, 90});
    image->setPosition({300, 100});
    scene->addChild(image);

    app.engine().replaceScene(scene);
    app.step();
    EXPECT_TRUE(pictures::matchesGolden(backend->readScreen(), "clip_nine_slice"));
}

// A render target drawn into once, shown through its sprite rotated and
// scaled, beside a plain sprite of its texture (upside down).
TEST(Golden, ARenderTargetsSprite) {
    auto backend = pictures::backend();
    ASSERT_TRUE(backend);
    eng_testing::HeadlessApp app(options(backend, 320, 160));
    auto* scene = eng::Scene::create();
    auto* target = eng::RenderTarget::create(100, 100);
    ASSERT_TRUE(target);
    auto* shape = eng::ShapeNode::create();
    shape->drawSolidRect({0, 50}, {100, 100}, eng::Color4F(0.9f, 0.3f, 0.2f, 1));
    shape->drawSolidRect({0, 0}, {50, 50}, eng::Color4F(0.2f, 0.5f, 0.9f, 1));
    auto* label = eng::Label::createWithSystemFont("UP", "Arial", 24);
    label->setPosition(50, 75);
    eng::RefPtr<eng::Node> keepShape = shape, keepLabel = label;
    target->beginWithClear({0.1f, 0.1f, 0.1f, 1});
    target->visitInto(shape);
    target->visitInto(label);
    target->end();
    eng::Sprite* shown = target->sprite();
    shown->setPosition(80, 80);
    shown->setRotation(15);
    shown->setScale(1.2f);
    eng::RefPtr<eng::Sprite> keepShown = shown;
    scene->addChild(shown);
    auto* plain = eng::Sprite::createWithTexture(target->texture());
    plain->setPosition(240, 80);
    scene->addChild(plain);
    eng::RefPtr<eng::RenderTarget> keepTarget = target;
    app.engine().replaceScene(scene);
    app.step();
    EXPECT_TRUE(pictures::matchesGolden(backend->readScreen(), "render_target"));
}

// The equipment workshop on its strengthen tab over the menu of a new
// archive 1, with a sabre and an amulet worn and the amulet's position
// strengthened once: the six positions, the selected sabre large, its level,
// cost and attack now and after one more level.
TEST(Golden, EquipmentWorkshopStrengthenTab) {
    auto backend = pictures::backend();
    ASSERT_TRUE(backend);
    eng_testing::HeadlessApp app(options(backend, 800, 480, ZIB_CONTENT_DIR));
    ASSERT_NO_FATAL_FAILURE(openNewArchiveMenu(app));
    zib::BagMgr* bags = zib::BagMgr::instance();
    for (int id : {101001, 106001}) {
        const int slotId = bags->addItem(id, 1);
        ASSERT_TRUE(bags->placeEquip(bags->getSlotById(id, slotId)));
    }
    bags->getMatchEquipSlot(5)->setStrengthLevel(2);
    app.step(240);  // the power roll of the new equipment is gone
    ASSERT_NE(zib::GameContext::openPanel(17, "", -1, nullptr, true), nullptr);
    app.step(40);
    ASSERT_NE(app.findNode("EquipStrengthenPanel/GrpStrengthen/BtnStrengthen"), nullptr);
    EXPECT_TRUE(pictures::matchesGolden(backend->readScreen(), "equip_strengthen"));
}

// The pet list over the menu of a new archive 1 with three pets: the rows
// strongest first, the first selected with its figure, numbers, talents and
// the price of its next level.
TEST(Golden, PetList) {
    auto backend = pictures::backend();
    ASSERT_TRUE(backend);
    eng_testing::HeadlessApp app(options(backend, 800, 480, ZIB_CONTENT_DIR));
    app.onTeardown([] {
        zib::ResourceManager::instance().releaseSkelData("pet_bali");
        zib::ResourceManager::instance().releaseAtlasData("pet_bali.atlas");
    });
    ASSERT_NO_FATAL_FAILURE(openNewArchiveMenu(app));
    zib::PetMgr* pets = zib::PetMgr::instance();
    struct Made {
        int tempId;
        zib::PetTrainPropData props;
        std::vector<zib::PetTalent> talents;
    };
    for (const Made& m :
         {Made{500013, {120, 60, 900, 8}, {{0, 4}, {1, 2}}},
          Made{500101, {40, 20, 300, 2}, {{3, 1}}}, Made{500029, {30, 90, 700, 1}, {{0, 2}}}}) {
        zib::PetSlot* pet = pets->genPet(m.tempId);
        ASSERT_NE(pet, nullptr);
        pet->trainProps = m.props;
        pet->talents = m.talents;
        pet->growth = 1.25f;
    }
    zib::BagMgr::instance()->addItem(zib::PetMgr::SOUL_ITEM, 12);
    app.step(240);  // the power roll is gone
    ASSERT_NE(zib::GameContext::openPanel(3, "", -1, nullptr, true), nullptr);
    app.step(40);
    ASSERT_NE(app.findNode("PetPropPanel/Petlist"), nullptr);
    EXPECT_TRUE(pictures::matchesGolden(backend->readScreen(), "pet_list"));
}

// Chapter 1's pet expedition under way over the menu of a new archive 1:
// two pets in the first places on the run, the chance, the time left, the
// cancel button, the exploring sign and the reward preview.
TEST(Golden, PetExpedition) {
    auto backend = pictures::backend();
    ASSERT_TRUE(backend);
    eng_testing::HeadlessApp app(options(backend, 800, 480, ZIB_CONTENT_DIR));
    app.onTeardown([] {
        zib::ResourceManager& store = zib::ResourceManager::instance();
        for (const char* name : {"pet_bali", "explore"}) {
            store.releaseSkelData(name);
            store.releaseAtlasData(std::string(name) + ".atlas");
        }
    });
    ASSERT_NO_FATAL_FAILURE(openNewArchiveMenu(app));
    zib::PetMgr* pets = zib::PetMgr::instance();
    for (const auto& [tempId, value] : {std::pair{500013, 4}, std::pair{500101, 2}}) {
        zib::PetSlot* pet = pets->genPet(tempId);
        ASSERT_NE(pet, nullptr);
        pet->talents = {{zib::PetTalent::DISCOVER, value}};
        pets->addDiscoverPet(1, pet->id);
    }
    app.step(240);  // the power roll is gone
    zib::NetTime::serverTime = 1800000000;
    zib::NetTime::startClock = app.engine().clock().monotonicMillis();
    ASSERT_TRUE(pets->discover(1));
    ASSERT_NE(zib::GameContext::openPanel(27, "1", -1, nullptr, true), nullptr);
    app.step(40);
    ASSERT_NE(app.findNode("PetDiscoveryPanel/BtnQuxiao"), nullptr);
    EXPECT_TRUE(pictures::matchesGolden(backend->readScreen(), "pet_expedition"));
}

// The bagua board of the first board over the menu of a new archive 1: all
// eight places worn (the spirit in the middle with its glow), the totals with
// the suit's bonuses, and the bag pieces of the board in the list.
TEST(Golden, BaguaBoardComplete) {
    auto backend = pictures::backend();
    ASSERT_TRUE(backend);
    eng_testing::HeadlessApp app(options(backend, 800, 480, ZIB_CONTENT_DIR));
    ASSERT_NO_FATAL_FAILURE(openNewArchiveMenu(app));
    zib::BaguaMgr* bagua = zib::BaguaMgr::instance();
    bagua->setCurrentTitle(0);
    const std::array<std::string, 6> props{"1|12|3", "2|8|4", "3|60|5", "0|0|0", "0|0|0", "0|0|0"};
    auto give = [&](int id) {
        zib::Slot* slot = bagua->getBag()->getSlotById(bagua->addPiece(id, false));
        if (zib::BaguaItem* piece = slot ? zib::Item::toBaguaItem(slot->getItem()) : nullptr)
            for (int n = 1; n <= 6; ++n) piece->setProp(n, props[static_cast<size_t>(n - 1)]);
        return slot;
    };
    for (int pos = 1; pos <= 8; ++pos) ASSERT_TRUE(bagua->placePiece(give(600104 + 10 * pos)));
    bagua->resetLastPlacedPos();
    for (int id : {600115, 600125, 600113, 600121}) ASSERT_NE(give(id), nullptr);
    bagua->updateInfo();
    app.step(240);  // the power roll of the worn pieces is gone
    ASSERT_NE(zib::GameContext::openPanel(4, "", -1, nullptr, true), nullptr);
    app.step(70);  // the frame's mask lifts after a second
    ASSERT_NE(app.findNode("BaguaPanel/GrpSlotBaGua8"), nullptr);
    EXPECT_TRUE(pictures::matchesGolden(backend->readScreen(), "bagua_board"));
}

// The trial door over the menu of a new archive 1 with trials 91 and 92
// cleared: rows 1-3 open, the third selected with its enter button, the
// Wealth Charm's first piece shown in row 1, the locked rows grey.
TEST(Golden, TheTrialDoor) {
    auto backend = pictures::backend();
    ASSERT_TRUE(backend);
    eng_testing::HeadlessApp app(options(backend, 800, 480, ZIB_CONTENT_DIR));
    ASSERT_NO_FATAL_FAILURE(openNewArchiveMenu(app));
    for (int level : {91, 92})
        zib::GameContext::globalInfo->updateLevelRecord(level, 1, 100, 1, 90.0f);
    zib::MagicWeaponManager::instance()->addMagicWeaponPiece(200101);
    ASSERT_NE(zib::GameContext::openPanel(37, "", -1, nullptr, true), nullptr);
    app.step(30);
    ASSERT_NE(app.findNode("TrialDoorPanel/GrpLevel3/BtnEnter"), nullptr);
    EXPECT_TRUE(pictures::matchesGolden(backend->readScreen(), "trial_door"));
}

// The magic-weapon screen over the menu of a new archive 1 owning the Wealth
// Charm at level 4 with 100 experience and 1200 points more: the charm in
// the middle with its ring, the Beast Bell and the Star Lantern (locked) on
// the sides, the charm's lines, level, properties and level-up buttons.
TEST(Golden, TheMagicWeaponScreen) {
    auto backend = pictures::backend();
    ASSERT_TRUE(backend);
    eng_testing::HeadlessApp app(options(backend, 800, 480, ZIB_CONTENT_DIR));
    ASSERT_NO_FATAL_FAILURE(openNewArchiveMenu(app));
    zib::MagicWeapon* charm = zib::MagicWeaponManager::instance()->addMagicWeaponReal(1001);
    ASSERT_NE(charm, nullptr);
    charm->level = 4;
    charm->exp = 100;
    charm->updateProp(false, false);
    zib::GameContext::globalInfo->addMagicWeaponScore(1200);
    ASSERT_NE(zib::GameContext::openPanel(38, "", -1, nullptr, true), nullptr);
    app.step(90);
    ASSERT_NE(app.findNode("MagicWeaponPanel/GrpLevelUp/BtnLevelUp1"), nullptr);
    EXPECT_TRUE(pictures::matchesGolden(backend->readScreen(), "magic_weapon"));
    zib::MagicWeaponManager::instance()->clear();
}

// The six-paths tower over the menu of a new archive 1 on floor 13 (the
// third platform of the second group), best floor 25, the server day known
// and one sweep ticket held.
TEST(Golden, TheSixPathsTower) {
    auto backend = pictures::backend();
    ASSERT_TRUE(backend);
    eng_testing::HeadlessApp app(options(backend, 800, 480, ZIB_CONTENT_DIR));
    ASSERT_NO_FATAL_FAILURE(openNewArchiveMenu(app));
    zib::GameContext::charInfo->setNetTimeOfDay(20454);
    zib::DataCenter::instance()->updateCharLunHui("recorder", 13);
    zib::DataCenter::instance()->updateCharLunHui("historytop", 25);
    zib::BagMgr::instance()->addItem(200131, 1);
    app.step(240);
    ASSERT_NE(zib::GameContext::openPanel(8, "", -1, nullptr, true), nullptr);
    app.step(40);
    ASSERT_NE(app.findNode("LunHuiPanel/Tower/Hero"), nullptr);
    EXPECT_TRUE(pictures::matchesGolden(backend->readScreen(), "lun_hui"));
}

}  // namespace

// The forge on its magic items over the menu of a new archive 1: the Red
// Potion's recipe learned, the coal and ink it needs half owned, two forge
// pets standing in the first two slots (their forging reaching what the
// potion asks) and the list's first category open.
TEST(Golden, TheForgeOnItsMagicItems) {
    auto backend = pictures::backend();
    ASSERT_TRUE(backend);
    eng_testing::HeadlessApp app(options(backend, 800, 480, ZIB_CONTENT_DIR));
    app.onTeardown([] {
        zib::ResourceManager::instance().releaseSkelData("pet_bali");
        zib::ResourceManager::instance().releaseAtlasData("pet_bali.atlas");
    });
    ASSERT_NO_FATAL_FAILURE(openNewArchiveMenu(app));
    zib::DataCenter::instance()->setCache(zib::DataCenter::G_FORGE_SKILL, "skillList",
                                          eng::Value("0|0|200411"));
    zib::BagMgr::instance()->addItem(200401, 1);
    zib::BagMgr::instance()->addItem(200402, 1);
    std::vector<zib::PetSlot*> smiths;
    for (int value : {1, 2}) {
        zib::PetSlot* pet = zib::PetMgr::instance()->genPet(500301);
        ASSERT_NE(pet, nullptr);
        pet->talents = {{1, value}};
        smiths.push_back(pet);
    }
    app.step(240);  // the power roll is gone
    auto* forge =
        dynamic_cast<zib::ForgePanel*>(zib::GameContext::openPanel(7, "2", -1, nullptr, true));
    ASSERT_NE(forge, nullptr);
    for (zib::PetSlot* pet : smiths) ASSERT_TRUE(forge->setPetOn(pet));
    app.step(40);
    ASSERT_NE(app.findNode("ForgePanel/Recipe601"), nullptr);
    EXPECT_TRUE(pictures::matchesGolden(backend->readScreen(), "forge_magic"));
}

// The offer card of store id 9 over the menu of a new archive 1, its shop
// record priced at 1999 hundredths: the card's back, the title and the
// product's name, the price in whole units and hundredths at the left and
// the buy button moved right, under the sales overlay's veil.
TEST(Golden, AnOfferCardWithItsPrice) {
    auto backend = pictures::backend();
    ASSERT_TRUE(backend);
    eng_testing::HeadlessApp app(options(backend, 800, 480, ZIB_CONTENT_DIR));
    ASSERT_NO_FATAL_FAILURE(openNewArchiveMenu(app));
    zib::ResourceManager& store = zib::ResourceManager::instance();
    auto record = zib::makeRecord<zib::ShopData>();
    record->id = 9;
    record->cost = 1999;
    record->name = "Dragon Set";
    store.insertShopData(9, std::move(record));
    zib::GameContext::payRequest(9, 0);
    app.step(30);
    ASSERT_NE(app.findNode("SalesPanel/TxtPrice"), nullptr);
    EXPECT_TRUE(pictures::matchesGolden(backend->readScreen(), "offer_card"));
    store.clearShopData();
}

// The mail screens over the menu of a new archive 1: three mails listed (one
// with attachments waiting, one read, one taken), the first opened beside
// the list with its two attachment cells, and the rolling notice banner above
// them in the middle of a play.
TEST(Golden, TheMailListWithAnOpenLetterAndTheNoticeBanner) {
    auto backend = pictures::backend();
    ASSERT_TRUE(backend);
    eng_testing::HeadlessApp app(options(backend, 800, 480, ZIB_CONTENT_DIR));
    ASSERT_NO_FATAL_FAILURE(openNewArchiveMenu(app));
    app.step(240);  // the power roll is gone
    zib::MailManager* mails = zib::MailManager::getInstance();
    mails->clear();
    zib::MailData gift;
    gift.from = "The village elder";
    gift.title = "A gift for the road";
    gift.content = "The wolves grow bold. Take these herbs and the old map.";
    gift.time = 1767225600;
    gift.items = {{200001, 3}};
    gift.currencies = {{200005, 1}};
    mails->addMail(gift);
    zib::MailData note;
    note.from = "The merchant";
    note.title = "New wares at the stall";
    note.read = true;
    mails->addMail(note);
    zib::MailData pay;
    pay.from = "The warden";
    pay.title = "Your pay";
    pay.items = {{200001, 1}};
    pay.taken = true;
    mails->addMail(pay);

    zib::MailPanel* panel = zib::MailPanel::create();
    ASSERT_NE(panel, nullptr);
    zib::GameContext::getPanelUILayer(false)->addChild(panel);
    app.advance(0.5);
    ASSERT_EQ(panel->rows().size(), 3u);
    ASSERT_TRUE(app.tapNode("MailPanel/Mail1/GrpCenter"));
    app.advance(0.7);

    zib::CAdNoticeLayer* banner = zib::CAdNoticeLayer::getInstance();
    ASSERT_NE(banner, nullptr);
    ASSERT_TRUE(banner->addNotice(std::make_unique<zib::Notice>("The fair opens at dusk", 1)));
    banner->openAutoAdNotice(true, app.runningScene());
    app.advance(2.0 + 7.0);
    ASSERT_NE(banner->rollingLabel(), nullptr);
    EXPECT_TRUE(pictures::matchesGolden(backend->readScreen(), "mail"));
    mails->clear();
}
