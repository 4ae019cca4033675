/*
 * Drives the battle world one frame at a time: update() advances the clock, deletes what was
 * queued for removal, updates the live lists, admits newcomers, then runs the camera, level flow,
 * timed spawns and hit-stop on the result. The queries read those live lists, so they still see
 * objects whose removal is asked, but not newcomers waiting in the entering lists. Hostile lists
 * are cached per side and rely on unitLists_ being raised whenever units_, mobs_ or specialMobs_
 * changes. Calls for the HUD, dialogs and controls are passed on to the battle scene and dropped
 * when it is absent. init() has to put a map in place first, since the stage bounds come from it.
 */
#include "world/game_scene.h"

#include <algorithm>
#include <cmath>

#include "account/global_info.h"
#include "app/audio.h"
#include "app/game_context.h"
#include "data/game_options.h"
#include "data/level_data.h"
#include "data/resource_manager.h"
#include "engine/base/log.h"
#include "engine/core/engine.h"
#include "gui/battle_ui_layer.h"
#include "gui/input_layer.h"
#include "gui/light_layer.h"
#include "meta/trial_manager.h"
#include "platform/talking_data_ga_proxy.h"
#include "save/data_center.h"
#include "unit/group_buff.h"
#include "unit/joystick.h"
#include "unit/magic_weapon_manager.h"
#include "unit/mob.h"
#include "unit/player.h"
#include "unit/player_controller.h"
#include "unit/reactor.h"
#include "unit/state.h"
#include "unit/state_manager.h"
#include "unit/unit.h"
#include "unit/unit_sprite.h"
#include "util/utils.h"
#include "world/battle_scene.h"
#include "world/camera.h"
#include "world/level.h"
#include "world/level_manager.h"
#include "world/map.h"
#include "world/plot_manager.h"
#include "world/portal.h"
#include "world/spawn_data.h"

