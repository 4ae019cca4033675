// The battle world's effects on time and on the screen: slow motion, the
// hit-stop and stopped units, the combo, group buffs, the dark-map cover and
// the screen animations of which only one plays at a time.
#include <algorithm>
#include <cstdint>
#include <utility>

#include "engine/base/log.h"
#include "engine/core/scene.h"
#include "gui/action_caster.h"
#include "skeleton/skeleton_node.h"
#include "unit/group_buff.h"
#include "unit/unit.h"
#include "world/battle_scene.h"
#include "world/game_scene.h"

namespace zib {

namespace {

constexpr const char* kTag = "battle";

// The hit itself is still shown at full speed: the units slow down this long
// after it.
constexpr float kHitStopDelay = 0.02f;
// A hit-stop without a duration of its own lasts this long.
constexpr float kHitStopShortest = 0.02f;
// A combo ends once this much battle time passed without a counted hit.
constexpr float kComboExpiry = 7.0f;
// The only kind of group buff the world keeps.
constexpr int kGroupBuffKind = 2;
// The dark-map cover is black at this alpha.
constexpr uint8_t kDarkAlpha = 180;

}  // namespace

// ---- Slow motion -------------------------------------------------------------------------------

void GameScene::startSlowMotion(int type, float seconds) {
    ENG_LOGI(kTag, "enter start slow Motion %f", static_cast<double>(seconds));
    slowMotion_.start(type, seconds);
}

void GameScene::resetSlowMotion() {
    slowMotion_.reset();
}

// ---- Hit-stop and stopped units ----------------------------------------------------------------

void GameScene::setUnitsTimeScale(float duration, float scale) {
    resumeUnitsTimeScale();
    hitStop_.resumeTimer = duration > 0.0f ? duration : kHitStopShortest;
    hitStop_.startTimer = kHitStopDelay;
    hitStop_.scale = scale;
}

void GameScene::updateUnitsTimeScale() {
    for (Unit* u : units_)
        if (u->getType() != Object::ELVES) u->setTimeScale(hitStop_.scale);
    for (Unit* m : mobs_) m->setTimeScale(hitStop_.scale);
}

void GameScene::resumeUnitsTimeScale() {
    for (Unit* u : units_) u->resumeTimeScale();
    for (Unit* m : mobs_) m->resumeTimeScale();
    hitStop_ = HitStop{};
}

void GameScene::stopUnits(bool keepHero) {
    for (Unit* u : units_) {
        if (keepHero && (u == hero_ || u->getType() == Object::ELVES)) continue;
        u->setTimeScale(0.0f);
    }
    for (Unit* m : mobs_) m->setTimeScale(0.0f);
}

void GameScene::updateHitStop(float dt) {
    if (hitStop_.startTimer > 0.0f) {
        hitStop_.startTimer -= dt;
        if (hitStop_.startTimer <= 0.0f) {
            hitStop_.startTimer = 0.0f;
            updateUnitsTimeScale();
        }
    } else if (hitStop_.resumeTimer > 0.0f) {
        // Counted only from the frame after the freeze began.
        hitStop_.resumeTimer -= dt;
        if (hitStop_.resumeTimer <= 0.0f) resumeUnitsTimeScale();
    }
}

// ---- Combo -----------------------------------------------------------------------------------

void GameScene::incComboNumber(int camp) {
    if (battleState != RUNNING) return;
    const int heroCamp = hero_ ? hero_->getCamp() : static_cast<int>(Object::CAMP_HERO);
    if (camp != heroCamp) return;
    ++comboCount_;
    comboTime_ = statistics_.battleTime;
    ActionCaster::instance()->castCombo(comboCount_, false);
    statistics_.highestCombo = std::max(statistics_.highestCombo, comboCount_);
}

void GameScene::updateComboNumber(bool force) {
    if (!force && (comboCount_ == 0 || statistics_.battleTime <= comboTime_ + kComboExpiry)) return;
    comboCount_ = 0;
    comboTime_ = statistics_.battleTime;
    ActionCaster::instance()->castCombo(0, true);
}

void GameScene::updateComboNumber(float /*dt*/) {
    updateComboNumber(false);
}

// ---- Group buffs -----------------------------------------------------------------------------

GroupBuff* GameScene::addGroupBuff(std::unique_ptr<GroupBuff> buff, int kind) {
    if (!buff) return nullptr;
    if (kind != kGroupBuffKind) {
        ENG_LOGW(kTag, "group buff %d of kind %d is not kept by the world", buff->getId(), kind);
        return nullptr;
    }
    const int id = buff->getId();
    if (groupBuffs_.count(id)) {
        // Applied but never stored, it could never be taken off again.
        ENG_LOGW(kTag, "group buff %d is held already; the new one is dropped", id);
        return nullptr;
    }
    GroupBuff* g = buff.get();
    groupBuffs_[id] = std::move(buff);
    g->add();
    return g;
}

void GameScene::removeGroupBuff(int id, int kind) {
    if (kind != kGroupBuffKind) return;
    auto it = groupBuffs_.find(id);
    if (it == groupBuffs_.end()) return;
    // Out of the map first: whatever its removal calls finds it gone.
    std::unique_ptr<GroupBuff> buff = std::move(it->second);
    groupBuffs_.erase(it);
    buff->remove();
    buff->leaveAll();
}

GroupBuff* GameScene::getGroupBuff(int id) const {
    auto it = groupBuffs_.find(id);
    return it == groupBuffs_.end() ? nullptr : it->second.get();
}

void GameScene::updateGroupBuffs(float dt) {
    if (groupBuffs_.empty()) return;
    // By id: a buff's frame may remove buffs, itself included.
    std::vector<int> ids;
    ids.reserve(groupBuffs_.size());
    for (const auto& entry : groupBuffs_) ids.push_back(entry.first);
    for (int id : ids)
        if (GroupBuff* g = getGroupBuff(id)) g->update(dt);
}

// ---- The screen ------------------------------------------------------------------------------

void GameScene::darkMap(bool on) {
    if (!scene_) return;
    if (eng::Node* old = scene_->getDarkMapCover()) {
        old->removeFromParent();
        scene_->setDarkMapCover(nullptr);
    }
    if (!on) return;
    eng::Node* layer = battleLayer();
    if (!layer) return;
    const eng::Size map = getCurrentMapSize();
    eng::ColorLayer* cover =
        eng::ColorLayer::create(eng::Color4B{0, 0, 0, kDarkAlpha}, map.width, map.height);
    if (!cover) return;
    scene_->setDarkMapCover(cover);
    // Below every map object: only the ground darkens.
    layer->addChild(cover, BattleScene::Z_DARK_COVER);
}

bool GameScene::isMapDark() const {
    return scene_ && scene_->getDarkMapCover();
}

void GameScene::playSkeletonAnimOnlyOne(skel::SkeletonNode* node, const std::string& animation,
                                        int count) {
    // Without the battle scene nothing plays, so nothing would end it.
    if (onlyOneAnim_ || !node || !scene_) return;
    node->retain();
    onlyOneAnim_ = node;
    playSkeletonAnim(node, animation, count, [this] {
        if (!onlyOneAnim_) return;
        skel::SkeletonNode* done = onlyOneAnim_;
        onlyOneAnim_ = nullptr;
        done->release();
    });
}

}  // namespace zib
