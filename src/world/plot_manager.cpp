/*
 * Runs story chapters from start to end. startChapter marks a chapter as running and reaches
 * delayStartChapter at once or through the scheduler; that takes over the hero and plays section
 * 1. PlotPlay works through the section's steps and calls playSectionEnd, which either leaves the
 * layer waiting for "SECTION_NEXT" or ends the chapter. Normal end, skip and loss of the battle
 * all meet in endChapter, which resets the shared state. A chapterId_ of -1 together with a false
 * GameContext::isPloting means that nothing runs.
 */
#include "world/plot_manager.h"

#include "app/game_context.h"
#include "data/game_options.h"
#include "data/package_loader.h"
#include "data/plot_data.h"
#include "data/resource_manager.h"
#include "data/template_reader.h"
#include "engine/base/log.h"
#include "engine/base/value.h"
#include "engine/core/engine.h"
#include "engine/input/event_hub.h"
#include "engine/prefs/preferences.h"
#include "engine/sched/scheduler.h"
#include "gui/action_caster.h"
#include "gui/plot_layer.h"
#include "meta/guide_manager.h"
#include "save/data_center.h"
#include "save/user_key.h"
#include "unit/joystick.h"
#include "unit/mob_controllers.h"
#include "unit/player.h"
#include "unit/player_controller.h"
#include "unit/state.h"
#include "unit/state_manager.h"
#include "unit/unit_physics.h"
#include "unit/unit_sprite.h"
#include "util/utils.h"
#include "world/action_clip.h"
#include "world/battle_scene.h"
#include "world/camera.h"
#include "world/game_scene.h"
#include "world/plot_play.h"

