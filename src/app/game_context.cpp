#include "app/game_context.h"

#include <algorithm>

#include <rapidjson/document.h>

#include "account/consume_manager.h"
#include "account/global_info.h"
#include "app/menu_scene.h"
#include "app/ui_observer.h"
#include "app/visible_rect.h"
#include "data/guide_data.h"
#include "data/package_loader.h"
#include "data/resource_manager.h"
#include "data/template_reader.h"
#include "engine/base/log.h"
#include "engine/core/engine.h"
#include "engine/core/scene.h"
#include "engine/format/json.h"
#include "gui/action_caster.h"
#include "gui/cast_layer.h"
#include "gui/input_layer.h"
#include "gui/pop_ui_layer.h"
#include "gui/shadow_layer.h"
#include "gui/shield_layer.h"
#include "gui/tips_ui_layer.h"
#include "hero/achievement_manager.h"
#include "items/bag_mgr.h"
#include "items/bagua_mgr.h"
#include "meta/boss_rush_manager.h"
#include "meta/fishing_manager.h"
#include "meta/guide_manager.h"
#include "meta/trial_manager.h"
#include "platform/net_call.h"
#include "platform/net_time.h"
#include "platform/shop_mananger.h"
#include "save/data_center.h"
#include "screens/meta/debug_panel.h"
#include "screens/meta/world_map_panel.h"
#include "unit/magic_weapon_manager.h"
#include "unit/pet_mgr.h"
#include "util/utils.h"
#include "world/battle_scene.h"
#include "world/plot_manager.h"

