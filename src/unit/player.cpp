/*
 * Runs the hero of a battle: it takes its numbers from the profile, pays sp for attacks, finds
 * what they hit, collects rewards and shows its effects. init comes first, since it makes the
 * sprite, links the profile back to the hero and fills hp and sp. After that update drives each
 * frame: timers, hits, the state machine, the base unit, physics, animation and display, in that
 * order. Skeleton events arrive through the handle methods, which act on the scene, the camera or
 * the fish. Delayed callbacks hold a UnitRef, or nothing of the hero at all, because the hero may
 * be gone when they run.
 */
#include "unit/player.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdint>
#include <string>

#include "account/global_info.h"
#include "app/audio.h"
#include "app/consts.h"
#include "app/game_context.h"
#include "app/visible_rect.h"
#include "data/action_data.h"
#include "data/buff_data.h"
#include "data/game_options.h"
#include "data/resource_manager.h"
#include "data/skill_data.h"
#include "data/template_reader.h"
#include "engine/base/log.h"
#include "engine/core/engine.h"
#include "engine/core/scene.h"
#include "engine/input/event_hub.h"
#include "engine/nodes/particles.h"
#include "engine/nodes/sprite.h"
#include "engine/sched/basic_actions.h"
#include "engine/sched/composite_actions.h"
#include "engine/sched/node_actions.h"
#include "gui/battle_ui_layer.h"
#include "gui/shield_layer.h"
#include "hero/char_info.h"
#include "hero/equip_prop_mgr.h"
#include "items/bag_mgr.h"
#include "items/item.h"
#include "meta/fishing_manager.h"
#include "meta/justice_manager.h"
#include "meta/prompt_tips.h"
#include "skeleton/skeleton_node.h"
#include "unit/buff.h"
#include "unit/buff_manager.h"
#include "unit/fish_obj.h"
#include "unit/magic_weapon_manager.h"
#include "unit/player_sprite.h"
#include "unit/skill.h"
#include "unit/special_state.h"
#include "unit/sprite_event.h"
#include "unit/state_manager.h"
#include "util/cooldown.h"
#include "util/utils.h"
#include "world/battle_scene.h"
#include "world/camera.h"
#include "world/event.h"
#include "world/game_scene.h"
#include "world/level.h"
#include "world/level_manager.h"
#include "world/map.h"