namespace zib {

namespace {

constexpr const char* kTag = "plot";
constexpr const char* kStartKey = "delayStartChapter";
constexpr const char* kSectionNext = "SECTION_NEXT";
constexpr const char* kPlotEnd = "PLOT_END";
constexpr const char* kPlotSkip = "PLOT_SKIP";
// Chapters that leave the NPC buttons hidden.
constexpr int kNoNpcBtnChapterA = 17;
constexpr int kNoNpcBtnChapterB = 18;
constexpr int kGuideFightChapter = 4;
constexpr int kEndChangeScene = 1;
constexpr int kEndOpenPortals = 2;

// Only a target for the game scheduler.
class PlotTimer : public eng::Ref {
public:
    PlotTimer() = default;
};

}  // namespace

PlotManager::PlotManager() {
    DataCenter::instance()->addListener(this, {.onClosed = [this] { clear(); }});
}

PlotManager::~PlotManager() {
    DataCenter::instance()->removeListener(this);
}

PlotManager* PlotManager::instance() {
    static PlotManager manager;
    return &manager;
}

bool PlotManager::init() {
    ++inits_;
    // Emptied before the early returns below, so an archive without plot data starts with no
    // chapter played instead of keeping the previous archive's records.
    records_.clear();
    if (!play_) play_ = std::make_unique<PlotPlay>();
    listen();
    DataCenter* dc = DataCenter::instance();
    if (!dc->isArchiveOpen()) return true;
    SaveDoc* doc = dc->getCacheDoc(DataCenter::G_PLOT);
    if (!doc || !doc->IsObject()) return true;
    const SaveDoc& records = *doc;
    if (!records.HasMember("plotRecords") || !records["plotRecords"].IsArray()) return true;
    for (const auto& e : records["plotRecords"].GetArray()) {
        if (!e.IsObject()) continue;
        Record r;
        r.id = DataCenter::getSaveInt(e, "id");
        r.value = DataCenter::getSaveInt(e, "value");
        r.param = DataCenter::getSaveInt(e, "param");
        // emplace does not overwrite: entries (id 5, value 1) and then (id 5, value 0) leave
        // chapter 5 as played.
        records_.emplace(r.id, r);
    }
    return true;
}

void PlotManager::listen() {
    eng::Engine* engine = eng::Engine::current();
    if (!engine) return;
    // Afresh each time: an engine made where a gone one stood must not pass
    // for it.
    eng::EventHub& hub = engine->eventHub();
    // Both init and startChapter come through here, so the old handlers go first. Registered
    // twice, one "SECTION_NEXT" would call nextSection twice and jump over a section.
    hub.removeCustom(kSectionNext, this);
    hub.removeCustom(kPlotEnd, this);
    hub.removeCustom(kPlotSkip, this);
    hub.addCustom(
        kSectionNext, [this](eng::EventCustom*) { nextSection(); }, this);
    hub.addCustom(
        kPlotEnd, [this](eng::EventCustom*) { quitPlot(); }, this);
    hub.addCustom(
        kPlotSkip, [this](eng::EventCustom*) { skip(); }, this);
    listeningTo_ = engine;
}

void PlotManager::removeListeners() {
    // Listeners of an engine that has gone went with its hub.
    if (listeningTo_ && listeningTo_ == eng::Engine::current()) {
        eng::EventHub& hub = listeningTo_->eventHub();
        hub.removeCustom(kSectionNext, this);
        hub.removeCustom(kPlotEnd, this);
        hub.removeCustom(kPlotSkip, this);
    }
    listeningTo_ = nullptr;
}

void PlotManager::clear() {
    ENG_LOGI(kTag, "plot records cleared");
    // A chapter still playing ends with the archive, touching nothing.
    if (GameContext::isPloting || chapterId_ != -1) worldGone();
    records_.clear();
    removeListeners();
    if (play_) play_->destroy();
    play_.reset();
}

bool PlotManager::isPloted(int chapterId) const {
    auto it = records_.find(chapterId);
    // A record alone is not enough; one stored with value 0 still lets the chapter start.
    return it != records_.end() && it->second.value == 1;
}

void PlotManager::setIsPloted(int chapterId, bool save) {
    // Without save not even the record in memory is made, so such a chapter can start again in the
    // same session.
    if (chapterId == -1 || !save) return;
    Record& r = records_[chapterId];
    r.id = chapterId;
    // A record read with another value counts as played from now on too.
    r.value = 1;
    DataCenter* dc = DataCenter::instance();
    // With no archive open the chapter counts as played in memory only.
    if (!dc->isArchiveOpen()) return;
    dc->setPlot(chapterId, 1, 0);
    dc->flush(false);
}

// ---- The start ------------------------------------------------------------------------------

bool PlotManager::startChapter(int chapterId, bool save, float delay,
                               std::function<void()> callback) {
    // All refusals stand before the first change of state, so a refused start leaves a running
    // chapter, its callback and its save flag untouched.
    if (!option::isPlot) return false;
    if (isPloted(chapterId)) {
        ENG_LOGI(kTag, "plot %d played already", chapterId);
        return false;
    }
    if (GuideManager::instance()->isSkipPlot()) {
        ENG_LOGI(kTag, "plot %d skipped: the player skips plots", chapterId);
        return false;
    }
    if (GameContext::isPloting) {
        ENG_LOGI(kTag, "plot %d refused: plot %d plays", chapterId, chapterId_);
        return false;
    }
    // clear() leaves play_ null, so the player may have to be made again here.
    if (!play_) play_ = std::make_unique<PlotPlay>();
    listen();
    // endChapter lets the layer go, so each chapter fetches the current one. Without a layer the
    // chapter still runs, and the later uses of layer_ check for null.
    if (!layer_) layer_ = GameContext::getPlotLayer();
    if (layer_) layer_->setVisible(true);
    save_ = save;
    chapterId_ = chapterId;
    endCallback_ = std::move(callback);
    ENG_LOGI(kTag, "plot %d starts", chapterId);
    prePlot();
    // Before the hero is taken: a chapter that ends inside its own start
    // (no steps) leaves it false again.
    GameContext::isPloting = true;
    // A delay of 2.0 waits two seconds on the scheduler. A delay of 0, or a missing scheduler,
    // takes the other branch, where a chapter without steps can be over before this method returns
    // true.
    if (delay > 0.0f && GameContext::gameScheduler) {
        // Made for the chapter and let go at its end.
        timer_ = new PlotTimer();
        // timer_ holds its own reference, so this gives up the one from new and leaves timer_ as
        // the owner.
        timer_->release();
        GameContext::gameScheduler->scheduleOnce([this](float dt) { delayStartChapter(dt); },
                                                 timer_.get(), delay, false, kStartKey);
    } else {
        delayStartChapter(0.0f);
    }
    return true;
}

bool PlotManager::isStartPending() const {
    // timer_ stays set after the delayed start has fired, until endChapter, so the scheduler has
    // to be asked as well.
    return timer_ && GameContext::gameScheduler &&
           GameContext::gameScheduler->isScheduled(kStartKey, timer_.get());
}

void PlotManager::prePlot() {
    preLoad(chapterId_);
    ActionCaster::instance()->clearGuideHands();
    changeVisible(true);
    Joystick* joystick = Joystick::instance();
    joystick->clearEvents();
    joystick->clear();
    if (GameContext::battleScene) GameContext::battleScene->enableWarning(false);
    // Written at every start: 17 and 18 give false, any other chapter gives true.
    GameContext::isShowNpcBtn =
        !(chapterId_ == kNoNpcBtnChapterA || chapterId_ == kNoNpcBtnChapterB);
}

void PlotManager::preLoad(int chapterId) {
    // Only into the game's loader; none is made for it.
    PackageLoader* loader = PackageLoader::existingInstance();
    if (!loader) return;
    loader->start();
    // Goes over the steps of all sections at once, so later sections are covered before the first
    // one plays. The clips made here live for one turn of the loop; PlotPlay makes new ones when
    // the steps really run.
    for (PlotData* step : ResourceManager::instance().getPlotByChapterId(chapterId)) {
        eng::RefPtr<ActionClip> clip(ActionClipFactory::make(step->action));
        clip->init();
        clip->preLoad(&step->target, &step->var);
    }
}

void PlotManager::delayStartChapter(float /*dt*/) {
    // Called directly, there is no timer and this does nothing. Called by the scheduler, it
    // removes the entry under the same key and target it was made with.
    if (timer_ && GameContext::gameScheduler)
        GameContext::gameScheduler->unschedule(kStartKey, timer_.get());
    if (layer_) layer_->initEventListeners();
    GameScene* world = GameContext::gameScene;
    // A missing hero does not stop the chapter; only the takeover is left out and section 1 plays
    // all the same.
    if (Unit* hero = world ? world->heroUnit() : nullptr) {
        hero->changeState(STATE_IDLE, nullptr);
        hero->changeController(new PlotController());
        if (UnitSprite* sprite = hero->getSprite()) sprite->clearEffect(true);
        hero->finishAttack();
        hero->setFacing(1);
        // Straight into the plot state: the idle it leaves runs no exit.
        hero->getStateManager()->setCurrentState(STATE_PLOT);
        if (UnitPhysics* physics = hero->getPhysics()) {
            physics->stopForcedStance(true);
            physics->clearKeys();
        }
    }
    ENG_LOGI(kTag, "plot %d has the hero", chapterId_);
    gotoChapter(chapterId_, 1);
}

// ---- Sections -------------------------------------------------------------------------------

void PlotManager::preSection() {
    if (layer_) layer_->sectionStart();
}

void PlotManager::gotoChapter(int chapterId, int sectionId) {
    preSection();
    // Both ids must be set before play(): a section without steps calls playSectionEnd from inside
    // play(), and hasNextSection then reads them. With the old ids it would look for the wrong
    // section.
    chapterId_ = chapterId;
    sectionId_ = sectionId;
    ENG_LOGI(kTag, "plot %d section %d", chapterId, sectionId);
    // PlotPlay takes steps from the back of this vector, so the list must come with the highest
    // stepId first: 3, 2, 1 runs step 1 first.
    std::vector<PlotData*> steps =
        ResourceManager::instance().getPlotByChapterIdAndSectionId(chapterId, sectionId);
    if (!play_) play_ = std::make_unique<PlotPlay>();
    play_->play(steps, [this] { playSectionEnd(); });
}

bool PlotManager::hasNextSection() const {
    if (chapterId_ == -1) return false;
    // Sections must be numbered without gaps. With sections 1 and 3 only, the search after section
    // 1 looks for 2, finds none, and the chapter ends.
    for (PlotData* step : ResourceManager::instance().getPlotByChapterId(chapterId_))
        if (step->sectionId == sectionId_ + 1) return true;
    return false;
}

void PlotManager::nextSection() {
    // An event that arrives after the chapter has ended finds -1 here and is ignored.
    if (chapterId_ == -1) return;
    if (hasNextSection())
        gotoChapter(chapterId_, sectionId_ + 1);
    else
        quitPlot();
}

void PlotManager::playSectionEnd() {
    if (hasNextSection()) {
        ENG_LOGI(kTag, "plot %d section %d ended; a touch goes on", chapterId_, sectionId_);
        // The chapter stays active after this return; the "SECTION_NEXT" event moves it on through
        // nextSection.
        if (layer_) layer_->sectionEnd();
        return;
    }
    quitPlot();
}

void PlotManager::skip() {
    if (chapterId_ == -1) return;
    ENG_LOGI(kTag, "plot %d skipped", chapterId_);
    // Must run before quitPlot, which destroys the finished clips whose effects are undone here.
    // The skipped chapter then ends like a completed one: recorded if save was set, with its
    // callback and end trigger.
    if (play_) play_->skip();
    quitPlot();
}

// ---- The end --------------------------------------------------------------------------------

void PlotManager::quitPlot() {
    // Stops a second "PLOT_END" from running the whole end again for chapter -1, which would reset
    // the hero and the mobs in the middle of a fight.
    if (chapterId_ == -1 && !GameContext::isPloting) return;
    endChapter(true);
}

void PlotManager::worldGone() {
    if (chapterId_ == -1 && !GameContext::isPloting && !isStartPending()) return;
    ENG_LOGI(kTag, "plot %d ends with its battle", chapterId_);
    endChapter(false);
}

void PlotManager::endChapter(bool withWorld) {
    // Kept in a local because chapterId_ is reset to -1 before the last log line and triggerEnd
    // need the number.
    const int chapterId = chapterId_;
    // (stopHeroMove: nothing schedules it, so there is nothing to stop.)
    if (timer_ && GameContext::gameScheduler)
        GameContext::gameScheduler->unschedule(kStartKey, timer_.get());
    timer_ = nullptr;
    // Left null when the battle is going away, which turns off both the hero part and the mob part
    // below.
    GameScene* world = withWorld ? GameContext::gameScene : nullptr;
    if (auto* hero = dynamic_cast<Player*>(world ? world->heroUnit() : nullptr)) {
        hero->resumeMove();
        if (UnitSprite* sprite = hero->getSprite()) sprite->stopAllActions();
        hero->finishAttack();
        hero->changeController(new PlayerController());
        // The hero may have been left in the air by the plot; in that case he continues in the
        // fall state instead of standing idle there.
        hero->getStateManager()->setCurrentState(hero->onGround ? STATE_IDLE : STATE_FALL);
        hero->setRunSpeedUpTime(0.0f);
    }
    // This also drops the player's section callback, so no clip that completes late can call
    // playSectionEnd for a chapter that is over.
    if (play_) play_->destroy();
    if (layer_) layer_->destroy();
    if (withWorld) {
        changeVisible(false);
    } else {
        // Only the two flags are reset here, since changeVisible would also reach for the HUD, the
        // guide hands and the mobs.
        GameContext::isStopMobMove = false;
        GameContext::isDelayCreateMob = false;
    }
    // Recorded before the callback and the end trigger run, so code called from there already sees
    // the chapter as played and cannot start it again.
    if (withWorld) setIsPloted(chapterId, save_);
    GameContext::isPloting = false;
    if (world) {
        for (Unit* mob : world->getMobs()) {
            if (!mob->isAlive()) continue;
            mob->finishAttack();
            mob->changeController(new MobController());
        }
        if (Camera* camera = world->getCamera()) camera->resume();
    }
    layer_ = nullptr;
    save_ = false;
    // Moved out and all fields reset before the call, so the callback may itself call
    // startChapter: isPloting is false by then, and the new chapter's callback and ids are not
    // wiped afterwards.
    std::function<void()> callback = std::move(endCallback_);
    endCallback_ = nullptr;
    frameHook = nullptr;
    chapterId_ = -1;
    sectionId_ = -1;
    ENG_LOGI(kTag, "plot %d ended", chapterId);
    // With the world gone the callback is dropped here without being run.
    if (!withWorld) return;
    if (callback) callback();
    triggerEnd(chapterId);
}

void PlotManager::triggerEnd(int chapterId) {
    const eng::ValueMap& table =
        TemplateReader(ResourceManager::instance()).getTemplateByFileName("PlotEndTriggerData");
    for (const auto& [key, value] : table) {
        if (!value.isMap()) continue;
        const eng::ValueMap& row = value.asValueMap();
        const eng::Value* chapter = row.find("chapterId");
        if (!chapter || chapter->asInt() != chapterId) continue;
        const eng::Value* type = row.find("type");
        const eng::Value* var = row.find("var");
        // A row without a type gets 0, which matches neither kind, so it triggers nothing.
        const int kind = type ? type->asInt() : 0;
        const std::string text = var ? var->asString() : std::string();
        if (kind == kEndChangeScene) {
            ENG_LOGI(kTag, "plot %d ends into %s", chapterId, text.c_str());
            // Any other text is read as a number: "12" leads to the battle scene with id 12.
            if (text == "worldmap")
                GameContext::switchToMenuScene(-1);
            else
                GameContext::switchToBattleScene(to_int(text), true, false, 0, false);
        } else if (kind == kEndOpenPortals) {
            ENG_LOGI(kTag, "plot %d opens the portals", chapterId);
            if (GameContext::gameScene) GameContext::gameScene->playPortalsGo();
        }
        // Only the first matching row counts; further rows for the same chapter are not looked at.
        break;
    }
    // Reached for every chapter that ends with its world, including those without a row in the
    // table.
    GuideManager::instance()->guideCall();
    if (chapterId == kGuideFightChapter) {
        if (eng::Engine* engine = eng::Engine::current())
            engine->preferences().setInt(wrapUserkey("isGuidePlotFight", true, true), 1);
    }
}

void PlotManager::changeVisible(bool plotOn) {
    GameContext::isStopMobMove = plotOn;
    GameContext::isDelayCreateMob = plotOn;
    GameContext::setBattleUIVisible(!plotOn);
    ActionCaster::instance()->visibleGuideHands(!plotOn);
    // Mobs are sent to idle in both directions, when plot mode begins and when it ends.
    if (GameScene* world = GameContext::gameScene)
        for (Unit* mob : world->getMobs()) mob->idle();
}

void PlotManager::update(float dt) {
    if (!frameHook) return;
    // The hook may clear itself (its step completes).
    std::function<void(float)> hook = frameHook;
    hook(dt);
}

}  // namespace zib
