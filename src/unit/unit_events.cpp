// What a unit does with the numbered events of its display: attack boxes
// and sequences, the moves of a skill's steps, projectiles, buffs, camera
// and phone shakes, summons and the events its current state waits for.
#include <algorithm>
#include <charconv>
#include <climits>
#include <optional>
#include <string_view>
#include <vector>

#include "data/skill_data.h"
#include "engine/base/log.h"
#include "engine/core/engine.h"
#include "platform/platform_interface.h"
#include "skeleton/skeleton.h"
#include "unit/buff_manager.h"
#include "unit/skill.h"
#include "unit/special_state.h"
#include "unit/sprite_event.h"
#include "unit/state_manager.h"
#include "unit/unit.h"
#include "unit/unit_sprite.h"
#include "util/utils.h"
#include "util/wave_shader_manager.h"
#include "world/battle_scene.h"
#include "world/camera.h"
#include "world/event.h"
#include "world/game_scene.h"

namespace zib {

namespace {

constexpr const char* kTag = "unit";
// Bone whose position handleAddEffect() uses as the effect's offset. A skeleton without it gets
// the effect at offset (0, 0).
constexpr const char* kEffectBone = "effect_pos";
// Camera shakes of the skeleton last at least this long.
constexpr float kMinCameraShake = 0.2f;
// Skill steps' moves (moveType).
enum MoveType {
    // These values are matched against a step's moveType in handleNextAttackAction(). A value not
    // listed here, such as 8, moves nothing.
    MOVE_LOCK_ROOT = 1,
    MOVE_SLIDE = 2,
    MOVE_HOLD = 3,
    MOVE_JUMP = 4,
    MOVE_LAUNCH = 5,
    MOVE_DASH = 6,
    // Unlike MOVE_SLIDE, this ignores a step whose xmove is 0 and slides without friction.
    MOVE_SLIDE_IF_MOVING = 7,
    MOVE_STOP = 9,
};
// Buff event target modes.
enum BuffMode { BUFF_SELF = 1, BUFF_ONE = 2, BUFF_ALL = 3 };

// A whole decimal number with optional sign and surrounding spaces; an empty
// text reads as 0 (the skeleton gave none); anything else is no number.
std::optional<int> readInt(std::string_view text) {
    while (!text.empty() && text.front() == ' ') text.remove_prefix(1);
    while (!text.empty() && text.back() == ' ') text.remove_suffix(1);
    // The test comes after trimming, so a text of spaces alone is 0 as well. Callers that need a
    // number to be present must check for an empty text themselves.
    if (text.empty()) return 0;
    // std::from_chars takes a leading minus but no plus, so the plus is dropped here. A lone "+"
    // leaves nothing to parse and ends as no number.
    if (text.front() == '+') text.remove_prefix(1);
    int value = 0;
    const auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
    // The error code catches text without digits and values too large for an int; the end check
    // catches leftovers, so "12a" is refused instead of being read as 12.
    if (ec != std::errc() || end != text.data() + text.size()) return std::nullopt;
    return value;
}

// Shared by the handlers that parse event text. They log and then return, so a malformed text
// leaves the unit unchanged.
void logBadText(const Unit& unit, const SpriteEvent& event, const char* expected) {
    ENG_LOGW(kTag, "unit %d/%d: event %d text \"%s\" is not %s; ignored", unit.getType(),
             unit.getId(), event.type, event.text.c_str(), expected);
}

// Picks an index below count. A count of 0 also gives 0, so the caller must make sure the list is
// not empty before indexing with it. Without a running engine the first entry is taken.
int randomIndex(size_t count) {
    eng::Engine* engine = eng::Engine::current();
    if (!engine || count < 2) return 0;
    return static_cast<int>(engine->random().intIn(0, static_cast<int64_t>(count) - 1));
}

}  // namespace

// Routes an event by its type to one handler, which reads just the payload it needs: text, box,
// intValue or floatValue. Types without a case are ignored.
void Unit::handleAnimationEvent(const SpriteEvent& event) {
    switch (event.type) {
        case SpriteEvent::ANIM_COMPLETE:
            handleAnimationComplete(event);
            break;
        case SpriteEvent::ALL_ANIM_COMPLETE:
            handleAllAnimationComplete(event);
            break;
        case SpriteEvent::ATTACK_BEGIN:
            handleAnimationAttackBegin(event);
            break;
        case SpriteEvent::ATTACK_END:
            handleAnimationAttackEnd(event);
            break;
        case SpriteEvent::STUN_END:
            handleAnimationStunEnd(event);
            break;
        case SpriteEvent::SOUND:
            handleSound(event);
            break;
        case SpriteEvent::NEXT_ACTION:
            handleNextAttackAction(event);
            break;
        case SpriteEvent::PROJECTILE:
            handleProjectile(event);
            break;
        case SpriteEvent::RELOCATE:
            handleRelocate(event);
            break;
        case SpriteEvent::CAMERA_SHAKE_LIGHT:
        case SpriteEvent::CAMERA_SHAKE_LIGHT_X:
        case SpriteEvent::CAMERA_SHAKE_LIGHT_Y:
        case SpriteEvent::CAMERA_SHAKE_MEDIUM:
        case SpriteEvent::CAMERA_SHAKE_MEDIUM_X:
        case SpriteEvent::CAMERA_SHAKE_MEDIUM_Y:
        case SpriteEvent::CAMERA_SHAKE_HEAVY:
        case SpriteEvent::CAMERA_SHAKE_HEAVY_X:
        case SpriteEvent::CAMERA_SHAKE_HEAVY_Y:
            handleCameraShake(event);
            break;
        case SpriteEvent::ADD_BUFF:
        case SpriteEvent::REMOVE_BUFF:
            handleBuffEvent(event);
            break;
        case SpriteEvent::ADD_HP:
            handleAddHpEvent(event);
            break;
        case SpriteEvent::COOLDOWN_CD:
            handleCooldownCdEvent(event);
            break;
        case SpriteEvent::GATHER_MOB_START:
            handleGatherMobStart(event);
            break;
        case SpriteEvent::SKILL_PAUSE:
            handleSkillPause(event);
            break;
        // Both types share one call: the start event passes true and the end event false. A unit
        // outside a scene does nothing.
        case SpriteEvent::MAP_DARK_START:
        case SpriteEvent::MAP_DARK_END:
            if (GameScene* world = getScene())
                world->darkMap(event.type == SpriteEvent::MAP_DARK_START);
            break;
        case SpriteEvent::ATTACK_MOVE:
            handleAttackMove(event);
            break;
        case SpriteEvent::BLINK_CENTER:
            handleBlinkCenter(event);
            break;
        case SpriteEvent::SUMMON_MOB:
            handleSummon(event);
            break;
        case SpriteEvent::KILL_SELF:
            handleKillSelf(event);
            break;
        case SpriteEvent::RAND_PROJECTILE:
            handleRandProjectile(event);
            break;
        case SpriteEvent::PHONE_SHAKE:
            handlePhoneShake(event);
            break;
        case SpriteEvent::RAND_MOB:
            handleRandMob(event);
            break;
        case SpriteEvent::BUFFER_BEGIN:
        case SpriteEvent::BUFFER_END:
            handleInputBuffer(event);
            break;
        case SpriteEvent::ADD_WAVE:
            handleAddWave(event);
            break;
        case SpriteEvent::STATIC_START:
            handleStaticStart(event);
            break;
        case SpriteEvent::STATIC_END:
            handleStaticEnd(event);
            break;
        case SpriteEvent::ADD_EFFECT:
            handleAddEffect(event);
            break;
        case SpriteEvent::SPIT_START:
            handleSpitStart(event);
            break;
        default:
            break;
    }
}

// The current state hears of it first and the listeners second, so a listener may already find the
// unit in the state that followed.
void Unit::handleAnimationComplete(const SpriteEvent& /*event*/) {
    if (State* s = stateManager_->getCurrentState()) s->handleMessage(this, StateMessage{});
    Event done(Event::ANIMATION_COMPLETE);
    dispatchEvent(done);
}

// Tells only the current state; unlike handleAnimationComplete() it dispatches no event.
void Unit::handleAllAnimationComplete(const SpriteEvent& /*event*/) {
    StateMessage m;
    m.id = StateMessage::ALL_ANIM_COMPLETE;
    if (State* s = stateManager_->getCurrentState()) s->handleMessage(this, m);
}

// Opens an attack: takes the next sequence number, publishes the event's box and restarts the
// skill's hit count. The count therefore covers the time since the latest begin event, not the
// whole skill.
void Unit::handleAnimationAttackBegin(const SpriteEvent& event) {
    specialState_.setState(SpecialState::ATTACK_SEQUENCE);
    nextAttackSeqno();
    attackBox = event.box;
    if (curSkill_) curSkill_->hitCount = 0;
}

// Undoes the flag and the box of handleAnimationAttackBegin(). The sequence number and hit count
// stay as they are until the next begin event.
void Unit::handleAnimationAttackEnd(const SpriteEvent& /*event*/) {
    specialState_.clearState(SpecialState::ATTACK_SEQUENCE);
    attackBox = Rect2D{};
}

// The flags and the shader are cleared before the message goes out, so the state handles STUN_END
// with the unit already free of them.
void Unit::handleAnimationStunEnd(const SpriteEvent& /*event*/) {
    specialState_.clearState(SpecialState::IRON_BODY_SKILL);
    specialState_.clearState(SpecialState::ATTACK_HOLD);
    clearIronShader();
    StateMessage m;
    m.id = StateMessage::STUN_END;
    if (State* s = stateManager_->getCurrentState()) s->handleMessage(this, m);
}

// Ends what the previous step left behind, then starts the move of the current one. The flags and
// the root bone are released first because a lock would otherwise carry over into a step that does
// not ask for it; MOVE_LOCK_ROOT sets it again. Without a sprite only the flags are cleared.
void Unit::handleNextAttackAction(const SpriteEvent& /*event*/) {
    specialState_.clearState(SpecialState::ATTACK_SEQUENCE);
    specialState_.clearState(SpecialState::ROOT_LOCKED);
    if (!sprite_) return;
    sprite_->freeRootBone();
    const SkillAnimationData::AnimationData* step = sprite_->getCurrentStep();
    if (!step || !physics_) return;
    // Horizontal moves are multiplied by the facing, vertical ones are not: with a facing of -1,
    // an xmove of 300 becomes -300.
    const float f = static_cast<float>(facing_);
    const float xmove = static_cast<float>(step->xmove);
    const float ymove = static_cast<float>(step->ymove);
    switch (step->moveType) {
        case MOVE_LOCK_ROOT:
            specialState_.setState(SpecialState::ROOT_LOCKED);
            sprite_->lockRootBone();
            break;
        case MOVE_SLIDE:
            // fricGround is the speed that UnitPhysics::update() takes off at each sliding step;
            // -1 selects the ground friction of the environment instead.
            physics_->shift(xmove * f, step->fricGround);
            break;
        // Zeroing the speeds is not enough, since gravity would still pull. The HELD stance makes
        // UnitPhysics::update() return before it moves the unit.
        case MOVE_HOLD:
            physics_->vx = physics_->vy = 0.0f;
            physics_->setForcedStance(UnitPhysics::HELD);
            break;
        case MOVE_JUMP:
            // The float value weakens gravity in UnitPhysics::refreshVy() and lasts until land()
            // resets it. The final false makes the jump take off at once.
            physics_->setFloated(static_cast<float>(step->floated));
            physics_->jump(xmove * f, ymove, 0.0f, false);
            break;
        // Writes the speeds directly instead of going through jump(), which would also clear
        // onGround and mark both contacts as just jumped.
        case MOVE_LAUNCH:
            physics_->vx = xmove * f;
            physics_->vy = ymove;
            physics_->setForcedStance(UnitPhysics::IN_AIR);
            physics_->setFloated(static_cast<float>(step->floated));
            break;
        case MOVE_DASH:
            // A distance of -1 means no limit, so the dash lasts until air friction has used up
            // its speed.
            physics_->dash(xmove * f, ymove, -1.0f);
            break;
        case MOVE_SLIDE_IF_MOVING:
            // With a stop value of 0 the friction test in UnitPhysics::update() can't succeed, so
            // the slide keeps its speed until something else changes the stance.
            if (step->xmove != 0) physics_->shift(xmove * f, 0.0f);
            break;
        // Unlike MOVE_HOLD, the stance is left alone, so gravity goes on working.
        case MOVE_STOP:
            physics_->vx = physics_->vy = 0.0f;
            break;
        default:
            break;
    }
}

// Fires the projectile of the current step in one of two ways. With the skill flag, the event text
// is added to the step's number and the position passed is (0, 0): projectile 100 with text "3"
// fires 103. Otherwise the step's own number is used, at its offset from the unit, mirrored by the
// facing.
void Unit::handleProjectile(const SpriteEvent& event) {
    if (!curSkill_ || !sprite_) return;
    const SkillAnimationData::AnimationData* step = sprite_->getCurrentStep();
    if (!step) return;
    // Held in 64 bits so that adding the text's number can't overflow; the range check below then
    // refuses zero, negative and too large results.
    int64_t id = step->projectile;
    float px = 0.0f;
    float py = 0.0f;
    if (curSkill_->hasFlag(Skill::FLAG_PROJECTILE_FROM_TEXT)) {
        const std::optional<int> extra = readInt(event.text);
        if (!extra) {
            logBadText(*this, event, "a projectile number");
            return;
        }
        id += *extra;
    } else {
        px = static_cast<float>(step->projectilex) * static_cast<float>(facing_) + getPositionX();
        py = static_cast<float>(step->projectiley) + getPositionY();
    }
    if (id <= 0 || id > INT_MAX) return;
    // The inner casts cut the position to whole units toward zero, so 10.7 becomes 10 and -10.7
    // becomes -10.
    castProjectile(static_cast<int>(id), static_cast<float>(static_cast<int>(px)),
                   static_cast<float>(static_cast<int>(py)), 0.0f);
}

void Unit::handleCameraShake(const SpriteEvent& event) {
    GameScene* world = getScene();
    Camera* camera = world ? world->getCamera() : nullptr;
    if (!camera) return;
    // Not-a-number reads as the shortest shake too.
    const float seconds = event.floatValue > kMinCameraShake ? event.floatValue : kMinCameraShake;
    // The kind of shake is the distance of the type from CAMERA_SHAKE_LIGHT, which itself gives 0.
    // Reordering those enumerators would change which shake is played.
    camera->shake(event.type - SpriteEvent::CAMERA_SHAKE_LIGHT, seconds, false);
}

// Reads "id_mode", so "120_3" is buff 120 for all targets. Removal works on the unit itself only;
// for the other modes a remove event does nothing.
void Unit::handleBuffEvent(const SpriteEvent& event) {
    std::vector<std::string> parts;
    strsplit(event.text, '_', parts);
    const std::optional<int> id = parts.size() == 2 ? readInt(parts[0]) : std::nullopt;
    const std::optional<int> mode = parts.size() == 2 ? readInt(parts[1]) : std::nullopt;
    // Empty parts are refused separately because readInt() would turn them into 0.
    if (!id || !mode || parts[0].empty() || parts[1].empty()) {
        logBadText(*this, event, "\"buff_mode\"");
        return;
    }
    if (event.type == SpriteEvent::REMOVE_BUFF) {
        if (*mode == BUFF_SELF) removeBuff(*id, true);
        return;
    }
    if (*mode == BUFF_SELF) {
        BuffManager::addBattleBuff(*id, 0, this, this);
        return;
    }
    if (*mode != BUFF_ONE && *mode != BUFF_ALL) return;
    GameScene* world = getScene();
    if (!world) return;
    // For a mob the only opponent is the hero, so BUFF_ONE and BUFF_ALL have the same effect.
    if (isMob()) {
        if (Unit* hero = world->heroUnit()) BuffManager::addBattleBuff(*id, 0, hero, this);
        return;
    }
    // The dead are filtered out before the pick, so BUFF_ONE can't be spent on one of them, and
    // the empty check keeps randomIndex() from indexing an empty list.
    std::vector<Unit*> living;
    for (Unit* mob : world->getMobs())
        if (mob->isAlive()) living.push_back(mob);
    if (living.empty()) return;
    if (*mode == BUFF_ONE) {
        BuffManager::addBattleBuff(*id, 0, living[randomIndex(living.size())], this);
        return;
    }
    for (Unit* mob : living) BuffManager::addBattleBuff(*id, 0, mob, this);
}

void Unit::handleAddHpEvent(const SpriteEvent& /*event*/) {
    if (!curSkill_) return;
    // The clamp keeps a negative amount from costing health and a huge one from overflowing the
    // int.
    addHp(static_cast<int>(std::clamp<int64_t>(curSkill_->healAmount(), 0, INT_MAX)));
}

// Only passes the event's box on to the listeners; nothing about the unit itself changes here.
void Unit::handleGatherMobStart(const SpriteEvent& event) {
    Event gather(Event::GATHER_START);
    gather.box = event.box;
    dispatchEvent(gather);
}

// The text switches walking during an attack: above 0 is on, while 0, a negative number or an
// empty text is off. The float is stored in both cases and changes the speed in
// UnitPhysics::walkingSpeed().
void Unit::handleAttackMove(const SpriteEvent& event) {
    const std::optional<int> on = readInt(event.text);
    if (!on) {
        logBadText(*this, event, "a number");
        return;
    }
    canMoveWhileAttacking = *on > 0;
    attackMoveSpeed = event.floatValue;
}

// The facing is set to 1 even when there is no camera to blink to.
void Unit::handleBlinkCenter(const SpriteEvent& /*event*/) {
    GameScene* world = getScene();
    Camera* camera = world ? world->getCamera() : nullptr;
    setFacing(1);
    if (!camera) return;
    float cx = 0.0f;
    float cy = 0.0f;
    camera->getViewportGroundCenter(cx, cy);
    // UnitPhysics::blink() refuses to start while a stance is set, so a forced one has to end
    // first.
    if (physics_) physics_->stopForcedStance(true);
    // A centre of (640, 200) gives the target (640, 0, 300).
    blink(cx, 0.0f, cy + 100.0f);
}

// Packs the event for its listeners: ints[0] is the event's intValue and ints[1] to ints[4] are
// the first four numbers of the text. With intValue 7, "50,0,1,2,boss" gives 7, 50, 0, 1, 2 and
// the name "boss".
void Unit::handleSummon(const SpriteEvent& event) {
    std::vector<std::string> parts;
    strsplit(event.text, ',', parts);
    Event summon(Event::SUMMON);
    // The entry name may be empty (a text ending in its fourth comma).
    bool ok = parts.size() >= 4;
    // Stops at the first bad number. The values go into a local event, so a failure halfway
    // dispatches nothing.
    for (size_t i = 0; ok && i < 4; ++i) {
        const std::optional<int> v = readInt(parts[i]);
        ok = v.has_value() && !parts[i].empty();
        if (ok) summon.ints[i + 1] = *v;
    }
    if (!ok) {
        logBadText(*this, event, "\"dx,dy,facing,entryType,entryName\"");
        return;
    }
    summon.ints[0] = event.intValue;
    if (parts.size() > 4) summon.text = parts[4];
    dispatchEvent(summon);
}

// Removes as much health as the unit can have, which empties it whatever it has left. An
// invincible unit is spared.
void Unit::handleKillSelf(const SpriteEvent& /*event*/) {
    if (isInvincible()) return;
    addHp(-maxHp());
}

void Unit::handleRandProjectile(const SpriteEvent& /*event*/) {
    // The content store loads no random-projectile records, so no point
    // list exists to fire from.
}

void Unit::handlePhoneShake(const SpriteEvent& event) {
    // Not-a-number and negative lengths shake nothing.
    if (!(event.floatValue > 0.0f)) return;
    // Computed and capped as a double, because converting a float beyond the int range is
    // undefined. 0.25 s becomes 250 ms; less than one millisecond is cut to 0 and skipped below.
    const double ms = std::min(static_cast<double>(event.floatValue) * 1000.0, double{INT_MAX});
    const int millis = static_cast<int>(ms);
    if (millis > 0) PlatformInterface::vibrateJNI(millis);
}

void Unit::handleRandMob(const SpriteEvent& /*event*/) {
    // Random mobs come from the same records as random projectiles, which
    // are never loaded: nothing is spawned.
}

// The wave needs the battle view as its layer; if any link of the chain from scene to view is
// absent, none is created.
void Unit::handleAddWave(const SpriteEvent& event) {
    GameScene* world = getScene();
    BattleScene* scene = world ? world->getBattleScene() : nullptr;
    eng::Node* layer = scene ? scene->getBattleView() : nullptr;
    if (!layer) return;
    WaveShaderManager::getInstance()->createWaveNode(event.intValue, layer, this);
}

void Unit::handleInputBuffer(const SpriteEvent& event) {
    if (event.type == SpriteEvent::BUFFER_BEGIN)
        specialState_.setState(SpecialState::INPUT_BUFFER);
    else
        specialState_.clearState(SpecialState::INPUT_BUFFER);
}

// Both names are required, as in "fire|loop"; a missing half or an additional bar is logged and
// ignored.
void Unit::handleAddEffect(const SpriteEvent& event) {
    std::vector<std::string> parts;
    strsplit(event.text, '|', parts);
    if (parts.size() != 2 || parts[0].empty() || parts[1].empty()) {
        logBadText(*this, event, "\"effect|animation\"");
        return;
    }
    if (!sprite_) return;
    float bx = 0.0f;
    float by = 0.0f;
    if (skel::Bone* bone = sprite_->findBone(kEffectBone)) {
        // The bone's position is in the skeleton's own units, so the sprite's scale is applied to
        // match the size on screen.
        bx = bone->worldX * sprite_->getSpriteScale();
        by = bone->worldY * sprite_->getSpriteScale();
    }
    sprite_->playEffect(parts[0], parts[1], 0, 1, bx, by);
}

// Leaves the whole reaction to the listeners of SPIT_START.
void Unit::handleSpitStart(const SpriteEvent& /*event*/) {
    Event spit(Event::SPIT_START);
    dispatchEvent(spit);
}

}  // namespace zib