namespace zib {

namespace {

constexpr const char* kTag = "context";
constexpr const char* kInputConfigKey = "JPCfg";
constexpr const char* kInputConfigDefault = "1234";

// A control layout names each of the three action buttons (1 attack, 2 jump,
// 3 dash) once, then the joystick kind (4 fixed, 5 floating). Repeated or
// missing buttons would leave one over the joystick, a short text would be
// read past its end.
bool isValidInputConfig(const std::string& config) {
    if (config.size() != 4) return false;
    std::string buttons = config.substr(0, 3);
    std::sort(buttons.begin(), buttons.end());
    return buttons == "123" && (config[3] == '4' || config[3] == '5');
}

// Shown once when saving fails during play (the disk is full, the file was
// made read-only); the changes stay and the next save tries again.
constexpr int TEXT_SAVE_FAILED = 900;
// Shown when an archive cannot be opened; "{num}" is why (the save
// database's code).
constexpr int TEXT_ARCHIVE_FAILED = 573;

// The owner of the save alert's listener on the save database.
constexpr char kSaveAlertOwner = 0;

void alertSaveFailed() {
    ENG_LOGE(kTag, "the game cannot be saved; the changes are kept and tried again");
    ActionCaster::instance()->showSimpleAlert(nullptr, languageText(TEXT_SAVE_FAILED), nullptr);
}

void alertArchiveFailed() {
    const int code = DataCenter::instance()->lastOpenError();
    ActionCaster::instance()->showSimpleAlert(
        nullptr, languageText(TEXT_ARCHIVE_FAILED, {{"num", std::to_string(code)}}), nullptr);
}

template <class T>
void releaseLayer(T*& layer) {
    if (!layer) return;
    layer->removeFromParent();
    layer->release();
    layer = nullptr;
}

}  // namespace

// Every mutable static of the game context with the value it starts with.
// The definitions below and resetState (the end of shutdown) both come from
// this one list, so nothing of one game survives into the next engine's.
// SaveContext's members reset with it; only its dataCenter, the save
// database made once per process, stays.
#define ZIB_GAME_CONTEXT_STATE(X)               \
    X(eng::Scene*, curScene, nullptr)           \
    X(WelcomeScene*, welcomeScene_, nullptr)    \
    X(MenuScene*, menuScene_, nullptr)          \
    X(BattleScene*, battleScene, nullptr)       \
    X(GameScene*, gameScene, nullptr)           \
    X(BasePanel*, pauseLayer, nullptr)          \
    X(HeroSkillPanel*, heroSkillPanel, nullptr) \
    X(BaguaPanel*, baguaPanel, nullptr)         \
    X(HeroPropPanel*, heroPropPanel, nullptr)   \
    X(eng::Node*, panelUILayer, nullptr)        \
    X(PopUILayer*, popUILayer, nullptr)         \
    X(TipsUILayer*, tipsUILayer, nullptr)       \
    X(CastLayer*, castLayer_, nullptr)          \
    X(eng::Node*, debugPanel_, nullptr)         \
    X(ShieldLayer*, shieldLayer_, nullptr)      \
    X(ShadowLayer*, salesShadowLayer_, nullptr) \
    X(LoadingLayer*, loadingView_, nullptr)     \
    X(BasePanel*, confirmPanel0_, nullptr)      \
    X(BasePanel*, confirmPanel1_, nullptr)      \
    X(eng::Scheduler*, rootScheduler, nullptr)  \
    X(eng::Scheduler*, gameScheduler, nullptr)  \
    X(GlobalInfo*, globalInfo, nullptr)         \
    X(PetMgr*, petMgr, nullptr)                 \
    X(NetTime*, netTime, nullptr)               \
    X(int, curLevel_, 0)                        \
    X(std::string, versionDes, {})              \
    X(std::string, channelDes, {})              \
    X(std::string, needSplash, {})              \
    X(std::string, versionCheckFlag, {})        \
    X(std::string, needQuit, {})                \
    X(std::string, needOrderCheck, {})          \
    X(int, needLogout, 0)                       \
    X(int, checkLogin, 0)                       \
    X(int, checkVerfied, 0)                     \
    X(int, versionCheckState, 0)                \
    X(std::string, deviceVersion, {})           \
    X(bool, isIphoneX_, false)                  \
    X(int, IMSI, 0)                             \
    X(int, verifiedLevel, -1)                   \
    X(bool, isLoadingView, false)               \
    X(bool, isInitSaveData_, false)             \
    X(bool, isPloting, false)                   \
    X(bool, isShowNpcBtn, true)                 \
    X(bool, enableShader, true)                 \
    X(bool, isLockCamera, false)                \
    X(bool, isStopMobMove, false)               \
    X(bool, isDelayCreateMob, false)            \
    X(bool, isEnterTrial, false)                \
    X(bool, isHideSkillBtns_, false)            \
    X(bool, isDieGuide, false)                  \
    X(bool, giftFlag, false)                    \
    X(bool, isDoubleMoney, false)               \
    X(bool, isShowItemTips, true)

#define ZIB_DEFINE_STATE(type, name, start) type GameContext::name = start;
ZIB_GAME_CONTEXT_STATE(ZIB_DEFINE_STATE)
#undef ZIB_DEFINE_STATE

// Settings of "gameConfig.xml"; a configuration that names them replaces them.
std::string GameContext::localGiftCode1 = "plumcrestvaleo";
std::string GameContext::localGiftCode2 = "brightlanterx";

void GameContext::resetState() {
#define ZIB_RESET_STATE(type, name, start) name = start;
    ZIB_GAME_CONTEXT_STATE(ZIB_RESET_STATE)
#undef ZIB_RESET_STATE
    SaveContext::reset();
}

// ---- Overlays ----------------------------------------------------------------

void GameContext::moveToCurScene(eng::Node* layer, int z) {
    if (!curScene || layer->parent() == curScene) return;
    // Panels and pop-ups never survive a scene switch.
    layer->removeAllChildren();
    layer->removeFromParent(false);
    curScene->addChild(layer, z);
}

eng::Node* GameContext::getPanelUILayer(bool clear) {
    if (!panelUILayer) {
        panelUILayer = eng::Node::create();
        panelUILayer->setName("PanelUILayer");
        panelUILayer->setPosition(VisibleRect::getLayerOrigin());
        panelUILayer->retain();
    }
    if (clear) panelUILayer->removeAllChildren();
    moveToCurScene(panelUILayer, Z_PANEL);
    return panelUILayer;
}

PopUILayer* GameContext::getPopUILayer() {
    if (!popUILayer) {
        popUILayer = PopUILayer::create();
        popUILayer->setPosition(VisibleRect::getLayerOrigin());
        popUILayer->retain();
    }
    moveToCurScene(popUILayer, Z_POP);
    return popUILayer;
}

TipsUILayer* GameContext::getTipsUILayer() {
    if (!tipsUILayer) {
        tipsUILayer = TipsUILayer::create();
        tipsUILayer->setPosition(VisibleRect::getLayerOrigin());
        tipsUILayer->retain();
    }
    moveToCurScene(tipsUILayer, Z_TIPS);
    return tipsUILayer;
}

CastLayer* GameContext::getCastLayer() {
    if (!castLayer_) {
        castLayer_ = CastLayer::create();
        castLayer_->setPosition(VisibleRect::getLayerOrigin() + VisibleRect::getContentOrigin());
        castLayer_->retain();
    }
    if (curScene && castLayer_->parent() != curScene) ActionCaster::instance()->hideFlowTips(true);
    moveToCurScene(castLayer_, Z_CAST);
    return castLayer_;
}

void GameContext::releaseOverlays() {
    releaseLayer(panelUILayer);
    releaseLayer(popUILayer);
    releaseLayer(tipsUILayer);
    releaseLayer(castLayer_);
    releaseLayer(debugPanel_);
    releaseLayer(shieldLayer_);
}

void GameContext::openDebugPanel(bool open) {
    releaseLayer(debugPanel_);
    if (!open || !curScene) return;
    debugPanel_ = DebugPanel::create();
    if (!debugPanel_) return;
    debugPanel_->setPosition(VisibleRect::getLayerOrigin() + VisibleRect::getContentOrigin());
    debugPanel_->retain();
    curScene->addChild(debugPanel_, Z_DEBUG);
}

void GameContext::enterShield(int z, bool removeOnly, int alpha) {
    releaseLayer(shieldLayer_);
    if (removeOnly || !curScene) return;
    int a = alpha < 0 ? 0 : (alpha > 255 ? 255 : alpha);
    shieldLayer_ = ShieldLayer::create(eng::Color4B(0, 0, 0, static_cast<uint8_t>(a)));
    shieldLayer_->retain();
    shieldLayer_->setPosition(VisibleRect::getLayerOrigin());
    curScene->addChild(shieldLayer_, z);
}

void GameContext::showMask() {
    payClose(false, -1);
    if (!curScene) return;
    salesShadowLayer_ = ShadowLayer::create(ShadowLayer::MASK);
    curScene->addChild(salesShadowLayer_, Z_SALES);
}

void GameContext::showMenuGuide(int guideId) {
    payClose(false, -1);
    const GuideData* step = ResourceManager::instance().getGuideData(guideId);
    if (!step) return;
    const int sceneField = step->scene;
    eng::Scene* target = nullptr;
    if (sceneField == 1) {
        target = battleScene;
    } else if (sceneField == 2) {
        target = menuScene_;
    } else if (sceneField != 3) {
        // A step of scene 3 names no scene: nothing is shown.
        target = eng::Engine::get().runningScene();
    }
    if (!target) return;
    ShadowLayer* shadow = ShadowLayer::create(ShadowLayer::GUIDE);
    shadow->setGuideData(step);
    shadow->setPosition(VisibleRect::getLayerOrigin());
    salesShadowLayer_ = shadow;
    target->addChild(shadow, Z_SALES);
}

// ---- Control layout and bag refresh --------------------------------------------

std::string GameContext::getInputUIConfig() {
    eng::Engine* e = eng::Engine::current();
    if (!e) return kInputConfigDefault;
    eng::Preferences& prefs = e->preferences();
    const std::string stored = prefs.getString(kInputConfigKey, kInputConfigDefault);
    if (isValidInputConfig(stored)) return stored;
    ENG_LOGW(kTag, "control layout \"%s\" is not a layout; \"%s\" stored in its place",
             stored.c_str(), kInputConfigDefault);
    prefs.setString(kInputConfigKey, kInputConfigDefault);
    return kInputConfigDefault;
}

void GameContext::updateInputUIConfig(const std::map<int, int>& slots, bool refresh) {
    eng::Engine* e = eng::Engine::current();
    if (!e) return;
    const std::string stored = getInputUIConfig();
    std::string next;
    for (int slot = 1; slot <= 4; ++slot) {
        auto it = slots.find(slot);
        if (it != slots.end() && it->second != 0) {
            // One digit per slot: a wider value would shift every later slot.
            if (it->second >= 1 && it->second <= 9) {
                next += static_cast<char>('0' + it->second);
                continue;
            }
            ENG_LOGW(kTag, "control slot %d: value %d is not one digit; kept", slot, it->second);
        }
        next += stored[slot - 1];
    }
    if (!isValidInputConfig(next)) {
        ENG_LOGW(kTag, "control layout \"%s\" is not a layout; \"%s\" kept", next.c_str(),
                 stored.c_str());
        return;
    }
    if (next == stored) return;
    e->preferences().setString(kInputConfigKey, next);
    ENG_LOGI(kTag, "control layout \"%s\" stored", next.c_str());
    if (refresh && battleScene && battleScene->getInputLayer())
        battleScene->getInputLayer()->updateView();
}

void GameContext::delayUpdateCharBag() {
    if (!curScene || isWaitingFlush_) return;
    isWaitingFlush_ = true;
    curScene->scheduleOnce(
        [](float) {
            if (!isWaitingFlush_) return;
            isWaitingFlush_ = false;
            DataCenter::instance()->updateCharBagSlots(false);
        },
        1.0f, "delayUpdateCharBag");
}

// ---- Archive and models ----------------------------------------------------------

bool GameContext::initDataBase(int archive) {
    const int previous = curSave_;
    const bool previousReady = isInitSaveData_;
    curSave_ = archive;
    isInitSaveData_ = false;
    // The player hears once when a save of the archive fails in play.
    DataCenter::instance()->addListener(&kSaveAlertOwner, {.onStoreFailed = alertSaveFailed});
    // A store that cannot be opened or written is never entered: every later
    // save of a game played on it would be lost.
    if (!DataCenter::instance()->initDB(archive, false)) {
        if (DataCenter::instance()->isArchiveOpen()) {
            // The open archive could not store its changes and stays open: it
            // keeps its number, so its preference keys and saves stay its own.
            curSave_ = previous;
            isInitSaveData_ = previousReady;
        }
        ENG_LOGW(kTag, "archive %d cannot be opened; not entered", archive);
        alertArchiveFailed();
        return false;
    }
    if (!initSaveData()) {
        ENG_LOGW(kTag, "archive %d: its hero cannot be read; not entered", archive);
        alertArchiveFailed();
        return false;
    }
    ConsumeManager* consume = ConsumeManager::instance();
    if (!consume->checkCashValid() || !consume->checkMoneyValid()) return false;
    // Orders left open by an earlier run are settled through the Java side,
    // one at a time.
    consume->checkIAPOrder();
    return true;
}

bool GameContext::initSaveData() {
    if (isInitSaveData_) return true;
    init();
    if (!initSelectedChar(0)) return false;
    isInitSaveData_ = true;
    return true;
}

void GameContext::init() {
    if (globalInfo) globalInfo->release();
    globalInfo = GlobalInfo::create();
    if (globalInfo) globalInfo->retain();
    initSchedulers();
    gameScene = nullptr;
    battleScene = nullptr;
    welcomeScene_ = nullptr;
    menuScene_ = nullptr;
    salesShadowLayer_ = nullptr;
    WorldMapPanel::selectedChapter = -1;
    isEnterTrial = false;
    AchievementManager::instance().loadDataBaseInfo();
    MagicWeaponManager::instance()->loadDataBaseInfo();
    ShopMananger::getInstance()->initShopInfo();
    GuideManager::instance()->init();
    PlotManager::instance()->init();
}

bool GameContext::initSelectedChar(int hero) {
    if (!DataCenter::instance()->initSelectedChar(hero, false)) return false;
    // A hero whose profile cannot be built is not entered.
    if (globalInfo && !globalInfo->initSelectedChar(hero)) return false;
    FishingMananger::instance()->init();
    return true;
}

void GameContext::initSchedulers() {
    rootScheduler = &eng::Engine::get().scheduler();
    if (!gameScheduler) {
        gameScheduler = eng::Scheduler::create();
        gameScheduler->retain();
    }
    // Registered once per root: asking the root (not remembering it) also
    // covers a root that is new since the last call.
    if (!rootScheduler->isUpdateScheduled(gameScheduler))
        rootScheduler->scheduleUpdate(gameScheduler, eng::Scheduler::kSystemPriority, false);
}

void GameContext::releaseSchedulers() {
    if (gameScheduler) {
        if (rootScheduler) rootScheduler->unscheduleUpdate(gameScheduler);
        gameScheduler->release();
    }
    gameScheduler = nullptr;
    rootScheduler = nullptr;
}

void GameContext::shutdown() {
    // The open archive is saved and closed while its engine's files exist,
    // and the store closes here even when that last save fails: the process
    // ends soon, and nothing may write to the store after its libraries have
    // cleaned up.
    if (dataCenter) {
        dataCenter->removeListener(&kSaveAlertOwner);
        if (!dataCenter->closeDB()) dataCenter->shutdown();
    }
    AchievementManager::instance().clear();
    GuideManager::instance()->clear();
    GuideManager::instance()->reset();
    FishingMananger::instance()->clear();
    MagicWeaponManager::instance()->clear();
    // The bags and the pets hold what the closed archive had.
    BagMgr::destroyInstance();
    PetMgr::destroyInstance();
    if (globalInfo) globalInfo->release();
    globalInfo = nullptr;
    releaseOverlays();
    PackageLoader::destroyInstance();
    UIObserver::destroyInstance();
    BaguaMgr::destroyInstance();
    TrialManager::destroyInstance();
    BossRushManager::destroyInstance();
    ResourceManager::instance().releaseShaders();
    // The clock's request may still be in flight: it keeps itself alive
    // until its completion, which the engine's end delivers.
    if (netTime) {
        netTime->stop();
        netTime->release();
        netTime = nullptr;
    }
    NetTime::forget();
    NetCall::reset();
    releaseSchedulers();
    ActionCaster::instance()->reset();
    // What the context owned is released above; now every static starts
    // again, so the next engine's game begins as a fresh process would.
    resetState();
}

// ---- Clock --------------------------------------------------------------------

void GameContext::initTime() {
    if (!netTime) {
        netTime = NetTime::create();
        netTime->retain();
    }
    netTime->requestNetTime(nullptr, "");
}

int64_t GameContext::getTime() {
    if (netTime) {
        int64_t t = NetTime::getCurrentTimestamp();
        if (t != 0) return t;
    }
    return getLocalTime();
}

int64_t GameContext::getNetTime(bool /*wait*/) {
    return NetTime::getCurrentTimestamp();
}

unsigned int GameContext::getTimeStampDay(time_t t, bool useServer) {
    if (t == 0) t = static_cast<time_t>(useServer ? getTime() : getLocalTime());
    return static_cast<unsigned int>((static_cast<uint64_t>(t) + 28800u) / 86400u);
}

int64_t GameContext::getRemainTime(int64_t target, int64_t from, bool useServer) {
    if (from != 0) return target - from;
    return target - (useServer ? getTime() : getLocalTime());
}

uint64_t GameContext::requestNetTime(std::function<void()> callback, const std::string& message) {
    if (!netTime || netTime->isRequesting()) return 0;
    return netTime->requestNetTime(std::move(callback), message);
}

void GameContext::stopNetTime(uint64_t ticket) {
    if (netTime) netTime->stop(ticket);
}

// ---- Configuration and version ------------------------------------------------------

void GameContext::loadGameConfig() {
    eng::Files& files = eng::Engine::get().files();
    eng::ValueMap config;
    if (files.exists("gameConfig.xml"))
        config = files.readValueMap("gameConfig.xml");
    else
        ENG_LOGW(kTag, "\"gameConfig.xml\" is missing: the built-in configuration stays");
    if (!config.empty()) {
        auto text = [&config](const char* key) {
            const eng::Value* v = config.find(key);
            return v ? v->asString() : std::string();
        };
        auto number = [&config](const char* key) {
            const eng::Value* v = config.find(key);
            return v ? v->asInt() : 0;
        };
        versionDes = text("ver");
        channelDes = text("channelDes");
        needSplash = text("needSplash");
        versionCheckFlag = text("versionCheck");
        needQuit = text("needQuit");
        needOrderCheck = text("orderCheck");
        // A configuration without them keeps the built-in codes.
        if (config.find("localGiftCode1")) localGiftCode1 = text("localGiftCode1");
        if (config.find("localGiftCode2")) localGiftCode2 = text("localGiftCode2");
        multyAccount = number("multyAccount");
        needLogout = number("needLogout");
        checkLogin = number("checkLogin");
        checkVerfied = number("checkVerfied");
    }
    // Under the one spelling the store-map look-ups read, so the table cached
    // here is the table they find.
    TemplateReader::getInstance()->getTemplateByFileName("StoreMapData");
}

std::string GameContext::versionCheckArgs() {
    // The version from one character before its first "." ("v1.2.3" sends
    // "1.2.3"); a text without a "." after its first character goes whole.
    size_t dot = versionDes.find('.');
    std::string version =
        (dot == std::string::npos || dot == 0) ? versionDes : versionDes.substr(dot - 1);
    return channelDes + "|" + version;
}

void GameContext::versionCheck() {
    if (versionCheckFlag != "1") {
        versionCheckState = 1;
        return;
    }
    NetCall::call("Gift", "versionCheck", versionCheckArgs(), onVersionCheck, "");
}

void GameContext::onVersionCheck(int code, const std::string& reply) {
    if (code != 0) {
        versionCheckState = -1;
        return;
    }
    rapidjson::Document doc;
    // A reply that is no object with an integer "state" tells nothing: the
    // state stays, so the title keeps asking.
    if (!eng::json::parse(reply, doc, NetCall::kMaxReplyBytes) || !doc.IsObject()) {
        ENG_LOGW(kTag, "version check: the reply is not a JSON object");
        return;
    }
    auto it = doc.FindMember("state");
    if (it == doc.MemberEnd() || !it->value.IsInt()) {
        ENG_LOGW(kTag, "version check: the reply has no integer \"state\"");
        return;
    }
    versionCheckState = it->value.GetInt();
}

}  // namespace zib
