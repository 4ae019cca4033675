#include "world/game_scene.h"

#include <algorithm>

#include "app/game_context.h"
#include "engine/base/log.h"
#include "hero/char_info.h"
#include "save/data_center.h"
#include "skeleton/skeleton_node.h"
#include "unit/base_controller.h"
#include "unit/group_buff.h"
#include "unit/joystick.h"
#include "unit/unit.h"
#include "unit/unit_sprite.h"
#include "util/shader_manager.h"
#include "world/battle_scene.h"
#include "world/camera.h"
#include "world/hero_stand_in.h"
#include "world/level_manager.h"
#include "world/map.h"

namespace zib {

namespace {

constexpr const char* kTag = "battle";
// The flat stage: its width and the top of its ground.
constexpr float kFlatWidth = 2400.0f;
constexpr float kGroundTop = 100.0f;
// The stand-in hero enters this far above the ground and falls.
constexpr float kHeroDrop = 200.0f;
// Walkable x stays this far inside the map.
constexpr float kBoundaryMargin = 60.0f;

bool contains(const std::vector<Unit*>& list, const Unit* u) {
    return std::find(list.begin(), list.end(), u) != list.end();
}

void eraseAll(std::vector<Unit*>& list, const Unit* u) {
    list.erase(std::remove(list.begin(), list.end(), u), list.end());
}

}  // namespace

GameScene::GameScene(int levelId, BattleScene* scene)
    : levelId_(levelId),
      scene_(scene),
      map_(Map::createFlat(kFlatWidth, kGroundTop)),
      camera_(std::make_unique<Camera>()) {}

GameScene::~GameScene() {
    cleanup();
    if (GameContext::gameScene == this) GameContext::gameScene = nullptr;
    LevelManager::instance()->clearLevel(this);
}

void GameScene::cleanup() {
    auto dropAll = [](std::vector<Unit*>& list) {
        std::vector<Unit*> units;
        units.swap(list);
        for (Unit* u : units) u->exitScene();
        for (Unit* u : units) delete u;
    };
    removedUnits_.clear();
    removedMobs_.clear();
    hero_ = nullptr;
    dropAll(enteringUnits_);
    dropAll(units_);
    dropAll(mobs_);
    dropAll(specialMobs_);
    groupBuffs_.clear();
    if (onlyOneAnim_) {
        onlyOneAnim_->removeFromParent();
        onlyOneAnim_->release();
        onlyOneAnim_ = nullptr;
    }
    if (ShaderManager* shaders = ShaderManager::existingInstance()) shaders->removeAll();
}

void GameScene::battleStart() {
    if (battleState != READY) return;
    battleState = RUNNING;
    createHero();
}

void GameScene::createHero() {
    const std::string avatar =
        GameContext::charInfo ? GameContext::charInfo->getAvatarName() : "warriornew";
    auto* hero = new HeroStandIn();
    hero->changeController(new BaseController());
    if (UnitSprite* sprite = UnitSprite::createWithName(avatar, -1, 1.0f, hero))
        hero->setSprite(sprite);
    else
        ENG_LOGW(kTag, "the hero of level %d shows no skeleton \"%s\"", levelId_, avatar.c_str());
    const auto spawn = map_->getHeroSpawnPosition();
    hero->setPos(spawn.x, spawn.y + kHeroDrop, 0.0f);
    heroLanded_ = std::make_unique<EventListener>([this](Event&) {
        if (!hero_ || !hero_->getPhysics()) return;
        // The landing is told while the physics places the unit.
        ENG_LOGI(kTag, "the hero landed at (%.0f, %.0f)", hero_->getPhysics()->x,
                 hero_->getPhysics()->y);
        hero_->removeEventListener(Event::LANDED, heroLanded_.get());
    });
    hero->addEventListener(Event::LANDED, heroLanded_.get());
    hero->enterScene(this);
    ENG_LOGI(kTag, "level %d: the battle runs", levelId_);
}

void GameScene::battlePause(bool withBack) {
    if (scene_) scene_->battlePause(withBack);
    DataCenter::instance()->updateData(0);
    DataCenter::instance()->flush(false);
}

void GameScene::battleResume() {
    if (scene_) scene_->battleResume();
}

void GameScene::endRemoveBuff() {
    for (Unit* mob : mobs_)
        if (mob->isAlive()) mob->dieRemoveBuff();
}

// ---- The frame -------------------------------------------------------------

void GameScene::update(float dt) {
    // not built yet: the map's own frame, slow motion, the time limit.
    if (battleState == RUNNING && !GameContext::isPloting) battleTime_ += dt;

    cleanRemoved(units_, removedUnits_);
    cleanRemoved(mobs_, removedMobs_);

    // Each pass walks its list as it stood when the pass began.
    const std::vector<Unit*> units = units_;
    for (Unit* u : units) {
        u->update(dt);
        u->refreshCurStance();
    }
    const std::vector<Unit*> mobs = mobs_;
    for (Unit* m : mobs) m->update(dt);
    const std::vector<Unit*> special = specialMobs_;
    for (Unit* m : special) m->update(dt);
    if (map_) map_->updatePlatforms(dt);

    if (!enteringUnits_.empty()) {
        units_.insert(units_.end(), enteringUnits_.begin(), enteringUnits_.end());
        enteringUnits_.clear();
    }
    // not built yet: camera, combo, level flow, cooldown display, shadows,
    // delayed spawns, group buffs, hit-stop and plots.
    mapChanged_ = false;
    Joystick::instance()->clearEvents();
}

void GameScene::cleanRemoved(std::vector<Unit*>& live, std::vector<Unit*>& removed) {
    if (removed.empty()) return;
    std::vector<Unit*> queue;
    queue.swap(removed);
    std::vector<Unit*> done;
    for (Unit* u : queue) {
        if (contains(done, u)) continue;
        done.push_back(u);
        if (!contains(live, u) && !contains(enteringUnits_, u)) continue;
        u->exitScene();
        eraseAll(live, u);
        eraseAll(enteringUnits_, u);
        if (u == hero_) hero_ = nullptr;
        delete u;
    }
}

// ---- Objects -----------------------------------------------------------------

void GameScene::enter(Unit* unit) {
    if (!unit || contains(units_, unit) || contains(enteringUnits_, unit) || contains(mobs_, unit))
        return;
    if (unit->getScene() != this) unit->setScene(this);
    ShaderManager::getInstance()->addUnit(unit);
    if (unit->isMob()) {
        mobs_.push_back(unit);
        addUnitSprite(unit, 2);
        return;
    }
    if (unit->isHero()) hero_ = unit;
    enteringUnits_.push_back(unit);
    addUnitSprite(unit, unit->isHero() ? 1 : 0);
}

void GameScene::addUnitSprite(Unit* unit, int zGroup) {
    UnitSprite* sprite = unit->getSprite();
    eng::Node* view = scene_ ? scene_->getBattleView() : nullptr;
    if (!sprite || !view || sprite->parent()) return;
    if (eng::Node* shadow = sprite->getShadowNode(); shadow && !shadow->parent())
        view->addChild(shadow, 1);
    view->addChild(sprite, zGroup);
    sprite->setPos(unit->getViewX(), unit->getViewY());
}

void GameScene::removeUnit(Unit* unit) {
    if (!unit) return;
    removedUnits_.push_back(unit);
    if (ShaderManager* shaders = ShaderManager::existingInstance()) shaders->removeUnit(unit);
}

void GameScene::removeMob(Unit* mob) {
    if (mob) removedMobs_.push_back(mob);
}

void GameScene::removePet(Unit* pet) {
    if (!pet) return;
    removedUnits_.push_back(pet);
    if (pet->getSprite()) pet->getSprite()->removeFromParent();
}

void GameScene::getOppositeUnits(const Object* object, std::vector<Unit*>& out) const {
    if (!object) return;
    for (const std::vector<Unit*>* list : {&units_, &mobs_, &specialMobs_})
        for (Unit* u : *list)
            if (object->isHostile(*u)) out.push_back(u);
}

GroupBuff* GameScene::addGroupBuff(std::unique_ptr<GroupBuff> buff) {
    if (!buff || groupBuffs_.count(buff->getId())) return nullptr;
    GroupBuff* g = buff.get();
    groupBuffs_[g->getId()] = std::move(buff);
    return g;
}

GroupBuff* GameScene::getGroupBuff(int id) const {
    auto it = groupBuffs_.find(id);
    return it == groupBuffs_.end() ? nullptr : it->second.get();
}

// ---- The stage -----------------------------------------------------------------

void GameScene::setMap(std::unique_ptr<Map> map) {
    for (std::vector<Unit*>* list : {&enteringUnits_, &units_, &mobs_, &specialMobs_})
        for (Unit* u : *list) u->standPlatform = nullptr;
    map_ = std::move(map);
    mapChanged_ = true;
}

void GameScene::getCurrentBoundary(float& right, float& left) const {
    if (!map_) {
        right = left = 0.0f;
        return;
    }
    right = map_->getActionRect().maxX - kBoundaryMargin;
    left = map_->getActionRect().minX + kBoundaryMargin;
}

float GameScene::minZ() const {
    return map_ ? map_->getActionRect().minY : 0.0f;
}

float GameScene::maxZ() const {
    return minZ();
}

// ---- What units tell the world -----------------------------------------------------

void GameScene::unitDie(Unit* unit) {
    if (!unit || (battleState != RUNNING && battleState != HERO_DYING)) return;
    // not built yet: the level flow's kill count and finish condition.
    if (unit->isMob() && unit->getCamp() != Object::CAMP_HERO) ++kills_;
}

void GameScene::updateBloodBar(int /*type*/, int /*oldPercent*/, int /*newPercent*/) {
    // not built yet: the HUD's hero bar.
}

void GameScene::updateSpBar(int /*oldSp*/, int /*newSp*/) {
    // not built yet: the HUD's SP bar.
}

void GameScene::updateSpBtn(int /*sp*/) {
    // not built yet: the input layer's SP view.
}

void GameScene::incComboNumber(int camp) {
    if (battleState != RUNNING) return;
    const int heroCamp = hero_ ? hero_->getCamp() : Object::CAMP_HERO;
    if (camp != heroCamp) return;
    ++comboCount_;
    comboTime_ = battleTime_;
    statistics_.highestCombo = std::max(statistics_.highestCombo, comboCount_);
}

void GameScene::setUnitsTimeScale(float duration, float scale) {
    // not built yet: the timeline that slows the units and mobs 0.02 s later
    // and restores them after the duration.
    hitStops_.push_back(HitStop{duration > 0.0f ? duration : 0.02f, scale});
}

void GameScene::addUnitHpBar(eng::Node* node) {
    eng::Node* view = scene_ ? scene_->getBattleView() : nullptr;
    if (node && view && !node->parent()) view->addChild(node, 3);
}

void GameScene::playSkeletonAnim(skel::SkeletonNode* node, const std::string& animation, int count,
                                 std::function<void()> callback) {
    eng::Node* view = scene_ ? scene_->getBattleView() : nullptr;
    if (!node || !view) return;
    view->addChild(node, 6);
    if (!node->setAnimation(0, animation, count == -1)) {
        node->removeFromParent();
        if (callback) callback();
        return;
    }
    if (count == -1) return;
    // A single pass completes once. The node goes from inside its own
    // listener, so it is kept alive to the end of the frame.
    node->setCompleteListener([node, callback](int, int) {
        if (callback) callback();
        node->retain();
        node->autorelease();
        node->removeFromParent();
    });
}

void GameScene::playSkeletonAnimOnlyOne(skel::SkeletonNode* node, const std::string& animation,
                                        int count) {
    if (onlyOneAnim_) {
        onlyOneAnim_->removeFromParent();
        onlyOneAnim_->release();
        onlyOneAnim_ = nullptr;
    }
    if (!node) return;
    node->retain();
    onlyOneAnim_ = node;
    playSkeletonAnim(node, animation, count, nullptr);
}

void GameScene::heroRevive() {
    ENG_LOGI("battle", "hero revive: not built yet");
}

void GameScene::updateHeroLv(bool /*show*/) {}

void GameScene::endPetsAutoFishing() {
    ENG_LOGI("battle", "petsEndAutoFishing");
}

}  // namespace zib
