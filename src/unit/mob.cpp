/*
 * Builds mobs from their MobData rows and runs them through a battle. init sets up sprite, stats,
 * skills and controller, onEnterScene places the mob and joins it to the world, and update then
 * drives states, physics, display and timers. Hits arrive through handleBeAttacked, while addHp
 * changes hp, refreshes the bars and calls die at zero. The iron-body gauge shares its value,
 * timer and saved armour between the wear, break and reset methods. While an entry skeleton plays,
 * isEnteringScene_ holds the mob still and out of reach. SpecialMob answers hits with a flinch,
 * and FriendlyMob fights the other mobs.
 */
#include "unit/mob.h"

#include <algorithm>
#include <charconv>
#include <climits>
#include <cmath>
#include <optional>
#include <string_view>

#include "account/lotto_manager.h"
#include "app/audio.h"
#include "app/game_context.h"
#include "data/game_options.h"
#include "data/resource_manager.h"
#include "data/unit_data.h"
#include "engine/base/log.h"
#include "engine/sched/basic_actions.h"
#include "engine/sched/composite_actions.h"
#include "gui/battle_ui_layer.h"
#include "meta/boss_rush_manager.h"
#include "meta/guide_manager.h"
#include "skeleton/skeleton_node.h"
#include "unit/magic_weapon_manager.h"
#include "unit/mob_controllers.h"
#include "unit/mob_sprite.h"
#include "unit/skill.h"
#include "unit/state_manager.h"
#include "util/utils.h"
#include "world/camera.h"
#include "world/game_scene.h"
#include "world/level.h"
#include "world/level_manager.h"

