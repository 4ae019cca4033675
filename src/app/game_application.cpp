/*
 * Carries the game from process start to the loading scene, and through each move to the
 * background and back. launch runs its steps in a fixed order because later ones use what earlier
 * ones set, such as the configuration that the version check reads. enterBackground and
 * enterForeground mirror each other on the loop and the music. When loading fails, failStart keeps
 * the reason in a text that startFailure returns and the next launch clears.
 */
#include "app/game_application.h"

#include <cstdlib>

#include "app/audio.h"
#include "app/data_loading_scene.h"
#include "app/game_context.h"
#include "app/ui_observer.h"
#include "app/visible_rect.h"
#include "data/game_options.h"
#include "data/resource_manager.h"
#include "engine/base/log.h"
#include "engine/core/engine.h"
#include "gui/action_caster.h"
#include "platform/net_time.h"
#include "platform/platform_interface.h"
#include "platform/server_config.h"
#include "save/data_center.h"
#include "sdk/tdga.h"
#include "util/utils.h"
#include "world/battle_scene.h"
#include "world/game_scene.h"

using zib::GameContext;

namespace {

constexpr const char* kTag = "launch";
constexpr int kPausePanel = 23;

// Each launch step is logged before it runs, so the order can be read back.
void step(const char* name) {
    ENG_LOGD(kTag, "%s", name);
}

// Built on first use, so it is ready whichever of launch, startFailure and failStart comes first.
std::string& startFailureText() {
    static std::string text;
    return text;
}

}  // namespace

const std::vector<std::string>& GameApplication::searchPaths() {
    static const std::vector<std::string> paths = {
        "map",   "map/spine", "map/tile",     "ui",           "uicfg",     "config",
        "temp",  "player",    "effect",       "shader",       "mob",       "frame",
        "fonts", "sound",     "sound/common", "sound/effect", "sound/ui",  "reactor",
        "spine", "icon",      "particles",    "npc",          "projectile"};
    return paths;
}

bool GameApplication::isWideFrame(float width, float height) {
    // Keeps a zero height out of the division below; such a frame counts as not wide.
    if (height <= 0) return false;
    float ratio = width / height;
    // Equality counts: 800 by 480 divides to the same float as kWideRatio and is wide, while 1024
    // by 768 gives 1.33 and is not.
    return ratio >= kWideRatio;
}

GameApplication::GameApplication() = default;

GameApplication::~GameApplication() {
    // The engine may be gone before the application is, hence current() and its null test.
    if (eng::Engine* e = eng::Engine::current()) e->preferences().flush();
    // The engine owns its HTTP client and ends it with itself.
    zib::Audio::end();
}

void GameApplication::initGLContextAttrs() {
    eng::GLContextAttrs attrs;
    attrs.red = attrs.green = attrs.blue = attrs.alpha = 8;
    attrs.depth = 24;
    attrs.stencil = 8;
    eng::Engine::get().view().setGLContextAttrs(attrs);
}

bool GameApplication::launch() {
    eng::Engine& engine = eng::Engine::get();
    eng::View& view = engine.view();
    startFailureText().clear();

    step("design resolution");
    const eng::Size frame = view.frameSize();
    const bool wide = isWideFrame(frame.width, frame.height);
    // At 1280 by 720 the height stays 480 and the width becomes about 853.
    view.setDesignResolution(
        kDesignWidth, kDesignHeight,
        wide ? eng::ResolutionPolicy::FixedHeight : eng::ResolutionPolicy::ShowAll);
    view.setContentScaleFactor(1.0f);
    engine.setAnimationInterval(1.0 / 60.0);

    step("random seed");
    srand48(static_cast<long>(zib::getLocalTime()));

    step("visible rect");
    VisibleRect::init(wide);

    step("search paths");
    engine.files().setSearchPaths(searchPaths());

    // Options come before everything below: the observers, the feedback
    // caster and the audio read them.
    step("options");
    zib::ResourceManager::instance().loadOptionData();
    // The game server's database name, unless "server.json" gives its own.
    zib::ServerConfig::current().useOptionDb(zib::option::db);

    engine.setShowStats(false);

    step("ui observer");
    zib::UIObserver::getInstance()->init();

    step("feedback caster");
    zib::ActionCaster::instance()->init();

    step("audio");
    zib::Audio::initUserConfig();
    zib::Audio::preloadBackgroundMusic("music/title_loop");
    zib::Audio::preloadBackgroundMusic("music/main");

    step("analytics account");
    tdga::Account::setAccount(tdga::Analytics::deviceId())
        ->setAccountType(tdga::AccountType::Anonymous);

    step("server clock");
    GameContext::initTime();

    step("sim");
    // The callbacks are in place before the first call to the Java side.
    zib::PlatformInterface::registerNatives();
    zib::PlatformInterface::setSIM();

    // The version check reads "versionCheck", "ver" and "channelDes".
    step("game config");
    GameContext::loadGameConfig();

    step("version check");
    // Unless the configured flag is "1" this sends nothing and sets the state to 1; otherwise
    // onVersionCheck sets it from the reply.
    GameContext::versionCheck();

    step("advert registration");
    GameContext::ADRegest();

    step("loading scene");
    // Creating the scene runs its init, which reads needSplash and starts the worker on the
    // content packages, so the search paths and the configuration must be in place by now.
    engine.replaceScene(zib::DataLoadingScene::create());
    return true;
}

void GameApplication::enterBackground() {
    eng::Engine& engine = eng::Engine::get();
    engine.stopAnimation();

    zib::GameScene* world = GameContext::gameScene;
    // A finished battle, or one whose pause panel is already open, gets no new panel.
    if (world && !GameContext::pauseLayer && world->battleState != zib::GameScene::COMPLETE) {
        GameContext::openPanel(kPausePanel, "1", -1, GameContext::battleScene, true);
    }
    if (GameContext::gameScene || GameContext::menuScene_) {
        zib::DataCenter::instance()->updateData(0);
        zib::DataCenter::instance()->flush(false);
        if (!GameContext::pauseLayer) zib::PlatformInterface::ADStart();
    }
    // Pauses do not nest, so after a battle pause this changes nothing, and the one resume in
    // enterForeground ends both.
    zib::Audio::pauseBackgroundMusic();
    // The system may end a background process without running the destructor, so its flush cannot
    // be relied on.
    engine.preferences().flush();
}

void GameApplication::enterForeground() {
    eng::Engine::get().startAnimation();
    // Null until launch reaches initTime, and again after GameContext::shutdown.
    if (GameContext::netTime) GameContext::netTime->resetNetTime();
    zib::Audio::resumeBackgroundMusic();
}

const std::string& GameApplication::startFailure() {
    return startFailureText();
}

void GameApplication::failStart(const std::string& why) {
    ENG_LOGE(kTag, "start-up stopped: %s", why.c_str());
    // Stored before the engine's run ends, so the host can read it afterwards; a why of "no table"
    // gives "start-up stopped: no table".
    startFailureText() = "start-up stopped: " + why;
    if (eng::Engine* engine = eng::Engine::current()) engine->end();
}

void GameApplication::setDeviceVersion(const std::string& version) {
    if (version == "iPhone10" || version == "iPhone12") GameContext::isIphoneX_ = true;
    GameContext::deviceVersion = version;
}

std::unique_ptr<GameApplication> createGameApplication() {
    ENG_LOGD("main", "createGameApplication");
    return std::make_unique<GameApplication>();
}