namespace zib {

namespace {

constexpr const char* kTag = "battle";
// The stage of a level without scenes: its width and the top of its ground.
constexpr float kBareWidth = 2400.0f;
constexpr float kBareGroundTop = 100.0f;
// Walkable x stays this far inside the map.
constexpr float kBoundaryMargin = 60.0f;
// The HUD's time meter is refreshed this often.
constexpr double kMeterPeriod = 0.1;
// "countDown" plays once a second while less than this is left.
constexpr float kCountDownFrom = 10.0f;
// Engine rule for "has the time passed": a frame's rounding must not cost
// a frame.
constexpr double kTimeSlack = 1e-6;
// The boss bars of these levels take the other style.
constexpr int kPlainBossBarLevels[] = {2501, 2502};

// The "countDown" accumulator: one value for every battle of the process,
// never reset, so a new timed battle may beep a little early.
double countDownAccumulator = 0.0;

}  // namespace

// levelData_ may be null for an unknown level, which init() handles. The camera is handed this
// before map_, hero_ and the object lists are constructed, so its constructor must not read them.
GameScene::GameScene(int levelId, BattleScene* scene)
    : levelId_(levelId),
      scene_(scene),
      levelData_(ResourceManager::instance().getLevelData(levelId)),
      camera_(std::make_unique<Camera>(this)),
      slowMotion_(GameContext::rootScheduler),
      startTime_(getMillisecond()) {}

GameScene::~GameScene() {
    // Only a slow motion of this battle has touched the root scheduler.
    if (slowMotion_.activeType() >= 0) slowMotion_.reset();
    // A cover still standing stays with the battle scene.
    releaseChangeCover();
    // Objects are exited while scene_, map_ and camera_ still stand, because exiting calls back
    // into this world, for one to take displays off the battle layer.
    cleanup();
    putBackProfile();
    map_.reset();
    camera_.reset();
    scene_ = nullptr;
    GameContext::isDoubleMoney = false;
    // Cleared only while it still names this world, so that a battle which has registered itself
    // since is not forgotten.
    if (GameContext::gameScene == this) GameContext::gameScene = nullptr;
    LevelManager::instance()->clearLevel(this);
}

bool GameScene::init() {
    if (!levelData_ || levelData_->scenes.empty()) {
        // No scene names a map: a bare ground lets the level start and end.
        ENG_LOGW(kTag, "level %d has no scenes; it stands on a bare ground", levelId_);
        // currentScene_ stays null on this path, so isLoopMap() answers false for such a level.
        setMap(Map::createFlat(kBareWidth, kBareGroundTop));
        multiPlatform_ = false;
        return true;
    }
    return changeMap(levelData_->scenes.begin()->second.map);
}

// ---- Battle state ----------------------------------------------------------------

void GameScene::createHero() {
    auto* hero = new Player(0);
    // A failed init is only logged: the hero still gets its controller and enters.
    if (!hero->init(GameContext::charInfo))
        ENG_LOGW(kTag, "the hero of level %d has no display", levelId_);
    hero->changeController(new PlayerController());
    hero->enterScene(this);
    hero->resetPos();
    // The hero merely borrows the listener, so heroLanded_ owns it and must outlive the
    // registration. The callback reads hero_ instead of the local pointer, which lets it cope with
    // a null hero.
    heroLanded_ = std::make_unique<EventListener>([this](Event&) {
        if (!hero_ || !hero_->getPhysics()) return;
        // The landing is told while the physics places the unit.
        ENG_LOGI(kTag, "the hero landed at (%.0f, %.0f)", hero_->getPhysics()->x,
                 hero_->getPhysics()->y);
        // dispatchEvent() allows a listener to remove itself during the call, and heroLanded_
        // keeps the closure alive meanwhile. The effect is that only the first landing is logged.
        hero_->removeEventListener(Event::LANDED, heroLanded_.get());
    });
    hero->addEventListener(Event::LANDED, heroLanded_.get());
}

void GameScene::battlePause(bool withBack) {
    if (scene_) scene_->battlePause(withBack);
    DataCenter::instance()->updateData(0);
    DataCenter::instance()->flush(false);
}

void GameScene::battleResume() {
    if (scene_) scene_->battleResume();
}

void GameScene::battleAccount() {
    battlePause(true);
    if (scene_) scene_->battleAccount();
}

void GameScene::showDialog(const CutSceneData* cutScene, bool fresh) {
    if (scene_) scene_->showDialog(cutScene, fresh);
}

void GameScene::clearDialog() {
    if (scene_) scene_->clearShadow();
}

// ---- The frame ---------------------------------------------------------------------

void GameScene::update(float dt) {
    // The negated comparison also rejects NaN, for which dt <= 0 would be false; isfinite() then
    // rejects infinity. One such value would spoil every timer below.
    if (!(dt > 0.0f) || !std::isfinite(dt)) return;
    // 1-2. The map's own frame, slow motion (on the frame's real time).
    if (map_) map_->update(dt);
    // The effect is timed on the engine's own delta because dt may already be slowed. If the game
    // ran at a quarter of its speed, counting dt would stretch a 1 s effect to 4 s.
    if (slowMotion_.activeType() >= 0) {
        eng::Engine* engine = eng::Engine::current();
        slowMotion_.doUpdate(engine ? static_cast<float>(engine->deltaTime()) : dt);
    }
    // 3. The clock and the time limit.
    updateClock(dt);
    // 4. What was removed last frame goes.
    cleanRemovedObjects(units_, enteringUnits_, removedUnits_);
    cleanRemovedObjects(projectiles_, enteringProjectiles_, removedProjectiles_);
    cleanRemovedObjects(pickups_, enteringPickups_, removedPickups_);
    cleanRemovedObjects(reactors_, enteringReactors_, removedReactors_);
    cleanRemovedObjects(npcs_, enteringNpcs_, removedNpcs_);
    cleanRemovedObjects(mobs_, noEntering_, removedMobs_);
    cleanRemovedObjects(friendlyMobs_, noEntering_, removedFriendlyMobs_);
    // Raised even when nothing was removed, which costs at most a rebuild. Without it a kept
    // HostileList could hand out units that were just deleted.
    ++unitLists_;

    // 5. Each pass walks its list as it stood when the pass began.
    const std::vector<Unit*> units = units_;
    // The copy guards against a list growing while it is walked. Its pointers survive removal
    // requests, since those only queue the object for the next frame's clean-up.
    for (Unit* u : units) {
        u->update(dt);
        u->refreshCurStance();
    }
    const std::vector<GameObject*> projectiles = projectiles_;
    for (GameObject* p : projectiles) p->update(dt);
    // With the flag off NPCs get no update, yet they are still cleaned up, admitted and returned
    // by the queries.
    if (GameContext::isShowNpcBtn) {
        const std::vector<Unit*> npcs = npcs_;
        for (Unit* n : npcs) n->update(dt);
    }
    // Mobs join mobs_ at once, so one brought in by a unit, projectile or NPC above is updated in
    // this same frame, while one brought in by another mob waits for the next.
    const std::vector<Unit*> mobs = mobs_;
    for (Unit* m : mobs) m->update(dt);
    const std::vector<Unit*> friendly = friendlyMobs_;
    for (Unit* m : friendly) m->update(dt);
    const std::vector<Unit*> special = specialMobs_;
    for (Unit* m : special) m->update(dt);
    const std::vector<Object*> pickups = pickups_;
    for (Object* p : pickups) p->update(dt);
    const std::vector<GameObject*> reactors = reactors_;
    for (GameObject* r : reactors) r->update(dt);
    if (map_) {
        // A portal that changes the scene replaces the map: the pass stops.
        const Map* map = map_.get();
        // Raw pointers are gathered first because a scene change destroys the portal table along
        // with the old map. After such a change no further pointer of the list may be used.
        std::vector<Portal*> portals;
        for (const auto& [name, portal] : map->getPortals()) portals.push_back(portal.get());
        for (Portal* p : portals) {
            if (map_.get() != map) break;
            p->update(dt);
        }
        if (map_.get() == map) map_->updatePlatforms(dt);
    }

    // 6. What entered this frame joins.
    auto admit = [](auto& live, auto& entering) {
        // Newcomers keep their order of entry and get their first update next frame, but the later
        // steps of this frame already find them in the live lists.
        if (entering.empty()) return;
        live.insert(live.end(), entering.begin(), entering.end());
        entering.clear();
    };
    admit(units_, enteringUnits_);
    // Raised a second time because a hostile list worked out during the passes lacks the units
    // just admitted.
    ++unitLists_;
    admit(projectiles_, enteringProjectiles_);
    admit(pickups_, enteringPickups_);
    admit(reactors_, enteringReactors_);
    admit(npcs_, enteringNpcs_);

    // 7-12. Debug boxes, camera, combo, level flow, cooldowns, shadows.
    if (option::visualbox) {
        // Last frame's boxes go first; the new ones are drawn after all the passes, so they show
        // where objects ended up.
        cleanDebugBox();
        drawAttackBox();
        drawBodyBox();
    }
    updateCamera(dt);
    updateComboNumber(dt);
    LevelManager::instance()->update(dt);
    if (InputLayer* input = getInputLayer()) input->updateCooldown(hero_, dt);
    // not built yet: the shared unit-shadow texture (Shadow::updateShadow2Tex).

    // 13-15. Timed spawns.
    updatePendingSpawns(dt);

    // 16-19. Group buffs, the HUD's hp animation, hit-stop, the plot.
    updateGroupBuffs(dt);
    if (BattleUILayer* hud = getBattleUI()) hud->reduceHpAnimation();
    updateHitStop(dt);
    if (GameContext::isPloting) PlotManager::instance()->update(dt);

    // 20. The frame's key events are read by now.
    Joystick::instance()->clearEvents();
    // The units saw the new map in this frame.
    mapChanged_ = false;
}

void GameScene::updateClock(float dt) {
    // Time passes only in the RUNNING state and outside plots. A cut-scene holds it too, unless
    // option::disableLevel is set.
    if (battleState != RUNNING || GameContext::isPloting) return;
    if (LevelManager::instance()->isCutsceneNow() && !option::disableLevel) return;
    // clockStopped_ freezes battleTime alone. Trial time goes on, and so does the limit check,
    // against a remaining time that no longer shrinks.
    if (!clockStopped_) statistics_.battleTime += dt;
    if (levelKind() == Level::TRIAL) {
        statistics_.addTrialTime(dt);
        if (BattleUILayer* hud = getBattleUI()) hud->updateTrialTime(statistics_.battleTime);
    }
    if (!(timeLimit_ > 0.0f)) return;
    const float remaining = timeLimit_ - statistics_.battleTime;
    BattleUILayer* hud = getBattleUI();
    if (hud && meterTimer_ > 0.0) {
        meterTimer_ -= dt;
        // The slack matters at dt 0.02: a float 0.02 is slightly short, so five frames leave about
        // 2e-9 of the 0.1 s, and without the slack a sixth frame would be needed. The timer
        // restarts at the full period and drops any overshoot.
        if (meterTimer_ <= kTimeSlack) {
            hud->updateTimeMeter(remaining);
            meterTimer_ = kMeterPeriod;
        }
    }
    // The test is strict: with exactly 0 left the countdown branch still runs. The rest of
    // update() finishes this frame after the pause, and unless the limit or the clock is changed,
    // the next running frame asks again.
    if (remaining < 0.0f) {
        // The pause holds the frames until the player decides.
        battlePause(false);
        if (scene_) scene_->showContinueDialog();
    } else if (remaining < kCountDownFrom) {
        countDownAccumulator += dt;
        if (countDownAccumulator >= 1.0 - kTimeSlack) {
            Audio::playEffect("countDown", false, 1.0f, 0.0f, 1.0f);
            countDownAccumulator = 0.0;
        }
    }
}

void GameScene::updatePendingSpawns(float dt) {
    // While isDelayCreateMob is set the mobs' delays stand still, so they resume with what was
    // left. Reactors and NPCs below keep counting.
    if (!GameContext::isDelayCreateMob && !pendingMobs_.empty()) {
        // An entry is taken out before its mob enters: entering may queue
        // further spawns.
        for (size_t i = 0; i < pendingMobs_.size();) {
            pendingMobs_[i].delay -= dt;
            if (pendingMobs_[i].delay > 0.0f) {
                ++i;
                continue;
            }
            // Taken by value, since the erase and any spawn queued on entry would invalidate a
            // reference. The index stays put because the following entry slides into slot i. An
            // entry appended meanwhile is reached by this same loop and also loses dt: with dt
            // 0.1, a fresh delay of 0.05 enters in this frame.
            const PendingMob p = pendingMobs_[i];
            pendingMobs_.erase(pendingMobs_.begin() + static_cast<std::ptrdiff_t>(i));
            mobEnterScene(p.mob, p.x, p.y, p.effectKind, p.effectName, p.facing);
        }
    }
    for (size_t i = 0; i < pendingReactors_.size();) {
        pendingReactors_[i].delay -= dt;
        if (pendingReactors_[i].delay > 0.0f) {
            ++i;
            continue;
        }
        const PendingReactor p = pendingReactors_[i];
        pendingReactors_.erase(pendingReactors_.begin() + static_cast<std::ptrdiff_t>(i));
        // Depth lifts the display by half its value: y 100 with z 40 is placed at 120. The
        // position is set before entering, so the reactor never enters at a stale place.
        if (eng::Node* view = p.reactor->getDisplayNode()) view->setPosition(p.x, p.y + p.z * 0.5f);
        p.reactor->enterScene(this);
    }
    for (size_t i = 0; i < pendingNpcs_.size();) {
        pendingNpcs_[i].delay -= dt;
        if (pendingNpcs_[i].delay > 0.0f) {
            ++i;
            continue;
        }
        const PendingNpc p = pendingNpcs_[i];
        pendingNpcs_.erase(pendingNpcs_.begin() + static_cast<std::ptrdiff_t>(i));
        // Any value but -1 is turned into 1, so a facing of 0 means right.
        p.npc->setFacing(p.facing == -1 ? -1 : 1);
        const float position[3] = {p.x, p.y, 0.0f};
        p.npc->enterScene(this, position);
    }
}

// ---- Queries --------------------------------------------------------------------------

void GameScene::getOppositeUnits(const Object* object, std::vector<Unit*>& out) const {
    if (!object) return;
    const std::vector<Unit*>& hostile = hostileTo(*object);
    // Copied out because the reference points into hostileLists_: a question from another side may
    // grow that vector and move its entries, and a rebuild would clear this one.
    out.insert(out.end(), hostile.begin(), hostile.end());
}

const std::vector<Unit*>& GameScene::hostileTo(const Object& object) const {
    // Hostility is a matter of the two sides alone: one list serves every
    // object of a side.
    const int camp = object.getCamp();
    const uint64_t camps = Object::campChanges();
    HostileList* kept = nullptr;
    for (HostileList& h : hostileLists_)
        if (h.camp == camp) kept = &h;
    if (!kept) {
        kept = &hostileLists_.emplace_back();
        // A new entry goes straight to the filling below without the freshness test. Its counters
        // start at 0 and could equal the current ones before the first change, which would pass an
        // empty list off as valid.
        kept->camp = camp;
    } else if (kept->lists == unitLists_ && kept->camps == camps) {
        return kept->units;
    }
    kept->lists = unitLists_;
    kept->camps = camps;
    kept->units.clear();
    // Only the sides are compared, so a dead unit that is still listed stays in; a caller that
    // cares must ask isAlive() itself. Friendly mobs and NPCs are not considered at all.
    for (const std::vector<Unit*>* list : {&units_, &mobs_, &specialMobs_})
        for (Unit* u : *list)
            if (object.isHostile(*u)) kept->units.push_back(u);
    return kept->units;
}

void GameScene::getAttackableObject(const Object* object, std::vector<Unit*>& out) const {
    // The object serves only for this null test; its side plays no part in which NPCs are
    // returned.
    if (!object) return;
    for (Unit* n : npcs_)
        if (n->canBeAttacked()) out.push_back(n);
}

void GameScene::getAttackableObject(const Object* object, std::vector<GameObject*>& out) const {
    if (!object) return;
    for (Unit* n : npcs_)
        if (n->canBeAttacked()) out.push_back(n);
    for (GameObject* r : reactors_)
        if (r->canBeAttacked()) out.push_back(r);
}

void GameScene::getBodyCollisionObj(std::vector<Unit*>& out) const {
    for (Unit* m : mobs_) {
        // The list holds plain Unit pointers and canBodyCollision() is asked through Mob, so an
        // entry that is not a Mob is skipped.
        const auto* mob = dynamic_cast<const Mob*>(m);
        if (mob && mob->isAlive() && mob->canBodyCollision()) out.push_back(m);
    }
}

bool GameScene::isNoMob() const {
    // A waiting mob counts as present: with one due in 3 s the portals stay shut although the
    // stage looks empty. Friendly and special mobs do not count.
    if (!pendingMobs_.empty()) return false;
    return std::none_of(mobs_.begin(), mobs_.end(), [](Unit* m) { return m->isAlive(); });
}

Unit* GameScene::findUnitByGuid(const GUID& guid) const {
    // Pets, companions, NPCs, friendly and special mobs are not searched, so their guid gives
    // null.
    if (hero_ && hero_->getGuid() == guid) return hero_;
    for (Unit* m : mobs_)
        if (m->getGuid() == guid) return m;
    return nullptr;
}

void GameScene::foreachMob(const std::function<void(Unit*)>& fn) const {
    // Calling an empty std::function would throw.
    if (!fn) return;
    const std::vector<Unit*> mobs = mobs_;
    for (Unit* m : mobs) fn(m);
}

void GameScene::killMobs() {
    // Walked as a copy, since a death may bring new mobs into mobs_; those newcomers are not
    // killed here.
    const std::vector<Unit*> mobs = mobs_;
    for (Unit* m : mobs)
        if (m->isAlive()) m->die();
}

void GameScene::provokeTogether() {
    const std::vector<Unit*> mobs = mobs_;
    for (Unit* m : mobs) m->provoke();
}

void GameScene::endRemoveBuff() {
    // This walks mobs_ itself, unlike killMobs(), so dieRemoveBuff() must not add a mob to the
    // list.
    for (Unit* mob : mobs_)
        if (mob->isAlive()) mob->dieRemoveBuff();
}

int GameScene::levelKind() const {
    const LevelManager* levels = LevelManager::instance();
    // LevelManager is shared, so its level is believed only when its id is this world's. Otherwise
    // the kind comes from the level's description record.
    if (const Level* level = levels->getLevel(); level && level->getLevelId() == levelId_)
        return level->getType();
    const LevelDescData* desc = ResourceManager::instance().getLevelDescData(levelId_);
    return desc ? Level::kindOf(desc->levelType) : Level::NORMAL;
}

bool GameScene::isDungeon() const {
    return levelKind() != 0;
}

bool GameScene::isLoopMap() const {
    if (currentScene_) return currentScene_->loop;
    // Before the first map is on the stage: the level's first scene.
    if (!levelData_ || levelData_->scenes.empty()) return false;
    return levelData_->scenes.begin()->second.loop;
}

// ---- The stage ---------------------------------------------------------------------------

void GameScene::setMap(std::unique_ptr<Map> map) {
    // Contacts are dropped before the assignment below destroys the old map, so that no unit keeps
    // a pointer to one of its platforms. Units still entering are included.
    for (std::vector<Unit*>* list :
         {&enteringUnits_, &units_, &mobs_, &friendlyMobs_, &specialMobs_, &npcs_, &enteringNpcs_})
        for (Unit* u : *list) u->standPlatform = nullptr;
    map_ = std::move(map);
    mapChanged_ = true;
}

float GameScene::maxX() const {
    return map_ ? map_->getActionRect().maxX : 0.0f;
}

float GameScene::minX() const {
    return map_ ? map_->getActionRect().minX : 0.0f;
}

float GameScene::maxY() const {
    // The bottom edge too: the depth lane is pinned to it.
    return minY();
}

float GameScene::minY() const {
    return map_ ? map_->getActionRect().minY : 0.0f;
}

void GameScene::getCurrentBoundary(float& right, float& left) const {
    // The right edge is the first argument. An action rectangle from 0 to 2400 gives right 2340
    // and left 60.
    right = maxX() - kBoundaryMargin;
    left = minX() + kBoundaryMargin;
}

void GameScene::trimXZ(float& x, float& z) const {
    // The right bound is applied last and wins when the map is narrower than 120: for 0 to 100 the
    // bounds are 60 and 40, and x becomes 40. std::clamp requires ordered bounds and would not
    // allow that.
    x = std::min(std::max(x, minX() + kBoundaryMargin), maxX() - kBoundaryMargin);
    // minZ() and maxZ() are the same edge, so whatever depth comes in, the bottom edge comes out.
    z = std::min(std::max(z, minZ()), maxZ());
}

float GameScene::maxCurrentX() const {
    // Each area is 896 wide, so state 1 spans 896 to 1792. A state outside 0 to 2 gets 2688 here
    // and 0 from minCurrentX(), which is the whole three-area map.
    switch (areaState_) {
        case 0:
            return 896.0f;
        case 1:
            return 1792.0f;
        default:
            return 2688.0f;
    }
}

float GameScene::minCurrentX() const {
    switch (areaState_) {
        case 1:
            return 896.0f;
        case 2:
            return 1792.0f;
        default:
            return 0.0f;
    }
}

eng::Vec2 GameScene::getPlatGroundSpawnPoint() const {
    if (!map_) return {};
    const Map::Point p = map_->getPlatGroundSpawnPoint();
    return {p.x, p.y};
}

eng::Size GameScene::getCurrentMapSize() const {
    if (!map_) return {};
    return {map_->getWidth(), map_->getHeight()};
}

// ---- The HUD and the controls --------------------------------------------------------------

BattleUILayer* GameScene::getBattleUI() const {
    // Asked anew on each call instead of being kept, because the HUD appears only when the battle
    // starts.
    return scene_ ? scene_->getBattleUILayer() : nullptr;
}

InputLayer* GameScene::getInputLayer() const {
    return scene_ ? scene_->getInputLayer() : nullptr;
}

void GameScene::updateBossBar(int oldHp, int newHp, int maxHp, const std::string& name,
                              const std::string& icon) {
    BattleUILayer* hud = getBattleUI();
    if (!hud) return;
    const bool plain = std::find(std::begin(kPlainBossBarLevels), std::end(kPlainBossBarLevels),
                                 levelId_) != std::end(kPlainBossBarLevels);
    hud->setBossHp(oldHp, newHp, maxHp, name, icon, !plain);
}

void GameScene::updateBloodBar(int type, int oldPercent, int newPercent) {
    if (type != Object::HERO) return;
    if (BattleUILayer* hud = getBattleUI())
        hud->setHeroHp(static_cast<float>(oldPercent), static_cast<float>(newPercent));
}

void GameScene::updateSpBar(int oldSp, int sp) {
    if (BattleUILayer* hud = getBattleUI()) hud->setHeroSp(oldSp, sp);
}

void GameScene::updateSpBtn(int sp) {
    if (InputLayer* input = getInputLayer()) input->updateSpView(sp);
}

void GameScene::updateHeroLv(bool flag) {
    if (BattleUILayer* hud = getBattleUI()) hud->updateHeroLv(flag);
}

void GameScene::enableWarning(bool on) {
    // Recorded even without a battle scene, so isWarningOn() reports what was last asked, not what
    // is on screen.
    warningOn_ = on;
    if (scene_) scene_->enableWarning(on);
}

void GameScene::playCharming() {
    ++charmings_;
    if (scene_) scene_->playCharming();
}

void GameScene::resetMusicVolume() {
    const GlobalInfo* account = GameContext::globalInfo;
    // Without an account both volumes become 0, as if the switches were off.
    Audio::setEffectsVolume(account && account->isAudioOn() ? 1.0f : 0.0f);
    Audio::setBackgroundMusicVolume(account && account->isMusicOn() ? 1.0f : 0.0f);
}

// ---- Portals ----------------------------------------------------------------------------

Portal* GameScene::checkEnterPortal(const std::vector<PortalData>& links, eng::Vec2 /*position*/) {
    // No portal is asked (nor prompts) while a mob is left.
    if (!map_ || !isNoMob()) return nullptr;
    // The order of the links decides: the first portal that agrees is returned and later ones are
    // not asked. A link whose name the map lacks is passed over without a log line.
    for (const PortalData& link : links) {
        Portal* portal = map_->getPortal(link.name);
        if (portal && portal->canChangeScene()) return portal;
    }
    return nullptr;
}

Portal* GameScene::getPortByName(const std::string& name) const {
    Portal* portal = map_ ? map_->getPortal(name) : nullptr;
    if (!portal) ENG_LOGW(kTag, "level %d: no portal \"%s\" on this map", levelId_, name.c_str());
    return portal;
}

eng::Vec2 GameScene::getPortPos(const std::string& name) const {
    const Portal* portal = getPortByName(name);
    // A missing portal and one standing at the origin both give (0, 0); a caller that must tell
    // them apart uses getPortByName().
    return portal ? eng::Vec2{portal->getRect().minX, portal->getRect().minY} : eng::Vec2{};
}

void GameScene::setPortalsActivate(bool on) {
    if (map_) {
        for (const auto& [name, portal] : map_->getPortals()) portal->setActivate(on ? 1 : 0);
    }
    // Switching off only clears the flags of the map's portals; points that were opened earlier
    // are not closed here.
    if (!on) return;
    // The scene's portal points open with them.
    for (GameObject* object : reactors_) {
        // Reactors of other kinds fail the cast. A destroyed point can remain listed until the
        // next clean-up, hence the isDestroyed() test, and a point still entering is not reached.
        auto* point = dynamic_cast<PointObj*>(object);
        if (point && !point->isDestroyed()) point->openPortal();
    }
}

void GameScene::playPortalsGo() {
    ENG_LOGI(kTag, "the portals play their go effect");
    if (!map_) return;
    for (const auto& [name, portal] : map_->getPortals()) portal->playGo();
}

void GameScene::endPetsAutoFishing() {
    ENG_LOGI(kTag, "automatic fishing ends");
    // A pet still entering is in the world too.
    std::vector<Unit*> pets;
    // The search through pets keeps a pet found in both lists from being handled twice.
    for (const auto* list : {&units_, &enteringUnits_})
        for (Unit* u : *list)
            if (u->getType() == Object::PET && std::find(pets.begin(), pets.end(), u) == pets.end())
                pets.push_back(u);
    // States change only after both lists have been walked, so a state's entry code cannot disturb
    // the walk. A pet already in the state is left alone, which keeps a repeated call from
    // restarting it.
    for (Unit* pet : pets)
        if (!pet->getStateManager()->isInState(STATE_END_AUTO_FISHING))
            pet->changeState(STATE_END_AUTO_FISHING);
}

}  // namespace zib