namespace zib {

namespace {

constexpr const char* kTag = "hero";

// Magic-weapon effect kinds the hero asks.
constexpr int kWeaponFreeAttack = 6;
constexpr int kWeaponSkillUse = 7;
constexpr int kWeaponSkillCast = 2;
// Passive skill kinds of the profile.
constexpr int kPassiveRushes = 3;
constexpr int kPassiveSpMax = 4;
constexpr int kPassiveSpRefill = 5;
constexpr int kPassiveSpCost = 7;
constexpr int kPassiveGold = 9;
// Trials give every hero this many extra rushes.
constexpr int kTrialRushes = 2;
// The tutorial copy and a hero without a profile stay at this level.
constexpr int kFixedLevel = 1;
// A step that slides this fast widens the camera's follow.
constexpr float kFastSlide = 2999.0f;
constexpr float kFastSlideSpan = 2.0f;
// The pet-skill warning: how long the input shield lasts, then lowers;
// the overlay's life; the picture's flight to the centre.
constexpr int kShieldUp = 1500;
constexpr int kShieldDown = 1000;
constexpr float kWarningSeconds = 1.0f;
constexpr float kPetImageFlight = 0.2f;
constexpr uint8_t kWarningAlpha = 180;
constexpr const char* kWarningKey = "heroSkillPause";
// Buff icons of a queue of pictures wait this long each.
constexpr float kBuffMovieSeconds = 0.7f;
// The pick-up burst is dropped this long after it was last used.
constexpr float kItemEffectLife = 4.0f;
// Depth of the hero's effects on the battle layer.
constexpr int kEffectZ = 1000;
constexpr float kBiteMarkHeight = 160.0f;
// The custom event a skill of the hero may listen to while it lives.
constexpr const char* kCastSkill4 = "Cast_SKill4";

// A whole decimal number and nothing else.
bool readNumber(const std::string& text, int& out) {
    const char* end = text.data() + text.size();
    // from_chars skips no spaces and takes no plus sign. For "12a" it stops at the a, so last
    // differs from end and the text is refused; out may hold 12 by then, so the answer must be
    // checked before out is used.
    const auto [last, ec] = std::from_chars(text.data(), end, out);
    return !text.empty() && ec == std::errc() && last == end;
}

// The end of the pet-skill warning: the overlay goes, the shield lowers and
// the battle runs on (whatever became of the hero meanwhile).
void endSkillPause(eng::Node* overlay) {
    overlay->removeFromParent();
    GameContext::enterShield(kShieldDown, true, 0);
    if (GameScene* world = GameContext::gameScene) world->battleResume();
}

// The scene's own kind wins; without a scene the level manager's current level is asked, and 0
// stands for no level at all.
int currentLevelKind(const GameScene* world) {
    if (world) return world->levelKind();
    const Level* level = LevelManager::instance()->getLevel();
    return level ? level->getType() : 0;
}

// v within the int range.
int clampInt(double v) {
    // std::clamp lets NaN through, and casting NaN to int is undefined, so it is turned into 0
    // first.
    if (std::isnan(v)) return 0;
    // Both limits are exact as doubles, so the cast cannot overflow: 3e9 comes out as 2147483647.
    return static_cast<int>(
        std::clamp(v, static_cast<double>(INT32_MIN), static_cast<double>(INT32_MAX)));
}

}  // namespace

// ---- Life of the hero -----------------------------------------------------------

Player::Player(int id) : Unit(HERO, id) {
    setCamp(CAMP_HERO);
    runSpeed = static_cast<int>(physics::env::walkSpeed);
    setPhysics(std::make_unique<UnitPhysics>(this));
    // The listener captures a bare this and is registered by raw pointer, so it must not stay
    // registered once the hero is gone; the destructor takes it off.
    climbListener_ = std::make_unique<EventListener>([this](Event& e) { handleClimb(e); });
    addEventListener(Event::WALL_CONTACT, climbListener_.get());
}

Player::~Player() {
    removeEventListener(Event::WALL_CONTACT, climbListener_.get());
    // Only the listeners the hero registered itself: others of the event
    // belong to others.
    if (eng::Engine* engine = eng::Engine::current())
        engine->eventHub().removeCustom(kCastSkill4, this);
    // Cancels the delayed icon refresh that updateBuffState may have left running on the sprite.
    if (playerSprite_) playerSprite_->stopActionByTag(BUFF_REFRESH_TAG);
    if (fishObj_) fishObj_->removeFromParent();
    fishObj_ = nullptr;
    // Waiting bursts are hidden but still hang in the display tree, so emptying the pool alone
    // would leave them there.
    for (auto& node : itemEffectPool_) {
        node->setCompleteListener(nullptr);
        node->removeFromParent();
    }
    itemEffectPool_.clear();
    // Another hero may have taken over the profile since init, so the back link is cleared only
    // while it still points here.
    if (charInfo_ && charInfo_->player == this) charInfo_->player = nullptr;
}

bool Player::init(CharInfo* charInfo) {
    charInfo_ = charInfo;
    if (!charInfo_)
        ENG_LOGW(kTag, "a hero without a profile fights with the tutorial copy's numbers");
    scale = physics::combat::playerScale;
    const std::string avatar = charInfo_ ? charInfo_->getAvatarName() : "warriornew";
    PlayerSprite* sprite = PlayerSprite::createWithName(avatar, -1, scale, this);
    // A missing skeleton does not stop the setup: the rest of init runs and only the returned
    // value tells the caller that nothing is shown.
    bool shown = sprite && sprite->getSkeleton();
    if (!shown) ENG_LOGW(kTag, "the hero shows no skeleton \"%s\"", avatar.c_str());
    if (sprite) {
        setSprite(sprite);
        playerSprite_ = sprite;
        setFacing(FACING_LEFT);
        sprite->setFacing(FACING_LEFT);
        sprite->setPosition(VisibleRect::center());
        sprite->initShadow(1);
        const int job = charInfo_ ? charInfo_->getJob() : 0;
        const int weapon = charInfo_ ? charInfo_->weaponId() : 0;
        // Job 0 shows its weapon through slot visibility, job 2 through a weapon swap; for any
        // other job the avatar stays as it was created.
        if (job == 0)
            sprite->setSlotVisible(weapon);
        else if (job == 2)
            sprite->swapWeaponById(weapon);
    }
    hitAnimNames = {"hit0", "hit1"};
    if (charInfo_) charInfo_->player = this;
    EquipPropMgr* equipment = EquipPropMgr::instance();
    weaponBuff_ = equipment->getWeaponBuff();
    weaponSkill_ = equipment->getWeaponSkill(2);
    // Must come before refreshProps, which adds the spMaxBonus read here to the profile's sp
    // limit.
    updateSomePassiveSkillsValue();
    // Without a real profile the fixed numbers apply, FIXED_HP serving as the limit of both hp and
    // sp, and init ends before refreshProps could replace them.
    if (!charInfo_ || charInfo_->isFakeInfo()) {
        baseAttack = FIXED_ATTACK;
        baseArmor = FIXED_ARMOR;
        baseMaxHp = hp = FIXED_HP;
        spMax = sp = FIXED_HP;
        return shown;
    }
    refreshProps();
    // refreshProps sets only the limits, so the current hp and sp are filled afterwards, once
    // those limits are known.
    hp = maxHp();
    sp = spMax;
    setFacing(FACING_RIGHT);
    return shown;
}

void Player::updateSomePassiveSkillsValue() {
    if (!charInfo_) return;
    extraRushTimes = static_cast<int>(charInfo_->getPassiveSkillValue(kPassiveRushes, 0));
    // The trial's number replaces the passive's and is not added to it: with a passive of 1 the
    // hero still gets 2 extra rushes, and idle then sets rushTimes to 3.
    if (currentLevelKind(getScene()) == Level::TRIAL) extraRushTimes = kTrialRushes;
    spMaxBonus = static_cast<int>(charInfo_->getPassiveSkillValue(kPassiveSpMax, 0));
    spRefillBonus = charInfo_->getPassiveSkillValue(kPassiveSpRefill, 0);
}

void Player::refreshProps() {
    if (!charInfo_) return;
    baseAttack = charInfo_->atk();
    baseArmor = charInfo_->def();
    baseMaxHp = charInfo_->maxHp();
    baseCrtRate = charInfo_->crtRate();
    // The sum is made in double and then limited, so a large bonus cannot overflow int.
    spMax = clampInt(static_cast<double>(charInfo_->maxSp()) + spMaxBonus);
    combatPower = 0;
}

int Player::level() const {
    if (!charInfo_ || charInfo_->isFakeInfo()) return kFixedLevel;
    return charInfo_->getLevel();
}

int Player::jobId() const {
    return charInfo_ ? charInfo_->getJob() : 0;
}

int Player::getState() const {
    return getStateManager()->currentId();
}

const Cooldown* Player::getSkillCooldown(int skillId) const {
    return getCooldowns()->getCooldown(skillId);
}

bool Player::isFishing() const {
    const int s = getState();
    // Relies on the ids of the fishing states lying together: any state numbered between these two
    // counts as fishing.
    return s >= STATE_FISHING && s <= STATE_AUTO_FISHING;
}

std::string Player::getActionName() const {
    if (const UnitSprite* sprite = getSprite()) return sprite->getActionName();
    return getCurAnimName();
}

void Player::resetPos() {
    const GameScene* world = getScene();
    const Map* map = world ? world->getMap() : nullptr;
    const Map::Point spawn = map ? map->getHeroSpawnPosition() : Map::Point{};
    // Physics, unit and sprite are each given the position, so that none of them goes on from the
    // old place. Without a map the spawn point is a default Map::Point.
    if (UnitPhysics* p = getPhysics()) {
        p->x = spawn.x;
        p->y = spawn.y;
        p->z = 0.0f;
    }
    setPos(spawn.x, spawn.y, 0.0f);
    if (UnitSprite* sprite = getSprite()) sprite->setPos(getViewX(), getViewY());
}

void Player::resumeMove() {
    if (UnitPhysics* p = getPhysics()) p->setPause(false);
}

void Player::onEnterScene(const float* position) {
    Unit::onEnterScene(position);
    // The trial's rushes depend on the level the hero entered.
    updateSomePassiveSkillsValue();
}

void Player::preExitScene() {
    Unit::preExitScene();
}

// ---- Attacking ---------------------------------------------------------------------

bool Player::normalAttack(int skillId) {
    // A skill the hero does not have yet is made on first use and kept, so the next attack with
    // the same id finds it here.
    Skill* skill = getSkill(skillId);
    if (!skill) {
        std::unique_ptr<Skill> made = Skill::makeSkill(skillId);
        if (!made) {
            ENG_LOGW(kTag, "no skill %d to attack with", skillId);
            return false;
        }
        // The raw pointer is taken before the move, which leaves made empty.
        skill = made.get();
        addSkill(std::move(made));
    }
    if (!option::disableCD && isSkillCooling(skillId)) return false;
    // Asked only once the cooldown has let the attack through; an answer of 1 waives the sp cost.
    const bool free = MagicWeaponManager::instance()->exec(kWeaponFreeAttack, 2).asInt() == 1;
    if (!option::disableSP && !free) {
        const float passive = charInfo_ ? charInfo_->getPassiveSkillValue(kPassiveSpCost, 0) : 0;
        // The passive value is added to the skill's conSp, in 64 bits. With a conSp of 30 and a
        // passive of -10 the cost is 20, so a hero with 15 sp gets the tip and no attack. A sum of
        // zero or less passes without a check of sp.
        const int64_t cost =
            static_cast<int64_t>(passive) + (skill->getData() ? skill->getData()->conSp : 0);
        if (cost > 0 && sp < cost) {
            castLanguageTip(TEXT_SP_SHORT);
            return false;
        }
        // The lower limit is INT32_MIN + 1 because the negative of INT32_MIN does not fit an int.
        addSp(static_cast<int>(-std::clamp<int64_t>(cost, INT32_MIN + 1, INT32_MAX)));
    }
    startAttack(skill);
    // On the guide level a successful attack switches cooldowns back on, so a disableCD set there
    // lasts for one attack at most.
    if (LevelManager::instance()->isGuideLevel()) option::disableCD = 0;
    return true;
}

void Player::startAttack(Skill* skill) {
    Unit::startAttack(skill);
    // Ids below FIRST_SPECIAL_SKILL stop here: they are neither recorded nor do they set off the
    // two weapon effects.
    if (!skill || skill->getId() < FIRST_SPECIAL_SKILL) return;
    JusticeManager::getInstance()->recordSkillNum(1);
    MagicWeaponManager::instance()->exec(kWeaponSkillUse, 1);
    MagicWeaponManager::instance()->exec(kWeaponSkillCast, 1);
}

bool Player::castItemSkill(int skillId) {
    const SkillData* data = ResourceManager::instance().getSkillData(skillId);
    // The state machine is given an action, not a skill id, so the skill is cast through the
    // action of its first step.
    if (!data || data->stepCount < 1 || !data->steps[0].act) return false;
    std::string action = *data->steps[0].act;
    const HeroAct2SkillData* cast = ResourceManager::instance().getHeroAct2SkillData(action);
    // The action must lead back to the same skill; otherwise entering the attack state would cast
    // another skill than the item's.
    if (!cast || cast->skill != skillId) {
        ENG_LOGW(kTag, "no action casts skill %d; the item is not used", skillId);
        return false;
    }
    changeState(STATE_ATTACK, &action);
    // changeState returns nothing, so success is read back from the state and the skill that is
    // now running.
    return getState() == STATE_ATTACK && getCurSkill() && getCurSkill()->getId() == skillId;
}

void Player::updateAttack() {
    Unit::updateAttack();
    Skill* skill = getCurSkill();
    GameScene* world = getScene();
    if (!skill || !world) return;
    // A box with neither width nor height cannot hit, so the scene is not searched for targets.
    if (attackBox.maxX - attackBox.minX == 0.0f && attackBox.maxY - attackBox.minY == 0.0f) return;
    std::vector<GameObject*> objects;
    world->getAttackableObject(this, objects);
    // The attack's number keeps a swing that overlaps a target for many frames from hitting it
    // each time: a target last hit with 7 is passed over while seq is 7 and can be hit again at 8.
    const uint32_t seq = getAttackSeqno();
    const Rect2D box = getAttackBox();
    for (GameObject* object : objects) {
        // oAttack on an earlier object may have ended the skill, so it is asked for again before
        // each one.
        if (!getCurSkill()) return;
        if (object->lastHitSeqno(getGuid()) >= seq || !object->canBeAttacked()) continue;
        for (const HitBox& hit : object->getHitBoxes()) {
            // The comparison is strict, so boxes that only touch do not hit: a maxX of 100 against
            // a minX of 100 is a miss.
            if (!(box.minX < hit.rect.maxX && box.minY < hit.rect.maxY &&
                  box.maxX > hit.rect.minX && box.maxY > hit.rect.minY))
                continue;
            // Recorded before oAttack, so whatever the hit sets off already finds this attack
            // counted for the object.
            object->recordHit(getGuid(), seq);
            getCurSkill()->oAttack(object);
            // One overlapping hit box is enough; the object's other boxes must not add further
            // hits.
            break;
        }
    }
}

// ---- Life ----------------------------------------------------------------------------

void Player::addHp(int delta) {
    if (delta >= 0) {
        Unit::addHp(delta);
        return;
    }
    const GameScene* world = getScene();
    // Once the battle is complete the hero loses no more hp; healing has already been dealt with
    // above.
    if (world && world->battleState == GameScene::COMPLETE) return;
    // With a reduction of 30 a delta of -50 becomes -35. At 100 or more the result is zero or
    // above, which the next check turns into -1.
    int damage = clampInt(delta * (100.0 - buffProp(Buff::DAMAGE_REDUCE_PCT)) / 100.0);
    // However much is warded off, a hit takes one point.
    if (damage >= 0) damage = -1;
    Unit::addHp(damage);
}

void Player::addExp(int amount) {
    if (!charInfo_ || charInfo_->isFakeInfo() || charInfo_->getLevel() >= CharInfo::MAX_LEVEL)
        return;
    // The buff's percentage comes on top of the full amount: 200 with an EXP_PCT of 50 gives 300.
    const int gain = clampInt(amount * (buffProp(Buff::EXP_PCT) + 100.0) / 100.0);
    if (GameScene* world = getScene()) {
        int& total = world->getStatistics().expGained;
        total = clampInt(static_cast<double>(total) + gain);
    }
    // A level-up is noticed by comparing the level before and after; hp and sp are then topped up
    // by their full limits.
    const int before = charInfo_->getLevel();
    charInfo_->addExp(gain, true);
    if (charInfo_->getLevel() > before) {
        addHp(maxHp());
        addSp(spMax);
    }
}

bool Player::addMoney(int amount) {
    // Nothing to book counts as success, even when there is no account.
    if (amount == 0) return true;
    GameScene* world = getScene();
    float passive = 0.0f;
    const Level* level = LevelManager::instance()->getLevel();
    const bool safe = level && level->isSafe();
    // The gold passive counts only away from home and outside safe levels; the buff's percentage
    // counts everywhere.
    if (charInfo_ && !safe && !LevelManager::instance()->isHome())
        passive = charInfo_->getPassiveSkillValue(kPassiveGold, 0);
    // Both bonuses are added up before they are applied: 100 gold with a GOLD_PCT of 20 and a
    // passive of 5 gives 125.
    const double pct = buffProp(Buff::GOLD_PCT) + 100.0 + passive;
    const int64_t gold = static_cast<int64_t>(std::clamp(static_cast<double>(amount) * pct / 100.0,
                                                         static_cast<double>(INT32_MIN),
                                                         static_cast<double>(INT32_MAX)));
    GlobalInfo* account = GameContext::globalInfo;
    // A refusal by the account ends the call here, so the battle's statistics count only gold that
    // was really booked.
    if (!account || !account->addMoney(gold, MONEY_REASON, false)) return false;
    if (world) {
        int& total = world->getStatistics().moneyGained;
        total = clampInt(static_cast<double>(total) + static_cast<double>(gold));
    }
    return true;
}

bool Player::addItem(int itemId, int count) {
    // Both gold ids go to the account instead of the bag, so they need no room and get the gold
    // bonuses.
    if (itemId == GOLD_ITEM || itemId == GOLD_ITEM_2) return addMoney(count);
    BagMgr* bag = BagMgr::instance();
    if (!bag->canAddItem(itemId, count)) return false;
    const int slot = bag->addItem(itemId, count, -1, true);
    // Slot 0 means the bag did not store the item, even though the check for room had passed.
    if (slot == 0) return false;
    GameScene* world = getScene();
    // The item is in the bag by now, so without a scene the call still succeeds; only the notice
    // and the reward entry are left out.
    if (!world) return true;
    if (BattleUILayer* hud = world->getBattleUI()) {
        const eng::ValueMap& row = Item::getData(itemId);
        const int quality =
            row.contains("quality") ? row.at("quality").asInt() : row.at("color").asInt();
        // Qualities 1 to 5 pick colours 0 to 4: 3 takes RGB3[2], while 0 or 9 is held to the first
        // or the fifth, so the index stays in range.
        const int index = std::clamp(quality, 1, 5) - 1;
        hud->setEquipGetString(row.at("name").asString(), Consts::RGB3[index]);
    }
    world->getStatistics().setReward(itemId, count, slot);
    return true;
}

void Player::revive() {
    // Hp comes back before the state changes, so that the idle state is entered by a living hero.
    addHp(maxHp());
    addSp(maxSp());
    changeState(STATE_IDLE);
    getCooldowns()->resetAll();
    if (UnitPhysics* p = getPhysics()) p->stopForcedStance(true);
    // While SWALLOW is set canBeAttacked answers false, so leaving it would keep the revived hero
    // out of reach of every attack.
    getSpecialState().clearState(SpecialState::SWALLOW);
    setInvincible(INVINCIBLE_SECONDS);
}

void Player::setInvincible(float t) {
    // A running invincibility is neither extended nor replaced: with half a second left, a call
    // for 3 seconds is ignored. update counts the time down and clears the state.
    if (invincibleTime_ > 0.0f) return;
    invincibleTime_ = t;
    getSpecialState().setState(SpecialState::INVINCIBLE);
    if (UnitSprite* sprite = getSprite()) sprite->flicker(t, FLICKER_PERIOD);
}

bool Player::canBeAttacked() const {
    const int s = getState();
    if (s == STATE_LAND || s == STATE_DASH) return false;
    if (getSpecialState().isState(SpecialState::SWALLOW)) return false;
    return Unit::canBeAttacked();
}

void Player::playBeHurt(GameObject* attacker, float xforce, float yforce, float xoffset,
                        float yoffset, int isBreak) {
    if (isAlive()) Unit::playBeHurt(attacker, xforce, yforce, xoffset, yoffset, isBreak);
}

void Player::updateFacing() {
    // A dash keeps the side it started with, and a running plot leaves the facing alone.
    if (getState() == STATE_DASH || GameContext::isPloting) return;
    Unit::updateFacing();
}

bool Player::canChangeFacing() const {
    static const char* const kFree[] = {"air_rush_recovery", "skill4_3", "skill4_3_air"};
    static const char* const kHeld[] = {
        "attack_heavy_4",    "air_attack_light_4", "rise",
        "air_rush",          "skill1_1",           "skill1_2",
        "zhenciqiangji_1",   "zhenciqiangji_2",    "xinyuetianchong_1",
        "xinyuetianchong_2", "xinyuetianchong_3"};
    const std::string action = getActionName();
    // Looked at first because these actions may turn the hero even while isAttacking holds, which
    // would refuse them below.
    for (const char* name : kFree)
        if (action == name) return true;
    if (isAttacking()) return false;
    switch (getState()) {
        case STATE_CLIMB_WALL:
        case STATE_BE_HURT:
        case STATE_BE_ABSORBED:
        case STATE_LAND:
        case STATE_WALL_JUMP:
            return false;
        default:
            break;
    }
    // Reached only by actions that passed the attack and state checks; those named here keep their
    // facing all the same.
    for (const char* name : kHeld)
        if (action == name) return false;
    return true;
}

void Player::idle() {
    // Coming to rest gives the moves back: two jumps, and one rush plus the extra ones, so an
    // extraRushTimes of 2 makes 3.
    jumpTimes = 2;
    rushTimes = extraRushTimes + 1;
    airAttackTime = 0.0f;
    Unit::idle();
}

void Player::changeState(int id, void* data) {
    ENG_LOGD(kTag, "hero: state %d -> %d", getState(), id);
    Unit::changeState(id, data);
}

void Player::updateAnimation() {
    Unit::updateAnimation();
    // A buffered action waits until the sprite's chain window is open, and ATTACK_HOLD keeps it
    // waiting even then.
    if (bufferedAction.empty() || getSpecialState().isState(SpecialState::ATTACK_HOLD)) return;
    const UnitSprite* sprite = getSprite();
    if (!sprite || !sprite->isInChain()) return;
    // A copy: leaving the attack forgets the buffer.
    std::string action = bufferedAction;
    const HeroActionData* data = ResourceManager::instance().getHeroActionData(action);
    if (!data) {
        // An action without data could never start, so it is dropped here instead of being looked
        // up again each frame.
        bufferedAction.clear();
        return;
    }
    // The hero turns before the state changes, so the action starts towards the buffered side; 0
    // means no side was buffered.
    if (bufferedFacing != 0) setFacing(bufferedFacing);
    ENG_LOGD(kTag, "hero: buffered %s starts", action.c_str());
    changeState(data->state, &action);
}

// ---- Buffs -----------------------------------------------------------------------------

void Player::refreshBuffIcons() {
    GameScene* world = getScene();
    if (BattleUILayer* hud = world ? world->getBattleUI() : nullptr) hud->updatePlayerBuff();
}

void Player::updateBuffState(const BuffData* data, bool fresh) {
    // Only a fresh buff with an icon and a lasting time plays a picture; all other changes go
    // straight to the refresh at the end.
    if (fresh && data && data->icon && data->lastTime > 0.0f && playerSprite_) {
        const int n = playerSprite_->playAddBuffMovie(*data->icon);
        if (n < 1 || !data->icon1) return;
        // With several pictures queued the icon row waits for those ahead: n of 3 delays it by 2 x
        // 0.7 = 1.4 seconds. A refresh already waiting is stopped first, so only the latest one
        // runs.
        if (n > 1) {
            playerSprite_->stopActionByTag(BUFF_REFRESH_TAG);
            UnitRef self(this);
            auto* later = eng::Sequence::create(
                eng::DelayTime::create((n - 1) * kBuffMovieSeconds), eng::CallFunc::create([self] {
                    if (auto* hero = dynamic_cast<Player*>(self.get())) hero->refreshBuffIcons();
                }));
            later->setTag(BUFF_REFRESH_TAG);
            playerSprite_->runAction(later);
            return;
        }
    }
    // An immediate refresh makes a waiting one needless, so that one is cancelled.
    if (playerSprite_) playerSprite_->stopActionByTag(BUFF_REFRESH_TAG);
    refreshBuffIcons();
}

void Player::addNpcBuff(int buffId, float elapsedSeconds) {
    // The hero is both source and target. The buff is moved on as if it had begun elapsedSeconds
    // ago; a negative time counts as 0.
    if (Buff* buff = BuffManager::addBattleBuff(buffId, 0, this, this))
        buff->setElapsed(std::max(elapsedSeconds, 0.0f));
}

// ---- Display -----------------------------------------------------------------------------

void Player::playStateEffect(const std::string& name) {
    GameScene* world = getScene();
    if (name.empty() || !world) return;
    skel::SkeletonNode* node = ResourceManager::instance().makeSkeletonAnimation(name, 0);
    if (!node) return;
    node->setPosition(getPositionX(), getPositionY());
    node->setLocalZOrder(kEffectZ);
    // Takes over the sprite's horizontal scale, sign included, so a mirrored sprite gets a
    // mirrored effect.
    if (getSprite()) node->setScaleX(getSprite()->scaleX());
    world->playSkeletonAnim(node, "play", 1, nullptr);
}

void Player::playFishStateAnim() {
    GameScene* world = getScene();
    if (!world) return;
    if (skel::SkeletonNode* node =
            ResourceManager::instance().makeSkeletonAnimation("gantanhao", 0)) {
        node->setPosition(getPositionX(), getPositionY() + kBiteMarkHeight);
        node->setLocalZOrder(kEffectZ);
        if (getSprite()) node->setScaleX(getSprite()->scaleX());
        world->playSkeletonAnim(node, "idle", 1, nullptr);
    }
    // Outside the skeleton check, so the bite is heard even when its mark could not be made.
    Audio::playEffect("fish_bait");
}

void Player::playItemEffect(int /*itemId*/, eng::Vec2 screenPoint) {
    UnitSprite* sprite = getSprite();
    eng::Node* parent = sprite ? sprite->parent() : nullptr;
    if (!parent) return;
    eng::RefPtr<skel::SkeletonNode> node;
    if (!itemEffectPool_.empty()) {
        node = itemEffectPool_.back();
        itemEffectPool_.pop_back();
        // Stops the delayed removal that was started when this node entered the pool; otherwise it
        // could still fire during the new burst.
        node->stopAllActions();
        node->clearTracks();
        node->setVisible(true);
    } else {
        node = ResourceManager::instance().makeSkeletonAnimation("baodian_fx", 0);
        if (!node) return;
        parent->addChild(node.get(), sprite->localZOrder());
    }
    // A pooled node may have been taken out of the tree while it waited, so it is hung in again.
    if (!node->parent()) parent->addChild(node.get(), sprite->localZOrder());
    // The listener belongs to the node itself, so it captures a raw pointer; a counted one would
    // make the node keep itself alive.
    skel::SkeletonNode* raw = node.get();
    UnitRef self(this);
    raw->setCompleteListener([self, raw](int, int) {
        // The finished burst is hidden, not removed, so that the next pick-up can use it again
        // from the pool.
        raw->setVisible(false);
        auto* hero = dynamic_cast<Player*>(self.get());
        if (!hero) return;
        hero->itemEffectPool_.emplace_back(raw);
        // Dropped unless it is taken again meanwhile.
        raw->runAction(eng::Sequence::create(
            eng::DelayTime::create(kItemEffectLife), eng::CallFunc::create([self, raw] {
                if (auto* h = dynamic_cast<Player*>(self.get())) {
                    auto& pool = h->itemEffectPool_;
                    auto it = std::find_if(pool.begin(), pool.end(),
                                           [raw](const auto& n) { return n.get() == raw; });
                    if (it == pool.end()) return;
                    // Holds the node while both the pool and its parent let go of it, since the
                    // action running this callback belongs to that node.
                    eng::RefPtr<skel::SkeletonNode> keep = *it;
                    pool.erase(it);
                    keep->setCompleteListener(nullptr);
                    keep->removeFromParent();
                }
            })));
    });
    // The pick-up point is given in screen coordinates, while the node is placed in its parent's
    // space.
    raw->setPosition(parent->convertToNodeSpace(screenPoint));
    raw->setAnimation(0, "baodian", false);
}

// ---- The frame --------------------------------------------------------------------------

void Player::updateSpRefill(float dt) {
    if (spRefillTimer > 0.0f) {
        // A spRefillBonus of 20 and a buff of 30 make a pace of 1.5, so a frame of 0.1 seconds
        // takes 0.15 off the timer.
        const double pace =
            (static_cast<int>(spRefillBonus) + 100.0 + buffProp(Buff::SP_REFILL_PCT)) / 100.0;
        spRefillTimer = static_cast<float>(spRefillTimer - dt * pace);
        if (spRefillTimer <= 0.0f) {
            if (sp < spMax) addSp(option::spRefillRate);
            // Starts the next wait while sp is still short, else rests at 0. Time beyond the end
            // of a wait is not carried over, so a frame refills at most once.
            spRefillTimer = sp < spMax ? option::spRefillTime : 0.0f;
        }
    } else if (sp < spMax) {
        // Falling below the limit only starts the timer, so the first refill comes after a full
        // wait.
        spRefillTimer = option::spRefillTime;
    }
}

void Player::update(float dt) {
    updateSpRefill(dt);
    airAttackTime = std::max(airAttackTime - dt, 0.0f);
    if (invincibleTime_ > 0.0f) {
        invincibleTime_ -= dt;
        if (invincibleTime_ <= 0.0f) {
            invincibleTime_ = 0.0f;
            // The state and the timer end together; a state left set would keep the hero
            // invincible with no time running.
            getSpecialState().clearState(SpecialState::INVINCIBLE);
        }
    }
    // Hits are looked for before the state machine can leave the attack. Buffered actions start
    // later, in updateAnimation, and the display is refreshed last so that it shows where physics
    // left the hero.
    updateAttack();
    getStateManager()->update(dt);
    Unit::update(dt);
    updatePhysics(dt);
    updateAnimation();
    refreshDisplay(dt);
}

void Player::updatePhysics(float dt) {
    UnitPhysics* physics = getPhysics();
    if (!physics) return;
    // Physics moves the hero first; the push below then corrects the position it arrived at.
    physics->refresh(dt);
    GameScene* world = getScene();
    if (!world || getSpecialState().isState(SpecialState::NO_BODY_PUSH)) return;
    std::vector<Unit*> bodies;
    world->getBodyCollisionObj(bodies);
    const Rect2D mine = getBodyBox();
    for (Unit* body : bodies) {
        if (body->getStateManager()->isInState(STATE_BE_ABSORBED)) continue;
        const Rect2D theirs = body->getBodyBox();
        if (!mine.intersects(theirs)) continue;
        // The push equals the way vx covers in this frame: a speed of 300 over 0.02 seconds gives
        // 6. A hero with no horizontal speed is therefore not moved.
        const float push = std::fabs(physics->vx) * dt;
        // The centres decide the side; when they are equal the hero is pushed to the left.
        const bool rightOf = (mine.minX + mine.maxX) * 0.5f > (theirs.minX + theirs.maxX) * 0.5f;
        setPos(getPositionX() + (rightOf ? push : -push), getPositionY(), getPositionZ());
        // One body a frame.
        break;
    }
}

void Player::handleClimb(Event& /*event*/) {
    // The contact is only passed on: the current state decides whether it leads to a climb.
    if (State* s = getStateManager()->getCurrentState()) {
        StateMessage m;
        m.id = StateMessage::WALL_CONTACT;
        s->handleMessage(this, m);
    }
}

// ---- Sprite events --------------------------------------------------------------------------

void Player::handleAnimationEvent(const SpriteEvent& event) {
    switch (event.type) {
        case SpriteEvent::ADD_FISH: {
            GameScene* world = getScene();
            if (!world) return;
            // An earlier fish that was never hidden is removed first, so the hero has at most one.
            if (fishObj_) fishObj_->removeFromParent();
            fishObj_ = FishObj::create();
            if (!fishObj_) return;
            fishObj_->setData(FishingMananger::instance()->getCurFish());
            fishObj_->setTarget(this);
            fishObj_->enterScene();
            return;
        }
        case SpriteEvent::HIDE_FISH:
            if (fishObj_) fishObj_->exitScene();
            fishObj_ = nullptr;
            return;
        default:
            Unit::handleAnimationEvent(event);
    }
}

void Player::handleAnimationStunEnd(const SpriteEvent& event) {
    // Skill and state are read before the base handler runs, so nothing it changes can affect the
    // check. Only skills of type 0 set the time.
    const Skill* skill = getCurSkill();
    if (getState() == STATE_ATTACK && skill && skill->type() == 0)
        lastNormalAttackEnd = getMillisecond();
    Unit::handleAnimationStunEnd(event);
}

void Player::handleCooldownCdEvent(const SpriteEvent& event) {
    getCooldowns()->resetAll();
    Unit::handleCooldownCdEvent(event);
}

void Player::handleNextAttackAction(const SpriteEvent& event) {
    // The base handler goes first, so the step read below is the one the attack stands at after
    // it.
    Unit::handleNextAttackAction(event);
    const UnitSprite* sprite = getSprite();
    const auto* step = sprite ? sprite->getCurrentStep() : nullptr;
    GameScene* world = getScene();
    if (!step || !world || !world->getCamera()) return;
    // The comparison is strict: a step of moveType 2 with an xmove of 2999 leaves the camera
    // alone, one of 3000 widens its follow.
    if (step->moveType == 2 && step->xmove > kFastSlide)
        world->getCamera()->setSpanSpeedChanged(kFastSlideSpan, step->xmove);
}

void Player::handleStaticStart(const SpriteEvent& /*event*/) {
    // The counterpart of handleStaticEnd, which gives the units their time scale back, so an
    // animation that sends this event needs the other one too.
    if (GameScene* world = getScene()) world->stopUnits(true);
}

void Player::handleStaticEnd(const SpriteEvent& /*event*/) {
    if (GameScene* world = getScene()) world->resumeUnitsTimeScale();
}

void Player::handleSkillPause(const SpriteEvent& event) {
    GameScene* world = getScene();
    if (!world) return;
    world->battlePause(false);
    GameContext::enterShield(kShieldUp, false, 0);
    eng::Node* layer = GameContext::shieldLayer_;
    eng::Engine* engine = eng::Engine::current();
    // Without a layer, an engine or the root scheduler the timed end could not be set up, so the
    // battle resumes at once instead of staying paused.
    if (!layer || !engine || !GameContext::rootScheduler) {
        world->battleResume();
        return;
    }
    const eng::Size size = engine->view().visibleSize();
    auto* overlay = eng::Node::create();
    layer->addChild(overlay);
    if (auto* p = eng::ParticleSystem::create("yujing1.plist")) {
        p->setPosition(0.0f, size.height / 2 - 200.0f);
        overlay->addChild(p);
    }
    if (auto* p = eng::ParticleSystem::create("yujing2.plist")) {
        p->setPosition(0.0f, size.height / 2 - 210.0f);
        overlay->addChild(p);
    }
    overlay->addChild(
        eng::ColorLayer::create(eng::Color4B(0, 0, 0, kWarningAlpha), size.width, size.height));
    auto* holder = eng::Node::create();
    // The holder sits in the middle of the screen, so children at (0, 0) appear at the centre.
    holder->setPosition(size.width / 2, size.height / 2);
    overlay->addChild(holder);
    ResourceManager& store = ResourceManager::instance();
    if (skel::SkeletonNode* ring = store.makeSkeletonAnimation("yujing_2", 0)) {
        holder->addChild(ring);
        ring->setAnimation(0, "yujing_2", true);
    }
    if (skel::SkeletonNode* bird = store.makeSkeletonAnimation("yujing_bird", 0)) {
        bird->setScale(0.5f);
        holder->addChild(bird);
        bird->setAnimation(0, "yujing_bird", false);
    }
    int pet = 0;
    // A text that is no number costs only the picture; the rest of the warning and its timed end
    // go on as usual.
    if (readNumber(event.text, pet)) {
        if (auto* picture = eng::Sprite::create("PetImage/" + std::to_string(pet) + ".png")) {
            // Measured from the holder: on a view 1280 wide the picture starts 640 to the right of
            // the centre, at the screen's edge, and flies in from there.
            picture->setPosition(size.width / 2, 0.0f);
            holder->addChild(picture);
            picture->runAction(eng::MoveTo::create(kPetImageFlight, {0.0f, 0.0f}));
        }
    } else {
        ENG_LOGW(kTag, "the pet warning names no pet picture (\"%s\")", event.text.c_str());
    }
    // The game scheduler is paused: the end runs on the engine's. The timer
    // keeps the overlay alive until it fires (or its scheduler goes).
    eng::RefPtr<eng::Node> keep(overlay);
    // Captures neither the hero nor the scene, as both may be gone a second later; endSkillPause
    // asks GameContext for the scene again.
    GameContext::rootScheduler->scheduleOnce([keep](float) { endSkillPause(keep.get()); }, overlay,
                                             kWarningSeconds, false, kWarningKey);
}

}  // namespace zib