namespace zib {

namespace {

constexpr const char* kTag = "mob";

// Magic-weapon effect kind of the iron-body wear and break.
constexpr int kWeaponIronBody = 3;
// The break's hit-stop, the wait before its slow motion, and that.
constexpr float kBreakHitStop = 0.1f;
constexpr float kBreakSlowDelay = 0.1f;
constexpr int kBreakSlowType = 3;
constexpr float kBreakSlowSeconds = 0.08f;
constexpr int kBreakShakeLevel = 6;
constexpr float kBreakShakeSeconds = 0.5f;
constexpr float kBreakFlashSeconds = 0.1f;
// The tutorial's mobs: the first one's death brings two more.
constexpr int kTutorialFirst = 20001;
constexpr int kTutorialSecond = 20004;
constexpr int kTutorialThird = 20005;
constexpr int kTutorialFirstGuide = 21;
constexpr int kTutorialLastGuide = 11;
constexpr const char* kTutorialEntry = "huangshulang_xiao|appear|1";
// The weapon slot of the hero-like mob skeletons.
constexpr int kMobWeapon = 106;
// Depth order of the entry skeleton: in front by depth.
constexpr int kEntryDepthBase = 1000;

// A decimal id with optional spaces around it.
std::optional<int> parseId(std::string_view text) {
    while (!text.empty() && text.front() == ' ') text.remove_prefix(1);
    while (!text.empty() && text.back() == ' ') text.remove_suffix(1);
    // from_chars skips no spaces itself, which is why they are trimmed first. Requiring it to stop
    // at the very end rejects trailing text: " 12 " gives 12, "12a" gives nothing, and a number
    // too large for int fails through ec.
    int value = 0;
    const auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
    if (text.empty() || ec != std::errc() || end != text.data() + text.size()) return std::nullopt;
    return value;
}

// hp as a percentage of max in 64 bits; 0 without a positive maximum.
int percentOf(int64_t hp, int64_t max) {
    if (max <= 0) return 0;
    // Division rounds down, so a living mob can read 0 percent: 5 of 1000 hp is 500 / 1000 = 0.
    return static_cast<int>(hp * 100 / max);
}

// Makes a new controller on each call. An id without a case, such as 2, gives null, and init then
// falls back to the base controller.
BaseController* controllerFor(int templateId) {
    switch (templateId) {
        case 1:
            return new MobController();
        case 3:
            return new ArcherMobController();
        case 4:
            return new FollowMobController();
        case 5:
            return new AdvancedMobController();
        case 6:
            return new SnakeEvolutionController();
        case 7:
            return new SwitchMobFormController();
        case 8:
            return new ChiYouBossController();
        case 9:
            return new JingXiangMobController();
        case 10:
            return new TrialMobController();
        default:
            return nullptr;
    }
}

}  // namespace

// ---- Mob ---------------------------------------------------------------------

int Mob::scaledStat(int base, float rate, float factor) {
    // Single precision, as the rates are; past the int range the largest
    // value, never an undefined conversion.
    const double v = static_cast<double>(static_cast<float>(base) * rate * factor);
    // NaN compares false with both limits and would slip through to the cast, so it is caught
    // first.
    if (std::isnan(v)) return 0;
    if (v >= static_cast<double>(INT_MAX)) return INT_MAX;
    if (v <= static_cast<double>(INT_MIN)) return INT_MIN;
    // The fraction is cut off, not rounded: 333 x 1.5 x 1 = 499.5 becomes 499.
    return static_cast<int>(v);
}

Mob::Mob(int templateId, int number) : AIUnit(MOB, number), templateId_(templateId) {
    setCamp(CAMP_MOB);
    // Placeholder hp until init puts in the row's value.
    baseMaxHp = hp = 1000;
    setPhysics(std::make_unique<UnitPhysics>(this));
}

Mob::~Mob() {
    // The entry skeleton may still be on the battle layer.
    if (entryEffect_) {
        // The listener goes first, so taking the skeleton down cannot call back into a mob that is
        // being destroyed.
        entryEffect_->setCompleteListener(nullptr);
        entryEffect_->removeFromParent();
    }
}

// Has to succeed before the mob is used. False means there is no MobData row or no skeleton, and
// the stats, skills and controller have then not been set up.
bool Mob::init() {
    data_ = ResourceManager::instance().getMobData(templateId_);
    if (!data_) {
        ENG_LOGW(kTag, "mob %d/%d: no MobData %d", getType(), getId(), templateId_);
        return false;
    }
    const MobData& d = *data_;
    if (d.fly) {
        getPhysics()->gravityOn = false;
        isFly = true;
    }
    // Must be set before the sprite is made, which takes it as an argument.
    scale = d.scale;
    scaleWord = d.fixedFactor;
    hitScale = d.hitScale;
    dataFlags = d.flags;
    rank_ = d.sType;
    ironBodyValue_ = d.ironBodyValue;

    MobSprite* sprite = MobSprite::createWithName(d.avatar, d.skin, scale, this);
    if (!sprite || !sprite->getSkeleton()) {
        ENG_LOGW(kTag, "mob %d (%d): no skeleton \"%s\"", templateId_, getId(), d.avatar.c_str());
        return false;
    }
    setSprite(sprite);
    if (d.avatar == "warriornew" || d.avatar == "warrior") {
        sprite->setSlotVisible(kMobWeapon);
    } else if (d.avatar == "player2") {
        sprite->swapWeaponById(kMobWeapon);
    } else if (d.avatar == "main") {
        sprite->swapWeaponById(to_int(d.weapon));
    }
    // A boss gets no hp bar of its own, because addHp shows its hp in the battle interface
    // instead.
    if (isBoss()) {
        GameContext::enableBossWarning(true);
        sprite->initShadow(2);
    } else {
        // Elites are tested before flight, so a flying elite still gets a shadow while an ordinary
        // flying mob gets none.
        if (isElite()) {
            sprite->initShadow(3);
        } else if (!d.fly) {
            sprite->initShadow(0);
        }
        sprite->initHpBar();
    }

    const Level* level = LevelManager::instance()->getLevel();
    if (level && level->isBossRush()) {
        BossRushManager* rush = BossRushManager::instance();
        const BossRushRatio colour = rush->getCurPropRatio();
        const std::vector<float>& factors = rush->getCurLvPropRatio();
        // The list holds attack, defence and hp factors at indexes 0, 1 and 2, and a missing entry
        // leaves the stat unchanged.
        const auto factor = [&](size_t i) { return i < factors.size() ? factors[i] : 1.0f; };
        // With 1000 HP in the row, a colour rate of 2 and a factor of 1.5, the mob has 3000.
        baseMaxHp = scaledStat(d.HP, colour.hpRate, factor(2));
        baseAttack = scaledStat(d.ATK, colour.atkRate, factor(0));
        baseArmor = scaledStat(d.DEF, colour.defRate, factor(1));
    } else {
        baseMaxHp = d.HP;
        baseAttack = d.ATK;
        baseArmor = d.DEF;
    }
    hp = maxHpSeen_ = baseMaxHp;
    // Remembers the full armour, boss-rush scaling included, so that resetIronBodyValue can
    // restore it after a break has halved baseArmor.
    savedArmor_ = baseArmor;
    runSpeed = d.walkSpeed;
    // The row gives milliseconds: 1500 becomes 1.5 seconds.
    beforeTime_ = static_cast<float>(d.beforeTime) / 1000.0f;
    combatPower = 0;

    loadSkillIds(d.skillId);

    BaseController* controller = controllerFor(d.templateID);
    if (!controller) {
        // Without states from a controller the mob could be hit but never
        // hurt or killed, and its level never finished: it stands and fights
        // back as a plain unit does.
        ENG_LOGW(kTag, "mob %d: AI template %d drives nothing; it gets the base controller",
                 templateId_, d.templateID);
        controller = new BaseController();
    }
    changeController(controller);

    patrolRange_ = d.patrol;
    hitAnimNames = {"hit0", "hit1"};
    iceScale = d.iceScale;
    return true;
}

std::string Mob::getCurrentIdleAnimName() const {
    return useIdleName_ ? idleName_ : std::string();
}

bool Mob::canotFall() const {
    return data_ && data_->canNotFall == 1;
}

bool Mob::canBodyCollision() const {
    // Looks at one bit and ignores the rest: flags 5 (binary 101) answer true, flags 3 (binary
    // 011) false.
    return (dataFlags & 0x4) != 0;
}

// Judged against the controller's current target. Without a controller or target the answer is
// false; at equal x neither direction test applies, so the mob counts as facing it.
bool Mob::isFaceToHero() const {
    const BaseController* c = getController();
    const Unit* target = c ? c->getTarget() : nullptr;
    if (!target) return false;
    if (target->getPositionX() > getPositionX() && getFacing() == FACING_LEFT) return false;
    if (target->getPositionX() < getPositionX() && getFacing() == FACING_RIGHT) return false;
    return true;
}

// The hero is the only candidate, so this method never picks a friendly mob.
Unit* Mob::findNearestEnemy() {
    GameScene* world = getScene();
    Unit* hero = world ? world->heroUnit() : nullptr;
    return hero && hero->isAlive() ? hero : nullptr;
}

// Null without a sprite or with one of another type, so callers have to test the result.
MobSprite* Mob::getMobSprite() const {
    return dynamic_cast<MobSprite*>(getSprite());
}

// ---- Skill lists ---------------------------------------------------------------

void Mob::loadSkillIds(const std::string& text) {
    // The text has up to three "|" parts: normal attacks, skills and the run-away skill, the first
    // two being comma lists. "1,2|3|4" gives normal attacks 1 and 2, skill 3 and run-away skill 4,
    // provided those skills exist. Ids are appended, so a reload has to empty the lists first, as
    // switchLoadSkillIds does.
    if (text.empty()) return;
    normalAttackIndex_ = 0;
    std::vector<std::string> parts;
    strsplit(text, '|', parts);
    const auto known = [&](const std::string& piece) -> std::optional<int> {
        // An empty piece, as in "1,,2", is dropped without a log; only text that is no id, or an
        // unknown skill, is reported.
        if (piece.find_first_not_of(' ') == std::string::npos) return std::nullopt;
        const std::optional<int> id = parseId(piece);
        if (!id) {
            ENG_LOGW(kTag, "mob %d: skill \"%s\" in \"%s\" is no id; skipped", templateId_,
                     piece.c_str(), text.c_str());
            return std::nullopt;
        }
        if (!ResourceManager::instance().getSkillData(*id)) {
            ENG_LOGW(kTag, "mob %d: no skill %d (in \"%s\"); skipped", templateId_, *id,
                     text.c_str());
            return std::nullopt;
        }
        return id;
    };
    const auto appendIds = [&](const std::string& part, std::vector<int>& out) {
        std::vector<std::string> ids;
        strsplit(part, ',', ids);
        for (const std::string& piece : ids)
            if (const std::optional<int> id = known(piece)) out.push_back(*id);
    };
    if (!parts.empty()) appendIds(parts[0], normalAttackIds_);
    if (parts.size() > 1) appendIds(parts[1], skillIds_);
    // The run-away skill is read only when there are exactly three parts; with a fourth, the third
    // is ignored as well.
    if (parts.size() == 3) {
        if (const std::optional<int> id = known(parts[2])) runAwaySkillId_ = *id;
    }
}

void Mob::switchLoadSkillIds(int form) {
    normalAttackIds_.clear();
    skillIds_.clear();
    // -1 stands for no run-away skill, so a form whose text has none does not keep the previous
    // form's.
    runAwaySkillId_ = -1;
    if (!data_) return;
    // Forms 2 and 3 have texts of their own; any other number goes back to the first.
    loadSkillIds(form == 2 ? data_->skillId2 : form == 3 ? data_->skillId3 : data_->skillId);
}

float Mob::templateParam(size_t index) const {
    if (!data_) return 0.0f;
    if (index < data_->templateParams.size()) return to_float(data_->templateParams[index]);
    // insert reports only the first request for an index, so repeated reads of a missing entry log
    // once per mob.
    if (missingParams_.insert(index).second)
        ENG_LOGW(kTag, "mob %d: templateParams has no entry %zu; it reads 0", templateId_, index);
    return 0.0f;
}

// ---- Iron body -------------------------------------------------------------------

bool Mob::hasIronBodyValue() const {
    // Asks the row, not the current gauge, so it stays true during a break. A row value of -1, a
    // gauge that never wears, answers false.
    return data_ && data_->ironBodyValue >= 1;
}

bool Mob::isInMinIronBodyTime() const {
    // The timer counts down from IRON_BREAK_SECONDS, so the difference is the time since the
    // break. If the total were 10 and the minimum 3, a timer of 8 would mean 2 seconds have passed
    // and answer true.
    return IRON_BREAK_SECONDS - ironBodyTimer_ <= IRON_BREAK_MIN_SECONDS;
}

void Mob::reduceIronBodyValue(int amount) {
    // 0 means the gauge is already broken and -1 that it never wears, so neither can trigger
    // another break.
    if (!isAlive() || ironBodyValue_ == 0 || ironBodyValue_ == -1) return;
    // The iron-body weapon wears the gauge faster; without one, the plain
    // rate.
    const float bonus = MagicWeaponManager::instance()->exec(kWeaponIronBody, 0).asFloat();
    // An amount of 10 with a bonus of 0.5 wears 15. The clamp that follows keeps the conversion to
    // a 64-bit integer within range, and a fraction of wear is dropped.
    const double wear = static_cast<double>(amount) * (1.0 + bonus);
    const int64_t left =
        static_cast<int64_t>(ironBodyValue_) - static_cast<int64_t>(std::clamp(wear, -1e12, 1e12));
    ironBodyValue_ = clampToInt(left);
    if (ironBodyValue_ <= 0) {
        // Wear past zero is discarded. A leftover of exactly -1 would otherwise read as a gauge
        // that never wears.
        ironBodyValue_ = 0;
        ironBodyTimer_ = IRON_BREAK_SECONDS;
        playBreakIronEffect();
        // Integer halving loses the odd point: 101 becomes 50. That is why the full value is kept
        // in savedArmor_ and not worked out again by doubling.
        baseArmor /= 2;
        // Argument 1 reports the break, which gives the weapon its chance to fill the hero's SP.
        MagicWeaponManager::instance()->exec(kWeaponIronBody, 1);
    }
    updateBattleUIIronBody();
}

void Mob::resetIronBodyValue() {
    // Refuses to refill the gauge in the first part of a break. The call from update gets through
    // because the timer has run down to 0 or below by then.
    if (!hasIronBodyValue() || isInMinIronBodyTime()) return;
    ironBodyValue_ = data_->ironBodyValue;
    ironBodyTimer_ = 0.0f;
    updateBattleUIIronBody();
    baseArmor = savedArmor_;
}

void Mob::updateBattleUIIronBody() {
    // A row value of 0 would be a division by zero further down.
    if (!isBoss() || !data_ || data_->ironBodyValue == 0) return;
    GameScene* world = getScene();
    BattleUILayer* hud = world ? world->getBattleUI() : nullptr;
    if (!hud) return;
    // A gauge at 30 of 120 shows 25. For a row value of -1 the division is -1 / -1, so a gauge
    // that never wears shows as full.
    hud->updateIronBodyPer(static_cast<float>(ironBodyValue_) /
                           static_cast<float>(data_->ironBodyValue) * 100.0f);
}

void Mob::playBreakIronEffect() {
    GameScene* world = getScene();
    if (!world) return;
    world->setUnitsTimeScale(kBreakHitStop, 0.0f);
    if (UnitSprite* sprite = getSprite()) {
        // The slow motion follows the hit-stop; a mob gone by then has taken
        // its world's end with it.
        UnitRef ref(this);
        sprite->runAction(eng::Sequence::create(
            eng::DelayTime::create(kBreakSlowDelay), eng::CallFunc::create([ref] {
                Unit* u = ref.get();
                if (u && u->getScene())
                    u->getScene()->startSlowMotion(kBreakSlowType, kBreakSlowSeconds);
            })));
    }
    float tx = 0.0f;
    float ty = 0.0f;
    // The empty name selects the base unit's hit point. The result is an offset from the mob, so
    // the position is added when the skeleton is placed.
    getHitTrigPos("", tx, ty);
    // If the skeleton is missing, only this part is skipped; the shake, sound and flash still
    // follow.
    if (skel::SkeletonNode* node =
            ResourceManager::instance().makeSkeletonAnimation("breakiron", 0)) {
        node->setPosition(getPositionX() + tx, getPositionY() + ty);
        if (data_) node->setScale(data_->breakIronScale);
        world->playSkeletonAnim(node, "breakiron", 1, nullptr);
    }
    if (Camera* camera = world->getCamera())
        camera->shake(kBreakShakeLevel, kBreakShakeSeconds, false);
    Audio::playEffect("breakiron", false, 1.0f, 0.0f, 1.0f);
    if (BattleUILayer* hud = world->getBattleUI())
        hud->playFadeEffect(eng::Color3B::white(), kBreakFlashSeconds);
}

// ---- Entering the battle -----------------------------------------------------------

void Mob::onEnterScene(const float* position) {
    // The mob is placed before the world receives it, and the boss display follows once it has
    // joined. Subclasses change only the middle step by replacing joinWorld.
    placeOnEntry(position);
    joinWorld();
    afterEntry();
}

void Mob::placeOnEntry(const float* position) {
    // A null position leaves the mob where it stands.
    const float px = position ? position[0] : getPositionX();
    const float py = position ? position[1] : getPositionY();
    setPos(px, py, 1.0f);
    if (UnitSprite* sprite = getSprite()) sprite->setPos(getViewX(), getViewY());
}

void Mob::joinWorld() {
    if (GameScene* world = getScene()) world->enter(this);
}

void Mob::afterEntry() {
    GameScene* world = getScene();
    if (world && isBoss() && data_) {
        const int max = maxHp();
        // The boss block shows, full, with its bar count.
        if (BattleUILayer* hud = world->getBattleUI();
            hud && world->levelKind() != Level::WORLD_BOSS)
            hud->setBossHpVisible(true);
        // The maximum is passed as old hp, current hp and maximum alike, so the bar starts full
        // with no loss to show.
        world->updateBossBar(max, max, max, data_->name, data_->icon);
        if (world->levelKind() == Level::WORLD_BOSS) world->setWorldBossName(data_->name);
    }
    sceneY_ = getPositionY();
    // Clears the entry flag, so playEnterSceneEffect has to be called after this step, or its hold
    // on the mob would be lifted at once.
    isEnteringScene_ = false;
    ENG_LOGI(kTag, "mob %d (%d) enters at (%.0f, %.0f)", templateId_, getId(), getPositionX(),
             getPositionY());
}

namespace {

// Sprite, hp bar and shadow are switched together, so that no bar or shadow is left showing for a
// hidden mob.
void showDisplay(Mob& mob, bool visible) {
    MobSprite* sprite = mob.getMobSprite();
    if (!sprite) return;
    sprite->setVisible(visible);
    sprite->setVisibleHpBar(visible);
    if (eng::Node* shadow = sprite->getShadowNode()) shadow->setVisible(visible);
}

}  // namespace

void Mob::playEnterSceneEffect(int mode, const std::string& effect) {
    if (mode != 1) return;
    std::vector<std::string> parts;
    strsplit(effect, '|', parts);
    if (parts.size() != 3 || parts[0].empty()) {
        ENG_LOGW(kTag,
                 "mob %d: entry \"%s\" is not \"skeleton|animation|scale\"; it enters plainly",
                 templateId_, effect.c_str());
        return;
    }
    GameScene* world = getScene();
    if (!world || !world->getBattleScene()) return;
    skel::SkeletonNode* node = ResourceManager::instance().makeSkeletonAnimation(parts[0], 0);
    if (!node) {
        ENG_LOGW(kTag, "mob %d: no entry skeleton \"%s\"; it enters plainly", templateId_,
                 parts[0].c_str());
        return;
    }
    // Set only after the skeleton is known to exist. The earlier returns leave the mob visible and
    // active, since no completion callback would come to bring it back.
    isEnteringScene_ = true;
    showDisplay(*this, false);
    const float s = to_float(parts[2]);
    node->setPosition(getPositionX(), getPositionY());
    node->setScale(s);
    // A negative X scale mirrors the skeleton: facing left at scale 1, X becomes -1 while Y stays
    // 1.
    if (getFacing() == FACING_LEFT) node->setScaleX(-s);
    // Stored before the animation starts, because the completion callback compares against it.
    entryEffect_ = node;
    UnitRef ref(this);
    world->playSkeletonAnim(node, parts[1], 1, [ref, node] {
        auto* mob = static_cast<Mob*>(ref.get());
        // The mob may be gone by now, or the effect already stopped or replaced; in those cases
        // this completion must not reveal anything.
        if (!mob || mob->entryEffect_.get() != node) return;
        mob->entryEffect_ = nullptr;
        showDisplay(*mob, true);
        mob->isEnteringScene_ = false;
    });
    // If the callback has already run, entryEffect_ is null and the node is left alone. A greater
    // z gives a lower order: z 30 gives 970, drawn behind z 10 at 990.
    if (entryEffect_) node->setLocalZOrder(kEntryDepthBase - static_cast<int>(getPositionZ()));
}

void Mob::stopEntryEffect() {
    if (!entryEffect_) return;
    // The listener is removed before the tracks are cleared, so the completion cannot run as well.
    // The lines at the end then do its work: show the mob and release it.
    entryEffect_->setCompleteListener(nullptr);
    entryEffect_->clearTracks();
    entryEffect_->removeFromParent();
    entryEffect_ = nullptr;
    showDisplay(*this, true);
    isEnteringScene_ = false;
}

// ---- The frame -----------------------------------------------------------------------

void Mob::update(float dt) {
    // Holds everything during the entry, including the state machine and the iron-body timer.
    if (isEnteringScene_) return;
    updateAttack();
    getStateManager()->update(dt);
    AIUnit::update(dt);
    // Physics comes before animation and display, so the frame shows the position just computed.
    getPhysics()->refresh(dt);
    updateAnimation();
    refreshDisplay(dt);
    timer_ = std::max(timer_ - dt, 0.0f);
    // The outer test lets the reset run once, in the frame where the timer crosses zero. When
    // playBeHurt sets the timer to 0 itself, this branch is skipped and the gauge is not refilled
    // from here.
    if (ironBodyTimer_ > 0.0f) {
        ironBodyTimer_ -= dt;
        if (ironBodyTimer_ <= 0.0f) resetIronBodyValue();
    }
}

void Mob::changeState(int id, void* data) {
    ENG_LOGD(kTag, "mob %d (%d): state %d -> %d", templateId_, getId(),
             getStateManager()->currentId(), id);
    AIUnit::changeState(id, data);
}

void Mob::updateFacing() {
    const StateManager* states = getStateManager();
    // Backing away keeps the facing as it is, and so does fleeing on the ground; a flying mob
    // still turns while it flees.
    if (states->isInState(STATE_BACK_AWAY)) return;
    if (states->isInState(STATE_FLEE) && !isFly) return;
    AIUnit::updateFacing();
}

// ---- Being hit ------------------------------------------------------------------------

bool Mob::canBeAttacked() const {
    const StateManager* states = getStateManager();
    // These refusals come first and outrank the airborne case below, which in turn answers before
    // invincibility is considered.
    if (isEnteringScene_ || states->isInState(STATE_TRANSFORM)) return false;
    // A body knocked into the air can still be juggled.
    if (states->isInState(STATE_DIE) && !onGround) return true;
    return !isInvincible() && !untouchable;
}

bool Mob::isIronBody() const {
    // A gauge of -1 lasts for good and 0 is broken. Even with a broken gauge the base class may
    // still report an iron body for reasons of its own.
    if (data_ && data_->ironBody && (ironBodyValue_ == -1 || ironBodyValue_ > 0)) return true;
    return AIUnit::isIronBody();
}

void Mob::playIronShader() {
    if (!isBoss()) AIUnit::playIronShader();
}

void Mob::measureHitBoxes(std::vector<HitBox>& out) {
    if (!hasCustomHitBoxes_) {
        AIUnit::measureHitBoxes(out);
        return;
    }
    out.clear();
    for (const std::string& name : customHitBoxNames_) {
        // getHitBox works relative to the mob, so each box is moved to the mob's position before
        // it is handed out.
        Rect2D box = getHitBox(name);
        box.translate(getPositionX(), getPositionY());
        out.push_back({name, box});
    }
}

Rect2D Mob::getHitBox(const std::string& name) const {
    UnitSprite* sprite = getSprite();
    Rect2D box;
    if (!sprite) return box;
    sprite->getHitCollisionBox(box, name);
    // Only the size of the sprite's box is kept when the bone is found: the box is centred on the
    // bone in x and stands on it in y. With width 40 and the bone at x 10 it spans -10 to 30.
    const float w = box.maxX - box.minX;
    const float h = box.maxY - box.minY;
    if (skel::Bone* bone = sprite->findBone(name)) {
        box.minX = bone->worldX - w / 2.0f;
        box.maxX = bone->worldX + w / 2.0f;
        box.minY = bone->worldY;
        box.maxY = bone->worldY + h;
    }
    if (getFacing() == FACING_LEFT) {
        // Mirroring swaps the edges as well as their signs, so minX stays the smaller: -10 to 30
        // becomes -30 to 10, and a scale of 2 then makes it -60 to 20. The new left edge is held
        // in a because maxX is overwritten first.
        const float a = -box.maxX;
        box.maxX = -box.minX;
        box.minX = a;
    }
    box.minX *= scale;
    box.minY *= scale;
    box.maxX *= scale;
    box.maxY *= scale;
    return box;
}

void Mob::getHitTrigPos(const std::string& name, float& x, float& y) const {
    if (!name.empty()) {
        const Rect2D box = getHitBox(name);
        // A box without any extent, as comes back when there is no sprite, falls through to the
        // base unit's point.
        if (box.maxX > box.minX || box.maxY > box.minY) {
            x = (box.minX + box.maxX) / 2.0f;
            y = (box.minY + box.maxY) / 2.0f;
            return;
        }
    }
    AIUnit::getHitTrigPos(name, x, y);
}

void Mob::handleBeAttacked(GameObject* attacker, int damage, float xforce, float yforce, int type,
                           float xoffset, float yoffset, int isBreak, bool reflectable,
                           bool secondFlag) {
    // A body without hp still reacts to the blow, but takes no further damage and drops nothing.
    if (hp < 1) {
        playBeHurt(attacker, xforce, yforce, xoffset, yoffset, isBreak);
        return;
    }
    // Drawn for each hit before the base class handles the damage, so the killing blow pays out
    // too.
    if (data_ && data_->hitLotto > 0) {
        std::vector<Reward> rewards;
        LottoManager::lotto(data_->hitLotto, rewards, LottoManager::RANDOM_INDEX, true);
        if (GameScene* world = getScene()) world->genPickupObjs(rewards, this, 0.0f);
    }
    AIUnit::handleBeAttacked(attacker, damage, xforce, yforce, type, xoffset, yoffset, isBreak,
                             reflectable, secondFlag);
}

void Mob::playBeHurt(GameObject* attacker, float xforce, float yforce, float xoffset, float yoffset,
                     int isBreak) {
    // The base reaction runs first, and the stance is read only afterwards, so a fall started by
    // this very hit is noticed.
    AIUnit::playBeHurt(attacker, xforce, yforce, xoffset, yoffset, isBreak);
    UnitPhysics* physics = getPhysics();
    if (physics->stance() != UnitPhysics::FALLING) return;
    // Knocked down after the first seconds of a break: the gauge comes back
    // when the mob lands instead.
    if (!isInMinIronBodyTime()) ironBodyTimer_ = 0.0f;
    physics->setFloated(physics::combat::mobBeAttackedFloated);
}

void Mob::addHp(int delta) {
    const int old = hp;
    const int max = maxHp();
    const int64_t sum = static_cast<int64_t>(hp) + delta;
    // The sum is taken in 64 bits and held between 0 and the maximum: 300 hp with -500 gives 0,
    // and 900 with +200 under a maximum of 1000 gives 1000. A negative maximum is raised to 0,
    // since clamp needs its upper bound to be no lower than its lower one.
    hp = static_cast<int>(std::clamp<int64_t>(sum, 0, std::max(max, 0)));
    const int p = percentOf(hp, max);
    MobSprite* sprite = getMobSprite();
    if (hp < 1) {
        die();
        if (sprite) sprite->setVisibleHpBar(false);
    }
    if (!isBoss()) {
        if (sprite) sprite->updateHpBar(static_cast<float>(p));
        return;
    }
    GameScene* world = getScene();
    if (!world || !data_) return;
    // The world boss has a display of its own, so none of the ordinary boss bars are touched.
    if (world->levelKind() == Level::WORLD_BOSS) {
        world->updateWorldBossBar(hp, max);
        return;
    }
    // The boss bar is measured against the highest maximum seen so far, so its scale does not
    // shrink when maxHp drops. The percentages passed to updateBloodBar use the present maximum.
    maxHpSeen_ = std::max(maxHpSeen_, max);
    world->updateBloodBar(getType(), percentOf(old, max), p);
    world->updateBossBar(old, hp, maxHpSeen_, data_->name, data_->icon);
    if (BattleUILayer* hud = world->getBattleUI()) {
        if (data_->ironBodyValue >= 1)
            hud->showIronBodyValueGrp();
        else
            hud->hideIronBodyValueGrp();
    }
}

void Mob::die() {
    // Further lethal hits on a dead mob stop here, so the tutorial steps below are not started
    // twice.
    if (!isAlive()) return;
    AIUnit::die();
    // A mob killed during its entry is still hidden; ending the effect makes it visible again.
    stopEntryEffect();
    GameScene* world = getScene();
    if (!world || !LevelManager::instance()->isGuideLevel()) return;
    if (templateId_ == kTutorialFirst) {
        GuideManager::instance()->guideStart(kTutorialFirstGuide, false);
        world->genMob(kTutorialSecond, 800.0f, 130.0f, 1, kTutorialEntry, FACING_LEFT);
        world->genMob(kTutorialThird, 1200.0f, 130.0f, 1, kTutorialEntry, FACING_LEFT);
    } else if ((templateId_ == kTutorialSecond || templateId_ == kTutorialThird) &&
               world->isNoMob()) {
        // Either of the two later mobs can get here, but only once the world reports no mob left,
        // so the order in which they fall does not matter.
        GuideManager::instance()->guideStart(kTutorialLastGuide, false);
        world->playPortalsGo();
    }
}

// ---- SpecialMob --------------------------------------------------------------------------

void SpecialMob::joinWorld() {
    // Uses the world's separate entry for special mobs in place of the ordinary one.
    if (GameScene* world = getScene()) world->enterSpecialMob(this);
    ignoresKnockBack_ = true;
}

void SpecialMob::update(float dt) {
    Mob::update(dt);
    // A timer at 0 means no flinch is running, so resetState is called once, when the countdown
    // ends.
    if (flinchTimer_ <= 0.0f) return;
    flinchTimer_ -= dt;
    if (flinchTimer_ <= 0.0f) {
        flinchTimer_ = 0.0f;
        resetState();
    }
}

// Undoes what handleBeAttacked set: the flinch state and the animation.
void SpecialMob::resetState() {
    getSpecialState().clearState(SpecialState::FLINCH);
    setChangeAnimName("stand_1");
}

bool SpecialMob::canBeAttacked() const {
    // A flinching mob refuses new hits, so the flinch runs its course before it can be hit again.
    if (getSpecialState().isState(SpecialState::FLINCH)) return false;
    return Mob::canBeAttacked();
}

void SpecialMob::handleBeAttacked(GameObject* /*attacker*/, int /*damage*/, float /*xforce*/,
                                  float /*yforce*/, int /*type*/, float /*xoffset*/,
                                  float /*yoffset*/, int /*isBreak*/, bool /*reflectable*/,
                                  bool /*secondFlag*/) {
    // None of the arguments is used and the base method is not called: a hit costs no hp and only
    // starts the flinch.
    getSpecialState().setState(SpecialState::FLINCH);
    setChangeAnimName("stand_2");
    flinchTimer_ = flinchDuration_;
    getPhysics()->stop();
}

// ---- FriendlyMob -------------------------------------------------------------------------

FriendlyMob::FriendlyMob(int templateId, int number) : Mob(templateId, number) {
    // Replaces the camp that the Mob constructor has just set.
    setCamp(CAMP_FRIENDLY_MOB);
}

void FriendlyMob::joinWorld() {
    if (GameScene* world = getScene()) world->enter(this);
    if (templateId_ != PLAIN_LOOK_TEMPLATE)
        if (UnitSprite* sprite = getSprite()) sprite->setShadowGLProgram(FRIENDLY_SHADER);
}

Unit* FriendlyMob::findNearestEnemy() {
    GameScene* world = getScene();
    if (!world) return nullptr;
    Unit* best = nullptr;
    float bestDistance = 0.0f;
    for (Unit* mob : world->getMobs()) {
        if (!mob->isAlive()) continue;
        // With living mobs at distances 50, 30 and 30 the third is chosen. The first living one is
        // taken whatever its distance, and null comes back when none is alive.
        const float d = distance(*mob);
        // On equal distance the later one in the list.
        if (!best || d <= bestDistance) {
            best = mob;
            bestDistance = d;
        }
    }
    return best;
}

void FriendlyMob::addHp(int delta) {
    const int64_t sum = static_cast<int64_t>(hp) + delta;
    // Same limits as Mob::addHp, but without any bar or boss display to refresh.
    hp = static_cast<int>(std::clamp<int64_t>(sum, 0, std::max(maxHp(), 0)));
    if (hp == 0) die();
}

void FriendlyMob::die() {
    if (dead_) return;
    // Set before the world is told, so that a second call during the removal returns at once. The
    // base die is not called; the mob leaves the world directly, and nothing touches it after
    // that.
    dead_ = true;
    if (GameScene* world = getScene()) world->removeFriendlyMob(this);
}

bool FriendlyMob::isAlive() const {
    // dead_ has to be asked as well, because the base class is never told of this death.
    return !dead_ && Mob::isAlive();
}

}  // namespace zib
