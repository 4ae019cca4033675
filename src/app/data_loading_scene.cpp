#include "app/data_loading_scene.h"

#include "app/game_application.h"
#include "app/game_context.h"
#include "app/visible_rect.h"
#include "data/package_loader.h"
#include "data/resource_manager.h"
#include "engine/base/log.h"
#include "engine/core/engine.h"
#include "engine/nodes/sprite.h"
#include "engine/render/texture_store.h"
#include "engine/sched/actions.h"
#include "skeleton/skeleton_node.h"
#include "world/level_manager.h"

namespace zib {

namespace {

constexpr const char* kTag = "startup";
constexpr float kPictureTime = 2.0f;
constexpr float kFadeTime = 0.5f;
constexpr float kPollInterval = 0.1f;
constexpr const char* kPollKey = "upateProcess";

}  // namespace

std::atomic<int> DataLoadingScene::updateState_{0};
std::atomic<int> DataLoadingScene::workersRunning_{0};
std::atomic<bool> DataLoadingScene::workerFailed_{false};
std::string DataLoadingScene::workerFailure_;

namespace {

// One step of the worker: a content store loader, or a preload list of the
// package loader (template tables or layouts).
struct WorkerStep {
    enum Kind { LOADER, TEMP_LIST, UICFG_LIST } kind;
    const char* name;
    void (ResourceManager::*loader)();
    int list;
};

using RM = ResourceManager;

// In this order: each table loader reads the template tables that the lists
// before it brought into the store (lists 9 and 8 hold what the first
// loaders need, lists 7 and 6 the rest).
const WorkerStep kWorkerSteps[] = {
    {WorkerStep::LOADER, "loadPreLoadConfig", &RM::loadPreLoadConfig, 0},
    {WorkerStep::TEMP_LIST, "temp", nullptr, 9},
    {WorkerStep::UICFG_LIST, "uicfg", nullptr, 8},
    {WorkerStep::LOADER, "loadProfData", &RM::loadProfData, 0},
    {WorkerStep::LOADER, "loadCharProp", &RM::loadCharProp, 0},
    {WorkerStep::LOADER, "loadFontData", &RM::loadFontData, 0},
    {WorkerStep::LOADER, "loadLevelDescData", &RM::loadLevelDescData, 0},
    {WorkerStep::LOADER, "loadBuffData", &RM::loadBuffData, 0},
    {WorkerStep::TEMP_LIST, "temp", nullptr, 7},
    {WorkerStep::UICFG_LIST, "uicfg", nullptr, 6},
    {WorkerStep::LOADER, "loadLevelData", &RM::loadLevelData, 0},
    {WorkerStep::LOADER, "loadMobData", &RM::loadMobData, 0},
    {WorkerStep::LOADER, "loadPhysicsData", &RM::loadPhysicsData, 0},
    {WorkerStep::LOADER, "loadLottoData", &RM::loadLottoData, 0},
    {WorkerStep::LOADER, "loadGuideData", &RM::loadGuideData, 0},
    {WorkerStep::LOADER, "loadReactorData", &RM::loadReactorData, 0},
    {WorkerStep::LOADER, "loadPlotData", &RM::loadPlotData, 0},
    {WorkerStep::LOADER, "loadPlotTriggerData", &RM::loadPlotTriggerData, 0},
    {WorkerStep::LOADER, "loadEquipSkillLottoData", &RM::loadEquipSkillLottoData, 0},
    {WorkerStep::LOADER, "loadDiamondStrengthData", &RM::loadDiamondStrengthData, 0},
    {WorkerStep::LOADER, "loadActionData", &RM::loadActionData, 0},
    {WorkerStep::LOADER, "loadNpcData", &RM::loadNpcData, 0},
    {WorkerStep::LOADER, "loadGuideTriggerData", &RM::loadGuideTriggerData, 0},
    {WorkerStep::LOADER, "loadAction2Skill", &RM::loadAction2Skill, 0},
    {WorkerStep::LOADER, "loadRandLevelData", &RM::loadRandLevelData, 0},
    {WorkerStep::LOADER, "loadKeyExchangeData", &RM::loadKeyExchangeData, 0},
    {WorkerStep::LOADER, "loadProjctileData", &RM::loadProjctileData, 0},
    {WorkerStep::LOADER, "loadSkillData", &RM::loadSkillData, 0},
};

}  // namespace

DataLoadingScene* DataLoadingScene::create() {
    return eng::createAuto<DataLoadingScene>();
}

bool DataLoadingScene::init() {
    if (!eng::Scene::init()) return false;
    setName("DataLoadingScene");
    processData();
    if (GameContext::needSplash == "1")
        showSplash();
    else
        showNotice();
    return true;
}

DataLoadingScene::~DataLoadingScene() {
    waitForWorker();
}

void DataLoadingScene::waitForWorker() {
    if (worker_.joinable()) worker_.join();
    if (workerLoader_) {
        workerLoader_->release();
        workerLoader_ = nullptr;
    }
}

void DataLoadingScene::processData() {
    waitForWorker();
    updateState_ = 0;
    workerFailed_ = false;
    workerFailure_.clear();
    schedule([this](float dt) { upateProcess(dt); }, kPollInterval, kPollKey);
    // The loader is made here, on the main thread, before the worker can ask
    // for it: two first uses at once would make two.
    PackageLoader* loader = PackageLoader::instance();
    // A battle's preload draws the random waves of its scenes first.
    BattlePreloadSources sources;
    sources.randMob = [](SceneData& scene) { LevelManager::instance()->randMob(scene); };
    loader->setBattlePreloadSources(std::move(sources));
    // The worker keeps the loader alive until it has been joined.
    loader->retain();
    workerLoader_ = loader;
    ++workersRunning_;
    worker_ = std::thread(&DataLoadingScene::processDataThread, loader);
    ResourceManager::instance().loadShaders();
    loader->init();
}

void DataLoadingScene::processDataThread(PackageLoader* loader) {
    std::string why;
    if (!PackageLoader::checkStartPackages(&why)) {
        // Empty tables would make a game that only looks like one.
        workerFailure_ = why;
        workerFailed_ = true;
        return;
    }
    ResourceManager& store = ResourceManager::instance();
    for (const WorkerStep& step : kWorkerSteps) {
        switch (step.kind) {
            case WorkerStep::TEMP_LIST:
                loader->loadTempPackage(step.list);
                break;
            case WorkerStep::UICFG_LIST:
                loader->loadUICfgPackage(step.list);
                break;
            case WorkerStep::LOADER:
                (store.*step.loader)();
                break;
        }
    }
    ENG_LOGI(kTag, "content loaded");
    updateState_ += 1;
    --workersRunning_;
}

void DataLoadingScene::upateProcess(float /*dt*/) {
    if (stopped_) return;
    if (!switched_ && workerFailed_.load()) {
        stopped_ = true;
        if (logo_) logo_->setCompleteListener(nullptr);
        waitForWorker();
        unschedule(kPollKey);
        GameApplication::failStart(workerFailure_);
        return;
    }
    if (switched_ || updateState_.load() < 2) return;
    switched_ = true;
    if (logo_) logo_->setCompleteListener(nullptr);
    waitForWorker();
    unschedule(kPollKey);
    GameContext::switchToWelcomeScene(true);
}

void DataLoadingScene::showPicture(const std::string& file, void (DataLoadingScene::*next)()) {
    eng::Sprite* picture = eng::Sprite::create(file);
    if (!picture) {
        // Each step starts the next only from its own end: without this one
        // the counter would never reach 2 and start-up would hang.
        ENG_LOGW(kTag, "\"%s\" is missing; going on", file.c_str());
        (this->*next)();
        return;
    }
    const std::string fullPath = eng::Engine::get().files().fullPathFor(file);
    picture->setName(file);
    picture->setAnchorPoint({0.5f, 0.5f});
    const eng::Size& size = VisibleRect::getLayerSize();
    picture->setPosition(size.width * 0.5f, size.height * 0.5f);
    addChild(picture);
    picture->runAction(eng::Sequence::create(eng::DelayTime::create(kPictureTime),
                                             eng::FadeTo::create(kFadeTime, 0),
                                             eng::CallFunc::create([this, next, fullPath] {
                                                 (this->*next)();
                                                 eng::Engine::get().textures().remove(fullPath);
                                             }),
                                             eng::RemoveSelf::create()));
}

void DataLoadingScene::showSplash() {
    showPicture("splash.png", &DataLoadingScene::showNotice);
}

void DataLoadingScene::showNotice() {
    showPicture("notice.png", &DataLoadingScene::showLogo);
}

void DataLoadingScene::showLogo() {
    const eng::Size& size = VisibleRect::getLayerSize();
    auto* panel = eng::ColorLayer::create(eng::Color4B(0, 0, 0, 255), size.width, size.height);
    panel->setName("logoPanel");
    panel->setPosition(VisibleRect::getLayerOrigin());
    addChild(panel);
    skel::SkeletonNode* logo = ResourceManager::instance().makeSkeletonAnimation("logo", 0);
    if (!logo || !logo->hasAnimation("idle")) {
        // Without its animation nothing would ever count the logo as done.
        ENG_LOGW(kTag, "the logo animation is missing; going on");
        updateState_ += 1;
        return;
    }
    logo->setAnchorPoint({0.5f, 0.5f});
    logo->setPosition(size.width * 0.5f, size.height * 0.5f);
    logo->setName("logo");
    panel->addChild(logo);
    logo->setAnimation(0, "idle", false);
    logo->setCompleteListener([this](int /*track*/, int /*loops*/) {
        // Counted once: the listener is dropped when the title is asked for.
        if (logoDone_) return;
        logoDone_ = true;
        updateState_ += 1;
    });
    logo_ = logo;
}

}  // namespace zib
